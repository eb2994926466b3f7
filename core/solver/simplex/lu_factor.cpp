#include "core/solver/simplex/lu_factor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace simplex {

namespace {

// An entry may be a pivot when it is at least this share of the largest active entry of its column.
constexpr double kPivotThreshold = 0.1;
// Columns with a pivot candidate looked at (shortest first) when there is no singleton.
constexpr int kSearchColumns = 4;
// Solves through the factors and the etas per pivot of the kernel (the entering column, the pivot row of
// the inverse, the steepest-edge weights' column, the inverse row of the update), and the weight of an
// entry touched while factorizing against one touched while solving (list work against a walk).
constexpr double kSolvesPerPivot = 4.0;
constexpr double kFactorEntryWeight = 15.0;

// Doubly linked lists of the active rows or columns by their count of active entries, so that the
// shortest ones are found without a walk over all of them.
struct CountLists {
    std::vector<int> head, next, prev, count;

    void reset(int n) {
        head.assign(static_cast<std::size_t>(n) + 2, -1);
        next.assign(n, -1);
        prev.assign(n, -1);
        count.assign(n, 0);
    }
    void insert(int k, int c) {
        count[k] = c;
        prev[k] = -1;
        next[k] = head[c];
        if (head[c] >= 0) prev[head[c]] = k;
        head[c] = k;
    }
    void remove(int k) {
        const int c = count[k];
        if (prev[k] >= 0)
            next[prev[k]] = next[k];
        else
            head[c] = next[k];
        if (next[k] >= 0) prev[next[k]] = prev[k];
        next[k] = prev[k] = -1;
    }
    void change(int k, int c) {
        remove(k);
        insert(k, c);
    }
};

// Working storage of a factorization, kept between factorizations of one thread. The active part of
// the matrix is held sparse: each active row its entries (column position and current value) and each
// active column the rows that hold an entry in it, both in one pool each where every row or column
// has a stretch of its own with room to grow (a row or column that outgrows its stretch moves to the
// pool's end with twice the room). Nothing of the size of the whole basis squared: besides the pools,
// the work vectors have one entry per row or column.
struct Workspace {
    int m = 0;
    std::vector<int> rowBegin, rowLength, rowRoom;
    std::vector<int> rowCol;
    std::vector<double> rowValue;
    // A column's list may still name rows that were pivoted or lost their entry in it (such names are
    // passed over where the list is read); colCount is the number of its active entries.
    std::vector<int> colBegin, colLength, colRoom, colCount;
    std::vector<int> colRow;
    std::vector<std::uint8_t> rowDone, colDone;
    CountLists rows, cols;
    std::vector<double> pivotValue;  // the pivot row's values by column, where pivotStamp says so
    std::vector<int> pivotStamp;     // step + 1 in the columns of this step's pivot row
    std::vector<int> seenStamp;      // marks the pivot-row columns a row already holds
    int seenMark = 0;
    std::vector<int> eliminated;     // rows of the pivot column, and their entries' positions
    std::vector<int> stepOfCol, fill;
    int stamp = 0;

