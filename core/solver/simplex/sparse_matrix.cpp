#include "core/solver/simplex/kernel_types.h"

#include <algorithm>

namespace simplex {

SparseMatrix SparseMatrix::fromDenseRows(const std::vector<std::vector<double>>& rows) {
    SparseMatrix m;
    m.rows_ = static_cast<int>(rows.size());
    m.cols_ = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    // The rows are walked twice: once to count their non-zeros, once to copy them into the
    // row-compressed form; the column-compressed form is that one transposed.
    m.colStart_.assign(static_cast<std::size_t>(m.cols_) + 1, 0);
    m.rowStart_.assign(static_cast<std::size_t>(m.rows_) + 1, 0);
    for (int i = 0; i < m.rows_; ++i) {
        const double* row = rows[static_cast<std::size_t>(i)].data();
        const int width = std::min(m.cols_, static_cast<int>(rows[static_cast<std::size_t>(i)].size()));
        int count = 0;
        for (int j = 0; j < width; ++j) count += row[j] != 0.0 ? 1 : 0;
        m.rowStart_[static_cast<std::size_t>(i) + 1] = m.rowStart_[static_cast<std::size_t>(i)] + count;
    }
    const std::size_t nonZeros = static_cast<std::size_t>(m.rowStart_.back());
    // One slot more than the non-zeros: the copy writes every entry and moves on past the non-zeros.
    m.rowCol_.resize(nonZeros + 1);
    m.rowValue_.resize(nonZeros + 1);
    for (int i = 0; i < m.rows_; ++i) {
        const double* row = rows[static_cast<std::size_t>(i)].data();
        const int width = std::min(m.cols_, static_cast<int>(rows[static_cast<std::size_t>(i)].size()));
        int* col = m.rowCol_.data() + m.rowStart_[static_cast<std::size_t>(i)];
        double* value = m.rowValue_.data() + m.rowStart_[static_cast<std::size_t>(i)];
        int p = 0;
        for (int j = 0; j < width; ++j) {
            col[p] = j;
            value[p] = row[j];
            p += row[j] != 0.0 ? 1 : 0;
        }
    }
    m.rowCol_.resize(nonZeros);
    m.rowValue_.resize(nonZeros);
    for (const int j : m.rowCol_) ++m.colStart_[static_cast<std::size_t>(j) + 1];
    for (int j = 0; j < m.cols_; ++j) m.colStart_[static_cast<std::size_t>(j) + 1] += m.colStart_[static_cast<std::size_t>(j)];
    m.colRow_.resize(nonZeros);
    m.colValue_.resize(nonZeros);
    std::vector<int> fill(m.colStart_.begin(), m.colStart_.end() - 1);
    for (int i = 0; i < m.rows_; ++i) {
        for (int k = m.rowStart_[static_cast<std::size_t>(i)]; k < m.rowStart_[static_cast<std::size_t>(i) + 1]; ++k) {
            const int j = m.rowCol_[static_cast<std::size_t>(k)];
            m.colRow_[static_cast<std::size_t>(fill[static_cast<std::size_t>(j)])] = i;
            m.colValue_[static_cast<std::size_t>(fill[static_cast<std::size_t>(j)])] = m.rowValue_[static_cast<std::size_t>(k)];
            ++fill[static_cast<std::size_t>(j)];
        }
    }
    return m;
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
