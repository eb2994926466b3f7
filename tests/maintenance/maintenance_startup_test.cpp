// The maintenance application reached through the program's real start-up.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTextBrowser>

#include "controls/icon_push_button.h"
#include "frame/new_password_dialog.h"
#include "maintenance/help_about.h"
#include "maintenance/maintenance_menu.h"
#include "shell/shell_startup.h"

#include "maintenance_harness.h"
#include "reference_fixture.h"

namespace {
namespace maintenance_startup_test {

namespace {

// A write of the reference tables killed half-way leaves its journal; the next start puts the old
// tables back before the selection dialog shows and says so, and the maintenance application opens on
// them.
TEST(MaintenanceStartup, KilledWriteIsUndoneBeforeTheSelectionDialog) {
    // The steps queued with then... are closures over these locals. They run while start() is
    // running, so everything they fill in is checked only after it returns.
    maintenancetest::ProgramRun run;
    const QString root = run.env.userRoot();
    maintenancetest::installDefaultTables(root);
    // Taken before the child touches the tables, because it is the yardstick twice: the killed
    // write must differ from it, and the state seen in the dialog must equal it.
    const maintenancetest::Snapshot before = maintenancetest::snapshot(root);
    const QString source = run.env.path(QStringLiteral("source"));
    QDir().mkpath(source);
    // The changed tables are prepared in a folder of their own. The root stays untouched here, so
    // the only write over it is the child's.
    for (const maintenance::TableWrite& write : maintenancetest::changedSet(root)) {
        QString error;
        ASSERT_TRUE(reftables::writeRowsOverTable(write.fields, write.rows, QDir(source).filePath(write.table), &error));
    }
    const QString transaction = reftables::ReferenceTransaction::userRootFolder(root);
    QProcess child;
    // The write runs in a separate process because it has to die in the middle, which would take
    // the test down with it.
    child.start(buildpaths::path(buildpaths::kReferenceWriteChild), {"set", root, transaction, source, "replaced PVNHATUKOD.DBF"});
    ASSERT_TRUE(child.waitForFinished(60000));
    // A normal exit would mean there is no half-done write, and the rest of the test would prove
    // nothing.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(QFileInfo::exists(transaction + QStringLiteral("/JOURNAL")));
    // At least one table must already differ. Otherwise the later comparison with the old tables
    // would hold even if nothing had been undone.
    ASSERT_NE(maintenancetest::snapshot(root), before);

    maintenancetest::Snapshot atDialog;
    QString shellCaption;
    int shellMode = 0;
    // The snapshot is taken inside the dialog and not after start(), since only that shows the
    // tables were back before the user could choose anything. The 2 passed to logIn is the mode
    // the shell is expected to report later.
    run.thenInSelectionDialog([&](TOP_DLG_WIND* dialog) {
        atDialog = maintenancetest::snapshot(root);
        maintenancetest::logIn(dialog, 2);
    });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        shellCaption = shell->windowTitle();
        shellMode = shell->mode();
        // The answer is set up before the key press, because the question comes while the key is
        // being handled.
        run.messages.answer(platform::mb::IdYes);  // "Pelvan_Bak 1.1'den çıkmak istediğinizden emin misiniz?"
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    // Leaving the shell leads back to the selection dialog, so the program needs this further step
    // to end.
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(atDialog, before);
    // The undoing also clears its own folder, so the journal is not there to be found by another
    // start.
    EXPECT_FALSE(QFileInfo::exists(transaction));
    EXPECT_EQ(shellMode, 2);
    EXPECT_EQ(shellCaption, QStringLiteral("Ruduva_Rir 2.8 Bakım Uygulaması"));
    // Fatal on purpose, as the lines below index the list. The order matters too: the note on the
    // undone write comes first, the exit question second.
    ASSERT_EQ(run.messages.shown.size(), 2);
    EXPECT_EQ(run.messages.shown.at(0).caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(run.messages.shown.at(0).text,
              QStringLiteral("Yarım kalmış bir referans tablosu yazımı geri alındı: PVNREFMAT.DBF, PVNBMDESC.DBF, PVNHATUKOD.DBF "
                             "ve PVNHTBMSPEC.DBF o yazımdan önceki hallerine döndü; o yazımın değişiklikleri tablolarda yok."
                             "\n\nKlasör: ") +
                  QDir::toNativeSeparators(root));
    EXPECT_EQ(run.messages.shown.at(1).text, QStringLiteral("Pelvan_Bak 1.1'den çıkmak istediğinizden emin misiniz?"));
}

// A user's round through the maintenance application, by keys and mouse clicks only.
TEST(MaintenanceStartup, MenuKeysAboutHelpAccountsAndExit) {
    maintenancetest::ProgramRun run;
    QString shellCaption;
    bool maintenanceMenu = false;
    QStringList about;
    QString helpPage;
    QString accountCaption;
    int selections = 0;
    run.thenInSelectionDialog([&](TOP_DLG_WIND* dialog) {
        ++selections;
        maintenancetest::logIn(dialog, 2);
    });
    // The shell of the maintenance application; F4 opens the About box (this step lasts while it is up).
    run.thenInShell([&](SSHELLWINDOW* shell) {
        shellCaption = shell->windowTitle();
        // The answer is kept as a bool rather than as a pointer, so nothing refers to the menu
        // after the shell is gone.
        maintenanceMenu = dynamic_cast<EMPTYSHELLMENU_BKM*>(shell->currentMenu()) != nullptr;
        QTest::keyClick(shell, Qt::Key_F4);
    });
    // A step given to then() returns false while its window is not up and true once it has done
    // its work.
    run.then([&] {
        auto* box = qobject_cast<HELPABOUT*>(QApplication::activeModalWidget());
        if (!box) return false;
        const QLabel* title = box->control(101);
        // All texts are read before Return closes the box. The last entry is isNull() as a number,
        // so the expected "0" means that the picture was loaded.
        about << box->windowTitle() << title->text() << QString::number(title->font().pointSize())
              << box->control(102)->text() << QString::number(box->control(102)->font().pointSize())
              << box->okButton()->toolTip() << QString::number(box->control(106)->pixmap().isNull());
        QTest::keyClick(box, Qt::Key_Return);
        return true;
    });
    // Alt+A opens "Araçlar", Y chooses "Yeni Kullanıcı Ekle".
    run.thenInShell([](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_A, Qt::AltModifier); });
    run.then([&] {
        // An open menu is a popup and not a modal widget, hence the different question to
        // QApplication than in the steps around it.
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return false;
        QTest::keyClick(popup, Qt::Key_Y);
        return true;
    });
    run.then([&] {
        auto* dialog = qobject_cast<NEWPASSWORDDIALOG*>(QApplication::activeModalWidget());
        if (!dialog) return false;
        accountCaption = dialog->windowTitle();
        // Escape leaves the dialog without filling in an account; only its caption is wanted.
        QTest::keyClick(dialog, Qt::Key_Escape);
        return true;
    });
    // F1: the help index of the maintenance book.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        QTest::keyClick(shell, Qt::Key_F1);
        if (shell->helpDisplay() && shell->helpDisplay()->isVisible()) helpPage = shell->helpDisplay()->currentPage();
    });
    // Alt+F4 and Yes: back to the selection dialog, which is left with its exit button.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([&](TOP_DLG_WIND* dialog) {
        ++selections;
        QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton);
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(shellCaption, QStringLiteral("Ruduva_Rir 2.8 Bakım Uygulaması"));
    EXPECT_TRUE(maintenanceMenu);
    EXPECT_EQ(about, (QStringList{"Pelvan_Bak 1.1 hakkında", "  Pelvan_Bak 1.1", "16", "Pelvan Programları Bakım Uygulaması", "12",
                                  "Tamam", "0"}));
    EXPECT_EQ(accountCaption, QStringLiteral("Yeni Kullanıcı Ekle"));
    // canonicalFilePath() gives an empty text for a file that does not exist, so two missing files
    // would compare equal. The check that helpPage is not empty rules out a help window that never
    // came up.
    EXPECT_EQ(QFileInfo(helpPage).canonicalFilePath(),
              QFileInfo(run.env.programFolder() + QStringLiteral("/help/Pelvan_Bak11/index.html")).canonicalFilePath());
    EXPECT_FALSE(helpPage.isEmpty());
    // Once for logging in and once after the shell was left.
    EXPECT_EQ(selections, 2);
    EXPECT_TRUE(QFileInfo(run.backupFolder()).isDir()) << "the default backup folders are made at the shell's start";
    ASSERT_EQ(run.messages.shown.size(), 1);
    EXPECT_EQ(run.messages.shown.at(0).text, QStringLiteral("Pelvan_Bak 1.1'den çıkmak istediğinizden emin misiniz?"));
}

}  // namespace

