#include "core/gui/command_key_refusal.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "core/text/messages.h"
#include "platform/field_typing.h"

namespace {

const char* const kFilterName = "commandKeyRefusal";

// Whether a key press that reaches the object may change a text: an editable field of one of Qt's text
// widgets (a spin box and an editable combo box pass their keys on to their own line edit).
bool editableText(const QObject* object) {
    if (const auto* e = qobject_cast<const QLineEdit*>(object)) return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QTextEdit*>(object)) return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(object)) return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QAbstractSpinBox*>(object)) return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QComboBox*>(object)) return e->isEditable();
    return false;
}

class CommandKeyRefusal : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && editableText(watched) &&
            platform::keyTyping(*static_cast<const QKeyEvent*>(event)) == platform::KeyTyping::CommandKey) {
            ERRBEEP();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void refuseCommandKeysInFields() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly)) return;
    auto* refusal = new CommandKeyRefusal(app);
    refusal->setObjectName(QLatin1String(kFilterName));
    app->installEventFilter(refusal);
}
