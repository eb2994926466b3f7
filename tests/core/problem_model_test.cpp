// Problem model: reset on close, data check, derived codes, lookups, stock and saved-solution flags,
// feedstuff capacity, report parameter texts, and the services that change rows and load decimals.
#include <gtest/gtest.h>

#include "core/problem/model_services.h"
#include "core/problem/problem_model.h"
#include "core/problem/problem_on_save.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "platform/dbf/dbf_table.h"
#include "tests/common/problem_builder.h"
#include "tests/common/test_support.h"

#include <functional>

namespace {
namespace problem_model_test {

namespace {

// Exercises the single shared model returned by problemModel(), together with the functions that
// reset, check, search, compare and change it. Each fixture resets that model before and after a
// test, since whatever one test leaves there would be seen by the next. A test fills the model
// through the builder or the row services, alters members directly, calls the function under test
// and reads the result back from the same object. Much of the checking concerns parallel lists:
// rows, names, units, stock flags and matrix cells must keep the same order and length. The ratio
// tests at the end work on plain arguments and need no fixture.
class ProblemModelTest : public ::testing::Test {
protected:
    void SetUp() override { resetProblemModel(); }
    void TearDown() override { resetProblemModel(); }

    // A problem with feedstuffs "A", "B", ... and nutrient rows given by name, every cell "1.0000".
    static void loadProblem(const QStringList& feedstuffs, const QStringList& nutrients)
    {
        // The builder fills the shared model, which is why nothing is returned here. Each nutrient
        // row gets as many cells as there are feedstuffs, so three feedstuffs and two nutrients
        // give two matrix rows of three cells.
        testsupport::ProblemBuilder problem;
        for (const QString& name : feedstuffs) problem.feedstuff(1, name);
        for (const QString& name : nutrients)
            problem.nutrient(3, name, QStringLiteral("%"), QStringList(feedstuffs.size(), QStringLiteral("     1.0000")));
    }

