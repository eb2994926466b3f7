#pragma once
// The open formulation problem: feedstuff and nutrient tables, name and unit lists, matrix, stock
// flags, report parameters, results of the last solve and the change flags. Plain state: every function
// of core that reads or writes a problem takes it as a parameter (`ProblemModel&`, or `const
// ProblemModel&` where it only reads). The program's working problem, the problem of the formula being
// edited, is owned by the program's start-up for the whole run and given to the shell, which hands it to
// its windows and commands (docs/design.md, "Program state").
//
// Conventions:
// - Numeric cells are number texts of width 11 (right-aligned, "." decimal point); 11 blanks or an
//   empty text mean "no value", an empty matrix cell counts as 0, result cells may carry a leading "*".
// - Lists are 0-based here. Lookups answer -1 when nothing matches.
// - Parallel lists stay aligned: AYMGIR, AYMNAMES, AYMSTOK have one entry per feedstuff and every
//   matrix row one cell per feedstuff; ABMGIR, ABMNAMES, ABMUNITS and AMATRIS one entry per nutrient row.
// - LREFMATSOURCE lives in programState() with the other settings; the open problem file's folder and
//   path (CURDIR, CPROBFILE) live here, written by the single-mix shell's file commands
//   (shell/problem_files.cpp) as they open, save as and close the file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/problem/matrix_values.h"
#include "core/text/field_text.h"

class DBSERVERR;
class QWidget;

// The most feedstuffs a problem data file can hold: one matrix row of 12 characters per cell must fit
// into the 1284-character matrix field.
inline constexpr int MAXYMCOUNT = 107;

// Blank texts of the model's fixed widths (blankText, core/text/field_text.h).
inline QString B11() { return blankText(11); }

// One row of the feedstuff table (elements 1 to 12 in this order).
struct YMGIRROW {
    int YMKOD = 0;       // 1  code in the reference matrix; above 100: tied to reference code - 100
    QString YMNAME;      // 2  name, blank-padded to 25
    QString YMPRICE;     // 3  price
    QString YMFIX;       // 4  fixed inclusion, percent
    QString YMLLIMIT;    // 5  lower limit, percent
    QString YMULIMIT;    // 6  upper limit, percent
    QString YMACOZUM;    // 7  current solution, percent
    QString YMAZFIAT;    // 8  highest price at which it stays in the mix
    QString YMOCOZUM;    // 9  previous solution
    QString YMCFARKI;    // 10 current minus previous solution
    QString YMKCOZUM;    // 11 saved solution (read from the file)
    QString YMKCFARKI;   // 12 current minus saved solution

    static constexpr int ELEMENTS = 12;
    // A row with the given code and name (padded to 25) and 11 blanks in every text cell.
    static YMGIRROW blank(int code = 0, const QString& name = QString());
    // A row as a file stores it: the stored texts taken as they are (moved in), 11 blanks in the cells
    // a file does not keep.
    static YMGIRROW stored(int code, QString name, QString price, QString fix, QString lower, QString upper,
                           QString saved);
    // Element name by 1-based position ("YMKOD" ... "YMKCFARKI"); empty outside 1..12.
    static QString elementName(int element);
    // Text elements 2..12 by 1-based position; element 1 gives the code as text. Outside: empty.
    QString text(int element) const;
    // Sets a text element 2..12; element 1 takes the code from the text. Others are ignored.
    void setText(int element, const QString& value);
    bool operator==(const YMGIRROW&) const = default;
};

// One row of the nutrient table (elements 1 to 13 in this order).
struct BMGIRROW {
    int BMKOD = 0;       // 1  nutrient definition code, or 101 upward for a derived row
    QString BMNAME;      // 2  row name, blank-padded to 25
    QString BMUNIT;      // 3  unit
    QString BMFIX;       // 4  fixed value
    QString BMLLIMIT;    // 5  minimum
    QString BMULIMIT;    // 6  maximum
    QString BMACOZUM;    // 7  achieved value
    QString BMSPRICE;    // 8  shadow price
    QString BMKMYYUZ;    // 9  value on 100 % dry matter
    QString BMOCOZUM;    // 10 previous value
    QString BMCFARKI;    // 11 current minus previous value
    QString BMKCOZUM;    // 12 saved value (read from the file)
    QString BMKCFARKI;   // 13 current minus saved value

