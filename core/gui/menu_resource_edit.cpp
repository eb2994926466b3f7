/*
 * Applies a chain of edits to its own copy of a menu's resource. Edits aimed at one entry search
 * the nested lists depth first, and a number that matches nothing goes into missing_ without
 * stopping the chain. Each edit takes effect at once, so calls after renumberFrom or retarget must
 * use the new numbers.
 */
#include "core/gui/menu_resource_edit.h"

namespace menutable {

namespace {

bool numbered(const MenuResourceItem& item) { return item.kind != MenuResourceItem::Kind::Separator; }

// The result points into the nested lists and is good only until one of them changes. A popup is
// tested before its children, so it is found ahead of a child with the same number.
MenuResourceItem* findIn(QList<MenuResourceItem>& entries, int id) {
    for (MenuResourceItem& e : entries) {
        if (numbered(e) && e.id == id) return &e;
        if (e.kind == MenuResourceItem::Kind::Popup)
            if (MenuResourceItem* inside = findIn(e.children, id)) return inside;
    }
    return nullptr;
}

bool removeFrom(QList<MenuResourceItem>& entries, int id, ResourceEdit::SeparatorAfter separator) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        MenuResourceItem& e = entries[i];
        if (numbered(e) && e.id == id) {
            // For the first of three entries, i + 1 = 1 is below 3, so a separator there goes too;
            // for the last entry the bound test prevents a read past the end.
            const bool gapAfter = i + 1 < entries.size() && entries[i + 1].kind == MenuResourceItem::Kind::Separator;
            entries.remove(i, separator == ResourceEdit::WithSeparatorAfter && gapAfter ? 2 : 1);
            return true;
        }
        if (e.kind == MenuResourceItem::Kind::Popup && removeFrom(e.children, id, separator)) return true;
    }
    return false;
}

void renumberIn(QList<MenuResourceItem>& entries, int first, int delta) {
    for (MenuResourceItem& e : entries) {
        // With first 29228 and delta -2, 29230 becomes 29228 and 29227 stays.
        if (numbered(e) && e.id >= first) e.id += delta;
        if (e.kind == MenuResourceItem::Kind::Popup) renumberIn(e.children, first, delta);
    }
}

}  // namespace

ResourceEdit::ResourceEdit(MenuResource resource) : resource_(std::move(resource)) {}

MenuResourceItem* ResourceEdit::find(int id) { return findIn(resource_, id); }

template <typename Change>
ResourceEdit& ResourceEdit::change(int id, Change&& apply) {
    if (MenuResourceItem* item = find(id))
        apply(*item);
    else
        missing_.append(id);
    return *this;
}

ResourceEdit& ResourceEdit::remove(int id, SeparatorAfter separator) {
    if (!removeFrom(resource_, id, separator)) missing_.append(id);
    return *this;
}

ResourceEdit& ResourceEdit::renumberFrom(int first, int delta) {
    renumberIn(resource_, first, delta);
    return *this;
}

ResourceEdit& ResourceEdit::retarget(int id, int newId) {
    return change(id, [newId](MenuResourceItem& item) { item.id = newId; });
}

ResourceEdit& ResourceEdit::name(int id, const QString& name) {
    return change(id, [&name](MenuResourceItem& item) {
        item.registered = true;
        item.label.name = name;
    });
}

ResourceEdit& ResourceEdit::caption(int id, const QString& caption) {
    return change(id, [&caption](MenuResourceItem& item) {
        // The text is kept both in the entry and in its label, so both are set. registered is left
        // alone: a plain entry stays plain.
        item.caption = caption;
        item.label.caption = caption;
    });
}

ResourceEdit& ResourceEdit::description(int id, const QString& description) {
    return change(id, [&description](MenuResourceItem& item) {
        item.registered = true;
        item.label.description = description;
    });
}

ResourceEdit& ResourceEdit::help(int id, const QString& help) {
    return change(id, [&help](MenuResourceItem& item) {
        item.registered = true;
        item.label.helpContext = help;
    });
}

ResourceEdit& ResourceEdit::grey(int id) {
    return change(id, [](MenuResourceItem& item) { item.greyed = true; });
}

QList<ACCELERATOR::Key> renumberedKeys(const QList<ACCELERATOR::Key>& keys, int first, int delta) {
    QList<ACCELERATOR::Key> result = keys;
    // Same test as renumberIn, so keys and menu stay in step when given the same first and delta.
    for (ACCELERATOR::Key& k : result)
        if (k.commandId >= first) k.commandId += delta;
    return result;
}

}  // namespace menutable
