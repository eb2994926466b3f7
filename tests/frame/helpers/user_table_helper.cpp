// A second program for the user-table tests: it runs one user-table operation in a process of its own,
// so that tests can race two programs on one table or kill one in the middle of a write.
//
//   user_table_helper check <user root>
//       the start-up check of the user table; exit 0 when it answered true.
//   user_table_helper add <user root> <logged-in user> <his password> <new name> <new password> <go file>
//       fills the account dialog in add mode by keyboard, prints "ready", waits until <go file> exists,
//       presses "Tamam"; exit 0 written, 1 refused as a name already taken, 2 anything else.
// Every message box is answered at once and printed on standard error.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <cstdio>

#include "core/program_state.h"
#include "frame/new_password_dialog.h"
#include "frame/user_table.h"
#include "platform/message_service.h"
#include "tests/common/program_folders.h"

namespace {

void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) QTest::keyClick(w, static_cast<char>(ch.unicode()));
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

int addAccount(const QStringList& args, platform::ScriptedMessageService& messages) {
    ScopedProgramFolders programFolders;
    programFolders.lastUser(args.at(3));
    NEWPASSWORDDIALOG dlg(nullptr, {NEWPASSWORDDIALOG::addCaption(), true});
    dlg.show();
    dlg.activateWindow();
    if (!QTest::qWaitForWindowActive(&dlg)) return 2;
    dlg.CURRENTPASSWORDSLE()->setFocus();
    typeText(dlg.CURRENTPASSWORDSLE(), args.at(4));
    QTest::keyClick(dlg.CURRENTPASSWORDSLE(), Qt::Key_Tab);
    typeText(dlg.NEWPASSWORDSLE(), args.at(6));
    QTest::keyClick(dlg.NEWPASSWORDSLE(), Qt::Key_Tab);
    typeText(dlg.RETYPEPASSWORDSLE(), args.at(6));
    QTest::keyClick(dlg.RETYPEPASSWORDSLE(), Qt::Key_Tab);
    typeText(dlg.SLENEWUSER(), args.at(5));
    if (dlg.lockedShown()) return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(args.at(7))) {
        if (waited.elapsed() > 20000) return 2;
        QThread::usleep(200);
    }
    QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
    if (dlg.written()) return 0;
    if (messages.shown.size() == 1 && messages.shown[0].text == newpassword::kNameTaken) return 1;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ScopedProgramFolders programFolders;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ScriptedMessageService messages;
    platform::MessageService::install(&messages);
    const QStringList args = QCoreApplication::arguments();
    int rc = 2;
    if (args.size() == 3 && args.at(1) == QLatin1String("check")) {
        programFolders.userRoot(args.at(2));
        rc = KONTPWDBF() ? 0 : 1;
    } else if (args.size() == 8 && args.at(1) == QLatin1String("add")) {
        programFolders.userRoot(args.at(2));
        rc = addAccount(args, messages);
    } else {
        std::fprintf(stderr, "usage: user_table_helper check <root> | add <root> <user> <password> <name> <new> <go>\n");
    }
    for (const auto& m : messages.shown) std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
    platform::MessageService::install(nullptr);
    return rc;
}
