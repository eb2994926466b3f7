/*
 * Holds the caption, colour and font handling of self-painting controls, working on the widget
 * self_ and leaving text storage and drawing to virtual hooks.
 */
#include "controls/custom_text_control.h"

#include "controls/owner_methods.h"

#include <QPainter>
#include <QWidget>

void VEXCUSTOMTEXTCNTRL::CAPTION(const QString& caption) {
    setControlText(caption);
    UPDATE();
}

void VEXCUSTOMTEXTCNTRL::TEXTCOLOR(const QColor& colour) {
    textColour_ = colour;
    // repaint() draws at once, while update() only queues a paint event; a hidden control is
    // painted when it is shown.
    if (self_->isVisible()) self_->repaint();
}

QFont VEXCUSTOMTEXTCNTRL::FONT() const { return self_->font(); }

void VEXCUSTOMTEXTCNTRL::FONT(const QFont& font) { self_->setFont(font); }

void VEXCUSTOMTEXTCNTRL::UPDATE() { self_->update(); }

QRect VEXCUSTOMTEXTCNTRL::CANVASAREA() const { return QRect(0, 0, self_->width(), self_->height()); }

// Only the pen is changed on the painter; the caller must fill with the returned brush itself.
QBrush VEXCUSTOMTEXTCNTRL::setColors(QPainter& painter) const {
    painter.setPen(textColour_.value_or(self_->palette().color(QPalette::WindowText)));
    return background_.value_or(self_->palette().brush(QPalette::Button));
}

void VEXCUSTOMTEXTCNTRL::DRAW(QPainter&) {}

// An unnamed or parentless control answers false without any lookup.
bool VEXCUSTOMTEXTCNTRL::callOwnerMethod() const {
    const QByteArray name = self_->objectName().toLatin1();
    return !name.isEmpty() && self_->parentWidget() && controls::callOwner(self_->parentWidget(), name.constData());
}
