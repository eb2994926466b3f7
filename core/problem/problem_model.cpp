#include "core/problem/problem_model.h"

#include <array>
#include <vector>

#include "core/text/field_text.h"
#include "core/text/number_text.h"
#include "platform/locale_text.h"

#include "platform/message_service.h"

#include <algorithm>

// --- YMGIRROW -------------------------------------------------------------------------------------

YMGIRROW YMGIRROW::blank(int code, const QString& name)
{
    const QString b = B11();
    return stored(code, paddedToWidth(name, 25), b, b, b, b, b);
}

YMGIRROW YMGIRROW::stored(int code, QString name, QString price, QString fix, QString lower, QString upper,
                          QString saved)
{
    const QString b = B11();
    YMGIRROW row;
    row.YMKOD = code;
    row.YMNAME = std::move(name);
    row.YMPRICE = std::move(price);
    row.YMFIX = std::move(fix);
    row.YMLLIMIT = std::move(lower);
    row.YMULIMIT = std::move(upper);
    row.YMACOZUM = b;
    row.YMAZFIAT = b;
    row.YMOCOZUM = b;
    row.YMCFARKI = b;
    row.YMKCOZUM = std::move(saved);
    row.YMKCFARKI = b;
    return row;
}

QString YMGIRROW::elementName(int element)
{
    static const char* const names[ELEMENTS] = {"YMKOD",    "YMNAME",   "YMPRICE",  "YMFIX",
                                                "YMLLIMIT", "YMULIMIT", "YMACOZUM", "YMAZFIAT",
                                                "YMOCOZUM", "YMCFARKI", "YMKCOZUM", "YMKCFARKI"};
    return element >= 1 && element <= ELEMENTS ? QString::fromLatin1(names[element - 1]) : QString();
}

QString YMGIRROW::text(int element) const
{
    switch (element) {
    case 1: return QString::number(YMKOD);
    case 2: return YMNAME;
    case 3: return YMPRICE;
    case 4: return YMFIX;
    case 5: return YMLLIMIT;
    case 6: return YMULIMIT;
    case 7: return YMACOZUM;
    case 8: return YMAZFIAT;
    case 9: return YMOCOZUM;
    case 10: return YMCFARKI;
    case 11: return YMKCOZUM;
    case 12: return YMKCFARKI;
    default: return QString();
    }
}

void YMGIRROW::setText(int element, const QString& value)
{
    switch (element) {
    case 1: YMKOD = value.trimmed().toInt(); break;
    case 2: YMNAME = value; break;
    case 3: YMPRICE = value; break;
    case 4: YMFIX = value; break;
    case 5: YMLLIMIT = value; break;
    case 6: YMULIMIT = value; break;
    case 7: YMACOZUM = value; break;
    case 8: YMAZFIAT = value; break;
    case 9: YMOCOZUM = value; break;
    case 10: YMCFARKI = value; break;
    case 11: YMKCOZUM = value; break;
    case 12: YMKCFARKI = value; break;
    default: break;
    }
}

// --- BMGIRROW -------------------------------------------------------------------------------------

BMGIRROW BMGIRROW::blank(int code, const QString& name, const QString& unit)
{
    const QString b = B11();
    return stored(code, paddedToWidth(name, 25), paddedToWidth(unit, 11), b, b, b, b);
}

BMGIRROW BMGIRROW::stored(int code, QString name, QString unit, QString fix, QString lower, QString upper,
                          QString saved)
{
    const QString b = B11();
    BMGIRROW row;
    row.BMKOD = code;
    row.BMNAME = std::move(name);
    row.BMUNIT = std::move(unit);
    row.BMFIX = std::move(fix);
    row.BMLLIMIT = std::move(lower);
    row.BMULIMIT = std::move(upper);
    row.BMACOZUM = b;
    row.BMSPRICE = b;
    row.BMKMYYUZ = b;
    row.BMOCOZUM = b;
    row.BMCFARKI = b;
    row.BMKCOZUM = std::move(saved);
    row.BMKCFARKI = b;
    return row;
}

QString BMGIRROW::elementName(int element)
{
    static const char* const names[ELEMENTS] = {"BMKOD",    "BMNAME",   "BMUNIT",   "BMFIX",    "BMLLIMIT",
                                                "BMULIMIT", "BMACOZUM", "BMSPRICE", "BMKMYYUZ", "BMOCOZUM",
                                                "BMCFARKI", "BMKCOZUM", "BMKCFARKI"};
    return element >= 1 && element <= ELEMENTS ? QString::fromLatin1(names[element - 1]) : QString();
}

