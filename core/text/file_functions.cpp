/*
 * Takes paths apart as plain text, and deletes, copies and writes files on disk. The naming
 * functions build on one rule for what an extension is, so base, cleaned name and comparison agree
 * with each other. Deletion clears restrictive attributes before removing, while copying and
 * report writing hand complete contents to an atomic writer. A report that was written
 * successfully is also kept in one shared record, which other code reaches by reference.
 */
#include "core/text/file_functions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/program_state.h"
#include "core/text/messages.h"
#include "core/text/turkish_text.h"
#include "platform/atomic_write.h"

namespace {

bool hiddenOrReadOnly(const QString& path) {
    const QString letters = FILEATTRIBUTES(path).CATTRIBUTES;
    return letters.contains(QLatin1Char('H')) || letters.contains(QLatin1Char('R'));
}

// A file, a link to one, or anything else that is not a folder.
bool fileExists(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links and is false for a link whose target is gone; isSymLink() still lets
    // such a link count as a file, so it can be deleted.
    return (info.exists() || info.isSymLink()) && !info.isDir();
}

}  // namespace

QString GETFILENAME(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString GETFILENAME2(const QString& path) { return QFileInfo(path).fileName(); }

QString SFILEEXT(const QString& path) {
    const QString t = path.trimmed();
    if (t.size() < 4) return {};
    // Four characters must start with the dot: "a.TXT" gives ".TXT", while "a.json" gives "json"
    // and so no extension.
    const QString ext = t.right(4);
    return ext.startsWith(QLatin1Char('.')) ? ext : QString();
}

QString SFILEBASE(const QString& path) {
    const QString ext = SFILEEXT(path);
    if (ext.isEmpty()) return path;
    // The extension came from the trimmed path but the cut is made in the path as given, so blanks
    // after the extension go with it.
    return path.left(path.lastIndexOf(ext));
}

// Folder and extension are set aside first because the cleaning replaces "/" and "."; only the
// bare name passes through it, and both are joined back unchanged.
QString SCHARFROMBASE(const QString& path, bool upperCase) {
    const QString ext = SFILEEXT(path);
    const QString base = SFILEBASE(path);
    const qsizetype slash = base.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : base.left(slash + 1);
    const QString name = slash < 0 ? base : base.mid(slash + 1);
    return folder + (upperCase ? TRUPPERQZ(CHRCONT(name)) : CHRCONT(name)) + ext;
}

bool ISSAMEFILE(const QString& a, const QString& b) {
    // "/Veri/a.pkd" matches "/Veri/a.PKD", but "/Veri/A.PKD" does not, as only the ending ignores
    // case.
    return a.right(4).compare(b.right(4), Qt::CaseInsensitive) == 0 && SFILEBASE(a) == SFILEBASE(b);
}

bool SFDELETE(const QString& path) {
    if (path.isEmpty()) return true;
    // Nothing at the path counts as deleted; a folder there gives false and is left alone.
    if (!fileExists(path)) return !QFileInfo(path).isDir();
    return SFDELETEX(path);
}

bool SFDELETEX(const QString& path) {
    if (path.isEmpty() || !fileExists(path)) return false;
    // The result of the clearing is not used: the answer comes from the removal alone.
    if (hiddenOrReadOnly(path)) FACLEARRO(path);
    return QFile::remove(path);
}

bool SFCOPY(const QString& source, const QString& target) {
    const QFileInfo info(source);
    if (!info.exists() || info.isDir()) return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    // readAll() returns whatever it got before an error, so without this test a partial read would
    // replace the target.
    if (in.error() != QFileDevice::NoError) return false;
    return platform::writeFileAtomically(target, bytes).ok();
}

bool FACLEARRO(const QString& path) { return FILEATTRIBUTES(path).CLEARRO(); }

bool ISDIR(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.isDir() && info.isExecutable();
}

bool ISDRIVEREADY(const QString& drive) { return ISDIR(drive.trimmed()); }

void PVNDEFAULTS() {
    const QString prog = programState().CPROGDIR;
    if (prog.isEmpty()) return;
    // Cleaning both sides stops a trailing "/" or a ".." from making the same folder look
    // different.
    if (QDir::cleanPath(QDir::currentPath()) != QDir::cleanPath(QDir(prog).absolutePath())) QDir::setCurrent(prog);
}

bool RFILEANDTEXT(QWidget* owner, const QString& file, const QString& text) {
    // An empty name is turned into a failed result without calling the writer, so it takes the
    // same error path as a failed write.
    const platform::WriteResult written = file.isEmpty()
        ? platform::WriteResult{platform::WriteFailure::FolderMissing, QString()}
        // A report is whole or absent: its bytes are flushed before the rename, in one write and one
        // flush. The folder is not synced as well: a crash right after may leave the previous report,
        // which the next solve writes again.
        : platform::writeTextAtomically(file, text, platform::FolderSync::Skip);
    if (!written.ok()) {
        ERRMESS(owner, QString(), QStringLiteral("Rapor dosyası oluşturmada hata!\n\nSonra tekrar deneyin.."));
        return false;
    }
    // Path and text are replaced together, and only after a successful write, so the pair
    // describes one report.
    lastReport() = {file, text};
    return true;
}

LastReport& lastReport() {
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid and writes through it are seen by later callers.
    static LastReport report;
    return report;
}
