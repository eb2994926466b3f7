#include "core/program_state.h"

namespace {
ProgramState g_state;
}

ProgramState& programState() { return g_state; }

void resetProgramState() { g_state = ProgramState(); }
