#pragma once
// The items of the standard context menu of a line edit (QLineEdit::createStandardContextMenu), found
// by what they do. Qt names them ("edit-paste", ...) only in some versions; otherwise an item is known by
// the shortcut its text ends with ("&Paste\tCtrl+V"), whatever the language of the text. The Delete item
// has no shortcut: it is the item right after Paste.
#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace platform {

inline QAction* standardMenuAction(const QMenu* menu, QKeySequence::StandardKey key) {
    static const struct {
        QKeySequence::StandardKey key;
        const char* name;
    } names[] = {{QKeySequence::Undo, "edit-undo"}, {QKeySequence::Redo, "edit-redo"}, {QKeySequence::Cut, "edit-cut"},
                 {QKeySequence::Copy, "edit-copy"}, {QKeySequence::Paste, "edit-paste"},
                 {QKeySequence::Delete, "edit-delete"}, {QKeySequence::SelectAll, "select-all"}};
    const QList<QAction*> actions = menu->actions();
    for (const auto& n : names)
        if (n.key == key)
            for (QAction* a : actions)
                if (a->objectName() == QLatin1String(n.name)) return a;
    if (key == QKeySequence::Delete) {
        QAction* paste = standardMenuAction(menu, QKeySequence::Paste);
        const qsizetype at = actions.indexOf(paste);
        QAction* next = at >= 0 && at + 1 < actions.size() ? actions.at(at + 1) : nullptr;
        return next && !next->isSeparator() && !next->text().contains(QLatin1Char('\t')) ? next : nullptr;
    }
    for (const QKeySequence& sequence : QKeySequence::keyBindings(key)) {
        const QString suffix = QLatin1Char('\t') + sequence.toString(QKeySequence::NativeText);
        for (QAction* a : actions)
            if (a->text().endsWith(suffix)) return a;
    }
    return nullptr;
}

}  // namespace platform
