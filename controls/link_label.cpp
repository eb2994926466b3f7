/*
 * Paints a label in link colours, opens its target on a left press and swaps the cursor as the
 * mouse comes and goes.
 */
#include "controls/link_label.h"

#include <QMouseEvent>

#include "controls/hyperlink.h"

QColor predefinedColor(int number) {
    switch (number) {
    case 1: return QColor(0, 0, 255);
    case 7: return QColor(192, 192, 192);
    default: return QColor(0, 0, 0);
    }
}

FIXEDTEXTHYPERLINK::FIXEDTEXTHYPERLINK(QWidget* owner, const QString& text) : QLabel(text, owner) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, predefinedColor(1));
    p.setBrush(QPalette::Window, QBrush(predefinedColor(7)));  // the label's own background brush
    setPalette(p);
    // Without this a child label would not paint the Window brush set above.
    setAutoFillBackground(true);
}

void FIXEDTEXTHYPERLINK::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) VEXHYPERLINK::openTarget(LINK.isEmpty() ? text() : LINK);
    QLabel::mousePressEvent(event);
}

void FIXEDTEXTHYPERLINK::MOUSEENTER() {
    // cursor() may answer one inherited from the parent; the flag lets MOUSEEXIT restore
    // inheritance instead of fixing that cursor here.
    hadCursor_ = testAttribute(Qt::WA_SetCursor);
    previous_ = cursor();
    setCursor(Qt::PointingHandCursor);
}

void FIXEDTEXTHYPERLINK::MOUSEEXIT() {
    if (hadCursor_) setCursor(previous_);
    else unsetCursor();
}
