#pragma once
// Picks an entry of a combo box as a user does: a click on its arrow opens the list, a click on the
// entry chooses it (and emits activated).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace testsupport {

// Opens the list with a click on its arrow and clicks the entry in the given row of the list.
inline void pickByClick(QComboBox* combo, int row) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.subControls = QStyle::SC_All;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->isVisible()) << "the list opened";
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    const QRect item = view->visualRect(index);
    // A freshly opened list ignores a release that could still belong to the click that opened it
    // (for the double-click time): click again until the list takes it.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    for (int attempt = 0; attempt < 100 && view->isVisible(); ++attempt) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        if (view->isVisible()) QTest::qWait(20);
    }
    ASSERT_FALSE(view->isVisible()) << "the list closed on the click";
}

}  // namespace testsupport
