#pragma once
// The pieces a replacement of files is made of, below the rewrites and the group save: a work file
// staged beside its target with the new bytes, and the append lock a table file is held by while it is
// replaced.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "core/tables/table_server.h"
#include "core/tables/work_files.h"

// A new work file beside `path` (named as the program's work files, and held: core/tables/work_files.h)
// holding `bytes`, flushed to disk; null with *error when it cannot be made.
HeldWorkFile stageBeside(const QString& path, const QByteArray& bytes, QString* error);
// The same holding a new empty table as `create` makes it. The table is made in a private temporary
// folder and its bytes staged, so that the engine's creation (which renames a new file into place) never
// puts an unheld file under the work file's name.
HeldWorkFile stageEmptyTable(const QString& path, const std::function<bool(const QString& path, QString* error)>& create,
                             QString* error);

// The text shown when another program's lock keeps the append lock of the file from being had.
QString tableInUseText();

// The append lock of a table file, held while it is replaced: a program that holds the file open waits
// the replacement out, as it waits an append. Null with *error when it cannot be had: tableInUseText where
// another open holds the file, else the system's reason (the file unchangeable, no permission...).
std::unique_ptr<DBSERVERR> holdAppendLock(const QString& path, QString* error);
// For tests: the open of every append lock's file fails as the system fails it with the error `error` (as
// for a file made unchangeable: EPERM); 0 opens it as the system lets it.
void setAppendLockOpenFault(int error);
