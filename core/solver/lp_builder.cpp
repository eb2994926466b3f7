/*
 * Turns a model of priced feedstuffs and limited nutrient rows into a linear program with a ready
 * starting basis, which kernelProblem() hands to the simplex kernel. The build reads the model,
 * drops unusable columns, rewrites ratio and combination rows, sets rows without a limit aside,
 * adds feedstuff limits as rows, and finally appends surplus and slack columns. Matrix rows and
 * limits share their index throughout, while names and codes stop matching them once unlimited
 * rows leave, so the order of the steps matters. Memory of finished programs is kept per thread
 * for the next one.
 */
#include "core/solver/lp_builder.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/problem/problem_model.h"
#include "core/solver/simplex/kept_room.h"
#include "core/text/field_text.h"
#include "core/text/number_text.h"

namespace {

// Magnitudes below this count as zero when ratio rows are rounded, group members are picked and
// negative limits are looked for.
constexpr double kZero = 1e-15;

// A limit or price cell: no value when blank, else the number the text denotes.
OptReal optionalValue(const QString& text) {
    if (isBlankText(text)) return std::nullopt;
    return numberTextValue(text);
}

// A missing limit stays missing instead of turning into 0, which would be a real limit; a limit of
// 35 with divisor 100 becomes 0.35.
OptReal scaled(OptReal v, double divisor) {
    if (!v) return v;
    return *v / divisor;
}

// Qt compares case-sensitively by default, so a suffix in other letter case does not count.
bool endsWithExactly(const QString& name, const QString& suffix) {
    return name.endsWith(suffix);
}

// The lists and matrix rows of finished programs of this thread, empty with their room
// (LinearProgram::giveBackRoom), so that a formula solved again and again does not fetch each of them
// from the heap anew. At most kKeptRows rows and lists of at most kKeptRoom entries are kept.
constexpr std::size_t kKeptRows = 1024;

// Rows are held apart from the other lists because newRow() hands them out one at a time, whereas
// the lists pass from program to program as a set.
struct KeptProgram {
    std::vector<LpRow> rows;
    LinearProgram lists;
};

// The users of this pointer check it for null and then simply work with fresh memory.
KeptProgram* keptProgram() { return simplex::threadKept<KeptProgram>(); }

// f(list of a, the same list of b) for every vector of a program but its matrix rows.
template <typename F>
void forEachProgramList(LinearProgram& a, LinearProgram& b, F f) {
    // A list left out here still works; its room just isn't carried over to the next program.
    f(a.AYMKODU, b.AYMKODU);
    f(a.AYMSTOCK, b.AYMSTOCK);
    for (int k = 1; k <= 3; ++k) {
        f(a.AYMLIMIT.slotList(k), b.AYMLIMIT.slotList(k));
        f(a.ABMLIMIT.slotList(k), b.ABMLIMIT.slotList(k));
        f(a.ABMLIMORJ.slotList(k), b.ABMLIMORJ.slotList(k));
    }
    f(a.APRICE, b.APRICE);
    f(a.ACOST, b.ACOST);
    f(a.AARTIF, b.AARTIF);
    f(a.AMATRIX, b.AMATRIX);
    f(a.ABMKODYED, b.ABMKODYED);
    f(a.ABASIS, b.ABASIS);
    f(a.ACB, b.ACB);
    f(a.AXB, b.AXB);
    f(a.AROWSIGN, b.AROWSIGN);
    f(a.ABMKODU, b.ABMKODU);
    f(a.ASINSIZKOD, b.ASINSIZKOD);
    f(a.ASINSIZMAT, b.ASINSIZMAT);
}

// An empty row with room for `room` entries, a kept one when there is one. The rows of a program built
// from the model all get the room of its widest possible row (every feedstuff column, a surplus and a
// slack column), so that kept rows serve any row of the next program of that size without growing.
LpRow newRow(std::size_t room) {
    // The swap takes over the kept row's memory without copying, and the entry popped afterwards
    // holds only the empty vector. Kept rows were cleared in giveBackRoom(), so the new row starts
    // without entries.
    LpRow row;
    KeptProgram* kept = keptProgram();
    if (kept && !kept->rows.empty()) {
        row.entries().swap(kept->rows.back().entries());
        kept->rows.pop_back();
    }
    row.reserve(room);
    return row;
}

// Room for the surplus and slack columns every row may get.
constexpr std::size_t kAddedColumnsPerRow = 2;

}  // namespace

// A slot outside 1 to 3, such as the 0 that firstSetSlot() answers for a row without a limit, gets
// the no-limit word.
QString limitWordOfSlot(int slot) {
    switch (slot) {
    case 1: return LIMITWORD_FIXED;
    case 2: return LIMITWORD_LOWER;
    case 3: return LIMITWORD_UPPER;
    default: return LIMITWORD_NONE;
    }
}

// ---- matrix rows ------------------------------------------------------------------------------------

LpRow::LpRow(std::initializer_list<double> dense) {
    int col = 0;
    for (double v : dense) append(col++, v);
}

LpRow LpRow::fromDense(const std::vector<double>& dense) {
    LpRow row;
    for (std::size_t col = 0; col < dense.size(); ++col) row.append(static_cast<int>(col), dense[col]);
    return row;
}

// The binary search needs the entries in ascending column order, so whoever fills a row must
// append its columns from left to right. A column that isn't listed reads as 0.
double LpRow::operator[](int col) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), col, [](const Entry& e, int c) { return e.col < c; });
    return it != entries_.end() && it->col == col ? it->value : 0.0;
}

