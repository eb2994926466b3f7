// The multi-mix split window over the example set: an ordinary child of the shell with the formula
// combo box, the feedstuff pane's result columns after a solve (table order kept), the refusal to solve
// without enough data, the help topic by the focused control, the focus after a solve, and an edit that
// goes through a solve and the system menu's close into the formula object and the augmented problem.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/tables/crypt_server.h"
#include "core/set/active_formula.h"
#include "multimix/formula_copies.h"
#include "multimix/child_windows.h"
#include "core/set/formula_object.h"
#include "multimix/list_view_add_dialogs.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "multimix/shell_window.h"
#include "multimix/split_window.h"
#include "platform/grid/array_server.h"
#include "frame/help_display.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/program_folders.h"
#include "tests/editing/modal_script.h"
#include "tests/multimix/list_view_clicks.h"
#include "tests/multimix/example_set_shell.h"

namespace {
namespace split_window_test {

namespace {

using namespace multimix;
// The multi-mix classes, not the single-mix ones of the same names.
using multimix::MM_SPLIT_SCREEN_WIND;
using multimix::MM_SSHELLWINDOW;

class MultiMixSplitWindow : public multimixtest::ExampleSetShellTest {
protected:
    void SetUp() override {
        ExampleSetShellTest::SetUp();
        // The shipped reference tables, for the add dialogs.
        for (const char* table : {"PVNREFMAT.DBF", "PVNBMDESC.DBF"})
            ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/") + QLatin1String(table),
                                    programState().CUSERROOT + QLatin1Char('/') + QLatin1String(table)));
        REFMATCRYPT();
        // The help books as the program folder holds them.
        programFolders.programDir(buildpaths::path(buildpaths::kSourceDir, "/data"));
        shell_ = std::make_unique<MM_SSHELLWINDOW>(problemModel());
        shell_->resize(1200, 800);
        shell_->show();
        // What a window manager does for the one window on screen: focus follows clicks in it.
        shell_->activateWindow();
        QApplication::setActiveWindow(shell_.get());
    }
    void TearDown() override {
        shell_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExampleSetShellTest::TearDown();
    }

    // The example set open and formula `n` active, as a choice in the all-formulas window leaves it.
    void chooseFormula(int n) {
        ASSERT_TRUE(shell_->DOOPENFILE(programState().CDATADIR + "/ORNEK.PCK"));
        MultiMixState& s = shell_->openSet();
        s.NAKTCBITEM = n + 1;
        s.NAKTFORMUL = n;
        s.CAKTFORMUL = s.AFORMULSET[n - 1].KNAME.trimmed();
        ASSERT_TRUE(shell_->GETSFDATA());
    }

    MM_SPLIT_SCREEN_WIND* openSplit() {
        shell_->YM_BM_BIR_GIRIS();
        return qobject_cast<MM_SPLIT_SCREEN_WIND*>(shell_->GETDWINDOW(splitWindowClass()));
    }

    static platform::DataGrid* feedstuffGrid(MM_SPLIT_SCREEN_WIND* w) { return w->feedstuffPane()->BROWSER1(); }
    static platform::DataGrid* nutrientGrid(MM_SPLIT_SCREEN_WIND* w) { return w->nutrientPane()->BROWSER2(); }

    // Types a value into a cell of a grid: a click on the cell, the first key opens the editor, Enter.
    static void typeIntoCell(platform::DataGrid* grid, int column, int row, const QString& text) {
        testsupport::clickGridCell(grid, column, row);
        QTest::keyClicks(grid, text.left(1));
        ASSERT_NE(grid->cellEditor(), nullptr);
        QTest::keyClicks(grid->cellEditor(), text.mid(1));
        QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    }