    // Every member of the model away from its program-start value.
    static void fillEverything()
    {
        // The problem is loaded first and the other members are set on top of it. A member left at
        // its start value here would pass the reset tests without proving that it was reset, so a
        // new member needs a line here as well.
        loadProblem({"Arpa", "Mısır"}, {"AGIRLIK", "KM", "HP"});
        ProblemModel& m = problemModel();
        m.AYMSTOKVIEW = {false, true};
        m.ABMDESC = {{5, QStringLiteral("HP"), 2}};
        m.APARMS = defaultParameters();
        m.AYMSOL = {{QStringLiteral("     60.000"), B11()}};
        m.ABMSOL = {{QStringLiteral("    16.0000"), QStringLiteral("     0.0000")}};
        m.AOZET = {{QStringLiteral("title"), QStringLiteral("header")}};
        m.NCOST = 12.5;
        m.NPREVCOST = 13.0;
        m.NSAVEDCOST = 11.0;
        m.NSOLVES = 3;
        m.COPTIMUM = QStringLiteral("E");
        m.NEKBMKOD = 104;
        m.ACONVNAMES = {QStringLiteral("ME_KA")};
        m.LYMDEG = m.LYMSTOKDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = m.LDATACHANGED = true;
        m.LYMSOLPENDING = m.LBMSOLPENDING = m.LYMSAVEDSOL = m.LBMSAVEDSOL = m.LDATAOK = true;
    }
};

TEST_F(ProblemModelTest, ResetOnCloseClearsTheProblemAndKeepsWhatOutlivesIt)
{
    fillEverything();
    // This has to be a copy: resetOnClose changes the shared object, and a reference would compare
    // the reset model with itself.
    const ProblemModel before = problemModel();
    resetOnClose(problemModel());
    const ProblemModel& m = problemModel();

    // Pointers to members let one loop check all the flags and name the one that fails.
    // fillEverything set each of them to true, so an expected false proves that the reset cleared
    // it, and LDATACHANGED is the one expected to survive.
    struct Flag { const char* name; bool ProblemModel::*member; bool after; };
    const Flag flags[] = {
        {"LYMDEG", &ProblemModel::LYMDEG, false},
        {"LYMSTOKDEG", &ProblemModel::LYMSTOKDEG, false},
        {"LBMDEG", &ProblemModel::LBMDEG, false},
        {"LMATDEG", &ProblemModel::LMATDEG, false},
        {"LPARMCHANGED", &ProblemModel::LPARMCHANGED, false},
        {"LYMSOLPENDING", &ProblemModel::LYMSOLPENDING, false},
        {"LBMSOLPENDING", &ProblemModel::LBMSOLPENDING, false},
        {"LYMSAVEDSOL", &ProblemModel::LYMSAVEDSOL, false},
        {"LBMSAVEDSOL", &ProblemModel::LBMSAVEDSOL, false},
        {"LDATAOK", &ProblemModel::LDATAOK, false},
        {"LDATACHANGED", &ProblemModel::LDATACHANGED, true},
    };
    for (const Flag& f : flags)
        EXPECT_EQ(m.*(f.member), f.after) << f.name;

    EXPECT_TRUE(m.APARMS.isEmpty());
    EXPECT_TRUE(m.AYMGIR.isEmpty());
    EXPECT_TRUE(m.ABMGIR.isEmpty());
    EXPECT_TRUE(m.AMATRIS.isEmpty());
    EXPECT_TRUE(m.AYMNAMES.isEmpty());
    EXPECT_TRUE(m.ABMNAMES.isEmpty());
    EXPECT_TRUE(m.ABMUNITS.isEmpty());
    EXPECT_TRUE(m.AYMSTOK.isEmpty());
    EXPECT_TRUE(m.COPTIMUM.isEmpty());
    EXPECT_EQ(m.NCOST, 0.0);
    EXPECT_EQ(m.NPREVCOST, 0.0);
    EXPECT_EQ(m.NSAVEDCOST, 0.0);
    EXPECT_EQ(m.NSOLVES, 0);

    // Kept: they belong to the run, not to the problem.
    EXPECT_EQ(m.NEKBMKOD, before.NEKBMKOD);
    EXPECT_EQ(m.ACONVNAMES, before.ACONVNAMES);
    EXPECT_EQ(m.AYMSOL, before.AYMSOL);
    EXPECT_EQ(m.ABMSOL, before.ABMSOL);
    EXPECT_EQ(m.AYMSTOKVIEW, before.AYMSTOKVIEW);
    EXPECT_EQ(m.AOZET, before.AOZET);
    EXPECT_EQ(m.ABMDESC, before.ABMDESC);
}

TEST_F(ProblemModelTest, ResetForTestsReturnsToProgramStart)
{
    // The members checked below are mainly those that resetOnClose keeps. Here they must go as
    // well: the counter falls from 104 to 0 and the saved lists become empty.
    fillEverything();
    resetProblemModel();
    const ProblemModel& m = problemModel();
    EXPECT_FALSE(m.LDATACHANGED);
    EXPECT_EQ(m.NEKBMKOD, 0);
    EXPECT_TRUE(m.ABMDESC.isEmpty());
    EXPECT_TRUE(m.AYMSOL.isEmpty());
    EXPECT_TRUE(m.AOZET.isEmpty());
    EXPECT_EQ(m.ODATAFILE, nullptr);
}

TEST_F(ProblemModelTest, DataCheckWithAFileOpenAndResetWithout)
{
    struct Case { const char* what; QStringList feedstuffs; QStringList nutrients; bool dataOk; };
    // The data are good enough only with at least two nutrient rows and at least two cells in a
    // row. The cases with one cell and with one row each miss just one of the two conditions.
    const Case cases[] = {
        {"empty problem", {}, {}, false},
        {"feedstuffs without nutrient rows", {"A", "B", "C"}, {}, false},
        {"two rows of one cell", {"A"}, {"AGIRLIK", "KM"}, false},
        {"one row of two cells", {"A", "B"}, {"AGIRLIK"}, false},
        {"two rows of two cells", {"A", "B"}, {"AGIRLIK", "KM"}, true},
        {"three rows of three cells", {"A", "B", "C"}, {"AGIRLIK", "KM", "HP"}, true},
    };
    for (const Case& c : cases) {
        resetProblemModel();
        loadProblem(c.feedstuffs, c.nutrients);
        // Starting from the opposite of the expected value forces the refresh to write the flag,
        // whichever way the case goes. A refresh that left it alone would fail every case.
        problemModel().LDATAOK = !c.dataOk;
        refreshModelState(problemModel(), true);
        EXPECT_EQ(problemModel().LDATAOK, c.dataOk) << c.what;
        EXPECT_EQ(problemModel().AYMGIR.size(), c.feedstuffs.size()) << c.what << ": an open file keeps its problem";
    }

    // The model still holds the three by three problem of the last case, so the refresh without an
    // open file has a matrix and a true LDATAOK to clear.
    problemModel().LYMDEG = true;
    problemModel().LDATACHANGED = true;
    refreshModelState(problemModel(), false);
    EXPECT_FALSE(problemModel().LDATAOK);
    EXPECT_FALSE(problemModel().LYMDEG);
    EXPECT_TRUE(problemModel().AMATRIS.isEmpty());
    EXPECT_TRUE(problemModel().LDATACHANGED) << "closing leaves LDATACHANGED as it was";
}

TEST_F(ProblemModelTest, DerivedCodesCountFrom101AndStayWithinThreeDigits)
{
    ProblemModel& m = problemModel();
    // NEKBMKOD holds the last code handed out, and each call both returns the next code and stores
    // it as the new counter.
    EXPECT_EQ(nextDerivedCode(problemModel()), 101) << "a counter of 0 counts as 100";
    EXPECT_EQ(m.NEKBMKOD, 101);

    // A row read with the stored code 105 raises the counter; the next derived row gets 106.
    m.NEKBMKOD = 105;
    EXPECT_EQ(nextDerivedCode(problemModel()), 106);
    EXPECT_EQ(nextDerivedCode(problemModel()), 107);

    // 999 is the largest code that fits the three digits of the BMKOD field, so this is the last
    // one reached by counting.
    m.NEKBMKOD = 998;
    EXPECT_EQ(nextDerivedCode(problemModel()), 999);

    // At the top of the field the lowest code no row uses is handed out again.
    m.ABMGIR = {BMGIRROW::blank(101, "A/B"), BMGIRROW::blank(102, "X_Grp"), BMGIRROW::blank(104, "Y_Kmb")};
    // Codes 101, 102 and 104 are taken, so the search from 101 upwards finds the gap at 103.
    EXPECT_EQ(nextDerivedCode(problemModel()), 103);
    // The counter stays at 999, so the next call searches for a gap again instead of counting on
    // from 103.
    EXPECT_EQ(m.NEKBMKOD, 999);
    m.ABMGIR.append(BMGIRROW::blank(103, "Z_Grp"));
    // With 103 now in use, 101 to 104 are all taken and 105 is the lowest free code. The search
    // looks at the rows present, so a code becomes taken only once its row is in ABMGIR.
    EXPECT_EQ(nextDerivedCode(problemModel()), 105);

    m.ABMGIR.clear();
    // Fills all 899 codes from 101 to 999. The result 0 is no derived code and tells the caller
    // that no row can be added.
    for (int code = 101; code <= 999; ++code)
        m.ABMGIR.append(BMGIRROW::blank(code, QStringLiteral("R%1_Grp").arg(code)));
    EXPECT_EQ(nextDerivedCode(problemModel()), 0) << "no free code left";
}

TEST_F(ProblemModelTest, LookupsCompareTrimmedNamesExactlyAndTakeTheFirstMatch)
{
    // "Arpa" and "KM" each occur twice, so the expected indexes 0 and 1 show that the search stops
    // at the earlier row.
    loadProblem({"Arpa", "Mısır", "Arpa"}, {"AGIRLIK", "KM", "HP", "KM"});
    // Blanks around the stored name must not prevent a match, just as blanks around the name asked
    // for must not.
    problemModel().AYMGIR[1].YMNAME = QStringLiteral("  Mısır                  ");
    struct Case { QString name; int feedstuff; int nutrient; };
    // Each name is looked up in both tables, and -1 means not found. Case counts, so "km" and
    // "MISIR" miss, a part such as "Arp" is not enough, and an empty name matches no row.
    const Case cases[] = {
        {"Arpa", 0, -1},   {"  Arpa  ", 0, -1}, {"Mısır", 1, -1},  {"MISIR", -1, -1},
        {"KM", -1, 1},     {"km", -1, -1},      {"AGIRLIK ", -1, 0}, {"Ağırlık", -1, -1},
        {"", -1, -1},      {"Arp", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(feedstuffIndex(problemModel(), c.name), c.feedstuff) << c.name.toStdString();
        EXPECT_EQ(nutrientIndex(problemModel(), c.name), c.nutrient) << c.name.toStdString();
    }
}

TEST_F(ProblemModelTest, RowNameKinds)
{
    struct Case { const char* name; bool reserved, ratio, group, combination; };
    // A slash makes a ratio row, the ending _Grp a group row and the ending _Kmb a combination
    // row. "_Grpx" shows that the ending must close the name, and "KMO" that a reserved name must
    // match whole.
    const Case cases[] = {
        {"AGIRLIK", true, false, false, false},   {" KM ", true, false, false, false},
        {"KMO", false, false, false, false},      {"ME_KA/HP", false, true, false, false},
        {"Tahil_Grp", false, false, true, false}, {"Arpa-Misir_Kmb", false, false, false, true},
        {"_Grpx", false, false, false, false},    {"HP", false, false, false, false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(isReservedRowName(name), c.reserved) << c.name;
        EXPECT_EQ(isRatioRowName(name), c.ratio) << c.name;
        EXPECT_EQ(isGroupRowName(name), c.group) << c.name;
        EXPECT_EQ(isCombinationRowName(name), c.combination) << c.name;
        // A derived row is one of the three computed kinds. Reserved rows such as "AGIRLIK" are
        // not among them.
        EXPECT_EQ(isDerivedRowName(name), c.ratio || c.group || c.combination) << c.name;
    }
}

TEST_F(ProblemModelTest, StockFlagsAreCompletedOnlyWhenMissing)
{
    loadProblem({"A", "B", "C"}, {});
    // An empty list does not match the three feedstuffs, so STOKARRAY has to supply one true flag
    // for each.
    problemModel().AYMSTOK.clear();
    STOKARRAY(problemModel());
    EXPECT_EQ(problemModel().AYMSTOK, QList<bool>({true, true, true}));

    // A list that already has one flag per feedstuff must come through untouched, or the false for
    // the second feedstuff would be lost.
    problemModel().AYMSTOK = {true, false, true};
    STOKARRAY(problemModel());
    EXPECT_EQ(problemModel().AYMSTOK, QList<bool>({true, false, true}));
}

TEST_F(ProblemModelTest, SavedSolutionFlagsFollowTheSavedColumns)
{
    struct Case { const char* what; QString ymSaved; QString bmSaved; bool ym, bm; };
    // B11() and an empty text both count as nothing saved. A value with a leading mark, such as
    // "*40.000", counts as saved.
    const Case cases[] = {
        {"nothing saved", B11(), B11(), false, false},
        {"empty texts", QString(), QString(), false, false},
        {"feedstuff saved", QStringLiteral("     40.000"), B11(), true, false},
        {"nutrient saved", B11(), QStringLiteral("    16.0000"), false, true},
        {"both saved, marked", QStringLiteral("    *40.000"), QStringLiteral("   *16.0000"), true, true},
    };
    for (const Case& c : cases) {
        resetProblemModel();
        loadProblem({"A", "B"}, {"AGIRLIK", "KM"});
        // Only the second row gets the saved text, so the check has to look beyond the first row,
        // and one filled row is enough to set the flag. The feedstuff and nutrient flags are
        // decided independently.
        problemModel().AYMGIR[1].YMKCOZUM = c.ymSaved;
        problemModel().ABMGIR[1].BMKCOZUM = c.bmSaved;
        KAYITLICOZUM(problemModel());
        EXPECT_EQ(problemModel().LYMSAVEDSOL, c.ym) << c.what;
        EXPECT_EQ(problemModel().LBMSAVEDSOL, c.bm) << c.what;
    }
}

// What a save writes, decided by one comparison with what the file holds, taken as it was read: every
// value compared as a number (written otherwise, typed back: nothing to write), each other change writes
// its group; a solution that differs is written whole (shares, levels and cost together), except that of
// a run without an optimum of the file's own data; a group the read changed is written until saved.
TEST_F(ProblemModelTest, WhatASaveWritesIsDecidedByTheFile)
{
    using Change = std::function<void(ProblemModel&)>;
    // A solution touches three groups: the shares go with the feedstuffs, the levels with the
    // nutrients and the cost with the parameters.
    const QString solutionGroups = QStringLiteral("ym bm parm");
    const struct {
        const char* what;
        Change change;
        QString groups;  // the groups to write: ym stok bm mat parm
        // Defaulted so that cases can leave it out. Only the last case sets it, with no change to
        // the model, to show that a change made while reading is reason enough to write.
        bool readChangedNutrients = false;
    } cases[] = {
        {"as read", [](ProblemModel&) {}, {}},
        {"a limit written otherwise", [](ProblemModel& m) { m.AYMGIR[1].YMPRICE = QStringLiteral("     48.000"); }, {}},
        {"a price", [](ProblemModel& m) { m.AYMGIR[1].YMPRICE = QStringLiteral("     20.000"); }, QStringLiteral("ym")},
        {"a stock flag", [](ProblemModel& m) { m.AYMSTOK[0] = false; }, QStringLiteral("stok")},
        {"a nutrient limit", [](ProblemModel& m) { m.ABMGIR[2].BMLLIMIT = QStringLiteral("    99.0000"); }, QStringLiteral("bm")},
        {"a matrix cell", [](ProblemModel& m) { m.AMATRIS[2][1] = QStringLiteral("     2.0000"); }, QStringLiteral("mat")},
        {"a matrix cell written otherwise", [](ProblemModel& m) { m.AMATRIS[2][1] = QStringLiteral("1"); }, {}},
        {"a report parameter", [](ProblemModel& m) { m.APARMS[4] = QStringLiteral("Yem A.Ş."); }, QStringLiteral("parm")},
        {"a report parameter blank in another form", [](ProblemModel& m) { m.APARMS[5] = QString(); }, {}},
        {"a feedstuff row less, its saved share with it", [](ProblemModel& m) { m.AYMGIR.removeLast(); },
         QStringLiteral("ym stok bm parm")},
        {"the file's solution found", [](ProblemModel& m) {
             // The run gives 40, 60 and cost 15, the values the file holds. "40.00" against
             // "40.000" differs in writing only, so nothing is left to save.
             m.NSOLVES = 1;
             m.COPTIMUM = QStringLiteral("E");
             m.AYMGIR[0].YMACOZUM = QStringLiteral("     40.00");
             m.AYMGIR[1].YMACOZUM = QStringLiteral("     60.000");
             m.NCOST = 15.0;
         }, {}},
        {"another solution, only its shares differing", [](ProblemModel& m) {
             // The shares 30 and 70 differ from the file's 40 and 60 while the cost stays at 15,
             // so the shares alone must be enough to make the solution count as new.
             m.NSOLVES = 1;
             m.COPTIMUM = QStringLiteral("E");
             m.AYMGIR[0].YMACOZUM = QStringLiteral("     30.000");
             m.AYMGIR[1].YMACOZUM = QStringLiteral("     70.000");
             m.NCOST = 15.0;
         }, solutionGroups},
        {"another cost only", [](ProblemModel& m) {
             // Here the shares equal the file's and only the cost differs, 16 against 15. All
             // three groups are still expected, because a solution is not written in parts.
             m.NSOLVES = 1;
             m.COPTIMUM = QStringLiteral("E");
             m.AYMGIR[0].YMACOZUM = QStringLiteral("     40.000");
             m.AYMGIR[1].YMACOZUM = QStringLiteral("     60.000");
             m.NCOST = 16.0;
         }, solutionGroups},
        {"a run without an optimum", [](ProblemModel& m) {
             // COPTIMUM "H" marks the run as one without an optimum. The problem data are still
             // those of the file, so the differing share and cost are not worth a save.
             m.NSOLVES = 1;
             m.COPTIMUM = QStringLiteral("H");
             m.AYMGIR[0].YMACOZUM = QStringLiteral("    *30.000");
             m.NCOST = 21.458;
         }, {}},
        {"a run without an optimum beside a changed price: the run whole with it", [](ProblemModel& m) {
             // The same run as in the case before, but the price goes from 48 to 20. The result no
             // longer belongs to the file's data, so it is written together with the price,
             // nutrients and parameters included.
             m.NSOLVES = 1;
             m.COPTIMUM = QStringLiteral("H");
             m.AYMGIR[0].YMACOZUM = QStringLiteral("    *30.000");
             m.NCOST = 21.458;
             m.AYMGIR[1].YMPRICE = QStringLiteral("     20.000");
         }, solutionGroups},
        {"a run without an optimum beside a changed limit: the run whole with it", [](ProblemModel& m) {
             // The changed limit sits in the nutrient group this time, 99 against 20.5. The
             // outcome must not depend on which table holds the changed value.
             m.NSOLVES = 1;
             m.COPTIMUM = QStringLiteral("H");
             m.AYMGIR[0].YMACOZUM = QStringLiteral("    *30.000");
             m.NCOST = 21.458;
             m.ABMGIR[2].BMLLIMIT = QStringLiteral("    99.0000");
         }, solutionGroups},
        {"a group the read changed", [](ProblemModel&) {}, QStringLiteral("bm"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        loadProblem({"A", "B"}, {"AGIRLIK", "KM", "HP"});
        ProblemModel& m = problemModel();
        // Written with four decimals, so that the case setting "48.000" is the same number in
        // another form.
        m.AYMGIR[1].YMPRICE = QStringLiteral("    48.0000");
        m.AYMGIR[0].YMKCOZUM = QStringLiteral("     40.000");
        m.AYMGIR[1].YMKCOZUM = QStringLiteral("     60.000");
        m.ABMGIR[2].BMLLIMIT = QStringLiteral("    20.5000");
        m.APARMS = defaultParameters();
        // The eighth parameter holds the saved cost. The solution cases compare NCOST with this
        // 15.
        m.APARMS[7] = QStringLiteral("     15.000");
        // The stock flags are completed before the file's state is taken, so both sides of the
        // comparison start with one flag per feedstuff.
        STOKARRAY(m);
        // This records what the file holds and has to come before the change. Taken afterwards it
        // would already contain the change, and no case would find a difference.
        ProblemOnSave file = problemOnSave(m);
        file.differs.bm = c.readChangedNutrients;
        c.change(m);
        // The change flags play no part: every one set, and none.
        for (const bool flagged : {false, true}) {
            // restore puts the same value into the model's change flags, so each case runs once
            // with none set and once with all set and must give the same groups both times.
            SaveFlags{flagged, flagged, flagged, flagged, flagged}.restore(m);
            const SaveFlags g = groupsToWrite(m, file);
            QStringList groups;
            // The pairs are walked in a fixed order, so the group names in a case must be listed
            // as ym, stok, bm, mat, parm.
            for (const auto& [set, name] : {std::pair{g.ym, "ym"}, {g.stok, "stok"}, {g.bm, "bm"}, {g.mat, "mat"}, {g.parm, "parm"}})
                if (set) groups.append(QLatin1String(name));
            const QString expected = c.groups.isEmpty() ? QString() : c.groups;
            EXPECT_EQ(groups.join(QLatin1Char(' ')), expected);
            // The two functions must agree: the model holds what the file holds exactly when there
            // is no group to write.
            EXPECT_EQ(holdsWhatFileHolds(m, file), c.groups.isEmpty());
        }
    }
}

TEST_F(ProblemModelTest, FeedstuffCapacityRefusesThe108th)
{
    testsupport::RecordedMessages messages;
    struct Case { int present; int adding; bool fits; };
    // The sum decides: 106 + 1 = 107 still fits, while 100 + 8 = 108 does not. Adding none to a
    // full table is accepted.
    const Case cases[] = {{0, 107, true}, {106, 1, true}, {107, 1, false}, {100, 8, false}, {107, 0, true}, {0, 108, false}};
    for (const Case& c : cases) {
        resetProblemModel();
        QStringList names;
        for (int i = 0; i < c.present; ++i)
            names.append(QStringLiteral("Y%1").arg(i));
        loadProblem(names, {});
        // The recorder lives through the whole loop, so it is emptied for each case and the count
        // below covers this one call.
        messages.clear();
        EXPECT_EQ(feedstuffCapacityCheck(problemModel(), c.adding), c.fits) << c.present << " + " << c.adding;
        // A refusal shows exactly one message and an accepted count shows none. The assertion also
        // guards the access to shown[0] below.
        ASSERT_EQ(messages.shown.size(), c.fits ? 0 : 1) << c.present << " + " << c.adding;
        if (!c.fits) {
            EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
            EXPECT_EQ(messages.shown[0].text, feedstuffCapacityMessage());
            EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("107")));
        }
    }
}

TEST_F(ProblemModelTest, ReportParametersRefuseCommasAndCompleteShortLists)
{
    ProblemModel& m = problemModel();
    // Four entries where eight are expected, as left by a short stored text. Setting one parameter
    // has to complete the list first.
    m.APARMS = {QStringLiteral("K"), QStringLiteral("500.00"), QStringLiteral("TL"), QStringLiteral("Ton")};
    // Parameters are numbered from 1, so number 5 lands in APARMS[4].
    EXPECT_TRUE(setReportParameter(problemModel(), 5, QStringLiteral("Yem A.Ş.")));
    // The entries after the new one are filled with blanks of their own kind: 40 characters for
    // the sixth and seventh, B11() for the eighth.
    const QStringList expected = {QStringLiteral("K"),     QStringLiteral("500.00"), QStringLiteral("TL"),
                                  QStringLiteral("Ton"),   QStringLiteral("Yem A.Ş."), blankText(40),
                                  blankText(40),           B11()};
    EXPECT_EQ(m.APARMS, expected);
    EXPECT_FALSE(m.LPARMCHANGED) << "the dialog sets the flag, not the setter";

    // The parameters are stored as one text separated by commas. A comma inside an entry would
    // split it on reading and push the later entries one place on.
    const QString bad[] = {QStringLiteral("Yem, Un ve Gıda"), QStringLiteral(","), QStringLiteral("1,000.00")};
    for (const QString& text : bad) {
        EXPECT_FALSE(isValidParameterText(text));
        EXPECT_FALSE(setReportParameter(problemModel(), 6, text)) << text.toStdString();
    }
    EXPECT_EQ(m.APARMS, expected) << "a refused text changes nothing";
    // 0 and 9 lie just outside the valid numbers 1 to 8. They are refused without touching the
    // list.
    EXPECT_FALSE(setReportParameter(problemModel(), 0, QStringLiteral("x")));
    EXPECT_FALSE(setReportParameter(problemModel(), 9, QStringLiteral("x")));
    EXPECT_EQ(m.APARMS, expected);
}

TEST_F(ProblemModelTest, RowElementsByPosition)
{
    // Every text element reads back from its own slot, and the names follow the grid's column order.
    YMGIRROW ym;
    // Starts at 2 because element 1 is the numeric code, set separately below. Each element gets
    // its own text, so two elements sharing a slot would show up when they are read back.
    for (int e = 2; e <= YMGIRROW::ELEMENTS; ++e)
        ym.setText(e, QStringLiteral("ym%1").arg(e));
    // The code is given as padded text and stored as a number, so "  7" becomes 7.
    ym.setText(1, QStringLiteral("  7"));
    EXPECT_EQ(ym.YMKOD, 7);
    // Reading back by number alone would also pass if two members were swapped, so named members
    // are checked at positions 3 and 11.
    EXPECT_EQ(ym.YMPRICE, QStringLiteral("ym3"));
    EXPECT_EQ(ym.YMKCOZUM, QStringLiteral("ym11"));
    for (int e = 2; e <= YMGIRROW::ELEMENTS; ++e)
        EXPECT_EQ(ym.text(e), QStringLiteral("ym%1").arg(e));
    EXPECT_EQ(YMGIRROW::elementName(1), QStringLiteral("YMKOD"));
    EXPECT_EQ(YMGIRROW::elementName(7), QStringLiteral("YMACOZUM"));
    EXPECT_EQ(YMGIRROW::elementName(12), QStringLiteral("YMKCFARKI"));
    // A feedstuff row has 12 elements. A number past the end gives an empty name.
    EXPECT_TRUE(YMGIRROW::elementName(13).isEmpty());

    BMGIRROW bm;
    for (int e = 2; e <= BMGIRROW::ELEMENTS; ++e)
        bm.setText(e, QStringLiteral("bm%1").arg(e));
    // A nutrient row has its unit at position 3, so what follows is not at the same number as in a
    // feedstuff row: the saved solution is element 12 here and element 11 there.
    EXPECT_EQ(bm.BMUNIT, QStringLiteral("bm3"));
    EXPECT_EQ(bm.BMKMYYUZ, QStringLiteral("bm9"));
    EXPECT_EQ(bm.BMKCOZUM, QStringLiteral("bm12"));
    for (int e = 2; e <= BMGIRROW::ELEMENTS; ++e)
        EXPECT_EQ(bm.text(e), QStringLiteral("bm%1").arg(e));
    EXPECT_EQ(BMGIRROW::elementName(8), QStringLiteral("BMSPRICE"));
    EXPECT_EQ(BMGIRROW::elementName(13), QStringLiteral("BMKCFARKI"));

    const BMGIRROW fresh = BMGIRROW::blank(2, QStringLiteral("KM"), QStringLiteral("%"));
    // A new row is padded to the widths of its columns: 2 + 23 = 25 for the name and 1 + 10 = 11
    // for the unit.
    EXPECT_EQ(fresh.BMNAME, QStringLiteral("KM") + blankText(23));
    EXPECT_EQ(fresh.BMUNIT, QStringLiteral("%") + blankText(10));
    EXPECT_EQ(fresh.BMKCFARKI, B11());
}

TEST_F(ProblemModelTest, AlignmentCheckFindsBrokenParallelLists)
{
    struct Case { const char* what; std::function<void(ProblemModel&)> breakIt; };
    // Each case breaks a single rule. The matrix row that is too many has the right two cells, so
    // only the number of rows can give it away, and the row that is short leaves the number of
    // rows right.
    const Case cases[] = {
        {"name list short", [](ProblemModel& m) { m.AYMNAMES.removeLast(); }},
        {"stock list long", [](ProblemModel& m) { m.AYMSTOK.append(true); }},
        {"name differs", [](ProblemModel& m) { m.AYMGIR[0].YMNAME = QStringLiteral("Buğday"); }},
        {"unit differs", [](ProblemModel& m) { m.ABMUNITS[1] = QStringLiteral("g/Kg"); }},
        {"matrix row short", [](ProblemModel& m) { m.AMATRIS[2].removeLast(); }},
        {"matrix has a row too many", [](ProblemModel& m) { m.AMATRIS.append(QStringList(2)); }},
    };
    for (const Case& c : cases) {
        resetProblemModel();
        loadProblem({"A", "B"}, {"AGIRLIK", "KM", "HP"});
        // The lists must be aligned before the break, otherwise the failure expected below could
        // come from the loading. The reason argument is optional and left out here.
        ASSERT_TRUE(modelListsAligned(problemModel()));
        c.breakIt(problemModel());
        QString why;
        EXPECT_FALSE(modelListsAligned(problemModel(), &why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
    }
}

}  // namespace

// --- Model services --------------------------------------------------------------------------------


namespace {

// Uses the same reset as the other fixture but has no loading helper, because the tests build
// their problems through the services they check.
class ProblemModelServicesTest : public ::testing::Test {
protected:
    void SetUp() override { resetProblemModel(); }
    void TearDown() override { resetProblemModel(); }
};

TEST_F(ProblemModelServicesTest, FeedstuffRowsComeAndGoWithTheirColumns)
{
    testsupport::RecordedMessages messages;
    // The rows are added while there are no feedstuffs, so they have no cells yet. Each feedstuff
    // appended later adds one cell to every row.
    appendNutrientRow(problemModel(), BMGIRROW::blank(1, "AGIRLIK", "Kg/Kg"), {});
    appendNutrientRow(problemModel(), BMGIRROW::blank(5, "HP", "%"), {});
    // The cells are given in the order of the nutrient rows: 1.0000 goes to AGIRLIK and 11.5000 to
    // HP.
    ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(1, "Arpa"), true, {"     1.0000", "    11.5000"}));
    ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(2, "Mısır"), false, {"     1.0000"}));
    ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(3, "Soya"), true, {"     1.0000", "    44.0000", "extra"}));
    ProblemModel& m = problemModel();
    QString why;
    ASSERT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
    EXPECT_EQ(m.AYMNAMES, QStringList({"Arpa", "Mısır", "Soya"}));
    EXPECT_EQ(m.AYMSTOK, QList<bool>({true, false, true}));
    // Mısır came with one cell for two rows, so its HP cell is empty. The third cell given for
    // Soya has no row and is dropped.
    EXPECT_EQ(m.AMATRIS[1], QStringList({"    11.5000", QString(), "    44.0000"}));

