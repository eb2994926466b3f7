#pragma once
// Field layouts of the fixed-width text reports: every line is 100 characters followed by CR LF.
#include <QString>

namespace reporttext {

QString B(int n);                            // n blanks
QString D(int n);                            // n hyphens
QString L(const QString& text, int n);       // left-aligned in n, cut after n
QString R(const QString& text, int n);       // right-aligned in n (a longer text is kept whole)
QString C(const QString& text, int n);       // centred in n (the odd blank on the right), cut after n
QString F(double value, int width, int decimals, bool roundFirst = true);  // number field
QString line(const QString& fields);         // L100(fields) + CR LF
void appendLine(QString& text, const QString& fields);  // text += line(fields), without a copy of the line
QString centred(const QString& text);        // C100(text) + CR LF
QString emptyLine();                         // B100 + CR LF
QString trimRight(const QString& text);      // without trailing blanks

}  // namespace reporttext
