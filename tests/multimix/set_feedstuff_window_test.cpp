// The all-formulas window's additions to the set over the example set and the default reference tables:
// reference feedstuffs into every formula with the matching dialog cancelled (window, formulas and
// aggregate lists as before) and answered (new grid rows), and the similar raw material from the menu with
// its dialog filled by keys.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/similar_raw_material.h"
#include "core/tables/reference_reader.h"
#include "core/tables/table_openers.h"
#include "frame/dialogs/cb_hsec.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/price_dialogs.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/multimix/example_set_shell.h"
#include "tests/multimix/new_reference_codes.h"

namespace {
namespace set_feedstuff_window_test {

namespace {

using namespace multimix;

// Opens the example set in a shell and calls the all-formulas window directly, with scripted steps
// answering the modal dialogs it raises. SetUp must put the reference tables in the user folder
// before the set is opened, and its fatal checks keep a test from running without a window. The
// tests then compare three views of the same data: the grid rows, the open set's parallel lists
// and the formula objects. Dialog steps have to be in place before the call that opens the dialog,
// because that call does not return until the dialog is closed.
class SetFeedstuffWindowTest : public multimixtest::ExampleSetShellTest {
protected:
    void SetUp() override {
        ExampleSetShellTest::SetUp();
        // The reference tables as the start-up leaves them.
        for (const char* table : {"PVNREFMAT.DBF", "PVNBMDESC.DBF"})
            ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/") + QLatin1String(table),
                                    programState().CUSERROOT + QLatin1Char('/') + QLatin1String(table)));
        REFMATCRYPT();
        ASSERT_TRUE(shell_->DOOPENFILE(programState().CDATADIR + QStringLiteral("/ORNEK.PCK")));
        window_ = qobject_cast<OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
        ASSERT_TRUE(window_);
    }

    // Reference codes of feedstuffs that no formula of the set holds, in table order.
    QList<int> codesNewToTheSet() const { return multimixtest::codesNewToTheSet(shell_->openSet()); }
    // Returned by value, so a result kept from before an action can be compared with the grid
    // after it.
    QList<platform::ArrayServer::Row> gridRows() const { return window_->BROWSER()->server()->rows(); }

