// Tests of the full solution report: the whole file against a golden file for a problem with every row
// kind, the line format, the shadow price of every constraint line against GLPK's dual of the row it
// stands for (the two lines of a two-sided row by which of its limits binds), the report of a run without an optimum, section b left out when every feedstuff is in the
// basis, and a report that cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "tests/common/working_problem.h"
#include "core/text/file_functions.h"
#include "core/results/full_report.h"
#include "tests/fixtures/reports/report_problems.h"

namespace {
namespace reports_full_test {

using namespace reportfixtures;

namespace {

// Feedstuffs: two-sided, upper, fixed and fixed-at-0 limits, an expensive one that stays out, one out
// of stock and one without a price. Nutrients: a fixed weight, rows without limits, two-sided rows, a
// maximum, a minimum, a two-sided ratio, a group with a maximum and a combination with a joint share.
void loadEveryKindProblem() {
    const std::vector<double> ca{0.02, 0.3, 0.05, 0.1, 5, 0, 38, 9, 0.2, 0.1};
    const std::vector<double> p{0.3, 0.6, 0.35, 1.1, 3, 0, 0.02, 4.5, 0.7, 0.3};
    std::vector<double> ratio;
    for (std::size_t j = 0; j < ca.size(); ++j) ratio.push_back(MROUND(ca[j] / p[j], 4));
    loadModel({{"MISIR", num(30), "", num(20), num(60), true, 12},
               {"SOYA KÜSPESİ", num(45), "", "", num(35), true, 7},
               {"ARPA", num(28), "", "", "", true, 3},
               {"BUĞDAY KEPEĞİ", num(22), "", "", num(15), true, 21},
               {"BALIK UNU", num(90), num(2), "", "", true, 30},
               {"BİTKİSEL YAĞ", num(60), num(0), "", "", true, 41},
               {"MERMER TOZU", num(5), "", "", "", true, 50},
               {"ET-KEMİK UNU VE ÇOK UZUN BİR AD", num(95), "", "", "", true, 33},
               {"AYÇİÇEK KÜSPESİ", num(35), "", "", "", false, 9},
               {"MELAS", "", "", "", "", true, 60}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", std::vector<double>(10, 1.0)},
               {2, "KM", "%", "", "", "", {88, 89, 88, 89, 92, 99, 99, 94, 90, 75}},
               {3, "HP", "%", "", num(17, 4), num(19, 4), {8.5, 44, 11, 15, 62, 0, 0, 50, 36, 4}},
               {4, "ME", "kcal/kg", "", num(2750, 4), num(3000, 4), {3350, 2450, 2750, 1900, 2900, 8800, 0, 2300, 2000, 2500}},
               {5, "LIF", "%", "", "", num(5, 4), {2.2, 6, 5, 10, 1, 0, 0, 2.5, 20, 0}},
               {6, "CA", "%", "", num(0.9, 4), "", ca},
               {7, "P", "%", "", "", "", p},
               {101, "CA/P", "Oran", "", num(1, 4), num(2.5, 4), ratio},
               {102, "TAHIL_Grp", "%", "", "", num(80, 4), {1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
               {103, "YK_Kmb", "%", "", num(20, 4), num(60, 4), {-1, 2, 0, 0, 0, 0, 0, 0, 0, 0}}});
}

// A combination with a minimum joint share and a group with a maximum, between the nutrient rows and
// the feedstuff limits: the added group row of the combination sits after the nutrient rows and before
// the feedstuff-limit rows.
void loadCombinationProblem() {
    loadModel({{"MISIR", num(30), "", num(10), ""}, {"SOYA", num(45), "", "", num(30)}, {"ARPA", num(20), "", "", ""},
               {"BALIK", num(90), "", num(1), ""}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1, 1, 1}},
               {3, "HP", "%", "", num(14, 4), "", {8.5, 44, 11, 62}},
               {4, "ME", "kcal/kg", "", num(2700, 4), "", {3350, 2450, 2750, 2900}},
               {102, "TAHIL_Grp", "%", "", "", num(90, 4), {1, 0, 1, 0}},
               {103, "MS_Kmb", "%", "", num(45, 4), "", {-1, 3, 0, 0}}});
}

class ResultsFullReport : public ReportTestBase {
protected:
    // Solves on the report road with the full report chosen; answers the solver's RESULT.
    unsigned short report() {
        dialog.fields = reportFields(2, 2);
        const OPTIMIZER_REVIZED solver(problemModel(), nullptr, false);
        optimum = solver._LOPTI;
        return solver.RESULT();
    }
    QString reportText() const { return QString::fromUtf8(testsupport::readBytes(reportFile)); }
    bool optimum = false;
};

// The shadow-price text of a constraint line and the value it stands for.
bool shadowTextMatches(const QString& text, double api) {
    const QString t = text.trimmed();
    if (t == "< 0.0000") return MROUND(api, 4) < 0.0;
    if (t == "0.0000") return MROUND(api, 4) == 0.0;
    return std::fabs(t.toDouble() - api) < 0.00005 + 1e-9 && MROUND(api, 4) > 0.0;
}

}  // namespace

TEST_F(ResultsFullReport, GoldenReportOfEveryRowKind) {
    loadEveryKindProblem();
    ASSERT_EQ(report(), 1);
    ASSERT_TRUE(optimum);
    const QByteArray actual = testsupport::readBytes(reportFile);
    // The golden file names the problem folder {DIR}; the line is rebuilt with the folder of this run.
    const QString dirLine = reporttext::B(17) + "Veri/Rapor Dosyası Dizini: ";
    const QByteArray golden = QString::fromUtf8(testsupport::readBytes(testsupport::goldenPath("reports/full_report_every_kind.txt")))
                                  .replace(reporttext::line(dirLine + "{DIR}"), reporttext::line(dirLine + problemFolder))
                                  .toUtf8();
    ASSERT_FALSE(golden.isEmpty());
    if (actual != golden) {
        const QString kept = QDir::tempPath() + "/full_report_every_kind.actual.txt";
        testsupport::writeBytes(kept, actual);
        FAIL() << "the report differs from the golden file; the report written is in " << kept.toStdString();
    }
    EXPECT_EQ(lastReport().CLASTREPORT, reportFile);
    EXPECT_EQ(lastReport().CLASTREPORTTEXT, QString::fromUtf8(actual));
}

TEST_F(ResultsFullReport, EveryLineIsOneHundredCharactersWithCrLf) {
    loadEveryKindProblem();
    ASSERT_EQ(report(), 1);
    const QString text = reportText();
    ASSERT_TRUE(text.endsWith("\r\n"));
    const QStringList lines = text.split("\r\n");
    EXPECT_GT(lines.size(), 60);
    for (int i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 100) << "line " << i + 1;
        EXPECT_FALSE(lines[i].contains('\n') || lines[i].contains('\r')) << "line " << i + 1;
    }
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_TRUE(QFileInfo(reportFile).exists());
    EXPECT_FALSE(QDir(problemFolder).entryList(QDir::Files).join(",").contains(".tmp")) << "no temporary file is left";
}

TEST_F(ResultsFullReport, ShadowPricesAreGlpkDualsOfTheirOwnRows) {
    for (auto load : {loadEveryKindProblem, loadCombinationProblem}) {
        load();
        const std::optional<GlpkDuals> oracle = glpkDualsOfModel();
        ASSERT_TRUE(oracle);
        const LinearProgram& lp = oracle->lp;
        ASSERT_EQ(report(), 1);
        ASSERT_TRUE(optimum);
        const QStringList lines = reportText().split("\r\n");
        const int section = static_cast<int>(lines.indexOf(QRegularExpression("^ +§ SINIRLIKLAR:.*")));
        ASSERT_GT(section, 0);
        const int nutrientSide = static_cast<int>(lp.ABMKODYED.size());
        int checked = 0, binding = 0;
        QStringList seen;
        for (int i = section; i < lines.size(); ++i) {
            const QString l = lines[i];
            if (l.size() < 84 || !QRegularExpression("^ {10}[ 0-9]{2}[0-9][ *]").match(l).hasMatch()) continue;
            if (l.mid(73, 11).trimmed() == "-" || l.mid(73, 11).trimmed().isEmpty()) continue;  // no limit or member line
            const int code = l.mid(10, 3).trimmed().toInt();
            const QString name = l.mid(14, 25).trimmed();
            const QString type = l.mid(40, 8).trimmed();
            // The LP row this line stands for, found from the program alone.
            int row = -1;
            const int feed = static_cast<int>(lp.AYMADI.indexOf(name));
            if (feed >= 0 && lp.AYMKODU[feed] == code) {
                const int slot = type == "Sabit" ? 1 : (type == "Alt" ? 2 : 3);
                for (int r = nutrientSide; r < lp.rows(); ++r)
                    if (lp.AMATRIX[r][feed] == 1.0 && lp.ABMLIMIT.slot(slot, r)) row = r;
            } else {
                std::vector<int> rows;
                for (int r = 0; r < nutrientSide; ++r)
                    if (lp.ABMKODYED[r] == code) rows.push_back(r);
                ASSERT_FALSE(rows.empty()) << l.toStdString();
                row = (type == "Üst" && rows.size() > 1) ? rows[1] : rows[0];
                if (type == "Üst" && rows.size() > 1) { EXPECT_TRUE(seen.contains(QString::number(code))) << "the lower row comes first"; }
                seen.append(QString::number(code));
            }
            ASSERT_GE(row, 0) << l.toStdString();
            EXPECT_TRUE(shadowTextMatches(l.mid(73, 11), oracle->api[row]))
                << l.toStdString() << " GLPK dual " << oracle->api[row];
            ++checked;
            binding += oracle->api[row] != 0.0;
        }
        EXPECT_GE(checked, 6);
        EXPECT_GE(binding, 3);
    }
}

TEST_F(ResultsFullReport, TwoSidedRowLinesEachCarryTheirOwnShadowPrice) {
    // Calcium between 1 and 2 %; the cheap feedstuff's calcium decides which limit binds.
    const struct {
        const char* name;
        double cheap, dear;
        bool lowerBinds, upperBinds;
    } cases[] = {{"at the minimum", 0.5, 3.0, true, false},
                 {"at the maximum", 3.0, 0.5, false, true},
                 {"not binding", 1.5, 0.5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        loadModel({{"C", num(5)}, {"E", num(20)}},
                  {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
                   {7, "CA", "%", "", num(1, 4), num(2, 4), {c.cheap, c.dear}}});
        const std::optional<GlpkDuals> oracle = glpkDualsOfModel();
        ASSERT_TRUE(oracle);
        std::vector<int> rows;  // the lower limit in place, the upper one after the nutrient rows
        for (int r = 0; r < static_cast<int>(oracle->lp.ABMKODYED.size()); ++r)
            if (oracle->lp.ABMKODYED[r] == 7) rows.push_back(r);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(MROUND(oracle->api[rows[0]], 4) != 0.0, c.lowerBinds);
        EXPECT_EQ(MROUND(oracle->api[rows[1]], 4) != 0.0, c.upperBinds);
        ASSERT_EQ(report(), 1);
        ASSERT_TRUE(optimum);
        const QStringList lines = reportText().split("\r\n").filter(QRegularExpression("^ {10}  7 CA,%"));
        ASSERT_EQ(lines.size(), 2) << reportText().toStdString();
        EXPECT_EQ(lines[0].mid(40, 8).trimmed(), "Alt");
        EXPECT_EQ(lines[1].mid(40, 8).trimmed(), "Üst");
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(shadowTextMatches(lines[i].mid(73, 11), oracle->api[rows[i]]))
                << lines[i].toStdString() << " GLPK dual " << oracle->api[rows[i]];
        if (!c.lowerBinds) { EXPECT_EQ(lines[0].mid(73, 11), "     0.0000"); }
        if (!c.upperBinds) { EXPECT_EQ(lines[1].mid(73, 11), "     0.0000"); }
    }
}

TEST_F(ResultsFullReport, ReportOfARunWithoutAnOptimum) {
    loadModel({{"A", num(10)}, {"B", num(20)}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
               {3, "HP", "%", "", num(60, 4), "", {8.5, 44}},
               {4, "CA", "%", "", "", num(0.2, 4), {0.02, 0.3}}});
    ASSERT_EQ(report(), 1) << "a report is written after an infeasible end too";
    ASSERT_FALSE(optimum);
    const QString text = reportText();
    EXPECT_TRUE(text.contains(reporttext::line(reporttext::B(8) + "§ ÇÖZÜM DURUMU: Optimum Çözüm Bulunamadı.") +
                              reporttext::line(reporttext::B(10) + "Sınırlık ve imkanlari kontrol ediniz...")));
    EXPECT_FALSE(text.contains("Çözüm Optimum."));
    // HP cannot reach 60: its line carries the mark right after the code.
    const QStringList lines = text.split("\r\n");
    const QStringList hp = lines.filter(QRegularExpression("^ {10}  3\\*HP,%"));
    ASSERT_EQ(hp.size(), 1) << text.toStdString();
    EXPECT_EQ(hp[0].mid(40, 8), "  Alt   ");
    EXPECT_EQ(hp[0].mid(49, 11), "    60.0000");
}

TEST_F(ResultsFullReport, EveryFeedstuffInTheBasisLeavesOutSectionB) {
    // Two feedstuffs, two rows that bind: both are basic.
    loadModel({{"A", num(10)}, {"B", num(20)}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}}, {3, "HP", "%", "", num(20, 4), "", {10, 40}}});
    ASSERT_EQ(report(), 1);
    const QString text = reportText();
    EXPECT_FALSE(text.contains("b) Seçilmeyen Yem Maddeleri:"));
    EXPECT_FALSE(text.contains("*Giriş İçin Marjinal Fiyat Değişikliği."));
    EXPECT_FALSE(text.contains("**Bir yem maddesinin"));
    EXPECT_TRUE(text.contains(reporttext::line(reporttext::B(14) +
                                               "***Sınırlık değerinde bir birim değişikliğe karşılık formül maliyetindeki değişiklik.")));
    // Shares 2/3 and 1/3, largest first; the totals are sums, not fixed texts.
    const QStringList lines = text.split("\r\n");
    const int a = static_cast<int>(lines.indexOf(QRegularExpression("^ {10}  1 A .*")));
    const int b = static_cast<int>(lines.indexOf(QRegularExpression("^ {10}  2 B .*")));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_LT(a, b);
    EXPECT_EQ(lines[a].mid(52, 22), "     66.667     666.67");
    EXPECT_EQ(lines[b].mid(52, 22), "     33.333     333.33");
    EXPECT_TRUE(text.contains(reporttext::line(reporttext::B(14) + reporttext::L("TOPLAM:", 25) + reporttext::B(8) + "-   " +
                                               " " + "    100.000" + " " + "   1000.00")));
    EXPECT_TRUE(text.contains("§ MALİYET DURUMU: Birim Maliyet = 13.333 Krş/Kg"));
}

