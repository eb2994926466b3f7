#include "platform/message_service.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace platform {
namespace {

MessageService* g_installed = nullptr;

QMessageBox::StandardButtons buttonsFor(int kind) {
    switch (mb::buttonsOf(kind)) {
    case mb::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case mb::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case mb::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case mb::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case mb::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon iconFor(int kind) {
    switch (mb::iconOf(kind)) {
    case mb::IconStop: return QMessageBox::Critical;
    case mb::IconQuestion: return QMessageBox::Question;
    case mb::IconExclamation: return QMessageBox::Warning;
    case mb::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The second button of a box in the Windows order (Yes No Cancel, Ok Cancel, Abort Retry Ignore...).
QMessageBox::StandardButton secondButtonOf(int kind) {
    switch (mb::buttonsOf(kind)) {
    case mb::YesNo:
    case mb::YesNoCancel: return QMessageBox::No;
    case mb::AbortRetryIgnore: return QMessageBox::Retry;
    case mb::OkCancel:
    case mb::RetryCancel: return QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

int answerFor(int button) {
    switch (button) {
    case QMessageBox::Ok: return mb::IdOk;
    case QMessageBox::Cancel: return mb::IdCancel;
    case QMessageBox::Abort: return mb::IdAbort;
    case QMessageBox::Retry: return mb::IdRetry;
    case QMessageBox::Ignore: return mb::IdIgnore;
    case QMessageBox::Yes: return mb::IdYes;
    case QMessageBox::No: return mb::IdNo;
    default: return mb::IdCancel;
    }
}

}  // namespace

MessageService& MessageService::current() {
    static QtMessageService qtService;
    return g_installed ? *g_installed : qtService;
}

void MessageService::install(MessageService* service) { g_installed = service; }

int QtMessageService::show(const MessageBoxRequest& request) {
    QMessageBox box(iconFor(request.kind), request.caption, request.text, buttonsFor(request.kind),
                    request.owner);
    if (mb::defaultButtonOf(request.kind) == 2) box.setDefaultButton(secondButtonOf(request.kind));
    return answerFor(box.exec());
}

void QtMessageService::tone(int, int) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) QApplication::beep();
}

int ScriptedMessageService::show(const MessageBoxRequest& request) {
    shown.append(request);
    if (!answers_.empty()) {
        const int id = answers_.front();
        answers_.pop_front();
        return id;
    }
    switch (mb::buttonsOf(request.kind)) {
    case mb::Ok: return mb::IdOk;
    case mb::YesNo: return mb::IdNo;
    default: return mb::IdCancel;
    }
}

void ScriptedMessageService::tone(int frequencyHz, int duration) { tones.append({frequencyHz, duration}); }

void ScriptedMessageService::clear() {
    shown.clear();
    tones.clear();
    answers_.clear();
}

ScopedMessageService::ScopedMessageService(MessageService* service) : previous_(g_installed) {
    g_installed = service;
}

ScopedMessageService::~ScopedMessageService() { g_installed = previous_; }

}  // namespace platform
