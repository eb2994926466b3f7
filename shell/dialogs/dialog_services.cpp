/*
 * Installs both services at construction; reverse-order destruction withdraws them before they
 * die.
 */
#include "shell/dialogs/dialog_services.h"

ShellDialogServices::ShellDialogServices() : solverScope_(&solverUi_), matcherScope_(&matcher_) {}

ShellDialogServices::~ShellDialogServices() = default;
