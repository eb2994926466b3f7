/*
 * Builds the fixed-width text lines of a report in two ways. The free functions return separate
 * padded strings that are joined and then closed by line, appendLine or centred, which cut or fill
 * to 100 characters and add the line end. LineWriter instead lays a blank line at the end of an
 * existing string and overwrites it in place, field after field from left to right, with its
 * column as the only state carried between calls. Both take their number texts from the number
 * field functions, so a value reads the same either way.
 */
#include "core/text/report_layout.h"

#include <algorithm>

#include "core/text/number_text.h"

namespace reporttext {

namespace {

// A report is made of thousands of such small fields: each is built in one allocation (and runs of
// blanks or hyphens of a usual width in none, sharing static text).
constexpr qsizetype kRunLength = 128;

struct Runs {
    char16_t blanks[kRunLength];
    char16_t hyphens[kRunLength];
    Runs() {
        std::fill(std::begin(blanks), std::end(blanks), u' ');
        std::fill(std::begin(hyphens), std::end(hyphens), u'-');
    }
};

// Filled on the first call and kept until the program ends, which the strings made by run depend
// on.
const Runs& runs() {
    static const Runs r;
    return r;
}

QString run(const char16_t* chars, char16_t c, int n) {
    if (n <= 0) return QString();
    // The string points into the static array and is not zero-terminated at n; changing it makes
    // Qt copy the characters first.
    if (n <= kRunLength) return QString::fromRawData(reinterpret_cast<const QChar*>(chars), n);
    return QString(n, QChar(c));
}

// `text` cut after `width` characters, then `left` blanks before it and blanks up to `width` after it,
// then `tail`: one allocation.
QString padded(const QString& text, qsizetype width, qsizetype left, QStringView tail = {}) {
    // Callers keep left within width, otherwise this count would be negative. The tail is added
    // beyond width and is never cut.
    const qsizetype kept = std::min(text.size(), width - left);
    QString out(width + tail.size(), Qt::Uninitialized);
    QChar* p = out.data();
    std::fill(p, p + left, QLatin1Char(' '));
    std::copy(text.constData(), text.constData() + kept, p + left);
    std::fill(p + left + kept, p + width, QLatin1Char(' '));
    std::copy(tail.begin(), tail.end(), p + width);
    return out;
}

constexpr QStringView kLineEnd = u"\r\n";

}  // namespace

QString B(int n) { return run(runs().blanks, u' ', n); }

QString D(int n) { return run(runs().hyphens, u'-', n); }

QString L(const QString& text, int n) { return text.size() >= n ? text.left(n) : padded(text, n, 0); }

// Unlike L and C, a text longer than n is returned whole, so no leading or trailing digit is lost
// but everything after it on the line shifts right.
QString R(const QString& text, int n) { return text.size() >= n ? text : padded(text, n, n - text.size()); }

QString C(const QString& text, int n) {
    if (text.size() >= n) return text.left(n);
    const int free = n - static_cast<int>(text.size());
    // An odd blank goes to the right: 3 characters in 8 leave 5 free, 2 before and 3 after.
    return padded(text, n, free / 2);
}

Field::Field(const char* chars, qsizetype size) : size_(size) { std::copy(chars, chars + size, chars_); }

Field::Field(QString text) : inline_(false), text_(std::move(text)) {}

// Moves out past the characters written, so fields can be chained into one buffer; the caller must
// have made room for them.
void Field::appendTo(QChar*& out) const {
    if (!inline_) {
        out = std::copy(text_.constBegin(), text_.constEnd(), out);
        return;
    }
    for (qsizetype i = 0; i < size_; ++i) *out++ = QLatin1Char(chars_[i]);
}

Field::operator QString() const { return inline_ ? QString::fromLatin1(chars_, size_) : text_; }

Field F(double value, int width, int decimals, bool roundFirst) {
    char chars[Field::kInline];
    const qsizetype n = numberFieldChars(value, width, decimals, roundFirst, chars, Field::kInline);
    // A negative count means the value is not finite or the width exceeds the inline buffer;
    // numberField then builds the text as a string, with stars for a value that is not finite.
    return n >= 0 ? Field(chars, n) : Field(numberField(value, width, decimals, roundFirst));
}

QString line(const QString& fields) { return padded(fields, 100, 0, kLineEnd); }

void appendLine(QString& text, const QString& fields) {
    const qsizetype kept = std::min<qsizetype>(fields.size(), 100);
    text += QStringView(fields).first(kept);
    // At most 100 blanks are needed, which the static run of 128 covers.
    text += QStringView(runs().blanks, 100 - kept);
    text += kLineEnd;
}

QString centred(const QString& text) {
    if (text.size() >= 100) return padded(text, 100, 0, kLineEnd);
    const qsizetype free = 100 - text.size();
    return padded(text, 100, free / 2, kLineEnd);
}

QString emptyLine() {
    static const QString empty = padded(QString(), 100, 0, kLineEnd);
    return empty;
}

// Keeps a raw pointer into the string's buffer, so the string must not be resized, reassigned or
// copied and then detached while this writer is in use.
LineWriter::LineWriter(QString& text) {
    const qsizetype at = text.size();
    text.resize(at + kSize);
    chars_ = text.data() + at;
    std::fill(chars_, chars_ + kWidth, QLatin1Char(' '));
    chars_[kWidth] = QLatin1Char('\r');
    chars_[kWidth + 1] = QLatin1Char('\n');
}

// Characters from end or the line width on are dropped, but the column still advances by the full
// size. Fields after an overflow therefore keep their computed positions and cannot overwrite the
// line end.
void LineWriter::put(QStringView s, qsizetype end) {
    const qsizetype room = std::min(end, kWidth) - column_;
    if (room > 0) std::copy_n(s.data(), std::min(s.size(), room), chars_ + column_);
    column_ += s.size();
}

LineWriter& LineWriter::blanks(qsizetype n) {
    if (n > 0) column_ += n;
    return *this;
}

LineWriter& LineWriter::hyphens(qsizetype n) {
    if (n <= 0) return *this;
    const qsizetype room = kWidth - column_;
    if (room > 0) std::fill_n(chars_ + column_, std::min(n, room), QLatin1Char('-'));
    column_ += n;
    return *this;
}

LineWriter& LineWriter::text(QStringView s) {
    put(s);
    return *this;
}

LineWriter& LineWriter::left(QStringView s, qsizetype n) { return left({s}, n); }

// The parts run on as one text cut at n: "abc" and "def" in 5 give "abcde". The column then moves
// to the field's end, however short the text was.
LineWriter& LineWriter::left(std::initializer_list<QStringView> parts, qsizetype n) {
    if (n <= 0) return *this;
    const qsizetype end = column_ + n;
    for (const QStringView part : parts) {
        if (column_ >= end) break;
        put(part.first(std::min(part.size(), end - column_)), end);
    }
    column_ = end;
    return *this;
}

// A text wider than n is not cut and pushes the following fields right by the excess.
LineWriter& LineWriter::right(QStringView s, qsizetype n) {
    if (s.size() < n) column_ += n - s.size();
    put(s);
    return *this;
}

LineWriter& LineWriter::centre(QStringView s, qsizetype n) {
    if (n <= 0) return *this;
    if (s.size() >= n) {
        put(s.first(n));
        return *this;
    }
    const qsizetype free = n - s.size();
    column_ += free / 2;
    put(s);
    // The remainder, not a second half, so that an odd number of free columns still adds up to n.
    column_ += free - free / 2;
    return *this;
}

LineWriter& LineWriter::number(double value, int width, int decimals, bool roundFirst) {
    return writeNumber(value, width, decimals, roundFirst, false);
}

// With trimmed set, the column advances only by the characters written, so the next text follows
// directly; otherwise it advances by the whole width.
LineWriter& LineWriter::writeNumber(double value, int width, int decimals, bool roundFirst, bool trimmed) {
    char digits[Field::kInline];
    const qsizetype n = numberFieldDigits(value, width, decimals, roundFirst, digits, Field::kInline);
    if (n < 0) {
        const QString field = numberField(value, width, decimals, roundFirst);
        return text(trimmed ? QStringView(field).trimmed() : QStringView(field));
    }
    // The line is blank where the field's leading blanks go.
    if (!trimmed) column_ += width - n;
    // Negative once the column is past the line width; the loop then writes nothing.
    const qsizetype room = std::min(n, kWidth - column_);
    for (qsizetype i = 0; i < room; ++i) chars_[column_ + i] = QLatin1Char(digits[i]);
    column_ += n;
    return *this;
}

// The width still limits the number although no blanks are written: 1234.567 with 3 decimals in
// width 6 becomes "1234.6".
LineWriter& LineWriter::trimmedNumber(double value, int width, int decimals) {
    return writeNumber(value, width, decimals, true, true);
}

// The result is a view into the caller's text and is valid only as long as that text. Line ends
// count as spaces too, so a finished line also loses its "\r\n".
QStringView rightTrimmed(QStringView text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace()) --n;
    return text.first(n);
}

QString trimRight(const QString& text) {
    const QStringView kept = rightTrimmed(text);
    // With nothing to trim, the string itself is returned and shares its data instead of being
    // copied.
    return kept.size() == text.size() ? text : kept.toString();
}

}  // namespace reporttext
