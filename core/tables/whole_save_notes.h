#pragma once
// The user's own later save of a whole set ends what the journals of that set still tell: a journal the opening of
// the set told as one whose set may be half new (mayBeHalfNew, core/tables/journal_takeup.h: refused, set aside,
// renamed, damaged, waiting for a file taken away, or kept for new contents that did not take their place) is no
// longer told or taken up once such a save of the set ended, whatever its contents look like: a file of that save
// may hold the very bytes of the journal's new contents, so the files alone cannot tell it apart from the half new
// set. The save notes it in those journals (core/tables/journal_format.h), in two steps
// (multimix/set_save_group.cpp):
//   "whole ahead"  before its first rename: what every file of the set holds once the save ends ("butun-kayit");
//   "whole"        once it ended with every file of the set in place, each written or holding already what the save
//                  would write: its end ("butun").
// A journal is noted only where the save covers every file the journal names as one a save writes (its lines that
// can be read, and of one damaged every set or formula file whose path stands in it): each a file of the set, or the
// journal's set file gone from its place, of the name of the set file saved (the user moved it and opened it there).
// And only while it is still the file the opening read, grown since by notes alone.
// A start, or an opening, then takes such a journal for ended (wholeSaveEndedAt): it moves it to the trash and tells
// so once (InterruptedSave::Kind::Ended). A save killed between its two steps leaves the first note: the next start,
// which takes up that save's own journal first, finds each file holding what the note records where that save ended
// whole (its journal finished), and ends the journal as well; where it did not (undone, or put back by its failure),
// the files do not hold it, and the journal is told as before, which is then true.
#include <QList>
#include <QString>

#include "core/tables/journal_checks.h"
#include "core/tables/journal_format.h"

namespace savejournal {

// The journal at `path`, read as `bytes` (the file `device`, `inode`), that the opening of the set file `setFile` told
// as one whose set may be half new: kept by this process for a later save of that set.
void rememberToldAtOpening(const QString& setFile, const QString& path, quint64 device, quint64 inode,
                           const QByteArray& bytes);
// Whether the openings of this process told a journal of the set file `setFile` that no save of it has ended yet.
bool hasToldJournals(const QString& setFile);
// A save of the whole set of the set file `setFile` (every file of the set, each with the digest it holds once the
// save ends): before its first rename (`ended` false), or once it ended with every file in place. Each journal of the
// set this process told and the save covers noted so (above), flushed; once ended, forgotten. A note that cannot be
// written stops nothing.
void noteWholeSave(const QString& setFile, const QList<WholeSaveFile>& files, bool ended);
// For tests: the journals this process told forgotten, as at its start.
void forgetToldJournals();

}  // namespace savejournal
