// The nutrient window over small problems and the shipped example: typing into the limit cells with real
// keys, the one-cell clipboard, deleting one row or the rows without limits with the ratio rows that use
// them, adding ratio rows through the two choice dialogs, adding nutrients, the results of real solves,
// the limit arrows, closing; and a seeded run of random commands that keeps every row list in step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/results/report_road.h"
#include "core/text/number_text.h"
#include "editing/add_nutrient_dialog.h"
#include "editing/editing_menus.h"
#include "editing/nutrient_window.h"
#include "editing/problem_views.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/problem_builder.h"
#include "tests/common/test_support.h"
#include "tests/editing/editing_host_fake.h"
#include "tests/editing/modal_script.h"
#include "tests/editing/shipped_example.h"
#include "tests/editing/shipped_reference.h"

namespace {
namespace nutrient_window_test {

using platform::ArrayServer;
using editingtests::chooseInChoiceDialogs;

namespace {

// Pads to the eleven characters of a limit or result cell: "5.0000" gets five blanks in front, an
// empty text becomes eleven blanks. A longer text is left as it is.
QString cell(const QString& text) { return text.rightJustified(11); }
// The blank cell, the same text as cell("") gives.
const QString B = QString(11, QLatin1Char(' '));

// One nutrient as the tests write it, limits without padding; an empty text means the limit is not
// given.
struct Row {
    int code;
    const char* name;
    const char* unit;
    const char* fixed;
    const char* lower;
    const char* upper;
};

// Feedstuffs A, B, C; one nutrient row per entry with matrix cells (i + 1) * 10 + j + 1 per feedstuff j;
// definitions give HP 2 decimals, LIZIN 3.
void problemWith(const QList<Row>& rows, int feedstuffs = 3) {
    // Model, program state and clipboard are global and outlive a test, so all three are emptied
    // before a problem is built.
    resetProblemModel();
    resetProgramState();
    cellClipboard() = {};
    testsupport::ProblemBuilder problem;
    // With feedstuffs at 0 this adds none and the matrix rows below stay empty, a case
    // RatioNamesCodesAndCells uses.
    for (int j = 0; j < feedstuffs; ++j)
        problem.feedstuff(11 + j, QString(QLatin1Char('A' + j)), QString::number(10 + j) + ".000");
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        QStringList cells;
        // Each cell names its own place: the third nutrient gets 31, 32, 33. After rows are
        // deleted, the first cell of a matrix row therefore tells which nutrient it belonged to.
        for (int j = 0; j < feedstuffs; ++j) cells.append(cell(QString::number((i + 1) * 10 + j + 1)));
        problem.nutrient(r.code, r.name, r.unit, r.fixed, r.lower, r.upper, cells);
    }
    ProblemModel& m = problemModel();
    // Code, name and decimals. KM, TRIPTOFAN and the derived rows have no definition here and fall
    // back to 4 decimals.
    m.ABMDESC = {{1, QStringLiteral("AGIRLIK"), 4}, {3, QStringLiteral("HP"), 2}, {14, QStringLiteral("LIZIN"), 3}};
    m.APARMS = defaultParameters();
}

// AGIRLIK has a fixed value and HP both limits, LIZIN and TRIPTOFAN have none. Y_Kmb counts as a
// combination by its ending, although its code 50 is below those given to new derived rows.
const QList<Row> kSmall{{1, "AGIRLIK", "Kg/Kg", "1.0000", "", ""},
                        {2, "KM", "%", "", "", ""},
                        {3, "HP", "%", "", "2.0000", "5.0000"},
                        {14, "LIZIN", "%", "", "", ""},
                        {15, "TRIPTOFAN", "%", "", "", ""},
                        {50, "Y_Kmb", "%", "", "1.0000", ""}};

// Runs the window over small built problems. Tests that need other rows call problemWith() again
// before open(), because the window takes its rows from the model when it is made.
class EditingNutrientWindow : public ::testing::Test {
protected:
    void SetUp() override { problemWith(kSmall); }
    void TearDown() override {
        // The window goes first, while the model it works on is still there; the clipboard is
        // emptied too, as it is shared with the next test.
        delete window.data();
        resetProblemModel();
        resetProgramState();
        cellClipboard() = {};
    }

    // Makes a new window and points the member at it without deleting an older one, so a test that
    // opens several must delete the previous window first.
    BBM_GIR_WIN* open() {
        window = new BBM_GIR_WIN(host);
        window->resize(1000, 400);
        // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(testsupport::showAsActiveWindow(window));
        messages.clear();
        return window;
    }
    platform::DataGrid* grid() const { return window->BROWSER(); }
    ArrayServer* server() const { return grid()->server(); }
    QString value(int recNo, const char* field) const { return server()->value(recNo, field).toString(); }
    // Gives the record number counted from 1, or 0 when no row has the name, so the result can
    // also serve as a condition. Names are trimmed because the grid pads them.
    int recordOf(const QString& name) const {
        for (int r = 1; r <= server()->recCount(); ++r)
            if (value(r, "BMNAME").trimmed() == name) return r;
        return 0;
    }
    QStringList names() const {
        QStringList out;
        for (int r = 1; r <= server()->recCount(); ++r) out.append(value(r, "BMNAME").trimmed());
        return out;
    }
    // A click on a cell, scrolled into view first as a user does (the number columns are wide).
    void select(int column, int row) { testsupport::selectGridCell(grid(), column, row); }
    // Types with real keys into the cell's editor. If no editor opens, the failure ends this
    // helper but not the test.
    void type(int column, int row, const QString& text) {
        ASSERT_TRUE(testsupport::typeIntoGridCell(grid(), column, row, text)) << "the editor opened";
    }
    void choose(int id) { ASSERT_TRUE(window->menu()->chooseCommand(id)); }
    void expectAligned() const {
        QString why;
        EXPECT_TRUE(window->rowsAligned(&why)) << why.toStdString();
    }

