// The formula object: a formula read from its problem data file into lists of its own, rows without
// limits dropped, old names and units brought up to date, the working problem untouched; refused and
// missing files; the delete operations.
#include <gtest/gtest.h>

#include <QFile>

#include "core/problem/name_matcher.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "tests/common/program_folders.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/core/set/formula_files.h"
#include "tests/fixtures/problems/damaged_layouts.h"
#include "tests/fixtures/reference/reference_files.h"

namespace {
namespace formula_object_test {

namespace {

using formulafiles::Feed;
using formulafiles::Formula;
using formulafiles::Row;
using formulafiles::num;
using multimix::SFORMULAREAD;

// Matrix cells and limits are compared as text, blanks included: n11(2.8, 4) gives 2.8000 with
// five blanks in front, 11 characters in all.
QString n11(double v, int decimals) { return platform::formatFixed(v, 11, decimals); }

// Each test gets a user root of its own, and the boxes the code would show are collected in
// messages_ instead of waiting for an answer on screen.
class FormulaObjectTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
        platform::MessageService::install(&messages_);
    }
    void TearDown() override {
        // The service was given the address of messages_, which dies with the fixture, so it is
        // taken out before the rest is torn down.
        platform::MessageService::install(nullptr);
        TempUserRootTest::TearDown();
    }
    testsupport::RecordedMessages messages_;
};

// A formula of two feedstuffs with every kind of nutrient row.
Formula mixedFormula() {
    // The feedstuffs differ in limit, stock flag and saved share, so a mixed-up column shows. The
    // highest stored row code is 105, and the three rows with code 0 leave the numbering to the
    // read. The last parameter is the saved cost, 17.25.
    return {{{"Arpa", num(10), "", "", num(60)}, {"Soya", num(30), "", num(5), "", false, 0, num(12.5)}},
            {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
             {2, "KM", "%", "", "", "", {88, 90}},
             {3, "ME_KA", "KCal/Kg", "", num(950, 4), "", {2800, 2400}},
             {4, "HP", "%", "", "", "", {11, 44}, num(18, 4)},
             {5, "CA", "%", "", "", "", {0.1, 0.3}},
             {104, "ME_KA/HP", "Oran", "", "", num(140, 4), {0.25, 0.05}},
             {105, "Tahil_Grp", "%", "", num(10, 4), "", {1, 0}},
             {0, "Yag_Kmb", "%", "", "", "", {1, -2}},
             {0, "Bos_Grp", "%", "", "", "", {0, 1}},
             {0, "CA/HP", "Oran", "", "", "", {0.01, 0.01}}},
            {"K", "2000.00", "TL", "Ton", QString(40, ' '), QString(40, ' '), QString(40, ' '), "     17.250"}};
}

TEST_F(FormulaObjectTest, ReadsTheFileIntoItsOwnListsAndLeavesTheWorkingProblemAlone) {
    formulafiles::writeFormula("F1.PKD", mixedFormula());
    // Rows stored without a code are looked up in the nutrient definitions first.
    ASSERT_TRUE(platform::DbfTable::create(dir_.filePath("PVNBMDESC.DBF"), {{"KOD", 'N', 3, 0},
                                                                            {"ABRRE", 'C', 10, 0},
                                                                            {"UNIT", 'C', 11, 0},
                                                                            {"DECIM", 'N', 1, 0}}));
    // A working formula of another file stands in the program's problem model.
    ProblemModel& m = problemModel();
    m.AYMNAMES = {"Mısır"};
    m.AYMGIR = {YMGIRROW::blank(7, "Mısır")};
    m.AYMSTOK = {true};
    m.NEKBMKOD = 140;
    m.LYMDEG = true;
    // A copy by value, so a change the read made to the model would show against it.
    const ProblemModel before = m;

    SFORMULAREAD f(problemModel(), nullptr, "F1.PKD", "F1");
    ASSERT_EQ(f.RESULT, 1);
    // This read has nothing to warn about; should a box appear after all, its text goes into the
    // test output.
    for (const auto& shown : messages_.shown) ADD_FAILURE() << shown.text.toStdString();
    EXPECT_EQ(f.SFKOD, "F1");
    EXPECT_EQ(f.OFAKTPROBDBF, nullptr) << "the file is closed again";

    EXPECT_EQ(f.ACFYMNAME, QStringList({"Arpa", "Soya"}));
    EXPECT_EQ(f.ALFYMSTK, QList<bool>({true, false}));
    EXPECT_EQ(f.ACFYMGIR[1].YMLLIMIT, num(5));
    EXPECT_EQ(f.ACFYMGIR[1].YMKCOZUM, num(12.5)) << "saved solution read";
    // The file fills only the saved solution; the current one starts blank.
    EXPECT_EQ(f.ACFYMGIR[0].YMACOZUM, B11());

    // Survivors: the reserved rows, a row with a limit, a part of a ratio row that stays, the ratio row
    // with its limit, a group row with a limit and a combination row without one. Gone: CA (no limit, no
    // ratio), the group row and the ratio row without limits.
    EXPECT_EQ(f.ACFBMNAME, QStringList({"AGIRLIK", "KM", "ME_KA", "HP", "ME_KA/HP", "Tahil_Grp", "Yag_Kmb"}));
    // CA is named by CA/HP, but that ratio row goes for want of a limit and so cannot hold CA; HP
    // has no limit either and stays through ME_KA/HP. ME_KA, written in KCal/Kg, comes back in
    // MCal/Kg.
    EXPECT_EQ(f.ACFBMUNIT, QStringList({"Kg/Kg", "%", "MCal/Kg", "%", "Oran", "%", "%"}));
    // Names, units, rows and matrix are parallel lists: one index means the same nutrient in each
    // of them. The sizes are asserted because the checks below index into them.
    ASSERT_EQ(f.ACFMATRIX.size(), f.ACFBMNAME.size());
    ASSERT_EQ(f.ACFBMGIR.size(), f.ACFBMNAME.size());
    // 950 / 1000 = 0.95, and the contents 2800 and 2400 become 2.8 and 2.4. Unit, limit and
    // contents have to change together, or the limit would be compared with contents of another
    // scale.
    EXPECT_EQ(f.ACFBMGIR[2].BMLLIMIT, "     0.9500") << "kcal limit in mcal";
    EXPECT_EQ(f.ACFMATRIX[2], QStringList({n11(2.8, 4), n11(2.4, 4)})) << "kcal contents in mcal";
    // The written limit 140 is above 100, so it becomes 140 / 100 = 1.4.
    EXPECT_EQ(f.ACFBMGIR[4].BMULIMIT, "     1.4000") << "energy to protein ratio above 100 divided by 100";
    // Tahil_Grp holds the highest stored code, 105, so Yag_Kmb, stored with 0, gets 106.
    EXPECT_EQ(f.ACFBMGIR[6].BMKOD, 106) << "derived rows without a code follow the highest stored one";
    EXPECT_EQ(f.ACFMATRIX[6], QStringList({n11(1, 4), n11(-2, 4)}));

    EXPECT_TRUE(f.LFBMDEG && f.LFMATDEG) << "dropped rows are to be written back";
    // No feedstuff was dropped or renamed, so the feedstuff and stock flags stay off.
    EXPECT_FALSE(f.LFYMDEG || f.LFSTKDEG);
    // The file holds a saved share (12.5 for Soya) and a saved cost; the next test has neither and
    // expects all three to be false.
    EXPECT_TRUE(f.LFKCOZUM1 && f.LFKCOZUM2 && f.LFRENABLED);
    EXPECT_EQ(f.AFDEFPARMS[1], "2000.00");
    EXPECT_EQ(f.AFDEFPARMS[3], "Ton");
    EXPECT_DOUBLE_EQ(f.NFKCMALIYETI, 17.25);

    EXPECT_EQ(problemModel().AYMNAMES, before.AYMNAMES);
    EXPECT_EQ(problemModel().AYMGIR, before.AYMGIR);
    // The read gave out the code 106 for its own lists, yet the number in the working problem must
    // still be 140.
    EXPECT_EQ(problemModel().NEKBMKOD, 140);
    EXPECT_TRUE(problemModel().LYMDEG);
    EXPECT_TRUE(problemModel().ABMNAMES.isEmpty());
}

TEST_F(FormulaObjectTest, OldNamesOfTheReservedRowsAndAFormulaWithoutSavedSolution) {
    struct Case {
        const char* what;
        QStringList names;   // written
        QStringList read;    // read back
    };
    // KMO becomes KM only while the formula has no KM row; in the second case a renaming would
    // leave two rows of the same name.
    const QList<Case> cases = {
        {"Ağırlık and KMO", {"Ağırlık", "KMO", "HP"}, {"AGIRLIK", "KM", "HP"}},
        {"both KM and KMO kept", {"AGIRLIK", "KM", "KMO"}, {"AGIRLIK", "KM", "KMO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Formula f{{{"Arpa", num(10)}}, {}, {}};
        int code = 1;
        // Each row gets the lower limit 1, because a row without a limit could be dropped, which
        // would spoil the name lists and set LFBMDEG.
        for (const QString& name : c.names) f.rows.push_back({code++, name, "%", "", num(1, 4), "", {1}});
        formulafiles::writeFormula("OLD.PKD", f);
        SFORMULAREAD object(problemModel(), nullptr, "OLD.PKD", "X");
        ASSERT_EQ(object.RESULT, 1);
        EXPECT_EQ(object.ACFBMNAME, c.read);
        // The name stands both in the name list and in the row itself, padded there, and the two
        // must be renamed together.
        EXPECT_EQ(object.ACFBMGIR[0].BMNAME.trimmed(), c.read[0]);
        EXPECT_FALSE(object.LFKCOZUM1 || object.LFKCOZUM2 || object.LFRENABLED);
        EXPECT_FALSE(object.LFBMDEG) << "renaming the reserved rows changes nothing to write";
    }
}

TEST_F(FormulaObjectTest, EmptyMissingRefusedAndLockedFiles) {
    formulafiles::writeFormula("F1.PKD", mixedFormula());
    {
        // An empty file name is no error: the object stays empty without a box, and even the code
        // F1 passed with it is not taken.
        SFORMULAREAD empty(problemModel(), nullptr, "", "F1");
        EXPECT_EQ(empty.RESULT, 0);
        EXPECT_TRUE(empty.SFKOD.isEmpty());
        EXPECT_TRUE(empty.ACFYMGIR.isEmpty() && empty.ACFMATRIX.isEmpty());
        EXPECT_EQ(empty.OFOWNER, nullptr);
        EXPECT_TRUE(messages_.shown.isEmpty());
    }
    // A whole formula file stands outside the data folder, so the absolute path below is refused
    // for where it leads and not because nothing is there.
    QFile::copy(programState().CDATADIR + "/F1.PKD", dir_.filePath("OUTSIDE.PKD"));
    struct Case {
        const char* what;
        QString name;
        QString text;
    };
    // The box names only the file, without the folders given, and a refused path gets the same
    // words as a missing file.
    const QList<Case> cases = {
        {"missing", "YOK.PKD", "YOK.PKD dosyası yok..!"},
        {"a parent folder", "../OUTSIDE.PKD", "OUTSIDE.PKD dosyası yok..!"},
        {"an absolute path", dir_.filePath("OUTSIDE.PKD"), "OUTSIDE.PKD dosyası yok..!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        SFORMULAREAD f(problemModel(), nullptr, c.name, "F1");
        EXPECT_EQ(f.RESULT, 0);
        EXPECT_TRUE(f.ACFYMGIR.isEmpty());
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].caption, "Uyarı...");
        EXPECT_EQ(messages_.shown[0].text, c.text);
    }

    // A file another program holds exclusively cannot be read.
    messages_.clear();
    platform::DbfTable holder;
    // The holder lives to the end of the test, so the read below meets a file that is still held.
    ASSERT_TRUE(holder.open(programState().CDATADIR + "/F1.PKD", platform::DbfShare::Exclusive));
    SFORMULAREAD locked(problemModel(), nullptr, "F1.PKD", "F1");
    EXPECT_EQ(locked.RESULT, 0);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].caption, "Hata...");
    // Only the fixed beginning is compared; what follows the colon is left open.
    EXPECT_TRUE(messages_.shown[0].text.startsWith("F1.PKD veri dosyası açılamadı! : ")) << messages_.shown[0].text.toStdString();
}

