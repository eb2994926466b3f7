#pragma once
// The editing windows by class name, for the programs that hold them: "BYM_GIR_WIN" (feedstuffs),
// "BBM_GIR_WIN" (nutrients), "BAMAT_GIR_WIN" (matrix), "SPLIT_SCREEN_WIND" (the working window).
// The window is created unshown over the host; nullptr for a class this library does not (yet) have.
#include <QString>

class EditingHost;
class QWidget;

QWidget* createEditingWindow(EditingHost& host, const QString& className, QWidget* parent = nullptr);
