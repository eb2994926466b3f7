#pragma once
// The report editor window: one text (".TXT") or rich-text (".RTF") document in a rich-text control
// under a ruler strip, as a child window of the shell. It edits, cuts, copies and pastes, changes the
// font, sets the page margins, aligns paragraphs, selects all, prints, saves and saves under another
// name, and asks before a changed text is closed.
//
// The shell's report-editor mode (the ReportEditorHost) opens the windows: it constructs one, sets its
// CFNAME, caption and menu (STANDARDPADMENU), loads the text (LOADFROMFILE for rich text, TEXTVALUE for
// plain text), shows it and clears LCHANGE. Menu commands that the window lacks (new, open, printer
// set-up, help, about, window arrangement) go on to the shell by name.
//
// Saving writes the whole file at once (a temporary file renamed over the target): a failure shows an
// error box, leaves the old file as it was and the text marked as changed. "&Kaydet" writes the file of
// the document's name into the data folder (CDATADIR); "&Farklı Kaydet" asks for a name. Rich text is
// chosen by the extension ".RTF" in any letter case; plain text is written in UTF-8 with CR LF line
// ends.
#include <QDialog>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTextEdit>

#include "core/gui/icons.h"
#include "core/gui/menu_windows.h"
#include "platform/atomic_write.h"
#include "reports/editor/report_editor_host.h"

class ED_CONT_MENU;
class PADWIN;
class QLineEdit;
class QPushButton;

// The window's icon.
FEEDSUITE_ICON_CLASS_B(IDI_COCPADICON, "IDI_COCPADICON")

// The editor's fixed-pitch font: "Courier New" when it is installed, else the system's fixed font,
// `height` pixels high and stretched so that its characters are `width` pixels wide. The pitch-and-
// family code, the character set and the angle are kept for callers that ask; the weight is the font
// weight (400 normal).
class MYFONT : public QFont {
public:
    MYFONT(QSize size, int pitchAndFamily, int characterSet, int angle, int weight);
    int pitchAndFamily() const { return pitchAndFamily_; }
    int characterSet() const { return characterSet_; }
    int angle() const { return angle_; }

private:
    int pitchAndFamily_ = 0;
    int characterSet_ = 0;
    int angle_ = 0;
};

// MYFONT{(width, height), 49, 162, 0, 400}: fixed pitch, modern family, Turkish, normal weight.
MYFONT CREATEFONT(int width, int height);

// The rich-text control of the window (hyperlabel name RICHEDIT). Escape closes the owner window; the
// right button opens ED_CONT_MENU, whose commands and keys reach the owner window.
class QZRICHEDIT : public QTextEdit {
    Q_OBJECT
public:
    explicit QZRICHEDIT(PADWIN* owner);
    ~QZRICHEDIT() override;

    ED_CONT_MENU* contextMenuOf() const { return contextMenu_; }
    // Puts another context menu (owned by the control from then on) in place of the current one.
    void replaceContextMenu(ED_CONT_MENU* menu);

    // Character effects of the selection: bits 1 bold, 2 italic, 4 underline. Set bits are switched
    // off, otherwise they are switched on. No command of the program calls these.
    void SETEFFECT(int bits);
    void SETBOLD() { SETEFFECT(1); }
    void SETITALIC() { SETEFFECT(2); }
    void SETUNDERLINE() { SETEFFECT(4); }

    // The font dialog (fixed-pitch fonts, font and text colour) owned by the control's owner; a
    // confirmed choice becomes the font and colour of the whole text.
    void RTFCHANGEFONT();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<PADWIN> owner_;
    ED_CONT_MENU* contextMenu_ = nullptr;
};

// The margin dialog "Sayfa Marjı": left margin and right text edge in inches, "0" and "7" every time it
// opens. Both take only ".,0123456789" as typed (any other key sounds the error tone and is not shown).
// PBOK refuses a margin that is no number ("1.2.3") with the error box "Uyumsuz veri girişi..." and
// stays open on it; else it writes both, times 1440, into the owner's NLEFTMARGIN and NRIGHTMARGIN.
class MARGINDIALOG : public QDialog {
    Q_OBJECT
public:
    explicit MARGINDIALOG(PADWIN* owner);

    QLineEdit* DCSLELM() const { return slelm_; }
    QLineEdit* DCSLERM() const { return slerm_; }
    QPushButton* PBOKButton() const { return pbok_; }
    QPushButton* PBCANCELButton() const { return pbcancel_; }

