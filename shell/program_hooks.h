#pragma once
// The parts of the single-mix program that its shell window takes through its hooks (shell_hooks.h):
// the editing windows, the conversion of old problem files, the formula-code entry dialog, the rows of
// a new problem, the new-file command, the report editor and the report commands. The program and the
// end-to-end tests build their shell with these; the program adds the maintenance application's hooks
// (maintenance/ builds on the shell).
#include "shell/shell_hooks.h"

ShellHooks programShellHooks();
