// Feedstuffs added to every formula of a set held in memory, over a small reference matrix: the cells of
// each kind of nutrient row, names a formula holds, the matching of unknown nutrient rows (match, skip,
// cancel with everything put back), the capacity of a formula, and the similar raw material (codes, raised
// values, the weight copied, upper limits and groups per formula, refusals).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_feedstuff_addition.h"
#include "core/set/similar_raw_material.h"
#include "multimix/price_dialogs.h"
#include "platform/locale_text.h"
#include "tests/common/test_support.h"
#include "tests/core/set/set_fixture.h"
#include "tests/fixtures/reference/fake_reference.h"

namespace {
namespace set_feedstuff_addition_test {

namespace {

using namespace multimix;
using multimixtest::FormulaRows;
using multimixtest::loadSet;
using problemrows::num;
using referencefixtures::cancelAnswer;
using referencefixtures::chooseAnswer;
using referencefixtures::FakeReference;
using referencefixtures::ScriptedNameMatcher;
using referencefixtures::skipAnswer;

// Gives the text form in which these tests compare matrix cells: 4 decimals, right-aligned in 11
// characters, so cell(88) is four spaces followed by 88.0000. Comparisons are on the exact text,
// so the padding counts.
QString cell(double value) { return platform::formatFixed(value, 11, 4); }
const QString kZero = QStringLiteral("     0.0000");

// Only name, code and upper limit vary; the price is 10 for every feedstuff built here. Codes such
// as 20, 30 or 300 stay clear of the reference records 1 to 12, unless a test wants a feedstuff
// the reference knows.
problemrows::Feed feed(const QString& name, int code, const QString& upper = QString()) {
    return problemrows::Feed{name, num(10), "", "", upper, true, code};
}

// Everything of a formula object that the addition may change.
struct ObjectState {
    QList<YMGIRROW> feeds;
    QStringList feedNames;
    QList<bool> stock;
    QList<BMGIRROW> nutrients;
    QStringList nutrientNames;
    QStringList units;
    QList<QStringList> matrix;
    bool changed;
    // The defaulted comparison takes in a new field by itself, but the field must also be filled
    // in stateOf(), whose list is positional, and named in PrintTo() to show up in a failure.
    bool operator==(const ObjectState&) const = default;
};
// GoogleTest finds this by argument-dependent lookup when an EXPECT_EQ fails, so it has to stay in
// the namespace of ObjectState.
void PrintTo(const ObjectState& o, std::ostream* os) {
    testprint::Fields(os, "ObjectState")("feeds", o.feeds)("feedNames", o.feedNames)("stock", o.stock)(
        "nutrients", o.nutrients)("nutrientNames", o.nutrientNames)("units", o.units)("matrix", o.matrix)(
        "changed", o.changed);
}

// The values are copied in the declaration order of ObjectState, so a later change to the object
// does not reach a snapshot already taken.
ObjectState stateOf(const SFORMULAREAD& o) {
    return {o.ACFYMGIR, o.ACFYMNAME, o.ALFYMSTK, o.ACFBMGIR, o.ACFBMNAME, o.ACFBMUNIT, o.ACFMATRIX, o.LFDEG};
}

// The set as the commands may change it.
struct SetState {
    QList<ObjectState> objects;
    bool formulasChanged;
    QStringList names;
    QList<bool> valid;
    QList<YMGIRROW> augmented;
    QStringList augmentedNutrients;
    bool operator==(const SetState&) const = default;
};
void PrintTo(const SetState& s, std::ostream* os) {
    testprint::Fields(os, "SetState")("objects", s.objects)("formulasChanged", s.formulasChanged)("names", s.names)(
        "valid", s.valid)("augmented", s.augmented)("augmentedNutrients", s.augmentedNutrients);
}

// Each object is dereferenced and copied, because keeping the pointers would make the snapshot
// change along with the set. Whether the objects are still the same ones is a separate question,
// which tests answer by comparing AFORMULOBJ itself.
SetState setState(const MultiMixState& s) {
    SetState state{{}, s.LFORMULDEG, s.ATUMYMNAMES, s.ATUMYMSTOK, s.AMBYMGIR, s.AMBBMNAMES};
    for (const auto& o : s.AFORMULOBJ) state.objects.append(stateOf(*o));
    return state;
}

const SFORMULAREAD& formula(const MultiMixState& s, int i) { return *s.AFORMULOBJ.at(i); }

// The cell of the nutrient row `row` for the feedstuff `name` in formula i; "-" when either is missing.
QString cellOf(const MultiMixState& s, int i, const QString& row, const QString& name) {
    const SFORMULAREAD& o = formula(s, i);
    const qsizetype r = o.ACFBMNAME.indexOf(row);
    const qsizetype c = o.ACFYMNAME.indexOf(name);
    if (r < 0 || c < 0) return QStringLiteral("-");
    // The matrix is indexed by nutrient row first and feedstuff column second. value() also turns
    // a row or column the matrix lacks into "-", so a name without its cell fails the comparison
    // instead of reading out of range.
    return o.ACFMATRIX.value(r).value(c, QStringLiteral("-"));
}

// Finds the position by name and uses it in ACFYMGIR, which relies on the two lists running in
// parallel. The result is null when formula i does not hold the feedstuff, so callers assert on it
// before dereferencing; it points into the formula's list and must not outlive a change to that
// list.
const YMGIRROW* feedOf(const MultiMixState& s, int i, const QString& name) {
    const SFORMULAREAD& o = formula(s, i);
    const qsizetype c = o.ACFYMNAME.indexOf(name);
    return c < 0 ? nullptr : &o.ACFYMGIR[c];
}

// Provides the reference, the scripted answers and the message recorder. The set starts empty, so
// each test loads its own formulas before running a command.
class SetFeedstuffAdditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each definition is code, name and unit. The codes matter: a row matched to HP is
        // expected to take over code 3 from here.
        ref.definitions = {{1, "AGIRLIK", "Kg/Kg"}, {2, "KM", "%"}, {3, "HP", "%"}, {4, "ME", "Kcal/Kg"}, {9, "", "%"}};
        // Records 1..12: KOD = record number.
        ref.addFeedstuff("MISIR", "     9.5000", {{"AGIRLIK", cell(1)}, {"KM", cell(88)}, {"HP", "  8.5      "}, {"ME", cell(3300)}});
        ref.addFeedstuff("BUGDAY", "     9.8000", {{"AGIRLIK", cell(1)}, {"KM", cell(89)}, {"HP", cell(12.5)}, {"ME", cell(3150)}});
        ref.addFeedstuff("SOYA KUSPESI", "    14.0000", {{"AGIRLIK", cell(1)}, {"KM", cell(90)}, {"HP", cell(44)}, {"ME", cell(2400)}});
        // Records 4 to 11 are fillers that keep name and record number equal (YEM4 is record 4).
        // They hold only AGIRLIK and KM. Adding or removing a feedstuff before KEPEK would move it
        // from record 12, on which the similar raw material tests depend.
        for (int k = 4; k <= 11; ++k)
            ref.addFeedstuff(QStringLiteral("YEM%1").arg(k), "     5.0000", {{"AGIRLIK", cell(1)}, {"KM", cell(80 + k)}});
        ref.addFeedstuff("KEPEK", "     6.0000", {{"AGIRLIK", cell(1)}, {"KM", cell(89.5)}, {"HP", cell(15)}, {"ME", cell(1900)}});
    }
    void TearDown() override {
        // The call takes no argument, so it acts on state outside the fixture; it runs after every
        // test so that the next one does not start from what this one left.
        resetProblemModel();
    }

