/*
 * Carries the program from launch to its last closed window. APP::START refuses a second instance,
 * reads the folders into the shared program state, has INITIALIZE prepare the user's data and run
 * the table checks, then alternates between the selection dialog and a shell window until the user
 * stops choosing. Later steps read the folders that earlier ones set, so the order matters. The
 * splash screen is put up during INITIALIZE and closes itself when the first real window appears.
 */
#include "shell/app_startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QEventLoop>
#include <QLocale>
#include <QScreen>
#include <QTimer>

#include "core/gui/icons.h"
#include "core/program_state.h"
#include "core/tables/crypt_server.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/reference_transaction.h"
#include "core/tables/work_files.h"
#include "core/text/messages.h"
#include "platform/dialog_units.h"
#include "platform/folders.h"
#include "platform/single_instance.h"
#include "platform/window_placement.h"
#include "shell/settings_key.h"
#include "shell/user_table.h"

namespace startup {

QString alreadyRunningText() {
    return QStringLiteral("Ruduva_Rir 2.8 programı sisteminizde halen çalışıyor.\nGörev çubuğunda olabilir!");
}

QString notInstalledText() {
    return QStringLiteral("Program tam kurulu değil!\n\nÖnce CD/Flash Disk'ten PVN_Dod28-setup.EXE ile programı kurunuz.");
}

void applyRuntimeSettings() {
    // Numbers use a decimal point whatever the desktop's language, and group separators are
    // neither written nor accepted: 1234.5 is written "1234.5", and "1,234" is not read as a
    // number.
    QLocale locale(QLocale::C);
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(locale);
}

QStringList searchPath() {
    const ProgramState& s = programState();
    // The folders of PATH come first, so a file found there wins over one of the same name in the
    // program's own folders.
    QStringList folders = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders << s.CPROGDIR << s.CDATADIR << s.CUSERROOT << s.CPROGDIR + QStringLiteral("/PDF_Data");
    return folders;
}

namespace {

// Copies a file by way of a temporary file beside the target, so that a failed copy leaves no
// half-written table behind.
bool copyFile(const QString& from, const QString& to, QString* error) {
    const QString temporary = to + QStringLiteral(".part");
    // QFile::copy refuses an existing target, so a temporary file left by an interrupted run would
    // block each later copy.
    QFile::remove(temporary);
    QFile source(from);
    if (!source.copy(temporary)) {
        *error = source.errorString();
        QFile::remove(temporary);
        return false;
    }
    // The copy takes over the permissions of its source, which may be read-only in the program
    // folder; the user's copy must be writable.
    QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // QFile::rename does not replace an existing file, so a target that appeared in the meantime
    // is kept and the copy counts as failed.
    if (!QFile::rename(temporary, to)) {
        *error = QStringLiteral("yeniden adlandırılamadı");
        QFile::remove(temporary);
        return false;
    }
    return true;
}

void reportCopyFailure(const QString& name, const QString& reason) {
    MESS2(QStringLiteral("Varsayılan veri dosyası kopyalanamadı: ") + name + QStringLiteral("\n") + reason);
}

}  // namespace

// Makes the user's folders, then fills in default files that are missing there. Only a failure to
// make the folders returns false; a default file that cannot be copied is reported and the others
// go on.
bool prepareUserData(const QString& programFolder, const QString& userRoot) {
    QString failedPath;
    QString error;
    if (userRoot.isEmpty() || !platform::ensureUserDataFolders(userRoot, &failedPath, &error)) {
        MESS2(QStringLiteral("Kullanıcı veri klasörü oluşturulamadı: ") + (userRoot.isEmpty() ? userRoot : failedPath) +
              QStringLiteral("\n") + error);
        return false;
    }
    const QString source = programFolder + QLatin1Char('/') + kDefaultDataFolder;
    // Without a folder of defaults there is nothing to copy, and the start-up goes on.
    if (programFolder.isEmpty() || !QFileInfo(source).isDir()) return true;

    // The reference tables are treated as one set: if the user has even one of them, none of the
    // defaults is copied, so the two sets do not mix. This is settled before the copying starts,
    // as the first table copied would otherwise hold back the rest.
    bool hasReferenceTable = false;
    for (const QString& table : kReferenceTables)
        hasReferenceTable = hasReferenceTable || QFileInfo::exists(userRoot + QLatin1Char('/') + table);

    const QDir sourceDir(source);
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << sourceDir.relativeFilePath(it.next());
    files.sort();
    for (const QString& relative : files) {
        const bool referenceTable = kReferenceTables.contains(relative, Qt::CaseInsensitive);
        if (referenceTable && hasReferenceTable) continue;
        const QString target = userRoot + QLatin1Char('/') + relative;
        // Files the user already has are left as they are, so running this at every start does not
        // undo their changes.
        if (QFileInfo::exists(target)) continue;
        if (!platform::ensureFolder(QFileInfo(target).absolutePath(), &error)) {
            reportCopyFailure(relative, error);
            continue;
        }
        if (!copyFile(sourceDir.filePath(relative), target, &error)) reportCopyFailure(relative, error);
    }
    return true;
}

// Each pass asks for a program and a user, runs the chosen shell until it closes and then asks
// again. A result other than 1 or 2, a refused logon or a factory that returns no shell ends the
// loop.
void runApplicationLoop(ApplicationSelection& selection, ShellFactory& shells, QString pendingFile) {
    std::unique_ptr<ShellWindowHandle> shell;
    for (;;) {
        const ApplicationChoice choice = selection.choose(programState().CLASTUSER);
        if ((choice.result != 1 && choice.result != 2) || !choice.LOGONOK) break;
        const int mode = choice.result;
        // Handed back to choose on the next pass as the last user.
        programState().CLASTUSER = choice.LOGONID;
        // Without this the new shell would be built while the old one still exists, since
        // assignment destroys the old object last.
        shell.reset();  // the closed shell of the previous pass
        shell = shells.create(mode);
        if (!shell) break;
        shell->RESETSHELLPOSITION();
        shell->show();
        // Only mode 1 opens the file from the command line. If the user picks mode 2 first, the
        // file waits for a later pass with mode 1.
        if (mode == 1 && !pendingFile.isEmpty()) {
            const QString file = pendingFile;
            pendingFile.clear();  // opened at most once per run
            shell->DOOPENFILE(file, QStringLiteral("E"));
        }
        shell->runUntilClosed();
    }
    shell.reset();
}

}  // namespace startup

