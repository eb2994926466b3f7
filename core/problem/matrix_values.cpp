#include "core/problem/matrix_values.h"

#include "core/text/number_text.h"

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

const std::vector<double>& MatrixValueCache::rowValues(int row, const QStringList& cells) {
    if (row < 0) {
        static std::vector<double> none;
        return none;
    }
    if (static_cast<std::size_t>(row) >= rows_.size()) rows_.resize(static_cast<std::size_t>(row) + 1);
    Row& kept = rows_[static_cast<std::size_t>(row)];
    if (kept.texts.isSharedWith(cells) && kept.values.size() == static_cast<std::size_t>(cells.size())) return kept.values;
    const qsizetype known = std::min(kept.texts.size(), static_cast<qsizetype>(kept.values.size()));
    kept.values.resize(static_cast<std::size_t>(cells.size()));
    for (qsizetype j = 0; j < cells.size(); ++j) {
        const QString& text = cells.at(j);
        if (j < known) {
            const QString& before = kept.texts.at(j);
            if (before.isSharedWith(text) || before == text) continue;
        }
        kept.values[static_cast<std::size_t>(j)] = valueOf(text);
        ++cellsRead_;
    }
    kept.texts = cells;
    return kept.values;
}

void MatrixValueCache::remember(int row, const QStringList& cells, std::vector<double> values) {
    if (row < 0 || values.size() != static_cast<std::size_t>(cells.size())) return;
    if (static_cast<std::size_t>(row) >= rows_.size()) rows_.resize(static_cast<std::size_t>(row) + 1);
    rows_[static_cast<std::size_t>(row)] = Row{cells, std::move(values)};
}
