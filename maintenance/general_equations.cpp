/*
 * Recalculates the dependent nutrient values when the dry matter or crude protein of a feedstuff
 * is edited. The edited row's abbreviation picks the equation, questionOf() supplies the text to
 * ask first, and applyEquation() then changes the row list in place. The edited row must already
 * hold the new value, because the old one comes in only through oldText.
 */
#include "maintenance/general_equations.h"

#include "core/results/solution_values.h"
#include "core/text/number_text.h"

namespace maintenance::equations {

namespace {

const QString kDryMatter = QStringLiteral("KM");
const QString kCrudeProtein = QStringLiteral("HP");
const QString kWeight = QStringLiteral("AGIRLIK");

QString valueText(double value) { return numberField(value, 11, 4); }

// Expects a trimmed abbreviation. A dry-matter change also rescales HP and rows without an
// abbreviation, since only KM and AGIRLIK are ruled out before it answers.
bool rescales(Equation equation, const QString& abbreviation) {
    if (abbreviation == kDryMatter || abbreviation == kWeight) return false;
    if (equation == Equation::DryMatter) return true;
    if (abbreviation.isEmpty() || abbreviation == kCrudeProtein) return false;
    return aminoAcidList().contains(abbreviation);
}

}  // namespace

QStringList aminoAcidList() {
    return {QStringLiteral("ARGININ"),  QStringLiteral("RFLAVIN"),  QStringLiteral("THIAMIN"),  QStringLiteral("GLISIN"),
            QStringLiteral("SERIN"),    QStringLiteral("HISTIDIN"), QStringLiteral("ISOLOSIN"), QStringLiteral("LOSIN"),
            QStringLiteral("LIZIN"),    QStringLiteral("METIONIN"), QStringLiteral("SISTIN"),   QStringLiteral("METISIST"),
            QStringLiteral("FALANIN"),  QStringLiteral("TYROZIN"),  QStringLiteral("FENATYRO"), QStringLiteral("TRIONIN"),
            QStringLiteral("TRIPTOFAN"), QStringLiteral("VALIN")};
}

Equation equationOf(const QString& abbreviation) {
    const QString a = abbreviation.trimmed();
    if (a == kDryMatter) return Equation::DryMatter;
    if (a == kCrudeProtein) return Equation::CrudeProtein;
    return Equation::None;
}

QString questionOf(Equation equation) {
    QString what;
    switch (equation) {
    case Equation::DryMatter: what = QStringLiteral("Kuru Madde değişti!"); break;
    case Equation::CrudeProtein: what = QStringLiteral("Ham Protein değişti!"); break;
    case Equation::None: return {};
    }
    return what + QStringLiteral("\n\nİlgili genel formüller uygulansın mı?");
}

Equation equationFor(const QList<EquationRow>& rows, int edited, const QString& oldText) {
    // The zero test also protects the division in applyEquation(), where the old value is the
    // divisor.
    if (edited < 0 || edited >= rows.size() || numberTextValue(oldText) == 0.0) return Equation::None;
    return equationOf(rows.at(edited).abbreviation);
}

bool applyEquation(QList<EquationRow>& rows, int edited, const QString& oldText) {
    const Equation equation = equationFor(rows, edited, oldText);
    if (equation == Equation::None) return false;
    const double oldValue = numberTextValue(oldText);
    if (oldValue == 0.0) return false;
    EquationRow& changed = rows[edited];
    // Rounded first, so the other rows follow the value that is written back and not the digits
    // typed. A new value of 0 turns the dependent values to 0, and no later edit can scale them up
    // again.
    const double newValue = MROUND(numberTextValue(changed.value), changed.decimals);
    changed.value = valueText(newValue);
    for (int i = 0; i < rows.size(); ++i) {
        EquationRow& row = rows[i];
        // A blank value stays blank instead of becoming 0.
        if (i == edited || row.value.trimmed().isEmpty() || !rescales(equation, row.abbreviation.trimmed())) continue;
        // With KM going from 88 to 90, a value of 8.8 becomes 8.8 / 88 * 90 = 9.
        row.value = valueText(MROUND(numberTextValue(row.value) / oldValue * newValue, row.decimals));
    }
    return true;
}

}  // namespace maintenance::equations
