/*
 * Keeps the records of a nutrient grid and the parallel lists of the problem model in step while
 * rows are added, deleted or filled with results. The static helpers turn model rows into server
 * records and back and derive decimals, icons and ratio cells. The deletions end in deleteRecord,
 * which lets the server go first and touches the model only once that worked. Additions likewise
 * append to the server first, and a row it refuses does not stay in the model. Record numbers
 * count from 1 and list positions from 0, so record n belongs to index n - 1 throughout.
 */
#include "editing/nutrient_rows.h"

#include <memory>

#include "core/results/solution_values.h"
#include "core/text/field_text.h"
#include "core/text/number_text.h"

using platform::ArrayServer;

namespace {

constexpr int kDerivedDecimals = 4;
constexpr int kAppendAttempts = 3;

// A ratio row of the grid (code above 100, a "/" in its name) that names the nutrient in one of its parts.
bool ratioRowUses(const ArrayServer& s, int recNo, const QString& name) {
    if (s.value(recNo, QStringLiteral("BMKOD")).toInt() <= 100) return false;
    const QString rowName = s.value(recNo, QStringLiteral("BMNAME")).toString().trimmed();
    // The first slash splits the name, so "A/B/C" is taken as "A" over "B/C".
    const qsizetype slash = rowName.indexOf(QLatin1Char('/'));
    if (slash < 0) return false;
    return ratioPartRefersTo(rowName.left(slash), name) || ratioPartRefersTo(rowName.mid(slash + 1), name);
}

// A record whose fixed, lower and upper cells are all empty.
bool unlimitedRecord(const ArrayServer& s, int recNo) {
    return isBlankText(s.value(recNo, QStringLiteral("BMFIX")).toString()) && isBlankText(s.value(recNo, QStringLiteral("BMLLIMIT")).toString()) &&
           isBlankText(s.value(recNo, QStringLiteral("BMULIMIT")).toString());
}

// Decimals of the fraction of a number text ("  12.500" -> 3, "*3.25" -> 2, "7" -> 0).
int fractionDigits(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point < 0) return 0;
    int n = 0;
    // Counting stops at the first character that is not a digit, so text after the number adds
    // nothing.
    for (qsizetype i = point + 1; i < t.size() && t[i].isDigit(); ++i) ++n;
    return n;
}

}  // namespace

QList<platform::FieldSpec> NutrientRows::GETSTRUCTBMGIR() {
    QList<platform::FieldSpec> fields{{QStringLiteral("BMKOD"), QLatin1Char('N'), 3, 0},
                                      {QStringLiteral("BMNAME"), QLatin1Char('C'), 25, 0},
                                      {QStringLiteral("BMUNIT"), QLatin1Char('C'), 11, 0}};
    for (int e = 4; e <= BMGIRROW::ELEMENTS; ++e) fields.append({BMGIRROW::elementName(e), QLatin1Char('C'), 11, 0});
    return fields;
}

ArrayServer::Row NutrientRows::serverRow(const BMGIRROW& row) {
    ArrayServer::Row out{row.BMKOD};
    // Element e lands at index e - 1. The code stays a number while the other elements travel as
    // text, which modelRow relies on when it reads them back.
    for (int e = 2; e <= BMGIRROW::ELEMENTS; ++e) out.append(row.text(e));
    return out;
}

BMGIRROW NutrientRows::modelRow(const ArrayServer::Row& row) {
    BMGIRROW out;
    out.BMKOD = row.value(0).toInt();
    for (int e = 2; e <= BMGIRROW::ELEMENTS; ++e) out.setText(e, row.value(e - 1).toString());
    return out;
}

QList<BMGIRROW> NutrientRows::modelRows(const ArrayServer& server) {
    QList<BMGIRROW> rows;
    for (const ArrayServer::Row& row : server.rows()) rows.append(modelRow(row));
    return rows;
}

std::unique_ptr<ArrayServer> NutrientRows::serverOfModel(const ProblemModel& model) {
    QList<ArrayServer::Row> rows;
    for (const BMGIRROW& row : model.ABMGIR) rows.append(serverRow(row));
    return std::make_unique<ArrayServer>(GETSTRUCTBMGIR(), rows);
}

QList<int> NutrientRows::GETAOFDECS(const ProblemModel& m) {
    // Starting from the default gives rows without a definition, such as ratio rows, their 4
    // decimals.
    QList<int> decimals(m.ABMNAMES.size(), kDerivedDecimals);
    for (const BMDESCENTRY& entry : m.ABMDESC) {
        // Only the first row of a name is found, so a second row with the same name keeps 4. If
        // two definitions share an abbreviation, the later one overwrites the earlier.
        const qsizetype p = m.ABMNAMES.indexOf(entry.ABRRE);
        if (p >= 0) decimals[p] = entry.DECIM;
    }
    return decimals;
}

