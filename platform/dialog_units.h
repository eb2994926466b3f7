#pragma once
// Dialog-unit geometry: windows and dialogs are laid out in dialog units of their font (a quarter of
// the average character width across, an eighth of the character height down), so that they keep
// their proportions whatever font and screen the desktop has.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QLineEdit;
class QWidget;

namespace platform {

class DialogUnits {
public:
    // Units of the given font; the default is the application's dialog font.
    DialogUnits();
    explicit DialogUnits(const QFont& font);

    int baseX() const { return baseX_; }  // average character width in pixels
    int baseY() const { return baseY_; }  // character height in pixels
    int x(int units) const;               // horizontal units to pixels, rounded to the nearest
    int y(int units) const;               // vertical units to pixels, rounded to the nearest
    QPoint point(int ux, int uy) const { return {x(ux), y(uy)}; }
    QSize size(int uw, int uh) const { return {x(uw), y(uh)}; }
    QRect rect(int ux, int uy, int uw, int uh) const { return {point(ux, uy), size(uw, uh)}; }

private:
    int baseX_ = 1;
    int baseY_ = 1;
};

// A fixed text or button placed in dialog units made as wide as its text needs, when that is more than
// its place gives: it grows to the right, into the room the dialog leaves before the next control.
void widenToText(QWidget* control);

// The pixels a line edit lacks to show its whole text (as it shows it: a password's dots) between its
// frame and margins; 0 when it shows it whole.
int missingTextRoom(const QLineEdit& field);
// A line edit whose text is wider than its room shows its text from its first character (a text put in
// a field, or selected whole as a dialog shows, scrolls to its end, cutting the first character at the
// left edge wherever it falls); a whole selection stays.
void showFromStart(QLineEdit* field);

}  // namespace platform
