#include "core/problem/problem_writer.h"

#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "core/tables/table_server.h"
#include "core/text/messages.h"
#include "platform/atomic_write.h"
#include "platform/dbf/dbf_table.h"
#include "platform/file_identity.h"
#include "platform/locale_text.h"
#include "platform/message_service.h"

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
QStringList parametersToWrite(const QStringList& parameters)
{
    QStringList result = completedParameters(parameters);
    const double cost = problemModel().NCOST;
    if (cost != 0.0)
        result[7] = platform::formatFixed(cost, 11, 3);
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

// The save flags, kept so that a save that does not replace the file leaves them as they were.
struct SaveFlags {
    bool ym, stok, bm, mat, parm;
    static SaveFlags take()
    {
        const ProblemModel& m = problemModel();
        return {m.LYMDEG, m.LYMSTOKDEG, m.LBMDEG, m.LMATDEG, m.LPARMCHANGED};
    }
    void restore() const
    {
        ProblemModel& m = problemModel();
        m.LYMDEG = ym;
        m.LYMSTOKDEG = stok;
        m.LBMDEG = bm;
        m.LMATDEG = mat;
        m.LPARMCHANGED = parm;
    }
    bool any() const { return ym || stok || bm || mat || parm; }
};

bool writeAllBytes(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// A temporary file beside `path` holding `bytes`; empty with *error when it cannot be made.
QString temporaryCopy(const QString& path, const QByteArray& bytes, QString* error)
{
    QByteArray name = QFile::encodeName(path) + ".tmpXXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    const bool ok = writeAllBytes(fd, bytes);
    const int err = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(name.constData());
        *error = QString::fromLocal8Bit(std::strerror(err));
        return {};
    }
    return QFile::decodeName(name);
}

}  // namespace

PDBFUPDATE::PDBFUPDATE(QWidget* owner) : owner_(owner)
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
    return QStringLiteral("Veri dosyası başka bir kullanıcı tarafından kullanılıyor.");
}

