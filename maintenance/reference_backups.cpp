/*
 * Copies the live tables of the user data root into backup folders, at the user's request or when
 * the program closes. A single table goes through backUpOne, which checks, asks and then copies it
 * directly. The four reference tables go through copyReferenceSet, which stages them all and
 * commits them together, so a backup does not mix old and new tables. The formula codes are
 * outside that set and are copied after it. An interrupted commit in the default folder is
 * finished or undone by recoverDefaultBackupFolder, which must find the same transaction folder
 * the copy used.
 */
#include "maintenance/reference_backups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/program_state.h"
#include "core/tables/reference_tables.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "maintenance/folder_dialogs.h"
#include "maintenance/backup_folder.h"
#include "platform/message_service.h"
#include "platform/same_file.h"
#include "platform/window_placement.h"
#include "shell/shell_window.h"

namespace maintenance {

namespace {

constexpr int kInfoKind = platform::mb::Ok + platform::mb::IconInformation;
constexpr int kOverwriteKind = platform::mb::YesNo + platform::mb::IconStop;
constexpr int kQuestionKind = platform::mb::YesNo + platform::mb::IconQuestion;

void infoBox(QWidget* owner, const QString& caption, const QString& text) {
    platform::MessageService::current().show({owner, caption, text, kInfoKind});
}

// Only an explicit Yes permits overwriting; any other answer counts as No.
bool overwriteAllowed(QWidget* owner, const QString& target) {
    const QString text = QFileInfo(target).fileName() + QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?");
    return platform::MessageService::current().show({owner, QStringLiteral("Uyarı..."), text, kOverwriteKind}) ==
           platform::mb::IdYes;
}

QString livePath(const QString& table) { return QDir(programState().CUSERROOT).filePath(table); }

// The dialog of a backup; the trimmed text, empty when cancelled. The program folder is made current
// again afterwards.
QString askTarget(SSHELLWINDOW& shell, const QString& fileName) {
    // With a table name the dialog yields the path of a file; TUMDBF_YEDEKLE passes an empty name
    // and takes the answer as a folder.
    QZFOLDERDIALOGWINDOW dialog(&shell, fileName);
    QZMOVEWINDOW(&dialog);
    dialog.exec();
    PVNDEFAULTS();
    return dialog.SFFTXTVAL;
}

// A chosen folder that does not exist: the box of a drive that is not ready, with the folder in its
// place.
bool folderReady(const QString& folder) {
    if (ISDIR(folder)) return true;
    MESS2(folder + QStringLiteral(": sürücüsü hazır değil!\n\nHazırlayıp tekrar deneyiniz."));
    return false;
}

// One table copied to a path the user chose, with the table's texts.
struct OneTable {
    // Serves both as the file name offered in the dialog and as the name looked up under the live
    // root.
    QString table;
    QString success;
    QString copyFailure;
    QString notFound;
    // Chooses only between the error box and the information box; the backup is refused either
    // way.
    bool sameFolderAsError;
};

// All refusals come before the copy, so a false result from any of them leaves the target
// untouched. Only a failed SFCOPY comes later.
bool backUpOne(SSHELLWINDOW& shell, const OneTable& one) {
    if (!shell.closeChildrenFirst()) return false;
    const QString target = askTarget(shell, one.table);
    // A cancelled dialog and a relative path both end without a message. A relative path would
    // depend on the current folder, which askTarget has just changed.
    if (target.isEmpty() || !QDir::isAbsolutePath(target)) return false;
    const QString folder = QFileInfo(target).absolutePath();
    if (!folderReady(folder)) return false;
    // Without this check the target could be the live table itself, or a file among the working
    // tables.
    if (isLiveFolder(folder)) {
        const QString text = QStringLiteral("Farklı bir sürücü/klasör seçilmedi...");
        if (one.sameFolderAsError) ERRMESS(&shell, text);
        else infoBox(&shell, QStringLiteral("Uyarı..."), text);
        return false;
    }
    if (QFileInfo::exists(target) && !overwriteAllowed(&shell, target)) return false;
    const QString live = livePath(one.table);
    if (!QFileInfo(live).isFile()) {
        ERRMESS(&shell, one.notFound);
        return false;
    }
    if (!SFCOPY(live, target)) {
        ERRMESS(&shell, one.copyFailure);
        return false;
    }
    infoBox(&shell, QStringLiteral("Bilgi..."), one.success);
    return true;
}

}  // namespace

// The order matters to the callers: overwrite questions and success boxes follow it, and the first
// name stands for the whole set when a commit fails.
const QStringList& backupSetTables() {
    static const QStringList tables = {reftables::kMatrix, reftables::kNutrients, reftables::kApplicability,
                                       reftables::kAnimalTypes};
    return tables;
}

// Cleaning the path makes "D:/yedek/" and "D:/yedek" give the same "D:/yedek/.REFTX", so recovery
// looks where the copy worked.
QString backupTransactionFolder(const QString& folder) { return QDir::cleanPath(folder) + QStringLiteral("/.REFTX"); }

bool isLiveFolder(const QString& folder) {
    const QString root = programState().CUSERROOT;
    // Without a root the joined paths below would be relative and would point into the current
    // folder.
    if (root.isEmpty()) return false;
    // Compares the folders on disk and not their spelling, so another way of writing the same path
    // is still recognised. Other folders below the root are not matched.
    for (const QString& live : {root, QDir(root).filePath(reftables::kDataFolder), QDir(root).filePath(reftables::kTempFolder)})
        if (platform::sameFileOnDisk(folder, live)) return true;
    return false;
}

// The result has to be read in parts. A failed begin or commit shows in status; a table that is
// absent or cannot be staged shows in missing or failed, while status still holds the successful
// begin.
SetCopy copyReferenceSet(const QString& root, const QString& target) {
    SetCopy result;
    reftables::ReferenceTransaction transaction(target, backupTransactionFolder(target));
    // The shell's start recovers the default backup folder (recoverDefaultBackupFolder).
    if (QDir::cleanPath(target) == QDir::cleanPath(defaultBackupFolder())) transaction.setRecoveredAtStart();
    result.status = transaction.begin();
    if (!result.status.ok) return result;
    // The loop goes on after a bad table so that the lists name each one, which VTYEDEKLE needs
    // for its count.
    for (const QString& table : backupSetTables()) {
        const QString live = QDir(root).filePath(table);
        if (!QFileInfo(live).isFile()) {
            result.missing.append(table);
            continue;
        }
        const QString staged = transaction.stagedPath(table);
        // QFile::copy refuses an existing destination, so a file left from an earlier attempt
        // would make this table fail.
        QFile::remove(staged);
        // The copy inherits the live file's permissions. Owner write is added so that a read-only
        // table does not leave a read-only file that a later replacement would stumble over.
        if (!QFile::copy(live, staged)) result.failed.append(table);
        else QFile::setPermissions(staged, QFile::permissions(staged) | QFile::WriteOwner);
    }
    if (!result.missing.isEmpty() || !result.failed.isEmpty()) {
        // One bad table gives up the whole set before commit, so the tables already in the target
        // stay as they were.
        transaction.abandon();
        return result;
    }
    result.status = transaction.commit(backupSetTables());
    return result;
}

// Works in two stages: the reference set as one unit, then the formula codes alone. False
// therefore does not mean nothing was written: when the codes fail, the four reference tables are
// already in the folder.
bool TUMDBF_YEDEKLE(SSHELLWINDOW& shell) {
    if (!shell.closeChildrenFirst()) return false;
    QString folder = askTarget(shell, QString());
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return false;
    folder = QDir::cleanPath(folder);
    if (!folderReady(folder)) return false;
    if (isLiveFolder(folder)) {
        ERRMESS(&shell, QStringLiteral("Farklı bir sürücü/klasör seçilmedi..."));
        return false;
    }
    // Every overwrite question first, in table order: a No leaves the folder as it was.
    QStringList all = backupSetTables();
    // The codes join the questions although they are copied apart, so up to five questions come
    // before the first write.
    all.append(kFormulaCodes);
    for (const QString& table : all) {
        const QString target = QDir(folder).filePath(table);
        if (QFileInfo::exists(target) && !overwriteAllowed(&shell, target)) return false;
    }
    const QString root = programState().CUSERROOT;
    const SetCopy set = copyReferenceSet(root, folder);
    // The lists are tested before status because status is still ok when tables were missing or
    // failed. Only the first name is shown.
    if (!set.missing.isEmpty()) {
        ERRMESS(&shell, set.missing.first() + QStringLiteral(" veritabanı bulunamadı..."));
        return false;
    }
    if (!set.failed.isEmpty()) {
        ERRMESS(&shell, set.failed.first() + QStringLiteral(" veritabanı kopyalanamadı..."));
        return false;
    }
    if (!set.status.ok) {
        ERRMESS(&shell, backupSetTables().first() + QStringLiteral(" veritabanı kopyalanamadı...\n\n") + set.status.text);
        return false;
    }
    // Reported after the commit, since no single table counts as backed up before the whole set is
    // in place.
    for (const QString& table : backupSetTables())
        infoBox(&shell, QStringLiteral("Bilgi..."), table + QStringLiteral(" veritabanı başarıyla yedeklendi..."));
    const QString codes = QDir(root).filePath(kFormulaCodes);
    if (!QFileInfo(codes).isFile()) {
        ERRMESS(&shell, kFormulaCodes + QStringLiteral(" veritabanı bulunamadı..."));
        return false;
    }
    // A direct copy outside the transaction; its failure does not take back the set committed
    // above.
    if (!SFCOPY(codes, QDir(folder).filePath(kFormulaCodes))) {
        ERRMESS(&shell, kFormulaCodes + QStringLiteral(" veritabanı kopyalanamadı..."));
        return false;
    }
    infoBox(&shell, QStringLiteral("Bilgi..."), kFormulaCodes + QStringLiteral(" veritabanı başarıyla yedeklendi..."));
    return true;
}

bool RM_YEDEKLE(SSHELLWINDOW& shell) {
    return backUpOne(shell, {reftables::kMatrix, QStringLiteral("Seçili RM veritabanı başarıyla yedeklendi..."),
                             QStringLiteral("Seçili RM veritabanı kopyalanamadı..."),
                             QStringLiteral("Seçili RM dosyası bulunamadı..."), true});
}

bool HTKOD_YEDEKLE(SSHELLWINDOW& shell) {
    return backUpOne(shell, {reftables::kAnimalTypes, QStringLiteral("Hayvan türü kodları veritabanı başarıyla yedeklendi..."),
                             QStringLiteral("Hayvan türü kodları veritabanı kopyalanamadı..."),
                             QStringLiteral("Hayvan türü kodları veritabanı bulunamadı..."), true});
}

bool HTBMS_YEDEKLE(SSHELLWINDOW& shell) {
    return backUpOne(shell,
                     {reftables::kApplicability,
                      QStringLiteral("Hayvan türü besin maddesi filtresi veritabanı başarıyla yedeklendi..."),
                      QStringLiteral("Hayvan türü besin maddesi filtresi veritabanı kopyalanamadı..."),
                      QStringLiteral("Hayvan türü BM filtresi veritabanı bulunamadı..."), true});
}

// The closing false makes the choice of a live folder an information box here and in BMS_YEDEKLE,
// where the other single backups show an error.
bool FKDBF_YEDEKLE(SSHELLWINDOW& shell) {
    return backUpOne(shell, {kFormulaCodes, QStringLiteral("Karma yem kodları veritabanı başarıyla yedeklendi..."),
                             QStringLiteral("Karma yem kodları veritabanı kopyalanamadı..."),
                             QStringLiteral("Karma yem kodları veritabanı bulunamadı..."), false});
}

bool BMS_YEDEKLE(SSHELLWINDOW& shell) {
    const QString name = reftables::kNutrients;
    return backUpOne(shell, {name, name + QStringLiteral(" veritabanı başarıyla yedeklendi..."),
                             name + QStringLiteral(" veritabanı kopyalanamadı..."),
                             name + QStringLiteral(" veritabanı bulunamadı..."), false});
}

QString closeTimeBackupQuestion() {
    return QStringLiteral("Değişen veritabanı kütükleri yedeklensin mi?\n\nÖnerilir!\n\nYedekleme dizini: ") +
           QDir::toNativeSeparators(defaultBackupFolder());
}

// busyNote may be null, and the widget it points to may already be gone; both cases go straight to
// the question.
void YEDKLNSINMI(QWidget* owner, QPointer<QWidget>* busyNote) {
    if (busyNote && *busyNote) {
        (*busyNote)->hide();
        // Deleted at once and not later, so the note is gone before the modal question opens.
        delete busyNote->data();
        *busyNote = nullptr;
    }
    const int answer = platform::MessageService::current().show(
        {owner, QStringLiteral("Uyarı..."), closeTimeBackupQuestion(), kQuestionKind});
    // The result is not passed on: VTYEDEKLE tells the user about a failure itself, and the caller
    // goes on either way.
    if (answer == platform::mb::IdYes) VTYEDEKLE(owner);
}

// Asks nothing about existing files: the previous backup in the default folder is replaced by the
// new set.
bool VTYEDEKLE(QWidget* owner) {
    // The folders are made first because the transaction works inside the default one.
    makeDefaultBackupFolders();
    const SetCopy set = copyReferenceSet(programState().CUSERROOT, defaultBackupFolder());
    if (set.ok()) return true;
    // A failed commit (or a folder that cannot be used) fails every table; otherwise the tables that
    // could not be staged.
    const int failures = set.status.ok ? int(set.missing.size() + set.failed.size()) : int(backupSetTables().size());
    // One box is shown per failure: one table missing and one not staged give two boxes, while a
    // failed begin or commit gives four, one for each table of the set.
    const QString failed = QStringLiteral("Veritabanı yedekleme işlemi başarısız...");
    // A backup whose old set could not be put back says so once, with what puts it back.
    for (int i = 0; i < failures; ++i)
        infoBox(owner, QStringLiteral("Uyarı..."),
                i == 0 && set.status.putBackPending ? failed + QStringLiteral("\n\n") + set.status.text : failed);
    return false;
}

// Returns true also when there was nothing to recover, and then stays silent. False means the
// folder could not be put right, and the user has been told.
bool recoverDefaultBackupFolder() {
    const QString folder = defaultBackupFolder();
    // Both paths are built as in copyReferenceSet; a different transaction folder here would leave
    // an interrupted backup unnoticed.
    const reftables::RecoveryStatus status = reftables::recoverTransaction(folder, backupTransactionFolder(folder));
    if (!status.ok) {
        MESS2(status.text);
        return false;
    }
    if (status.recovered) UYARI2(status.recoveredText);
    return true;
}

}  // namespace maintenance
