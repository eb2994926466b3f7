#pragma once
// Opening a set file: DOOPENFILE (the path checks, an open set closed with its questions first, the set
// file made the open set file, its rows read, the set built) behind "&Aç..." (FILEOPEN), and FILECLOSE.
// The set is built as a new set is (multimix/set_building.h); closing is the set's life cycle's
// (multimix/set_life_cycle.h).
#include <QString>

#include "multimix/set_building.h"

namespace multimix {

// Opens a set file and builds the set; a save of a set that a crash cut short is finished (or undone)
// first, with its box (core/tables/save_journal.h), which tells again a save of this set that may leave it
// half new, whatever the start told of it. False for an empty path, a path that is not a ".PCK" file or a
// missing file (each but the first with its box), for the set file already open, when the open set (a
// new one never saved too) stays open because its close was stopped (closeSetWithQuestions), and when
// the file does not open; true otherwise, also when the set has fewer than two usable formulas (then no set is open,
// with the box "Okunan, geçerli formül sayısı yeterli değil!").
bool DOOPENFILE(SetShell& shell, const QString& path);
// "&Aç...": the open-file dialog "Aç..." in the data folder for "Pelvan_Cok Veri Dosyası(*.PCK)", then
// DOOPENFILE with the chosen file; nothing when none is chosen.
void FILEOPEN(SetShell& shell);
// Closes the open set with its questions (closeSetWithQuestions, multimix/set_life_cycle.h). False when
// the user stopped the close or a save the user asked for was cancelled or failed: the set stays open.
bool FILECLOSE(SetShell& shell);

}  // namespace multimix
