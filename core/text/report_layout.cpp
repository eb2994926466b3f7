#include "core/text/report_layout.h"

#include <algorithm>

#include "core/text/number_text.h"

namespace reporttext {

QString B(int n) { return QString(std::max(n, 0), QLatin1Char(' ')); }

QString D(int n) { return QString(std::max(n, 0), QLatin1Char('-')); }

QString L(const QString& text, int n) { return text.size() >= n ? text.left(n) : text + B(n - text.size()); }

QString R(const QString& text, int n) { return text.size() >= n ? text : B(n - text.size()) + text; }

QString C(const QString& text, int n) {
    if (text.size() >= n) return text.left(n);
    const int free = n - static_cast<int>(text.size());
    return B(free / 2) + text + B(free - free / 2);
}

QString F(double value, int width, int decimals, bool roundFirst) {
    return numberField(value, width, decimals, roundFirst);
}

QString line(const QString& fields) { return L(fields, 100) + QStringLiteral("\r\n"); }

QString centred(const QString& text) { return C(text, 100) + QStringLiteral("\r\n"); }

QString emptyLine() { return B(100) + QStringLiteral("\r\n"); }

QString trimRight(const QString& text) {
    int n = static_cast<int>(text.size());
    while (n > 0 && text[n - 1].isSpace()) --n;
    return text.left(n);
}

}  // namespace reporttext
