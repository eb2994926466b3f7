#include "core/problem/problem_writer.h"

#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "core/tables/removal_permit.h"
#include "core/tables/staged_files.h"
#include "core/tables/table_rewrite.h"
#include "core/tables/table_server.h"
#include "core/text/messages.h"
#include "platform/atomic_write.h"
#include "platform/dbf/dbf_table.h"
#include "platform/file_identity.h"
#include "platform/message_service.h"
#include "platform/same_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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
QStringList parametersToWrite(const ProblemModel& m, const QStringList& parameters)
{
    QStringList result = completedParameters(parameters);
    result[7] = savedCostParameter(m, result[7]);
    return result;
}

std::function<void(const QString&)>& saveProbe()
{
    static std::function<void(const QString&)> probe;
    return probe;
}

void probe(const QString& step)
{
    if (saveProbe())
        saveProbe()(step);
}

}  // namespace

QString matrixShapeText()
{
    return QStringLiteral("Matris, yem ve besin maddesi listelerine uymuyor!");
}

QString matrixShapeFault(qsizetype feedstuffs, qsizetype nutrients, const QList<QStringList>& matrix)
{
    const auto fault = [&](const QString& detail) {
        return matrixShapeText() + QStringLiteral(" (%1 yem maddesi, %2 besin maddesi; ").arg(feedstuffs).arg(nutrients) +
               detail + QLatin1Char(')');
    };
    if (matrix.size() != nutrients)
        return fault(QStringLiteral("matriste %1 satır").arg(matrix.size()));
    for (qsizetype r = 0; r < matrix.size(); ++r)
        if (matrix[r].size() != feedstuffs)
            return fault(QStringLiteral("matrisin %1. satırında %2 hücre").arg(r + 1).arg(matrix[r].size()));
    return {};
}

SaveFlags SaveFlags::take(const ProblemModel& m)
{
    return {m.LYMDEG, m.LYMSTOKDEG, m.LBMDEG, m.LMATDEG, m.LPARMCHANGED};
}

void SaveFlags::restore(ProblemModel& m) const
{
    m.LYMDEG = ym;
    m.LYMSTOKDEG = stok;
    m.LBMDEG = bm;
    m.LMATDEG = mat;
    m.LPARMCHANGED = parm;
}

void SaveFlags::setAll(ProblemModel& m)
{
    SaveFlags{true, true, true, true, true}.restore(m);
}

PDBFUPDATE::PDBFUPDATE(ProblemModel& model, QWidget* owner) : model_(model), owner_(owner)
{
    saveOpenProblem();
}

QStringList PDBFUPDATE::saveSteps()
{
    return {QStringLiteral("copy"),  QStringLiteral("open"),   QStringLiteral("write"),
            QStringLiteral("close"), QStringLiteral("lock"),   QStringLiteral("rename"),
            QStringLiteral("reopen")};
}

void PDBFUPDATE::setSaveProbe(std::function<void(const QString&)> step)
{
    saveProbe() = std::move(step);
}

QString PDBFUPDATE::changedElsewhereText(const QString& fileName)
{
    return fileName + QStringLiteral(" dosyası, açıldıktan sonra başka bir program tarafından değiştirilmiş!\n\n"
                                     "Evet: Dosyanın üzerine yazılsın.\n"
                                     "Hayır: Farklı bir adla kaydedilsin.\n"
                                     "İptal: Kaydetmekten vazgeçilsin.");
}

QString PDBFUPDATE::inUseText()
{
    return tableInUseText();
}

void PDBFUPDATE::saveOpenProblem()
{
    ProblemModel& m = model_;
    RESULT = false;
    OUTCOME = Outcome::Failed;
    const std::shared_ptr<DBSERVERR> server = m.ODATAFILE;
    if (!server || !server->isOpen()) {
        fail(noFileText());
        return;
    }
    const QString opened = server->path();
    saveTo(opened, server->knownIdentity);
    if (OUTCOME != Outcome::Saved || !written_)
        return;

    probe(QStringLiteral("reopen"));
    auto reopened = std::make_shared<DBSERVERR>(opened, true, false);
    if (reopened->status() || !reopened->isOpen()) {
        // The problem is saved; the server stays on the file it had until the next open.
        ERRMESS(owner_, QFileInfo(IDENTITYPATH).fileName() + QStringLiteral(" veri dosyası açılamadı! : ") +
                            reopened->status().description);
        server->knownIdentity = IDENTITY;
    } else {
        server->close();
        // The file as this save put it in place: another program's replacement since is asked about.
        reopened->knownIdentity = IDENTITY;
        m.ODATAFILE = std::move(reopened);
    }
}

