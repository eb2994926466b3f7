#pragma once
// The open set of the multi-mix program: its rows, formula objects, the augmented problem of all
// formulas, the all-formulas table, the set solution and its totals, the active formula and the last
// marginal analysis. Plain data with the names the rest of the program knows them by. The multi-mix shell
// owns it (a member of the shell window, given out by SetShell::openSet()) and replaces it by an empty
// one when the set closes; every function of core/set takes it as a parameter, and the windows, dialogs
// and reports of the program are handed it by their callers. There is no program-wide one: tests and
// benchmarks build their own.
//
// What lives elsewhere:
// - the working problem (the active formula, and nothing else; which formula it holds it carries itself,
//   ProblemModel::heldFormula) is a ProblemModel (core/problem/problem_model.h), which the functions of core/set that
//   read or write it take as a parameter as they take the set; its
//   LYMDEG, LYMSTOKDEG, LBMDEG, LMATDEG and AYMSTOK are what this program calls LYMCHANGED,
//   LYMLISTCHANGED, LBMCHANGED, LMATCHANGED and AYMSTOKVIEW;
// - the folders, LREFMATSOURCE and CLASTUSER are programState() (core/program_state.h); the login
//   switch LLOGONDLG is loginSwitch().LASKLOGIN (frame/settings_key.h; STARTLOGONCONT writes it).
// NCBFORMUL and LCBTUMFORMUL of the per-formula windows are NAKTCBITEM and LTUMFORMCB here; their LSFDEG
// has no counterpart: whether the working problem holds an edit is its comparison with its formula's
// object (holdsEditOfItsFormula, core/set/set_formulas.h).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/problem/problem_model.h"
#include "core/set/augmented_matrix.h"
#include "platform/file_identity.h"

class DBSERVERR;

namespace multimix {

class SFORMULAREAD;  // one formula of the set read from its problem data file

// One formula of the set: formula code, production amount in tons (text) and the problem data file,
// relative to the data folder; all trimmed.
struct SETROW {
    QString KNAME;
    QString PAMOUNT;
    QString DFPAN;
    bool operator==(const SETROW&) const = default;
};

// A formula code with an amount in tons as text (3 decimals, width 11): a production amount or one line
// of the distribution of a raw material over the formulas.
struct FormulaAmount {
    QString code;
    QString amount;
    bool operator==(const FormulaAmount&) const = default;
};

// One row of the all-formulas table: one raw material over all formulas, amounts in tons.
struct TUMYMROW {
    int YMKOD = 0;
    QString YMNAME;       // padded to 25
    QString YMPRICE;
    QString YMFIX;        // shared stock limits in tons
    QString YMLLIMIT;
    QString YMULIMIT;
    QString YMACOZUM;     // current set solution, tons
    QString YMAZFIAT;     // shadow price of the raw material
    QString YMOCOZUM;     // previous solution
    QString YMCFARKI;
    QString YMKCOZUM;     // saved solution of the formulas
    QString YMKCFARKI;
    QString YMTONMAL;     // cost of the current solution
    QString YMKTONMAL;    // cost of the saved solution
    QString YMCKCMFARKI;
    bool operator==(const TUMYMROW&) const = default;
};

// One row of the marginal economic analysis: a raw material of the all-formulas grid and the tons the
// set uses of it at each trial price (blank when 0, when it has no price or is marked invalid).
struct MEAROW {
    int YMKOD = 0;
    QString YMNAME;
    QString YMPRICE;
    QStringList EANAL;  // one text per trial price
    bool operator==(const MEAROW&) const = default;
};

// One record of a set file as read (a record marked deleted too), its texts trimmed.
struct SetFileRecord {
    QString KNAME;
    QString PAMOUNT;
    QString DFPAN;
    QString DESCRI;
    bool deleted = false;
    bool operator==(const SetFileRecord&) const = default;
};
// What a set file held when the set read it or last wrote it: every record, and whether the table has the
// description field.
struct SetFileContent {
    bool hasDescription = false;
    QList<SetFileRecord> records;
    bool operator==(const SetFileContent&) const = default;
};

struct MultiMixState {
    // The open set.
    QList<SETROW> AFORMULSET;
    QList<std::shared_ptr<SFORMULAREAD>> AFORMULOBJ;  // one per AFORMULSET row
    std::shared_ptr<DBSERVERR> OSETFILE;               // the open set file; none for a new set
    // What the open set file held when the set read it or last wrote it (the content of OSETFILE's
    // knownIdentity): the set's question and write compare the set with this, not with the file as
    // another program may have rewritten it since. None without an open set file (or one not read).
    std::optional<SetFileContent> setFileRead;
    // The version of the open set file that another program wrote and a "Kaydet" kept over the set on
    // screen, once the user was told of it (told once for each such version).
    std::optional<platform::FileIdentity> keptSetFileTold;
    QString CSETDESC;
    bool LSETNEW = false;     // built by "Yeni..." and never saved
    bool LSETDEG = false;     // composition or amounts changed since read or saved
    bool LFORMULDEG = false;  // formula objects changed, to be written back

