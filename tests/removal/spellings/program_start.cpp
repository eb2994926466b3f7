// A program started, which may remove any file: through Qt (run to its end, started, started apart), a shell,
// and the system's exec and spawn calls.
#include <QProcess>

#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

bool dropByExecute(const QString& path) {
    return QProcess::execute(QStringLiteral("rm"), {path}) == 0;  // road
}

void dropByStart(QProcess& process, const QString& path) {
    process.start(QStringLiteral("rm"), {path});  // road
}

bool dropByStartDetached(const QString& path) {
    return QProcess::startDetached(QStringLiteral("rm"), {path});  // road
}

bool dropByShell(const char* command) {
    return ::system(command) == 0;  // road
}

void dropByExec(char* const arguments[]) {
    ::execvp("rm", arguments);  // road
}

bool dropBySpawn(char* const arguments[], char* const environment[]) {
    pid_t child = 0;
    return ::posix_spawnp(&child, "rm", nullptr, nullptr, arguments, environment) == 0;  // road
}
