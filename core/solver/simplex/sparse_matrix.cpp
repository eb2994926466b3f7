#include "core/solver/simplex/kernel_types.h"

#include <algorithm>

namespace simplex {

SparseMatrix SparseMatrix::fromDenseRows(const std::vector<std::vector<double>>& rows) {
    SparseMatrix m;
    m.assignDenseRows(rows);
    return m;
}

void SparseMatrix::assignDenseRows(const std::vector<std::vector<double>>& rows) {
    rows_ = static_cast<int>(rows.size());
    cols_ = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    // One walk over the rows copies them into the row-compressed form; the column-compressed form is
    // that one transposed.
    rowStart_.assign(static_cast<std::size_t>(rows_) + 1, 0);
    rowCol_.clear();
    rowValue_.clear();
    std::size_t nonZeros = 0;
    for (int i = 0; i < rows_; ++i) {
        const double* row = rows[static_cast<std::size_t>(i)].data();
        const int width = std::min(cols_, static_cast<int>(rows[static_cast<std::size_t>(i)].size()));
        // Room for the whole row and one slot more: the copy writes every entry and moves on past the
        // non-zeros (the lists grow only by the last row's non-zeros each time).
        rowCol_.resize(nonZeros + static_cast<std::size_t>(width) + 1);
        rowValue_.resize(nonZeros + static_cast<std::size_t>(width) + 1);
        int* col = rowCol_.data() + nonZeros;
        double* value = rowValue_.data() + nonZeros;
        int p = 0;
        for (int j = 0; j < width; ++j) {
            col[p] = j;
            value[p] = row[j];
            p += row[j] != 0.0 ? 1 : 0;
        }
        nonZeros += static_cast<std::size_t>(p);
        rowStart_[static_cast<std::size_t>(i) + 1] = static_cast<int>(nonZeros);
    }
    rowCol_.resize(nonZeros);
    rowValue_.resize(nonZeros);
    buildColumnsFromRows();
}

void SparseMatrix::buildColumnsFromRows() {
    const std::size_t nonZeros = rowCol_.size();
    colStart_.assign(static_cast<std::size_t>(cols_) + 1, 0);
    // Column starts: counted one place ahead, summed, then used as each column's next free slot while
    // the rows are copied in; at the end each holds the start of the column after it, and a shift by
    // one place gives the starts.
    for (const int j : rowCol_) ++colStart_[static_cast<std::size_t>(j) + 1];
    for (int j = 0; j < cols_; ++j) colStart_[static_cast<std::size_t>(j) + 1] += colStart_[static_cast<std::size_t>(j)];
    colRow_.resize(nonZeros);
    colValue_.resize(nonZeros);
    for (int i = 0; i < rows_; ++i) {
        for (int k = rowStart_[static_cast<std::size_t>(i)]; k < rowStart_[static_cast<std::size_t>(i) + 1]; ++k) {
            int& next = colStart_[static_cast<std::size_t>(rowCol_[static_cast<std::size_t>(k)])];
            colRow_[static_cast<std::size_t>(next)] = i;
            colValue_[static_cast<std::size_t>(next)] = rowValue_[static_cast<std::size_t>(k)];
            ++next;
        }
    }
    for (int j = cols_; j > 0; --j) colStart_[static_cast<std::size_t>(j)] = colStart_[static_cast<std::size_t>(j) - 1];
    colStart_[0] = 0;
}

SparseMatrix SparseMatrix::fromEntries(int rows, int cols, std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.col != b.col ? a.col < b.col : a.row < b.row;
    });
    SparseMatrix m;
    m.rows_ = rows;
    m.cols_ = cols;
    m.colStart_.assign(cols + 1, 0);
    for (std::size_t k = 0; k < entries.size();) {
        const Entry e = entries[k];
        double sum = 0.0;
        while (k < entries.size() && entries[k].row == e.row && entries[k].col == e.col) sum += entries[k++].value;
        if (sum == 0.0 || e.row < 0 || e.row >= rows || e.col < 0 || e.col >= cols) continue;
        m.colRow_.push_back(e.row);
        m.colValue_.push_back(sum);
        ++m.colStart_[e.col + 1];
    }
    for (int j = 0; j < cols; ++j) m.colStart_[j + 1] += m.colStart_[j];
    m.buildRows();
    return m;
}

void SparseMatrix::buildRows() {
    rowStart_.assign(rows_ + 1, 0);
    for (int r : colRow_) ++rowStart_[r + 1];
    for (int i = 0; i < rows_; ++i) rowStart_[i + 1] += rowStart_[i];
    rowCol_.resize(colRow_.size());
    rowValue_.resize(colRow_.size());
    std::vector<int> fill(rowStart_.begin(), rowStart_.end() - 1);
    for (int j = 0; j < cols_; ++j) {
        for (int k = colStart_[j]; k < colStart_[j + 1]; ++k) {
            const int r = colRow_[k];
            rowCol_[fill[r]] = j;
            rowValue_[fill[r]] = colValue_[k];
            ++fill[r];
        }
    }
}

void SparseMatrix::scale(const std::vector<double>& rowFactor, const std::vector<double>& colFactor) {
    for (int j = 0; j < cols_; ++j)
        for (int k = colStart_[j]; k < colStart_[j + 1]; ++k) colValue_[k] *= rowFactor[colRow_[k]] * colFactor[j];
    for (int i = 0; i < rows_; ++i)
        for (int k = rowStart_[i]; k < rowStart_[i + 1]; ++k) rowValue_[k] *= rowFactor[i] * colFactor[rowCol_[k]];
}

double SparseMatrix::at(int row, int col) const {
    const auto first = colRow_.begin() + colStart_[col];
    const auto last = colRow_.begin() + colStart_[col + 1];
    const auto it = std::lower_bound(first, last, row);
    return (it != last && *it == row) ? colValue_[it - colRow_.begin()] : 0.0;
}

}  // namespace simplex
