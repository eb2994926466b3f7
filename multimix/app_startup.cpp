#include "multimix/app_startup.h"
#include "multimix/formula_windows.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <memory>
#include <optional>

#include "core/gui/command_key_refusal.h"
#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/text/messages.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "multimix/shared_helpers.h"
#include "multimix/shell_window.h"
#include "platform/bare_name.h"
#include "platform/dialog_units.h"
#include "platform/qt_translation.h"
#include "platform/window_placement.h"
#include "frame/app_startup.h"
#include "frame/logon_dialog.h"
#include "frame/dialogs/act_alert.h"
#include "frame/settings_key.h"

namespace multimix {

QString alreadyRunningText() {
    return QStringLiteral("Pelvan_Cok 1.1 programı sisteminizde halen çalışıyor.\nGörev çubuğunda olabilir!");
}

QString notInstalledText() {
    return QStringLiteral("Program tam kurulu değil!\n\nÖnce CD/Flash Disk'ten PVN_Dod28-setup-MB.EXE ile programı kurunuz.");
}

namespace {

// The file `name` (as typed, folder parts included) in the start folder, else, for a bare name, in the
// data folder, when it is there; nothing when it is in neither.
std::optional<QString> existingFile(const QString& name, const QString& startFolder, const QString& dataFolder) {
    const QString here = QDir::cleanPath(QDir(startFolder).absoluteFilePath(name));
    if (QFileInfo::exists(here)) return here;
    if (!dataFolder.isEmpty() && platform::isBareName(name))
        if (const std::optional<QString> data = platform::resolveBareName(dataFolder, name); data && QFileInfo::exists(*data))
            return data;
    return std::nullopt;
}

}  // namespace

CommandLineSet commandLineSet(const QStringList& arguments, const QString& startFolder, const QString& dataFolder) {
    if (arguments.size() < 2) return {};
    QString file = arguments.at(1).trimmed();
    if (file.size() >= 2 && file.startsWith(QLatin1Char('"')) && file.endsWith(QLatin1Char('"')))
        file = file.mid(1, file.size() - 2);
    if (file.isEmpty()) return {};
    // A name without an extension: the set file of that name.
    const QString setName = QFileInfo(file).fileName();
    if (!setName.isEmpty() && !setName.contains(QLatin1Char('.'))) {
        if (const std::optional<QString> set = existingFile(file + setfile::EXTENSION, startFolder, dataFolder))
            return {*set, {}};
        // A file of the name as typed is what was meant (its box says it is no set file).
        if (const std::optional<QString> typed = existingFile(file, startFolder, dataFolder);
            typed && QFileInfo(*typed).isFile())
            return {*typed, {}};
        QStringList folders{QDir::cleanPath(QDir(startFolder).absoluteFilePath(QFileInfo(file).path()))};
        if (!dataFolder.isEmpty() && platform::isBareName(file)) folders.append(QDir::cleanPath(dataFolder));
        return {{}, noSuchSetText(setName, folders)};
    }
    if (const std::optional<QString> found = existingFile(file, startFolder, dataFolder)) return {*found, {}};
    return {QDir::cleanPath(QDir(startFolder).absoluteFilePath(file)), {}};
}

QString noSuchSetText(const QString& name, const QStringList& folders) {
    QStringList shown;
    for (const QString& folder : folders) shown.append(QDir::toNativeSeparators(folder));
    return name + QStringLiteral(" adında bir set dosyası (") + name + setfile::EXTENSION +
           QStringLiteral(") bulunamadı...\r\n\r\nBakılan klasörler:\r\n") + shown.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n\r\nSet dosyasını \"Dosya > Aç...\" ile seçebilirsiniz.");
}

// ---- the start logo ---------------------------------------------------------------------------------

MM_SPLASHSCREEN::MM_SPLASHSCREEN(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SPLASHSCREEN"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(CPKAR().icon());
    const platform::DialogUnits du;
    setFixedSize(du.size(352, 151));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(rect());

    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("100"));
    picture->setGeometry(du.rect(8, 7, 336, 111));
    picture->setAlignment(Qt::AlignCenter);
    const int side = std::min(picture->width(), picture->height()) * 4 / 5;
    picture->setPixmap(CPKAR(QVariant(), side, side).pixmap());

    auto* text = new QLabel(splashText(), frame);
    text->setObjectName(QStringLiteral("101"));
    text->setGeometry(du.rect(8, 121, 336, 23));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(QFont(QStringLiteral("Comic Sans MS"), 12));
    text->setAutoFillBackground(true);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Window, QColor(174, 174, 255));
    palette.setColor(QPalette::WindowText, Qt::black);
    text->setPalette(palette);
}

QString MM_SPLASHSCREEN::splashText() {
    return QStringLiteral("Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı");
}

