#include "platform/file_dialog_service.h"

#include <QFileDialog>

namespace platform {
namespace {
FileDialogService* g_installed = nullptr;
}

QString FileDialogService::openFile(QWidget* owner, const QString& caption, const QString& directory,
                                    const QString& filter) {
    return choose({FileDialogRequest::Mode::OpenFile, owner, caption, directory, filter});
}

QString FileDialogService::saveFile(QWidget* owner, const QString& caption, const QString& directory,
                                    const QString& filter) {
    return choose({FileDialogRequest::Mode::SaveFile, owner, caption, directory, filter});
}

QString FileDialogService::directory(QWidget* owner, const QString& caption, const QString& start) {
    return choose({FileDialogRequest::Mode::Directory, owner, caption, start, QString()});
}

FileDialogService& FileDialogService::current() {
    static QtFileDialogService qtService;
    return g_installed ? *g_installed : qtService;
}

void FileDialogService::install(FileDialogService* service) { g_installed = service; }

QString QtFileDialogService::choose(const FileDialogRequest& r) {
    switch (r.mode) {
    case FileDialogRequest::Mode::OpenFile:
        return QFileDialog::getOpenFileName(r.owner, r.caption, r.directory, r.filter);
    case FileDialogRequest::Mode::SaveFile:
        return QFileDialog::getSaveFileName(r.owner, r.caption, r.directory, r.filter);
    case FileDialogRequest::Mode::Directory:
        return QFileDialog::getExistingDirectory(r.owner, r.caption, r.directory);
    }
    return QString();
}

QString ScriptedFileDialogService::choose(const FileDialogRequest& request) {
    requests.append(request);
    if (answers_.empty()) return QString();
    QString a = answers_.front();
    answers_.pop_front();
    return a;
}

ScopedFileDialogService::ScopedFileDialogService(FileDialogService* service) : previous_(g_installed) {
    g_installed = service;
}

ScopedFileDialogService::~ScopedFileDialogService() { g_installed = previous_; }

}  // namespace platform
