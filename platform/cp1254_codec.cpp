/*
 * Translates between single bytes and UTF-16 characters with one 128-entry table for the bytes
 * from 0x80 up. Decoding indexes the table directly while encoding searches it, and each QChar
 * stands for one byte, so text and bytes have the same length in both directions.
 */
#include "platform/cp1254_codec.h"

#include "platform/ascii_bytes.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Upper half of the code page; the lower half is ASCII.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0xF781, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xF78D, 0xF78E, 0xF78F,
    0xF790, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xF79D, 0xF79E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

}  // namespace

QChar Cp1254::toUnicode(unsigned char byte) {
    return byte < 0x80 ? QChar(byte) : QChar(kHigh[byte - 0x80]);
}

// Searches the table linearly; its entries are distinct, so at most one index fits. U+011E sits at
// index 80 and becomes 0x80 + 80 = 0xD0. On failure *byte is left as it was, which encode() relies
// on.
bool Cp1254::fromUnicode(QChar ch, unsigned char* byte) {
    const char16_t u = ch.unicode();
    if (u < 0x80) {
        *byte = static_cast<unsigned char>(u);
        return true;
    }
    for (int i = 0; i < 128; ++i) {
        if (kHigh[i] == u) {
            *byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

QString Cp1254::decode(const char* data, qsizetype size) {
    // Most field texts are plain ASCII, which reads as Latin-1 (Qt's widening is vectorised); only a
    // text with bytes of the upper half goes through the table.
    if (size > 0 && isAsciiBytes(QByteArrayView(data, size))) return QString::fromLatin1(data, size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    // The loop below fills all `size` characters, so the buffer need not be cleared first.
    QString out(size, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i) dst[i] = bytes[i] < 0x80 ? char16_t(bytes[i]) : kHigh[bytes[i] - 0x80];
    return out;
}

QString Cp1254::decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }

QByteArray Cp1254::encode(const QString& text) {
    QByteArray out;
    out.resize(text.size());
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The '?' is set anew for each character because fromUnicode() writes only on success. A
        // character outside the Basic Multilingual Plane is two QChars and so becomes two question
        // marks.
        unsigned char b = '?';
        fromUnicode(text.at(i), &b);
        dst[i] = static_cast<char>(b);
    }
    return out;
}

}  // namespace platform
