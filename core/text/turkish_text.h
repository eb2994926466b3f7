#pragma once
// Turkish-aware text functions: upper-casing with the dotted and dotless i, folding of Turkish letters
// to plain Latin letters, cleaners for file names and identifiers, a sort key, and a keyed character
// scrambler. All are length-preserving where they replace single letters, independent of the system
// locale, and never use QString::toUpper() (which knows neither the Turkish i nor the code page).
#include <QByteArray>
#include <QString>

// Upper-casing of one character as code page 1254 does it, without Turkish rules: a-z to A-Z, the
// accented small letters to their capitals (including ç ğ ö ş ü), "i" to "I", "ı" to "I", ÿ š œ to
// Ÿ Š Œ. Everything else (digits, punctuation, ß, µ) is unchanged.
QChar cp1254UpperChar(QChar c);
// The same over a whole text; the length never changes.
QString cp1254Upper(const QString& text);

// The text in Turkish capitals: "i" -> "İ", "ı" -> "I", the other letters as cp1254Upper.
QString TRUPPERQZ(const QString& text);
// The same result as TRUPPERQZ.
QString TRUPPER(const QString& text);
// Every Turkish letter replaced by its plain Latin letter of the same case (ş->s, Ş->S, ı->i, İ->I, ...).
QString TRENDIRECT2(const QString& text);
// Upper-case plain Latin: cp1254Upper, then the Turkish capitals replaced by plain capitals.
QString TRENUPPER(const QString& text);
// Sort key for Turkish alphabetical order: cp1254Upper, then Ç->"C[", Ğ->"G[", İ->"I[", Ö->"O[",
// Ü->"U[", Ş->"S[" ("[" sorts after "Z", so ÇAM sorts between CAM and DAM).
QString TURKCE(const QString& text);

// The trimmed text with each of  | : . \ * / < >  replaced by "_" (a formula code made a file name).
QString CHRCONT(const QString& text);
// The trimmed text with each of  ~ ` ! @ # $ % ^ & * ( ) + \ - | / = ? . , < > ' ; : [ ] { } blank "
// replaced by "_". Letters (Turkish ones included), digits and "_" stay.
QString CHRCONTAMPLE(const QString& text);

// Keyed character scrambler over code page 1254 bytes. Byte i (1-based) of the text is shifted by the
// code of key byte i, the key repeated from its start when it is shorter than the text; enciphering
// adds modulo 256, deciphering subtracts. An empty text or an empty key gives the text unchanged
// (empty for an empty text). It only obscures a text: it is no protection for secrets.
QByteArray CRYPTX(const QByteArray& text, const QByteArray& key, bool encipher);
// The same on texts, through the code page (every byte round-trips through the codec).
QString CRYPTX(const QString& text, const QString& key, bool encipher);
