#include "platform/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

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

}  // namespace platform
