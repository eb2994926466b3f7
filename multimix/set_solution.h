#pragma once
// The set solution after a solve of the set: its texts written into the augmented feedstuff and
// nutrient rows (MB_DOCOZAKTAR with MB_ADDRESULTS_YM and MB_ADDRESULTS_BM) and into the all-formulas
// table (ADDSOLUTION's rows, MB_ADDRESULTS_MB), and the per-formula amounts of one raw material for the
// distribution dialog. Amounts in the augmented rows are tons x 100 of that formula; in the
// all-formulas table tons over all formulas. A leading "*" marks a violated limit and is read away
// wherever a text is computed with.
#include <QList>
#include <QString>

#include "multimix/multimix_state.h"

namespace multimix {

// MB_ADDRESULTS_YM when LMBYMSOLPENDING, then MB_ADDRESULTS_BM when LMBBMSOLPENDING.
void MB_DOCOZAKTAR();
// AMBYMSOL into elements 7 and 8 of every priced, in-stock augmented feedstuff row (from the second
// solve on the previous amount into element 9 and the difference into 10), the difference to the saved
// solution into 12; other rows get blanks in 7 and 8. Clears LMBYMSOLPENDING.
void MB_ADDRESULTS_YM();
// AMBBMSOL into elements 7 and 8 of every named augmented nutrient row, the value on 100 % dry matter
// of its formula into 9 (from the formula's "KM" level), previous level and differences. Clears
// LMBBMSOLPENDING.
void MB_ADDRESULTS_BM();
// AMBFSOL into the all-formulas table ATUMYM: for every named, valid raw material the next pair into
// elements 7 and 8 (from the second solve on the previous amount into 9), differences 10 and 12; other
// rows get blanks in 7 and 8.
void MB_ADDRESULTS_MB();

// ADDSOLUTION's work on the rows of the all-formulas grid (record i is ATUMYMSTOK[i]): amounts in tons
// from AMBFSOL, shadow prices, differences and costs (tons x price x NPRICEFACTOR); sets NMBTONS,
// NMBCOSTDIFF, NMBCOST (the sum of the shown costs), NMBTONSDIFF from the second solve on and
// NMBSAVEDTONSDIFF.
void addSolutionRows(QList<TUMYMROW>& rows);

// Every augmented feedstuff row of raw material `code`, in augmented (set) order.
QList<FormulaAmount> formulaAmounts(int code);

}  // namespace multimix
