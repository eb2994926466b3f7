#pragma once
// Solver services for the tests of the multi-mix solves: progress dialogs that count what the solver
// does with them and can be stopped at a chosen tick, and status texts that are kept.
#include <QStringList>
#include <functional>
#include <memory>

#include "core/solver/solver_progress.h"

namespace multimixtest {

struct ProgressLog {
    int created = 0;
    int shown = 0;
    int closed = 0;
    int iterations = 0;
    bool stop = false;
    int stopAtIteration = 0;  // "Durdur" is pressed during this ITERATION (0: never)
};

class CountingProgress : public SolverProgress {
public:
    explicit CountingProgress(ProgressLog& log) : log_(log) {}
    void show() override { ++log_.shown; }
    bool LDURDUR() const override { return log_.stop; }
    void ITERATION() override {
        ++log_.iterations;
        if (log_.stopAtIteration != 0 && log_.iterations == log_.stopAtIteration) log_.stop = true;
    }
    void close() override { ++log_.closed; }

private:
    ProgressLog& log_;
};

class CountingSolverUi : public SolverUi {
public:
    std::unique_ptr<SolverProgress> createProgress(QWidget*) override {
        ++log.created;
        return std::make_unique<CountingProgress>(log);
    }
    bool showStatusMessage(QWidget*, const QString& text) override {
        statusTexts.append(text);
        return true;
    }
    ProgressLog log;
    QStringList statusTexts;
};

}  // namespace multimixtest
