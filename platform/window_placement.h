#pragma once
// Placing a window inside its owner by a placement mode, the screen size, and the file named on the
// command line; a shown window's own placements held until the window system shows it.
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// The origin (lower-left corner of the window, measured from the lower-left corner of the owner's
// canvas, y upward) of a window of size `window` placed in a canvas of size `canvas`:
//   mode 1 top left, 2 top right, 3 centre, 4 bottom right, 5 bottom left, anything else centred
//   across and high (one seventh of the free height above the window).
// Offsets move the window from its corner toward the middle by at most the free space, whatever their
// sign; in the default placement dx shifts right and only a negative dy moves the window (down).
// A missing offset counts as 0. Mode 3 ignores offsets.
QPoint placementOrigin(QSize canvas, QSize window, std::optional<int> mode, std::optional<int> dx,
                       std::optional<int> dy);

// The same origin as a top-left position in the canvas (y downward).
QPoint placementTopLeft(QSize canvas, QSize window, std::optional<int> mode, std::optional<int> dx,
                        std::optional<int> dy);

// Between a window's showing and its first exposure a window manager takes the window over (it frames
// it and places it). A move or resize asked of the window meanwhile races with that placement: under
// Openbox the first file dialog of a session, grown to its texts at once, landed at the screen's top
// left corner with its title bar above the screen. A window's placement after it is shown therefore
// goes through placeWhenExposed.
//
// Whether the top-level window of `widget` is shown and not yet exposed.
bool awaitsExposure(const QWidget& widget);
// Runs `place` (a move or resize of the top-level window of `widget`) at once when the window is not
// shown or already exposed, else once, from the event loop, after its first exposure. A placement
// left waiting when the window is deleted never runs.
void placeWhenExposed(QWidget& widget, std::function<void()> place);

}  // namespace platform

// Moves `window` (size unchanged) inside its owner: the parent widget's contents for a child widget,
// the parent window for a top-level window that has one, else the screen. Returns the window's new
// origin in the lower-left convention of platform::placementOrigin.
QPoint QZMOVEWINDOW(QWidget* window, std::optional<int> mode = std::nullopt, std::optional<int> dx = std::nullopt,
                    std::optional<int> dy = std::nullopt);

// The size of the primary screen (empty without a screen).
QSize FULLWINSIZE();

// The file named on the command line: the first argument after the program, with double quotes
// removed and blanks around it dropped; "" when there is none.
QString GETCOMANDLINEFILE(const QStringList& arguments);
