// The binding of the active formula's windows to the open set, on the example set: the formula combo
// box and the switches it starts (same item, "Tüm Formüller" with and without changes, another formula,
// an item whose place differs from its set row), the write-back of an edited grid on closing and before a
// solve into the working tables, the augmented rows and the formula object, and the solve of the formula
// alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/active_formula.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "core/solver/solver_progress.h"
#include "multimix/formula_copies.h"
#include "multimix/all_formulas_window.h"
#include "multimix/feedstuff_window.h"
#include "multimix/formula_binding.h"
#include "multimix/shell_window.h"
#include "platform/grid/array_server.h"
#include "tests/common/test_support.h"
#include "tests/multimix/formula_window_fixture.h"

namespace {
namespace formula_binding_test {

namespace {

using namespace multimix;
using multimix::MM_BYM_GIR_WIN;

// Prices are compared as text of 11 characters, filled with blanks on the left: "44.000" has 6
// characters and gets 5 blanks. A longer text would come back uncut, because rightJustified cuts
// only when asked to.
QString cell(const QString& text) { return text.rightJustified(11); }

// The helpers here count as the windows do: combo items and grid rows from 1, while the lists of
// the set and of the working problem count from 0. Row 2 of the grid is therefore checked at index
// 1 in the tests below.
class FormulaBindingTest : public multimixtest::FormulaWindowTest {
protected:
    // Item 1 is "Tüm Formüller", so in the unchanged set formula n is item n + 1. The base class
    // name is written out because this overload hides the inherited choose, which takes the combo
    // box itself.
    static void choose(MM_BYM_GIR_WIN* window, int item) { FormulaWindowTest::choose(window->CB_FORMUL_LIST(), item); }
    // The assertion leaves this helper, not the test that called it: a failed entry is reported,
    // but the test runs on with the old price.
    static void typePrice(MM_BYM_GIR_WIN* window, int row, const QString& text) {
        ASSERT_TRUE(typeInto(window->BROWSER(), FeedstuffGrid::ColPrice, row, text));
    }
    // Finds the row of a formula's feedstuff in the augmented problem, where the name is the
    // formula code, an underscore and the feedstuff name. The result counts from 0 and also serves
    // as index into AMBYMGIR; -1 means no such name, so callers check it before they use it.
    int augmentedRow(const QString& code, const QString& name) const {
        const MultiMixState& s = shell_->openSet();
        for (int i = 0; i < s.AMBYMNAMES.size(); ++i)
            if (s.AMBYMNAMES[i] == code + QLatin1Char('_') + name) return i;
        return -1;
    }
};

TEST(FormulaComboItem, CodeAndSetPositionFromTheItemText) {
    // The number in front of the first ".-" is the position in the set, and the rest, trimmed, is
    // the code: "12.- X.-Y" gives 12 and "X.-Y", the second ".-" staying in the code. The item's
    // own number counts only for a text without such a prefix: "ABC" as item 5 gives 5 - 1 = 4. In
    // the fourth case the two differ, and the 3 in the text wins over 3 - 1 = 2.
    struct Case {
        const char* text;
        int itemNumber;
        const char* code;
        int position;
    } cases[] = {
        {" 3.- ABC ", 4, "ABC", 3},
        {" 1.- ORNEK1", 2, "ORNEK1", 1},
        {"12.- X.-Y", 13, "X.-Y", 12},
        {" 3.- ORNEK3", 3, "ORNEK3", 3},  // a set row without a code comes before it
        {"ABC", 5, "ABC", 4},
    };
    for (const Case& c : cases) {
        const FormulaItem item = formulaOfItem(QString::fromUtf8(c.text), c.itemNumber);
        EXPECT_EQ(item.code, QString::fromUtf8(c.code)) << c.text;
        EXPECT_EQ(item.position, c.position) << c.text;
    }
}

// The formula number 2 and the combo index 2 agree because "Tüm Formüller" takes index 0.
TEST_F(FormulaBindingTest, NewWindowShowsTheItemLastChosenAboveItsGrid) {
    MM_BYM_GIR_WIN* window = openFormula(2);
    ASSERT_TRUE(window);
    QComboBox* combo = window->CB_FORMUL_LIST();
    EXPECT_EQ(combo->parentWidget(), window);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    EXPECT_EQ(items, QStringList({"Tüm Formüller", " 1.- ORNEK1", " 2.- ORNEK2", " 3.- ORNEK3"}));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_LE(combo->geometry().bottom(), window->BROWSER()->geometry().top()) << "the grid starts below the box";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Yem Maddesi Verileri Giriş"));

    // NAKTCBITEM counts from 1 and the combo index from 0, so item 4 has to show as index 3. The
    // box follows the set's value when CB_PAINT runs, without a choice by the user.
    shell_->openSet().NAKTCBITEM = 4;
    window->CB_PAINT();
    EXPECT_EQ(combo->currentIndex(), 3);
}

TEST_F(FormulaBindingTest, ChoosingTheSameItemDoesNothing) {
    // A QPointer turns null when the window is deleted, so the test can ask afterwards whether it
    // is still there without touching freed memory.
    QPointer<MM_BYM_GIR_WIN> window = openFormula(1);
    ASSERT_TRUE(window);
    // Holding the shared pointer keeps the former object alive. A new object can then not get the
    // same address, and comparing pointers shows reliably whether it was replaced.
    const std::shared_ptr<SFORMULAREAD> object = shell_->openSet().AFORMULOBJ[0];
    // An edit is made first so that a write-back would have something to write: without it, a
    // choice that wrongly closed or committed the grid could go unnoticed.
    typePrice(window, 1, QStringLiteral("77"));
    ASSERT_TRUE(window->YMGDEG());

    choose(window, 2);

    ASSERT_TRUE(window) << "the window stays open";
    EXPECT_TRUE(window->YMGDEG()) << "nothing was written back";
    EXPECT_EQ(shell_->openSet().NAKTFORMUL, 1);
    EXPECT_EQ(shell_->openSet().AFORMULOBJ[0], object);
}

// Both passes use the same set. The pass without an edit comes first, so the second still starts
// from the unchanged first formula.
TEST_F(FormulaBindingTest, AllFormulasPutsTheFormulaBackOnlyWhenItChanged) {
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit);
        MultiMixState& s = shell_->openSet();
        QPointer<MM_BYM_GIR_WIN> window = openFormula(1);
        ASSERT_TRUE(window);
        const std::shared_ptr<SFORMULAREAD> object = s.AFORMULOBJ[0];
        // Cleared before the choice, so that the value read at the end tells what this switch did
        // and nothing earlier.
        s.LFORMULDEG = false;
        // Typed with a decimal comma, the price is stored with a point and three decimals: "55,5"
        // becomes "55.500" in an 11-character cell. Grid row 2 is index 1 of ACFYMGIR.
        if (edit) typePrice(window, 2, QStringLiteral("55,5"));

