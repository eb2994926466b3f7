#pragma once
// A private first-run environment for the start-up tests: settings folders, documents folder and the
// current folder point into a temporary folder for the life of the object, and the program state is
// reset before and after.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "core/program_state.h"
#include "core/tables/table_openers.h"

namespace startuptest {

class Environment {
public:
    Environment() {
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

    QString root() const { return dir_.path(); }
    QString path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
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

    QTemporaryDir dir_;
    QString currentFolder_;
    QList<QByteArray> names_;
    QList<bool> had_;
    QList<QByteArray> values_;
};

}  // namespace startuptest