    void reset(int size) {
        m = size;
        rowBegin.assign(m, 0);
        rowLength.assign(m, 0);
        rowRoom.assign(m, 0);
        colBegin.assign(m, 0);
        colLength.assign(m, 0);
        colCount.assign(m, 0);
        colRoom.assign(m, 0);
        rowCol.clear();
        rowValue.clear();
        colRow.clear();
        rowDone.assign(m, 0);
        colDone.assign(m, 0);
        rows.reset(m);
        cols.reset(m);
        pivotValue.assign(m, 0.0);
        pivotStamp.assign(m, 0);
        seenStamp.assign(m, 0);
        stamp = 0;
        seenMark = 0;
    }
    // Position of column j in row i's stretch, or -1.
    int find(int i, int j) const {
        const int* c = rowCol.data() + rowBegin[i];
        for (int t = 0; t < rowLength[i]; ++t)
            if (c[t] == j) return rowBegin[i] + t;
        return -1;
    }
    // Removes the entry at position at of row i (the row's last entry takes its place).
    void dropRowEntry(int i, int at) {
        const int last = rowBegin[i] + --rowLength[i];
        rowCol[at] = rowCol[last];
        rowValue[at] = rowValue[last];
    }
    // Row i no longer has an entry in column j (its name stays in the list).
    void dropColumnRow(int j, int /*i*/) { --colCount[j]; }
    void appendToRow(int i, int j, double v) {
        if (rowLength[i] == rowRoom[i]) {
            const int room = 2 * rowRoom[i] + 4;
            const int begin = static_cast<int>(rowCol.size());
            rowCol.resize(rowCol.size() + room);
            rowValue.resize(rowValue.size() + room);
            std::copy_n(rowCol.begin() + rowBegin[i], rowLength[i], rowCol.begin() + begin);
            std::copy_n(rowValue.begin() + rowBegin[i], rowLength[i], rowValue.begin() + begin);
            rowBegin[i] = begin;
            rowRoom[i] = room;
        }
        const int at = rowBegin[i] + rowLength[i]++;
        rowCol[at] = j;
        rowValue[at] = v;
    }
    void appendToColumn(int j, int i) {
        if (colLength[j] == colRoom[j]) {
            const int room = 2 * colRoom[j] + 4;
            const int begin = static_cast<int>(colRow.size());
            colRow.resize(colRow.size() + room);
            std::copy_n(colRow.begin() + colBegin[j], colLength[j], colRow.begin() + begin);
            colBegin[j] = begin;
            colRoom[j] = room;
        }
        colRow[colBegin[j] + colLength[j]++] = i;
        ++colCount[j];
    }
};

}  // namespace

LuFactor LuFactor::identity(int m) {
    LuFactor f;
    f.m_ = m;
    f.pivRow_.resize(m);
    f.pivCol_.resize(m);
    for (int i = 0; i < m; ++i) f.pivRow_[i] = f.pivCol_[i] = i;
    f.diag_.assign(m, 1.0);
    f.lStart_.assign(m + 1, 0);
    f.urStart_.assign(m + 1, 0);
    f.ucStart_.assign(m + 1, 0);
    return f;
}

void LuFactor::clear() {
    m_ = 0;
    work_ = 0;
    pivRow_.clear();
    pivCol_.clear();
    diag_.clear();
    lStart_.assign(1, 0);
    lIndex_.clear();
    lValue_.clear();
    lSteps_.clear();
    urStart_.assign(1, 0);
    urIndex_.clear();
    urValue_.clear();
    ucStart_.assign(1, 0);
    ucIndex_.clear();
    ucValue_.clear();
}

