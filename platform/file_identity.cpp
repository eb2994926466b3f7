/*
 * Ties a file's bytes to its modification time by taking both through one open handle, so a path
 * replaced meanwhile by another file cannot mix the two.
 */
#include "platform/file_identity.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

FileIdentity FileIdentity::of(const QString& path) {
    FileIdentity id;
    QFile file(path);
    // Each early return hands back the blank identity, with exists still false.
    if (!file.open(QIODevice::ReadOnly)) return id;
    struct stat st {};
    if (::fstat(file.handle(), &st) != 0) return id;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return id;
    id.exists = true;
    id.size = static_cast<qint64>(bytes.size());
    // 2 s and 5 ns give 2000000005.
    id.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    id.bytes = std::move(bytes);
    return id;
}

FileIdentity FileIdentity::ofContent(const QByteArray& bytes, qint64 modifiedNs) {
    FileIdentity id;
    id.exists = true;
    id.size = bytes.size();
    id.modifiedNs = modifiedNs;
    id.bytes = bytes;  // shared, not copied
    return id;
}

}  // namespace platform