void PDBFUPDATE::saveOpenProblem()
{
    ProblemModel& m = problemModel();
    RESULT = false;
    OUTCOME = Outcome::Failed;
    const std::shared_ptr<DBSERVERR> server = m.ODATAFILE;
    if (!server || !server->isOpen()) {
        fail(noFileText());
        return;
    }
    // A file opened through a symbolic link: the file the link leads to is rewritten, the link stays.
    const QString opened = server->path();
    const QString path = platform::replacementTarget(opened);
    const SaveFlags flags = SaveFlags::take();

    // Another program may have changed the file since it was read: the user decides.
    const platform::FileIdentity onDisk = platform::FileIdentity::of(path);
    bool overwrite = false;
    if (!onDisk.sameContent(server->knownIdentity)) {
        const int answer = platform::MessageService::current().show(
            {owner_, QStringLiteral("Uyarı..."), changedElsewhereText(QFileInfo(path).fileName()),
             platform::mb::YesNoCancel | platform::mb::IconExclamation});
        if (answer == platform::mb::IdNo) {
            OUTCOME = Outcome::SaveAs;
            return;
        }
        if (answer != platform::mb::IdYes) {
            OUTCOME = Outcome::Cancelled;
            return;
        }
        // The whole problem goes into the file: nothing of the other program's version is kept.
        overwrite = true;
        m.LYMDEG = m.LYMSTOKDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = true;
    }
    if (!overwrite && !flags.any()) {
        // Nothing changed: nothing is written.
        RESULT = true;
        OUTCOME = Outcome::Saved;
        return;
    }

    // The new file is built from the bytes of the file as it stands (a file removed by another
    // program: from an empty problem data file).
    QByteArray base;
    if (onDisk.exists) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            flags.restore();
            fail(file.errorString());
            return;
        }
        base = file.readAll();
    }
    QString error;
    probe(QStringLiteral("copy"));
    const QString temporary = temporaryCopy(path, base, &error);
    if (temporary.isEmpty()) {
        flags.restore();
        fail(error);
        return;
    }
    auto abandon = [&](const QString& reason) {
        QFile::remove(temporary);
        flags.restore();
        if (!reason.isEmpty())
            fail(reason);
        else
            RESULT = false;
    };
    if (!onDisk.exists && !createProblemDataFile(temporary, &error)) {
        abandon(error);
        return;
    }

    probe(QStringLiteral("open"));
    auto copy = std::make_unique<DBSERVERR>(temporary, false, false);
    if (copy->status() || !copy->isOpen()) {
        abandon(copy->status().description);
        return;
    }
    probe(QStringLiteral("write"));
    {
        DBSERVERR* target = copy.get();
        PDBFUPDATE writer(*target, [target] { return target->APPEND(); }, owner_);
        if (!writer.RESULT) {  // the writer has shown why
            copy.reset();
            ERRORTEXT = writer.ERRORTEXT;
            abandon(QString());
            return;
        }
    }
    probe(QStringLiteral("close"));
    copy->close();
    copy.reset();

    // The replacement stands in for the appends of the in-place update: it waits while another open
    // holds the file's append lock and is refused while the file is held exclusively.
    probe(QStringLiteral("lock"));
    std::unique_ptr<DBSERVERR> guard;
    if (onDisk.exists) {
        guard = std::make_unique<DBSERVERR>(path, true, false);
        if (guard->status() || !guard->isOpen()) {
            abandon(inUseText() + QStringLiteral("\r\n") + guard->status().description);
            return;
        }
        DBSERVERR* g = guard.get();
        if (!appendWithRetry(*g, [g] { return g->lockFile(); })) {
            guard.reset();
            abandon(inUseText());
            return;
        }
    }
    probe(QStringLiteral("rename"));
    const platform::WriteResult replaced = platform::replaceKeepingMode(temporary, path);
    guard.reset();
    if (!replaced.ok()) {
        abandon(replaced.errorText);
        return;
    }

    probe(QStringLiteral("reopen"));
    auto reopened = std::make_shared<DBSERVERR>(opened, true, false);
    if (reopened->status() || !reopened->isOpen()) {
        // The problem is saved; the server stays on the file it had until the next open.
        ERRMESS(owner_, QFileInfo(path).fileName() + QStringLiteral(" veri dosyası açılamadı! : ") +
                            reopened->status().description);
        server->knownIdentity = platform::FileIdentity::of(path);
    } else {
        server->close();
        m.ODATAFILE = std::move(reopened);
    }
    RESULT = true;
    OUTCOME = Outcome::Saved;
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
    const bool hasSaved = t.fieldPos(pkd::YMKCOZUM) > 0;
    // Before the first solve there is no current solution: keep the saved one.
    const bool keepSaved = m.NSOLVES == 0;

    t.goTop();
    for (qsizetype i = 0; i < m.AYMGIR.size(); ++i, t.skip(1)) {
        const YMGIRROW& row = m.AYMGIR[i];
        if (!put(pkd::YMKOD, row.YMKOD) || !put(pkd::YMADI, row.YMNAME) || !put(pkd::YMFIAT, row.YMPRICE) ||
            !put(pkd::YMSABIT, row.YMFIX) || !put(pkd::YMALTLIM, row.YMLLIMIT) ||
            !put(pkd::YMUSTLIM, row.YMULIMIT) ||
            (hasSaved && !put(pkd::YMKCOZUM, keepSaved ? row.YMKCOZUM : row.YMACOZUM)))
            return false;
        if (hasStock && !put(pkd::YMSTOKVY, i < m.AYMSTOK.size() ? m.AYMSTOK[i] : true))
            return false;
    }
    // Surplus records lose their feedstuff; their stock field stays as it is.
    for (; !t.eof() && t.recNo() <= end; t.skip(1)) {
        if (!put(pkd::YMKOD, 0) || !put(pkd::YMADI, blankText(25)) || !put(pkd::YMFIAT, B11()) ||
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
    ProblemModel& m = problemModel();
    platform::DbfTable& t = *table_;
    const bool keepSaved = m.NSOLVES == 0;
    const bool hasSaved = t.fieldPos(pkd::BMKCOZUM) > 0;

    t.goTop();
    for (qsizetype i = 0; i < m.ABMGIR.size(); ++i, t.skip(1)) {
        const BMGIRROW& row = m.ABMGIR[i];
        if (!put(pkd::BMKOD, row.BMKOD) || !put(pkd::BMADI, row.BMNAME) || !put(pkd::BMBIRIM, row.BMUNIT) ||
            !put(pkd::BMSABIT, row.BMFIX) || !put(pkd::BMALTLIM, row.BMLLIMIT) ||
            !put(pkd::BMUSTLIM, row.BMULIMIT) ||
            (hasSaved && !put(pkd::BMKCOZUM, keepSaved ? row.BMKCOZUM : row.BMACOZUM)))
            return false;
    }
    for (; !t.eof() && t.recNo() <= end; t.skip(1)) {
        if (!put(pkd::BMKOD, 0) || !put(pkd::BMADI, blankText(25)) || !put(pkd::BMBIRIM, B11()) ||
            !put(pkd::BMSABIT, B11()) || !put(pkd::BMALTLIM, B11()) || !put(pkd::BMUSTLIM, B11()) ||
            (hasSaved && !put(pkd::BMKCOZUM, B11())))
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

ProblemSaveAs writeProblemAs(const QString& requested, const platform::FileIdentity& asked,
                             const std::function<bool()>& replaceChanged, QWidget* owner)
{
    ProblemSaveAs result;
    const QString target = platform::replacementTarget(requested);
    const QFileInfo info(target);
    const SaveFlags flags = SaveFlags::take();

    // The file of this save alone: another program saving onto the same target builds its own.
    // (named as the save's, so that one a crash leaves is removed at the next start).
    QByteArray name = QFile::encodeName(info.absoluteFilePath()) + ".tmpXXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        result.outcome = ProblemSaveAs::Outcome::NotCreated;
        result.errorText = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    ::close(fd);
    const QString temporary = QFile::decodeName(name);
    const auto fail = [&](ProblemSaveAs::Outcome outcome, const QString& reason) {
        QFile::remove(temporary);
        flags.restore();
        result.outcome = outcome;
        result.errorText = reason;
        return result;
    };

    probe(QStringLiteral("build"));
    QString error;
    if (!createProblemDataFile(temporary, &error))
        return fail(ProblemSaveAs::Outcome::NotCreated, error);
    {
        DBSERVERR table(temporary, false, false, QStringLiteral("DBFCDX"));
        if (table.status() || !table.isOpen())
            return fail(ProblemSaveAs::Outcome::NotWritten, table.status().description);
        ProblemModel& m = problemModel();
        m.LYMDEG = m.LYMSTOKDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = true;
        PDBFUPDATE writer(table, [&table] { return table.APPEND(); }, owner);
        const bool written = writer.RESULT && table.commit();
        const QString reason = writer.RESULT ? table.status().description : writer.ERRORTEXT;
        table.close();
        if (!written)
            return fail(ProblemSaveAs::Outcome::NotWritten, reason);
    }

    platform::FileIdentity expected = asked;
    for (;;) {
        // Under the locks: the last check and the rename. `now` is what the target had become when it
        // was not as expected.
        platform::FileIdentity now;
        {
            probe(QStringLiteral("lock"));
            const platform::FolderReplaceLock folderLock(info.absolutePath());
            if (!folderLock.held())
                return fail(ProblemSaveAs::Outcome::NotReplaced, folderLock.errorText());
            // A program that holds the target open waits the replacement out, as it waits a save.
            std::unique_ptr<DBSERVERR> guard;
            if (QFileInfo::exists(target)) {
                guard = std::make_unique<DBSERVERR>(target, true, false);
                DBSERVERR* g = guard.get();
                if (g->status() || !g->isOpen() || !appendWithRetry(*g, [g] { return g->lockFile(); }))
                    return fail(ProblemSaveAs::Outcome::NotReplaced, PDBFUPDATE::inUseText());
            }
            now = platform::FileIdentity::of(target);
            if (now.sameContent(expected)) {
                probe(QStringLiteral("rename"));
                const platform::WriteResult replaced = platform::replaceKeepingMode(temporary, target);
                if (!replaced.ok())
                    return fail(ProblemSaveAs::Outcome::NotReplaced, replaced.errorText);
                result.outcome = ProblemSaveAs::Outcome::Saved;
                return result;
            }
        }
        // Changed since the user agreed: asked again, with nothing held while the box is up.
        if (!replaceChanged || !replaceChanged())
            return fail(ProblemSaveAs::Outcome::Declined, QString());
        expected = now;
    }
}
