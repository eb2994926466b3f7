// Adding reference feedstuffs to the problem model: the reserved rows of an empty problem, cells of
// nutrient, ratio, group and combination rows, names, the matching of unknown nutrient rows (map, skip,
// cancel) and the ratio helpers it is built on.
#include <gtest/gtest.h>

#include "core/problem/feedstuff_addition.h"
#include "core/problem/model_services.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "platform/locale_text.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/reference/fake_reference.h"

namespace {
namespace feedstuff_addition_test {

namespace {

using referencefixtures::cancelAnswer;
using referencefixtures::chooseAnswer;
using referencefixtures::FakeReference;
using referencefixtures::ScriptedNameMatcher;
using referencefixtures::skipAnswer;

// Numbers are right-aligned in 11 characters with 4 decimals, so cell(88) gives "    88.0000".
// Matrix cells are compared as text, which makes the leading blanks part of each expected value.
QString cell(double value) { return platform::formatFixed(value, 11, 4); }
// A cell without an entry, as wide as cell() makes its numbers. It is not the same as cell(0): a
// nutrient the reference record has no value for must come out blank, not as zero.
const QString kBlank(11, QLatin1Char(' '));

// Each test starts from an empty global problem model and a small reference whose codes equal the
// record numbers: Mısır 1, Arpa 2, Soya Küspesi 3 and the long name 4. Questions about unknown
// nutrient rows go to the scripted matcher and message boxes are recorded, so a test can check
// both what was asked and what the user was told. The model is emptied again afterwards because it
// is shared by the whole process.
class FeedstuffAdditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        // Code 7 for Y differs from its place in the list, so a lookup that returned a position
        // would be noticed. The entry with code 9 has a blank name and must not turn up among the
        // abbreviations.
        ref.definitions = {{1, "AGIRLIK", "Kg/Kg"}, {2, "KM", "%"}, {3, "HP", "%"}, {7, "Y", "%"}, {9, "", "%"}};
        ref.addFeedstuff("Mısır", "     9.5000", {{"AGIRLIK", cell(1)}, {"KM", cell(88)}, {"HP", cell(8.5)}, {"Y", cell(2)}});
        ref.addFeedstuff("Arpa", "     8.6000", {{"AGIRLIK", cell(1)}, {"KM", cell(89)}, {"HP", cell(11)}, {"Y", cell(3)}});
        // There is no Y value here, and the next record has only KM; such gaps are what produce
        // blank cells.
        ref.addFeedstuff("Soya Küspesi", "    14.0000", {{"AGIRLIK", cell(1)}, {"KM", cell(90)}, {"HP", cell(44)}});
        ref.addFeedstuff("Uzun Adlı Yem Maddesi Örneği ABC", "     1.0000", {{"KM", cell(50)}});  // 32 characters
    }
    void TearDown() override { resetProblemModel(); }

    // A problem with the feedstuffs (code 1 each, in stock) and nutrient rows (code 3, unit "%"), every
    // cell "1.0000".
    static void loadProblem(const QStringList& feedstuffs, const QStringList& nutrients) {
        // An ASSERT that fails here leaves only this helper, not the test that called it. The
        // feedstuffs go in before the nutrient rows because each row is then given one cell per
        // feedstuff.
        for (const QString& name : feedstuffs) ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(1, name), true, {}));
        for (const QString& name : nutrients)
            appendNutrientRow(problemModel(), BMGIRROW::blank(3, name, "%"), QStringList(feedstuffs.size(), cell(1)));
    }
    // What the calling window does after an addition: the new feedstuffs are in stock.
    static void stockNewFeedstuffs() {
        // Only missing flags are appended, so those of the older feedstuffs keep their values. The
        // addition itself leaves this list short.
        ProblemModel& m = problemModel();
        while (m.AYMSTOK.size() < m.AYMGIR.size()) m.AYMSTOK.append(true);
    }
    // Changes the model by filling up the stock flags before comparing the lists, so a check of
    // AYMSTOK as the addition left it has to come before this call.
    static void expectAligned() {
        stockNewFeedstuffs();
        QString why;
        EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
    }

    // The field names in this order are the candidates offered for an unknown row. chooseAnswer
    // counts into them from 0, so chooseAnswer(3) means Y.
    FakeReference ref{{"AGIRLIK", "KM", "HP", "Y"}};
    ScriptedNameMatcher matcher;
    // Holds the address of matcher and must stay declared after it: members are destroyed in
    // reverse order, so the scope ends while the matcher still exists.
    ScopedNameMatcher matcherScope{&matcher};
    testsupport::RecordedMessages messages;
};

