#pragma once
// What a file was when a program read it: size, time of last modification and its bytes. Comparing it
// with the file as it stands now tells whether another program changed (or replaced or removed) the
// file in between.
#include <QByteArray>
#include <QString>

namespace platform {

struct FileIdentity {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;  // nanoseconds since the epoch
    // The file's bytes as read. Kept whole rather than hashed: the files this is taken of are small
    // (problem files), a comparison of bytes is exact, and an identity taken from bytes already read
    // for use (ofContent) shares them instead of reading or hashing anything again.
    QByteArray bytes;

    static FileIdentity of(const QString& path);
    // The identity of a file whose whole content was just read (the bytes and the time of last
    // modification taken together with them): the same as of() on that file, without reading it again.
    static FileIdentity ofContent(const QByteArray& bytes, qint64 modifiedNs);
    // Same bytes: a file that was only touched is the same file; one rewritten with other bytes is not.
    bool sameContent(const FileIdentity& other) const {
        return exists == other.exists && size == other.size && bytes == other.bytes;
    }
};

}  // namespace platform
