// Adding nutrients of the definitions to the problem model: the reserved rows of an empty problem, the
// cell of each feedstuff (by name, by reference code, through the matching), and all-or-nothing.
#include <gtest/gtest.h>

#include <tuple>

#include "core/problem/model_services.h"
#include "core/problem/nutrient_addition.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "platform/locale_text.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/reference/fake_reference.h"

namespace {
namespace nutrient_addition_test {

namespace {

using referencefixtures::cancelAnswer;
using referencefixtures::chooseAnswer;
using referencefixtures::FakeReference;
using referencefixtures::ScriptedNameMatcher;
using referencefixtures::skipAnswer;

// Reference cells and expected matrix cells go through the same formatting, width 11 with 4
// decimals, so the tests can compare whole matrix rows as exact texts.
QString cell(double value) { return platform::formatFixed(value, 11, 4); }
const QString kBlank(11, QLatin1Char(' '));
// Eleven characters as well, but with spaces on both sides of the number. The comparisons are
// exact, so these spaces are part of what is expected of the weight row.
const QString kOne = "  1.0000   ";

// Every test fills the shared problem model, builds a NutrientAddition on it with the fake
// reference, calls readDefinitions() and then BESINMADDESIEKLE() with list positions. The scripted
// matcher answers the questions about feedstuffs the reference does not know, and the recorded
// messages show what the user would have been told.
class NutrientAdditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        // Position and code are different numbers: the entry without an abbreviation takes no
        // position, so HP is at position 3 although it is the fourth definition, and Y is at
        // position 4 with code 7.
        ref.definitions = {{1, "AGIRLIK", "Kg/Kg"}, {2, "KM", "%"}, {9, "", "%"}, {3, "HP", "%"}, {7, "Y", "g/Kg"}};
        ref.addFeedstuff("Mısır", "     9.5000", {{"KM", cell(88)}, {"HP", cell(8.5)}, {"Y", cell(2)}});
        ref.addFeedstuff("Arpa", "     8.6000", {{"KM", cell(89)}, {"HP", cell(11)}, {"Y", cell(3)}});
        ref.addFeedstuff("Soya Küspesi", "    14.0000", {{"KM", cell(90)}, {"HP", cell(44)}});
        // The name has 32 characters, while feedstuff names in the problem are padded to 25. The
        // matching test therefore uses its first 25 characters, "Uzun Adlı Yem Maddesi Örn", and
        // expects this record's cells.
        ref.addFeedstuff("Uzun Adlı Yem Maddesi Örneği ABC", "     1.0000", {{"KM", cell(50)}, {"HP", cell(1)}});
        // Moves the fourth record away from the running codes, so a lookup by code cannot succeed
        // by treating the code as a position.
        ref.records[3].kod = 50;
    }
    void TearDown() override { resetProblemModel(); }

    // Feedstuffs {name, code} (in stock) and nutrient rows (code 3, "%") with every cell "1.0000".
    static void loadProblem(const QList<std::pair<QString, int>>& feedstuffs, const QStringList& nutrients) {
        // The feedstuffs go in first, while there are no nutrient rows, so their list of cells is
        // empty. The nutrient rows that follow then bring one cell for each feedstuff.
        for (const auto& [name, code] : feedstuffs) ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(code, name), true, {}));
        for (const QString& name : nutrients)
            appendNutrientRow(problemModel(), BMGIRROW::blank(3, name, "%"), QStringList(feedstuffs.size(), cell(1)));
    }
    static void expectAligned(const char* what) {
        // The condition is evaluated before the message is streamed, so the reason is already in
        // this text when a failure prints it.
        QString why;
        EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << what << ": " << why.toStdString();
    }
    // Covers the feedstuff, stock, nutrient and matrix lists and the four change flags. Other
    // fields of the model, such as APARMS, are not compared.
    static void expectEqualModels(const ProblemModel& a, const ProblemModel& b) {
        EXPECT_EQ(a.AYMGIR, b.AYMGIR);
        EXPECT_EQ(a.AYMNAMES, b.AYMNAMES);
        EXPECT_EQ(a.AYMSTOK, b.AYMSTOK);
        EXPECT_EQ(a.ABMGIR, b.ABMGIR);
        EXPECT_EQ(a.ABMNAMES, b.ABMNAMES);
        EXPECT_EQ(a.ABMUNITS, b.ABMUNITS);
        EXPECT_EQ(a.AMATRIS, b.AMATRIS);
        EXPECT_EQ(std::tuple(a.LYMDEG, a.LYMSTOKDEG, a.LBMDEG, a.LMATDEG), std::tuple(b.LYMDEG, b.LYMSTOKDEG, b.LBMDEG, b.LMATDEG));
    }

    FakeReference ref{{"AGIRLIK", "KM", "HP", "Y"}};
    ScriptedNameMatcher matcher;
    // Declared after the matcher it points to: members are destroyed in reverse order, so the
    // scope ends while the matcher still exists.
    ScopedNameMatcher matcherScope{&matcher};
    testsupport::RecordedMessages messages;
};

