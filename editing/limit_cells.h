#pragma once
// The rules of the fixed, lower and upper limit cells that the feedstuff and nutrient grids share: what a
// typed value does to the other limits of its row and what a pasted value may do (the one-cell clipboard
// itself is the editing window's). The grids differ only in their field names and in how a number
// is formatted for a cell; both are given by the caller.
#include <QString>

#include <optional>

namespace platform {
class ArrayServer;
}  // namespace platform
class QWidget;

namespace limitcells {

inline const QString FIXEDFIRSTTEXT = QStringLiteral("Alt/Üst sınır girişi için önce sabit girişi siliniz!");
inline const QString MISMATCHTEXT = QStringLiteral("Uyumsuz veri girişi...");

// The three limit fields of a row.
struct LimitFields {
    QString fixed;
    QString lower;
    QString upper;
};

enum class LimitCell { Other, Fixed, Lower, Upper };

// A limit or typed value as a number; a "," counts as the decimal point.
double limitValue(QString text);

// A typed, not yet stored value of a cell of record `recNo`: a lower limit equal to the upper limit
// empties the upper one, a lower limit above it is dropped (and the other way round for an upper limit);
// a limit while a fixed value stands is dropped with the error sound and the warning FIXEDFIRSTTEXT; a
// fixed value empties both limits. Answers the text to store: the typed text, or an empty text when it
// was dropped. Values of other cells go through unchanged.
QString typedValueRule(platform::ArrayServer& server, int recNo, const LimitFields& fields, LimitCell cell,
                       const QString& typed, QWidget* owner);

// A paste of `entry` (the clipboard text as the column takes it) into the current record's cell: a lower
// limit not below the upper one (an upper not above the lower) is refused with the error box
// MISMATCHTEXT and false; a limit while a fixed value stands gives the warning, and the clipboard and the
// cell receive blanks; a fixed value empties both limits. Answers the text the cell is to receive.
std::optional<QString> pasteRule(platform::ArrayServer& server, const LimitFields& fields, LimitCell cell,
                                 const QString& entry, QString& clipboard, QWidget* owner);

}  // namespace limitcells
