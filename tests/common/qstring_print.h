#pragma once
// Readable failure output for texts: GoogleTest prints a QString as the text in quotes.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
