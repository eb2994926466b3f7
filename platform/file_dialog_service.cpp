#include "platform/file_dialog_service.h"

#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace platform {
namespace {
FileDialogService* g_installed = nullptr;

// The Turkish comment of a MIME type in the desktop's shared MIME database ("" when it has none).
QString turkishMimeComment(const QString& name) {
    static QMutex mutex;
    static QHash<QString, QString> known;
    const QMutexLocker lock(&mutex);
    if (const auto it = known.constFind(name); it != known.constEnd()) return *it;
    QString comment;
    const QString path =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime/") + name + QStringLiteral(".xml"));
    if (QFile file(path); !path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&file);
        while (comment.isEmpty() && xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("mime-type")) continue;  // its children follow
            if (xml.name() == QLatin1String("comment") &&
                xml.attributes().value(QLatin1String("xml:lang")) == QLatin1String("tr"))
                comment = xml.readElementText().trimmed();
            else
                xml.skipCurrentElement();
        }
    }
    known.insert(name, comment);
    return comment;
}

class TurkishFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override { return fileTypeText(info); }
};

}  // namespace

QString fileTypeText(const QFileInfo& info) {
    if (info.isDir()) return QStringLiteral("Klasör");
    const QString suffix = info.suffix().toUpper();
    if (suffix == QLatin1String("PKD")) return QStringLiteral("Ruduva_Rir Veri Dosyası");
    if (suffix == QLatin1String("PCK")) return QStringLiteral("Pelvan_Cok Veri Dosyası");
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
    if (mime.isValid() && !mime.isDefault())
        if (const QString comment = turkishMimeComment(mime.name()); !comment.isEmpty()) return comment;
    return suffix.isEmpty() ? QStringLiteral("Dosya") : suffix + QStringLiteral(" dosyası");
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
    QFileDialog dialog(r.owner, r.caption, r.directory, r.filter);
    QFileDialog::Options options;
    if (!r.confirmOverwrite) options |= QFileDialog::DontConfirmOverwrite;
    // Qt's own dialog matches the patterns without regard to case; a desktop's native one may not.
    if (r.caseInsensitiveFilters) options |= QFileDialog::DontUseNativeDialog;
    switch (r.mode) {
    case FileDialogRequest::Mode::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogRequest::Mode::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialogRequest::Mode::Directory:
        dialog.setFileMode(QFileDialog::Directory);
        options = QFileDialog::ShowDirsOnly;
        break;
    }
    dialog.setOptions(options);
    TurkishFileTypes types;
    dialog.setIconProvider(&types);
    if (r.mode != FileDialogRequest::Mode::Directory && !r.selectedFilter.isEmpty())
        dialog.selectNameFilter(r.selectedFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {QString(), r.mode == FileDialogRequest::Mode::Directory ? QString() : r.selectedFilter};
    const QString path = dialog.selectedFiles().constFirst();
    return {path, r.mode == FileDialogRequest::Mode::Directory ? QString() : dialog.selectedNameFilter()};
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