    // The augmented problem of all formulas (rows named "<formula code>_<name>").
    QList<YMGIRROW> AMBYMGIR;
    QStringList AMBYMNAMES;
    QList<bool> AMBYMSTOK;
    QList<BMGIRROW> AMBBMGIR;
    QStringList AMBBMNAMES;
    QStringList AMBBMUNITS;
    AugmentedMatrix AMBMATRIS;  // block by block: each formula's cells, "0.0000" elsewhere
    QStringList AMBPARMS;  // company, preparer, price unit, amount unit
    // Where each formula's rows stand in the augmented problem, one entry per set row (AFORMULSET order):
    // noted by AUGMENTATION as it joins the formulas, valid while AMBYMGIR and AMBBMGIR keep the lengths
    // noted with them (formulaRows, core/set/augmentation.h, checks that and notes them again when not),
    // so that one formula's rows are found without walking the rows of the others.
    struct FormulaRows {
        int feedFirst = 0;
        int feedCount = 0;
        int nutrientFirst = 0;
        int nutrientCount = 0;
    };
    QList<FormulaRows> AMBROWS;
    qsizetype AMBROWSFEEDS = -1;      // length of AMBYMGIR when AMBROWS was noted; -1: to be noted again
    qsizetype AMBROWSNUTRIENTS = -1;  // length of AMBBMGIR likewise
    // A formula's rows or matrix changed since the augmented problem was built (RESET_MB_ACYMGIR and
    // RESET_MB_ACBMGIR carry only limits, prices and stock flags): the next set solve builds it again.
    bool LAUGMENTDEG = false;

    // The all-formulas table and its companions.
    QList<TUMYMROW> ATUMYM;
    QList<bool> ATUMYMSTOK;
    QStringList ATUMYMNAMES;

    // The set solution and its totals. A set solve's outcome (the solution lists, AMBBMUSTSPRICE,
    // CMBOPTIMUM, NMBCOST, NMBPREVCOST, NMBSOLVES) is taken by applySetSolution (core/set/set_solution.h)
    // from the solver's SetSolveResult; moveSetTotalsAside moves the totals aside before a solve;
    // addSolutionRows sets the grid's totals and NMBCOST to the sum of the costs the grid shows; a set
    // built anew starts at NMBSOLVES 0 (commitSetBuild); the marginal analysis writes the totals of its own
    // copy of the set only (docs/design.md, "Who writes the set's totals").
    QList<SOLENTRY> AMBYMSOL;
    QList<double> AMBYMTONS;  // per AMBYMSOL pair, the amount in tons as the solve found it
    QList<SOLENTRY> AMBBMSOL;
    QList<SOLENTRY> AMBFSOL;
    // Shadow price of the upper-limit row of every two-sided augmented nutrient row of the last set
    // solve, by the row's prefixed name (core/set/set_solution.h).
    QHash<QString, QString> AMBBMUSTSPRICE;
    QString CMBOPTIMUM;  // "E" optimum, "H" not, empty before the first set solve
    int NMBSOLVES = 0;
    double NMBCOST = 0.0;
    double NMBPREVCOST = 0.0;
    double NMBSAVEDCOST = 0.0;
    double NMBTONS = 0.0;
    double NMBPREVTONS = 0.0;
    double NMBSAVEDTONS = 0.0;
    double NMBTONSDIFF = 0.0;
    double NMBSAVEDTONSDIFF = 0.0;
    double NMBCOSTDIFF = 0.0;
    double NPRICEFACTOR = 1.0;

    // The active formula.
    int NAKTFORMUL = 0;          // position in the set, 0 = none
    QString CAKTFORMUL;          // its formula code
    int NAKTCBITEM = 0;          // formula-box item last taken (1 = "Tüm Formüller")
    bool LTUMFORMCB = false;     // a per-formula window chose "Tüm Formüller" and did the closing itself
    // How many times a store into a formula object was refused (its error box shown, storeFormula,
    // core/set/set_formulas.h): a command that saw the count grow while it made the copies equal (the
    // save) stops, for the box said that nothing was written.
    int storesRefused = 0;

    // The last marginal economic analysis: one row per raw material of the grid, per trial price the
    // texts {price, cost of the analysed raw material, set cost, set tons}, the analysed raw material.
    QList<MEAROW> AMEATABLO;
    QList<QStringList> AMEAADIM;
    QString CMEAYMADI;
};

// The formula combo boxes' item last taken (NAKTCBITEM, 1 = "Tüm Formüller"): the only writer.
void setFormulaComboItem(MultiMixState& state, int item);
// LTUMFORMCB: a per-formula window chose "Tüm Formüller" and did the closing itself (true), or the shell
// has taken that note (false). The only writer.
void setAllFormulasChosenInWindow(MultiMixState& state, bool chosen);

}  // namespace multimix
