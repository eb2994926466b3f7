/*
 * Runs a program start without a user, by filtering the application's events and answering its
 * message boxes. The filter notes the first dialog and closes it, show() counts error boxes, and
 * exitCode() turns both records into a result once the program has ended.
 */
#include "platform/smoke_start.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <cstdio>

namespace platform {

namespace {

void say(const QString& line) {
    std::fprintf(stderr, "smoke: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace

bool SmokeStart::requested() {
    const QByteArray value = qgetenv("FEEDSUITE_SMOKE_START");
    return !value.isEmpty() && value != "0";
}

// The application object must already exist: without it no filter is installed, dialogShown_ stays
// false and a clean run ends with 4.
SmokeStart::SmokeStart() : scope_(this) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

SmokeStart::~SmokeStart() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

int SmokeStart::exitCode(int programExitCode) const {
    // An error box outranks the program's own code: one box and exit code 1 give 3, not 1.
    if (errorBoxes_ > 0) return kErrorBox;
    if (programExitCode != 0) return programExitCode;
    return dialogShown() ? 0 : kNoDialog;
}

int SmokeStart::show(const MessageBoxRequest& request) {
    const int icon = mb::iconOf(request.kind);
    const bool error = icon == mb::IconStop || icon == mb::IconExclamation;
    if (error) ++errorBoxes_;
    // The three texts go into one arg() call, so a "%1" inside a caption is not taken for a
    // placeholder.
    say(QStringLiteral("%1 box \"%2\": %3")
            .arg(error ? QStringLiteral("error") : QStringLiteral("message"), request.caption,
                 QString(request.text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    switch (mb::buttonsOf(request.kind)) {
    case mb::Ok: return mb::IdOk;
    case mb::YesNo: return mb::IdNo;
    default: return mb::IdCancel;
    }
}

bool SmokeStart::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && !dialogShown()) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow()) {
            dialogShown_ = true;
            say(QStringLiteral("first dialog shown: \"%1\"").arg(dialog->windowTitle()));
            // Closed once the dialog runs its loop, as its own cancel would close it.
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    }
    // The base filter returns false, so the dialog still receives its Show event.
    return QObject::eventFilter(watched, event);
}

}  // namespace platform
