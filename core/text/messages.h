#pragma once
// Modal message boxes with the system's fixed captions and kinds, the two short tones, and a box that
// shows an array. Every box goes through platform::MessageService, so tests record them. The boxes have
// one acknowledgement button; the answer is not used and every function returns nothing.
//
// Callers that want the default caption pass an empty QString in its place:
//   ERRMESS(owner, {}, "Rapor dosyası oluşturmada hata!")   -> caption "Hata...", kind 16
#include <QString>
#include <QVariant>
#include <QVariantList>

class QWidget;

// Error box: owner from the argument, caption (empty = "Hata..."), stop icon (kind 16).
void ERRMESS(QWidget* owner, const QString& caption, const QString& text);
void ERRMESS(QWidget* owner, const QString& text);
// Error box without an owner window: caption "Hata...", kind 16.
void MESS2(const QString& text);
// Warning box: owner from the argument, caption (empty = "Uyarı..."), exclamation icon (kind 48).
void UYARI(QWidget* owner, const QString& caption, const QString& text);
void UYARI(QWidget* owner, const QString& text);
// Warning box without an owner window; the caption is always "Uyarı...".
void UYARI2(const QString& text);
// Information box without an owner window: caption "Mesaj...", kind 64. A number is written in its
// shortest form without leading blanks ("1", "2.5", "0.1").
void MESS(const QString& text);
void MESS(const char* text);
void MESS(double number);

// One short tone: 100 Hz, duration 3.
void ERRBEEP();
// Four tones of duration 1: 400, 100, 400, 100 Hz.
void DONEBEEP();

// Typed text passed through an edit filter (CHGALPHA1, CHGALPHA2...): answers the filtered text, and
// sounds ERRBEEP when the filter dropped a character other than a blank, as a refused entry does.
QString filterTypedText(const QString& typed, QString (*filter)(const QString&));

// A MESS box with the array as text (arrays as documented in core/text/array_functions.h). One dimension:
// every element followed by one blank. Two dimensions: row by row, elements 1 to the length of the
// first row each followed by one blank, CR LF after each row; a shorter row is written up to its own
// end (never read past it). Elements that are not text are written with valueToDisplayText().
void ARRAYTOTEXTSHOW(const QVariantList& array);

// The general value-to-text conversion used for array elements: text as it is, numbers in their
// shortest form, logicals as ".T."/".F.", dates as dd/mm/yyyy, no value as "NIL", an array as
// "{ Array }".
QString valueToDisplayText(const QVariant& value);
