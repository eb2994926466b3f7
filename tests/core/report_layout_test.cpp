// The line writer of the text reports against the field functions it stands for: for every chain of
// fields, the line written in place equals line() of the chain built from B, D, L, R, C and F.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/text/report_layout.h"

namespace {
namespace report_layout_test {

using namespace reporttext;

namespace {

// One field of a chain: its kind (the letter of its function; 'T' a text as it stands, 'J' a left
// field of the texts joined, 'N' a number field without its leading blanks), its texts, its width, and for 'F' the number.
struct FieldCase {
    // Selects the branch in both chainOf() and write(). Neither switch has a default, so a letter
    // unknown to both adds nothing on either side and its case would still compare equal; a new
    // kind needs a branch in each.
    char kind;
    QString text;
    // May be zero or negative: the cases pass blanks(-3) and hyphens(-1) and expect the same line
    // from both sides.
    int width = 0;
    double value = 0.0;
    int decimals = 0;
    // Reaches the number functions for 'F' only; the 'N' branches leave it out, so setting it
    // there has no effect.
    bool roundFirst = true;
    QString second{}, third{};  // 'J': the parts after `text`
};

// Builds the expected side: each field becomes its own string and is appended without regard to
// the line's length, so a chain may grow past the end of the line. Cutting it there is left to
// line() in the test.
QString chainOf(const std::vector<FieldCase>& fields) {
    QString chain;
    for (const FieldCase& f : fields) {
        switch (f.kind) {
        case 'B': chain += B(f.width); break;
        case 'D': chain += D(f.width); break;
        case 'T': chain += f.text; break;
        case 'L': chain += L(f.text, f.width); break;
        // The parts are joined before L() sees them, so the width applies to the whole. "HAM
        // PROTEİN", "," and "gram/kilogram" make 11 + 1 + 13 = 25 characters; in a field of 20 the
        // cut falls inside the unit, after "gram/kil".
        case 'J': chain += L(f.text + f.second + f.third, f.width); break;
        case 'R': chain += R(f.text, f.width); break;
        case 'C': chain += C(f.text, f.width); break;
        case 'F': chain += QString(F(f.value, f.width, f.decimals, f.roundFirst)); break;
        case 'N': chain += F(f.value, f.width, f.decimals).trimmed(); break;
        }
    }
    return chain;
}

// Sends the same fields, in the same order, to the writer under test. Its branches must stay
// paired with those of chainOf(), or the two sides describe different lines.
void write(LineWriter& w, const std::vector<FieldCase>& fields) {
    for (const FieldCase& f : fields) {
        switch (f.kind) {
        case 'B': w.blanks(f.width); break;
        case 'D': w.hyphens(f.width); break;
        case 'T': w.text(f.text); break;
        case 'L': w.left(f.text, f.width); break;
        // The three parts are handed over unjoined, so the writer itself has to carry the
        // remaining width from one part to the next.
        case 'J': w.left({f.text, f.second, f.third}, f.width); break;
        case 'R': w.right(f.text, f.width); break;
        case 'C': w.centre(f.text, f.width); break;
        case 'F': w.number(f.value, f.width, f.decimals, f.roundFirst); break;
        case 'N': w.trimmedNumber(f.value, f.width, f.decimals); break;
        }
    }
}

// These makers fill FieldCase by position, so the order of its members matters: moving or
// inserting one shifts the values given here.
FieldCase blanks(int n) { return {'B', {}, n}; }
FieldCase hyphens(int n) { return {'D', {}, n}; }
FieldCase text(const QString& s) { return {'T', s}; }
FieldCase left(const QString& s, int n) { return {'L', s, n}; }
// The values 0.0, 0 and true only fill the number members, so that b and c land in `second` and
// `third`.
FieldCase joined(const QString& a, const QString& b, const QString& c, int n) { return {'J', a, n, 0.0, 0, true, b, c}; }
FieldCase right(const QString& s, int n) { return {'R', s, n}; }
FieldCase centre(const QString& s, int n) { return {'C', s, n}; }
FieldCase number(double v, int width, int decimals, bool roundFirst = true) { return {'F', {}, width, v, decimals, roundFirst}; }
FieldCase trimmedNumber(double v, int width, int decimals) { return {'N', {}, width, v, decimals}; }

// Longer than each field width it is given below (25, 10 and 8), so those fields have to cut it.
// Its İ and Ç take two bytes each in UTF-8 but one QChar, so a width counted in bytes would cut
// elsewhere.
const QString kLongName = QStringLiteral("ET-KEMİK UNU VE ÇOK UZUN BİR AD");  // 31 characters

}  // namespace

// Each case is written twice from one list of fields, by the writer in place and by chainOf() with
// line(), and the results must be equal. The cases gather at the edges: cuts, empty texts, widths
// of zero or less, numbers too wide or not finite, and fields that cross the end of the line or
// start beyond it.
TEST(ReportLineWriter, WritesWhatLineMakesOfTheSameFields) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<FieldCase> fields;
    } cases[] = {
        {"empty", {}},
        {"feedstuff row", {blanks(10), number(7, 3, 0), blanks(1), left(QStringLiteral("MISIR"), 25), blanks(1), number(30.0, 11, 3),
                           blanks(1), number(12.3456, 11, 3), blanks(1), number(123.456, 10, 2, false)}},
        {"name cut at its width", {blanks(10), left(kLongName, 25), text(QStringLiteral("|"))}},
        {"name with unit joined and cut in the unit", {joined(QStringLiteral("HAM PROTEİN"), QStringLiteral(","), QStringLiteral("gram/kilogram"), 20)}},
        {"joined parts cut in the first part", {blanks(3), joined(kLongName, QStringLiteral(","), QStringLiteral("%"), 10), text(QStringLiteral("x"))}},
        {"joined parts shorter than the width", {joined(QStringLiteral("KM"), QStringLiteral(","), QStringLiteral("%"), 25), text(QStringLiteral("|"))}},
        {"joined with an empty unit", {joined(QStringLiteral("KM"), QStringLiteral(","), QString(), 6), text(QStringLiteral("|"))}},
        {"right field longer than its width is kept whole", {right(QStringLiteral("(12.5)   "), 4), text(QStringLiteral("|"))}},
        {"right field padded", {right(QStringLiteral("-    "), 11), right(QStringLiteral("Kod"), 3)}},
        {"centre, odd blank on the right", {centre(QStringLiteral("Adı"), 25), text(QStringLiteral("|")), centre(QStringLiteral("%"), 10)}},
        {"centre cut at its width", {centre(kLongName, 8), text(QStringLiteral("|"))}},
        {"centre of an empty text", {centre(QString(), 8), text(QStringLiteral("|"))}},
        {"zero and negative widths", {blanks(0), blanks(-3), hyphens(-1), left(QStringLiteral("ab"), 0), centre(QStringLiteral("ab"), 0),
                                     text(QStringLiteral("x"))}},
        {"numbers: negative, too wide, not finite", {number(-0.5, 11, 4), number(123456789012.0, 11, 3), number(nan, 6, 2),
                                                    number(1.0 / 0.0, 5, 0)}},
        {"number wider than the inline field", {number(3.25, 40, 2), text(QStringLiteral("|"))}},
        {"numbers without their leading blanks", {text(QStringLiteral("Maliyet = ")), trimmedNumber(14.1828846, 11, 3), text(QStringLiteral(" TL")),
                                                 blanks(1), trimmedNumber(-0.5, 11, 4), blanks(1), trimmedNumber(123456789012.0, 11, 3),
                                                 blanks(1), trimmedNumber(0.0, 11, 3), text(QStringLiteral("|"))}},
        {"trimmed numbers: not finite, wider than the inline field, across the end",
         {trimmedNumber(std::numeric_limits<double>::quiet_NaN(), 6, 2), text(QStringLiteral("|")), trimmedNumber(3.25, 40, 2),
          blanks(80), trimmedNumber(98765.4321, 11, 3)}},
        {"hyphens across the end", {blanks(90), hyphens(20), text(QStringLiteral("lost"))}},
        {"text across the end", {blanks(95), text(kLongName)}},
        {"right field across the end", {blanks(92), right(QStringLiteral("123456789012"), 5), number(1.5, 11, 2)}},
        {"everything past the end", {hyphens(100), number(1.0, 11, 3), left(kLongName, 25), centre(QStringLiteral("x"), 5),
                                    joined(QStringLiteral("a"), QStringLiteral(","), QStringLiteral("b"), 5)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text starts with content, so a writer that overwrote or cleared what was there would
        // fail.
        QString text = QStringLiteral("before\r\n");
        {
            // The inner block ends the writer's life before the text is compared, so work done in
            // its destructor is included.
            LineWriter w(text);
            write(w, c.fields);
        }
        EXPECT_EQ(text, QStringLiteral("before\r\n") + line(chainOf(c.fields)));
        // The 8 is the length of "before\r\n". The line adds exactly kSize characters whether the
        // chain is empty or asks for more, as with 90 blanks and 20 hyphens.
        EXPECT_EQ(text.size(), 8 + LineWriter::kSize);
    }
}

TEST(ReportLineWriter, LinesFollowOneAnother) {
    QString text;
    // Each temporary writer is destroyed at the end of its statement, so one line is finished
    // before the next writer takes the same text.
    LineWriter(text).text(QStringLiteral("bir"));
    LineWriter(text).blanks(2).number(2.5, 5, 1);
    // The braces are needed: with parentheses this statement would declare a variable named `text`
    // instead of making a writer.
    LineWriter{text};  // an empty line
    // In the second line, 2 blanks and "2.5" set right in a width of 5 give 4 blanks before the
    // digits.
    EXPECT_EQ(text, line(QStringLiteral("bir")) + line(QStringLiteral("    2.5")) + emptyLine());
}

// Both trimming functions must agree on the same table. Tabs and line ends count as white space,
// so "HAZIRLAYAN\t \r\n" loses its last four characters, while double blanks inside a text stay.
TEST(ReportLineWriter, RightTrimmedKeepsLeadingBlanksAndDropsTrailingWhiteSpace) {
    const struct {
        QString in, out;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("  YEM A.Ş.  "), QStringLiteral("  YEM A.Ş.")},
        {QStringLiteral("HAZIRLAYAN\t \r\n"), QStringLiteral("HAZIRLAYAN")},
        {QStringLiteral("İÇ BOŞLUK  KALIR"), QStringLiteral("İÇ BOŞLUK  KALIR")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(rightTrimmed(c.in).toString(), c.out);
        EXPECT_EQ(trimRight(c.in), c.out);
    }
}

}  // namespace report_layout_test
}  // namespace
