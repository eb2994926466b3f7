// The check that nothing of a case or a program run is left for the next one: a window still open fails
// the case and is closed, with the timers of a window that deletes itself on close.
#include "tests/common/open_windows.h"

#include <gtest/gtest-spi.h>

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
namespace open_windows_test {

TEST(OpenWindowsCheck, AWindowLeftOpenFailsAndIsClosedWithItsTimer) {
    QPointer<QWidget> left = new QWidget;
    left->setAttribute(Qt::WA_DeleteOnClose);
    left->setObjectName(QStringLiteral("LEFT"));
    left->setWindowTitle(QStringLiteral("Sol"));
    bool fired = false;
    QTimer::singleShot(0, left.data(), [&fired] { fired = true; });
    left->show();
    ASSERT_EQ(testsupport::openWindows().size(), 1);
    EXPECT_NONFATAL_FAILURE(testsupport::expectNoOpenWindows("the run has ended"),
                            "the run has ended, windows are open: QWidget 'LEFT' 'Sol'");
    EXPECT_TRUE(left.isNull()) << "closed and deleted";
    QCoreApplication::processEvents();
    EXPECT_FALSE(fired) << "its timer went with it";
    EXPECT_TRUE(testsupport::expectNoOpenWindows("now"));
}

TEST(OpenWindowsCheck, HiddenWindowsDoNotCount) {
    QWidget hidden;
    EXPECT_TRUE(testsupport::openWindows().isEmpty());
    EXPECT_TRUE(testsupport::expectNoOpenWindows("with a hidden window only"));
}

}  // namespace open_windows_test
}  // namespace