        choose(window, 1);

        EXPECT_TRUE(window.isNull()) << "the formula's window closed";
        EXPECT_EQ(s.NAKTFORMUL, 0);
        EXPECT_TRUE(s.CAKTFORMUL.isEmpty());
        EXPECT_EQ(s.NAKTCBITEM, 1);
        EXPECT_FALSE(s.LTUMFORMCB) << "taken by the all-formulas window";
        // Holds in both passes: without an edit there was nothing to keep, and with one the switch
        // has already put it into the formula's object.
        EXPECT_FALSE(holdsEditOfItsFormula(s, problemModel()));
        auto* all = qobject_cast<OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
        ASSERT_TRUE(all);
        EXPECT_TRUE(all->isVisible());
        EXPECT_EQ(all->CB_FORMUL_LIST()->currentIndex(), 0);
        EXPECT_TRUE(problemModel().AYMGIR.isEmpty()) << "the working tables are emptied";
        if (edit) {
            // The write-back puts a new object in the place of the old one, so code that keeps a
            // pointer to a formula object across a switch goes on seeing the former values.
            EXPECT_NE(s.AFORMULOBJ[0], object);
            EXPECT_EQ(s.AFORMULOBJ[0]->ACFYMGIR[1].YMPRICE, cell("55.500"));
            EXPECT_TRUE(s.AFORMULOBJ[0]->LFDEG);
            EXPECT_TRUE(s.LFORMULDEG);
        } else {
            EXPECT_EQ(s.AFORMULOBJ[0], object) << "an unchanged formula is not put back";
            EXPECT_FALSE(s.LFORMULDEG);
        }
    }
}

TEST_F(FormulaBindingTest, AnotherFormulaOpensItsFeedstuffWindow) {
    // In the second case set row 2 has no code and gets no line in the combo box. The list is then
    // "Tüm Formüller", formula 1, formula 3, and item 3 means position 3, although counting items
    // would give 3 - 1 = 2.
    struct Case {
        const char* name;
        bool secondWithoutCode;
        int item;
        const char* code;
        int position;
    } cases[] = {
        {"third formula", false, 4, "ORNEK3", 3},
        {"second row without a code", true, 3, "ORNEK3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MultiMixState& s = shell_->openSet();
        const QString secondCode = s.AFORMULSET[1].KNAME;
        // Emptied before the window opens, because the list the window shows has to lack this row
        // already.
        if (c.secondWithoutCode) s.AFORMULSET[1].KNAME.clear();
        QPointer<MM_BYM_GIR_WIN> window = openFormula(1);
        ASSERT_TRUE(window);
        typePrice(window, 1, QStringLiteral("66"));
        // Read before the choice, as the window and its combo box are gone after it. Item numbers
        // start at 1, hence the - 1.
        const QString shownText = window->CB_FORMUL_LIST()->itemText(c.item - 1);

        choose(window, c.item);

        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(s.CAKTFORMUL, QString::fromUtf8(c.code));
        EXPECT_EQ(s.NAKTFORMUL, c.position);
        // The order matters: the working tables are shared by the formulas, so the typed price has
        // to reach the object of formula 1 before formula 3 is loaded over it.
        EXPECT_EQ(s.AFORMULOBJ[0]->ACFYMGIR[0].YMPRICE, cell("66.000")) << "the old formula went back first";
        MM_BYM_GIR_WIN* next = feedstuffWindow();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->CB_FORMUL_LIST()->currentText(), shownText);
        EXPECT_EQ(problemModel().AYMGIR, s.AFORMULOBJ[c.position - 1]->ACFYMGIR);
        EXPECT_EQ(shell_->childWindows().size(), 2) << "the new feedstuff window and the hidden all-formulas window";
        // The next pass needs the set as it was: the new window closed, the second code back, and
        // no active formula, so that openFormula starts afresh.
        next->CLOSE();
        settle();
        s.AFORMULSET[1].KNAME = secondCode;
        s.NAKTFORMUL = 0;
        s.CAKTFORMUL.clear();
    }
}

TEST_F(FormulaBindingTest, SolveCommitsTheGridIntoTheWorkingProblemAndASetCommandTakesItFurther) {
    MM_BYM_GIR_WIN* window = openFormula(1);
    ASSERT_TRUE(window);
    MultiMixState& s = shell_->openSet();
    // The name is taken from the working problem before the solve, and with the code in front it
    // finds the same feedstuff in the augmented problem.
    const QString name = problemModel().AYMNAMES[0];
    const int row = augmentedRow(QStringLiteral("ORNEK1"), name);
    ASSERT_GE(row, 0);
    typePrice(window, 1, QStringLiteral("44"));
    // The cursor is moved off the price column to a place of its own, so that the check after the
    // solve can tell a kept position from one reset to the start.
    window->BROWSER()->setCurrentColumnNo(FeedstuffGrid::ColLower);

    window->PBCOZUM();

    EXPECT_EQ(ui_.log.created, 1) << "with the progress dialog";
    EXPECT_FALSE(window->YMGDEG());
    EXPECT_EQ(problemModel().AYMGIR[0].YMPRICE, cell("44.000"));
    // Two states are kept apart here: YMGDEG, an uncommitted change of the grid, is false after
    // the solve, while the working problem still differs from the formula's object until something
    // puts it back.
    EXPECT_TRUE(holdsEditOfItsFormula(s, problemModel())) << "the committed change goes back at the next switch";
    EXPECT_EQ(problemModel().NSOLVES, 1);
    EXPECT_EQ(problemModel().COPTIMUM, QStringLiteral("E"));
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm optimum"));
    EXPECT_FALSE(window->SLE_COZUM_MAL()->text().trimmed().isEmpty());
    EXPECT_EQ(problemModel().AYMSOL.isEmpty(), false);
    // The result columns from the solve, rows in their places, the cursor where it was.
    const platform::ArrayServer* server = window->BROWSER()->server();
    // Record rec of the grid belongs to index rec - 1 of the working rows. Equal feedstuff codes
    // in both show that the solve left the order of the rows alone.
    for (int rec = 1; rec <= server->lastRec(); ++rec)
        EXPECT_EQ(server->value(rec, QStringLiteral("YMKOD")).toInt(), problemModel().AYMGIR[rec - 1].YMKOD);
    EXPECT_EQ(server->value(1, QStringLiteral("YMACOZUM")).toString(), problemModel().AYMGIR[0].YMACOZUM);
    EXPECT_EQ(window->BROWSER()->currentColumnNo(), int(FeedstuffGrid::ColLower));
    EXPECT_EQ(server->recNo(), 1);
    EXPECT_FALSE(s.AFORMULOBJ[0]->LFDEG) << "a solve touches no formula object";
    EXPECT_NE(s.AMBYMGIR[row].YMPRICE, cell("44.000")) << "a window's commit only marks what it changed";

    // A set command makes the formula's copies equal: its object and its augmented row take the price.
    equalizeFormulaCopies(*shell_);
    EXPECT_EQ(s.AMBYMGIR[row].YMPRICE, cell("44.000"));
    EXPECT_EQ(s.AFORMULOBJ[0]->ACFYMGIR[0].YMPRICE, cell("44.000"));
    EXPECT_FALSE(holdsEditOfItsFormula(s, problemModel()));
}

// Between closing and reopening, the edit lives in the working tables alone. Reopening formula 1
// must not load them again from the object, or the 33 would be lost before the switch could write
// it.
TEST_F(FormulaBindingTest, EditSolveCloseThenSwitchPutsTheEditBack) {
    MultiMixState& s = shell_->openSet();
    QPointer<MM_BYM_GIR_WIN> window = openFormula(1);
    ASSERT_TRUE(window);
    typePrice(window, 3, QStringLiteral("33"));
    window->PBCOZUM();
    // Taken from row 1 while the price was typed in row 3, so the later check shows that the
    // solution of the formula goes back together with the edited row.
    const QString solution = problemModel().AYMGIR[0].YMACOZUM;
    window->CLOSE();
    settle();
    ASSERT_TRUE(window.isNull());

    // The shell's feedstuff command opens the changed formula as it stands.
    window = openFormula(1);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->BROWSER()->server()->value(3, QStringLiteral("YMPRICE")).toString(), cell("33.000"));
    choose(window, 3);