    QPointer<OALL_ING_WIN> window_;
};

// Runs the same addition twice on one set. The second pass depends on the first having left
// everything as it was, including the unmatched nutrient name that makes the dialog appear again.
TEST_F(SetFeedstuffWindowTest, MatchingCancelledLeavesTheSetThenAnsweredAddsRows) {
    MultiMixState& s = shell_->openSet();
    // A nutrient row of the second formula that the reference matrix does not know.
    SFORMULAREAD& second = *s.AFORMULOBJ[1];
    const qsizetype hp = second.ACFBMNAME.indexOf(QStringLiteral("HP"));
    // indexOf gives -1 for a missing name, and hp is used as an index right below.
    ASSERT_GE(hp, 0);
    // The nutrient's name is held twice, plain here and padded to 25 characters in ACFBMGIR, so
    // both are changed to keep the formula consistent.
    second.ACFBMNAME[hp] = QStringLiteral("PROTEIN");
    second.ACFBMGIR[hp].BMNAME = QStringLiteral("PROTEIN").leftJustified(25);

    const QList<int> codes = codesNewToTheSet().mid(0, 2);
    ASSERT_EQ(codes.size(), 2);
    // Copies of the state before the addition. The formula list holds pointers, so comparing it
    // later checks that the set has the very same objects, not merely equal ones.
    const auto objects = s.AFORMULOBJ;
    const QStringList names = s.ATUMYMNAMES;
    const QList<bool> valid = s.ATUMYMSTOK;
    const QStringList augmented = s.AMBYMNAMES;
    const auto rows = gridRows();

    {
        testsupport::ModalSteps steps({[](QWidget* d) {
            QTest::mouseClick(qobject_cast<CB_HSEC*>(d)->PBIPTALButton(), Qt::LeftButton);
        }});
        window_->addReferenceFeedstuffs(codes);
        // Two codes were passed but one dialog is met: cancelling ends the whole addition instead
        // of asking again for the second code.
        EXPECT_EQ(steps.met(), QStringList({"CB_HSEC"}));
    }
    // The altered name is in the second formula, so the first one could already have taken the
    // feedstuffs by the time the dialog was cancelled.
    EXPECT_EQ(s.AFORMULOBJ, objects) << "the first formula's addition went back too";
    EXPECT_EQ(s.ATUMYMNAMES, names);
    EXPECT_EQ(s.ATUMYMSTOK, valid);
    EXPECT_EQ(s.AMBYMNAMES, augmented);
    EXPECT_EQ(gridRows(), rows);
    // A cancelled addition must not mark the window as changed; the answered one below does.
    EXPECT_FALSE(window_->GIRDEGVALUE());
    EXPECT_TRUE(problemModel().AYMGIR.isEmpty()) << "the working problem is left empty";

    {
        testsupport::ModalSteps steps({[](QWidget* d) {
            auto* dialog = qobject_cast<CB_HSEC*>(d);
            QComboBox* combo = dialog->comboBox();
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Home);
            // Starts at the first entry and moves down until HP is current. The bound on the entry
            // count ends the loop if HP is not offered.
            for (int i = 0; i < combo->count() && combo->currentText() != QLatin1String("HP"); ++i)
                QTest::keyClick(combo, Qt::Key_Down);
            QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
        }});
        window_->addReferenceFeedstuffs(codes);
        EXPECT_EQ(steps.met(), QStringList({"CB_HSEC"})) << "asked once: both feedstuffs go in in one walk";
    }
    const auto after = gridRows();
    ASSERT_EQ(after.size(), rows.size() + 2);
    // Column 0 holds the feedstuff code. New rows follow the old ones in the order of the codes
    // passed: with 30 rows before, they sit at indexes 30 and 31.
    EXPECT_EQ(after[rows.size()][0].toInt(), codes[0]);
    EXPECT_EQ(after[rows.size() + 1][0].toInt(), codes[1]);
    EXPECT_EQ(s.ATUMYMNAMES.size(), after.size()) << "names and valid flags stay parallel to the grid";
    EXPECT_EQ(s.ATUMYMSTOK.size(), after.size());
    EXPECT_TRUE(window_->GIRDEGVALUE());
    EXPECT_EQ(s.AFORMULOBJ[1]->ACFBMNAME[hp], "HP") << "the matched row took the field's name";
    for (const auto& o : s.AFORMULOBJ) {
        EXPECT_TRUE(o->LFDEG);
        // The feedstuff list and the matrix have to grow together, so the first matrix row must
        // have as many cells as ACFYMGIR has entries.
        EXPECT_EQ(o->ACFYMGIR.size(), o->ACFMATRIX.first().size());
    }
    EXPECT_EQ(s.AMBYMNAMES.size(), augmented.size() + 6) << "two new columns in each of three formulas";

    // The grid goes into the all-formulas table when the window commits.
    window_->SONKONT2();
    EXPECT_EQ(s.ATUMYM.size(), after.size());
    // The last entry is the second code, which shows that the committed table keeps the grid's
    // order.
    EXPECT_EQ(s.ATUMYM.last().YMKOD, codes[1]);
}

