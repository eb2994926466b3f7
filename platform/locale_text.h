#pragma once
// Numbers, dates and times as text, independent of the system locale: "." as decimal point, no digit
// grouping, dates as dd/mm/yyyy and times as hh:mm:ss (24 hours). The current date and time come from
// an injectable clock so that reports can be compared with golden files.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace platform {

// What formatFixed does with a number whose text is wider than the field.
enum class FixedOverflow {
    Widen,  // the text is returned whole, wider than the field
    Stars,  // the field is filled with '*'
};

// A number with exactly `decimals` decimals (0 = no point), right-aligned in `width` characters:
// "." as decimal point, no grouping, a "0" before the point of a number below 1, a "-" directly before
// the first digit of a negative number. A value that rounds to zero at `decimals` has no "-".
// Rounding to `decimals` works on the exact binary value, an exact tie away from zero (2.675 is
// 2.67499... and gives "2.67"; 12.5 gives "13"); round with MROUND first where the system's own rule
// matters. NaN and infinities give a field of '*'.
// Examples: formatFixed(3.14159, 11, 2) == "       3.14"; formatFixed(-0.5, 6, 2) == " -0.50".
QString formatFixed(double value, int width, int decimals, FixedOverflow overflow = FixedOverflow::Widen);

// The same without padding: formatFixed(value, 0, decimals).
QString fixedText(double value, int decimals);
// The characters of fixedText(value, decimals), written into `out` (room for `size`): their count, or
// -1 when the value is not finite or its text does not fit.
qsizetype fixedTextChars(double value, int decimals, char* out, qsizetype size);
// The text of the whole number `scaled` / 10^decimals ("-" first when `negative`), written into `out`
// (room for kScaledDigitsRoom characters; decimals at most 22): its length.
constexpr int kScaledDigitsRoom = 48;
qsizetype scaledDigits(unsigned long long scaled, int decimals, bool negative, char* out);

// Reads a number written with "." as decimal point (blanks around it are ignored; an optional leading
// "+" or "-"; no grouping, no exponent, no ","). Empty, blank or malformed text gives nullopt.
std::optional<double> parseFixed(const QString& text);
// The same for the bytes of a numeric table field.
std::optional<double> parseFixed(const char* text, qsizetype length);

// The value of plain decimal digits with at most one "." ("12", "12.50", ".5", "7."), no sign and no
// blanks, correctly rounded as every conversion here is; nullopt for any other text.
std::optional<double> decimalValue(const char* text, qsizetype length);

// dd/mm/yyyy, for example "05/03/2024". An invalid date gives "  /  /    ".
QString formatDate(const QDate& date);
// hh:mm:ss on a 24-hour clock, for example "17:04:09". An invalid time gives "  :  :  ".
QString formatTime(const QTime& time);
// Reads dd/mm/yyyy (one- or two-digit day and month, four-digit year, blanks around ignored).
// Malformed text or a date that does not exist gives an invalid QDate.
QDate parseDate(const QString& text);

// Source of the current date and time. The system clock unless another one is installed.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    static const Clock& current();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void install(const Clock* clock);
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
};

// A clock that always answers the same moment; for tests and golden files.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime moment) : moment_(std::move(moment)) {}
    QDateTime now() const override { return moment_; }
    void set(const QDateTime& moment) { moment_ = moment; }

private:
    QDateTime moment_;
};

// Installs a clock for the lifetime of the object, restoring the previous one afterwards.
class ScopedClock {
public:
    explicit ScopedClock(const Clock* clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* previous_;
};

// Today's date and the time of day from the current clock, as dd/mm/yyyy and hh:mm:ss.
QString todayText();
QString nowTimeText();

}  // namespace platform
