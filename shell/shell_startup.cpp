#include "shell/shell_startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <memory>

#include "core/gui/icons.h"
#include "core/program_state.h"
#include "core/text/messages.h"
#include "platform/dialog_units.h"
#include "platform/window_placement.h"

namespace startup {

void runApplicationLoop(ApplicationSelection& selection, ShellFactory& shells, QString pendingFile) {
    std::unique_ptr<ShellWindowHandle> shell;
    for (;;) {
        const ApplicationChoice choice = selection.choose(programState().CLASTUSER);
        if ((choice.result != 1 && choice.result != 2) || !choice.LOGONOK) break;
        const int mode = choice.result;
        setLastUser(choice.LOGONID);
        shell.reset();  // the closed shell of the previous pass
        shell = shells.create(mode);
        if (!shell) break;
        shell->RESETSHELLPOSITION();
        shell->show();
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

SPLASHSCREEN::SPLASHSCREEN(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SPLASHSCREEN"));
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
    if (pauseMs <= 0) return;
    // The pause runs the event loop, so that the splash paints and the program keeps answering the
    // window system; what the user types or clicks meanwhile waits until the pause is over.
    QEventLoop pause;
    QTimer::singleShot(pauseMs, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
}

bool SPLASHSCREEN::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType type = window->windowType();
        if (window->isWindow() && type != Qt::ToolTip && type != Qt::Popup && type != Qt::SplashScreen &&
            !window->testAttribute(Qt::WA_DontShowOnScreen)) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Once the new window has had its turn to paint.
            QTimer::singleShot(0, this, &QWidget::close);
        }
    }
    return QWidget::eventFilter(watched, event);
}

APP::APP(ApplicationSelection& selection, ShellFactory& shells, StartupChecks checks, startup::Options options)
    : selection_(selection), shells_(shells), checks_(std::move(checks)), options_(std::move(options)) {}

int APP::START(const QStringList& arguments) {
    const QString startFolder = QDir::currentPath();
    startup::applyRuntimeSettings();
    if (ALREADYRUNNING(options_.instanceName)) {
        UYARI2(startup::alreadyRunningText());
        return 0;
    }
    if (!STARTPATHCONT()) return 1;
    // A splash that no window took the place of goes with the start-up.
    struct SplashGoes {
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
    // The saves a crash cut short are taken up before the default data is copied, then the work files of writes
    // that a crash interrupted go; the other program may still be writing its own (the multi-mix program holds
    // the lock "Pelvan_Vaz11").
    QStringList others = {startup::kProgramName, QStringLiteral("Pelvan_Vaz11")};
    others.removeAll(options_.instanceName);
    if (!startup::prepareUserDataAndSaves(s.CPROGDIR, s.CUSERROOT, others)) return false;
    if (checks_.userTable) checks_.userTable();
    if (checks_.formulaCodeTable) checks_.formulaCodeTable();
    if (options_.LSPLASH && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        splash_ = new SPLASHSCREEN;
        splash_->showAndPause(options_.splashPauseMs);
    }
    if (checks_.referenceMatrix) checks_.referenceMatrix();
    return true;
}
