#pragma once
// Readable failure output for dates: GoogleTest prints a QDate as yyyy-mm-dd.
#include <QDate>
#include <ostream>

inline void PrintTo(const QDate& date, std::ostream* os) {
    *os << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(null date)"));
}
