// The marginal analysis from the all-formulas window (its dialog filled by keys, the refused range, the
// shell asked for the result window) and the result window itself: caption, step columns with their
// three-line captions and marked cells, footers, menus and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/grid_footer.h"
#include "multimix/marginal_window.h"
#include "multimix/price_dialogs.h"
#include "platform/grid/grid_column.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"
#include "tests/core/set/set_fixture.h"
#include "tests/core/set/solver_fakes.h"
#include "tests/multimix/shell_host_fake.h"

namespace {
namespace marginal_window_test {

namespace {

using namespace multimix;
using multimixtest::ShellHost;

// Runs the marginal price analysis from the all-formulas window by keys and clicks, then checks
// the window that shows its outcome. A command opens the range dialog modally, so the object from
// answerRange has to exist before the command is chosen. An accepted range leaves its step
// captions and table in the shell's open set, and the result window is built from that same state.
// Opening it is the shell's task, here replaced by a counter, so the tests create it themselves.
// The second test fills the open set by hand and needs no solver run.
class MarginalWindowTest : public ::testing::Test {
protected:
    // The handler registered for the result window only counts its calls, which lets a test tell a
    // run that finished from one that was cancelled or refused.
    void SetUp() override {
        resetProblemModel();
        host_.shell.setCommandHandler(QStringLiteral("MB_EKOANAL_WIN"), [this] { ++resultWindows_; });
    }
    void TearDown() override {
        // Both windows were given host_ by reference, so they go while it still exists. A window
        // that has already closed itself left a null pointer here, and deleting null does nothing.
        delete window_.data();
        delete results_.data();
        resetProblemModel();
    }
    // Fills the price-range dialog by keys once it is up, for the life of the object: start, end and
    // step, then "Tamam".
    [[nodiscard]] std::unique_ptr<testsupport::ModalSteps> answerRange(const QString& start, const QString& end,
                                                                       const QString& step, bool cancel = false) {
        // The texts are captured by value because the step runs later, inside the dialog's event
        // loop, when the caller's temporary strings are gone.
        return std::make_unique<testsupport::ModalSteps>(QList<testsupport::ModalSteps::Step>{[=, this](QWidget* w) {
            auto* d = qobject_cast<HMFIYAT_ARALIGI_WIN*>(w);
            ASSERT_NE(d, nullptr) << "the price-range dialog";
            // Caption and offered start price are noted before the cancel branch, so a cancelled
            // dialog can be checked for them too.
            rangeCaption_ = d->windowTitle();
            startShown_ = d->SLE_BFIYATI()->text();
            if (cancel) {
                QTest::mouseClick(d->PB_IPTALButton(), Qt::LeftButton);
                return;
            }
            d->SLE_BFIYATI()->setFocus();
            // The start field opens with the current price in it; selecting the text makes the
            // typed digits replace it instead of joining it.
            d->SLE_BFIYATI()->selectAll();
            QTest::keyClicks(d->SLE_BFIYATI(), start);
            QTest::keyClick(d->SLE_BFIYATI(), Qt::Key_Return);
            QTest::keyClicks(d->SLE_SFIYAT(), end);
            QTest::keyClick(d->SLE_SFIYAT(), Qt::Key_Return);
            QTest::keyClicks(d->SLE_AARALIGI(), step);
            QTest::keyClick(d->SLE_AARALIGI(), Qt::Key_Return);
            QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton);
        }});
    }

