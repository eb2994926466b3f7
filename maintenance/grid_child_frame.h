#pragma once
// What the grid editors that live as the shell's only child share: the frame they are shown in and the
// tooltips of their column captions.
#include <QString>
#include <functional>

class QCloseEvent;
class QWidget;
namespace platform {
class DataGrid;
}

namespace maintenance {

// A hover over a column caption of the grid (the frozen ones included) shows text(column), the grid
// column counted from 1; nothing when the text is empty.
void installHeaderToolTips(platform::DataGrid* grid, std::function<QString(int column)> text);

// The frame of a grid editor in the shell: when the window is first shown inside a sub-window of the
// shell, the sub-window loses its border and is maximised in the shell. Answers whether it was framed
// now (false when the window stands alone or was framed before).
bool frameAsShellChild(QWidget* window);

// Closes a grid editor: its frame in the shell (the window's closing check runs), or the window itself
// when it stands alone.
void closeShellChild(QWidget* window);

// The close event of a grid editor in the shell: accepted at once while the window is closing or when
// it never opened; otherwise only when its closing check allows it, and then the grid's server closes
// and the owning shell forgets the window.
void acceptShellChildClose(QWidget* window, QCloseEvent* event, bool* closing, bool ready,
                           const std::function<bool()>& check, platform::DataGrid* grid, QWidget* owner);

// Shows the help display of the shell that owns a grid editor at the keyword; nothing without a shell.
void showShellHelp(QWidget* owner, const QString& keyword);

}  // namespace maintenance
