#pragma once
// File attributes as the programs know them (a bit word and a string of letters), mapped onto the
// file system:
//   R 0x1    read-only: the owner has no write permission (for a file of another user: the process
//            may not write it)
//   H 0x2    hidden: the name begins with "."
//   D 0x10   a folder
//   O/r 0x400 a symbolic link
//   N 0x80   normal: a file with none of the above
// T, C, A, S, s and E have no counterpart and are never reported. A missing file reports 0xFFFFFFFF.
// Setting attributes changes only the read-only state: setting R removes every write permission,
// clearing it gives the owner write permission back, and only on a file the user owns.
#include <QString>
#include <cstdint>

class FILEATTRIBUTES {
public:
    static constexpr std::uint32_t kInvalid = 0xFFFFFFFFu;

    explicit FILEATTRIBUTES(const QString& fileName);

    // Sets the attributes to STRING2DW(letters); true on success, after which both fields are read
    // anew. False (fields unchanged) when the file is missing or its read-only state cannot be set.
    bool FASET(const QString& letters);
    // One letter per set bit, in the order T, C, A, O, S, H, D, R, r, s.
    static QString DW2STRING(std::uint32_t attributes);
    // The bits of every letter that occurs in the text (case counts); exactly "N" gives 0x80.
    static std::uint32_t STRING2DW(const QString& letters);
    // FASET("N"): makes the file writable.
    bool CLEARRO();

    QString fileName() const { return fileName_; }

    std::uint32_t DWATTRIBUTES = kInvalid;
    QString CATTRIBUTES;

private:
    void read();
    QString fileName_;
};

namespace platform {
// The attribute word of a file as FILEATTRIBUTES reports it.
std::uint32_t fileAttributes(const QString& path);
}  // namespace platform