QString BMGIRROW::text(int element) const
{
    switch (element) {
    case 1: return QString::number(BMKOD);
    case 2: return BMNAME;
    case 3: return BMUNIT;
    case 4: return BMFIX;
    case 5: return BMLLIMIT;
    case 6: return BMULIMIT;
    case 7: return BMACOZUM;
    case 8: return BMSPRICE;
    case 9: return BMKMYYUZ;
    case 10: return BMOCOZUM;
    case 11: return BMCFARKI;
    case 12: return BMKCOZUM;
    case 13: return BMKCFARKI;
    default: return QString();
    }
}

void BMGIRROW::setText(int element, const QString& value)
{
    switch (element) {
    case 1: BMKOD = value.trimmed().toInt(); break;
    case 2: BMNAME = value; break;
    case 3: BMUNIT = value; break;
    case 4: BMFIX = value; break;
    case 5: BMLLIMIT = value; break;
    case 6: BMULIMIT = value; break;
    case 7: BMACOZUM = value; break;
    case 8: BMSPRICE = value; break;
    case 9: BMKMYYUZ = value; break;
    case 10: BMOCOZUM = value; break;
    case 11: BMCFARKI = value; break;
    case 12: BMKCOZUM = value; break;
    case 13: BMKCFARKI = value; break;
    default: break;
    }
}

// --- Emptying a model ------------------------------------------------------------------------------

void resetProblemModel(ProblemModel& m)
{
    // The lists the read of a problem fills keep their room (emptied, as the close of a problem empties
    // them): the next problem's rows go into it without blocks of that size made, and the small blocks
    // freed with the last problem are not merged by the heap to make them. (The stock flags start
    // without room: an empty list of plain values with room and one without would be compared through
    // memcmp with a null pointer.)
    ProblemModel fresh;
    const auto keepRoom = [](auto& from, auto& into) {
        from.clear();
        into.swap(from);
    };
    keepRoom(m.AYMGIR, fresh.AYMGIR);
    keepRoom(m.AYMNAMES, fresh.AYMNAMES);
    keepRoom(m.ABMGIR, fresh.ABMGIR);
    keepRoom(m.ABMNAMES, fresh.ABMNAMES);
    keepRoom(m.ABMUNITS, fresh.ABMUNITS);
    keepRoom(m.AMATRIS, fresh.AMATRIS);
    m.matrixValues.clear();
    fresh.matrixValues = std::move(m.matrixValues);
    m = std::move(fresh);
}

// --- Row names --------------------------------------------------------------------------------------

bool isReservedRowName(const QString& name)
{
    const QString n = name.trimmed();
    return n == WEIGHTROWNAME || n == DRYMATTERROWNAME;
}

bool isRatioRowName(const QString& name)
{
    return name.contains(QLatin1Char('/'));
}

bool isGroupRowName(const QString& name)
{
    return QStringView(name).trimmed().endsWith(GROUPSUFFIX);
}

bool isCombinationRowName(const QString& name)
{
    return QStringView(name).trimmed().endsWith(COMBINATIONSUFFIX);
}

bool isDerivedRowName(const QString& name)
{
    return isRatioRowName(name) || isGroupRowName(name) || isCombinationRowName(name);
}

bool ratioPartRefersTo(const QString& part, const QString& nutrientName)
{
    const QString name = nutrientName.trimmed();
    return !name.isEmpty() && (part == name || part == name.left(12));
}

QString ratioRowName(const QString& numerator, const QString& denominator)
{
    const QString whole = numerator + QLatin1Char('/') + denominator;
    if (whole.size() <= 25)
        return whole;
    return numerator.left(12) + QLatin1Char('/') + denominator.left(12);
}

QString ratioCellText(const QString& numeratorCell, const QString& denominatorCell)
{
    const double a = numberTextValue(numeratorCell);
    const double b = numberTextValue(denominatorCell);
    return platform::formatFixed(a > 0.0 && b > 0.0 ? MROUND(a / b, 4) : 0.0, 11, 4);
}

// --- Services -------------------------------------------------------------------------------------

int feedstuffIndex(const ProblemModel& m, const QString& name)
{
    const QString wanted = name.trimmed();
    const auto& rows = m.AYMGIR;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].YMNAME.trimmed() == wanted)
            return i;
    return -1;
}

int nutrientIndex(const ProblemModel& m, const QString& name)
{
    const QString wanted = name.trimmed();
    const auto& rows = m.ABMGIR;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].BMNAME.trimmed() == wanted)
            return i;
    return -1;
}

