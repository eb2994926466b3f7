#include "core/gui/number_field_typing.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/gui/numeric_cell_paste.h"
#include "core/text/messages.h"

namespace {

class NumberTypingFilter : public QObject {
public:
    NumberTypingFilter(QLineEdit* field, QString (*filter)(const QString&)) : QObject(field), filter_(filter) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [field, filter] {
            const QString kept = filterTypedText(field->text(), filter);
            if (kept == field->text()) return;
            const bool modified = field->isModified();
            field->setText(kept);
            field->setCursorPosition(int(kept.size()));
            field->setModified(modified);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127 ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return QObject::eventFilter(watched, event);
        // A character the filter drops: refused before it reaches the text (filterTypedText sounds the
        // tone for anything but a blank).
        if (filterTypedText(text, filter_).size() < text.trimmed().size() || text.trimmed().isEmpty()) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QString (*filter_)(const QString&);
};

}  // namespace

void filterNumberTyping(QLineEdit* field, QString (*filter)(const QString&)) {
    if (field && filter) new NumberTypingFilter(field, filter);
}

QString wholeNumberCharacters(const QString& text) {
    QString digits;
    for (const QChar c : text.trimmed())
        if (c.isDigit() && c.unicode() < 128) digits.append(c);
    return digits;
}

bool readableNumberText(const QString& text, QString (*filter)(const QString&)) {
    const QString t = text.trimmed();
    if (t.isEmpty() || (filter && filter(t) != t)) return false;
    int digits = 0, points = 0, signs = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) ++digits;
        else if (c == QLatin1Char('.') || c == QLatin1Char(',')) ++points;
        else if (c == QLatin1Char('-') && i == 0) ++signs;
        else return false;
    }
    return digits > 0 && points <= 1 && signs <= 1;
}

bool numberFieldTextReadable(const QString& text, QString (*filter)(const QString&)) {
    return text.trimmed().isEmpty() || readableNumberText(text, filter);
}

bool refuseUnreadableNumber(QWidget* owner, const QString& text, QString (*filter)(const QString&)) {
    if (numberFieldTextReadable(text, filter)) return false;
    ERRMESS(owner, NUMERICPASTEMISMATCHTEXT);
    return true;
}

bool refuseUnreadableNumber(QWidget* owner, QLineEdit* field, QString (*filter)(const QString&)) {
    if (!field || !refuseUnreadableNumber(owner, field->text(), filter)) return false;
    field->setFocus();
    field->selectAll();
    return true;
}