// These helpers work on plain texts, so no model or reference is set up. A ratio part matches a
// longer name only when it is that name's first 12 characters: 12 of 15 match, 11 of 15 do not.
// Blanks around the name are ignored, and an empty part matches nothing, not even an empty name.
TEST(RatioHelpers, PartsCellsAndNames) {
    struct PartCase {
        const char* part;
        const char* name;
        bool refers;
    } parts[] = {
        {"HP", "HP", true},
        {"HP", "  HP ", true},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKLMNO", true},  // a cut part
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", true},
        {"ABCDEFGHIJK", "ABCDEFGHIJKLMNO", false},
        {"HP", "HPX", false},
        {"", "", false},
    };
    for (const PartCase& c : parts)
        EXPECT_EQ(ratioPartRefersTo(QString::fromUtf8(c.part), QString::fromUtf8(c.name)), c.refers) << c.part << " " << c.name;

    // The quotient is written only when both cells hold numbers above zero, as in 2/3 = 0.6667. A
    // blank, zero or negative side gives a zero cell, never a blank one, and so no division by
    // zero.
    struct CellCase {
        QString a, b, expected;
    } cells[] = {
        {cell(2), cell(3), "     0.6667"},
        {cell(-2), cell(3), "     0.0000"},
        {cell(2), cell(-3), "     0.0000"},
        {cell(0), cell(3), "     0.0000"},
        {kBlank, cell(3), "     0.0000"},
        {cell(3), kBlank, "     0.0000"},
        {cell(1), cell(8), "     0.1250"},
    };
    for (const CellCase& c : cells) EXPECT_EQ(ratioCellText(c.a, c.b), c.expected) << c.a.toStdString() << "/" << c.b.toStdString();

    EXPECT_EQ(ratioRowName("HP", "KM"), "HP/KM");
    // 14 + 1 + 13 characters exceed the 25 of a row name, so each part is cut to 12 and the result
    // is 12 + 1 + 12 = 25. The next case needs only 20 + 1 + 3 = 24 and keeps its 20-character
    // part whole.
    EXPECT_EQ(ratioRowName("ABCDEFGHIJKLMN", "ABCDEFGHIJKLM"), "ABCDEFGHIJKL/ABCDEFGHIJKL");  // 28: both cut
    EXPECT_EQ(ratioRowName("ABCDEFGHIJKLMNOPQRST", "ABC"), "ABCDEFGHIJKLMNOPQRST/ABC");       // 24 stays
}