int ratioPartIndex(const ProblemModel& m, const QString& part)
{
    const QStringList& names = m.ABMNAMES;
    for (int i = 0; i < names.size(); ++i)
        if (!isRatioRowName(names[i]) && names[i].trimmed() == part)
            return i;
    for (int i = 0; i < names.size(); ++i)
        if (!isRatioRowName(names[i]) && ratioPartRefersTo(part, names[i]))
            return i;
    return -1;
}

int nextDerivedCode(ProblemModel& m)
{
    if (m.NEKBMKOD == 0)
        m.NEKBMKOD = 100;
    if (m.NEKBMKOD < 999) {
        m.NEKBMKOD += 1;
        return m.NEKBMKOD;
    }
    // The counter has reached the top of the 3-digit field: reuse the lowest free derived code.
    for (int code = 101; code <= 999; ++code) {
        const bool used = std::any_of(m.ABMGIR.cbegin(), m.ABMGIR.cend(),
                                      [code](const BMGIRROW& row) { return row.BMKOD == code; });
        if (!used)
            return code;
    }
    return 0;
}

bool hasEnoughDataToSolve(const ProblemModel& m)
{
    return m.AMATRIS.size() >= 2 && m.AMATRIS.first().size() >= 2;
}

void refreshModelState(ProblemModel& m, bool fileOpen)
{
    if (fileOpen)
        m.LDATAOK = hasEnoughDataToSolve(m);
    else
        resetOnClose(m);
}

void resetOnClose(ProblemModel& m)
{
    m.LYMDEG = false;
    m.LBMDEG = false;
    m.LMATDEG = false;
    m.LPARMCHANGED = false;
    m.LYMSTOKDEG = false;
    m.LYMSOLPENDING = false;
    m.LBMSOLPENDING = false;
    m.LYMSAVEDSOL = false;
    m.LBMSAVEDSOL = false;
    m.LDATAOK = false;
    m.APARMS.clear();
    m.AYMGIR.clear();
    m.ABMGIR.clear();
    m.AMATRIS.clear();
    m.AYMNAMES.clear();
    m.ABMNAMES.clear();
    m.ABMUNITS.clear();
    m.AYMSTOK.clear();
    m.COPTIMUM.clear();
    m.NCOST = 0.0;
    m.NPREVCOST = 0.0;
    m.NSAVEDCOST = 0.0;
    m.NSOLVES = 0;
    m.solvedDataKey.clear();
    m.heldFormula = {};
}

QByteArray solveDataKey(const ProblemModel& m)
{
    // The key is the data themselves in binary, not a hash of them (exact, and cheaper than any digest
    // of a few kilobytes): a number as the 8 bytes of its value (a blank limit, which is no limit, as a
    // byte of its own), a text as its length and UTF-16 units, a code as its int. It is compared within
    // one run and never stored, so only what tells the data apart matters, not the form.
    thread_local std::vector<char> data;  // its room stays for the next key
    data.clear();
    const auto bytes = [](const void* from, std::size_t size) {
        const char* begin = static_cast<const char*>(from);
        data.insert(data.end(), begin, begin + size);
    };
    const auto tag = [](char c) { data.push_back(c); };
    const auto value = [&](double v) {
        v += 0.0;  // -0 is the value 0
        bytes(&v, sizeof v);
    };
    const auto code = [&](int c) { bytes(&c, sizeof c); };
    const auto text = [&](const QString& t) {
        const QStringView trimmed = QStringView(t).trimmed();
        code(static_cast<int>(trimmed.size()));
        bytes(trimmed.utf16(), std::size_t(trimmed.size()) * sizeof(char16_t));
    };
    const auto limit = [&](const QString& t) {
        if (isBlankText(t)) {
            tag('B');
        } else {
            tag('N');
            value(numberTextValue(t));
        }
    };
    // A nutrient row constrains a solve only with a limit (the reserved rows always): the rows without
    // one, and their matrix cells, are no part of the data.
    std::vector<int> rows;
    for (int i = 0; i < m.ABMGIR.size(); ++i) {
        const BMGIRROW& row = m.ABMGIR[i];
        if (isReservedRowName(row.BMNAME) || !isBlankText(row.BMFIX) || !isBlankText(row.BMLLIMIT) || !isBlankText(row.BMULIMIT))
            rows.push_back(i);
    }
    const qsizetype columns = m.AYMNAMES.size();
    data.reserve(std::size_t(64 + columns * 64 + qsizetype(rows.size()) * (columns * qsizetype(sizeof(double)) + 64)));
    code(static_cast<int>(columns));
    for (int j = 0; j < columns; ++j) {
        // The feedstuff table may stand in another order than the matrix (the feedstuff window sorts
        // it by the solution): its row is found by name.
        const QString& name = m.AYMNAMES[j];
        const auto named = [&](int k) { return QStringView(m.AYMGIR[k].YMNAME).trimmed() == name; };
        int r = j < m.AYMGIR.size() && named(j) ? j : -1;
        for (int k = 0; r < 0 && k < m.AYMGIR.size(); ++k)
            if (named(k))
                r = k;
        text(name);
        if (r >= 0) {
            const YMGIRROW& row = m.AYMGIR[r];
            tag('F');
            code(row.YMKOD);
            for (const QString* cell : {&row.YMPRICE, &row.YMFIX, &row.YMLLIMIT, &row.YMULIMIT})
                limit(*cell);
        } else {
            tag('-');
        }
        tag(m.AYMSTOK.value(j, true) ? 'T' : 'F');
    }
    // The matrix cells of the constraining rows, by value (a blank cell, or one the row lacks, is 0), as
    // the solve reads them: from the model's kept cell values.
    static const QStringList kNoCells;
    for (const int i : rows) {
        const QStringList& cells = i < m.AMATRIS.size() ? m.AMATRIS[i] : kNoCells;
        const std::vector<double>& values = m.matrixValues.rowValues(i, cells);
        const qsizetype known = std::min<qsizetype>(columns, qsizetype(values.size()));
        for (qsizetype j = 0; j < known; ++j)
            value(values[std::size_t(j)]);
        for (qsizetype j = known; j < columns; ++j)
            value(0.0);
    }
    for (const int i : rows) {
        const BMGIRROW& row = m.ABMGIR[i];
        code(row.BMKOD);
        text(row.BMNAME);
        text(row.BMUNIT);
        for (const QString* cell : {&row.BMFIX, &row.BMLLIMIT, &row.BMULIMIT})
            limit(*cell);
    }
    return QByteArray(data.data(), qsizetype(data.size()));
}

