#pragma once
// Every file and folder dialog goes through this service; tests script the chosen paths.
#include <QList>
#include <QString>
#include <deque>

class QWidget;

namespace platform {

struct FileDialogRequest {
    enum class Mode { OpenFile, SaveFile, Directory };
    Mode mode = Mode::OpenFile;
    QWidget* owner = nullptr;
    QString caption;
    QString directory;  // start folder or file
    QString filter;     // Qt filter text, e.g. "Problem dosyaları (*.PKD *.pkd)"
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Returns the chosen path, or an empty text when the user cancelled.
    virtual QString choose(const FileDialogRequest& request) = 0;

    QString openFile(QWidget* owner, const QString& caption, const QString& directory, const QString& filter);
    QString saveFile(QWidget* owner, const QString& caption, const QString& directory, const QString& filter);
    QString directory(QWidget* owner, const QString& caption, const QString& start);

    static FileDialogService& current();
    static void install(FileDialogService* service);  // not owned; nullptr restores the default
};

class QtFileDialogService : public FileDialogService {
public:
    QString choose(const FileDialogRequest& request) override;
};

// Test double: answers in order (an empty answer is a cancel); with none left, cancels.
class ScriptedFileDialogService : public FileDialogService {
public:
    QString choose(const FileDialogRequest& request) override;
    void answer(const QString& path) { answers_.push_back(path); }
    QList<FileDialogRequest> requests;

private:
    std::deque<QString> answers_;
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