// Entries outside the width are dropped and a negative width gives an empty vector. Entries 2 in
// column 0 and 5 in column 3 with width 3 come out as 2, 0, 0.
std::vector<double> LpRow::dense(int width) const {
    std::vector<double> row(static_cast<std::size_t>(std::max(width, 0)), 0.0);
    for (const Entry& e : entries_)
        if (e.col >= 0 && e.col < width) row[static_cast<std::size_t>(e.col)] = e.value;
    return row;
}

// ---- limit lists ------------------------------------------------------------------------------------

void LimitLists::reserve(std::size_t n) {
    fixed.reserve(n);
    lower.reserve(n);
    upper.reserve(n);
}

// All three lists grow together, with empty values where there is no limit, so that one index
// means the same row in each.
void LimitLists::append(OptReal f, OptReal l, OptReal u) {
    fixed.push_back(f);
    lower.push_back(l);
    upper.push_back(u);
}

void LimitLists::erase(int i) {
    fixed.erase(fixed.begin() + i);
    lower.erase(lower.begin() + i);
    upper.erase(upper.begin() + i);
}

// Whatever isn't 1 or 2 lands in the upper list, so a caller must rule out slot 0 first.
OptReal& LimitLists::slot(int s, int i) { return s == 1 ? fixed[i] : (s == 2 ? lower[i] : upper[i]); }

const OptReal& LimitLists::slot(int s, int i) const { return s == 1 ? fixed[i] : (s == 2 ? lower[i] : upper[i]); }

// Fixed goes before lower and lower before upper. A row with both a lower and an upper limit
// therefore answers 2 and its upper limit goes unseen, which is why BMUSTLIMADD() splits such rows
// beforehand.
int LimitLists::firstSetSlot(int i) const {
    if (fixed[i]) return 1;
    if (lower[i]) return 2;
    if (upper[i]) return 3;
    return 0;
}

// An index out of range is treated like a row without a limit.
OptReal LimitLists::active(int i) const {
    if (i < 0 || i >= size()) return std::nullopt;
    const int s = firstSetSlot(i);
    return s ? slot(s, i) : std::nullopt;
}

// The limit lists only decide the direction of the comparison; the number compared is the limit
// passed in. Both numbers go through MROUND with the same decimals first, so that a gap smaller
// than the report shows isn't marked. An optimal result is never marked, and a row without a limit
// yields an empty string rather than blanks.
QString limitMark(const LimitLists& lim, int r, double value, OptReal limit, int decimals, bool optimal) {
    const QString blanks = QStringLiteral("  ");
    const QString mark = QStringLiteral(" *");
    if (optimal) return blanks;
    if (r < 0 || r >= lim.size() || !limit) return QString();
    const double w = MROUND(*limit, decimals);
    const double v = MROUND(value, decimals);
    if (lim.fixed[r]) return realsEqual(v, w) ? blanks : mark;
    if (lim.lower[r]) return (v >= w || realsEqual(v, w)) ? blanks : mark;
    if (lim.upper[r]) return (v <= w || realsEqual(v, w)) ? blanks : mark;
    return QString();
}

QString noPriceMessage() {
    return QStringList{QStringLiteral("Yem maddelerine fiyat verilmedi..."), QString(),
                       QStringLiteral("NOT: Ruduva_Rir 2.8 çözümleri En Düşük Maliyetli olarak yürütmektedir."),
                       QStringLiteral("Bir çözüm elde edebilmek için, en az iki yem maddesine fiyat verilmelidir."),
                       QStringLiteral("Fiyat verilmeyen diğer yem maddeleri ise hesaplamaya girmez ve sonuç"),
                       QStringLiteral("raporunda yer almazlar.")}
        .join(QLatin1Char('\n'));
}

QString noLimitMessage() {
    return QStringList{QStringLiteral("Hiç besin maddesi sınırı verilmedi..."), QString(),
                       QStringLiteral("NOT: Bir hesap yürütebilmek için, en az iki adet besin maddesi sınırı"),
                       QStringLiteral("verilmelidir. Sınır verilmeyen diğer besin maddeleri ise, raporda yer"),
                       QStringLiteral("alsalar da, hesaplamada dikkate alınmazlar.")}
        .join(QLatin1Char('\n'));
}

// ---- linear program -----------------------------------------------------------------------------------

int LinearProgram::lpRowOfCode(int code) const {
    // The first match wins. An upper copy made by BMUSTLIMADD() carries the code of its original
    // but stands behind it, so the answer is the original row with the lower limit.
    for (int l = 0; l < static_cast<int>(ABMKODYED.size()); ++l)
        if (ABMKODYED[l] == code) return l;
    return -1;
}

// Looks among the solved rows first, then among those set aside for want of a limit. The result
// points into this program's own lists, so it holds only until they change or the program goes
// away.
LinearProgram::StoredRow LinearProgram::reportRow(int r) const {
    if (r < 0 || r >= static_cast<int>(ABMKODU.size())) return {};
    const int code = ABMKODU[r];
    const int l = lpRowOfCode(code);
    if (l >= 0) return {&AMATRIX[l], l < static_cast<int>(AROWSIGN.size()) && AROWSIGN[l] < 0};
    for (int k = 0; k < static_cast<int>(ASINSIZKOD.size()); ++k)
        if (ASINSIZKOD[k] == code) return {&ASINSIZMAT[k], false};
    return {};
}

