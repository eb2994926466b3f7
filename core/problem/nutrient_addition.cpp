#include "core/problem/nutrient_addition.h"

#include <QtGlobal>

#include "core/problem/model_services.h"
#include "core/problem/name_matcher.h"
#include "core/problem/problem_model.h"
#include "core/text/field_text.h"
#include "core/text/messages.h"
#include "core/text/report_layout.h"

namespace {

// The feedstuff rows stand in matrix column order: their names are the name list.
bool feedstuffsInColumnOrder(const ProblemModel& m) {
    if (m.AYMGIR.size() != m.AYMNAMES.size()) return false;
    for (qsizetype i = 0; i < m.AYMGIR.size(); ++i)
        if (m.AYMGIR[i].YMNAME.trimmed() != m.AYMNAMES[i]) return false;
    return true;
}

}  // namespace

const QString NutrientAddition::MATCHCAPTION = QStringLiteral("Yem Maddesi Eşleştir");

NutrientAddition::NutrientAddition(ProblemModel& model, ReferenceTableReader& reader, QWidget* owner)
    : model_(model), reader_(reader), owner_(owner) {}

void NutrientAddition::readDefinitions() {
    ADEFKOD.clear();
    ADEFABRRE.clear();
    ADEFUNIT.clear();
    for (const NutrientDefinition& d : reader_.nutrientDefinitions()) {
        if (d.ABRRE.isEmpty()) continue;
        ADEFKOD.append(d.KOD);
        ADEFABRRE.append(d.ABRRE);
        ADEFUNIT.append(d.UNIT);
    }
}

void NutrientAddition::GETKODNOOFYM() {
    AREFKOD.clear();
    AREFYMADI.clear();
    for (int recNo : reader_.matrixRecords()) {
        const QString name = reader_.matrixText(recNo, QStringLiteral("YM_ADI")).trimmed();
        if (name.isEmpty()) continue;
        AREFKOD.append(reader_.matrixCode(recNo));
        AREFYMADI.append(name);
    }
}

int NutrientAddition::ORECNOSEEK(int code) { return referenceRecordOfCode(reader_, code); }

bool NutrientAddition::holdsRow(const QString& abbreviation) const { return model_.ABMNAMES.contains(abbreviation); }

int NutrientAddition::YMKONTROL(const QString& field, int row, int column) {
    ProblemModel& m = model_;
    for (;;) {
        const NameMatchAnswer answer =
            NameMatcher::current().match({owner_, matchCaption, m.AYMNAMES.value(column), AREFYMADI, AREFKOD});
        if (answer.result == NameMatchAnswer::Skip && skipLeavesBlank) {
            skipped_.append(m.AYMNAMES.value(column));
            return NameMatchAnswer::Skip;
        }
        if (answer.result == NameMatchAnswer::Skip) {
            removeFeedstuff(m, column);
            m.LYMDEG = true;
            m.LYMSTOKDEG = true;
            m.LMATDEG = true;
            return NameMatchAnswer::Skip;
        }
        if (answer.result != NameMatchAnswer::Chosen || answer.selected < 0 || answer.selected >= AREFYMADI.size())
            return NameMatchAnswer::Cancel;
        const QString name = modelNameOf(AREFYMADI[answer.selected]);
        if (m.AYMNAMES.contains(name)) {
            UYARI(owner_, matchedNameTakenText(name));
            continue;
        }
        const int code = AREFKOD[answer.selected];
        m.AYMNAMES[column] = name;
        m.AYMGIR[column].YMNAME = fittedToWidth(name, 25);
        m.AYMGIR[column].YMKOD = code;
        m.LYMDEG = true;
        const int recNo = ORECNOSEEK(code);
        m.AMATRIS[row][column] = recNo ? reader_.matrixText(recNo, field) : B11();
        m.LMATDEG = true;
        return NameMatchAnswer::Chosen;
    }
}

