#include "platform/same_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

// The place a path of no file names: its folder's canonical path and its name; the clean absolute path
// when the folder does not exist either.
QString placeOf(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) return QDir::cleanPath(info.absoluteFilePath());
    return folder == QLatin1String("/") ? folder + info.fileName() : folder + QLatin1Char('/') + info.fileName();
}

}  // namespace

bool sameFileOnDisk(const QString& a, const QString& b, LastLink lastLink) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const auto look = [lastLink](const QString& path, struct stat* st) {
        const QByteArray native = QFile::encodeName(path);
        return (lastLink == LastLink::Follow ? ::stat(native.constData(), st) : ::lstat(native.constData(), st)) == 0;
    };
    struct stat sa {}, sb {};
    const bool aExists = look(a, &sa);
    const bool bExists = look(b, &sb);
    if (aExists && bExists) return sameInode(sa, sb);
    if (aExists || bExists) return false;
    if (lastLink == LastLink::Own) return placeOf(a) == placeOf(b);
    return placeOf(replacementTarget(a)) == placeOf(replacementTarget(b));
}

std::optional<FileOnDisk> fileOnDisk(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileOnDisk{st.st_dev, st.st_ino};
}

QString replacementTarget(const QString& path) {
    QString current = path;
    // A loop of links ends the walk where it stands: the rename then fails with the system's reason.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink()) return current;
        const QString next = info.symLinkTarget();
        if (next.isEmpty()) return current;
        current = next;
    }
    return current;
}

}  // namespace platform
