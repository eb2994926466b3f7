#pragma once
// The "Henüz açık!" note: a small modeless window that the shell shows for a moment when the user asks
// for a window that is already open. It can only be shown modeless: its modal run does nothing.
#include <QDialog>

class QLabel;

class ACIKYADLG : public QDialog {
    Q_OBJECT
public:
    explicit ACIKYADLG(QWidget* owner = nullptr);

    static QString noteText() { return QStringLiteral("Henüz açık!"); }
    QLabel* FT_MESS() const { return text_; }

    // Modal runs are refused: the note never blocks its caller.
    int exec() override { return 0; }
    void EXECMODAL() {}

private:
    QLabel* text_ = nullptr;
};
