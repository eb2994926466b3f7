/*
 * Converts values to field text and back according to a type letter, a length and a number of
 * decimals. Transform and Val each branch on the type, and numeric text goes through numberVal in
 * both directions, so it is read by the same rule.
 */
#include "controls/field_format.h"

#include "core/text/number_text.h"
#include "platform/locale_text.h"

// Negative sizes become 0, and a date has length 10 and no decimals whatever was passed.
FIELDSPEC::FIELDSPEC(QChar type, int length, int decimals)
    : type_(type.toUpper()), length_(qMax(0, length)), decimals_(qMax(0, decimals)) {
    if (type_ == QLatin1Char('D')) {
        length_ = 10;
        decimals_ = 0;
    }
}

FIELDSPEC FIELDSPEC::numeric(const QString& picture) {
    const qsizetype point = picture.indexOf(QLatin1Char('.'));
    // The point counts towards the length: "999.99" gives length 6 and 6 - 3 - 1 = 2 decimals.
    return FIELDSPEC(QLatin1Char('N'), int(picture.size()), point < 0 ? 0 : int(picture.size() - point - 1));
}

FIELDSPEC FIELDSPEC::date() { return FIELDSPEC(QLatin1Char('D'), 10); }

QString FIELDSPEC::picture() const {
    if (type_ != QLatin1Char('N')) return QString();
    if (decimals_ == 0) return QString(length_, QLatin1Char('9'));
    // The 1 subtracted is the point's place: length 6 with 2 decimals gives three nines, the point
    // and two nines.
    return QString(qMax(0, length_ - decimals_ - 1), QLatin1Char('9')) + QLatin1Char('.') +
           QString(decimals_, QLatin1Char('9'));
}

QString FIELDSPEC::Transform(const QVariant& value) const {
    if (type_ == QLatin1Char('N')) {
        const double number = value.typeId() == QMetaType::QString ? numberVal(value.toString()) : value.toDouble();
        return platform::formatFixed(number, length_, decimals_, platform::FixedOverflow::Stars);
    }
    if (type_ == QLatin1Char('D')) {
        const QDate date = value.typeId() == QMetaType::QString ? platform::parseDate(value.toString()) : value.toDate();
        return platform::formatDate(date);
    }
    return value.toString();
}

QVariant FIELDSPEC::Val(const QString& text) const {
    if (type_ == QLatin1Char('N')) return numberVal(text);
    if (type_ == QLatin1Char('D')) return platform::parseDate(text);
    return text;
}

double FIELDSPEC::numberVal(const QString& text) {
    // A sign put before the picture's padding ("-  5.00") still belongs to the number.
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    return numberTextValue(compact);
}
