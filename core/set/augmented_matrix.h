#pragma once
// The matrix of the augmented problem (AMBMATRIS): the formulas' matrices on the diagonal of one
// block-diagonal matrix, every cell outside the blocks reading "0.0000". It is held block by block:
// each formula's cells as the formula holds them (shared with its object, not copied), so a set of
// many formulas takes the room of its formulas' own cells, not of rows x columns texts across the set.
// Reading it gives what the dense array would: its rows written out, or one cell at a time.
//
// A block has a number of columns of its own (the formula's feedstuffs) and its rows; a row shorter
// than its block reads empty cells (the formula's empty cells) up to the block's width, and cells of a
// row beyond that width are not part of the matrix.
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace multimix {

class AugmentedMatrix {
public:
    // One formula's block: its first row and column in the whole matrix and its rows of cells.
    struct Block {
        int firstRow = 0;
        int firstColumn = 0;
        int columns = 0;
        QList<QStringList> rows;
        bool operator==(const Block&) const = default;
    };

    AugmentedMatrix() = default;
    // One block holding every row (the width of the first row).
    AugmentedMatrix(const QList<QStringList>& rows);
    AugmentedMatrix(std::initializer_list<QStringList> rows) : AugmentedMatrix(QList<QStringList>(rows)) {}

    static QString outsideBlockCell() { return QStringLiteral("0.0000"); }

    // Appends a formula's block below and right of the blocks before it, `columns` wide.
    void appendBlock(const QList<QStringList>& rows, int columns);

    int size() const { return rows_; }  // rows
    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    bool isEmpty() const { return rows_ == 0; }

    // The text of one cell ("0.0000" outside the blocks, empty outside the matrix).
    QString cell(int row, int column) const;
    // A row written out over every column.
    QStringList row(int r) const;
    QStringList operator[](int r) const { return row(r); }
    QStringList first() const { return row(0); }
    // Every row written out.
    QList<QStringList> toList() const;

    // The block that holds row r, or null.
    const Block* blockOfRow(int r) const;
    const std::vector<Block>& blocks() const { return blocks_; }

    // Removes a row (the rows below move up) or a column (from every row; the columns after it move left).
    void removeAt(int row);
    void removeColumn(int column);
    void clear();

    bool operator==(const AugmentedMatrix& other) const;
    bool operator==(const QList<QStringList>& dense) const { return toList() == dense; }

private:
    void renumber();
    int blockIndexOfRow(int r) const;

    std::vector<Block> blocks_;
    int rows_ = 0;
    int columns_ = 0;
};

}  // namespace multimix
