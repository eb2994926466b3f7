/*
 * Checks the code page 1254 codec in both directions: whole strings through decode and encode,
 * single characters through toUnicode and fromUnicode, and what becomes of a byte without a
 * character and of a character without a byte.
 */
#include <gtest/gtest.h>

#include "platform/cp1254_codec.h"

namespace {
namespace cp1254_codec_test {

using platform::Cp1254;

TEST(Cp1254Codec, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = Cp1254::decode(all);
    // One character for each byte, the undefined ones included; a dropped or merged byte would
    // shift all that follow.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1254::encode(text), all);
}

TEST(Cp1254Codec, TurkishLettersMapToTheirCodePoints) {
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {{0xD0, u'Ğ'}, {0xF0, u'ğ'}, {0xDD, u'İ'}, {0xFD, u'ı'}, {0xDE, u'Ş'},
                          {0xFE, u'ş'}, {0xC7, u'Ç'}, {0xE7, u'ç'}, {0xD6, u'Ö'}, {0xF6, u'ö'},
                          {0xDC, u'Ü'}, {0xFC, u'ü'}, {0x80, u'€'}, {0x49, u'I'}, {0x69, u'i'}};
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1254::toUnicode(c.byte).unicode(), c.unicode) << int(c.byte);
        unsigned char back = 0;
        ASSERT_TRUE(Cp1254::fromUnicode(QChar(c.unicode), &back));
        EXPECT_EQ(back, c.byte);
    }
}

TEST(Cp1254Codec, UndefinedBytesUsePrivateUseAreaAndUnknownCharactersBecomeQuestionMarks) {
    // 0x81 has no character in the code page, so it becomes 0xF700 + 0x81, which encode can turn
    // back.
    EXPECT_EQ(Cp1254::toUnicode(0x81).unicode(), 0xF781);
    EXPECT_EQ(Cp1254::encode(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
    EXPECT_EQ(Cp1254::encode(QStringLiteral("Uyarı...")), QByteArray("Uyar\xFD..."));
}

}  // namespace cp1254_codec_test
}  // namespace
