#include "platform/work_file_names.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace platform {
namespace {

const QString kKinds = QStringLiteral("(?:DBF|PKD|PCK|CDX|TXT|RTF|PDF)");

const QList<QRegularExpression>& workFilePatterns() {
    static const QList<QRegularExpression> patterns = [] {
        const QStringList forms = {
            QStringLiteral("^.+\\.%1\\.tmp[A-Za-z0-9]{6}$"),  // table engine, save of the open problem or set
            QStringLiteral("^\\..+\\.%1\\.[A-Za-z0-9]{6}$"),  // whole-file writes
            QStringLiteral("^.+\\.CDX\\.[A-Za-z0-9]{6}$"),    // index files of earlier versions
            QStringLiteral("^\\..+\\.PKD\\.yeni$"),           // save as
            QStringLiteral("^.+\\.PKD\\.yeni(?:[A-Za-z0-9]{6})?$"),    // new problem file
            QStringLiteral("^.+\\.%1\\.donusum(?:[A-Za-z0-9]{6})?$"),  // conversion
            QStringLiteral("^\\..+\\.DBF\\.widen(?:[A-Za-z0-9]{6})?$"), // widening of the user table
            QStringLiteral("^.+\\.DBF\\.new$"),                        // enciphering across file systems (earlier versions)
        };
        QList<QRegularExpression> list;
        for (const QString& form : forms)
            list.append(QRegularExpression(form.contains(QLatin1String("%1")) ? form.arg(kKinds) : form,
                                           QRegularExpression::CaseInsensitiveOption));
        return list;
    }();
    return patterns;
}

}  // namespace

bool isLeftoverWorkFile(const QString& fileName) {
    for (const QRegularExpression& pattern : workFilePatterns())
        if (pattern.match(fileName).hasMatch()) return true;
    // What a whole-file write (".<file>.XXXXXX") or the table engine ("<file>.tmpXXXXXX") makes beside a file
    // that is itself a work file, such as the rewrite of the user table's widened copy.
    static const QRegularExpression wholeFile(QStringLiteral("^\\.(.+)\\.[A-Za-z0-9]{6}$"));
    static const QRegularExpression engine(QStringLiteral("^(.+)\\.tmp[A-Za-z0-9]{6}$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression* beside : {&wholeFile, &engine}) {
        const QRegularExpressionMatch match = beside->match(fileName);
        if (match.hasMatch() && isLeftoverWorkFile(match.captured(1))) return true;
    }
    return false;
}

bool namesWorkFile(const QByteArray& path) {
    return isLeftoverWorkFile(QFile::decodeName(path.mid(path.lastIndexOf('/') + 1)));
}

QString workFileNameRefusal(const QString& path) {
    return QStringLiteral("%1 adı programın çalışma dosyalarının adı biçiminde; böyle bir dosya bir kaydın tek "
                          "kopyasını tutabileceği için bu adla yazılmadı.")
        .arg(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

}  // namespace platform