namespace {

// Notes, when the application-selection dialog is being shown, whether the splash is up then.
class SplashWatch : public QObject {
public:
    bool splashAtDialog = false;
    bool dialogShown = false;

protected:
    // Installed on the application, the filter sees the Show event before the dialog does. Only
    // the first one counts, so a later Show can't overwrite the finding, and returning false lets
    // every event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !dialogShown && qobject_cast<TOP_DLG_WIND*>(watched)) {
            dialogShown = true;
            splashAtDialog = splashUp();
        }
        return false;
    }

public:
    static bool splashUp() {
        // Being in the list is not enough: a splash that is hidden but not yet deleted is still a
        // top-level widget, so visibility is asked as well.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<SPLASHSCREEN*>(w) && w->isVisible()) return true;
        return false;
    }
};

}  // namespace

// No empty screen at start: the splash is up until the application-selection dialog shows, and then
// it is gone.
TEST(MaintenanceStartup, SplashStaysUntilTheSelectionDialogIsShown) {
    maintenancetest::ProgramRun run;
    SplashWatch watch;
    QApplication::instance()->installEventFilter(&watch);
    // Starts as true so that a step which never runs fails the last check instead of passing it.
    bool splashWithDialog = true;
    run.thenInSelectionDialog([&](TOP_DLG_WIND* dialog) {
        // The second of two moments: the filter looked while the dialog was being shown, this step
        // looks when it is already in use.
        splashWithDialog = SplashWatch::splashUp();
        QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton);
    });
    EXPECT_EQ(run.start(), 0);
    QApplication::instance()->removeEventFilter(&watch);
    EXPECT_TRUE(watch.dialogShown);
    EXPECT_TRUE(watch.splashAtDialog) << "the splash was up until the dialog came";
    EXPECT_FALSE(splashWithDialog) << "the dialog is shown without the splash";
}

}  // namespace maintenance_startup_test
}  // namespace
