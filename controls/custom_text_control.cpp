#include "controls/custom_text_control.h"

#include <QMetaMethod>
#include <QPainter>
#include <QWidget>

void VEXCUSTOMTEXTCNTRL::CAPTION(const QString& caption) {
    setControlText(caption);
    UPDATE();
}

void VEXCUSTOMTEXTCNTRL::TEXTCOLOR(const QColor& colour) {
    textColour_ = colour;
    if (self_->isVisible()) self_->repaint();
}

QFont VEXCUSTOMTEXTCNTRL::FONT() const { return self_->font(); }

void VEXCUSTOMTEXTCNTRL::FONT(const QFont& font) { self_->setFont(font); }

void VEXCUSTOMTEXTCNTRL::UPDATE() { self_->update(); }

QRect VEXCUSTOMTEXTCNTRL::CANVASAREA() const { return QRect(0, 0, self_->width(), self_->height()); }

QBrush VEXCUSTOMTEXTCNTRL::setColors(QPainter& painter) const {
    painter.setPen(textColour_.value_or(self_->palette().color(QPalette::WindowText)));
    return background_.value_or(self_->palette().brush(QPalette::Button));
}

void VEXCUSTOMTEXTCNTRL::DRAW(QPainter&) {}

bool VEXCUSTOMTEXTCNTRL::callOwnerMethod() const {
    QObject* owner = self_->parentWidget();
    const QByteArray name = self_->objectName().toLatin1();
    if (!owner || name.isEmpty()) return false;
    const QMetaObject* meta = owner->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(name + "()").constData());
    if (index < 0) return false;
    return meta->method(index).invoke(owner, Qt::DirectConnection);
}
