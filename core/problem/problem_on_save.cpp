#include "core/problem/problem_on_save.h"


ProblemOnSave problemOnSave(const ProblemModel& m)
{
    ProblemOnSave on;
    on.feedstuffs.reserve(m.AYMGIR.size());
    on.stock.reserve(m.AYMGIR.size());
    for (qsizetype j = 0; j < m.AYMGIR.size(); ++j) {
        const YMGIRROW& r = m.AYMGIR[j];
        on.feedstuffs.append(YMGIRROW::stored(r.YMKOD, r.YMNAME, r.YMPRICE, r.YMFIX, r.YMLLIMIT, r.YMULIMIT, B11()));
        // The writer writes a flag the list lacks as in stock.
        on.stock.append(m.AYMSTOK.value(j, true));
    }
    on.nutrients.reserve(m.ABMGIR.size());
    for (const BMGIRROW& r : m.ABMGIR)
        on.nutrients.append(BMGIRROW::stored(r.BMKOD, r.BMNAME, r.BMUNIT, r.BMFIX, r.BMLLIMIT, r.BMULIMIT, B11()));
    on.matrix = m.AMATRIS;
    // A list the writer completes is compared as it writes it.
    on.parameters = m.APARMS.mid(0, 7);
    const QStringList defaults = defaultParameters();
    for (qsizetype i = on.parameters.size(); i < 7; ++i)
        on.parameters.append(defaults[i]);
    on.solution = solutionOnSave(m);
    return on;
}

SaveFlags groupsToWrite(const ProblemModel& m, const ProblemOnSave& file)
{
    const ProblemOnSave now = problemOnSave(m);
    SaveFlags groups = file.differs;
    groups.ym = groups.ym || !sameTableRows(now.feedstuffs, file.feedstuffs);
    groups.stok = groups.stok || now.stock != file.stock;
    groups.bm = groups.bm || !sameTableRows(now.nutrients, file.nutrients);
    groups.mat = groups.mat || !sameTableRows(now.matrix, file.matrix);
    groups.parm = groups.parm || !sameTableCells(now.parameters, file.parameters);
    // A run without an optimum of the data the file holds leaves the file's solution where it is.
    const bool runCounts = m.COPTIMUM != QLatin1String("H") || groups.any();
    if (runCounts && !sameSolutionOnSave(now.solution, file.solution))
        groups.ym = groups.bm = groups.parm = true;
    return groups;
}

bool holdsWhatFileHolds(const ProblemModel& m, const ProblemOnSave& file)
{
    return !groupsToWrite(m, file).any();
}
