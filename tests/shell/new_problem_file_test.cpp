// The new problem file: the name rule, the dialog (animal types, code and name checks, Tamam/İptal),
// registration and creation with the overwrite question and its failure paths, and the nutrient rows
// of a new problem for an animal type.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "controls/icon_push_button.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/table_openers.h"
#include "platform/dbf/dbf_table.h"
#include "shell/new_problem_file.h"
#include "tests/common/active_window.h"
#include "tests/common/modal_steps.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/shell/code_table_rows.h"

namespace {
namespace new_problem_file_test {

namespace {

using platform::DbfTable;

using shellfixtures::CodeRow;

class NewFileTest : public testsupport::TempUserRootTest {
protected:
    // The tables lie directly in the temporary root, the problem files in the program's data
    // folder.
    QString tablePath(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QString dataPath(const QString& name) const { return programState().CDATADIR + QLatin1Char('/') + name; }

    // A further call within a test starts the table over with the given rows; the overwrite test
    // relies on this between its cases.
    void makeCodeTable(const QList<CodeRow>& rows) {
        ASSERT_TRUE(DbfTable::create(tablePath("PVNFEEDKOD.DBF"), formulaCodeFields()));
        shellfixtures::appendCodeRows(tablePath("PVNFEEDKOD.DBF"), rows);
    }
    // Reads the records back from the file in their order, so the tests see what was really
    // stored.
    QList<CodeRow> codeRows() const { return shellfixtures::readCodeRows(tablePath("PVNFEEDKOD.DBF")); }

    // Animal types 1..3 and an applicability table with one logical column per type.
    void makeReferenceTables() {
        ASSERT_TRUE(DbfTable::create(tablePath("PVNHATUKOD.DBF"), {{"KOD", 'N', 3, 0}, {"HTNAME", 'C', 40, 0}}));
        {
            // The inner scope closes the table before the code under test opens it; the other two
            // tables are filled the same way.
            DbfTable t;
            ASSERT_TRUE(t.open(tablePath("PVNHATUKOD.DBF")));
            int kod = 0;
            for (const char* name : {"Etlik piliç", "Yumurta tavuğu", "Süt ineği"}) {
                ASSERT_TRUE(t.appendBlank());
                // The codes 1 to 3 are also the names of the logical columns in PVNHTBMSPEC.DBF,
                // which is how a type finds its nutrients.
                t.fieldPut("KOD", ++kod);
                t.fieldPut("HTNAME", QString::fromUtf8(name));
            }
        }
        ASSERT_TRUE(DbfTable::create(tablePath("PVNHTBMSPEC.DBF"),
                                     {{"KOD", 'N', 3, 0}, {"BMNAME", 'C', 30, 0}, {"ABRRE", 'C', 15, 0},
                                      {"1", 'L', 1, 0}, {"2", 'L', 1, 0}, {"3", 'L', 1, 0}}));
        {
            struct Row {
                int kod;
                const char* abbreviation;
                bool t1, t2, t3;
            };
            DbfTable t;
            ASSERT_TRUE(t.open(tablePath("PVNHTBMSPEC.DBF")));
            // Each record brings up a rule: AGIRLIK repeats a reserved row, HP stands under two
            // codes, one record has no abbreviation, and LIZIN has no description record and
            // therefore no unit.
            for (const Row& r : {Row{1, "AGIRLIK", true, true, true}, Row{3, "HP", true, false, true},
                                 Row{4, "KALSIYUM", false, true, true}, Row{5, "HP", true, true, false},
                                 Row{6, "", true, true, true}, Row{9, "LIZIN", false, false, true}}) {
                ASSERT_TRUE(t.appendBlank());
                t.fieldPut("KOD", r.kod);
                t.fieldPut("BMNAME", QString::fromLatin1(r.abbreviation));
                t.fieldPut("ABRRE", QString::fromLatin1(r.abbreviation));
                t.fieldPut("1", r.t1);
                t.fieldPut("2", r.t2);
                t.fieldPut("3", r.t3);
            }
        }
        ASSERT_TRUE(DbfTable::create(tablePath("PVNBMDESC.DBF"), {{"KOD", 'N', 3, 0}, {"NAME", 'C', 30, 0},
                                                                 {"ABRRE", 'C', 15, 0}, {"UNIT", 'C', 11, 0},
                                                                 {"DECIM", 'N', 3, 0}}));
        {
            DbfTable t;
            ASSERT_TRUE(t.open(tablePath("PVNBMDESC.DBF")));
            // Units are found through the abbreviation. KM is described here although the
            // applicability table does not list it, because it is a reserved row.
            for (const auto& [abbreviation, unit] : QList<QPair<QString, QString>>{
                     {"AGIRLIK", "Kg/Kg"}, {"KM", "%"}, {"HP", "%"}, {"KALSIYUM", "g/Kg"}}) {
                ASSERT_TRUE(t.appendBlank());
                t.fieldPut("ABRRE", abbreviation);
                t.fieldPut("UNIT", unit);
            }
        }
    }

    // Looks for a part of the text in all recorded boxes, so further boxes do not disturb the
    // check.
    bool boxShown(const QString& text) const {
        for (const auto& box : messages_.shown)
            if (box.text.contains(text)) return true;
        return false;
    }
    // An unreadable file gives -1, which cannot be mistaken for a real number of fields.
    static int fieldCount(const QString& path) {
        QList<platform::DbfField> fields;
        return platform::dbfReadStructure(path, &fields) ? int(fields.size()) : -1;
    }

    testsupport::RecordedMessages messages_;
};

}  // namespace

TEST(NewFileName, TypedNamesBecomeCleanUpperCaseProblemFileNames) {
    struct Case {
        QString typed;
        QString expected;
    };
    const QList<Case> cases = {
        {"abc.pkd", "ABC.PKD"},       {"ABC.PKD", "ABC.PKD"},  {"a.b", "A_B.PKD"},       {"x/y", "X_Y.PKD"},
        {"yem", "YEM.PKD"},           {"  içerik  ", "İÇERİK.PKD"}, {"ışık", "IŞIK.PKD"}, {"a:b*c<d>e|f\\g", "A_B_C_D_E_F_G.PKD"},
        {".pkd", "_PKD.PKD"},         {"rasyon.pkd.pkd", "RASYON_PKD.PKD"},           {"   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(newProblemFileName(c.typed), c.expected) << c.typed.toStdString();
}

TEST_F(NewFileTest, NutrientRowsOfAnAnimalTypeComeOnceEachAfterTheReservedRows) {
    makeReferenceTables();
    struct Case {
        int type;
        QStringList names;
        QList<int> codes;
        QStringList units;
    };
    // For type 1 both HP records apply, but the first one, code 3, is taken and the second
    // dropped. For type 2 the first HP record does not apply, so HP comes from code 5 and
    // therefore after KALSIYUM. The record without an abbreviation applies to all three types and
    // appears in none.
    const QList<Case> cases = {
        {1, {"AGIRLIK", "KM", "HP"}, {1, 2, 3}, {"Kg/Kg", "%", "%"}},
        {2, {"AGIRLIK", "KM", "KALSIYUM", "HP"}, {1, 2, 4, 5}, {"Kg/Kg", "%", "g/Kg", "%"}},
        {3, {"AGIRLIK", "KM", "HP", "KALSIYUM", "LIZIN"}, {1, 2, 3, 4, 9}, {"Kg/Kg", "%", "%", "g/Kg", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Rows and change flag of the previous type must not carry over into this case.
        resetProblemModel();
        messages_.clear();
        ASSERT_TRUE(GETBMFROMHTBS(problemModel(), c.type));
        const ProblemModel& m = problemModel();
        EXPECT_EQ(m.ABMNAMES, c.names);
        EXPECT_EQ(m.ABMUNITS, c.units);
        ASSERT_EQ(m.ABMGIR.size(), c.names.size());
        for (int i = 0; i < c.names.size(); ++i) {
            const BMGIRROW& row = m.ABMGIR[i];
            // KM has code 2 although no applicability record carries it: the reserved rows bring
            // codes of their own.
            EXPECT_EQ(row.BMKOD, c.codes[i]) << i;
            // The input rows hold padded texts, 15 characters for the name and 11 for the unit,
            // while ABMNAMES and ABMUNITS hold the plain ones.
            EXPECT_EQ(row.BMNAME, c.names[i].leftJustified(15)) << i;
            EXPECT_EQ(row.BMUNIT, c.units[i].leftJustified(11)) << i;
            // Only the first reserved row, AGIRLIK, starts with a fixed value, written into an
            // 11-character field; the others start blank.
            EXPECT_EQ(row.BMFIX, i == 0 ? QStringLiteral("  1.0000   ") : QString(11, ' ')) << i;
            EXPECT_EQ(row.BMLLIMIT, QString(11, ' '));
            EXPECT_EQ(row.BMKCFARKI, QString(11, ' '));
        }
        // The matrix must keep as many rows as there are nutrients, even before a feedstuff gives
        // it columns.
        EXPECT_EQ(m.AMATRIS, QList<QStringList>(c.names.size())) << "one empty matrix row per nutrient row";
        EXPECT_TRUE(m.LBMDEG);
        EXPECT_TRUE(m.AYMGIR.isEmpty());
        EXPECT_TRUE(messages_.shown.isEmpty());
        // Null pointers show that both tables were closed again after use.
        EXPECT_EQ(openedTables().OHTBMSPEC, nullptr);
        EXPECT_EQ(openedTables().OBMDESC, nullptr);
    }
}

TEST_F(NewFileTest, AnAnimalTypeWithoutAColumnOrAMissingTableIsHandled) {
    makeReferenceTables();
    // There is no column "7": the call still succeeds with the two reserved rows and tells the
    // user once.
    ASSERT_TRUE(GETBMFROMHTBS(problemModel(), 7));
    EXPECT_EQ(problemModel().ABMNAMES, (QStringList{"AGIRLIK", "KM"}));
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, missingAnimalColumnText());

    resetProblemModel();
    messages_.clear();
    // With the description table gone the call must fail before it touches the model, so the rows
    // stay empty and the change flag stays unset.
    ASSERT_TRUE(QFile::remove(tablePath("PVNBMDESC.DBF")));
    EXPECT_FALSE(GETBMFROMHTBS(problemModel(), 1));
    EXPECT_TRUE(problemModel().ABMGIR.isEmpty()) << "no nutrient rows without the description table";
    EXPECT_FALSE(problemModel().LBMDEG);
    EXPECT_TRUE(boxShown("PVNBMDESC.DBF"));
}

TEST_F(NewFileTest, ANewFileIsRegisteredAndCreatedEmptyInTheDataFolder) {
    makeCodeTable({{"ORNEK1", "ORNEK1.PKD"}});
    QList<CodeRow> added;
    NewProblemFileHooks hooks;
    // Collects what the hook reports, to be compared with the record that was stored.
    hooks.codeAdded = [&added](const QString& code, const QString& file) { added.append({code, file}); };

    // The entries are animal type, file name and code. The file name goes through the name rule;
    // the code is trimmed but keeps its small letters and its \"_\".
    const NewProblemFile made = createNewProblemFile(problemModel(), nullptr, {2, "broyler.pkd", " bro_1 "}, hooks);
    ASSERT_TRUE(made.created);
    EXPECT_EQ(made.path, dataPath("BROYLER.PKD"));
    EXPECT_EQ(made.animalType, 2);
    // The new file has the full problem structure and, as the next check shows, no records.
    EXPECT_EQ(fieldCount(made.path), PKDFIELDCOUNT);
    {
        DbfTable t;
        ASSERT_TRUE(t.open(made.path));
        EXPECT_EQ(t.recCount(), 0);
    }
    EXPECT_EQ(codeRows(), (QList<CodeRow>{{"ORNEK1", "ORNEK1.PKD"}, {"bro_1", "BROYLER.PKD"}})) << "the code is stored as typed";
    EXPECT_EQ(added, (QList<CodeRow>{{"bro_1", "BROYLER.PKD"}}));
    EXPECT_TRUE(messages_.shown.isEmpty());
    // The file is built under a name that adds .yeni to the target's, so a leftover would be found
    // by this prefix.
    EXPECT_EQ(testsupport::filesNamedFrom(made.path + ".yeni"), QStringList()) << "no work file is left";
}

// Another program making the same new file at once builds it in a work file of its own: the work files
// beside the target, under the fixed name of earlier versions and under a name of their own, are left to
// it.
TEST_F(NewFileTest, AnotherProgramsWorkFileOfTheSameNewFileIsLeftAlone) {
    makeCodeTable({});
    // One name is the bare work name, the other has a suffix of the kind a unique name gets.
    const QStringList others = {dataPath("BROYLER.PKD.yeni"), dataPath("BROYLER.PKD.yeniAb12Cd")};
    for (const QString& other : others) ASSERT_TRUE(testsupport::writeBytes(other, "being built by another program"));
    QString builtIn;
    NewProblemFileHooks hooks;
    // Notes the path it is given and then builds the file in the normal way, so the work name can
    // be checked after the file has taken its final name.
    hooks.createFile = [&builtIn](const QString& at, platform::OwnFile* made) {
        builtIn = at;
        return createOwnProblemDataFile(at, made, nullptr);
    };

    const NewProblemFile made = createNewProblemFile(problemModel(), nullptr, {2, "broyler", "B1"}, hooks);
    ASSERT_TRUE(made.created);
    EXPECT_EQ(fieldCount(made.path), PKDFIELDCOUNT);
    EXPECT_FALSE(others.contains(builtIn)) << builtIn.toStdString();
    // The own work file begins like the two others, so it must differ from them in its ending.
    EXPECT_TRUE(QFileInfo(builtIn).fileName().startsWith("BROYLER.PKD.yeni")) << builtIn.toStdString();
    for (const QString& other : others) EXPECT_EQ(testsupport::readBytes(other), "being built by another program");
    // The two foreign files remain and the own work file is gone.
    EXPECT_EQ(testsupport::filesNamedFrom(made.path + ".yeni"), (QStringList{"BROYLER.PKD.yeni", "BROYLER.PKD.yeniAb12Cd"}));
}

TEST_F(NewFileTest, ATakenCodeOrAnUnsafeNameCreatesNothing) {
    makeCodeTable({{"ORNEK1", "ORNEK1.PKD"}, {"İNEK", "INEK.PKD"}});
    struct Case {
        QString file;
        QString code;
        QString box;
    };
    // Codes are compared in Turkish capitals, so "inek" meets "İNEK"; the box shows the typed code
    // padded to 15 characters. The last case has a free code but a control character in the name,
    // which the name rule does not replace, so it is the creation that is refused.
    const QList<Case> cases = {
        {"yeni", "ornek1", QString("ornek1").leftJustified(15) + " kodu mevcut...\r\n\r\nBu kodu değiştiriniz..."},
        {"yeni", "ORNEK1", QString("ORNEK1").leftJustified(15) + " kodu mevcut..."},
        {"yeni", "inek", QString("inek").leftJustified(15) + " kodu mevcut..."},
        {QString("ye") + QChar(1) + "ni", "YENI1", " dosyası oluşturulamadı..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        messages_.clear();
        const NewProblemFile made = createNewProblemFile(problemModel(), nullptr, {0, c.file, c.code});
        EXPECT_FALSE(made.created);
        EXPECT_TRUE(boxShown(c.box)) << (messages_.shown.isEmpty() ? "no box" : messages_.shown[0].text.toStdString());
        // Work files would be listed here too, so nothing at all may be left in the data folder.
        EXPECT_EQ(QDir(programState().CDATADIR).entryList(QDir::Files), QStringList{});
        // Also holds for the refused file name: its free code must not stay registered.
        EXPECT_EQ(codeRows().size(), 2);
    }
    // "I" and "İ" are different capitals: "INEK" is not the code "İNEK".
    messages_.clear();
    EXPECT_TRUE(createNewProblemFile(problemModel(), nullptr, {0, "inek2", "INEK"}).created);
}

TEST_F(NewFileTest, OverwritingReplacesTheOldFileOnlyWhenRegistrationAndCreationSucceed) {
    makeCodeTable({});
    const QString path = dataPath("ESKI.PKD");
    const QByteArray oldBytes = "the old problem file";
    struct Case {
        const char* what;
        // The answer given to the overwrite question; the two flags after it decide whether the
        // hooks for registering and creating succeed.
        int answer;
        bool registers;
        bool creates;
        bool replaced;
        // False when creation fails, since a code that was already registered has to be taken out
        // again.
        bool codeStays;
    };
    const QList<Case> cases = {
        {"answer No", platform::mb::IdNo, true, true, false, false},
        {"registration fails", platform::mb::IdYes, false, true, false, false},
        {"creation fails", platform::mb::IdYes, true, false, false, false},
        {"all succeed", platform::mb::IdYes, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The code and the file left by the case before are replaced, so each case starts from an
        // empty table and the old bytes.
        makeCodeTable({});
        ASSERT_TRUE(testsupport::writeBytes(path, oldBytes));
        messages_.clear();
        messages_.answer(c.answer);
        // The open problem is that file; a file whose name differs only in case is another one.
        ASSERT_TRUE(testsupport::writeBytes(dataPath("Eski.PKD"), "another problem"));
        problemModel().CPROBFILE = c.answer == platform::mb::IdYes ? path : dataPath("Eski.PKD");
        int closed = 0;
        int changed = 0;
        NewProblemFileHooks hooks;
        hooks.closeOpenFile = [&closed] { ++closed; };
        hooks.codesChanged = [&changed] { ++changed; };
        // With registers false the && stops before registerFormulaCode(), so the table stays
        // untouched.
        hooks.registerCode = [&c](const QString& code, const QString& file) {
            return c.registers && registerFormulaCode(code, file);
        };
        // With creates false no file is built; the steps taken before it then have to be undone.
        hooks.createFile = [&c, this](const QString& at, platform::OwnFile* made) {
            EXPECT_NE(at, dataPath("ESKI.PKD")) << "the new file is built beside the old one";
            return c.creates && createOwnProblemDataFile(at, made, nullptr);
        };
        const NewProblemFile made = createNewProblemFile(problemModel(), nullptr, {0, "ESKI", "E1"}, hooks);

        ASSERT_FALSE(messages_.shown.isEmpty());
        // The question must be the first box; the failing cases may show others after it.
        EXPECT_EQ(messages_.shown[0].text, "ESKI.PKD dosyası mevcut!\n\nÜzerine yazılsın mı?");
        EXPECT_EQ(messages_.shown[0].kind, platform::mb::YesNo | platform::mb::IconQuestion);
        // After Yes the open file is closed once, even when registration or creation fails
        // afterwards; after No it stays open.
        EXPECT_EQ(closed, c.answer == platform::mb::IdYes ? 1 : 0);
        EXPECT_EQ(made.created, c.replaced);
        if (c.replaced) {
            EXPECT_EQ(fieldCount(path), PKDFIELDCOUNT);
        } else {
            EXPECT_EQ(testsupport::readBytes(path), oldBytes) << "the old file is still there";
        }
        const QList<CodeRow> expectedRows = c.codeStays ? QList<CodeRow>{{"E1", "ESKI.PKD"}} : QList<CodeRow>{};
        EXPECT_EQ(codeRows(), expectedRows);
        // The hook is for a code that is withdrawn: registered first, then removed because
        // creation failed. A success or a No does not call it.
        EXPECT_EQ(changed, c.registers && !c.creates ? 1 : 0) << "the shell rebuilds its list after a removal";
        // The failing cases must clean up their work file as well.
        EXPECT_EQ(testsupport::filesNamedFrom(path + ".yeni"), QStringList());
        EXPECT_EQ(testsupport::readBytes(dataPath("Eski.PKD")), "another problem");
    }
    // Yes with another open file of a name that differs in case: that file is not closed.
    makeCodeTable({});
    messages_.clear();
    messages_.answer(platform::mb::IdYes);
    // The target ESKI.PKD and the open Eski.PKD are two files, so path comparison has to respect
    // case.
    problemModel().CPROBFILE = dataPath("Eski.PKD");
    int closed = 0;
    NewProblemFileHooks hooks;
    hooks.closeOpenFile = [&closed] { ++closed; };
    EXPECT_TRUE(createNewProblemFile(problemModel(), nullptr, {0, "ESKI", "E2"}, hooks).created);
    EXPECT_EQ(closed, 0);
}

TEST_F(NewFileTest, DialogListsAnimalTypesAndChecksCodesAndNamesWhenAnEditIsLeft) {
    makeReferenceTables();
    makeCodeTable({{"ORNEK1", "ORNEK1.PKD"}, {"İNEK", "SUT.PKD"}});
    // The tables are made first because the list of animal types is already filled when the
    // constructor returns.
    YENIDOSYADLG dialog;
    EXPECT_EQ(dialog.windowTitle(), "Yeni...");
    QComboBox* types = dialog.CB_HTURU();
    // The prompt and the three types.
    ASSERT_EQ(types->count(), 4);
    EXPECT_EQ(types->itemText(0), "< Hayvan türü seçiniz >");
    EXPECT_EQ(types->itemText(2), "Yumurta tavuğu");
    // The item carries the type's code as data, so the choice does not depend on the text.
    EXPECT_EQ(types->itemData(2).toInt(), 2);
    EXPECT_EQ(types->currentIndex(), 0);

    struct CodeCase {
        QString typed;
        QString left;  // the edit's text afterwards, trimmed
        bool box;
    };
    // A taken code is cleared, with small and capital letters treated alike, while "INEK" is free
    // beside "İNEK". In a text that was set and not typed, "_" becomes "-" when the edit is left.
    const QList<CodeCase> codes = {
        {"ornek1", "", true}, {"ORNEK1", "", true}, {"inek", "", true},
        {"INEK", "INEK", false}, {"a_b", "a-b", false}, {"ornek2", "ornek2", false},
    };
    for (const CodeCase& c : codes) {
        SCOPED_TRACE(c.typed.toStdString());
        messages_.clear();
        dialog.SLE_KYKODU()->setText(c.typed);
        // Calls the check directly, as if the edit had been left, so no visible window or real
        // focus is needed.
        dialog.EDITFOCUSCHANGE(dialog.SLE_KYKODU());
        EXPECT_EQ(dialog.SLE_KYKODU()->text().trimmed(), c.left);
        EXPECT_EQ(boxShown("Girilen kod mevcut!\r\n\r\nLütfen kodu değiştiriniz..."), c.box);
    }
    struct NameCase {
        QString typed;
        bool box;
    };
    // Names are compared in the form they would be stored in: "ornek1" and "Ornek1.pkd" both mean
    // ORNEK1.PKD, and "sut.PKD" belongs to the code İNEK. "ornek1.txt" would become ORNEK1_TXT.PKD
    // and is free.
    for (const NameCase& c : {NameCase{"ornek1", true}, NameCase{"Ornek1.pkd", true}, NameCase{"sut.PKD", true},
                              NameCase{"ornek1.txt", false}, NameCase{"yeni", false}}) {
        SCOPED_TRACE(c.typed.toStdString());
        messages_.clear();
        dialog.SLE_DADI()->setText(c.typed);
        dialog.EDITFOCUSCHANGE(dialog.SLE_DADI());
        EXPECT_EQ(boxShown("Girilen dosya adı mevcut...\r\n\r\nLütfen dosya adını değiştiriniz..."), c.box);
        // A taken name is cleared from the edit, a free one stays.
        EXPECT_EQ(dialog.SLE_DADI()->text().trimmed().isEmpty(), c.box);
    }
}

TEST_F(NewFileTest, DialogTypingAndLeavingTheCodeEditForReal) {
    makeReferenceTables();
    makeCodeTable({{"ORNEK1", "ORNEK1.PKD"}});
    YENIDOSYADLG dialog;
    // Focus changes are delivered to the active window, and this test depends on them to start the
    // check.
    ASSERT_TRUE(testsupport::showAsActiveWindow(&dialog));
    dialog.SLE_KYKODU()->setFocus();
    QTest::keyClicks(dialog.SLE_KYKODU(), "or_nek_1");
    // Typing differs from setting the text: here the \"_\" disappears and no \"-\" takes its
    // place.
    EXPECT_EQ(dialog.SLE_KYKODU()->text(), "ornek1") << "a typed \"_\" is removed at once";
    // Leaving the code edit starts the check, which finds \"ornek1\" equal to ORNEK1.
    dialog.SLE_DADI()->setFocus(Qt::TabFocusReason);
    // Lets pending events run first, so that the focus has settled before it is checked.
    QApplication::processEvents();
    EXPECT_TRUE(boxShown("Girilen kod mevcut!"));
    EXPECT_TRUE(dialog.SLE_KYKODU()->text().trimmed().isEmpty());
    EXPECT_TRUE(dialog.SLE_KYKODU()->hasFocus()) << "the focus goes back to the code";
    dialog.done(0);
}

TEST_F(NewFileTest, DialogTamamNeedsBothEntriesAndCarriesTheChosenType) {
    makeReferenceTables();
    makeCodeTable({});
    YENIDOSYADLG dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.SLE_DADI()->setText("  yem1 ");
    // Called directly in place of a click; the file name is filled in, so the missing code alone
    // must hold the dialog back.
    dialog.PBTAMAM();
    EXPECT_TRUE(dialog.isVisible()) << "an empty code keeps the dialog";
    dialog.SLE_KYKODU()->setText(" Y1 ");
    dialog.SLE_DADI()->clear();
    dialog.PBTAMAM();
    EXPECT_TRUE(dialog.isVisible()) << "an empty file name keeps the dialog";

    dialog.CB_HTURU()->setCurrentIndex(3);
    // The type is taken over as soon as the list changes, before Tamam.
    EXPECT_EQ(dialog.IHAYTURU, 3);
    dialog.SLE_DADI()->setText("  yem1 ");
    dialog.PBTAMAM();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 1);
    // The dialog trims its entries but hands on the file name as typed; capitals and .PKD are
    // added when the file is created.
    EXPECT_EQ(dialog.CDOSYA, "yem1");
    EXPECT_EQ(dialog.CFEEDKOD, "Y1");
    EXPECT_EQ(dialog.IHAYTURU, 3);
}

TEST_F(NewFileTest, TheWholeCommandRunsTheDialogModallyAndCreatesTheFile) {
    makeReferenceTables();
    makeCodeTable({});
    // Cancel comes first, so the confirmed round also shows that the cancelled one left the code
    // P1 and the file name free.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "Tamam" : "İptal");
        // Set up before the command, which blocks in the dialog's modal loop until one of the
        // buttons is clicked.
        testsupport::ModalSteps steps({[confirm](QWidget* w) {
            auto* dialog = qobject_cast<YENIDOSYADLG*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->CB_HTURU()->setCurrentIndex(1);
            dialog->SLE_KYKODU()->setText("P1");
            dialog->SLE_DADI()->setText("piliç");
            if (confirm)
                dialog->PBTAMAMButton()->click();
            else
                dialog->PBIPTALButton()->click();
        }});
        const NewProblemFile made = runNewProblemFile(problemModel(), nullptr);
        EXPECT_EQ(made.created, confirm);
        // \"piliç\" gets Turkish capitals, with İ for each i; after a cancel the file must not
        // exist.
        EXPECT_EQ(QFileInfo::exists(dataPath("PİLİÇ.PKD")), confirm);
        if (confirm) {
            EXPECT_EQ(made.animalType, 1);
            EXPECT_EQ(codeRows(), (QList<CodeRow>{{"P1", "PİLİÇ.PKD"}}));
        }
    }
}

}  // namespace new_problem_file_test
}  // namespace
