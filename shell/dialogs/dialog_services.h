#pragma once
// The shell's answers to the questions the core asks through its small interfaces: the solver's
// progress dialog and status texts (ACTALERT, ShellSolverUi) and the problem reader's name matching
// (CB_HSEC, CbHsecMatcher). The program creates one ShellDialogServices before its first window and
// keeps it for its whole run; the services in force before are back when it goes.
#include "core/problem/name_matcher.h"
#include "core/solver/solver_progress.h"
#include "frame/dialogs/act_alert.h"
#include "frame/dialogs/cb_hsec.h"

class ShellDialogServices {
public:
    ShellDialogServices();
    ~ShellDialogServices();
    ShellDialogServices(const ShellDialogServices&) = delete;
    ShellDialogServices& operator=(const ShellDialogServices&) = delete;

    ShellSolverUi& solverUi() { return solverUi_; }
    CbHsecMatcher& matcher() { return matcher_; }

private:
    ShellSolverUi solverUi_;
    CbHsecMatcher matcher_;
    ScopedSolverUi solverScope_;
    ScopedNameMatcher matcherScope_;
};
