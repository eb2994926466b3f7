#pragma once
// The box that tells what a start (or the opening of a set) did with the journals of saves cut short
// (core/tables/journal_takeup.h).
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "core/tables/journal_takeup.h"

class QWidget;
struct LeftoverFiles;

// The box text of what was done, empty when there was nothing: every name shown escaped, at most a
// screenful of files listed ("... ve N dosya daha").
QString interruptedSavesText(const QList<InterruptedSave>& saves);
// The same, and what the clean-up after the journals did with the leftovers of saves and writes cut short, and the
// files of the default data the first start held back (each with the journals that may name it).
QString takenUpSavesText(const QList<InterruptedSave>& saves, const LeftoverFiles& leftovers,
                         const QMap<QString, QStringList>& heldBack = {});

// The box of a start or of the opening of a set (caption "Uyarı...", owned by `owner`, its text selectable and
// copyable, the first journal's name it offers selected as it opens so that Ctrl+C copies it): what became of
// each journal taken up (takeUpInterruptedSaves) and of the leftovers after them, but what this start told
// already of the same journal or file, unchanged (the opening of a set after the start), and the files of the
// default data the start held back for the journals that may name them; none when there is nothing left to
// tell. The journals taken up go once it is closed (or at once, untold).
void tellTakenUpSaves(QWidget* owner, const QList<InterruptedSave>& saves, const LeftoverFiles& leftovers,
                      const QMap<QString, QStringList>& heldBack = {});
// The same at the opening of the set file `setFile` (multimix/set_opening.cpp): what this start told already is told
// again only of that set, where it may be half new (mayBeHalfNew, core/tables/journal_takeup.h); the journals told so
// are kept for a later save of that whole set, which ends them (core/tables/whole_save_notes.h).
void tellSavesAtOpening(QWidget* owner, const QList<InterruptedSave>& saves, const LeftoverFiles& leftovers,
                        const QString& setFile);
// A start begins: nothing of it told yet.
void beginStartTelling();

// The journals taken up (takeUpInterruptedSaves) and told (tellTakenUpSaves, owned by `owner`), with no
// clean-up between: a start and a set's opening clean up before they tell, this serves the journal's tests.
void takeUpSavesAndTell(const QString& folder, QWidget* owner = nullptr, const QStringList& elsewhere = {},
                        JournalScan* scan = nullptr);
