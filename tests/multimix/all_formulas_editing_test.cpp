// Editing in the all-formulas window over a set held in memory, by keys and clicks: typing into the
// price and limit cells, an edit refused on an invalid raw material, a price carried into every formula
// and every augmented row (typed, pasted, cut, cleared, emptied), the limits kept in the table only, and
// the valid/invalid command with formulas that disagreed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "editing/cell_clipboard.h"
#include "core/set/multimix_state.h"
#include "core/text/number_text.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/test_support.h"
#include "tests/core/set/set_fixture.h"
#include "tests/multimix/shell_host_fake.h"

namespace {
namespace all_formulas_editing_test {

namespace {

using namespace multimix;
using multimixtest::loadSet;
using multimixtest::ShellHost;
using multimixtest::threeFormulas;

// Each test starts from the same three formulas, loaded into the host's set by SetUp. The window
// is not opened there, so a test can first alter the set, as the two tests on validity do, and
// then call open().
class AllFormulasEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The problem model and the cell clipboard are shared by the whole process, so whatever an
        // earlier test left in them has to go before the set is loaded.
        resetProblemModel();
        cellClipboard().UCELLCLIP.clear();
        loadSet(host_.openSet(), threeFormulas());
    }
    void TearDown() override {
        // The window refers to host_, so it goes while the host still lives. If a test has deleted
        // it already, the QPointer is null and the delete does nothing.
        delete window_.data();
        resetProblemModel();
    }
    OALL_ING_WIN* open() {
        // Overwrites window_ without deleting the window it pointed to, so a test that opens
        // several in turn must delete each one first.
        window_ = new OALL_ING_WIN(host_, host_.openSet());
        host_.shell.addChildWindow(window_);
        QApplication::setActiveWindow(&host_.shell);
        QCoreApplication::processEvents();
        return window_;
    }
    platform::DataGrid* grid() const { return window_->BROWSER(); }
    int recOf(int code) const {
        // Grid records count from 1 and the table from 0, hence i + 1 here and recNo - 1 where
        // tests index the table. The 0 for an unknown code would index before the start, so
        // callers ask for codes the set holds.
        const QList<TUMYMROW>& t = host_.set.ATUMYM;
        for (int i = 0; i < t.size(); ++i)
            if (t[i].YMKOD == code) return i + 1;
        return 0;
    }
    QString cell(int recNo, const QString& field) const { return grid()->server()->value(recNo, field).toString(); }
    // Types into the cell as a user does: the first key opens the editor, the rest go into it.
    void type(int column, int recNo, const QString& text, bool commit = true) {
        testsupport::clickGridCell(grid(), column, recNo);
        QTest::keyClicks(grid(), text.left(1));
        QLineEdit* editor = grid()->cellEditor();
        // An edit the grid refuses leaves no editor, and the helper then returns quietly. Tests of
        // a refusal therefore have to check the editor and the cell themselves.
        if (!editor) return;
        QTest::keyClicks(editor, text.mid(1));
        if (commit) enter();
    }
    // Return in the open editor; the grid takes the text once the events have run.
    void enter() {
        if (QLineEdit* editor = grid()->cellEditor()) QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The price of the raw material in every formula object that holds it ("-" where it has none).
    QStringList formulaPrices(int code) const {
        // One entry per formula in the order of AFORMULOBJ, so the position tells the formula. The
        // search stops at the first row with the code.
        QStringList prices;
        for (const auto& o : host_.set.AFORMULOBJ) {
            QString p = QStringLiteral("-");
            for (const YMGIRROW& row : o->ACFYMGIR)
                if (row.YMKOD == code) {
                    p = row.YMPRICE;
                    break;
                }
            prices.append(p);
        }
        return prices;
    }
    // One entry per matching row and no placeholder: for a raw material held by F1 and F3 this
    // gives two prices, where formulaPrices gives three entries with "-" in the middle.
    QStringList augmentedPrices(int code) const {
        QStringList prices;
        for (const YMGIRROW& row : host_.set.AMBYMGIR)
            if (row.YMKOD == code) prices.append(row.YMPRICE);
        return prices;
    }

    testsupport::RecordedMessages messages;
    ShellHost host_;
    QPointer<OALL_ING_WIN> window_;
};

TEST_F(AllFormulasEditingTest, TypingIsCleanedWhileTypedAndNormalisedWhenTaken) {
    open();
    const int misir = recOf(7);
    // The rows run one after another on the same record. The 3 of "a-b 3" thus replaces the 1.2340
    // left by the row before, which itself shows a cut rather than a rounding: 1.23456 rounded to
    // 3 decimals would be 1.235.
    const struct {
        int column;
        const char* typed;
        const char* whileTyping;
        const char* stored;
    } cases[] = {
        {4, "12,5", "12,5", "    12.5000"},
        {5, "7.25", "7.25", "     7.2500"},
        {6, "1,23456", "1,23456", "     1.2340"},  // cut to 3 decimals
        {6, "a-b 3", "3", "     3.0000"},
        {3, "12,5", "12,5", "    12.5000"},
    };
    for (const auto& c : cases) {
        type(c.column, misir, QString::fromUtf8(c.typed), false);
        ASSERT_NE(grid()->cellEditor(), nullptr) << c.typed;
        EXPECT_EQ(grid()->cellEditor()->text(), QString::fromUtf8(c.whileTyping)) << c.typed;
        EXPECT_EQ(grid()->cellEditor()->cursorPosition(), grid()->cellEditor()->text().size()) << "caret at the end";
        enter();
        // Columns count from 1 and FIELDS from 0, so column 4 is read back as FIELDS[3]. The
        // stored text is 11 characters wide with a point, whichever separator was typed.
        EXPECT_EQ(cell(misir, tumym::FIELDS[c.column - 1]), QString::fromUtf8(c.stored)) << c.typed;
    }
    // Column 4 holds 12.5000 from the first row above. As no key of "xyz" is accepted, the editor
    // must still show that value, unlike "a-b 3", where a digit got through.
    type(4, misir, "xyz", false);
    ASSERT_NE(grid()->cellEditor(), nullptr);
    EXPECT_EQ(grid()->cellEditor()->text(), cell(misir, tumym::FIELDS[3]).trimmed())
        << "letters cannot be typed: the value stays";
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Escape);
    EXPECT_TRUE(window_->GIRDEGVALUE());
    EXPECT_EQ(window_->PBDURUM()->toolTip(), "Çözüm yapılmadı");