    testsupport::RecordedMessages messages;
    editingtests::FakeHost host;
    QPointer<BBM_GIR_WIN> window;
};

// One typed entry: the row's three limits before it, the text typed into one column, the three
// limits expected afterwards, and whether a warning is due.
struct EditCase {
    const char* name;
    const char* row;
    int column;
    const char* fixed;
    const char* lower;
    const char* upper;
    const char* typed;
    const char* fixedAfter;
    const char* lowerAfter;
    const char* upperAfter;
    bool warned;
};

TEST_F(EditingNutrientWindow, TypingIntoLimitCells) {
    const int F = NutrientRows::ColFixed, L = NutrientRows::ColLower, U = NutrientRows::ColUpper;
    // Surplus decimals are cut, not rounded: 1.239 in HP with 2 decimals becomes 1.23 and is shown
    // as 1.2300. A limit that crosses the other one empties its own cell and does not bring back
    // the old value: 6 typed as lower under an upper of 5 leaves lower blank and upper at 5. A
    // fixed value empties both limits, while a limit typed under a fixed value is refused with a
    // warning.
    const EditCase cases[] = {
        {"comma at 2 decimals", "HP", F, "", "", "", "12,5", "12.5000", "", "", false},
        {"third decimal dropped", "HP", F, "", "", "", "1.239", "1.2300", "", "", false},
        {"3 decimals kept", "LIZIN", F, "", "", "", "1.2399", "1.2390", "", "", false},
        {"no definition: 4", "TRIPTOFAN", F, "", "", "", "0.12345", "0.1234", "", "", false},
        {"minus and letters dropped", "HP", L, "", "", "", "-7a", "", "7.0000", "", false},
        {"lower equal upper", "HP", L, "", "2.0000", "5.0000", "5", "", "5.0000", "", false},
        {"lower above upper", "HP", L, "", "2.0000", "5.0000", "6", "", "", "5.0000", false},
        {"upper equal lower", "HP", U, "", "2.0000", "5.0000", "2", "", "", "2.0000", false},
        {"upper below lower", "HP", U, "", "2.0000", "5.0000", "1", "", "2.0000", "", false},
        {"fixed empties limits", "HP", F, "", "2.0000", "5.0000", "3", "3.0000", "", "", false},
        {"lower under fixed", "HP", L, "3.0000", "", "", "2", "3.0000", "", "", true},
        {"upper under fixed", "HP", U, "3.0000", "", "", "4", "3.0000", "", "", true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new problem, so neither limits nor the edited mark carry over
        // from the case before.
        problemWith(kSmall);
        const int i = int(problemModel().ABMNAMES.indexOf(QString::fromUtf8(c.row)));
        BMGIRROW& row = problemModel().ABMGIR[i];
        // The limits are written into the model before open(), since the window shows what it
        // finds there when it is made.
        row.BMFIX = cell(c.fixed);
        row.BMLLIMIT = cell(c.lower);
        row.BMULIMIT = cell(c.upper);
        delete window.data();
        open();
        type(c.column, i + 1, QString::fromUtf8(c.typed));
        EXPECT_EQ(value(i + 1, "BMFIX"), cell(c.fixedAfter));
        EXPECT_EQ(value(i + 1, "BMLLIMIT"), cell(c.lowerAfter));
        EXPECT_EQ(value(i + 1, "BMULIMIT"), cell(c.upperAfter));
        if (c.warned) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
            EXPECT_EQ(messages.shown[0].text, "Alt/Üst sınır girişi için önce sabit girişi siliniz!");
            EXPECT_EQ(messages.tones.size(), 1) << "the error sound";
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
        }
        // This holds for every case: the window counts as edited even where the entry was refused
        // with a warning.
        EXPECT_TRUE(window->BMGDEG());
        EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm yapılmadı");
        EXPECT_EQ(problemModel().ABMGIR[i], row) << "the model waits for the commit";
    }
}

TEST_F(EditingNutrientWindow, OneCellClipboard) {
    open();
    // No row is added or removed in this test, so the record numbers stay good to its end.
    const int hp = recordOf("HP"), kmb = recordOf("Y_Kmb"), km = recordOf("KM");
    // Pasting the upper limit into the lower cell is refused.
    select(NutrientRows::ColUpper, hp);
    choose(editingmenu::kBmCopy);
    // The clipboard takes the whole cell with its leading blanks, not the bare number.
    EXPECT_EQ(cellClipboard().UCELLCLIP, cell("5.0000"));
    select(NutrientRows::ColLower, hp);
    choose(editingmenu::kBmPaste);
    // Typed, a 5 under an upper limit of 5 is accepted, as TypingIntoLimitCells shows. Pasted from
    // the upper cell it is refused, the old 2.0000 stays and the window does not count as edited.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Hata...");
    EXPECT_EQ(messages.shown[0].text, "Uyumsuz veri girişi...");
    EXPECT_EQ(value(hp, "BMLLIMIT"), cell("2.0000"));
    EXPECT_FALSE(window->BMGDEG());

    // A paste is filtered and takes the row's decimals like a typed value.
    cellClipboard().UCELLCLIP = QStringLiteral(" -3,456x");
    select(NutrientRows::ColLower, hp);
    choose(editingmenu::kBmPaste);
    // The minus and the x are dropped and the comma becomes a point, giving 3.456; HP's 2 decimals
    // cut that to 3.45, shown as 3.4500.
    EXPECT_EQ(value(hp, "BMLLIMIT"), cell("3.4500"));
    EXPECT_TRUE(window->BMGDEG());

    // Under a fixed value a limit paste warns and empties the clipboard.
    cellClipboard().UCELLCLIP = cell("4.0000");
    // KM starts without limits, so the fixed value is accepted here; it is then what makes the
    // paste into the upper cell fail.
    select(NutrientRows::ColFixed, km);
    choose(editingmenu::kBmPaste);
    EXPECT_EQ(value(km, "BMFIX"), cell("4.0000"));
    select(NutrientRows::ColUpper, km);
    messages.clear();
    choose(editingmenu::kBmPaste);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Alt/Üst sınır girişi için önce sabit girişi siliniz!");
    EXPECT_EQ(cellClipboard().UCELLCLIP, B);
    EXPECT_EQ(value(km, "BMULIMIT"), B);

    // Delete spares a combination row's limit, "Kes" does not.
    select(NutrientRows::ColLower, kmb);
    // The key and the menu command are both tried before the one check, so neither may clear the
    // combination's limit.
    QTest::keyClick(grid(), Qt::Key_Delete);
    choose(editingmenu::kBmClear);
    EXPECT_EQ(value(kmb, "BMLLIMIT"), cell("1.0000"));
    choose(editingmenu::kBmCut);
    EXPECT_EQ(value(kmb, "BMLLIMIT"), B);
    // Cutting puts the value on the clipboard before blanking the cell.
    EXPECT_EQ(cellClipboard().UCELLCLIP, cell("1.0000"));
    // On an ordinary nutrient the same key does clear the limit, so the check above shows a rule
    // for combination rows and not a dead key.
    select(NutrientRows::ColLower, hp);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(value(hp, "BMLLIMIT"), B);

    // Name, unit and result columns take no clipboard command.
    server()->putValue(hp, server()->fieldPos("BMACOZUM"), cell("9.0000"));
    for (int column : {int(NutrientRows::ColName), int(NutrientRows::ColUnit), int(NutrientRows::ColSolution)}) {
        SCOPED_TRACE(column);
        // The 7 shows up a copy or cut, which would replace it, and also a paste, which would put
        // it into one of the cells checked below.
        cellClipboard().UCELLCLIP = cell("7.0000");
        select(column, hp);
        // If the click had landed in another column, the commands would be tried in the wrong
        // place, so the case stops here.
        ASSERT_EQ(grid()->currentColumnNo(), column);
        for (int id : {editingmenu::kBmCopy, editingmenu::kBmCut, editingmenu::kBmPaste, editingmenu::kBmClear})
            choose(id);
        EXPECT_EQ(cellClipboard().UCELLCLIP, cell("7.0000"));
        EXPECT_EQ(value(hp, "BMNAME").trimmed(), "HP");
        EXPECT_EQ(value(hp, "BMUNIT").trimmed(), "%");
        EXPECT_EQ(value(hp, "BMACOZUM"), cell("9.0000"));
    }
}

// Nutrients, ratio rows that use them (codes above 100), and a 15-character nutrient named in full and
// by its first 12 characters.
const QList<Row> kRatios{{1, "AGIRLIK", "Kg/Kg", "1.0000", "", ""},
                         {2, "KM", "%", "", "", ""},
                         {14, "LIZIN", "%", "", "1.0000", ""},
                         {15, "TRIPTOFAN", "%", "", "", ""},
                         {16, "LIZIN2", "%", "", "", ""},
                         {17, "ABCDEFGHIJKLMNO", "%", "", "", ""},
                         {101, "LIZIN/TRIPTOFAN", "Oran", "", "", "3.0000"},
                         {102, "TRIPTOFAN/LIZIN", "Oran", "", "", ""},
                         {103, "LIZIN2/TRIPTOFAN", "Oran", "", "", ""},
                         {104, "ABCDEFGHIJKLMNO/LIZIN2", "Oran", "", "", ""},
                         {105, "KM/ABCDEFGHIJKL", "Oran", "", "", ""}};

TEST_F(EditingNutrientWindow, DeletingANutrientTakesItsRatioRows) {
    // The rows expected to be left, in their old order. LIZIN takes the ratios in which it stands
    // above or below the slash, but not those of LIZIN2, so whole names are compared and not
    // beginnings. The 15-character nutrient also takes KM/ABCDEFGHIJKL, which holds only its first
    // 12 characters. Deleting a ratio row takes that row alone.
    struct Case {
        const char* deleted;
        QStringList left;
    } cases[] = {
        {"LIZIN", {"AGIRLIK", "KM", "TRIPTOFAN", "LIZIN2", "ABCDEFGHIJKLMNO", "LIZIN2/TRIPTOFAN", "ABCDEFGHIJKLMNO/LIZIN2", "KM/ABCDEFGHIJKL"}},
        {"ABCDEFGHIJKLMNO", {"AGIRLIK", "KM", "LIZIN", "TRIPTOFAN", "LIZIN2", "LIZIN/TRIPTOFAN", "TRIPTOFAN/LIZIN", "LIZIN2/TRIPTOFAN"}},
        {"TRIPTOFAN/LIZIN", {"AGIRLIK", "KM", "LIZIN", "TRIPTOFAN", "LIZIN2", "ABCDEFGHIJKLMNO", "LIZIN/TRIPTOFAN", "LIZIN2/TRIPTOFAN", "ABCDEFGHIJKLMNO/LIZIN2", "KM/ABCDEFGHIJKL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        problemWith(kRatios);
        problemModel().LDATAOK = true;
        delete window.data();
        open();
        const int rec = recordOf(QString::fromUtf8(c.deleted));
        // Worked out before the deletion, while the names still give the old matrix positions. For
        // LIZIN the first cells left are 11, 21, 41, 51, 61, 91, 101 and 111.
        const QStringList matrixLeft = [&] {
            QStringList cells;
            for (const QString& n : c.left) cells.append(problemModel().AMATRIS[problemModel().ABMNAMES.indexOf(n)].first());
            return cells;
        }();
        // A limit column is chosen so that the check at the end can show that the cursor keeps its
        // column.
        select(NutrientRows::ColLower, rec);
        // The answer is laid down beforehand, because the question comes up inside the command and
        // has to be answered there.
        messages.answer(platform::mb::IdNo);
        choose(editingmenu::kBmDelete);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, "Seçili besin maddesi siliniyor!\r\n" + QString::fromUtf8(c.deleted));
        EXPECT_EQ(messages.shown[0].kind, platform::mb::YesNo | platform::mb::IconQuestion);
        EXPECT_EQ(server()->recCount(), kRatios.size()) << "No deletes nothing";
        messages.answer(platform::mb::IdYes);
        choose(editingmenu::kBmDelete);
        EXPECT_EQ(names(), c.left);
        // The model's names are changed with the grid at once, without waiting for a commit.
        EXPECT_EQ(problemModel().ABMNAMES, c.left);
        QStringList matrix;
        for (const QStringList& row : problemModel().AMATRIS) matrix.append(row.first());
        EXPECT_EQ(matrix, matrixLeft) << "the matrix rows went with their names";
        // The row survives in the last two cases and must bring its limit along to its new place.
        // In the first case it is deleted, recordOf() gives 0 and the check is passed over.
        if (const int ratio = recordOf("LIZIN/TRIPTOFAN")) { EXPECT_EQ(value(ratio, "BMULIMIT"), cell("3.0000")); }
        EXPECT_TRUE(problemModel().LMATDEG);
        EXPECT_TRUE(window->BMGDEG());
        // The cursor keeps its record number and so stands on the row that moved up, unless the
        // list has become shorter than that. Here the numbers 3, 6 and 8 all remain.
        EXPECT_EQ(server()->recNo(), std::min(rec, server()->lastRec()));
        EXPECT_EQ(grid()->currentColumnNo(), NutrientRows::ColLower);
        expectAligned();
    }
}

TEST_F(EditingNutrientWindow, ReservedRowsAreNotDeleted) {
    open();
    for (const char* name : {"KM", "AGIRLIK"}) {
        messages.clear();
        select(NutrientRows::ColFixed, recordOf(QString::fromLatin1(name)));
        choose(editingmenu::kBmDelete);
        // The single message is the refusal itself; no question is asked first, and so no answer
        // is prepared.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QString::fromLatin1(name) + " rezerve değişken. Silmeye çalışmayınız!");
        EXPECT_EQ(server()->recCount(), kSmall.size());
    }
    // Checked after both attempts: a refused deletion does not mark the window as edited.
    EXPECT_FALSE(window->BMGDEG());
}

TEST_F(EditingNutrientWindow, DeletingTheNutrientsWithoutLimits) {
    problemWith({{1, "AGIRLIK", "Kg/Kg", "", "", ""},
                 {2, "KM", "%", "", "", ""},
                 {3, "HP", "%", "", "20.0000", ""},
                 {9, "CA", "%", "", "", ""},
                 {14, "LIZ", "%", "", "", ""},
                 {15, "TRP", "%", "", "", ""},
                 {40, "X_Grp", "%", "", "", ""},
                 {41, "A/B", "Oran", "", "", ""},
                 {42, "C/D", "Oran", "", "", ""},
                 {101, "LIZ/TRP", "Oran", "", "", ""},
                 {10, "NA", "%", "", "", ""},
                 {11, "CL", "%", "", "", ""},
                 {102, "Z_Grp", "%", "", "", ""},
                 {12, "P", "%", "", "", "0.9000"}});
    // Of the rows without limits, CA, X_Grp, A/B, C/D, NA and CL are to go. AGIRLIK and KM stay as
    // reserved rows, and LIZ and TRP stay because the remaining LIZ/TRP needs them. LIZ/TRP and
    // Z_Grp have the codes 101 and 102 and stay, while X_Grp, A/B and C/D with codes 40 to 42 do
    // not, although their names are of the same kinds.
    open();
    messages.answer(platform::mb::IdNo);
    choose(editingmenu::kBmUnlimited);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Sınır verilmemiş besin maddeleri silinsin mi?");
    EXPECT_EQ(server()->recCount(), 14);
    messages.answer(platform::mb::IdYes);
    choose(editingmenu::kBmUnlimited);
    const QStringList survivors{"AGIRLIK", "KM", "HP", "LIZ", "TRP", "LIZ/TRP", "Z_Grp", "P"};
    EXPECT_EQ(names(), survivors);
    EXPECT_EQ(problemModel().ABMNAMES, survivors);
    // HP was the third row, so its first cell is 31; P was the fourteenth, so it is 141, now found
    // at index 7.
    EXPECT_EQ(problemModel().AMATRIS[2].first(), cell("31")) << "HP kept its matrix row";
    EXPECT_EQ(problemModel().AMATRIS[7].first(), cell("141")) << "P kept its matrix row";
    EXPECT_TRUE(window->BMGDEG());
    expectAligned();
}

TEST_F(EditingNutrientWindow, RatioRowsFromTheTwoChoices) {
    problemWith({{1, "AGIRLIK", "Kg/Kg", "", "", ""},
                 {2, "KM", "%", "", "", ""},
                 {14, "LIZIN", "%", "", "", ""},
                 {15, "TRIPTOFAN", "%", "", "", ""},
                 {40, "X_Grp", "%", "", "", ""},
                 {41, "Y_Kmb", "%", "", "", ""},
                 {42, "A/B", "Oran", "", "", ""}});
    ProblemModel& m = problemModel();
    // Contents: LIZIN 2, 0, 5; TRIPTOFAN 3, 4, -1.
    m.AMATRIS[2] = QStringList{cell("2"), cell("0"), cell("5")};
    m.AMATRIS[3] = QStringList{cell("3"), cell("4"), cell("-1")};
    // A solve is recorded beforehand, so that the check below can show that adding a ratio leaves
    // its status alone.
    m.NSOLVES = 1;
    m.COPTIMUM = QStringLiteral("E");
    open();
    ASSERT_EQ(window->PBDURUM()->toolTip(), "Çözüm optimum");
    // The scripted dialogs fill this later, while choose() runs, with the names each of them
    // offered; sharing the list keeps it alive for both sides.
    auto lists = std::make_shared<QList<QStringList>>();
    // One name is taken per dialog, numerator first, and the script must be in place before the
    // command opens the first of them.
    chooseInChoiceDialogs({"LIZIN", "TRIPTOFAN"}, lists);
    choose(editingmenu::kBmRatio);
    ASSERT_EQ(lists->size(), 2);
    EXPECT_EQ(lists->at(0), (QStringList{"KM", "LIZIN", "TRIPTOFAN"})) << "no AGIRLIK, no derived rows";
    EXPECT_EQ(lists->at(1), (QStringList{"KM", "TRIPTOFAN"})) << "the numerator left out";
    const int rec = server()->recCount();
    ASSERT_EQ(rec, 8);
    EXPECT_EQ(value(rec, "BMKOD").toInt(), 101) << "from a counter of 0";
    EXPECT_EQ(value(rec, "BMNAME"), QStringLiteral("LIZIN/TRIPTOFAN").leftJustified(25));
    EXPECT_EQ(value(rec, "BMUNIT"), QStringLiteral("Oran").leftJustified(11));
    // Row 3 is divided by row 4 for each feedstuff: 2/3 is rounded to 0.6667, 0/4 gives 0. For the
    // third, 5 over -1 also gives 0 and not -5, since a content below zero does not count as a
    // divisor.
    EXPECT_EQ(m.AMATRIS.last(), (QStringList{cell("0.6667"), cell("0.0000"), cell("0.0000")}));
    EXPECT_EQ(window->decimals().last(), 4);
    EXPECT_TRUE(m.LMATDEG);
    EXPECT_TRUE(window->BMGDEG());
    EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm optimum") << "a ratio row leaves the solve status";
    expectAligned();

    // The same pair again is refused; the reverse order is a new row with the next code.
    messages.clear();
    chooseInChoiceDialogs({"LIZIN", "TRIPTOFAN"});
    choose(editingmenu::kBmRatio);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
    EXPECT_EQ(messages.shown[0].text, "Oran mevcut..!");
    // The refusal comes after both dialogs were answered, and neither a row nor a code is used up:
    // the next ratio below gets 102.
    EXPECT_EQ(server()->recCount(), 8);
    chooseInChoiceDialogs({"TRIPTOFAN", "LIZIN"});
    choose(editingmenu::kBmRatio);
    EXPECT_EQ(server()->recCount(), 9);
    EXPECT_EQ(value(9, "BMNAME").trimmed(), "TRIPTOFAN/LIZIN");
    EXPECT_EQ(value(9, "BMKOD").toInt(), 102);

    // A cancel in either dialog adds nothing.
    for (const QStringList& script : {QStringList{""}, QStringList{"KM", ""}}) {
        // An empty text in the script stands for a cancel. The first script cancels at the
        // numerator, the second takes KM and cancels at the denominator.
        chooseInChoiceDialogs(script);
        // Called directly and not through the menu, because its result tells whether a row was
        // added.
        EXPECT_FALSE(window->BMOEKLE());
        EXPECT_EQ(server()->recCount(), 9);
    }
    expectAligned();
}

TEST_F(EditingNutrientWindow, RatioNamesCodesAndCells) {
    // The limit is the 25 characters of the grid's name field, slash included. Two names cut to 12
    // make 12 + 1 + 12 = 25 and just fit. This cut is why deleting a nutrient must also look for
    // its first 12 characters in the ratio names.
    const struct {
        const char* a;
        const char* b;
        const char* name;
    } truncations[] = {
        {"LIZIN", "TRIPTOFAN", "LIZIN/TRIPTOFAN"},
        {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLM", "ABCDEFGHIJKL/ABCDEFGHIJKL"},  // 28: both cut, 25 left
        {"ABCDEFGHIJKLMN", "ABCDEFGHI", "ABCDEFGHIJKLMN/ABCDEFGHI"},       // 24: whole
        {"ABCDEFGHIJKLMNOPQRST", "KM", "ABCDEFGHIJKLMNOPQRST/KM"},         // 23: whole
    };
    for (const auto& n : truncations) EXPECT_EQ(NutrientRows::GETNTRUNCATED(n.a, n.b), n.name);

    // The first derived row takes 101 from a counter of 0 or 100, the next 102.
    for (int counter : {0, 100}) {
        SCOPED_TRACE(counter);
        problemWith(kSmall);
        // Set after problemWith(), which resets the model and the counter with it.
        problemModel().NEKBMKOD = counter;
        delete window.data();
        open();
        // One script serves both commands: the first takes HP and KM, the second KM and HP.
        chooseInChoiceDialogs({"HP", "KM", "KM", "HP"});
        choose(editingmenu::kBmRatio);
        choose(editingmenu::kBmRatio);
        EXPECT_EQ(value(server()->recCount() - 1, "BMKOD").toInt(), 101);
        EXPECT_EQ(value(server()->recCount(), "BMKOD").toInt(), 102);
        // Skipping the original rows leaves just the names that were added, in the order of the
        // commands.
        EXPECT_EQ(names().mid(kSmall.size()), (QStringList{"HP/KM", "KM/HP"}));
    }

    // Without feedstuffs the ratio row gets an empty matrix row.
    problemWith(kSmall, 0);
    delete window.data();
    open();
    chooseInChoiceDialogs({"HP", "KM"});
    choose(editingmenu::kBmRatio);
    // With no feedstuff there is nothing to divide, but the row must still get its entry, empty as
    // it is, or names and matrix would no longer match.
    EXPECT_EQ(problemModel().AMATRIS.last(), QStringList());
    expectAligned();
}

TEST_F(EditingNutrientWindow, LimitArrows) {
    // The expected picture is 0 for no arrow, 1 for a level on the fixed or lower limit and 2 for
    // one on the upper. The comparison uses as many decimals as the level shows: a lower limit of
    // 0.1234 counts as reached by 0.123.
    struct Case {
        const char* name;
        const char* optimum;
        const char* fixed;
        const char* lower;
        const char* upper;
        const char* level;
        int pix;
    } cases[] = {
        {"on fixed", "E", "10.0000", "", "", "10.0000", 1},
        {"off fixed", "E", "10.0000", "", "", "9.5000", 0},
        {"on lower", "E", "", "2.0000", "", "2.000", 1},
        {"on upper", "E", "", "", "5.0000", "5.0000", 2},
        {"both, upper", "E", "", "2.0000", "5.0000", "5.0000", 2},
        {"both, lower", "E", "", "2.0000", "5.0000", "2.0000", 1},
        {"both, between", "E", "", "2.0000", "5.0000", "3.0000", 0},
        {"at the level's decimals", "E", "", "0.1234", "", "0.123", 1},
        {"no limit", "E", "", "", "", "3.0000", 0},
        {"no level", "E", "", "2.0000", "", "", 0},
        {"no optimum", "H", "", "", "5.0000", "5.0000", 0},
    };
    ProblemModel& m = problemModel();
    m.NSOLVES = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.COPTIMUM = QString::fromLatin1(c.optimum);
        // No window is needed: GETPIX reads one record of a server made by hand. The thirteen
        // values follow the field order of GETSTRUCTBMGIR(), the level coming right after the
        // three limits.
        ArrayServer s(NutrientRows::GETSTRUCTBMGIR(), {{3, "HP", "%", cell(c.fixed), cell(c.lower), cell(c.upper),
                                                        cell(c.level), B, B, B, B, B, B}});
        EXPECT_EQ(NutrientRows::GETPIX(problemModel(), s, 1), c.pix);
    }
    m.NSOLVES = 0;
    m.COPTIMUM = QStringLiteral("E");
    // Level and upper limit are equal and the optimum is marked, so the missing solve is the one
    // reason left for showing no arrow.
    ArrayServer s(NutrientRows::GETSTRUCTBMGIR(), {{3, "HP", "%", B, B, cell("5"), cell("5"), B, B, B, B, B, B}});
    EXPECT_EQ(NutrientRows::GETPIX(problemModel(), s, 1), 0) << "no solve recorded";
}

// ADDSOLUTION over a grid of three rows KM, AGIRLIK, HP and an unnamed row.
TEST_F(EditingNutrientWindow, ResultsIntoTheRows) {
    // HP has the new level 10, the level 8 from before and the saved level 11. The difference is
    // 10 - 8 = 2.000 and is shown from the second solve on; the saved difference is 10 - 11 =
    // -1.000 and needs a saved solution. With KM at 50 percent the dry matter content is 10 / 0.50
    // = 20.0000, while AGIRLIK stays 1.0000. If KM is 0 or absent, these contents are 0.0000 and
    // the call returns false.
    struct Case {
        const char* name;
        int solves;
        bool saved;
        const char* km;  // nullptr: no KM row
        bool dryMatter;
        const char* hpDry;
        const char* agirlikDry;
        const char* previous;
        const char* difference;
        const char* savedDifference;
    } cases[] = {
        {"first solve", 1, false, "   50.0000", true, "20.0000", "1.0000", "", "", ""},
        {"second solve", 2, false, "   50.0000", true, "20.0000", "1.0000", "8.0000", "2.000", ""},
        {"saved solution", 1, true, "   50.0000", true, "20.0000", "1.0000", "", "", "-1.000"},
        {"both", 2, true, "   50.0000", true, "20.0000", "1.0000", "8.0000", "2.000", "-1.000"},
        {"KM marked", 1, false, "   *50.0000", true, "20.0000", "1.0000", "", "", ""},
        {"KM 0", 1, false, "    0.0000", false, "0.0000", "0.0000", "", "", ""},
        {"no KM", 2, true, nullptr, false, "0.0000", "0.0000", "8.0000", "2.000", "-1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProblemModel& m = problemModel();
        m.NSOLVES = c.solves;
        m.LBMSAVEDSOL = c.saved;
        // Marked as pending in each round, because a successful run clears the mark and the last
        // checks of the loop depend on it.
        m.LBMSOLPENDING = true;
        QList<ArrayServer::Row> rows;
        // The results go in by order, one entry for each named row. They must be appended in step
        // with the rows below, without an entry for the unnamed one.
        m.ABMSOL.clear();
        if (c.km) {
            rows.append({2, "KM", "%", B, B, B, cell("48.0000"), B, B, B, B, cell("49.0000"), B});
            m.ABMSOL.append({cell(c.km), cell("0.0000")});
        }
        rows.append({1, "AGIRLIK", "Kg/Kg", B, B, B, cell("1.0000"), B, B, B, B, B, B});
        m.ABMSOL.append({cell("1.0000"), cell("0.0000")});
        // Both the old and the new level of CA are 0, which sets up the case where no difference
        // is shown.
        rows.append({9, "CA", "%", B, B, B, cell("0.0000"), B, B, B, B, B, B});
        m.ABMSOL.append({cell("0.0000"), cell("0.0000")});
        // The unnamed row starts with old sevens. Its level must come out blank, neither kept nor
        // filled with the 10 that belongs to HP after it.
        rows.append({0, "", "", B, B, B, cell("7"), cell("7"), cell("7"), B, B, B, B});
        rows.append({3, "HP", "%", B, "2.0000", B, cell("8.0000"), B, B, B, B, cell("11.0000"), B});
        m.ABMSOL.append({cell("10.0000"), cell("0.1234")});
        ArrayServer s(NutrientRows::GETSTRUCTBMGIR(), rows);
        // The cursor is set away from the first and last record, so a run that left it at either
        // end would be noticed.
        s.goTo(2);
        QList<int> decimals(rows.size(), 4);
        // The table is emptied so that the comparison at the end shows it was written anew from
        // the grid.
        m.ABMGIR.clear();
        EXPECT_EQ(NutrientRows(problemModel(), s, decimals).ADDSOLUTION(), c.dryMatter);
        // Counted from the end because the KM row may be missing: with it HP is record 5 and
        // AGIRLIK 2, without it 4 and 1.
        const int hp = s.lastRec(), blank = hp - 1, ca = hp - 2, agirlik = hp - 3;
        EXPECT_EQ(s.recNo(), 2) << "the record stays";
        EXPECT_EQ(s.value(hp, "BMACOZUM").toString(), cell("10.0000"));
        EXPECT_EQ(s.value(hp, "BMSPRICE").toString(), cell("0.1234"));
        EXPECT_EQ(s.value(hp, "BMKMYYUZ").toString(), cell(c.hpDry));
        EXPECT_EQ(s.value(agirlik, "BMKMYYUZ").toString(), cell(c.agirlikDry));
        // From the second solve on, the level that was in the row moves here before the new one
        // replaces it.
        EXPECT_EQ(s.value(hp, "BMOCOZUM").toString(), cell(c.previous));
        EXPECT_EQ(s.value(hp, "BMCFARKI").toString(), cell(c.difference));
        EXPECT_EQ(s.value(hp, "BMKCFARKI").toString(), cell(c.savedDifference));
        EXPECT_EQ(s.value(hp, "BMLLIMIT").toString(), "2.0000") << "limits stay";
        // KM's own dry matter cell repeats its level and is not 100. A star in front of the number
        // is turned into a blank, so "*50.0000" is shown as 50.0000 and still serves as the
        // divisor.
        if (c.km) { EXPECT_EQ(s.value(1, "BMKMYYUZ").toString(), cell(c.dryMatter ? c.km : "0.0000").replace('*', ' ').right(11)); }
        EXPECT_EQ(s.value(blank, "BMACOZUM").toString(), B) << "an unnamed row takes no entry";
        EXPECT_EQ(s.value(blank, "BMKMYYUZ").toString(), B);
        if (c.solves > 1) {
            EXPECT_EQ(s.value(ca, "BMCFARKI").toString(), B) << "0 and 0: no difference shown";
            // Unlike CA, AGIRLIK has levels other than 0, so its equal values do show a difference
            // of 0.000.
            EXPECT_EQ(s.value(agirlik, "BMCFARKI").toString(), cell("0.000"));
        }
        EXPECT_EQ(m.ABMGIR, NutrientRows::modelRows(s)) << "pending results make the grid the table";
        EXPECT_FALSE(m.LBMSOLPENDING);
    }
}

TEST_F(EditingNutrientWindow, ClosingCommitsOnlyWhenEdited) {
    ProblemModel& m = problemModel();
    // A copy, so that later changes to the model cannot alter what it is compared with.
    const QList<BMGIRROW> before = m.ABMGIR;
    // Something is left on the clipboard so that its emptying at the close can be seen.
    cellClipboard().UCELLCLIP = cell("5");
    // The window puts its own title after the dash while it is open and brings the old caption
    // back when it closes, as checked further down.
    host.caption = QStringLiteral("Ruduva_Rir 2.8 - ORNEK1.PKD");
    open();
    EXPECT_EQ(window->windowTitle(), "Besin Maddesi Verileri Giriş");
    EXPECT_EQ(host.caption, "Ruduva_Rir 2.8 - Besin Maddesi Verileri Giriş");
    EXPECT_EQ(window->SLE_KCOZUM_MAL()->toolTip(), "Katıylı çözüm maliyeti");
    EXPECT_EQ(window->SLE_COZUM_FARKI()->toolTip(), "Çözüm-önceki çözüm maliyet farkı");
    EXPECT_FALSE(window->menu()->isItemEnabled(editingmenu::kBmSolve)) << "not enough data";
    EXPECT_TRUE(window->menu()->isItemEnabled(editingmenu::kBmGroupAdd));
    EXPECT_TRUE(window->menu()->isItemEnabled(editingmenu::kBmGroupChange));
    // In row order AGIRLIK, KM, HP, LIZIN, TRIPTOFAN, Y_Kmb: the 2 and the 3 come from the
    // definitions, and KM, TRIPTOFAN and Y_Kmb take 4 for lack of one.
    EXPECT_EQ(window->decimals(), (QList<int>{4, 4, 2, 3, 4, 4}));
    choose(editingmenu::kBmContextHelp);
    EXPECT_EQ(host.helpTopics, QStringList{"Besin Maddesi Verileri"});

    // Contributions: none before a solve, none for a derived row.
    choose(editingmenu::kBmShares);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Henüz çözüm yapılmadı!");
    // A solve is only pretended, to get past the first refusal to the one for derived rows; it is
    // taken back below, before the close is tested.
    m.NSOLVES = 1;
    // Y_Kmb has the code 50, so the refusal cannot rest on a code above 100.
    select(NutrientRows::ColFixed, recordOf("Y_Kmb"));
    choose(editingmenu::kBmShares);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].text,
              "Oran, Grup veya Kombinasyon'u seçtiniz!\r\n\r\nBu kontrolü gerçek besin maddeleri ile yapınız...");
    m.NSOLVES = 0;

    window->SONKONT2();
    EXPECT_FALSE(m.LBMDEG) << "an unedited window commits nothing";
    choose(editingmenu::kBmClose);
    QApplication::processEvents();
    // processEvents() alone does not carry out deferred deletions outside a running event loop, so
    // they are sent by hand. Only then does the guarded pointer become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(m.ABMGIR, before);
    EXPECT_FALSE(m.LBMDEG);
    EXPECT_FALSE(m.LDATACHANGED);
    // The host is told to refresh its commands only after a close that committed something, as the
    // count of 1 at the end shows.
    EXPECT_EQ(host.enaDisable, 0);
    EXPECT_EQ(host.caption, "Ruduva_Rir 2.8 - ORNEK1.PKD");
    EXPECT_TRUE(cellClipboard().UCELLCLIP.isEmpty());

    // Edited: the close commits the limits.
    open();
    // KM is record 2 and so index 1 in the model. It has no decimals defined, hence 88 becomes
    // 88.0000.
    type(NutrientRows::ColLower, recordOf("KM"), "88");
    choose(editingmenu::kBmClose);
    QApplication::processEvents();
    EXPECT_EQ(m.ABMGIR[1].BMLLIMIT, cell("88.0000"));
    EXPECT_TRUE(m.LBMDEG);
    EXPECT_TRUE(m.LDATACHANGED);
    EXPECT_EQ(host.enaDisable, 1);
}

TEST_F(EditingNutrientWindow, AddedNutrientsTheGridCannotTakeLeaveTheModel) {
    ProblemModel& m = problemModel();
    open();
    // Puts a nutrient into the model's four lists but not into the grid, which is the state
    // appendAddedNutrients() starts from. The three cells match the three feedstuffs.
    auto addToModel = [&m](int code, const QString& name) {
        m.ABMGIR.append(BMGIRROW::blank(code, name, QStringLiteral("%")));
        m.ABMNAMES.append(name);
        m.ABMUNITS.append(QStringLiteral("%"));
        m.AMATRIS.append(QStringList{cell("1"), cell("2"), cell("3")});
    };
    // The grid holds six rows, so there is room for one more: HSEL gets in as the seventh, HP2
    // does not. The call then returns 1, reports the failure and takes HP2 out of the model again.
    server()->setMaxRecords(7);
    addToModel(7, QStringLiteral("HSEL"));
    addToModel(8, QStringLiteral("HP2"));
    bool failed = false;
    // A copy: the window's own decimals do not grow with it. The final check therefore goes
    // through NutrientRows with this list and not through the window.
    QList<int> decimals = window->decimals();
    EXPECT_EQ(NutrientRows(problemModel(), *server(), decimals).appendAddedNutrients(&failed), 1);
    EXPECT_TRUE(failed);
    EXPECT_EQ(names().last(), "HSEL");
    EXPECT_EQ(m.ABMNAMES.last(), "HSEL");
    EXPECT_EQ(decimals.size(), 7);
    QString why;
    EXPECT_TRUE(NutrientRows(problemModel(), *server(), decimals).aligned(&why)) << why.toStdString();
}

// ---- the shipped example: real solves, the add dialog, random commands --------------------------------

class EditingNutrientWindowExample : public editingtests::ShippedReferenceTest {
protected:
    void SetUp() override {
        editingtests::ShippedReferenceTest::SetUp();
        ASSERT_TRUE(loadExample("ORNEK1.PKD"));
        ProblemModel& m = problemModel();
        m.ABMDESC = {{2, QStringLiteral("KM"), 2}, {3, QStringLiteral("HP"), 2}, {14, QStringLiteral("LIZ"), 3}};
        // Worked out before the window is made, since the solve command is offered only when there
        // is enough data, and the first test expects it to be enabled.
        m.LDATAOK = hasEnoughDataToSolve(problemModel());
        window = new BBM_GIR_WIN(host);
        window->resize(1100, 500);
        ASSERT_TRUE(testsupport::showAsActiveWindow(window));
    }
    void TearDown() override {
        // The window goes before the base class clears away the example it shows.
        delete window.data();
        editingtests::ShippedReferenceTest::TearDown();
    }
    ArrayServer* server() const { return window->BROWSER()->server(); }
    QString value(int recNo, const char* field) const { return server()->value(recNo, field).toString(); }
    void choose(int id) { ASSERT_TRUE(window->menu()->chooseCommand(id)); }

