/*
 * Runs the update window: builds its controls, connects a session to the server and keeps a remote
 * and a local list that show just the setup program. The form class creates the controls and fills
 * them from the settings; FTPWIN then wires the signals, loads the saved setup file and lists the
 * local folder. A successful connect sets online_ before the remote list is refilled, and a
 * disconnect clears both. Events are pumped while a connect runs, so busy_ keeps a click delivered
 * then from starting another action. Full folder paths live in curDir_ and localDir_; the fields
 * hold shortened copies.
 */
#include "update/ftp_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "core/gui/icons.h"
#include "core/text/file_functions.h"
#include "platform/dialog_units.h"
#include "platform/message_service.h"
#include "platform/settings_store.h"
#include "update/ftp_setup.h"

namespace update {

namespace {

const QString kCaption = QStringLiteral("Program Güncelleme Arayüzü");
const QString kSessionCaption = QStringLiteral("Pelvan FTP Alıcısı");

// Strips whitespace from the end only; leading blanks stay, unlike with QString::trimmed(). A text
// of nothing but blanks becomes empty, which FTPCONNECT relies on when it tests the user and the
// server.
QString trimRight(const QString& text) {
    int n = int(text.size());
    while (n > 0 && text.at(n - 1).isSpace()) --n;
    return text.left(n);
}

QString runningProgramFolder() {
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

}  // namespace

// An empty programFolder means the folder of the running program. The background stays invalid
// here in both cases, so the window keeps the default palette even when the multi-mix pair is
// chosen.
UpdateVariant singleMixVariant(const QString& programFolder) {
    UpdateVariant v;
    v.programFolder = programFolder.isEmpty() ? runningProgramFolder() : programFolder;
    // isFile() is false for a folder of that name as well as for a missing entry, so both lead to
    // the single-mix pair.
    if (QFileInfo(QDir(v.programFolder).filePath(QString::fromLatin1(kMultiMixProgram))).isFile()) {
        v.PROGFILE = QString::fromLatin1(kMultiMixProgram);
        v.SETUPFILE = QString::fromLatin1(kMultiMixSetup);
    } else {
        v.PROGFILE = QString::fromLatin1(kSingleMixProgram);
        v.SETUPFILE = QString::fromLatin1(kSingleMixSetup);
    }
    return v;
}

// Looks for no file: the pair is fixed. The valid colour set here is what makes the form's
// constructor replace its palette.
UpdateVariant multiMixVariant(const QString& programFolder) {
    UpdateVariant v;
    v.programFolder = programFolder.isEmpty() ? runningProgramFolder() : programFolder;
    v.PROGFILE = QString::fromLatin1(kMultiMixProgram);
    v.SETUPFILE = QString::fromLatin1(kMultiMixSetup);
    v.background = QColor(174, 174, 255);
    return v;
}

// The result can be longer than the limit, since the three dots come on top of limit + 1
// characters: with limit 40, a text of 50 characters gives "..." and its last 41, 44 in total. The
// end is kept because in a path the last folders tell the most.
QString __ADJUSTNAME(const QString& text, int limit) {
    if (text.size() <= limit) return text;
    return QStringLiteral("...") + text.right(limit + 1);
}

// ---- FTPWIN_FORM ----------------------------------------------------------------------------------

FTPWIN_FORM::FTPWIN_FORM(QWidget* owner, const UpdateVariant& variant, const UpdateSettings& settings)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      variant_(variant),
      settings_(settings) {
    // The order matters here: the font is set before the dialog units are built from it, the
    // controls are created before POSTINIT fills them, and the child widgets belong to the dialog
    // through their parent pointer.
    setObjectName(QStringLiteral("FTPWIN_FORM"));
    setModal(true);
    QFont dialogFont(QStringLiteral("MS Shell Dlg"), 8);
    setFont(dialogFont);
    const platform::DialogUnits du(font());
    bold_ = QFont(QStringLiteral("MS Sans Serif"), 8);
    bold_.setBold(true);

    // Positions and sizes are given in dialog units and converted through du, so the layout
    // follows the dialog font instead of fixed pixels.
    auto place = [&](QWidget* w, const char* name, int x, int y, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(du.rect(x, y, width, height));
    };
    auto button = [&](const char* name, const QString& text, int x, int y, int w, int h) {
        auto* b = new QPushButton(text, this);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit
        // field would then press one of them.
        b->setAutoDefault(false);
        place(b, name, x, y, w, h);
        return b;
    };
    auto label = [&](const char* name, const QString& text, int x, int y, int w, int h) {
        auto* l = new QLabel(text, this);
        place(l, name, x, y, w, h);
        return l;
    };
    auto edit = [&](const char* name, int x, int y, int w, int h) {
        auto* e = new QLineEdit(this);
        place(e, name, x, y, w, h);
        return e;
    };

    OKBUTTON_ = button("OKBUTTON", QStringLiteral("&Tamam"), 12, 254, 396, 15);
    FIXEDTEXT4 = label("FIXEDTEXT4", QStringLiteral("Server:"), 12, 11, 36, 11);
    FIXEDTEXT5 = label("FIXEDTEXT5", QStringLiteral("Kullanıcı:"), 12, 48, 36, 12);
    FIXEDTEXT6 = label("FIXEDTEXT6", QStringLiteral("Parola:"), 140, 48, 32, 12);
    // Server, user and password can be read but not edited here; FTPCONNECT still takes its values
    // from these fields, so their texts must stay complete and unshortened.
    FTPSERVER = edit("FTPSERVER", 56, 11, 212, 11);
    FTPSERVER->setReadOnly(true);
    FTPUSER = edit("FTPUSER", 56, 48, 72, 11);
    FTPUSER->setReadOnly(true);
    FTPPASSWORD = edit("FTPPASSWORD", 180, 48, 73, 11);
    FTPPASSWORD->setReadOnly(true);
    // Only the display is masked; text() still returns the real password, which FTPCONNECT and
    // SAVESETUP read.
    FTPPASSWORD->setEchoMode(QLineEdit::Password);
    CURDIR_ = edit("CURDIR", 216, 121, 191, 11);
    CURDIR_->setEnabled(false);
    FTPCONNECT_ = button("FTPCONNECT", QStringLiteral("Server'e Bağlan"), 336, 11, 72, 14);
    FTPDISCONNECT_ = button("FTPDISCONNECT", QStringLiteral("Bağlantıyı Kes"), 336, 66, 72, 15);
    SAVESETUP_ = button("SAVESETUP", QStringLiteral("Ayarları Sakla"), 336, 48, 72, 14);
    LOCALDIR_ = edit("LOCALDIR", 12, 121, 191, 11);
    LOCALDIR_->setEnabled(false);
    FIXEDTEXT8 = label("FIXEDTEXT8", QStringLiteral("Lokal Dosyalar:"), 12, 107, 62, 11);
    FIXEDTEXT9 = label("FIXEDTEXT9", QStringLiteral("Uzak Dosyalar:"), 216, 107, 72, 11);
    FIXEDTEXT10 = label("FIXEDTEXT10", QStringLiteral("Durum:"), 12, 66, 36, 12);
    FTPBAR_ = new QProgressBar(this);
    place(FTPBAR_, "FTPBAR", 12, 91, 396, 8);
    FTPBAR_->setTextVisible(false);
    FTPBAR_->setRange(0, 100);
    FTPBAR_->setValue(0);
    FTPSTATUS_ = label("FTPSTATUS", QStringLiteral("Bağlanı yok"), 56, 66, 268, 12);
    LOCALBOX = new MYLISTVIEW(this, QStringLiteral("LOCALBOX"));
    place(LOCALBOX, "LOCALBOX", 12, 136, 190, 115);
    FILEBOX = new MYLISTVIEW(this, QStringLiteral("FILEBOX"));
    place(FILEBOX, "FILEBOX", 216, 136, 191, 115);
    FTPPROXY = edit("FTPPROXY", 56, 29, 212, 11);
    FIXEDTEXT7 = label("FIXEDTEXT7", QStringLiteral("Proxy:"), 12, 29, 36, 11);
    USEHTTP = new QCheckBox(QStringLiteral("HTTP Kullan"), this);
    place(USEHTTP, "USEHTTP", 268, 48, 54, 11);
    FTPGUNCELLE_ = button("FTPGUNCELLE", QStringLiteral("Güncellemeleri Al"), 336, 29, 72, 15);

    for (QWidget* w : std::initializer_list<QWidget*>{CURDIR_, LOCALDIR_, FIXEDTEXT8, FIXEDTEXT9, FTPSTATUS_})
        w->setFont(bold_);
    CURDIR_->setMaxLength(32767);  // the field shows a shortened text; the full one is kept apart
    LOCALDIR_->setMaxLength(32767);

    // The menus are held by unique_ptr and get no target here, because the command target is the
    // derived FTPWIN, which hands itself over in its own constructor.
    fbMenu_ = std::make_unique<FBMENU>();
    lbMenu_ = std::make_unique<LBMENU>();
    // With this policy a right click emits customContextMenuRequested instead of opening a menu;
    // FTPWIN connects that signal to showContextMenu.
    FILEBOX->setContextMenuPolicy(Qt::CustomContextMenu);
    LOCALBOX->setContextMenuPolicy(Qt::CustomContextMenu);

    setWindowTitle(kCaption);
    setWindowIcon(MAYMUNCUK().icon());
    setFixedSize(du.size(420, 281));
    // An invalid colour means the default look. A valid one goes into the Window role, and
    // autoFillBackground makes the widget paint it.
    if (variant_.background.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, variant_.background);
        setPalette(p);
        setAutoFillBackground(true);
    }
    // Comes last because it writes into the fields and lists no control of its own; calling it
    // earlier would dereference null pointers.
    POSTINIT();
}

void FTPWIN_FORM::POSTINIT() {
    FTPSERVER->setText(settings_.server);
    FTPUSER->setText(settings_.user);
    FTPPASSWORD->setText(settings_.password);
    // Only the shortened text goes into the field. The full folder is stored in curDir_ by the
    // FTPWIN constructor, since that member does not exist yet while the base class is being
    // built.
    CURDIR_->setText(__ADJUSTNAME(settings_.folder, 40));
    // A text wider than its field shows from its first character (the password's first dot whole).
    for (QLineEdit* field : {FTPSERVER, FTPUSER, FTPPASSWORD, CURDIR_}) platform::showFromStart(field);
    LOCALFOLDER = settings_.localFolder;
    PROGFILE = variant_.PROGFILE;
    SETUPFILE = variant_.SETUPFILE;
}

// ---- FTPWIN ---------------------------------------------------------------------------------------

FTPWIN::FTPWIN(QWidget* owner, const UpdateVariant& variant, const UpdateSettings& settings)
    : FTPWIN_FORM(owner, variant, settings) {
    setObjectName(QStringLiteral("FTPWIN"));
    // Must be set before READSETUP runs, which compares the saved folder with curDir_ and would
    // otherwise see a mismatch and rewrite the file.
    curDir_ = settings.folder;

    connect(OKBUTTON_, &QPushButton::clicked, this, [this] { OKBUTTON(); });
    connect(FTPCONNECT_, &QPushButton::clicked, this, [this] { FTPCONNECT(); });
    connect(FTPDISCONNECT_, &QPushButton::clicked, this, [this] { FTPDISCONNECT(); });
    connect(SAVESETUP_, &QPushButton::clicked, this, [this] {
        // SAVESETUP has no busy_ test of its own, unlike the other button handlers, so the test
        // sits in this lambda. READSETUP calls SAVESETUP directly.
        if (!busy_) SAVESETUP();
    });
    connect(FTPGUNCELLE_, &QPushButton::clicked, this, [this] { FTPGUNCELLE(); });
    connect(FILEBOX, &MYLISTVIEW::columnClicked, this, [this](int c) { LISTVIEWCOLUMNCLICK(FILEBOX, c); });
    connect(LOCALBOX, &MYLISTVIEW::columnClicked, this, [this](int c) { LISTVIEWCOLUMNCLICK(LOCALBOX, c); });
    connect(FILEBOX, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showContextMenu(FILEBOX, fbMenu_.get(), pos); });
    connect(LOCALBOX, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showContextMenu(LOCALBOX, lbMenu_.get(), pos); });
    fbMenu_->setOwnerWindow(this);
    lbMenu_->setOwnerWindow(this);

    setOnlineState(false);
    iniPath_ = QDir(platform::SettingsStore::userFolder()).filePath(QString::fromLatin1(kSetupFileName));
    // Without a setup file the window keeps the values POSTINIT took from the settings, and no
    // file is created until SAVESETUP runs.
    if (QFileInfo::exists(iniPath_)) READSETUP();

    // The local folder is made when missing; one that cannot be made or entered is named on the
    // status line and nothing is listed.
    if (!ISDIR(LOCALFOLDER)) QDir().mkpath(LOCALFOLDER);
    __FILLLOCALBOX(LOCALFOLDER, true);
}