TEST_F(FormulaObjectTest, DeletionsKeepTheListsInStepAndSetTheirFlags) {
    // The lists are filled by hand without a file: three feedstuffs as columns and two nutrients
    // as rows of the matrix.
    SFORMULAREAD f;
    f.ACFYMNAME = {"A", "B", "C"};
    f.ALFYMSTK = {true, false, true};
    f.ACFYMGIR = {YMGIRROW::blank(1, "A"), YMGIRROW::blank(2, "B"), YMGIRROW::blank(3, "C")};
    f.ACFBMNAME = {"AGIRLIK", "HP"};
    f.ACFBMUNIT = {"Kg/Kg", "%"};
    f.ACFBMGIR = {BMGIRROW::blank(1, "AGIRLIK"), BMGIRROW::blank(3, "HP")};
    f.ACFMATRIX = {{"1", "1", "1"}, {"a", "b", "c"}};

    // Positions count from 1. With three columns and two rows, 4, 3 and 5 lie past the end and 0
    // lies before the start.
    f.DELFMATCOL(4);
    f.DELFMATROW(3);
    f.DELAKTYMSATS(0);
    f.DELLAKTBMSATS(5);
    EXPECT_FALSE(f.LFYMDEG || f.LFSTKDEG || f.LFBMDEG || f.LFMATDEG) << "positions outside change nothing";

    // Position 2 is B. It leaves the names, the stock flags, the feedstuff rows and the second
    // cell of each matrix row, so a, b, c becomes a, c.
    f.DELAKTYMSATS(2);
    EXPECT_EQ(f.ACFYMNAME, QStringList({"A", "C"}));
    EXPECT_EQ(f.ALFYMSTK, QList<bool>({true, true}));
    EXPECT_EQ(f.ACFMATRIX, QList<QStringList>({{"1", "1"}, {"a", "c"}}));
    EXPECT_TRUE(f.LFYMDEG && f.LFSTKDEG && f.LFMATDEG);
    // The matrix lost a column but the nutrient rows are as before, so their flag stays off.
    EXPECT_FALSE(f.LFBMDEG);

    // Position 1 is AGIRLIK; its matrix row goes with its name, unit and nutrient row, which
    // leaves the cells a, c to HP.
    f.DELLAKTBMSATS(1);
    EXPECT_EQ(f.ACFBMNAME, QStringList({"HP"}));
    EXPECT_EQ(f.ACFBMUNIT, QStringList({"%"}));
    EXPECT_EQ(f.ACFMATRIX, QList<QStringList>({{"a", "c"}}));
    EXPECT_TRUE(f.LFBMDEG);
}

