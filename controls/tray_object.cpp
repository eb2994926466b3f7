/*
 * Puts an icon in the system tray for a window and passes the user's activations to that window as
 * TrayNotifyEvent. The setters write to record_ and call REFRESH, which carries the change to the
 * tray only while the icon is shown; SHOW applies the whole record. DESTROY is final: afterwards
 * the setters return empty values and nothing reaches the tray.
 */
#include "controls/tray_object.h"

#include <QCoreApplication>

// The number is reserved once and kept, since every registerEventType call would hand out a
// different one.
QEvent::Type TrayNotifyEvent::eventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

VEXTRAYOBJECT25::VEXTRAYOBJECT25(const QVariant& window, const QVariant& icon, const QVariant& tip,
                                 const QVariant& message)
    : tray_(std::make_unique<QSystemTrayIcon>()) {
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, tray_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (!window_ || destroyed_) return;
                         TrayNotifyEvent event(message_, reason);
                         // sendEvent returns only after the window has handled the event, so an
                         // event on the stack is enough.
                         QCoreApplication::sendEvent(window_, &event);
                     });
    QWidget* owner = window.value<QWidget*>();
    // Without a window the record stays unfilled, but the setters can still be called later.
    if (!owner) return;
    WINDOW(window);
    // An argument of another type falls back to the window's own icon, and likewise its title for
    // the tip.
    ICON(icon.metaType() == QMetaType::fromType<QIcon>() ? icon : QVariant(owner->windowIcon()));
    TOOLTIP(tip.typeId() == QMetaType::QString ? tip : QVariant(owner->windowTitle()));
    MESSAGE(message);
}

VEXTRAYOBJECT25::~VEXTRAYOBJECT25() { DESTROY(); }

QWidget* VEXTRAYOBJECT25::WINDOW(const QVariant& window) {
    if (destroyed_) return nullptr;
    QWidget* owner = window.value<QWidget*>();
    if (owner) {
        window_ = owner;
        record_.window = owner;
    } else {
        // An icon without a window would have no receiver, so it is taken down first; the REFRESH
        // below then does nothing.
        HIDE();
        window_ = nullptr;
        record_.window = nullptr;
    }
    REFRESH();
    return window_;
}

QIcon VEXTRAYOBJECT25::ICON(const QVariant& icon) {
    if (destroyed_) return {};
    if (icon.metaType() == QMetaType::fromType<QIcon>()) {
        icon_ = icon.value<QIcon>();
        record_.icon = icon_;
        record_.flags |= Icon;
    } else {
        icon_ = QIcon();
        record_.icon = QIcon();
        record_.flags &= ~unsigned(Icon);
    }
    REFRESH();
    return icon_;
}

QString VEXTRAYOBJECT25::TOOLTIP(const QVariant& tip) {
    if (destroyed_) return {};
    if (tip.typeId() == QMetaType::QString) {
        tip_ = tip.toString();
        // Only the record's copy is cut to kTipLength; the caller gets the full text back.
        record_.tip = tip_.left(kTipLength);
        record_.flags |= Tip;
    } else {
        tip_.clear();
        record_.tip.clear();
        record_.flags &= ~unsigned(Tip);
    }
    REFRESH();
    return tip_;
}

quint32 VEXTRAYOBJECT25::MESSAGE(const QVariant& message) {
    if (destroyed_) return 0;
    bool number = false;
    const quint32 value = message.toUInt(&number);
    // A string such as "12" would convert to a number too, so strings are ruled out by type and
    // get kDefaultMessage.
    const bool isNumber = message.isValid() && message.typeId() != QMetaType::QString && number;
    message_ = isNumber ? value : kDefaultMessage;
    record_.message = message_;
    REFRESH();
    return message_;
}

void VEXTRAYOBJECT25::SHOW() {
    if (destroyed_) return;
    // Add or update alike: the tray takes the record as it stands.
    tray_->setIcon((record_.flags & Icon) ? record_.icon : QIcon());
    tray_->setToolTip((record_.flags & Tip) ? record_.tip : QString());
    if (!visible_ && QSystemTrayIcon::isSystemTrayAvailable()) tray_->show();
    visible_ = true;
}

void VEXTRAYOBJECT25::HIDE() {
    if (destroyed_ || !visible_) return;
    tray_->hide();
    visible_ = false;
}

void VEXTRAYOBJECT25::REFRESH() {
    // Setters may thus run in any order before SHOW without making the icon appear.
    if (visible_) SHOW();
}

void VEXTRAYOBJECT25::DESTROY() {
    if (destroyed_) return;
    // HIDE must precede the flag, because it returns at once when destroyed_ is set. The early
    // return above makes an explicit DESTROY followed by the destructor harmless.
    HIDE();
    destroyed_ = true;
    record_ = Record{};
}
