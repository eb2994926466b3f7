#pragma once
// Presses on the items of a check-box list view (_LSTVIEW) as a user makes them: on an item's text, on
// its check box, beside every item; and the marks of a check-list dialog.
#include <QHeaderView>
#include <QList>
#include <QTest>

#include <gtest/gtest.h>

#include "core/gui/list_view_ext.h"
#include "multimix/check_list_dialogs.h"

namespace listviewclicks {

// A press on the middle of the text of an item (1-based) in a column.
inline void clickItemText(_LSTVIEW* list, int item, int column = 1) {
    list->scrollToItem(list->topLevelItem(item - 1));
    const QRect r = list->visualItemRect(list->topLevelItem(item - 1));
    const int x = list->header()->sectionViewportPosition(column) + list->header()->sectionSize(column) / 2;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
}

// A press on the check box of an item.
inline void clickCheckBox(_LSTVIEW* list, int item) {
    list->scrollToItem(list->topLevelItem(item - 1));
    const QRect r = list->visualItemRect(list->topLevelItem(item - 1));
    for (int x = r.left(); x < list->header()->sectionSize(0); ++x)
        if (list->_GETCHECKBOXATPOSITION(QPoint(x, r.center().y()))) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
            return;
        }
    ADD_FAILURE() << "no check box on item " << item;
}

// A press below the last item.
inline void clickBeside(_LSTVIEW* list) {
    const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
    const QPoint at(last.left() + 4, last.bottom() + 6);
    ASSERT_TRUE(list->viewport()->rect().contains(at)) << "room below the items";
    ASSERT_EQ(list->itemAt(at), nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

inline QList<bool> marks(const multimix::CheckListDialog& d) {
    QList<bool> result;
    for (int i = 1; i <= d.itemCount(); ++i) result.append(d.isTicked(i));
    return result;
}

}  // namespace listviewclicks
