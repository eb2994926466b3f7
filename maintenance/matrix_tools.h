#pragma once
// The column tools of the reference-matrix editor on its in-memory rows, free of windows: arithmetic on
// a column, proportional linking of nutrients in one feedstuff, the anion-cation difference (DCAD) and
// the electrolyte balance (ED), and taking back the rows of the prices-and-stock window.
//
// Each tool first makes a plan: either a refusal (with the text the window shows) or the list of cells
// to write. Nothing is written while planning, so a refusal never leaves half a column changed. The
// window asks its question between planning and applying.
//
// Rows are walked in the order the grid shows them (visible positions). Every computed value is the
// number rounded to 4 decimals, halves away from zero, right-aligned in 11 characters; a value that
// would need more than 11 characters refuses the whole plan. A text is read as the number it begins
// with (numberTextValue); blanks only mean "no value".
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace platform {
class ArrayServer;
}

namespace maintenance::matrixtools {

// Field positions of the fixed matrix fields.
inline constexpr int kCodeField = 1;
inline constexpr int kNameField = 2;
inline constexpr int kPriceField = 3;
inline constexpr int kStockField = 4;
inline constexpr int kGroupField = 5;

// The value as a computed cell text; none when it does not fit 11 characters (or is not finite).
std::optional<QString> computedText(double value);

// "+", "-", "*", "/" on a and b; a division by 0 gives 0.
double MPRODUCT(const QString& op, double a, double b);

// One cell to write: record number, field position, text.
struct CellChange {
    int recNo = 0;
    int field = 0;
    QString text;
    bool operator==(const CellChange&) const = default;
};

// A refusal is shown as a warning ("Uyarı..." with the exclamation icon) unless it is an information.
struct ToolPlan {
    enum class Refusal { None, Warning, Information, Silent };
    Refusal refusal = Refusal::None;
    QString message;
    QList<CellChange> changes;
    bool refused() const { return refusal != Refusal::None; }
};

// Writes the planned cells (without notifications of their own: putValue).
void applyChanges(platform::ArrayServer& rows, const QList<CellChange>& changes);

// ---- column arithmetic ---------------------------------------------------------------------------

inline const QString kNotNumericColumn = QStringLiteral("Aritmetik için önce sayısal bir kolon seçiniz!");
inline const QString kSameColumn = QStringLiteral("Farklı bir besin maddesi seçilmedi...");

// Whether arithmetic may run on the column at field position `column`: a text column other than
// KOD, YM_ADI, STOKDA and GRUBU.
bool arithmeticColumn(const platform::ArrayServer& rows, int column);

// The plan of `column` := `column` op operand, for every row. Kind "N": the operand is a number text;
// kind "A": the operand names another column. Refuses (and changes nothing) for a column that is not
// numeric, any other kind or operator, an operand column that does not exist (silently) or does not hold
// texts (warning), the column itself as operand (information) and a result wider than 11 characters
// (warning). A row whose divisor is 0 keeps its text.
ToolPlan planColumnArithmetic(const platform::ArrayServer& rows, int column, const QString& op,
                              const QString& kind, const QString& operand);

// The confirmation question of a planned operation.
QString arithmeticQuestion(const QString& field, const QString& op, const QString& kind, const QString& operand);

// ---- nutrient linking ----------------------------------------------------------------------------

inline const QString kEmptyMacro = QStringLiteral("Seçilen makro besin maddesi boş!");

// The nutrients that may be linked: every field but KOD, YM_ADI, FIATI, GRUBU, STOKDA and AGIRLIK,
// in field order.
QStringList linkCandidates(const platform::ArrayServer& rows);

// Why the macro value `oldText` cannot be scaled from (empty, or 0); empty when it can.
QString macroRefusal(const QString& oldText);

// The plan of giving `macro` the value `newText` in record `recNo` and scaling the `linked` nutrients
// of the same record by new / old. Empty linked values stay empty; the macro takes `newText` as given.
ToolPlan planLinking(const platform::ArrayServer& rows, int recNo, const QString& macro, const QString& newText,
                     const QStringList& linked);

// ---- anion-cation difference and electrolyte balance ---------------------------------------------

enum class Balance { Dcad, Ed };

// The plan of filling DCAD or ED from KM and the minerals, for every row with a dry matter above 0.
// `units` maps a nutrient column's name to its unit; a mineral in "%" is multiplied by 10. A column
// or a mineral's unit that is missing refuses with a warning that names every missing column (or the
// first mineral without a unit).
ToolPlan planBalance(const platform::ArrayServer& rows, Balance kind, const QMap<QString, QString>& units);

// The question asked before the balance is computed.
QString balanceQuestion(Balance kind);

// ---- prices and stock ----------------------------------------------------------------------------

// The rows of the prices-and-stock copy of the matrix rows, in grid order: {KOD, YM_ADI, FIATI, STOKDA}.
QList<QVariantList> priceStockRows(const platform::ArrayServer& rows);

// Writes FIATI (trimmed, padded on the left to 11) and STOKDA of the handed rows into the matrix rows,
// the i-th handed row into the i-th row in grid order, each only where it differs from the row's (a price
// as sameCellEntry, core/problem/problem_model.h, compares it). Answers whether any cell changed.
bool takePriceStockRows(platform::ArrayServer& rows, const QList<QVariantList>& handed);

}  // namespace maintenance::matrixtools
