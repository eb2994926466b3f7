/*
 * Computes new cell texts for the reference matrix: arithmetic on a column, scaling of linked
 * nutrients, and the DCAD and ED balances. The plan functions read the rows and answer a ToolPlan,
 * which holds either a refusal without changes or the cells to write; applyChanges then stores
 * them. Because a plan is complete before the first write, one result that does not fit stops the
 * whole operation. The prices-and-stock pair works without a plan: priceStockRows hands out a copy
 * and takePriceStockRows writes the differences straight back.
 */
#include "maintenance/matrix_tools.h"

#include <cmath>

#include "core/problem/macro_link.h"
#include "core/problem/problem_model.h"
#include "core/text/field_text.h"
#include "core/text/number_text.h"
#include "platform/grid/array_server.h"

namespace maintenance::matrixtools {

namespace {

constexpr int kWidth = 11;
// An emptied cell is written as 11 spaces, the same width as a computed number.
const QString kBlank = QString(kWidth, QLatin1Char(' '));
const QString kSure = QStringLiteral("\n\nYaptığınız işlemden emin misiniz?");

QString cellText(const platform::ArrayServer& rows, int recNo, int field) {
    return rows.value(recNo, field).toString();
}

bool textField(const platform::ArrayServer& rows, int field) {
    // The range test comes first so that at() is not reached with a bad index. It also lets
    // callers pass a fieldPos result directly, since 0 for an unknown name answers false.
    return field >= 1 && field <= rows.fieldCount() && rows.fields().at(field - 1).type == QLatin1Char('C');
}

ToolPlan refuse(ToolPlan::Refusal kind, const QString& message = {}) {
    ToolPlan plan;
    plan.refusal = kind;
    plan.message = message;
    return plan;
}

QString tooWide(const QString& field) {
    return QStringLiteral("Hesaplanan değer kolona sığmıyor (") + field +
           QStringLiteral(")!\n\nHiçbir değer değiştirilmedi.");
}

QString missingColumn(const QString& field) {
    return QStringLiteral("Referans matriste ") + field +
           QStringLiteral(" kolonu yok!\n\nHesaplama yapılmadı.");
}

QString missingColumns(const QStringList& fields) {
    if (fields.size() == 1) return missingColumn(fields.first());
    return QStringLiteral("Referans matriste ") + fields.join(QStringLiteral(", ")) +
           QStringLiteral(" kolonları yok!\n\nHesaplama yapılmadı.");
}

QString missingUnit(const QString& field) {
    return QStringLiteral("Besin maddesi tanımlarında ") + field +
           QStringLiteral(" yok, birimi bilinmiyor!\n\nHesaplama yapılmadı.");
}

// Record numbers in grid order.
QList<int> gridOrder(const platform::ArrayServer& rows) {
    // Rows without a visible position are not listed, so the plans built on this order leave them
    // untouched.
    QList<int> order;
    for (int position = 1; position <= rows.visibleCount(); ++position) order.append(rows.recNoAt(position));
    return order;
}

}  // namespace

std::optional<QString> computedText(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const QString text = QString::number(MROUND(value, 4), 'f', 4);
    // The point and four decimals take 5 of the 11 characters. 999999.9999 just fits, 1000000
    // would need 12 and gives none, and a minus sign costs one more digit. 12.5 becomes "12.5000"
    // with four spaces in front.
    if (text.size() > kWidth) return std::nullopt;
    return text.rightJustified(kWidth);
}

double MPRODUCT(const QString& op, double a, double b) {
    if (op == QLatin1String("+")) return a + b;
    if (op == QLatin1String("-")) return a - b;
    if (op == QLatin1String("*")) return a * b;
    // The column plans skip a value whose divisor is 0 before calling this, so the 0 given here
    // does not replace that value.
    if (op == QLatin1String("/")) return b == 0.0 ? 0.0 : a / b;
    return 0.0;
}

void applyChanges(platform::ArrayServer& rows, const QList<CellChange>& changes) {
    // A refused plan carries no changes and writes nothing. The changes hold record numbers, so
    // rows must not be moved, inserted or deleted between planning and applying.
    for (const CellChange& c : changes) rows.putValue(c.recNo, c.field, c.text);
}

// ---- column arithmetic ---------------------------------------------------------------------------

bool arithmeticColumn(const platform::ArrayServer& rows, int column) {
    // FIATI is not excluded, so arithmetic can run on prices as long as that field holds text.
    if (column == kCodeField || column == kNameField || column == kStockField || column == kGroupField) return false;
    return textField(rows, column);
}

QString arithmeticQuestion(const QString& field, const QString& op, const QString& kind, const QString& operand) {
    // Field KM with "*" and "2" reads "KM=KM*2".
    const QString formula = field + QLatin1Char('=') + field + op + operand;
    if (kind == QLatin1String("A"))
        return QStringLiteral("Seçili referans matrise (") + formula + QStringLiteral(") işlemi uygulanacak") + kSure;
    return QStringLiteral("Seçili kolona (") + formula + QStringLiteral(") işlemi uygulanacak") + kSure;
}

ToolPlan planColumnArithmetic(const platform::ArrayServer& rows, int column, const QString& op, const QString& kind,
                              const QString& operand) {
    if (!arithmeticColumn(rows, column)) return refuse(ToolPlan::Refusal::Warning, kNotNumericColumn);
    static const QStringList kOperators = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                           QStringLiteral("/")};
    // Has to come before any row is computed, because MPRODUCT answers 0 for an unknown operator
    // and a whole column would turn to zeros.
    if (!kOperators.contains(op)) return refuse(ToolPlan::Refusal::Silent);
    const QString field = rows.fieldName(column);
    const QString value = operand.trimmed();
    const bool additive = op == QLatin1String("+") || op == QLatin1String("-");
    const bool division = op == QLatin1String("/");
    ToolPlan plan;