    // Taking out index 1 must also remove the name, the stock flag and the second cell of each
    // matrix row. Were the cell left behind, Soya would be read with Mısır's values.
    ASSERT_TRUE(removeFeedstuff(problemModel(), 1));
    EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
    EXPECT_EQ(m.AYMNAMES, QStringList({"Arpa", "Soya"}));
    EXPECT_EQ(m.AYMSTOK, QList<bool>({true, true}));
    EXPECT_EQ(m.AMATRIS[1], QStringList({"    11.5000", "    44.0000"}));
    // Two feedstuffs are left, so index 2 is one past the end. It is refused, as a negative index
    // is.
    EXPECT_FALSE(removeFeedstuff(problemModel(), 2));
    EXPECT_FALSE(removeFeedstuff(problemModel(), -1));

    // Removing the first nutrient takes its whole matrix row with it, and the HP row moves up to
    // index 0 with its cells unchanged.
    ASSERT_TRUE(removeNutrientRow(problemModel(), 0));
    EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
    EXPECT_EQ(m.ABMNAMES, QStringList({"HP"}));
    EXPECT_EQ(m.ABMUNITS, QStringList({"%"}));
    EXPECT_EQ(m.AMATRIS, QList<QStringList>({{"    11.5000", "    44.0000"}}));
    EXPECT_FALSE(removeNutrientRow(problemModel(), 1));

