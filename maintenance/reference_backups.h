#pragma once
// Backups of the reference tables:
//   - the all-table backup (TUMDBF_YEDEKLE): the four reference tables and the formula-code table into
//     a folder the user chooses;
//   - the one-table backups (RM_YEDEKLE, HTKOD_YEDEKLE, HTBMS_YEDEKLE, FKDBF_YEDEKLE, BMS_YEDEKLE): one
//     table to a path the user chooses;
//   - the close-time backup (YEDKLNSINMI asks, VTYEDEKLE copies) of the four reference tables into the
//     default backup folder, offered by the matrix window and the nutrient definitions window.
// The live tables are always read from the user data root and never changed. The all-table and the
// close-time backups write the four reference tables into a backup folder only as a set, through the
// reference-table transaction aimed at that folder (its work folder ".REFTX" inside it), so that those
// never leave a backup folder's tables out of step; a one-table backup copies its one table alone.
#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/tables/reference_transaction.h"

class QWidget;
class SSHELLWINDOW;

namespace maintenance {

// The formula-code table, backed up by the all-table backup after the set.
inline const QString kFormulaCodes = QStringLiteral("PVNFEEDKOD.DBF");
// The four reference tables in the order they are backed up.
const QStringList& backupSetTables();

// The transaction work folder of a backup folder.
QString backupTransactionFolder(const QString& folder);

// The set copied into a backup folder: the four tables of `root` staged and committed in `target`.
struct SetCopy {
    QStringList missing;     // live tables that do not exist
    QStringList failed;      // live tables whose staged copy could not be written
    reftables::TransactionStatus status;  // ok only when the set was replaced
    bool ok() const { return status.ok && missing.isEmpty() && failed.isEmpty(); }
};
SetCopy copyReferenceSet(const QString& root, const QString& target);

// The user data root, "Data" and "Temp_Data", compared by canonical path: true when `folder` is one of
// them (a backup there would replace the live tables or the work files).
bool isLiveFolder(const QString& folder);

// Shell commands; true when everything was copied.
bool TUMDBF_YEDEKLE(SSHELLWINDOW& shell);
bool RM_YEDEKLE(SSHELLWINDOW& shell);
bool HTKOD_YEDEKLE(SSHELLWINDOW& shell);
bool HTBMS_YEDEKLE(SSHELLWINDOW& shell);
bool FKDBF_YEDEKLE(SSHELLWINDOW& shell);
bool BMS_YEDEKLE(SSHELLWINDOW& shell);

// Close-time backup. YEDKLNSINMI removes the caller's busy note (when there is one), asks
// closeTimeBackupQuestion() ("Değişen veritabanı kütükleri yedeklensin mi?", naming the default backup
// folder) and on Yes runs VTYEDEKLE.
QString closeTimeBackupQuestion();
void YEDKLNSINMI(QWidget* owner, QPointer<QWidget>* busyNote = nullptr);
// Replaces the four tables of the default backup folder (made when missing) as a set; a failure keeps
// the previous set whole (or, where its put-back failed, says in its first box that the next start puts
// it back) and is reported once per table that failed. True on success.
bool VTYEDEKLE(QWidget* owner);

// Puts back what an interrupted backup left in the default backup folder (at every shell start). An
// error box names the folder of kept tables that cannot be put back (false then), a warning box the
// tables put back.
bool recoverDefaultBackupFolder();

}  // namespace maintenance
