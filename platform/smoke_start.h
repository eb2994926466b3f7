#pragma once
// A start-up check for scripts (the run command's smoke start, the package check): with the
// environment variable FEEDSUITE_SMOKE_START set to anything but "" or "0", the program runs its
// start-up as always until the first dialog is shown, then closes that dialog as "leave the program"
// would, so that the program ends by its own road.
//
// Message boxes are not shown meanwhile: each one is written to standard error with its caption and
// text and answered with its safe default (Ok, No, Cancel). An error or warning box (stop or
// exclamation icon) makes the start a failure. exitCode() gives the process its exit code:
//    0  the first dialog was shown and no error box came before it
//    3  an error box was shown
//    4  the program ended without showing a dialog
//    the program's own code when that is not 0.
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/message_service.h"

class QDialog;

namespace platform {

class SmokeStart : public QObject, public MessageService {
public:
    static constexpr int kErrorBox = 3;
    static constexpr int kNoDialog = 4;

    // The environment variable is set.
    static bool requested();

    // Watches the application's windows and takes the message service for its lifetime.
    SmokeStart();
    ~SmokeStart() override;
    SmokeStart(const SmokeStart&) = delete;
    SmokeStart& operator=(const SmokeStart&) = delete;

    int exitCode(int programExitCode) const;

    bool dialogShown() const { return dialogShown_; }
    int errorBoxes() const { return errorBoxes_; }

    int show(const MessageBoxRequest& request) override;
    void tone(int, int) override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dialogShown_ = false;
    int errorBoxes_ = 0;
    ScopedMessageService scope_;
};

}  // namespace platform
