// The texts of the fixed-width fields: a name taken into a field is cut at its width, a text only made as wide
// as its field keeps what stands beyond it; a cell of blanks alone holds no entry.
#include <gtest/gtest.h>

#include <QString>

#include "core/text/field_text.h"

namespace {
namespace field_text_test {

TEST(FieldText, TheTwoPaddingsDifferOnlyWhereTheTextIsWiderThanItsField) {
    const struct {
        const char* text;
        int width;
        const char* fitted;
        const char* padded;
    } cases[] = {
        {"ARPA", 8, "ARPA    ", "ARPA    "},
        {"", 5, "     ", "     "},
        {"MISIR GLUTENI", 5, "MISIR", "MISIR GLUTENI"},
        {"SOYA", 4, "SOYA", "SOYA"},
        {"SOYA", 0, "", "SOYA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fittedToWidth(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.fitted));
        EXPECT_EQ(paddedToWidth(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.padded));
    }
    EXPECT_EQ(blankText(11), QString(11, QLatin1Char(' ')));
    EXPECT_EQ(blankText(80), QString(80, QLatin1Char(' ')));
}

TEST(FieldText, OnlyBlanksMakeACellWithoutAnEntry) {
    EXPECT_TRUE(isBlankText(u""));
    EXPECT_TRUE(isBlankText(u"           "));
    EXPECT_TRUE(isBlankText(u" \t\r\n"));
    EXPECT_FALSE(isBlankText(u"     0.0000"));
    EXPECT_FALSE(isBlankText(u"  *  "));
}

}  // namespace field_text_test
}  // namespace
