// The multi-mix program tried as a new user would: started through its own start function on a fresh
// home, offscreen, and worked with real clicks and keys: the About box from the help menu, the login
// switch toggled and read back from the settings file, the update window opened and closed with Escape,
// and Alt+F4 to leave.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QLabel>
#include <QProcess>

#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "frame/help_display.h"
#include "frame/logon_dialog.h"
#include "frame/new_password_dialog.h"
#include "frame/user_table.h"
#include "multimix/about_box.h"
#include "multimix/main_menu.h"
#include "update/ftp_window.h"

#include "program_run.h"

namespace {
namespace program_test {

namespace {

using namespace multimix::mainmenu;

// Saves a picture of the window when the screenshot folder is set; answers the picture.
QImage screenshot(QWidget* window, const QString& name) {
    const QImage picture = window->grab().toImage();
    const QString folder = qEnvironmentVariable("FEEDSUITE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) picture.save(folder + QLatin1Char('/') + name);
    return picture;
}

TEST(MultiMixProgram, FirstRunByClicksAndKeys) {
    multimixtest::ProgramRun run;
    const QString settingsFile = run.env.path(QStringLiteral("config/HKEY_LOCAL_MACHINE.ini"));
    QString caption;
    bool maximised = false;
    QImage shellPicture;
    QStringList aboutTexts;
    QImage aboutPicture;
    int aboutResult = -1;
    bool askChecked = false;
    bool addUserEnabled = true;
    QByteArray settingsAfterToggle;
    QString setupFile, programFile;
    QColor updateBackground;
    int updateResult = -1;
    bool updateGone = false;
    QString helpPage;
    QString hoverStatus;
    bool helpShown = false;

    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        caption = shell->windowTitle();
        maximised = shell->isMaximized();
        shellPicture = screenshot(shell, QStringLiteral("multimix_shell.png"));
        multimixtest::clickMenuBar(shell, QStringLiteral("Yardım"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Hakkında...")); });
    run.thenInModal<multimix::PCKHAKKINDA>([&](multimix::PCKHAKKINDA* about) {
        for (int number : {100, 101, 107, 108, 106}) aboutTexts << about->textControl(number)->text();
        aboutPicture = screenshot(about, QStringLiteral("multimix_about.png"));
        QObject::connect(about, &QDialog::finished, [&](int result) { aboutResult = result; });
        QTest::mouseClick(about->okButton(), Qt::LeftButton);
    });
    // "Yardım", "Başlarken", "Ad Parola Sor" by the mouse.
    run.thenInShell([](multimix::MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Yardım")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Başlarken")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Ad Parola Sor")); });
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        askChecked = shell->shellMenu()->ISCHECKED(kAskLogin);
        addUserEnabled = shell->shellMenu()->isItemEnabled(kAddUser);
        settingsAfterToggle = testsupport::readBytes(settingsFile);
        multimixtest::clickMenuBar(shell, QStringLiteral("Yardım"));
    });
    // The item's status text shows while the mouse is on it.
    run.then([&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || !popup->isVisible()) return false;
        for (QAction* a : popup->actions())
            if (testsupport::plainMenuText(a->text()) == QStringLiteral("Programı Güncelle"))
                QTest::mouseMove(popup, popup->actionGeometry(a).center());
        if (multimix::MM_SSHELLWINDOW* shell = multimixtest::visibleShell()) hoverStatus = shell->statusText();
        return true;
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Programı Güncelle")); });
    run.thenInModal<update::FTPWIN>([&](update::FTPWIN* window) {
        setupFile = window->SETUPFILE;
        programFile = window->PROGFILE;
        updateBackground = window->grab().toImage().pixelColor(1, 1);
        QObject::connect(window, &QDialog::finished, [&](int result) { updateResult = result; });
        QTest::keyClick(window, Qt::Key_Escape);
    });
    // F1 shows the help book's index.
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        updateGone = !qobject_cast<update::FTPWIN*>(QApplication::activeModalWidget());
        QTest::keyClick(shell, Qt::Key_F1);
        helpPage = shell->helpDisplay()->currentPage();
        helpShown = shell->helpDisplay()->isVisible();
        shell->helpDisplay()->close();
    });
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(caption, QStringLiteral("Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı"));
    EXPECT_TRUE(maximised);
    ASSERT_FALSE(shellPicture.isNull());
    EXPECT_EQ(aboutTexts, (QStringList{" Pelvan_Cok S 1.1", "EN DÜŞÜK MALİYETLİ COKLU KARMA",
                                       "YEM  FORMÜLÜ HAZIRLAMA PROGRAMI", "Kullanım Şartları:", " \n \n "}));
    ASSERT_FALSE(aboutPicture.isNull());
    EXPECT_EQ(aboutResult, 1);
    EXPECT_TRUE(askChecked);
    EXPECT_FALSE(addUserEnabled) << "the account items wait for the next start";
    EXPECT_TRUE(settingsAfterToggle.contains("PKldlg=1")) << settingsAfterToggle.toStdString();
    EXPECT_EQ(hoverStatus, QStringLiteral("İnternetten program güncelleme arayüzünü çağır"));
    EXPECT_EQ(setupFile, QStringLiteral("PVN_Dod28-setup-MB.exe"));
    EXPECT_EQ(programFile, QStringLiteral("Pelvan_Riz10"));
    EXPECT_EQ(updateBackground, QColor(174, 174, 255));
    EXPECT_NE(updateResult, -1) << "Escape ended the window";
    EXPECT_TRUE(updateGone);
    EXPECT_EQ(QFileInfo(helpPage).canonicalFilePath(),
              QFileInfo(run.env.programFolder() + QStringLiteral("/help/Pelvan_Vaz11/index.html")).canonicalFilePath());
    EXPECT_TRUE(helpShown);
    // The one box of the run is the exit question.
    ASSERT_EQ(run.messages.shown.size(), 1);
    EXPECT_EQ(run.messages.shown.at(0).caption, QStringLiteral("Çıkış..."));
    EXPECT_EQ(run.messages.shown.at(0).text, QStringLiteral("Pelvan_Cok 1.1'den çıkmak istediğinizden emin misiniz?"));
    EXPECT_EQ(multimixtest::visibleShell(), nullptr);
}

// The next start after "Ad Parola Sor": the login dialog comes up over the shell, the default account
// logs in by keys, and the two account items open their dialogs on the logged-in user.
TEST(MultiMixProgram, LoginAskedAtTheNextStart) {
    multimixtest::ProgramRun run("PKrmdo=1\nPKldlg=1\n");
    bool shellBehind = false;
    QStringList accountDialogs;
    run.thenInModal<LOGONDIALOG>([&](LOGONDIALOG* dialog) {
        shellBehind = multimixtest::visibleShell() != nullptr;
        QTest::keyClicks(dialog->NAME(), usertable::defaultUser());
        QTest::keyClicks(dialog->PASSWORD(), usertable::defaultPassword());
        QTest::keyClick(dialog->PASSWORD(), Qt::Key_Return);
    });
    for (const QString& item : {QStringLiteral("Yeni Kullanıcı Ekle"), QStringLiteral("Ad ve Parola Değiştir")}) {
        run.thenInShell([](multimix::MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Yardım")); });
        run.then([item] { return multimixtest::clickPopupItem(item); });
        run.thenInModal<NEWPASSWORDDIALOG>([&](NEWPASSWORDDIALOG* dialog) {
            accountDialogs << dialog->windowTitle();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    }
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start(), 0);
    EXPECT_TRUE(shellBehind);
    EXPECT_EQ(accountDialogs, (QStringList{"Yeni Kullanıcı Ekle", "Ad ve Parola Değiştir"}));
    EXPECT_EQ(programState().CLASTUSER.trimmed(), usertable::defaultUser());
}

// The installed program as the run command starts it: it comes up and stays up until it is ended.
TEST(MultiMixProgram, InstalledProgramStartsAndStaysUp) {
    startuptest::Environment env;
    multimixtest::installProgram(env);
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(buildpaths::path(buildpaths::kPelvanRiz10Program), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    EXPECT_FALSE(program.waitForFinished(3000)) << "the program ended by itself with " << program.exitCode();
    EXPECT_TRUE(QFileInfo::exists(env.userRoot() + QStringLiteral("/Data/ORNEK1.PKD")));
    program.kill();
    program.waitForFinished(10000);
}

}  // namespace

}  // namespace program_test
}  // namespace
