/*
 * Adds chosen reference feedstuffs to a problem as new matrix columns, or a variant of one while
 * similar_ is set. AMAT_YMEKLE_KY() resolves the codes, checks the capacity, takes a snapshot and
 * fills one column per new feedstuff: known fields come from the reference, unknown row names go
 * to the user through BMKONTROL(), and ratios are computed last. ABMNAMES, ABMGIR and AMATRIS
 * share the row index, AYMGIR and AYMNAMES the column index, so they have to change together. A
 * cancelled question restores the snapshot.
 */
#include "core/problem/feedstuff_addition.h"

#include "core/problem/model_services.h"
#include "core/problem/name_matcher.h"
#include "core/problem/problem_model.h"
#include "core/text/field_text.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "core/text/report_layout.h"
#include "platform/message_service.h"

#include <QSet>

#include <algorithm>

namespace {

// Eleven characters with four decimals, the width used for the other cells written here.
const QString kZeroCell = QStringLiteral("     0.0000");

// Codes below 100 are the feedstuff's own; from 100 on a code ties the feedstuff to a reference record.
constexpr int kLastOwnCode = 99;

// Both names go in with one arg() call, so that a place marker inside the first is not filled with
// the second.
QString codeTakenText(int code, const QString& older, const QString& added, int given) {
    return QStringLiteral("%1 kodu problemde \"%2\" yem maddesine ait!\r\n\r\n\"%3\" yem maddesine %4 kodu verildi.")
        .arg(code)
        .arg(older, added)
        .arg(given);
}

QString noFreeCodeText(int code, const QString& older, const QString& added) {
    return QStringLiteral("%1 kodu problemde \"%2\" yem maddesine ait ve boş kod kalmadı!\r\n\r\n\"%3\" yem maddesi "
                          "eklenmedi.")
        .arg(code)
        .arg(older, added);
}

}  // namespace

// Shifts a value by 0.001, so that a similar feedstuff differs from its source: 2.5000 becomes
// 2.5010, again 11 wide with 4 decimals.
QString FeedstuffAddition::INCREMENT(const QString& value) { return numberField(numberTextValue(value) + 0.001, 11, 4); }

FeedstuffAddition::FeedstuffAddition(ProblemModel& model, ReferenceTableReader& reader, QWidget* owner)
    : model_(model), reader_(reader), owner_(owner) {}

// Fills two parallel lists, abbreviation and code at the same index. A definition without an
// abbreviation is left out of both, which keeps them aligned.
void FeedstuffAddition::GETBMKOD() {
    ADEFABRRE.clear();
    ADEFKOD.clear();
    for (const NutrientDefinition& d : reader_.nutrientDefinitions()) {
        if (d.ABRRE.isEmpty()) continue;
        ADEFABRRE.append(d.ABRRE);
        ADEFKOD.append(d.KOD);
    }
    definitionsRead_ = true;
}

// 0 means an unknown abbreviation; BMKONTROL() then leaves the row's code as it was.
int FeedstuffAddition::SEEKBMKOD(const QString& abbreviation) const {
    const qsizetype i = ADEFABRRE.indexOf(abbreviation);
    return i < 0 ? 0 : ADEFKOD.value(i);
}

int FeedstuffAddition::ORECNOSEEK(int code) { return referenceRecordOfCode(reader_, code); }

// Works on AREFFIELDS, so the field names must have been read before. The order is kept, and
// BMKONTROL() relies on it when it turns the selected index back into a field.
QStringList FeedstuffAddition::nutrientFields() const {
    QStringList fields;
    for (const QString& f : AREFFIELDS)
        if (!isReferenceKeyField(f)) fields.append(f);
    return fields;
}

// Divides two cells of the same column. A ratio whose numerator or denominator is not among the
// rows gives the zero cell, and value() tolerates a row that has no such column yet.
QString FeedstuffAddition::AKTORANHES(const QString& name, int column) const {
    const ProblemModel& m = model_;
    const RatioParts parts = ratioParts(name);
    const int numerator = ratioPartIndex(m, parts.numerator);
    const int denominator = ratioPartIndex(m, parts.denominator);
    if (numerator < 0 || denominator < 0) return kZeroCell;
    return ratioCellText(m.AMATRIS.value(numerator).value(column), m.AMATRIS.value(denominator).value(column));
}

