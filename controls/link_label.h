#pragma once
// FIXEDTEXTHYPERLINK: a text that behaves like a link. Blue text on light grey (the predefined colours 1
// and 7); a left-button press opens LINK, or the current caption when LINK is empty, through the
// hyperlink control's checked opener (web and mail addresses and existing documents only). On a window
// that reports mouse entry and exit, the label shows a pointing hand while the mouse is over it.
#include <QLabel>

#include "controls/hover_windows.h"

// The predefined colour numbers the label uses.
QColor predefinedColor(int number);

class FIXEDTEXTHYPERLINK : public QLabel, public HoverAware {
    Q_OBJECT
public:
    explicit FIXEDTEXTHYPERLINK(QWidget* owner = nullptr, const QString& text = QString());

    QString LINK;

    void MOUSEENTER() override;
    void MOUSEEXIT() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool hadCursor_ = false;
    QCursor previous_;
};