    EXPECT_EQ(s.NAKTFORMUL, 2);
    EXPECT_EQ(s.AFORMULOBJ[0]->ACFYMGIR[2].YMPRICE, cell("33.000"));
    EXPECT_EQ(s.AFORMULOBJ[0]->ACFYMGIR[0].YMACOZUM, solution) << "with the solution of the formula";
    EXPECT_TRUE(s.AFORMULOBJ[0]->LFDEG);
    EXPECT_TRUE(s.LFORMULDEG);
}

TEST_F(FormulaBindingTest, SolveWithoutChangesStaysAWhatIf) {
    MultiMixState& s = shell_->openSet();
    MM_BYM_GIR_WIN* window = openFormula(1);
    ASSERT_TRUE(window);
    const std::shared_ptr<SFORMULAREAD> object = s.AFORMULOBJ[0];
    // A copy by value: later changes to the set's rows do not reach it, so the comparison after
    // the solve finds any row that was touched.
    const QList<YMGIRROW> augmented = s.AMBYMGIR;
    window->PBCOZUM();
    EXPECT_EQ(problemModel().NSOLVES, 1);
    EXPECT_FALSE(holdsEditOfItsFormula(s, problemModel()));
    EXPECT_EQ(s.AMBYMGIR, augmented);

    choose(window, 3);

    // The same pointer means no write-back took place: a solution alone does not count as a change
    // of the formula, unlike in the test before, where it travelled along with an edited price.
    EXPECT_EQ(s.AFORMULOBJ[0], object) << "the former solution stays in the object";
    EXPECT_FALSE(s.LFORMULDEG);
}

