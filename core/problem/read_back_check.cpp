/*
 * Loads a freshly written table into a second model through the ordinary reader and compares that
 * model with the one that was to be stored, stopping at the first difference. Feedstuffs come
 * first, then nutrients, matrix rows and report parameters. Each list's size is settled before its
 * elements are indexed, or the lookup tolerates a missing element. Where the writer stores
 * something other than the model's plain value, the expected value is worked out here by the same
 * rule, so a change to those rules in the writer has to be repeated here.
 */
#include "core/problem/read_back_check.h"

#include <QStringList>

#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"

namespace {

// Nobody is asked during the check: a name to be matched means the file does not read as written.
class NoQuestions : public NameMatcher {
public:
    NameMatchAnswer match(const NameMatchRequest&) override { return {}; }
};

// Trims both ends, so an all-blank field equals an empty or null text.
bool same(const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); }

QString ordinal(qsizetype i) { return QString::number(i + 1) + QStringLiteral(". "); }

// The report parameters as the writer stores them: completed to 8 entries, the current cost as the
// saved one (parameter 8) when the matrix and parameters were written and there is a cost.
QStringList writtenParameters(const ProblemModel& m) {
    QStringList parameters = m.APARMS;
    const QStringList defaults = defaultParameters();
    // Fills only the missing positions: a list of 5 entries takes defaults 5, 6 and 7 and keeps
    // its own first five.
    for (qsizetype i = parameters.size(); i < defaults.size(); ++i) parameters.append(defaults[i]);
    if ((m.LMATDEG || m.LPARMCHANGED) && m.NCOST != 0.0 && parameters.size() > 7)
        parameters[7] = platform::formatFixed(m.NCOST, 11, 3);
    return parameters;
}

}  // namespace

QString readBackDifference(platform::DbfTable& written, const ProblemModel& given, APRODIZOLUSTUR::Source source) {
    ProblemModel read;
    read.ABMDESC = given.ABMDESC;
    NoQuestions noQuestions;
    // The constructor does the whole read, so RESULT can be tested on the next line.
    const APRODIZOLUSTUR reader(read, written, nullptr, &noQuestions, {}, source, APRODIZOLUSTUR::Boxes::Quiet);
    if (reader.RESULT != 1) return QStringLiteral("dosya okunamıyor");

    const bool hasYmCode = written.fieldPos(pkd::YMKOD) > 0;
    const bool hasStock = written.fieldPos(pkd::YMSTOKVY) > 0;
    const bool hasYmSaved = written.fieldPos(pkd::YMKCOZUM) > 0;
    const bool hasBmCode = written.fieldPos(pkd::BMKOD) > 0;
    const bool hasBmSaved = written.fieldPos(pkd::BMKCOZUM) > 0;
    // The saved solution the writer stores: the current one after a solve, else the saved one kept.
    const bool currentSaved = given.NSOLVES != 0;

    // Equal sizes here make read.AYMGIR[i] below valid for every i; names are compared exactly,
    // without trimming.
    if (read.AYMGIR.size() != given.AYMGIR.size() || read.AYMNAMES != given.AYMNAMES)
        return QStringLiteral("yem maddeleri");
    for (qsizetype i = 0; i < given.AYMGIR.size(); ++i) {
        const YMGIRROW& g = given.AYMGIR[i];
        const YMGIRROW& r = read.AYMGIR[i];
        const bool ymWritten = given.LYMDEG || given.LYMSTOKDEG;
        // With NSOLVES 2 and LYMDEG set the file should hold YMACOZUM; with only LBMDEG set the
        // feedstuff fields were not rewritten, so YMKCOZUM is expected. The flags must therefore
        // be those from before the write, as the writer clears them.
        const QString saved = !hasYmSaved ? QString() : ymWritten && currentSaved ? g.YMACOZUM : g.YMKCOZUM;
        // A missing stock field or a too short stock list counts as true, the value the writer
        // stores for a row without an entry.
        const bool stock = !hasStock || i >= given.AYMSTOK.size() || given.AYMSTOK[i];
        if (!same(r.YMPRICE, g.YMPRICE) || !same(r.YMFIX, g.YMFIX) || !same(r.YMLLIMIT, g.YMLLIMIT) ||
            !same(r.YMULIMIT, g.YMULIMIT) || !same(r.YMKCOZUM, saved) || (hasYmCode && g.YMKOD > 0 && r.YMKOD != g.YMKOD) ||
            read.AYMSTOK.value(i, true) != stock)
            return ordinal(i) + QStringLiteral("yem maddesi (") + given.AYMNAMES.value(i) + QLatin1Char(')');
    }

    if (read.ABMGIR.size() != given.ABMGIR.size() || read.ABMNAMES != given.ABMNAMES)
        return QStringLiteral("besin maddeleri");
    for (qsizetype i = 0; i < given.ABMGIR.size(); ++i) {
        const BMGIRROW& g = given.ABMGIR[i];
        const BMGIRROW& r = read.ABMGIR[i];
        const QString saved = !hasBmSaved ? QString() : given.LBMDEG && currentSaved ? g.BMACOZUM : g.BMKCOZUM;
        if (!same(read.ABMUNITS.value(i), given.ABMUNITS.value(i)) || !same(r.BMFIX, g.BMFIX) ||
            !same(r.BMLLIMIT, g.BMLLIMIT) || !same(r.BMULIMIT, g.BMULIMIT) || !same(r.BMKCOZUM, saved) ||
            (hasBmCode && g.BMKOD > 0 && r.BMKOD != g.BMKOD))
            return ordinal(i) + QStringLiteral("besin maddesi (") + given.ABMNAMES.value(i) + QLatin1Char(')');
    }

    for (qsizetype i = 0; i < given.AMATRIS.size(); ++i) {
        const QStringList& g = given.AMATRIS[i];
        // A row missing from the file comes back as an empty list, so it fails the size comparison
        // instead of indexing out of range.
        const QStringList r = read.AMATRIS.value(i);
        bool equal = r.size() == g.size();
        for (qsizetype j = 0; equal && j < g.size(); ++j) equal = same(r[j], g[j]);
        if (!equal) return QStringLiteral("matris, ") + ordinal(i) + QStringLiteral("satır (") + given.ABMNAMES.value(i) + QLatin1Char(')');
    }
    // Catches surplus rows in the file, which the loop over the given rows does not visit.
    if (read.AMATRIS.size() != given.AMATRIS.size()) return QStringLiteral("matris");

    const QStringList parameters = writtenParameters(given);
    bool equal = read.APARMS.size() == parameters.size();
    // Unequal sizes leave equal false, so the loop never indexes past the shorter list.
    for (qsizetype i = 0; equal && i < parameters.size(); ++i) equal = same(read.APARMS[i], parameters[i]);
    if (!equal) return QStringLiteral("rapor parametreleri");
    return {};
}
