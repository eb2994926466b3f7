// The text reports of the multi-mix program: the full report and summary of one formula and the
// all-formulas table, in both kinds (current and saved solution), byte for byte against golden files;
// the feedstuff rows and totals, the limit lines, and the units, factor and currency word by case.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/set/report_texts.h"
#include "core/text/report_layout.h"
#include "tests/core/set/report_fixtures.h"

namespace {
namespace report_texts_test {

using namespace multimix;
using namespace reportfixtures;

namespace {

// Every line 100 characters; `lastEmpty` allows one empty line at the very end.
void expectFullLines(const QString& text, bool lastEmpty = false) {
    QStringList lines = linesOf(text);
    if (lastEmpty) {
        // Guards last() and removeLast(), which must not run on an empty list. A failing ASSERT
        // here leaves only this helper; the calling test goes on to its golden comparison.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().isEmpty()) << "the work text ends with an empty line";
        lines.removeLast();
    }
    // size() counts UTF-16 units, not UTF-8 bytes, so letters such as "Ş" or "Ü" count as one
    // column each and the width check holds for Turkish text.
    for (int i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 100) << "line " << i + 1 << ": " << lines[i].toStdString();
}

// The first line that contains `marker`, "" when none.
QString lineWith(const QString& text, const QString& marker) {
    for (const QString& l : text.split(QStringLiteral("\r\n")))
        if (l.contains(marker)) return l;
    // A missing line comes back as an empty string, on which mid() and trimmed() also give an
    // empty string. A check for blanks alone would therefore pass on a missing line, so the tests
    // pair it with a check of a printed value.
    return {};
}

struct GoldenCase {
    const char* name;
    // Kept as a function so that the report is built inside the loop, after SCOPED_TRACE has set
    // the case name; anything that fails while building is then reported under that name.
    std::function<QString()> text;
    bool lastEmpty;
};

TEST(MultiMixReportTexts, EveryLayoutAsItsGoldenFile) {
    const std::vector<GoldenCase> cases = {
        {"full_current.txt", [] { return formulaFullReport(formulaData(ReportSolution::Current)); }, false},
        {"full_saved.txt", [] { return formulaFullReport(formulaData(ReportSolution::Saved)); }, false},
        {"summary_current.txt", [] { return formulaSummary(formulaData(ReportSolution::Current)).text; }, false},
        {"summary_current_work.txt", [] { return formulaSummary(formulaData(ReportSolution::Current)).workText; }, true},
        {"summary_saved.txt", [] { return formulaSummary(formulaData(ReportSolution::Saved)).text; }, false},
        {"set_current.txt", [] { return setReport(setData(ReportSolution::Current)).text; }, false},
        {"set_current_work.txt", [] { return setReport(setData(ReportSolution::Current)).workText; }, false},
        {"set_saved.txt", [] { return setReport(setData(ReportSolution::Saved)).text; }, false},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = c.text();
        // Run before the golden comparison so that a line of the wrong width is reported with its
        // number and text, which is easier to read than a difference in a whole file.
        expectFullLines(text, c.lastEmpty);
        expectGoldenText(text, QString::fromLatin1(c.name));
    }
}

TEST(MultiMixReportTexts, TitleAndDateLineOfThePdf) {
    const ReportTexts summary = formulaSummary(formulaData(ReportSolution::Current));
    EXPECT_EQ(summary.title, QStringLiteral("Öztürk Yem Sanayi A.Ş."));
    EXPECT_EQ(summary.dateLine, QStringLiteral("Tarih: 05/03/2024  Saat: 17:04:09"));
    const ReportTexts set = setReport(setData(ReportSolution::Saved));
    // The set report joins date and time with a dash, the one-formula summary with two blanks; the
    // two formats are separate and must not be unified without changing the golden files.
    EXPECT_EQ(set.dateLine, QStringLiteral("Tarih: 05/03/2024 - Saat: 17:04:09"));
    // The work texts start with the report's own lines: the head is the PDF's page header.
    EXPECT_TRUE(summary.workText.startsWith(QStringLiteral("        § KARMA YEM ADI/KODU: Yumurta Tavuğu Yemi (F1)")));
    EXPECT_TRUE(set.workText.startsWith(QStringLiteral("       ÇOKLU KARMA KODU: KANATLI SETİ")));
    EXPECT_FALSE(set.workText.contains(QStringLiteral("Pelvan_Cok")));
}

// One feedstuff row and the totals of the table, field by field.
struct RowCase {
    const char* name;
    ReportSolution solution;
    QString percent;  // column S
    QString capacity;
    double tons;
    QString price;
    // Turns tons times price into the printed cost. With Kg and Krş: 2.5 t x 50.00 x 10 = 1250.00;
    // with Ton and Krş: 40 t x 1250.00 x 0.01 = 500.00.
    double factor;
    QString mixer, amount, cost;  // the printed fields
};

// The mixer field is the percentage of the capacity, the amount the percentage of the tons, and
// the cost comes from the amount before rounding. In the "Kg TL" case 12.345 % of 7.5 t is
// 0.925875, printed 0.926; the cost 0.925875 x 3.25 x 1000 prints as 3009.09, where the rounded
// 0.926 would give 3009.50. An empty capacity gives a mixer amount of 0.00 and leaves the other
// two fields as they are.
TEST(MultiMixReportTexts, FeedstuffRowFields) {
    const std::vector<RowCase> cases = {
        {"current Kg Krş", ReportSolution::Current, "25.000", "1000.00", 10, "50.00", 10, "    250.00", "       2.500", "    1250.00"},
        {"saved is one wider", ReportSolution::Saved, "25.000", "1000.00", 10, "50.00", 10, "     250.00", "       2.500",
         "    1250.00"},
        {"Kg TL", ReportSolution::Current, "12.345", "2000.00", 7.5, "3.25", 1000, "    246.90", "       0.926",
         "    3009.09"},
        {"Ton Krş", ReportSolution::Current, "40.000", "2.00", 100, "1250.00", 0.01, "      0.80", "      40.000",
         "     500.00"},
        {"no mixer capacity", ReportSolution::Current, "10.000", "", 3, "10.00", 10, "      0.00", "       0.300", "      30.00"},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        FormulaReportData d = formulaData(c.solution);
        d.CMCAPA = c.capacity;
        d.NURETMIK = c.tons;
        d.NCARPAN = c.factor;
        // The percentage is passed twice so that the row has it for the current and the saved
        // solution alike, and one set of expected numbers serves both kinds.
        d.AYMGIR = {feed(1, QStringLiteral("MISIR"), c.price, c.percent, c.percent)};
        const QString row = lineWith(formulaSummary(d).text, QStringLiteral("MISIR"));
        // The wider mixer field of the saved kind pushes the later columns one to the right: the
        // amount starts at 75 or 76, the cost at 88 or 89. The saved cost thus ends on the last of
        // the 100 characters, the current one leaves a blank there.
        const int mixerWidth = c.solution == ReportSolution::Saved ? 11 : 10;
        // 10 blanks, code, blank, name, blank, price, blank, column S, blank, then the three numbers.
        EXPECT_EQ(row.left(14), QStringLiteral("          ") + QStringLiteral("  1") + QStringLiteral(" "));
        EXPECT_EQ(row.mid(40, 11), n11(c.price));
        EXPECT_EQ(row.mid(52, 11), n11(c.percent));
        EXPECT_EQ(row.mid(64, mixerWidth), c.mixer);
        EXPECT_EQ(row.mid(65 + mixerWidth, 12), c.amount);
        EXPECT_EQ(row.mid(78 + mixerWidth, 11), c.cost);
        // One row: the totals repeat it, under their columns.
        const QString total = lineWith(formulaSummary(d).text, QStringLiteral("TOPLAM:"));
        // Prices are not added up: the total line has a dash at the end of the price column, which
        // spans characters 40 to 50.
        EXPECT_EQ(total.mid(47, 4), QStringLiteral("-   "));
        EXPECT_EQ(total.mid(52, 11), n11(c.percent));
        EXPECT_EQ(total.mid(64, mixerWidth), c.mixer);
        EXPECT_EQ(total.mid(65 + mixerWidth, 12), c.amount);
        EXPECT_EQ(total.mid(78 + mixerWidth, 11), c.cost);
    }
}

TEST(MultiMixReportTexts, TotalsAddTheRoundedRows) {
    FormulaReportData d = formulaData(ReportSolution::Current);
    // With one ton and a factor of 1, each amount is just the percentage / 100 and each cost that
    // amount times the price, so the rounding of single rows is easy to follow.
    d.NURETMIK = 1.0;
    d.NCARPAN = 1.0;
    d.CMCAPA = QStringLiteral("1000.00");
    // Each row: 0.0015 t (printed 0.002) and a cost of 0.015 (printed 0.02).
    d.AYMGIR = {feed(1, QStringLiteral("A"), QStringLiteral("10.00"), QStringLiteral("0.150"), {}),
                feed(2, QStringLiteral("B"), QStringLiteral("10.00"), QStringLiteral("0.150"), {}),
                feed(3, QStringLiteral("C"), QStringLiteral("10.00"), QStringLiteral("0.150"), {})};
    const QString total = lineWith(formulaFullReport(d), QStringLiteral("TOPLAM:"));
    EXPECT_EQ(total.mid(52, 11), QStringLiteral("      0.450"));
    // 0.150 % of 1000 is exactly 1.50 per row, so this total is the same whether rows are rounded
    // first or not; the amount and the cost below are the ones that tell the two apart.
    EXPECT_EQ(total.mid(64, 10), QStringLiteral("      4.50"));
    EXPECT_EQ(total.mid(75, 12), QStringLiteral("       0.006")) << "the sum of three printed 0.002, not 0.0045 rounded";
    // Three printed costs of 0.02 make 0.06; adding the unrounded 0.015 would give 0.045, which
    // cannot print as 0.06.
    EXPECT_EQ(total.mid(88, 11), QStringLiteral("       0.06"));
}

TEST(MultiMixReportTexts, FormulaWithoutSolutionHasNoRowsAndZeroTotals) {
    FormulaReportData d = formulaData(ReportSolution::Current);
    // Blanks the solution cell of each row but keeps the rows, so the report itself has to leave
    // them out.
    for (YMGIRROW& row : d.AYMGIR) row.YMACOZUM = n11(QString());
    const QString text = formulaFullReport(d);
    // The code before the name and the blanks after it aim the marker at the table row, so another
    // mention of the name elsewhere in the report would not count.
    EXPECT_TRUE(lineWith(text, QStringLiteral("  1 MISIR  ")).isEmpty());
    EXPECT_TRUE(lineWith(text, QStringLiteral("Birim Maliyet")).contains(QStringLiteral("Birim Maliyet = 0.000 Krş/Kg")));
    // Starts at the percentage column, past the dash in the price column. trimmed() strips only
    // the ends, so the blanks between the four zeros still check the column widths.
    EXPECT_EQ(lineWith(text, QStringLiteral("TOPLAM:")).mid(52).trimmed(),
              QStringLiteral("0.000       0.00        0.000        0.00"));
}

// The limit lines of one nutrient row.
struct LimitCase {
    const char* name;
    QString fix, low, high;
    QStringList current;  // the lines after the code and name, trailing blanks removed
    QStringList saved;
};

// A fixed value wins over both limits and gives one line. Without it, the lower limit comes first
// and the upper one on a line of its own; a row with no limit still prints one line, marked "Yok".
TEST(MultiMixReportTexts, LimitLines) {
    const QString reached = n11(QStringLiteral("2.5000"));
    const QString shadow = n11(QStringLiteral("-0.3000"));
    const QString upperShadow = n11(QStringLiteral("0.0000"));
    // Differs from the reached 2.5000 on purpose: a report that took the value of the wrong
    // solution would fail.
    const QString stored = n11(QStringLiteral("2.4000"));
    auto tail = [&](const QString& type, const QString& value, const QString& price) {
        return reporttext::C(type, 8) + QLatin1Char(' ') + n11(value) + QLatin1Char(' ') + reached + QLatin1Char(' ') + price;
    };
    // Lines of the saved kind end after the stored value; they carry no shadow price.
    auto savedTail = [&](const QString& type, const QString& value) {
        return reporttext::C(type, 8) + QLatin1Char(' ') + n11(value) + QLatin1Char(' ') + stored;
    };
    // The row's own shadow price is that of its first limit; the upper limit of a two-sided row has its
    // own (here 0: the lower one binds), and none when the solve had no such row.
    const std::vector<LimitCase> cases = {
        {"fixed", "1.0000", "", "", {tail("Sabit", "1.0000", shadow)}, {savedTail("Sabit", "1.0000")}},
        {"lower", "", "3.0000", "", {tail("Alt", "3.0000", shadow)}, {savedTail("Alt", "3.0000")}},
        {"upper", "", "", "4.0000", {tail("Üst", "4.0000", shadow)}, {savedTail("Üst", "4.0000")}},
        {"both", "", "3.0000", "4.0000", {tail("Alt", "3.0000", shadow), tail("Üst", "4.0000", upperShadow)},
         {savedTail("Alt", "3.0000"), savedTail("Üst", "4.0000")}},
        {"both, upper not in the solve", "", "3.0000", "4.0000", {tail("Alt", "3.0000", shadow), tail("Üst", "4.0000", n11({}))},
         {savedTail("Alt", "3.0000"), savedTail("Üst", "4.0000")}},
        {"fixed with limits", "2.0000", "1.0000", "3.0000", {tail("Sabit", "2.0000", shadow)}, {savedTail("Sabit", "2.0000")}},
        {"none", "", "", "", {tail("Yok", "", shadow)}, {savedTail("Yok", "")}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const ReportSolution solution : {ReportSolution::Current, ReportSolution::Saved}) {
            FormulaReportData d = formulaData(solution);
            d.ABMGIR = {nutrient(9, QStringLiteral("LİZİN"), c.fix, c.low, c.high, QStringLiteral("2.5000"),
                                 QStringLiteral("-0.3000"), QStringLiteral("2.4000"))};
            // One entry for the one nutrient row. An empty string stands for an upper limit that
            // the solve did not have, and it is chosen by the words in the case name, so renaming
            // that case changes its data. The entry is also filled where there is no second limit
            // line, and must not show there: the "upper" case prints the row's own -0.3000.
            d.upperShadowPrices = {QString::fromUtf8(c.name).contains(QLatin1String("not in the solve")) ? QString() : upperShadow};
            QStringList found;
            // Collects every matching line, since a two-sided row prints its code and name on both
            // lines and lineWith would return just the first. Character 40 is where the limit type
            // starts.
            for (const QString& l : linesOf(formulaFullReport(d)))
                if (l.startsWith(QStringLiteral("            9 LİZİN"))) found.append(reporttext::trimRight(l.mid(40)));
            QStringList expected = solution == ReportSolution::Current ? c.current : c.saved;
            // Both sides lose their trailing blanks: the report pads its lines to 100 characters,
            // and an expected line ends in blanks itself when the upper shadow price is empty.
            for (QString& e : expected) e = reporttext::trimRight(e);
            EXPECT_EQ(found, expected);
        }
    }
}

// Units, cost factor and currency word as the one-formula and the all-formulas reports print them.
struct UnitCase {
    const char* price;
    const char* weight;
    const char* unitText;     // price column of the formula table
    // Differs from the formula table in the last case only: with the price in TL and no weight
    // unit, the formula table fills in Kg and keeps TL, while the set table prints Krş/Kg.
    const char* setUnitText;  // price column of the set table
    // Costs are printed in the main currency even when prices are in its hundredth: Krş gives TL,
    // and Cent gives $.
    const char* currency;
};

TEST(MultiMixReportTexts, UnitsAndCurrency) {
    const std::vector<UnitCase> cases = {
        {"Krş", "Kg", "Krş/Kg", "Krş/Kg", "TL"}, {"TL", "Kg", "TL/Kg", "TL/Kg", "TL"},
        {"Krş", "Ton", "Krş/Ton", "Krş/Ton", "TL"}, {"TL", "Ton", "TL/Ton", "TL/Ton", "TL"},
        {"$", "Kg", "$/Kg", "$/Kg", "$"},          {"Cent", "Kg", "Cent/Kg", "Cent/Kg", "$"},
        {"", "", "Krş/Kg", "Krş/Kg", "TL"},         {"TL", "", "TL/Kg", "Krş/Kg", "TL"},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(std::string(c.price) + "/" + c.weight);
        for (const ReportSolution solution : {ReportSolution::Current, ReportSolution::Saved}) {
            FormulaReportData d = formulaData(solution);
            d.CPBIR = QString::fromUtf8(c.price);
            d.CABIR = QString::fromUtf8(c.weight);
            const QString head = lineWith(formulaFullReport(d), QStringLiteral("Yem Maddesi Adı"));
            EXPECT_EQ(head.mid(40, 11).trimmed(), QString::fromUtf8(c.unitText));
            // The cost heading moves along with its column, which starts one character later in
            // the saved kind.
            EXPECT_EQ(head.mid(88 + (solution == ReportSolution::Saved ? 1 : 0), 11).trimmed(), QString::fromUtf8(c.currency));

            SetReportData s = setData(solution);
            s.priceUnit = QString::fromUtf8(c.price);
            s.weightUnit = QString::fromUtf8(c.weight);
            const QString setHead = lineWith(setReport(s).text, QStringLiteral("Yem Maddesi Adı"));
            EXPECT_EQ(setHead.mid(37, 11).trimmed(), QString::fromUtf8(c.setUnitText));
            EXPECT_TRUE(setHead.trimmed().endsWith(QString::fromUtf8(c.currency)));
        }
    }
}

TEST(MultiMixReportTexts, SetReportOfASolveWithoutAnOptimum) {
    SetReportData d = setData(ReportSolution::Current);
    d.optimum = false;
    // The flag alone does not empty the table; the cells that depend on the current solution are
    // blanked here as well, while the saved ones keep their values.
    for (TUMYMROW& row : d.rows) row.YMACOZUM = row.YMKCFARKI = row.YMTONMAL = n11({});
    const ReportTexts texts = setReport(d);
    for (const QString& text : {texts.text, texts.workText}) {
        expectFullLines(text);
        const QStringList lines = linesOf(text);
        // indexOf with a regular expression has to match the whole string, so the closing ".*" is
        // needed to cover the name and the padding.
        const qsizetype preparer = lines.indexOf(QRegularExpression(QStringLiteral("^ {7}HAZIRLAYAN: .*")));
        // Needed before the next check: with -1 for "not found", preparer + 1 would be 0 and the
        // first line would be compared instead.
        ASSERT_GE(preparer, 0);
        EXPECT_EQ(lines.value(preparer + 1), reporttext::L(QStringLiteral("       Optimum Çözüm Bulunamadı."), 100));
        // The saved total stays; the current solution has none.
        const QString total = lineWith(text, QStringLiteral("TOPLAM:"));
        EXPECT_EQ(total.mid(49, 11), n11({}));
        // Also proves that the total line was found, without which the check for blanks after it
        // would pass on an empty string.
        EXPECT_EQ(total.mid(61, 11), n11(QStringLiteral("27.001")));
        EXPECT_EQ(total.mid(73).trimmed(), QString()) << "no difference, no cost";
    }
    // The counter-check: a set with an optimum must not carry the message.
    EXPECT_FALSE(setReport(setData(ReportSolution::Current)).text.contains(QStringLiteral("Bulunamadı")));

    // The summary of a formula of that state says it under its preparer, in both forms.
    FormulaReportData f = formulaData(ReportSolution::Current);
    // The formula data mark the missing optimum by this text, where the set data use a bool.
    f.CMBOPTIMUM = QStringLiteral("H");
    const ReportTexts summary = formulaSummary(f);
    for (const QString& text : {summary.text, summary.workText}) {
        const QStringList lines = linesOf(text);
        const qsizetype preparer = lines.indexOf(QRegularExpression(QStringLiteral("^ {8}§ HAZIRLAYAN: .*")));
        ASSERT_GE(preparer, 0);
        EXPECT_EQ(lines.value(preparer + 1),
                  reporttext::L(QStringLiteral("        § ÇÖZÜM DURUMU: Optimum Çözüm Bulunamadı."), 100));
    }
    EXPECT_FALSE(formulaSummary(formulaData(ReportSolution::Current)).text.contains(QStringLiteral("Bulunamadı")));
    EXPECT_EQ(formulaFullReport(f).count(QStringLiteral("Optimum Çözüm Bulunamadı.")), 1) << "the full report says it once";
}

TEST(MultiMixReportTexts, SetWithoutSavedAmountsPrintsBlanks) {
    const QString row = lineWith(setReport(setData(ReportSolution::Saved)).text, QStringLiteral("DCP"));
    // The price is printed even though the row has no saved amount; finding it also shows that the
    // row exists before the rest is checked for blanks.
    EXPECT_EQ(row.mid(37, 11), n11(QStringLiteral("95.00")));
    EXPECT_EQ(row.mid(48).trimmed(), QString()) << "saved amount and cost are blank";
    SetReportData d = setData(ReportSolution::Current);
    d.rows = {tumym(5, QStringLiteral("ARPA"), {}, {}, {}, {}, {}, {})};
    d.rows[0].YMPRICE.clear();  // a cell that is not even blanks
    const QString blankRow = lineWith(setReport(d).text, QStringLiteral("ARPA"));
    // An empty cell must still take up its full column, or the line would come out shorter than
    // 100 characters and the later columns would shift left.
    EXPECT_EQ(blankRow.size(), 100);
    EXPECT_EQ(blankRow.mid(36).trimmed(), QString());
}

}  // namespace

}  // namespace report_texts_test
}  // namespace
