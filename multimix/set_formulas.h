#pragma once
// Formula objects and the working problem: one formula of the set loaded into problemModel()
// (GETSFORMULAARRS) and the working problem stored back as a new object at its position (RESETSFOBJECT).
// Lists are copied whole in both directions.
#include <QString>

class QWidget;

namespace multimix {

class SFORMULAREAD;

// The object into the working problem: rows, names, stock flags, units, matrix, parameters, costs and
// the change and saved-solution flags; NEKBMKOD becomes the formula's highest derived row code (100 when
// it has none), so that a new derived row never repeats a code; LAKTFORMULDEG false.
void GETSFORMULAARRS(const SFORMULAREAD& formula);
// The working problem into a new object at the 1-based position of AFORMULOBJ, with the code, LFDEG set
// and the data-file identity of the object it replaces; LAKTFORMULDEG false, LFORMULDEG true. A position
// outside the set changes nothing but the flags.
void RESETSFOBJECT(QWidget* owner, int position, const QString& code);

}  // namespace multimix
