#pragma once
// What a file was when a program read it: size, time of last modification and a hash of its bytes.
// Comparing it with the file as it stands now tells whether another program changed (or replaced or
// removed) the file in between.
#include <QByteArray>
#include <QString>

namespace platform {

struct FileIdentity {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;  // nanoseconds since the epoch
    QByteArray hash;        // SHA-256 of the bytes

    static FileIdentity of(const QString& path);
    // Same bytes: a file that was only touched is the same file; one rewritten with other bytes is not.
    bool sameContent(const FileIdentity& other) const {
        return exists == other.exists && size == other.size && hash == other.hash;
    }
};

}  // namespace platform