TEST_F(FormulaObjectTest, RatioPartsGoByTheModelsRule) {
    SFORMULAREAD f;
    // The first name has 15 characters, while the ratio row carries only its first 12,
    // HAMPROTEINOR, before the slash.
    f.ACFBMNAME = {"HAMPROTEINORANI", "ME_KA", "HAMPROTEINOR/ME_KA"};
    EXPECT_TRUE(f.ORNDAYERALIMI("ME_KA"));
    EXPECT_TRUE(f.ORNDAYERALIMI("HAMPROTEINORANI")) << "a part cut to its first 12 characters";
    EXPECT_FALSE(f.ORNDAYERALIMI("HP"));
    // ME is merely the beginning of ME_KA. Apart from the cut at 12 characters a part has to match
    // as a whole.
    EXPECT_FALSE(f.ORNDAYERALIMI("ME"));
}

// Stands in for the question window: it hands out prepared answers in order and keeps each
// request, together with the feedstuff names the working problem held at that moment.
class ScriptedMatcher : public NameMatcher {
public:
    NameMatchAnswer match(const NameMatchRequest& request) override {
        asked.append(request);
        // What open windows would show while the question is on screen.
        workingWhileAsked.append(problemModel().AYMNAMES);
        // Taking the answer off the list makes the next question get the next one; when none is
        // left, a default answer is returned.
        return answers.isEmpty() ? NameMatchAnswer{} : answers.takeFirst();
    }
    QList<NameMatchAnswer> answers;
    QList<NameMatchRequest> asked;
    QList<QStringList> workingWhileAsked;
};

