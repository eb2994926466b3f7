#include "core/problem/old_problem_conversion.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "core/problem/problem_reader.h"
#include "core/problem/problem_writer.h"
#include "core/tables/table_server.h"
#include "core/tables/removal_permit.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "platform/atomic_write.h"
#include "platform/dbf/dbf_table.h"

bool DATAFILECREATE(const QString& path, QWidget* owner) {
    QString error;
    if (createProblemDataFile(path, &error)) return true;
    ERRMESS(owner, GETFILENAME(path) + QStringLiteral(" dosyası oluşturulamadı..."));
    return false;
}

bool isOldProblemFileLayout(const QString& path) {
    QList<platform::DbfField> fields;
    if (!platform::dbfReadStructure(path, &fields)) return false;
    return fields.size() != PKDFIELDCOUNT;
}

QString conversionBackupPath(const QString& path) { return path + QStringLiteral(".bak"); }
QString conversionTemporaryPrefix(const QString& path) { return path + QStringLiteral(".donusum"); }

QString conversionReplaceFailedText() { return QStringLiteral("Dönüştürülen dosya yerine kopyalanamadı..."); }

namespace {

// Reads the old file into the problem model on the file road. False when the file cannot be opened or
// the reader refuses it (the user has been told).
bool readOldFile(ProblemModel& m, const QString& path, QWidget* owner) {
    platform::DbfTable old;
    if (!old.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) {
        ERRMESS(owner, APRODIZOLUSTUR::readFailedText() + QStringLiteral("\r\n") + old.status().description);
        return false;
    }
    // The file's own matrix and prices, never the reference's.
    APRODIZOLUSTUR reader(m, old, owner, nullptr, {}, APRODIZOLUSTUR::Source::File);
    old.close();
    return reader.RESULT == 1;
}

// Writes the whole model into a new file of the current layout at `temporary`, made here (*made).
bool writeConvertedFile(ProblemModel& m, const QString& temporary, const QString& original, QWidget* owner,
                        platform::OwnFile* made) {
    QString error;
    if (!createOwnProblemDataFile(temporary, made, &error)) {
        ERRMESS(owner, GETFILENAME(original) + QStringLiteral(" dosyası oluşturulamadı..."));
        return false;
    }
    DBSERVERR server(temporary, true, false);
    if (server.status()) {
        ERRMESS(owner, GETFILENAME(original) + QStringLiteral(" dosyası oluşturulamadı...\r\n") +
                           server.status().description);
        return false;
    }
    // The file as made here: a rebuild of the writer puts its new file under the work file's name on that ground.
    server.knowAsMade(made);
    STOKARRAY(m);
    if (m.APARMS.size() < PKDPARAMETERCOUNT) m.APARMS = defaultParameters();
    m.LYMDEG = m.LYMSTOKDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = true;
    PDBFUPDATE writer(m, server, [&server] { return server.APPEND(); }, owner);
    server.close();
    return writer.RESULT;  // the writer has shown its own box on failure
}

}  // namespace

bool ESKIDDONUSTUR(ProblemModel& m, const QString& path, QWidget* owner, const ConversionFileSteps& steps) {
    m.ODATAFILE.reset();  // the old file is not held open while it is read and replaced

    QString temporary;
    bool done = false;
    // The work file as this run made it (the table's creation puts a file of its own under its name): removed on
    // a failure only while it is still that file.
    platform::OwnFile built;
    if (readOldFile(m, path, owner)) {
        // A work file of this conversion's own: another program converting the same file at once, or
        // the leftover of an earlier attempt, keeps its own.
        temporary = platform::createUniquelyNamedFile(conversionTemporaryPrefix(path), QString(), &built);
        if (temporary.isEmpty()) ERRMESS(owner, GETFILENAME(path) + QStringLiteral(" dosyası oluşturulamadı..."));
        const bool written = !temporary.isEmpty() && writeConvertedFile(m, temporary, path, owner, &built);
        if (written) {
            const QString backup = conversionBackupPath(path);
            const bool kept = steps.keepBackup ? steps.keepBackup(path, backup) : SFCOPY(path, backup);
            if (!kept) {
                ERRMESS(owner, conversionReplaceFailedText() + QStringLiteral("\r\n") + GETFILENAME(backup) +
                                   QStringLiteral(" dosyası oluşturulamadı..."));
            } else {
                // The converted file keeps the access rights of the file it replaces.
                done = steps.replace ? steps.replace(temporary, path)
                                     : platform::replaceKeepingMode(temporary, path).ok();
                if (!done) ERRMESS(owner, conversionReplaceFailedText());
            }
        }
        if (!done) removeOwnWorkFile(built);
    }
    m.ODATAFILE.reset();
    resetOnClose(m);
    return done;
}
