#pragma once
// The row work of the reference-matrix editor on its in-memory copy, free of windows: the name search,
// adding and inserting feedstuff rows, writing a feedstuff edited in its form, moving a row, deleting a
// row, removing nameless rows and numbering KOD by record number. Field 1 is KOD, field 2 YM_ADI. No
// row command takes the copy past reftables::kMaxRecords rows (KOD is N 3).
#include <QList>
#include <QPair>
#include <QString>

#include "platform/grid/array_server.h"

namespace maintenance::matrixrows {

// The first row (from the top) whose trimmed name, cut to the length of the trimmed search text, equals
// the text in Turkish upper case; 0 when none or the text is blank.
int findByNamePrefix(const platform::ArrayServer& server, const QString& text);

// KOD := record number on every row from `fromRecNo` to the last.
void renumber(platform::ArrayServer& server, int fromRecNo = 1);

// Moves row `marked` to the place of row `current`: moving up it lands on `current`, moving down it
// lands just above the row that was current (current - 1). Every row is kept once; KOD is renumbered.
// Answers the record number where the moved row stands now, 0 when nothing moved (onto itself or a row
// number out of range).
int moveRow(platform::ArrayServer& server, int marked, int current);

// Deletes row `recNo` and renumbers the rows after it; the row after it (or the new last row) becomes
// current. False when there is no such row.
bool deleteRow(platform::ArrayServer& server, int recNo);

// Removes every row whose name is blank, keeps the others in their order and renumbers from the first
// removed place. Answers the number of rows removed.
int removeNameless(platform::ArrayServer& server);

// A row for a new feedstuff: the first nameless row (in the order shown) becomes current and nothing is
// added; without one a row is appended (up to 3 tries) with KOD = its record number and made current.
enum class AddOutcome { Appended, Reused, Full };
AddOutcome addFeedstuff(platform::ArrayServer& server);

// A blank row (KOD = recNo, STOKDA false, texts empty) put in at `recNo`; that row and every row below
// it move one place down with KOD renumbered; the blank row becomes current. A `recNo` past the last row
// puts the blank row at the end. False, and nothing changed, when the copy is full.
bool insertBlank(platform::ArrayServer& server, int recNo);

// The name a feedstuff saved as a new one gets: its first 23 characters (trimmed on the right) and
// "-2", so that it fits the 25 characters the name had room for.
QString saveAsNewName(const QString& name);

// A feedstuff of the one-feedstuff form against row `recNo`: name, price and group, and each nutrient
// value in the matrix field named by its trimmed abbreviation (a nutrient without a field is skipped; KOD,
// STOKDA and every field not named are not the form's). feedstuffChanges answers the fields whose entry
// differs from the row's, as sameCellEntry (core/problem/problem_model.h) compares them, each {position,
// value}: none where every value is the row's, typed back or written otherwise ("12.5" for "12.5000").
// writeFeedstuff writes those into the row and answers how many; every other cell stays as it is.
struct FeedstuffValues {
    QString name;
    QString price;
    QString group;
    QList<QPair<QString, QString>> nutrients;  // {abbreviation, value}
};
QList<QPair<int, QString>> feedstuffChanges(const platform::ArrayServer& server, int recNo, const FeedstuffValues& values);
int writeFeedstuff(platform::ArrayServer& server, int recNo, const FeedstuffValues& values);

}  // namespace maintenance::matrixrows
