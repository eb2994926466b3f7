/*
 * Has a Python process read a DBF file with dbfread and print what it found as JSON, which is then
 * unpacked into a PeerTable. Every failure returns early with ok still false and the reason in
 * error.
 */
#include "tests/common/dbf_peer.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace testsupport {

PeerTable readWithDbfread(const QString& path) {
    // Strict decoding makes a byte outside the code page raise an error, which arrives below as a
    // non-zero exit code. Dates become ISO text because JSON has no date type.
    static const char* script = R"(
import dbfread, json, sys, datetime
t = dbfread.DBF(sys.argv[1], load=True, char_decode_errors='strict')
fields = [[f.name, f.type, f.length, f.decimal_count] for f in t.fields]
def conv(v):
    return v.isoformat() if isinstance(v, datetime.date) else v
recs = [{k: conv(v) for k, v in r.items()} for r in t.records]
dels = [{k: conv(v) for k, v in r.items()} for r in t.deleted]
print(json.dumps({'encoding': t.encoding, 'fields': fields, 'records': recs, 'deleted': dels}))
)";
    PeerTable table;
    QProcess p;
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // Waits at most 60 seconds; the answer is also false when the interpreter could not be
    // started.
    if (!p.waitForFinished(60000)) {
        p.kill();
        table.error = QStringLiteral("python did not finish");
        return table;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        table.error = QString::fromUtf8(p.readAllStandardError());
        return table;
    }
    const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // Output that is not a JSON object also parses to an empty one and ends here.
    if (doc.isEmpty()) {
        table.error = QStringLiteral("no output");
        return table;
    }
    table.ok = true;
    table.encoding = doc[QStringLiteral("encoding")].toString();
    table.fields = doc[QStringLiteral("fields")].toArray();
    table.records = doc[QStringLiteral("records")].toArray();
    table.deleted = doc[QStringLiteral("deleted")].toArray();
    return table;
}

}  // namespace testsupport
