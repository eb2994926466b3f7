#pragma once
// Shows a top-level widget and makes it the active window, so that it takes keyboard focus offscreen.
#include <QApplication>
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

}  // namespace testsupport