    // Fixed 10, lower 20, upper 5 tons: accepted as typed; the limits stay in the table.
    type(4, misir, "10");
    // A lower limit above the upper one, with a fixed amount outside both, shows that the cells
    // are not checked against each other while typing.
    type(5, misir, "20");
    type(6, misir, "5");
    // The set's own table is read only after this call; the checks before it looked at the grid's
    // server.
    window_->SONKONT2();
    const TUMYMROW row = host_.openSet().ATUMYM[misir - 1];
    EXPECT_EQ(QStringList({row.YMFIX, row.YMLLIMIT, row.YMULIMIT}),
              QStringList({"    10.0000", "    20.0000", "     5.0000"}));
    for (const auto& o : host_.openSet().AFORMULOBJ)
        for (const YMGIRROW& r : o->ACFYMGIR) EXPECT_EQ(r.YMFIX, B11()) << "no limit reaches a formula";
}

TEST_F(AllFormulasEditingTest, AnInvalidRawMaterialTakesNoEditUntilDeclaredValid) {
    const int arpa = recOf(3);
    // ATUMYMSTOK runs parallel to ATUMYM, so the record's index serves both. The flag is set
    // before the window opens on the set.
    host_.openSet().ATUMYMSTOK[arpa - 1] = false;
    open();
    const QString before = cell(arpa, "YMPRICE");
    type(3, arpa, "55");
    EXPECT_EQ(grid()->cellEditor(), nullptr) << "the edit does not open";
    EXPECT_EQ(cell(arpa, "YMPRICE"), before);

    // Paste and delete on its price are refused as typing is.
    cellClipboard().UCELLCLIP = "     77.000";
    testsupport::clickGridCell(grid(), 3, arpa);
    QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(cell(arpa, "YMPRICE"), before);
    EXPECT_FALSE(host_.openSet().LFORMULDEG);

    // Works on the row the click above left current and reverses its validity, here from invalid
    // to valid. In the last test the same call follows the menu command and turns the flags back
    // to valid.
    window_->YMSTOKKONT();
    type(3, arpa, "55");
    EXPECT_EQ(cell(arpa, "YMPRICE"), "    55.0000") << "editable once valid";
}

TEST_F(AllFormulasEditingTest, ACommittedPriceReachesEveryFormulaAndAugmentedRow) {
    open();
    const int arpa = recOf(3);  // in F1 and F3, not in F2
    // The list is copied before the edit so that the old formula objects can be compared with the
    // new ones and their SFKOD still read afterwards.
    const auto before = host_.openSet().AFORMULOBJ;
    type(3, arpa, "12,5");
    const MultiMixState& s = host_.openSet();
    EXPECT_EQ(formulaPrices(3), QStringList({"    12.5000", "-", "    12.5000"}));
    EXPECT_EQ(augmentedPrices(3), QStringList({"    12.5000", "    12.5000"}));
    ASSERT_EQ(s.AFORMULOBJ.size(), 3);
    // F2 is included although it has no row of this raw material: its object is replaced and both
    // of its change flags are raised like those of F1 and F3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(s.AFORMULOBJ[i], before[i]) << "every formula object is replaced";
        EXPECT_TRUE(s.AFORMULOBJ[i]->LFDEG) << i;
        EXPECT_TRUE(s.AFORMULOBJ[i]->LFYMDEG) << i;
        EXPECT_EQ(s.AFORMULOBJ[i]->SFKOD, before[i]->SFKOD);
    }
    EXPECT_TRUE(s.LFORMULDEG);
    // The 3 decimals are those of the loaded text. A price that was typed has 4, so this also
    // shows that the other prices were not rewritten.
    EXPECT_EQ(formulaPrices(7), QStringList({"     10.000", "     10.000", "     10.000"})) << "others keep theirs";
    EXPECT_TRUE(problemModel().AYMGIR.isEmpty()) << "no formula is left half-loaded";
}

