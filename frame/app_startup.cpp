/*
 * Turns the stored settings into the program state and brings the user's data folders into a
 * usable condition before the programs open anything. STARTPATHCONT fills the folders in the
 * program state, which searchPath reads later, so it has to come first. The work on the user's
 * files then runs as one chain: folders, interrupted saves, default data, clean-up, one closing
 * message. A single JournalScan passes through that chain, so what one step learned of the
 * journals serves the next. Each default file is built under a temporary name and renamed into
 * place, so its final name never shows a half-written copy.
 */
#include "frame/app_startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QEventLoop>
#include <QLocale>
#include <QMap>
#include <QScreen>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/gui/icons.h"
#include "core/program_state.h"
#include "core/tables/crypt_server.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/reference_transaction.h"
#include "core/tables/removal_permit.h"
#include "core/tables/save_journal.h"
#include "core/tables/start_cleanup.h"
#include "core/text/messages.h"
#include "frame/settings_key.h"
#include "frame/user_table.h"
#include "platform/atomic_write.h"
#include "platform/dialog_units.h"
#include "platform/folders.h"
#include "platform/no_replace_rename.h"
#include "platform/single_instance.h"
#include "platform/system_error.h"
#include "platform/window_placement.h"

namespace startup {

QString alreadyRunningText() {
    return QStringLiteral("Ruduva_Rir 2.8 programı sisteminizde halen çalışıyor.\nGörev çubuğunda olabilir!");
}

QString notInstalledText() {
    return QStringLiteral("Program tam kurulu değil!\n\nÖnce CD/Flash Disk'ten PVN_Dod28-setup.EXE ile programı kurunuz.");
}

void applyRuntimeSettings() {
    QLocale locale(QLocale::C);
    // These options replace the locale's whole set. With them 1234.5 is written "1234.5", and a
    // text such as "1,234" is refused as a number instead of being read as 1234. Only QLocale
    // objects default-constructed after the next line pick this up, so the call belongs early in
    // the start.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(locale);
}

QStringList searchPath() {
    const ProgramState& s = programState();
    // Empty entries of PATH are dropped, so "/a::/b" gives two folders and no empty name that
    // would stand for the current folder.
    QStringList folders = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders << s.CPROGDIR << s.CDATADIR << s.CUSERROOT << s.CPROGDIR + QStringLiteral("/PDF_Data");
    return folders;
}

namespace {

// The bytes of `from` into the existing file `to`, with the bits rw-r--r-- and flushed to disk: 0, or
// the system's error number.
int copyBytes(const QByteArray& from, const QByteArray& to) {
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    // There is no O_CREAT: the caller must have made the work file already. O_NOFOLLOW makes the
    // open fail if a symbolic link stands at that name, so the bytes never go to a file elsewhere.
    const int out = ::open(to.constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    int err = out < 0 ? errno : 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    while (err == 0) {
        const ssize_t n = ::read(in, buffer.data(), static_cast<size_t>(buffer.size()));
        // A read interrupted by a signal has moved no data and is simply tried again; it must not
        // end the copy as an error.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero bytes read is the end of the file and leaves err at 0; a negative count carries
            // the reason in errno.
            err = n == 0 ? 0 : errno;
            break;
        }
        if (!platform::writeAllBytes(out, QByteArray::fromRawData(buffer.constData(), n))) err = errno;
    }
    // The mode is set on the open file, so the umask has no say in it. The flush has to come
    // before the caller's rename: otherwise a crash could leave the final name on a file whose
    // bytes never reached the disk.
    if (err == 0 && (::fchmod(out, 0644) != 0 || ::fsync(out) != 0)) err = errno;
    // Closing can still report a failed write, so it counts as a failure of the copy, but an
    // earlier error is kept because it is nearer to the cause.
    if (out >= 0 && ::close(out) != 0 && err == 0) err = errno;
    ::close(in);
    return err;
}

void reportCopyFailure(const QString& name, const QString& reason) {
    MESS2(QStringLiteral("Varsayılan veri dosyası kopyalanamadı: ") + name + QStringLiteral("\n") + reason);
}

}  // namespace

namespace {

bool makeUserDataFolders(const QString& userRoot) {
    QString failedPath;
    QString error;
    if (userRoot.isEmpty() || !platform::ensureUserDataFolders(userRoot, &failedPath, &error)) {
        MESS2(QStringLiteral("Kullanıcı veri klasörü oluşturulamadı: ") + (userRoot.isEmpty() ? userRoot : failedPath) +
              QStringLiteral("\n") + error);
        return false;
    }
    return true;
}

// The default data of `source` copied into the user root (prepareUserDataAndSaves), but a file a journal may name
// (JournalledFiles::journalsThatMayName), which goes into `heldBack` with those journals.
void copyDefaultData(const QString& source, const QString& userRoot, const JournalledFiles& journalled,
                     QMap<QString, QStringList>* heldBack = nullptr) {
    if (!QFileInfo(source).isDir()) return;
    // Settled once, before any file is copied. Were it asked inside the loop, the first table
    // copied would make the set look present and the other three would be skipped.
    bool hasReferenceTable = false;
    for (const QString& table : kReferenceTables)
        hasReferenceTable = hasReferenceTable || QFileInfo::exists(userRoot + QLatin1Char('/') + table);

    const QDir sourceDir(source);
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << sourceDir.relativeFilePath(it.next());
    // The directory iterator promises no order; sorting makes the copies and any failure boxes
    // come in the same order at each start.
    files.sort();
    QString error;
    for (const QString& relative : files) {
        const bool referenceTable = kReferenceTables.contains(relative, Qt::CaseInsensitive);
        // One table of the set in the user root is enough to hold back all of them, so shipped
        // tables are never mixed with the user's own.
        if (referenceTable && hasReferenceTable) continue;
        const QString target = userRoot + QLatin1Char('/') + relative;
        if (QFileInfo::exists(target)) continue;
        if (const QStringList journals = journalled.journalsThatMayName(target); !journals.isEmpty()) {
            // The file is left uncopied and noted with the journals that may name it, so that the
            // closing message can tell the user why it is absent.
            if (heldBack) heldBack->insert(target, journals);
            continue;
        }
        if (!platform::ensureFolder(QFileInfo(target).absolutePath(), &error)) {
            // A failure is reported and the loop goes on: one file that cannot be copied does not
            // keep the rest from the user.
            reportCopyFailure(relative, error);
            continue;
        }
        if (!copyDefaultDataFile(sourceDir.filePath(relative), target, &error)) reportCopyFailure(relative, error);
    }
}

}  // namespace

bool prepareUserDataAndSaves(const QString& programFolder, const QString& userRoot, const QStringList& otherPrograms) {
    // The later steps work inside these folders, so a failure here ends the preparation before any
    // journal is read or file copied.
    if (!makeUserDataFolders(userRoot)) return false;
    // An empty program folder is passed on as an empty source, not as "/user-data", and the copy
    // step is then left out while the journals and the clean-up still run.
    takeUpSavesCopyDataAndClean(
        programFolder.isEmpty() ? QString() : programFolder + QLatin1Char('/') + kDefaultDataFolder, userRoot,
        otherPrograms);
    return true;
}

// The order matters: journals are taken up before the copy, and the clean-up comes after both,
// using the same scan. The results of all three are gathered in saves, heldBack and leftovers and
// shown only at the end.
void takeUpSavesCopyDataAndClean(const QString& defaultData, const QString& userRoot, const QStringList& otherPrograms) {
    beginStartTelling();
    JournalScan scan;
    // Every folder the start searches for leftovers, before the journals are read.
    scan.searchLeftoversIn(foldersCleanedAtStart());
    // The journals first: nothing copied into the data folder before them may stand in the place of a file one
    // names.
    const QList<InterruptedSave> saves =
        takeUpInterruptedSaves(programJournalFolder(), programJournalFoldersElsewhere(), scan);
    // The files the journals name, built once for the copy and the clean-up (the scan keeps them).
    QMap<QString, QStringList> heldBack;
    if (!defaultData.isEmpty())
        copyDefaultData(defaultData, userRoot,
                        journalledFiles(QStringList{programJournalFolder()} + programJournalFoldersElsewhere(), &scan),
                        &heldBack);
    LeftoverFiles leftovers;
    removeWorkFilesAtStart(otherPrograms, defaultData, &scan, &leftovers);
    tellTakenUpSaves(nullptr, saves, leftovers, heldBack);
}

bool copyDefaultDataFile(const QString& from, const QString& to, QString* error) {
    // The work file lies in the target's own folder, since a rename can only move a file within
    // one file system.
    const QString temporary = platform::createUniquelyNamedFile(to + QStringLiteral(".part"));
    if (temporary.isEmpty()) {
        *error = platform::systemErrorText(errno);
        return false;
    }
    const QByteArray part = QFile::encodeName(temporary);
    const QByteArray target = QFile::encodeName(to);
    int err = copyBytes(QFile::encodeName(from), part);
    if (err != 0) {
        *error = platform::systemErrorText(err);
        removeNeverUserData(AT_FDCWD, temporary, NeverUserData::DefaultDataCopy);
        return false;
    }
    // Named only where no file is (renameWithoutReplacing): two starts at once never replace a copy the
    // other may already be using.
    err = platform::renameWithoutReplacing(AT_FDCWD, part, AT_FDCWD, target);
    if (err == 0) return true;
    removeNeverUserData(AT_FDCWD, temporary, NeverUserData::DefaultDataCopy);
    // The target exists, which is all the caller needs, so losing the race counts as success; only
    // this start's own work file has been removed.
    if (err == EEXIST) return true;  // another start's copy took the name first
    *error = QStringLiteral("yeniden adlandırılamadı: ") + platform::systemErrorText(err);
    return false;
}

}  // namespace startup

