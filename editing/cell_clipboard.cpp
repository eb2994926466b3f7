/*
 * Creates the shared clipboard on the first call and returns that same object afterwards.
 */
#include "editing/cell_clipboard.h"

CellClipboard& cellClipboard() {
    static CellClipboard clipboard;
    return clipboard;
}
