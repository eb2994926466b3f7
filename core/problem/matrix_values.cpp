/*
 * Turns matrix cell texts into doubles and keeps them per row, so that a repeated request converts
 * only cells whose text has changed. rowValues compares the incoming cells with the texts stored
 * beside the values, while remember stores values the caller already has. Both rely on a stored
 * row's texts and values belonging together, index by index.
 */
#include "core/problem/matrix_values.h"

#include "core/text/number_text.h"
#include "platform/locale_text.h"

double MatrixValueCache::valueOf(const QString& text) {
    // Blank cells are the most common ones: no value, 0.
    for (const QChar c : text)
        if (c != QLatin1Char(' ')) return numberTextValue(text);
    return 0.0;
}

double MatrixValueCache::valueOf(QLatin1StringView text) {
    for (const char c : text)
        if (c != ' ') return numberTextValue(text);
    return 0.0;
}

std::optional<double> MatrixValueCache::plainValueOf(QByteArrayView bytes) {
    // Blanks, a sign, digits with at most one point, blanks: the digits and the point are the number
    // numberTextValue reads, converted by the same conversion.
    const char* text = bytes.data();
    qsizetype from = 0, to = bytes.size();
    while (from < to && text[from] == ' ') ++from;
    while (to > from && text[to - 1] == ' ') --to;
    if (from == to) return 0.0;  // a blank cell
    const bool negative = text[from] == '-';
    if (negative || text[from] == '+') ++from;
    constexpr qsizetype kLongest = 64;  // longer numbers take the general road
    if (to - from > kLongest) return std::nullopt;
    int digits = 0, points = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char c = text[i];
        // A second sign, an inner blank, a comma or an exponent ends here; nullopt leaves the text
        // to the general conversion and does not mean the cell is invalid.
        if (c >= '0' && c <= '9') ++digits;
        else if (c != '.' || ++points > 1) return std::nullopt;
    }
    // Catches a lone sign or point.
    if (digits == 0) return std::nullopt;
    const std::optional<double> value = platform::decimalValue(text + from, to - from);
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

const std::vector<double>& MatrixValueCache::rowValues(int row, const QStringList& cells) {
    if (row < 0) {
        static const std::vector<double> none;
        return none;
    }
    // Growing rows_ may move its rows, so a reference returned earlier should not be held across
    // calls.
    if (static_cast<std::size_t>(row) >= rows_.size()) rows_.resize(static_cast<std::size_t>(row) + 1);
    Row& kept = rows_[static_cast<std::size_t>(row)];
    // The stored copy keeps the list shared, so an edit elsewhere has to detach first; still
    // sharing therefore proves that no cell changed.
    if (kept.texts.isSharedWith(cells) && kept.values.size() == static_cast<std::size_t>(cells.size())) return kept.values;
    const qsizetype known = std::min(kept.texts.size(), static_cast<qsizetype>(kept.values.size()));
    kept.values.resize(static_cast<std::size_t>(cells.size()));
    for (qsizetype j = 0; j < cells.size(); ++j) {
        const QString& text = cells.at(j);
        // When a row grows from 3 to 5 cells, the last two have no earlier text and are converted.
        if (j < known) {
            const QString& before = kept.texts.at(j);
            if (before.isSharedWith(text) || before == text) continue;
        }
        kept.values[static_cast<std::size_t>(j)] = valueOf(text);
        ++cellsRead_;
    }
    // Replaced only after the loop, which needs the old texts for comparison.
    kept.texts = cells;
    return kept.values;
}

void MatrixValueCache::remember(int row, const QStringList& cells, std::vector<double> values) {
    if (row < 0 || values.size() != static_cast<std::size_t>(cells.size())) return;
    if (static_cast<std::size_t>(row) >= rows_.size()) rows_.resize(static_cast<std::size_t>(row) + 1);
    rows_[static_cast<std::size_t>(row)] = Row{cells, std::move(values)};
}
