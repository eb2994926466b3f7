#pragma once
// Drives the one-feedstuff form as a user does: Enter through the header fields opens the grid, a
// click on an actual value, the value typed (the first key opens the cell), Enter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "maintenance/feedstuff_form.h"

namespace maintenancetest {

// The form when it is the active modal window.
inline maintenance::YM_YAZ_WIND* activeFeedstuffForm() {
    return qobject_cast<maintenance::YM_YAZ_WIND*>(QApplication::activeModalWidget());
}

// The grid row (1-based) of a nutrient abbreviation, 0 when the grid does not show it.
inline int formRowOf(const maintenance::YM_YAZ_WIND* form, const QString& abbreviation) {
    const platform::ArrayServer* s = form->BROWSER()->server();
    for (int rec = 1; s && rec <= s->recCount(); ++rec)
        if (s->value(rec, 3).toString().trimmed() == abbreviation) return rec;
    return 0;
}

// Enter from the name field through price, group and animal type: leaving the animal type opens the grid.
inline void enterToFormGrid(maintenance::YM_YAZ_WIND* form) {
    form->activateWindow();
    QApplication::setActiveWindow(form);
    form->YM_ADI()->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(form->BROWSER()->isVisible());
}

// A click on the actual value of grid row `row`, the text typed, Enter.
inline void typeIntoFormCell(maintenance::YM_YAZ_WIND* form, int row, const QString& text) {
    QZY_BBROWSER* grid = form->BROWSER();
    const QPoint at = grid->cellRect(6, row).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, at));
    QTest::keyClicks(grid, text.left(1));
    ASSERT_NE(grid->cellEditor(), nullptr) << "typing opens the cell";
    QTest::keyClicks(grid->cellEditor(), text.mid(1));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();  // the view commits from the event queue
}

// Opens the grid if it is hidden and types the value of the nutrient.
inline void editFormValue(maintenance::YM_YAZ_WIND* form, const QString& abbreviation, const QString& text) {
    if (!form->BROWSER()->isVisible()) enterToFormGrid(form);
    const int row = formRowOf(form, abbreviation);
    ASSERT_GT(row, 0) << abbreviation.toStdString();
    typeIntoFormCell(form, row, text);
}

}  // namespace maintenancetest
