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
// Columns of the smallest count looked at for a pivot when there is no singleton.
constexpr int kSearchColumns = 4;

// Working storage of a factorization, kept between factorizations of one thread. The row and column
// index lists hold the matrix's entries (with their values, which the singleton steps read unchanged)
// and then the fill-in. Once no singleton is left, the rows and columns still active (the bump) get
// slots in a dense array of their own, on which the rest of the elimination runs.
struct Workspace {
    int m = 0;
    int b = 0;
    std::vector<std::vector<int>> rowCols, colRows;
    std::vector<std::vector<double>> rowVals, colVals;
    std::vector<int> rowCount, colCount;
    std::vector<std::uint8_t> rowDone, colDone;
    std::vector<int> rowSlot, colSlot;
    // b x b by slots, all 0 between factorizations: only the slots an entry or a fill-in took are
    // listed in `taken` and cleared afterwards (clearing the whole array cost more than the
    // elimination on large sparse bases).
    std::vector<double> value;
    std::vector<std::uint8_t> present;   // the entry is in the index lists
    std::vector<std::size_t> taken;
    std::vector<int> pivotRowEntries;
    std::vector<int> stepOfCol, fill;
    std::vector<int> colSingles, rowSingles, activeCols;

    void reset(int size) {
        m = size;
        b = 0;
        rowCols.resize(m);
        colRows.resize(m);
        rowVals.resize(m);
        colVals.resize(m);
        for (int i = 0; i < m; ++i) {
            rowCols[i].clear();
            colRows[i].clear();
            rowVals[i].clear();
            colVals[i].clear();
        }
        rowCount.assign(m, 0);
        colCount.assign(m, 0);
        rowDone.assign(m, 0);
        colDone.assign(m, 0);
        colSingles.clear();
        rowSingles.clear();
        activeCols.clear();
    }
    // A b x b array of zeros (the arrays only grow; slots beyond b x b stay 0).
    void openBump(int size) {
        b = size;
        const std::size_t cells = static_cast<std::size_t>(size) * size;
        if (value.size() < cells) {
            value.resize(cells, 0.0);
            present.resize(cells, 0);
        }
        taken.clear();
    }
    void take(std::size_t at) {
        present[at] = 1;
        taken.push_back(at);
    }
    // Back to zeros.
    void closeBump() {
        for (std::size_t at : taken) {
            value[at] = 0.0;
            present[at] = 0;
        }
        taken.clear();
    }
    std::size_t slot(int i, int j) const { return static_cast<std::size_t>(rowSlot[i]) * b + colSlot[j]; }
    double& at(int i, int j) { return value[slot(i, j)]; }
    // Largest active entry of column j, from the original values (before the bump) or the bump.
    double columnMaxOriginal(int j) const {
        double best = 0.0;
        for (std::size_t t = 0; t < colRows[j].size(); ++t)
            if (!rowDone[colRows[j][t]]) best = std::max(best, std::fabs(colVals[j][t]));
        return best;
    }
    // Drops the retired rows from column j's list (in the bump, where the values live in the dense
    // array) and answers its largest active entry.
    double columnMax(int j) {
        double best = 0.0;
        std::vector<int>& list = colRows[j];
        std::size_t kept = 0;
        for (int i : list) {
            if (rowDone[i]) continue;
            list[kept++] = i;
            best = std::max(best, std::fabs(value[slot(i, j)]));
        }
        list.resize(kept);
        return best;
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
    pivRow_.clear();
    pivCol_.clear();
    diag_.clear();
    lStart_.assign(1, 0);
    lIndex_.clear();
    lValue_.clear();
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
    // Whatever way the factorization is left, the bump's array is zeros again.
    struct CloseBump {
        Workspace& ws;
        ~CloseBump() { ws.closeBump(); }
    } closeBump{ws};
    for (int c = 0; c < m; ++c) {
        const int col = cols[c];
        if (col < 0 || col >= A.cols()) {
            clear();
            return false;
        }
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) {
            const int i = A.colRow()[p];
            const double v = A.colValue()[p];
            if (v == 0.0) continue;
            ws.rowCols[i].push_back(c);
            ws.rowVals[i].push_back(v);
            ws.colRows[c].push_back(i);
            ws.colVals[c].push_back(v);
        }
    }
    for (int i = m - 1; i >= 0; --i) {
        ws.rowCount[i] = static_cast<int>(ws.rowCols[i].size());
        ws.colCount[i] = static_cast<int>(ws.colRows[i].size());
        if (ws.colCount[i] == 1) ws.colSingles.push_back(i);
        if (ws.rowCount[i] == 1) ws.rowSingles.push_back(i);
    }
    pivRow_.reserve(m);
    pivCol_.reserve(m);
    diag_.reserve(m);
    lStart_.reserve(m + 1);
    urStart_.reserve(m + 1);

