// Tests of the solver's progress dialog and of the busy note: the protocol between the dialog and a
// solve loop (stop at the next pass, the two-pass cadence of the count, a second stop request, a stop
// during the last pass), the rest of the program held off while the dialog is shown, close requests
// taken as stop requests, the dialog gone with its owner, the note's text, and the real solver
// driven through the shell's solver services.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/solver/optimizer_revized.h"
#include "core/solver/solver_driver.h"
#include "frame/dialogs/act_alert.h"
#include "platform/locale_text.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/problems/problem_rows.h"

namespace {
namespace dialogs_progress_test {

namespace {

// A click of the user that waits in the event queue until the program lets events run.
void postClick(QWidget* target) {
    // The position is the centre of the target in its own coordinates, so the target needs its
    // final geometry before the call. Both events are addressed to the widget itself and not to
    // its window, so they do not pass through the window-level routing that modality filters.
    const QPointF local = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(local);
    // postEvent takes ownership of the event and deletes it after delivery, so it must come from
    // new. The fifth argument is the set of buttons held after the event: the left one for the
    // press, none for the release.
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// What a solve loop saw of its progress dialog.
struct LoopTrace {
    int passesRun = 0;             // passes whose computation ran
    bool stopped = false;          // the loop left through the stop request
    std::vector<QString> texts;    // the dialog's text after the check of each pass that ran
    // A true entry belongs to a pass that still ran: the request came in during that pass's own
    // count, after its stop check, and only the next check ends the loop.
    std::vector<bool> stopFlags;   // LDURDUR after the check of each pass that ran
    bool dialogGone = false;       // the dialog was destroyed when the loop ended
};

// A solve loop as the solver runs it: the stop check and tick (DOCOUNT) at the start of every pass,
// then the pass's computation, during which the user may click "Durdur" clicksInPass[p] times.
LoopTrace runLoop(int passes, const std::vector<int>& clicksInPass) {
    LoopTrace trace;
    auto progress = std::make_unique<ActAlertProgress>(nullptr);
    // The QPointer turns null when the dialog is destroyed, which makes it usable for the check
    // after the loop, where a plain pointer would dangle.
    QPointer<ACTALERT> dialog = progress->dialog();
    progress->show();
    for (int pass = 1; pass <= passes; ++pass) {
        // The check must come before the pass's records: a pass refused here adds no text and no
        // flag, so both vectors end up with passesRun entries.
        if (!DOCOUNT(*progress)) {
            trace.stopped = true;
            break;
        }
        trace.texts.push_back(dialog->FT_BASLIK()->text());
        trace.stopFlags.push_back(progress->LDURDUR());
        ++trace.passesRun;
        // Passes count from 1, so entry 0 of the vector is a filler, and passes past its end get
        // no clicks. {0, 0, 0, 1} means one click, in pass 3.
        const int clicks = pass < int(clicksInPass.size()) ? clicksInPass[pass] : 0;
        for (int i = 0; i < clicks; ++i) postClick(dialog->PBDURDURButton());
    }
    // After a stop the loop does not close the dialog itself, yet the cases still expect it to be
    // gone, so a refused DOCOUNT has to have closed it.
    if (!trace.stopped) progress->close();
    // Read while progress is still alive, so a null pointer here proves that the stop or close()
    // destroyed the dialog and not the destructor of progress.
    trace.dialogGone = dialog.isNull();
    QCoreApplication::processEvents();  // clicks still waiting go nowhere
    return trace;
}

// The tick counter outlives a single solve and decides which passes count, so every test starts
// from a reset program state and a known tick value.
class DialogsProgress : public ::testing::Test {
protected:
    void SetUp() override {
        resetProgramState();
        startSolverTicksAt(0);
    }
    void TearDown() override { resetProgramState(); }
};

}  // namespace

TEST_F(DialogsProgress, BuiltWithItsTextsUnstoppedAndHoldingOffTheOtherWindows) {
    ACTALERT dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Hesaplar yapılıyor! Lütfen bekleyiniz..."));
    EXPECT_EQ(dialog.FT_BASLIK()->text(), QStringLiteral("Hazırlanıyor..."));
    EXPECT_TRUE(dialog.FT_BASLIK()->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(dialog.FT_BASLIK()->font().bold());
    EXPECT_EQ(dialog.PBDURDURButton()->text(), QStringLiteral("Durdur"));
    EXPECT_FALSE(dialog.LDURDUR());
    EXPECT_EQ(dialog.iterationCount(), 0u);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    // Without this hint the title bar offers no close button; close requests can still arrive by
    // other routes, which a later test covers.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowIcon().isNull());
}

// The dialog counts on every second tick. From 0 ticks, passes 2, 4 and 6 count; with one tick
// left over, passes 1, 3 and 5 do. Posted clicks are delivered only inside a count. Traced from 0
// with a click in pass 3: the count of pass 4 delivers it and sets the flag, pass 4 still
// computes, and the check of pass 5 ends the loop, giving four passes run.
TEST_F(DialogsProgress, SolveLoopStopsAtTheNextPassAndCountsEveryTwoPasses) {
    const QString preparing = QStringLiteral("Hazırlanıyor...");
    const struct {
        const char* what;
        int ticksBefore;               // ticks left over from an earlier solve
        int passes;
        std::vector<int> clicksInPass; // index = pass
        int passesRun;
        bool stopped;
        std::vector<QString> texts;
        std::vector<bool> stopFlags;
    } cases[] = {
        {"no click", 0, 5, {}, 5, false,
         {preparing, "iterasyon: 1", "iterasyon: 1", "iterasyon: 2", "iterasyon: 2"},
         {false, false, false, false, false}},
        {"first count after the first pass when a tick was left over", 1, 4, {}, 4, false,
         {"iterasyon: 1", "iterasyon: 1", "iterasyon: 2", "iterasyon: 2"}, {false, false, false, false}},
        {"click in pass 3 is seen in the count of pass 4, the stop comes at pass 5", 0, 10, {0, 0, 0, 1}, 4, true,
         {preparing, "iterasyon: 1", "iterasyon: 1", "iterasyon: 2"}, {false, false, false, true}},
        {"click in pass 3 with the other cadence waits for the count of pass 5", 1, 10, {0, 0, 0, 1}, 5, true,
         {"iterasyon: 1", "iterasyon: 1", "iterasyon: 2", "iterasyon: 2", "iterasyon: 3"},
         {false, false, false, false, true}},
        {"a second click changes nothing", 0, 10, {0, 0, 0, 2}, 4, true,
         {preparing, "iterasyon: 1", "iterasyon: 1", "iterasyon: 2"}, {false, false, false, true}},
        {"clicks in two passes stop as the first does", 0, 10, {0, 0, 0, 1, 1}, 4, true,
         {preparing, "iterasyon: 1", "iterasyon: 1", "iterasyon: 2"}, {false, false, false, true}},
        {"click during the last pass has no effect", 0, 4, {0, 0, 0, 0, 1}, 4, false,
         {preparing, "iterasyon: 1", "iterasyon: 1", "iterasyon: 2"}, {false, false, false, false}},
        {"a one-pass solve shows only the preparing text", 0, 1, {}, 1, false, {preparing}, {false}},
    };
    for (const auto& c : cases) {
        // Set again for each case, since the passes of the previous case have moved the counter on
        // and would shift the cadence.
        startSolverTicksAt(c.ticksBefore);
        const LoopTrace trace = runLoop(c.passes, c.clicksInPass);
        EXPECT_EQ(trace.passesRun, c.passesRun) << c.what;
        EXPECT_EQ(trace.stopped, c.stopped) << c.what;
        EXPECT_EQ(trace.texts, c.texts) << c.what;
        EXPECT_EQ(trace.stopFlags, c.stopFlags) << c.what;
        EXPECT_TRUE(trace.dialogGone) << c.what;
    }
}

// ITERATION is called directly here, past the tick cadence, so each call adds one. The second
// round would show "iterasyon: 4" first if the count were kept outside the dialog.
TEST_F(DialogsProgress, EveryNewDialogCountsFromOne) {
    for (int solve = 0; solve < 2; ++solve) {
        ACTALERT dialog;
        EXPECT_TRUE(dialog.ITERATION());
        EXPECT_EQ(dialog.FT_BASLIK()->text(), QStringLiteral("iterasyon: 1")) << "solve " << solve;
        dialog.ITERATION();
        dialog.ITERATION();
        EXPECT_EQ(dialog.FT_BASLIK()->text(), QStringLiteral("iterasyon: 3")) << "solve " << solve;
        EXPECT_EQ(dialog.iterationCount(), 3u);
    }
}

TEST_F(DialogsProgress, OtherWindowsTakeNoInputWhileTheDialogIsShown) {
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("Çöz"), &other);
    auto* layout = new QVBoxLayout(&other);
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // The clicks go to the QWindow because that path applies the modal block. A QTest click on the
    // button widget would be handed straight to it and counted even under a modal dialog.
    QWindow* otherWindow = other.windowHandle();
    // Taken after the window is exposed, when the layout has placed the button; an earlier
    // position could miss it.
    const QPoint buttonPos = button->mapTo(&other, button->rect().center());

    // The clicks used below reach the window while no solve runs.
    QTest::mouseClick(otherWindow, Qt::LeftButton, {}, buttonPos);
    // This is the control for the test: without a click known to arrive, an unchanged count under
    // the dialog would prove nothing.
    ASSERT_EQ(clicks, 1);

    ActAlertProgress progress(&other);
    progress.show();
    ACTALERT* dialog = progress.dialog();
    ASSERT_TRUE(dialog->isVisible());
    QTest::mouseClick(otherWindow, Qt::LeftButton, {}, buttonPos);
    // The count lets waiting events run, so a click that was only delayed, not blocked, would show
    // up in the next check.
    progress.ITERATION();
    EXPECT_EQ(clicks, 1) << "a click on another window while the dialog is shown";
    EXPECT_FALSE(progress.LDURDUR());

    // "Durdur" itself reacts.
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                      dialog->PBDURDURButton()->mapTo(dialog, dialog->PBDURDURButton()->rect().center()));
    EXPECT_TRUE(progress.LDURDUR());

