// Number and string forms of the PDF writer.
#include <gtest/gtest.h>

#include "reports/pdf/dizor.h"

namespace {
namespace pdf_format_test {

namespace {

struct FmtCase {
    double value;
    int decimals;
    const char* expected;
};

// Rounding comes before zeros are dropped: 72 / 25.4 = 2.83464566 becomes 2.834646. Zeros go only
// behind the decimal point, so 100 stays "100". A small negative value that rounds to zero loses
// its sign, so -0.0001 with 3 decimals is "0".
TEST(PdfFormat, FmtRealRoundsAndDropsTrailingZeros) {
    const FmtCase cases[] = {
        {200.0 / 255.0, 3, "0.784"}, {1, 3, "1"},         {0.5, 3, "0.5"},        {0, 4, "0"},
        {100, 4, "100"},             {-2.5, 4, "-2.5"},   {12.345678, 4, "12.3457"}, {72 / 25.4, 6, "2.834646"},
        {841.9, 4, "841.9"},         {10.0, 5, "10"},     {0.0001, 3, "0"},       {-0.0001, 3, "0"},
        {1000000.5, 1, "1000000.5"}, {24.059, 5, "24.059"}, {0.1, 1, "0.1"},
    };
    for (const FmtCase& c : cases)
        EXPECT_EQ(_FMTREAL(c.value, c.decimals), QByteArray(c.expected)) << c.value << " / " << c.decimals;
}

// The result starts with a blank, and the sign is turned in the text: -5 becomes " 5", not "--5",
// which is no PDF number. Zero still gets a sign, " -0", which PDF reads as 0.
TEST(PdfFormat, NegatedCoordinateHasOneSign) {
    const FmtCase cases[] = {
        {20, 4, " -20"}, {0, 4, " -0"}, {24.0594, 3, " -24.059"}, {-5, 4, " 5"}, {-0.25, 5, " 0.25"},
    };
    for (const FmtCase& c : cases) EXPECT_EQ(pdfNegated(c.value, c.decimals), QByteArray(c.expected)) << c.value;
}

// In "\)" the backslash is doubled first and the bracket escaped after that, giving three
// backslashes and ")". In the other order the backslash added for the bracket would be doubled
// too.
TEST(PdfFormat, EscapeDoublesBackslashesFirstAndKeepsOtherBytes) {
    DIZOR pdf;
    const struct {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {"a(b)c\\d", "a\\(b\\)c\\\\d"},
        {"", ""},
        {"()", "\\(\\)"},
        {"\\)", "\\\\\\)"},
        {QByteArray("\xfc\r\n\xe7", 4), QByteArray("\xfc\r\n\xe7", 4)},
    };
    for (const auto& c : cases) EXPECT_EQ(pdf._ESCAPE(c.in), c.out) << c.in.constData();
}

// Ü, Ö and Ç have Latin-1 codes of their own but are folded as well, so the folding must come
// before the conversion to bytes.
TEST(PdfFormat, PdfTextFoldsTurkishLettersToSingleBytes) {
    EXPECT_EQ(pdfText(QStringLiteral(u"Çiftlik Yem ŞĞİÜÖ ışğüöç")), QByteArray("Ciftlik Yem SGIUO isguoc"));
    // Other Latin letters keep their single-byte code.
    EXPECT_EQ(pdfText(QStringLiteral(u"é°")), QByteArray("\xe9\xb0"));
}

}  // namespace

}  // namespace pdf_format_test
}  // namespace
