#include "multimix/set_building.h"

#include "core/tables/table_server.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "core/set/augmentation.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "core/program_state.h"
#include "frame/dialogs/cb_hsec.h"
#include "platform/message_service.h"

namespace multimix {

void warningInfo(QWidget* owner, const QString& text) {
    platform::MessageService::current().show({owner, QStringLiteral("Uyarı..."), text, platform::mb::IconInformation});
}

namespace {

// The formulas read for this build whose stored prices or contents the reference matrix replaced: one
// box names them, each line headed by the formula's code. Formulas the build takes over from the set
// as it was were told of when they were read.
void announceReferenceReplacements(QWidget* owner, const QList<std::shared_ptr<SFORMULAREAD>>& objects,
                                   const QList<std::shared_ptr<SFORMULAREAD>>& before) {
    QList<ReferenceReplacement> all;
    QStringList lines;
    for (const std::shared_ptr<SFORMULAREAD>& object : objects) {
        if (!object || object->referenceReplacements.isEmpty() || before.contains(object)) continue;
        all += object->referenceReplacements;
        lines += referenceReplacementLines(object->referenceReplacements, object->SFKOD);
    }
    if (all.isEmpty()) return;
    platform::MessageService::current().show(
        {owner, QStringLiteral("Bilgi..."), referenceReplacementText(all), platform::mb::IconInformation, lines});
}

}  // namespace

void closeOpenSetFile(MultiMixState& s) {
    if (s.OSETFILE) s.OSETFILE->close();
    s.OSETFILE.reset();
    s.setFileRead.reset();
}

QString tooFewFormulasText() { return QStringLiteral("Okunan, geçerli formül sayısı yeterli değil!"); }
QString notEnoughReadText() { return QStringLiteral("yeter sayıda formül okunmadı..."); }
QString setOpenFailedText() { return QStringLiteral(" veri dosyası açılamadı!"); }

QString plainShellCaption() { return QStringLiteral("Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı"); }

QString setShellCaption(const QString& path) { return QStringLiteral("Pelvan_Cok 1.1 - ") + GETFILENAME2(path); }

namespace {

bool openHeldSetFile(SetShell& shell, const QString& path, bool readOnlyWhereRefused) {
    closeOpenSetFile(shell.openSet());
    auto server = std::make_shared<DBSERVERR>(path, false, false, QStringLiteral("DBFCDX"));
    // The file the system no longer lets be written is held for reading: the set reads it and is saved
    // only by replacing it, never through this hold.
    if (readOnlyWhereRefused && (!server->isOpen() || server->status()))
        server = std::make_shared<DBSERVERR>(path, false, true, QStringLiteral("DBFCDX"));
    if (!server->isOpen() || server->status()) {
        // The reason as the table gives it ("kayıt sayısı (16) dosyanın boyunu aşıyor"), as a formula
        // file's box gives it.
        const QString reason = server->status().description;
        ERRMESS(shell.shellWindow(),
                GETFILENAME2(path) + setOpenFailedText() + (reason.isEmpty() ? QString() : QStringLiteral(" : ") + reason));
        return false;
    }
    // Held exclusively, the file changes only by another program's replacement: what it was is noted for
    // the save's check.
    server->knownIdentity = platform::FileIdentity::of(path);
    // And what it held, which the set's question and save compare the set with (setDiffersFromRead).
    shell.openSet().setFileRead = readSetFileContent(*server);
    shell.openSet().OSETFILE = std::move(server);
    return true;
}

}  // namespace

bool DATAFOPEN(SetShell& shell, const QString& path) { return openHeldSetFile(shell, path, false); }

bool openSetFileAgain(SetShell& shell, const QString& path) { return openHeldSetFile(shell, path, true); }

std::optional<QList<std::shared_ptr<SFORMULAREAD>>> readSetFormulas(SetShell& shell, const QList<FormulaReuse>& reuse) {
    CbHsecMatcher matcher;
    return READFASOBJARR(shell.openSet(), shell.workingProblem(), shell.shellWindow(), reuse, &matcher);
}

void MB_IMPLIMENTATION(SetShell& shell, const QString& path) {
    const auto objects = readSetFormulas(shell);
    if (!objects || objects->size() < 2) {
        warningInfo(shell.shellWindow(), notEnoughReadText());
        closeOpenSetFile(shell.openSet());
        // A set that was not built leaves nothing behind: no rows, no new-set flag, the menus of no set.
        shell.MB_MI_DISABLE();
        shell.setShellCaption(plainShellCaption());
        return;
    }
    commitSetBuild(shell, path, *objects);
}

void commitSetBuild(SetShell& shell, const QString& path, const QList<std::shared_ptr<SFORMULAREAD>>& objects) {
    MultiMixState& s = shell.openSet();
    shell.closeAllFormulasWindow();
    const QList<std::shared_ptr<SFORMULAREAD>> before = s.AFORMULOBJ;
    s.AFORMULOBJ = objects;
    AUGMENTATION augmentation(shell.openSet(), shell.shellWindow());
    shell.setShellCaption(setShellCaption(path));
    s.NMBSOLVES = 0;
    s.ATUMYM.clear();
    s.ATUMYMSTOK.clear();
    s.ATUMYMNAMES.clear();
    shell.MB_MI_ENABLE();
    shell.openAllFormulasWindow();
    announceReferenceReplacements(shell.shellWindow(), objects, before);
}

}  // namespace multimix