    EXPECT_FALSE(m.LYMDEG || m.LYMSTOKDEG || m.LBMDEG || m.LMATDEG) << "callers set the flags";
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ProblemModelServicesTest, AppendRefusesThe108thFeedstuff)
{
    testsupport::RecordedMessages messages;
    appendNutrientRow(problemModel(), BMGIRROW::blank(1, "AGIRLIK", "Kg/Kg"), {});
    // Fills the table up to the limit, where each append must still succeed.
    for (int j = 0; j < MAXYMCOUNT; ++j)
        ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(j + 1, QStringLiteral("Y%1").arg(j)), true, {"     1.0000"}));
    // A refused append must leave everything as it was: neither the table nor the matrix row may
    // grow. The one message comes from the service, so a caller need not show another.
    EXPECT_FALSE(appendFeedstuff(problemModel(), YMGIRROW::blank(200, "Fazla"), true, {"     1.0000"}));
    EXPECT_EQ(problemModel().AYMGIR.size(), MAXYMCOUNT);
    EXPECT_EQ(problemModel().AMATRIS[0].size(), MAXYMCOUNT);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, feedstuffCapacityMessage());
}

TEST_F(ProblemModelServicesTest, ReplacingATableRebuildsItsNameLists)
{
    appendNutrientRow(problemModel(), BMGIRROW::blank(1, "AGIRLIK", "Kg/Kg"), {});
    appendNutrientRow(problemModel(), BMGIRROW::blank(5, "HP", "%"), {});
    ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(1, "Arpa"), true, {}));
    ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(2, "Mısır"), true, {}));

    // The edit is made on a copy and handed over whole, so the name list in the model stays old
    // until the service rebuilds it.
    QList<YMGIRROW> feedstuffs = problemModel().AYMGIR;
    feedstuffs[1].YMNAME = QStringLiteral("Mısır Gluteni           ");
    feedstuffs[1].YMPRICE = QStringLiteral("     12.000");
    ASSERT_TRUE(replaceFeedstuffTable(problemModel(), feedstuffs));
    // The rows keep their padding, but the name list holds trimmed names. The lookup lists would
    // not match the rows otherwise.
    EXPECT_EQ(problemModel().AYMNAMES, QStringList({"Arpa", "Mısır Gluteni"}));
    EXPECT_EQ(problemModel().AYMGIR[1].YMPRICE, QStringLiteral("     12.000"));

    QList<BMGIRROW> nutrients = problemModel().ABMGIR;
    nutrients[1].BMUNIT = QStringLiteral("g/Kg       ");
    ASSERT_TRUE(replaceNutrientTable(problemModel(), nutrients));
    EXPECT_EQ(problemModel().ABMUNITS, QStringList({"Kg/Kg", "g/Kg"}));
    QString why;
    EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();

    // The matrix is not part of the replacement, so the number of rows must stay the same. One
    // feedstuff against two columns and three nutrients against two matrix rows are both refused.
    feedstuffs.removeLast();
    nutrients.append(BMGIRROW::blank(9, "HY", "%"));
    EXPECT_FALSE(replaceFeedstuffTable(problemModel(), feedstuffs)) << "the matrix would lose its alignment";
    EXPECT_FALSE(replaceNutrientTable(problemModel(), nutrients));
    EXPECT_EQ(problemModel().AYMGIR.size(), 2);
    EXPECT_EQ(problemModel().ABMGIR.size(), 2);
}