PDBFUPDATE::PDBFUPDATE(ProblemModel& model, const QString& path, const platform::FileIdentity& known, QWidget* owner,
                       bool quiet, TableCopy* built)
    : model_(model), owner_(owner), quiet_(quiet)
{
    saveTo(path, known, built);
}

PDBFUPDATE::PDBFUPDATE(ProblemModel& model, const QString& path, const platform::FileIdentity& known,
                       const WrittenCheck& check, QWidget* owner, bool quiet, TableCopy* built)
    : model_(model), owner_(owner), quiet_(quiet)
{
    saveTo(path, known, built, check);
}

void PDBFUPDATE::saveTo(const QString& opened, const platform::FileIdentity& known, TableCopy* built,
                        const WrittenCheck& check)
{
    RESULT = false;
    OUTCOME = Outcome::Failed;
    // A file opened through a symbolic link: the file the link leads to is rewritten, the link stays.
    IDENTITYPATH = platform::replacementTarget(opened);
    const SaveFlags flags = SaveFlags::take(model_);

    TableRewriteRequest request;
    request.path = opened;
    request.known = known;
    request.changedQuestion = changedElsewhereText(QFileInfo(IDENTITYPATH).fileName());
    request.pending = flags.any();
    request.owner = owner_;
    request.probe = probe;
    request.onOverwrite = [this] {
        ProblemModel& m = model_;
        m.LYMDEG = m.LYMSTOKDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = true;
    };
    // A file removed by another program is built from an empty problem data file.
    request.createEmpty = [](const QString& path, QString* error) { return createProblemDataFile(path, error); };
    request.write = [this, &check](DBSERVERR& copy, QString* error) {
        DBSERVERR* target = &copy;
        // The model as the writer takes it: the check compares the file with it.
        const ProblemModel given = check ? model_ : ProblemModel();
        PDBFUPDATE writer(model_, *target, [target] { return target->APPEND(); }, owner_, quiet_);
        ERRORTEXT = writer.ERRORTEXT;
        error->clear();  // the writer has told why
        if (!writer.RESULT || !check)
            return writer.RESULT;
        *error = check(copy, given);
        return error->isEmpty();
    };
    if (built) {
        buildOnly(request, flags, built);
        return;
    }
    const TableRewrite rewrite = rewriteTableFile(request);
    written_ = rewrite.written;
    // A copy written and then dropped (the file changed meanwhile, the user cancelled or chose another
    // name) has cleared the flags of data that is not in the file.
    if (!rewrite.ok())
        flags.restore(model_);
    switch (rewrite.outcome) {
    case TableRewrite::Outcome::Saved:
        RESULT = true;
        OUTCOME = Outcome::Saved;
        IDENTITY = rewrite.identity;
        return;
    case TableRewrite::Outcome::SaveAs:
        OUTCOME = Outcome::SaveAs;
        return;
    case TableRewrite::Outcome::Cancelled:
        OUTCOME = Outcome::Cancelled;
        return;
    case TableRewrite::Outcome::Failed:
        if (!rewrite.errorText.isEmpty())
            fail(rewrite.errorText);
        return;
    }
}

void PDBFUPDATE::buildOnly(const TableRewriteRequest& request, const SaveFlags& flags, TableCopy* built)
{
    *built = buildTableCopy(request);
    switch (built->outcome) {
    case TableCopy::Outcome::Built:
        RESULT = true;
        OUTCOME = Outcome::Built;
        return;
    case TableCopy::Outcome::Unchanged:
        RESULT = true;
        OUTCOME = Outcome::Saved;
        IDENTITY = built->builtFrom;
        return;
    case TableCopy::Outcome::SaveAs:
        OUTCOME = Outcome::SaveAs;
        break;
    case TableCopy::Outcome::Cancelled:
        OUTCOME = Outcome::Cancelled;
        break;
    case TableCopy::Outcome::Failed:
        if (!built->errorText.isEmpty())
            fail(built->errorText);
        break;
    }
    // No copy: the flags of data that is not in any file stay set.
    flags.restore(model_);
}

