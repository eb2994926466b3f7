// Writing a formula object back into its problem data file: only the flagged tables, the saved solution
// as the current one or kept, a file of the older layout, the parameter completion, a file changed by
// another program since the set read it, and the working problem left alone.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>

#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "core/problem/problem_writer.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/core/set/formula_files.h"
#include "tests/fixtures/problems/damaged_layouts.h"

namespace {
namespace formula_write_back_test {

namespace {

using formulafiles::Feed;
using formulafiles::Formula;
using formulafiles::num;
using formulafiles::Row;
using multimix::SFORMULAREAD;
using WriteBack = SFORMULAREAD::WriteBack;

class FormulaWriteBackTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
        formulafiles::writeFormula("F1.PKD", formula());
    }
    static Formula formula() {
        return {{{"Arpa", num(10), "", "", num(60), true, 0, num(40)}, {"Soya", num(30), "", num(5), "", true, 0, num(60)}},
                {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
                 {2, "KM", "%", "", num(85, 4), "", {88, 90}, num(89, 4)},
                 {4, "HP", "%", "", num(18, 4), "", {11, 44}, num(33, 4)}},
                {}};
    }
    QString path(const QString& name = "F1.PKD") const { return programState().CDATADIR + "/" + name; }

    testsupport::RecordedMessages messages_;
};

// The tables written are those that differ from what the file holds, whatever the change flags say: every
// flag is set in each case, and a formula that holds its file is not written at all (its bytes stay).
TEST_F(FormulaWriteBackTest, OnlyTheTablesThatDifferFromTheFileAreWritten) {
    struct Case {
        QString name;
        std::function<void(SFORMULAREAD&)> edit;
        bool priceWritten, limitWritten, cellWritten, stockWritten, parameterWritten;
    };
    const QList<Case> cases = {
        {"feedstuffs", [](SFORMULAREAD& f) { f.ACFYMGIR[0].YMPRICE = num(12.5); }, true, false, false, false, false},
        {"a stock flag", [](SFORMULAREAD& f) { f.ALFYMSTK[0] = false; }, false, false, false, true, false},
        {"nutrients", [](SFORMULAREAD& f) { f.ACFBMGIR[1].BMLLIMIT = num(86, 4); }, false, true, false, false, false},
        {"a matrix cell", [](SFORMULAREAD& f) { f.ACFMATRIX[2][1] = num(45, 4); }, false, false, true, false, false},
        {"a report parameter", [](SFORMULAREAD& f) { f.AFDEFPARMS[4] = QStringLiteral("Yem A.Ş."); }, false, false,
         false, false, true},
        {"a value typed back in another form", [](SFORMULAREAD& f) { f.ACFYMGIR[0].YMPRICE = QStringLiteral("10"); },
         false, false, false, false, false},
        {"nothing", [](SFORMULAREAD&) {}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        formulafiles::writeFormula("F1.PKD", formula());
        const QByteArray before = testsupport::readBytes(path());
        SFORMULAREAD f(problemModel(), nullptr, "F1.PKD", "F1");
        ASSERT_EQ(f.RESULT, 1);
        const QString parameter = f.AFDEFPARMS.value(4);
        c.edit(f);
        f.LFYMDEG = f.LFSTKDEG = f.LFBMDEG = f.LFMATDEG = f.LFPARMDEG = true;
        f.LFDEG = true;
        // A working formula of its own stands in the program's problem model.
        problemModel().AYMNAMES = {"Mısır"};
        problemModel().NSOLVES = 3;

        QString error;
        EXPECT_EQ(f.PROBDBFUPDATE("F1.PKD", &error), WriteBack::Written) << error.toStdString();
        EXPECT_TRUE(messages_.shown.isEmpty());
        EXPECT_FALSE(f.LFDEG || f.LFYMDEG || f.LFSTKDEG || f.LFBMDEG || f.LFMATDEG || f.LFPARMDEG);
        EXPECT_EQ(problemModel().AYMNAMES, QStringList{"Mısır"}) << "the working problem is back";
        EXPECT_EQ(problemModel().NSOLVES, 3);

        const bool written = c.priceWritten || c.limitWritten || c.cellWritten || c.stockWritten || c.parameterWritten;
        EXPECT_EQ(testsupport::readBytes(path()) == before, !written) << "the file's bytes";
        const SFORMULAREAD back(problemModel(), nullptr, "F1.PKD", "F1");
        ASSERT_EQ(back.RESULT, 1);
        EXPECT_EQ(back.ACFYMGIR[0].YMPRICE, c.priceWritten ? num(12.5) : num(10));
        EXPECT_EQ(back.ACFBMGIR[1].BMLLIMIT, c.limitWritten ? num(86, 4) : num(85, 4));
        EXPECT_EQ(back.ACFMATRIX[2][1], c.cellWritten ? num(45, 4) : num(44, 4));
        EXPECT_EQ(back.ALFYMSTK.value(0), !c.stockWritten);
        EXPECT_EQ(back.AFDEFPARMS.value(4), c.parameterWritten ? QStringLiteral("Yem A.Ş.") : parameter);
        EXPECT_EQ(back.ACFYMGIR[1].YMKCOZUM, num(60)) << "no current solution: the saved one stays";
        resetProblemModel();
    }
}

TEST_F(FormulaWriteBackTest, TheCurrentSolutionBecomesTheSavedOne) {
    SFORMULAREAD f(problemModel(), nullptr, "F1.PKD", "F1");
    ASSERT_EQ(f.RESULT, 1);
    EXPECT_FALSE(f.hasCurrentSolution());
    f.ACFYMGIR[0].YMACOZUM = num(25);
    f.ACFYMGIR[1].YMACOZUM = num(75);
    f.ACFBMGIR[2].BMACOZUM = num(28.1, 4);
    f.NFCMALIYETI = 19.5;
    f.LFYMDEG = f.LFBMDEG = f.LFMATDEG = f.LFDEG = true;
    EXPECT_EQ(f.PROBDBFUPDATE("F1.PKD"), WriteBack::Written);
    const SFORMULAREAD back(problemModel(), nullptr, "F1.PKD", "F1");
    EXPECT_EQ(back.ACFYMGIR[0].YMKCOZUM, num(25));
    EXPECT_EQ(back.ACFYMGIR[1].YMKCOZUM, num(75));
    EXPECT_EQ(back.ACFBMGIR[2].BMKCOZUM, num(28.1, 4));
    EXPECT_DOUBLE_EQ(back.NFKCMALIYETI, 19.5) << "the current cost became parameter 8";
}

// After a write the object holds as saved what its file now holds: a current solution is written whole
// (shares, levels and cost together, whichever tables are flagged), and becomes the saved one; without a
// current solution nothing changes.
TEST_F(FormulaWriteBackTest, TheObjectHoldsWhatItsFileNowHoldsAsSaved) {
    struct Case {
        QString name;
        bool solved, feeds, nutrients, parameters;
    };
    const QList<Case> cases = {
        {"everything flagged", true, true, true, true},
        {"the feedstuffs flagged", true, true, false, false},
        {"the nutrients flagged", true, false, true, false},
        {"the parameters flagged", true, false, false, true},
        {"no current solution", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        formulafiles::writeFormula("F1.PKD", formula());
        SFORMULAREAD f(problemModel(), nullptr, "F1.PKD", "F1");
        ASSERT_EQ(f.RESULT, 1);
        if (c.solved) {
            f.ACFYMGIR[0].YMACOZUM = num(25);
            f.ACFYMGIR[1].YMACOZUM = num(75);
            for (BMGIRROW& row : f.ACFBMGIR) row.BMACOZUM = num(28.1, 4);
            f.NFCMALIYETI = 19.5;
        }
        f.LFYMDEG = c.feeds;
        f.LFBMDEG = c.nutrients;
        f.LFPARMDEG = c.parameters;
        f.LFDEG = true;
        ASSERT_EQ(f.PROBDBFUPDATE("F1.PKD"), WriteBack::Written);

        const SFORMULAREAD back(problemModel(), nullptr, "F1.PKD", "F1");
        ASSERT_EQ(back.RESULT, 1);
        ASSERT_EQ(f.ACFYMGIR.size(), back.ACFYMGIR.size());
        for (int i = 0; i < f.ACFYMGIR.size(); ++i)
            EXPECT_EQ(f.ACFYMGIR[i].YMKCOZUM.trimmed(), back.ACFYMGIR[i].YMKCOZUM.trimmed()) << i;
        ASSERT_EQ(f.ACFBMGIR.size(), back.ACFBMGIR.size());
        for (int i = 0; i < f.ACFBMGIR.size(); ++i)
            EXPECT_EQ(f.ACFBMGIR[i].BMKCOZUM.trimmed(), back.ACFBMGIR[i].BMKCOZUM.trimmed()) << i;
        EXPECT_DOUBLE_EQ(f.NFKCMALIYETI, back.NFKCMALIYETI);
        EXPECT_EQ(f.LFKCOZUM1, back.LFKCOZUM1);
        EXPECT_EQ(f.LFKCOZUM2, back.LFKCOZUM2);
        EXPECT_EQ(f.ACFYMGIR[0].YMKCOZUM.trimmed(), (c.solved ? num(25) : num(40)).trimmed());
        EXPECT_EQ(back.ACFBMGIR[2].BMKCOZUM.trimmed(), (c.solved ? num(28.1, 4) : num(33, 4)).trimmed());
        EXPECT_DOUBLE_EQ(f.NFKCMALIYETI, c.solved ? 19.5 : back.NFKCMALIYETI);
        if (c.solved) {
            EXPECT_DOUBLE_EQ(back.NFKCMALIYETI, 19.5);
        }
    }
}

TEST_F(FormulaWriteBackTest, ParameterListsAreCompletedBeforeTheyAreWritten) {
    const QString b40(40, ' '), b11(11, ' ');
    struct Case {
        QStringList given;
        QStringList expected;
        bool flagged;
    };
    const QStringList four = {"K", "1000.00", "Krş", "Kg"};
    const QList<Case> cases = {
        {{}, four + QStringList{b40, b40, b40, b11}, true},
        {{"A", "2000.00", "TL", "Ton"}, QStringList{"A", "2000.00", "TL", "Ton", b40, b40, b40, b11}, true},
        {{"A", "2000.00", "TL", "Ton", "f", "h", "a"}, {"A", "2000.00", "TL", "Ton", "f", "h", "a", b11}, true},
        {{"A", "2000.00", "TL", "Ton", "f"}, {"A", "2000.00", "TL", "Ton", "f"}, false},
    };
    for (const Case& c : cases) {
        SFORMULAREAD f;
        f.AFDEFPARMS = c.given;
        f.PARMARRANGE();
        EXPECT_EQ(f.AFDEFPARMS, c.expected);
        EXPECT_EQ(f.LFPARMDEG, c.flagged);
    }
}

TEST_F(FormulaWriteBackTest, AFileOfTheOlderLayoutGetsTheFieldsItHas) {
    QList<platform::DbfField> fields;
    for (const platform::DbfField& f : dataFileFields())
        if (!QStringList({"YMKOD", "YMSTOKVY", "YMKCOZUM", "BMKOD", "BMKCOZUM"}).contains(f.name)) fields.append(f);
    ASSERT_TRUE(platform::DbfTable::create(path("ESKI.PKD"), fields));
    SFORMULAREAD f;
    f.SFKOD = "ESKI";
    f.ACFYMNAME = {"Arpa", "Soya"};
    f.ACFYMGIR = {YMGIRROW::blank(1, "Arpa"), YMGIRROW::blank(2, "Soya")};
    f.ACFYMGIR[0].YMPRICE = num(10);
    f.ALFYMSTK = {true, true};
    f.ACFBMNAME = {"AGIRLIK"};
    f.ACFBMUNIT = {"Kg/Kg"};
    f.ACFBMGIR = {BMGIRROW::blank(1, "AGIRLIK", "Kg/Kg")};
    f.ACFMATRIX = {{num(1, 4), num(1, 4)}};
    f.OFIDENTITY = platform::FileIdentity::of(path("ESKI.PKD"));
    f.LFYMDEG = f.LFBMDEG = f.LFMATDEG = f.LFDEG = true;
    QString error;
    ASSERT_EQ(f.PROBDBFUPDATE("ESKI.PKD", &error), WriteBack::Written) << error.toStdString();
    platform::DbfTable table;
    ASSERT_TRUE(table.open(path("ESKI.PKD"), platform::DbfShare::Exclusive, platform::DbfAccess::ReadOnly));
    EXPECT_EQ(table.fields(), fields) << "no field added";
    table.goTop();
    EXPECT_EQ(table.fieldGet(pkd::YMADI).toString().trimmed(), "Arpa");
    EXPECT_EQ(table.fieldGet(pkd::YMFIAT).toString(), num(10));
    EXPECT_EQ(table.fieldGet(pkd::BMADI).toString().trimmed(), "AGIRLIK");
}

TEST_F(FormulaWriteBackTest, AFileChangedByAnotherProgramIsAsked) {
    struct Case {
        int answer;
        WriteBack outcome;
        bool ours;  // our price is in the file afterwards
    };
    const QList<Case> cases = {{platform::mb::IdYes, WriteBack::Written, true},
                               {platform::mb::IdCancel, WriteBack::Cancelled, false},
                               {platform::mb::IdNo, WriteBack::SavedElsewhere, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        formulafiles::writeFormula("F1.PKD", formula());
        SFORMULAREAD f(problemModel(), nullptr, "F1.PKD", "F1");
        ASSERT_EQ(f.RESULT, 1);
        f.ACFYMGIR[0].YMPRICE = num(12.5);
        f.LFYMDEG = f.LFDEG = true;
        // The single-mix program saves the formula meanwhile.
        Formula theirs = formula();
        theirs.feeds[0].price = num(99);
        formulafiles::writeFormula("F1.PKD", theirs);

        messages_.shown.clear();
        messages_.answer(c.answer);
        testsupport::ScriptedFileDialogs dialogs;
        dialogs.answer(path("F1_KOPYA.PKD"));
        EXPECT_EQ(f.PROBDBFUPDATE("F1.PKD"), c.outcome);
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].text, PDBFUPDATE::changedElsewhereText("F1.PKD"));
        const SFORMULAREAD back(problemModel(), nullptr, "F1.PKD", "F1");
        EXPECT_EQ(back.ACFYMGIR[0].YMPRICE, c.ours ? num(12.5) : num(99));
        EXPECT_EQ(f.LFDEG, c.outcome == WriteBack::Cancelled);
        if (c.outcome == WriteBack::SavedElsewhere) {
            const SFORMULAREAD copy(problemModel(), nullptr, "F1_KOPYA.PKD", "F1");
            ASSERT_EQ(copy.RESULT, 1);
            EXPECT_EQ(copy.ACFYMGIR[0].YMPRICE, num(12.5));
        }
        if (c.outcome == WriteBack::Written) {
            // Its own write is no change by another program.
            messages_.shown.clear();
            f.LFYMDEG = f.LFDEG = true;
            EXPECT_EQ(f.PROBDBFUPDATE("F1.PKD"), WriteBack::Written);
            EXPECT_TRUE(messages_.shown.isEmpty());
        }
        QFile::remove(path("F1_KOPYA.PKD"));
    }
}

TEST_F(FormulaWriteBackTest, MissingAndHeldFilesFailWithTheirReason) {
    SFORMULAREAD f(problemModel(), nullptr, "F1.PKD", "F1");
    ASSERT_EQ(f.RESULT, 1);
    f.ACFYMGIR[0].YMPRICE = num(12.5);
    f.LFYMDEG = f.LFDEG = true;
    QString error;
    EXPECT_EQ(f.PROBDBFUPDATE("YOK.PKD", &error), WriteBack::Failed);
    EXPECT_EQ(error, "YOK.PKD dosyası yok..!");
    EXPECT_EQ(f.PROBDBFUPDATE("../F1.PKD", &error), WriteBack::Failed);

    // Another program takes the file for itself while the new file is being put in place.
    const QByteArray before = testsupport::readBytes(path());
    auto holder = std::make_shared<platform::DbfTable>();
    PDBFUPDATE::setSaveProbe([this, holder](const QString& step) {
        if (step == "lock") { ASSERT_TRUE(holder->open(path(), platform::DbfShare::Exclusive)); }
    });
    const WriteBack outcome = f.PROBDBFUPDATE("F1.PKD", &error);
    PDBFUPDATE::setSaveProbe(nullptr);
    holder->close();
    EXPECT_EQ(outcome, WriteBack::Failed);
    EXPECT_TRUE(error.startsWith(PDBFUPDATE::inUseText())) << error.toStdString();
    EXPECT_TRUE(f.LFDEG && f.LFYMDEG) << "still to be written";
    EXPECT_EQ(testsupport::readBytes(path()), before);
    EXPECT_TRUE(messages_.shown.isEmpty()) << "the caller lists failures";
    const QStringList left = QDir(programState().CDATADIR).entryList({"*.tmp*"}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
}

// A formula read from a file of a damaged layout, whose read warned, is written back only when nothing
// the read could not take is overwritten and the new file reads back as the program showed and wrote
// it; else the write-back fails with the reason, no box of its own, the file as it was and the formula
// still to be written. Each damage once with the write-back of a set solve and once with its matrix
// flagged as well: a solution is written whole, its cost (parameter 8) with its shares and levels, so the
// matrix and parameter records go with it either way, and a damage that refuses them refuses both.
TEST_F(FormulaWriteBackTest, AFileOfADamagedLayoutIsWrittenOnlyWhenItReadsBackAsShown) {
    using namespace damagedlayouts;
    const Damage sound{"a sound file", [](const QString&) { return true; }};
    const QString notReadBack = SFORMULAREAD::notReadBackText("matris, 2. satır (KM)");
    struct Case {
        const Damage& damage;
        bool matrix;     // the matrix and parameters are written too
        QString reason;  // empty: written
    };
    const QList<Case> cases = {
        {sound, false, ""},
        {sound, true, ""},
        {kSecondMatrixField, false, notReadBack},
        {kSecondMatrixField, true, notReadBack},
        {kMatrixRowAMarker, false, SFORMULAREAD::unreadOverwrittenText(2)},
        {kMatrixRowAMarker, true, SFORMULAREAD::unreadOverwrittenText(2)},
        {kMarkerChanged, false, SFORMULAREAD::unreadOverwrittenText(4)},
        {kMarkerChanged, true, SFORMULAREAD::unreadOverwrittenText(4)},
        {kMarkerNoMarker, true, SFORMULAREAD::unreadOverwrittenText(4)},
        {kMarkerMovedUp, true, ""},
    };
    const Formula formula{
        {{"Arpa", num(10), "", "", num(60), true, 0, num(40)}, {"Soya", num(30), "", num(5), "", true, 0, num(60)}},
        {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
         {2, "KM", "%", "", num(85, 4), "", {88, 90}, num(89, 4)},
         {4, "HP", "%", "", num(18, 4), "", {11, 44}, num(33, 4)}},
        {"K", "500.00", "Krş", "Kg", "Firma", "Yem", "Hazırlayan", num(123, 3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage.name.toStdString() + (c.matrix ? ", matrix written" : ", solution written"));
        formulafiles::writeFormula("F1.PKD", formula);
        ASSERT_TRUE(c.damage.apply(path()));
        messages_.clear();
        SFORMULAREAD f(problemModel(), nullptr, "F1.PKD", "F1");
        ASSERT_EQ(f.RESULT, 1);
        EXPECT_EQ(f.readDamage.any(), &c.damage != &sound);
        EXPECT_EQ(messages_.shown.size(), f.readDamage.any() ? 1 : 0) << "the read warned";
        messages_.clear();
        // The set solve's share as the saved solution, as the set's write-back has it.
        f.ACFYMGIR[0].YMACOZUM = num(45);
        f.ACFYMGIR[1].YMACOZUM = num(55);
        f.NFCMALIYETI = 21.5;
        f.LFYMDEG = f.LFBMDEG = f.LFDEG = true;
        f.LFMATDEG = c.matrix;
        const QByteArray before = testsupport::readBytes(path());

        QString error;
        const WriteBack outcome = f.PROBDBFUPDATE("F1.PKD", &error);
        EXPECT_TRUE(messages_.shown.isEmpty()) << "no box of its own: the caller lists failures";
        const QStringList left = QDir(programState().CDATADIR).entryList({"*.tmp*"}, QDir::Files);
        EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(outcome, WriteBack::Failed);
            EXPECT_EQ(error, c.reason);
            EXPECT_EQ(testsupport::readBytes(path()), before) << "the file as it was";
            EXPECT_TRUE(f.LFDEG && f.LFYMDEG && f.LFBMDEG) << "still to be written";
            EXPECT_EQ(f.LFMATDEG, c.matrix);
            continue;
        }
        EXPECT_EQ(outcome, WriteBack::Written) << error.toStdString();
        // Read again, the file gives what was shown and written.
        messages_.clear();
        const SFORMULAREAD again(problemModel(), nullptr, "F1.PKD", "F1");
        ASSERT_EQ(again.RESULT, 1);
        EXPECT_EQ(again.ACFMATRIX, f.ACFMATRIX);
        EXPECT_EQ(again.AFDEFPARMS, f.AFDEFPARMS);
        EXPECT_EQ(again.ACFYMGIR[1].YMKCOZUM.trimmed(), num(55).trimmed());
        EXPECT_EQ(again.ACFBMNAME, f.ACFBMNAME);
    }
}

// A formula whose matrix does not fit its lists is not written, whatever tables are flagged: the rows
// would stand over another feedstuff's or nutrient's cells.
TEST_F(FormulaWriteBackTest, AMatrixThatDoesNotFitItsListsIsNotWritten) {
    struct Case {
        const char* name;
        std::function<void(SFORMULAREAD&)> spoil;
    };
    const Case cases[] = {
        {"a feedstuff row more",
         [](SFORMULAREAD& f) {
             f.ACFYMGIR.append(f.ACFYMGIR[0]);
             f.ACFYMNAME.append(f.ACFYMNAME[0]);
             f.ALFYMSTK.append(true);
         }},
        {"a cell less", [](SFORMULAREAD& f) { f.ACFMATRIX[1].removeLast(); }},
        {"a matrix row less", [](SFORMULAREAD& f) { f.ACFMATRIX.removeLast(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formulafiles::writeFormula("F1.PKD", formula());
        const QByteArray was = testsupport::readBytes(path());
        SFORMULAREAD f(problemModel(), nullptr, "F1.PKD", "F1");
        ASSERT_EQ(f.RESULT, 1);
        c.spoil(f);
        // Only the feedstuffs flagged: without the check their rows would be written over the old matrix.
        f.LFYMDEG = true;
        f.LFDEG = true;
        QString error;
        EXPECT_EQ(f.PROBDBFUPDATE("F1.PKD", &error), WriteBack::Failed);
        EXPECT_TRUE(error.startsWith(matrixShapeText())) << error.toStdString();
        EXPECT_EQ(testsupport::readBytes(path()), was);
        EXPECT_TRUE(f.LFDEG && f.LFYMDEG) << "still to be written";
    }
}

}  // namespace

}  // namespace formula_write_back_test
}  // namespace
