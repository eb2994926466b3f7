/*
 * Turns folder numbers and program names into paths, and creates the folders a program works in.
 * The path functions create nothing; ensureFolder does that, and ensureUserDataFolders calls it
 * for the root and then for each subfolder. The free functions at the end forward to the
 * namespace, so MYDOCUMENTQZ, shell folder 5 and documentsFolder give the same path.
 */
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include "platform/system_error.h"

namespace platform {
namespace {

QString standard(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location);
}

}  // namespace

QString documentsFolder() {
    const QString fromEnv = qEnvironmentVariable("XDG_DOCUMENTS_DIR");
    // cleanPath also drops doubled and trailing slashes: "/home//docs/" becomes "/home/docs".
    if (!fromEnv.isEmpty()) return QDir::cleanPath(fromEnv);
    const QString docs = standard(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QString() : QDir::cleanPath(docs);
}

QString systemProgramFolder() { return QStringLiteral("/usr/bin"); }

QString shellFolderPath(int csidl) {
    switch (csidl) {
    case 0x00:
    case 0x10: return standard(QStandardPaths::DesktopLocation);
    case 0x05: return documentsFolder();
    case 0x0d: return standard(QStandardPaths::MusicLocation);
    case 0x0e: return standard(QStandardPaths::MoviesLocation);
    case 0x1a:
    case 0x1c: return standard(QStandardPaths::GenericDataLocation);
    case 0x20: return standard(QStandardPaths::GenericCacheLocation);
    case 0x24:
    case 0x25: return systemProgramFolder();
    case 0x26: return QStringLiteral("/usr");
    case 0x27: return standard(QStandardPaths::PicturesLocation);
    case 0x28: return QDir::homePath();
    default: return {};
    }
}

QString userDataRoot(const QString& programName) {
    const QString docs = documentsFolder();
    if (docs.isEmpty()) return {};
    return QDir(docs).filePath(programName + QLatin1String(" Veriler"));
}

bool ensureFolder(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (info.isDir()) return true;
    if (info.exists()) {
        if (error) *error = systemErrorText(ENOTDIR);
        return false;
    }
    // Cleared first so that a value left by an earlier call is not reported; if it is still 0
    // after a failure, EACCES stands in.
    errno = 0;
    if (QDir().mkpath(path) && QFileInfo(path).isDir()) return true;
    if (error) *error = systemErrorText(errno ? errno : EACCES);
    return false;
}

bool ensureUserDataFolders(const QString& userRoot, QString* failedPath, QString* error) {
    // userDataRoot answers an empty root when there is no documents folder; it is refused before
    // relative paths are built from it.
    if (userRoot.isEmpty()) {
        if (failedPath) failedPath->clear();
        if (error) *error = systemErrorText(ENOENT);
        return false;
    }
    QStringList paths{userRoot};
    for (const QString& sub : kUserDataSubfolders) paths << QDir(userRoot).filePath(sub);
    // Folders made before a failure stay; a repeated call passes over them.
    for (const QString& p : paths) {
        if (!ensureFolder(p, error)) {
            if (failedPath) *failedPath = p;
            return false;
        }
    }
    return true;
}

}  // namespace platform

QString MYDOCUMENTQZ() { return VEXGETFOLDERPATH(5); }

QString VEXGETFOLDERPATH(int folder) { return platform::shellFolderPath(folder); }

QString GETWINDOWSDIR() { return platform::systemProgramFolder(); }