FTPWIN::~FTPWIN() {
    // The session is closed whether or not online_ is set. The callbacks are removed first because
    // a status reported during closeRemote would otherwise write to the label of a window being
    // destroyed.
    if (!session_) return;
    // The window is going: no status texts and no event processing from here on.
    session_->setStatusCallback({});
    session_->setIdleCallback({});
    session_->closeRemote();
}

// Keeps the flag and the buttons in step: connect is enabled exactly when disconnect and update
// are not. A running connect does not grey anything; the handlers test busy_ for that.
void FTPWIN::setOnlineState(bool online) {
    online_ = online;
    FTPDISCONNECT_->setEnabled(online);
    FTPGUNCELLE_->setEnabled(online);
    FTPCONNECT_->setEnabled(!online);
}

void FTPWIN::box(const QString& caption, const QString& text, int icon, QWidget* owner) {
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.caption = caption;
    request.text = text;
    // The icon is a bit value joined to the Ok button; 0 gives a box without an icon.
    request.kind = platform::mb::Ok | icon;
    platform::MessageService::current().show(request);
}

// False while no session has been created. FTPDISCONNECT keeps the session object, so afterwards
// this still tells the protocol of the last one.
bool FTPWIN::isHttp() const { return session_ && session_->protocol() == platform::RemoteSession::Protocol::Http; }