TEST_F(NutrientAdditionTest, AnEmptyProblemGetsTheReservedRowsFirst) {
    // List positions: 1 AGIRLIK, 2 KM, 3 HP, 4 Y (the blank abbreviation is not listed).
    struct Case {
        const char* what;
        bool feedstuffs;
        QList<int> chosen;
        QStringList names;
        QList<int> codes;
        // One inner list for each nutrient row, holding one cell for each feedstuff. Without
        // feedstuffs the rows exist but their lists are empty.
        QList<QStringList> cells;
    } cases[] = {
        {"no feedstuffs, HP", false, {3}, {"AGIRLIK", "KM", "HP"}, {1, 2, 3}, {{}, {}, {}}},
        {"no feedstuffs, KM and HP", false, {2, 3}, {"AGIRLIK", "KM", "HP"}, {1, 2, 3}, {{}, {}, {}}},
        {"no feedstuffs, AGIRLIK and Y", false, {1, 4}, {"AGIRLIK", "KM", "Y"}, {1, 2, 7}, {{}, {}, {}}},
        {"feedstuffs, HP", true, {3}, {"AGIRLIK", "KM", "HP"}, {1, 2, 3},
         {{kOne, kOne}, {cell(88), cell(89)}, {cell(8.5), cell(11)}}},
        {"feedstuffs, AGIRLIK and KM", true, {1, 2}, {"AGIRLIK", "KM"}, {1, 2}, {{kOne, kOne}, {cell(88), cell(89)}}},
    };
    for (const Case& c : cases) {
        resetProblemModel();
        // No nutrient rows are loaded in either case, since their absence is what brings in
        // AGIRLIK and KM, chosen or not.
        if (c.feedstuffs) loadProblem({{"Mısır", 1}, {"Arpa", 2}}, {});
        NutrientAddition addition(problemModel(), ref);
        addition.readDefinitions();
        ASSERT_TRUE(addition.BESINMADDESIEKLE(c.chosen)) << c.what;
        const ProblemModel& m = problemModel();
        EXPECT_EQ(m.ABMNAMES, c.names) << c.what;
        QList<int> codes;
        for (const BMGIRROW& row : m.ABMGIR) codes.append(row.BMKOD);
        EXPECT_EQ(codes, c.codes) << c.what;
        EXPECT_EQ(m.AMATRIS, c.cells) << c.what;
        BMGIRROW weight = BMGIRROW::blank(1, "AGIRLIK", "Kg/Kg");
        weight.BMFIX = kOne;
        EXPECT_EQ(m.ABMGIR[0], weight) << c.what;
        // The second row is KM. Reading it with value() gives an empty text when the list is too
        // short, so the check fails instead of stopping the program.
        EXPECT_EQ(m.ABMUNITS.value(1), "%") << c.what;
        // Only nutrient rows and matrix cells were added, so the flag of the feedstuff rows has to
        // stay off.
        EXPECT_TRUE(m.LBMDEG && m.LMATDEG && !m.LYMDEG) << c.what;
        EXPECT_TRUE(matcher.asked.isEmpty()) << c.what;
        expectAligned(c.what);
    }
}

TEST_F(NutrientAdditionTest, RowsWithoutAMatrixAreKept) {
    loadProblem({{"Mısır", 1}}, {});
    appendNutrientRow(problemModel(), BMGIRROW::blank(3, "HP", "%"), {});
    // Leaves one nutrient row with no matrix row at all. The addition has to fill the gap with one
    // blank cell for the one feedstuff before KM is appended. AGIRLIK is not put in front, because
    // the problem already has a row.
    problemModel().AMATRIS.clear();
    NutrientAddition addition(problemModel(), ref);
    addition.readDefinitions();
    ASSERT_TRUE(addition.BESINMADDESIEKLE({2}));
    EXPECT_EQ(problemModel().ABMNAMES, QStringList({"HP", "KM"}));
    EXPECT_EQ(problemModel().AMATRIS, QList<QStringList>({{kBlank}, {cell(88)}}));
    expectAligned("kept rows");
}