bool LuFactor::factorize(const SparseMatrix& A, const std::vector<int>& cols, double dropTolerance,
                         double singularTolerance, SingularParts* parts) {
    clear();
    if (parts) *parts = SingularParts{};
    const int m = static_cast<int>(cols.size());
    if (m != A.rows()) return false;
    thread_local Workspace ws;
    ws.reset(m);
    // Load: the rows' stretches sized by their counts (with room for some fill-in), then the entries.
    std::size_t work = static_cast<std::size_t>(m);
    std::size_t entries = 0;
    for (int c = 0; c < m; ++c) {
        const int col = cols[c];
        if (col < 0 || col >= A.cols()) {
            clear();
            return false;
        }
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) {
            if (A.colValue()[p] == 0.0) continue;
            ++ws.rowRoom[A.colRow()[p]];
            ++ws.colRoom[c];
            ++entries;
        }
    }
    work += entries;
    int rowTotal = 0, colTotal = 0;
    for (int i = 0; i < m; ++i) {
        ws.rowRoom[i] += ws.rowRoom[i] / 2 + 2;
        ws.rowBegin[i] = rowTotal;
        rowTotal += ws.rowRoom[i];
        ws.colRoom[i] += ws.colRoom[i] / 2 + 2;
        ws.colBegin[i] = colTotal;
        colTotal += ws.colRoom[i];
    }
    ws.rowCol.resize(rowTotal);
    ws.rowValue.resize(rowTotal);
    ws.colRow.resize(colTotal);
    for (int c = 0; c < m; ++c) {
        const int col = cols[c];
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) {
            const double v = A.colValue()[p];
            if (v == 0.0) continue;
            const int i = A.colRow()[p];
            const int at = ws.rowBegin[i] + ws.rowLength[i]++;
            ws.rowCol[at] = c;
            ws.rowValue[at] = v;
            ws.colRow[ws.colBegin[c] + ws.colLength[c]++] = i;
        }
        ws.colCount[c] = ws.colLength[c];
    }
    // Listed last to first so that, among equals, the lowest row and column come first.
    for (int i = m - 1; i >= 0; --i) {
        ws.rows.insert(i, ws.rowLength[i]);
        ws.cols.insert(i, ws.colCount[i]);
    }
    pivRow_.reserve(m);
    pivCol_.reserve(m);
    diag_.reserve(m);
    lStart_.reserve(m + 1);
    urStart_.reserve(m + 1);

    // A column found dependent: with `parts` it is set aside (noted, no pivot) and the elimination goes
    // on without it; without, the factorization fails.
    auto setAside = [&](int q) {
        if (!parts) return false;
        parts->positions.push_back(q);
        ws.colDone[q] = 1;
        ws.cols.remove(q);
        for (int t = ws.colBegin[q]; t < ws.colBegin[q] + ws.colLength[q]; ++t) {
            const int i = ws.colRow[t];
            const int at = ws.find(i, q);
            if (at < 0) continue;
            ws.dropRowEntry(i, at);
            ws.rows.change(i, ws.rowLength[i]);
        }
        ws.colLength[q] = ws.colCount[q] = 0;
        return true;
    };

    int done = 0;
    bool singular = false;
    while (done + static_cast<int>(parts ? parts->positions.size() : 0) < m) {
        int p = -1, q = -1;
        // A column singleton: its entry is the column's largest.
        if (ws.cols.head[1] >= 0) {
            q = ws.cols.head[1];
            int at = -1;
            for (int t = ws.colBegin[q]; t < ws.colBegin[q] + ws.colLength[q] && at < 0; ++t) {
                p = ws.colRow[t];
                at = ws.find(p, q);
            }
            if (std::fabs(ws.rowValue[at]) < singularTolerance) {
                if (setAside(q)) continue;
                singular = true;
                break;
            }
        }
        // A row singleton (its entry is its row's largest): no row takes fill-in from it.
        for (int r = ws.rows.head[1]; r >= 0 && q < 0; r = ws.rows.next[r]) {
            if (std::fabs(ws.rowValue[ws.rowBegin[r]]) < singularTolerance) continue;
            p = r;
            q = ws.rowCol[ws.rowBegin[r]];
        }
        if (q < 0) {
            // Columns without an entry are dependent.
            if (ws.cols.head[0] >= 0) {
                if (!parts) {
                    singular = true;
                    break;
                }
                while (ws.cols.head[0] >= 0) setAside(ws.cols.head[0]);
                continue;
            }
            // The entry of least Markowitz count among a few of the shortest columns and rows, of
            // those at least a share (kPivotThreshold) of their row's largest entry.
            long long bestCost = LLONG_MAX;
            double bestAbs = 0.0;
            int examined = 0;
            bool setAny = false;
            auto consider = [&](int i, int j, double a, long long cost) {
                if (cost < bestCost || (cost == bestCost && a > bestAbs)) {
                    bestCost = cost;
                    bestAbs = a;
                    p = i;
                    q = j;
                }
            };
            for (int count = 1; count <= m && (examined < kSearchColumns || q < 0); ++count) {
                for (int c = ws.cols.head[count]; c >= 0 && (examined < kSearchColumns || q < 0);) {
                    const int nextColumn = ws.cols.next[c];
                    double cmax = 0.0;
                    for (int t = ws.colBegin[c]; t < ws.colBegin[c] + ws.colLength[c]; ++t) {
                        const int i = ws.colRow[t];
                        // Row i's entry in column c and its largest, in one walk.
                        double a = 0.0, rmax = 0.0;
                        for (int u = ws.rowBegin[i]; u < ws.rowBegin[i] + ws.rowLength[i]; ++u) {
                            const double v = std::fabs(ws.rowValue[u]);
                            rmax = std::max(rmax, v);
                            if (ws.rowCol[u] == c) a = v;
                        }
                        work += ws.rowLength[i];
                        cmax = std::max(cmax, a);
                        if (a >= singularTolerance && a >= kPivotThreshold * rmax)
                            consider(i, c, a, static_cast<long long>(ws.rowLength[i] - 1) * (count - 1));
                    }
                    if (cmax < singularTolerance) {
                        if (!setAside(c)) {
                            singular = true;
                            break;
                        }
                        setAny = true;
                        c = nextColumn;
                        continue;
                    }
                    ++examined;
                    c = nextColumn;
                }
                if (singular) break;
                if (q >= 0 && bestCost <= static_cast<long long>(count - 1) * (count - 1)) break;
                for (int r = ws.rows.head[count]; r >= 0 && (examined < kSearchColumns || q < 0); r = ws.rows.next[r]) {
                    ++examined;
                    double rmax = 0.0;
                    for (int u = ws.rowBegin[r]; u < ws.rowBegin[r] + ws.rowLength[r]; ++u)
                        rmax = std::max(rmax, std::fabs(ws.rowValue[u]));
                    work += 2 * ws.rowLength[r];
                    for (int u = ws.rowBegin[r]; u < ws.rowBegin[r] + ws.rowLength[r]; ++u) {
                        const double a = std::fabs(ws.rowValue[u]);
                        if (a < singularTolerance || a < kPivotThreshold * rmax) continue;
                        const int j = ws.rowCol[u];
                        consider(r, j, a, static_cast<long long>(count - 1) * (ws.colCount[j] - 1));
                    }
                }
                // No later count can do better than a cost already below its least possible one.
                if (q >= 0 && bestCost <= static_cast<long long>(count - 1) * (count - 1)) break;
            }
            if (singular) break;
            if (q < 0) {
                if (setAny) continue;
                if (parts && ws.cols.head[0] < 0) {
                    // Nothing left to pivot on: the rest is dependent.
                    bool any = false;
                    for (int c = 0; c < m; ++c)
                        if (!ws.colDone[c]) any = setAside(c) || any;
                    if (any) continue;
                }
                singular = true;
                break;
            }
        }

        // Elimination on (p, q).
        const int pt = ws.find(p, q);
        const double pivot = ws.rowValue[pt];
        ws.dropRowEntry(p, pt);
        ++ws.stamp;
        const int step = ws.stamp;
        pivRow_.push_back(p);
        pivCol_.push_back(q);
        diag_.push_back(pivot);
        const std::size_t urBegin = urIndex_.size();
        for (int t = ws.rowBegin[p]; t < ws.rowBegin[p] + ws.rowLength[p]; ++t) {
            const int j = ws.rowCol[t];
            urIndex_.push_back(j);
            urValue_.push_back(ws.rowValue[t]);
            ws.pivotValue[j] = ws.rowValue[t];
            ws.pivotStamp[j] = step;
        }
        urStart_.push_back(static_cast<int>(urIndex_.size()));
        const std::size_t urEnd = urIndex_.size();
        ws.rowDone[p] = 1;
        ws.colDone[q] = 1;
        ws.rows.remove(p);
        ws.cols.remove(q);
        ws.rowLength[p] = 0;
        // The pivot row leaves every column it touches.
        for (std::size_t e = urBegin; e < urEnd; ++e) {
            const int j = urIndex_[e];
            ws.dropColumnRow(j, p);
            ws.cols.change(j, ws.colCount[j]);
        }
        const bool pivotRowEmpty = urEnd == urBegin;
        for (int t = ws.colBegin[q]; t < ws.colBegin[q] + ws.colLength[q]; ++t) {
            const int i = ws.colRow[t];
            if (i == p) continue;
            const int at = ws.find(i, q);
            if (at < 0) continue;
            const double l = ws.rowValue[at] / pivot;
            ws.dropRowEntry(i, at);
            lIndex_.push_back(i);
            lValue_.push_back(l);
            if (pivotRowEmpty) {
                ws.rows.change(i, ws.rowLength[i]);
                continue;
            }
            work += ws.rowLength[i] + (urEnd - urBegin);
            const int seen = ++ws.seenMark;
            // The entries the row already holds in the pivot row's columns.
            for (int u = ws.rowBegin[i]; u < ws.rowBegin[i] + ws.rowLength[i];) {
                const int j = ws.rowCol[u];
                if (ws.pivotStamp[j] != step) {
                    ++u;
                    continue;
                }
                ws.seenStamp[j] = seen;
                const double v = ws.rowValue[u] - l * ws.pivotValue[j];
                if (std::fabs(v) < dropTolerance) {
                    ws.dropRowEntry(i, u);
                    ws.dropColumnRow(j, i);
                    ws.cols.change(j, ws.colCount[j]);
                    continue;
                }
                ws.rowValue[u] = v;
                ++u;
            }
            // Fill-in in the others.
            for (std::size_t e = urBegin; e < urEnd; ++e) {
                const int j = urIndex_[e];
                if (ws.seenStamp[j] == seen) continue;
                const double v = -l * urValue_[e];
                if (std::fabs(v) < dropTolerance) continue;
                ws.appendToRow(i, j, v);
                ws.appendToColumn(j, i);
                ws.cols.change(j, ws.colCount[j]);
            }
            ws.rows.change(i, ws.rowLength[i]);
        }
        ws.colLength[q] = ws.colCount[q] = 0;
        lStart_.push_back(static_cast<int>(lIndex_.size()));
        ++done;
    }
    if (parts && !parts->positions.empty()) {
        for (int i = 0; i < m; ++i)
            if (!ws.rowDone[i]) parts->uncoveredRows.push_back(i);
        singular = true;
    }
    if (singular) {
        clear();
        return false;
    }
    m_ = m;
    work_ = work + urIndex_.size();
    for (int k = 0; k < m; ++k)
        if (lStart_[k + 1] > lStart_[k]) lSteps_.push_back(k);

    // U by columns from U by rows.
    std::vector<int>& stepOfCol = ws.stepOfCol;
    stepOfCol.resize(m);
    for (int k = 0; k < m; ++k) stepOfCol[pivCol_[k]] = k;
    ucStart_.assign(m + 1, 0);
    for (int idx : urIndex_) ++ucStart_[stepOfCol[idx] + 1];
    for (int k = 0; k < m; ++k) ucStart_[k + 1] += ucStart_[k];
    ucIndex_.resize(urIndex_.size());
    ucValue_.resize(urIndex_.size());
    std::vector<int>& fill = ws.fill;
    fill.assign(ucStart_.begin(), ucStart_.end() - 1);
    for (int k = 0; k < m; ++k) {
        for (int e = urStart_[k]; e < urStart_[k + 1]; ++e) {
            const int at = fill[stepOfCol[urIndex_[e]]]++;
            ucIndex_[at] = pivRow_[k];
            ucValue_[at] = urValue_[e];
        }
    }
    return true;
}

