/*
 * Shows message boxes, sounds tones and turns runtime values into text for display. The public box
 * functions differ only in owner, caption and kind, and meet in one helper that passes the request
 * to the current message service. Showing an array first measures its shape, then builds one text
 * from the converted elements and sends it through the same information box.
 */
#include "core/text/messages.h"

#include <algorithm>

#include <QDate>

#include "core/text/array_functions.h"
#include "core/text/number_text.h"
#include "platform/locale_text.h"
#include "platform/message_service.h"

namespace {

const QString kErrorCaption = QStringLiteral("Hata...");
const QString kWarningCaption = QStringLiteral("Uyarı...");
const QString kMessageCaption = QStringLiteral("Mesaj...");

void showBox(QWidget* owner, const QString& caption, const QString& text, int kind) {
    platform::MessageService::current().show({owner, caption, text, kind});
}

constexpr int kErrorKind = platform::mb::Ok + platform::mb::IconStop;              // 16
constexpr int kWarningKind = platform::mb::Ok + platform::mb::IconExclamation;     // 48
constexpr int kMessageKind = platform::mb::Ok + platform::mb::IconInformation;     // 64

}  // namespace

void ERRMESS(QWidget* owner, const QString& caption, const QString& text) {
    // Only an empty caption is replaced by the default; one made of blanks is shown as given.
    showBox(owner, caption.isEmpty() ? kErrorCaption : caption, text, kErrorKind);
}

void ERRMESS(QWidget* owner, const QString& text) { ERRMESS(owner, QString(), text); }

void MESS2(const QString& text) { showBox(nullptr, kErrorCaption, text, kErrorKind); }

void UYARI(QWidget* owner, const QString& caption, const QString& text) {
    showBox(owner, caption.isEmpty() ? kWarningCaption : caption, text, kWarningKind);
}

void UYARI(QWidget* owner, const QString& text) { UYARI(owner, QString(), text); }

void UYARI2(const QString& text) { showBox(nullptr, kWarningCaption, text, kWarningKind); }

void MESS(const QString& text) { showBox(nullptr, kMessageCaption, text, kMessageKind); }

// The bytes are read as UTF-8, so literals with Turkish letters must be stored in that encoding.
void MESS(const char* text) { MESS(QString::fromUtf8(text)); }

void MESS(double number) { MESS(shortestNumberText(number)); }

void ERRBEEP() { platform::MessageService::current().tone(100, 3); }

QString filterTypedText(const QString& typed, QString (*filter)(const QString&)) {
    const QString kept = filter(typed);
    const auto nonBlank = [](const QString& text) {
        return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
    };
    // Counts are compared, not the texts, so a filter that changes case or drops blanks stays
    // silent. "a1 b" filtered to "A B" goes from 3 to 2 and sounds the tone; swapping one
    // character for another does not.
    if (nonBlank(kept) < nonBlank(typed)) ERRBEEP();
    return kept;
}

void DONEBEEP() {
    auto& service = platform::MessageService::current();
    for (int frequency : {400, 100, 400, 100}) service.tone(frequency, 1);
}

QString valueToDisplayText(const QVariant& value) {
    // Tested before the type, because a QVariant can have a type and still be null; a null int
    // would otherwise be shown as "0".
    if (!value.isValid() || value.isNull()) return QStringLiteral("NIL");
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QChar:
        return QString(value.toChar());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(value.toLongLong());
    // Kept apart from the other whole numbers because the upper half of this range does not fit a
    // signed 64-bit value.
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return shortestNumberText(value.toDouble());
    case QMetaType::QDate:
        return platform::formatDate(value.toDate());
    case QMetaType::QVariantList:
        // A nested array is named, not expanded, so the conversion never recurses.
        return QStringLiteral("{ Array }");
    default:
        return value.toString();
    }
}

// The first element decides the layout: if it is not an array, the whole list is written on one
// line and a later array element appears as "{ Array }". For rows {1, 2} and {3} the dimensions
// are {2, 2} and the text is "1 2 ", CR LF, "3 ", CR LF. An empty array shows an empty box.
void ARRAYTOTEXTSHOW(const QVariantList& array) {
    const QList<int> dims = ADIMENS(QVariant(array));
    QString text;
    if (dims.size() <= 1) {
        for (const QVariant& element : array) text += valueToDisplayText(element) + QLatin1Char(' ');
    } else {
        const qsizetype width = dims.at(1);
        for (const QVariant& rowValue : array) {
            if (rowValue.typeId() == QMetaType::QVariantList) {
                const QVariantList row = rowValue.toList();
                // Bounded both ways: cells beyond the first row's length are left out, and a
                // shorter row is not read past its end.
                const qsizetype count = std::min<qsizetype>(width, row.size());
                for (qsizetype j = 0; j < count; ++j) text += valueToDisplayText(row.at(j)) + QLatin1Char(' ');
            } else {
                // A row that is a single value rather than an array: written as one element.
                text += valueToDisplayText(rowValue) + QLatin1Char(' ');
            }
            text += QStringLiteral("\r\n");
        }
    }
    MESS(text);
}
