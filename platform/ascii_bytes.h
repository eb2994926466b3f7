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

}  // namespace platform
