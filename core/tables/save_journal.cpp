#include "core/tables/save_journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/tables/table_rewrite.h"
#include "core/tables/table_server.h"
#include "core/tables/work_files.h"
#include "platform/atomic_write.h"
#include "platform/message_service.h"

namespace {

const QByteArray kHeader = "FEEDSUITE-KAYDET 1";
const QString kJournalSuffix = QStringLiteral(".kaydet-gunlugu");
const QString kNone = QStringLiteral("-");

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString systemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

void tell(const std::function<void(const QString&)>& probe, const QString& step) {
    if (probe) probe(step);
}

QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The digest of a file's contents, kNone when there is no such file (or it cannot be read).
QString fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return kNone;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return kNone;
    return QString::fromLatin1(hash.result().toHex());
}

QString randomSuffix() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i) suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return suffix;
}

// The old file kept beside itself under a work-file name: a hard link, or where the file system has
// none a flushed copy of the bytes compared. Empty with *error when neither can be made.
QString keepBeside(const QString& target, const QByteArray& bytes, QString* error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString kept = target + QStringLiteral(".tmp") + randomSuffix();
        if (::link(native(target).constData(), native(kept).constData()) == 0) return kept;
        if (errno != EEXIST) break;
    }
    return stageBeside(target, bytes, error);
}

// A work or kept file that a journal may name: "<file>.tmpXXXXXX" beside the file, of our kinds.
bool isWorkFileOf(const QString& workFile, const QString& target) {
    if (workFile.isEmpty() || target.isEmpty()) return false;
    const QFileInfo work(workFile), file(target);
    if (!work.isAbsolute() || !file.isAbsolute() || work.absolutePath() != file.absolutePath()) return false;
    static const QRegularExpression form(QStringLiteral("^\\.tmp[A-Za-z0-9]{6}$"));
    const QString name = work.fileName();
    return name.startsWith(file.fileName()) && form.match(name.mid(file.fileName().size())).hasMatch() &&
           isLeftoverWorkFile(name);
}

QByteArray encoded(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString decoded(const QByteArray& text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text)); }

struct JournalFile {
    QString label, target, work, kept, oldDigest, newDigest;
};

struct Journal {
    QString setPath;
    QList<JournalFile> files;
    bool complete = false;
};

QByteArray journalBody(const SaveJournal& journal, const QList<JournalFile>& files) {
    QByteArray body = kHeader + '\n';
    body += "set " + encoded(journal.setPath.isEmpty() ? QStringLiteral("-") : journal.setPath) + '\n';
    for (const JournalFile& f : files)
        body += "file " + encoded(f.label) + ' ' + encoded(f.target) + ' ' + encoded(f.work) + ' ' +
                encoded(f.kept.isEmpty() ? kNone : f.kept) + ' ' + f.oldDigest.toLatin1() + ' ' +
                f.newDigest.toLatin1() + '\n';
    return body;
}

QByteArray journalMark(qsizetype count) { return "tamam " + QByteArray::number(count) + '\n'; }

// Reads a journal. Lines that do not parse (a line cut off by the crash) are passed over; a file line
// whose work or kept file is not a work file beside its file is refused whole: such a journal names
// nothing that may be renamed or removed. Complete only with its last line saying how many files it
// lists, all of them read.
Journal parseJournal(const QByteArray& bytes) {
    Journal journal;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != kHeader) return journal;
    bool marked = false;
    bool sound = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.first() == "set" && fields.size() == 2) {
            const QString set = decoded(fields[1]);
            journal.setPath = set == kNone ? QString() : set;
        } else if (fields.first() == "file" && fields.size() == 7 && i + 1 < lines.size()) {
            JournalFile f{decoded(fields[1]), decoded(fields[2]), decoded(fields[3]), decoded(fields[4]),
                          QString::fromLatin1(fields[5]), QString::fromLatin1(fields[6])};
            if (f.kept == kNone) f.kept.clear();
            if (!isWorkFileOf(f.work, f.target) || (!f.kept.isEmpty() && !isWorkFileOf(f.kept, f.target))) {
                sound = false;
                continue;
            }
            journal.files.append(f);
        } else if (fields.first() == "tamam" && fields.size() == 2 && i + 1 < lines.size()) {
            marked = fields[1].toLongLong() == journal.files.size();
        }
    }
    journal.complete = marked && sound;
    return journal;
}