std::vector<double> LinearProgram::reportRowCoefficients(int r) const {
    const StoredRow stored = reportRow(r);
    if (!stored.values) return {};
    std::vector<double> row = stored.values->dense(cols());
    // Undoes the sign change of flipNegativeRows(), so a stored -0.4 is reported as 0.4. Zeros are
    // left alone, as negating 0.0 would give -0.0.
    if (stored.negated)
        for (double& v : row) v = v == 0.0 ? 0.0 : -v;
    return row;
}

// Moves rows out of the matrix, so it may be called only once nobody reads this program any more.
void LinearProgram::giveBackRoom() {
    KeptProgram* kept = keptProgram();
    if (!kept) return;
    for (std::vector<LpRow>* rows : {&AMATRIX, &ASINSIZMAT}) {
        for (LpRow& row : *rows) {
            if (kept->rows.size() >= kKeptRows) break;
            // A row that owns no memory brings nothing to the next program, and an oversized one
            // would tie up its memory for as long as it is kept.
            if (row.capacity() == 0 || row.capacity() > simplex::kKeptRoomEntries) continue;
            row.clear();
            if (kept->rows.capacity() == 0) kept->rows.reserve(kKeptRows);
            kept->rows.push_back(std::move(row));
            // Puts a plainly empty row in place of the one moved from.
            row = LpRow();
        }
    }
    forEachProgramList(*this, kept->lists, [](auto& mine, auto& room) { simplex::keepRoom(mine, room); });
}

LinearProgram LinearProgram::withKeptRoom() {
    LinearProgram lp;
    if (KeptProgram* kept = keptProgram())
        forEachProgramList(lp, kept->lists, [](auto& mine, auto& room) { simplex::takeRoom(mine, room); });
    return lp;
}

simplex::KernelProblem LinearProgram::kernelProblem() const {
    // Built in the room the last kernel of this thread left, when there is one.
    simplex::KernelProblem p = simplex::keptProblemRoom();
    p.A.assignRows(AMATRIX, cols());
    const int n = cols();
    // ABASIS, used below as the initial basis, names the basic column of each row, and AXB gives
    // that column's starting value in the same row order.
    p.rhs = AXB;
    p.phase1Cost = ACOST;
    p.phase1Cost.resize(n, 0.0);
    p.phase2Cost.assign(n, 0.0);
    // Surplus and slack columns have a price of 0, and a column whose price is missing counts as 0
    // too.
    for (int j = 0; j < n && j < static_cast<int>(APRICE.size()); ++j) p.phase2Cost[j] = APRICE[j].value_or(0.0);
    p.artificial.assign(n, 0);
    // Turns the list of column numbers into one flag per column: 5 in a program of 7 columns sets
    // the sixth flag.
    for (int j : AARTIF)
        if (j >= 0 && j < n) p.artificial[j] = 1;
    p.initialBasis = ABASIS;
    return p;
}

// ---- builder --------------------------------------------------------------------------------------------

LpBuilder::LpBuilder(const ProblemModel& model) : model_(&model) {}

// Without a model, SINDIZOLUSUMU() and readMatrix() return at once and the seed's own rows and
// columns are used. New group rows count on from the given code, so 140 makes the first one 141.
LpBuilder::LpBuilder(LinearProgram seed, LpRowNames names, int highestRowCode)
    : names_(names), lp_(std::move(seed)), groupCode_(highestRowCode) {}

// The price check stands before the stock check, so a model without a single price is reported as
// such even if nothing is in stock. An early return leaves the program half built, and the caller
// has to look at the answer before solving.
LpBuildStop LpBuilder::build() {
    SINDIZOLUSUMU();
    if (HFVERILMEDI()) return LpBuildStop::NoPrice;
    readMatrix();
    if (!STKKONTROL()) return LpBuildStop::NoStockColumn;
    if (!FIATSIZYEM()) return LpBuildStop::NoPricedColumn;
    buildRows();
    if (HSVERILMEDI()) return LpBuildStop::TooFewRows;
    finishColumns();
    return LpBuildStop::None;
}

void LpBuilder::buildRows() {
    // Taken before surplus and slack columns exist, so it counts feedstuff columns only.
    lp_.NYMCOLS = lp_.cols();
    BMUSTLIMADD();
    lp_.NBMROWS = lp_.ABMLIMIT.size();
    ADDBMTYPE();
    // The limits are copied after two-sided rows are split but before ratio rows are rewritten, so
    // ABMLIMORJ still holds the ratio asked for when ABMLIMIT says 0.
    lp_.ABMLIMORJ = lp_.ABMLIMIT;
    lp_.ABMKODYED = lp_.ABMKODU;
    // Assigning a list brings its entries but not its spare room, so the room for coming rows is
    // asked for again.
    lp_.ABMLIMORJ.reserve(rowRoom_);
    lp_.ABMKODYED.reserve(rowRoom_);
    SINKONTROL();
    DELBMSINSIZ();
    YEMMADADD();
}

void LpBuilder::finishColumns() {
    // Has to come first: it swaps lower and upper limits, and those decide which rows get a
    // surplus column and which an artificial one.
    flipNegativeRows();
    // The surplus and slack columns: room for all of them at once.
    std::size_t added = 0;
    // A lower limit adds two columns, a fixed or upper one adds one. One fixed, two lower and one
    // upper row make 1 + 4 + 1 = 6.
    for (int i = 0; i < lp_.ABMLIMIT.size(); ++i)
        added += (lp_.ABMLIMIT.lower[i] ? 1 : 0) + (lp_.ABMLIMIT.firstSetSlot(i) != 0 ? 1 : 0);
    lp_.ACOST.reserve(lp_.ACOST.size() + added);
    lp_.APRICE.reserve(lp_.APRICE.size() + added);
    BMESITLIK();
    SDEGISKEN();
    initialBasicSolution();
}

