// The working window over the shipped example ORNEK1: the write-back of its panes into the problem
// model before a solve, a save and on closing, with and without edits; solves with the real solver
// (status, cost boxes, the feedstuff pane rebuilt in solution order, the active pane); the context help
// by the active grid; closing only by its own command; adding feedstuffs from the pane while it is
// sorted; the nutrient-content and contribution views over two feedstuffs of one name in sorted panes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "controls/icon_push_button.h"
#include "core/gui/list_view_ext.h"
#include "core/problem/name_matcher.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/results/report_road.h"
#include "core/text/number_text.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/add_nutrient_dialog.h"
#include "editing/editing_menus.h"
#include "editing/problem_views.h"
#include "editing/working_window.h"
#include "platform/grid/array_server.h"
#include "platform/locale_text.h"
#include "tests/common/active_window.h"
#include "tests/common/modal_steps.h"
#include "tests/editing/add_feedstuff_pick.h"
#include "tests/editing/editing_host_fake.h"
#include "tests/editing/modal_script.h"
#include "tests/editing/shipped_reference.h"

namespace {
namespace working_window_test {

using platform::ArrayServer;

namespace {

// Skips every feedstuff it is asked about, and counts the questions.
class SkippingMatcher : public NameMatcher {
public:
    // The names are kept in the order they were asked, so a test can compare the whole list and
    // catch a repeated or unexpected question as well as a lacking one.
    QStringList asked;
    NameMatchAnswer match(const NameMatchRequest& request) override {
        asked.append(request.name);
        return {NameMatchAnswer::Skip, -1};
    }
};

// Lists the codes in row order, so comparing two results checks order and membership together.
// Codes are used because two feedstuffs may share a name, as in the test of the twin feedstuffs.
QList<int> codesOf(const QList<YMGIRROW>& rows) {
    QList<int> codes;
    for (const YMGIRROW& r : rows) codes << r.YMKOD;
    return codes;
}

class EditingWorkingWindow : public editingtests::ShippedReferenceTest {
protected:
    void SetUp() override {
        editingtests::ShippedReferenceTest::SetUp();
        // The problem model is shared by all tests of the process, so it is emptied here before
        // the example is loaded and again in TearDown.
        resetProblemModel();
        ASSERT_TRUE(loadExample("ORNEK1.PKD"));
        // Loading is followed by setting this flag by hand. While it is false a solve request
        // writes the panes back and stops before the solver, which some tests use on purpose.
        problemModel().LDATAOK = hasEnoughDataToSolve(problemModel());
        // Taken before a window is opened, because opening sorts AYMGIR itself once a solve is
        // recorded. Later checks measure every write-back against this list.
        tableOrder = codesOf(problemModel().AYMGIR);
    }
    void TearDown() override {
        // The window goes before the model it shows is reset. If it has already destroyed itself
        // the pointer is null, and deleting null does nothing.
        delete window.data();
        resetProblemModel();
        editingtests::ShippedReferenceTest::TearDown();
    }

