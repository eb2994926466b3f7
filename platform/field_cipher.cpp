/*
 * Swaps the characters of number texts with capital letters, byte by byte, under a shift worked
 * out from the key and the position. The same apply call enciphers and deciphers, so both passes
 * need the same key. configuredKey looks the key up in the settings store on each call.
 */
#include "platform/field_cipher.h"

#include "platform/cp1254_codec.h"
#include "platform/settings_store.h"

namespace platform {

namespace {
constexpr char kNumberChars[] = "0123456789.-+,";
constexpr int kNumberCount = 14;
constexpr int kLetterCount = 26;

int numberIndex(char c) {
    for (int i = 0; i < kNumberCount; ++i)
        if (kNumberChars[i] == c) return i;
    return -1;
}
}  // namespace

FieldCipher::FieldCipher(const QByteArray& key) : key_(key) {}

int FieldCipher::shiftAt(qsizetype position) const {
    // Mixes the key byte of the position with the position itself, so that equal characters at
    // neighbouring positions get different partners.
    const int k = key_.isEmpty() ? 0 : static_cast<unsigned char>(key_.at(position % key_.size()));
    // At position 0 a key starting with "T" (84) gives 588 % 26 = 16. Reading the key byte as
    // unsigned keeps the shift within 0 to 25.
    return static_cast<int>((k * 7 + position * 11 + (position / (key_.isEmpty() ? 1 : key_.size())) * 5) % kLetterCount);
}

QByteArray FieldCipher::apply(const QByteArray& bytes) const {
    QByteArray out = bytes;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char c = out.at(i);
        const int shift = shiftAt(i);
        const int n = numberIndex(c);
        if (n >= 0) {
            out[i] = static_cast<char>('A' + (n + shift) % kLetterCount);
        } else if (c >= 'A' && c <= 'Z') {
            // With shift 16, "5" became "V" (5 + 16 = 21), and "V" leads back to index 5. A letter
            // whose partner is 14 or more, such as "P" (25), stays.
            const int partner = ((c - 'A') - shift + kLetterCount) % kLetterCount;
            if (partner < kNumberCount) out[i] = kNumberChars[partner];
        }
    }
    return out;
}

bool FieldCipher::isPlainNumberText(const QString& text) {
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // The range test must precede the narrowing to char, which would turn U+0130 into "0".
        if (c < 0x80 && numberIndex(static_cast<char>(c)) >= 0) continue;
        return false;
    }
    return true;
}

QByteArray FieldCipher::configuredKey() {
    SettingsStore store(SettingsRoot::LocalMachine);
    SettingsValue value;
    if (store.readValue(QString::fromLatin1(kSettingsKey), QString::fromLatin1(kKeyValueName), &value) ==
            settings_error::Success &&
        value.type != SettingsValue::Type::DWord && !value.text.isEmpty())
        return Cp1254::encode(value.text);
    return QByteArray(kDefaultKey);
}

}  // namespace platform
