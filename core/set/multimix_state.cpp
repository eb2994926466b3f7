#include "core/set/multimix_state.h"

namespace multimix {

namespace {
MultiMixState g_state;
}

MultiMixState& multiMixState() { return g_state; }

void resetMultiMixState() { g_state = MultiMixState(); }

}  // namespace multimix
