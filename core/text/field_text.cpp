/*
 * Pads texts to field widths, drawing small blank texts from one shared table, and tells whether a
 * text holds only white space.
 */
#include "core/text/field_text.h"

#include <algorithm>
#include <array>

QString fittedToWidth(const QString& text, int width) {
    // The final true makes leftJustified cut: "ABCDE" at width 3 becomes "ABC", where
    // paddedToWidth keeps all five letters.
    return text.isEmpty() ? blankText(width) : text.leftJustified(width, QLatin1Char(' '), true);
}

QString paddedToWidth(const QString& text, int width) {
    if (text.isEmpty()) return blankText(width);
    return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

QString blankText(int width) {
    constexpr int kShared = 64;
    // The bounds keep the index within 0 to 63; other widths build their own text. The table is
    // filled once, on the first call that gets here.
    if (width >= 0 && width < kShared) {
        static const std::array<QString, kShared> blanks = [] {
            std::array<QString, kShared> texts;
            for (int w = 0; w < kShared; ++w) texts[w] = QString(w, QLatin1Char(' '));
            return texts;
        }();
        return blanks[width];
    }
    return QString(width, QLatin1Char(' '));
}

bool isBlankText(QStringView text) {
    // What trimming would empty, read from the front where a text starts.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}
