#include "core/tables/reference_transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/program_state.h"
#include "core/tables/file_calls.h"
#include "core/tables/journal_checks.h"
#include "core/tables/reference_tables.h"
#include "core/tables/removal_permit.h"
#include "core/tables/work_files.h"
#include "core/text/messages.h"
#include "platform/atomic_write.h"
#include "platform/bare_name.h"
#include "platform/dbf/dbf_table.h"
#include "platform/same_file.h"
#include "platform/system_error.h"

namespace reftables {

namespace {

using tablefiles::native;

const QString kStagingFolder = QStringLiteral("yeni");
const QString kKeptFolder = QStringLiteral("eski");
const QString kJournal = QStringLiteral("JOURNAL");
const QByteArray kJournalHeader = "REFERENCE-TRANSACTION 1";

TransactionProbe& installedTransactionProbe() {
    static TransactionProbe p;
    return p;
}

bool stepAllowed(const QString& step) { return !installedTransactionProbe() || installedTransactionProbe()(step); }

std::function<int(const QString& step)>& installedRenameFault() {
    static std::function<int(const QString& step)> fault;
    return fault;
}

// The error number a test's fault answers for a rename of the transaction in place of the system; 0: none.
int renameFault(const QString& step) { return installedRenameFault() ? installedRenameFault()(step) : 0; }

// The tables of a set, named as a sentence does: "A", "A ve B", "A, B ve C".
QString tableList(const QStringList& tables) {
    if (tables.size() < 2) return tables.join(QString());
    return QStringList(tables.mid(0, tables.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" ve ") + tables.last();
}

bool syncFile(const QString& path, QString* error) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        *error = platform::systemErrorText(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// A synced copy of a file, for a folder where hard links cannot be made.
bool copySynced(const QString& from, const QString& to, QString* error) {
    QFile::remove(to);
    QFile source(from);
    if (!source.copy(to)) {
        *error = source.errorString();
        QFile::remove(to);
        return false;
    }
    return syncFile(to, error);
}

// The lock file beside the transaction folder; -1 when another program holds it (or it cannot be made).
int takeLock(const QString& transactionFolder, QString* error, bool* busy = nullptr) {
    const QString path = transactionFolder + QStringLiteral(".lock");
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = ::open(native(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = platform::systemErrorText(errno);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *error = QStringLiteral("Referans tabloları şu anda başka bir program tarafından yazılıyor.");
        if (busy) *busy = true;
        ::close(fd);
        return -1;
    }
    return fd;
}

void releaseLock(int& fd) {
    if (fd < 0) return;
    ::flock(fd, LOCK_UN);
    ::close(fd);
    fd = -1;
}

struct TransactionJournal {
    QStringList kept;
    QStringList missing;
};

QByteArray journalBytes(const TransactionJournal& journal) {
    QByteArray bytes = kJournalHeader + '\n';
    for (const QString& name : journal.kept) bytes += "kept " + name.toUtf8() + '\n';
    for (const QString& name : journal.missing) bytes += "missing " + name.toUtf8() + '\n';
    return bytes;
}

// Reads a journal; false when it is not one as a commit writes it. It may name only the four reference
// tables, each once.
bool parseTransactionJournal(const QByteArray& bytes, TransactionJournal* journal) {
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != kJournalHeader) return false;
    QStringList named;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (line.isEmpty()) continue;
        const int blank = line.indexOf(' ');
        if (blank < 0) return false;
        const QString name = QString::fromUtf8(line.mid(blank + 1));
        if (!kTables.contains(name) || named.contains(name)) return false;
        named.append(name);
        const QByteArray kind = line.left(blank);
        if (kind == "kept") journal->kept.append(name);
        else if (kind == "missing") journal->missing.append(name);
        else return false;
    }
    return true;
}

// True when both are regular files of the same bytes, read through the opened files.
bool sameBytes(const QString& a, const QString& b) {
    const int fa = openPlain(a), fb = openPlain(b);
    const bool same = fa >= 0 && fb >= 0 && digestOfOpenFile(fa) == digestOfOpenFile(fb) && !digestOfOpenFile(fa).isEmpty();
    if (fa >= 0) ::close(fa);
    if (fb >= 0) ::close(fb);
    return same;
}

// Puts the kept tables back over their live names and removes the live tables recorded as missing.
// A kept table that is no longer there was put back already; one that is still the live file was never
// replaced. Only regular files are put back or removed (a link is never followed, nor put in a table's
// place). False with *error when one cannot be put back.
bool putTablesBack(const QString& folder, const QString& transactionFolder, const TransactionJournal& journal, QString* error) {
    bool ok = true;
    const QString kept = transactionFolder + QLatin1Char('/') + kKeptFolder;
    for (const QString& name : journal.kept) {
        const QString from = kept + QLatin1Char('/') + name;
        const QString live = folder + QLatin1Char('/') + name;
        const PlainLook look = lookAt(from);
        // A kept hard link of a live table that was never replaced is that table; a link in either place is a
        // file of its own.
        if (look == PlainLook::Missing || platform::sameFileOnDisk(from, live, platform::LastLink::Own)) continue;
        if (look != PlainLook::Plain || lookAt(live) == PlainLook::Other) {
            *error += name + QStringLiteral(": sıradan bir dosya değil\n");
            ok = false;
            continue;
        }
        int err = renameFault(QStringLiteral("put back ") + name);
        if (err == 0 && ::rename(native(from).constData(), native(live).constData()) != 0) err = errno;
        if (err != 0) {
            // A kept copy (not a link) of a table that was never replaced: the live one is still the old.
            if (sameBytes(from, live)) continue;
            *error += name + QStringLiteral(": ") + platform::systemErrorText(err) + QLatin1Char('\n');
            ok = false;
        }
    }
    // The journal read whole is the proof that a table it records as missing is one the transaction added.
    const std::optional<TransactionProof> proof =
        journal.missing.isEmpty() ? std::nullopt : readTransactionProof(folder, transactionFolder);
    for (const QString& name : journal.missing) {
        const QString live = folder + QLatin1Char('/') + name;
        // The start-up's plain rule: a regular file that no other program holds.
        if (lookAt(live) != PlainLook::Missing && !(proof && removeAddedTable(*proof, name))) {
            *error += name + QStringLiteral(": silinemedi\n");
            ok = false;
        }
    }
    platform::syncFolder(folder);
    return ok;
}

RecoveryStatus recoverLocked(const QString& folder, const QString& transactionFolder) {
    RecoveryStatus status;
    const PlainLook look = lookAt(transactionFolder);
    if (look == PlainLook::Missing) return status;
    // A link or a file in the place of the transaction folder is nothing a commit made: it is moved aside,
    // never followed.
    if (!isPlainFolder(transactionFolder)) {
        const QString aside = moveAside(transactionFolder);
        status.notice = QDir::toNativeSeparators(transactionFolder) + QStringLiteral(" bir klasör değil; ") +
                        (aside.isEmpty() ? QStringLiteral("gösterdiği yere dokunulmadı.")
                                         : QStringLiteral("gösterdiği yere dokunulmadan ") +
                                               QDir::toNativeSeparators(aside) + QStringLiteral(" adıyla kenara alındı."));
        return status;
    }
    const QString journalPath = transactionFolder + QLatin1Char('/') + kJournal;
    const QString keptFolder = transactionFolder + QLatin1Char('/') + kKeptFolder;
    const JournalRead read = readJournalFile(journalPath);
    if (read.status != JournalRead::Status::Missing) {
        TransactionJournal journal;
        QString error;
        const auto refuseRead = [&](const QString& why) {
            status.ok = false;
            status.text = QStringLiteral("Yarım kalmış bir referans tablosu yazımının günlüğü okunamadı") + why +
                          QStringLiteral(".\n\nEski tablolar şu klasörde duruyor: ") + QDir::toNativeSeparators(keptFolder);
            return status;
        };
        switch (read.status) {
        case JournalRead::Status::Read: break;
        case JournalRead::Status::NotOwned: return refuseRead(QStringLiteral(" (başka bir kullanıcıya ait)"));
        case JournalRead::Status::NotPlain: return refuseRead(QStringLiteral(" (sıradan bir dosya değil)"));
        case JournalRead::Status::TooLarge: return refuseRead(QStringLiteral(" (1 MB'tan büyük)"));
        default: return refuseRead(QString());
        }
        if (!parseTransactionJournal(read.bytes, &journal)) return refuseRead(QString());
        if (lookAt(keptFolder) != PlainLook::Missing && !isPlainFolder(keptFolder))
            return refuseRead(QStringLiteral(" (eski tabloların klasörü bir klasör değil)"));
        if (!putTablesBack(folder, transactionFolder, journal, &error)) {
            status.ok = false;
            status.text = QStringLiteral("Yarım kalmış bir referans tablosu yazımı geri alınamadı.\n\n"
                                         "Eski tablolar şu klasörde duruyor: ") +
                          QDir::toNativeSeparators(keptFolder) + QStringLiteral("\n\n") + error.trimmed();
            return status;
        }
        removeReadFile(journalPath, read.device, read.inode);
        platform::syncFolder(transactionFolder);
        status.recovered = true;
        const QStringList tables = journal.kept + journal.missing;
        status.recoveredText = QStringLiteral("Yarım kalmış bir referans tablosu yazımı geri alındı: ") + tableList(tables) +
                               (tables.size() == 1 ? QStringLiteral(" o yazımdan önceki haline döndü")
                                                   : QStringLiteral(" o yazımdan önceki hallerine döndü")) +
                               QStringLiteral("; o yazımın değişiklikleri tablolarda yok.\n\nKlasör: ") +
                               QDir::toNativeSeparators(folder);
    }
    removeFolderTree(transactionFolder);
    platform::syncFolder(QFileInfo(transactionFolder).absolutePath());
    return status;
}

}  // namespace

void rememberTable(TableIdentities* read, const QString& folder, const QString& table) {
    if (read) read->insert(table, platform::FileIdentity::of(QDir(folder).filePath(table)));
}

QString changedSinceReadText(const QString& table) {
    return table + QStringLiteral(" dosyası bu pencere açıldıktan sonra başka bir program tarafından değiştirilmiş; "
                                  "değişiklikleriniz yazılmadı.\n\nPencereyi kapatıp yeniden açınız.");
}

void setTransactionProbe(TransactionProbe p) { installedTransactionProbe() = std::move(p); }

void setTransactionRenameFault(std::function<int(const QString& step)> fault) { installedRenameFault() = std::move(fault); }

bool transactionStepAllowed(const QString& step) { return stepAllowed(step); }

ReferenceTransaction::ReferenceTransaction(const QString& folder, const QString& transactionFolder)
    : folder_(QDir::cleanPath(folder)), transactionFolder_(QDir::cleanPath(transactionFolder)) {
    const QString root = programState().CUSERROOT;
    recoveredAtStart_ = !root.isEmpty() && transactionFolder_ == userRootFolder(root);
}

ReferenceTransaction::~ReferenceTransaction() { abandon(); }

QString ReferenceTransaction::userRootFolder(const QString& userRoot) {
    return QDir::cleanPath(userRoot + QLatin1Char('/') + kTempFolder + QStringLiteral("/REFTX"));
}

TransactionStatus ReferenceTransaction::begin() {
    TransactionStatus status;
    QString error;
    if (lockFd_ < 0) lockFd_ = takeLock(transactionFolder_, &error);
    if (lockFd_ < 0) {
        status.ok = false;
        status.text = error.isEmpty() ? QStringLiteral("Referans tabloları yazılamadı!")
                                      : QStringLiteral("Referans tabloları yazılamadı: ") + error;
        return status;
    }
    const RecoveryStatus recovery = recoverLocked(folder_, transactionFolder_);
    if (!recovery.ok) {
        releaseLock(lockFd_);
        return {false, recovery.text};
    }
    const QString staging = transactionFolder_ + QLatin1Char('/') + kStagingFolder;
    if (!QDir().mkpath(staging)) {
        releaseLock(lockFd_);
        return {false, QStringLiteral("Geçici çalışma klasörü oluşturulamadı: ") + QDir::toNativeSeparators(staging)};
    }
    return status;
}

QString ReferenceTransaction::stagedPath(const QString& table) const {
    return transactionFolder_ + QLatin1Char('/') + kStagingFolder + QLatin1Char('/') + table;
}

void ReferenceTransaction::abandon() {
    if (lockFd_ < 0) return;
    // Without a journal nothing live was touched; with one (a failed put-back) the next recovery needs it.
    if (!QFileInfo::exists(transactionFolder_ + QLatin1Char('/') + kJournal)) removeFolderTree(transactionFolder_);
    releaseLock(lockFd_);
}

TransactionStatus ReferenceTransaction::commit(const QStringList& tables, TableIdentities* read) {
    if (lockFd_ < 0) return {false, QStringLiteral("Referans tabloları yazılamadı: işlem başlatılmadı.")};
    QString failure;
    TransactionJournal journal;
    TableIdentities replaced;
    std::vector<std::unique_ptr<platform::DbfTable>> held;
    bool journalWritten = false;
    QString step = QStringLiteral("staged");
    // Every step names itself first, so that a failure reports where it happened.
    const auto at = [&step](const QString& name) {
        step = name;
        return stepAllowed(name);
    };

    const auto run = [&]() -> bool {
        for (const QString& name : tables) {
            if (!platform::isBareName(name)) {
                failure = QStringLiteral("Geçersiz tablo adı: ") + name;
                return false;
            }
        }
        // 1. Staged tables synced and sound.
        if (!at(QStringLiteral("staged"))) {
            failure = QStringLiteral("Yeni tablolar hazırlanamadı.");
            return false;
        }
        for (const QString& name : tables) {
            const QString staged = stagedPath(name);
            QString error;
            if (!QFileInfo::exists(staged)) {
                failure = name + QStringLiteral(" yeni tablosu hazırlanmamış.");
                return false;
            }
            if (!syncFile(staged, &error)) {
                failure = name + QStringLiteral(" yeni tablosu diske yazılamadı: ") + error;
                return false;
            }
            platform::DbfTable check;
            if (!check.open(staged, platform::DbfShare::Exclusive, platform::DbfAccess::ReadOnly)) {
                failure = name + QStringLiteral(" yeni tablosu hazırlanamadı: ") + check.status().description;
                return false;
            }
            if (read) replaced.insert(name, platform::FileIdentity::of(staged));
        }
        platform::syncFolder(transactionFolder_ + QLatin1Char('/') + kStagingFolder);

        // 2. Live tables free: held exclusively until they are replaced.
        if (!at(QStringLiteral("checked"))) {
            failure = QStringLiteral("Tablolar denetlenemedi.");
            return false;
        }
        for (const QString& name : tables) {
            const QString live = folder_ + QLatin1Char('/') + name;
            if (!QFileInfo::exists(live)) continue;
            auto table = std::make_unique<platform::DbfTable>();
            if (!table->open(live, platform::DbfShare::Exclusive, platform::DbfAccess::ReadOnly)) {
                failure = name + QStringLiteral(" dosyası şu anda kullanılıyor, değişiklikler yazılamadı!\n\n") +
                          table->status().description;
                return false;
            }
            held.push_back(std::move(table));
        }

        // The tables the caller read are still as it read them: no other program saved over them since.
        if (read) {
            if (!at(QStringLiteral("current"))) {
                failure = QStringLiteral("Tablolar denetlenemedi.");
                return false;
            }
            for (auto it = read->cbegin(); it != read->cend(); ++it) {
                if (!platform::FileIdentity::of(folder_ + QLatin1Char('/') + it.key()).sameContent(it.value())) {
                    failure = changedSinceReadText(it.key());
                    return false;
                }
            }
        }

        // 3. Live tables kept, then the journal.
        if (!at(QStringLiteral("kept"))) {
            failure = QStringLiteral("Tabloların güvenlik kopyaları alınamadı.");
            return false;
        }
        const QString keptFolder = transactionFolder_ + QLatin1Char('/') + kKeptFolder;
        if ((lookAt(keptFolder) != PlainLook::Missing && !removeFolderTree(keptFolder)) || !QDir().mkpath(keptFolder)) {
            failure = QStringLiteral("Geçici çalışma klasörü oluşturulamadı: ") + QDir::toNativeSeparators(keptFolder);
            return false;
        }
        for (const QString& name : tables) {
            const QString live = folder_ + QLatin1Char('/') + name;
            if (!QFileInfo::exists(live)) {
                journal.missing.append(name);
                continue;
            }
            const QString kept = keptFolder + QLatin1Char('/') + name;
            QString error;
            if (::link(native(live).constData(), native(kept).constData()) != 0 && !copySynced(live, kept, &error)) {
                failure = name + QStringLiteral(" dosyasının güvenlik kopyası alınamadı: ") + error;
                return false;
            }
            journal.kept.append(name);
        }
        platform::syncFolder(keptFolder);
        if (!at(QStringLiteral("journal"))) {
            failure = QStringLiteral("İşlem günlüğü yazılamadı.");
            return false;
        }
        const platform::WriteResult written =
            platform::writeFileAtomically(transactionFolder_ + QLatin1Char('/') + kJournal, journalBytes(journal));
        if (!written.ok()) {
            failure = QStringLiteral("İşlem günlüğü yazılamadı: ") + written.errorText;
            return false;
        }
        journalWritten = true;

        // 4. Staged tables renamed over the live ones.
        for (const QString& name : tables) {
            if (!at(QStringLiteral("replaced ") + name)) {
                failure = name + QStringLiteral(" dosyası değiştirilemedi.");
                return false;
            }
            // The new table takes the permission bits of the live one it replaces (a new one: 0666 less
            // the umask), whatever file it was made from.
            struct stat live {};
            const mode_t mode = ::stat(native(folder_ + QLatin1Char('/') + name).constData(), &live) == 0
                                    ? (live.st_mode & 07777)
                                    : mode_t(platform::newFileMode());
            if (::chmod(native(stagedPath(name)).constData(), mode) != 0) {
                failure = name + QStringLiteral(" dosyası değiştirilemedi: ") + platform::systemErrorText(errno);
                return false;
            }
            int err = renameFault(QStringLiteral("replaced ") + name);
            if (err == 0 && ::rename(native(stagedPath(name)).constData(), native(folder_ + QLatin1Char('/') + name).constData()) != 0)
                err = errno;
            if (err != 0) {
                failure = name + QStringLiteral(" dosyası değiştirilemedi: ") + platform::systemErrorText(err);
                return false;
            }
        }
        platform::syncFolder(folder_);
        return at(QStringLiteral("done")) || (failure = QStringLiteral("İşlem tamamlanamadı."), false);
    };

    const bool ok = run();
    if (ok) {
        held.clear();
        QFile::remove(transactionFolder_ + QLatin1Char('/') + kJournal);
        platform::syncFolder(transactionFolder_);
        removeFolderTree(transactionFolder_);
        platform::syncFolder(QFileInfo(transactionFolder_).absolutePath());
        releaseLock(lockFd_);
        if (read)
            for (auto it = replaced.cbegin(); it != replaced.cend(); ++it) read->insert(it.key(), it.value());
        return {};
    }

    // Put the old set back while the live tables are still held.
    QString error;
    const bool restored = !journalWritten || putTablesBack(folder_, transactionFolder_, journal, &error);
    held.clear();
    TransactionStatus status{false, failure, step};
    if (restored) {
        QFile::remove(transactionFolder_ + QLatin1Char('/') + kJournal);
        status.text += QStringLiteral("\n\nTablolar eski hallerinde bırakıldı.");
    } else {
        status.putBackPending = true;
        status.text += QStringLiteral("\n\nEski tablolar geri konamadı; şu klasörde duruyorlar: ") +
                       QDir::toNativeSeparators(transactionFolder_ + QLatin1Char('/') + kKeptFolder) +
                       QStringLiteral("\n\n") + error.trimmed() + QStringLiteral("\n\n") +
                       (recoveredAtStart_ ? QStringLiteral("Programın bir sonraki açılışı eski tabloları yerlerine geri koyar ve "
                                                           "bunu bildirir; ondan önce bu tablolara yapılacak bir kayıt da önce "
                                                           "onları geri koyar.")
                                          : QStringLiteral("Bu klasöre yapılacak bir sonraki kayıt önce eski tabloları yerlerine "
                                                           "geri koyar."));
    }
    abandon();
    return status;
}

RecoveryStatus recoverTransaction(const QString& folder, const QString& transactionFolder) {
    QString error;
    bool busy = false;
    int fd = takeLock(QDir::cleanPath(transactionFolder), &error, &busy);
    // Another program is in the middle of its own transaction: its folder is not ours to touch. A lock
    // file that cannot be made at all (a folder without write permission) does not stop the recovery.
    if (busy) return {};
    const RecoveryStatus status = recoverLocked(QDir::cleanPath(folder), QDir::cleanPath(transactionFolder));
    releaseLock(fd);
    return status;
}

bool recoverUserReferenceTables() {
    const QString root = programState().CUSERROOT;
    if (root.isEmpty()) return true;
    const RecoveryStatus status = recoverTransaction(root, ReferenceTransaction::userRootFolder(root));
    if (!status.ok) {
        MESS2(status.text);
        return false;
    }
    // A folder recovered or one moved aside from its place: never both.
    const QString told = status.recovered ? status.recoveredText : status.notice;
    if (!told.isEmpty()) UYARI2(told);
    return true;
}

}  // namespace reftables

std::optional<TransactionProof> readTransactionProof(const QString& folder, const QString& transactionFolder) {
    const JournalRead read = readJournalFile(transactionFolder + QLatin1Char('/') + reftables::kJournal);
    reftables::TransactionJournal journal;
    if (read.status != JournalRead::Status::Read || !reftables::parseTransactionJournal(read.bytes, &journal))
        return std::nullopt;
    return TransactionProof(folder, journal.missing);
}