// Carries a renamed nutrient over into the ratio rows that name it, as they refer to their members
// by name.
void FeedstuffAddition::ABMOGIRCHK(const QString& oldName, const QString& newName) {
    ProblemModel& m = model_;
    for (int r = 0; r < m.ABMNAMES.size(); ++r) {
        if (!isRatioRowName(m.ABMNAMES[r])) continue;
        m.LBMDEG = true;
        RatioParts parts = ratioParts(m.ABMNAMES[r]);
        bool changed = false;
        // Both sides are checked, since one ratio may name the nutrient as numerator and as
        // denominator.
        for (QString* part : {&parts.numerator, &parts.denominator}) {
            if (!ratioPartRefersTo(*part, oldName)) continue;
            *part = newName;
            changed = true;
        }
        if (!changed) continue;
        // Built by the ratio-name rule, so that the name list and the 25-character row name agree.
        m.ABMNAMES[r] = ratioRowName(parts.numerator, parts.denominator);
        if (r < m.ABMGIR.size()) m.ABMGIR[r].BMNAME = fittedToWidth(m.ABMNAMES[r], 25);
    }
}

// Removes the ratio rows that refer to a nutrient which is gone, because their members could no
// longer be found.
void FeedstuffAddition::DELBMOGIRCHK(const QString& name) {
    ProblemModel& m = model_;
    for (int r = 0; r < m.ABMNAMES.size();) {
        // This reference points into ABMNAMES and must not be read after removeNutrientRow() has
        // changed the list.
        const QString& rowName = m.ABMNAMES[r];
        const RatioParts parts = ratioParts(rowName);
        if (isRatioRowName(rowName) &&
            (ratioPartRefersTo(parts.numerator, name) || ratioPartRefersTo(parts.denominator, name))) {
            removeNutrientRow(m, r);
            m.LBMDEG = true;
            m.LMATDEG = true;
            continue;  // the row that moved up is examined too
        }
        ++r;
    }
}

// Asks the user which reference field an unknown row name stands for. Chosen renames the row and
// fills its cell, Skip leaves the cell blank or removes the row, and Cancel changes nothing here,
// as the caller restores the snapshot. currentRecord_ must already be that of the feedstuff being
// added.
int FeedstuffAddition::BMKONTROL(const QString& name, int column, int row) {
    ProblemModel& m = model_;
    const QStringList candidates = nutrientFields();
    for (;;) {
        const NameMatchAnswer answer = NameMatcher::current().match({owner_, QString(), name, candidates, {}});
        // The row stays and its name is remembered, so the same question does not come up again
        // for the next feedstuff of this addition.
        if (answer.result == NameMatchAnswer::Skip && skipLeavesBlank) {
            skipped_.append(name);
            return NameMatchAnswer::Skip;
        }
        if (answer.result == NameMatchAnswer::Skip) {
            removeNutrientRow(m, row);
            m.LBMDEG = true;
            m.LMATDEG = true;
            // The ratios go after the row itself, since they are found by the removed name.
            DELBMOGIRCHK(name);
            return NameMatchAnswer::Skip;
        }
        // Any other answer, or an index outside the offered list, counts as a cancel.
        if (answer.result != NameMatchAnswer::Chosen || answer.selected < 0 || answer.selected >= candidates.size())
            return NameMatchAnswer::Cancel;
        const QString field = candidates[answer.selected];
        if (m.ABMNAMES.contains(field)) {
            // Two rows of one name could no longer be told apart.
            UYARI(owner_, matchedNameTakenText(field));
            continue;
        }
        m.ABMNAMES[row] = field;
        m.ABMGIR[row].BMNAME = fittedToWidth(field, 25);
        if (const int code = SEEKBMKOD(field); code > 0) m.ABMGIR[row].BMKOD = code;
        // The ratios must follow the new name before they are computed at the end of the column.
        ABMOGIRCHK(name, field);
        m.AMATRIS[row][column] = reader_.matrixText(currentRecord_, field);
        m.LMATDEG = true;
        m.LBMDEG = true;
        return NameMatchAnswer::Chosen;
    }
}

// Gives a problem without rows its first two: weight, 1.0000 for each feedstuff, and dry matter,
// blank. Each row gets one cell per feedstuff already present, so the next appended cell falls
// into the new feedstuff's column.
void FeedstuffAddition::addReservedRows() {
    ProblemModel& m = model_;
    const qsizetype feedstuffs = m.AYMGIR.size();
    BMGIRROW weight = BMGIRROW::blank(1, WEIGHTROWNAME, QStringLiteral("Kg/Kg"));
    weight.BMFIX = reporttext::C(QStringLiteral("1.0000"), 11);
    m.AMATRIS.clear();
    appendNutrientRow(m, weight, QStringList(feedstuffs, reporttext::C(QStringLiteral("1.0000"), 11)));
    appendNutrientRow(m, BMGIRROW::blank(2, DRYMATTERROWNAME, DERIVEDPERCENTUNIT), QStringList(feedstuffs, B11()));
    m.LBMDEG = true;
}