    static constexpr int ELEMENTS = 13;
    // A row with the given code, name (padded to 25) and unit (padded to 11), 11 blanks elsewhere.
    static BMGIRROW blank(int code = 0, const QString& name = QString(), const QString& unit = QString());
    // A row as a file stores it: the stored texts taken as they are (moved in), 11 blanks in the cells
    // a file does not keep.
    static BMGIRROW stored(int code, QString name, QString unit, QString fix, QString lower, QString upper,
                           QString saved);
    static QString elementName(int element);
    QString text(int element) const;
    void setText(int element, const QString& value);
    bool operator==(const BMGIRROW&) const = default;
};

// Display decimals of a nutrient definition: {KOD, trimmed ABRRE, DECIM}.
struct BMDESCENTRY {
    int KOD = 0;
    QString ABRRE;
    int DECIM = 4;
    bool operator==(const BMDESCENTRY&) const = default;
};

// One entry of the published results: AYMSOL {inclusion text, highest-price text},
// ABMSOL {level text, shadow-price text}.
struct SOLENTRY {
    QString value;
    QString price;
    bool operator==(const SOLENTRY&) const = default;
};

// The formula of a multi-mix set that a model holds, as the fill that filled it named it
// (core/set/set_formulas.h): its position in the set (0: not known) and its code (trimmed); 0 and empty
// while it holds none (a single-mix problem, a model new or emptied). Only that formula's object takes
// the model (storeFormula).
struct HeldFormula {
    int position = 0;
    QString code;
    bool operator==(const HeldFormula&) const = default;
};

struct ProblemModel {
    // Feedstuffs, in matrix-column order.
    QList<YMGIRROW> AYMGIR;
    QStringList AYMNAMES;       // trimmed YMNAME per row
    QList<bool> AYMSTOK;        // in stock, per row
    QList<bool> AYMSTOKVIEW;    // stock flags in the feedstuff window's display order

    // Nutrient rows, in matrix-row order.
    QList<BMGIRROW> ABMGIR;
    QStringList ABMNAMES;       // trimmed BMNAME per row
    QStringList ABMUNITS;       // trimmed BMUNIT per row
    QList<BMDESCENTRY> ABMDESC; // display decimals, loaded once per run (not per problem)

    // AMATRIS[i][j]: content of feedstuff j in nutrient row i (or a derived row's coefficient).
    QList<QStringList> AMATRIS;
    // The values of AMATRIS's cells, read once and checked against the texts at every look-up (see
    // matrix_values.h); the solver reads the matrix through it.
    mutable MatrixValueCache matrixValues;

    // Eight report parameters: marker, batch amount, price unit, amount unit, company, feed name,
    // preparer, saved cost (width 11, 3 decimals).
    QStringList APARMS;

    // Results of the last solve and the summary list of the PDF output.
    QList<SOLENTRY> AYMSOL;     // one per solver column (priced, in-stock feedstuffs in table order)
    QList<SOLENTRY> ABMSOL;     // one per nutrient report row
    QList<QStringList> AOZET;

    double NCOST = 0.0;         // current solution's cost, rounded to 3 decimals
    double NPREVCOST = 0.0;     // previous solution's cost
    double NSAVEDCOST = 0.0;    // parameter 8 when the file was read
    int NSOLVES = 0;            // completed solves since the problem was opened
    QByteArray solvedDataKey;   // solveDataKey() of the data the last solution was found for
    QString COPTIMUM;           // "E" optimum, "H" not, empty before the first solve
    int NEKBMKOD = 0;           // last code given to a derived row (0 counts as 100)
    QStringList ACONVNAMES;     // nutrient rows whose unit the reader converted

    HeldFormula heldFormula;    // the set's formula the model holds (multi-mix), none in a new model

    std::shared_ptr<DBSERVERR> ODATAFILE;  // the open problem data file; null when none is open
    QString CURDIR;             // folder of the open problem data file
    QString CPROBFILE;          // full path of the open problem data file; empty when none is open

