/*
 * Edits whole rows of the in-memory reference matrix and keeps KOD equal to the record number when
 * rows move, come or go. moveRow, removeNameless and insertBlank rebuild and renumber a copy of
 * the row list and hand it back with setRows, so the server gets one finished change. deleteRow
 * and addFeedstuff work through the server's current row instead. feedstuffChanges compares a form
 * with a row without writing, and writeFeedstuff stores the differences it finds.
 */
#include "maintenance/matrix_rows.h"

#include "core/problem/problem_model.h"
#include "core/tables/reference_tables.h"
#include "core/text/turkish_text.h"

namespace maintenance::matrixrows {

namespace {

// Field numbers count from 1 as the server counts them; a Row is a list counted from 0, hence the
// "- 1" where rows are edited directly.
constexpr int kKod = 1;
constexpr int kNameColumn = 2;
constexpr int kAppendTries = 3;

QString nameOf(const platform::ArrayServer& server, int recNo) {
    return server.value(recNo, kNameColumn).toString().trimmed();
}

}  // namespace

int findByNamePrefix(const platform::ArrayServer& server, const QString& text) {
    const QString wanted = TRUPPERQZ(text.trimmed());
    if (wanted.isEmpty()) return 0;
    for (int position = 1; position <= server.visibleCount(); ++position) {
        // The walk follows visible positions, but the answer is a record number, which goTo and
        // value expect.
        const int recNo = server.recNoAt(position);
        const QString name = nameOf(server, recNo);
        if (name.size() < wanted.size()) continue;
        if (TRUPPERQZ(name.left(wanted.size())) == wanted) return recNo;
    }
    return 0;
}

void renumber(platform::ArrayServer& server, int fromRecNo) {
    for (int recNo = qMax(1, fromRecNo); recNo <= server.recCount(); ++recNo)
        if (server.value(recNo, kKod).toInt() != recNo) server.putValue(recNo, kKod, recNo);
}

int moveRow(platform::ArrayServer& server, int marked, int current) {
    const int count = server.recCount();
    if (marked < 1 || marked > count || current < 1 || current > count || marked == current) return 0;
    QList<platform::ArrayServer::Row> rows = server.rows();
    const platform::ArrayServer::Row moved = rows.takeAt(marked - 1);
    // Moving down: the removal above shifts the current row up by one, and the moved row goes just
    // above it.
    const int target = current < marked ? current : current - 1;
    // With rows 1 to 5, marked 2 and current 5 give target 4 and the order 1, 3, 4, 2, 5; marked 5
    // and current 2 give target 2 and the order 1, 5, 2, 3, 4.
    rows.insert(target - 1, moved);
    for (int i = 0; i < rows.size(); ++i) rows[i][kKod - 1] = i + 1;
    server.setRows(rows);
    server.goTo(target);
    return target;
}

bool deleteRow(platform::ArrayServer& server, int recNo) {
    if (recNo < 1 || recNo > server.recCount()) return false;
    // deleteCurrent acts on the current row, so goTo has to succeed first or another row would be
    // deleted.
    if (!server.goTo(recNo) || !server.deleteCurrent()) return false;
    server.pack();
    // Runs after pack because it compares KOD with the record numbers the remaining rows have by
    // then.
    renumber(server, recNo);
    server.goTo(qMin(recNo, server.recCount()));
    return true;
}

int removeNameless(platform::ArrayServer& server) {
    QList<platform::ArrayServer::Row> rows = server.rows();
    QList<platform::ArrayServer::Row> kept;
    int firstRemoved = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].value(kNameColumn - 1).toString().trimmed().isEmpty()) {
            if (!firstRemoved) firstRemoved = i + 1;
            continue;
        }
        kept.append(rows[i]);
    }
    if (!firstRemoved) return 0;
    // Rows above the first removed one keep their KOD. With 2 and 4 of five rows nameless,
    // firstRemoved is 2 and the old rows 3 and 5 become 2 and 3.
    for (int i = firstRemoved - 1; i < kept.size(); ++i) kept[i][kKod - 1] = i + 1;
    const int removed = int(rows.size() - kept.size());
    server.setRows(kept);
    return removed;
}

AddOutcome addFeedstuff(platform::ArrayServer& server) {
    for (int position = 1; position <= server.visibleCount(); ++position) {
        const int recNo = server.recNoAt(position);
        if (nameOf(server, recNo).isEmpty()) {
            server.goTo(recNo);
            return AddOutcome::Reused;
        }
    }
    // Checked after the search, so a full matrix can still reuse a nameless row.
    if (server.recCount() >= reftables::kMaxRecords) return AddOutcome::Full;
    for (int attempt = 0; attempt < kAppendTries; ++attempt)
        if (server.append()) {
            server.fieldPut(kKod, server.recNo());
            return AddOutcome::Appended;
        }
    return AddOutcome::Full;
}

bool insertBlank(platform::ArrayServer& server, int recNo) {
    if (server.recCount() >= reftables::kMaxRecords) return false;
    // The rows are rebuilt in memory in one piece, so no failed append can lose the rows below.
    QList<platform::ArrayServer::Row> rows = server.rows();
    // A number below 1 means the top; with four rows, recNo 9 becomes 5, the place after the last.
    const int at = qBound(1, recNo, int(rows.size()) + 1);
    platform::ArrayServer::Row blank;
    for (int f = 1; f <= server.fieldCount(); ++f) blank.append(server.blankValue(f));
    rows.insert(at - 1, blank);
    for (int i = at - 1; i < rows.size(); ++i) rows[i][kKod - 1] = i + 1;
    server.setRows(rows);
    server.goTo(at);
    return true;
}

QString saveAsNewName(const QString& name) {
    QString base = name;
    while (base.endsWith(QLatin1Char(' '))) base.chop(1);
    return base.left(23) + QStringLiteral("-2");
}

QList<QPair<int, QString>> feedstuffChanges(const platform::ArrayServer& server, int recNo, const FeedstuffValues& values) {
    QList<QPair<int, QString>> changes;
    if (recNo < 1 || recNo > server.recCount()) return changes;
    const auto take = [&](int pos, const QString& value) {
        if (!sameCellEntry(server.value(recNo, pos).toString(), value)) changes.append({pos, value});
    };
    for (const auto& [field, value] : {QPair<QString, QString>{QStringLiteral("YM_ADI"), values.name},
                                       {QStringLiteral("FIATI"), values.price},
                                       {QStringLiteral("GRUBU"), values.group}})
        if (const int pos = server.fieldPos(field)) take(pos, value);
    for (const auto& [abbreviation, value] : values.nutrients) {
        const QString name = abbreviation.trimmed();
        const int pos = name.isEmpty() ? 0 : server.fieldPos(name);
        // The bound drops unknown names (position 0) and also an abbreviation that matches a fixed
        // field, so a nutrient cannot overwrite KOD or the name.
        if (pos > reftables::kMatrixFixedFields) take(pos, value);
    }
    return changes;
}

int writeFeedstuff(platform::ArrayServer& server, int recNo, const FeedstuffValues& values) {
    const QList<QPair<int, QString>> changes = feedstuffChanges(server, recNo, values);
    for (const auto& [pos, value] : changes) server.putValue(recNo, pos, value);
    return int(changes.size());
}

}  // namespace maintenance::matrixrows