// Makes a similar raw material from the first row, then tries the same source once more. The
// second attempt needs the row left by the first, since the refusal comes from its code.
TEST_F(SetFeedstuffWindowTest, SimilarRawMaterialFromTheMenu) {
    MultiMixState& s = shell_->openSet();
    platform::DataGrid* grid = window_->BROWSER();
    const int code = grid->server()->value(1, QStringLiteral("YMKOD")).toInt();
    const QString name = grid->server()->value(1, QStringLiteral("YMNAME")).toString().trimmed();
    const int rows = grid->server()->recCount();
    int holders = 0;
    for (const auto& o : s.AFORMULOBJ) holders += o->ACFYMNAME.contains(name) ? 1 : 0;
    // With no formula holding the source, the later comparison of counts would hold at zero and
    // prove nothing.
    ASSERT_GT(holders, 0);

    QString shownCode;
    {
        testsupport::ModalSteps steps({[&](QWidget* d) {
            auto* dialog = qobject_cast<BEN_HM_DLG*>(d);
            // Read while the dialog is open and kept outside the step, so that it can be checked
            // after the dialog has closed.
            shownCode = dialog->FT_YMKOD()->text();
            QTest::keyClicks(dialog->SLE_BYM_ADI(), QStringLiteral("Benzer Yem"));
            QTest::keyClick(dialog->SLE_BYM_ADI(), Qt::Key_Return);
            QTest::keyClicks(dialog->SLE_BYMFIATI(), QStringLiteral("11,5"));
            QTest::keyClick(dialog->SLE_BYMFIATI(), Qt::Key_Return);
            QTest::mouseClick(dialog->PB_TAMAMButton(), Qt::LeftButton);
        }});
        // Puts the grid on the first row, whose code and name were read above, because the menu
        // command works on the current row.
        testsupport::clickGridCell(grid, 2, 1);
        window_->menu()->chooseCommand(allformulasmenu::kSimilar);
        EXPECT_EQ(steps.met(), QStringList({"BEN_HM_DLG"}));
    }
    EXPECT_EQ(shownCode, QStringLiteral("Yem maddesi kodu: %1").arg(code));

    ASSERT_EQ(grid->server()->recCount(), rows + 1);
    // The new code is the source's plus 100, so a source with code 12 gives 112.
    EXPECT_EQ(grid->server()->value(rows + 1, QStringLiteral("YMKOD")).toInt(), code + 100);
    EXPECT_EQ(grid->server()->value(rows + 1, QStringLiteral("YMNAME")).toString().trimmed(), "Benzer Yem");
    // The typed 11,5 comes out with a point and three decimals, padded on the left to 11
    // characters.
    EXPECT_EQ(grid->server()->value(rows + 1, QStringLiteral("YMPRICE")).toString(), "     11.500");
    int got = 0;
    for (const auto& o : s.AFORMULOBJ) got += o->ACFYMNAME.contains(QStringLiteral("Benzer Yem")) ? 1 : 0;
    EXPECT_EQ(got, holders) << "every formula holding the source";

    // The same code again is refused with its message.
    testsupport::ModalSteps again({[](QWidget* d) {
        auto* dialog = qobject_cast<BEN_HM_DLG*>(d);
        // A different name is given on purpose: the code is again the source's plus 100, so the
        // refusal must come from the code and not from the name.
        QTest::keyClicks(dialog->SLE_BYM_ADI(), QStringLiteral("Baska"));
        QTest::keyClick(dialog->SLE_BYM_ADI(), Qt::Key_Return);
        QTest::keyClicks(dialog->SLE_BYMFIATI(), QStringLiteral("3"));
        QTest::mouseClick(dialog->PB_TAMAMButton(), Qt::LeftButton);
    }});
    // Back to the first row: the grid shows the end, where the new row went.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    // Had the new row stayed current, the similar material would be derived from that row's code
    // and the clash would not be tested.
    ASSERT_EQ(grid->server()->recNo(), 1);
    // Drops earlier messages so that the count below covers the refusal alone.
    messages_.clear();
    window_->menu()->chooseCommand(allformulasmenu::kSimilar);
    EXPECT_EQ(again.met(), QStringList({"BEN_HM_DLG"}));
    ASSERT_EQ(messages_.shown.size(), 1);
    // The text names the feedstuff that already has the code, Benzer Yem, not the name just typed.
    EXPECT_EQ(messages_.shown[0].text, similarCodeTakenText(code + 100, QStringLiteral("Benzer Yem")));
    // The row from the first attempt is still the only addition.
    EXPECT_EQ(grid->server()->recCount(), rows + 1);
}

}  // namespace

}  // namespace set_feedstuff_window_test
}  // namespace
