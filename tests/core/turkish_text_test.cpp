/*
 * Checks the Turkish text helpers: upper-casing, folding to plain Latin, cleaning of names, sort
 * keys and a reversible byte cipher. Most tests run a table of UTF-8 literals through a helper and
 * compare whole strings, while the case functions are also swept over the full code page 1254, one
 * character at a time. The helpers are called as free functions and the tests share no state, so
 * their order does not matter. Several checks rest on one rule: casing and folding give one
 * character for one, whereas a sort key may be longer than its text.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <ostream>

#include "core/text/turkish_text.h"
#include "platform/cp1254_codec.h"

namespace {
namespace turkish_text_test {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Every character that code page 1254 can hold (undefined bytes included, as the codec maps them).
QString allCodePageCharacters() {
    // Starts at 1, so the zero byte is left out and 255 characters come back.
    QByteArray bytes;
    for (int b = 1; b < 256; ++b) bytes.append(static_cast<char>(b));
    return platform::Cp1254::decode(bytes);
}

}  // namespace

// Dotted and dotless i stay apart: i gives İ and ı gives I. Both functions must agree on each row,
// and characters without a capital in the code page, such as ß and µ, pass unchanged.
TEST(HelpersTurkishText, UpperCasingFollowsTurkishRules) {
    const struct {
        const char* text;
        const char* upper;
    } cases[] = {
        {"istanbul", "İSTANBUL"},
        {"ılık", "ILIK"},
        {"ayçiçek küspesi", "AYÇİÇEK KÜSPESİ"},
        {"şeker ğ ö ü", "ŞEKER Ğ Ö Ü"},
        {"i", "İ"},
        {"ı", "I"},
        {"İI", "İI"},
        {"çğıöşü", "ÇĞIÖŞÜ"},
        {"ÇĞİÖŞÜ", "ÇĞİÖŞÜ"},
        {"abcxyz", "ABCXYZ"},
        {"àéâñ š œ ÿ", "ÀÉÂÑ Š Œ Ÿ"},
        {"ß µ 12.5-% _", "ß µ 12.5-% _"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TRUPPERQZ(u8(c.text)), u8(c.upper)) << c.text;
        EXPECT_EQ(TRUPPER(u8(c.text)), u8(c.upper)) << c.text;
    }
}

TEST(HelpersTurkishText, CaseFunctionsKeepLengthAndStayInTheCodePage) {
    const QString all = allCodePageCharacters();
    for (const QChar c : all) {
        const QString one(c);
        for (const QString& result : {TRUPPERQZ(one), TRENDIRECT2(one), TRENUPPER(one), cp1254Upper(one)}) {
            // An assertion that stops the test, since the checks below read `at(0)`. A full
            // Unicode upper-casing would fail here, because it turns ß into the two letters SS.
            ASSERT_EQ(result.size(), 1) << "U+" << std::hex << int(c.unicode());
            unsigned char byte = 0;
            // The result must also be encodable: the Unicode capital of µ, for example, is a Greek
            // letter that code page 1254 does not hold.
            EXPECT_TRUE(platform::Cp1254::fromUnicode(result.at(0), &byte))
                << "U+" << std::hex << int(c.unicode()) << " gives U+" << int(result.at(0).unicode());
        }
        // Upper-casing is idempotent, and no small letter of the code page survives it except the
        // three whose capital the code page lacks (ß, µ, ƒ).
        const QString upper = TRUPPERQZ(one);
        EXPECT_EQ(TRUPPERQZ(upper), upper);
        const bool hasCapital = !u8("ßµƒ").contains(c);
        if (hasCapital && c.isLower()) {
            EXPECT_FALSE(upper.at(0).isLower()) << "U+" << std::hex << int(c.unicode());
            EXPECT_FALSE(TRENUPPER(one).at(0).isLower()) << "U+" << std::hex << int(c.unicode());
        }
        // The plain forms hold no Turkish letter.
        EXPECT_FALSE(u8("çğıöşüÇĞİÖŞÜ").contains(TRENUPPER(one).at(0)));
        EXPECT_FALSE(u8("çğıöşüÇĞİÖŞÜ").contains(TRENDIRECT2(one).at(0)));
    }
}

// The first expected column keeps the letter case, the second is folded and upper-cased. Here both
// i and ı end as I, unlike in the Turkish upper-casing above.
TEST(HelpersTurkishText, FoldingToPlainLatin) {
    const struct {
        const char* text;
        const char* folded;
        const char* plainUpper;
    } cases[] = {
        {"Şeker Pancarı Küspesi", "Seker Pancari Kuspesi", "SEKER PANCARI KUSPESI"},
        {"İÇĞ", "ICG", "ICG"},
        {"şŞüÜöÖıİçÇğĞ", "sSuUoOiIcCgG", "SSUUOOIICCGG"},
        {"Mısır glüteni 60%", "Misir gluteni 60%", "MISIR GLUTENI 60%"},
        {"àé", "àé", "ÀÉ"},  // only the Turkish letters are folded
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const QString folded = TRENDIRECT2(u8(c.text));
        EXPECT_EQ(folded, u8(c.folded)) << c.text;
        // Folding replaces letters one for one, so positions in the text stay valid.
        EXPECT_EQ(folded.size(), u8(c.text).size());
        EXPECT_EQ(TRENUPPER(u8(c.text)), u8(c.plainUpper)) << c.text;
    }
}

// Both cleaners trim the ends first, so blanks alone give an empty string and not underscores.
// Each replaced character then becomes its own underscore, with runs kept: eight in a row give
// eight. Inner spaces survive in the file name form but not in the identifier form, and Turkish
// letters survive in both.
TEST(HelpersTurkishText, CleanersReplaceUnsafeCharacters) {
    const struct {
        const char* text;
        const char* fileName;
        const char* identifier;
    } cases[] = {
        {" a/b:c.d ", "a_b_c_d", "a_b_c_d"},
        {"Ca/P oranı", "Ca_P oranı", "Ca_P_oranı"},
        {"a\"b", "a\"b", "a_b"},
        {"|:.\\*/<>", "________", "________"},
        {"~`!@#$%^&*()+\\-|/=?.,<>';:[]{}", "~`!@#$%^&_()+_-__=?_,__';_[]{}",
         "______________________________"},
        {"ÇĞİ_öşü 12", "ÇĞİ_öşü 12", "ÇĞİ_öşü_12"},
        {"   ", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CHRCONT(u8(c.text)), u8(c.fileName)) << c.text;
        EXPECT_EQ(CHRCONTAMPLE(u8(c.text)), u8(c.identifier)) << c.text;
    }
}

