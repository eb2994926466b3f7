#include "core/solver/solver_driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/program_state.h"
#include "core/text/messages.h"

namespace {

// Progress without a window: lets pending events run and never asks to stop. With nothing to draw
// and no button to see, what the program has queued runs when the solve starts (delivering posted
// events needs no look at the window system), and all pending events run at most every 50 ms after
// that, so that a short solve does not spend as long in the event loop as in its rounds.
class EventOnlyProgress : public SolverProgress {
public:
    void show() override {
        QCoreApplication::sendPostedEvents();
        sinceEvents_.start();
    }
    bool LDURDUR() const override { return false; }
    void ITERATION() override {
        if (!sinceEvents_.isValid() || sinceEvents_.hasExpired(kEventPeriodMs)) runEvents();
    }
    void close() override {}

private:
    static constexpr qint64 kEventPeriodMs = 50;
    void runEvents() {
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }
    QElapsedTimer sinceEvents_;
};

class DefaultSolverUi : public SolverUi {
public:
    std::unique_ptr<SolverProgress> createProgress(QWidget*) override { return std::make_unique<EventOnlyProgress>(); }
    bool showStatusMessage(QWidget*, const QString&) override { return false; }
};

DefaultSolverUi g_defaultUi;
SolverUi* g_ui = nullptr;

}  // namespace

SolverUi& SolverUi::current() { return g_ui ? *g_ui : static_cast<SolverUi&>(g_defaultUi); }

void SolverUi::install(SolverUi* ui) { g_ui = ui; }

ScopedSolverUi::ScopedSolverUi(SolverUi* ui) : previous_(g_ui) { g_ui = ui; }

ScopedSolverUi::~ScopedSolverUi() { g_ui = previous_; }

namespace {

// The solver driver's own state across solves.
struct SolverDriverState {
    int NSOLVERTICKS = 0;   // iteration ticks of the solver's progress, counted across solves
    bool LSOLVING = false;  // a solve is running (no second one may start)
};

SolverDriverState& driverState() {
    static SolverDriverState state;
    return state;
}

}  // namespace

int solverTicks() { return driverState().NSOLVERTICKS; }

void startSolverTicksAt(int ticks) { driverState().NSOLVERTICKS = ticks; }

bool DOCOUNT(SolverProgress& progress) {
    if (progress.LDURDUR()) {
        progress.close();
        return false;
    }
    int& ticks = driverState().NSOLVERTICKS;
    if (++ticks >= 2) {
        ticks = 0;
        progress.ITERATION();
    }
    return true;
}

SolverDriver::SolverDriver(QWidget* owner, bool showProgress) : owner_(owner), showProgress_(showProgress) {}

SolverDriver::~SolverDriver() { MESAGEEND(); }

void SolverDriver::AALERT() {
    if (progress_ || !showProgress_) return;
    progress_ = SolverUi::current().createProgress(owner_);
    if (progress_) progress_->show();
}

bool SolverDriver::tick() {
    if (period_ == 0) return DOCOUNT(*progress_);
    if (progress_->LDURDUR()) {
        progress_->close();
        return false;
    }
    if (++counter_ >= period_) {
        counter_ = 0;
        progress_->ITERATION();
    }
    return true;
}

simplex::SimplexStatus SolverDriver::iterate(simplex::RevisedSimplex& kernel) {
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    counter_ = 0;
    while (kernel.status() == simplex::SimplexStatus::Running) {
        if (period_ > 0 && sinceEvents.elapsed() >= 100) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        if (progress_ && !tick()) {
            progress_.reset();  // DOCOUNT closed it
            kernel.stop();
            return simplex::SimplexStatus::Stopped;
        }
        kernel.step();
    }
    return kernel.status();
}

void SolverDriver::MESAGEEND() {
    if (!progress_) return;
    progress_->close();
    progress_.reset();
}

simplex::SimplexStatus SolverDriver::run(simplex::RevisedSimplex& kernel) {
    AALERT();
    const simplex::SimplexStatus status = iterate(kernel);
    if (status == simplex::SimplexStatus::Unbounded) MESS(UNBOUNDEDSOLUTIONTEXT);
    if (status == simplex::SimplexStatus::IterationLimit) MESS(ITERATIONCAPTEXT);
    if (status == simplex::SimplexStatus::NotOptimal) MESS(NOTOPTIMALTEXT);
    MESAGEEND();
    return status;
}

SolveSession::SolveSession() {
    bool& flag = driverState().LSOLVING;
    if (flag) return;
    flag = true;
    acquired_ = true;
}

SolveSession::~SolveSession() {
    if (acquired_) driverState().LSOLVING = false;
}

bool SolveSession::running() { return driverState().LSOLVING; }