// A stock flag switched is an edit of the grid: the write-back of the switch to another formula puts it
// into the formula's object, marked to be written; switched back before the switch, it is no change and
// the object stays as it was.
TEST_F(FormulaBindingTest, StockToggleAloneSurvivesASwitch) {
    for (const int toggles : {1, 2}) {
        SCOPED_TRACE(toggles);
        MultiMixState& s = shell_->openSet();
        QPointer<MM_BYM_GIR_WIN> window = openFormula(1);
        ASSERT_TRUE(window);
        s.LFORMULDEG = false;
        const std::shared_ptr<SFORMULAREAD> object = s.AFORMULOBJ[0];
        // Read anew in each pass, because the first pass leaves the flag of this feedstuff
        // switched in the object of formula 1.
        const bool before = problemModel().AYMSTOK[1];
        // The stock command works on the current record, so the cursor has to be put on it first;
        // record 2 is index 1 of AYMSTOK.
        window->BROWSER()->server()->goTo(2);
        for (int i = 0; i < toggles; ++i) window->YMSTOKKONT();
        EXPECT_EQ(problemModel().AYMSTOK[1], toggles == 1 ? !before : before);
        // Also true after two switches: the flag tells that the grid was touched. Whether anything
        // really differs is decided at the write-back, which then leaves the object in place.
        EXPECT_TRUE(window->YMGDEG()) << "an edit of the grid";

        choose(window, 4);

        EXPECT_EQ(s.NAKTFORMUL, 3);
        EXPECT_EQ(s.AFORMULOBJ[0]->ALFYMSTK[1], toggles == 1 ? !before : before);
        if (toggles == 1) {
            EXPECT_TRUE(s.AFORMULOBJ[0]->LFDEG && s.AFORMULOBJ[0]->LFYMDEG) << "to be written";
            EXPECT_TRUE(s.LFORMULDEG);
        } else {
            EXPECT_EQ(s.AFORMULOBJ[0], object) << "switched back: the object stays";
            EXPECT_FALSE(s.LFORMULDEG);
        }
        EXPECT_TRUE(window.isNull()) << "the formula's window closed";
        // Closes the window that the choice of formula 3 opened, so the next pass begins without
        // child windows.
        shell_->CLOSECHILDREN();
    }
}

}  // namespace