bool ALREADYRUNNING(const QString& name) { return ISAPPRUNNING(name); }

// Sets the folders in the program state that the rest of the start-up reads, and makes the program
// folder the current one. Returns false, after a message, when the settings hold no program
// folder.
bool STARTPATHCONT() {
    const QString programFolder = settingskey::read(settingskey::kPath);
    if (programFolder.isEmpty()) {
        MESS2(startup::notInstalledText());
        return false;
    }
    ProgramState& s = programState();
    s.CPROGDIR = programFolder;
    QDir::setCurrent(programFolder);
    // The drive is the text up to and including the first colon: "C:/Yem" gives "C:", and a path
    // without a colon gives an empty drive.
    const int colon = programFolder.indexOf(QLatin1Char(':'));
    s.CPROGDRIVE = colon < 0 ? QString() : programFolder.left(colon + 1);
    QString documents = MYDOCUMENTQZ();
    if (documents.isEmpty()) documents = QDir::homePath();
    s.CUSERROOT = documents + QLatin1Char('/') + startup::kUserRootName;
    s.CDATADIR = s.CUSERROOT + QStringLiteral("/Data");

    s.LREFMATSOURCE = settingskey::refMatSourceFromValue(settingskey::read(settingskey::kRefMatSource));
    // The setting is written back only when kvttRewrite returns a new value.
    if (const auto rewritten = settingskey::kvttRewrite(settingskey::read(settingskey::kKvtt)))
        settingskey::write(settingskey::kKvtt, *rewritten);
    return true;
}

QString GETCOMANDLINE(const QStringList& arguments, const QString& startFolder) {
    const QString file = GETCOMANDLINEFILE(arguments);
    if (file.isEmpty()) return {};
    // A relative name is resolved against the folder the program was started from: "a/b.txt"
    // started in "/home/u" becomes "/home/u/a/b.txt". An absolute name keeps its folder.
    return QDir::cleanPath(QDir(startFolder).absoluteFilePath(file));
}

SPLASHSCREEN::SPLASHSCREEN(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SPLASHSCREEN"));
    // Closing the splash also deletes it, so whoever holds it needs a pointer that notices.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    const platform::DialogUnits du;
    setFixedSize(du.size(364, 306));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    frame->setGeometry(rect());

    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("SPLASHBMP"));
    picture->setGeometry(du.rect(8, 7, 348, 240));
    picture->setAlignment(Qt::AlignCenter);
    picture->setAutoFillBackground(true);
    QPalette picturePalette = picture->palette();
    picturePalette.setColor(QPalette::Window, QColor(202, 202, 255));
    picture->setPalette(picturePalette);
    // The icon is a square of two thirds of the picture area's shorter side: a height of 240
    // pixels gives 160.
    const int side = std::min(picture->width(), picture->height()) * 2 / 3;
    picture->setPixmap(PVNKA27(QVariant(), side, side).pixmap());

    auto* text = new QLabel(splashText(), frame);
    text->setObjectName(QStringLiteral("SPLASHTEXT"));
    text->setGeometry(du.rect(8, 254, 348, 45));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPointSize(16);
    text->setFont(font);
    text->setAutoFillBackground(true);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Window, QColor(0, 96, 191));
    palette.setColor(QPalette::WindowText, Qt::white);
    text->setPalette(palette);
}