// The solves reach the factors through plain pointers taken once: the stores into the vector being
// solved would otherwise make the compiler load the factors' addresses again for every entry.
void LuFactor::ftran(std::vector<double>& x) const {
    const int m = m_;
    double* v = x.data();
    const int* pivRow = pivRow_.data();
    const int* pivCol = pivCol_.data();
    const double* diag = diag_.data();
    const int* lStart = lStart_.data();
    const int* lIndex = lIndex_.data();
    const double* lValue = lValue_.data();
    for (const int k : lSteps_) {
        const double t = v[pivRow[k]];
        if (t == 0.0) continue;
        const int end = lStart[k + 1];
        for (int e = lStart[k]; e < end; ++e) v[lIndex[e]] -= lValue[e] * t;
    }
    scratch_.assign(m, 0.0);
    double* out = scratch_.data();
    const int* ucStart = ucStart_.data();
    const int* ucIndex = ucIndex_.data();
    const double* ucValue = ucValue_.data();
    for (int k = m - 1; k >= 0; --k) {
        double t = v[pivRow[k]];
        if (t == 0.0) continue;
        t /= diag[k];
        out[pivCol[k]] = t;
        const int end = ucStart[k + 1];
        for (int e = ucStart[k]; e < end; ++e) v[ucIndex[e]] -= ucValue[e] * t;
    }
    x.swap(scratch_);
}

