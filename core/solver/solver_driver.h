#pragma once
// The iteration loop of a solve with its progress dialog: open the dialog, then round after round
// check the stop button and tick the dialog (DOCOUNT) and let the kernel make one round, until the
// kernel ends or the user stops; tell the user about an unbounded program, a run that hit the
// iteration cap or one whose point could not be made to meet every limit (numerical trouble) while the
// dialog is still open; close the dialog. Also the rule that only one solve
// runs at a time.
#include <QString>

#include "core/solver/simplex/simplex_kernel.h"
#include "core/solver/solver_progress.h"

class QWidget;

inline const QString UNBOUNDEDSOLUTIONTEXT = QStringLiteral("Sınırsız çözüm...");
inline const QString ITERATIONCAPTEXT =
    QStringLiteral("İterasyon sınırına ulaşıldı! Optimum çözüm bulunamadı...");
inline const QString NOTOPTIMALTEXT =
    QStringLiteral("Sayısal hata! Tüm sınırlıkları sağlayan optimum çözüm bulunamadı...");

// Stop check and progress tick at the start of every round: when the stop flag is set, closes the
// dialog and answers false. Otherwise counts the tick (the count runs across solves) and calls
// ITERATION on every second one; answers true.
bool DOCOUNT(SolverProgress& progress);
// The tick count DOCOUNT keeps across solves (NSOLVERTICKS, 0 or 1 between rounds); the driver alone
// counts it. startSolverTicksAt sets where the next count starts (a test that follows the count).
int solverTicks();
void startSolverTicksAt(int ticks);

class SolverDriver {
public:
    // Without a progress dialog (showProgress false) the loop runs to the kernel's end without letting
    // window events run and cannot be stopped.
    explicit SolverDriver(QWidget* owner, bool showProgress = true);
    ~SolverDriver();
    SolverDriver(const SolverDriver&) = delete;
    SolverDriver& operator=(const SolverDriver&) = delete;

    // AALERT: creates the progress dialog through the installed solver services and shows it.
    void AALERT();
    // The loop. Answers Stopped when the user stopped the run (the dialog is then already closed);
    // otherwise the kernel's end, with the dialog still open.
    simplex::SimplexStatus iterate(simplex::RevisedSimplex& kernel);
    // MESAGEEND: hides and destroys the dialog (nothing when it is closed already).
    void MESAGEEND();

    // AALERT, iterate, the messages of an unbounded end or of the iteration cap, MESAGEEND.
    simplex::SimplexStatus run(simplex::RevisedSimplex& kernel);

    // Rounds between two ticks of the progress dialog. 0 (the default) keeps DOCOUNT's rule. With a
    // period (at least 1) the stop flag is still read before every round, the dialog is ticked every
    // `period` rounds, and between ticks window events run at least every 100 ms.
    void setTickPeriod(int period) { period_ = period < 0 ? 0 : period; }
    int tickPeriod() const { return period_; }

    QWidget* owner() const { return owner_; }

private:
    bool tick();

    QWidget* owner_;
    bool showProgress_ = true;
    std::unique_ptr<SolverProgress> progress_;
    int period_ = 0;
    int counter_ = 0;
};

// Holds the program-wide "a solve is running" flag (LSOLVING) for its lifetime, when it was free; the
// only writer of the flag.
class SolveSession {
public:
    SolveSession();
    ~SolveSession();
    SolveSession(const SolveSession&) = delete;
    SolveSession& operator=(const SolveSession&) = delete;

    // False when another solve was running already: the caller must not solve.
    bool acquired() const { return acquired_; }
    static bool running();

private:
    bool acquired_ = false;
};
