#pragma once
// Two small modeless windows that tell the user a long task is running.
//
// ACTALERT, the progress dialog of a solve: "Hazırlanıyor..." until the first ITERATION, then
// "iterasyon: N"; the button "Durdur" only raises the stop flag LDURDUR, which the solver reads at the
// start of its next pass. While it is shown it is application-modal: the other windows take no input,
// so nothing can close or start a solve under the running one; only "Durdur" reacts. The close box,
// Escape and a window manager's close request count as "Durdur", the dialog itself stays until its
// creator destroys it.
//
// ALERT, the busy note of the reference-table work: one line of text ("İşlemler yürütülüyor. Lütfen
// bekleyiniz..." unless AMESS replaced it), no button, not updated while the work runs.
//
// ShellSolverUi supplies the solver with ACTALERT as its progress dialog and with the status bars of
// the windows that start a solve.
#include <QDialog>
#include <QPointer>

#include "core/solver/solver_progress.h"

class QLabel;
class QPushButton;

class ACTALERT : public QDialog {
    Q_OBJECT
public:
    static const QString CAPTION;        // "Hesaplar yapılıyor! Lütfen bekleyiniz..."
    static const QString PREPARINGTEXT;  // "Hazırlanıyor..."
    static const QString ITERATIONTEXT;  // "iterasyon: "

    // The caption and whether the caption bar has a system menu with a close box; the stop button shows
    // the text "Durdur" or, with stopIcon, the image NOUP with the tip "Durdur".
    explicit ACTALERT(QWidget* owner = nullptr, const QString& caption = CAPTION, bool systemMenu = false,
                      bool stopIcon = false);

    // The stop request: false when built, true once "Durdur" was pressed; nothing sets it back.
    bool LDURDUR() const { return lDurdur_; }
    // How many times ITERATION ran.
    quint32 iterationCount() const { return count_; }

    void POSTINIT();
    // Counts one step, shows "iterasyon: " and the count, then lets waiting events run (YIELD).
    bool ITERATION();
    // Runs every waiting event of the program once and returns when none is left.
    void YIELD();
    // The stop button: raises LDURDUR and does nothing else.
    void PBDURDUR();

    // Showing the dialog never blocks: the modal run is an empty operation.
    int exec() override { return 0; }

    QLabel* FT_BASLIK() const { return text_; }
    QPushButton* PBDURDURButton() const { return stop_; }

public slots:
    // Escape: a stop request; the dialog stays open.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* text_ = nullptr;
    QPushButton* stop_ = nullptr;
    bool lDurdur_ = false;
    quint32 count_ = 0;
};

class ALERT : public QDialog {
    Q_OBJECT
public:
    static const QString CAPTION;      // "İşlem Mesajı..."
    static const QString DEFAULTTEXT;  // "İşlemler yürütülüyor. Lütfen bekleyiniz..."

    explicit ALERT(QWidget* owner = nullptr);

    // Replaces the message; returns the text.
    QString AMESS(const QString& text);
    QString message() const;

    // Shows the note centred over its owner and lets waiting events run once, so that it is drawn
    // before the work starts.
    void showNote();

    // Showing the note never blocks.
    int exec() override { return 0; }

    QLabel* FIXEDTEXT1() const { return text_; }

public slots:
    // The note has no button and closes only by its creator: Escape does nothing.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* text_ = nullptr;
};

// The progress of one solve through an ACTALERT. The dialog goes when close() is called or this object
// is destroyed, whichever comes first; should the dialog have gone with its owner meanwhile, the
// progress answers as a dialog that was never stopped.
class ActAlertProgress : public SolverProgress {
public:
    explicit ActAlertProgress(QWidget* owner, const QString& caption = ACTALERT::CAPTION, bool systemMenu = false,
                              bool stopIcon = false);
    ~ActAlertProgress() override;

    void show() override;
    bool LDURDUR() const override;
    void ITERATION() override;
    void close() override;

    ACTALERT* dialog() const { return dialog_.data(); }

private:
    QPointer<ACTALERT> dialog_;
};

// The shell's services for the solver; the progress dialogs it makes have the given caption, system-menu
// flag and stop button (see ACTALERT).
class ShellSolverUi : public SolverUi {
public:
    explicit ShellSolverUi(const QString& caption = ACTALERT::CAPTION, bool systemMenu = false, bool stopIcon = false)
        : caption_(caption), systemMenu_(systemMenu), stopIcon_(stopIcon) {}
    std::unique_ptr<SolverProgress> createProgress(QWidget* owner) override;
    // Shows the text in the status bar of the nearest main window at or above owner that has one.
    bool showStatusMessage(QWidget* owner, const QString& text) override;

    QString caption() const { return caption_; }
    bool systemMenu() const { return systemMenu_; }

private:
    QString caption_;
    bool systemMenu_ = false;
    bool stopIcon_ = false;
};