    // The numeric value of a margin text ("1.5" and "1,5" 1.5, "abc" and "" 0).
    static double numericValue(const QString& text);

public slots:
    void PBOK();
    void PBCANCEL();

private:
    QPointer<PADWIN> owner_;
    QLineEdit* slelm_ = nullptr;
    QLineEdit* slerm_ = nullptr;
    QPushButton* pbok_ = nullptr;
    QPushButton* pbcancel_ = nullptr;
};

class PADWIN : public _CHILDAPPWINDOW {
    Q_OBJECT
public:
    // The shell constructs the window with itself as owner; the two flags and the read-only flag are
    // kept for the callers that pass them and change nothing. An owner that is a ReportEditorHost
    // becomes the window's host.
    PADWIN(QWidget* owner, bool flag1 = true, bool flag2 = true, const QString& file = QString(),
           bool readOnly = false);
    ~PADWIN() override;

    // The host's context menu of the text, when it has one of its own, replaces the standard one.
    void setHost(ReportEditorHost* host);
    ReportEditorHost* host() const { return host_; }
    // The menu that holds the window's save items: its own, else the menu of the shell it is in.
    MENU* saveItemsMenu() const;

    // The document's file name without folder; for an unnamed document "Adsız" and a number.
    QString CFNAME() const { return cfname_; }
    void CFNAME(const QString& name) { cfname_ = name; }
    // The full path the text was loaded from or last written to ("" for a new document).
    QString SOURCEFILE() const { return sourceFile_; }
    void SOURCEFILE(const QString& path) { sourceFile_ = path; }

    // The text has changed since it was loaded or saved.
    bool LCHANGE() const { return changed_; }
    void LCHANGE(bool changed) { changed_ = changed; }

    // Width of the text page in screen pixels (ten inches as the ruler shows them).
    int NWIDTH() const { return nwidth_; }
    int NLEFTMARGIN() const { return leftMargin_; }
    int NRIGHTMARGIN() const { return rightMargin_; }
    void NLEFTMARGIN(int twips) { leftMargin_ = twips; }
    void NRIGHTMARGIN(int twips) { rightMargin_ = twips; }
    // Screen pixels per twip of the page.
    double pixelsPerTwip() const { return nwidth_ / 14400.0; }

    QZRICHEDIT* ODCRICHEDIT() const { return edit_; }

    // The plain text: CR LF between lines, form feeds as they are.
    QString TEXTVALUE() const;
    void TEXTVALUE(const QString& text);
    // Loads a rich-text file; false (text unchanged) when it cannot be read or is not rich text.
    bool LOADFROMFILE(const QString& path);
    // The document as rich text.
    QByteArray richText() const;

    // Paragraph indents of the selection, in twips.
    void MARGIN(int leftTwips, int rightTwips, int firstTwips);
    // Paragraph alignment of the selection: 1 left, 2 right, 3 centre.
    void RTFALIGN(int code);

    // Close question; true when the window may close.
    bool QUERYCLOSE();

    // The marks of the ruler for a canvas of the given width: the inch numbers at 96, 192, ... pixels and
    // "|" halfway between them.
    struct RulerMark {
        int x;
        QString text;
    };
    static QList<RulerMark> rulerMarks(int canvasWidth);
    // Height of the ruler strip above the text.
    static constexpr int kRulerHeight = 25;

    bool dispatchMenuCommand(const QString& name, int id, MENU* from) override;

public slots:
    // Change notification of the control: the text is changed and "&Kaydet" enabled (or, where the
    // host says so, "&Kaydet" and "&Farklı Kaydet" enabled when the text holds anything, else greyed).
    void EDITCHANGE();
    // Ends the window through its close question.
    void CLOSE();
    // Closes all child windows of the shell and returns it to its normal mode.
    void CLOSEALL();
    // Saves under the current name; true when the file was written.
    bool RTFSAVE();
    // Saves under a name the user chooses; false only when the user declined to replace a file.
    bool RTFSAVEAS();
    void CUT();
    void COPY();
    void PASTE();
    void SELECTALL();
    // The print dialog, then the text printed with every line whole (pad_print.h).
    void FILEPRINT();
    void SETFONT();
    void SETMARGINS();
    void WIN_HESMAK();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class SaveOutcome { Written, Cancelled, Declined, Failed };
    SaveOutcome saveAs();
    SaveOutcome writeDocument(const QString& path, bool richText);
    bool askOverwrite(const QString& path);
    ReportEditorVariant variant() const;
    void showStatus(const QString& text);

    ReportEditorHost* host_ = nullptr;
    QString cfname_;
    QString sourceFile_;
    bool changed_ = false;
    int nwidth_ = 14400;
    int leftMargin_ = 0;
    int rightMargin_ = 14400;
    QZRICHEDIT* edit_ = nullptr;
};