    // Runs the add command's work over the codes with the scripted matcher.
    bool add(const QList<int>& codes) {
        // A new addition object per call keeps one command's results out of the next. The new grid
        // rows are copied out even when the command returns false, which lets the tests check that
        // a refused or cancelled command yields none.
        SetFeedstuffAddition addition(set_, nullptr, ref, &matcher);
        const bool done = addition.YEMMADEKLE(codes);
        newRows = addition.AYENISATIR;
        return done;
    }
    bool similar(int code, const QString& source, const QString& name, const QString& price) {
        return BENZER_HM_OLUSTUR(set_, nullptr, ref, &matcher, {code, source, name, price}, &newRows);
    }

    QStringList shownTexts() const {
        QStringList texts;
        for (const platform::MessageBoxRequest& r : messages.shown) texts.append(r.text);
        return texts;
    }

    // The order of these names is also the order of the candidates offered for an unknown row, so
    // chooseAnswer(2) means HP, counting from 0.
    FakeReference ref{{"AGIRLIK", "KM", "HP", "ME"}};
    ScriptedNameMatcher matcher;
    testsupport::RecordedMessages messages;
    QList<TUMYMROW> newRows;
    MultiMixState set_;  // the open set the commands work on
};

// A nutrient row with a cell per feedstuff.
problemrows::Nutrient row(int code, const char* name, std::vector<double> cells) {
    // The cells follow the order of the formula's feedstuffs, one for each, so {90, 89.5} gives 90
    // to the first feedstuff and 89.5 to the second.
    return problemrows::Nutrient{code, name, "", "", "", std::move(cells)};
}

// F1 has one row of each kind: reference values, a ratio, a "_Grp" row, a "_Kmb" row and a name
// the reference does not know. F2 has only known rows, which shows that it raises no question.
TEST_F(SetFeedstuffAdditionTest, CellsOfEveryKindOfNutrientRow) {
    loadSet(set_, {{"F1", "10", {feed("ESKI", 20)},
              {row(1, "AGIRLIK", {1}), row(2, "KM", {90}), row(3, "HP", {10}), row(101, "HP/KM", {0.1111}),
               row(102, "G1_Grp", {1}), row(103, "C1_Kmb", {2}), row(104, "XYZ", {7})}},
             {"F2", "5", {feed("ESKI", 20)}, {row(1, "AGIRLIK", {1}), row(2, "KM", {90}), row(3, "HP", {10})}}});
    // One answer is enough, since the ratio, "_Grp" and "_Kmb" rows are filled without asking
    // although the reference has no columns of those names.
    matcher.answers = {skipAnswer()};
    ASSERT_TRUE(add({1}));

    EXPECT_EQ(cellOf(set_, 0, "HP", "MISIR"), "  8.5      ") << "a reference value as stored";
    EXPECT_EQ(cellOf(set_, 0, "KM", "MISIR"), cell(88));
    EXPECT_EQ(cellOf(set_, 0, "AGIRLIK", "MISIR"), cell(1));
    EXPECT_EQ(cellOf(set_, 0, "G1_Grp", "MISIR"), kZero);
    EXPECT_EQ(cellOf(set_, 0, "C1_Kmb", "MISIR"), kZero);
    EXPECT_EQ(cellOf(set_, 0, "HP/KM", "MISIR"), "     0.0966") << "8.5 / 88 to 4 decimals";
    ASSERT_EQ(matcher.asked.size(), 1) << "only the unknown row, and only in the formula that has it";
    EXPECT_EQ(matcher.asked[0].name, "XYZ");
    EXPECT_EQ(matcher.asked[0].candidates, QStringList({"AGIRLIK", "KM", "HP", "ME"}));
    EXPECT_FALSE(formula(set_, 0).ACFBMNAME.contains("XYZ")) << "skipped: the row left the formula";

    YMGIRROW misir = YMGIRROW::blank(1, "MISIR");
    misir.YMPRICE = "     9.5000";
    for (int i : {0, 1}) {
        ASSERT_NE(feedOf(set_, i, "MISIR"), nullptr);
        EXPECT_EQ(*feedOf(set_, i, "MISIR"), misir) << "reference price, no limits";
        EXPECT_EQ(formula(set_, i).ALFYMSTK.last(), true);
        EXPECT_TRUE(formula(set_, i).LFDEG && formula(set_, i).LFYMDEG && formula(set_, i).LFMATDEG && formula(set_, i).LFSTKDEG);
    }
    EXPECT_TRUE(set_.LFORMULDEG);
    // The names are listed formula by formula, with the new feedstuff after the ones each formula
    // already held.
    EXPECT_EQ(set_.AMBYMNAMES, QStringList({"F1_ESKI", "F1_MISIR", "F2_ESKI", "F2_MISIR"}))
        << "the augmented problem rebuilt";
    ASSERT_EQ(newRows.size(), 1) << "one grid row, from the first formula that got it";
    EXPECT_EQ(newRows[0], newRawMaterialRow(misir));
    EXPECT_EQ(set_.ATUMYMNAMES, QStringList({"ESKI", "MISIR"}));
    EXPECT_EQ(set_.ATUMYMSTOK, QList<bool>({true, true}));
}

TEST_F(SetFeedstuffAdditionTest, RatioCellsFromTheNewColumn) {
    struct Case {
        QString km, hp, expected;
    } cases[] = {
        {cell(3), cell(1.5), "     0.5000"},
        {QString(11, ' '), cell(1.5), kZero},  // empty denominator
        {kZero, cell(1.5), kZero},
        {cell(-3), cell(1.5), kZero},          // negative denominator
        {cell(3), cell(-1.5), kZero},          // negative numerator
        {cell(3), QString(11, ' '), kZero},
        {cell(8), cell(1), "     0.1250"},
    };
    for (const Case& c : cases) {
        // Each case has its own reference, in which ORAN is record 1. The add() helper is bound to
        // the fixture's reference, so the addition is constructed directly below.
        FakeReference small{{"AGIRLIK", "KM", "HP"}};
        small.addFeedstuff("ORAN", "     1.0000", {{"KM", c.km}, {"HP", c.hp}});
        loadSet(set_, {{"F1", "10", {feed("ESKI", 20)}, {row(2, "KM", {90}), row(3, "HP", {10}), row(101, "HP/KM", {0.1111})}},
                 {"F2", "5", {feed("ESKI", 20)}, {row(2, "KM", {90})}}});
        SetFeedstuffAddition addition(set_, nullptr, small, &matcher);
        ASSERT_TRUE(addition.YEMMADEKLE({1}));
        EXPECT_EQ(cellOf(set_, 0, "HP/KM", "ORAN"), c.expected) << c.hp.toStdString() << " / " << c.km.toStdString();
    }
}

TEST_F(SetFeedstuffAdditionTest, NamesAFormulaHoldsAndCodesWithoutRecord) {
    loadSet(set_, {{"F1", "10", {feed("MISIR", 1), feed("ESKI", 20)}, {row(1, "AGIRLIK", {1, 1})}},
             {"F2", "5", {feed("MISIR KIRMA", 30)}, {row(1, "AGIRLIK", {1})}}});
    // Code 77 has no record and is passed over, while the command still succeeds with the other
    // two. MISIR goes only into F2, because F1 holds it already, and BUGDAY goes into both.
    ASSERT_TRUE(add({1, 77, 2}));
    EXPECT_EQ(formula(set_, 0).ACFYMNAME, QStringList({"MISIR", "ESKI", "BUGDAY"})) << "MISIR held; 77 has no record";
    EXPECT_EQ(formula(set_, 1).ACFYMNAME, QStringList({"MISIR KIRMA", "MISIR", "BUGDAY"}))
        << "a longer name that begins with it does not count";
    // F1's single nutrient row has grown by exactly one cell, so the matrix keeps one column for
    // each name.
    EXPECT_EQ(formula(set_, 0).ACFMATRIX, QList<QStringList>({{cell(1), cell(1), cell(1)}}));
    // A grid row stands for a raw material new to the whole set. MISIR is new to F2 but not to the
    // set, so only BUGDAY, code 2, gets one.
    ASSERT_EQ(newRows.size(), 1) << "MISIR was in the set already";
    EXPECT_EQ(newRows[0].YMKOD, 2);
    EXPECT_EQ(set_.ATUMYMNAMES, QStringList({"MISIR", "ESKI", "MISIR KIRMA", "BUGDAY"}));
}

TEST_F(SetFeedstuffAdditionTest, MatchingRenamesOrRemovesPerFormula) {
    // PROTEIN appears alone, as a numerator and as a denominator, so a rename or removal has to
    // reach both sides of the slash. The old ratios fit the cells: 10 / 90 is 0.1111 and 90 / 10
    // is 9.
    const std::vector<problemrows::Nutrient> rows = {row(2, "KM", {90}), row(50, "PROTEIN", {10}),
                                                     row(101, "PROTEIN/KM", {0.1111}), row(102, "KM/PROTEIN", {9})};
    loadSet(set_, {{"F1", "10", {feed("ESKI", 20)}, rows}, {"F2", "5", {feed("ESKI", 20)}, rows}});
    // F1: "PROTEIN" is the reference's HP (third candidate); F2: skipped.
    matcher.answers = {chooseAnswer(2), skipAnswer()};
    ASSERT_TRUE(add({3}));

    const SFORMULAREAD& f1 = formula(set_, 0);
    // Choosing HP renames the row and also the matching part of both ratio names. Those ratios can
    // then be worked out from rows the formula has.
    EXPECT_EQ(f1.ACFBMNAME, QStringList({"KM", "HP", "HP/KM", "KM/HP"}));
    EXPECT_EQ(f1.ACFBMGIR[1].BMKOD, 3) << "the code of the definition";
    // The row record holds its name padded to 25 characters, while ACFBMNAME holds it bare; both
    // have to follow the rename.
    EXPECT_EQ(f1.ACFBMGIR[1].BMNAME, QString("HP").leftJustified(25));
    EXPECT_EQ(f1.ACFBMGIR[2].BMNAME, QString("HP/KM").leftJustified(25));
    EXPECT_EQ(cellOf(set_, 0, "HP", "SOYA KUSPESI"), cell(44));
    EXPECT_EQ(cellOf(set_, 0, "HP", "ESKI"), cell(10)) << "the old column keeps its value";
    // The new ratio is 44 / 90 = 0.48889, rounded to 4 decimals.
    EXPECT_EQ(cellOf(set_, 0, "HP/KM", "SOYA KUSPESI"), "     0.4889");

    const SFORMULAREAD& f2 = formula(set_, 1);
    EXPECT_EQ(f2.ACFBMNAME, QStringList({"KM"})) << "the row and both of its ratio rows gone";
    // One row is left with two cells. Both are 90, the old one from the formula and the new one
    // from the reference record of SOYA KUSPESI.
    EXPECT_EQ(f2.ACFMATRIX, QList<QStringList>({{cell(90), cell(90)}}));
    EXPECT_EQ(f2.ACFBMUNIT.size(), 1);
    EXPECT_TRUE(f2.LFBMDEG);
    // The answer given for F1 is not reused: F2 has the same unknown row and asks again. The ratio
    // rows raise no questions of their own.
    EXPECT_EQ(matcher.asked.size(), 2);
}

// F1 has only known rows, so it can be dealt with before F2 raises the first question. A cancel
// there must undo F1 as well, and F3 must not ask any more.
TEST_F(SetFeedstuffAdditionTest, CancelInTheSecondFormulaPutsEverythingBack) {
    const std::vector<problemrows::Nutrient> unknown = {row(2, "KM", {90}), row(50, "PROTEIN", {10})};
    loadSet(set_, {{"F1", "10", {feed("ESKI", 20)}, {row(2, "KM", {90}), row(3, "HP", {10})}},
             {"F2", "5", {feed("ESKI", 20)}, unknown},
             {"F3", "5", {feed("ESKI", 20)}, unknown}});
    const SetState before = setState(set_);
    const auto objectsBefore = set_.AFORMULOBJ;
    matcher.answers = {cancelAnswer()};
    EXPECT_FALSE(add({1, 2}));
    EXPECT_EQ(matcher.asked.size(), 1);
    EXPECT_EQ(setState(set_), before) << "objects, flags, aggregate lists and augmented rows as before";
    // Equal contents would also pass with rebuilt copies; comparing the pointers shows that the
    // set still holds the objects it had before.
    EXPECT_EQ(set_.AFORMULOBJ, objectsBefore) << "the very objects";
    EXPECT_TRUE(newRows.isEmpty());
}

TEST_F(SetFeedstuffAdditionTest, AFormulaAtCapacityRefusesTheWholeCommand) {
    std::vector<problemrows::Feed> many;
    // F2 is filled to one below the limit, so two additions overflow it and a single one fits
    // exactly. F1 has plenty of room, which shows that one full formula stops the command for all.
    for (int k = 0; k < MAXYMCOUNT - 1; ++k) many.push_back(feed(QStringLiteral("H%1").arg(k), 300 + k));
    loadSet(set_, {{"F1", "10", {feed("ESKI", 20)}, {row(2, "KM", {90})}},
             {"F2", "5", many, {row(2, "KM", std::vector<double>(many.size(), 90))}}});
    const SetState before = setState(set_);
    EXPECT_FALSE(add({1, 2}));
    EXPECT_EQ(setState(set_), before);
    EXPECT_EQ(shownTexts(), QStringList({feedstuffCapacityMessage()}));
    EXPECT_TRUE(newRows.isEmpty());

    // The recorder keeps the refusal from the first attempt; without clearing it, the check for no
    // message after the successful add would fail.
    messages.clear();
    ASSERT_TRUE(add({1})) << "one more fits";
    EXPECT_EQ(formula(set_, 1).ACFYMGIR.size(), MAXYMCOUNT);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(SetFeedstuffAdditionTest, TheSetSolutionOfTheRowsThereBeforeOutlivesTheRebuild) {
    loadSet(set_, {{"F1", "10", {feed("ESKI", 20)}, {row(2, "KM", {90}), row(50, "PROTEIN", {10})}},
             {"F2", "5", {feed("ESKI", 20)}, {row(2, "KM", {90})}}});
    MultiMixState& s = set_;
    // A set solve wrote its results into the augmented rows only.
    s.NMBSOLVES = 1;
    // The formula objects know nothing of these results, so a rebuild from them alone would lose
    // the values; they have to be carried over from the old augmented rows.
    for (YMGIRROW& r : s.AMBYMGIR) {
        r.YMACOZUM = "    800.000";
        r.YMAZFIAT = "      1.500";
    }
    for (BMGIRROW& r : s.AMBBMGIR) r.BMACOZUM = "   7200.000";
    matcher.answers = {skipAnswer()};
    ASSERT_TRUE(add({3}));

    ASSERT_EQ(s.AMBYMNAMES, QStringList({"F1_ESKI", "F1_SOYA KUSPESI", "F2_ESKI", "F2_SOYA KUSPESI"}));
    // F2_ESKI moves from index 1 to index 2, because F1 gained a feedstuff. Its result must follow
    // the row and not the position, or the new F1_SOYA KUSPESI at index 1 would inherit it.
    for (int j : {0, 2}) {
        EXPECT_EQ(s.AMBYMGIR[j].YMACOZUM, "    800.000") << j;
        EXPECT_EQ(s.AMBYMGIR[j].YMAZFIAT, "      1.500") << j;
    }
    for (int j : {1, 3}) EXPECT_EQ(s.AMBYMGIR[j].YMACOZUM, QString(11, ' ')) << "a new feedstuff has no amount";
    // The removed PROTEIN row moves F2_KM from index 2 to index 1, so the nutrient results have to
    // follow their rows too.
    ASSERT_EQ(s.AMBBMNAMES, QStringList({"F1_KM", "F2_KM"})) << "the skipped row left F1";
    for (const BMGIRROW& r : s.AMBBMGIR) EXPECT_EQ(r.BMACOZUM, "   7200.000");
}

// ---- similar raw material ---------------------------------------------------------------------------

class SimilarRawMaterialTest : public SetFeedstuffAdditionTest {
protected:
    void SetUp() override {
        // The base fills the reference first, including KEPEK as record 12. The set loaded next
        // holds KEPEK as second feedstuff in F1 and as first in F3, so its column differs between
        // the two.
        SetFeedstuffAdditionTest::SetUp();
        // KEPEK (reference 12) in F1 with an upper limit and in a group, in F3 without either; not in F2.
        loadSet(set_, {{"F1", "10", {feed("ESKI", 20), feed("KEPEK", 12, "    20.0000")},
                  {row(1, "AGIRLIK", {1, 1}), row(2, "KM", {90, 89.5}), row(3, "HP", {10, 15}),
                   row(101, "HP/KM", {0.1111, 0.1676}), row(102, "G1_Grp", {0, 1}), row(103, "C1_Kmb", {1, 2})}},
                 {"F2", "5", {feed("ESKI", 20)}, {row(1, "AGIRLIK", {1}), row(2, "KM", {90})}},
                 {"F3", "8", {feed("KEPEK", 12), feed("ESKI", 20)},
                  {row(1, "AGIRLIK", {1, 1}), row(3, "HP", {15, 10}), row(102, "G1_Grp", {0, 1})}}});
    }
};

TEST_F(SimilarRawMaterialTest, OnlyHoldersGetItWithRaisedValuesTheirLimitAndGroups) {
    // Keeps the pointer of F2's object so that the test can later tell the same object from an
    // equal replacement.
    const auto f2 = set_.AFORMULOBJ[1];
    ASSERT_TRUE(similar(12, "KEPEK", "KEPEK B", "7.250"));

    const YMGIRROW* inF1 = feedOf(set_, 0, "KEPEK B");
    ASSERT_NE(inF1, nullptr);
    // The new code is the source's code plus 100: 12 becomes 112.
    EXPECT_EQ(inF1->YMKOD, 112);
    EXPECT_EQ(inF1->YMNAME, QString("KEPEK B").leftJustified(25));
    EXPECT_EQ(inF1->YMPRICE, "      7.250");
    EXPECT_EQ(inF1->YMULIMIT, "    20.0000") << "the source's upper limit in F1";
    // Both fields are 11 blanks each: of the source's limits only the upper one is expected to
    // come along here.
    EXPECT_EQ(inF1->YMFIX + inF1->YMLLIMIT, QString(22, ' '));
    ASSERT_NE(feedOf(set_, 2, "KEPEK B"), nullptr);
    EXPECT_EQ(feedOf(set_, 2, "KEPEK B")->YMULIMIT, QString(11, ' ')) << "F3 has no upper limit for the source";
    EXPECT_EQ(set_.AFORMULOBJ[1], f2) << "F2 does not hold the source: untouched";

    struct Cell {
        int formula;
        const char* row;
        QString expected;
    } cells[] = {
        {0, "AGIRLIK", cell(1)},          // copied, not raised
        {0, "KM", "    89.5010"},         // reference 89.5 + 0.001
        {0, "HP", "    15.0010"},
        {0, "HP/KM", "     0.1676"},      // from the new column's cells
        {0, "G1_Grp", "     1.0000"},     // the source is a member in F1
        {0, "C1_Kmb", kZero},
        {2, "AGIRLIK", cell(1)},
        {2, "HP", "    15.0010"},
        {2, "G1_Grp", kZero},             // not in F3
    };
    // The HP/KM cell is worked out from the raised values, 15.001 / 89.501 = 0.16761, which still
    // shows as 0.1676 at 4 decimals.
    for (const Cell& c : cells)
        EXPECT_EQ(cellOf(set_, c.formula, c.row, "KEPEK B"), c.expected) << "F" << c.formula + 1 << " " << c.row;

    ASSERT_EQ(newRows.size(), 1);
    EXPECT_EQ(newRows[0].YMKOD, 112);
    EXPECT_EQ(newRows[0].YMULIMIT, QString(11, ' ')) << "the window's limits are tons over the set";
    EXPECT_EQ(set_.ATUMYMNAMES.last(), "KEPEK B");

    // A similar one of the similar one: 212; no reference record 112, so every raised cell is 0.001.
    ASSERT_TRUE(similar(112, "KEPEK B", "KEPEK C", "7"));
    ASSERT_NE(feedOf(set_, 0, "KEPEK C"), nullptr);
    EXPECT_EQ(feedOf(set_, 0, "KEPEK C")->YMKOD, 212);
    EXPECT_EQ(feedOf(set_, 0, "KEPEK C")->YMULIMIT, "    20.0000");
    // Record 112 does not exist, so the raise starts from zero and not from the 15.0010 that KEPEK
    // B has in the formula. The weight, the upper limit and the group membership do come from
    // KEPEK B.
    EXPECT_EQ(cellOf(set_, 0, "HP", "KEPEK C"), "     0.0010");
    EXPECT_EQ(cellOf(set_, 0, "AGIRLIK", "KEPEK C"), cell(1));
    EXPECT_EQ(cellOf(set_, 0, "G1_Grp", "KEPEK C"), "     1.0000");
    EXPECT_EQ(set_.AMBYMNAMES.filter("KEPEK C").size(), 2) << "F1 and F3 in the augmented problem";
}

TEST_F(SimilarRawMaterialTest, RefusedCodesAndNamesChangeNothing) {
    struct Case {
        SimilarRawMaterial similar;
        QString message;
    } cases[] = {
        {{12, "KEPEK", "KEPEK B", "7"}, QString()},
        {{20, "ESKI", "ESKI B", "7"}, similarCodeTakenText(120, "ESKI")},  // F2's feedstuff has 120
        {{900, "ESKI", "ESKI B", "7"}, similarCodeTooLargeText(1000)},
        {{12, "KEPEK", "ESKI", "7"}, similarNameTakenText("ESKI")},
    };
    // This makes 120, the code derived from source code 20, already taken, and by a formula other
    // than F1. The snapshot is taken afterwards, so it includes this preparation.
    set_.AFORMULOBJ[1]->ACFYMGIR[0].YMKOD = 120;
    set_.AFORMULOBJ[1]->ACFYMGIR[0].YMNAME = QString("ESKI").leftJustified(25);
    const SetState before = setState(set_);
    for (const Case& c : cases) {
        messages.clear();
        // Only the check runs here, not the creation, so even the allowed first case must leave
        // the set as it was. The codes tried are 12 + 100 = 112, 20 + 100 = 120 and 900 + 100 =
        // 1000; the last case has a free code but a name in use.
        const bool allowed = similarRawMaterialAllowed(set_, nullptr, c.similar);
        EXPECT_EQ(allowed, c.message.isEmpty()) << c.similar.name.toStdString();
        EXPECT_EQ(shownTexts(), c.message.isEmpty() ? QStringList() : QStringList({c.message}));
    }
    EXPECT_EQ(setState(set_), before);
}

TEST_F(SimilarRawMaterialTest, NoHolderChangesNoFormula) {
    const auto objects = set_.AFORMULOBJ;
    // Record 5 exists in the reference, but no formula of the set holds YEM5. The command still
    // reports success, so a true result does not mean that a formula was changed.
    ASSERT_TRUE(similar(5, "YEM5", "YEM5 B", "7"));
    EXPECT_EQ(set_.AFORMULOBJ, objects);
    EXPECT_FALSE(set_.LFORMULDEG);
    EXPECT_TRUE(newRows.isEmpty());
}

// The dialog normalises the price on its own: a comma becomes a point, and the result has 3
// decimals. Further digits are cut and not rounded, so 12.3456 gives 12.345.
TEST(MultiMixSimilarFeedstuffDialog, PriceConfirmedWhileTypedIsNormalised) {
    struct Case {
        const char* typed;
        const char* price;  // empty: refused
    } cases[] = {{"7,25", "7.250"}, {"abc", ""}, {"12.3456", "12.345"}};
    for (const Case& c : cases) {
        BEN_HM_DLG d(nullptr, {12, QStringLiteral("KEPEK")});
        d.show();
        // The focus checks below need an active window, so the dialog is activated before anything
        // is typed.
        QApplication::setActiveWindow(&d);
        QTest::keyClicks(d.SLE_BYM_ADI(), QStringLiteral("KEPEK B"));
        d.SLE_BYMFIATI()->setFocus();
        QTest::keyClicks(d.SLE_BYMFIATI(), QString::fromUtf8(c.typed));
        // Tamam's operation while the price field still has the focus (no focus change in between).
        QMetaObject::invokeMethod(&d, "PB_TAMAM");
        // An empty expected price marks an input that must be refused.
        if (*c.price) {
            EXPECT_EQ(d.result(), 1) << c.typed;
            EXPECT_EQ(d.SBYMFIYATI, QString::fromUtf8(c.price)) << c.typed;
        } else {
            // After a refusal the dialog stays open with no price stored and the focus in the
            // price field, ready for a correction.
            EXPECT_TRUE(d.isVisible()) << c.typed;
            EXPECT_TRUE(d.SBYMFIYATI.isEmpty());
            EXPECT_TRUE(d.SLE_BYMFIATI()->hasFocus());
        }
    }
}

}  // namespace

}  // namespace set_feedstuff_addition_test
}  // namespace
