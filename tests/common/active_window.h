#pragma once
// Shows a top-level widget and makes it the active window, so that it takes keyboard focus offscreen.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

namespace testsupport {

// False when the window never got exposed (it is then not activated).
[[nodiscard]] inline bool showAsActiveWindow(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return false;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return true;
}

// Opens a dialog window-modal, without blocking, and waits until it is the active window; false when
// it never got exposed or active.
[[nodiscard]] inline bool openAsActiveDialog(QDialog* dialog) {
    dialog->open();
    if (!QTest::qWaitForWindowExposed(dialog)) return false;
    dialog->activateWindow();
    return QTest::qWaitForWindowActive(dialog);
}

}  // namespace testsupport