TEST_F(ResultsFullReport, AReportThatCannotBeWrittenGivesResultZero) {
    const struct {
        const char* what;
        std::function<void(const QString& folder, const QString& file)> spoil;
    } cases[] = {
        {"no problem file open", [](const QString&, const QString&) { problemModel().CPROBFILE.clear(); }},
        {"problem folder gone", [](const QString& folder, const QString&) { QDir(folder).removeRecursively(); }},
        {"report path is a folder", [](const QString&, const QString& file) { QDir().mkpath(file); }},
    };
    for (const auto& c : cases) {
        SetUp();
        loadEveryKindProblem();
        lastReport().CLASTREPORT = "önceki.TXT";
        c.spoil(problemFolder, reportFile);
        messages.clear();
        EXPECT_EQ(report(), 0) << c.what;
        ASSERT_EQ(messages.shown.size(), 1) << c.what;
        EXPECT_EQ(messages.shown[0].caption, "Hata...") << c.what;
        EXPECT_EQ(messages.shown[0].text, "Rapor dosyası oluşturmada hata!\n\nSonra tekrar deneyin..") << c.what;
        EXPECT_EQ(lastReport().CLASTREPORT, "önceki.TXT") << c.what;
        EXPECT_EQ(problemModel().NSOLVES, 1) << c.what << ": the solution was taken into the model before the report";
    }
}

