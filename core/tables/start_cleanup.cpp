#include "core/tables/start_cleanup.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <sys/stat.h>

#include "core/program_state.h"
#include "core/tables/journal_checks.h"
#include "core/tables/save_journal.h"
#include "core/tables/work_files.h"
#include "platform/single_instance.h"

namespace {

// The files of `folder` whose names `form` matches.
QStringList matching(const QString& folder, const std::function<bool(const QString& name)>& form) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (form(name)) names.append(name);
    return names;
}

// The files of `folder` whose names `form` matches, of the forms that may hold a save's contents: each by the
// rule of disposeOfLeftover (core/tables/removal_permit.h).
LeftoverFiles disposeOfMatching(const QString& folder, const std::function<bool(const QString& name)>& form,
                                const JournalledFiles& journalled) {
    LeftoverFiles outcome;
    const OpenedFolder opened(folder);
    if (!opened.isOpen()) return outcome;
    for (const QString& name : matching(folder, form)) disposeOfLeftover(opened.fd(), folder, name, journalled, &outcome);
    return outcome;
}

// The files of `folder` whose names `form` matches, of a form that never holds a user's data (`kind`): removed by
// the plain rule (removeNeverUserData).
QStringList removeMatching(const QString& folder, const std::function<bool(const QString& name)>& form,
                           NeverUserData kind) {
    QStringList removed;
    const OpenedFolder opened(folder);
    if (!opened.isOpen()) return removed;
    for (const QString& name : matching(folder, form))
        if (removeNeverUserData(opened.fd(), name, kind)) removed.append(QDir(folder).filePath(name));
    return removed;
}

}  // namespace

namespace {

// The paths an account took away from their folders.
QStringList takenAway(const LeftoverFiles& outcome, LeftoverFiles* into) {
    if (into) *into += outcome;
    return outcome.removed + outcome.trashed;
}

LeftoverFiles leftoversIn(const QStringList& folders, const QString& workFolder, JournalScan* scan) {
    LeftoverFiles outcome;
    QStringList seen;
    // The journals lie in the data folder and the user root (among the folders), and may name files in any of
    // them; a journal under another name matters while a leftover stands in any folder cleaned.
    const ProgramState& s = programState();
    JournalScan own;
    JournalScan& reads = scan ? *scan : own;
    reads.searchLeftoversIn(folders + QStringList{workFolder});
    const JournalledFiles journalled =
        journalledFiles(folders + QStringList{programJournalFolder()} + programJournalFoldersElsewhere(), &reads);
    const QString dataFolder = s.CDATADIR.isEmpty() ? QString() : QDir(s.CDATADIR).canonicalPath();
    for (const QString& folder : folders) {
        const QString canonical = QDir(folder).canonicalPath();
        if (folder.isEmpty() || canonical.isEmpty() || seen.contains(canonical)) continue;
        seen.append(canonical);
        // A conversion's backup write is ours only where the program converts problem files, beside the file
        // converted.
        const QDir dir(folder);
        const bool converts = canonical == dataFolder;
        outcome += disposeOfMatching(folder, [&dir, converts](const QString& name) {
            if (isLeftoverWorkFile(name)) return true;
            const QString problem = converts ? problemFileOfBackupWrite(name) : QString();
            return !problem.isEmpty() && QFileInfo(dir.filePath(problem)).isFile();
        }, journalled);
    }
    if (!workFolder.isEmpty()) {
        // The reference matrix's enciphered copy is made from the matrix, which stays until it is replaced.
        outcome.removed += removeMatching(workFolder, [](const QString& name) {
            return name.compare(QStringLiteral("PVNREFMAT.DBF"), Qt::CaseInsensitive) == 0;
        }, NeverUserData::MatrixCopy);
        outcome += disposeOfMatching(workFolder, [](const QString& name) { return isLeftoverWorkFile(name); }, journalled);
    }
    return outcome;
}

}  // namespace

QStringList removeLeftoverWorkFiles(const QStringList& folders, const QString& workFolder, JournalScan* scan,
                                    LeftoverFiles* outcome) {
    return takenAway(leftoversIn(folders, workFolder, scan), outcome);
}

QStringList removeWorkFilesOf(const QString& file, JournalScan* scan, LeftoverFiles* outcome) {
    const QFileInfo info(file);
    if (file.isEmpty()) return {};
    const QRegularExpression form(QLatin1Char('^') + QRegularExpression::escape(info.fileName()) +
                                  QStringLiteral("\\.tmp[A-Za-z0-9]{6}$"));
    // The journals lie in the data folder and the user root, whatever folder the set file lies in.
    JournalScan own;
    JournalScan& reads = scan ? *scan : own;
    reads.searchLeftoversIn({info.absolutePath()});
    const JournalledFiles journalled =
        journalledFiles(QStringList{programJournalFolder()} + programJournalFoldersElsewhere(), &reads);
    return takenAway(disposeOfMatching(info.absolutePath(),
                                       [&form](const QString& name) { return form.match(name).hasMatch(); }, journalled),
                     outcome);
}

QStringList removeFirstStartCopies(const QString& defaultData, const QString& userRoot) {
    QStringList removed;
    if (defaultData.isEmpty() || userRoot.isEmpty() || !QFileInfo(defaultData).isDir()) return removed;
    // Each folder of the root with the names of the default data files that are copied into it.
    QMap<QString, QStringList> copied;
    const QDir source(defaultData);
    QDirIterator it(defaultData, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo shipped(source.relativeFilePath(it.next()));
        copied[shipped.path()].append(shipped.fileName());
    }
    static const QRegularExpression copyForm(QStringLiteral("^(.+)\\.part[A-Za-z0-9]{6}$"));
    for (auto folder = copied.cbegin(); folder != copied.cend(); ++folder) {
        const QStringList& names = folder.value();
        removed += removeMatching(QDir::cleanPath(QDir(userRoot).filePath(folder.key())), [&names](const QString& name) {
            const QRegularExpressionMatch match = copyForm.match(name);
            return match.hasMatch() && names.contains(match.captured(1));
        }, NeverUserData::DefaultDataCopy);
    }
    return removed;
}

QStringList foldersCleanedAtStart() {
    const ProgramState& s = programState();
    return {s.CPROGDIR, s.CUSERROOT, s.CDATADIR,
            s.CUSERROOT.isEmpty() ? QString() : s.CUSERROOT + QStringLiteral("/Temp_Data")};
}

QStringList removeWorkFilesAtStart(const QStringList& otherPrograms, const QString& defaultData, JournalScan* scan,
                                   LeftoverFiles* outcome) {
    for (const QString& program : otherPrograms)
        if (platform::SingleInstanceLock::isHeld(program)) return {};
    const ProgramState& s = programState();
    const QStringList cleaned = foldersCleanedAtStart();
    LeftoverFiles found = leftoversIn(cleaned.mid(0, 3), cleaned[3], scan);
    found.removed += removeFirstStartCopies(defaultData, s.CUSERROOT);
    return takenAway(found, outcome);
}
