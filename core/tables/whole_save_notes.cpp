#include "core/tables/whole_save_notes.h"

#include <QFileInfo>

#include <algorithm>

#include "core/tables/journal_search.h"
#include "platform/same_file.h"

namespace savejournal {
namespace {

struct ToldJournal {
    QString setFile;
    QString path;
    quint64 device = 0, inode = 0;
    QByteArray bytes;  // as the opening read it
};

QList<ToldJournal>& toldJournals() {
    static QList<ToldJournal> told;
    return told;
}

bool sameSetFile(const QString& a, const QString& b) { return a == b || platform::sameFileOnDisk(a, b); }

// The files a journal read as `bytes` names as files a save writes: its set file and the files of its lines that can
// be read, and, of one damaged, every set or formula file whose path stands in it (a line that cannot be read may name
// one).
QStringList targetsOf(const QByteArray& bytes) {
    const std::optional<Journal> whole = parseJournal(bytes);
    const std::optional<Journal> journal = whole ? whole : readableLinesOf(bytes);
    QStringList targets;
    if (journal) {
        if (!journal->setPath.isEmpty()) targets.append(journal->setPath);
        for (const JournalFile& f : journal->files) targets.append(f.target);
    }
    if (!whole)
        for (const SparedFile& file : sparedFilesOf(bytes, std::nullopt))
            if (hasSuffix(file.path, QStringLiteral(".PCK")) || hasSuffix(file.path, QStringLiteral(".PKD")))
                targets.append(file.path);
    return targets;
}

// Whether a save of the set file `setFile` writing (or leaving as they are) `files` covers every file the journal read
// as `bytes` names as a save's: each is one of them, or the journal's set file gone from its place, of the name of
// the set file saved.
bool coversEveryFileNamed(const QString& setFile, const QList<WholeSaveFile>& files, const QByteArray& bytes) {
    const QStringList targets = targetsOf(bytes);
    if (targets.isEmpty()) return false;
    return std::all_of(targets.cbegin(), targets.cend(), [&](const QString& target) {
        const QString path = journalPathOf(target);
        if (std::any_of(files.cbegin(), files.cend(), [&path](const WholeSaveFile& f) { return f.path == path; }))
            return true;
        return hasSuffix(path, QStringLiteral(".PCK")) && fileNameOf(path) == fileNameOf(setFile) &&
               lookAt(path) == PlainLook::Missing;
    });
}

}  // namespace

void rememberToldAtOpening(const QString& setFile, const QString& path, quint64 device, quint64 inode,
                           const QByteArray& bytes) {
    QList<ToldJournal>& told = toldJournals();
    const auto same = [&](const ToldJournal& j) { return j.path == path && sameSetFile(j.setFile, setFile); };
    told.removeIf(same);
    told.append({setFile, path, device, inode, bytes});
}

bool hasToldJournals(const QString& setFile) {
    const QList<ToldJournal>& told = toldJournals();
    return std::any_of(told.cbegin(), told.cend(), [&setFile](const ToldJournal& j) { return sameSetFile(j.setFile, setFile); });
}

void noteWholeSave(const QString& setFile, const QList<WholeSaveFile>& files, bool ended) {
    const qint64 at = nowInNanoseconds();
    const QByteArray note = ended ? wholeSaveNote(at) : wholeSaveAheadNote(at, files);
    QList<ToldJournal>& told = toldJournals();
    for (qsizetype i = 0; i < told.size();) {
        const ToldJournal& journal = told[i];
        if (!sameSetFile(journal.setFile, setFile)) {
            ++i;
            continue;
        }
        // Still the journal the opening told, grown by notes alone; within the limit with this one.
        const JournalRead read = readJournalFile(journal.path);
        const bool same = (read.status == JournalRead::Status::Read || read.status == JournalRead::Status::Linked) &&
                          quint64(read.device) == journal.device && quint64(read.inode) == journal.inode &&
                          read.bytes.startsWith(journal.bytes) && read.bytes.size() + note.size() + 1 <= kJournalSizeLimit;
        if (same && coversEveryFileNamed(setFile, files, read.bytes)) appendToJournal(journal.path, read, note);
        // Ended, or no longer the journal told: nothing more to note in it.
        if (ended || !same) told.removeAt(i);
        else ++i;
    }
}

void forgetToldJournals() { toldJournals().clear(); }

}  // namespace savejournal
