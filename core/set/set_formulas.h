#pragma once
// One formula of the set between its formula object and a problem model: the working problem, which holds
// the active formula and nothing else, or a model of the caller's own.
// The active formula is loaded into the working problem (GETSFORMULAARRS, or its share of the set solve,
// core/set/solution_split.h, with holdFormula), edited there and stored back into its own object
// (RESETSFOBJECT), which replaces the object, marks it to be written back and notes that the set's
// formulas changed. Work over other formulas (a price or a valid flag carried through the set, feedstuffs
// added, the share pass of a save) loads each into a model of its own (SFORMULAREAD::putInto) and stores
// that (storeFormula); it never goes through the working problem. Positions are 1-based, as the set's rows
// and the formula boxes count them.
#include <QString>

class QWidget;

struct ProblemModel;

namespace multimix {

class SFORMULAREAD;
struct MultiMixState;

// Formula `position` from its object into the working problem (SFORMULAREAD::putInto: deep copies of its
// tables, its costs and flags), which then holds it (holdFormula: LAKTFORMULDEG cleared). A position
// outside the set, or without an object, changes nothing and answers false.
bool GETSFORMULAARRS(MultiMixState& state, ProblemModel& working, int position);

// The working problem stored back into the object of the formula it holds, which must be formula
// `position` of code `code`: a new object built from it (storeFormula); clears LAKTFORMULDEG and sets
// LFORMULDEG. Asked to store it under any other formula (or while it holds none), it refuses with an
// error box (storeRefusedText; counted in storesRefused), stores nothing and answers false: a road that
// loaded another formula into the working problem loses at most an edit, never another formula's file. A position outside the
// set changes nothing and answers false.
bool RESETSFOBJECT(MultiMixState& state, const ProblemModel& working, QWidget* owner, int position,
                   const QString& code);

// A formula model of the caller's own (never the working problem) stored at `position` of AFORMULOBJ: a
// new object built from it (no data file is read: its NFCMALIYETI is the model's NCOST as the last solve
// or load left it) with the formula code and LFDEG set and the data-file identity of the object it
// replaces; sets LFORMULDEG. A position outside the set changes nothing and answers false.
bool storeFormula(MultiMixState& state, const ProblemModel& formula, QWidget* owner, int position,
                  const QString& code);

// The box of RESETSFOBJECT's refusal: the working problem holds `held` (empty: none), not `asked`.
QString storeRefusedText(const QString& held, const QString& asked);

// Report parameters confirmed for the formula at `position` (1-based; the report's parameter dialog
// wrote them into the model it loaded the formula into): when they differ from its object's, a copy of
// the object with them takes its place, marked to be written back (LFPARMDEG, LFDEG), and LFORMULDEG is
// set. Answers whether the object changed.
bool takeReportParameters(MultiMixState& state, int position, const QStringList& parameters);

}  // namespace multimix
