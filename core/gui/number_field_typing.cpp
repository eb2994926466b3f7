#include "core/gui/number_field_typing.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/gui/numeric_cell_paste.h"
#include "core/text/messages.h"
#include "platform/field_typing.h"

namespace {

class NumberTypingFilter : public QObject {
public:
    NumberTypingFilter(QLineEdit* field, QString (*filter)(const QString&))
        : QObject(field), field_(field), filter_(filter), before_(platform::LineEditState::of(*field)) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this] { filterChange(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every change of the user's starts with one of these events (a paste of the context menu with the
        // menu's event, a middle-button paste with the button's release): the field as it was then.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: before_ = platform::LineEditState::of(*field_); break;
        default: break;
        }
        if (event->type() == QEvent::KeyPress && refused(*static_cast<const QKeyEvent*>(event))) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    // A typed character the filter drops: refused before it reaches the text (filterTypedText sounds the
    // tone for anything but a blank). A command key never gets here (core/gui/command_key_refusal.h).
    bool refused(const QKeyEvent& key) const {
        if (platform::keyTyping(key) != platform::KeyTyping::Character) return false;
        const QString text = key.text();
        return filterTypedText(text, filter_).size() < text.trimmed().size() || text.trimmed().isEmpty();
    }

    // A change of the user's through the filter. When the filter takes out all that the change put in
    // (a letter typed over the selected value, a paste without a digit), the field is given back as it
    // was before the change, selection and all, instead of being left with the rest of its old text.
    void filterChange() {
        const QString kept = filterTypedText(field_->text(), filter_);
        if (kept == field_->text()) return;
        if (kept == before_.withoutSelection()) {
            before_.restore(*field_);
            return;
        }
        const bool modified = field_->isModified();
        field_->setText(kept);
        field_->setCursorPosition(int(kept.size()));
        field_->setModified(modified);
    }

    QLineEdit* field_;
    QString (*filter_)(const QString&);
    platform::LineEditState before_;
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