QString journalPath(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// Creates the journal file of a save in the folder: ".<set file name>.XXXXXX.kaydet-gunlugu".
int createJournal(const QString& folder, const QString& setPath, QString* path) {
    const QString setName = setPath.isEmpty() ? QStringLiteral("Adsız") : QFileInfo(setPath).fileName();
    for (int attempt = 0; attempt < 100; ++attempt) {
        *path = journalPath(folder, QLatin1Char('.') + setName + QLatin1Char('.') + randomSuffix() + kJournalSuffix);
        const int fd = ::open(native(*path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The folder as its replacement lock knows it: one folder reached by two paths is locked once.
QString lockPathOf(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
}

// The replacement locks of the folders, taken in the order of their paths (so that two programs that
// need some of the same folders never wait for each other); false with *error when one cannot be had.
bool lockFolders(QStringList folders, std::vector<std::unique_ptr<platform::FolderReplaceLock>>* locks,
                 QString* error) {
    for (QString& folder : folders) folder = lockPathOf(folder);
    std::sort(folders.begin(), folders.end());
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        auto lock = std::make_unique<platform::FolderReplaceLock>(folder);
        if (!lock->held()) {
            *error = lock->errorText();
            return false;
        }
        locks->push_back(std::move(lock));
    }
    return true;
}

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

GroupReplace replaceFilesAsOne(const QList<FileReplacement>& files, const SaveJournal& journal,
                               const std::function<void(const QString&)>& probe) {
    GroupReplace result;
    if (files.isEmpty()) {
        result.kind = GroupReplace::Kind::Replaced;
        return result;
    }
    const bool several = files.size() > 1;

    tell(probe, QStringLiteral("lock"));
    QStringList folders;
    for (const FileReplacement& f : files) folders.append(QFileInfo(f.target).absolutePath());
    if (several) folders.append(journal.folder);
    std::vector<std::unique_ptr<platform::FolderReplaceLock>> folderLocks;
    if (!lockFolders(folders, &folderLocks, &result.errorText)) return result;
    std::vector<std::unique_ptr<DBSERVERR>> appendLocks;
    for (const FileReplacement& f : files) {
        if (!QFileInfo::exists(f.target)) continue;
        std::unique_ptr<DBSERVERR> guard = holdAppendLock(f.target, &result.errorText);
        if (!guard) return result;
        appendLocks.push_back(std::move(guard));
    }
    // Under the locks, the last comparison: no other program replaces a file from here on.
    for (qsizetype i = 0; i < files.size(); ++i) {
        platform::FileIdentity now = platform::FileIdentity::of(files[i].target);
        if (!now.sameContent(files[i].expected)) {
            result.kind = GroupReplace::Kind::Changed;
            result.changed = int(i);
            result.now = std::move(now);
            return result;
        }
    }

    const auto putInPlace = [&] {
        result.kind = GroupReplace::Kind::Replaced;
        // Still under the locks: the files as this save put them in place.
        for (const FileReplacement& f : files) result.identities.append(platform::FileIdentity::of(f.target));
        return result;
    };
    if (!several) {
        tell(probe, QStringLiteral("rename"));
        const platform::WriteResult replaced = platform::replaceKeepingMode(files[0].workFile, files[0].target);
        if (!replaced.ok()) {
            result.errorText = replaced.errorText;
            return result;
        }
        return putInPlace();
    }

    // The old files kept, so that a failed rename can put them back.
    tell(probe, QStringLiteral("keep"));
    QList<JournalFile> listed;
    const auto dropKept = [&] {
        for (const JournalFile& f : listed)
            if (!f.kept.isEmpty()) QFile::remove(f.kept);
    };
    for (const FileReplacement& f : files) {
        JournalFile entry{f.label, f.target, f.workFile, QString(), kNone, fileDigest(f.workFile)};
        if (f.expected.exists) {
            QString error;
            entry.kept = keepBeside(f.target, f.expected.bytes, &error);
            if (entry.kept.isEmpty()) {
                dropKept();
                result.errorText =
                    fileNameOf(f.target) + QStringLiteral(" dosyasının güvenlik kopyası alınamadı: ") + error;
                return result;
            }
            entry.oldDigest = digestOf(f.expected.bytes);
        }
        listed.append(entry);
    }

    // The journal: complete only once its last line is on disk.
    tell(probe, QStringLiteral("journal"));
    QString journalFile;
    const int fd = createJournal(journal.folder, journal.setPath, &journalFile);
    if (fd < 0) {
        const int err = errno;
        dropKept();
        result.errorText = QStringLiteral("Kayıt günlüğü yazılamadı: ") + systemText(err);
        return result;
    }
    bool written = platform::writeAllBytes(fd, journalBody(journal, listed));
    if (written) {
        tell(probe, QStringLiteral("mark"));
        written = platform::writeAllBytes(fd, journalMark(listed.size())) && ::fsync(fd) == 0;
    }
    const int err = errno;
    ::close(fd);
    if (!written) {
        QFile::remove(journalFile);
        dropKept();
        result.errorText = QStringLiteral("Kayıt günlüğü yazılamadı: ") + systemText(err);
        return result;
    }
    platform::syncFolder(journal.folder);

    for (qsizetype i = 0; i < files.size(); ++i) {
        tell(probe, QStringLiteral("rename ") + fileNameOf(files[i].target));
        const platform::WriteResult replaced = platform::replaceKeepingMode(files[i].workFile, files[i].target);
        if (replaced.ok()) continue;
        // The files renamed so far go back to their old contents.
        result.errorText = fileNameOf(files[i].target) + QStringLiteral(": ") + replaced.errorText;
        for (qsizetype j = 0; j < i; ++j) {
            const JournalFile& back = listed[j];
            const bool putBack = back.kept.isEmpty() ? QFile::remove(back.target)
                                                      : platform::replaceKeepingMode(back.kept, back.target).ok();
            if (!putBack)
                result.errorText += QStringLiteral("\r\n") + fileNameOf(back.target) +
                                    QStringLiteral(" eski haline geri konamadı.");
        }
        QFile::remove(journalFile);
        platform::syncFolder(journal.folder);
        dropKept();
        return result;
    }

    tell(probe, QStringLiteral("done"));
    QFile::remove(journalFile);
    platform::syncFolder(journal.folder);
    dropKept();
    return putInPlace();
}

// ---- saves cut short ---------------------------------------------------------------------------------

bool isSaveJournalName(const QString& fileName) {
    static const QRegularExpression form(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.kaydet-gunlugu$"));
    return form.match(fileName).hasMatch();
}

namespace {

QStringList journalsIn(const QString& folder) {
    QStringList result;
    if (folder.isEmpty()) return result;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (isSaveJournalName(name)) result.append(dir.filePath(name));
    return result;
}

Journal readJournal(const QString& path, bool* readable) {
    QFile file(path);
    *readable = file.open(QIODevice::ReadOnly);
    return *readable ? parseJournal(file.readAll()) : Journal{};
}

// One file of a complete journal: renamed when it is still the old file and its work file the new one.
void finishFile(const JournalFile& f, InterruptedSave* save) {
    const QString now = fileDigest(f.target);
    if (now == f.newDigest) {
        save->written.append(f.label);
    } else if (now != f.oldDigest) {
        save->changedElsewhere.append(f.label);
    } else if (QFileInfo::exists(f.work) && fileDigest(f.work) == f.newDigest) {
        QString error;
        std::unique_ptr<DBSERVERR> guard;
        if (QFileInfo::exists(f.target)) guard = holdAppendLock(f.target, &error);
        const bool renamed = (guard || !QFileInfo::exists(f.target)) &&
                             platform::replaceKeepingMode(f.work, f.target).ok();
        (renamed ? save->written : save->keptOld).append(f.label);
    } else {
        save->keptOld.append(f.label);
    }
    QFile::remove(f.work);
    if (!f.kept.isEmpty()) QFile::remove(f.kept);
}

}  // namespace

QList<InterruptedSave> finishInterruptedSaves(const QString& folder) {
    QList<InterruptedSave> saves;
    for (const QString& path : journalsIn(folder)) {
        bool readable = false;
        Journal journal = readJournal(path, &readable);
        if (!readable) continue;
        // Every folder the save touched, the journal's too: no save runs there while this one is taken up.
        QStringList folders{folder};
        for (const JournalFile& f : journal.files) folders.append(QFileInfo(f.target).absolutePath());
        std::vector<std::unique_ptr<platform::FolderReplaceLock>> locks;
        QString error;
        if (!lockFolders(folders, &locks, &error)) continue;
        // Another program may have taken it up meanwhile.
        if (!QFileInfo::exists(path)) continue;
        journal = readJournal(path, &readable);
        if (!readable) continue;

        InterruptedSave save;
        save.setPath = journal.setPath;
        save.complete = journal.complete;
        for (const JournalFile& f : journal.files) {
            if (journal.complete) {
                finishFile(f, &save);
                continue;
            }
            // Cut short before its last line: no file was renamed.
            QFile::remove(f.work);
            if (!f.kept.isEmpty()) QFile::remove(f.kept);
            save.keptOld.append(f.label);
        }
        for (const JournalFile& f : journal.files) platform::syncFolder(QFileInfo(f.target).absolutePath());
        QFile::remove(path);
        platform::syncFolder(folder);
        saves.append(save);
    }
    return saves;
}

QStringList filesNamedByJournals(const QString& folder) {
    QStringList named;
    for (const QString& path : journalsIn(folder)) {
        bool readable = false;
        const Journal journal = readJournal(path, &readable);
        for (const JournalFile& f : journal.files)
            for (const QString& file : {f.work, f.kept})
                if (!file.isEmpty() && QFileInfo::exists(file)) named.append(QFileInfo(file).canonicalFilePath());
    }
    return named;
}

QString interruptedSavesText(const QList<InterruptedSave>& saves) {
    QStringList parts;
    const auto list = [](const QString& heading, const QStringList& labels) {
        if (labels.isEmpty()) return QString();
        return QStringLiteral("\n\n") + heading + QLatin1Char('\n') + labels.join(QLatin1Char('\n'));
    };
    for (const InterruptedSave& save : saves) {
        const QString set = save.setPath.isEmpty() ? QStringLiteral("Adsız") : QFileInfo(save.setPath).fileName();
        QString text;
        if (save.complete) {
            text = set + QStringLiteral(" setinin yarıda kesilen kaydı tamamlandı.") +
                   list(QStringLiteral("Yeni içerikleriyle kaydedilenler:"), save.written) +
                   list(QStringLiteral("Eski içeriklerini koruyanlar (bu kayıttaki değişiklikleri yazılamadı):"),
                        save.keptOld) +
                   list(QStringLiteral("Başka bir program tarafından değiştirildikleri için dokunulmayanlar:"),
                        save.changedElsewhere);
        } else {
            text = set + QStringLiteral(" setinin yarıda kesilen kaydı geri alındı; set dosyası ve formülleri "
                                        "kayıttan önceki halleriyle duruyor.") +
                   list(QStringLiteral("Eski içeriklerini koruyanlar (bu kayıttaki değişiklikleri kaydedilmedi):"),
                        save.keptOld + save.changedElsewhere);
        }
        parts.append(text);
    }
    return parts.join(QStringLiteral("\n\n"));
}

void finishInterruptedSavesAndTell(const QString& folder, QWidget* owner) {
    const QList<InterruptedSave> saves = finishInterruptedSaves(folder);
    if (saves.isEmpty()) return;
    bool clean = true;
    for (const InterruptedSave& save : saves)
        clean = clean && save.complete && save.keptOld.isEmpty() && save.changedElsewhere.isEmpty();
    platform::MessageService::current().show(
        {owner, QStringLiteral("Uyarı..."), interruptedSavesText(saves),
         clean ? platform::mb::IconInformation : platform::mb::IconExclamation});
}
