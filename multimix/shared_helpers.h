#pragma once
// Helpers of the multi-mix program that differ from their single-mix namesakes: the information box
// MESS (text only), ADIMENS (the lengths of an array's nesting levels along its first elements) and three
// float comparisons at n decimals; and the solver services the program installs at its start (progress
// dialog "Hesaplar yürütülüyor! Lütfen bekleyiniz..." with the image button NOUP).
#include <QList>
#include <QString>
#include <QVariant>

class ShellSolverUi;

namespace multimix {

// Information box without an owner window: caption "Mesaj...", information icon, one button.
void MESS(const QString& text);

// The lengths of the nesting levels of `array`, following the first element downwards: a matrix of 3
// rows of 5 gives {3, 5}, an empty array {}, an array whose first element is empty {n, 0}. Only the
// first element is followed: a ragged matrix gives the length of its first row.
QList<int> ADIMENS(const QVariantList& array);

// The difference of a and b, rounded to n decimals and without sign, compared with one unit of the n-th
// decimal: FLOWER and FEQUAL when it is below, FGREATER when it is above.
bool FLOWER(double a, double b, int n);
bool FGREATER(double a, double b, int n);
bool FEQUAL(double a, double b, int n);

// The caption of the solvers' progress dialog in this program.
inline const QString ACTALERTCAPTION = QStringLiteral("Hesaplar yürütülüyor! Lütfen bekleyiniz...");

// The program's solver services: ACTALERT with the caption above, no system menu, the stop button as
// the image NOUP with the tip "Durdur"; the status bars of the windows. One for the whole run.
ShellSolverUi& multiMixSolverUi();

}  // namespace multimix