PDBFUPDATE::PDBFUPDATE(ProblemModel& model, platform::DbfTable& table, std::function<bool()> append, QWidget* owner,
                       bool quiet)
    : model_(model), table_(&table), append_(std::move(append)), owner_(owner), quiet_(quiet)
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

void PDBFUPDATE::QZPARMARRANGE(ProblemModel& m)
{
    bool added = false;
    m.APARMS = completedParameters(m.APARMS, &added);
    if (added)
        m.LPARMCHANGED = true;
}

void PDBFUPDATE::INIT()
{
    ProblemModel& m = model_;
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
    const ProblemModel& m = model_;
    // Rows written without the matrix that belongs to them would give the file's matrix to other
    // feedstuffs: a model that does not fit is not written at all, whatever groups are flagged.
    if (const QString shape = matrixShapeFault(m.AYMGIR.size(), m.ABMGIR.size(), m.AMATRIS); !shape.isEmpty())
        return fail(shape);
    if (!(m.LMATDEG || m.LPARMCHANGED))
        return true;
    if (!m.AMATRIS.isEmpty()) {
        const int cells = int(m.AMATRIS.first().size());
        for (const QStringList& row : m.AMATRIS)
            if (!fitsYmbmat(matrixRowText(row, cells)))
                return fail(rowTooWideText());
    }
    if (!fitsYmbmat(parameterText(parametersToWrite(m, m.APARMS))))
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

bool PDBFUPDATE::clearCode(const QString& field)
{
    // A blank code field has never held a code (the record was appended for another list): it stays
    // blank, so that a record reads back as it was written.
    if (table_->rawView(table_->fieldPos(field)).trimmed().isEmpty())
        return true;
    return put(field, 0);
}

bool PDBFUPDATE::fail(const QString& reason)
{
    RESULT = false;
    ERRORTEXT = reason;
    if (quiet_)
        return false;
    const QString text = reason.isEmpty() ? saveFailedText() : saveFailedText() + QStringLiteral("\r\n") + reason;
    platform::MessageService::current().show(
        {owner_, QStringLiteral("Hata..."), text, platform::mb::Ok | platform::mb::IconStop});
    return false;
}

bool PDBFUPDATE::YMKAYDI(int end)
{
    ProblemModel& m = model_;
    platform::DbfTable& t = *table_;
    const bool hasStock = t.fieldPos(pkd::YMSTOKVY) > 0;
    const bool hasSaved = t.fieldPos(pkd::YMKCOZUM) > 0;
    // Files of the older layout have no code field: the fields a file has are written.
    const bool hasCode = t.fieldPos(pkd::YMKOD) > 0;

    t.goTop();
    for (qsizetype i = 0; i < m.AYMGIR.size(); ++i, t.skip(1)) {
        const YMGIRROW& row = m.AYMGIR[i];
        if ((hasCode && !put(pkd::YMKOD, row.YMKOD)) || !put(pkd::YMADI, row.YMNAME) || !put(pkd::YMFIAT, row.YMPRICE) ||
            !put(pkd::YMSABIT, row.YMFIX) || !put(pkd::YMALTLIM, row.YMLLIMIT) ||
            !put(pkd::YMUSTLIM, row.YMULIMIT) ||
            (hasSaved && !put(pkd::YMKCOZUM, savedSolutionCell(m, row))))
            return false;
        if (hasStock && !put(pkd::YMSTOKVY, i < m.AYMSTOK.size() ? m.AYMSTOK[i] : true))
            return false;
    }
    // Surplus records lose their feedstuff; their stock field stays as it is.
    for (; !t.eof() && t.recNo() <= end; t.skip(1)) {
        if ((hasCode && !clearCode(pkd::YMKOD)) || !put(pkd::YMADI, blankText(25)) || !put(pkd::YMFIAT, B11()) ||
            !put(pkd::YMSABIT, B11()) || !put(pkd::YMALTLIM, B11()) || !put(pkd::YMUSTLIM, B11()) ||
            (hasSaved && !put(pkd::YMKCOZUM, B11())))
            return false;
    }
    m.LYMDEG = false;
    m.LYMSTOKDEG = false;
    return true;
}

bool PDBFUPDATE::BMKAYDI(int end)
{
    ProblemModel& m = model_;
    platform::DbfTable& t = *table_;
    const bool hasSaved = t.fieldPos(pkd::BMKCOZUM) > 0;
    const bool hasCode = t.fieldPos(pkd::BMKOD) > 0;

    t.goTop();
    for (qsizetype i = 0; i < m.ABMGIR.size(); ++i, t.skip(1)) {
        const BMGIRROW& row = m.ABMGIR[i];
        if ((hasCode && !put(pkd::BMKOD, row.BMKOD)) || !put(pkd::BMADI, row.BMNAME) || !put(pkd::BMBIRIM, row.BMUNIT) ||
            !put(pkd::BMSABIT, row.BMFIX) || !put(pkd::BMALTLIM, row.BMLLIMIT) ||
            !put(pkd::BMUSTLIM, row.BMULIMIT) ||
            (hasSaved && !put(pkd::BMKCOZUM, savedSolutionCell(m, row))))
            return false;
    }
    for (; !t.eof() && t.recNo() <= end; t.skip(1)) {
        if ((hasCode && !clearCode(pkd::BMKOD)) || !put(pkd::BMADI, blankText(25)) || !put(pkd::BMBIRIM, B11()) ||
            !put(pkd::BMSABIT, B11()) || !put(pkd::BMALTLIM, B11()) || !put(pkd::BMUSTLIM, B11()) ||
            (hasSaved && !put(pkd::BMKCOZUM, B11())))
            return false;
    }
    m.LBMDEG = false;
    return true;
}

bool PDBFUPDATE::MATRIXKAYDI(int end)
{
    ProblemModel& m = model_;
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

    QZPARMARRANGE(model_);
    m.APARMS[7] = savedCostParameter(m, m.APARMS[7]);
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

// ---- save as ----------------------------------------------------------------------------------------

QString saveAsTargetChangedText(const QString& fileName)
{
    return fileName + QStringLiteral(" Dosyası, üzerine yazılması onaylandıktan sonra başka bir program tarafından "
                                     "değiştirilmiş!\n\nÜzerine yazılsın mı?");
}

QStringList saveAsSteps()
{
    return {QStringLiteral("build"), QStringLiteral("lock"), QStringLiteral("rename")};
}

ProblemSaveAs writeProblemAs(ProblemModel& model, const QString& requested, const platform::FileIdentity& asked,
                             const std::function<bool()>& replaceChanged, QWidget* owner)
{
    ProblemSaveAs result;
    const QString target = platform::replacementTarget(requested);
    const QFileInfo info(target);
    const SaveFlags flags = SaveFlags::take(model);

    // The file of this save alone (held until it is in place): another program saving onto the same
    // target builds its own.
    QString error;
    probe(QStringLiteral("build"));
    const HeldWorkFile temporary = stageEmptyTable(info.absoluteFilePath(), createProblemDataFile, &error);
    if (!temporary) {
        flags.restore(model);
        result.outcome = ProblemSaveAs::Outcome::NotCreated;
        result.errorText = error;
        return result;
    }
    const auto fail = [&](ProblemSaveAs::Outcome outcome, const QString& reason) {
        removeOwnWorkFile(temporary);
        flags.restore(model);
        result.outcome = outcome;
        result.errorText = reason;
        return result;
    };

    {
        DBSERVERR table(temporary->path(), false, false, QStringLiteral("DBFCDX"));
        // The file as made here: a pack of the writer rebuilds it under its work file's name on that ground.
        table.knowAsMade(temporary->ownFile());
        if (table.status() || !table.isOpen())
            return fail(ProblemSaveAs::Outcome::NotWritten, table.status().description);
        ProblemModel& m = model;
        m.LYMDEG = m.LYMSTOKDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = true;
        PDBFUPDATE writer(model, table, [&table] { return table.APPEND(); }, owner);
        const bool written = writer.RESULT && table.commit();
        const QString reason = writer.RESULT ? table.status().description : writer.ERRORTEXT;
        // A pack of the writer may have put a new file under the work file's name: the hold follows the file the
        // engine has open there, before the engine lets it go.
        temporary->renew(table);
        table.close();
        if (!written)
            return fail(ProblemSaveAs::Outcome::NotWritten, reason);
    }

    const TableReplace replaced = replaceAsAgreed(temporary, target, asked, replaceChanged, probe);
    if (!replaced.ok()) {
        flags.restore(model);
        result.outcome = replaced.outcome == TableReplace::Outcome::Declined ? ProblemSaveAs::Outcome::Declined
                                                                             : ProblemSaveAs::Outcome::NotReplaced;
        result.errorText = replaced.errorText;
        return result;
    }
    result.outcome = ProblemSaveAs::Outcome::Saved;
    return result;
}
