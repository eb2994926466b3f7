// Keyed field cipher: involutive, length-preserving, blanks kept, number texts never left looking plain.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/field_cipher.h"
#include "platform/settings_store.h"

namespace {
namespace field_cipher_test {

using platform::FieldCipher;

namespace {

// Runs every text under every key through the same cipher object twice; the second pass must undo
// the first, so nothing may carry over from one call to the next.
TEST(FieldCipherTest, IsItsOwnInverseAndKeepsLengthAndBlanks) {
    const QList<QByteArray> keys = {"TUNB", "X", "", "uzun anahtar 123"};
    QList<QByteArray> texts = {"",          "           ", "    12.5000", "   -0.3000 ", "1,2,3,",
                               "Yem adı \xFD\xF0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abc xyz",   "+-.,0123456789"};
    // All 256 byte values, once in a row and then seven times over (1792 bytes), so each value is
    // met at several positions, far past the end of the longest key (16 bytes).
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b) everyByte.append(char(b));
    texts << everyByte << everyByte.repeated(7);
    for (const QByteArray& key : keys) {
        const FieldCipher cipher(key);
        for (const QByteArray& text : texts) {
            // The text goes into the trace as hex because it may hold control bytes, and only its
            // first 20 bytes, as the longest one has 1792.
            SCOPED_TRACE(key.toStdString() + " / " + text.left(20).toHex().toStdString());
            const QByteArray once = cipher.apply(text);
            EXPECT_EQ(once.size(), text.size());
            EXPECT_EQ(cipher.apply(once), text);
            // Only blanks of the input are looked at. A character turned into a blank would show
            // in the round trip above, since the second pass keeps blanks and could not restore
            // it.
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text[i] == ' ') { EXPECT_EQ(once[i], ' '); }
        }
    }
}

TEST(FieldCipherTest, NumberTextsNeverStayPlainNumberTexts) {
    const FieldCipher cipher("TUNB");
    const QList<QByteArray> numbers = {"    12.5000", "-1", "      0.000", "  -123.4567", "+5", "1,5", "9999999.999"};
    for (const QByteArray& n : numbers) {
        SCOPED_TRACE(n.toStdString());
        // Without this the check after enciphering would prove nothing: a sample that was never
        // plain would pass it too.
        ASSERT_TRUE(FieldCipher::isPlainNumberText(QString::fromLatin1(n)));
        const QByteArray enciphered = cipher.apply(n);
        // Latin-1 maps each byte to one character, so whatever bytes the cipher yields reach the
        // check one for one.
        EXPECT_FALSE(FieldCipher::isPlainNumberText(QString::fromLatin1(enciphered)));
        // Every non-blank character changed.
        for (qsizetype i = 0; i < n.size(); ++i)
            if (n[i] != ' ') { EXPECT_NE(enciphered[i], n[i]); }
    }
}

TEST(FieldCipherTest, KeyAndPositionChangeTheOutput) {
    // Sixteen equal digits, so differences within one output come from the position alone. A
    // four-letter key merely repeated could give four different bytes at most; more than four are
    // asked for below.
    const QByteArray text = "1111111111111111";
    const QByteArray a = FieldCipher("TUNB").apply(text);
    const QByteArray b = FieldCipher("ABCD").apply(text);
    EXPECT_NE(a, b);
    // The same digit does not become the same letter everywhere.
    EXPECT_GT(QSet<char>(a.begin(), a.end()).size(), 4);
    // Deciphering with another key does not give the text back.
    EXPECT_NE(FieldCipher("ABCD").apply(a), text);
}

TEST(FieldCipherTest, PlainNumberTextRecognition) {
    struct Case {
        const char* text;
        bool plain;
    };
    // One character outside the accepted ones is enough to refuse a text ("12.5A", "1e5"), while
    // an empty or blank text counts as plain.
    const QList<Case> cases = {
        {"", true},           {"   ", true},       {"12.5000", true}, {" -3.2 ", true}, {"1,2", true},
        {"+7", true},         {"\t1\r\n", true},   {"12.5A", false},  {"abc", false}, {"1e5", false},
        {"12/05", false},     {"*12.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FieldCipher::isPlainNumberText(QString::fromLatin1(c.text)), c.plain);
    }
}

TEST(FieldCipherTest, KeyComesFromTheSettingsWithTheBuiltInDefault) {
    // The test main points the settings store at a temporary folder.
    platform::SettingsStore store(platform::SettingsRoot::LocalMachine);
    // Starts from a missing value, whatever was stored before, so that the built-in key is what
    // the next line reads.
    store.deleteValue(QString::fromLatin1(platform::kSettingsKey), FieldCipher::kKeyValueName);
    EXPECT_EQ(FieldCipher::configuredKey(), QByteArray("TUNB"));
    ASSERT_EQ(store.writeString(QString::fromLatin1(platform::kSettingsKey), FieldCipher::kKeyValueName, "GIZLI"),
              platform::settings_error::Success);
    // The key read a moment ago was the default, so the settings must be read again at each call,
    // not remembered.
    EXPECT_EQ(FieldCipher::configuredKey(), QByteArray("GIZLI"));
    // A value that is there but empty counts as none: the default key comes back.
    ASSERT_EQ(store.writeString(QString::fromLatin1(platform::kSettingsKey), FieldCipher::kKeyValueName, ""),
              platform::settings_error::Success);
    EXPECT_EQ(FieldCipher::configuredKey(), QByteArray("TUNB"));
    // Takes the value out again, so that later readers of the same store get the default key.
    store.deleteValue(QString::fromLatin1(platform::kSettingsKey), FieldCipher::kKeyValueName);
}

}  // namespace

}  // namespace field_cipher_test
}  // namespace
