#pragma once
// The general equations of the one-feedstuff form, free of windows: when the dry matter (KM) or the
// crude protein (HP) of a feedstuff changes, the dependent nutrient values follow in proportion. A
// dry-matter change rescales every value but KM itself and the weight (AGIRLIK); a crude-protein change
// rescales only the amino acids and vitamins of aminoAcidList(). Abbreviations are compared trimmed and
// exactly; values are number texts of 11 characters written with 4 decimals, each rounded to its
// nutrient's decimals.
#include <QList>
#include <QString>
#include <QStringList>

namespace maintenance::equations {

enum class Equation { None, DryMatter, CrudeProtein };

// The 18 abbreviations a crude-protein change rescales, in their order.
QStringList aminoAcidList();

// Which equation an edit of the nutrient with this abbreviation calls for.
Equation equationOf(const QString& abbreviation);

// The question asked before an equation is applied: "Kuru Madde değişti!" or "Ham Protein değişti!",
// two line feeds and "İlgili genel formüller uygulansın mı?"; empty for Equation::None.
QString questionOf(Equation equation);

// One nutrient row of the form as the equations see it.
struct EquationRow {
    QString abbreviation;
    QString value;      // the actual value, an 11-character number text or blank
    int decimals = 4;   // the nutrient's decimals
};

// Whether an edit of row `edited` whose text before the edit was `oldText` calls for an equation at all
// (the question comes only then): the row is KM or HP and the old text reads a number other than 0 (a
// blank or zero old value gives no proportion to rescale by).
Equation equationFor(const QList<EquationRow>& rows, int edited, const QString& oldText);

// Applies the equation of the edited row (0-based) after the user agreed: the edited value is rounded to
// its decimals and rewritten, every dependent non-blank value becomes value / old * new, rounded to its
// row's decimals. Without an equation (see equationFor) nothing changes and the answer is false.
bool applyEquation(QList<EquationRow>& rows, int edited, const QString& oldText);

}  // namespace maintenance::equations