    auto retire = [&](int p, int q) {
        ws.rowDone[p] = 1;
        ws.colDone[q] = 1;
        for (int j : ws.rowCols[p])
            if (!ws.colDone[j] && --ws.colCount[j] == 1) ws.colSingles.push_back(j);
        for (int i : ws.colRows[q])
            if (!ws.rowDone[i] && --ws.rowCount[i] == 1) ws.rowSingles.push_back(i);
    };

    // A column found dependent: with `parts` it is set aside (noted, no pivot) and the elimination goes
    // on without it; without, the factorization fails.
    auto setAside = [&](int q) {
        if (!parts) return false;
        parts->positions.push_back(q);
        ws.colDone[q] = 1;
        for (int i : ws.colRows[q])
            if (!ws.rowDone[i] && --ws.rowCount[i] == 1) ws.rowSingles.push_back(i);
        return true;
    };

    // Singletons first. A column singleton has no other active row and a row singleton no other
    // active column, so their steps change no active entry: they read the original values.
    int k = 0;
    for (; k < m; ++k) {
        int p = -1, q = -1;
        double pivot = 0.0;
        while (q < 0 && !ws.colSingles.empty()) {
            const int c = ws.colSingles.back();
            ws.colSingles.pop_back();
            if (ws.colDone[c] || ws.colCount[c] != 1) continue;
            for (std::size_t t = 0; t < ws.colRows[c].size(); ++t)
                if (!ws.rowDone[ws.colRows[c][t]]) {
                    p = ws.colRows[c][t];
                    pivot = ws.colVals[c][t];
                }
            q = c;
        }
        while (q < 0 && !ws.rowSingles.empty()) {
            const int r = ws.rowSingles.back();
            ws.rowSingles.pop_back();
            if (ws.rowDone[r] || ws.rowCount[r] != 1) continue;
            int j = -1;
            double a = 0.0;
            for (std::size_t t = 0; t < ws.rowCols[r].size(); ++t)
                if (!ws.colDone[ws.rowCols[r][t]]) {
                    j = ws.rowCols[r][t];
                    a = ws.rowVals[r][t];
                }
            if (std::fabs(a) >= singularTolerance && std::fabs(a) >= kPivotThreshold * ws.columnMaxOriginal(j)) {
                p = r;
                q = j;
                pivot = a;
            }
        }
        if (q < 0) break;
        if (std::fabs(pivot) < singularTolerance) {
            if (setAside(q)) continue;
            clear();
            return false;
        }
        pivRow_.push_back(p);
        pivCol_.push_back(q);
        diag_.push_back(pivot);
        for (std::size_t t = 0; t < ws.rowCols[p].size(); ++t) {
            const int j = ws.rowCols[p][t];
            if (ws.colDone[j] || j == q) continue;
            urIndex_.push_back(j);
            urValue_.push_back(ws.rowVals[p][t]);
        }
        urStart_.push_back(static_cast<int>(urIndex_.size()));
        for (std::size_t t = 0; t < ws.colRows[q].size(); ++t) {
            const int i = ws.colRows[q][t];
            if (ws.rowDone[i] || i == p) continue;
            lIndex_.push_back(i);
            lValue_.push_back(ws.colVals[q][t] / pivot);
        }
        lStart_.push_back(static_cast<int>(lIndex_.size()));
        retire(p, q);
    }

    // The bump: the active rows and columns get slots in a dense array.
    ws.rowSlot.assign(m, -1);
    ws.colSlot.assign(m, -1);
    int rows = 0, colsLeft = 0;
    for (int i = 0; i < m; ++i) {
        if (!ws.rowDone[i]) ws.rowSlot[i] = rows++;
        if (!ws.colDone[i]) {
            ws.colSlot[i] = colsLeft++;
            ws.activeCols.push_back(i);
        }
    }
    ws.openBump(rows);
    for (int c : ws.activeCols)
        for (std::size_t t = 0; t < ws.colRows[c].size(); ++t) {
            const int i = ws.colRows[c][t];
            if (ws.rowDone[i]) continue;
            ws.at(i, c) = ws.colVals[c][t];
            ws.take(ws.slot(i, c));
        }