TEST_F(ResultsFullReport, CombinationLineKeepsItsShadowPrice) {
    // A and B are alike, so the proportion 1:1 costs nothing: the combination row's shadow price is 0
    // while its members make the whole mix.
    loadModel({{"A", num(10)}, {"B", num(10)}, {"C", num(30)}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1, 1}},
               {3, "HP", "%", "", num(15, 4), "", {20, 20, 5}},
               {103, "AB_Kmb", "%", "", "", "", {-1, 1, 0}}});
    ASSERT_EQ(report(), 1);
    ASSERT_TRUE(optimum);
    const QStringList lines = reportText().split("\r\n");
    const QStringList row = lines.filter(QRegularExpression("^ {10}103 AB_Kmb,%"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].mid(40, 8), "  Yok   ") << "a combination without a limit of its own";
    EXPECT_EQ(row[0].mid(49, 11), "       -   ");
    EXPECT_EQ(row[0].mid(61, 11), "    100.000") << "the members' total share";
    EXPECT_EQ(row[0].mid(73, 11), "     0.0000") << "the shadow price stays in its column";
    const QStringList members = lines.filter(QRegularExpression("^ {10}  [12] [AB] +\\(1\\) +50\\.000"));
    EXPECT_EQ(members.size(), 2) << reportText().toStdString();
}

}  // namespace reports_full_test
}  // namespace