void LuFactor::btran(std::vector<double>& y) const {
    const int m = m_;
    double* c = y.data();
    scratch_.assign(m, 0.0);
    double* w = scratch_.data();
    const int* pivRow = pivRow_.data();
    const int* pivCol = pivCol_.data();
    const double* diag = diag_.data();
    const int* urStart = urStart_.data();
    const int* urIndex = urIndex_.data();
    const double* urValue = urValue_.data();
    for (int k = 0; k < m; ++k) {
        double t = c[pivCol[k]];
        if (t == 0.0) continue;
        t /= diag[k];
        w[pivRow[k]] = t;
        const int end = urStart[k + 1];
        for (int e = urStart[k]; e < end; ++e) c[urIndex[e]] -= urValue[e] * t;
    }
    const int* lStart = lStart_.data();
    const int* lIndex = lIndex_.data();
    const double* lValue = lValue_.data();
    const int* lSteps = lSteps_.data();
    for (int n = static_cast<int>(lSteps_.size()) - 1; n >= 0; --n) {
        const int k = lSteps[n];
        double s = 0.0;
        const int end = lStart[k + 1];
        for (int e = lStart[k]; e < end; ++e) s += lValue[e] * w[lIndex[e]];
        if (s != 0.0) w[pivRow[k]] -= s;
    }
    y.swap(scratch_);
}

