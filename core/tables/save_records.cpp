#include "core/tables/save_records.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "core/tables/file_calls.h"
#include "core/tables/journal_checks.h"
#include "core/tables/removal_permit.h"
#include "platform/atomic_write.h"
#include "platform/same_file.h"
#include "platform/system_error.h"

namespace saverecords {
namespace {

using tablefiles::native;

std::vector<KeptRecord>& keptRecords() {
    static std::vector<KeptRecord> records;
    return records;
}

// Whether the file held still stands under its name.
bool stillStands(const HeldWorkFile& file) { return file && file->named(); }

int faultOf(const Fault& fault, const QString& step) { return fault ? fault(step) : 0; }

// Every place of a record's files.
QSet<qsizetype> allFiles(qsizetype count) {
    QSet<qsizetype> all;
    for (qsizetype n = 0; n < count; ++n) all.insert(n);
    return all;
}

// How a record's journal read as `proof` ends for the files `covered` (places) of a later save finished whole, those
// `noted` already marked before: gone where with them every file it names is covered (injected fault "remove
// <name>"), else marked for the files not yet noted, with what its box said of the rest ("note <name>"), flushed with
// its folder.
enum class Ending { Retired, Marked, Failed };
Ending endForCovered(const QString& journal, const JournalProof& proof, const QSet<qsizetype>& noted,
                     const QSet<qsizetype>& covered, savejournal::Journal::Rest rest, const Fault& fault) {
    const QString name = savejournal::fileNameOf(journal);
    Ending ending = Ending::Failed;
    if ((noted + covered).contains(allFiles(proof.journal().files.size()))) {
        if (faultOf(fault, QStringLiteral("remove ") + name) == 0 &&
            removeReadFile(journal, proof.read().device, proof.read().inode))
            ending = Ending::Retired;
    } else {
        QList<qsizetype> fresh;
        for (const qsizetype n : covered)
            if (!noted.contains(n)) fresh.append(n);
        std::sort(fresh.begin(), fresh.end());
        if (fresh.isEmpty() || (faultOf(fault, QStringLiteral("note ") + name) == 0 &&
                                appendToJournal(journal, proof.read(), savejournal::laterSavedNotes(fresh, rest))))
            ending = Ending::Marked;
    }
    platform::syncFolder(QFileInfo(journal).absolutePath());
    return ending;
}

}  // namespace

bool KeptRecord::stands() const {
    struct stat now {};
    return ::lstat(native(journal).constData(), &now) == 0 && platform::sameInode(now, made);
}

QList<qsizetype> KeptRecord::filesAmong(const QStringList& among) const {
    QList<qsizetype> files;
    for (qsizetype n = 0; n < targets.size(); ++n)
        if (among.contains(targets[n])) files.append(n);
    return files;
}

bool KeptRecord::holdsAny() const {
    return std::any_of(held.cbegin(), held.cend(), [](const auto& file) { return stillStands(file.second); });
}

void keepRecord(KeptRecord record) { keptRecords().push_back(std::move(record)); }

std::vector<KeptRecord> takeRecordsNaming(const QStringList& targets) {
    std::vector<KeptRecord>& records = keptRecords();
    // A record another start took up (or the user removed) is no longer this process's to end.
    std::erase_if(records, [](const KeptRecord& r) { return !r.stands() && !r.journalRetired; });
    std::vector<KeptRecord> taken;
    for (auto it = records.begin(); it != records.end();) {
        if (it->filesAmong(targets).isEmpty()) {
            ++it;
            continue;
        }
        taken.push_back(std::move(*it));
        it = records.erase(it);
    }
    return taken;
}

void keepAgain(std::vector<KeptRecord> records) {
    std::vector<KeptRecord>& kept = keptRecords();
    kept.insert(kept.begin(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
}

bool removeHeldFile(const HeldWorkFile& file, const Fault& fault, QString* why) {
    if (!file) return true;
    const int injected = faultOf(fault, QStringLiteral("remove ") + savejournal::fileNameOf(file->path()));
    errno = 0;
    if (injected == 0 && removeOwnWorkFile(file)) return true;
    const int err = injected != 0 ? injected : errno;
    if (!stillStands(file)) return true;
    *why = platform::systemErrorText(err != 0 ? err : EIO);
    return false;
}

bool coverRecord(KeptRecord& r, const QList<qsizetype>& files, const Fault& fault,
                 const std::function<void(const QString&)>& step) {
    const QSet<qsizetype> now(files.cbegin(), files.cend());
    const bool whole = (r.covered + now).contains(allFiles(r.targets.size()));
    if (step) step(QStringLiteral("retire"));
    bool marked = false;
    if (r.stands()) {
        const std::optional<JournalProof> proof = JournalProof::readNowAsRecorded(r.journal, r.record);
        // No longer the record it kept (another start took it up, or it was replaced): its files are that journal's,
        // or leftovers, not this save's to remove.
        if (!proof) {
            r.held.clear();
            r.made = {};
            return true;
        }
        const Ending ending = endForCovered(r.journal, *proof, r.covered, now, r.rest(), fault);
        r.journalRetired = ending == Ending::Retired;
        marked = ending == Ending::Marked;
    } else if (!r.journalRetired) {
        // Its journal is gone (not by a save of this process): its files are leftovers for the next clean-up.
        r.held.clear();
        return true;
    }
    if (whole ? !r.journalRetired : !marked) return false;
    if (step) step(QStringLiteral("retire files"));
    QString why;
    QList<std::pair<QString, HeldWorkFile>> left;
    for (const auto& [target, file] : r.held) {
        const bool ofCovered = whole || now.contains(r.targets.indexOf(target));
        if (!ofCovered || !removeHeldFile(file, fault, &why)) left.append({target, file});
    }
    r.held = left;
    r.covered += now;
    // A record retired whole is done with only once none of its files stands: until then the later save's journal
    // proves them needless. The files of a record marked are its own journal's to prove.
    return !whole || !r.holdsAny();
}

EarlierEnd coverEarlierOnProof(const JournalProof& later) {
    EarlierEnd end;
    const savejournal::Journal& journal = later.journal();
    QStringList ownTargets;
    for (const savejournal::JournalFile& f : journal.files) ownTargets.append(f.target);
    for (const savejournal::Journal::Earlier& earlier : journal.earlier) {
        const std::optional<JournalProof> proof = JournalProof::readNowAsRecorded(earlier.journal, earlier.record);
        if (!proof) continue;
        // A failed save of this process that kept it holds its files no longer.
        letGoOfKeptRecord(quint64(proof->read().device), quint64(proof->read().inode));
        const savejournal::Journal& record = proof->journal();
        // The files of it this save covers, as its notes say; a journal written before those notes covers the files
        // it writes itself, the rest left as the record's journal alone tells.
        QSet<qsizetype> covered;
        savejournal::Journal::Rest rest = savejournal::Journal::Rest::Unknown;
        for (const savejournal::Journal::EarlierCover& cover : journal.earlierCovers) {
            if (cover.journal != earlier.journal || cover.file < 0 || cover.file >= record.files.size()) continue;
            covered.insert(cover.file);
            if (rest == savejournal::Journal::Rest::Unknown) rest = cover.rest;
        }
        if (journal.earlierCovers.isEmpty())
            for (qsizetype n = 0; n < record.files.size(); ++n)
                if (ownTargets.contains(record.files[n].target)) covered.insert(n);
        if (covered.isEmpty()) continue;
        const QList<qsizetype> before = record.laterSaved.keys();
        switch (endForCovered(earlier.journal, *proof, QSet<qsizetype>(before.cbegin(), before.cend()), covered, rest, {})) {
        case Ending::Retired: end.retired.append(earlier.journal); break;
        case Ending::Marked: end.marked.append(earlier.journal); break;
        case Ending::Failed: end.kept.append(earlier.journal); break;
        }
    }
    // Their work and kept files of the files covered, on this journal's proof, once each record is marked or gone.
    const RemovalPermit permit(later);
    for (const savejournal::Journal::EarlierFile& f : journal.earlierFiles) {
        const OpenedFolder folder(QFileInfo(f.path).absolutePath());
        if (!folder.isOpen()) continue;
        permit.remove(folder.fd(), f.path);
        folder.sync();
    }
    return end;
}

}  // namespace saverecords

void letGoOfKeptRecord(quint64 device, quint64 inode) {
    std::erase_if(saverecords::keptRecords(), [device, inode](const saverecords::KeptRecord& r) {
        return quint64(r.made.st_dev) == device && quint64(r.made.st_ino) == inode;
    });
}

void forgetKeptSaveRecords() { saverecords::keptRecords().clear(); }
