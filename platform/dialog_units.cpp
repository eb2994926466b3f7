#include "platform/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// Multiplies and divides with rounding to the nearest whole number (halves away from zero).
int mulDiv(int value, int multiplier, int divisor) {
    const long long p = static_cast<long long>(value) * multiplier;
    const long long half = divisor / 2;
    return static_cast<int>(p >= 0 ? (p + half) / divisor : -((-p + half) / divisor));
}

}  // namespace

DialogUnits::DialogUnits() : DialogUnits(QApplication::font()) {}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX_ = std::max(1, (width / 26 + 1) / 2);
    baseY_ = std::max(1, fm.height());
}

int DialogUnits::x(int units) const { return mulDiv(units, baseX_, 4); }
int DialogUnits::y(int units) const { return mulDiv(units, baseY_, 8); }

void widenToText(QWidget* control) {
    if (!control) return;
    const int needs = control->sizeHint().width();
    if (needs > control->width()) control->resize(needs, control->height());
}

int missingTextRoom(const QLineEdit& field) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    const QMargins margins = field.textMargins();
    // Qt's line edit keeps 2 pixels on either side of its text and room for the cursor behind it.
    const int room = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field).width() - margins.left() -
                     margins.right() - 2 * 2;
    const int cursor = field.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &field);
    const int needs = field.fontMetrics().horizontalAdvance(field.displayText()) + 1 + cursor;
    return std::max(0, needs - room);
}

void showFromStart(QLineEdit* field) {
    if (!field) return;
    // A text selected whole (a dialog's first field as it shows) stays selected, with the cursor at its start.
    const int length = int(field->text().size());
    if (length > 0 && field->selectionStart() == 0 && field->selectedText().size() == length)
        field->setSelection(length, -length);
    else
        field->setCursorPosition(0);
}

}  // namespace platform