// Resolves codes into record, name and code without touching the model. The result keeps names the
// problem already holds, while newNames, which must not be null, collects just the distinct new
// ones for the capacity check.
QList<FeedstuffAddition::Pick> FeedstuffAddition::picksOf(const QList<int>& chosen, QStringList* newNames) {
    const ProblemModel& m = model_;
    QList<Pick> picks;
    for (int code : chosen) {
        const int recNo = ORECNOSEEK(code);
        const QString name = modelNameOf(similar_ ? similar_->name : reader_.matrixText(recNo, QStringLiteral("YM_ADI")));
        // Record 0 means not found. A similar feedstuff brings its own name, so it is kept even
        // then.
        if ((recNo == 0 && !similar_) || name.isEmpty()) continue;
        // A similar feedstuff made from code 12 asks for code 112.
        picks.append({similar_ ? code + 100 : code, recNo, name});
        if (!m.AYMNAMES.contains(name) && !newNames->contains(name)) newNames->append(name);
    }
    return picks;
}

// Compares in the form modelNameOf() gives, the one in which added names are stored.
bool FeedstuffAddition::holdsName(const QString& referenceName) const {
    return model_.AYMNAMES.contains(modelNameOf(referenceName));
}

int FeedstuffAddition::newFeedstuffCount(const QList<int>& chosen) {
    QStringList newNames;
    picksOf(chosen, &newNames);
    // Counts names, not codes: two chosen codes with the same new name count once.
    return int(newNames.size());
}

