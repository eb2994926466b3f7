#include "core/program_state.h"

namespace {
ProgramState g_state;
}

const ProgramState& programState() { return g_state; }

void startProgramState(const ProgramState& state) { g_state = state; }

void setReferenceMatrixSource(bool reference) { g_state.LREFMATSOURCE = reference; }

void setLastUser(const QString& name) { g_state.CLASTUSER = name; }

void resetProgramState() { startProgramState(ProgramState()); }
