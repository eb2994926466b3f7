#pragma once
// The rows of the two read-only views of the open problem, computed from the problem model as it
// stands: the nutrient content of one feedstuff (as fed and on dry matter) and what each feedstuff of
// the current solution contributes to one nutrient row's level. Plain functions over a model, so that
// the views of both programs and the tests share them.
#include <QList>
#include <QString>

struct ProblemModel;

// One row of the nutrient-content view. `position` is the 1-based matrix row; the texts are the
// view's cells: "No" (3 wide), name (at most 12 characters), unit, the matrix cell as fed (right-aligned
// in 11, blank when empty) and the value on dry matter (11 wide, 4 decimals, blank when there is none).
struct NutrientContentRow {
    int position = 0;
    QString NUM;
    QString BMNAME;
    QString BMUNIT;
    QString BMISVAL;
    QString BMDMVAL;
    bool operator==(const NutrientContentRow&) const = default;
};

// One row of the contribution view. `position` is the 1-based matrix column of the feedstuff; the texts
// are "No" (3 wide), the feedstuff name as stored, its solution cell as stored (a "*" mark included)
// and its share of the nutrient level in percent (6 wide, 2 decimals).
struct ContributionRow {
    int position = 0;
    QString NUM;
    QString YMNAME;
    QString YMCOZM;
    QString KRATIO;
    bool operator==(const ContributionRow&) const = default;
};

// The nutrient content of the feedstuff of matrix column `column` (0-based), one row per nutrient row in
// matrix order; ratio, group and combination rows are left out. The dry-matter value of an ordinary row
// is cell x 100 / KM when the feedstuff's KM cell is above 0, else blank; the KM row shows the KM number
// and the AGIRLIK row 1.0000. A column that is no feedstuff of the model gives no rows. The feedstuff is
// named by its column, not by its name: names may repeat.
QList<NutrientContentRow> nutrientContentRows(const ProblemModel& model, int column);

// The level text of the contribution view: the caller's text with every "*" removed.
QString contributionLevelText(const QString& levelText);

// The contributions to the nutrient row of that (trimmed) name at the given level text ("*" marks are
// ignored): one row per feedstuff with a solution value, in matrix-column order. Share = cell x solution /
// 100 / level x 100, rounded to 2 decimals; a level of 0 gives 0.00. An empty level or a name that is no
// nutrient row gives no rows.
//
// Each matrix column is paired with its row of the feedstuff table by position or code, never by name
// (two feedstuffs may share one): without `columnCodes` the table is in matrix-column order and row k is
// column k. A caller that holds the table in a display order of its own (the feedstuff pane of the
// working window, sorted by solution) gives the code of every matrix column; column j then takes the row
// of code columnCodes[j] (of rows that share a code, the one at position j, else the first not yet taken).
QList<ContributionRow> contributionRows(const ProblemModel& model, const QString& nutrientName,
                                        const QString& levelText, const QList<int>& columnCodes = {});
