// The stand-in selection dialog and shell window the program runs with until the login dialog and the
// shell window land: what the dialog exports, where the shell goes, and the whole loop over real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "core/program_state.h"
#include "frame/settings_key.h"
#include "shell/shell_startup.h"
#include "shell/standin_windows.h"
#include "tests/common/first_run.h"

namespace {
namespace startup_standin_test {

namespace {

// The typed name is trimmed and put in capitals by Turkish rules, so "  ali  " is exported with a
// dotted capital İ. Leaving by the exit button exports result 0 and no name, even though a name
// was typed and maintenance was ticked.
TEST(StartupStandIn, SelectionDialogExportsChoiceAndUpperCaseUser) {
    const struct {
        const char* label;
        bool maintenance;
        const char* typed;
        bool confirm;
        ApplicationChoice expected;
    } cases[] = {
        {"formulation", false, "  ali  ", true, {1, true, QStringLiteral("ALİ")}},
        {"maintenance", true, "şükrü", true, {2, true, QStringLiteral("ŞÜKRÜ")}},
        {"exit", true, "ali", false, {0, false, QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        StandInSelectionDialog dialog(QStringLiteral("VELİ"));
        EXPECT_EQ(dialog.userEdit()->text(), QStringLiteral("VELİ")) << "the last user is pre-filled";
        EXPECT_TRUE(dialog.formulationBox()->isChecked());
        // show() returns at once, unlike exec(), so the test can click the buttons itself without
        // a nested event loop.
        dialog.show();
        // Formulation is ticked from the start, so that case needs no click. Ticking maintenance
        // has to untick formulation, which the next check confirms.
        if (c.maintenance) dialog.maintenanceBox()->click();
        EXPECT_NE(dialog.formulationBox()->isChecked(), dialog.maintenanceBox()->isChecked()) << "exactly one application";
        dialog.userEdit()->setText(QString::fromUtf8(c.typed));
        (c.confirm ? dialog.okButton() : dialog.exitButton())->click();
        EXPECT_FALSE(dialog.isVisible());
        // The dialog's own result code carries the same number as the exported choice, so
        // maintenance ends it with 2, a value beyond QDialog's Accepted (1) and Rejected (0).
        EXPECT_EQ(dialog.result(), c.expected.result);
        EXPECT_EQ(dialog.choice().result, c.expected.result);
        EXPECT_EQ(dialog.choice().LOGONOK, c.expected.LOGONOK);
        EXPECT_EQ(dialog.choice().LOGONID, c.expected.LOGONID);
    }
}

// A stored position is used if it can be read and lies on the screen; in the other cases the shell
// falls back to the built-in frame. The malformed row has four plausible numbers but semicolons in
// place of commas, so it must be refused for its format alone.
TEST(StartupStandIn, ShellTakesSavedPositionOrBuiltIn) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    // Taken relative to the available area, since that need not start at 0,0. With an origin of
    // 0,0 the area must be at least 410 by 320 for this frame to fit.
    const QRect saved(available.left() + 10, available.top() + 20, 400, 300);
    ASSERT_TRUE(available.contains(saved)) << "the test screen is large enough";
    const QRect builtIn = StandInShellWindow::builtInFrame(available);
    ASSERT_TRUE(available.contains(builtIn));
    // If the two frames were equal, the saved case would pass even when the stored position was
    // ignored.
    ASSERT_NE(builtIn, saved);
    const struct {
        const char* label;
        QString stored;
        QRect expected;
    } cases[] = {
        {"saved", settingskey::formatScreenPosition(saved), saved},
        {"nothing saved", QString(), builtIn},
        {"malformed", QStringLiteral("10;20;400;300"), builtIn},
        {"off screen", QStringLiteral("90000,90000,400,300"), builtIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case: "nothing saved" follows "saved" and writes no value, so it
        // relies on the earlier position being gone.
        startuptest::Environment env;
        if (!c.stored.isEmpty()) settingskey::write(settingskey::kScreenPosition, c.stored);
        StandInShellWindow shell(1);
        shell.RESETSHELLPOSITION();
        // In Qt pos() includes the window frame while size() leaves it out, so this rectangle is
        // not the same as geometry() on a decorated window.
        EXPECT_EQ(QRect(shell.pos(), shell.size()), c.expected);
    }
}

// The program's own windows in the loop: the dialog is answered by a timer once it is up, the shell is
// closed by a timer once it runs.
TEST(StartupStandIn, LoopOverRealWindowsOpensFileInFormulationShell) {
    startuptest::Environment env;
    resetProgramState();
    QStringList seenTitles;
    int dialogs = 0;
    QTimer driver;
    // The call to the loop below blocks until the program would end, so the test can act only from
    // timers that fire inside the event loops of the dialog and the shell. It polls every 10 ms.
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<StandInSelectionDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            // The first dialog logs in and leads to a shell; the one that comes back after the
            // shell closes is answered with exit, without which the loop would start another
            // shell.
            if (dialogs == 1) {
                dialog->userEdit()->setText(QStringLiteral("ayşe"));
                dialog->okButton()->click();
            } else {
                dialog->exitButton()->click();
            }
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // A shell that is hidden or already closed may still be among the top-level widgets,
            // so the visibility test keeps it from being recorded.
            if (auto* shell = qobject_cast<StandInShellWindow*>(w); shell && shell->isVisible()) {
                // Title and file are read before close(), while the shell is certain to exist.
                seenTitles << shell->windowTitle() + QLatin1Char('|') + shell->openedFile();
                shell->close();
            }
        }
    });
    driver.start();
    // A guard against a window that never comes: ends every modal dialog and shell after a while.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    });
    // After 20 seconds the open windows are closed, so a wrong turn shows up as failed checks and
    // not as a test run that hangs.
    guard.start(20000);
    StandInSelection selection;
    StandInShellFactory shells;
    startup::runApplicationLoop(selection, shells, QStringLiteral("/srv/problems/ORNEK1.PKD"));
    driver.stop();
    EXPECT_EQ(dialogs, 2);
    // A single entry means one shell was seen, in formulation mode and with the pending file
    // already open when the timer first found it.
    EXPECT_EQ(seenTitles, QStringList{QStringLiteral("Ruduva_Rir 2.8 - Yem Formülasyonu|/srv/problems/ORNEK1.PKD")});
    EXPECT_EQ(programState().CLASTUSER, QStringLiteral("AYŞE"));
    resetProgramState();
}

}  // namespace

}  // namespace startup_standin_test
}  // namespace
