#pragma once
// The program as a user meets it: installed with the default data in a private first-run
// environment, started through its real start-up with the real application-selection dialog and shell
// window, and driven by a script of steps that press keys and click the mouse. Each step is polled until
// it answers true, then the next one starts. A step that opens a modal window is still running while
// the next steps work in that window. A run that does not get through its script in time is ended and
// reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <deque>
#include <functional>

#include "shell/app_startup.h"
#include "shell/shell_hooks.h"
#include "shell/shell_window.h"
#include "shell/top_dlg_wind.h"
#include "shell/user_table.h"
#include "tests/common/test_support.h"
#include "tests/shell/startup_test_env.h"

namespace maintenancetest {

class ProgramRun {
public:
    ProgramRun() {
        // The installed program folder with the default data as the build makes it.
        const QString target = env.programFolder() + QStringLiteral("/user-data");
        const QDir source(QStringLiteral(FEEDSUITE_DEFAULT_DATA_DIR));
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString to = target + QLatin1Char('/') + source.relativeFilePath(file);
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(file, to);
        }
        QDir().mkpath(env.path(QStringLiteral("system-config")));
        testsupport::writeBytes(env.systemSettingsFile(), "[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=" +
                                                              QFile::encodeName(env.programFolder()) + "\nPKrmdo=1\n");
    }

    // Adds a step to the script.
    void then(std::function<bool()> step) { steps_.push_back(std::move(step)); }

    // Starts the program with these shell hooks and runs it until it ends; the exit code.
    int start(ShellHooks hooks = {}) {
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [this] {
            if (steps_.empty()) return;
            std::function<bool()> step = std::move(steps_.front());
            steps_.pop_front();
            if (!step()) steps_.push_front(std::move(step));  // not yet: polled again
        });
        driver.start();
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            timedOut_ = true;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                messages.answer(platform::mb::IdYes);
                w->close();
            }
        });
        guard.start(60000);
        startup::Options options;
        options.instanceName = QStringLiteral("Ruduva_Rir28-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        options.splashPauseMs = 0;
        TopDlgWindSelection selection;
        SShellFactory shells(std::move(hooks));
        APP app(selection, shells, programStartupChecks(), options);
        const int code = app.START({QStringLiteral("Ruduva_Rir28")});
        driver.stop();
        EXPECT_FALSE(timedOut_) << "the run did not get through its script";
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps left";
        return code;
    }

    startuptest::Environment env;
    testsupport::RecordedMessages messages;

private:
    std::deque<std::function<bool()>> steps_;
    bool timedOut_ = false;
};

// The application-selection dialog when it is the active modal window.
inline TOP_DLG_WIND* selectionDialog() { return qobject_cast<TOP_DLG_WIND*>(QApplication::activeModalWidget()); }

// The visible shell window, nullptr while there is none.
inline SSHELLWINDOW* visibleShell() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shell = qobject_cast<SSHELLWINDOW*>(w); shell && shell->isVisible()) return shell;
    return nullptr;
}

// A mouse click on the check box's own click area.
inline void clickCheckBox(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect area = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, area.center());
}

// In the selection dialog: a mouse click on the application ("Bakım" for 2), the default user's
// password typed key by key, then Enter.
inline void logIn(TOP_DLG_WIND* dialog, int application) {
    clickCheckBox(application == 2 ? dialog->CBBAKIM() : dialog->CBPROGRAM());
    QTest::keyClicks(dialog->SLEPASWORD(), usertable::defaultPassword());
    QTest::keyClick(dialog->SLEPASWORD(), Qt::Key_Return);
}

}  // namespace maintenancetest