int NutrientRows::GETPIX(const ProblemModel& m, const ArrayServer& s, int recNo) {
    const QString level = s.value(recNo, QStringLiteral("BMACOZUM")).toString();
    // Without an optimum or a level there is nothing to compare, and a blank level must not be
    // read as a number that could match a limit.
    if (m.NSOLVES <= 0 || m.COPTIMUM != QLatin1String("E") || isBlankText(level)) return 0;
    // The written decimals set the precision: a level "12.50" gives 2, so a limit of 12.504 rounds
    // to 12.50 and counts as reached, while 12.52 does not.
    const int digits = fractionDigits(level);
    const double x = numberTextValue(level);
    // A limit is reached when it is the level as the level is written.
    auto reached = [x, digits](const QString& limit) { return MROUND(numberTextValue(limit), digits) == x; };
    const QString fixed = s.value(recNo, QStringLiteral("BMFIX")).toString();
    const QString lower = s.value(recNo, QStringLiteral("BMLLIMIT")).toString();
    const QString upper = s.value(recNo, QStringLiteral("BMULIMIT")).toString();
    // A fixed level decides alone; whatever stands in the lower and upper cells is then ignored.
    if (!isBlankText(fixed)) return reached(fixed) ? 1 : 0;
    if (!isBlankText(lower) && isBlankText(upper)) return reached(lower) ? 1 : 0;
    if (isBlankText(lower) && !isBlankText(upper)) return reached(upper) ? 2 : 0;
    if (!isBlankText(lower) && !isBlankText(upper)) {
        // The upper limit is tested first and wins when both round to the level: with level 12.5,
        // lower 12.48 and upper 12.52 the answer is 2.
        if (reached(upper)) return 2;
        return reached(lower) ? 1 : 0;
    }
    return 0;
}

QStringList NutrientRows::ratioCandidates(const QStringList& names, bool derivedRows) {
    QStringList out;
    for (const QString& name : names)
        if (name != WEIGHTROWNAME && (derivedRows || !isDerivedRowName(name))) out.append(name);
    return out;
}

QString NutrientRows::GETNTRUNCATED(const QString& numerator, const QString& denominator) {
    return ratioRowName(numerator, denominator);
}

QStringList NutrientRows::ratioMatrixRow(const ProblemModel& m, const QString& numerator, const QString& denominator) {
    // Stands in for the row of a name that is not in the table. It has to be a named local because
    // the two references below may bind to it.
    const QStringList none;
    const qsizetype a = m.ABMNAMES.indexOf(numerator);
    const qsizetype b = m.ABMNAMES.indexOf(denominator);
    const QStringList& top = a >= 0 && a < m.AMATRIS.size() ? m.AMATRIS[a] : none;
    const QStringList& bottom = b >= 0 && b < m.AMATRIS.size() ? m.AMATRIS[b] : none;
    QStringList cells;
    // value(i) yields an empty text past the end of a short row, so the result still has one cell
    // per feedstuff.
    for (qsizetype i = 0; i < m.AYMNAMES.size(); ++i) cells.append(ratioCellText(top.value(i), bottom.value(i)));
    return cells;
}

// ---- deleting ---------------------------------------------------------------------------------------

bool NutrientRows::DODELETE() {
    if (server_.eof() || !server_.deleteCurrent()) return false;
    // Packing closes the gap, so the records behind it move up by one just as the model lists do
    // in DEL_ACBMGIR_SAT.
    server_.pack();
    return true;
}

void NutrientRows::DEL_ACBMGIR_SAT(int recNo) {
    ProblemModel& m = model_;
    const int i = recNo - 1;
    // Record 0 or less has no row; neither the lists nor the change flags are touched.
    if (i < 0) return;
    // Each list is checked against its own length, so one that is shorter than the others is left
    // alone instead of being indexed past its end.
    if (i < m.ABMGIR.size()) m.ABMGIR.removeAt(i);
    if (i < m.ABMNAMES.size()) m.ABMNAMES.removeAt(i);
    if (i < m.ABMUNITS.size()) m.ABMUNITS.removeAt(i);
    if (i < m.AMATRIS.size()) m.AMATRIS.removeAt(i);
    if (i < decimals_.size()) decimals_.removeAt(i);
    // The nutrient table lost the row now, not at the window's commit.
    m.LBMDEG = true;
    m.LMATDEG = true;
}