    if (kind == QLatin1String("N")) {
        if (value.isEmpty() || !isPlainNumberText(value)) return refuse(ToolPlan::Refusal::Silent);
        const double k = numberTextValue(value);
        for (int recNo : gridOrder(rows)) {
            const QString t = cellText(rows, recNo, column);
            QString out;
            if (!isBlankText(t)) {
                if (division && k == 0.0) continue;  // nothing to divide by: the value stays
                const std::optional<QString> text = computedText(MPRODUCT(op, numberTextValue(t), k));
                // Returning here drops the changes gathered so far, so earlier rows keep their
                // values too.
                if (!text) return refuse(ToolPlan::Refusal::Warning, tooWide(field));
                out = *text;
            } else if (additive) {
                // An empty cell counts as 0 when adding or subtracting: minus 2.5 turns it into
                // -2.5000. With an operand of 0 the result is 0 and the cell stays empty instead
                // of showing a number it did not have.
                const double w = MPRODUCT(op, 0.0, k);
                if (w != 0.0) {
                    const std::optional<QString> text = computedText(w);
                    if (!text) return refuse(ToolPlan::Refusal::Warning, tooWide(field));
                    out = *text;
                } else {
                    out = kBlank;
                }
            } else {
                // Multiplying or dividing a missing value gives no value. This branch also takes
                // an empty cell under a division by 0, since the skip above covers filled cells.
                out = kBlank;
            }
            plan.changes.append({recNo, column, out});
        }
        return plan;
    }

    if (kind != QLatin1String("A")) return refuse(ToolPlan::Refusal::Silent);
    const int other = rows.fieldPos(value);
    // Finding a position is not enough: the field's own name must equal the operand exactly,
    // otherwise the plan ends silently.
    if (other == 0 || rows.fieldName(other) != value) return refuse(ToolPlan::Refusal::Silent);
    if (other == column) return refuse(ToolPlan::Refusal::Information, kSameColumn);
    if (!textField(rows, other))
        return refuse(ToolPlan::Refusal::Warning,
                      QStringLiteral("Aritmetikte kullanılacak kolon sayısal değil (") + value +
                          QStringLiteral(")!\n\nHiçbir değer değiştirilmedi."));
    for (int recNo : gridOrder(rows)) {
        const QString s = cellText(rows, recNo, column).trimmed();
        const QString u = cellText(rows, recNo, other).trimmed();
        QString out;
        // Both cells must hold something for the plain calculation; the branches below settle the
        // rows where one or both are missing.
        if (!s.isEmpty() && !u.isEmpty()) {
            const double b = numberTextValue(u);
            if (division && b == 0.0) continue;  // nothing to divide by: the value stays
            const std::optional<QString> text = computedText(MPRODUCT(op, numberTextValue(s), b));
            if (!text) return refuse(ToolPlan::Refusal::Warning, tooWide(field));
            out = *text;
        } else if (additive) {
            const double w = MPRODUCT(op, s.isEmpty() ? 0.0 : numberTextValue(s), u.isEmpty() ? 0.0 : numberTextValue(u));
            // The missing side counts as 0. Own 5 plus an empty operand is written as 5.0000, own
            // 0 plus an empty operand as 0.0000, and an empty cell minus 3 as -3.0000. An empty
            // cell plus an operand of 0 stays empty.
            if (w != 0.0 || !s.isEmpty()) {
                // A value of its own that stays 0 is kept as 0; a sum of two missing values stays empty.
                const std::optional<QString> text = computedText(w);
                if (!text) return refuse(ToolPlan::Refusal::Warning, tooWide(field));
                out = *text;
            } else {
                out = kBlank;
            }
        } else {
            // A product or quotient needs both values, so a row with a value of its own is emptied
            // when the operand cell is empty.
            out = kBlank;
        }
        plan.changes.append({recNo, column, out});
    }
    return plan;
}