TEST_F(FeedstuffAdditionTest, EmptyProblemGetsTheReservedRowsAndTwoFeedstuffs) {
    FeedstuffAddition addition(problemModel(), ref);
    // The codes are given out of record order on purpose: columns must follow the choice, not the
    // reference.
    ASSERT_TRUE(addition.AMAT_YMEKLE_KY({2, 1}));
    const ProblemModel& m = problemModel();
    ASSERT_EQ(m.ABMGIR.size(), 2);
    // The weight row differs from a blank row only in its fixed amount of 1; the KM row checked
    // below has none.
    BMGIRROW weight = BMGIRROW::blank(1, "AGIRLIK", "Kg/Kg");
    weight.BMFIX = "  1.0000   ";
    EXPECT_EQ(m.ABMGIR[0], weight);
    EXPECT_EQ(m.ABMGIR[1], BMGIRROW::blank(2, "KM", "%"));
    EXPECT_EQ(m.ABMNAMES, QStringList({"AGIRLIK", "KM"}));
    EXPECT_EQ(m.ABMUNITS, QStringList({"Kg/Kg", "%"}));
    EXPECT_EQ(m.AYMNAMES, QStringList({"Arpa", "Mısır"})) << "the chosen order";
    YMGIRROW arpa = YMGIRROW::blank(2, "Arpa");
    arpa.YMPRICE = "     8.6000";
    EXPECT_EQ(m.AYMGIR[0], arpa);
    // The outer list goes by nutrient row and the inner one by feedstuff: first the weights of
    // Arpa and Mısır, then their KM values 89 and 88. HP and Y have values in the reference too,
    // but get no row of their own.
    EXPECT_EQ(m.AMATRIS, QList<QStringList>({{cell(1), cell(1)}, {cell(89), cell(88)}}));
    EXPECT_TRUE(m.LYMDEG && m.LMATDEG && m.LBMDEG);
    EXPECT_TRUE(m.AYMSTOK.isEmpty()) << "the calling window extends the stock flags";
    // Both reserved rows carry names the reference has as fields, so there is nothing to ask.
    EXPECT_TRUE(matcher.asked.isEmpty());
    expectAligned();
}

TEST_F(FeedstuffAdditionTest, CellsOfNutrientRatioGroupAndCombinationRows) {
    // A KM of zero next to a real HP makes zero the divisor in HP/KM and the dividend in KM/HP.
    ref.addFeedstuff("Sıfır", "     1.0000", {{"KM", cell(0)}, {"HP", cell(5)}});  // record 5
    // Ratio rows stand among plain ones and in both directions; HP/ZZ has a part that is no row of
    // the problem.
    loadProblem({"Eski"}, {"KM", "HP", "HP/KM", "KM/HP", "X_Grp", "Y_Kmb", "HP/ZZ"});
    FeedstuffAddition addition(problemModel(), ref);
    ASSERT_TRUE(addition.AMAT_YMEKLE_KY({1, 4, 5}));
    const ProblemModel& m = problemModel();
    ASSERT_EQ(m.AYMNAMES, QStringList({"Eski", "Mısır", "Uzun Adlı Yem Maddesi Örn", "Sıfır"}));
    // The first column belongs to the old feedstuff and stays at 1 everywhere, even in ratio rows:
    // only new columns are calculated. For Mısır, 8.5/88 = 0.0966 and 88/8.5 = 10.3529. Group and
    // combination rows get zeros for new feedstuffs.
    const QList<QStringList> expected{
        {cell(1), cell(88), cell(50), cell(0)},
        {cell(1), cell(8.5), kBlank, cell(5)},
        {cell(1), "     0.0966", "     0.0000", "     0.0000"},  // 8.5/88; blank member; KM 0
        {cell(1), "    10.3529", "     0.0000", "     0.0000"},
        {cell(1), "     0.0000", "     0.0000", "     0.0000"},
        {cell(1), "     0.0000", "     0.0000", "     0.0000"},
        {cell(1), "     0.0000", "     0.0000", "     0.0000"},  // a part that names no row
    };
    EXPECT_EQ(m.AMATRIS, expected);
    EXPECT_FALSE(m.LBMDEG) << "no nutrient row was made, renamed or removed";
    expectAligned();
}