    // Change and state flags.
    bool LYMDEG = false;
    bool LYMSTOKDEG = false;
    bool LBMDEG = false;
    bool LMATDEG = false;
    bool LPARMCHANGED = false;
    bool LDATACHANGED = false;
    bool LYMSOLPENDING = false;
    bool LBMSOLPENDING = false;
    bool LYMSAVEDSOL = false;
    bool LBMSAVEDSOL = false;
    bool LDATAOK = false;
};

// Back to the state of a new model (everything empty, flags false, costs 0), the lists keeping their
// room for the next problem's rows.
void resetProblemModel(ProblemModel& m);

// --- Reserved and derived rows -------------------------------------------------------------------
inline const QString WEIGHTROWNAME = QStringLiteral("AGIRLIK");
inline const QString DRYMATTERROWNAME = QStringLiteral("KM");
inline const QString GROUPSUFFIX = QStringLiteral("_Grp");
inline const QString COMBINATIONSUFFIX = QStringLiteral("_Kmb");
inline const QString RATIOUNIT = QStringLiteral("Oran");
inline const QString DERIVEDPERCENTUNIT = QStringLiteral("%");

bool isReservedRowName(const QString& name);   // "AGIRLIK" or "KM" (trimmed, exact)
bool isRatioRowName(const QString& name);      // contains "/"
bool isGroupRowName(const QString& name);      // ends in "_Grp"
bool isCombinationRowName(const QString& name);// ends in "_Kmb"
bool isDerivedRowName(const QString& name);    // any of the three above

// Ratio rows "A/B": names built of long nutrient names carry each part cut to its first 12 characters.
// Whether a part of a ratio name stands for the nutrient row name: it equals the name or the name's first
// 12 characters.
bool ratioPartRefersTo(const QString& part, const QString& nutrientName);
// A ratio row's name: numerator "/" denominator; when that is longer than 25 characters, each of the two
// names longer than 12 characters is cut to its first 12.
QString ratioRowName(const QString& numerator, const QString& denominator);
// A ratio cell from the numerator's and the denominator's cells: the quotient rounded to 4 decimals
// (MROUND) when both values are above 0, else 0; width 11 with 4 decimals ("     0.6667", "     0.0000").
QString ratioCellText(const QString& numeratorCell, const QString& denominatorCell);

// --- Model services -------------------------------------------------------------------------------
// Position of the first feedstuff / nutrient row whose trimmed name equals the trimmed name given;
// -1 when none.
int feedstuffIndex(const ProblemModel& m, const QString& name);
int nutrientIndex(const ProblemModel& m, const QString& name);
// The nutrient row a part of a ratio name stands for: the first row (ratio rows aside) whose name equals
// the part, else the first whose name the part stands for by its first 12 characters; -1 when none.
int ratioPartIndex(const ProblemModel& m, const QString& part);

// Code for a new derived row: NEKBMKOD (0 counts as 100) plus 1, stored back. Codes stay within the
// 3-digit code field: past 999 the lowest code from 101 upward that no nutrient row uses is given
// (NEKBMKOD stays). 0 when every code 101..999 is taken.
int nextDerivedCode(ProblemModel& m);

// A digest of the data a solve reads: each feedstuff (in matrix-column order) with its code, name, price,
// fixed amount, limits, stock flag and its matrix cells in the rows that constrain it; each such nutrient
// row (a reserved row, or one with a fixed value or a limit) with its code, name, unit, fixed value and
// limits. A row without a limit (a ratio row just added, say) changes no solution. Number cells count by value (a text written differently is the same value; an empty
// matrix cell is 0), so that the order of the feedstuff table's rows and the form of its texts do not
// matter. The solution taken into the model (AUTOSOLUTION) keeps it in solvedDataKey.
QByteArray solveDataKey(const ProblemModel& m);
// Whether the model holds a solution of its data as they stand: a solve is recorded (NSOLVES) and
// nothing it read has changed since (a solve state set without a digest counts as it stands). The
// status buttons of the windows show a solve result only then.
bool solutionCurrent(const ProblemModel& m);

