// The update window reached from the maintenance application's menu, by keys and clicks.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QPushButton>

#include "update/ftp_window.h"

#include "maintenance_harness.h"

namespace {
namespace update_command_test {

namespace {

// The steps are queued first and run only inside start(), in order: log in, press Ctrl+G, inspect
// and close the update window, leave the shell, exit the selection dialog. They write their
// findings into the locals above by reference, and the checks follow once the program has ended.
TEST(MaintenanceUpdateCommand, CtrlGOpensTheUpdateWindowModalAndCentred) {
    maintenancetest::ProgramRun run;
    QString caption;
    bool modal = false;
    QPoint windowCentre;
    QPoint shellCentre;
    // Both start at -1, a value no check accepts, so a step that never ran cannot pass as 0.
    int childrenLeft = -1;
    int result = -1;
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        shellCentre = shell->frameGeometry().center();
        QTest::keyClick(shell, Qt::Key_G, Qt::ControlModifier);
    });
    run.then([&] {
        auto* window = qobject_cast<update::FTPWIN*>(QApplication::activeModalWidget());
        if (!window) return false;
        caption = window->windowTitle();
        modal = window->isModal();
        windowCentre = window->frameGeometry().center();
        if (SSHELLWINDOW* shell = maintenancetest::visibleShell())
            childrenLeft = int(shell->mdiArea()->subWindowList().size());
        // Connected before the click, because the click itself may finish the dialog and emit the
        // code.
        QObject::connect(window, &QDialog::finished, [&](int code) { result = code; });
        QTest::mouseClick(window->OKBUTTON_, Qt::LeftButton);
        return true;
    });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(caption, "Program Güncelleme Arayüzü");
    EXPECT_TRUE(modal);
    EXPECT_EQ(childrenLeft, 0);
    // Sum of the horizontal and vertical offsets: 2 and 2 pass, 3 and 2 do not.
    EXPECT_LE((windowCentre - shellCentre).manhattanLength(), 4);
    // 0 is QDialog::Rejected, so OKBUTTON_ is expected to close the window without accepting it.
    EXPECT_EQ(result, 0);
}

}  // namespace

}  // namespace update_command_test
}  // namespace
