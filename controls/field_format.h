#pragma once
// A field format: the type of a value (N numeric, D date, C character), its length and decimals,
// and how it becomes text and back. A numeric format is described by its picture ("999.99":
// three integer places, "." and two decimals); its text is the number right-aligned in the picture's
// width with "." as decimal point and no grouping. Dates are the program's date text (dd/mm/yyyy).
#include <QDate>
#include <QString>
#include <QVariant>

class FIELDSPEC {
public:
    // A character field of no particular length.
    FIELDSPEC() = default;
    // Type 'N', 'D' or 'C'; a numeric field's text is `length` characters with `decimals` decimals.
    FIELDSPEC(QChar type, int length, int decimals = 0);
    // A numeric field from its picture: "999.99", "9999".
    static FIELDSPEC numeric(const QString& picture);
    // The date field's format.
    static FIELDSPEC date();

    QChar ValType() const { return type_; }
    int Length() const { return length_; }
    int Decimals() const { return decimals_; }
    // "999.99" for a numeric field, empty otherwise.
    QString picture() const;

    // The text of a value: a number right-aligned in the picture ('*' when it does not fit), a date as
    // dd/mm/yyyy (an empty date as "  /  /    "), anything else as its text.
    QString Transform(const QVariant& value) const;
    // The value of a text: a number (blanks ignored, the leading number read, 0 when there is none), a
    // date (a null date when the text is none), or the text itself.
    QVariant Val(const QString& text) const;

    // The number of a text as the numeric field reads it.
    static double numberVal(const QString& text);

private:
    QChar type_ = QLatin1Char('C');
    int length_ = 0;
    int decimals_ = 0;
};