TEST_F(FeedstuffAdditionTest, NamesAreCutToTheModelWidthAndKnownNamesAreSkipped) {
    loadProblem({"Mısır"}, {"KM"});
    FeedstuffAddition addition(problemModel(), ref);
    // Code 1 is already there by name and code 4 is given twice, so three codes add a single
    // column.
    ASSERT_TRUE(addition.AMAT_YMEKLE_KY({1, 4, 4}));
    const ProblemModel& m = problemModel();
    EXPECT_EQ(m.AYMNAMES, QStringList({"Mısır", "Uzun Adlı Yem Maddesi Örn"})) << "present by name: no second column";
    EXPECT_EQ(m.AYMGIR[1].YMNAME, "Uzun Adlı Yem Maddesi Örn");
    EXPECT_EQ(m.AYMGIR[1].YMKOD, 4);
    EXPECT_EQ(m.AMATRIS, QList<QStringList>({{cell(1), cell(50)}}));

    // Every chosen feedstuff present: nothing added, still a completed addition, and nothing changed that
    // closing would ask about.
    problemModel().LYMDEG = problemModel().LMATDEG = false;
    // Its 27 characters differ from the 32-character name only after the 25th, so the cut name is
    // already in the problem. Comparing full names would add a second column with the same name.
    ref.addFeedstuff("Uzun Adlı Yem Maddesi Örnek", "     2.0000", {});  // the same name once cut
    ASSERT_TRUE(addition.AMAT_YMEKLE_KY({1, 5}));
    EXPECT_EQ(m.AYMNAMES.size(), 2);
    EXPECT_FALSE(m.LYMDEG || m.LMATDEG);
    expectAligned();
}

// A reference feedstuff whose code an older, different feedstuff of the problem has gets the lowest free
// code (not one of the problem nor of another chosen feedstuff) and the user is told; the old one keeps
// its code, so no two feedstuffs share one.
TEST_F(FeedstuffAdditionTest, ACodeTakenByAnotherFeedstuffIsReplacedByAFreeOne) {
    ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(2, "Eski Yem"), true, {}));
    ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(1, "Kepek"), true, {}));
    appendNutrientRow(problemModel(), BMGIRROW::blank(3, "KM", "%"), {cell(1), cell(1)});
    FeedstuffAddition addition(problemModel(), ref);
    // Arpa's own code 2 belongs to Eski Yem. The search for a free one passes over 1 and 2 of the
    // problem and also 3, which Soya Küspesi is about to bring, and so ends at 4.
    ASSERT_TRUE(addition.AMAT_YMEKLE_KY({2, 3}));
    const ProblemModel& m = problemModel();
    EXPECT_EQ(m.AYMNAMES, QStringList({"Eski Yem", "Kepek", "Arpa", "Soya Küspesi"}));
    QList<int> codes;
    for (const YMGIRROW& row : m.AYMGIR) codes.append(row.YMKOD);
    EXPECT_EQ(codes, QList<int>({2, 1, 4, 3})) << "1, 2 and 3 are taken: Arpa gets 4";
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("2 kodu problemde \"Eski Yem\" yem maddesine ait!\r\n\r\n\"Arpa\" yem maddesine 4 kodu verildi."));
    EXPECT_EQ(m.AMATRIS, QList<QStringList>({{cell(1), cell(1), cell(89), cell(90)}}));
    expectAligned();

    // Without a free code below 100 the feedstuff is left out, and the user is told.
    resetProblemModel();
    messages.clear();
    // Uses up every code from 1 to 99, so Arpa finds its own code 2 taken and no other to move to.
    for (int code = 1; code <= 99; ++code)
        ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(code, QString("Y%1").arg(code)), true, {}));
    appendNutrientRow(problemModel(), BMGIRROW::blank(3, "KM", "%"), QStringList(99, cell(1)));
    // Leaving out a feedstuff for want of a code still counts as a completed addition; only the
    // message tells the user.
    ASSERT_TRUE(addition.AMAT_YMEKLE_KY({2}));
    EXPECT_EQ(problemModel().AYMGIR.size(), 99);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.endsWith(QStringLiteral("\"Arpa\" yem maddesi eklenmedi."))) << messages.shown[0].text.toStdString();
}

