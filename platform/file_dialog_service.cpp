#include "platform/file_dialog_service.h"

#include <QFileDialog>

namespace platform {
namespace {
FileDialogService* g_installed = nullptr;
}

QString FileDialogService::openFile(QWidget* owner, const QString& caption, const QString& directory,
                                    const QString& filter) {
    return choose({FileDialogRequest::Mode::OpenFile, owner, caption, directory, filter, QString(), true, false});
}

QString FileDialogService::saveFile(QWidget* owner, const QString& caption, const QString& directory,
                                    const QString& filter) {
    return choose({FileDialogRequest::Mode::SaveFile, owner, caption, directory, filter, QString(), true, false});
}

QString FileDialogService::directory(QWidget* owner, const QString& caption, const QString& start) {
    return choose({FileDialogRequest::Mode::Directory, owner, caption, start, QString(), QString(), true, false});
}

FileDialogService& FileDialogService::current() {
    static QtFileDialogService qtService;
    return g_installed ? *g_installed : qtService;
}

void FileDialogService::install(FileDialogService* service) { g_installed = service; }

FileDialogAnswer FileDialogService::chooseWithFilter(const FileDialogRequest& request) {
    return {choose(request), request.selectedFilter};
}

QString QtFileDialogService::choose(const FileDialogRequest& r) { return chooseWithFilter(r).path; }

FileDialogAnswer QtFileDialogService::chooseWithFilter(const FileDialogRequest& r) {
    QString filter = r.selectedFilter;
    QFileDialog::Options options;
    if (!r.confirmOverwrite) options |= QFileDialog::DontConfirmOverwrite;
    // Qt's own dialog matches the patterns without regard to case; a desktop's native one may not.
    if (r.caseInsensitiveFilters) options |= QFileDialog::DontUseNativeDialog;
    switch (r.mode) {
    case FileDialogRequest::Mode::OpenFile: {
        const QString path = QFileDialog::getOpenFileName(r.owner, r.caption, r.directory, r.filter, &filter, options);
        return {path, filter};
    }
    case FileDialogRequest::Mode::SaveFile: {
        const QString path = QFileDialog::getSaveFileName(r.owner, r.caption, r.directory, r.filter, &filter, options);
        return {path, filter};
    }
    case FileDialogRequest::Mode::Directory:
        return {QFileDialog::getExistingDirectory(r.owner, r.caption, r.directory), QString()};
    }
    return {};
}

QString ScriptedFileDialogService::choose(const FileDialogRequest& request) { return chooseWithFilter(request).path; }

FileDialogAnswer ScriptedFileDialogService::chooseWithFilter(const FileDialogRequest& request) {
    requests.append(request);
    if (answers_.empty()) return {QString(), request.selectedFilter};
    FileDialogAnswer a = answers_.front();
    answers_.pop_front();
    if (a.filter.isEmpty()) a.filter = request.selectedFilter;
    return a;
}

ScopedFileDialogService::ScopedFileDialogService(FileDialogService* service) : previous_(g_installed) {
    g_installed = service;
}

ScopedFileDialogService::~ScopedFileDialogService() { g_installed = previous_; }

}  // namespace platform
