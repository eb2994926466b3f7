#pragma once
// VEXCUSTOMTEXTCNTRL: the common part of the self-painting text controls (the bitmap button and the
// hyperlink): the caption, a text colour and a font of the control's own, the colours a painter gets
// before drawing, and the drawing hook DRAW. Mixed into a QWidget subclass, which paints by calling
// DRAW from its paintEvent.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;
class QWidget;

class VEXCUSTOMTEXTCNTRL {
public:
    explicit VEXCUSTOMTEXTCNTRL(QWidget* self) : self_(self) {}
    virtual ~VEXCUSTOMTEXTCNTRL() = default;
    VEXCUSTOMTEXTCNTRL(const VEXCUSTOMTEXTCNTRL&) = delete;
    VEXCUSTOMTEXTCNTRL& operator=(const VEXCUSTOMTEXTCNTRL&) = delete;

    // The caption (one text: the control's own).
    QString CAPTION() const { return controlText(); }
    void CAPTION(const QString& caption);
    QString TEXTVALUE() const { return CAPTION(); }
    void TEXTVALUE(const QString& text) { CAPTION(text); }

    // The caption's colour; none: the style's window-text colour. Assigning repaints.
    std::optional<QColor> TEXTCOLOR() const { return textColour_; }
    void TEXTCOLOR(const QColor& colour);

    // The control's font: its own when it has one, else the font it inherits. Assigning gives the control
    // a font of its own (a copy: the owner's font is never changed).
    QFont FONT() const;
    void FONT(const QFont& font);

    // The background brush; none: the button face.
    void setBackground(const QBrush& brush) { background_ = brush; }

    // Asks for a repaint.
    void UPDATE();
    // The client area at (0, 0).
    QRect CANVASAREA() const;

    // Sets the painter's pen to the text colour and answers the background brush.
    QBrush setColors(QPainter& painter) const;
    // Calls the owner's (the parent widget's) slot named by the control's objectName, when the owner has
    // one; answers whether it was called.
    bool callOwnerMethod() const;
    // Drawing hook; draws nothing here.
    virtual void DRAW(QPainter& painter);

protected:
    virtual QString controlText() const = 0;
    virtual void setControlText(const QString& text) = 0;
    QWidget* self() const { return self_; }

private:
    QWidget* self_;
    std::optional<QColor> textColour_;
    std::optional<QBrush> background_;
};