// ---- nutrient linking ----------------------------------------------------------------------------

QStringList linkCandidates(const platform::ArrayServer& rows) {
    static const QStringList kLeftOut = {QStringLiteral("KOD"),    QStringLiteral("YM_ADI"), QStringLiteral("FIATI"),
                                         QStringLiteral("GRUBU"),  QStringLiteral("STOKDA"), QStringLiteral("AGIRLIK")};
    QStringList names;
    for (const platform::FieldSpec& f : rows.fields())
        if (!kLeftOut.contains(f.name)) names.append(f.name);
    return names;
}

QString macroRefusal(const QString& oldText) {
    if (isBlankText(oldText)) return kEmptyMacro;
    // The linked nutrients are scaled by new / old, so an old value of 0 would be a division by
    // zero.
    if (numberTextValue(oldText) == 0.0)
        return QStringLiteral("Seçilen makro besin maddesinin değeri sıfır!\n\n"
                              "Bağlı besin maddeleri orantılanamaz.");
    return {};
}

ToolPlan planLinking(const platform::ArrayServer& rows, int recNo, const QString& macro, const QString& newText,
                     const QStringList& linked) {
    const int macroField = rows.fieldPos(macro);
    // An unknown macro name has position 0, which textField turns down, so this one test covers a
    // missing column as well as one that holds no text.
    if (recNo < 1 || recNo > rows.recCount() || !textField(rows, macroField)) return refuse(ToolPlan::Refusal::Silent);
    const QString oldText = cellText(rows, recNo, macroField);
    if (const QString why = macroRefusal(oldText); !why.isEmpty()) return refuse(ToolPlan::Refusal::Warning, why);
    // The texts are compared as they stand, padding included. Typing "12.5" over a padded
    // "12.5000" therefore counts as a change and goes on to scaling.
    if (isBlankText(newText) || newText == oldText) return refuse(ToolPlan::Refusal::Silent);
    if (!isPlainNumberText(newText))
        return refuse(ToolPlan::Refusal::Warning, QStringLiteral("Girilen değer sayı değil!\n\nHiçbir değer değiştirilmedi."));
    const double o = numberTextValue(oldText);
    const double n = numberTextValue(newText);
    QList<macrolink::LinkedCell> cells;
    QStringList names;
    for (const QString& name : linked) {
        const int field = rows.fieldPos(name);
        // The macro is left out even when it is in the linked list, since it takes the typed text
        // below and must not be scaled as well. Names without a text column are passed over.
        if (field == macroField || !textField(rows, field)) continue;
        cells.append({field, cellText(rows, recNo, field)});
        // Kept in step with cells, entry for entry, because scaled.tooWide is used below as an
        // index into names to report the column.
        names.append(name);
    }
    // Empty linked values stay empty.
    const macrolink::ScaledCells scaled = macrolink::scaleLinkedCells(cells, o, n, macrolink::EmptyCell::Kept);
    if (!scaled.fits()) return refuse(ToolPlan::Refusal::Warning, tooWide(names.at(scaled.tooWide)));
    ToolPlan plan;
    // The key given to a linked cell above is its field position, so it comes back here as the
    // field to write.
    for (const macrolink::LinkedCell& c : scaled.cells) plan.changes.append({recNo, c.key, c.text});
    plan.changes.append({recNo, macroField, newText});
    return plan;
}

// ---- anion-cation difference and electrolyte balance ---------------------------------------------

QString balanceQuestion(Balance kind) {
    return kind == Balance::Dcad ? QStringLiteral("Anyon-Katyon Farkı (DCAD) verileri hesaplanacak!")
                                 : QStringLiteral("Elektrolit Dengesi (ED) verileri hesaplanacak!");
}