TEST_F(FormulaObjectTest, FromTheReferenceMatrixUnknownNamesAreMatchedSkippedOrTheReadCancelled) {
    // With the reference matrix as the source, the read takes prices, stock flags and contents
    // from there and has to find each name of the file in it.
    programFolders.referenceSource(true);
    referencefiles::write(dir_.path(), {{1, "AGIRLIK", "Kg/Kg"}, {2, "KM", "%"}, {3, "HP", "%"}},
                          {{1, "Arpa", num(12), true, {{"AGIRLIK", num(1, 4)}, {"KM", num(88, 4)}, {"HP", num(11, 4)}}},
                           {2, "Misir", num(15), false, {{"AGIRLIK", num(1, 4)}, {"KM", num(87, 4)}, {"HP", num(9, 4)}}}});
    // Cavdar and HAMPROTEIN are missing from the reference, so the file raises one question about
    // a nutrient and one about a feedstuff. Its prices and contents differ from those of the
    // reference, which shows where a value came from.
    const Formula formula{{{"Arpa", num(1), "", "", num(50), true, 1}, {"Cavdar", num(2), "", "", "", true, 9}},
                          {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
                           {7, "HAMPROTEIN", "%", "", num(10, 4), "", {5, 5}}},
                          {}};
    using A = NameMatchAnswer;
    struct Case {
        const char* what;
        QList<A> answers;
        int result;
        QStringList nutrients, feeds;
    };
    // The first answer goes to the nutrient, the second to the feedstuff. Chosen 2 gives HP and
    // Chosen 1 gives Misir, which are the positions counted from 0 in the reference lists above. A
    // skipped name loses its row, and a cancel leaves result 0 with empty lists.
    const QList<Case> cases = {
        {"matched", {{A::Chosen, 2}, {A::Chosen, 1}}, 1, {"AGIRLIK", "HP"}, {"Arpa", "Misir"}},
        {"skipped", {{A::Skip, -1}, {A::Skip, -1}}, 1, {"AGIRLIK"}, {"Arpa"}},
        {"cancelled", {{A::Cancel, -1}}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before the working problem is filled, because it leaves the model empty.
        formulafiles::writeFormula("R.PKD", formula);
        messages_.clear();
        // The active formula stands in the working problem, its windows open over it.
        problemModel() = ProblemModel();
        problemModel().AYMNAMES = {"Mısır"};
        problemModel().AYMGIR = {YMGIRROW::blank(7, "Mısır")};
        problemModel().AYMSTOK = {true};
        // A new matcher for each round, so requests and answers of an earlier case cannot count in
        // this one.
        ScriptedMatcher matcher;
        matcher.answers = c.answers;
        SFORMULAREAD f(problemModel(), nullptr, "R.PKD", "R", &matcher);
        EXPECT_EQ(f.RESULT, c.result);
        EXPECT_EQ(f.ACFBMNAME, c.nutrients);
        EXPECT_EQ(f.ACFYMNAME, c.feeds);
        EXPECT_EQ(f.ACFMATRIX.size(), c.nutrients.size());
        ASSERT_FALSE(matcher.asked.isEmpty());
        EXPECT_EQ(matcher.asked[0].caption, "Besin Maddelerini Eşleştir");
        for (const QStringList& shown : matcher.workingWhileAsked)
            EXPECT_EQ(shown, QStringList{"Mısır"}) << "the working problem holds the active formula during the question";
        EXPECT_EQ(problemModel().AYMNAMES, QStringList{"Mısır"}) << "and after the read";
        if (c.result == 0) {
            ASSERT_EQ(messages_.shown.size(), 1);
            EXPECT_EQ(messages_.shown[0].caption, "Bilgi...");
            EXPECT_EQ(messages_.shown[0].text, "R (R.PKD): Veri dosyası dönüşümü, kullanıcı tarafından iptal edildi...");
            continue;
        }
        // Nutrients are asked about first and feedstuffs second; the order of the scripted answers
        // relies on it.
        ASSERT_EQ(matcher.asked.size(), 2);
        EXPECT_EQ(matcher.asked[1].caption, "Yem Maddelerini Eşleştir");
        // A matched name and a dropped row both make the lists differ from the file, so the two
        // flags are set in either case.
        EXPECT_TRUE(f.LFYMDEG && f.LFBMDEG);
        EXPECT_EQ(f.ACFYMGIR[0].YMPRICE, num(12)) << "price from the reference matrix";
        if (c.feeds.size() == 2) {
            // Cavdar had the code 9 in the file; once matched it is Misir in full, with the code
            // 2, the stock flag false and the HP content 9 of that record.
            EXPECT_EQ(f.ACFYMGIR[1].YMKOD, 2);
            EXPECT_EQ(f.ALFYMSTK, QList<bool>({true, false}));
            EXPECT_EQ(f.ACFMATRIX[1], QStringList({n11(11, 4), n11(9, 4)}));
        }
    }
}

// Among the boxes of a set's many files, the read's own boxes say whose they are: the formula's code and
// file head the box of a layout that is not read, of a damaged layout (no parameters found: the defaults
// taken), of feedstuffs the reference matrix holds no record of, and of a name question cancelled.
TEST_F(FormulaObjectTest, TheReadsBoxesNameTheFormulaAndItsFile) {
    // The state of the file before the read: as written, with the parameters' marker altered, or
    // without the YMBMAT field.
    enum class File { Sound, MarkerChanged, NoMatrixField };
    struct Case {
        const char* what;
        bool reference;  // the reference matrix as the source
        File file;
        bool unknownName;  // the file holds a feedstuff the reference matrix does not know by name
        int result;
        QString caption, text;
    };
    // A warning leaves the result at 1 and the formula usable; a refused layout or a cancelled
    // question gives 0. Each case has to show exactly one box, beginning with the code and the
    // file in brackets.
    const QList<Case> cases = {
        {"no parameters", false, File::MarkerChanged, false, 1, "Uyarı...",
         "F1 (F1.PKD): Veri dosyasında rapor parametreleri bulunamadı! Varsayılan parametreler alındı."},
        {"a feedstuff the reference matrix has no record of", true, File::Sound, false, 1, "Bilgi...",
         "F1 (F1.PKD): Referans matriste kaydı bulunamayan yem maddeleri dosyadaki değerleriyle bırakıldı:\r\nKayip"},
        {"a layout that is not read", false, File::NoMatrixField, false, 0, "Hata...",
         "F1 (F1.PKD): Veri dosyası okunamadı!\r\nDosyanın yapısı uygun değil:\r\nYMBMAT alanı yok."},
        {"the name question cancelled", true, File::Sound, true, 0, "Bilgi...",
         "F1 (F1.PKD): Veri dosyası dönüşümü, kullanıcı tarafından iptal edildi..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        programFolders.referenceSource(c.reference);
        referencefiles::write(dir_.path(), {{1, "AGIRLIK", "Kg/Kg"}, {2, "KM", "%"}, {3, "HP", "%"}},
                              {{1, "Arpa", num(12), true, {{"AGIRLIK", num(1, 4)}, {"KM", num(88, 4)}, {"HP", num(11, 4)}}}});
        // "Kayip" is tied to a reference code (above 100) whose record is gone; "Yerel" (a code below 100)
        // is a name the reference matrix does not know, which the read asks about.
        std::vector<Feed> feeds = {{"Arpa", num(10), "", "", num(60), true, 1}, {"Kayip", num(8), "", "", "", true, 150}};
        if (c.unknownName) feeds.push_back({"Yerel", num(7), "", "", "", true, 99});
        // The rows need as many cells as there are feedstuffs, two or three depending on the case.
        std::vector<double> ones(feeds.size(), 1.0);
        formulafiles::writeFormula("F1.PKD", {feeds,
                                              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", ones},
                                               {2, "KM", "%", "", num(80, 4), "", ones},
                                               {3, "HP", "%", "", num(10, 4), "", ones}},
                                              {}});
        const QString path = programState().CDATADIR + QStringLiteral("/F1.PKD");
        // Records 1 to 3 hold the matrix rows, record 4 the parameters' marker.
        if (c.file == File::MarkerChanged) { ASSERT_TRUE(damagedlayouts::kMarkerChanged.apply(path)); }
        if (c.file == File::NoMatrixField) {
            // The file is replaced by a table without records that lacks only this field, so the
            // layout alone decides the refusal.
            QList<platform::DbfField> fields = dataFileFields();
            fields.removeIf([](const platform::DbfField& f) { return f.name == pkd::YMBMAT; });
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(platform::DbfTable::create(path, fields));
        }
        messages_.clear();
        ScriptedMatcher matcher;
        // The cancel is scripted for each case but used only if a question comes. An unexpected
        // question would end the read with the cancel box and fail the comparison of the text.
        matcher.answers = {{NameMatchAnswer::Cancel, -1}};
        const SFORMULAREAD f(problemModel(), nullptr, "F1.PKD", "F1", &matcher);
        EXPECT_EQ(f.RESULT, c.result);
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].caption, c.caption);
        EXPECT_EQ(messages_.shown[0].text, c.text);
    }
}

