#pragma once
// Reference codes of feedstuffs that no formula of a set holds, in the reference matrix's order.
#include <QList>

#include "core/set/multimix_state.h"
#include "core/tables/reference_reader.h"
#include "core/tables/table_openers.h"

namespace multimixtest {

inline QList<int> codesNewToTheSet(const multimix::MultiMixState& set) {
    QList<int> codes;
    if (!openReferenceTables()) return codes;
    OpenedReferenceTables reader;
    for (int recNo : reader.matrixRecords()) {
        const QString name = modelNameOf(reader.matrixText(recNo, QStringLiteral("YM_ADI")));
        if (!set.ATUMYMNAMES.contains(name)) codes.append(reader.matrixCode(recNo));
    }
    closeReferenceTables();
    return codes;
}

}  // namespace multimixtest
