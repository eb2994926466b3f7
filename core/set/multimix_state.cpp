#include "core/set/multimix_state.h"

namespace multimix {

namespace {
MultiMixState g_state;
}

void setFormulaComboItem(MultiMixState& state, int item) { state.NAKTCBITEM = item; }

void setAllFormulasChosenInWindow(MultiMixState& state, bool chosen) { state.LTUMFORMCB = chosen; }

MultiMixState& multiMixState() { return g_state; }

void resetMultiMixState() { g_state = MultiMixState(); }

}  // namespace multimix