void LuFactor::btranPair(std::vector<double>& y, std::vector<double>& z) const {
    // Both solves in one walk: each vector gets exactly the operations btran() gives it, in the same
    // order (a vector whose entry is 0 at a step is left alone there, as btran() leaves it).
    const int m = m_;
    double* c = y.data();
    double* d = z.data();
    scratch_.assign(m, 0.0);
    scratch2_.assign(m, 0.0);
    double* w = scratch_.data();
    double* u = scratch2_.data();
    const int* pivRow = pivRow_.data();
    const int* pivCol = pivCol_.data();
    const double* diag = diag_.data();
    const int* urStart = urStart_.data();
    const int* urIndex = urIndex_.data();
    const double* urValue = urValue_.data();
    for (int k = 0; k < m; ++k) {
        double t = c[pivCol[k]];
        double h = d[pivCol[k]];
        const int begin = urStart[k], end = urStart[k + 1];
        if (t != 0.0 && h != 0.0) {
            t /= diag[k];
            h /= diag[k];
            w[pivRow[k]] = t;
            u[pivRow[k]] = h;
            for (int e = begin; e < end; ++e) {
                c[urIndex[e]] -= urValue[e] * t;
                d[urIndex[e]] -= urValue[e] * h;
            }
        } else if (t != 0.0) {
            t /= diag[k];
            w[pivRow[k]] = t;
            for (int e = begin; e < end; ++e) c[urIndex[e]] -= urValue[e] * t;
        } else if (h != 0.0) {
            h /= diag[k];
            u[pivRow[k]] = h;
            for (int e = begin; e < end; ++e) d[urIndex[e]] -= urValue[e] * h;
        }
    }
    const int* lStart = lStart_.data();
    const int* lIndex = lIndex_.data();
    const double* lValue = lValue_.data();
    const int* lSteps = lSteps_.data();
    for (int n = static_cast<int>(lSteps_.size()) - 1; n >= 0; --n) {
        const int k = lSteps[n];
        double s = 0.0, g = 0.0;
        const int end = lStart[k + 1];
        for (int e = lStart[k]; e < end; ++e) {
            s += lValue[e] * w[lIndex[e]];
            g += lValue[e] * u[lIndex[e]];
        }
        if (s != 0.0) w[pivRow[k]] -= s;
        if (g != 0.0) u[pivRow[k]] -= g;
    }
    y.swap(scratch_);
    z.swap(scratch2_);
}