bool NutrientRows::deleteRecord(int recNo) {
    // The order matters: if the server refuses, the model must keep its row, or every later record
    // would face the wrong list entry.
    if (!server_.goTo(recNo) || !DODELETE()) return false;
    DEL_ACBMGIR_SAT(recNo);
    return true;
}

bool NutrientRows::ORNDAYERALIMI(const QString& name) const {
    for (int rec = 1; rec <= server_.lastRec(); ++rec)
        if (ratioRowUses(server_, rec, name)) return true;
    return false;
}

int NutrientRows::DELLORANASWELL(const QString& name) {
    int deleted = 0;
    // A deletion moves the next row up into the same record number: look at that number again.
    for (int rec = 1; rec <= server_.lastRec();) {
        // If records 5 and 6 both match, deleting 5 turns the old 6 into 5, which the next pass
        // tests. A refused deletion falls through to the increment, so the loop still ends.
        if (ratioRowUses(server_, rec, name) && deleteRecord(rec)) {
            ++deleted;
            continue;
        }
        ++rec;
    }
    return deleted;
}

QStringList NutrientRows::unlimitedNutrients() const {
    QStringList names;
    for (int rec = 1; rec <= server_.lastRec(); ++rec) {
        const QString name = server_.value(rec, QStringLiteral("BMNAME")).toString().trimmed();
        if (server_.value(rec, QStringLiteral("BMKOD")).toInt() <= 100 && !isReservedRowName(name) && unlimitedRecord(server_, rec))
            names.append(name);
    }
    return names;
}

int NutrientRows::DELLORANASWELL2(const QString& name) {
    int kept = 0;
    for (int rec = 1; rec <= server_.lastRec();) {
        if (ratioRowUses(server_, rec, name)) {
            // A ratio row with a limit is a constraint the user set, so it is counted and kept.
            if (!unlimitedRecord(server_, rec)) {
                ++kept;
            } else if (deleteRecord(rec)) {
                // Stays on the same number, which now holds the following record.
                continue;
            }
        }
        ++rec;
    }
    return kept;
}

int NutrientRows::deleteUnlimited() {
    const ProblemModel& m = model_;
    int deleted = 0;
    // Names are collected instead of record numbers, because deletions in both passes shift the
    // numbers.
    QStringList later;
    for (int rec = 1; rec <= server_.lastRec();) {
        const QString name = server_.value(rec, QStringLiteral("BMNAME")).toString().trimmed();
        const bool unlimited = server_.value(rec, QStringLiteral("BMKOD")).toInt() <= 100 && !isReservedRowName(name) &&
                               unlimitedRecord(server_, rec);
        // These rows go in the first pass, without the check for ratio rows that the plain
        // nutrients get below.
        if (unlimited && (isGroupRowName(name) || name.contains(QLatin1Char('/')))) {
            if (deleteRecord(rec)) {
                ++deleted;
                continue;
            }
        } else if (unlimited) {
            later.append(name);
        }
        ++rec;
    }
    for (const QString& name : later) {
        // Asked after the first pass, against the grid as it is now. A ratio row with a code above
        // 100 protects its nutrients even when it has no limits itself.
        if (ORNDAYERALIMI(name)) continue;
        // The position in ABMNAMES serves as the record number minus one, which holds only while
        // grid and lists are aligned.
        const qsizetype p = m.ABMNAMES.indexOf(name);
        if (p >= 0 && deleteRecord(int(p) + 1)) ++deleted;
    }
    return deleted;
}

// ---- adding -----------------------------------------------------------------------------------------

bool NutrientRows::appendDerivedRow(const QString& name, const QString& unit, const QStringList& matrixRow) {
    bool appended = false;
    for (int attempt = 0; attempt < kAppendAttempts && !appended; ++attempt) appended = server_.append();
    if (!appended) return false;
    // The code is sought in the model, which does not hold the new row yet.
    const int code = nextDerivedCode(model_);
    if (code == 0) {
        // No code is free: the record just appended is taken out again, since the model lists have
        // not grown.
        if (server_.deleteCurrent()) server_.pack();
        return false;
    }
    ProblemModel& m = model_;
    const BMGIRROW row = BMGIRROW::blank(code, name, unit);
    const ArrayServer::Row values = serverRow(row);
    // Field positions count from 1, the values from 0.
    for (int pos = 1; pos <= values.size(); ++pos) server_.fieldPut(pos, values.at(pos - 1));
    server_.commit();
    m.ABMGIR.append(row);
    m.ABMNAMES.append(name);
    m.ABMUNITS.append(unit);
    m.AMATRIS.append(matrixRow);
    decimals_.append(kDerivedDecimals);
    m.LBMDEG = true;
    m.LMATDEG = true;
    return true;
}