TEST_F(AllFormulasEditingTest, PasteCutClearAndDeleteOnThePriceTakeTheTypingRoad) {
    // The pasted text loses its letters and gets a point for its comma, as typed text would, while
    // cut, clear and delete all leave 11 blanks. One expected text serves for the cell, the
    // formulas and the augmented rows.
    const struct {
        const char* what;
        std::function<void(platform::DataGrid*)> act;
        const char* price;  // in the cell, the formulas and the augmented rows
    } cases[] = {
        {"paste",
         [](platform::DataGrid* g) {
             cellClipboard().UCELLCLIP = "  8,25 TL";
             QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
         },
         "     8.2500"},
        {"cut", [](platform::DataGrid* g) { QTest::keyClick(g, Qt::Key_K, Qt::ControlModifier); }, "           "},
        {"clear", [](platform::DataGrid* g) { QTest::keyClick(g, Qt::Key_T, Qt::ControlModifier); }, "           "},
        {"delete", [](platform::DataGrid* g) { QTest::keyClick(g, Qt::Key_Delete); }, "           "},
    };
    for (const auto& c : cases) {
        // The set is loaded afresh for each case, since the one before has changed or emptied the
        // price that the next starts from.
        loadSet(host_.openSet(), threeFormulas());
        open();
        const int arpa = recOf(3);
        testsupport::clickGridCell(grid(), 3, arpa);
        c.act(grid());
        EXPECT_EQ(cell(arpa, "YMPRICE"), c.price) << c.what;
        EXPECT_EQ(formulaPrices(3), QStringList({c.price, "-", c.price})) << c.what;
        EXPECT_EQ(augmentedPrices(3), QStringList({c.price, c.price})) << c.what;
        EXPECT_TRUE(host_.openSet().LFORMULDEG) << c.what;
        EXPECT_EQ(window_->PBDURUM()->toolTip(), "Çözüm yapılmadı") << c.what;
        delete window_.data();
    }
    // The paste case left "  8,25 TL" on the clipboard, so the loaded 9.000 can only come from the
    // cut. Clear and delete ran after it and did not touch the clipboard.
    EXPECT_EQ(cellClipboard().UCELLCLIP, "      9.000") << "the cut price went to the clipboard";
}

