#pragma once
// Windows that tell the object under the mouse when the mouse enters and leaves it. A HoverTracker
// watches the window and its descendants (an event filter that never consumes an event); when the
// widget under the mouse changes, the old one gets MOUSEEXIT, then the new one MOUSEENTER, each only
// when it implements HoverAware. Empty space of the window is the window itself. A busy flag stops a
// check started while MOUSEEXIT or MOUSEENTER runs.
#include <QDialog>
#include <QPointer>

#include "core/gui/menu_windows.h"

class HoverAware {
public:
    virtual ~HoverAware() = default;
    virtual void MOUSEENTER() = 0;
    virtual void MOUSEEXIT() = 0;
};

class HoverTracker : public QObject {
    Q_OBJECT
public:
    explicit HoverTracker(QWidget* window);
    QObject* hovered() const { return hovered_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* widget);
    void check(const QPointF& globalPos);

    QWidget* window_;
    QPointer<QObject> hovered_;
    bool busy_ = false;
};

class NEWDATAWINDOW : public _DATAWINDOW {
    Q_OBJECT
public:
    explicit NEWDATAWINDOW(QWidget* parent = nullptr) : _DATAWINDOW(parent), tracker_(new HoverTracker(this)) {}
    HoverTracker* hoverTracker() const { return tracker_; }

private:
    HoverTracker* tracker_;
};

class NEWDIALOGWINDOW : public QDialog {
    Q_OBJECT
public:
    explicit NEWDIALOGWINDOW(QWidget* parent = nullptr) : QDialog(parent), tracker_(new HoverTracker(this)) {}
    HoverTracker* hoverTracker() const { return tracker_; }

private:
    HoverTracker* tracker_;
};

class NEWDATADIALOG : public QDialog {
    Q_OBJECT
public:
    explicit NEWDATADIALOG(QWidget* parent = nullptr) : QDialog(parent), tracker_(new HoverTracker(this)) {}
    HoverTracker* hoverTracker() const { return tracker_; }

private:
    HoverTracker* tracker_;
};