    testsupport::RecordedMessages messages;
    editingtests::FakeHost host;
    QPointer<BBM_GIR_WIN> window;
    ScopedResultSteps steps;
};

TEST_F(EditingNutrientWindowExample, SolvesShowLevelsInPlace) {
    ProblemModel& m = problemModel();
    EXPECT_TRUE(window->menu()->isItemEnabled(editingmenu::kBmSolve));
    const QList<BMGIRROW> before = m.ABMGIR;
    // The cursor is put at row 4 of the upper limit column, so that the checks after the solve can
    // show it has not moved.
    editingtests::clickGridCell(window->BROWSER(), NutrientRows::ColUpper, 4);
    choose(editingmenu::kBmSolve);
    ASSERT_EQ(m.NSOLVES, 1);
    EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm optimum");
    EXPECT_EQ(server()->recNo(), 4);
    EXPECT_EQ(window->BROWSER()->currentColumnNo(), NutrientRows::ColUpper);
    EXPECT_FALSE(window->BMGDEG());
    EXPECT_FALSE(m.LBMSOLPENDING);
    // The results are already in the table of the model, although the window was not edited and
    // nothing was committed.
    EXPECT_EQ(m.ABMGIR, NutrientRows::modelRows(*server()));
    for (int r = 1; r <= server()->recCount(); ++r) {
        SCOPED_TRACE(value(r, "BMNAME").trimmed().toStdString());
        EXPECT_FALSE(value(r, "BMACOZUM").trimmed().isEmpty());
        EXPECT_EQ(value(r, "BMOCOZUM"), before[r - 1].BMOCOZUM) << "no previous level after the first solve";
        EXPECT_EQ(value(r, "BMFIX"), before[r - 1].BMFIX);
    }
    // The lists count from 0 and the records from 1.
    const int agirlik = int(m.ABMNAMES.indexOf("AGIRLIK")) + 1, km = int(m.ABMNAMES.indexOf("KM")) + 1;
    EXPECT_EQ(value(agirlik, "BMKMYYUZ"), cell("1.0000"));
    // KM's dry matter cell repeats its level; the two are compared as numbers, so the form of the
    // text does not matter.
    EXPECT_EQ(numberTextValue(value(km, "BMKMYYUZ")), numberTextValue(value(km, "BMACOZUM")));
    int arrows = 0;
    // Each row with any arrow adds one, whichever limit it stands on. The exact number depends on
    // the mix, so the test asks just for more than none.
    for (int r = 1; r <= server()->recCount(); ++r) arrows += NutrientRows::GETPIX(problemModel(), *server(), r) != 0;
    EXPECT_GT(arrows, 0) << "the least-cost mix sits on some limits";

    // An unedited window's second solve commits nothing; Fark-I compares with the first.
    m.LBMDEG = false;
    // The flags are cleared by hand so that whatever sets them again can be seen; LBMDEG is
    // cleared once more after the second solve, to test SONKONT() by itself.
    m.LDATACHANGED = false;
    // The level is taken before the second solve, because that solve moves it into the previous
    // level and writes a new one in its place.
    const QString level = value(agirlik + 2, "BMACOZUM");
    choose(editingmenu::kBmSolve);
    EXPECT_EQ(value(agirlik + 2, "BMOCOZUM"), level);
    EXPECT_EQ(value(agirlik, "BMCFARKI"), cell("0.000")) << "1 and 1 differ by 0";
    m.LBMDEG = false;
    window->SONKONT();
    EXPECT_FALSE(m.LBMDEG);
    EXPECT_FALSE(m.LDATACHANGED);
    // The example has a KM row, so the notice that the next test expects must not appear.
    EXPECT_TRUE(host.statuses.isEmpty());
}

TEST_F(EditingNutrientWindowExample, WithoutKMTheStatusBarSaysSoOnce) {
    const int km = int(problemModel().ABMNAMES.indexOf("KM")) + 1;
    editingtests::clickGridCell(window->BROWSER(), NutrientRows::ColFixed, km);
    // KM is reserved: the test takes it out behind the window's back, the way an old file may lack it.
    QList<int> decimals = window->decimals();
    // This works on the model and the window's grid, but on a copy of the decimals, so the open
    // window is left with one entry too many. That is why it is closed and a new one made from the
    // shortened model.
    NutrientRows rows(problemModel(), *server(), decimals);
    ASSERT_TRUE(rows.deleteRecord(km));
    delete window.data();
    window = new BBM_GIR_WIN(host);
    ASSERT_TRUE(testsupport::showAsActiveWindow(window));
    choose(editingmenu::kBmSolve);
    ASSERT_EQ(problemModel().NSOLVES, 1);
    // Comparing the whole list shows that the notice came exactly once and that nothing else was
    // reported.
    EXPECT_EQ(host.statuses, QStringList{"BM girişinde KM yok, 'KM deki miktarlar' hesaplanamaz!"});
    for (int r = 1; r <= server()->recCount(); ++r) EXPECT_EQ(value(r, "BMKMYYUZ"), cell("0.0000"));
}

// Random commands over the shipped example: after each one the grid, the model's row lists, the matrix and
// the decimals belong together row by row.
TEST_F(EditingNutrientWindowExample, RandomCommandsKeepTheRowsInStep) {
    ProblemModel& m = problemModel();
    // The fixed seed gives the same commands in every run, so a failure can be repeated.
    QRandomGenerator random(2911);
    // Records the commands carried out; a failed check prints it, which tells how the broken state
    // was reached.
    QStringList done;
    for (int step = 0; step < 40; ++step) {
        const int rows = server()->recCount();
        const int kind = int(random.bounded(7));
        // The row is 0 when the grid is empty, since a random number below 0 rows makes no sense;
        // then no cell is clicked.
        const int row = rows > 0 ? int(random.bounded(rows)) + 1 : 0;
        if (row > 0) editingtests::clickGridCell(window->BROWSER(), NutrientRows::ColLower, row);
        switch (kind) {
        case 0: {  // add one or two nutrients through the dialog
            const int marks = int(random.bounded(2)) + 1;
            const int first = int(random.bounded(18)) + 1;
            editingtests::whenModal<BBESMADEKLE_DLG>([marks, first](BBESMADEKLE_DLG* dialog) {
                // The second mark lies five rows further on and wraps within 1 to 18: from 16 it
                // comes to (16 + 5 - 1) % 18 + 1 = 3. The two marks therefore never fall on the
                // same row and cancel each other.
                for (int i = 0; i < marks; ++i) editingtests::clickGridCell(dialog->BROWSER(), 3, (first + i * 5 - 1) % 18 + 1);
                QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);
            });
            choose(editingmenu::kBmAdd);
            done << "add";
            break;
        }
        case 1: {  // a ratio of two random candidates
            const QStringList candidates = NutrientRows::ratioCandidates(m.ABMNAMES);
            // With fewer than two candidates no ratio can be formed; the step then does nothing
            // and is not recorded.
            if (candidates.size() < 2) break;
            const int a = int(random.bounded(candidates.size()));
            int b = int(random.bounded(candidates.size()));
            // The second dialog leaves out the numerator, so the same name could not be chosen
            // there. The next candidate is taken, after the last one the first: with five
            // candidates, 4 becomes 0.
            if (b == a) b = (a + 1) % candidates.size();
            chooseInChoiceDialogs({candidates[a], candidates[b]});
            choose(editingmenu::kBmRatio);
            done << "ratio " + candidates[a] + "/" + candidates[b];
            break;
        }
        case 2:
            // The row may be a reserved one, whose deletion is refused; the rows must match
            // afterwards in that case too.
            messages.answer(platform::mb::IdYes);
            choose(editingmenu::kBmDelete);
            done << "delete " + QString::number(row);
            break;
        case 3:
            messages.answer(platform::mb::IdYes);
            choose(editingmenu::kBmUnlimited);
            done << "unlimited";
            break;
        case 4:
            if (row == 0) break;
            QTest::keyClicks(window->BROWSER(), QString::number(random.bounded(9) + 1));
            // A digit from 1 to 9 opens the editor and Return finishes the entry. If no editor
            // opened, there is nothing to finish.
            if (window->BROWSER()->cellEditor()) QTest::keyClick(window->BROWSER()->cellEditor(), Qt::Key_Return);
            done << "type";
            break;
        case 5:
            window->SONKONT2();
            done << "commit";
            break;
        case 6:
            // Earlier deletions may have taken away what a solve needs, so this is worked out
            // again just before the command.
            m.LDATAOK = hasEnoughDataToSolve(problemModel());
            choose(editingmenu::kBmSolve);
            done << "solve";
            break;
        }
        QApplication::processEvents();
        QString why;
        ASSERT_TRUE(window->rowsAligned(&why)) << why.toStdString() << " after " << done.join(", ").toStdString();
        // The window keeps its decimals as a list of its own, changed along with the rows; it must
        // equal the one worked out anew from the model after every step.
        ASSERT_EQ(window->decimals(), NutrientRows::GETAOFDECS(problemModel())) << done.join(", ").toStdString();
    }
    // Typed limits reach the table only with a commit, so one is made before table and grid are
    // compared.
    window->SONKONT2();
    EXPECT_EQ(m.ABMGIR, NutrientRows::modelRows(*server()));
    QString why;
    EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
    // Guards the test itself: if another seed or number of steps left out one of these commands,
    // the run would pass without having tried it.
    EXPECT_TRUE(done.contains("add") && done.contains("unlimited") && done.contains("solve")) << done.join(", ").toStdString();
}

}  // namespace

}  // namespace nutrient_window_test
}  // namespace