// On the reference road a feedstuff of the reference (a code below 100) that the reference matrix knows
// by its name takes that record's code with its values, whatever code the file gave it: one feedstuff
// has one code in every formula of a set. A feedstuff tied to a reference code (above 100) keeps its own.
TEST_F(FormulaObjectTest, AFeedstuffFoundByNameTakesTheCodeOfItsRecord) {
    programFolders.referenceSource(true);
    // Arpa stands second but has the code 3, so its position cannot be mistaken for its code.
    referencefiles::write(dir_.path(), {{1, "AGIRLIK", "Kg/Kg"}, {2, "HP", "%"}},
                          {{1, "Misir", num(15), true, {{"AGIRLIK", num(1, 4)}, {"HP", num(9, 4)}}},
                           {3, "Arpa", num(12), false, {{"AGIRLIK", num(1, 4)}, {"HP", num(11, 4)}}}});
    struct Case {
        int fileCode;
        int code;  // after the read
    };
    // 99 belongs to no record, 3 is already right, and 1 is the code of Misir, where the name has
    // to win over the code. 150 is above 100 and stays.
    const QList<Case> cases = {{99, 3}, {3, 3}, {1, 3}, {150, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileCode);
        formulafiles::writeFormula("F1.PKD", {{{"Arpa", num(10), "", "", "", true, c.fileCode}},
                                              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1}},
                                               {2, "HP", "%", "", num(10, 4), "", {5}}},
                                              {}});
        messages_.clear();
        ScriptedMatcher matcher;
        const SFORMULAREAD f(problemModel(), nullptr, "F1.PKD", "F1", &matcher);
        ASSERT_EQ(f.RESULT, 1);
        EXPECT_TRUE(matcher.asked.isEmpty()) << "a name the reference knows is not asked about";
        ASSERT_EQ(f.ACFYMGIR.size(), 1);
        EXPECT_EQ(f.ACFYMGIR[0].YMKOD, c.code);
        // The file says 10. The price of the record is taken for 150 as well, although that
        // feedstuff keeps its code.
        EXPECT_EQ(f.ACFYMGIR[0].YMPRICE, num(12)) << "the values of the record found by name";
        EXPECT_EQ(f.ALFYMSTK, QList<bool>({false}));
        // The file holds 5 for HP, the record 11.
        EXPECT_EQ(f.ACFMATRIX[1], QStringList({n11(11, 4)}));
        // This holds even where the code went from 99 to 3, so merely reading a formula does not
        // mark its feedstuffs for writing.
        EXPECT_FALSE(f.LFYMDEG) << "a value taken from the reference is no change";
    }
}

}  // namespace

}  // namespace formula_object_test
}  // namespace