void LpBuilder::SINDIZOLUSUMU() {
    if (!model_) return;  // a seeded program is laid out by its caller
    const ProblemModel& model = *model_;
    lp_ = LinearProgram::withKeptRoom();
    const auto feedstuffs = static_cast<std::size_t>(model.AYMGIR.size());
    lp_.AYMADI.reserve(model.AYMGIR.size());
    lp_.AYMSTOCK.reserve(feedstuffs);
    lp_.AYMKODU.reserve(feedstuffs);
    lp_.APRICE.reserve(feedstuffs);
    lp_.ACOST.reserve(feedstuffs);
    lp_.AYMLIMIT.reserve(feedstuffs);
    // Rows to come: every named nutrient row, an upper copy of a two-sided one, a group row of a
    // combination, a row per feedstuff limit.
    std::size_t rowRoom = 0;
    for (int j = 0; j < model.AYMGIR.size(); ++j) {
        const YMGIRROW& row = model.AYMGIR[j];
        // Unnamed feedstuffs are skipped, so positions in the program's lists can be smaller than
        // those in the model.
        if (isBlankText(row.YMNAME)) continue;
        lp_.AYMADI.append(j < model.AYMNAMES.size() ? model.AYMNAMES[j] : row.YMNAME.trimmed());
        // A feedstuff without a stock entry counts as in stock.
        lp_.AYMSTOCK.push_back(j < model.AYMSTOK.size() ? model.AYMSTOK[j] : true);
        lp_.AYMKODU.push_back(row.YMKOD);
        lp_.APRICE.push_back(optionalValue(row.YMPRICE));
        lp_.ACOST.push_back(0.0);
        const OptReal f = scaled(optionalValue(row.YMFIX), 100.0), l = scaled(optionalValue(row.YMLLIMIT), 100.0),
                      u = scaled(optionalValue(row.YMULIMIT), 100.0);
        // A fixed limit overrides the other two and takes one row; without it, lower and upper
        // take a row each.
        rowRoom += f ? 1 : (l ? 1 : 0) + (u ? 1 : 0);
        lp_.AYMLIMIT.append(f, l, u);
    }
    // Group rows are numbered above the highest code in use. With NEKBMKOD at 0 and no row code
    // above 100, the first one gets 101.
    int highestCode = model.NEKBMKOD == 0 ? 100 : model.NEKBMKOD;
    // At most three rows per nutrient row (itself, its upper copy, a combination's group row) and two
    // per feedstuff: room for them before the first.
    const std::size_t rowsAtMost = 3 * static_cast<std::size_t>(model.ABMGIR.size()) + 2 * feedstuffs;
    lp_.ABMADI.reserve(static_cast<qsizetype>(rowsAtMost));
    lp_.ABMKODU.reserve(rowsAtMost);
    lp_.ABMLIMIT.reserve(rowsAtMost);
    for (int i = 0; i < model.ABMGIR.size(); ++i) {
        const BMGIRROW& row = model.ABMGIR[i];
        if (isBlankText(row.BMNAME)) continue;
        const QString name = i < model.ABMNAMES.size() ? model.ABMNAMES[i] : row.BMNAME.trimmed();
        lp_.ABMADI.append(name);
        lp_.ABMKODU.push_back(row.BMKOD);
        highestCode = std::max(highestCode, row.BMKOD);
        // Limits of combination and group rows are typed as percentages, so 30 becomes 0.3; limits
        // of the other rows stay as typed.
        const bool combination = endsWithExactly(name, COMBINATIONSUFFIX);
        const bool percent = combination || endsWithExactly(name, GROUPSUFFIX);
        const double divisor = percent ? 100.0 : 1.0;
        const OptReal f = scaled(optionalValue(row.BMFIX), divisor), l = scaled(optionalValue(row.BMLLIMIT), divisor),
                      u = scaled(optionalValue(row.BMULIMIT), divisor);
        rowRoom += 1 + (!f && l && u ? 1 : 0) + (combination ? 1 : 0);
        lp_.ABMLIMIT.append(f, l, u);
    }
    groupCode_ = highestCode;
    rowRoom_ = rowRoom;
}

// True as well when there are no feedstuffs at all, since 0 equals 0.
bool LpBuilder::HFVERILMEDI() const {
    const auto unpriced = std::count_if(lp_.APRICE.begin(), lp_.APRICE.end(), [](const OptReal& p) { return !p; });
    return static_cast<std::size_t>(unpriced) == lp_.APRICE.size();
}