namespace {

TEST_F(FormulaBindingTest, ChangedFormulaGoesBackBeforeTheAllFormulasComboChoosesAnother) {
    MultiMixState& s = shell_->openSet();
    QPointer<MM_BYM_GIR_WIN> window = openFormula(1);
    ASSERT_TRUE(window);
    typePrice(window, 2, QStringLiteral("88"));
    window->CLOSE();
    settle();
    // Makes sure of the starting point: the window is closed, yet the edit is still waiting in the
    // working tables.
    ASSERT_TRUE(holdsEditOfItsFormula(s, problemModel()));
    auto* all = qobject_cast<OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
    ASSERT_TRUE(all);
    shell_->showNormal();
    all->show();
    // The set's last chosen item is put on "Tüm Formüller", the line that belongs to this window,
    // so that item 3 is a real change and not the same item again.
    s.NAKTCBITEM = 1;

    FormulaWindowTest::choose(all->CB_FORMUL_LIST(), 3);

    EXPECT_EQ(s.NAKTFORMUL, 2);
    // Both results are needed: the first shows that the edit was saved, the second that loading
    // formula 2 came afterwards and replaced the working rows.
    EXPECT_EQ(s.AFORMULOBJ[0]->ACFYMGIR[1].YMPRICE, cell("88.000")) << "formula 1 kept its edit";
    EXPECT_EQ(problemModel().AYMGIR, s.AFORMULOBJ[1]->ACFYMGIR) << "formula 2 is the working one";
}

}  // namespace

}  // namespace formula_binding_test
}  // namespace