QString SPLASHSCREEN::splashText() {
    return QStringLiteral("Ruduva_Rir 2.8 - En Düşük Maliyetli Karma Yem Formülü Hazırlama Programı");
}

void SPLASHSCREEN::showAndPause(int pauseMs) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    show();
    raise();
    // It stays up until the first window after it is shown (the application-selection dialog, or a
    // message of the start-up), so that the screen is never empty in between.
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::processEvents();
    // With no pause the splash gets a single round of event handling and stays up while the
    // start-up continues.
    if (pauseMs <= 0) return;
    // The pause runs the event loop, so that the splash paints and the program keeps answering the
    // window system; what the user types or clicks meanwhile waits until the pause is over.
    QEventLoop pause;
    QTimer::singleShot(pauseMs, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
}

// Installed on the application, so it sees the events of all objects in the main thread. The first
// ordinary window to be shown closes the splash; the event itself is passed on.
bool SPLASHSCREEN::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        // The cast is valid because isWidgetType was tested above.
        const auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType type = window->windowType();
        // Tooltips, popups and other splash screens do not count, nor do widgets inside a window
        // or windows that are never put on the screen.
        if (window->isWindow() && type != Qt::ToolTip && type != Qt::Popup && type != Qt::SplashScreen &&
            !window->testAttribute(Qt::WA_DontShowOnScreen)) {
            // Removed at the first match, so later windows do not trigger a second close.
            QCoreApplication::instance()->removeEventFilter(this);
            // Once the new window has had its turn to paint.
            QTimer::singleShot(0, this, &QWidget::close);
        }
    }
    return QWidget::eventFilter(watched, event);
}

APP::APP(ApplicationSelection& selection, ShellFactory& shells, StartupChecks checks, startup::Options options)
    : selection_(selection), shells_(shells), checks_(std::move(checks)), options_(std::move(options)) {}

// Returns 0 after a normal end and also when another instance is already running, and 1 when the
// folders or the user's data could not be set up.
int APP::START(const QStringList& arguments) {
    // Taken before STARTPATHCONT changes the current folder, because a relative file name on the
    // command line refers to this one.
    const QString startFolder = QDir::currentPath();
    startup::applyRuntimeSettings();
    if (ALREADYRUNNING(options_.instanceName)) {
        UYARI2(startup::alreadyRunningText());
        return 0;
    }
    if (!STARTPATHCONT()) return 1;
    // A splash that no window took the place of goes with the start-up.
    struct SplashGoes {
        // A reference, because the splash is created only later, in INITIALIZE. The pointer turns
        // null when the splash has deleted itself, so the destructor closes it only if it is still
        // there.
        QPointer<SPLASHSCREEN>& splash;
        ~SplashGoes() {
            if (splash) splash->close();
        }
    } splashGoes{splash_};
    if (!INITIALIZE()) return 1;
    const QString pendingFile = GETCOMANDLINE(arguments, startFolder);
    startup::runApplicationLoop(selection_, shells_, pendingFile);
    return 0;
}

bool APP::INITIALIZE() {
    const ProgramState& s = programState();
    QDir::setSearchPaths(QStringLiteral("feedsuite"), startup::searchPath());
    startup::applyRuntimeSettings();
    // Must come before the table checks, since it puts the default files into the user's folders.
    if (!startup::prepareUserData(s.CPROGDIR, s.CUSERROOT)) return false;
    // Work files of writes that a crash interrupted; the other program may still be writing its own
    // (the multi-mix program holds the lock "Pelvan_Vaz11").
    QStringList others = {startup::kProgramName, QStringLiteral("Pelvan_Vaz11")};
    // Only the names of other programs stay in the list: an instance called kProgramName passes on
    // just "Pelvan_Vaz11".
    others.removeAll(options_.instanceName);
    removeWorkFilesAtStart(others);
    // A check that was not supplied is skipped, and the outcome of a check is not tested here, so
    // it does not stop the start-up.
    if (checks_.userTable) checks_.userTable();
    if (checks_.formulaCodeTable) checks_.formulaCodeTable();
    // Widgets need a QApplication; under a plain QCoreApplication the cast gives null and the
    // splash is left out.
    if (options_.LSPLASH && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        splash_ = new SPLASHSCREEN;
        splash_->showAndPause(options_.splashPauseMs);
    }
    if (checks_.referenceMatrix) checks_.referenceMatrix();
    return true;
}

// Only stores the functions; they run when INITIALIZE calls them, after the folders and default
// files are in place.
StartupChecks programStartupChecks() {
    StartupChecks checks;
    checks.userTable = [] { return KONTPWDBF(); };
    checks.formulaCodeTable = [] { return FKODDFKONTROL(); };
    checks.referenceMatrix = [] {
        // An interrupted write of the reference tables is undone before anything reads them.
        reftables::recoverUserReferenceTables();
        REFMATCRYPT();
    };
    return checks;
}