    static QString cell(platform::DataGrid* grid, int rec, const char* field) {
        return grid->server()->value(rec, QString::fromLatin1(field)).toString();
    }
};

TEST_F(MultiMixSplitWindow, OpensAsAnOrdinaryChildWithTheFormulaComboAndOnlyOnce) {
    chooseFormula(2);
    const QString shellCaption = shell_->windowTitle();
    QPointer<MM_SPLIT_SCREEN_WIND> w = openSplit();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Yem Maddesi & Besin Maddesi Verileri Giriş ");
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    // A maximised child adds its caption in brackets to the frame's; the shell's own caption stays.
    auto own = [](const QString& caption) { return caption.section(QStringLiteral(" - ["), 0, 0); };
    EXPECT_EQ(own(shell_->windowTitle()), own(shellCaption)) << "the shell's caption stays";
    EXPECT_TRUE(shell_->windowTitle().endsWith(QStringLiteral("[Yem Maddesi & Besin Maddesi Verileri Giriş ]")));

    QStringList items;
    for (int i = 0; i < w->CB_FORMUL_LIST()->count(); ++i) items.append(w->CB_FORMUL_LIST()->itemText(i));
    EXPECT_EQ(items, GETCBARRAY(shell_->openSet()));
    EXPECT_EQ(items.value(0), "Tüm Formüller");
    EXPECT_EQ(w->CB_FORMUL_LIST()->currentIndex(), 2) << "the item last chosen (formula 2)";
    EXPECT_LT(w->CB_FORMUL_LIST()->geometry().bottom(), w->feedstuffPane()->mapTo(w, QPoint(0, 0)).y())
        << "the combo box stands above the panes";

    const ProblemModel& m = problemModel();
    EXPECT_EQ(feedstuffGrid(w)->server()->lastRec(), m.AYMGIR.size());
    for (int rec = 1; rec <= m.AYMGIR.size(); ++rec)
        EXPECT_EQ(cell(feedstuffGrid(w), rec, "YMKOD").toInt(), m.AYMGIR[rec - 1].YMKOD) << "table order, row " << rec;
    EXPECT_EQ(nutrientGrid(w)->server()->lastRec(), m.ABMGIR.size());

    // A second request shows the same window.
    EXPECT_EQ(openSplit(), w.data());
    int splits = 0;
    for (const QPointer<QWidget>& c : shell_->childWindows()) splits += qobject_cast<MM_SPLIT_SCREEN_WIND*>(c.data()) ? 1 : 0;
    EXPECT_EQ(splits, 1);
}

// One row of the feedstuff pane before the solve and what ADDSOLUTION leaves in its result fields.
struct ResultRow {
    const char* price;
    bool inStock;
    const char* current;   // YMACOZUM before
    const char* saved;     // YMKCOZUM
    const char* solution;  // AYMSOL entry for a solver row (nullptr: none)
    const char* highest;
    const char* expectCurrent;
    const char* expectHighest;
    const char* expectPrevious;
    const char* expectDifference;
    const char* expectSavedDifference;
};

struct ResultCase {
    const char* name;
    int solves;
    bool savedSolution;
    std::vector<ResultRow> rows;
};

TEST_F(MultiMixSplitWindow, FeedstuffPaneFillsTheResultColumnsInTableOrder) {
    const QString b = B11();
    const std::vector<ResultCase> cases = {
        {"first solve, no saved solution",
         1,
         false,
         {{"     10.000", true, "", "", "     40.000", "     12.000", "     40.000", "     12.000", "", "", ""},
          {"", true, "      5.000", "", nullptr, nullptr, "", "", "", "", ""},
          {"     20.000", false, "      5.000", "", nullptr, nullptr, "", "", "", "", ""},
          {"     30.000", true, "", "", "     60.000", "     -3.250", "     60.000", "    < 0.000", "", "", ""}}},
        {"second solve with a saved solution",
         2,
         true,
         {{"     10.000", true, "     35.000", "     30.000", "     40.000", "     12.000", "     40.000", "     12.000",
           "     35.000", "      5.000", "     10.000"},
          {"      8.000", true, "      0.000", "", "      0.000", "      9.000", "      0.000", "      9.000", "      0.000",
           "", ""},
          {"     30.000", true, "     65.000", "     70.000", "    *60.000", "     31.000", "    *60.000", "     31.000",
           "     65.000", "     -5.000", "    -10.000"}}},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetProblemModel();
        ProblemModel& m = problemModel();
        m.APARMS = QStringList(8, b);
        for (int i = 0; i < int(c.rows.size()); ++i) {
            const ResultRow& r = c.rows[i];
            YMGIRROW row = YMGIRROW::blank(i + 1, QStringLiteral("YM%1").arg(i + 1));
            auto text = [&](const char* t) { return *t ? QString::fromLatin1(t) : b; };
            row.YMPRICE = text(r.price);
            row.YMACOZUM = text(r.current);
            row.YMKCOZUM = text(r.saved);
            row.YMOCOZUM = QStringLiteral("    old    ");
            m.AYMGIR.append(row);
            m.AYMNAMES.append(row.YMNAME.trimmed());
            m.AYMSTOK.append(r.inStock);
            if (r.solution) m.AYMSOL.append({QString::fromLatin1(r.solution), QString::fromLatin1(r.highest)});
        }
        m.AMATRIS = {QStringList(int(c.rows.size()), QStringLiteral("     1.0000"))};
        m.NSOLVES = c.solves;
        m.LYMSAVEDSOL = c.savedSolution;
        m.LYMSOLPENDING = true;

        MM_SPLIT_SCREEN_WIND w(*shell_);
        platform::DataGrid* g = feedstuffGrid(&w);
        g->server()->goTo(2);
        g->setCurrentColumnNo(4);
        w.feedstuffPane()->ADDSOLUTION(2);
        EXPECT_FALSE(w.YMGDEG()) << "filling the results is no edit";
        EXPECT_EQ(g->server()->recNo(), 2);
        EXPECT_EQ(g->currentColumnNo(), 4);
        for (int i = 0; i < int(c.rows.size()); ++i) {
            const ResultRow& r = c.rows[i];
            const int rec = i + 1;
            auto expect = [&](const char* t) { return *t ? QString::fromLatin1(t) : b; };
            EXPECT_EQ(cell(g, rec, "YMKOD").toInt(), rec) << "rows never re-sorted";
            EXPECT_EQ(cell(g, rec, "YMACOZUM"), expect(r.expectCurrent)) << "row " << rec;
            EXPECT_EQ(cell(g, rec, "YMAZFIAT"), expect(r.expectHighest)) << "row " << rec;
            if (r.solution && c.solves >= 2) {
                EXPECT_EQ(cell(g, rec, "YMOCOZUM"), expect(r.expectPrevious)) << "row " << rec;
                EXPECT_EQ(cell(g, rec, "YMCFARKI"), expect(r.expectDifference)) << "row " << rec;
            } else {
                EXPECT_EQ(cell(g, rec, "YMOCOZUM"), "    old    ") << "kept, row " << rec;
            }
            if (r.solution && c.savedSolution) {
                EXPECT_EQ(cell(g, rec, "YMKCFARKI"), expect(r.expectSavedDifference)) << "row " << rec;
            }
            EXPECT_EQ(m.AYMGIR[i].YMACOZUM, cell(g, rec, "YMACOZUM")) << "pending results reach AYMGIR";
        }
        EXPECT_FALSE(m.LYMSOLPENDING);
    }
}

TEST_F(MultiMixSplitWindow, RefusesToSolveWithoutEnoughDataButKeepsTheCommit) {
    chooseFormula(1);
    ProblemModel& m = problemModel();
    // One nutrient row only: too little data.
    m.AMATRIS = {m.AMATRIS.first()};
    m.ABMGIR = {m.ABMGIR.first()};
    m.ABMNAMES = {m.ABMNAMES.first()};
    m.ABMUNITS = {m.ABMUNITS.first()};
    const int solves = m.NSOLVES;
    QPointer<MM_SPLIT_SCREEN_WIND> w = openSplit();
    ASSERT_TRUE(w);
    typeIntoCell(feedstuffGrid(w), 3, 1, QStringLiteral("12,5"));
    EXPECT_TRUE(w->YMGDEG());

    ASSERT_TRUE(w->runCommand(QStringLiteral("PBCOZUM")));
    EXPECT_EQ(shell_->statusText(), "Çözüm için yeterli veri girişi yok...");
    EXPECT_EQ(m.NSOLVES, solves) << "no solve";
    EXPECT_EQ(w->PBDURUM()->toolTip(), "Çözüm yapılmadı");
    EXPECT_EQ(m.AYMGIR[0].YMPRICE, "     12.500") << "the commit stays done";
    EXPECT_FALSE(w->YMGDEG());
    EXPECT_TRUE(holdsEditOfItsFormula(shell_->openSet(), problemModel()));
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST_F(MultiMixSplitWindow, ContextHelpFollowsTheFocusedControl) {
    chooseFormula(1);
    QPointer<MM_SPLIT_SCREEN_WIND> w = openSplit();
    ASSERT_TRUE(w);
    struct Case {
        const char* focus;
        const char* page;
    };
    const Case cases[] = {{"combo", "İkili Veri Giriş Pencereleri"},
                          {"feedstuffs", "Yem Maddesi Verileri"},
                          {"nutrients", "Besin Maddesi Verileri"},
                          {"combo", "İkili Veri Giriş Pencereleri"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        const QString focus = QString::fromLatin1(c.focus);
        if (focus == "combo")
            QTest::mouseClick(w->CB_FORMUL_LIST(), Qt::LeftButton);
        else
            testsupport::clickGridCell(focus == "feedstuffs" ? feedstuffGrid(w) : nutrientGrid(w), 2, 1);
        if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
        ASSERT_TRUE(w->runCommand(QStringLiteral("CONTEXTHELP")));
        ASSERT_NE(shell_->helpDisplay(), nullptr);
        EXPECT_TRUE(shell_->helpDisplay()->currentPage().endsWith("/help/Pelvan_Vaz11/" + QString::fromUtf8(c.page) + ".html"))
            << shell_->helpDisplay()->currentPage().toStdString();
    }
    EXPECT_TRUE(messages_.shown.isEmpty()) << "every page is there";
}

TEST_F(MultiMixSplitWindow, SolveFillsBothPanesAndTheActivePaneKeepsTheFocus) {
    chooseFormula(1);
    QPointer<MM_SPLIT_SCREEN_WIND> w = openSplit();
    ASSERT_TRUE(w);
    const ProblemModel& m = problemModel();
    QList<int> order;
    for (const YMGIRROW& row : m.AYMGIR) order.append(row.YMKOD);

    for (const int pane : {2, 1}) {
        SCOPED_TRACE(pane);
        platform::DataGrid* active = pane == 1 ? feedstuffGrid(w) : nutrientGrid(w);
        platform::DataGrid* other = pane == 1 ? nutrientGrid(w) : feedstuffGrid(w);
        testsupport::clickGridCell(active, 3, 2);
        const int column = active->currentColumnNo();
        const int solves = m.NSOLVES;
        ASSERT_TRUE(w->runCommand(QStringLiteral("PBCOZUM")));
        ASSERT_EQ(m.NSOLVES, solves + 1);
        EXPECT_EQ(w->AKTIFPANE(), pane);
        EXPECT_TRUE(active->isActive()) << "the pane that was active has the focus";
        EXPECT_FALSE(other->isActive());
        EXPECT_EQ(active->server()->recNo(), 2);
        EXPECT_EQ(active->currentColumnNo(), column);
        EXPECT_EQ(w->PBDURUM()->toolTip(), "Çözüm optimum");
        EXPECT_FALSE(w->SLE_COZUM_MAL()->text().trimmed().isEmpty());
        QList<int> shown;
        for (int rec = 1; rec <= feedstuffGrid(w)->server()->lastRec(); ++rec)
            shown.append(cell(feedstuffGrid(w), rec, "YMKOD").toInt());
        EXPECT_EQ(shown, order) << "the rows keep table order";
        // The grid shows what the working rows hold.
        for (int rec = 1; rec <= m.AYMGIR.size(); ++rec)
            EXPECT_EQ(cell(feedstuffGrid(w), rec, "YMACOZUM"), m.AYMGIR[rec - 1].YMACOZUM) << rec;
        for (int rec = 1; rec <= m.ABMGIR.size(); ++rec)
            EXPECT_EQ(cell(nutrientGrid(w), rec, "BMACOZUM"), m.ABMGIR[rec - 1].BMACOZUM) << rec;
    }
    EXPECT_FALSE(holdsEditOfItsFormula(shell_->openSet(), problemModel())) << "a solve of an unchanged formula changes no object";
}

TEST_F(MultiMixSplitWindow, EditSolveAndSystemCloseReachTheFormulaObjectAndTheSetProblem) {
    chooseFormula(1);
    QPointer<MM_SPLIT_SCREEN_WIND> w = openSplit();
    ASSERT_TRUE(w);
    ProblemModel& m = problemModel();
    const QString feedstuff = m.AYMGIR[0].YMNAME.trimmed();
    // The second nutrient row's lower limit (the first is the weight row).
    const QString nutrient = m.ABMGIR[1].BMNAME.trimmed();
    typeIntoCell(feedstuffGrid(w), 3, 1, QStringLiteral("12,5"));
    ASSERT_TRUE(w->runCommand(QStringLiteral("PBCOZUM")));
    EXPECT_FALSE(w->YMGDEG()) << "committed by the solve";
    ASSERT_TRUE(m.ABMGIR[1].BMLLIMIT.trimmed().isEmpty());
    typeIntoCell(nutrientGrid(w), 5, 2, QStringLiteral("1"));
    EXPECT_TRUE(w->BMGDEG());

    // Close from the window's system menu, by a click on its close item.
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    QMenu* system = frame->systemMenu();
    ASSERT_NE(system, nullptr);
    system->popup(frame->mapToGlobal(QPoint(10, 10)));
    QAction* close = nullptr;
    for (QAction* a : system->actions())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4)) close = a;
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(system, Qt::LeftButton, {}, system->actionGeometry(close).center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(shell_->GETDWINDOW(splitWindowClass()), nullptr);
    EXPECT_EQ(m.AYMGIR[0].YMPRICE, "     12.500");
    const QString lower = m.ABMGIR[1].BMLLIMIT;
    EXPECT_EQ(lower.trimmed().toDouble(), 1.0) << lower.toStdString();

    MultiMixState& s = shell_->openSet();
    EXPECT_TRUE(holdsEditOfItsFormula(s, problemModel()));
    auto augmentedFeedstuff = [&] {
        const int at = s.AMBYMNAMES.indexOf("ORNEK1_" + feedstuff);
        return at >= 0 ? s.AMBYMGIR[at].YMPRICE : QString();
    };
    auto augmentedNutrient = [&] {
        const int at = s.AMBBMNAMES.indexOf("ORNEK1_" + nutrient);
        return at >= 0 ? s.AMBBMGIR[at].BMLLIMIT : QString();
    };
    equalizeFormulaCopies(*shell_);
    EXPECT_EQ(augmentedFeedstuff().trimmed(), "12.500") << "the set solve sees the price";
    EXPECT_EQ(augmentedNutrient().trimmed(), lower.trimmed()) << "and the limit";

    // Back to all formulas: the formula object takes the edits.
    shell_->MB_YM_WGIRIS();
    const SFORMULAREAD& object = *s.AFORMULOBJ[0];
    EXPECT_EQ(object.ACFYMGIR[0].YMPRICE, "     12.500");
    EXPECT_EQ(object.ACFBMGIR[1].BMLLIMIT, lower);
    EXPECT_TRUE(object.LFDEG);
    EXPECT_TRUE(s.LFORMULDEG);
}

TEST_F(MultiMixSplitWindow, ChoosingAnotherFormulaInTheComboWritesBackAndOpensItsFeedstuffs) {
    chooseFormula(1);
    QPointer<MM_SPLIT_SCREEN_WIND> w = openSplit();
    ASSERT_TRUE(w);
    typeIntoCell(feedstuffGrid(w), 3, 1, QStringLiteral("7"));
    QComboBox* combo = w->CB_FORMUL_LIST();
    // Item 3 is formula 2, chosen by keys in the box.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MultiMixState& s = shell_->openSet();
    EXPECT_TRUE(w.isNull()) << "the split window closed with the switch";
    EXPECT_EQ(s.NAKTCBITEM, 3);
    EXPECT_EQ(s.NAKTFORMUL, 2);
    EXPECT_EQ(s.CAKTFORMUL, "ORNEK2");
    EXPECT_EQ(s.AFORMULOBJ[0]->ACFYMGIR[0].YMPRICE, "      7.000") << "formula 1 took its edit";
    EXPECT_NE(shell_->GETDWINDOW("BYM_GIR_WIN"), nullptr) << "formula 2's feedstuff window";
    EXPECT_EQ(problemModel().AYMGIR, s.AFORMULOBJ[1]->ACFYMGIR);
}

// Three nutrients ticked in "Besin Maddesi Ekle", opened from the nutrient pane's context menu: they come
// at the end of the pane and of the working lists, the pane is edited, and closing takes them into the
// formula object.
TEST_F(MultiMixSplitWindow, NutrientPaneAddsNutrientsThroughItsContextMenu) {
    chooseFormula(1);
    QPointer<MM_SPLIT_SCREEN_WIND> w = openSplit();
    ASSERT_TRUE(w);
    ProblemModel& m = problemModel();
    const int rows = m.ABMGIR.size();
    const QStringList before = m.ABMNAMES;
    QStringList added;
    editingtests::whenModal<BESMADEKLE_WIN>([&](BESMADEKLE_WIN* d) {
        for (int i = 1; i <= d->itemCount() && added.size() < 3; ++i) {
            const QString name = d->itemText(i, 2).trimmed();
            if (before.contains(name)) continue;
            added.append(name);
            listviewclicks::clickItemText(d->list(), i, 2);
        }
        messages_.answer(platform::mb::IdYes);
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    });
    testsupport::rightClickGridCell(nutrientGrid(w), 2, 1);
    ASSERT_TRUE(testsupport::clickPopupItem(QStringLiteral("Besin Maddesi Ekle")));
    QCoreApplication::processEvents();
    ASSERT_EQ(added.size(), 3);

    EXPECT_EQ(m.ABMNAMES, before + added);
    EXPECT_EQ(m.AMATRIS.size(), rows + 3);
    for (const QStringList& matrixRow : m.AMATRIS) EXPECT_EQ(matrixRow.size(), m.AYMGIR.size()) << "never ragged";
    platform::DataGrid* g = nutrientGrid(w);
    ASSERT_EQ(g->server()->lastRec(), rows + 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cell(g, rows + 1 + i, "BMNAME").trimmed(), added[i]);
    EXPECT_TRUE(w->BMGDEG());
    EXPECT_EQ(w->nutrientPane()->ABMDECS().size(), rows + 3) << "one display-decimals entry per row";
    EXPECT_TRUE(holdsEditOfItsFormula(shell_->openSet(), problemModel())) << "the add command marks the active formula changed";

    ASSERT_TRUE(w->runCommand(QStringLiteral("CLOSE")));
    shell_->MB_YM_WGIRIS();
    QStringList stored;
    for (const BMGIRROW& row : shell_->openSet().AFORMULOBJ[0]->ACFBMGIR) stored.append(row.BMNAME.trimmed());
    EXPECT_EQ(stored, before + added);
    EXPECT_EQ(shell_->openSet().AFORMULOBJ[0]->ACFMATRIX.size(), rows + 3);
}

// A row deleted in the nutrient pane reaches the working tables at once, so that the pane's write-back
// finds nothing more to change: the delete itself marks the formula changed and takes the row out of the
// augmented rows, and the formula's object loses it when the window closes.
TEST_F(MultiMixSplitWindow, NutrientRowDeletedInThePaneReachesTheFormulaObject) {
    chooseFormula(1);
    QPointer<MM_SPLIT_SCREEN_WIND> w = openSplit();
    ASSERT_TRUE(w);
    const ProblemModel& m = problemModel();
    int row = 0;
    for (int i = 0; i < m.ABMNAMES.size() && row == 0; ++i)
        if (!isReservedRowName(m.ABMNAMES[i]) && !isDerivedRowName(m.ABMNAMES[i])) row = i + 1;
    ASSERT_GT(row, 0);
    const QString name = m.ABMNAMES[row - 1];
    const int rows = m.ABMGIR.size();
    ASSERT_TRUE(shell_->openSet().AMBBMNAMES.contains(QStringLiteral("ORNEK1_") + name));
    ASSERT_FALSE(holdsEditOfItsFormula(shell_->openSet(), problemModel())) << "nothing edited yet";
    testsupport::selectGridCell(nutrientGrid(w), 2, row);
    messages_.answer(platform::mb::IdYes);
    ASSERT_TRUE(w->nutrientPane()->runCommand(QStringLiteral("PBSIL")));
    ASSERT_FALSE(m.ABMNAMES.contains(name)) << "deleted";
    EXPECT_TRUE(holdsEditOfItsFormula(shell_->openSet(), problemModel())) << "the delete marks the active formula changed";

    ASSERT_TRUE(w->runCommand(QStringLiteral("CLOSE")));
    shell_->MB_YM_WGIRIS();
    EXPECT_FALSE(shell_->openSet().AMBBMNAMES.contains(QStringLiteral("ORNEK1_") + name)) << "nor in the augmented rows";
    EXPECT_FALSE(shell_->openSet().AFORMULOBJ[0]->ACFBMNAME.contains(name));
    EXPECT_EQ(shell_->openSet().AFORMULOBJ[0]->ACFBMGIR.size(), rows - 1);
    EXPECT_TRUE(shell_->openSet().LFORMULDEG);
}

}  // namespace

}  // namespace split_window_test
}  // namespace