    testsupport::RecordedMessages messages;
    multimixtest::CountingSolverUi ui;
    // Declared after ui, so it is destroyed before the object it points to.
    ScopedSolverUi scopedUi{&ui};
    ShellHost host_;
    QPointer<OALL_ING_WIN> window_;
    QPointer<MEKO_ANAL_WIND> results_;
    int resultWindows_ = 0;
    QString rangeCaption_;
    QString startShown_;
};

TEST_F(MarginalWindowTest, TheCommandAsksForTheRangeAndOpensTheResults) {
    multimixtest::loadSet(host_.openSet(), multimixtest::threeFormulas());
    window_ = new OALL_ING_WIN(host_, host_.openSet());
    host_.shell.addChildWindow(window_);
    QApplication::setActiveWindow(&host_.shell);
    QCoreApplication::processEvents();
    platform::ArrayServer* s = window_->BROWSER()->server();
    int arpa = 0;
    // The row is looked up by feedstuff code, which keeps the test independent of the grid's
    // order. Records count from 1, so 0 means not found.
    for (int r = 1; r <= s->recCount(); ++r)
        if (s->value(r, "YMKOD").toInt() == 3) arpa = r;
    ASSERT_GT(arpa, 0);
    // The analysis is about the current record: its name appears in the dialog's caption and its
    // price in the start field.
    s->goTo(arpa);

    auto answer = answerRange("5", "15", "5", true);
    window_->menu()->chooseCommand(allformulasmenu::kMarginal);
    EXPECT_EQ(rangeCaption_, "ARPA-Fiyat Değişimi Aralığı");
    EXPECT_EQ(startShown_, "9.000") << "the current price, as given";
    EXPECT_EQ(resultWindows_, 0) << "cancelled: nothing runs";
    EXPECT_EQ(ui.log.created, 0);

    // A range whose end equals its start is refused with one message and no run, even though the
    // step itself is positive.
    answer = answerRange("10", "10", "1");
    // The context menu has its own command number for the same analysis, so this case covers the
    // second way in.
    window_->contextMenu()->chooseCommand(allformulasmenu::kcMarginal);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
    EXPECT_EQ(messages.shown[0].text, "Uyumsuz fiyat sınırı girişi...");
    EXPECT_EQ(resultWindows_, 0);

    answer = answerRange("5", "15", "5");
    window_->menu()->chooseCommand(allformulasmenu::kMarginal);
    answer.reset();
    EXPECT_EQ(resultWindows_, 1);
    // From 5 to 15 by 5 gives the prices 5, 10 and 15, both ends included; three formulas at three
    // prices make 9 iterations.
    EXPECT_EQ(ui.log.iterations, 9) << "three formulas at three prices";
    const MultiMixState& st = host_.openSet();
    EXPECT_EQ(st.CMEAYMADI, "ARPA");
    EXPECT_EQ(st.AMEAADIM.size(), 3);

    // The result window the shell opens for it.
    results_ = new MEKO_ANAL_WIND(host_, st);
    host_.shell.addChildWindow(results_);
    QCoreApplication::processEvents();
    EXPECT_EQ(results_->windowTitle(), "ARPA-Marjinal Ekonomik Analiz Sonuçları");
    platform::DataGrid* g = results_->BROWSER();
    // Three fixed columns (code, name, price) come first, then one for each price step: 3 + 3 = 6.
    // Grid column 4 is therefore step 1, and column 6 reads entry 2 of the zero-based AMEAADIM.
    ASSERT_EQ(g->columnCountGrid(), 6);
    EXPECT_EQ(g->gridColumn(4)->name, "EANAL1");
    EXPECT_EQ(g->gridColumn(6)->caption, st.AMEAADIM[2][0] + "\r\n" + st.AMEAADIM[2][1] + "\r\n" + st.AMEAADIM[2][2]);
    EXPECT_EQ(g->server()->recCount(), st.AMEATABLO.size());
    // A step holds four texts: the first three are stacked in the column caption, the fourth is
    // trimmed and goes to the footer after "# ".
    EXPECT_EQ(results_->footer()->text("EANAL3"), "# " + st.AMEAADIM[2][3].trimmed());
    EXPECT_EQ(results_->footer()->text("YMPRICE"), "#");
}

TEST_F(MarginalWindowTest, ResultWindowMarksChangedCellsAndCloses) {
    MultiMixState& s = host_.openSet();
    s.AMBPARMS = {QString(20, ' '), QString(20, ' '), "Krş", "Kg"};
    s.CMEAYMADI = "MISIR";
    // Marking compares with the first step, not with the price beside it. In row 1, step 2 repeats
    // 20.000 and stays plain, while 12.000 in step 3 is marked. In row 2 both 6.000 and the blank
    // cell differ from 5.000, so a blank counts as a change.
    s.AMEATABLO = {{7, QStringLiteral("MISIR").leftJustified(25), "     10.000", {"     20.000", "     20.000", "     12.000"}},
                   {9, QStringLiteral("SOYA").leftJustified(25), "     40.000", {"      5.000", "      6.000", B11()}}};
    const QList<QStringList> steps{{"      10.00", "     200.00", "    1000.00", "      25.00"},
                                   {"      15.00", "     300.00", "    1100.00", "      26.00"},
                                   {"      20.00", "     240.00", "    1150.00", "      27.00"}};
    s.AMEAADIM = steps;
    results_ = new MEKO_ANAL_WIND(host_, s);
    host_.shell.addChildWindow(results_);
    QCoreApplication::processEvents();
    platform::DataGrid* g = results_->BROWSER();
    // Fixed columns start with empty caption lines so that their text ends on the third line,
    // level with the step captions.
    EXPECT_EQ(g->gridColumn(3)->caption, "\r\nFiyatı,\r\nKrş/Kg");
    EXPECT_EQ(g->gridColumn(1)->caption, "\r\n\r\nKod");
    EXPECT_EQ(g->gridColumn(4)->caption, "      10.00\r\n     200.00\r\n    1000.00");
    EXPECT_FALSE(g->gridColumn(5)->editable);
    platform::GridModel* model = g->gridModel();
    auto foreground = [&](int row, int column) {
        // The callers use the grid's 1-based row and column; the Qt model counts both from 0.
        return model->data(model->index(row - 1, column - 1), Qt::ForegroundRole).value<QColor>();
    };
    const QColor marked = platform::gridStandardColor(4);
    EXPECT_NE(foreground(1, 5), marked) << "same as in the first step";
    EXPECT_EQ(foreground(1, 6), marked);
    EXPECT_EQ(foreground(2, 5), marked);
    EXPECT_EQ(foreground(2, 6), marked);
    // Column 4 is the first step, the one the others are measured against, so it is not marked.
    EXPECT_NE(foreground(1, 4), marked);
    EXPECT_EQ(results_->footer()->text("EANAL2"), "# 26.00");
    EXPECT_EQ(results_->unitsLine()->text(), "Başlık satırları: 1. deneme fiyatı, Krş/Kg; 2. MISIR maliyeti, ton x Krş/Kg "
                                            "(birim çarpanı uygulanmadan); 3. setin toplam maliyeti, TL. Hücreler: ton.");

    // Menus: the status line in Turkish, F1 is the help index, the context menu closes.
    EXPECT_EQ(results_->menu()->description(marginalmenu::kWindow), "Alt pencereleri düzenle");
    EXPECT_EQ(results_->menu()->accelerator().commandFor(QKeySequence(Qt::Key_F1)), marginalmenu::kHelpIndex);
    results_->menu()->chooseCommand(marginalmenu::kHelpIndex);
    EXPECT_EQ(host_.helpTopics, QStringList{"HelpIndex"});
    results_->menu()->chooseCommand(marginalmenu::kAbout);
    EXPECT_EQ(host_.abouts, 1);
    ASSERT_NE(results_->contextMenu()->action(marginalmenu::kcClose), nullptr);
    results_->contextMenu()->chooseCommand(marginalmenu::kcClose);
    // Pending events are handled before the check because the window may be deleted only once
    // control returns to the event loop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(results_.isNull());
    EXPECT_EQ(host_.deleted.size(), 1);
}

}  // namespace

}  // namespace marginal_window_test
}  // namespace
