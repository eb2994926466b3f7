#pragma once
// Construction of the least-cost linear program from the problem model: which feedstuffs become
// columns, which nutrient and feedstuff limits become rows, the split of two-sided rows, the
// linearisation of ratio rows, the proportion and group rows of combinations, the rows set aside for
// lack of limits, and the surplus, slack and artificial columns with the starting basis.
//
// The lists keep the names the rest of the solver knows them by; they are 0-based here (column and
// row numbers count from 0). Limits travel as three parallel lists: fixed value, lower, upper limit.
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "core/solver/simplex/kernel_types.h"

struct ProblemModel;

using OptReal = std::optional<double>;

// Three parallel lists of optional limits: slot 1 fixed value, slot 2 lower limit, slot 3 upper limit.
struct LimitLists {
    std::vector<OptReal> fixed;
    std::vector<OptReal> lower;
    std::vector<OptReal> upper;

    int size() const { return static_cast<int>(fixed.size()); }
    void reserve(std::size_t n);
    void append(OptReal f, OptReal l, OptReal u);
    void erase(int i);
    // The list of slot 1, 2 or 3.
    std::vector<OptReal>& slotList(int s) { return s == 1 ? fixed : (s == 2 ? lower : upper); }
    // Slot 1, 2 or 3 of entry i.
    OptReal& slot(int s, int i);
    const OptReal& slot(int s, int i) const;
    // The first set slot of entry i in the order fixed, lower, upper; 0 when none is set.
    int firstSetSlot(int i) const;
    // The value in the first set slot of entry i (fixed, else lower, else upper); none when no slot is
    // set or i lies outside the lists.
    OptReal active(int i) const;
    bool operator==(const LimitLists&) const = default;
};

inline const QString LIMITWORD_FIXED = QStringLiteral("Sabit");
inline const QString LIMITWORD_LOWER = QStringLiteral("Alt");
inline const QString LIMITWORD_UPPER = QStringLiteral("Üst");
inline const QString LIMITWORD_NONE = QStringLiteral("Yok");
// The limit word of slot 1, 2 or 3 ("Sabit", "Alt", "Üst"); "Yok" for any other.
QString limitWordOfSlot(int slot);

// The limit mark of entry r of `entered`: two blanks after an optimum; otherwise " *" when the value
// and the limit, both rounded to `decimals`, miss the entry's limit (differ from a fixed value, lie
// below a lower or above an upper limit), two blanks when they meet it, empty without a limit.
QString limitMark(const LimitLists& entered, int r, double value, OptReal limit, int decimals, bool optimal);

// How rows name one another. Plain: the single-mix program's names, where a ratio row "A/B" names its
// rows A and B, each also found by its first 12 characters. FormulaPrefixed: the rows of a set of
// formulas, every name prefixed with its formula's code and "_"; a ratio row "F_A/B" names "F_A" and
// "F_B", each also found as a row of the same prefix whose first 12 characters after it are A (or B).
enum class LpRowNames { Plain, FormulaPrefixed };

// The first of `names` exactly equal to `name`; failing that, the first that stands for it by the rule of
// `rule` (Plain: its first 12 characters equal the name; FormulaPrefixed: it begins with `prefix`, and the
// prefix with the 12 characters after it equal the name). -1 when none.
int scanRowName(const QStringList& names, const QString& name, const QString& prefix, LpRowNames rule);
// The two rows a ratio row's name refers to, with the formula prefix of a FormulaPrefixed name.
struct LpRatioParts {
    QString numerator;
    QString denominator;
    QString prefix;
};
LpRatioParts ratioParts(const QString& ratioName, LpRowNames rule);

// Messages of the two checks that stop a solve before the iterations (shown by the solver).
QString noPriceMessage();
QString noLimitMessage();
// The note shown when no priced, in-stock feedstuff is left.
inline const QString NOPRICEDSTOCKTEXT = QStringLiteral("Stokta olan ve fiyatı verilen yem maddesi yok...");

