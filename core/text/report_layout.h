#pragma once
// Field layouts of the fixed-width text reports: every line is 100 characters followed by CR LF.
#include <QString>
#include <QStringBuilder>
#include <QStringView>
#include <initializer_list>

namespace reporttext {

// A number field of a report line, kept in place: in a chain of fields (QStringBuilder) its characters
// are copied once, into the line; anywhere else it becomes the field's QString.
class Field {
public:
    Field(const char* chars, qsizetype size);  // ASCII, at most kInline characters
    explicit Field(QString text);
    qsizetype size() const { return inline_ ? size_ : text_.size(); }
    void appendTo(QChar*& out) const;
    operator QString() const;
    QString trimmed() const { return QString(*this).trimmed(); }

    static constexpr qsizetype kInline = 32;

private:
    char chars_[kInline];
    qsizetype size_ = 0;
    bool inline_ = true;
    QString text_;
};

QString B(int n);                            // n blanks
QString D(int n);                            // n hyphens
QString L(const QString& text, int n);       // left-aligned in n, cut after n
QString R(const QString& text, int n);       // right-aligned in n (a longer text is kept whole)
QString C(const QString& text, int n);       // centred in n (the odd blank on the right), cut after n
Field F(double value, int width, int decimals, bool roundFirst = true);  // number field (numberField)
QString line(const QString& fields);         // L100(fields) + CR LF
void appendLine(QString& text, const QString& fields);  // text += line(fields), without a copy of the line
QString centred(const QString& text);        // C100(text) + CR LF
QString emptyLine();                         // B100 + CR LF
QString trimRight(const QString& text);      // without trailing blanks
QStringView rightTrimmed(QStringView text);  // the same, in place

// One line written in place at the end of a report text: 100 blanks and CR LF are appended, then the
// fields are written from the left edge one after the other, each as the function of the same letter
// above lays it out; what passes the 100th column is cut, as line() cuts. No field is made as a text of
// its own. The line's characters stay where they are while the writer lives: the text must not grow
// meanwhile.
class LineWriter {
public:
    explicit LineWriter(QString& text);
    LineWriter& blanks(qsizetype n);                     // B
    LineWriter& hyphens(qsizetype n);                    // D
    LineWriter& text(QStringView s);                     // as it stands
    LineWriter& left(QStringView s, qsizetype n);        // L
    LineWriter& left(std::initializer_list<QStringView> parts, qsizetype n);  // L of the parts joined
    LineWriter& right(QStringView s, qsizetype n);       // R
    LineWriter& centre(QStringView s, qsizetype n);      // C
    LineWriter& number(double value, int width, int decimals, bool roundFirst = true);  // F
    LineWriter& trimmedNumber(double value, int width, int decimals);  // F without its leading blanks

    static constexpr qsizetype kWidth = 100;
    static constexpr qsizetype kSize = kWidth + 2;  // with CR LF

private:
    // Copies `s` at the column, up to column `end` (at most the line's width), and moves past all of it.
    void put(QStringView s, qsizetype end = kWidth);
    // A number field, without its leading blanks when `trimmed`.
    LineWriter& writeNumber(double value, int width, int decimals, bool roundFirst, bool trimmed);
    QChar* chars_;
    qsizetype column_ = 0;
};

}  // namespace reporttext

template <>
struct QConcatenable<reporttext::Field> {
    typedef reporttext::Field type;
    typedef QString ConvertTo;
    enum { ExactSize = true };
    static qsizetype size(const reporttext::Field& field) { return field.size(); }
    static inline void appendTo(const reporttext::Field& field, QChar*& out) { field.appendTo(out); }
};
