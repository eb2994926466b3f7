#include "core/problem_writer.h"

#include "core/problem_file_format.h"
#include "core/problem_model.h"
#include "core/table_server.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"
#include "platform/message_service.h"

#include <algorithm>

namespace {

// The parameter list completed to 8 entries from the defaults of the missing positions.
QStringList completedParameters(const QStringList& parameters, bool* added = nullptr)
{
    QStringList result = parameters;
    const QStringList defaults = defaultParameters();
    for (qsizetype i = result.size(); i < defaults.size(); ++i)
        result.append(defaults[i]);
    if (added)
        *added = result.size() != parameters.size();
    return result;
}

// Parameter 8 as it will be written: the current cost when there is one, else as held.
QStringList parametersToWrite(const QStringList& parameters)
{
    QStringList result = completedParameters(parameters);
    const double cost = problemModel().NCOST;
    if (cost != 0.0)
        result[7] = platform::formatFixed(cost, 11, 3);
    return result;
}

}  // namespace

PDBFUPDATE::PDBFUPDATE(QWidget* owner) : owner_(owner)
{
    if (const std::shared_ptr<DBSERVERR> server = problemModel().ODATAFILE) {
        table_ = server.get();
        append_ = [server] { return server->APPEND(); };
    }
    INIT();
}

PDBFUPDATE::PDBFUPDATE(platform::DbfTable& table, std::function<bool()> append, QWidget* owner)
    : table_(&table), append_(std::move(append)), owner_(owner)
{
    INIT();
}

QString PDBFUPDATE::saveFailedText()
{
    return QStringLiteral("Değişiklikler veri dosyasına kaydedilemedi!");
}

QString PDBFUPDATE::rowTooWideText()
{
    return QStringLiteral("Matris satırı veri dosyasına sığmıyor! En çok %1 yem maddesi kaydedilebilir.")
        .arg(MAXYMCOUNT);
}

QString PDBFUPDATE::appendCancelledText()
{
    return QStringLiteral("Veri dosyasına kayıt eklenemedi.");
}

QString PDBFUPDATE::noFileText()
{
    return QStringLiteral("Açık veri dosyası yok.");
}

void PDBFUPDATE::QZPARMARRANGE()
{
    ProblemModel& m = problemModel();
    bool added = false;
    m.APARMS = completedParameters(m.APARMS, &added);
    if (added)
        m.LPARMCHANGED = true;
}

void PDBFUPDATE::INIT()
{
    ProblemModel& m = problemModel();
    RESULT = false;
    if (!table_ || !table_->isOpen()) {
        fail(noFileText());
        return;
    }
    if (!precheck())
        return;

    const bool ym = m.LYMDEG || m.LYMSTOKDEG;
    const bool bm = m.LBMDEG;
    const bool mat = m.LMATDEG || m.LPARMCHANGED;
    const int n = int(m.AYMGIR.size());
    const int rows = int(m.ABMGIR.size());

    // Record counts after each group: a group appends records until its list (at least one record;
    // for the matrix its rows, the marker and the parameters) fits. Each group's walk over surplus
    // records ends at its own count, so the file ends up as if every group had appended in turn.
    const int before = table_->recCount();
    const int ymEnd = ym ? std::max({before, n, 1}) : before;
    const int bmEnd = bm ? std::max({ymEnd, rows, 1}) : ymEnd;
    const int matEnd = mat ? std::max(bmEnd, rows + 2) : bmEnd;

    // Every record the save needs is appended before anything is written, so a cancelled append
    // leaves the problem in the file as it was (blank records at the end are read as nothing).
    bool ok = true;
    for (int count = before; ok && count < matEnd; ++count)
        ok = append();

    if (ok && ym)
        ok = YMKAYDI(ymEnd);
    if (ok && bm)
        ok = BMKAYDI(bmEnd);
    if (ok && mat)
        ok = MATRIXKAYDI(matEnd);

    // Committed also after a failure: the header must count every record that was appended.
    if (!table_->commit()) {
        if (ok)
            fail(table_->status().description);
        return;
    }
    RESULT = ok;
}

bool PDBFUPDATE::precheck()
{
    const ProblemModel& m = problemModel();
    if (!(m.LMATDEG || m.LPARMCHANGED))
        return true;
    if (!m.AMATRIS.isEmpty()) {
        const int cells = int(m.AMATRIS.first().size());
        for (const QStringList& row : m.AMATRIS)
            if (!fitsYmbmat(matrixRowText(row, cells)))
                return fail(rowTooWideText());
    }
    if (!fitsYmbmat(parameterText(parametersToWrite(m.APARMS))))
        return fail(QStringLiteral("Rapor parametreleri veri dosyasına sığmıyor!"));
    return true;
}

bool PDBFUPDATE::append()
{
    if (append_ && append_())
        return true;
    return fail(appendCancelledText());
}

