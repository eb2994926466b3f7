/*
 * Edits one text or rich-text document in a child window under a painted inch ruler and carries it
 * between file and control. Keys and right clicks reach the control first: Escape goes to the
 * window's CLOSE, other commands through the context menu. Each change of the text comes back
 * through EDITCHANGE, which sets the changed mark; loading does so too, so a caller clears the
 * mark after loading. Both save commands end in writeDocument, and closing passes through
 * QUERYCLOSE, which may run a save first. The page width nwidth_, set once in the constructor,
 * gives the scale between twips and pixels that loading, saving and margins share.
 */
#include "reports/editor/padwin.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "core/gui/number_field_typing.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "platform/dialog_units.h"
#include "platform/file_dialog_service.h"
#include "platform/font_dialog_service.h"
#include "platform/message_service.h"
#include "platform/print_service.h"
#include "platform/process_launcher.h"
#include "platform/same_file.h"
#include "reports/editor/pad_menus.h"
#include "reports/editor/pad_print.h"
#include "reports/editor/report_editor_host.h"
#include "reports/editor/report_text.h"
#include "reports/editor/rtf_codec.h"

namespace {

// Ten inches in twips: the width of the text page.
constexpr int kPageTwips = 14400;
// Screen pixels of the page per pixel of ten logical inches: the scale the ruler draws the page at.
constexpr double kPageScale = 1.181019332162;

// The ruler's face (the library's predefined colour 7) and its greys.
const QColor kRulerFace(212, 208, 200);
const QColor kRulerGrey(127, 127, 127);
const QColor kBeyondPage(191, 191, 191);

// The order matters: saveAs picks an entry by filter index, and the last four characters of an
// entry are the extension it appends (".TXT" from "*.TXT").
const QString kSaveTypes[] = {QStringLiteral("*.TXT"), QStringLiteral("*.RTF")};

// Decides the format in which RTFSAVE and saveAs write: the name alone counts, so "a.rtf" is
// written as rich text even when the plain-text filter was chosen in the dialog.
bool isRichTextName(const QString& name) { return name.right(3).compare(QLatin1String("RTF"), Qt::CaseInsensitive) == 0; }

// Meant for failed results only: a failure without wording of its own shows the writer's error
// text, or a general phrase when that is empty.
QString failureText(const platform::WriteResult& result) {
    switch (result.failure) {
    case platform::WriteFailure::FolderMissing: return QStringLiteral("Klasör bulunamadı.");
    case platform::WriteFailure::PermissionDenied: return QStringLiteral("Yazma izni yok.");
    default: return result.errorText.isEmpty() ? QStringLiteral("Yazma hatası.") : result.errorText;
    }
}

}  // namespace

// ---- font -------------------------------------------------------------------------------------------

