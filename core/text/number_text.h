#pragma once
// Rounding, number text fields and the program-wide numeric settings.
//
// A number text field is exactly 11 characters: the number right-aligned, "." as decimal point, at most
// one "-" directly before the first digit, a "0" before the point of a number below 1, no grouping;
// 11 blanks mean "no value". Everything here is independent of the system locale.
#include <QList>
#include <QString>

// ---- program-wide numeric settings ---------------------------------------------------------------

// The tolerance under which two reals compare equal and the default number of integer digits of a
// number written without an explicit width. The solver runs with kSolveRealTolerance and
// kSolveIntegerDigits and restores the previous values on every way out (ScopedNumericSettings).
struct NumericSettings {
    static constexpr double kDefaultRealTolerance = 0.0;  // exact comparison
    static constexpr int kDefaultIntegerDigits = 10;

    double realTolerance = kDefaultRealTolerance;
    int integerDigits = kDefaultIntegerDigits;
};

inline constexpr double kSolveRealTolerance = 1e-15;
inline constexpr int kSolveIntegerDigits = 8;

NumericSettings& numericSettings();
void resetNumericSettings();

// Keeps the settings in force at construction and puts them back on destruction, whichever way the
// scope is left (return, exception). The two-argument form also sets new values.
class ScopedNumericSettings {
public:
    ScopedNumericSettings();
    ScopedNumericSettings(double realTolerance, int integerDigits);
    ~ScopedNumericSettings();
    ScopedNumericSettings(const ScopedNumericSettings&) = delete;
    ScopedNumericSettings& operator=(const ScopedNumericSettings&) = delete;

    // The values in force before this object was made (what the solver keeps as NOLDDELTA/NOLDDIGIT).
    const NumericSettings& previous() const { return saved_; }

private:
    NumericSettings saved_;
};

// Equality of reals under the program-wide tolerance: |a - b| < tolerance, or a == b.
bool realsEqual(double a, double b);
// a equals 0 under the program-wide tolerance.
bool realIsZero(double a);

// A number written without an explicit width: right-aligned in (integer digits + decimals + 1 for the
// point when decimals > 0) characters, the integer digits from the program-wide setting. A number that
// does not fit fills the width with '*'.
QString defaultWidthNumberText(double value, int decimals);

// A number in its shortest form without leading blanks ("1", "2.5", "0.1", "-3"), "." as decimal point.
QString shortestNumberText(double number);

// The value of a number text (of a field or a typed text): a "*" violation mark is dropped, blanks are
// ignored, the leading number is read ("12abc" reads 12) and a text without one reads 0.
double numberTextValue(const QString& text);
// The same for a text of single bytes as a table field stores it (ASCII).
double numberTextValue(QLatin1StringView text);

// True when the text is a plain number text: blanks around, an optional leading sign, digits with at
// most one "." (and at least one digit); with `resultMark` a "*" violation mark may stand first. Blanks
// only (no value) count as plain. Anything else ("1.5e-3", "12,5", "12abc", a tab) reads by
// numberTextValue's rule, but is not what the programs write.
bool isPlainNumberText(const QString& text, bool resultMark = false);
bool isPlainNumberText(QLatin1StringView text, bool resultMark = false);

// A numeric cell of a file whose text is not a plain number text, with the value that was taken for it.
struct OddNumberCell {
    QString file, row, field, text;  // text: as the cell holds it, without its padding blanks
    double value = 0.0;
};

// The one warning that names such cells: its first line, then "<file>, <row>, <field>: "<text>" ->
// <value>" for the first `shown` cells (control characters shown by name), then how many more.
QString oddNumbersWarning(const QList<OddNumberCell>& cells, int shown = 20);
QString oddNumbersFirstLine();

// ---- rounding ------------------------------------------------------------------------------------

// The system's rounding: half away from zero at n decimals, where a scaled value that lies less than
// 1e-10 below the next half also rounds away from zero (so 1.005 -> 1.01, 0.125 -> 0.13). Negative
// values round symmetrically: MROUND(-x, n) == -MROUND(x, n). A value equal to 0 under the program-wide
// tolerance gives 0. NaN and infinities are returned as they are.
double MROUND(double x, int n);

// a and b equal at n decimals: MROUND(|a - b|, n) < MROUND(1 / 10^n, n).
bool FLOATEQUAL(double a, double b, int n);

// ---- typed text to number text field -------------------------------------------------------------

// Signed field with exactly n decimals: blanks trimmed, "," read as ".", a "-" counts only when it is
// the first character (any other "-" is dropped and the value is positive), other characters dropped,
// leading zeros removed, fraction digits beyond n cut (never rounded), with n = 0 as with any other n
// ("12.5" -> 12, "1.000" -> 1).
// Nothing numeric gives 11 blanks. A text that would be wider than 11 characters loses fraction digits
// until it fits; one whose whole part alone is wider gives 11 blanks.
QString SDAYA(const QString& text, int n);
// Never negative (every "-" is dropped); the text is cut to n decimals, then rounded with MROUND to
// min(n, display decimals) and written with the display decimals. A value too wide for 11 characters
// is written with fewer decimals; one whose whole part alone is too wide gives 11 blanks.
QString SDAYA2(const QString& text, int n, int displayDecimals = 4);
// The signed twin of SDAYA2.
QString SDAYA3(const QString& text, int n, int displayDecimals = 4);

// Edit filters: the trimmed text with only the characters of "-.,0123456789" (CHGALPHA1) or
// ".,0123456789" (CHGALPHA2), in their order.
QString CHGALPHA1(const QString& text);
QString CHGALPHA2(const QString& text);

// The number rounded with MROUND to `decimals` and written right-aligned in `width` characters ("."
// decimal point). A number too wide for the field is written with fewer decimals; one whose whole part
// alone does not fit fills the field with '*'. With `roundFirst` false the text is rounded from the
// exact binary value instead of with MROUND.
QString numberField(double value, int width, int decimals, bool roundFirst = true);
// The characters of numberField written into `out` (room for `size`): their count (the width), or -1
// for a value that is not finite or a field wider than `size`.
qsizetype numberFieldChars(double value, int width, int decimals, bool roundFirst, char* out, qsizetype size);
// The same characters without the leading blanks (the field is them right-aligned in `width`): their
// count, or -1 as above.
qsizetype numberFieldDigits(double value, int width, int decimals, bool roundFirst, char* out, qsizetype size);