    progress.close();
    QTest::mouseClick(otherWindow, Qt::LeftButton, {}, buttonPos);
    // Two and not three: the click made under the dialog was dropped, not kept for later delivery.
    EXPECT_EQ(clicks, 2) << "input reaches the window again once the dialog is gone";
}

TEST_F(DialogsProgress, CloseRequestsAndEscapeAskToStopAndLeaveTheDialogOpen) {
    const struct {
        const char* what;
        void (*request)(ACTALERT&);
    } cases[] = {
        {"close request", [](ACTALERT& d) { d.close(); }},
        {"Escape", [](ACTALERT& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"Escape on the button", [](ACTALERT& d) { QTest::keyClick(d.PBDURDURButton(), Qt::Key_Escape); }},
        {"Enter on the button", [](ACTALERT& d) { QTest::keyClick(d.PBDURDURButton(), Qt::Key_Return); }},
    };
    // A new dialog for each case, because the stop flag stays set once a request has been taken
    // and would let later cases pass on their own.
    for (const auto& c : cases) {
        ACTALERT dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.PBDURDURButton()->setFocus();
        c.request(dialog);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.LDURDUR()) << c.what;
        EXPECT_TRUE(dialog.isVisible()) << c.what;
    }
}

TEST_F(DialogsProgress, ShowingEitherDialogNeverBlocks) {
    ACTALERT progress;
    ALERT note;
    // The casts give both list entries one type, which the braced list in a range-for needs to
    // deduce its element type.
    for (QDialog* dialog : {static_cast<QDialog*>(&progress), static_cast<QDialog*>(&note)}) {
        // Were the modal run real, this timer would end it with 5.
        QTimer::singleShot(0, dialog, [dialog] { dialog->done(5); });
        // A return of 0 together with a hidden dialog shows that exec() came back at once without
        // running an event loop; a real one would have let the timer fire and returned 5.
        EXPECT_EQ(dialog->exec(), 0) << dialog->objectName().toStdString();
        EXPECT_FALSE(dialog->isVisible());
        // Lets the pending timer fire in this round, so that its done(5) cannot hide a dialog
        // during the checks further down.
        QCoreApplication::processEvents();
    }
    ActAlertProgress solving(nullptr);
    solving.show();
    EXPECT_TRUE(solving.dialog()->isVisible());
    note.showNote();
    EXPECT_TRUE(note.isVisible());
}

// The progress object must cope with its dialog being deleted by the parent widget. After that,
// dialog() is null, the stop flag reads false, and counting or closing does nothing, even when
// close() is called twice.
TEST_F(DialogsProgress, ProgressOutlivingItsDialogAnswersAsUnstopped) {
    auto owner = std::make_unique<QWidget>();
    ActAlertProgress progress(owner.get());
    progress.show();
    progress.dialog()->PBDURDUR();
    // The flag has to be true first; otherwise the false expected after the owner is gone could
    // simply be the starting value.
    ASSERT_TRUE(progress.LDURDUR());
    owner.reset();  // takes its child dialog with it
    EXPECT_EQ(progress.dialog(), nullptr);
    EXPECT_FALSE(progress.LDURDUR());
    progress.ITERATION();
    progress.close();
    progress.close();
}

TEST_F(DialogsProgress, BusyNoteShowsItsTextOrTheReplacementAndStaysUntilItsCreatorCloses) {
    const struct {
        const char* what;
        QString replacement;  // empty: none assigned
        QString shown;
    } cases[] = {
        {"default", QString(), QStringLiteral("İşlemler yürütülüyor. Lütfen bekleyiniz...")},
        {"replaced", QStringLiteral("Veriler okunuyor... Lütfen bekleyiniz!"),
         QStringLiteral("Veriler okunuyor... Lütfen bekleyiniz!")},
    };
    for (const auto& c : cases) {
        QWidget owner;
        // The note has a parent but is deleted by hand at the end of the round, before the owner
        // leaves scope, so it is destroyed just once.
        auto* note = new ALERT(&owner);
        EXPECT_EQ(note->windowTitle(), QStringLiteral("İşlem Mesajı...")) << c.what;
        if (!c.replacement.isEmpty()) { EXPECT_EQ(note->AMESS(c.replacement), c.replacement) << c.what; }
        note->showNote();
        EXPECT_TRUE(note->isVisible()) << c.what;
        EXPECT_EQ(note->FIXEDTEXT1()->text(), c.shown) << c.what;
        EXPECT_FALSE(note->FIXEDTEXT1()->font().bold()) << c.what;
        EXPECT_TRUE(note->FIXEDTEXT1()->alignment() & Qt::AlignHCenter) << c.what;

        note->close();
        QTest::keyClick(note, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(note->isVisible()) << c.what << ": close requests and Escape leave the note";
        // Since close() is refused, hiding is the way for the creator to take the note off the
        // screen.
        note->hide();
        delete note;
    }
}

TEST_F(DialogsProgress, StatusTextGoesToTheNearestMainWindowWithAStatusBar) {
    QMainWindow withBar;
    // QMainWindow makes its status bar on the first call of statusBar(), so merely asking for it
    // is what separates this window from withoutBar.
    withBar.statusBar();  // creates it
    auto* inner = new QWidget;
    withBar.setCentralWidget(inner);
    auto* deep = new QLineEdit(inner);
    QMainWindow withoutBar;
    auto* plain = new QWidget(&withoutBar);

    ShellSolverUi ui;
    const struct {
        const char* what;
        QWidget* owner;
        bool shown;
    } cases[] = {
        {"the window itself", &withBar, true},
        {"a control inside it", deep, true},
        {"a window without status bar", plain, false},
        {"no owner", nullptr, false},
    };
    for (const auto& c : cases) {
        // All cases use the same text, so a message left from the case before would hide a failure
        // to show it.
        withBar.statusBar()->clearMessage();
        const QString text = QStringLiteral("Stokta fiyatlı yem maddesi yok!");
        EXPECT_EQ(ui.showStatusMessage(c.owner, text), c.shown) << c.what;
        EXPECT_EQ(withBar.statusBar()->currentMessage(), c.shown ? text : QString()) << c.what;
        // Looks for a child instead of calling statusBar(), which would itself create the bar
        // whose absence is being checked.
        EXPECT_EQ(withoutBar.findChild<QStatusBar*>(), nullptr) << c.what << ": no status bar is made";
    }
}

namespace {

using problemrows::num;

// A small feed problem with an optimum.
void loadFeasibleProblem() {
    resetProblemModel();
    const std::vector<problemrows::Feed> feeds = {
        {"MISIR", num(30)}, {"SOYA", num(45), "", "", num(40)}, {"ARPA", num(28)}, {"BALIK", num(90), "", "", num(5)}};
    const std::vector<problemrows::Nutrient> nutrients = {{1, "AGIRLIK", num(1), "", "", {1, 1, 1, 1}},
                                                          {2, "KM", "", "", "", {88, 89, 88, 92}},
                                                          {3, "HP", "", num(18), num(22), {8.5, 44, 11, 62}},
                                                          {4, "ME", "", num(2700), "", {3350, 2450, 2750, 2900}},
                                                          {5, "CA", "", num(0.1), num(1.2), {0.02, 0.3, 0.05, 5}}};
    problemrows::appendRows(problemModel(), feeds, nutrients);
}

// The shell's services, with a user who clicks "Durdur" while the pass before a chosen count runs.
class ClickingSolverUi : public SolverUi {
public:
    // Wraps the real progress object: every call is recorded in the outer object and passed on, so
    // the solver works with the true dialog. It owns the real object but only borrows the dialog,
    // and the outer object must outlive it.
    class Progress : public SolverProgress {
    public:
        Progress(ClickingSolverUi& ui, std::unique_ptr<SolverProgress> real, ACTALERT* dialog)
            : ui_(ui), real_(std::move(real)), dialog_(dialog) {}
        void show() override {
            ++ui_.shown;
            real_->show();
            ui_.modalWhileShown = QApplication::activeModalWidget() == dialog_;
        }
        bool LDURDUR() const override { return real_->LDURDUR(); }
        void ITERATION() override {
            // Counted up before the comparison, so clickBeforeIteration 1 means the first count,
            // and 0 never matches. The click is posted before the real call, because that call
            // runs the events and delivers it; the text is read afterwards to get the updated
            // count.
            ++ui_.iterations;
            if (ui_.clickBeforeIteration == ui_.iterations) postClick(dialog_->PBDURDURButton());
            real_->ITERATION();
            ui_.lastText = dialog_->FT_BASLIK()->text();
        }
        void close() override {
            ++ui_.closed;
            real_->close();
        }

    private:
        ClickingSolverUi& ui_;
        std::unique_ptr<SolverProgress> real_;
        ACTALERT* dialog_;
    };

    std::unique_ptr<SolverProgress> createProgress(QWidget* owner) override {
        auto real = shell.createProgress(owner);
        // The cast relies on the shell creating an ActAlertProgress. The dialog has to be fetched
        // before real is moved into the wrapper.
        auto* dialog = static_cast<ActAlertProgress*>(real.get())->dialog();
        return std::make_unique<Progress>(*this, std::move(real), dialog);
    }
    bool showStatusMessage(QWidget* owner, const QString& text) override {
        return shell.showStatusMessage(owner, text);
    }

    ShellSolverUi shell;
    int clickBeforeIteration = 0;
    int shown = 0;
    int iterations = 0;
    int closed = 0;
    bool modalWhileShown = false;
    QString lastText;
};

}  // namespace

// From 0 ticks the first count falls in pass 2. A click posted there sets the flag within that
// count, and the check of pass 3 ends the solve with result 0, no optimum and one count.
TEST_F(DialogsProgress, RealSolveRunsUnderTheDialogAndStopsThroughDurdur) {
    testsupport::RecordedMessages messages;
    const struct {
        const char* what;
        int clickBeforeIteration;
        unsigned short result;
        bool optimum;
    } cases[] = {
        {"left alone", 0, 1, true},
        {"Durdur during the first count", 1, 0, false},
    };
    for (const auto& c : cases) {
        loadFeasibleProblem();
        resetProgramState();
        startSolverTicksAt(0);
        ClickingSolverUi ui;
        ui.clickBeforeIteration = c.clickBeforeIteration;
        // Declared after ui and so destroyed before it; keep this order, so that the scope ends
        // while ui still exists.
        ScopedSolverUi scoped(&ui);
        QWidget owner;
        const OPTIMIZER_REVIZED solver(problemModel(), &owner, true);
        EXPECT_EQ(solver.RESULT(), c.result) << c.what;
        EXPECT_EQ(solver._LOPTI, c.optimum) << c.what;
        EXPECT_EQ(ui.shown, 1) << c.what;
        EXPECT_EQ(ui.closed, 1) << c.what;
        EXPECT_TRUE(ui.modalWhileShown) << c.what;
        // Only a lower bound, since the number of passes to the optimum depends on the solver's
        // arithmetic.
        EXPECT_GE(ui.iterations, 1) << c.what << ": the problem takes more than one pass";
        EXPECT_EQ(ui.lastText, QStringLiteral("iterasyon: ") + QString::number(ui.iterations)) << c.what;
        if (c.clickBeforeIteration) { EXPECT_EQ(ui.iterations, c.clickBeforeIteration) << c.what; }
        // The owner is still alive here, so finding no dialog among its children shows that the
        // solve removed it, not the owner's destructor.
        EXPECT_TRUE(owner.findChildren<ACTALERT*>().isEmpty()) << c.what << ": the dialog is gone";
        // The recorder covers both rounds, so a solve stopped by the user must end as silently as
        // one that reaches its optimum.
        EXPECT_TRUE(messages.shown.isEmpty()) << c.what;
    }
    // TearDown calls only resetProgramState, so the test empties the problem model itself.
    resetProblemModel();
}

}  // namespace dialogs_progress_test
}  // namespace