// Whether two cells of a problem table hold the same entry: the same text, both blank (no value), or two
// plain number texts of the same value ("     9.8000" and "      9.800", as a value typed over again
// is formatted anew). This is the one rule of "changed" for the change flags: a commit of a window (the
// single-mix windows and panes, the multi-mix formula binding) changed a table, and a solve changed
// what a save writes, exactly when a cell so compared differs. A table stored as it stands, a value
// typed back, a solve that found what the file holds: no change.
bool sameCellEntry(const QString& a, const QString& b);
bool sameTableRows(const QList<YMGIRROW>& a, const QList<YMGIRROW>& b);
bool sameTableRows(const QList<BMGIRROW>& a, const QList<BMGIRROW>& b);
bool sameTableRows(const QList<QStringList>& a, const QList<QStringList>& b);
bool sameTableCells(const QStringList& a, const QStringList& b);

// What a save of the problem writes of its solve (the problem writer writes these cells): the
// saved-solution field of every feedstuff row and of every nutrient row, in table order, and parameter 8,
// the saved cost. Before the first solve (NSOLVES 0) the saved solution the problem holds (YMKCOZUM,
// BMKCOZUM), from then on its current solution (YMACOZUM, BMACOZUM); parameter 8 is the current cost
// (width 11, 3 decimals) when it is not 0, else the parameter as held.
struct SolutionOnSave {
    QStringList feedstuffs;
    QStringList nutrients;
    QString cost;
};
SolutionOnSave solutionOnSave(const ProblemModel& m);
const QString& savedSolutionCell(const ProblemModel& m, const YMGIRROW& row);
const QString& savedSolutionCell(const ProblemModel& m, const BMGIRROW& row);
// Parameter 8 as a save writes it, `held` being the parameter the problem holds.
QString savedCostParameter(const ProblemModel& m, const QString& held);
// Marks the save groups (LYMDEG, LBMDEG, LPARMCHANGED) whose part of `after` differs from `before`, cell
// by cell (sameTableCells); a group marked already stays so. A group that is not marked holds in the file
// what a save would write now: `before`, taken so, is what the file holds.
void markSolutionChanges(ProblemModel& m, const SolutionOnSave& before, const SolutionOnSave& after);
// Whether a save writes the same of a solution in both: every cell as sameCellEntry compares them.
bool sameSolutionOnSave(const SolutionOnSave& a, const SolutionOnSave& b);

// Enough data to solve: the matrix has at least 2 rows and its first row at least 2 cells.
bool hasEnoughDataToSolve(const ProblemModel& m);

// Menu-state refresh of the shell: with a file open LDATAOK follows hasEnoughDataToSolve(m); without
// one the model is reset (resetOnClose(m)).
void refreshModelState(ProblemModel& m, bool fileOpen);

// Reset when no problem data file is open any more: change, pending, saved-solution and data flags
// false; parameters, feedstuff and nutrient tables, matrix, name, unit and stock lists and COPTIMUM
// emptied; costs and NSOLVES 0; no formula held (heldFormula). LDATACHANGED, NEKBMKOD, ACONVNAMES, AYMSOL, ABMSOL, AYMSTOKVIEW,
// AOZET, ABMDESC (and ODATAFILE, CURDIR and CPROBFILE, which the shell closes) are kept.
void resetOnClose(ProblemModel& m);

// When the stock list is empty: one true entry per feedstuff.
void STOKARRAY(ProblemModel& m);
// LYMSAVEDSOL when any feedstuff's YMKCOZUM is not blank; LBMSAVEDSOL likewise for BMKCOZUM.
void KAYITLICOZUM(ProblemModel& m);

// The parameters of a new problem: {"K", "1000.00", "Krş", "Kg", 40 blanks x3, 11 blanks}.
QStringList defaultParameters();

// Whether `adding` more feedstuffs fit into the problem (at most MAXYMCOUNT). When not, tells the user
// with a warning box owned by `owner` and answers false. Add commands call it before they add.
bool feedstuffCapacityCheck(const ProblemModel& m, int adding, QWidget* owner = nullptr);
QString feedstuffCapacityMessage();

// Report parameter entries 1..8 (1-based, as the parameter dialog counts them). The file separates
// parameters with ",", so a text with "," is refused (false, nothing changed). A list shorter than
// 8 entries is first completed with the defaults. No change flag is touched.
bool setReportParameter(ProblemModel& m, int entry, const QString& text);
bool isValidParameterText(const QString& text);
QString parameterCommaMessage();

// Whether the parallel lists are aligned (see the conventions above); `why` receives the first fault.
bool modelListsAligned(const ProblemModel& m, QString* why = nullptr);
