#pragma once
// What a save of a problem writes, and whether the problem in memory holds what its file holds: the one
// comparison that decides whether a close asks and what a save writes. The single-mix shell keeps it for
// the open file, the multi-mix program for the file of each formula of its set.
#include <QList>
#include <QStringList>

#include "core/problem/problem_model.h"
#include "core/problem/problem_writer.h"

// What a save of the problem writes into its file (the problem writer's three groups): the stored cells
// of every feedstuff row (code, name, price, fixed, limits; the other cells blank) with the stock flags,
// the stored cells of every nutrient row (code, name, unit, fixed, limits), the matrix, the first seven
// report parameters (completed as the writer completes them), and the solution (solutionOnSave). Taken of
// a problem as it was read, or as it was saved, it is what the file holds.
struct ProblemOnSave {
    QList<YMGIRROW> feedstuffs;
    QList<bool> stock;  // one flag per feedstuff row, as the writer writes them
    QList<BMGIRROW> nutrients;
    QList<QStringList> matrix;
    QStringList parameters;
    SolutionOnSave solution;
    // Groups the file holds otherwise than recorded here (values the read put in place of the stored
    // ones, parameters it completed): each counts as different until a save writes it.
    SaveFlags differs{false, false, false, false, false};
};
ProblemOnSave problemOnSave(const ProblemModel& m);

// The groups a save of `m` must write so that its file holds the problem, from one comparison with what
// `file` holds, every cell as sameCellEntry compares them (a value written otherwise, "    48.0000" for
// "     48.000", is the same value): the feedstuff group where a feedstuff row or a stock flag differs,
// the nutrient group where a nutrient row differs, the matrix group where a matrix row or a report
// parameter differs, and the groups of `file.differs`. The solution part (saved shares, nutrient levels,
// saved cost) is written whole or not at all, so that the file never holds two runs: where it differs,
// the feedstuff, nutrient and parameter groups are written together. The solution of a run without an
// optimum (COPTIMUM "H") counts only beside a data change: a run of the data the file holds is no change
// of the file, and never goes over the solution the file holds for those data. The change flags of `m`
// play no part.
SaveFlags groupsToWrite(const ProblemModel& m, const ProblemOnSave& file);
// Whether a save of `m` would write what `file` holds: no group to write.
bool holdsWhatFileHolds(const ProblemModel& m, const ProblemOnSave& file);
