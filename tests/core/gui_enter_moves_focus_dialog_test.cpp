/*
 * Checks that a plain Enter moves the focus from one edit to the next, and that a dialog can
 * override enterPressed to do something else. Each test shows a dialog as the active window,
 * focuses its first edit and sends keys to it; the outcome is read from the focus and from
 * counters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "core/gui/enter_moves_focus_dialog.h"
#include "tests/common/active_window.h"

namespace {
namespace gui_enter_moves_focus_dialog_test {

namespace {

// Two edits; counts what reaches QDialog's own handling of Escape.
class TwoEditDialog : public EnterMovesFocusDialog {
public:
    TwoEditDialog() {
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        layout->addWidget(first);
        layout->addWidget(second);
    }
    // Does not call the base version, so the dialog stays open and the test can count how often
    // Escape arrives.
    void reject() override { ++rejects; }

    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    int rejects = 0;
};

// A dialog that takes Enter for itself.
class CountingEnterDialog : public TwoEditDialog {
public:
    int enters = 0;

protected:
    void enterPressed() override { ++enters; }
};

void showWithFocusOn(QWidget* window, QWidget* focus) {
    ASSERT_TRUE(testsupport::showAsActiveWindow(window));
    focus->setFocus();
}

}  // namespace

TEST(GuiEnterMovesFocusDialog, OnlyAPlainEnterMovesTheFocusOn) {
    // The keypad's Enter carries KeypadModifier and must still count as plain, so a check for "no
    // modifiers at all" would be too strict. Shift and Ctrl do stop the move.
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool movesOn;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, false},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false},
        {"a letter", Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        TwoEditDialog dialog;
        showWithFocusOn(&dialog, dialog.first);
        QTest::keyClick(dialog.first, c.key, c.modifiers);
        EXPECT_EQ(dialog.second->hasFocus(), c.movesOn) << c.what;
        EXPECT_EQ(dialog.first->hasFocus(), !c.movesOn) << c.what;
    }
}

TEST(GuiEnterMovesFocusDialog, OtherKeysKeepTheDialogsHandlingAndEnterCanBeTakenOver) {
    TwoEditDialog plain;
    showWithFocusOn(&plain, plain.first);
    QTest::keyClick(plain.first, Qt::Key_Escape);
    EXPECT_EQ(plain.rejects, 1);

    CountingEnterDialog own;
    showWithFocusOn(&own, own.first);
    QTest::keyClick(own.first, Qt::Key_Return);
    EXPECT_EQ(own.enters, 1);
    EXPECT_TRUE(own.first->hasFocus()) << "the dialog's own Enter replaces the move";
    // Shift+Return does not reach enterPressed, so the count stays at 1.
    QTest::keyClick(own.first, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(own.enters, 1);
}

}  // namespace gui_enter_moves_focus_dialog_test
}  // namespace
