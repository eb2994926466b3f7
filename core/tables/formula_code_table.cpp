/*
 * Makes sure that the formula-code table and its index exist in the user data root. FKODDFKONTROL
 * has a missing table created by CREAFKODDBF, then looks for the index and builds it if needed.
 * The order matters: creating a table removes an index left beside it, and the later check then
 * rebuilds it in the same call.
 */
#include "core/tables/formula_code_table.h"

#include <QFile>
#include <QFileInfo>

#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "core/tables/table_server.h"
#include "core/text/messages.h"

QList<platform::DbfField> formulaCodeFields() {
    return {{QStringLiteral("FEED_KOD"), 'C', 15, 0}, {QStringLiteral("DATA_FNAME"), 'C', 256, 0}};
}

bool CREAFKODDBF(const QString& path) {
    const QString indexPath = QFileInfo(path).absolutePath() + QStringLiteral("/FEEDKODX.CDX");
    if (QFileInfo::exists(indexPath)) QFile::remove(indexPath);
    if (!platform::DbfTable::create(path, formulaCodeFields())) {
        MESS2(QStringLiteral("Karma yem kodu veritabanı oluşturma başarısız..."));
        return false;
    }
    DBSERVERR server(path, false, false, QStringLiteral("DBFCDX"));
    if (server.status()) {
        MESS2(QStringLiteral("Karma yem kodu veritabanı açma başarısız..."));
        return false;
    }
    for (int n = 1; n <= 5; ++n) {
        // A failed append skips only its own row; the function still returns true, so success does
        // not promise all five samples.
        if (!server.APPEND()) continue;
        const QString code = QStringLiteral("ORNEK") + QString::number(n);
        server.fieldPut(QStringLiteral("FEED_KOD"), code);
        server.fieldPut(QStringLiteral("DATA_FNAME"), code + QStringLiteral(".PKD"));
    }
    server.commit();
    server.close();
    return true;
}

bool FKODDFKONTROL() {
    const QString tablePath = programState().CUSERROOT + QStringLiteral("/PVNFEEDKOD.DBF");
    const QString indexPath = programState().CUSERROOT + QStringLiteral("/FEEDKODX.CDX");
    if (!QFileInfo::exists(tablePath) && !CREAFKODDBF(tablePath)) return false;
    if (!QFileInfo::exists(indexPath)) {
        std::unique_ptr<DBSERVERR>& server = openedTables().OFEEDKOD;
        // The old server is destroyed first; otherwise it would still exist while its replacement
        // opens the table exclusively, because make_unique runs before the assignment releases the
        // old object.
        server.reset();
        server = std::make_unique<DBSERVERR>(tablePath, false, false, QStringLiteral("DBFCDX"));
        if (server->status()) {
            // The closed server stays in OFEEDKOD, so a non-null pointer there does not mean an
            // open table.
            server->close();
            MESS2(QStringLiteral("Karma Yem Kodları veritabanı açılamadı..."));
            return false;
        }
        if (!server->createIndex(indexPath, QStringLiteral("FEED_KOD"), QStringLiteral("FEED_KOD"), true)) {
            server->close();
            MESS2(QStringLiteral("Karma Yem Kodları veritabanını, indekslme başarısız!"));
            return false;
        }
        server->commit();
        server->close();
    }
    return true;
}