bool sameCellEntry(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QStringView x = QStringView(a).trimmed();
    const QStringView y = QStringView(b).trimmed();
    if (x == y)
        return true;
    if (x.isEmpty() || y.isEmpty() || !isPlainNumberText(a) || !isPlainNumberText(b))
        return false;
    return numberTextValue(a) == numberTextValue(b);
}

namespace {

template <typename Row>
bool sameRow(const Row& a, const Row& b)
{
    for (int e = 1; e <= Row::ELEMENTS; ++e)
        if (!sameCellEntry(a.text(e), b.text(e)))
            return false;
    return true;
}

template <typename Row>
bool sameRows(const QList<Row>& a, const QList<Row>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), sameRow<Row>);
}

}  // namespace

bool sameTableRows(const QList<YMGIRROW>& a, const QList<YMGIRROW>& b) { return sameRows(a, b); }

bool sameTableRows(const QList<BMGIRROW>& a, const QList<BMGIRROW>& b) { return sameRows(a, b); }

bool sameTableCells(const QStringList& a, const QStringList& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), sameCellEntry);
}

bool sameTableRows(const QList<QStringList>& a, const QList<QStringList>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), sameTableCells);
}

const QString& savedSolutionCell(const ProblemModel& m, const YMGIRROW& row)
{
    return m.NSOLVES == 0 ? row.YMKCOZUM : row.YMACOZUM;
}

const QString& savedSolutionCell(const ProblemModel& m, const BMGIRROW& row)
{
    return m.NSOLVES == 0 ? row.BMKCOZUM : row.BMACOZUM;
}

QString savedCostParameter(const ProblemModel& m, const QString& held)
{
    return m.NCOST != 0.0 ? platform::formatFixed(m.NCOST, 11, 3) : held;
}

SolutionOnSave solutionOnSave(const ProblemModel& m)
{
    SolutionOnSave on;
    on.feedstuffs.reserve(m.AYMGIR.size());
    for (const YMGIRROW& row : m.AYMGIR)
        on.feedstuffs.append(savedSolutionCell(m, row));
    on.nutrients.reserve(m.ABMGIR.size());
    for (const BMGIRROW& row : m.ABMGIR)
        on.nutrients.append(savedSolutionCell(m, row));
    // A parameter list the writer completes gets a blank parameter 8.
    on.cost = savedCostParameter(m, m.APARMS.size() > 7 ? m.APARMS[7] : B11());
    return on;
}

bool sameSolutionOnSave(const SolutionOnSave& a, const SolutionOnSave& b)
{
    return sameTableCells(a.feedstuffs, b.feedstuffs) && sameTableCells(a.nutrients, b.nutrients) &&
           sameCellEntry(a.cost, b.cost);
}

