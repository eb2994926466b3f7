#pragma once
// The coefficients of group and combination rows, free of any window.
//
// A group row's matrix cells are 1 for every member feedstuff and 0 elsewhere, so its level is the
// members' summed inclusion. A combination of feedstuff A with multiplier a and feedstuff B with
// multiplier b has -b at A, a at B and 0 elsewhere: its level a·x(B) - b·x(A) is zero exactly when A and
// B stand in the proportion a:b. Every cell is a text right-aligned in 11 characters with 4 decimals
// ("     1.0000", "    -3.0000"); multipliers are whole numbers.
//
// Positions (feedstuffs, cells) count from 1 here, as the dialogs' record numbers do.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The cell of a whole number (its text, as a multiplier is kept: "3", "-3"): the number, ".0000",
// right-aligned in 11 characters.
QString coefficientCell(const QString& wholeNumber);
inline QString groupMemberCell() { return coefficientCell(QStringLiteral("1")); }
inline QString zeroCoefficientCell() { return coefficientCell(QStringLiteral("0")); }

// The cells of a group over `count` feedstuffs: members (positions 1..count) "1.0000", the others
// "0.0000". Positions outside 1..count are ignored.
QStringList groupCoefficients(int count, const QList<int>& members);

// The cells of a combination over `count` feedstuffs: the first feedstuff (position `first`) gets "-"
// followed by the second's multiplier, the second (position `second`) gets the first's multiplier, the
// others "0.0000". A position outside 1..count gets nothing (its cell stays "0.0000").
QStringList combinationCoefficients(int count, int first, const QString& firstMultiplier, int second,
                                    const QString& secondMultiplier);

// The members of a group row: the positions of the cells that read exactly "1.0000" once trimmed (1
// written in any other form is no member).
QList<int> groupMembersOfRow(const QStringList& cells);

// A combination pair as the pair dialog shows it: two feedstuffs, each with its multiplier.
struct CombinationPair {
    int first = 0;              // position of the feedstuff in the first row
    QString firstMultiplier;    // whole number as text
    int second = 0;
    QString secondMultiplier;
    bool operator==(const CombinationPair&) const = default;
};

// The pair a combination row was made of, read back from its cells: the first two cells with a value
// other than 0, P and Q in cell order; P comes back with the whole number of Q's cell and Q with that of
// P's cell (signs and decimals dropped), which undoes combinationCoefficients() whichever of the two
// feedstuffs stands first. Nothing when fewer than two cells are non-zero or one of the two has no ".".
std::optional<CombinationPair> combinationPairOfRow(const QStringList& cells);

// A multiplier as typed: blanks trimmed; an empty text stays empty (no multiplier yet); a whole number
// of at least 1 is given without leading zeros ("007" -> "7"). Nothing for any other text ("-2", "2.5",
// "1,5", "0", "abc").
std::optional<QString> typedMultiplier(const QString& text);

// ---- rows of the open problem ---------------------------------------------------------------------

struct ProblemModel;

// The ending of a group or combination row's name ("_Grp" or "_Kmb"), or nothing when the trimmed name
// is shorter than five characters or has neither ending.
QString groupCombinationSuffix(const QString& rowName);

// The matrix row of a group or combination row: cell i is element 3 (the coefficient text) of rows[i],
// taken as it is; as many cells as the matrix's first row has, or, without any matrix row, one per
// feedstuff name.
QStringList coefficientRowCells(const ProblemModel& model, const QList<QVariantList>& rows);
// Overwrites the cells of matrix row n (1-based) that way and sets LMATDEG; a row that does not exist is
// left alone.
void overwriteCoefficientRow(ProblemModel& model, int n, const QList<QVariantList>& rows);