TEST_F(AllFormulasEditingTest, AnEmptiedPriceIsNoPriceEverywhere) {
    open();
    const int misir = recOf(7);
    testsupport::clickGridCell(grid(), 3, misir);
    // F2 opens the editor without typing a character, so its text can be emptied and committed as
    // an empty string, which type() cannot do.
    QTest::keyClick(grid(), Qt::Key_F2);
    ASSERT_NE(grid()->cellEditor(), nullptr);
    grid()->cellEditor()->clear();
    enter();
    EXPECT_EQ(cell(misir, "YMPRICE"), B11());
    EXPECT_EQ(formulaPrices(7), QStringList({B11(), B11(), B11()}));
    EXPECT_EQ(augmentedPrices(7), QStringList({B11(), B11(), B11()}));
}

TEST_F(AllFormulasEditingTest, ValidityCommandMakesEveryFlagOfTheCodeEqual) {
    MultiMixState& s = host_.openSet();
    // MISIR was left invalid in F2 only: aggregate and F1 valid, F2 invalid.
    s.AFORMULOBJ[1]->ALFYMSTK[0] = false;
    // The validity of a formula's raw material is kept twice, in the formula object and in its
    // augmented row. Both are set so that the starting state disagrees only between formulas.
    for (int i = 0; i < s.AMBYMGIR.size(); ++i)
        if (s.AMBYMGIR[i].YMNAME == "F2_MISIR") s.AMBYMSTOK[i] = false;
    open();
    const int misir = recOf(7);
    ASSERT_TRUE(s.ATUMYMSTOK[misir - 1]);
    testsupport::clickGridCell(grid(), 3, misir);
    // "YM Geçerli/Geçersiz Say" from the context menu's key table is not bound: the menu bar's item.
    window_->menu()->chooseCommand(allformulasmenu::kValid);

    // Gathers the three augmented rows first and then the three formula objects, six flags in all.
    // It reads the set through a reference, so each call sees the present state.
    auto flags = [&s] {
        QList<bool> f;
        for (int i = 0; i < s.AMBYMGIR.size(); ++i)
            if (s.AMBYMGIR[i].YMKOD == 7) f.append(s.AMBYMSTOK[i]);
        for (const auto& o : s.AFORMULOBJ)
            for (int j = 0; j < o->ACFYMGIR.size(); ++j)
                if (o->ACFYMGIR[j].YMKOD == 7) f.append(o->ALFYMSTK[j]);
        return f;
    };
    // The aggregate flag leads: it was valid, so it turns invalid and the others are set to match.
    // Had each flag been reversed by itself, F2 would have come out valid.
    EXPECT_FALSE(s.ATUMYMSTOK[misir - 1]);
    EXPECT_EQ(flags(), QList<bool>(6, false));
    for (const auto& o : s.AFORMULOBJ) {
        EXPECT_TRUE(o->LFDEG);
        EXPECT_TRUE(o->LFSTKDEG);
    }
    EXPECT_TRUE(s.LFORMULDEG);
    platform::GridModel* model = grid()->gridModel();
    // The Qt model counts rows and columns from 0, so this is the price cell that was clicked as
    // column 3 of record misir.
    EXPECT_EQ(model->data(model->index(misir - 1, 2), Qt::ForegroundRole).value<QColor>(),
              OALL_ING_WIN::invalidRowColor())
        << "drawn as invalid at once";

    window_->YMSTOKKONT();
    EXPECT_TRUE(s.ATUMYMSTOK[misir - 1]);
    // F2 becomes valid as well: the disagreement it started with is not remembered.
    EXPECT_EQ(flags(), QList<bool>(6, true));
}

}  // namespace

}  // namespace all_formulas_editing_test
}  // namespace
