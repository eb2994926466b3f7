#pragma once
// A menu that differs from another in a few items is written as the other's resource and a list of
// changes, not as a second copy of its table:
//
//   MenuResource MY_MENU::resource() {
//       return menutable::ResourceEdit(OTHER_MENU::resource())
//           .remove(29227, menutable::ResourceEdit::WithSeparatorAfter)  // the item and the gap after it
//           .renumberFrom(29228, -2)                                     // later numbers close the hole
//           .description(29219, QStringLiteral("..."))
//           .retarget(29100, 29093)                                      // the item answers another number
//           .grey(29229)
//           .resource();
//   }
//
// An edit finds an entry by its number (commands and numbered popups, depth first, the first match). A
// number that no entry has changes nothing and is listed by missing(), so a table test sees the slip.
// The key table of such a menu follows a renumbering with renumberedKeys().
#include <QList>
#include <QString>

#include "core/gui/menu_base.h"

namespace menutable {

class ResourceEdit {
public:
    enum SeparatorAfter { KeepSeparator, WithSeparatorAfter };

    explicit ResourceEdit(MenuResource resource);

    // Takes the entry out (a popup with everything in it); with WithSeparatorAfter also the separator
    // that directly follows it.
    ResourceEdit& remove(int id, SeparatorAfter separator = KeepSeparator);
    // Adds `delta` to the number of every entry numbered `first` or higher.
    ResourceEdit& renumberFrom(int first, int delta);
    // The entry answers to `newId` from now on.
    ResourceEdit& retarget(int id, int newId);
    // The operation the entry runs (a popup's name only labels it).
    ResourceEdit& name(int id, const QString& name);
    // Caption with "&" and, after a tab, the key text.
    ResourceEdit& caption(int id, const QString& caption);
    ResourceEdit& description(int id, const QString& description);
    ResourceEdit& help(int id, const QString& help);
    // The command starts disabled.
    ResourceEdit& grey(int id);

    const MenuResource& resource() const { return resource_; }
    // Numbers that an edit asked for and no entry had, in the order asked.
    const QList<int>& missing() const { return missing_; }

private:
    MenuResourceItem* find(int id);
    template <typename Change>
    ResourceEdit& change(int id, Change&& apply);

    MenuResource resource_;
    QList<int> missing_;
};

// A key table's keys with every command numbered `first` or higher moved by `delta`.
QList<ACCELERATOR::Key> renumberedKeys(const QList<ACCELERATOR::Key>& keys, int first, int delta);

}  // namespace menutable