// Returns false when the capacity check fails or the user cancels, and true otherwise, even if the
// chosen feedstuffs were all held already or found no free code.
bool FeedstuffAddition::AMAT_YMEKLE_KY(const QList<int>& chosen) {
    ProblemModel& m = model_;
    const qsizetype feedstuffsBefore = m.AYMGIR.size();
    const qsizetype matrixRowsBefore = m.AMATRIS.size();
    if (!definitionsRead_) GETBMKOD();
    // Must come before nutrientFields(), which filters this list.
    AREFFIELDS = reader_.matrixFieldNames();
    const QStringList fields = nutrientFields();
    skipped_.clear();
    heldNames.clear();

    // The records and names first, so that a problem that cannot take them all is left untouched.
    QStringList newNames;
    const QList<Pick> picks = picksOf(chosen, &newNames);
    if (!newNames.isEmpty() && !feedstuffCapacityCheck(m, int(newNames.size()), owner_)) return false;

    // Taken before the first change to the model, so a cancel also undoes the reserved rows and
    // the feedstuffs added earlier in this call.
    const ProblemModelSnapshot snapshot(model_);
    if (m.AMATRIS.isEmpty()) {
        if (m.ABMNAMES.isEmpty())
            addReservedRows();
        else
            for (qsizetype r = 0; r < m.ABMNAMES.size(); ++r) m.AMATRIS.append(QStringList(m.AYMGIR.size(), B11()));
    }

    // Codes tell feedstuffs apart (the windows find and delete rows by code): a reference code that an
    // older, different feedstuff of the problem has is replaced by a free one, not used by any feedstuff
    // of the problem nor by another chosen one; without a free code the feedstuff is not added.
    QSet<int> usedCodes;
    for (const YMGIRROW& row : m.AYMGIR) usedCodes.insert(row.YMKOD);
    for (const Pick& pick : picks) usedCodes.insert(pick.code);
    QStringList codeNotes;

    for (const Pick& pick : picks) {
        // This also catches a name added by an earlier pick of the same call.
        if (m.AYMNAMES.contains(pick.name)) {
            if (!heldNames.contains(pick.name)) heldNames.append(pick.name);
            continue;
        }
        int code = pick.code;
        // The clash is sought in the rows, because usedCodes already holds this pick's own code.
        // The iterator points into AYMGIR, so it is read only before the append below.
        const auto older = std::find_if(m.AYMGIR.cbegin(), m.AYMGIR.cend(), [&](const YMGIRROW& r) { return r.YMKOD == code; });
        if (older != m.AYMGIR.cend()) {
            // With code 105 taken by another feedstuff and 1 to 3 in use, the loop stops at 4.
            // That code is then marked as used, so the next clash gets 5 or higher.
            int free = 1;
            while (free <= kLastOwnCode && usedCodes.contains(free)) ++free;
            if (free > kLastOwnCode) {
                codeNotes.append(noFreeCodeText(code, older->YMNAME.trimmed(), pick.name));
                continue;
            }
            codeNotes.append(codeTakenText(code, older->YMNAME.trimmed(), pick.name, free));
            code = free;
            usedCodes.insert(free);
        }
        // BMKONTROL() reads the cell of a newly matched row from this record.
        currentRecord_ = pick.recNo;
        YMGIRROW row = YMGIRROW::blank(code, pick.name);
        if (similar_) {
            row.YMPRICE = similar_->price.trimmed().rightJustified(11, QLatin1Char(' '));
            // A blank limit leaves the one that YMGIRROW::blank() set.
            if (!similar_->upperLimit.trimmed().isEmpty()) row.YMULIMIT = similar_->upperLimit;
        } else {
            row.YMPRICE = reader_.matrixText(pick.recNo, QStringLiteral("FIATI"));
        }
        // Row and name are appended together, and the new column is the last index of both.
        m.AYMGIR.append(row);
        m.AYMNAMES.append(pick.name);
        const int column = int(m.AYMGIR.size()) - 1;

        // A row is done once it has the new cell; a skip removes rows, so the walk starts over and
        // passes the rows that are done.
        for (int r = 0; r < m.AMATRIS.size();) {
            if (m.AMATRIS[r].size() > column) {
                ++r;
                continue;
            }
            while (m.AMATRIS[r].size() <= column) m.AMATRIS[r].append(B11());
            // A copy, since BMKONTROL() may rename or remove the row and still needs the old name
            // afterwards.
            const QString name = m.ABMNAMES.value(r);
            const QString sourceCell = similar_ ? m.AMATRIS[r].value(similar_->sourceColumn) : QString();
            if (similar_ && name == WEIGHTROWNAME) {
                m.AMATRIS[r][column] = sourceCell;
            } else if (fields.contains(name)) {
                const QString stored = reader_.matrixText(pick.recNo, name);
                m.AMATRIS[r][column] = similar_ ? INCREMENT(stored) : stored;
            } else if (isRatioRowName(name)) {
                // computed below, once every member row has its cell
            } else if (isGroupRowName(name) && similar_ && numberTextValue(sourceCell) != 0.0) {
                // The similar feedstuff belongs to the same groups as its source: a nonzero source
                // cell gives 1, anything else falls through to the zero cell.
                m.AMATRIS[r][column] = QStringLiteral("     1.0000");
            } else if (isGroupRowName(name) || isCombinationRowName(name)) {
                m.AMATRIS[r][column] = kZeroCell;
            } else if (skipped_.contains(name)) {
                // skipped earlier in this addition: the cell stays blank
            } else {
                const int result = BMKONTROL(name, column, r);
                if (result == NameMatchAnswer::Cancel) {
                    snapshot.restore();
                    return false;
                }
                if (result == NameMatchAnswer::Skip && !skipLeavesBlank) {
                    // Staying at r would not do, as ratio rows above may have gone too: with row 5
                    // and a ratio in row 2 removed, the former row 6 is now row 4.
                    r = 0;
                    continue;
                }
            }
            ++r;
        }
        // Runs after the walk because a ratio's members may stand below it or get their final name
        // on the way. Only the new column is computed.
        for (int r = 0; r < m.AMATRIS.size(); ++r)
            if (isRatioRowName(m.ABMNAMES.value(r))) m.AMATRIS[r][column] = AKTORANHES(m.ABMNAMES[r], column);
    }
    // Feedstuffs the problem held already are passed over: an addition of only those changed nothing.
    if (m.AYMGIR.size() != feedstuffsBefore || m.AMATRIS.size() != matrixRowsBefore) {
        m.LYMDEG = true;
        m.LMATDEG = true;
    }
    // The notes wait until the addition is complete, so a cancelled one does not report codes that
    // were never given.
    for (const QString& note : codeNotes)
        platform::MessageService::current().show({owner_, QStringLiteral("Uyarı..."), note, platform::mb::Ok | platform::mb::IconExclamation});
    return true;
}