ToolPlan planBalance(const platform::ArrayServer& rows, Balance kind, const QMap<QString, QString>& units) {
    struct Mineral {
        QString name;
        double weight;
        double sign;
        int field = 0;
        bool percent = false;
    };
    QList<Mineral> minerals = {{QStringLiteral("POTASYUM"), 39.0, 1.0},
                               {QStringLiteral("SODYUM"), 23.0, 1.0},
                               {QStringLiteral("KLOR"), 35.5, -1.0}};
    // Sulphur counts in DCAD but not in ED, so a matrix without a SULFUR column can still have its
    // ED computed.
    if (kind == Balance::Dcad) minerals.append({QStringLiteral("SULFUR"), 16.0, -1.0});
    const QString resultName = kind == Balance::Dcad ? QStringLiteral("DCAD") : QStringLiteral("ED");

    auto column = [&](const QString& name) {
        const int field = rows.fieldPos(name);
        // The column must hold text and carry exactly this name; 0 stands for missing, as it does
        // in fieldPos.
        return textField(rows, field) && rows.fieldName(field) == name ? field : 0;
    };
    // Every column the command lacks is named at once.
    QStringList missing;
    const int km = column(QStringLiteral("KM"));
    if (!km) missing.append(QStringLiteral("KM"));
    for (Mineral& m : minerals) {
        m.field = column(m.name);
        if (!m.field) missing.append(m.name);
    }
    const int result = column(resultName);
    if (!result) missing.append(resultName);
    if (!missing.isEmpty()) return refuse(ToolPlan::Refusal::Warning, missingColumns(missing));
    // Units are looked at once every column is known to exist. A unit that is present but is not
    // "%" leaves the mineral's value unscaled.
    for (Mineral& m : minerals) {
        if (!units.contains(m.name)) return refuse(ToolPlan::Refusal::Warning, missingUnit(m.name));
        m.percent = units.value(m.name).trimmed() == QLatin1String("%");
    }

    ToolPlan plan;
    for (int recNo : gridOrder(rows)) {
        const QString dryMatter = cellText(rows, recNo, km);
        // A row without dry matter gets no change at all, so an earlier result stays in its cell.
        if (isBlankText(dryMatter)) continue;
        const double d = numberTextValue(dryMatter) / 100.0;
        if (d == 0.0) continue;  // no dry matter to refer to: the result stays
        double x = 0.0;
        for (const Mineral& m : minerals) {
            // Dividing by the dry matter share relates the mineral to dry matter. With KM 50 and
            // POTASYUM 3.9 in "%", d is 0.5, the value 7.8, and after the factor of 10 it is 78;
            // divided by 39 it adds 2 to x.
            double value = numberTextValue(cellText(rows, recNo, m.field)) / d;
            if (m.percent) value *= 10.0;
            // A value of 0 or below adds nothing, so the direction of a mineral comes from its
            // sign field alone.
            if (value > 0.0) x += m.sign * (value / m.weight);
        }
        x *= 1000.0;
        // Turns the sum from dry matter back to the feedstuff as it is. The 2 from potassium
        // becomes 2000 and then 1000 at d = 0.5, written as 1000.0000 when no other mineral
        // counts.
        x *= d;
        const std::optional<QString> text = computedText(x);
        if (!text) return refuse(ToolPlan::Refusal::Warning, tooWide(resultName));
        plan.changes.append({recNo, result, *text});
    }
    return plan;
}

// ---- prices and stock ----------------------------------------------------------------------------

QList<QVariantList> priceStockRows(const platform::ArrayServer& rows) {
    QList<QVariantList> copy;
    // takePriceStockRows reads the price at index 2 and the stock flag at index 3, so the order of
    // these four values must stay the same in both functions.
    for (int recNo : gridOrder(rows))
        copy.append({rows.value(recNo, kCodeField), rows.value(recNo, kNameField), rows.value(recNo, kPriceField),
                     rows.value(recNo, kStockField)});
    return copy;
}

bool takePriceStockRows(platform::ArrayServer& rows, const QList<QVariantList>& handed) {
    // Rows are paired by place in the grid and KOD is not compared, so the grid order must be the
    // one priceStockRows saw. When the two lists differ in length, the surplus rows are ignored.
    const QList<int> order = gridOrder(rows);
    bool changed = false;
    for (int i = 0; i < handed.size() && i < order.size(); ++i) {
        // "7.5" gets eight spaces in front. A price longer than 11 characters is not cut, and an
        // empty one becomes 11 spaces.
        const QString price = handed[i].value(2).toString().trimmed().rightJustified(kWidth);
        // Compared as entries rather than as raw text, so a price that is merely written
        // differently neither rewrites the cell nor reports a change.
        if (!sameCellEntry(rows.value(order[i], kPriceField).toString(), price)) {
            rows.putValue(order[i], kPriceField, price);
            changed = true;
        }
        const bool stock = handed[i].value(3).toBool();
        if (rows.value(order[i], kStockField).toBool() != stock) {
            rows.putValue(order[i], kStockField, stock);
            changed = true;
        }
    }
    return changed;
}

}  // namespace maintenance::matrixtools