// One row of the program's constraint matrix: its non-zero coefficients by ascending column; every
// column the row does not list holds 0. A program's matrix takes room in proportion to its non-zeros
// (a set of many formulas is block-diagonal with a few coupling rows: almost all of it is 0).
class LpRow {
public:
    using Entry = simplex::RowEntry;

    LpRow() = default;
    // From dense coefficients (zeros are not kept), for small programs written out in full.
    LpRow(std::initializer_list<double> dense);
    static LpRow fromDense(const std::vector<double>& dense);

    // The coefficient in column `col` (0 when the row does not list it).
    double operator[](int col) const;
    // The first `width` coefficients written out in full.
    std::vector<double> dense(int width) const;

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>& entries() { return entries_; }
    std::size_t size() const { return entries_.size(); }  // non-zeros
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    // Appends a coefficient in a column after every listed one; 0.0 is not kept.
    void append(int col, double value) {
        if (value != 0.0) entries_.push_back({col, value});
    }
    void clear() { entries_.clear(); }
    void reserve(std::size_t n) { entries_.reserve(n); }
    std::size_t capacity() const { return entries_.capacity(); }
    bool operator==(const LpRow&) const = default;

private:
    std::vector<Entry> entries_;
};

// Why the construction stopped.
enum class LpBuildStop {
    None,            // the program is complete
    NoPrice,         // no feedstuff has a price
    NoStockColumn,   // no column left after removing out-of-stock feedstuffs
    NoPricedColumn,  // no column left after removing unpriced feedstuffs
    TooFewRows,      // fewer than 2 rows
};

// The linear program and the row lists of the reports.
struct LinearProgram {
    // Columns.
    QStringList AYMADI;             // feedstuff name per feedstuff column
    std::vector<int> AYMKODU;       // feedstuff code per feedstuff column
    std::vector<bool> AYMSTOCK;     // in-stock flag per feedstuff column
    LimitLists AYMLIMIT;            // feedstuff limits as fractions
    std::vector<OptReal> APRICE;    // phase-2 cost per column (0 for added columns)
    std::vector<double> ACOST;      // phase-1 cost per column
    int NYMCOLS = 0;                // feedstuff columns are 0 .. NYMCOLS-1
    std::vector<int> AARTIF;        // artificial columns, ascending

    // LP rows.
    std::vector<LpRow> AMATRIX;     // the non-zeros of each row
    LimitLists ABMLIMIT;            // exactly one slot set per row: the right-hand side and relation
    std::vector<int> ABMKODYED;     // row code of the nutrient-side rows (feedstuff limit rows have none)
    std::vector<int> ABASIS;        // starting basic column per row
    std::vector<double> ACB;        // cost of the basic column per row
    std::vector<double> AXB;        // starting basic value per row
    // +1, or -1 for a row entered with a negative right-hand side and multiplied by -1 (its relation
    // flipped) so that the starting basis is feasible. Report rows keep the limits as entered.
    std::vector<int> AROWSIGN;

    // Report rows.
    QStringList ABMADI;             // row name
    QStringList ASINTIPI;           // limit word
    LimitLists ABMLIMORJ;           // limits as set, for the reports
    std::vector<int> ABMKODU;       // codes of the first NBMROWS report rows
    int NBMROWS = 0;                // nutrient report rows

    // Rows set aside for lack of limits.
    std::vector<int> ASINSIZKOD;
    std::vector<LpRow> ASINSIZMAT;

    int rows() const { return static_cast<int>(AMATRIX.size()); }
    // Every column has its phase-1 cost: the columns are counted by them.
    int cols() const { return static_cast<int>(ACOST.size()); }

    // The first LP row whose code is `code`, or -1.
    int lpRowOfCode(int code) const;
    // The coefficient row of report row r (0-based, r < NBMROWS) as entered: its LP row (sign undone)
    // or the row set aside with its code; empty when neither exists.
    // Written out over every column of the program.
    std::vector<double> reportRowCoefficients(int r) const;
    // The stored row behind report row r, read in place: its LP row (with whether its sign was turned
    // on entry) or the row set aside with its code; no values when neither exists.
    struct StoredRow {
        const LpRow* values = nullptr;
        bool negated = false;
    };
    StoredRow reportRow(int r) const;

