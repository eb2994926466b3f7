#pragma once
// Every modal message box of the suite goes through this service, so that tests can script the answers
// and record what was shown. Kinds and answers use the Windows message-box values the callers were
// written against: kind = buttons + icon.
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

class QDialog;
class QWidget;

namespace platform {

namespace mb {
// Buttons
inline constexpr int Ok = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
// Icons
inline constexpr int IconStop = 16;
inline constexpr int IconQuestion = 32;
inline constexpr int IconExclamation = 48;
inline constexpr int IconInformation = 64;
// Default button: the second one (No of Yes/No) instead of the first
inline constexpr int DefButton2 = 0x100;
// Escape and the box's own close button answer IdCancel, though the box shows no Cancel button: for a
// question whose No throws work away (a close question), going back keeps everything as a cancel does.
inline constexpr int EscapeCancels = 0x1000;
// Answers
inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdAbort = 3;
inline constexpr int IdRetry = 4;
inline constexpr int IdIgnore = 5;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;

inline int buttonsOf(int kind) { return kind & 0x0F; }
inline int iconOf(int kind) { return kind & 0xF0; }
inline int defaultButtonOf(int kind) { return (kind & 0xF00) == DefButton2 ? 2 : 1; }
inline bool escapeCancels(int kind) { return (kind & EscapeCancels) != 0; }
}  // namespace mb

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString caption;
    QString text;
    int kind = 0;
    // Lines listed under the text, one a line in a fixed-pitch font, in a list that scrolls when they
    // are more than it shows (the box stays the same size however many there are).
    QStringList details = {};
    // The text can be selected, by the mouse and the keyboard, and copied (a name the user is to type elsewhere).
    bool selectableText = false;
    // With selectableText: a part of the text (its first place in it) selected as the box opens, the keyboard's
    // focus on the text, so that Ctrl+C copies that part without a click (the text is then shown as plain text).
    QString selectedText = {};
};

// What the box QtMessageService shows for the request answers when it is closed without a button (Escape,
// its title bar's close button): IdCancel with mb::EscapeCancels; otherwise the box's own choice, Cancel
// where it has one, Ok of an Ok box, No of a Yes/No box, Abort of Abort/Retry/Ignore (a box with
// detail lines: Ok of an Ok box, else Cancel).
int rejectAnswer(const MessageBoxRequest& request);

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a modal box and returns the answer (mb::IdOk, mb::IdYes, ...).
    virtual int show(const MessageBoxRequest& request) = 0;
    // A short tone; frequency in hertz, duration in tone units (1 is a short beep).
    virtual void tone(int frequencyHz, int duration) = 0;

    // The service in use; a Qt message box service unless one was installed.
    static MessageService& current();
    // Installs a service (not owned); nullptr restores the default.
    static void install(MessageService* service);
};

// A Yes/No question (kind mb::YesNo plus icon) through the service in use; the answer, mb::IdYes or
// mb::IdNo.
int askYesNo(QWidget* owner, const QString& caption, const QString& text, int icon);

// What a close question was answered: "Evet" saves, "Hayır" closes without saving. Escape and the box's
// close button answer neither: the user went back, and what was to close stays open with its edits, as
// at a cancel.
enum class CloseAnswer { Save, DontSave, Stay };
// A close question (Yes and No with the question icon, asked with mb::EscapeCancels) through the service
// in use.
CloseAnswer askCloseQuestion(QWidget* owner, const QString& caption, const QString& text);

// The box QtMessageService shows for a request with details (made, not shown; its exec() answers as
// show() does).
std::unique_ptr<QDialog> detailsMessageBox(const MessageBoxRequest& request);
// How many detail lines the list of such a box shows at once.
inline constexpr int kDetailLinesShown = 12;

// QMessageBox-based service of the programs.
class QtMessageService : public MessageService {
public:
    int show(const MessageBoxRequest& request) override;
    void tone(int frequencyHz, int duration) override;
};

// Test double: answers from a script, records every box and tone. Without a scripted answer a box
// gets its safe default: Ok for an acknowledgement, No for Yes/No, Cancel otherwise.
class ScriptedMessageService : public MessageService {
public:
    struct Tone {
        int frequencyHz;
        int duration;
    };
    int show(const MessageBoxRequest& request) override;
    void tone(int frequencyHz, int duration) override;

    void answer(int id) { answers_.push_back(id); }
    // The next box is closed by Escape or its close button: it answers as the real box would
    // (rejectAnswer).
    void escape() { answers_.push_back(kEscape); }
    void clear();

    QList<MessageBoxRequest> shown;
    QList<Tone> tones;

private:
    static constexpr int kEscape = -1;
    std::deque<int> answers_;
};

// Installs a service for the lifetime of the object, restoring the previous one afterwards.
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService* service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    MessageService* previous_;
};

}  // namespace platform
