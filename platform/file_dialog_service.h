#pragma once
// Every file and folder dialog goes through this service; tests script the chosen paths.
#include <QList>
#include <QString>
#include <deque>

class QFileInfo;
class QWidget;

namespace platform {

struct FileDialogRequest {
    enum class Mode { OpenFile, SaveFile, Directory };
    Mode mode = Mode::OpenFile;
    QWidget* owner = nullptr;
    QString caption;
    QString directory;  // start folder or file
    QString filter;     // Qt filter text, e.g. "Problem dosyaları (*.PKD *.pkd)"
    QString selectedFilter;       // the filter chosen when the dialog opens ("" = the first)
    bool confirmOverwrite = true;  // save: the dialog asks before replacing a file (false when the caller asks)
    bool caseInsensitiveFilters = false;  // the patterns match names in any letter case ("*.TXT" finds a.txt)
};

// A chosen path with the filter the user had chosen.
struct FileDialogAnswer {
    QString path;  // empty when the user cancelled
    QString filter;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Returns the chosen path, or an empty text when the user cancelled.
    virtual QString choose(const FileDialogRequest& request) = 0;
    // The same, with the filter the user chose (the request's selected filter when the dialog cannot
    // tell).
    virtual FileDialogAnswer chooseWithFilter(const FileDialogRequest& request);

    QString openFile(QWidget* owner, const QString& caption, const QString& directory, const QString& filter);
    QString saveFile(QWidget* owner, const QString& caption, const QString& directory, const QString& filter);
    QString directory(QWidget* owner, const QString& caption, const QString& start);

    static FileDialogService& current();
    static void install(FileDialogService* service);  // not owned; nullptr restores the default
};

// The type column of Qt's own file dialog, in Turkish whatever the locale: "Klasör" for a folder, the
// programs' problem (.PKD) and set (.PCK) files by their extension, other files by the desktop's Turkish
// name of their type, else by their extension ("RTF dosyası"), "Dosya" without one. Safe to call from
// the dialog's file-information thread.
QString fileTypeText(const QFileInfo& info);

// Qt's file dialog (the desktop's own where the platform offers one), its type column named by
// fileTypeText.
class QtFileDialogService : public FileDialogService {
public:
    QString choose(const FileDialogRequest& request) override;
    FileDialogAnswer chooseWithFilter(const FileDialogRequest& request) override;
};

// Test double: answers in order (an empty answer is a cancel); with none left, cancels. An answer
// without a filter keeps the request's selected filter.
class ScriptedFileDialogService : public FileDialogService {
public:
    QString choose(const FileDialogRequest& request) override;
    FileDialogAnswer chooseWithFilter(const FileDialogRequest& request) override;
    void answer(const QString& path) { answers_.push_back({path, QString()}); }
    void answer(const QString& path, const QString& filter) { answers_.push_back({path, filter}); }
    QList<FileDialogRequest> requests;

private:
    std::deque<FileDialogAnswer> answers_;
};

class ScopedFileDialogService {
public:
    explicit ScopedFileDialogService(FileDialogService* service);
    ~ScopedFileDialogService();
    ScopedFileDialogService(const ScopedFileDialogService&) = delete;
    ScopedFileDialogService& operator=(const ScopedFileDialogService&) = delete;

private:
    FileDialogService* previous_;
};

}  // namespace platform
