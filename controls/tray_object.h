#pragma once
// VEXTRAYOBJECT25: an icon with a tip in the desktop's notification area on behalf of an owner window.
// The object keeps the record the tray is given in step with what is set (the message always, the icon
// and the tip only while set), refreshes a shown icon at each change, and passes the tray's activation to
// the owner as a TrayNotifyEvent carrying the callback message number. Where the desktop has no tray,
// SHOW and HIDE still record the state (trayShown() tells whether the desktop really shows it).
// DESTROY ends the object's life: later calls do nothing.
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QVariant>
#include <QWidget>

#include <memory>

// Reaches the owner window when the tray icon is activated.
class TrayNotifyEvent : public QEvent {
public:
    static QEvent::Type eventType();
    TrayNotifyEvent(quint32 message, QSystemTrayIcon::ActivationReason reason)
        : QEvent(eventType()), message_(message), reason_(reason) {}
    quint32 message() const { return message_; }
    QSystemTrayIcon::ActivationReason reason() const { return reason_; }

private:
    quint32 message_;
    QSystemTrayIcon::ActivationReason reason_;
};

class VEXTRAYOBJECT25 {
public:
    static constexpr quint32 kDefaultMessage = 32770;
    static constexpr int kTipLength = 63;
    enum Flag : unsigned { Message = 1, Icon = 2, Tip = 4 };

    // The record handed to the tray.
    struct Record {
        unsigned flags = Message | Icon | Tip;
        QWidget* window = nullptr;
        quint32 message = 0;
        QIcon icon;
        QString tip;  // at most kTipLength characters
    };

    // With a window: the icon defaults to the window's icon, the tip to its title, the message to 32770.
    explicit VEXTRAYOBJECT25(const QVariant& window = {}, const QVariant& icon = {}, const QVariant& tip = {},
                             const QVariant& message = {});
    ~VEXTRAYOBJECT25();
    VEXTRAYOBJECT25(const VEXTRAYOBJECT25&) = delete;
    VEXTRAYOBJECT25& operator=(const VEXTRAYOBJECT25&) = delete;

    QWidget* WINDOW() const { return window_; }
    // A window (a QWidget* in the variant) becomes the owner; anything else hides the icon and clears it.
    QWidget* WINDOW(const QVariant& window);
    QWidget* OWNER() const { return WINDOW(); }
    QWidget* OWNER(const QVariant& window) { return WINDOW(window); }
    QIcon ICON() const { return icon_; }
    // A QIcon is set; anything else clears the icon and its flag.
    QIcon ICON(const QVariant& icon);
    QString TOOLTIP() const { return tip_; }
    // A string is set (the record keeps its first 63 characters); anything else clears the tip and its flag.
    QString TOOLTIP(const QVariant& tip);
    quint32 MESSAGE() const { return message_; }
    // A number is set; anything else sets 32770.
    quint32 MESSAGE(const QVariant& message);
    bool ISVISIBLE() const { return visible_; }

    void SHOW();
    void HIDE();
    void REFRESH();
    void DESTROY();

    const Record& record() const { return record_; }
    bool destroyed() const { return destroyed_; }
    bool trayShown() const { return tray_ && tray_->isVisible(); }
    // The desktop's tray icon (for the owner's context menu and for tests).
    QSystemTrayIcon* trayIcon() const { return tray_.get(); }

private:
    QPointer<QWidget> window_;
    QIcon icon_;
    QString tip_;
    quint32 message_ = 0;
    bool visible_ = false;
    bool destroyed_ = false;
    Record record_;
    std::unique_ptr<QSystemTrayIcon> tray_;
};
