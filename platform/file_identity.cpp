#include "platform/file_identity.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace platform {

FileIdentity FileIdentity::of(const QString& path) {
    FileIdentity id;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return id;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return id;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return id;
    id.exists = true;
    id.size = static_cast<qint64>(st.st_size);
    id.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    id.hash = hash.result();
    return id;
}

}  // namespace platform