// Code that needs the real path must use localDir_, never the field: a long path is cut at the
// front for display. CURDIR works the same way with curDir_.
void FTPWIN::LOCALDIR(const QString& text) {
    localDir_ = text;
    LOCALDIR_->setText(__ADJUSTNAME(text, 40));
}

void FTPWIN::CURDIR(const QString& text) {
    curDir_ = text;
    CURDIR_->setText(__ADJUSTNAME(text, 40));
}

void FTPWIN::FTPSTATUS(const QString& text) { FTPSTATUS_->setText(text); }

// The qualified name is needed because the member hides the free function. The box gets no owner
// widget, and a null session leads to the generic text and a result of 0.
int FTPWIN::RAISEFTPERROR() { return update::RAISEFTPERROR(session_.get(), nullptr); }

// Ends the dialog with 0, while reject() ends it with 1. Callers of exec() therefore see the
// reverse of QDialog's Accepted (1) and Rejected (0).
void FTPWIN::OKBUTTON() {
    if (busy_) return;
    if (online_) FTPDISCONNECT();
    done(0);
}

// Reached by Escape and, through QDialog::closeEvent, by the close box. It closes the session
// directly instead of calling FTPDISCONNECT, so no list is refilled and no status is written for a
// window that is about to vanish.
void FTPWIN::reject() {
    if (busy_) return;
    if (online_ && session_) session_->closeRemote();
    online_ = false;
    done(1);
}

