#include "core/tables/folder_locks.h"

#include <QFileInfo>

#include <algorithm>

namespace savejournal {

// The folder as its replacement lock knows it: one folder reached by two paths is locked once.
QString lockPathOf(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
}

using FolderLocks = std::vector<std::unique_ptr<platform::FolderReplaceLock>>;

// The replacement locks of the folders, taken in the order of their paths (so that two programs that
// need some of the same folders never wait for each other); false with *error when one cannot be had.
bool lockFolders(QStringList folders, FolderLocks* locks, QString* error) {
    for (QString& folder : folders) folder = lockPathOf(folder);
    std::sort(folders.begin(), folders.end());
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        auto lock = std::make_unique<platform::FolderReplaceLock>(folder);
        if (!lock->held()) {
            *error = lock->errorText();
            return false;
        }
        locks->push_back(std::move(lock));
    }
    return true;
}

}  // namespace savejournal
