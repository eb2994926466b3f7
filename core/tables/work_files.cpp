#include "core/tables/work_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/program_state.h"
#include "core/tables/save_journal.h"
#include "platform/single_instance.h"

namespace {

const QString kKinds = QStringLiteral("(?:DBF|PKD|PCK|CDX|TXT|RTF|PDF)");

const QList<QRegularExpression>& workFilePatterns() {
    static const QList<QRegularExpression> patterns = [] {
        const QStringList forms = {
            QStringLiteral("^.+\\.%1\\.tmp[A-Za-z0-9]{6}$"),  // table engine, save of the open problem or set
            QStringLiteral("^\\..+\\.%1\\.[A-Za-z0-9]{6}$"),  // whole-file writes
            QStringLiteral("^.+\\.CDX\\.[A-Za-z0-9]{6}$"),    // index files
            QStringLiteral("^\\..+\\.PKD\\.yeni$"),           // save as
            QStringLiteral("^.+\\.PKD\\.yeni$"),              // new problem file
            QStringLiteral("^.+\\.%1\\.donusum$"),            // conversion
            QStringLiteral("^\\..+\\.DBF\\.widen$"),          // widening of the user table
            QStringLiteral("^.+\\.DBF\\.new$"),               // enciphering across file systems
        };
        QList<QRegularExpression> list;
        for (const QString& form : forms)
            list.append(QRegularExpression(form.contains(QLatin1String("%1")) ? form.arg(kKinds) : form,
                                           QRegularExpression::CaseInsensitiveOption));
        return list;
    }();
    return patterns;
}

// Removes a regular file unless another open holds it locked.
bool removeUnlocked(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink()) return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool removed = free && QFile::remove(path);
    ::close(fd);
    return removed;
}

}  // namespace

bool isLeftoverWorkFile(const QString& fileName) {
    for (const QRegularExpression& pattern : workFilePatterns())
        if (pattern.match(fileName).hasMatch()) return true;
    return false;
}

QStringList removeLeftoverWorkFiles(const QStringList& folders, const QString& workFolder) {
    QStringList removed;
    QStringList seen;
    for (const QString& folder : folders) {
        const QString canonical = QDir(folder).canonicalPath();
        if (folder.isEmpty() || canonical.isEmpty() || seen.contains(canonical)) continue;
        seen.append(canonical);
        const QDir dir(folder);
        const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The files of a save cut short are finishInterruptedSaves' to rename or remove.
        const QStringList journalled = filesNamedByJournals(folder);
        for (const QString& name : names) {
            const QString path = dir.filePath(name);
            if (isLeftoverWorkFile(name) && !journalled.contains(QFileInfo(path).canonicalFilePath()) &&
                removeUnlocked(path))
                removed.append(path);
        }
    }
    if (!workFolder.isEmpty()) {
        const QDir dir(workFolder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const bool copy = name.compare(QStringLiteral("PVNREFMAT.DBF"), Qt::CaseInsensitive) == 0;
            if ((copy || isLeftoverWorkFile(name)) && removeUnlocked(dir.filePath(name)))
                removed.append(dir.filePath(name));
        }
    }
    return removed;
}

QStringList removeWorkFilesAtStart(const QStringList& otherPrograms) {
    for (const QString& program : otherPrograms)
        if (platform::SingleInstanceLock::isHeld(program)) return {};
    const ProgramState& s = programState();
    return removeLeftoverWorkFiles({s.CPROGDIR, s.CUSERROOT, s.CDATADIR},
                                   s.CUSERROOT.isEmpty() ? QString() : s.CUSERROOT + QStringLiteral("/Temp_Data"));
}
