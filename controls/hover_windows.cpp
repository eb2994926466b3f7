/*
 * Keeps track of the widget under the pointer for one window. Mouse moves and enters anywhere in
 * the watched tree reach eventFilter, which passes their global position to check.
 */
#include "controls/hover_windows.h"

#include <QChildEvent>
#include <QEnterEvent>
#include <QMouseEvent>

HoverTracker::HoverTracker(QWidget* window) : QObject(window), window_(window) { watch(window); }

// Recurses so that the whole subtree reports to this one tracker. Without mouse tracking, Qt sends
// moves only while a button is held.
void HoverTracker::watch(QWidget* widget) {
    widget->installEventFilter(this);
    widget->setMouseTracking(true);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) watch(child);
}

bool HoverTracker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) watch(child);
        break;
    case QEvent::MouseMove:
        check(static_cast<QMouseEvent*>(event)->globalPosition());
        break;
    case QEvent::Enter:
        check(static_cast<QEnterEvent*>(event)->globalPosition());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void HoverTracker::check(const QPointF& globalPos) {
    if (busy_) return;
    busy_ = true;
    QWidget* found = window_->childAt(window_->mapFromGlobal(globalPos.toPoint()));
    QObject* object = found ? static_cast<QObject*>(found) : window_;
    if (object != hovered_) {
        // hovered_ is a QPointer, so a widget deleted meanwhile reads as null, the cast gives null
        // and no exit call is made.
        if (auto* old = dynamic_cast<HoverAware*>(hovered_.data())) old->MOUSEEXIT();
        hovered_ = object;
        if (auto* now = dynamic_cast<HoverAware*>(hovered_.data())) now->MOUSEENTER();
    }
    busy_ = false;
}