    // The fixture keeps only one window. A test that opens a second one must delete the first
    // beforehand, or the pointer is overwritten and TearDown no longer reaches the old window.
    SPLIT_SCREEN_WIND* open() {
        window = new SPLIT_SCREEN_WIND(host);
        window->resize(1100, 700);
        EXPECT_TRUE(testsupport::showAsActiveWindow(window));
        return window;
    }
    platform::DataGrid* ymGrid() const { return window->YMPANE()->BROWSER1(); }
    ArrayServer* ymServer() const { return ymGrid()->server(); }
    platform::DataGrid* bmGrid() const { return window->BMPANE()->BROWSER2(); }
    ArrayServer* bmServer() const { return bmGrid()->server(); }
    // The record number is the 1-based position as displayed, not the place in the table. Once the
    // pane is sorted, a row has to be traced back by its YMKOD.
    QString ymValue(int recNo, const char* field) const { return ymServer()->value(recNo, field).toString(); }
    // The first character goes to the grid, which opens the cell editor, and the rest goes to that
    // editor: "3,5" is sent as "3" and then ",5". Empty text would open no editor and fail the
    // assertion. Nothing is scrolled here, so the row must already be in sight.
    void type(platform::DataGrid* grid, int column, int row, const QString& text) {
        clickCell(grid, column, row);
        QTest::keyClicks(grid, text.left(1));
        ASSERT_NE(grid->cellEditor(), nullptr) << "the editor opened";
        QTest::keyClicks(grid->cellEditor(), text.mid(1));
        QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // A failed ASSERT leaves only this helper. The test is marked as failed but runs on, so tests
    // assert the effect of the command themselves where later steps depend on it.
    void choose(int id) { ASSERT_TRUE(window->menu()->chooseCommand(id)); }
    // The grid row of a nutrient by name, scrolled into sight; 0 when there is none.
    int nutrientRow(const QString& name) {
        // Server records count from 1 and model rows from 0, hence r - 1 for the index. The
        // scrolling matters because the callers click the row that is returned.
        for (int r = 1; r <= bmServer()->recCount(); ++r)
            if (bmServer()->value(r, "BMNAME").toString().trimmed() == name) {
                static_cast<QAbstractItemView*>(bmGrid())->scrollTo(bmGrid()->model()->index(r - 1, 2));
                QApplication::processEvents();
                return r;
            }
        return 0;
    }
    // Eleven blanks are an empty number cell: the price and limit texts in these rows are 11
    // characters wide, such as "     12.500".
    static QString B11() { return QString(11, QLatin1Char(' ')); }
    void closeByCommand() {
        choose(editingmenu::kWwClose);
        QApplication::processEvents();
        // processEvents does not deliver deferred deletes, so they are sent explicitly. Without
        // this the window pointer would not yet be null when the caller checks it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The feedstuff rows shown sorted: a recorded solve whose solution runs against the table order.
    void recordSolveAgainstTableOrder() {
        // Call this before open(), which does the sorting. The pane shows the largest YMACOZUM
        // first and row i gets i + 1, so five feedstuffs get 1.000 to 5.000 and are shown as table
        // rows 5, 4, 3, 2, 1.
        ProblemModel& m = problemModel();
        m.NSOLVES = 1;
        m.COPTIMUM = QStringLiteral("E");
        for (int i = 0; i < m.AYMGIR.size(); ++i)
            m.AYMGIR[i].YMACOZUM = platform::formatFixed(double(i + 1), 11, 3);
    }

    // Message boxes are recorded here. A test sets the answer before it runs the command that
    // asks, since the command needs the reply before it can return.
    testsupport::RecordedMessages messages;
    // The window is built on this host, so the host has to outlive it. That holds because TearDown
    // deletes the window before the members of the fixture are destroyed.
    editingtests::FakeHost host;
    // Becomes null by itself when the window is destroyed, which is how the tests tell a real
    // close from an ignored one.
    QPointer<SPLIT_SCREEN_WIND> window;
    QList<int> tableOrder;
};

TEST_F(EditingWorkingWindow, OpensWithItsCaptionStatusAndCosts) {
    ProblemModel& m = problemModel();
    m.NSOLVES = 2;
    m.COPTIMUM = QStringLiteral("H");
    m.NCOST = 12.5;
    m.NPREVCOST = 0;
    // The saved difference is the current cost less the saved cost, 12.5 - 10.25 = 2.25. The boxes
    // hold the full 11-character text, so the leading blanks in the expected strings count.
    m.NSAVEDCOST = 10.25;
    // The window swaps the part after the dash for its own title and leaves the former caption in
    // CSHELLCAPTION. The values set above must also be in place before open(), which reads them.
    host.caption = QStringLiteral("Ruduva_Rir 2.8 - ORNEK1.PKD");
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Yem Maddesi & Besin Maddesi Verileri Giriş "));
    EXPECT_EQ(host.caption, QStringLiteral("Ruduva_Rir 2.8 - Yem Maddesi & Besin Maddesi Verileri Giriş "));
    EXPECT_EQ(host.CSHELLCAPTION, QStringLiteral("Ruduva_Rir 2.8 - ORNEK1.PKD"));
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm Yok")) << "the solve of the open problem at once";
    EXPECT_EQ(window->SLE_COZUM_MAL()->text(), QStringLiteral("     12.500"));
    EXPECT_EQ(window->SLE_OCOZUM_MAL()->text(), QString()) << "a previous cost of 0 leaves its box";
    EXPECT_EQ(window->SLE_COZUM_FARKI()->text(), QString());
    EXPECT_EQ(window->SLE_KCOZUM_MAL()->text(), QStringLiteral("     10.250"));
    EXPECT_EQ(window->SLE_KCOZUM_FARKI()->text(), QStringLiteral("      2.250"));
    // Focus alone does not set this number: it is still 0 although the feedstuff grid is active. A
    // solve asked from a grid sets it, to 1 for feedstuffs and 2 for nutrients.
    EXPECT_EQ(window->AKTIFPANE(), 0);
    EXPECT_FALSE(window->YMGDEG());
    EXPECT_FALSE(window->BMGDEG());
    EXPECT_TRUE(ymGrid()->isActive()) << "the feedstuff grid takes the focus";
    EXPECT_EQ(ymServer()->recCount(), m.AYMGIR.size());
}

TEST_F(EditingWorkingWindow, NeverSolvedStartsNotSolved) {
    open();
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm yapılmadı"));
}

// Write-back table: each pane edited or not, by a solve request, a save and a close.
TEST_F(EditingWorkingWindow, WriteBackPutsTheRowsBackInTableOrder) {
    enum class Road { Solve, Save, Close };
    // Three roads times two states of each pane give twelve cases, each on a freshly loaded
    // example, because the edits and flags of one case stay in the shared model.
    const Road roads[] = {Road::Solve, Road::Save, Road::Close};
    for (const Road road : roads)
        for (const bool editFeedstuffs : {false, true})
            for (const bool editNutrients : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "road " << int(road) << ", feedstuffs " << editFeedstuffs
                                                  << ", nutrients " << editNutrients);
                resetProblemModel();
                ASSERT_TRUE(loadExample("ORNEK1.PKD"));
                recordSolveAgainstTableOrder();
                ProblemModel& m = problemModel();
                m.LDATAOK = false;  // the solve request writes back and stops before the solver
                const int nutrient = 2;  // a row in sight
                // With the fixed value and both limits blank, the typed lower limit meets no other
                // value in its row. The pane compares these cells with each other and may empty
                // one of them.
                m.ABMGIR[nutrient].BMFIX = m.ABMGIR[nutrient].BMLLIMIT = m.ABMGIR[nutrient].BMULIMIT = B11();
                // After each road the window itself is still there, even after SONKONT, so the
                // window of the previous case has to be deleted before open() replaces the
                // pointer.
                delete window.data();
                open();
                // The sort moves the rows of AYMGIR itself, while the names, stock flags and
                // matrix columns stay in table order. This is why a write-back is needed even when
                // nothing was edited.
                ASSERT_NE(codesOf(m.AYMGIR), tableOrder) << "sorted for display";
                // The code is noted now because the write-back moves the row. Its table position
                // is found again later through tableOrder.indexOf(code).
                const int code = ymValue(1, "YMKOD").toInt();
                if (editFeedstuffs) type(ymGrid(), FeedstuffGrid::ColPrice, 1, QStringLiteral("77"));
                if (editNutrients) type(bmGrid(), NutrientRows::ColLower, nutrient + 1, QStringLiteral("3,5"));
                ASSERT_EQ(window->YMGDEG(), editFeedstuffs);
                ASSERT_EQ(window->BMGDEG(), editNutrients);
                QPointer<SUB_FORM1> ymPane = window->YMPANE();
                QPointer<SUB_FORM2> bmPane = window->BMPANE();
                switch (road) {
                case Road::Solve: choose(editingmenu::kWwSolve); break;
                case Road::Save: window->SONKONT2(); break;
                case Road::Close:
                    window->SONKONT();  // what closing runs first
                    // Delivers the deferred deletes, so that the pointer to a pane that was closed
                    // is null by the time of the checks below.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    break;
                }
                EXPECT_EQ(codesOf(m.AYMGIR), tableOrder);
                // Putting the rows back in order is no edit: the change flags of the model follow
                // the panes' own edit flags, although AYMGIR was rearranged in every case.
                EXPECT_EQ(m.LYMDEG, editFeedstuffs);
                EXPECT_EQ(m.LBMDEG, editNutrients);
                // Only closing with an edit raises this flag here. The write-backs for a solve and
                // for a save leave it false even when a pane was edited.
                EXPECT_EQ(m.LDATACHANGED, (editFeedstuffs || editNutrients) && road == Road::Close);
                QString why;
                EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
                // Comparing a condition with the flag checks both directions: the typed 77 must
                // arrive as "77.000" in the right table row, and without an edit it must not
                // appear there.
                EXPECT_EQ(m.AYMGIR[tableOrder.indexOf(code)].YMPRICE.trimmed() == QStringLiteral("77.000"), editFeedstuffs);
                // The typed comma counts as the decimal sign, so "3,5" has to read back as 3.5 and
                // not as 3.
                EXPECT_EQ(numberTextValue(m.ABMGIR[nutrient].BMLLIMIT) == 3.5, editNutrients);
                EXPECT_FALSE(window->YMGDEG());
                EXPECT_FALSE(window->BMGDEG());
                // Closing closes an edited pane only; a write-back for a solve or a save keeps both.
                EXPECT_EQ(bool(ymPane), road != Road::Close || !editFeedstuffs);
                EXPECT_EQ(bool(bmPane), road != Road::Close || !editNutrients);
                if (ymPane) {
                    EXPECT_EQ(ymPane->GETYMGIRYED(), m.AYMGIR) << "the kept copy follows the write-back";
                }
            }
}

TEST_F(EditingWorkingWindow, SaveThenCloseWithoutEditsKeepsTheSavedRows) {
    recordSolveAgainstTableOrder();
    open();
    // The second displayed row is edited, so its price lands in the right place only if the rows
    // are put back by code and not by displayed position.
    type(ymGrid(), FeedstuffGrid::ColPrice, 2, QStringLiteral("55"));
    const int code = ymValue(2, "YMKOD").toInt();
    window->SONKONT2();  // the shell before a save
    ProblemModel& m = problemModel();
    // Cleared by hand, as a save would do, so that a true value after the close could only come
    // from the close itself.
    m.LYMDEG = false;    // the save wrote it
    closeByCommand();
    ASSERT_FALSE(window);
    EXPECT_EQ(m.AYMGIR[tableOrder.indexOf(code)].YMPRICE, QStringLiteral("     55.000"));
    EXPECT_FALSE(m.LYMDEG) << "nothing was edited since the save";
    EXPECT_EQ(codesOf(m.AYMGIR), tableOrder);
}

TEST_F(EditingWorkingWindow, ClosesOnlyByItsOwnCommandAndHelpFollowsTheGrid) {
    // The clipboard is filled first so that the check at the end can show that closing empties it.
    cellClipboard().UCELLCLIP = QStringLiteral("      5.000");
    open();
    window->close();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible()) << "a close request from outside is ignored";