void FTPWIN::closeEvent(QCloseEvent* event) {
    if (busy_) {
        // The event must be ignored explicitly, or the window could be closed while a session call
        // is still on the stack below.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FTPWIN::FTPCONNECT() {
    if (busy_ || online_) return;
    const platform::RemoteSessionOptions options = sessionOptions(settings_);
    // A new session is made for each attempt and replaces the one before, because the protocol is
    // fixed at construction and the tick box may have changed since.
    if (USEHTTP->isChecked()) session_ = std::make_unique<MYHTTP>(this, kSessionCaption, options);
    else session_ = std::make_unique<MYFTP>(this, kSessionCaption, options);
    // Lets the window repaint during long session calls. It also delivers clicks, which is why
    // busy_ is set around connectRemote.
    session_->setIdleCallback([] { QCoreApplication::processEvents(); });
    // The two names are the setup program and its checksum file, for example "PVN_Dod28-setup.exe"
    // and "PVN_Dod28-setup.exe.sha256".
    session_->setWantedNames({SETUPFILE, SETUPFILE + QStringLiteral(".sha256")});

    const QString user = trimRight(FTPUSER->text());
    const QString password = trimRight(FTPPASSWORD->text());
    const QString server = trimRight(FTPSERVER->text());
    // An empty user or server ends the attempt without a box or a change of the buttons. An empty
    // password is passed on.
    if (user.isEmpty() || server.isEmpty()) return;

    FTPSTATUS(QStringLiteral("Server'e bağlanılıyor ..."));
    session_->setProxy(trimRight(FTPPROXY->text()));
    busy_ = true;
    const bool connected = session_->connectRemote(server, user, password);
    // Has to be cleared before either branch: FTPDISCONNECT returns at once while busy_ is set, so
    // a failed connect would otherwise leave the buttons and the status line as they were.
    busy_ = false;
    if (connected) {
        // Goes before __FILLFILEBOX, which lists the server only when online_ is true and would
        // otherwise just empty the box.
        setOnlineState(true);
        QString folder = curDir_;
        if (folder.isEmpty()) folder = session_->currentDirectory();
        __FILLFILEBOX(folder);
        // __FILLFILEBOX has stored the directory the session reported; this puts the requested one
        // back, so that SAVESETUP writes the folder in the form it was asked for.
        CURDIR(folder);
        FTPSTATUS(QStringLiteral("Bağlandı"));
    } else {
        online_ = false;
        // The error box comes first and reads the session's error; FTPDISCONNECT then resets the
        // buttons, sets the status line and empties the remote list. It does not call closeRemote
        // here, as online_ is already false.
        RAISEFTPERROR();
        FTPDISCONNECT();
    }
}

void FTPWIN::FTPDISCONNECT() {
    if (busy_) return;
    if (online_ && session_) session_->closeRemote();
    setOnlineState(false);
    FTPSTATUS(QStringLiteral("Bağlantı kesik"));
    // With online_ now false this takes the offline branch, which clears remoteFiles_ and the box
    // whatever folder is passed.
    __FILLFILEBOX(QString());
}

void FTPWIN::FTPGUNCELLE() {
    if (busy_) return;
    if (online_) FTPGETFILE();
}

void FTPWIN::SAVESETUP() {
    // The position is the meaning: 0 user, 1 password, 2 folder, 3 server, 4 proxy, 5 HTTP flag.
    // READSETUP uses the same indexes, so both must change together. The folder comes from curDir_
    // because its field may be shortened.
    const QStringList values = {FTPUSER->text(), FTPPASSWORD->text(), curDir_, FTPSERVER->text(),
                                FTPPROXY->text(), USEHTTP->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    QDir().mkpath(QFileInfo(iniPath_).path());
    QString error;
    if (!SETFTPSETUP(iniPath_, values, &error))
        box(QStringLiteral("Hata..."),
            QStringLiteral("Ayarlar %1 dosyasına yazılamadı...\r\n%2").arg(QDir::toNativeSeparators(iniPath_), error),
            platform::mb::IconStop, this);
}

// The settings win over the file. If user, folder or server differ, the file is rewritten from the
// window, and its proxy and HTTP flag are replaced too; during construction those are still empty
// and unticked. The password at index 1 is neither compared nor loaded, so it stays as the
// settings gave it.
void FTPWIN::READSETUP() {
    auto sameFixed = [this](const QStringList& a) {
        // value() yields an empty string for an index past the end, so a short or empty list
        // counts as a mismatch instead of failing.
        return a.value(0) == FTPUSER->text() && a.value(2) == curDir_ && a.value(3) == FTPSERVER->text();
    };
    QStringList a = GETFTPSETUP(iniPath_);
    if (!sameFixed(a)) {
        SAVESETUP();
        a = GETFTPSETUP(iniPath_);
        // A file that could not be rewritten keeps the built-in values in the window.
        if (!sameFixed(a)) return;
    }
    // User, folder and server equal the window's values by now; what really changes from here on
    // is the proxy and the HTTP tick.
    FTPUSER->setText(a.value(0));
    CURDIR(a.value(2));
    FTPSERVER->setText(a.value(3));
    FTPPROXY->setText(a.value(4));
    for (QLineEdit* field : {FTPSERVER, FTPUSER, FTPPROXY}) platform::showFromStart(field);
    USEHTTP->setChecked(leadingNumber(a.value(5)) > 0);
}

// ---- lists ----------------------------------------------------------------------------------------

FileListing FTPWIN::__GETDIR(const FileListing& listing) {
    FileListing result;
    FileEntry parent{QStringLiteral("[..]"), QStringLiteral("<Dir>"), QDate::currentDate(),
                     QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), QStringLiteral("D")};
    FileListing folders;
    FileListing files;
    for (const FileEntry& e : listing) {
        if (e.attributes.contains(QLatin1Char('D'))) {
            // Tested before the single dot, since ".." also begins with "." and would be dropped
            // without passing on its date and time.
            if (e.name.startsWith(QLatin1String(".."))) {
                parent.date = e.date;
                parent.time = e.time;
                parent.attributes = e.attributes;
                continue;
            }
            // Drops "." and folders whose names begin with a dot; files with such names are kept.
            if (e.name.startsWith(QLatin1Char('.'))) continue;
            FileEntry f = e;
            f.size = QStringLiteral("<Dir>");
            if (!f.name.contains(QLatin1Char('['))) f.name = QLatin1Char('[') + f.name + QLatin1Char(']');
            folders << f;
        } else {
            files << e;
        }
    }
    result << parent << folders << files;
    return result;
}

// Returns 0 both when nothing matches and when the size is 0, so the result alone does not prove
// that a file exists.
qint64 FTPWIN::__GETSIZE(const FileListing& listing, const QString& name) {
    // The entry of exactly that name first (a checksum file "<name>.sha256" also begins with it).
    for (const FileEntry& e : listing)
        if (e.name == name) return e.size.toLongLong();
    for (const FileEntry& e : listing)
        if (!name.isEmpty() && e.name.startsWith(name)) return e.size.toLongLong();
    return 0;
}

// Refills the remote box. remoteFiles_ keeps the whole raw listing, while the box gets only the
// setup program.
void FTPWIN::__FILLFILEBOX(const QString& folder, bool select) {
    FileListing kept;
    int selection = 0;
    if (online_ && session_) {
        // An empty folder means "list where the session stands". The directory is read back
        // afterwards, so CURDIR shows what the session reports and not what was asked for; an
        // empty answer raises the error box.
        if (!folder.isEmpty()) session_->setCurrentDirectory(folder);
        const QString current = session_->currentDirectory();
        CURDIR(current);
        if (current.isEmpty()) RAISEFTPERROR();
        remoteFiles_.clear();
        for (const platform::RemoteEntry& e : session_->directory(QStringLiteral("*.*"))) remoteFiles_ << toFileEntry(e);
        for (const FileEntry& e : __GETDIR(remoteFiles_))
            if (e.name == SETUPFILE) kept << e;
        selection = 1;
    } else {
        remoteFiles_.clear();
    }
    Q_UNUSED(select);
    FILEBOX->FILLUSING(kept);
    FILEBOX->CURRENTITEMNO(selection);
    FILEBOX->setFocus();
}

// An empty argument refreshes the folder already shown. The path is made absolute and cleaned,
// then stored before it is tested, so a folder that cannot be opened is still named in the window
// while its list is emptied.
void FTPWIN::__FILLLOCALBOX(const QString& folder, bool select) {
    Q_UNUSED(select);
    const QString target = QDir::cleanPath(folder.isEmpty() ? localDir_ : QDir(folder).absolutePath());
    LOCALDIR(target);
    localFiles_.clear();
    FileListing kept;
    if (!ISDIR(target)) {
        FTPSTATUS(QStringLiteral("Yerel klasör açılamıyor: %1").arg(QDir::toNativeSeparators(target)));
    } else {
        const QDir dir(target);
        const QFileInfoList infos =
            dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDot, QDir::NoSort);
        for (const QFileInfo& info : infos) {
            const QDateTime modified = info.lastModified();
            FileEntry e;
            e.name = info.fileName();
            e.size = info.isDir() ? QVariant(qint64(0)) : QVariant(qint64(info.size()));
            e.date = modified.date();
            e.time = modified.time().toString(QStringLiteral("hh:mm:ss"));
            // The "D" is what __GETDIR uses to tell folders from files, so it must be set for
            // local entries as well.
            e.attributes = info.isDir() ? QStringLiteral("D") : QString();
            localFiles_ << e;
        }
        for (const FileEntry& e : __GETDIR(localFiles_))
            if (e.name == SETUPFILE) kept << e;
    }
    LOCALBOX->FILLUSING(kept);
    LOCALBOX->CURRENTITEMNO(1);
}

