#pragma once
// The values of the matrix cells, parsed once and kept beside the texts (ProblemModel::matrixValues).
//
// Every value remembers the text it was read from, and a look-up compares the row and the cell it is
// given with those texts before it answers: a row that is still the same list (shared, not edited)
// answers at once, a cell whose text is another (any edit, whatever window or service made it) is read
// again. So the values cannot go stale, and nothing that edits the matrix has to tell the cache.
#include <QString>
#include <QStringList>
#include <QByteArrayView>
#include <algorithm>
#include <optional>
#include <vector>

class MatrixValueCache {
public:
    // The values of the cells of matrix row `row`, read as numberTextValue reads them (a blank cell
    // is 0): one per cell of `cells`. The answer stays valid until the next call for the same row.
    const std::vector<double>& rowValues(int row, const QStringList& cells);
    // Takes values already read for the cells of a row (the problem reader reads each cell once).
    void remember(int row, const QStringList& cells, std::vector<double> values);
    // The value of one cell as the look-ups read it: a blank cell is 0, else numberTextValue.
    static double valueOf(const QString& text);
    static double valueOf(QLatin1StringView text);
    // For the bytes of a cell that is a plain number text (isPlainNumberText): its value as valueOf
    // reads it, in one pass over the bytes; nullopt for any other text (read by valueOf then).
    static std::optional<double> plainValueOf(QByteArrayView bytes);
    // Forgets every value (a new problem); the room of the rows stays.
    void clear() {
        rows_.clear();
        cellsRead_ = 0;
    }
    // Room for the values of so many rows, made at once.
    void reserve(int rows) { rows_.reserve(static_cast<std::size_t>(std::max(rows, 0))); }

    // How many cells were read from their text since the cache was made or cleared (for tests).
    long long cellsRead() const { return cellsRead_; }

private:
    struct Row {
        QStringList texts;
        std::vector<double> values;
    };
    std::vector<Row> rows_;
    long long cellsRead_ = 0;
};
