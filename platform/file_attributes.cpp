/*
 * Reads a file's status into an attribute word and its letters, and changes its write permission.
 * The constructor and FASET go through read, which fills both public fields from fileAttributes,
 * so they are a snapshot that later changes on disk do not touch. DW2STRING and STRING2DW share
 * one letter table.
 */
#include "platform/file_attributes.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Letter {
    char letter;
    std::uint32_t bit;
};

// Both directions, in the order DW2STRING writes them.
constexpr Letter kAttributeLetters[] = {
    {'T', 0x100}, {'C', 0x800}, {'A', 0x20}, {'O', 0x400}, {'S', 0x4},
    {'H', 0x2},   {'D', 0x10},  {'R', 0x1},  {'r', 0x400}, {'s', 0x200},
};
constexpr std::uint32_t kDevice = 0x40;
constexpr std::uint32_t kNormal = 0x80;
constexpr std::uint32_t kReadOnly = 0x1;

// The owner is judged by the mode bit, because access would let a root process write whatever that
// bit says.
bool readOnlyFor(const QByteArray& path, const struct stat& st) {
    if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) == 0;
    return ::access(path.constData(), W_OK) != 0;
}

}  // namespace

namespace platform {

std::uint32_t fileAttributes(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat link {};
    if (path.isEmpty() || ::lstat(encoded.constData(), &link) != 0) return FILEATTRIBUTES::kInvalid;
    std::uint32_t bits = 0;
    struct stat st = link;
    // lstat described the link itself; stat now puts the target's status in its place, so a link
    // to a writable folder reports 0x410.
    if (S_ISLNK(link.st_mode)) {
        bits |= 0x400;
        if (::stat(encoded.constData(), &st) != 0) st = link;  // a dangling link
    }
    if (S_ISDIR(st.st_mode)) bits |= 0x10;
    if (QFileInfo(path).fileName().startsWith(QLatin1Char('.'))) bits |= 0x2;
    // Only a dangling link is still a link here, and it has no target whose permission could be
    // tested.
    if (!S_ISLNK(st.st_mode) && readOnlyFor(encoded, st)) bits |= kReadOnly;
    return bits == 0 ? kNormal : bits;
}

}  // namespace platform

FILEATTRIBUTES::FILEATTRIBUTES(const QString& fileName) : fileName_(fileName) { read(); }

void FILEATTRIBUTES::read() {
    DWATTRIBUTES = platform::fileAttributes(fileName_);
    CATTRIBUTES = DW2STRING(DWATTRIBUTES);
}

// 0x400 has two entries in the table, so 0x412 gives "OHDr".
QString FILEATTRIBUTES::DW2STRING(std::uint32_t attributes) {
    QString out;
    for (const auto& l : kAttributeLetters)
        if (attributes & l.bit) out += QLatin1Char(l.letter);
    return out;
}

std::uint32_t FILEATTRIBUTES::STRING2DW(const QString& letters) {
    std::uint32_t bits = 0;
    for (const auto& l : kAttributeLetters)
        if (letters.contains(QLatin1Char(l.letter), Qt::CaseSensitive)) bits |= l.bit;
    if (letters.contains(QLatin1Char('E'), Qt::CaseSensitive)) bits |= kDevice;
    // N has no table entry and counts only when it stands alone: "RN" gives 0x1.
    if (letters == QLatin1String("N")) bits = kNormal;
    return bits;
}

bool FILEATTRIBUTES::FASET(const QString& letters) {
    const QByteArray encoded = QFile::encodeName(fileName_);
    struct stat st {};
    if (fileName_.isEmpty() || ::stat(encoded.constData(), &st) != 0) return false;
    const bool wantReadOnly = (STRING2DW(letters) & kReadOnly) != 0;
    const bool isReadOnly = readOnlyFor(encoded, st);
    if (wantReadOnly != isReadOnly) {
        // Only the owner changes a file's permissions; clearing gives write permission to the owner alone.
        if (st.st_uid != ::geteuid()) return false;
        // The mask 07777 drops the file type bits. Setting R turns 0664 into 0444; clearing it
        // then gives 0644, as group write is not restored.
        const mode_t mode = wantReadOnly ? (st.st_mode & 07777 & ~(S_IWUSR | S_IWGRP | S_IWOTH))
                                         : ((st.st_mode & 07777) | S_IWUSR);
        if (::chmod(encoded.constData(), mode) != 0) return false;
    }
    read();
    return ((DWATTRIBUTES & kReadOnly) != 0) == wantReadOnly;
}

bool FILEATTRIBUTES::CLEARRO() { return FASET(QStringLiteral("N")); }
