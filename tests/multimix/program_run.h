#pragma once
// The multi-mix program as a user meets it: installed with the default data and the help books in a
// private first-run environment, started through its own start function, and driven by a script of
// steps that press keys and click the mouse. Each step is polled until it answers true, then the next
// one starts; a step that opens a modal window is still running while the next steps work in it. A run
// that does not get through its script in time is ended and reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <deque>
#include <functional>

#include "core/problem/problem_model.h"
#include "multimix/app_startup.h"
#include "multimix/multimix_state.h"
#include "multimix/shell_window.h"
#include "tests/common/step_script.h"
#include "tests/common/test_support.h"
#include "tests/shell/startup_test_env.h"

namespace multimixtest {

// Copies every file below `from` into `to`, keeping the relative paths.
inline void copyTree(const QString& from, const QString& to) {
    const QDir source(from);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

// The installed program folder (default data and help books) and the installer's settings: PKpath and
// the given further lines ("PKldlg=1\n"...).
inline void installProgram(const startuptest::Environment& env, const QByteArray& settings = "PKrmdo=1\n") {
    copyTree(QStringLiteral(FEEDSUITE_DEFAULT_DATA_DIR), env.programFolder() + QStringLiteral("/user-data"));
    copyTree(QStringLiteral(FEEDSUITE_SOURCE_DIR "/data/help"), env.programFolder() + QStringLiteral("/help"));
    QDir().mkpath(env.path(QStringLiteral("system-config")));
    testsupport::writeBytes(env.systemSettingsFile(), "[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=" +
                                                          QFile::encodeName(env.programFolder()) + "\n" + settings);
}

// Options of a run: a lock name of its own and a short logo.
inline multimix::StartOptions quickOptions() {
    multimix::StartOptions options;
    options.instanceName = QStringLiteral("Pelvan_Vaz11-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    options.splashPauseMs = 50;
    options.splashLifeMs = 200;
    return options;
}

// The visible shell window, nullptr while there is none.
inline multimix::SSHELLWINDOW* visibleShell() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shell = qobject_cast<multimix::SSHELLWINDOW*>(w); shell && shell->isVisible()) return shell;
    return nullptr;
}

// What a window manager does when a modal window has closed: the window below becomes the active one
// again (the offscreen platform has none). True once the window is active.
inline bool activeAgain(QWidget* window) {
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
    return window->isActiveWindow();
}

// The caption of a menu action without its mnemonic and key text.
inline QString plainText(const QAction* action) {
    return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

// A mouse click on the title of the shell's menu bar whose text (without "&") is the given one.
inline bool clickMenuBar(QWidget* shell, const QString& title) {
    for (QMenuBar* bar : shell->findChildren<QMenuBar*>()) {
        if (!bar->isVisible()) continue;
        for (QAction* a : bar->actions())
            if (plainText(a) == title) {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(a).center());
                return true;
            }
    }
    ADD_FAILURE() << "no menu " << title.toStdString();
    return false;
}

// A mouse click on the item of the open popup (the innermost one) whose text is the given one; false
// while no popup is open or the item is not shown yet.
inline bool clickPopupItem(const QString& text) {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup || !popup->isVisible()) return false;
    for (QAction* a : popup->actions())
        if (plainText(a) == text) {
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(a).center());
            return true;
        }
    return false;
}

class ProgramRun {
public:
    explicit ProgramRun(const QByteArray& settings = "PKrmdo=1\n") {
        multimix::resetMultiMixState();
        resetProblemModel();
        installProgram(env, settings);
    }
    ~ProgramRun() {
        multimix::resetMultiMixState();
        resetProblemModel();
    }

    // Adds a step to the script.
    void then(std::function<bool()> step) { script_.then(std::move(step)); }
    // A step in the shell window, once it is shown, no modal window or popup is up and it is active.
    void thenInShell(std::function<void(multimix::SSHELLWINDOW*)> act) {
        then([act = std::move(act)] {
            multimix::SSHELLWINDOW* shell = visibleShell();
            if (!shell || QApplication::activeModalWidget() || QApplication::activePopupWidget() || !activeAgain(shell))
                return false;
            act(shell);
            return true;
        });
    }
    // A step in the modal window of the given class, once it is the active modal window.
    template <class Window>
    void thenInModal(std::function<void(Window*)> act) {
        then([act = std::move(act)] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!window || !window->isVisible()) return false;
            act(window);
            return true;
        });
    }

    // Starts the program through its start function with the arguments and runs it until it ends; the
    // exit code.
    int start(const QStringList& arguments = {QStringLiteral("Pelvan_Riz10")},
              multimix::StartOptions options = quickOptions()) {
        return script_.run(messages, [&] { return multimix::startProgram(arguments, options); });
    }

    startuptest::Environment env;
    testsupport::RecordedMessages messages;

private:
    testsupport::StepScript script_;
};

}  // namespace multimixtest