    // The program in the kernel's sparse form.
    simplex::KernelProblem kernelProblem() const;

    // Gives the room of the lists and matrix rows to the next program built on this thread (LpBuilder
    // starts from withKeptRoom() and takes its rows from there); the vectors are left empty (the name
    // lists stay). For a program that is done with.
    void giveBackRoom();
    // An empty program whose vectors have the room kept by giveBackRoom().
    static LinearProgram withKeptRoom();
};

// Builds the program step by step; every step is public so that tests can follow it.
class LpBuilder {
public:
    explicit LpBuilder(const ProblemModel& model);
    // A builder over a program whose columns, rows, limits, codes and matrix the caller has laid out
    // (what SINDIZOLUSUMU and readMatrix do for the model); derived rows take codes above
    // highestRowCode. Its caller runs the column filters, buildRows() and finishColumns().
    LpBuilder(LinearProgram seed, LpRowNames names, int highestRowCode);

    // All steps in order; LpBuildStop::None when the program is complete.
    LpBuildStop build();
    // The steps after the column filters up to the feedstuff limit rows: BMUSTLIMADD, ADDBMTYPE, the
    // entered limits and row codes, SINKONTROL, DELBMSINSIZ, YEMMADADD.
    void buildRows();
    // The steps after the last row: flipNegativeRows, BMESITLIK, SDEGISKEN, initialBasicSolution.
    void finishColumns();

    // Steps (each works on program()).
    void SINDIZOLUSUMU();
    bool HFVERILMEDI() const;   // true: stop, no feedstuff has a price
    void readMatrix();
    bool STKKONTROL();          // true: a column is left after the stock filter
    bool FIATSIZYEM();          // true: a column is left after the price filter
    void BMUSTLIMADD();
    void ADDBMTYPE();
    void SINKONTROL();
    // The coefficients of a ratio row: numerator row minus ratio x denominator row; none when either
    // row is not found.
    std::optional<LpRow> MATSATASORAN(const QString& name, double ratio) const;
    // Report row (0-based) of a row named in a ratio; -1 when not found. `prefix` is the formula part of
    // the ratio's name (FormulaPrefixed only).
    int SCANEXTRUNC(const QString& name, const QString& prefix = QString()) const;
    void ADD_AS_GRUP(int i, int slot);
    void SET_AS_KMB(int i);
    void DELBMSINSIZ();
    void YEMMADADD();
    bool HSVERILMEDI() const;   // true: stop, fewer than 2 rows
    void flipNegativeRows();
    void BMESITLIK();
    void SDEGISKEN();
    void ADDNMATKOL(int row, double coefficient);
    void initialBasicSolution();

    const LinearProgram& program() const { return lp_; }
    LinearProgram& program() { return lp_; }
    LinearProgram takeProgram() { return std::move(lp_); }
    // The code the next group row of a combination gets (above every code in use).
    int nextGroupCode() const { return groupCode_ + 1; }

    static constexpr double NARTCOST = 1.0;

private:
    // Deletes the columns whose flag is set from the matrix and the column lists, in one walk.
    void deleteColumns(const std::vector<bool>& gone);
    // ADDNMATKOL for each of `rows` in turn (one new column per entry, `coefficient` in that row),
    // every matrix row grown once.
    void addUnitColumns(const std::vector<int>& rows, double coefficient);

    const ProblemModel* model_ = nullptr;
    LpRowNames names_ = LpRowNames::Plain;
    LinearProgram lp_;
    int groupCode_ = 100;
    // Room for the rows the steps add (upper copies, group rows, feedstuff limit rows), counted from
    // the model's limits; 0 for a seeded program.
    std::size_t rowRoom_ = 0;
    // The room of every row of a program built from the model (its widest possible row); 0 for a
    // seeded program, whose rows take the room of their non-zeros.
    std::size_t uniformRowRoom_ = 0;
};
