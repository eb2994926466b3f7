#pragma once
// The forms of the names of the work files the programs make beside a file, which may hold the contents of a save
// (core/tables/work_files.h says which program makes each, and how a leftover is known): the one test of a name's
// form, for the writers of this layer (atomic_write.h, no_replace_rename.h, dbf/) as for the remover above it.
#include <QByteArray>
#include <QString>

namespace platform {

// True when a file of this name (without its folder) in an ordinary folder has the form of one of our work files.
bool isLeftoverWorkFile(const QString& fileName);
// The same for the last part of an encoded path.
bool namesWorkFile(const QByteArray& path);
// Why a writer writes no file under the name of `path`, which has a work file's form, where it is not handed the
// file there as made here (OwnFile): a text for the user.
QString workFileNameRefusal(const QString& path);

}  // namespace platform
