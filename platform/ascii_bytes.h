#pragma once
// Small helpers on the bytes of texts stored one byte per character (table fields, number texts): the
// blanks that pad them and whether they are plain ASCII. Kept inline: the readers call them for every
// field and cell.
#include <QByteArrayView>
#include <QtGlobal>
#include <cstring>

namespace platform {

// Which bytes count as the blanks that pad a text.
enum class Blanks {
    Space,       // ' ' only: the padding a table writes after a field's text
    AsciiSpace,  // ' ', TAB, LF, VT, FF, CR: the white space QString::trimmed() knows in ASCII
    Latin1Space, // AsciiSpace with NEL (0x85) and the no-break space (0xA0): trimmed() on Latin-1 text
};

// Which ends of a text lose their blanks.
enum class Ends { Both, Back };

constexpr bool isBlankByte(char c, Blanks blanks) {
    const auto b = static_cast<unsigned char>(c);
    if (b == ' ') return true;
    if (blanks == Blanks::Space) return false;
    if (b >= '\t' && b <= '\r') return true;
    return blanks == Blanks::Latin1Space && (b == 0x85 || b == 0xA0);
}

// The bytes without the blanks that pad them. A wide field is mostly padding: blanks at the end are
// passed over eight at a time before the last few are looked at one by one.
inline QByteArrayView trimmedBytes(QByteArrayView bytes, Blanks blanks = Blanks::AsciiSpace, Ends ends = Ends::Both) {
    constexpr quint64 kEightBlanks = 0x2020202020202020ULL;
    const char* data = bytes.data();
    qsizetype to = bytes.size();
    while (to >= 8) {
        quint64 word;
        std::memcpy(&word, data + to - 8, sizeof word);
        if (word != kEightBlanks) break;
        to -= 8;
    }
    while (to > 0 && isBlankByte(data[to - 1], blanks)) --to;
    qsizetype from = 0;
    if (ends == Ends::Both)
        while (from < to && isBlankByte(data[from], blanks)) ++from;
    return QByteArrayView(data + from, to - from);
}

// Whether every byte is below 0x80 (looked at eight bytes at a time).
inline bool isAsciiBytes(QByteArrayView bytes) {
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    quint64 seen = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        seen |= word;
    }
    for (; i < size; ++i) seen |= static_cast<unsigned char>(data[i]);
    return (seen & kHighBits) == 0;
}

// A run of up to 16 bytes as two words, read in place (two loads that may overlap, no copy): two runs of
// one length give the same words exactly when their bytes are the same, so the length and the words are
// the run's key (compared and hashed without memcmp).
struct ShortBytesKey {
    static constexpr qsizetype kMaxSize = 16;
    quint64 first = 0;
    quint64 second = 0;
    qsizetype size = -1;  // -1: no run (or one longer than kMaxSize)

    ShortBytesKey() = default;
    explicit ShortBytesKey(QByteArrayView bytes) {
        const char* data = bytes.data();
        const qsizetype n = bytes.size();
        if (n > kMaxSize) return;
        size = n;
        if (n >= 8) {
            std::memcpy(&first, data, 8);
            std::memcpy(&second, data + n - 8, 8);
        } else if (n >= 4) {
            quint32 low, high;
            std::memcpy(&low, data, 4);
            std::memcpy(&high, data + n - 4, 4);
            first = low | (quint64(high) << 32);
        } else {
            for (qsizetype i = 0; i < n; ++i) first |= quint64(static_cast<unsigned char>(data[i])) << (8 * i);
        }
    }
    bool valid() const { return size >= 0; }
    bool operator==(const ShortBytesKey&) const = default;
    // Every bit of the hash depends on every byte of the run.
    quint64 hash() const {
        quint64 h = (first * 0x9E3779B97F4A7C15ULL) ^ (second * 0xC2B2AE3D27D4EB4FULL) ^ quint64(size);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ULL;
        return h ^ (h >> 32);
    }
};

}  // namespace platform