void LpBuilder::readMatrix() {
    if (!model_) return;
    const ProblemModel& model = *model_;
    // One row per named nutrient row, one cell per named feedstuff, from the model's matrix; a blank or
    // missing cell is 0.
    lp_.AMATRIX.clear();
    lp_.AMATRIX.reserve(std::max(rowRoom_, static_cast<std::size_t>(model.ABMGIR.size())));
    // Each row later gets at most a surplus and a slack column.
    uniformRowRoom_ = static_cast<std::size_t>(lp_.AYMADI.size()) + kAddedColumnsPerRow;
    std::vector<bool> namedFeedstuff(static_cast<std::size_t>(model.AYMGIR.size()));
    // Worked out once per feedstuff, so that the name text isn't tested again for each nutrient
    // row.
    for (int j = 0; j < model.AYMGIR.size(); ++j) namedFeedstuff[static_cast<std::size_t>(j)] = !isBlankText(model.AYMGIR[j].YMNAME);
    for (int i = 0; i < model.ABMGIR.size(); ++i) {
        if (isBlankText(model.ABMGIR[i].BMNAME)) continue;
        LpRow row = newRow(uniformRowRoom_);
        static const QStringList noCells;
        const QStringList& cells = i < model.AMATRIS.size() ? model.AMATRIS[i] : noCells;
        // The values come from the model's cache, which reads a cell again only when its text changed.
        const std::vector<double>& values = model.matrixValues.rowValues(i, cells);
        // Counts named feedstuffs only, in step with AYMADI: if the second of three has no name,
        // the third lands in column 1. A row with too few cells still counts its columns on and
        // leaves them unlisted.
        int col = 0;
        for (int j = 0; j < model.AYMGIR.size(); ++j) {
            if (!namedFeedstuff[static_cast<std::size_t>(j)]) continue;
            if (j < cells.size()) row.append(col, values[static_cast<std::size_t>(j)]);
            ++col;
        }
        lp_.AMATRIX.push_back(std::move(row));
    }
}

// Removes the marked columns from the matrix and from the feedstuff lists alike, which must stay
// in step. Marks of no, yes, no give the new numbers 0, -1, 1.
void LpBuilder::deleteColumns(const std::vector<bool>& gone) {
    const int n = static_cast<int>(gone.size());
    // New number of every column (-1 for a deleted one): the rest close up in their order.
    thread_local std::vector<int> newColumn;
    newColumn.assign(gone.size(), -1);
    int kept = 0;
    for (int k = 0; k < n; ++k)
        if (!gone[static_cast<std::size_t>(k)]) newColumn[static_cast<std::size_t>(k)] = kept++;
    if (kept == n) return;
    for (LpRow& row : lp_.AMATRIX) {
        std::vector<LpRow::Entry>& entries = row.entries();
        std::size_t out = 0;
        for (const LpRow::Entry& e : entries) {
            // Columns beyond the marked range move down by the number deleted: with 3 marks and 1
            // deletion, column 3 becomes 2.
            const int c = e.col < n ? newColumn[static_cast<std::size_t>(e.col)] : e.col - (n - kept);
            // Writing in place works because out never passes the entry being read, and the kept
            // entries stay in ascending column order.
            if (c >= 0) entries[out++] = {c, e.value};
        }
        entries.resize(out);
    }
    // Closes up the kept ones among the first n entries and erases the gap behind them; entries
    // from n on survive.
    auto compact = [&gone, n](auto& list) {
        int out = 0;
        for (int k = 0; k < n && k < static_cast<int>(list.size()); ++k)
            if (!gone[static_cast<std::size_t>(k)]) list[out++] = list[k];
        list.erase(list.begin() + out, list.begin() + std::min<int>(n, static_cast<int>(list.size())));
    };
    {
        qsizetype out = 0;
        for (int k = 0; k < lp_.AYMADI.size(); ++k)
            if (k >= n || !gone[static_cast<std::size_t>(k)]) lp_.AYMADI[out++] = lp_.AYMADI[k];
        lp_.AYMADI.resize(out);
    }
    compact(lp_.APRICE);
    compact(lp_.ACOST);
    compact(lp_.AYMKODU);
    compact(lp_.AYMSTOCK);
    compact(lp_.AYMLIMIT.fixed);
    compact(lp_.AYMLIMIT.lower);
    compact(lp_.AYMLIMIT.upper);
}

// Answers false when no column is left, which ends the build.
bool LpBuilder::STKKONTROL() {
    thread_local std::vector<bool> gone;
    gone.assign(lp_.AYMSTOCK.size(), false);
    for (std::size_t k = 0; k < gone.size(); ++k) gone[k] = !lp_.AYMSTOCK[k];
    deleteColumns(gone);
    return !lp_.AYMADI.isEmpty();
}

bool LpBuilder::FIATSIZYEM() {
    thread_local std::vector<bool> gone;
    // Sized from the list as it is now, because the stock check has already renumbered the
    // columns.
    gone.assign(lp_.APRICE.size(), false);
    for (std::size_t k = 0; k < gone.size(); ++k) gone[k] = !lp_.APRICE[k];
    deleteColumns(gone);
    return !lp_.AYMADI.isEmpty();
}

// Gives each row a single limit, as the later steps look only at the first set slot. A row between
// 18 and 22 keeps the lower 18, and a copy with the upper 22 is appended under the same name and
// code. A fixed limit wipes out the other two first. The loop also reaches the appended copies,
// but they have no lower limit and are passed over.
void LpBuilder::BMUSTLIMADD() {
    LimitLists& lim = lp_.ABMLIMIT;
    for (int i = 0; i < lim.size(); ++i) {
        if (lim.fixed[i]) {
            lim.lower[i].reset();
            lim.upper[i].reset();
        }
    }
    for (int i = 0; i < lim.size(); ++i) {
        if (!(lim.lower[i] && lim.upper[i])) continue;
        // The copy keeps the room of its row for the columns to come.
        LpRow copy = newRow(std::max(lp_.AMATRIX[i].size() + kAddedColumnsPerRow, uniformRowRoom_));
        // Assigning the entries keeps the room just reserved, which replacing the whole row by a
        // copy would not.
        copy.entries().assign(lp_.AMATRIX[i].begin(), lp_.AMATRIX[i].end());
        lp_.AMATRIX.push_back(std::move(copy));
        // Saved before the reset on the next line empties the original.
        const OptReal upper = lim.upper[i];
        lim.upper[i].reset();
        lim.append(std::nullopt, std::nullopt, upper);
        lp_.ABMADI.append(lp_.ABMADI[i]);
        lp_.ABMKODU.push_back(lp_.ABMKODU[i]);
    }
}

