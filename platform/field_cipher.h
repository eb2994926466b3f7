#pragma once
// Keyed field cipher of the enciphered table columns. It works on the raw field bytes (code page 1254),
// below the text codec, and is its own inverse: apply(apply(x)) == x, and the length never changes.
//
// Each byte position gets a shift taken from the key. The fourteen characters of number texts
// ("0"-"9", ".", "-", "+", ",") are paired with upper-case letters "A"-"Z" by that shift and swapped with
// them; every other byte (blanks included) stays as it is. So the cipher text of a number text always
// holds a letter for each of its non-blank characters, and never looks like a plain number; a value of
// blanks stays blanks.
#include <QByteArray>
#include <QString>

namespace platform {

class FieldCipher {
public:
    explicit FieldCipher(const QByteArray& key);
    QByteArray apply(const QByteArray& bytes) const;
    QByteArray key() const { return key_; }

    // True when every character is a digit, ".", "-", "+", "," or a blank: a plain number text.
    static bool isPlainNumberText(const QString& text);

    // The key of the enciphered reference columns: settings value kKeyValueName under the programs'
    // settings key (HKEY_LOCAL_MACHINE), default kDefaultKey when the value is missing or empty.
    static QByteArray configuredKey();
    static constexpr const char* kKeyValueName = "PKFieldKey";
    static constexpr const char* kDefaultKey = "TUNB";

private:
    int shiftAt(qsizetype position) const;
    QByteArray key_;
};

}  // namespace platform
