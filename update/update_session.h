#pragma once
// The update window's sessions: `MYFTP` shows the session's progress on its owner's status line,
// `MYHTTP` shows nothing. `INETERRORMSG` and `RAISEFTPERROR` turn errors into texts and boxes.
#include <QString>

#include "platform/remote_session.h"

class QWidget;

namespace update {

// What a session needs of the window that owns it.
class SessionOwner {
public:
    virtual ~SessionOwner() = default;
    // Sets the text of the status line.
    virtual void FTPSTATUS(const QString& text) = 0;
    // The window as a widget (for boxes), or nullptr.
    virtual QWidget* ownerWidget() = 0;
};

// Text of `MYFTP:INTERNETSTATUS` for a status code; a null string for 60 (the line does not change).
QString internetStatusText(int code);

class MYFTP : public platform::RemoteSession {
public:
    MYFTP(SessionOwner* owner, const QString& caption, const platform::RemoteSessionOptions& options = {});
    // The session's status callback: shows the code's text and lets pending events run.
    void INTERNETSTATUS(int context, int code, const void* info = nullptr, int length = 0);

private:
    SessionOwner* owner_;
};

class MYHTTP : public platform::RemoteSession {
public:
    MYHTTP(SessionOwner* owner, const QString& caption, const platform::RemoteSessionOptions& options = {});

private:
    SessionOwner* owner_;
};

// "" for 0; our text for a code of the internet layer; else "İnternet hatası <code>".
QString INETERRORMSG(quint32 code);

// Shows the session's error ("FTP hatası <n>" with its text) and returns its number. A failure
// without number or text gets a generic box under "Hata..." so that it never passes in silence.
int RAISEFTPERROR(const platform::RemoteSession* session, QWidget* owner);

}  // namespace update