void MM_SPLASHSCREEN::SHOW(int pauseMs, int lifeMs) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    QTimer::singleShot(std::max(0, lifeMs), Qt::PreciseTimer, this, &MM_SPLASHSCREEN::TIMER);
    QCoreApplication::processEvents();
    if (pauseMs <= 0) return;
    // The pause runs the events, so that the logo paints and the program keeps answering the window
    // system; what the user types or clicks meanwhile waits until the pause is over.
    QEventLoop pause;
    QTimer::singleShot(pauseMs, Qt::PreciseTimer, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
}

void MM_SPLASHSCREEN::TIMER() { close(); }

// ---- the application object ---------------------------------------------------------------------------

MM_APP::MM_APP(ProblemModel& workingProblem, StartupChecks checks, StartOptions options)
    : workingProblem_(workingProblem), checks_(std::move(checks)), options_(std::move(options)) {}

int MM_APP::START(const QStringList& arguments) {
    const QString startFolder = QDir::currentPath();
    startup::applyRuntimeSettings();
    if (ALREADYRUNNING(options_.instanceName)) {
        UYARI2(alreadyRunningText());
        return 0;
    }
    // Nothing is read or made before the installation is known.
    if (settingskey::read(settingskey::kPath).isEmpty()) {
        MESS2(notInstalledText());
        return 1;
    }
    // CPROGDIR (the current folder from now on), CUSERROOT and CDATADIR of the single-mix program,
    // LREFMATSOURCE, and PKkvtt "1" rewritten as "2".
    if (!STARTPATHCONT()) return 1;
    // A logo still up when the program ends goes with it, and with it its timer.
    struct SplashGoes {
        QPointer<MM_SPLASHSCREEN>& splash;
        ~SplashGoes() {
            if (splash) splash->close();
        }
    } splashGoes{splash_};
    loginSwitch().LASKLOGIN = settingskey::read(settingskey::kAskLogin) == QLatin1String("1");
    switches_.LSPLASH = settingskey::read(settingskey::kShowLogo) == QLatin1String("1");
    if (!INITIALIZE()) return 1;

    const auto shell = std::make_unique<MM_SSHELLWINDOW>(workingProblem_, switches_);
    shell->showMaximized();
    const CommandLineSet named = commandLineSet(arguments, startFolder, programState().CDATADIR);
    if (loginSwitch().LASKLOGIN) {
        LOGONDIALOG dialog(shell.get());
        QZMOVEWINDOW(&dialog, 3);
        dialog.exec();
        // Cancelled or the tries used up: the shell goes without a question and the program ends.
        if (!dialog.LOGONOK) return 0;
        setLastUser(dialog.LOGONID);
    }
    if (!named.missing.isEmpty()) ERRMESS(shell.get(), named.missing);
    else if (!named.file.isEmpty()) shell->DOOPENFILE(named.file);
    if (shell->isVisible()) {
        QEventLoop loop;
        QObject::connect(shell.get(), &MM_SSHELLWINDOW::closed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return 0;
}

bool MM_APP::INITIALIZE() {
    const ProgramState& s = programState();
    startup::applyRuntimeSettings();
    // A save of a set with its formulas that a crash cut short is finished (or undone) before the default data
    // is copied, then the work files of writes that a crash interrupted go, unless the single-mix program is
    // writing its own.
    if (!startup::prepareUserDataAndSaves(s.CPROGDIR, s.CUSERROOT, {startup::kProgramName})) return false;
    if (checks_.userTable) checks_.userTable();
    // The formula register, as the single-mix program's start makes it, so that "Yeni..." lists the
    // example formulas whichever program starts first.
    if (checks_.formulaCodeTable) checks_.formulaCodeTable();
    if (switches_.LSPLASH && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        splash_ = new MM_SPLASHSCREEN;
        splash_->SHOW(options_.splashPauseMs, options_.splashLifeMs);
    }
    QDir::setCurrent(s.CPROGDIR);
    if (checks_.referenceMatrix) checks_.referenceMatrix();
    return true;
}

int startProgram(ProblemModel& workingProblem, const QStringList& arguments, const StartOptions& options) {
    QApplication::setApplicationName(QStringLiteral("Pelvan_Riz10"));
    // The installed desktop entry, so that the desktop shows the program's name and icon for its windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("pelvan_riz10"));
    // Qt's own buttons, file dialogs and menus speak Turkish like the rest of the program.
    platform::installQtTurkishTranslation();
    // The shell decides when the program ends, not the last window that closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // A key with Alt or Meta that no menu or key table takes changes no field; before any window.
    refuseCommandKeysInFields();
    // The solvers' progress dialog of this program, for the whole run.
    const ScopedSolverUi solverUi(&multiMixSolverUi());
    // The windows of the active formula.
    registerFormulaWindows();
    MM_APP application(workingProblem, programStartupChecks(), options);
    return application.START(arguments);
}

}  // namespace multimix
