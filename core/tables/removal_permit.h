#pragma once
// The one rule by which a start, the opening of a set and a clean-up remove a file of the forms of names of
// core/tables/work_files.h, any of which may hold the contents of a save (docs/design.md "Files", "The rule of
// removal"). No other code of theirs unlinks such a file: the take-up of a journal
// (core/tables/journal_takeup.h) and the clean-ups (core/tables/start_cleanup.h) ask here.
//   - Unlinked only where a journal read whole this time proves that the file holds nothing anyone needs
//     (RemovalPermit, whose only source is a JournalProof): a work file of an incomplete journal no file of
//     which holds its new contents (nothing was renamed: each file holds what it held before the save), a kept
//     file of a complete journal every file of which holds its new contents (a save finished whole), and a kept
//     file that holds the old contents the journal records while its file holds them too (a second name of the
//     very file, or a copy of what stands in place: removing it removes no contents).
//   - Any other such file that no journal names, while every journal in the folders where journals are looked
//     for can be read and its names known: moved to the desktop's trash (QFile::moveToTrash, the freedesktop
//     trash the user can restore from), never unlinked; where the trash refuses, it stays (disposeOfLeftover).
//   - Everything else stays: what a journal names (the user's, another user's, waiting, refused, under a changed
//     name), and, while a journal whose names cannot be known is there (it cannot be opened, read, recognised or
//     parsed, or a newer program wrote it), every such file.
// Only a regular file that no other open holds (a save in progress holds its work files) is removed or moved,
// never a link or what it leads to (openFreeFile, core/tables/work_files.h).
// Two forms never hold a user's data and keep the plain rule of removeIfFree: the first start's copies of the
// shipped default data ("<file>.partXXXXXX") and the enciphered copy of the reference matrix in the work folder.
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

#include "core/tables/journal_checks.h"
#include "core/tables/journal_format.h"

class JournalledFiles;

// A journal read whole this time and parsed: the only proof on which a file it names may be unlinked.
class JournalProof {
public:
    // The journal at `path` read now as the user's own (readJournalFile: a regular file of the user within the
    // limit, of one name or readable and writable by its owner only) and parsed, of a version this program
    // reads; nullopt otherwise.
    static std::optional<JournalProof> readNow(const QString& path);
    const JournalRead& read() const { return read_; }
    const savejournal::Journal& journal() const { return journal_; }

private:
    JournalProof(JournalRead read, savejournal::Journal journal) : read_(std::move(read)), journal_(std::move(journal)) {}
    JournalRead read_;
    savejournal::Journal journal_;
};

// What a journal proves of its work and kept files as its files stand now (each file the save writes looked at
// once, when the permit is made): the files above that it may unlink.
class RemovalPermit {
public:
    explicit RemovalPermit(const JournalProof& proof);
    // Whether the file at `path`, open as `fd` and looked at as `st`, is one the journal proves holds nothing
    // anyone needs.
    bool grants(const QString& path, const struct stat& st, int fd) const;
    // The file at `path` (in the folder open as `folder`) unlinked, only where it is granted and free. True
    // when it was removed.
    bool remove(int folder, const QString& path) const;

private:
    savejournal::Journal journal_;
    bool noneRenamed_ = false;  // an incomplete journal no file of which holds its new contents
    bool allNew_ = false;       // a complete journal every file of which holds its new contents
    QSet<QString> holdOld_;     // the files the save writes that hold their old contents
};

// What became of the leftovers of the forms above that a clean-up found.
struct LeftoverFiles {
    QStringList removed;               // unlinked: of the forms that never hold a user's data
    QStringList trashed;               // moved to the trash (their paths before)
    QMap<QString, QString> notTrashed; // the trash refused them (the system's reason): they stay
    QStringList kept;                  // kept for the journals whose names cannot be known
    QStringList unknownJournals;       // those journals
    LeftoverFiles& operator+=(const LeftoverFiles& other);
    bool isEmpty() const { return trashed.isEmpty() && notTrashed.isEmpty() && kept.isEmpty(); }
};

// A leftover of the forms above that no journal proves removable, the file `name` of the folder `folder` (open
// as `opened`): kept where a journal names it (`journalled`), else kept (and told) while a journal whose names
// cannot be known is there, else moved to the trash where it is free (told, or told as refused). Never unlinked.
void disposeOfLeftover(int opened, const QString& folder, const QString& name, const JournalledFiles& journalled,
                       LeftoverFiles* outcome);

// Moves the file `name` of the folder `folder` (open as `opened`) to the desktop's trash while it is free (as
// openFreeFile finds it); true, or false with *why (the system's reason) when it stays. Never unlinks.
bool moveFreeFileToTrash(int opened, const QString& folder, const QString& name, QString* why);
