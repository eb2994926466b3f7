#pragma once
// An entry field for quick keyboard entry in forms: the first character typed into it replaces what it
// held (once in the field's life), and Enter moves the focus, with the whole text selected, to the
// control that follows it among its owner's controls when that control is a SMARTSLE too, wrapping
// from the last control to the first.
#include <QLineEdit>

class SMARTSLE : public QLineEdit {
    Q_OBJECT
public:
    explicit SMARTSLE(QWidget* owner = nullptr, int id = 0);
    SMARTSLE(QWidget* owner, int id, const QPoint& origin, const QSize& size);

    int controlId() const { return id_; }
    // The text has been replaced by the first character typed.
    bool LEMPTIED() const { return emptied_; }

    // Moves the focus from the given control to the control after it among the owner's child widgets
    // (creation order; the control found by its object name, the first of that name). Nothing happens
    // when that control is not a SMARTSLE.
    SMARTSLE* NEXTSLE(QWidget* control);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int id_ = 0;
    bool emptied_ = false;
    bool enterPressed_ = false;
};
