#include "data/tools/default_set.h"

#include <QFile>

#include <cerrno>

#include "core/set/set_file.h"
#include "platform/atomic_write.h"
#include "platform/dbf/dbf_table.h"
#include "platform/message_service.h"
#include "platform/system_error.h"

namespace defaultdata {

QList<ExampleSetRow> exampleSet() {
    return {{QStringLiteral("ORNEK1"), QStringLiteral("10")},
            {QStringLiteral("ORNEK2"), QStringLiteral("5")},
            {QStringLiteral("ORNEK3"), QStringLiteral("8")}};
}

bool writeExampleSet(const QString& folder, QString* error) {
    const QString path = folder + QStringLiteral("/ORNEK") + multimix::setfile::EXTENSION;
    // Built in a work file of its own beside the set, which takes its place when complete.
    const QString temporary = platform::createUniquelyNamedFile(path + QStringLiteral(".new"));
    if (temporary.isEmpty()) {
        *error = path + QStringLiteral(".new: ") + platform::systemErrorText(errno);
        return false;
    }
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope(&messages);
    bool written = multimix::CREATE_MB_DATAFILE(temporary);
    if (written) {
        platform::DbfTable table;
        written = table.open(temporary, platform::DbfShare::Exclusive);
        const QList<ExampleSetRow> rows = exampleSet();
        for (int i = 0; written && i < rows.size(); ++i) {
            written = i == 0 ? table.goTop() : table.appendBlank();
            written = written && table.fieldPut(multimix::setfile::KNAME, rows[i].code) &&
                      table.fieldPut(multimix::setfile::PAMOUNT, rows[i].amount) &&
                      table.fieldPut(multimix::setfile::DFPAN, rows[i].code + QStringLiteral(".PKD"));
            if (written && i == 0) written = table.fieldPut(multimix::setfile::DESCRI, exampleSetDescription());
        }
        if (!written) *error = path + QStringLiteral(": ") + table.status().description;
        table.close();
    } else {
        *error = path + QStringLiteral(": ") + (messages.shown.isEmpty() ? QString() : messages.shown.first().text);
    }
    if (written) {
        // A new set gets the bits of every new file, a replaced one keeps its own.
        written = platform::replaceKeepingMode(temporary, path).ok();
        if (!written) *error = path + QStringLiteral(": cannot be replaced");
    }
    if (!written) QFile::remove(temporary);
    return written;
}

}  // namespace defaultdata