void FTPWIN::LISTVIEWCOLUMNCLICK(MYLISTVIEW* list, int column) {
    // The range is checked before the cast, so that only real columns become a Column value.
    if (busy_ || column < 0 || column >= MYLISTVIEW::ColumnCount) return;
    list->COLUMNNAME(MYLISTVIEW::Column(column));
}

void FTPWIN::showContextMenu(MYLISTVIEW* list, MENU* menu, const QPoint& pos) {
    if (busy_) return;
    // Scroll areas report the position in viewport coordinates; mapping it from the list itself
    // would shift the menu by the frame and any header.
    menu->popupAt(list->viewport()->mapToGlobal(pos));
}

// Returns true when the command is taken. While busy it also returns true, so the command is
// swallowed instead of being reported as unknown.
bool FTPWIN::dispatchMenuCommand(const QString& name, int, MENU*) {
    if (busy_) return true;
    if (name == QLatin1String("FTPGETFILE")) {
        FTPGETFILE();
        return true;
    }
    if (name == QLatin1String("DELETEFILE")) {
        DELETEFILE();
        return true;
    }
    return false;
}

// The window lives on the stack and reads the settings afresh on each call through its default
// argument. The result is 0 after the OK button and 1 after Escape or the close box.
int runUpdateWindow(QWidget* owner, const UpdateVariant& variant) {
    FTPWIN window(owner, variant);
    window.setWindowModality(Qt::ApplicationModal);
    QWidget* anchor = owner ? owner->window() : nullptr;
    const QRect area = anchor ? anchor->frameGeometry()
                              : (window.screen() ? window.screen()->availableGeometry() : QRect());
    // Centres by subtracting the window's own middle: with an area centre of (960, 540) and a
    // window of 840 by 562 pixels, whose middle is (419, 280), it moves to (541, 260). Without an
    // owner or a screen the area is invalid and the position is left alone.
    if (area.isValid()) window.move(area.center() - window.rect().center());
    return window.exec();
}

}  // namespace update