// The words are recorded before negative rows are flipped, so a lower limit is still listed as
// lower after its row has become an upper one.
void LpBuilder::ADDBMTYPE() {
    lp_.ASINTIPI.clear();
    lp_.ASINTIPI.reserve(std::max<qsizetype>(lp_.ABMADI.size(), static_cast<qsizetype>(rowRoom_)));
    for (int i = 0; i < lp_.ABMADI.size(); ++i) lp_.ASINTIPI.append(limitWordOfSlot(lp_.ABMLIMIT.firstSetSlot(i)));
}

void LpBuilder::SINKONTROL() {
    // Names of combinations already turned into equalities, so that an upper copy under the same
    // name isn't turned a second time.
    QStringList handled;
    for (int i = 0; i < lp_.ABMLIMIT.size(); ++i) {
        // A copy of its own, since ADD_AS_GRUP() appends to the name list during this pass.
        const QString name = lp_.ABMADI[i];
        const int slot = lp_.ABMLIMIT.firstSetSlot(i);
        if (slot != 0) {
            if (name.contains(QLatin1Char('/'))) {
                // A ratio isn't linear, but A / B against r can be written as A - r x B against 0.
                // The row takes these new coefficients and its limit becomes 0; if either part
                // isn't found, both stay as they were.
                std::optional<LpRow> w = MATSATASORAN(name, *lp_.ABMLIMIT.slot(slot, i));
                if (w) {
                    lp_.AMATRIX[i].entries().swap(w->entries());
                    lp_.ABMLIMIT.slot(slot, i) = 0.0;
                }
            } else if (endsWithExactly(name, COMBINATIONSUFFIX)) {
                ADD_AS_GRUP(i, slot);
            }
        }
        // Comes after ADD_AS_GRUP(), which must read the limit before it is overwritten with 0
        // here. Combinations without a limit pass through here too.
        if (endsWithExactly(name, COMBINATIONSUFFIX) && !handled.contains(name)) {
            handled.append(name);
            SET_AS_KMB(i);
        }
    }
}

// Computes numerator minus ratio times denominator per column: cells 3 and 1 with a ratio of 2
// give 1.
std::optional<LpRow> LpBuilder::MATSATASORAN(const QString& name, double ratio) const {
    const LpRatioParts parts = ratioParts(name, names_);
    const int nA = SCANEXTRUNC(parts.numerator, parts.prefix);
    const int nB = SCANEXTRUNC(parts.denominator, parts.prefix);
    // Positions in the name list serve as matrix rows, which holds only until DELBMSINSIZ() closes
    // up the matrix and leaves the names alone.
    if (nA < 0 || nB < 0 || nA >= static_cast<int>(lp_.AMATRIX.size()) || nB >= static_cast<int>(lp_.AMATRIX.size()))
        return std::nullopt;
    const std::vector<LpRow::Entry>& a = lp_.AMATRIX[nA].entries();
    const std::vector<LpRow::Entry>& b = lp_.AMATRIX[nB].entries();
    LpRow w = newRow(std::max(a.size() + b.size() + kAddedColumnsPerRow, uniformRowRoom_));
    // Column by column over the columns either row lists (elsewhere both are 0, and so is the result).
    auto put = [&w](int col, double v) { w.append(col, std::fabs(v) < kZero ? v : MROUND(v, 5)); };
    std::size_t p = 0, q = 0;
    while (p < a.size() || q < b.size()) {
        // A row that has run out reports INT_MAX, so the other one's columns go first until both
        // are used up. Like the merge as a whole, this relies on ascending column order.
        const int ca = p < a.size() ? a[p].col : INT_MAX;
        const int cb = q < b.size() ? b[q].col : INT_MAX;
        if (ca < cb) {
            put(ca, a[p++].value - 0.0 * ratio);
        } else if (cb < ca) {
            put(cb, 0.0 - b[q++].value * ratio);
        } else {
            put(ca, a[p++].value - b[q++].value * ratio);
        }
    }
    return w;
}

// An exact match anywhere beats a shortened one, hence two passes. In the second, the name must
// equal the first 12 characters of a row, as "Crude protei" does for "Crude protein". Answers -1
// when neither pass finds a row.
int scanRowName(const QStringList& names, const QString& name, const QString& prefix, LpRowNames rule) {
    for (int r = 0; r < names.size(); ++r)
        if (names[r] == name) return r;
    for (int r = 0; r < names.size(); ++r) {
        const QString& row = names[r];
        // A set's row names carry their formula's prefix: the first 12 characters are those after it, so a
        // cut part finds a row of its own formula only.
        const qsizetype head = rule == LpRowNames::FormulaPrefixed ? prefix.size() + 12 : 12;
        if (row.left(head) == name && row.startsWith(prefix)) return r;
    }
    return -1;
}

// Splits at the first slash. With prefixed names, "F1_Ca/P" gives the prefix "F1_", the numerator
// "F1_Ca" and the denominator "F1_P", since the prefix is written only once, in front. Without an
// underscore the prefix is empty.
LpRatioParts ratioParts(const QString& name, LpRowNames rule) {
    const int slash = static_cast<int>(name.indexOf(QLatin1Char('/')));
    LpRatioParts parts{name.left(slash), name.mid(slash + 1), QString()};
    if (rule == LpRowNames::FormulaPrefixed) {
        parts.prefix = parts.numerator.left(parts.numerator.indexOf(QLatin1Char('_')) + 1);
        parts.denominator = parts.prefix + parts.denominator;
    }
    return parts;
}