MYFONT::MYFONT(QSize size, int pitchAndFamily, int characterSet, int angle, int weight)
    : pitchAndFamily_(pitchAndFamily), characterSet_(characterSet), angle_(angle) {
    const QString courier = QStringLiteral("Courier New");
    setFamily(QFontDatabase::hasFamily(courier) ? courier : QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    setStyleHint(QFont::TypeWriter);
    setFixedPitch(true);
    // Qt takes only pixel sizes above zero, so a height of 0 becomes 1; the weight below is
    // likewise held to Qt's range of 1 to 1000.
    setPixelSize(qMax(1, size.height()));
    setWeight(QFont::Weight(qBound(1, weight, 1000)));
    setItalic(false);
    setUnderline(false);
    setStrikeOut(false);
    // The characters are made as wide as asked.
    const qreal natural = QFontMetricsF(*this).horizontalAdvance(QLatin1Char('M'));
    // The stretch is a percentage of the natural width, which is why "M" is measured after family,
    // size and weight are set. With a natural width of 8.4 pixels and 14 asked for, 100 * 14 / 8.4
    // gives 167. A width of 0 leaves the font unstretched, and 4000 is the largest stretch Qt
    // accepts.
    if (size.width() > 0 && natural > 0) setStretch(qBound(1, int(std::lround(100.0 * size.width() / natural)), 4000));
}

MYFONT CREATEFONT(int width, int height) { return MYFONT(QSize(width, height), 49, 162, 0, 400); }

// ---- rich-text control ----------------------------------------------------------------------------

QZRICHEDIT::QZRICHEDIT(PADWIN* owner) : QTextEdit(owner), owner_(owner), contextMenu_(new ED_CONT_MENU()) {
    setObjectName(QStringLiteral("RICHEDIT"));
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    contextMenu_->setOwnerWindow(owner);
    // A placeholder size; the window's resizeEvent gives the control its real place under the
    // ruler.
    setGeometry(10, 10, 2, 2);
}

// The control owns its menu through a plain pointer, so it deletes the menu here and in
// replaceContextMenu.
QZRICHEDIT::~QZRICHEDIT() { delete contextMenu_; }

void QZRICHEDIT::replaceContextMenu(ED_CONT_MENU* menu) {
    // Passing the current menu again must change nothing, for the code below would delete it and
    // then keep the dangling pointer. Refusing null keeps contextMenu_ usable without a check in
    // the key and menu handlers.
    if (!menu || menu == contextMenu_) return;
    delete contextMenu_;
    contextMenu_ = menu;
    contextMenu_->setOwnerWindow(owner_);
}

void QZRICHEDIT::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // CLOSE may destroy this control along with its window, so the guarded pointer is tested
        // before anything else is touched. When the user cancels the close question the control
        // lives on and the key gets its usual handling.
        const QPointer<QZRICHEDIT> self(this);
        if (owner_) owner_->CLOSE();
        if (!self) return;
        QTextEdit::keyPressEvent(event);
        return;
    }
    // The menu's shortcuts come before the editor's own key handling, so a key that both know runs
    // the menu command; 0 means the key belongs to no command.
    if (const int id = contextMenu_->accelerator().commandFor(*event)) {
        contextMenu_->chooseCommand(id);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void QZRICHEDIT::contextMenuEvent(QContextMenuEvent* event) {
    contextMenu_->popupAt(event->globalPos());
    event->accept();
}

void QZRICHEDIT::SETEFFECT(int bits) {
    QTextCursor cursor = textCursor();
    // The state is read from the format at the cursor alone, so a selection of mixed formats is
    // switched as a whole by what is found there.
    const QTextCharFormat current = cursor.charFormat();
    int effects = 0;
    if (current.fontWeight() >= QFont::DemiBold) effects |= 1;
    if (current.fontItalic()) effects |= 2;
    if (current.fontUnderline()) effects |= 4;
    // If one or more of the asked effects are on, all the asked ones go off; otherwise all go on.
    // With bold text and bits 3 (bold and italic), effects is 1, 1 & 3 is not zero, and the result
    // is 0: neither bold nor italic.
    effects = (effects & bits) ? (effects ^ (effects & bits)) : (effects | bits);
    QTextCharFormat f;
    // Only the asked properties are put into the format, so merging it leaves the other effects,
    // the font and the colour of the text alone.
    if (bits & 1) f.setFontWeight((effects & 1) ? QFont::Bold : QFont::Normal);
    if (bits & 2) f.setFontItalic(effects & 2);
    if (bits & 4) f.setFontUnderline(effects & 4);
    cursor.mergeCharFormat(f);
    mergeCurrentCharFormat(f);
}

void QZRICHEDIT::RTFCHANGEFONT() {
    platform::FontDialogRequest request;
    request.owner = owner_ ? static_cast<QWidget*>(owner_.data()) : this;
    request.initial.font = font();
    request.initial.colour = textColor().isValid() ? textColor() : palette().color(QPalette::Text);
    request.fixedPitchOnly = true;
    const std::optional<platform::FontChoice> choice = platform::FontDialogService::current().chooseFont(request);
    if (!choice) return;
    QTextCharFormat f;
    f.setFont(choice->font);
    f.setForeground(choice->colour);
    // A cursor of its own covers the whole document, so the user's selection and cursor position
    // stay as they were. The merge counts as a change of the text and so reaches EDITCHANGE.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(f);
    // The control's font is set as well because TEXTVALUE measures line widths with it; the merge
    // after it makes newly typed characters follow the choice.
    setFont(choice->font);
    mergeCurrentCharFormat(f);
}

// ---- margin dialog --------------------------------------------------------------------------------

MARGINDIALOG::MARGINDIALOG(PADWIN* owner) : QDialog(owner), owner_(owner) {
    setObjectName(QStringLiteral("MARGINDIALOG"));
    setWindowTitle(QStringLiteral("Sayfa Marjı"));
    setWindowIcon(IDI_COCPADICON().icon());
    setModal(true);
    const platform::DialogUnits du;
    setFixedSize(du.size(130, 56));
    auto* left = new QLabel(QStringLiteral("Sol marj...:"), this);
    left->setGeometry(du.rect(8, 11, 34, 12));
    auto* right = new QLabel(QStringLiteral("Sağ marj..:"), this);
    right->setGeometry(du.rect(8, 33, 34, 11));
    for (QLabel* label : {left, right}) platform::widenToText(label);
    slelm_ = new QLineEdit(this);
    slelm_->setObjectName(QStringLiteral("SLELM"));
    slelm_->setGeometry(du.rect(48, 11, 36, 11));
    slerm_ = new QLineEdit(this);
    slerm_->setObjectName(QStringLiteral("SLERM"));
    slerm_->setGeometry(du.rect(48, 33, 36, 11));
    left->setBuddy(slelm_);
    right->setBuddy(slerm_);
    pbok_ = new QPushButton(this);
    pbok_->setObjectName(QStringLiteral("PBOK"));
    pbok_->setGeometry(du.rect(96, 3, 28, 22));
    pbok_->setIcon(PVNOK2().icon());
    pbok_->setIconSize(PVNOK2().size());
    pbok_->setToolTip(QStringLiteral("Tamam"));
    pbok_->setDefault(true);
    pbcancel_ = new QPushButton(this);
    pbcancel_->setObjectName(QStringLiteral("PBCANCEL"));
    pbcancel_->setGeometry(du.rect(96, 29, 28, 22));
    pbcancel_->setIcon(PVNIPTAL2().icon());
    pbcancel_->setIconSize(PVNIPTAL2().size());
    pbcancel_->setToolTip(QStringLiteral("İptal"));
    connect(pbok_, &QPushButton::clicked, this, &MARGINDIALOG::PBOK);
    connect(pbcancel_, &QPushButton::clicked, this, &MARGINDIALOG::PBCANCEL);
    // Every time the dialog opens it proposes the same margins.
    // The margins take only ".,0123456789" as typed: any other key sounds the tone and is not shown.
    for (QLineEdit* margin : {slelm_, slerm_}) filterNumberTyping(margin, CHGALPHA2);
    slelm_->setText(QStringLiteral("0"));
    slerm_->setText(QStringLiteral("7"));
    slelm_->setFocus();
}

double MARGINDIALOG::numericValue(const QString& text) {
    // Reads the number at the start of the text and ignores what follows: "1.2.3" would give 1.2,
    // which is why PBOK checks the fields before it converts them. The second alternative accepts
    // ".5".
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    // "," is read as the decimal point, as in every number field.
    const QRegularExpressionMatch m = number.match(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

void MARGINDIALOG::PBOK() {
    // A margin that is no number ("1.2.3") is refused; the dialog stays open on it.
    for (QLineEdit* margin : {slelm_, slerm_})
        if (refuseUnreadableNumber(this, margin, CHGALPHA2)) return;
    if (owner_) {
        owner_->NLEFTMARGIN(int(numericValue(slelm_->text()) * 1440));
        owner_->NRIGHTMARGIN(int(numericValue(slerm_->text()) * 1440));
    }
    // SETMARGINS tells the outcome by this value: 1 is confirmed, 0 is cancelled, and 0 is also
    // what QDialog returns when it is closed by Escape.
    done(1);
}

void MARGINDIALOG::PBCANCEL() { done(0); }

// ---- window ---------------------------------------------------------------------------------------

PADWIN::PADWIN(QWidget* owner, bool, bool, const QString&, bool) : _CHILDAPPWINDOW(owner) {
    setWindowIcon(IDI_COCPADICON().icon());
    edit_ = new QZRICHEDIT(this);
    edit_->show();
    // The control must exist by now, since setHost may replace its context menu. An owner that is
    // no ReportEditorHost gives null, and the window then works with the default variant.
    setHost(dynamic_cast<ReportEditorHost*>(owner));
    setWindowTitle(QStringLiteral("DataWindow Caption"));
    setObjectName(QStringLiteral("PADWIN"));
    setFocusProxy(edit_);

    leftMargin_ = 0;
    rightMargin_ = kPageTwips;
    // The page: lines wrap at ten inches, which the ruler shows in screen pixels.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // At 96 dots per inch: 14400 / 1440 is 10 inches, times 96 and 1.181 gives 1134 pixels, so
    // pixelsPerTwip is 0.07875.
    nwidth_ = int(std::lround(kPageTwips / 1440.0 * dpi * kPageScale));
    edit_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    edit_->setLineWrapColumnOrWidth(nwidth_);
    edit_->setFont(CREATEFONT(14, 14));
    edit_->document()->setModified(false);
    // Connected last, so that setting up the font and the page does not mark the new document as
    // changed.
    connect(edit_, &QTextEdit::textChanged, this, &PADWIN::EDITCHANGE);
}

PADWIN::~PADWIN() = default;

void PADWIN::setHost(ReportEditorHost* host) {
    host_ = host;
    if (!host_) return;
    const ReportEditorVariant variant = host_->editorVariant();
    // A variant without a menu factory keeps the menu the control was built with; a menu the
    // factory makes passes into the control's ownership.
    if (variant.contextMenu) edit_->replaceContextMenu(variant.contextMenu());
}

MENU* PADWIN::saveItemsMenu() const {
    if (MENU* own = menu()) return own;
    _STANDARDSHELLWINDOW* holder = shell();
    return holder ? holder->menu() : nullptr;
}

QString PADWIN::TEXTVALUE() const {
    QString text;
    for (QTextBlock block = edit_->document()->begin(); block.isValid(); block = block.next()) {
        // The separator goes before each block but the first, so the text gets no line end that
        // the document lacks: blocks "a" and "b" give "a", CR LF, "b".
        if (block != edit_->document()->begin()) text += QStringLiteral("\r\n");
        QString line = block.text();
        // Qt keeps a line break inside a paragraph as the character U+2028; it is written out as
        // an ordinary line end.
        line.replace(QChar(0x2028), QStringLiteral("\r\n"));
        text += line;
    }
    return text;
}

void PADWIN::TEXTVALUE(const QString& text) {
    QString shown = text;
    // CR LF pairs go first; if single CRs were replaced before them, each pair would turn into two
    // line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    edit_->setPlainText(shown);
    // Every line of the text stands whole on one screen line: the line width is the page, or the
    // longest line when that is wider (a report's folder line), with the document's margins.
    const QFontMetricsF metrics(edit_->font());
    qreal longest = 0;
    for (const QString& line : shown.split(QLatin1Char('\n'))) longest = std::max(longest, metrics.horizontalAdvance(line));
    // The extra pixel keeps rounding in the layout from wrapping the longest line. With a longest
    // line of 1300 pixels and a document margin of 4, needs is 1309, which exceeds a page of 1134
    // and becomes the wrap width; SETMARGINS later measures from that width.
    const int needs = int(std::ceil(longest + 2 * edit_->document()->documentMargin())) + 1;
    edit_->setLineWrapColumnOrWidth(std::max(nwidth_, needs));
}

bool PADWIN::LOADFROMFILE(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    if (!richtext::readRtf(bytes, edit_->document(), pixelsPerTwip())) return false;
    // Set only after a successful read, so a failed load leaves the document tied to its former
    // file. CFNAME is left for the caller to set.
    sourceFile_ = path;
    return true;
}

// Uses the same scale as LOADFROMFILE, so that measures keep their size when a file is loaded and
// saved again.
QByteArray PADWIN::richText() const { return richtext::writeRtf(edit_->document(), pixelsPerTwip()); }

void PADWIN::MARGIN(int leftTwips, int rightTwips, int firstTwips) {
    QTextBlockFormat f;
    const double ppt = pixelsPerTwip();
    f.setLeftMargin(leftTwips * ppt);
    f.setRightMargin(rightTwips * ppt);
    f.setTextIndent(firstTwips * ppt);
    // The pixel margins above drive the layout on screen, while these properties carry the exact
    // twips beside them, free of the scaling. All six must be set together or the two accounts of
    // one paragraph drift apart.
    f.setProperty(richtext::kLeftIndentTwips, leftTwips);
    f.setProperty(richtext::kRightIndentTwips, rightTwips);
    f.setProperty(richtext::kFirstIndentTwips, firstTwips);
    QTextCursor cursor = edit_->textCursor();
    // Merging keeps the paragraphs' other properties, such as the alignment set by RTFALIGN.
    cursor.mergeBlockFormat(f);
}

void PADWIN::RTFALIGN(int code) {
    switch (code) {
    case 1: edit_->setAlignment(Qt::AlignLeft); break;
    case 2: edit_->setAlignment(Qt::AlignRight); break;
    case 3: edit_->setAlignment(Qt::AlignHCenter); break;
    default: break;
    }
}

bool PADWIN::dispatchMenuCommand(const QString& name, int id, MENU* from) {
    // The base class has the first chance at a command; the alignment commands are tried only when
    // it does not know the name, and false tells the caller that the window lacks the command.
    if (_CHILDAPPWINDOW::dispatchMenuCommand(name, id, from)) return true;
    if (name == padmenu::alignLeftCommand()) RTFALIGN(1);
    else if (name == padmenu::alignRightCommand()) RTFALIGN(2);
    else if (name == padmenu::alignCentreCommand()) RTFALIGN(3);
    else return false;
    return true;
}

void PADWIN::EDITCHANGE() {
    // Marked before the menu is looked up, so a window without a menu still asks its close
    // question.
    changed_ = true;
    MENU* m = saveItemsMenu();
    if (!m) return;
    if (variant().saveItemsFollowText) {
        const bool hasText = !edit_->document()->isEmpty();
        m->setItemEnabled(padmenu::kSave, hasText);
        m->setItemEnabled(padmenu::kSaveAs, hasText);
        return;
    }
    m->ENABLEITEM(padmenu::kSave);
}

void PADWIN::CLOSE() {
    // Inside an MDI area the frame is closed rather than the window: the frame asks its inner
    // widget to close, so closeEvent and its question run either way, and no empty frame stays
    // behind.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void PADWIN::CLOSEALL() {
    if (!host_) return;
    // Copied to a local because closing the child windows may destroy this one, after which host_
    // could no longer be read.
    ReportEditorHost* host = host_;
    host->closeAllChildWindows();
    host->RETURNTOMAIN();
}

bool PADWIN::QUERYCLOSE() {
    if (!changed_) return true;
    const int answer = platform::MessageService::current().show(
        {this, QStringLiteral("Uyarı..."), windowTitle() + variant().closeQuestion,
         platform::mb::YesNoCancel | platform::mb::IconQuestion});
    if (answer == platform::mb::IdYes) return RTFSAVE();  // a save that did not happen keeps the window
    // No closes without saving; Cancel gives false and keeps the window open.
    return answer == platform::mb::IdNo;
}

void PADWIN::closeEvent(QCloseEvent* event) {
    if (!QUERYCLOSE()) {
        // An ignored event keeps the window open and in the host's list.
        event->ignore();
        return;
    }
    event->accept();
    // The window leaves the shell's list only once it is really closing.
    if (host_) host_->RE_REMOVECHILD(this);
}

ReportEditorVariant PADWIN::variant() const { return host_ ? host_->editorVariant() : ReportEditorVariant(); }

bool PADWIN::askOverwrite(const QString& path) {
    return platform::MessageService::current().show(
               {this, QStringLiteral("Uyarı..."), GETFILENAME(path) + variant().overwriteQuestion,
                platform::mb::YesNo | platform::mb::IconQuestion}) == platform::mb::IdYes;
}

PADWIN::SaveOutcome PADWIN::writeDocument(const QString& path, bool rich) {
    // The plain text is kept in a variable because it serves twice: as the bytes of the file and
    // as the last report's stored text.
    const QString text = rich ? QString() : TEXTVALUE();
    const QByteArray bytes = rich ? richText() : text.toUtf8();
    const platform::WriteResult result = platform::writeFileAtomically(path, bytes);
    if (!result.ok()) {
        ERRMESS(this, {}, GETFILENAME(path) + QStringLiteral(" dosyası kaydedilemedi...\n\n") + failureText(result));
        return SaveOutcome::Failed;
    }
    // Reached only after a successful write, so a failed save leaves both the changed mark and the
    // former path in place.
    changed_ = false;
    sourceFile_ = path;
    // The last report opens with its text as saved.
    LastReport& last = lastReport();
    // The files are compared on disk, not by spelling, so another way of writing the same path
    // also matches. A rich-text save empties the stored text, since no plain text was made.
    if (!last.CLASTREPORT.isEmpty() && platform::sameFileOnDisk(path, last.CLASTREPORT)) last.CLASTREPORTTEXT = rich ? QString() : text;
    showStatus(QStringLiteral("Dosya başarıyla kaydedildi!"));
    return SaveOutcome::Written;
}

bool PADWIN::RTFSAVE() {
    // A report goes back into the file it came from, wherever that is; a document that came from no
    // file is given its place by the user.
    if (cfname_.left(5) == QStringLiteral("Adsız") || sourceFile_.isEmpty()) return saveAs() == SaveOutcome::Written;
    return writeDocument(sourceFile_, isRichTextName(sourceFile_)) == SaveOutcome::Written;
}

// A cancelled dialog and a failed write also count as true here, so the result does not tell
// whether a file was written; RTFSAVE does tell.
bool PADWIN::RTFSAVEAS() { return saveAs() != SaveOutcome::Declined; }

PADWIN::SaveOutcome PADWIN::saveAs() {
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogRequest::Mode::SaveFile;
    request.owner = this;
    request.caption = QStringLiteral("Farklı Kaydet");
    request.directory = programState().CDATADIR + QLatin1Char('/') + cfname_;
    request.filter = kSaveTypes[0] + QStringLiteral(";;") + kSaveTypes[1];
    request.selectedFilter = kSaveTypes[0];
    // The dialog's own question is switched off because the extension may still be added: for
    // "REPORT" the file to ask about is "REPORT.TXT", which askOverwrite does below.
    request.confirmOverwrite = false;
    const platform::FileDialogAnswer answer = platform::FileDialogService::current().chooseWithFilter(request);
    PVNDEFAULTS();
    if (answer.path.isEmpty()) return SaveOutcome::Cancelled;

    QString path = answer.path;
    if (SFILEEXT(path).isEmpty()) {
        // FILTERINDEX: the type the user chose, the first when the dialog cannot tell.
        const int filterIndex = answer.filter == kSaveTypes[1] ? 2 : 1;
        path += kSaveTypes[filterIndex - 1].right(4);
    }
    if (QFileInfo::exists(path) && !askOverwrite(path)) return SaveOutcome::Declined;
    const SaveOutcome outcome = writeDocument(path, isRichTextName(path));
    if (outcome == SaveOutcome::Written) {
        // The name and the caption follow only a successful write; sourceFile_ has been set by
        // writeDocument.
        cfname_ = GETFILENAME(path);
        setWindowTitle(cfname_);
    }
    PVNDEFAULTS();
    return outcome;
}

void PADWIN::showStatus(const QString& text) {
    // Without a main window around it, the message is dropped.
    if (auto* frame = qobject_cast<QMainWindow*>(window())) frame->statusBar()->showMessage(text);
}

void PADWIN::CUT() { edit_->cut(); }
void PADWIN::COPY() { edit_->copy(); }
void PADWIN::PASTE() { edit_->paste(); }
void PADWIN::SELECTALL() { edit_->selectAll(); }

void PADWIN::FILEPRINT() {
    QPrinter printer;
    if (!platform::PrintService::current().printDialog(this, printer)) return;
    padprint::printLinesWhole(*edit_->document(), printer);
}

void PADWIN::SETFONT() { edit_->RTFCHANGEFONT(); }

void PADWIN::SETMARGINS() {
    MARGINDIALOG dialog(this);
    if (dialog.exec() == 0) return;
    const int left = int(MARGINDIALOG::numericValue(dialog.DCSLELM()->text()));
    const int right = int(MARGINDIALOG::numericValue(dialog.DCSLERM()->text()));
    // The right margin is the right text edge's place from the left: the indent is measured back from
    // the line width (the page, or a wider text's longest line).
    const int lineTwips = int(std::lround(edit_->lineWrapColumnOrWidth() / pixelsPerTwip()));
    // With a page of 14400 twips and a right margin of 7 inches, the right indent is 14400 - 7 *
    // 1440 = 4320 twips, so the text ends 7 inches from the left.
    MARGIN(left * 1440, lineTwips - right * 1440, 0);
}

void PADWIN::WIN_HESMAK() {
    TKTASK task;
    task.COMMANDLINE(platform::calculatorProgram());
    task.LAUNCH();
}

void PADWIN::resizeEvent(QResizeEvent* event) {
    _CHILDAPPWINDOW::resizeEvent(event);
    if (edit_) {
        // The ruler strip stays free for paintEvent; a window lower than the strip gives the
        // control a height of 0, not a negative one.
        edit_->setGeometry(0, kRulerHeight, width(), qMax(0, height() - kRulerHeight));
        edit_->update();
    }
}

QList<PADWIN::RulerMark> PADWIN::rulerMarks(int canvasWidth) {
    QList<RulerMark> marks;
    // Runs as long as the halfway bar falls on the canvas. For a width of 200 it gives "1" at 96,
    // "|" at 48, "2" at 192 and "|" at 144; for 150 the "2" is still listed though it lies
    // outside. A width of 48 or less gives no marks.
    for (int n = 96; n - 48 < canvasWidth; n += 96) {
        marks.append({n, QString::number(n / 96)});
        marks.append({n - 48, QStringLiteral("|")});
    }
    return marks;
}

void PADWIN::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width();
    const int page = nwidth_;
    // y of a height above the ruler's base line, 25 pixels below the top edge.
    auto y = [](int height) { return kRulerHeight - height; };
    p.setPen(kRulerFace);
    p.drawLine(1, y(1), w - 13, y(1));
    p.setPen(kRulerGrey);
    p.setBrush(kRulerFace);
    p.drawRect(QRect(1, y(22), w - 1, 19));
    p.setPen(Qt::black);
    p.drawLine(2, y(21), page, y(21));
    // Drawn only when the window is wider than the page: with w 1200 and page 1134 the grey area
    // starts at 1135 and is 63 pixels wide.
    if (w - page - 2 > 0) {
        p.setPen(kBeyondPage);
        p.setBrush(kBeyondPage);
        p.drawRect(QRect(page + 1, y(21), w - page - 3, 17));
    }
    p.setPen(kRulerFace);
    p.drawLine(page + 1, y(21), w, y(21));
    p.drawLine(page + 1, y(20), page + 1, y(2));
    p.setPen(kRulerGrey);
    p.drawLine(page + 1, y(20), page + 1, y(2));
    QFont small = font();
    small.setPixelSize(10);
    p.setFont(small);
    p.setPen(Qt::black);
    // The point given to drawText is the left end of the text's base line, so a number starts at
    // its inch position and is not centred on it.
    for (const RulerMark& mark : rulerMarks(w)) p.drawText(QPoint(mark.x, mark.text == QLatin1String("|") ? y(5) : y(4)), mark.text);
}