FactoredBasis::FactoredBasis(int m, const KernelSettings& settings)
    : m_(m), eqTol_(settings.equalTolerance), zero_(settings.inverseZero), lu_(LuFactor::identity(m)), etaStart_(1, 0) {}

void FactoredBasis::snap(std::vector<double>& v) const {
    // Without a branch (a select per entry), and with the threshold held in a register.
    const double zero = zero_;
    for (double& x : v) x = std::fabs(x) < zero ? 0.0 : x;
}

void FactoredBasis::applyEtas(std::vector<double>& x) const {
    double* v = x.data();
    const int count = etaCount();
    const int* pivotRow = etaPivotRow_.data();
    const double* pivot = etaPivot_.data();
    const int* start = etaStart_.data();
    const int* index = etaIndex_.data();
    const double* value = etaValue_.data();
    for (int k = 0; k < count; ++k) {
        const int r = pivotRow[k];
        const double t = v[r];
        if (t == 0.0) continue;
        v[r] = pivot[k] * t;
        const int end = start[k + 1];
        for (int e = start[k]; e < end; ++e) v[index[e]] += value[e] * t;
    }
}

void FactoredBasis::applyEtasTransposed(std::vector<double>& y, int first, int count) const {
    double* v = y.data();
    const int* pivotRow = etaPivotRow_.data();
    const double* pivot = etaPivot_.data();
    const int* start = etaStart_.data();
    const int* index = etaIndex_.data();
    const double* value = etaValue_.data();
    for (int k = count - 1; k >= first; --k) {
        const int r = pivotRow[k];
        double s = pivot[k] * v[r];
        const int end = start[k + 1];
        for (int e = start[k]; e < end; ++e) s += value[e] * v[index[e]];
        v[r] = s;
    }
}

void FactoredBasis::applyEtasTransposedPair(std::vector<double>& y, std::vector<double>& z, int count) const {
    double* v = y.data();
    double* x = z.data();
    const int* pivotRow = etaPivotRow_.data();
    const double* pivot = etaPivot_.data();
    const int* start = etaStart_.data();
    const int* index = etaIndex_.data();
    const double* value = etaValue_.data();
    for (int k = count - 1; k >= 0; --k) {
        const int r = pivotRow[k];
        double s = pivot[k] * v[r];
        double g = pivot[k] * x[r];
        const int end = start[k + 1];
        for (int e = start[k]; e < end; ++e) {
            s += value[e] * v[index[e]];
            g += value[e] * x[index[e]];
        }
        v[r] = s;
        x[r] = g;
    }
}

void FactoredBasis::ftran(const SparseMatrix& A, int q, std::vector<double>& d) const {
    d.assign(m_, 0.0);
    for (int k = A.colBegin(q); k < A.colEnd(q); ++k) {
        const double a = A.colValue()[k];
        if (std::fabs(a) >= eqTol_) d[A.colRow()[k]] = a;
    }
    lu_.ftran(d);
    applyEtas(d);
    snap(d);
}

void FactoredBasis::solve(const std::vector<double>& b, std::vector<double>& x) const {
    x.assign(b.begin(), b.end());
    x.resize(m_, 0.0);
    lu_.ftran(x);
    applyEtas(x);
}

bool FactoredBasis::seedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const {
    // Without a branch per entry (a select), the tolerance held in a register.
    pi.resize(m_);
    const double tol = eqTol_;
    const double* c = cb.data();
    double* p = pi.data();
    bool any = false;
    for (int j = 0; j < m_; ++j) {
        const bool kept = std::fabs(c[j]) >= tol;
        p[j] = kept ? c[j] : 0.0;
        any |= kept;
    }
    return any;
}

void FactoredBasis::negatedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const {
    if (!seedMultipliers(cb, pi)) return;
    applyEtasTransposed(pi, 0, etaCount());
    lu_.btran(pi);
    for (double& v : pi) v = -v;
}