int LpBuilder::SCANEXTRUNC(const QString& name, const QString& prefix) const {
    return scanRowName(lp_.ABMADI, name, prefix, names_);
}

void LpBuilder::ADD_AS_GRUP(int i, int slot) {
    const OptReal value = lp_.ABMLIMIT.slot(slot, i);
    OptReal f, l, u;
    if (slot == 1) f = value;
    if (slot == 2) l = value;
    if (slot == 3) u = value;
    lp_.ABMLIMIT.append(f, l, u);
    lp_.ABMLIMORJ.append(f, l, u);
    const QString name = lp_.ABMADI[i];
    // The cut of 4 characters goes together with the length of COMBINATIONSUFFIX.
    lp_.ABMADI.append(name.left(name.size() - 4) + GROUPSUFFIX);
    LpRow row = newRow(std::max(lp_.AMATRIX[i].size() + kAddedColumnsPerRow, uniformRowRoom_));
    for (const LpRow::Entry& e : lp_.AMATRIX[i])
        if (std::fabs(e.value) >= kZero) row.append(e.col, 1.0);
    lp_.AMATRIX.push_back(std::move(row));
    // The new code goes to ABMKODYED alone; ABMKODU stays as it was, so reportRow() doesn't count
    // group rows among its rows.
    lp_.ABMKODYED.push_back(++groupCode_);
    lp_.ASINTIPI.append(limitWordOfSlot(slot));
}

// Makes the combination row an equality to 0, so that its coefficients bind the members to each
// other whatever the amount. Being a limit, this 0 also keeps the row from being set aside by
// DELBMSINSIZ().
void LpBuilder::SET_AS_KMB(int i) {
    if (i < lp_.ASINTIPI.size() && lp_.ASINTIPI[i].isEmpty()) lp_.ASINTIPI[i] = LIMITWORD_NONE;
    // A set's combination row is listed as the equality it becomes.
    if (names_ == LpRowNames::FormulaPrefixed && i < lp_.ASINTIPI.size()) lp_.ASINTIPI[i] = LIMITWORD_FIXED;
    lp_.ABMLIMIT.fixed[i] = 0.0;
    lp_.ABMLIMIT.lower[i].reset();
    lp_.ABMLIMIT.upper[i].reset();
    lp_.ABMLIMORJ.fixed[i] = 0.0;
    lp_.ABMLIMORJ.lower[i].reset();
    lp_.ABMLIMORJ.upper[i].reset();
}

// With limits on rows 0 and 2 only, row 2 moves to place 1 and row 1 is set aside under its code,
// where reportRow() can still find it. Names, limit words and ABMLIMORJ aren't closed up and go on
// listing every row.
void LpBuilder::DELBMSINSIZ() {
    lp_.ASINSIZKOD.clear();
    lp_.ASINSIZMAT.clear();
    // The rows with a limit close up in their order; the others leave with their coefficients.
    const int rows = lp_.ABMLIMIT.size();
    int kept = 0;
    for (int i = 0; i < rows; ++i) {
        // Tests whether a limit is present, not its value, so the rows with a limit of 0 made
        // above stay.
        if (lp_.ABMLIMIT.firstSetSlot(i) == 0) {
            lp_.ASINSIZKOD.push_back(i < static_cast<int>(lp_.ABMKODU.size()) ? lp_.ABMKODU[i] : lp_.ABMKODYED[i]);
            lp_.ASINSIZMAT.push_back(std::move(lp_.AMATRIX[i]));
            continue;
        }
        // Skipped while nothing has been removed yet, as a row would otherwise be moved onto
        // itself.
        if (kept != i) {
            lp_.AMATRIX[kept] = std::move(lp_.AMATRIX[i]);
            lp_.ABMKODYED[kept] = lp_.ABMKODYED[i];
            lp_.ABMLIMIT.fixed[kept] = lp_.ABMLIMIT.fixed[i];
            lp_.ABMLIMIT.lower[kept] = lp_.ABMLIMIT.lower[i];
            lp_.ABMLIMIT.upper[kept] = lp_.ABMLIMIT.upper[i];
        }
        ++kept;
    }
    lp_.AMATRIX.erase(lp_.AMATRIX.begin() + kept, lp_.AMATRIX.begin() + rows);
    lp_.ABMKODYED.erase(lp_.ABMKODYED.begin() + kept, lp_.ABMKODYED.begin() + rows);
    for (std::vector<OptReal>* limits : {&lp_.ABMLIMIT.fixed, &lp_.ABMLIMIT.lower, &lp_.ABMLIMIT.upper})
        limits->erase(limits->begin() + kept, limits->end());
}

