#pragma once
// The box that tells what a start (or the opening of a set) did with the journals of saves cut short
// (core/tables/journal_takeup.h).
#include <QList>
#include <QString>
#include <QStringList>

#include "core/tables/journal_takeup.h"

class QWidget;

// The box text of what was done, empty when there was nothing: every name shown escaped, at most a
// screenful of files listed ("... ve N dosya daha").
QString interruptedSavesText(const QList<InterruptedSave>& saves);
// The journals taken up (finishInterruptedSaves), with the box (caption "Uyarı...", owned by `owner`) when
// there was anything to tell; the journals go once the box is closed.
void finishInterruptedSavesAndTell(const QString& folder, QWidget* owner = nullptr, const QStringList& elsewhere = {},
                                   JournalScan* scan = nullptr);