bool NutrientRows::appendRatioRow(const QString& numerator, const QString& denominator) {
    return appendDerivedRow(GETNTRUNCATED(numerator, denominator), RATIOUNIT,
                            ratioMatrixRow(model_, numerator, denominator));
}

int NutrientRows::appendAddedNutrients(bool* failed) {
    ProblemModel& m = model_;
    const int first = server_.lastRec();
    int taken = first;
    // With 40 records and 43 model rows, indexes 40 to 42 are new. If the server refuses the
    // third, taken is 42, the row at index 42 is dropped, the answer is 2 and failed becomes true.
    for (int i = first; i < m.ABMGIR.size(); ++i) {
        bool appended = false;
        for (int attempt = 0; attempt < kAppendAttempts && !appended; ++attempt) appended = server_.append();
        // Later rows are not tried: skipping one would put the next into the wrong record number.
        if (!appended) break;
        const ArrayServer::Row row = serverRow(m.ABMGIR.at(i));
        for (int pos = 1; pos <= row.size(); ++pos) server_.fieldPut(pos, row.at(pos - 1));
        ++taken;
    }
    const bool left = taken < m.ABMGIR.size();
    // The rows the grid could not take leave the model again, with their names, units and matrix rows.
    while (m.ABMGIR.size() > taken) {
        // Removing from the end leaves the positions of the rows that stay unchanged.
        const qsizetype i = m.ABMGIR.size() - 1;
        m.ABMGIR.removeAt(i);
        if (i < m.ABMNAMES.size()) m.ABMNAMES.removeAt(i);
        if (i < m.ABMUNITS.size()) m.ABMUNITS.removeAt(i);
        if (i < m.AMATRIS.size()) m.AMATRIS.removeAt(i);
    }
    if (failed) *failed = left;
    // The whole list is worked out again because added nutrients may have decimals of their own in
    // ABMDESC.
    if (taken > first) decimals_ = GETAOFDECS(model_);
    return taken - first;
}

// ---- results ----------------------------------------------------------------------------------------

bool NutrientRows::ADDSOLUTION() {
    QList<BMGIRROW> rows = modelRows(server_);
    const bool dryMatter = putNutrientResults(model_, rows);
    // Only the result cells change; the limits in the records stay as the user left them.
    for (int rec = 1; rec <= rows.size(); ++rec)
        for (int e = 7; e <= BMGIRROW::ELEMENTS; ++e) server_.putValue(rec, e, rows.at(rec - 1).text(e));
    ProblemModel& m = model_;
    if (m.LBMSOLPENDING) {
        // Whole records are copied, so limit edits still waiting in the grid reach ABMGIR here as
        // well.
        m.ABMGIR = modelRows(server_);
        m.LBMSOLPENDING = false;
    }
    return dryMatter;
}

bool NutrientRows::aligned(QString* why) const {
    const ProblemModel& m = model_;
    auto fail = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    const int n = server_.recCount();
    // The counts are compared first because the loop below indexes ABMGIR by record number. Units
    // and matrix rows are left to modelListsAligned at the end.
    if (m.ABMGIR.size() != n || m.ABMNAMES.size() != n || decimals_.size() != n)
        return fail(QStringLiteral("%1 records, %2 rows of ABMGIR, %3 names, %4 decimals")
                        .arg(n)
                        .arg(m.ABMGIR.size())
                        .arg(m.ABMNAMES.size())
                        .arg(decimals_.size()));
    for (int rec = 1; rec <= n; ++rec) {
        const QString name = server_.value(rec, QStringLiteral("BMNAME")).toString().trimmed();
        const QString unit = server_.value(rec, QStringLiteral("BMUNIT")).toString().trimmed();
        const int code = server_.value(rec, QStringLiteral("BMKOD")).toInt();
        const BMGIRROW& row = m.ABMGIR[rec - 1];
        if (name != row.BMNAME.trimmed() || unit != row.BMUNIT.trimmed() || code != row.BMKOD)
            return fail(QStringLiteral("record %1 (%2) is not row %1 of ABMGIR (%3)").arg(rec).arg(name, row.BMNAME.trimmed()));
    }
    return modelListsAligned(model_, why);
}
