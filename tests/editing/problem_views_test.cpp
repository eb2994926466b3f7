// The two read-only views: their rows over a small model (dry matter, left-out rows, shares, marks,
// sorted feedstuff tables), the dialogs that show them, and both views over the shipped example ORNEK1
// after a real solve.
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "controls/icon_push_button.h"
#include "core/gui/list_view_ext.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/results/report_road.h"
#include "core/results/solution_values.h"
#include "core/solver/optimizer_revized.h"
#include "editing/problem_view_rows.h"
#include "editing/problem_views.h"
#include "tests/common/active_window.h"
#include "tests/common/problem_builder.h"
#include "tests/common/test_support.h"
#include "tests/editing/shipped_example.h"

namespace {
namespace problem_views_test {

namespace {

QString cell(const QString& text) { return text.rightJustified(11); }

// Feedstuffs A (KM 88), B (KM 0), C (KM empty), D (KM -5); rows AGIRLIK, KM, HP, a ratio, a group, a
// combination and CA.
void smallModel() {
    resetProblemModel();
    testsupport::ProblemBuilder problem;
    int code = 1;
    for (const QString& name : QStringList{"A", "B", "C", "D"}) problem.feedstuff(code++, name);
    problem.nutrient(0, "AGIRLIK", "Kg", {cell("1.0000"), cell("1.0000"), cell("1.0000"), cell("1.0000")})
        .nutrient(0, "KM", "%", {cell("88.0000"), cell("0.0000"), cell(""), cell("-5.0000")})
        .nutrient(0, "HP", "%", {cell("10.0000"), cell("20.0000"), cell("30.0000"), cell("40.0000")})
        .nutrient(0, "HP/KM", "Oran", {cell("1.0000"), cell("1.0000"), cell("1.0000"), cell("1.0000")})
        .nutrient(0, "M_Grp", "%", {cell("1.0000"), cell("0.0000"), cell("1.0000"), cell("0.0000")})
        .nutrient(0, "M_Kmb", "%", {cell("-2.0000"), cell("1.0000"), cell("0.0000"), cell("0.0000")})
        .nutrient(0, "CA", "%", {cell(""), cell("0.5000"), cell("2.0000"), cell("1.0000")});
}

class EditingProblemViews : public ::testing::Test {
protected:
    void SetUp() override { smallModel(); }
    void TearDown() override { resetProblemModel(); }
};

TEST_F(EditingProblemViews, NutrientContentAsFedAndOnDryMatter) {
    const QString blank = QString(11, QLatin1Char(' '));
    const QList<NutrientContentRow> a = nutrientContentRows(problemModel(), 0);
    const QList<NutrientContentRow> expectedA{
        {1, "  1", "AGIRLIK", "Kg", "     1.0000", "     1.0000"},
        {2, "  2", "KM", "%", "    88.0000", "    88.0000"},
        {3, "  3", "HP", "%", "    10.0000", "    11.3636"},
        {7, "  7", "CA", "%", blank, "     0.0000"},
    };
    EXPECT_EQ(a, expectedA) << "ratio, group and combination rows are left out, the numbers keep their gaps";

    struct Case {
        int column;
        QString km;
    } cases[] = {{1, "     0.0000"}, {2, "     0.0000"}, {3, "    -5.0000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QList<NutrientContentRow> rows = nutrientContentRows(problemModel(), c.column);
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[0].BMDMVAL, QStringLiteral("     1.0000"));
        EXPECT_EQ(rows[1].BMDMVAL, c.km);
        EXPECT_EQ(rows[2].BMDMVAL, blank) << "no dry-matter value without a KM above 0";
        EXPECT_EQ(rows[3].BMDMVAL, blank);
    }

    problemModel().ABMNAMES[1] = QStringLiteral("KMX");  // no KM row at all
    const QList<NutrientContentRow> noKm = nutrientContentRows(problemModel(), 0);
    ASSERT_EQ(noKm.size(), 4);
    EXPECT_EQ(noKm[1].BMDMVAL, blank);
    EXPECT_EQ(noKm[2].BMDMVAL, blank);
    for (const int outside : {-1, 4}) EXPECT_TRUE(nutrientContentRows(problemModel(), outside).isEmpty()) << outside;
}

TEST_F(EditingProblemViews, ContributionShares) {
    ProblemModel& m = problemModel();
    m.AYMGIR[0].YMACOZUM = cell("50.000");
    m.AYMGIR[1].YMACOZUM = cell("");       // not in the mix
    m.AYMGIR[2].YMACOZUM = cell("*30.000");  // shown with its mark, computed without
    m.AYMGIR[3].YMACOZUM = cell("20.000");
    // HP level = 10 x .5 + 30 x .3 + 40 x .2 = 22
    const QList<ContributionRow> rows = contributionRows(m, QStringLiteral("HP"), cell("22.0000"));
    const QList<ContributionRow> expected{
        {1, "  1", m.AYMGIR[0].YMNAME, cell("50.000"), " 22.73"},
        {3, "  3", m.AYMGIR[2].YMNAME, cell("*30.000"), " 40.91"},
        {4, "  4", m.AYMGIR[3].YMNAME, cell("20.000"), " 36.36"},
    };
    EXPECT_EQ(rows, expected);

    // The example of a share: solution 50, cell 20, level 25 -> 40 %.
    m.AMATRIS[2][0] = cell("20.0000");
    EXPECT_EQ(contributionRows(m, QStringLiteral("HP"), cell("*25.0000")).value(0).KRATIO, QStringLiteral(" 40.00"));
    // A level of 0 gives 0.00 for all; an empty level or an unknown row gives nothing.
    for (const ContributionRow& r : contributionRows(m, QStringLiteral("HP"), cell("0.0000")))
        EXPECT_EQ(r.KRATIO, QStringLiteral("  0.00"));
    EXPECT_TRUE(contributionRows(m, QStringLiteral("HP"), cell("*")).isEmpty());
    EXPECT_TRUE(contributionRows(m, QStringLiteral("XX"), cell("1.0")).isEmpty());
    // A negative contribution is rounded like a positive one: -2 x 50 / 100 / 3 = -33.333...
    EXPECT_EQ(contributionRows(m, QStringLiteral("M_Kmb"), cell("3.0000")).value(0).KRATIO, QStringLiteral("-33.33"));
    m.AMATRIS[5][0] = cell("-2.0001");  // -33.335 -> -33.34, not cut to -33.33
    EXPECT_EQ(contributionRows(m, QStringLiteral("M_Kmb"), cell("3.0000")).value(0).KRATIO, QStringLiteral("-33.34"));
}

// Each matrix column keeps its own feedstuff row, by position in table order and by the caller's code
// list when the table is sorted for display; two feedstuffs of one name never trade places.
TEST_F(EditingProblemViews, ColumnsKeepTheirOwnFeedstuffRows) {
    ProblemModel& m = problemModel();
    m.AYMGIR[0].YMACOZUM = cell("10.000");
    m.AYMGIR[2].YMACOZUM = cell("30.000");
    m.AYMGIR[3].YMACOZUM = cell("60.000");
    const QList<int> columnCodes{1, 2, 3, 4};
    const auto sortBySolution = [](ProblemModel& model) {
        std::stable_sort(model.AYMGIR.begin(), model.AYMGIR.end(), [](const YMGIRROW& x, const YMGIRROW& y) {
            return numberTextValue(x.YMACOZUM) > numberTextValue(y.YMACOZUM);
        });
    };
    const auto twins = [](ProblemModel& model) {  // C and D both named "Soya"
        for (YMGIRROW& row : model.AYMGIR)
            if (row.YMKOD >= 3) row.YMNAME = YMGIRROW::blank(0, QStringLiteral("Soya")).YMNAME;
        model.AYMNAMES[2] = model.AYMNAMES[3] = QStringLiteral("Soya");
    };
    const struct {
        const char* what;
        bool sameName;
        bool sorted;
        bool withCodes;
    } cases[] = {
        {"table order", false, false, false},
        {"table order, codes given", false, false, true},
        {"sorted, codes given", false, true, true},
        {"one name, table order", true, false, false},
        {"one name, sorted, codes given", true, true, true},
    };
    // HP cells 10, 20, 30, 40; level 20: A 10 x 10 / 100 = 1 -> 5 %, C 30 x 30 / 100 = 9 -> 45 %,
    // D 40 x 60 / 100 = 24 -> 120 %.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProblemModel model = m;
        if (c.sameName) twins(model);
        if (c.sorted) sortBySolution(model);
        if (c.sorted) { ASSERT_EQ(model.AYMGIR[0].YMKOD, 4) << "D first"; }
        const QString c3 = c.sameName ? QStringLiteral("Soya") : QStringLiteral("C");
        const QString d4 = c.sameName ? QStringLiteral("Soya") : QStringLiteral("D");
        const QList<ContributionRow> expected{
            {1, "  1", YMGIRROW::blank(0, "A").YMNAME, cell("10.000"), "  5.00"},
            {3, "  3", YMGIRROW::blank(0, c3).YMNAME, cell("30.000"), " 45.00"},
            {4, "  4", YMGIRROW::blank(0, d4).YMNAME, cell("60.000"), "120.00"},
        };
        EXPECT_EQ(contributionRows(model, QStringLiteral("HP"), cell("20.0000"), c.withCodes ? columnCodes : QList<int>()),
                  expected);
    }