TEST_F(ProblemModelServicesTest, AnEmptyProblemGetsTheWeightAndDryMatterRows)
{
    // There are no nutrient rows yet, so the feedstuffs bring no cells. The reserved rows must
    // then be created with one cell for each of the two feedstuffs.
    ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(1, "Arpa"), true, {}));
    ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(2, "Mısır"), true, {}));
    ASSERT_TRUE(addReservedRowsToEmptyProblem(problemModel()));
    const ProblemModel& m = problemModel();
    QString why;
    ASSERT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
    EXPECT_EQ(m.ABMNAMES, QStringList({"AGIRLIK", "KM"}));
    EXPECT_EQ(m.ABMUNITS, QStringList({"Kg/Kg", "%"}));
    EXPECT_EQ(m.ABMGIR[0].BMKOD, 1);
    EXPECT_EQ(m.ABMGIR[1].BMKOD, 2);
    // The weight row is fixed at 1.0000 and has 1.0000 in each cell, while the dry matter row
    // starts without a fixed value.
    EXPECT_EQ(m.ABMGIR[0].BMFIX, QStringLiteral("     1.0000"));
    EXPECT_EQ(m.ABMGIR[1].BMFIX, B11());
    EXPECT_EQ(m.AMATRIS[0], QStringList(2, QStringLiteral("     1.0000")));
    refreshModelState(problemModel(), true);
    EXPECT_TRUE(m.LDATAOK) << "two rows of two cells are enough to solve";

    // The second call is refused because the rows are there already. Otherwise the reserved names
    // and the codes 1 and 2 would appear twice.
    EXPECT_FALSE(addReservedRowsToEmptyProblem(problemModel())) << "only a problem without nutrient rows gets them";
    EXPECT_EQ(m.ABMGIR.size(), 2);
}

