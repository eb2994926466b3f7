#pragma once
// Windows code page 1254 (Turkish) <-> QString.
// Every byte round-trips: the bytes that the code page leaves undefined (0x81, 0x8D-0x90, 0x9D, 0x9E)
// map to the private-use characters U+F700 + byte and back.
#include <QByteArray>
#include <QString>

namespace platform {

class Cp1254 {
public:
    static QString decode(const QByteArray& bytes);
    static QString decode(const char* data, qsizetype size);
    // Characters without a code-page byte become '?'.
    static QByteArray encode(const QString& text);
    static QChar toUnicode(unsigned char byte);
    // Returns false when the character has no byte in the code page.
    static bool fromUnicode(QChar ch, unsigned char* byte);
};

}  // namespace platform
