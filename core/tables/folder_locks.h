#pragma once
// The replacement locks of several folders at once, for a save of several files and for the take-up of its
// journal (core/tables/save_journal.h).
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "platform/atomic_write.h"

namespace savejournal {

// The folder as its replacement lock knows it: one folder reached by two paths is locked once.
QString lockPathOf(const QString& folder);

using FolderLocks = std::vector<std::unique_ptr<platform::FolderReplaceLock>>;

// The replacement locks of the folders, taken in the order of their paths (so that two programs that
// need some of the same folders never wait for each other); false with *error when one cannot be had.
bool lockFolders(QStringList folders, FolderLocks* locks, QString* error);

}  // namespace savejournal