TEST_F(ProblemModelServicesTest, DisplayDecimalsFromTheNutrientDefinitions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PVNBMDESC.DBF"));
    ASSERT_TRUE(platform::DbfTable::create(path, {{"KOD", 'N', 3, 0}, {"ABRRE", 'C', 10, 0},
                                                  {"UNIT", 'C', 11, 0}, {"DECIM", 'N', 1, 0}}));
    {
        // The table lives only in this inner scope, so the checks below also show that the loaded
        // entries do not depend on an open table.
        platform::DbfTable t;
        ASSERT_TRUE(t.open(path));
        struct Row { int kod; const char* abrre; int decim; };
        // The row with code 3 has no abbreviation and must be skipped, since no row name could
        // match it. " HP " must be stored without its blanks.
        const Row rows[] = {{1, "AGIRLIK", 4}, {2, "KM", 2}, {3, "", 1}, {5, " HP ", 2}, {7, "Ca", 3}};
        for (const Row& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            t.fieldPut("KOD", r.kod);
            t.fieldPut("ABRRE", QString::fromUtf8(r.abrre));
            t.fieldPut("DECIM", r.decim);
        }
        ASSERT_TRUE(t.commit());
        // An old entry is put in beforehand to show that loading replaces the list instead of
        // adding to it.
        problemModel().ABMDESC = {{99, "eski", 1}};
        loadNutrientDecimals(problemModel(), t);
    }
    const QList<BMDESCENTRY> expected = {{1, "AGIRLIK", 4}, {2, "KM", 2}, {5, "HP", 2}, {7, "Ca", 3}};
    EXPECT_EQ(problemModel().ABMDESC, expected);

    struct Case { const char* row; int decimals; };
    // Names are trimmed and compared with case, so "CA" does not find "Ca". A name without a
    // definition gets 4 decimals, as do the ratio row and the replaced entry "eski".
    const Case cases[] = {{"KM", 2}, {"HP                       ", 2}, {"Ca", 3}, {"CA", 4}, {"ME_KA/HP", 4}, {"eski", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(displayDecimals(problemModel(), QString::fromUtf8(c.row)), c.decimals) << c.row;
}

}  // namespace

namespace {

TEST(ProblemModelRatioTest, RatioRowsFromTheirTwoRows)
{
    struct Parts { const char* name; const char* numerator; const char* denominator; };
    // The name is split at the first slash, so "A/B/C" gives "A" and "B/C". Without a slash both
    // parts are empty.
    const Parts parts[] = {{"ME_KA/HP", "ME_KA", "HP"}, {" Ca/P ", "Ca", "P"}, {"A/B/C", "A", "B/C"}, {"HP", "", ""}};
    for (const Parts& p : parts) {
        const RatioParts r = ratioParts(QString::fromUtf8(p.name));
        EXPECT_EQ(r.numerator, QString::fromUtf8(p.numerator)) << p.name;
        EXPECT_EQ(r.denominator, QString::fromUtf8(p.denominator)) << p.name;
    }

    // The cells are divided pair by pair: 2.9 / 10 = 0.29 and 1 / 3 = 0.3333. A zero denominator,
    // a negative numerator and a blank cell each give 0.0000. The seventh denominator has no
    // partner, yet it still gets a cell, so the result is as long as the longer list.
    const QStringList numerator = {"     2.9000", "    12.0000", "     0.0000", "    -1.0000", "           ", "     1.0000"};
    const QStringList denominator = {"    10.0000", "     0.0000", "     5.0000", "     2.0000", "     3.0000", "     3.0000", "     7.0000"};
    const QStringList expected = {"     0.2900", "     0.0000", "     0.0000", "     0.0000",
                                  "     0.0000", "     0.3333", "     0.0000"};
    EXPECT_EQ(ratioRowCells(numerator, denominator), expected);
    // The quotient is rounded half away from zero at 4 decimals: 1/8 = 0.125 stays, 0.00005 rounds up.
    EXPECT_EQ(ratioRowCells({"     1.0000", "     0.0001"}, {"     8.0000", "     2.0000"}),
              QStringList({"     0.1250", "     0.0001"}));
    // The star is removed before the text is read as a number: 12 / 4 = 3. Neither the mark nor
    // its place in the text reaches the result.
    EXPECT_EQ(ratioRowCells({"   *12.0000"}, {"     4.0000"}), QStringList({"     3.0000"})) << "a mark is dropped";
}

}  // namespace

}  // namespace problem_model_test
}  // namespace