void markSolutionChanges(ProblemModel& m, const SolutionOnSave& before, const SolutionOnSave& after)
{
    if (!sameTableCells(before.feedstuffs, after.feedstuffs))
        m.LYMDEG = true;
    if (!sameTableCells(before.nutrients, after.nutrients))
        m.LBMDEG = true;
    if (!sameCellEntry(before.cost, after.cost))
        m.LPARMCHANGED = true;
}

bool solutionCurrent(const ProblemModel& m)
{
    // A solve state set without its digest (not by a solve taken into this model) is taken as it is.
    return m.NSOLVES > 0 && (m.solvedDataKey.isEmpty() || m.solvedDataKey == solveDataKey(m));
}

void STOKARRAY(ProblemModel& m)
{
    if (m.AYMSTOK.isEmpty())
        m.AYMSTOK = QList<bool>(m.AYMGIR.size(), true);
}

void KAYITLICOZUM(ProblemModel& m)
{
    if (std::any_of(m.AYMGIR.cbegin(), m.AYMGIR.cend(), [](const YMGIRROW& r) { return !isBlankText(r.YMKCOZUM); }))
        m.LYMSAVEDSOL = true;
    if (std::any_of(m.ABMGIR.cbegin(), m.ABMGIR.cend(), [](const BMGIRROW& r) { return !isBlankText(r.BMKCOZUM); }))
        m.LBMSAVEDSOL = true;
}

QStringList defaultParameters()
{
    return {QStringLiteral("K"), QStringLiteral("1000.00"), QStringLiteral("Krş"), QStringLiteral("Kg"),
            blankText(40),       blankText(40),             blankText(40),         B11()};
}

QString feedstuffCapacityMessage()
{
    return QStringLiteral("Bir problemde en çok %1 yem maddesi olabilir!").arg(MAXYMCOUNT);
}

bool feedstuffCapacityCheck(const ProblemModel& m, int adding, QWidget* owner)
{
    if (m.AYMGIR.size() + std::max(adding, 0) <= MAXYMCOUNT)
        return true;
    platform::MessageService::current().show(
        {owner, QStringLiteral("Uyarı..."), feedstuffCapacityMessage(), platform::mb::Ok | platform::mb::IconExclamation});
    return false;
}

bool isValidParameterText(const QString& text)
{
    return !text.contains(QLatin1Char(','));
}

QString parameterCommaMessage()
{
    return QStringLiteral("Parametrelerde virgül (,) kullanılamaz!");
}

bool setReportParameter(ProblemModel& m, int entry, const QString& text)
{
    if (entry < 1 || entry > 8 || !isValidParameterText(text))
        return false;
    if (m.APARMS.size() < 8) {
        const QStringList defaults = defaultParameters();
        for (int i = m.APARMS.size(); i < 8; ++i)
            m.APARMS.append(defaults[i]);
    }
    m.APARMS[entry - 1] = text;
    return true;
}

bool modelListsAligned(const ProblemModel& m, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    const qsizetype n = m.AYMGIR.size();
    if (m.AYMNAMES.size() != n)
        return fail(QStringLiteral("AYMNAMES has %1 entries for %2 feedstuffs").arg(m.AYMNAMES.size()).arg(n));
    if (m.AYMSTOK.size() != n)
        return fail(QStringLiteral("AYMSTOK has %1 entries for %2 feedstuffs").arg(m.AYMSTOK.size()).arg(n));
    for (qsizetype i = 0; i < n; ++i)
        if (m.AYMNAMES[i] != m.AYMGIR[i].YMNAME.trimmed())
            return fail(QStringLiteral("AYMNAMES entry %1 differs from its row").arg(i + 1));
    const qsizetype rows = m.ABMGIR.size();
    if (m.ABMNAMES.size() != rows || m.ABMUNITS.size() != rows || m.AMATRIS.size() != rows)
        return fail(QStringLiteral("nutrient lists differ in length"));
    for (qsizetype i = 0; i < rows; ++i) {
        if (m.ABMNAMES[i] != m.ABMGIR[i].BMNAME.trimmed() || m.ABMUNITS[i] != m.ABMGIR[i].BMUNIT.trimmed())
            return fail(QStringLiteral("ABMNAMES/ABMUNITS entry %1 differs from its row").arg(i + 1));
        if (m.AMATRIS[i].size() != n)
            return fail(QStringLiteral("matrix row %1 has %2 cells for %3 feedstuffs").arg(i + 1).arg(m.AMATRIS[i].size()).arg(n));
    }
    return true;
}