// Writes each feedstuff limit as a row with a single 1 in that feedstuff's column. Column 2
// between 0.05 and 0.2 gives two rows, the lower ones coming before all upper ones, so no
// splitting is needed here. These rows get no code and must stay behind the coded ones, because
// lpRowOfCode() uses positions in ABMKODYED as matrix rows.
void LpBuilder::YEMMADADD() {
    LimitLists& lim = lp_.AYMLIMIT;
    for (int k = 0; k < lim.size(); ++k) {
        if (lim.fixed[k]) {
            lim.lower[k].reset();
            lim.upper[k].reset();
        }
    }
    for (int slot = 1; slot <= 3; ++slot) {
        for (int k = 0; k < lim.size(); ++k) {
            const OptReal value = lim.slot(slot, k);
            if (!value) continue;
            lp_.ABMADI.append(lp_.AYMADI[k]);
            lp_.ASINTIPI.append(limitWordOfSlot(slot));
            LpRow row = newRow(std::max(1 + kAddedColumnsPerRow, uniformRowRoom_));  // with the surplus and slack columns to come
            row.append(k, 1.0);
            lp_.AMATRIX.push_back(std::move(row));
            OptReal f, l, u;
            if (slot == 1) f = value;
            if (slot == 2) l = value;
            if (slot == 3) u = value;
            lp_.ABMLIMIT.append(f, l, u);
            lp_.ABMLIMORJ.append(f, l, u);
        }
    }
}

// Feedstuff limits and combination equalities count here as well as nutrient limits.
bool LpBuilder::HSVERILMEDI() const { return lp_.ABMLIMIT.size() < 2; }

// The starting basis takes the limits as its values, and these must not be negative. A row 2x >=
// -4 therefore becomes -2x <= 4, and AROWSIGN remembers the change for the report.
void LpBuilder::flipNegativeRows() {
    LimitLists& lim = lp_.ABMLIMIT;
    lp_.AROWSIGN.assign(lim.size(), 1);
    for (int i = 0; i < lim.size(); ++i) {
        const int slot = lim.firstSetSlot(i);
        if (slot == 0 || *lim.slot(slot, i) > -kZero) continue;
        const double v = -*lim.slot(slot, i);
        for (LpRow::Entry& e : lp_.AMATRIX[i].entries()) e.value = -e.value;
        // The reset must come before the new value is stored, since for a fixed limit both go to
        // the same place.
        lim.slot(slot, i).reset();
        lim.slot(slot == 1 ? 1 : (slot == 2 ? 3 : 2), i) = v;
        lp_.AROWSIGN[i] = -1;
    }
}

void LpBuilder::ADDNMATKOL(int row, double coefficient) { addUnitColumns({row}, coefficient); }

void LpBuilder::addUnitColumns(const std::vector<int>& rows, double coefficient) {
    // The new columns follow every column of the program (counted by their costs, which the caller
    // appends after this step).
    const int first = lp_.cols();
    // The k-th listed row gets column first + k: with 6 columns so far, rows 1 and 3 get columns 6
    // and 7. As these numbers are the highest yet, the rows stay sorted.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int i = rows[k];
        if (i >= 0 && i < static_cast<int>(lp_.AMATRIX.size()))
            lp_.AMATRIX[static_cast<std::size_t>(i)].append(first + static_cast<int>(k), coefficient);
    }
}

// Turns x >= 5 into x - s = 5 with s at no cost. Equalities and upper limits get no such column.
void LpBuilder::BMESITLIK() {
    std::vector<int> surplusRows;
    surplusRows.reserve(static_cast<std::size_t>(lp_.ABMLIMIT.size()));
    for (int i = 0; i < lp_.ABMLIMIT.size(); ++i)
        if (lp_.ABMLIMIT.lower[i]) surplusRows.push_back(i);
    addUnitColumns(surplusRows, -1.0);
    lp_.ACOST.resize(lp_.ACOST.size() + surplusRows.size(), 0.0);
    lp_.APRICE.resize(lp_.APRICE.size() + surplusRows.size(), 0.0);
}

// Gives each row with a limit a column of its own with a 1, and these columns form the identity
// matrix the kernel starts from. For an upper limit it is a true slack. For a fixed or lower limit
// it is artificial and carries NARTCOST, so that phase 1 drives it to 0.
void LpBuilder::SDEGISKEN() {
    lp_.ABASIS.clear();
    lp_.AARTIF.clear();
    std::vector<int> slackRows;
    slackRows.reserve(static_cast<std::size_t>(lp_.ABMLIMIT.size()));
    for (int i = 0; i < lp_.ABMLIMIT.size(); ++i)
        if (lp_.ABMLIMIT.firstSetSlot(i) != 0) slackRows.push_back(i);
    // Read before the loop below lengthens ACOST, from which the columns are counted.
    const int firstColumn = lp_.cols();
    addUnitColumns(slackRows, 1.0);
    lp_.ABASIS.reserve(slackRows.size());
    lp_.AARTIF.reserve(slackRows.size());
    for (std::size_t k = 0; k < slackRows.size(); ++k) {
        const int slot = lp_.ABMLIMIT.firstSetSlot(slackRows[k]);
        const int column = firstColumn + static_cast<int>(k);
        lp_.ABASIS.push_back(column);
        lp_.APRICE.push_back(0.0);
        if (slot == 1 || slot == 2) {
            lp_.ACOST.push_back(NARTCOST);
            lp_.AARTIF.push_back(column);
        } else {
            lp_.ACOST.push_back(0.0);
        }
    }
}

// Position k stands for both the basic column and the row, which fits because DELBMSINSIZ() left
// only rows with a limit. With an identity basis the values are simply the limits.
void LpBuilder::initialBasicSolution() {
    const int m = static_cast<int>(lp_.ABASIS.size());
    lp_.ACB.assign(m, 0.0);
    lp_.AXB.assign(m, 0.0);
    for (int k = 0; k < m; ++k) {
        lp_.ACB[k] = lp_.ACOST[lp_.ABASIS[k]];
        const int slot = lp_.ABMLIMIT.firstSetSlot(k);
        lp_.AXB[k] = slot ? *lp_.ABMLIMIT.slot(slot, k) : 0.0;
    }
}