TEST_F(FeedstuffAdditionTest, AProblemThatCannotTakeMoreIsLeftAlone) {
    QStringList names;
    // One place is left, so two new feedstuffs are one too many. The request is refused as a whole
    // instead of adding the first and stopping.
    for (int i = 0; i < MAXYMCOUNT - 1; ++i) names.append(QString("Y%1").arg(i));
    loadProblem(names, {"KM"});
    const ProblemModelSnapshot before(problemModel());
    FeedstuffAddition addition(problemModel(), ref);
    EXPECT_FALSE(addition.AMAT_YMEKLE_KY({1, 2}));
    EXPECT_EQ(problemModel().AYMGIR, before.saved().AYMGIR);
    EXPECT_EQ(problemModel().AMATRIS, before.saved().AMATRIS);
    EXPECT_FALSE(problemModel().LYMDEG);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, feedstuffCapacityMessage());
    // A code given twice needs one place only, so the capacity check must not simply count the
    // codes.
    EXPECT_TRUE(addition.AMAT_YMEKLE_KY({1, 1})) << "one more still fits";
}

TEST_F(FeedstuffAdditionTest, AMappedRowTakesTheFieldAndItsRatioRowsFollow) {
    loadProblem({"Eski"}, {"KM", "X", "X/KM"});
    // One answer is enough for two feedstuffs, because the row is called Y from then on and
    // matches the field by itself.
    matcher.answers = {chooseAnswer(3)};  // candidates AGIRLIK, KM, HP, Y
    FeedstuffAddition addition(problemModel(), ref);
    ASSERT_TRUE(addition.AMAT_YMEKLE_KY({1, 2}));
    ASSERT_EQ(matcher.asked.size(), 1) << "the second feedstuff finds the row by its new name";
    EXPECT_EQ(matcher.asked[0].name, "X");
    EXPECT_EQ(matcher.asked[0].candidates, QStringList({"AGIRLIK", "KM", "HP", "Y"}));
    const ProblemModel& m = problemModel();
    EXPECT_EQ(m.ABMNAMES, QStringList({"KM", "Y", "Y/KM"}));
    // The row record keeps its name padded to 25 characters while ABMNAMES holds it without
    // padding, so a rename has to change both.
    EXPECT_EQ(m.ABMGIR[1].BMNAME, QString("Y").leftJustified(25));
    EXPECT_EQ(m.ABMGIR[1].BMKOD, 7) << "the definition's code";
    EXPECT_EQ(m.ABMGIR[2].BMNAME, QString("Y/KM").leftJustified(25));
    EXPECT_EQ(m.AMATRIS[1], QStringList({cell(1), cell(2), cell(3)}));
    // The renamed ratio row is calculated with the new field: 2/88 = 0.0227 for Mısır and 3/89 =
    // 0.0337 for Arpa. The old feedstuff keeps its cell.
    EXPECT_EQ(m.AMATRIS[2], QStringList({cell(1), "     0.0227", "     0.0337"}));
    EXPECT_TRUE(m.LBMDEG && m.LMATDEG && m.LYMDEG);
    expectAligned();
}

TEST_F(FeedstuffAdditionTest, MappingOntoARowNameTheProblemHasIsRefused) {
    loadProblem({}, {"KM", "X"});
    // Taking KM would give the problem two rows of that name. The choice is refused with a message
    // and the same row is asked about again, which uses up the second answer.
    matcher.answers = {chooseAnswer(1), chooseAnswer(3)};  // KM is taken, then Y
    FeedstuffAddition addition(problemModel(), ref);
    ASSERT_TRUE(addition.AMAT_YMEKLE_KY({1}));
    EXPECT_EQ(matcher.asked.size(), 2);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, matchedNameTakenText("KM"));
    EXPECT_EQ(problemModel().ABMNAMES, QStringList({"KM", "Y"}));
    expectAligned();
}