bool PDBFUPDATE::put(const QString& field, const QVariant& value)
{
    if (table_->fieldPut(field, value))
        return true;
    const QString reason = table_->status().description;
    return fail(reason.isEmpty() ? field : reason);
}

bool PDBFUPDATE::fail(const QString& reason)
{
    RESULT = false;
    ERRORTEXT = reason;
    const QString text = reason.isEmpty() ? saveFailedText() : saveFailedText() + QStringLiteral("\r\n") + reason;
    platform::MessageService::current().show(
        {owner_, QStringLiteral("Hata..."), text, platform::mb::Ok | platform::mb::IconStop});
    return false;
}

bool PDBFUPDATE::YMKAYDI(int end)
{
    ProblemModel& m = problemModel();
    platform::DbfTable& t = *table_;
    const bool hasStock = t.fieldPos(pkd::YMSTOKVY) > 0;
    // Before the first solve there is no current solution: keep the saved one.
    const bool keepSaved = m.NSOLVES == 0;

    t.goTop();
    for (qsizetype i = 0; i < m.AYMGIR.size(); ++i, t.skip(1)) {
        const YMGIRROW& row = m.AYMGIR[i];
        if (!put(pkd::YMKOD, row.YMKOD) || !put(pkd::YMADI, row.YMNAME) || !put(pkd::YMFIAT, row.YMPRICE) ||
            !put(pkd::YMSABIT, row.YMFIX) || !put(pkd::YMALTLIM, row.YMLLIMIT) ||
            !put(pkd::YMUSTLIM, row.YMULIMIT) ||
            !put(pkd::YMKCOZUM, keepSaved ? row.YMKCOZUM : row.YMACOZUM))
            return false;
        if (hasStock && !put(pkd::YMSTOKVY, i < m.AYMSTOK.size() ? m.AYMSTOK[i] : true))
            return false;
    }
    // Surplus records lose their feedstuff; their stock field stays as it is.
    for (; !t.eof() && t.recNo() <= end; t.skip(1)) {
        if (!put(pkd::YMKOD, 0) || !put(pkd::YMADI, blankText(25)) || !put(pkd::YMFIAT, B11()) ||
            !put(pkd::YMSABIT, B11()) || !put(pkd::YMALTLIM, B11()) || !put(pkd::YMUSTLIM, B11()) ||
            !put(pkd::YMKCOZUM, B11()))
            return false;
    }
    m.LYMDEG = false;
    m.LYMSTOKDEG = false;
    return true;
}

bool PDBFUPDATE::BMKAYDI(int end)
{
    ProblemModel& m = problemModel();
    platform::DbfTable& t = *table_;
    const bool keepSaved = m.NSOLVES == 0;

    t.goTop();
    for (qsizetype i = 0; i < m.ABMGIR.size(); ++i, t.skip(1)) {
        const BMGIRROW& row = m.ABMGIR[i];
        if (!put(pkd::BMKOD, row.BMKOD) || !put(pkd::BMADI, row.BMNAME) || !put(pkd::BMBIRIM, row.BMUNIT) ||
            !put(pkd::BMSABIT, row.BMFIX) || !put(pkd::BMALTLIM, row.BMLLIMIT) ||
            !put(pkd::BMUSTLIM, row.BMULIMIT) ||
            !put(pkd::BMKCOZUM, keepSaved ? row.BMKCOZUM : row.BMACOZUM))
            return false;
    }
    for (; !t.eof() && t.recNo() <= end; t.skip(1)) {
        if (!put(pkd::BMKOD, 0) || !put(pkd::BMADI, blankText(25)) || !put(pkd::BMBIRIM, B11()) ||
            !put(pkd::BMSABIT, B11()) || !put(pkd::BMALTLIM, B11()) || !put(pkd::BMUSTLIM, B11()) ||
            !put(pkd::BMKCOZUM, B11()))
            return false;
    }
    m.LBMDEG = false;
    return true;
}

bool PDBFUPDATE::MATRIXKAYDI(int end)
{
    ProblemModel& m = problemModel();
    platform::DbfTable& t = *table_;

    t.goTop();
    if (!m.AMATRIS.isEmpty()) {
        const int cells = int(m.AMATRIS.first().size());
        for (const QStringList& row : m.AMATRIS) {
            if (!put(pkd::YMBMAT, matrixRowText(row, cells)))
                return false;
            t.skip(1);
        }
    }
    if (!put(pkd::YMBMAT, PKDMARKER))
        return false;

    QZPARMARRANGE();
    if (m.NCOST != 0.0)
        m.APARMS[7] = platform::formatFixed(m.NCOST, 11, 3);
    t.skip(1);
    if (!put(pkd::YMBMAT, parameterText(m.APARMS)))
        return false;

    for (t.skip(1); !t.eof() && t.recNo() <= end; t.skip(1))
        if (!put(pkd::YMBMAT, QString()))
            return false;

    m.LMATDEG = false;
    m.LPARMCHANGED = false;
    return true;
}
