#pragma once
// For the benchmarks' verbose lines: a kernel run round by round to its end, with the rounds it spent in
// phase 1 and in the repair phase.
#include "core/solver/simplex/simplex_kernel.h"

namespace benchphases {

struct PhaseRounds {
    int phase1 = 0;
    int repair = 0;
};

inline PhaseRounds runCountingPhases(simplex::RevisedSimplex& kernel) {
    PhaseRounds rounds;
    while (kernel.status() == simplex::SimplexStatus::Running) {
        rounds.phase1 += kernel.inPhase1() ? 1 : 0;
        rounds.repair += kernel.repairing() ? 1 : 0;
        kernel.step();
    }
    return rounds;
}

}  // namespace benchphases