// A Turkish letter becomes its plain capital followed by "[", the character right after Z. "ÇAM"
// gives "C[AM", which sorts after "CZZ" and before "DAM". Small and capital letters give the same
// key.
TEST(HelpersTurkishText, SortKeyGivesTurkishAlphabeticalOrder) {
    const struct {
        const char* text;
        const char* key;
    } cases[] = {
        {"ÇAM", "C[AM"}, {"çam", "C[AM"}, {"Ğ", "G["}, {"İ", "I["}, {"ödül", "O[DU[L"},
        {"Şişe", "S[IS[E"}, {"ılık", "ILIK"}, {"CAM", "CAM"},
    };
    for (const auto& c : cases) EXPECT_EQ(TURKCE(u8(c.text)), u8(c.key)) << c.text;

    const QStringList expected = {u8("CAM"), u8("CZZ"), u8("ÇAM"), u8("DAM"), u8("OYUN"), u8("ÖRDEK"),
                                  u8("PAMUK"), u8("SU"), u8("ŞEKER"), u8("TUZ"), u8("UN"), u8("ÜRE")};
    QStringList shuffled = expected;
    // Starting from the reverse order means the comparison has to do all the work.
    std::reverse(shuffled.begin(), shuffled.end());
    std::stable_sort(shuffled.begin(), shuffled.end(),
                     [](const QString& a, const QString& b) { return TURKCE(a) < TURKCE(b); });
    EXPECT_EQ(shuffled, expected);
}

TEST(HelpersTurkishText, ScramblerRoundTripsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    // The length is given because the key holds bytes beyond plain text. With 9 key bytes against
    // 256 data bytes, the key is repeated many times.
    const QByteArray key("anahtar\xFF\x01", 9);
    const QByteArray enciphered = CRYPTX(all, key, true);
    EXPECT_EQ(enciphered.size(), all.size());
    EXPECT_NE(enciphered, all);
    EXPECT_EQ(CRYPTX(enciphered, key, false), all);

    // Each byte moves by the code of the key byte at its position, the key repeated from its start.
    const QByteArray text("\x01\xFF\x10\x20", 4);
    const QByteArray shortKey("\x02\x03", 2);
    // Sums wrap within a byte: FF + 03 gives 02. The third byte meets the first key byte again, so
    // 10 + 02 gives 12.
    EXPECT_EQ(CRYPTX(text, shortKey, true), QByteArray("\x03\x02\x12\x23", 4));
    // Deciphering subtracts and wraps the other way: 01 - 02 gives FF.
    EXPECT_EQ(CRYPTX(text, shortKey, false), QByteArray("\xFF\xFC\x0E\x1D", 4));

    EXPECT_TRUE(CRYPTX(QByteArray(), key, true).isEmpty());
    // An empty key has no byte to add and must return the text as it is.
    EXPECT_EQ(CRYPTX(text, QByteArray(), true), text);

    const QString name = u8("Şeker Pancarı Küspesi");
    const QString scrambled = CRYPTX(name, u8("gizli anahtar ğ"), true);
    EXPECT_NE(scrambled, name);
    // The string form keeps the count of characters, here 21, although the same name takes 24
    // bytes in UTF-8.
    EXPECT_EQ(scrambled.size(), name.size());
    EXPECT_EQ(CRYPTX(scrambled, u8("gizli anahtar ğ"), false), name);
    EXPECT_TRUE(CRYPTX(QString(), u8("k"), true).isEmpty());
}

}  // namespace turkish_text_test
}  // namespace
