#pragma once
// The macro-nutrient link of one feedstuff, free of any window: when the content of the feedstuff's
// macro nutrient goes from an old to a new value, the contents of the nutrients linked to it follow in
// the same proportion, value / old x new.
//
// The problem's matrix window links cells down one feedstuff column (one per nutrient row), the
// reference-matrix editor fields along one feedstuff row; each hands the linked cells over with a key of
// its own (a record number, a field position). The two differ only in what an empty linked cell does.
#include <QList>
#include <QString>

#include <optional>

namespace macrolink {

// What an empty (all blank) linked cell does: it reads as 0 and is written as 0.0000 (the problem
// matrix, where an empty cell counts as 0), or it stays empty and is not written (the reference matrix,
// where an empty cell means "no value").
enum class EmptyCell { ScaledAsZero, Kept };

// A computed cell: the value rounded to 4 decimals, halves away from zero (MROUND), right-aligned in 11
// characters. None when it does not fit 11 characters or is not finite.
std::optional<QString> linkedCellText(double value);

// One linked cell: the caller's key for it and its text.
struct LinkedCell {
    int key = 0;
    QString text;
    bool operator==(const LinkedCell&) const = default;
};

struct ScaledCells {
    QList<LinkedCell> cells;  // the cells to write, in the order given
    int tooWide = -1;         // position (0-based, in the list given) of the first cell whose value does
                              // not fit; then `cells` is empty, so nothing is written
    bool fits() const { return tooWide < 0; }
};

// The linked cells scaled by newMacro / oldMacro; an old macro of 0 makes every scaled value 0. Texts are
// read as the number they begin with (numberTextValue).
ScaledCells scaleLinkedCells(const QList<LinkedCell>& linked, double oldMacro, double newMacro, EmptyCell empty);

}  // namespace macrolink
