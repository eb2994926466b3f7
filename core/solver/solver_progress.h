#pragma once
// What a solve needs of the windows around it, as small interfaces that the shell supplies and tests
// drive: the progress dialog of the iterations (with its stop button) and the status bar of the window
// that started the solve.
#include <QString>
#include <memory>

class QWidget;

// The progress dialog of a solve ("Hesaplar yapılıyor! Lütfen bekleyiniz..."). The solver shows it
// before the first iteration, reads the stop flag before every iteration, ticks it every second
// iteration and closes it when the iterations end. The dialog is application-modal while it is open
// (only "Durdur" reacts), so that no window or file closes under the solver and no second solve starts.
class SolverProgress {
public:
    virtual ~SolverProgress() = default;
    // Shows the dialog and lets pending window events run once.
    virtual void show() = 0;
    // LDURDUR: true once the user has pressed "Durdur"; nothing sets it back.
    virtual bool LDURDUR() const = 0;
    // ITERATION: adds 1 to the dialog's counter, shows "iterasyon: " and the counter, lets pending
    // window events run once (which is when a click on "Durdur" is seen).
    virtual void ITERATION() = 0;
    // MESAGEEND: hides and destroys the dialog.
    virtual void close() = 0;
};

// Services of the windows: the shell installs its own (the real progress dialog, status bars); without
// one a solve runs with a progress that only lets window events run, and status texts answer false.
class SolverUi {
public:
    virtual ~SolverUi() = default;
    // A new progress dialog owned by `owner`.
    virtual std::unique_ptr<SolverProgress> createProgress(QWidget* owner) = 0;
    // Shows `text` in the status bar of `owner`'s window; false when that window has no status bar.
    virtual bool showStatusMessage(QWidget* owner, const QString& text) = 0;

    static SolverUi& current();
    // Installs the services (not owned); nullptr restores the default.
    static void install(SolverUi* ui);
};

// Installs solver services for the lifetime of the object, restoring the previous ones afterwards.
class ScopedSolverUi {
public:
    explicit ScopedSolverUi(SolverUi* ui);
    ~ScopedSolverUi();
    ScopedSolverUi(const ScopedSolverUi&) = delete;
    ScopedSolverUi& operator=(const ScopedSolverUi&) = delete;

private:
    SolverUi* previous_;
};
