#include "multimix/set_opening.h"

#include <QFileInfo>

#include <optional>

#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "core/tables/save_journal.h"
#include "core/tables/start_cleanup.h"
#include "core/tables/table_server.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "multimix/set_life_cycle.h"
#include "platform/atomic_write.h"
#include "platform/file_attributes.h"
#include "platform/file_dialog_service.h"
#include "platform/message_service.h"
#include "platform/same_file.h"

namespace multimix {

bool DOOPENFILE(SetShell& shell, const QString& path) {
    if (path.isEmpty()) return false;
    if (const std::optional<QString> refusal = setPathRefusal(path)) {
        ERRMESS(shell.shellWindow(), *refusal);
        return false;
    }
    MultiMixState& s = shell.openSet();
    if (s.OSETFILE && s.OSETFILE->path() == path) return false;
    // An open set closes with its questions first, a new one never saved too; the user's "İptal" (or a
    // save that did not go through) keeps it open, and nothing else is opened.
    if ((s.OSETFILE || s.LSETNEW || !s.AFORMULOBJ.isEmpty()) && !FILECLOSE(shell)) return false;
    // A save of a set that a crash cut short is finished (or undone) before any set is read, and the work
    // files that a save of this set killed before its journal left beside it go (the start cleans only
    // the program's own folders; a set may lie in any).
    // Each file that may be a journal is read once for both; the journals of the user root are told too.
    // One box for both, telling what the start (or an earlier opening) did not tell already, and again a save of
    // this very set that may leave it half new.
    // A journal under another name is looked for only while a leftover stands where the opening searches.
    const QString setFile = platform::replacementTarget(path);
    JournalScan scan;
    scan.searchLeftoversIn({QFileInfo(setFile).absolutePath()});
    const QList<InterruptedSave> saves =
        takeUpInterruptedSaves(programJournalFolder(), programJournalFoldersElsewhere(), scan);
    LeftoverFiles leftovers;
    removeWorkFilesOf(setFile, &scan, &leftovers);
    tellSavesAtOpening(shell.shellWindow(), saves, leftovers, setFile);
    FILEATTRIBUTES attributes(path);
    if (attributes.DWATTRIBUTES & 0x1u) attributes.CLEARRO();
    if (!DATAFOPEN(shell, path)) return false;
    READSETDATA(shell.openSet(), *s.OSETFILE, shell.shellWindow());
    if (s.AFORMULSET.size() >= 2) {
        MB_IMPLIMENTATION(shell, path);
    } else {
        closeOpenSetFile(shell.openSet());
        warningInfo(shell.shellWindow(), tooFewFormulasText());
        shell.setShellCaption(plainShellCaption());
    }
    return true;
}

void FILEOPEN(SetShell& shell) {
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogRequest::Mode::OpenFile;
    request.owner = shell.shellWindow();
    request.caption = QStringLiteral("Aç...");
    request.directory = programState().CDATADIR;
    request.filter = QStringLiteral("Pelvan_Cok Veri Dosyası(*.PCK)");
    request.caseInsensitiveFilters = true;
    const QString chosen = platform::FileDialogService::current().choose(request);
    PVNDEFAULTS();
    if (!chosen.isEmpty()) DOOPENFILE(shell, chosen);
}

bool FILECLOSE(SetShell& shell) { return closeSetWithQuestions(shell); }

}  // namespace multimix
