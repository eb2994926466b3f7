#pragma once
// Moving one formula of the set between its formula object and the working problem, which the caller
// passes.
// A formula is changed by loading it (GETSFORMULAARRS), changing the working tables and storing it back
// at its position (RESETSFOBJECT), which replaces the object, marks it to be written back and notes that
// the set's formulas changed. Positions are 1-based, as the set's rows and the formula boxes count them.
#include <QString>

class QWidget;

struct ProblemModel;

namespace multimix {

class SFORMULAREAD;
struct MultiMixState;

// Copies the object's tables, costs and flags into the working problem (deep copies; AYMSTOK and
// AYMSTOKVIEW both get the stock flags; the costs NCOST and NSAVEDCOST through installSolveState, the
// working problem's one writer of kept solve figures) and clears LAKTFORMULDEG. NEKBMKOD becomes the highest derived
// row code of the formula, 100 when it has none, so a new derived row never repeats a code.
void GETSFORMULAARRS(MultiMixState& state, ProblemModel& working, const SFORMULAREAD& object);

// Builds a new object from the working problem (no data file is read: its NFCMALIYETI is the working
// problem's NCOST as the last solve or load left it) with the formula code and LFDEG
// set and the data-file identity of the object it replaces, and puts it at the position of AFORMULOBJ
// (1-based); clears LAKTFORMULDEG and sets LFORMULDEG.
// A position outside the set changes nothing and answers false.
bool RESETSFOBJECT(MultiMixState& state, const ProblemModel& working, QWidget* owner, int position,
                   const QString& code);

// Report parameters confirmed for the formula at `position` (1-based; the report's parameter dialog
// wrote them into the working problem it loaded the formula into): when they differ from its object's,
// a copy of the object with them takes its place, marked to be written back (LFPARMDEG, LFDEG), and
// LFORMULDEG is set. Answers whether the object changed.
bool takeReportParameters(MultiMixState& state, int position, const QStringList& parameters);

}  // namespace multimix