    // A code the table does not hold leaves its column out; a repeated code pairs each column with a row
    // of its own.
    EXPECT_EQ(contributionRows(m, QStringLiteral("HP"), cell("20.0000"), {1, 2, 3, 99}).size(), 2);
    ProblemModel repeated = m;
    repeated.AYMGIR[3].YMKOD = 3;
    const QList<ContributionRow> both = contributionRows(repeated, QStringLiteral("HP"), cell("20.0000"), {1, 2, 3, 3});
    ASSERT_EQ(both.size(), 3);
    EXPECT_EQ(both[1].YMCOZM, cell("30.000"));
    EXPECT_EQ(both[2].YMCOZM, cell("60.000"));
}

QStringList itemTexts(const QTreeWidgetItem* item) {
    QStringList texts;
    for (int c = 0; c < item->columnCount(); ++c) texts << item->text(c);
    return texts;
}

QStringList headings(const _LSTVIEW* list) {
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c) texts << list->headerItem()->text(c);
    return texts;
}

TEST_F(EditingProblemViews, ViewsShowTheRowsAndCloseOnTamam) {
    problemModel().AYMGIR[0].YMACOZUM = cell("*100.000");
    {
        BM_MUHT_GOR_WIN view(problemModel(), nullptr, 0);
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Seçili YM'nin BM Muhtevası"));
        _LSTVIEW* list = view.LV_BMVALUES();
        EXPECT_EQ(headings(list), (QStringList{"No", "BM Adı", "Birim", "Havada Kuru", "KM de"}));
        ASSERT_EQ(list->topLevelItemCount(), 4);
        EXPECT_EQ(itemTexts(list->topLevelItem(2)), (QStringList{"  3", "HP", "%", "    10.0000", "    11.3636"}));
        EXPECT_EQ(list->topLevelItem(2)->textAlignment(4) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(view.PBTAMAMButton()->toolTip(), QStringLiteral("Tamam"));
        ASSERT_TRUE(testsupport::openAsActiveDialog(&view));
        QTest::mouseClick(view.PBTAMAMButton(), Qt::LeftButton);
        EXPECT_FALSE(view.isVisible());
    }
    QString level = QStringLiteral("*   10.0000");
    const ProblemModel before = problemModel();
    {
        HYM_KATILIYOR_WIN view(problemModel(), nullptr, QStringLiteral("HP"), level);
        EXPECT_EQ(level, QStringLiteral("   10.0000")) << "the caller's text loses its mark";
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Seçili BM'ye YM Katkıları"));
        _LSTVIEW* list = view.LV_HYEMKATILIYOR();
        EXPECT_EQ(headings(list), (QStringList{"No", "YM Adı", "Çözüm, %", "Katkı, %"}));
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(itemTexts(list->topLevelItem(0)),
                  (QStringList{"  1", problemModel().AYMGIR[0].YMNAME, cell("*100.000"), "100.00"}));
        ASSERT_TRUE(testsupport::openAsActiveDialog(&view));
        QTest::keyClick(&view, Qt::Key_Return);  // "Tamam" is the default button
        EXPECT_FALSE(view.isVisible());
    }
    QString empty = QStringLiteral("     *     ");
    HYM_KATILIYOR_WIN view(problemModel(), nullptr, QStringLiteral("HP"), empty);
    EXPECT_EQ(view.LV_HYEMKATILIYOR()->topLevelItemCount(), 0);
    EXPECT_EQ(view.LV_HYEMKATILIYOR()->columnCount(), 0) << "an empty level shows neither columns nor rows";
    EXPECT_EQ(problemModel().AYMGIR, before.AYMGIR) << "the views change nothing in the model";
    EXPECT_EQ(problemModel().AMATRIS, before.AMATRIS);
}

// ORNEK1 as shipped, solved for real in grid mode with the results taken into the tables.
TEST(EditingProblemViewsExample, BothViewsOverASolvedExample) {
    testsupport::RecordedMessages messages;
    resetProblemModel();
    resetProgramState();
    ASSERT_TRUE(editingtests::readShippedExample("ORNEK1.PKD"));
    {
        ScopedResultSteps steps;
        OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
        ASSERT_EQ(solver.RESULT(), 1);
        ASSERT_TRUE(solver._LOPTI);
    }
    DOCOZAKTAR(problemModel());
    const ProblemModel& m = problemModel();
    const int protein = m.ABMNAMES.indexOf(QStringLiteral("HP"));
    ASSERT_GE(protein, 0);
    QString level = m.ABMGIR[protein].BMACOZUM;
    ASSERT_FALSE(level.trimmed().isEmpty());

    // The shares of the feedstuffs in the mix add up to the level.
    double total = 0;
    const QList<ContributionRow> rows = contributionRows(m, QStringLiteral("HP"), level);
    ASSERT_GE(rows.size(), 2);
    for (const ContributionRow& r : rows) total += r.KRATIO.toDouble();
    EXPECT_NEAR(total, 100.0, 0.01 * rows.size());

    const QString folder = qEnvironmentVariable("FEEDSUITE_SCREENSHOT_DIR");
    BM_MUHT_GOR_WIN content(problemModel(), nullptr, 0);
    EXPECT_EQ(content.LV_BMVALUES()->topLevelItemCount(), nutrientContentRows(m, 0).size());
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    EXPECT_FALSE(content.grab().isNull());
    if (!folder.isEmpty()) content.grab().save(folder + QStringLiteral("/bm_muht_gor_win.png"));

    HYM_KATILIYOR_WIN shares(problemModel(), nullptr, QStringLiteral("HP"), level);
    EXPECT_EQ(shares.LV_HYEMKATILIYOR()->topLevelItemCount(), rows.size());
    shares.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shares));
    if (!folder.isEmpty()) shares.grab().save(folder + QStringLiteral("/hym_katiliyor_win.png"));
    for (const auto& shown : messages.shown) ADD_FAILURE() << shown.text.toStdString();
    resetProblemModel();
}

}  // namespace

}  // namespace problem_views_test
}  // namespace