bool NutrientAddition::fillRow(int row, const QString& field) {
    ProblemModel& m = model_;
    // A nutrient the reference matrix has no column for keeps its blank cells; no feedstuff is matched
    // for it.
    if (!reader_.matrixFieldNames().contains(field)) return true;
    for (int i = 0; i < m.AYMNAMES.size();) {
        int k = -1;
        for (qsizetype j = 0; j < AREFYMADI.size() && k < 0; ++j)
            if (modelNameOf(AREFYMADI[j]) == m.AYMNAMES[i]) k = int(j);
        const int code = m.AYMGIR.value(i).YMKOD;
        if (k < 0 && code <= 100) {
            if (skipLeavesBlank && skipped_.contains(m.AYMNAMES[i])) {
                ++i;  // skipped earlier in this addition: the cell stays blank
                continue;
            }
            const int result = YMKONTROL(field, row, i);
            if (result == NameMatchAnswer::Cancel) return false;
            if (result == NameMatchAnswer::Chosen || skipLeavesBlank) ++i;
            continue;  // a skipped feedstuff's place is taken by the next one
        }
        const int recNo = ORECNOSEEK(k >= 0 ? AREFKOD[k] : code - 100);
        m.AMATRIS[row][i] = recNo ? reader_.matrixText(recNo, field) : B11();
        ++i;
    }
    return true;
}

bool NutrientAddition::BESINMADDESIEKLE(const QList<int>& chosen) {
    ProblemModel& m = model_;
    const qsizetype nutrientRowsBefore = m.ABMNAMES.size();
    const qsizetype matrixRowsBefore = m.AMATRIS.size();
    Q_ASSERT_X(feedstuffsInColumnOrder(model_), "BESINMADDESIEKLE", "the feedstuff rows are not in matrix column order");
    const ProblemModelSnapshot snapshot(model_);
    GETKODNOOFYM();
    skipped_.clear();
    heldNames.clear();
    const QStringList had = m.ABMNAMES;
    QList<int> positions = chosen;

    if (m.AMATRIS.isEmpty()) {
        const qsizetype feedstuffs = m.AYMNAMES.size();
        if (!m.ABMNAMES.isEmpty()) {
            for (qsizetype r = 0; r < m.ABMNAMES.size(); ++r) m.AMATRIS.append(QStringList(feedstuffs, B11()));
        } else {
            const QString one = reporttext::C(QStringLiteral("1.0000"), 11);
            BMGIRROW weight = BMGIRROW::blank(1, WEIGHTROWNAME, QStringLiteral("Kg/Kg"));
            weight.BMFIX = one;
            m.ABMGIR.clear();
            m.ABMUNITS.clear();
            appendNutrientRow(m, weight, QStringList(feedstuffs, one));
            if (feedstuffs > 0) {
                appendNutrientRow(m, BMGIRROW::blank(2, DRYMATTERROWNAME, DERIVEDPERCENTUNIT), QStringList(feedstuffs, B11()));
                if (!fillRow(1, DRYMATTERROWNAME)) {
                    snapshot.restore();
                    return false;
                }
            } else if (const qsizetype km = ADEFABRRE.indexOf(DRYMATTERROWNAME); km >= 0 && !positions.contains(int(km) + 1)) {
                positions.prepend(int(km) + 1);
            }
        }
    }

    for (int p : positions) {
        if (p < 1 || p > ADEFABRRE.size()) continue;
        const QString name = ADEFABRRE[p - 1];
        if (m.ABMNAMES.contains(name)) {
            if (had.contains(name) && !heldNames.contains(name)) heldNames.append(name);
            continue;
        }
        appendNutrientRow(m, BMGIRROW::blank(ADEFKOD[p - 1], name, ADEFUNIT[p - 1]), QStringList(m.AYMNAMES.size(), B11()));
        if (!fillRow(int(m.AMATRIS.size()) - 1, name)) {
            snapshot.restore();
            return false;
        }
    }
    // Nutrients the problem held already are passed over: an addition of only those changed nothing.
    if (m.ABMNAMES.size() != nutrientRowsBefore || m.AMATRIS.size() != matrixRowsBefore) {
        m.LMATDEG = true;
        m.LBMDEG = true;
    }
    return true;
}
