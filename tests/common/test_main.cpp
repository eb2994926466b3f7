// Entry point of every test executable: an offscreen QApplication on a screen of its own (the user's
// scale, font resolution, style and platform theme set aside), settings and runtime folders in a
// temporary place, and scripted message, file, print and font dialogs so that no test ever waits on a
// modal box. The cases run in a child process, so that a case that ends the process early fails
// whatever the status it ends with (tests/common/whole_run.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <unistd.h>
#include <utility>

#include "core/gui/command_key_refusal.h"
#include "core/text/file_functions.h"
#include "platform/file_dialog_service.h"
#include "platform/font_dialog_service.h"
#include "platform/message_service.h"
#include "platform/print_service.h"
#include "tests/common/exact_paths.h"
#include "tests/common/open_windows.h"
#include "tests/common/whole_run.h"

namespace {

// Processes this one started that have not been collected yet (running or dead).
int childProcesses() {
    const QByteArray self = QByteArray::number(static_cast<qint64>(getpid()));
    int count = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!entry.front().isDigit()) continue;
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self) ++count;
    }
    return count;
}

// Every case ends as cleanly as it began, so that nothing of one case is alive when the next begins or
// the process ends:
//  - a window still open fails the case, and is closed (with its timers, once it is deleted);
//  - processes a case started without waiting for them (the desktop opener of a PDF, whose watcher
//    deletes itself once the opener ends) are given the event loop until they have ended;
//  - what a close or deleteLater() left for the event loop is deleted;
//  - the state a program keeps for its whole run and a case may write (the last report, which the report
//    commands and the report editor read) is put back as the case found it, so that every case finds it
//    as a program starts, whether it runs alone or after others in one process;
//  - the single-instance locks a case took (a program holds its own until it ends) stay behind in a
//    runtime folder of that case: each case begins with a runtime folder of its own, where no lock is
//    held, so that a case that asks whether a program runs is not answered by an earlier case's start.
class EndCasesCleanly : public ::testing::EmptyTestEventListener {
public:
    explicit EndCasesCleanly(QString runtimeRoot) : runtimeRoot_(std::move(runtimeRoot)) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        lastReportFound_ = lastReport();
        const QString runtime = runtimeRoot_ + QStringLiteral("/%1").arg(++cases_);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }

    void OnTestEnd(const ::testing::TestInfo& test) override {
        // Still inside the case: a failure here is the case's own, reported with it.
        testsupport::expectNoOpenWindows("the case has ended");
        QElapsedTimer waited;
        waited.start();
        while (childProcesses() > 0 && waited.elapsed() < kChildWaitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QThread::msleep(10);
        }
        if (waited.elapsed() >= kChildWaitMs)
            std::fprintf(stderr, "%s.%s left child processes running\n", test.test_suite_name(), test.name());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        lastReport() = lastReportFound_;
    }

private:
    static constexpr int kChildWaitMs = 20000;
    LastReport lastReportFound_;
    QString runtimeRoot_;
    int cases_ = 0;
};

int runCases(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Directly below /tmp, whatever TMPDIR names: the home and the settings folders of every test are as
    // long on every machine.
    const testsupport::ShortTemporaryDir home(QStringLiteral("feedsuite-tests-"));
    if (!home.isValid()) return 2;
    const QString root = home.path();
    qputenv("FEEDSUITE_CONFIG_DIR", (root + "/config").toUtf8());
    qputenv("FEEDSUITE_SYSTEM_CONFIG_DIR", (root + "/system-config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/xdg-config").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (root + "/Documents").toUtf8());
    qputenv("HOME", (root + "/home").toUtf8());
    // The home is there, as a user's is: what the programs keep below it (the desktop's trash) stays in
    // this folder; without it a move to the trash would go to the trash at the top of the file system.
    if (!QDir().mkpath(root + "/home")) return 2;
    // The screen the tests measure the windows on: the offscreen screen as Qt makes it, a pixel to a
    // device pixel, at Qt's own dots per inch, in Qt's own style and theme. A user's scale factor, font
    // resolution, style or platform theme would change the size of every window and text and every
    // painted pixel (a scale of 1.5 leaves a screen of 533 x 400 pixels).
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_DEVICE_PIXEL_RATIO",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI",
                             "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME"})
        qunsetenv(name);

    QApplication app(argc, argv);
    // What every program's start installs first: a command key that reaches a field types nothing.
    refuseCommandKeysInFields();
    platform::ScriptedMessageService messages;
    platform::ScriptedFileDialogService dialogs;
    platform::MessageService::install(&messages);
    platform::FileDialogService::install(&dialogs);
    platform::ScriptedPrintService printing;
    platform::ScriptedFontDialogService fonts;
    platform::PrintService::install(&printing);
    platform::FontDialogService::install(&fonts);

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndCasesCleanly(root + "/runtime"));
    const int rc = RUN_ALL_TESTS();
    platform::MessageService::install(nullptr);
    platform::FileDialogService::install(nullptr);
    platform::PrintService::install(nullptr);
    platform::FontDialogService::install(nullptr);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    return testsupport::runCasesToTheirEnd(argv[0], [argc, argv]() mutable { return runCases(argc, argv); });
}