void FactoredBasis::updateWithRowAndMultipliers(int r, const std::vector<double>& eta, const std::vector<int>& nonZeros,
                                                std::vector<double>& newRow, const std::vector<double>& cb,
                                                std::vector<double>& pi) {
    // The multipliers belong to the etas before this pivot's: the new row passes the new eta alone,
    // then both go through the older etas and the factors together.
    update(r, eta, nonZeros);
    const int count = etaCount();
    newRow.assign(m_, 0.0);
    newRow[r] = 1.0;
    if (!seedMultipliers(cb, pi)) {
        inverseRow(r, newRow);
        return;
    }
    // The new eta (the last one) on the new row alone.
    applyEtasTransposed(newRow, count - 1, count);
    applyEtasTransposedPair(newRow, pi, count - 1);
    lu_.btranPair(newRow, pi);
    snap(newRow);
    for (double& v : pi) v = -v;
}

void FactoredBasis::inverseRow(int r, std::vector<double>& row) const {
    row.assign(m_, 0.0);
    row[r] = 1.0;
    applyEtasTransposed(row, 0, etaCount());
    lu_.btran(row);
    snap(row);
}

double FactoredBasis::at(int i, int j) const {
    if (cachedRow_ != i) {
        inverseRow(i, rowCache_);
        cachedRow_ = i;
    }
    return rowCache_[j];
}

std::size_t FactoredBasis::pivotWork() const {
    // Each solve walks the factors and the etas and a few vectors of the basis' size.
    return 2 * static_cast<std::size_t>(m_) + lu_.nonZeros() + etaIndex_.size() + etaPivotRow_.size();
}

bool FactoredBasis::updateOutgrown() const {
    const int k = etaCount();
    if (k == 0) return false;
    return lastPivotWork_ * k > factorWork_ + updateWork_;
}

void FactoredBasis::update(int r, const std::vector<double>& eta) {
    if (etaStart_.empty()) etaStart_.push_back(0);  // a default-made basis starts its eta file here
    etaPivotRow_.push_back(r);
    etaPivot_.push_back(eta[r]);
    for (int i = 0; i < m_; ++i) {
        if (i == r || std::fabs(eta[i]) < eqTol_) continue;
        etaIndex_.push_back(i);
        etaValue_.push_back(eta[i]);
    }
    finishUpdate();
}

void FactoredBasis::update(int r, const std::vector<double>& eta, const std::vector<int>& nonZeros) {
    if (etaStart_.empty()) etaStart_.push_back(0);
    etaPivotRow_.push_back(r);
    etaPivot_.push_back(eta[r]);
    for (int i : nonZeros) {
        if (i == r || std::fabs(eta[i]) < eqTol_) continue;
        etaIndex_.push_back(i);
        etaValue_.push_back(eta[i]);
    }
    finishUpdate();
}

void FactoredBasis::finishUpdate() {
    etaStart_.push_back(static_cast<int>(etaIndex_.size()));
    cachedRow_ = -1;
    lastPivotWork_ = kSolvesPerPivot * static_cast<double>(pivotWork());
    updateWork_ += lastPivotWork_;
}

bool FactoredBasis::reinvert(const SparseMatrix& A, const std::vector<int>& basis) {
    // The new factors go into the spare object (whose vectors keep their room from earlier
    // factorizations); on success the two change places.
    if (!spare_.factorize(A, basis, zero_)) return false;
    startFrom(basis);
    return true;
}

bool FactoredBasis::restorePrevious(const std::vector<int>& basis) {
    if (etaCount() > 0 || spareColumns_.empty() || spareColumns_ != basis || spare_.size() != m_) return false;
    startFrom(basis);
    return true;
}

void FactoredBasis::startFrom(const std::vector<int>& basis) {
    std::swap(lu_, spare_);
    spareColumns_.swap(luColumns_);
    luColumns_.assign(basis.begin(), basis.end());
    factorWork_ = kFactorEntryWeight * static_cast<double>(lu_.work());
    updateWork_ = 0.0;
    lastPivotWork_ = 0.0;
    etaPivotRow_.clear();
    etaPivot_.clear();
    etaStart_.assign(1, 0);
    etaIndex_.clear();
    etaValue_.clear();
    cachedRow_ = -1;
}

}  // namespace simplex
