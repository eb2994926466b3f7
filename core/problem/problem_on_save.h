#pragma once
// What a save of a problem writes, and whether the problem in memory holds what its file holds: the
// single-mix shell keeps it for the open file and asks to save only when a save would change the file.
#include <QList>
#include <QStringList>

#include "core/problem/problem_model.h"

// What a save of the problem writes into its file (the problem writer's three groups): the stored cells
// of every feedstuff row (code, name, price, fixed, limits; the other cells blank) with the stock flags,
// the stored cells of every nutrient row (code, name, unit, fixed, limits), the matrix, the first seven
// report parameters, and the solution (solutionOnSave). Taken of a problem as it was read, or as it was
// saved, it is what the file holds.
struct ProblemOnSave {
    QList<YMGIRROW> feedstuffs;
    QList<bool> stock;
    QList<BMGIRROW> nutrients;
    QList<QStringList> matrix;
    QStringList parameters;
    SolutionOnSave solution;
};
ProblemOnSave problemOnSave(const ProblemModel& m);
// Whether a save of `m` would write what `file` holds, every cell as sameCellEntry compares them (a value
// written otherwise, "    48.0000" for "     48.000", is the same value). The solution of a solve that
// found no optimum (COPTIMUM "H") is left out: such a run is no change of the file by itself, and with
// the data as the file holds them nothing is to be saved.
bool holdsWhatFileHolds(const ProblemModel& m, const ProblemOnSave& file);
