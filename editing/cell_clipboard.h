#pragma once
// The one-cell clipboard of the editing grids (both programs' feedstuff, nutrient, matrix and
// all-formulas grids): Ctrl+K/Ctrl+C put a cell's text here, Ctrl+V reads it back as if typed; a
// window's closing empties it. Blank means empty. One per program, owned by the editing layer.
#include <QString>

struct CellClipboard {
    QString UCELLCLIP;
};

CellClipboard& cellClipboard();