TEST_F(FeedstuffAdditionTest, ASkippedRowLeavesWithEveryRatioRowThatUsesIt) {
    const QString longName = "ABCDEFGHIJKLMNO";  // 15 characters: ratio names may carry "ABCDEFGHIJKL"
    // The skipped row is used by ratio rows under its full name, under its 12-character cut and as
    // the second part. All three must go with it, while HP/KM has to stay.
    loadProblem({"Eski"}, {"KM", longName, longName + "/KM", "ABCDEFGHIJKL/KM", "HP", "KM/ABCDEFGHIJKL", "HP/KM"});
    matcher.answers = {skipAnswer()};
    FeedstuffAddition addition(problemModel(), ref);
    ASSERT_TRUE(addition.AMAT_YMEKLE_KY({1, 2}));
    // The row is gone once skipped, so the second feedstuff raises no question.
    EXPECT_EQ(matcher.asked.size(), 1);
    const ProblemModel& m = problemModel();
    EXPECT_EQ(m.ABMNAMES, QStringList({"KM", "HP", "HP/KM"}));
    EXPECT_EQ(m.AMATRIS, QList<QStringList>({{cell(1), cell(88), cell(89)},
                                             {cell(1), cell(8.5), cell(11)},
                                             {cell(1), "     0.0966", "     0.1236"}}));
    EXPECT_TRUE(m.LBMDEG);
    expectAligned();
}

TEST_F(FeedstuffAdditionTest, ACancelPutsTheWholeModelBack) {
    loadProblem({"Eski"}, {"KM", "X", "X/KM", "Z"});
    // Set before the snapshot so that a restore which merely cleared all the flags would be
    // caught.
    problemModel().LYMSTOKDEG = true;
    const ProblemModelSnapshot before(problemModel());
    // The cancel comes after a rename has already been made, so the names, codes and ratio rows
    // have to be put back as well as the feedstuffs.
    matcher.answers = {chooseAnswer(3), cancelAnswer()};  // X -> Y for the first feedstuff, then Z cancelled
    FeedstuffAddition addition(problemModel(), ref);
    EXPECT_FALSE(addition.AMAT_YMEKLE_KY({1, 2}));
    EXPECT_EQ(matcher.asked.size(), 2);
    const ProblemModel& m = problemModel();
    const ProblemModel& s = before.saved();
    EXPECT_EQ(m.AYMGIR, s.AYMGIR);
    EXPECT_EQ(m.AYMNAMES, s.AYMNAMES);
    EXPECT_EQ(m.AYMSTOK, s.AYMSTOK);
    EXPECT_EQ(m.ABMGIR, s.ABMGIR);
    EXPECT_EQ(m.ABMNAMES, s.ABMNAMES);
    EXPECT_EQ(m.ABMUNITS, s.ABMUNITS);
    EXPECT_EQ(m.AMATRIS, s.AMATRIS);
    EXPECT_EQ(std::tuple(m.LYMDEG, m.LYMSTOKDEG, m.LBMDEG, m.LMATDEG), std::tuple(false, true, false, false));
}

TEST_F(FeedstuffAdditionTest, LookupsOfCodesAndDefinitions) {
    // Record 2, Arpa, now has code 7, so a code taken for a record number would find the wrong
    // record or none. ORECNOSEEK answers 0 when no record has the code.
    ref.records[1].kod = 7;  // a record whose KOD is not its number
    FeedstuffAddition addition(problemModel(), ref);
    EXPECT_EQ(addition.ORECNOSEEK(7), 2);
    EXPECT_EQ(addition.ORECNOSEEK(1), 1);
    EXPECT_EQ(addition.ORECNOSEEK(99), 0);
    addition.GETBMKOD();
    EXPECT_EQ(addition.ADEFABRRE, QStringList({"AGIRLIK", "KM", "HP", "Y"})) << "blank abbreviations are left out";
    // Gives the definition's code and not its place, which would be 4. Letter case counts, and a
    // name that is not found gives 0.
    EXPECT_EQ(addition.SEEKBMKOD("Y"), 7);
    EXPECT_EQ(addition.SEEKBMKOD("y"), 0);

    // A chosen code that no record carries adds nothing.
    ASSERT_TRUE(addition.AMAT_YMEKLE_KY({2, 7}));
    EXPECT_EQ(problemModel().AYMNAMES, QStringList({"Arpa"}));
    EXPECT_EQ(problemModel().AYMGIR[0].YMKOD, 7);
}

}  // namespace

}  // namespace feedstuff_addition_test
}  // namespace