bool ALREADYRUNNING(const QString& name) { return ISAPPRUNNING(name); }

bool STARTPATHCONT() {
    const QString programFolder = settingskey::read(settingskey::kPath);
    if (programFolder.isEmpty()) {
        MESS2(startup::notInstalledText());
        return false;
    }
    // Works on a copy of the current state, so fields not set below keep their values and nobody
    // sees a half-filled state before startProgramState takes it.
    ProgramState s = programState();
    s.CPROGDIR = programFolder;
    QDir::setCurrent(programFolder);
    // The drive is the text up to and including the first colon: "C:/Prog" gives "C:", while
    // "/opt/prog" has no colon and gives an empty drive.
    const int colon = programFolder.indexOf(QLatin1Char(':'));
    s.CPROGDRIVE = colon < 0 ? QString() : programFolder.left(colon + 1);
    QString documents = MYDOCUMENTQZ();
    // Without a documents folder the home folder takes its place. With documents at "/d", the user
    // root becomes "/d/Ruduva_Rir28 Veriler" and the data folder "/d/Ruduva_Rir28 Veriler/Data".
    if (documents.isEmpty()) documents = QDir::homePath();
    s.CUSERROOT = documents + QLatin1Char('/') + startup::kUserRootName;
    s.CDATADIR = s.CUSERROOT + QStringLiteral("/Data");

    s.LREFMATSOURCE = settingskey::refMatSourceFromValue(settingskey::read(settingskey::kRefMatSource));
    startProgramState(s);
    // The setting is written back only when kvttRewrite returns a value; otherwise the stored one
    // stays untouched.
    if (const auto rewritten = settingskey::kvttRewrite(settingskey::read(settingskey::kKvtt)))
        settingskey::write(settingskey::kKvtt, *rewritten);
    return true;
}

QString GETCOMANDLINE(const QStringList& arguments, const QString& startFolder) {
    const QString file = GETCOMANDLINEFILE(arguments);
    if (file.isEmpty()) return {};
    // A relative name is joined to startFolder and its dots resolved: "../a/x" from "/w/b" becomes
    // "/w/a/x"; an absolute name ignores the folder. As STARTPATHCONT changes the current folder,
    // startFolder must be the one noted before that call.
    return QDir::cleanPath(QDir(startFolder).absoluteFilePath(file));
}

// Only packs the checks as callables; no table is read until the caller runs them.
StartupChecks programStartupChecks() {
    StartupChecks checks;
    checks.userTable = [] { return KONTPWDBF(); };
    checks.formulaCodeTable = [] { return FKODDFKONTROL(); };
    checks.referenceMatrix = [] {
        // An interrupted write of the reference tables is undone before anything reads them.
        reftables::recoverUserReferenceTables();
        REFMATCRYPT();
    };
    return checks;
}