// "Eski Yem" is the one feedstuff that leads to a question. Answer 2 is the zero-based candidate
// "Soya Küspesi", which takes its place. Answer 0 is "Mısır", already in the problem, so it costs
// a warning and a second question. Skipping removes the feedstuff, and cancelling undoes the whole
// addition.
TEST_F(NutrientAdditionTest, CellsByNameByCodeAndThroughTheMatching) {
    struct Case {
        const char* what;
        QList<NameMatchAnswer> answers;
        bool result;
        int asked;
        int warnings;
        QStringList feedstuffs;
        QStringList hp;  // cells of the new HP row
    } cases[] = {
        {"mapped", {chooseAnswer(2)}, true, 1, 0,
         {"Mısır", "Soya Küspesi", "Bağlı", "Kayıp", "Yok", "Uzun Adlı Yem Maddesi Örn"},
         {cell(8.5), cell(44), cell(11), cell(1), kBlank, cell(1)}},
        {"mapped after a refused name", {chooseAnswer(0), chooseAnswer(2)}, true, 2, 1,
         {"Mısır", "Soya Küspesi", "Bağlı", "Kayıp", "Yok", "Uzun Adlı Yem Maddesi Örn"},
         {cell(8.5), cell(44), cell(11), cell(1), kBlank, cell(1)}},
        {"skipped", {skipAnswer()}, true, 1, 0, {"Mısır", "Bağlı", "Kayıp", "Yok", "Uzun Adlı Yem Maddesi Örn"},
         {cell(8.5), cell(11), cell(1), kBlank, cell(1)}},
        {"cancelled", {cancelAnswer()}, false, 1, 0, {}, {}},
    };
    for (const Case& c : cases) {
        resetProblemModel();
        messages.clear();
        matcher.asked.clear();
        matcher.answers = c.answers;
        // "Bağlı" is tied to reference code 2, "Kayıp" to 50, "Yok" to 60 which no record has.
        loadProblem({{"Mısır", 1}, {"Eski Yem", 5}, {"Bağlı", 102}, {"Kayıp", 150}, {"Yok", 160},
                     {"Uzun Adlı Yem Maddesi Örn", 50}},
                    {"AGIRLIK", "KM"});
        // Taken after loading and before the addition, so it is the state a cancelled addition has
        // to give back.
        const ProblemModelSnapshot before(problemModel());
        NutrientAddition addition(problemModel(), ref);
        addition.readDefinitions();
        EXPECT_EQ(addition.BESINMADDESIEKLE({3, 4}), c.result) << c.what;
        EXPECT_EQ(matcher.asked.size(), c.asked) << c.what << ": later nutrients find a mapped feedstuff by name";
        EXPECT_EQ(messages.shown.size(), c.warnings) << c.what;
        const ProblemModel& m = problemModel();
        if (!c.result) {
            expectEqualModels(m, before.saved());
            // A cancelled case has no expected lists, so the checks below do not apply to it.
            continue;
        }
        EXPECT_EQ(matcher.asked[0].caption, "Yem Maddesi Eşleştir");
        EXPECT_EQ(matcher.asked[0].name, "Eski Yem");
        EXPECT_EQ(matcher.asked[0].candidates, QStringList({"Mısır", "Arpa", "Soya Küspesi", "Uzun Adlı Yem Maddesi Örneği ABC"}));
        EXPECT_EQ(m.AYMNAMES, c.feedstuffs) << c.what;
        EXPECT_EQ(m.ABMNAMES, QStringList({"AGIRLIK", "KM", "HP", "Y"})) << c.what;
        // Row 2 is HP, after AGIRLIK and KM. "Bağlı" gets 11 from Arpa, whose code is 2, "Kayıp"
        // gets 1 from the record with code 50, and "Yok" stays blank.
        EXPECT_EQ(m.AMATRIS[2], c.hp) << c.what;
        EXPECT_TRUE(m.LYMDEG && m.LMATDEG && m.LBMDEG) << c.what;
        // The stock list changes only when a feedstuff is removed; a mapping keeps the entry in
        // its place.
        EXPECT_EQ(m.LYMSTOKDEG, c.answers.first().result == NameMatchAnswer::Skip) << c.what;
        if (c.answers.last().result == NameMatchAnswer::Chosen) {
            EXPECT_EQ(m.AYMGIR[1].YMKOD, 3) << c.what;
            // The row holds the name padded to 25 characters, while AYMNAMES holds it without
            // padding, so both forms have to follow the mapping.
            EXPECT_EQ(m.AYMGIR[1].YMNAME, QString("Soya Küspesi").leftJustified(25)) << c.what;
        }
        expectAligned(c.what);
    }
    EXPECT_EQ(matchedNameTakenText("Mısır"), "Mısır aktif matriste mevcut..!\r\nBaşka bir eş seçiniz.");
}

TEST_F(NutrientAdditionTest, NutrientsTheProblemHasAreSkippedSilently) {
    loadProblem({{"Mısır", 1}}, {"AGIRLIK", "KM", "HP"});
    const ProblemModelSnapshot before(problemModel());
    NutrientAddition addition(problemModel(), ref);
    addition.readDefinitions();
    // Positions 2 and 3 are KM and HP, both present already. Having nothing to add still counts as
    // success.
    ASSERT_TRUE(addition.BESINMADDESIEKLE({2, 3}));
    EXPECT_EQ(problemModel().ABMGIR, before.saved().ABMGIR);
    EXPECT_EQ(problemModel().AMATRIS, before.saved().AMATRIS);
    EXPECT_FALSE(problemModel().LBMDEG || problemModel().LMATDEG) << "kept as it was: nothing to ask about at closing";
}

}  // namespace

}  // namespace nutrient_addition_test
}  // namespace