    bool singular = false;
    for (; k < m && !singular; ++k) {
        // Pivot choice: a column singleton, else a row singleton whose entry passes the threshold,
        // else the entry of least Markowitz count among a few shortest columns.
        int p = -1, q = -1;
        while (!ws.colSingles.empty() && q < 0) {
            const int c = ws.colSingles.back();
            ws.colSingles.pop_back();
            if (!ws.colDone[c] && ws.colCount[c] == 1) q = c;
        }
        if (q >= 0) {
            for (int i : ws.colRows[q])
                if (!ws.rowDone[i]) p = i;
            if (std::fabs(ws.at(p, q)) < singularTolerance) {
                if (setAside(q)) {
                    --k;
                    continue;
                }
                singular = true;
                break;
            }
        }
        while (p < 0 && !ws.rowSingles.empty()) {
            const int r = ws.rowSingles.back();
            ws.rowSingles.pop_back();
            if (ws.rowDone[r] || ws.rowCount[r] != 1) continue;
            int j = -1;
            for (int c : ws.rowCols[r])
                if (!ws.colDone[c]) j = c;
            const double a = std::fabs(ws.at(r, j));
            if (a >= singularTolerance && a >= kPivotThreshold * ws.columnMax(j)) {
                p = r;
                q = j;
            }
        }
        if (p < 0) {
            int cmin = INT_MAX;
            std::size_t kept = 0;
            for (int c : ws.activeCols) {
                if (ws.colDone[c]) continue;
                ws.activeCols[kept++] = c;
                cmin = std::min(cmin, ws.colCount[c]);
            }
            ws.activeCols.resize(kept);
            if (cmin == INT_MAX) break;  // every column is done (some set aside)
            if (cmin == 0) {
                if (parts) {
                    for (int c : ws.activeCols)
                        if (ws.colCount[c] == 0) setAside(c);
                    --k;
                    continue;
                }
                singular = true;
                break;
            }
            long long bestCost = LLONG_MAX;
            double bestAbs = 0.0;
            int examined = 0;
            for (std::size_t t = 0; t < ws.activeCols.size() && examined < kSearchColumns; ++t) {
                const int c = ws.activeCols[t];
                if (ws.colCount[c] != cmin) continue;
                ++examined;
                const double cmax = ws.columnMax(c);
                if (cmax < singularTolerance) {
                    if (setAside(c)) continue;
                    singular = true;
                    break;
                }
                for (int i : ws.colRows[c]) {
                    const double a = std::fabs(ws.at(i, c));
                    if (a < kPivotThreshold * cmax) continue;
                    const long long cost = static_cast<long long>(ws.rowCount[i] - 1) * (cmin - 1);
                    if (cost < bestCost || (cost == bestCost && a > bestAbs)) {
                        bestCost = cost;
                        bestAbs = a;
                        p = i;
                        q = c;
                    }
                }
            }
            if (singular) break;
            if (p < 0) {
                if (parts) {
                    --k;
                    continue;
                }
                singular = true;
                break;
            }
        }

        // Elimination on (p, q).
        const double pivot = ws.at(p, q);
        pivRow_.push_back(p);
        pivCol_.push_back(q);
        diag_.push_back(pivot);
        std::vector<int>& urow = ws.pivotRowEntries;
        urow.clear();
        for (int j : ws.rowCols[p]) {
            if (ws.colDone[j] || j == q) continue;
            const double u = ws.at(p, j);
            if (u == 0.0) continue;
            urow.push_back(j);
            urIndex_.push_back(j);
            urValue_.push_back(u);
        }
        urStart_.push_back(static_cast<int>(urIndex_.size()));
        const std::size_t urBegin = urValue_.size() - urow.size();
        for (std::size_t t = 0; t < ws.colRows[q].size(); ++t) {
            const int i = ws.colRows[q][t];
            if (ws.rowDone[i] || i == p) continue;
            const double a = ws.at(i, q);
            if (a == 0.0) continue;
            const double l = a / pivot;
            lIndex_.push_back(i);
            lValue_.push_back(l);
            for (std::size_t u = 0; u < urow.size(); ++u) {
                const int j = urow[u];
                const std::size_t at = ws.slot(i, j);
                if (!ws.present[at]) {
                    ws.take(at);
                    ws.rowCols[i].push_back(j);
                    ws.colRows[j].push_back(i);
                    ++ws.rowCount[i];
                    ++ws.colCount[j];
                }
                const double v = ws.value[at] - l * urValue_[urBegin + u];
                ws.value[at] = std::fabs(v) < dropTolerance ? 0.0 : v;
            }
        }
        lStart_.push_back(static_cast<int>(lIndex_.size()));
        retire(p, q);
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

void LuFactor::ftran(std::vector<double>& x) const {
    const int m = m_;
    double* v = x.data();
    for (int k = 0; k < m; ++k) {
        const double t = v[pivRow_[k]];
        if (t == 0.0) continue;
        for (int e = lStart_[k]; e < lStart_[k + 1]; ++e) v[lIndex_[e]] -= lValue_[e] * t;
    }
    work_.assign(m, 0.0);
    double* out = work_.data();
    for (int k = m - 1; k >= 0; --k) {
        double t = v[pivRow_[k]];
        if (t == 0.0) continue;
        t /= diag_[k];
        out[pivCol_[k]] = t;
        for (int e = ucStart_[k]; e < ucStart_[k + 1]; ++e) v[ucIndex_[e]] -= ucValue_[e] * t;
    }
    x.swap(work_);
}

void LuFactor::btran(std::vector<double>& y) const {
    const int m = m_;
    double* c = y.data();
    work_.assign(m, 0.0);
    double* w = work_.data();
    for (int k = 0; k < m; ++k) {
        double t = c[pivCol_[k]];
        if (t == 0.0) continue;
        t /= diag_[k];
        w[pivRow_[k]] = t;
        for (int e = urStart_[k]; e < urStart_[k + 1]; ++e) c[urIndex_[e]] -= urValue_[e] * t;
    }
    for (int k = m - 1; k >= 0; --k) {
        double s = 0.0;
        for (int e = lStart_[k]; e < lStart_[k + 1]; ++e) s += lValue_[e] * w[lIndex_[e]];
        if (s != 0.0) w[pivRow_[k]] -= s;
    }
    y.swap(work_);
}

FactoredBasis::FactoredBasis(int m, const KernelSettings& settings)
    : m_(m), eqTol_(settings.equalTolerance), zero_(settings.inverseZero), lu_(LuFactor::identity(m)), etaStart_(1, 0) {}

void FactoredBasis::snap(std::vector<double>& v) const {
    for (double& x : v)
        if (std::fabs(x) < zero_) x = 0.0;
}

void FactoredBasis::applyEtas(std::vector<double>& x) const {
    double* v = x.data();
    const int count = etaCount();
    for (int k = 0; k < count; ++k) {
        const int r = etaPivotRow_[k];
        const double t = v[r];
        if (t == 0.0) continue;
        v[r] = etaPivot_[k] * t;
        for (int e = etaStart_[k]; e < etaStart_[k + 1]; ++e) v[etaIndex_[e]] += etaValue_[e] * t;
    }
}

void FactoredBasis::applyEtasTransposed(std::vector<double>& y) const {
    double* v = y.data();
    for (int k = etaCount() - 1; k >= 0; --k) {
        const int r = etaPivotRow_[k];
        double s = etaPivot_[k] * v[r];
        for (int e = etaStart_[k]; e < etaStart_[k + 1]; ++e) s += etaValue_[e] * v[etaIndex_[e]];
        v[r] = s;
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

void FactoredBasis::negatedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const {
    pi.assign(m_, 0.0);
    bool any = false;
    for (int j = 0; j < m_; ++j)
        if (std::fabs(cb[j]) >= eqTol_) {
            pi[j] = cb[j];
            any = true;
        }
    if (!any) return;
    applyEtasTransposed(pi);
    lu_.btran(pi);
    for (double& v : pi) v = -v;
}

void FactoredBasis::inverseRow(int r, std::vector<double>& row) const {
    row.assign(m_, 0.0);
    row[r] = 1.0;
    applyEtasTransposed(row);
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

void FactoredBasis::update(int r, const std::vector<double>& eta) {
    if (etaStart_.empty()) etaStart_.push_back(0);  // a default-made basis starts its eta file here
    etaPivotRow_.push_back(r);
    etaPivot_.push_back(eta[r]);
    for (int i = 0; i < m_; ++i) {
        if (i == r || std::fabs(eta[i]) < eqTol_) continue;
        etaIndex_.push_back(i);
        etaValue_.push_back(eta[i]);
    }
    etaStart_.push_back(static_cast<int>(etaIndex_.size()));
    cachedRow_ = -1;
}

bool FactoredBasis::reinvert(const SparseMatrix& A, const std::vector<int>& basis) {
    // The new factors go into the spare object (whose vectors keep their room from earlier
    // factorizations); on success the two change places.
    if (!spare_.factorize(A, basis, zero_)) return false;
    std::swap(lu_, spare_);
    etaPivotRow_.clear();
    etaPivot_.clear();
    etaStart_.assign(1, 0);
    etaIndex_.clear();
    etaValue_.clear();
    cachedRow_ = -1;
    return true;
}

}  // namespace simplex
