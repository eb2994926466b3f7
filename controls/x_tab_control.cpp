#include "controls/x_tab_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

XTABCONTROL::XTABCONTROL(QWidget* owner, int id, const QPoint& origin, const QSize& size)
    : QTabBar(owner), id_(id) {
    if (!size.isEmpty()) setGeometry(QRect(origin, size));
}

int XTABCONTROL::APPENDTAB(const QString& caption, const QIcon& icon) {
    allowed_.append(true);
    return addTab(icon, caption);
}

XTABCONTROL* XTABCONTROL::PREVENTSELECTION(int index) {
    if (index >= 0 && index < allowed_.size()) allowed_[index] = false;
    return this;
}

XTABCONTROL* XTABCONTROL::ALLOWSELECTION(int index) {
    if (index >= 0 && index < allowed_.size()) allowed_[index] = true;
    return this;
}

bool XTABCONTROL::isSelectionAllowed(int index) const {
    return index < 0 || index >= allowed_.size() || allowed_.at(index);
}

bool XTABCONTROL::clickBarred(const QPoint& position) const {
    const int index = tabAt(position);
    return index >= 0 && !isSelectionAllowed(index);
}

void XTABCONTROL::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && clickBarred(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTabBar::mousePressEvent(event);
}

void XTABCONTROL::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && clickBarred(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTabBar::mouseDoubleClickEvent(event);
}

void XTABCONTROL::keyPressEvent(QKeyEvent* event) { event->accept(); }

#if QT_CONFIG(wheelevent)
void XTABCONTROL::wheelEvent(QWheelEvent* event) { event->accept(); }
#endif