    choose(editingmenu::kWwContextHelp);
    clickCell(bmGrid(), NutrientRows::ColFixed, 1);
    choose(editingmenu::kWwContextHelp);
    // The cost box gets a focus policy so that the focus can leave both grids. The third help
    // request then falls back to the topic of the window as a whole.
    window->SLE_COZUM_MAL()->setFocusPolicy(Qt::StrongFocus);
    window->SLE_COZUM_MAL()->setFocus();
    choose(editingmenu::kWwContextHelp);
    EXPECT_EQ(host.helpTopics, (QStringList{QStringLiteral("Yem Maddesi Verileri"), QStringLiteral("Besin Maddesi Verileri"),
                                            QStringLiteral("İkili Veri Giriş Pencereleri")}));
    choose(editingmenu::kWwAbout);
    EXPECT_EQ(host.abouts, 1);
    EXPECT_FALSE(window->hasCommand(QStringLiteral("HELPINDEX"))) << "the help index is the shell's";

    closeByCommand();
    EXPECT_FALSE(window) << "the window destroys itself";
    EXPECT_EQ(host.deleted.size(), 1);
    // Opening had put the window's title into the caption, so a file name here shows that closing
    // replaced it.
    EXPECT_EQ(host.caption, QStringLiteral("Ruduva_Rir 2.8 - ORNEK.PKD"));
    EXPECT_TRUE(cellClipboard().UCELLCLIP.isEmpty());
    EXPECT_FALSE(problemModel().LDATACHANGED) << "looking only is no edit";
    EXPECT_EQ(host.enaDisable, 0);
}

TEST_F(EditingWorkingWindow, SolvesShowResultsAndRebuildTheFeedstuffPane) {
    ScopedResultSteps steps;
    ProblemModel& m = problemModel();
    m.NSAVEDCOST = 0;
    open();
    // From outside both grids the active pane keeps its number (none yet).
    window->SLE_COZUM_MAL()->setFocusPolicy(Qt::StrongFocus);
    window->SLE_COZUM_MAL()->setFocus();
    choose(editingmenu::kWwSolve);
    ASSERT_EQ(m.NSOLVES, 1);
    EXPECT_EQ(window->AKTIFPANE(), 0);
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm optimum"));
    // Kept in a variable because the next solve overwrites NCOST, while the checks need the cost
    // before and after.
    const double first = m.NCOST;
    EXPECT_EQ(window->SLE_COZUM_MAL()->text(), platform::formatFixed(first, 11, 3));
    EXPECT_EQ(window->SLE_OCOZUM_MAL()->text(), QString());
    EXPECT_TRUE(ymGrid()->isActive()) << "the rebuilt feedstuff grid holds the focus";
    for (int r = 2; r <= ymServer()->recCount(); ++r)
        EXPECT_GE(numberTextValue(ymValue(r - 1, "YMACOZUM")), numberTextValue(ymValue(r, "YMACOZUM")))
            << "sorted by solution";
    // If every solution were blank, all neighbours would be equal and the order check above would
    // pass without showing anything. A filled first row rules that out.
    EXPECT_FALSE(ymValue(1, "YMACOZUM").trimmed().isEmpty());
    EXPECT_EQ(codesOf(window->YMPANE()->GETYMGIRYED()), tableOrder) << "the kept copy in table order";

    // The first row is in the mix: dearer, the mix costs more; the status goes back at the edit.
    type(ymGrid(), FeedstuffGrid::ColPrice, 1, QString::number(numberTextValue(ymValue(1, "YMPRICE")) * 2, 'f', 3));
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm yapılmadı"));
    choose(editingmenu::kWwSolve);
    // The price was typed into the feedstuff grid just before, so the solve was asked from there
    // and the active pane moves from 0 to 1.
    EXPECT_EQ(window->AKTIFPANE(), 1);
    const double second = m.NCOST;
    EXPECT_GT(second, first);
    EXPECT_EQ(window->SLE_OCOZUM_MAL()->text(), platform::formatFixed(first, 11, 3));
    // The difference is the new cost less the previous one, so a dearer mix shows a positive
    // number. The first solve had no previous cost, which is why its box was empty.
    EXPECT_EQ(window->SLE_COZUM_FARKI()->text(), platform::formatFixed(second - first, 11, 3));
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm optimum"));
    EXPECT_FALSE(ymValue(1, "YMOCOZUM").trimmed().isEmpty()) << "the second solve fills the previous column";

    // Asked from the nutrient grid: the nutrient results in place, the feedstuff grid focused at the end.
    clickCell(bmGrid(), NutrientRows::ColFixed, 1);
    choose(editingmenu::kWwSolve);
    EXPECT_EQ(window->AKTIFPANE(), 2);
    EXPECT_TRUE(ymGrid()->isActive());
    ASSERT_EQ(bmServer()->recCount(), m.ABMGIR.size());
    // ABMSOL has entries for named rows only, so this index advances apart from r. If row 3 were
    // blank, row 4 would be compared with ABMSOL[2].
    int named = 0;
    for (int r = 1; r <= bmServer()->recCount(); ++r) {
        const QString name = bmServer()->value(r, "BMNAME").toString().trimmed();
        if (name.isEmpty()) continue;
        EXPECT_EQ(bmServer()->value(r, "BMACOZUM").toString(), m.ABMSOL.value(named).value) << name.toStdString();
        EXPECT_EQ(bmServer()->value(r, "BMOCOZUM").toString().trimmed().isEmpty(), false) << name.toStdString();
        // For KM itself the amount in dry matter must equal its own solution. The solution text
        // may carry an asterisk, which is removed before it is read as a number.
        if (name == QLatin1String("KM")) {
            EXPECT_EQ(numberTextValue(bmServer()->value(r, "BMKMYYUZ").toString()),
                      numberTextValue(QString(m.ABMSOL.value(named).value).remove(QLatin1Char('*'))));
        }
        ++named;
    }
    EXPECT_EQ(m.ABMGIR.value(0).BMACOZUM, bmServer()->value(1, "BMACOZUM").toString()) << "taken into ABMGIR";
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(EditingWorkingWindow, WithoutKMTheDryMatterNoteComesOnce) {
    ScopedResultSteps steps;
    ProblemModel& m = problemModel();
    const int km = m.ABMNAMES.indexOf(QStringLiteral("KM"));
    ASSERT_GE(km, 0);
    // The nutrient lists and the matrix rows share one index, so KM is taken out of all four at
    // the same place. Leaving one out would shift every later nutrient against its matrix row.
    m.ABMGIR.removeAt(km);
    m.ABMNAMES.removeAt(km);
    m.ABMUNITS.removeAt(km);
    m.AMATRIS.removeAt(km);
    open();
    choose(editingmenu::kWwSolve);
    ASSERT_EQ(m.NSOLVES, 1);
    // Counted over all recorded statuses, so a note given once per nutrient row would fail here.
    EXPECT_EQ(host.statuses.count(QStringLiteral("BM girişinde KM yok, 'KM deki miktarlar' hesaplanamaz!")), 1);
    EXPECT_EQ(bmServer()->value(1, "BMKMYYUZ").toString().trimmed(), QStringLiteral("0.0000"));
}

TEST_F(EditingWorkingWindow, NotEnoughDataIsToldWithoutSolving) {
    problemModel().LDATAOK = false;
    open();
    choose(editingmenu::kWwSolve);
    // value(0) gives an empty string when no status was recorded, so a lacking note shows as a
    // failed comparison and not as an access out of range.
    EXPECT_EQ(host.statuses.value(0), QStringLiteral("Çözüm için yeterli veri girişi yok..."));
    EXPECT_EQ(problemModel().NSOLVES, 0);
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm yapılmadı"));
}

// The feedstuff pane keeps the feedstuff window's rules on its sorted rows: the out-of-stock note in the
// host's status bar, "," in comparisons, pastes filtered and formatted, deletion by code, the stock
// switch taken by the next write-back.
TEST_F(EditingWorkingWindow, FeedstuffPaneKeepsTheGridRulesOnSortedRows) {
    recordSolveAgainstTableOrder();
    ProblemModel& m = problemModel();
    const int last = int(m.AYMGIR.size()) - 1;  // shown first
    m.AYMGIR[last].YMFIX = m.AYMGIR[last].YMLLIMIT = QString(11, QLatin1Char(' '));
    m.AYMGIR[last].YMULIMIT = platform::formatFixed(12.5, 11, 3);
    m.AYMSTOK[last - 1] = false;                 // shown second
    open();
    ASSERT_EQ(ymValue(1, "YMKOD").toInt(), tableOrder.last());

    clickCell(ymGrid(), FeedstuffGrid::ColPrice, 2);
    EXPECT_EQ(host.statuses, QStringList{QStringLiteral("Yem maddesi stokda yok!")});
    // Keys are sent to the grid directly because type() expects an editor to open and would fail
    // on a row that refuses the edit.
    QTest::keyClicks(ymGrid(), "9");
    EXPECT_EQ(ymGrid()->cellEditor(), nullptr) << "an out-of-stock row takes no edit";

    // The upper limit of this row is 12.5. Were the comma taken as the end of the number, 12 would
    // be compared with 12.5 and the upper limit would stay.
    type(ymGrid(), FeedstuffGrid::ColLower, 1, QStringLiteral("12,5"));
    EXPECT_EQ(ymValue(1, "YMLLIMIT"), QStringLiteral("     12.500"));
    EXPECT_EQ(ymValue(1, "YMULIMIT").trimmed(), QString()) << "equal to the upper limit, read with its comma";

    // Blanks, the minus sign and the letter are dropped and the comma becomes the decimal point,
    // which leaves 7.25, stored as "      7.250".
    cellClipboard().UCELLCLIP = QStringLiteral("  -7,25x");
    clickCell(ymGrid(), FeedstuffGrid::ColPrice, 3);
    ASSERT_TRUE(window->YMPANE()->runCommand(QStringLiteral("PASTE")));
    EXPECT_EQ(ymValue(3, "YMPRICE"), QStringLiteral("      7.250"));

    // The second row back in stock; the first row deleted: its own matrix column goes.
    clickCell(ymGrid(), FeedstuffGrid::ColPrice, 2);
    ASSERT_TRUE(window->YMPANE()->runCommand(QStringLiteral("YMSTOKKONT")));
    QStringList column;
    // Copies the matrix column of the feedstuff shown second. Once the row shown first, the last
    // of the table, is deleted, this column must be the last one. A deletion by displayed position
    // would remove the first column and leave a different one at the end.
    for (const QStringList& row : m.AMATRIS) column << row.value(last - 1);
    clickCell(ymGrid(), FeedstuffGrid::ColPrice, 1);
    messages.answer(platform::mb::IdYes);
    ASSERT_TRUE(window->YMPANE()->runCommand(QStringLiteral("PBSIL")));
    ASSERT_EQ(ymServer()->recCount(), tableOrder.size() - 1);
    for (int i = 0; i < m.AMATRIS.size(); ++i) EXPECT_EQ(m.AMATRIS[i].last(), column[i]) << "row " << i;

    window->SONKONT2();
    QString why;
    EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
    EXPECT_EQ(codesOf(m.AYMGIR), tableOrder.mid(0, tableOrder.size() - 1));
    EXPECT_TRUE(m.AYMSTOK.last()) << "the stock switch reached the model";
    // Displayed row 3 has the third largest solution and so is table index size - 3, for example 7
    // of 10 rows. Deleting the last table row does not move it.
    EXPECT_EQ(m.AYMGIR[tableOrder.size() - 3].YMPRICE, QStringLiteral("      7.250"));
}

TEST_F(EditingWorkingWindow, AddingFeedstuffsFromTheSortedPane) {
    recordSolveAgainstTableOrder();
    open();
    ProblemModel& m = problemModel();
    // An edit not yet written back survives the dialog.
    type(ymGrid(), FeedstuffGrid::ColPrice, 1, QStringLiteral("66"));
    const int edited = ymValue(1, "YMKOD").toInt();
    QString added;
    {
        // The step is set up before the command because the command returns only after the dialog
        // closes. A failed assertion in here leaves only the lambda, so the test checks afterwards
        // that a name was added.
        testsupport::ModalSteps steps({[&](QWidget* d) {
            auto* dialog = qobject_cast<DATADLGSENSITIVESEARCH*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(codesOf(problemModel().AYMGIR), tableOrder) << "the dialog sees the table order";
            added = editingtests::addFirstNewFeedstuff(dialog);
        }});
        ASSERT_TRUE(window->YMPANE()->runCommand(QStringLiteral("YEMMADEKLE")));
    }
    ASSERT_FALSE(added.isEmpty());
    EXPECT_EQ(ymServer()->recCount(), tableOrder.size() + 1);
    EXPECT_EQ(m.AYMNAMES.last(), added);
    EXPECT_TRUE(m.AYMSTOK.last()) << "in stock";
    EXPECT_TRUE(m.LYMSTOKDEG);
    EXPECT_TRUE(window->YMGDEG());
    EXPECT_EQ(window->YMPANE()->AYMKODLAR().size(), tableOrder.size() + 1);
    EXPECT_EQ(ymValue(1, "YMKOD").toInt(), tableOrder.last()) << "still sorted by solution";
    EXPECT_EQ(ymValue(1, "YMPRICE"), QStringLiteral("     66.000"));
    EXPECT_GE(host.enaDisable, 1);

    window->SONKONT2();
    QString why;
    EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
    // The pane stays sorted after the addition, but in the model the new row must stand last, in
    // line with its entry at the end of the name and stock lists.
    EXPECT_EQ(m.AYMGIR.last().YMNAME.trimmed(), added) << "the new feedstuff at its table position";
    EXPECT_EQ(m.AYMGIR[tableOrder.indexOf(edited)].YMPRICE, QStringLiteral("     66.000"));
    // Each matrix row needs one cell per feedstuff, so the addition has to widen the matrix as
    // well.
    EXPECT_EQ(m.AMATRIS[0].size(), m.AYMGIR.size());
}

// Two feedstuffs of one name while the feedstuff pane shows the rows sorted by solution: the nutrient
// content of a pane row and the contributions to a nutrient each take the feedstuff of its own matrix
// column.
TEST_F(EditingWorkingWindow, ViewsOfTheSortedPanesKeepFeedstuffsOfOneNameApart) {
    recordSolveAgainstTableOrder();  // solutions 1, 2, 3, ...: the pane shows the table upside down
    ProblemModel& m = problemModel();
    // The name is held in the row and in the name list, and both are changed so that the two stay
    // in agreement.
    m.AYMGIR[1].YMNAME = m.AYMGIR[0].YMNAME;
    m.AYMNAMES[1] = m.AYMNAMES[0];
    int r = 0;
    while (r < m.ABMNAMES.size() && (isDerivedRowName(m.ABMNAMES[r]) || isReservedRowName(m.ABMNAMES[r]))) ++r;
    ASSERT_LT(r, m.ABMNAMES.size());
    const QString nutrient = m.ABMNAMES[r];
    // The twins get different cells, 10 and 20. A lookup by name would give both the column of the
    // first, and the expected numbers below would not come out.
    m.AMATRIS[r][0] = QStringLiteral("    10.0000");
    m.AMATRIS[r][1] = QStringLiteral("    20.0000");
    m.ABMGIR[r].BMACOZUM = QStringLiteral("   100.0000");
    open();
    const int n = int(m.AYMGIR.size());
    // Solutions rise with the table index, so table index 0 is displayed in row n and index 1 in
    // row n - 1. The cases further down rely on this.
    ASSERT_EQ(ymValue(n, "YMKOD").toInt(), tableOrder[0]) << "the first column shown last";
    ASSERT_EQ(ymValue(n - 1, "YMKOD").toInt(), tableOrder[1]);

    // Contributions: column 1 10 x 1 / 100 of a level of 100 = 0.10 %, column 2 20 x 2 / 100 = 0.40 %.
    QMap<QString, QStringList> shares;
    // Prepared before the command, which waits on the modal view. The handler copies what it needs
    // and presses the button, as the view must close before the command can return.
    editingtests::whenModal<HYM_KATILIYOR_WIN>([&shares](HYM_KATILIYOR_WIN* view) {
        const _LSTVIEW* list = view->LV_HYEMKATILIYOR();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            // Keyed by the first column, which reads "  1" and "  2" for the twins. Under their
            // common name the second entry would overwrite the first.
            shares[item->text(0)] = {item->text(2).trimmed(), item->text(3)};
        }
        QTest::mouseClick(view->PBTAMAMButton(), Qt::LeftButton);
    });
    const int row = nutrientRow(nutrient);
    ASSERT_GT(row, 0);
    clickCell(bmGrid(), NutrientRows::ColFixed, row);
    ASSERT_TRUE(window->BMPANE()->runCommand(QStringLiteral("HYMADKATILIYOR")));
    EXPECT_EQ(shares.value(QStringLiteral("  1")), QStringList({"1.000", "  0.10"}));
    EXPECT_EQ(shares.value(QStringLiteral("  2")), QStringList({"2.000", "  0.40"}));

    // Nutrient content of each twin, picked in the pane.
    const struct {
        int paneRow;
        const char* cell;
    } cases[] = {{n, "10.0000"}, {n - 1, "20.0000"}};
    for (const auto& c : cases) {
        QString shown;
        editingtests::whenModal<BM_MUHT_GOR_WIN>([&shown, &nutrient](BM_MUHT_GOR_WIN* view) {
            const _LSTVIEW* list = view->LV_BMVALUES();
            // The view shows at most 12 characters of a nutrient name, so the full name is cut to
            // the same length before comparing. If nothing matches, shown stays empty and the
            // check fails.
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(1) == nutrient.left(12)) shown = list->topLevelItem(i)->text(3).trimmed();
            QTest::mouseClick(view->PBTAMAMButton(), Qt::LeftButton);
        });
        // The twins are the two lowest rows of the sorted pane and may lie out of sight, so the
        // row is scrolled in before it is clicked.
        static_cast<QAbstractItemView*>(ymGrid())->scrollTo(ymGrid()->model()->index(c.paneRow - 1, 2));
        QApplication::processEvents();
        clickCell(ymGrid(), FeedstuffGrid::ColPrice, c.paneRow);
        ASSERT_TRUE(window->YMPANE()->runCommand(QStringLiteral("YMBMMUHTGOR")));
        EXPECT_EQ(shown, QString::fromLatin1(c.cell)) << c.paneRow;
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace

namespace {

// The nutrient pane keeps the nutrient window's rules: "," in comparisons, pastes filtered and formatted,
// a ratio row through the choice dialogs, a deleted nutrient taking its ratio rows with it, the rescan
// that deletes the nutrients without limits.
TEST_F(EditingWorkingWindow, NutrientPaneKeepsTheGridRules) {
    ProblemModel& m = problemModel();
    BMGIRROW& row = m.ABMGIR[2];
    row.BMFIX = row.BMLLIMIT = B11();
    // Equal to the value typed below: 3,5 read with its comma is 3.5 and the upper limit is
    // emptied, while a reading of 3 would leave it standing.
    row.BMULIMIT = QStringLiteral("     3.5000");
    open();
    type(bmGrid(), NutrientRows::ColLower, 3, QStringLiteral("3,5"));
    EXPECT_EQ(numberTextValue(bmServer()->value(3, "BMLLIMIT").toString()), 3.5);
    EXPECT_EQ(bmServer()->value(3, "BMULIMIT").toString().trimmed(), QString()) << "equal, read with its comma";
    EXPECT_TRUE(window->BMGDEG());

    cellClipboard().UCELLCLIP = QStringLiteral("  -2,25x");
    clickCell(bmGrid(), NutrientRows::ColFixed, 3);
    ASSERT_TRUE(window->BMPANE()->runCommand(QStringLiteral("PASTE")));
    EXPECT_EQ(numberTextValue(bmServer()->value(3, "BMFIX").toString()), 2.25);
    EXPECT_EQ(bmServer()->value(3, "BMLLIMIT").toString().trimmed(), QString()) << "a fixed value empties the limits";

    // The choices are given in the order of the dialogs, numerator first, and must be ready before
    // the command opens them. Together they name the new row TRE/LIZ.
    editingtests::chooseInChoiceDialogs({QStringLiteral("TRE"), QStringLiteral("LIZ")});
    ASSERT_TRUE(window->BMPANE()->runCommand(QStringLiteral("BMOEKLE")));
    ASSERT_EQ(m.ABMNAMES.last(), QStringLiteral("TRE/LIZ"));
    EXPECT_EQ(bmServer()->value(bmServer()->lastRec(), "BMNAME").toString().trimmed(), QStringLiteral("TRE/LIZ"));
    EXPECT_EQ(numberTextValue(bmServer()->value(3, "BMFIX").toString()), 2.25) << "the edit survives the rebuild";

    // Counted after the ratio row was added, so deleting TRE has to remove two rows, its own and
    // that of TRE/LIZ.
    const int rows = bmServer()->recCount();
    const int tre = nutrientRow(QStringLiteral("TRE"));
    ASSERT_GT(tre, 0);
    clickCell(bmGrid(), NutrientRows::ColFixed, tre);
    messages.answer(platform::mb::IdYes);
    ASSERT_TRUE(window->BMPANE()->runCommand(QStringLiteral("PBSIL")));
    EXPECT_EQ(bmServer()->recCount(), rows - 2) << "TRE and its ratio row";
    EXPECT_FALSE(m.ABMNAMES.contains(QStringLiteral("TRE")));
    EXPECT_FALSE(m.ABMNAMES.contains(QStringLiteral("TRE/LIZ")));
    QString why;
    // Checked on the pane before a write-back, so that a misalignment left by the deletion shows
    // here and is not mixed up with an effect of SONKONT2.
    EXPECT_TRUE(window->BMPANE()->rowsAligned(&why)) << why.toStdString();

    // The nutrients without limits go; what stays has a limit or is reserved.
    messages.answer(platform::mb::IdYes);
    ASSERT_TRUE(window->BMPANE()->runCommand(QStringLiteral("SINBMSIL")));
    // KM and AGIRLIK may stay without a limit. More than two rows means that a nutrient with a
    // limit also survived, so the loop below has something to test.
    ASSERT_GT(bmServer()->recCount(), 2);
    for (int r = 1; r <= bmServer()->recCount(); ++r) {
        const QString name = bmServer()->value(r, "BMNAME").toString().trimmed();
        bool limited = false;
        for (const char* field : {"BMFIX", "BMLLIMIT", "BMULIMIT"})
            limited = limited || !bmServer()->value(r, field).toString().trimmed().isEmpty();
        EXPECT_TRUE(limited || name == QLatin1String("KM") || name == QLatin1String("AGIRLIK")) << name.toStdString();
    }
    EXPECT_TRUE(window->BMPANE()->rowsAligned(&why)) << why.toStdString();
    window->SONKONT2();
    EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
    EXPECT_TRUE(m.LBMDEG);
    // Adding and deleting nutrients changes matrix rows too, so the matrix has its own change flag
    // beside that of the nutrients.
    EXPECT_TRUE(m.LMATDEG);
}

// Adding a nutrient from the nutrient pane while the feedstuff pane is sorted and edited: the matcher
// skips the feedstuff the reference matrix does not know, which leaves both panes.
TEST_F(EditingWorkingWindow, AddingNutrientsRebuildsBothPanes) {
    recordSolveAgainstTableOrder();
    ProblemModel& m = problemModel();
    const QString unknown = QStringLiteral("Bilinmeyen Yem");
    // The row holds the name padded to 25 characters and the name list holds it bare, so each gets
    // its own form of the same name.
    m.AYMGIR[1].YMNAME = unknown.leftJustified(25);
    m.AYMNAMES[1] = unknown;
    // The code is kept because the row itself is gone after the command, and the later checks look
    // for what was removed.
    const int unknownCode = m.AYMGIR[1].YMKOD;
    open();
    type(ymGrid(), FeedstuffGrid::ColPrice, 1, QStringLiteral("66"));
    const int edited = ymValue(1, "YMKOD").toInt();
    // Declared before the scope object that installs it, so it is destroyed after it and the
    // installed matcher stays valid throughout.
    SkippingMatcher matcher;
    ScopedNameMatcher scoped(&matcher);
    editingtests::whenModal<BBESMADEKLE_DLG>([](BBESMADEKLE_DLG* dialog) {
        EXPECT_EQ(codesOf(problemModel().AYMGIR).first(), problemModel().AYMGIR.first().YMKOD);
        platform::ArrayServer* list = dialog->BROWSER()->server();
        for (int r = 1; r <= list->recCount(); ++r)
            if (list->value(r, "BMNAME").toString().trimmed() == QLatin1String("HYAG"))
                editingtests::clickGridCell(dialog->BROWSER(), 3, r);
        QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(window->BMPANE()->runCommand(QStringLiteral("BESMADEKLE")));
    // One question in all: only the renamed feedstuff is asked about, and it is asked about once.
    EXPECT_EQ(matcher.asked, QStringList{unknown});
    EXPECT_EQ(m.ABMNAMES.last(), QStringLiteral("HYAG"));
    EXPECT_EQ(bmServer()->value(bmServer()->lastRec(), "BMNAME").toString().trimmed(), QStringLiteral("HYAG"));
    EXPECT_EQ(window->BMPANE()->ABMDECS().size(), m.ABMNAMES.size());
    EXPECT_FALSE(m.AYMNAMES.contains(unknown));
    EXPECT_EQ(ymServer()->recCount(), tableOrder.size() - 1) << "the skipped feedstuff left the feedstuff pane";
    EXPECT_FALSE(window->YMPANE()->AYMKODLAR().contains(unknownCode));
    EXPECT_EQ(ymValue(1, "YMPRICE"), QStringLiteral("     66.000")) << "the edit written back before the dialog";
    EXPECT_TRUE(window->BMGDEG());

    window->SONKONT2();
    QString why;
    EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
    // The skipped feedstuff is taken out of the original order by its code, and the other rows
    // must keep their relative places after the write-back.
    QList<int> expected = tableOrder;
    expected.removeOne(unknownCode);
    EXPECT_EQ(codesOf(m.AYMGIR), expected);
    EXPECT_EQ(m.AYMGIR[expected.indexOf(edited)].YMPRICE, QStringLiteral("     66.000"));
    EXPECT_EQ(m.AMATRIS.size(), m.ABMGIR.size());
    // The last matrix row belongs to the added nutrient. It needs a cell for each feedstuff that
    // remains and none for the skipped one.
    EXPECT_EQ(m.AMATRIS.last().size(), m.AYMGIR.size());
}

}  // namespace

}  // namespace working_window_test
}  // namespace
