#pragma once
// A program as a user meets it on its first run, in the test's own process: a private first-run
// environment (settings folders, documents folder and the current folder in a temporary folder for the
// life of the object, the program state reset before and after), the program folder as the installation
// leaves it, and what a test needs to find the program's windows while it runs.
//
// The environment's root stands for the user's home: a temporary folder of `kRootLength` characters
// directly below /tmp ("/tmp/first-run-home-XXXXXX"), whatever TMPDIR names, so that the folders the
// program makes below it have the same length on every machine, and its windows show them as they do
// there.
#include <QApplication>
#include "tests/common/build_paths.h"
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUuid>
#include <QWidget>

#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "tests/common/exact_paths.h"
#include "tests/common/test_support.h"

namespace startuptest {

class Environment {
public:
    // The root's length: a home of a name of 20 letters ("/home/<name>"), so that the data folder,
    // <root>/Documents/Ruduva_Rir28 Veriler/Data, is 62 characters long: longer than most users' and
    // within what the file dialogs show whole at their opening size.
    static constexpr qsizetype kRootLength = 26;

    Environment() : Environment(QString()) {}
    // Over the folders that a run in another process made below `root` (left there by that process).
    explicit Environment(const QString& root) : root_(root.isEmpty() ? dir_.path() : root) {
        save("FEEDSUITE_CONFIG_DIR");
        save("FEEDSUITE_SYSTEM_CONFIG_DIR");
        save("XDG_DOCUMENTS_DIR");
        qputenv("FEEDSUITE_CONFIG_DIR", QFile::encodeName(path("config")));
        qputenv("FEEDSUITE_SYSTEM_CONFIG_DIR", QFile::encodeName(path("system-config")));
        qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(path("Documents")));
        QDir().mkpath(path("Documents"));
        QDir().mkpath(path("program"));
        currentFolder_ = QDir::currentPath();
        resetOpenedTables();
        resetProgramState();
    }
    ~Environment() {
        resetOpenedTables();
        resetProgramState();
        QDir::setCurrent(currentFolder_);
        for (int i = 0; i < names_.size(); ++i) {
            if (had_.at(i)) qputenv(names_.at(i).constData(), values_.at(i));
            else qunsetenv(names_.at(i).constData());
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    QString root() const { return root_; }
    QString path(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
    QString programFolder() const { return path("program"); }
    QString documents() const { return path("Documents"); }
    QString userRoot() const { return documents() + QStringLiteral("/Ruduva_Rir28 Veriler"); }
    // The settings file that an installer writes (system-wide fallback of the local-machine key).
    QString systemSettingsFile() const { return path("system-config/HKEY_LOCAL_MACHINE.ini"); }

private:
    void save(const char* name) {
        names_.append(name);
        had_.append(qEnvironmentVariableIsSet(name));
        values_.append(qgetenv(name));
    }

    // "/tmp/" and the six random letters make up 11 characters of the root.
    testsupport::ShortTemporaryDir dir_{QStringLiteral("first-run-home").leftJustified(kRootLength - 11, u'-')};
    QString root_;
    QString currentFolder_;
    QList<QByteArray> names_;
    QList<bool> had_;
    QList<QByteArray> values_;
};

}  // namespace startuptest

namespace testsupport {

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

// The installed program folder, the default data as the build makes it (user-data/) and the help books
// (help/), and the installer's settings: PKpath and the given further lines ("PKldlg=1\n"...).
inline void installProgram(const startuptest::Environment& env, const QByteArray& settings = "PKrmdo=1\n") {
    copyTree(buildpaths::path(buildpaths::kDefaultDataDir), env.programFolder() + QStringLiteral("/user-data"));
    copyTree(buildpaths::path(buildpaths::kSourceDir, "/data/help"), env.programFolder() + QStringLiteral("/help"));
    QDir().mkpath(env.path(QStringLiteral("system-config")));
    writeBytes(env.systemSettingsFile(), "[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=" +
                                             QFile::encodeName(env.programFolder()) + "\n" + settings);
}

// A name of the single-instance lock that no other run uses ("Ruduva_Rir28-test-<uuid>").
inline QString uniqueInstanceName(const QString& program) {
    return program + QStringLiteral("-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The shown top-level window of the class, nullptr while there is none.
template <class Window>
Window* visibleWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(w); window && window->isVisible()) return window;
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

}  // namespace testsupport
