#include "multimix/set_life_cycle.h"

#include "core/problem/problem_model.h"
#include "core/set/active_formula.h"
#include "core/set/aggregate_table.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "core/set/set_formulas.h"
#include "core/set/set_solution.h"
#include "core/tables/table_server.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "multimix/all_formulas_window.h"
#include "multimix/check_list_dialogs.h"
#include "multimix/formula_copies.h"
#include "multimix/production_amounts.h"
#include "multimix/set_building.h"
#include "multimix/set_save_group.h"
#include "multimix/set_saving.h"
#include "platform/message_service.h"

namespace multimix {

namespace {

bool askYesNo(QWidget* owner, const QString& text) {
    return platform::MessageService::current().show({owner, QStringLiteral("Uyarı..."), text,
                                                      platform::mb::YesNo | platform::mb::IconQuestion}) ==
           platform::mb::IdYes;
}

// A close question of the set: Escape and the box's close button keep the set open, as a cancel does.
platform::CloseAnswer closeQuestionAnswer(QWidget* owner, const QString& text) {
    return platform::askCloseQuestion(owner, QStringLiteral("Uyarı..."), text);
}

void inform(QWidget* owner, const QString& text) {
    platform::MessageService::current().show({owner, QStringLiteral("Uyarı..."), text, platform::mb::IconInformation});
}

bool setIsOpen(const MultiMixState& s) {
    return s.OSETFILE || s.LSETNEW || !s.AFORMULOBJ.isEmpty();
}

// Shared stock limits typed into the all-formulas table: the set file has no place for them.
bool sharedLimitsTyped(const MultiMixState& s) {
    for (const TUMYMROW& row : s.ATUMYM)
        if (!row.YMFIX.trimmed().isEmpty() || !row.YMLLIMIT.trimmed().isEmpty() || !row.YMULIMIT.trimmed().isEmpty())
            return true;
    return false;
}

// Before the shared limits go with the set's state: true to go on (none typed, or the user agrees).
bool dropSharedLimits(SetShell& shell) {
    return !sharedLimitsTyped(shell.openSet()) || askYesNo(shell.shellWindow(), sharedLimitsLostQuestion());
}

// A set solve with an optimum: each formula's share becomes its saved solution when it is written back.
// A solve without one has no plan to keep.
void takeSetSolveShares(SetShell& shell) {
    const MultiMixState& s = shell.openSet();
    if (s.NMBSOLVES > 0 && s.CMBOPTIMUM != QLatin1String("H")) GETFRMLSFROMMBSOL(shell);
}

// Whether a formula would write its file otherwise than the file holds it (SFORMULAREAD::groupsToWrite),
// whatever its change flags say: a formula whose every edit was typed back, or whose run without an
// optimum was of its file's data, has nothing to write.
bool formulasDifferFromFiles(const MultiMixState& s) {
    for (const std::shared_ptr<SFORMULAREAD>& formula : s.AFORMULOBJ)
        if (formula && formula->differsFromFile()) return true;
    return false;
}

// The formulas' question is asked exactly where a formula differs from its file: the set solve's shares
// taken first (what a write-back writes of it), then the comparison.
bool formulasToAskAbout(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    takeSetSolveShares(shell);
    s.LFORMULDEG = formulasDifferFromFiles(s);
    return s.LFORMULDEG;
}

QString setPathOrUntitled(const MultiMixState& s) {
    return s.OSETFILE ? s.OSETFILE->path() : QStringLiteral("Adsız");
}

// The same formulas, files and production amounts, in the same order (an amount by its value: "2.5" is
// "2.500").
bool sameSetRows(const QList<SETROW>& a, const QList<SETROW>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].KNAME != b[i].KNAME || a[i].DFPAN != b[i].DFPAN ||
            !realsEqual(numberTextValue(a[i].PAMOUNT), numberTextValue(b[i].PAMOUNT)))
            return false;
    return true;
}

// Before formulas leave the set: each that holds edits its file does not hold (the active formula's open
// windows taken first) is asked about, "Evet" writing it into its file first, "Hayır" letting the edits
// go with it. False, with nothing changed, after "İptal" or a write that did not go through.
bool keepEditsOfRemovedFormulas(SetShell& shell, const QList<SETROW>& staying) {
    MultiMixState& s = shell.openSet();
    equalizeFormulaCopies(shell);
    for (int i = 0; i < s.AFORMULSET.size() && i < s.AFORMULOBJ.size(); ++i) {
        const SETROW& row = s.AFORMULSET[i];
        bool stays = false;
        for (const SETROW& kept : staying) stays = stays || (kept.KNAME == row.KNAME && kept.DFPAN == row.DFPAN);
        const std::shared_ptr<SFORMULAREAD> formula = s.AFORMULOBJ[i];
        if (stays || !formula || !formula->differsFromFile()) continue;
        const int answer = platform::MessageService::current().show(
            {shell.shellWindow(), QStringLiteral("Uyarı..."), removedFormulaEditsQuestion(row.KNAME, row.DFPAN),
             platform::mb::YesNoCancel | platform::mb::IconQuestion});
        if (answer == platform::mb::IdNo) continue;
        if (answer != platform::mb::IdYes) return false;
        formula->OFOWNER = shell.shellWindow();
        QString reason;
        switch (formula->PROBDBFUPDATE(row.DFPAN, &reason)) {
        case SFORMULAREAD::WriteBack::Written:
        case SFORMULAREAD::WriteBack::SavedElsewhere:
        case SFORMULAREAD::WriteBack::Built:
            break;
        case SFORMULAREAD::WriteBack::Cancelled:
            return false;
        case SFORMULAREAD::WriteBack::Failed:
            ERRMESS(shell.shellWindow(), writeBackFailedText() + QStringLiteral("\r\n\r\n") +
                                             formulaLabel(row.KNAME, row.DFPAN) + QStringLiteral(": ") + reason);
            return false;
        }
    }
    return true;
}

// The set rebuilt from new rows. The formulas that stay keep their objects; the active formula is put
// back and its windows closed first. Fewer than two formulas read: the set as it was, its window again.
void rebuildSet(SetShell& shell, const QList<SETROW>& rows) {
    MultiMixState& s = shell.openSet();
    closeWindowsEqualized(shell, ClosedWindows::All, ActiveFormula::Left);
    // The rebuilt set starts without shared limits.
    if (!dropSharedLimits(shell)) {
        shell.openAllFormulasWindow();
        return;
    }

    QList<FormulaReuse> reuse;
    for (qsizetype i = 0; i < s.AFORMULSET.size() && i < s.AFORMULOBJ.size(); ++i)
        reuse.append({s.AFORMULSET[i].KNAME, s.AFORMULSET[i].DFPAN, s.AFORMULOBJ[i]});
    const QList<SETROW> before = s.AFORMULSET;
    s.AFORMULSET = rows;
    const auto objects = readSetFormulas(shell, reuse);
    if (!objects || objects->size() < 2) {
        s.AFORMULSET = before;
        inform(shell.shellWindow(), notEnoughReadText());
        shell.openAllFormulasWindow();
        return;
    }
    // Only a set whose formulas or amounts differ now has anything new for its file.
    if (!sameSetRows(rows, before)) s.LSETDEG = true;
    commitSetBuild(shell, setPathOrUntitled(shell.openSet()), *objects);
}

}  // namespace

QString saveNewSetQuestion() { return QStringLiteral("Aktif seti kaydetmek istiyor musunuz?"); }

QString setChangedQuestion(const QString& fileName) {
    return fileName + QStringLiteral(" Açık dosya verileri değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
}

QString formulasChangedQuestion() {
    return QStringLiteral("Açık set dosyası formülleri değişti!\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
}

QString saveNotDoneText() { return QStringLiteral("Değişikliklerin tümü kaydedilmedi; kaydedilmeyenler açık sette duruyor..."); }

QString removedFormulaEditsQuestion(const QString& code, const QString& dataFile) {
    return formulaLabel(code.trimmed(), dataFile.trimmed()) +
           QStringLiteral(" formülündeki değişiklikler dosyasına kaydedilmedi!\n\nFormül setten çıkarılınca bu "
                          "değişiklikler kaybolacak. Çıkarılmadan önce formül dosyasına kaydedilsin mi?");
}

QString exitQuestion() { return QStringLiteral("Pelvan_Cok 1.1'den çıkmak istediğinizden emin misiniz?"); }
QString tooFewFormulasLeftText() { return QStringLiteral("En az iki formül gerekir..."); }

QString sharedLimitsLostQuestion() {
    return QStringLiteral("Tüm Formül Yem Maddeleri penceresinde set açıldıktan sonra girilen ortak stok sınırları "
                          "(Sabit, Alt Sınır, Üst Sınır) set dosyasına kaydedilmez ve kaybolacak!\n\n"
                          "Buna rağmen, devam edilsin mi?");
}

// ---- closing --------------------------------------------------------------------------------------

namespace {

// The name of a set never saved asked (the name dialog), the save to make it a new set file there. False, the
// status bar saying that not everything was saved, where it gave none: the dialog closed, no usable name, an
// existing file kept.
bool askNewSetInto(SetShell& shell, SetSave* save) {
    const std::optional<NewSetTarget> target = askNewSetTarget(shell);
    if (!target) {
        shell.statusMessage(saveNotDoneText());
        return false;
    }
    save->setFile = SetSave::SetFile::New;
    save->newFile = *target;
    return true;
}

// The questions of a close and what they asked for written as one save; the windows stay open. False
// where the set is to stay open: the shared limits kept, a file dialog closed, a cancel or a failure
// inside the save.
bool askAndSaveForClose(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    QWidget* owner = shell.shellWindow();
    // No: the set stays open, shared limits and all.
    if (!dropSharedLimits(shell)) return false;

    // Escape at a question keeps the set open, as a cancel inside the save does.
    const auto stay = [&shell] {
        shell.statusMessage(saveNotDoneText());
        return false;
    };
    SetSave save;
    if (s.LSETNEW) {
        const platform::CloseAnswer answer = closeQuestionAnswer(owner, saveNewSetQuestion());
        if (answer == platform::CloseAnswer::Stay) return stay();
        // The name dialog closed saves nothing: the close stops there, as at any cancel of a save.
        if (answer == platform::CloseAnswer::Save && !askNewSetInto(shell, &save)) return false;
    } else if (setDiffersFromRead(s)) {
        // Asked only where the user changed the set: what another program wrote into the file since
        // the set read it is not the user's to save.
        const platform::CloseAnswer answer = closeQuestionAnswer(owner, setChangedQuestion(GETFILENAME2(s.OSETFILE->path())));
        if (answer == platform::CloseAnswer::Stay) return stay();
        if (answer == platform::CloseAnswer::Save) save.setFile = SetSave::SetFile::Open;
    }
    if (formulasToAskAbout(shell)) {
        const platform::CloseAnswer answer = closeQuestionAnswer(owner, formulasChangedQuestion());
        if (answer == platform::CloseAnswer::Stay) return stay();
        save.formulas = answer == platform::CloseAnswer::Save;
    }
    if (save.setFile == SetSave::SetFile::None && !save.formulas) return true;
    if (saveSetAsOne(shell, save)) return true;
    return stay();
}

}  // namespace

bool closeSetWithQuestions(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    {
        // The cells typed in the windows go into the set first (the all-formulas table, the active
        // formula's windows and its object); the windows stay open until the set closes, so that a close
        // the user stops leaves them, and every edit, as they were.
        if (OALL_ING_WIN* window = shell.allFormulasWindow(); window && window->GIRDEGVALUE()) window->SONKONT2();
        SetCommand command(shell);
        if (!askAndSaveForClose(shell)) {
            // The set solve's shares may have gone into the objects: the open windows show them. The set
            // stays open with its all-formulas window, made anew if the user had closed it.
            command.formulasChanged();
            if (!shell.allFormulasWindow()) shell.openAllFormulasWindow();
            return false;
        }
    }
    closeWindowsEqualized(shell, ClosedWindows::All, ActiveFormula::Left);
    if (s.OSETFILE) s.OSETFILE->close();
    s.OSETFILE.reset();
    shell.MB_MI_DISABLE();
    return true;
}

bool QUERYCLOSE(SetShell& shell) {
    // The windows stay open until the set closes: "Hayır" here, or a close of the set stopped, leaves them.
    if (platform::MessageService::current().show({shell.shellWindow(), QStringLiteral("Çıkış..."), exitQuestion(),
                                                  platform::mb::YesNo | platform::mb::IconQuestion}) != platform::mb::IdYes)
        return false;
    return closeSetWithQuestions(shell);
}

// ---- a new set ------------------------------------------------------------------------------------

void FILENEW(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    QWidget* owner = shell.shellWindow();
    if (setIsOpen(s) && !closeSetWithQuestions(shell)) return;
    s.AFORMULSET.clear();
    const std::optional<QList<FormulaFile>> registerRows = GETFEEDKODLIST();
    if (!registerRows) return;
    const QList<FormulaFile> rows = composableRows(owner, *registerRows);

    KYF_KOD_SECIM choice(owner, rows);
    choice.exec();
    const QList<ChosenFormula> chosen = choice.AFSELECTED;
    const QString description = choice.CSETDESC;
    if (chosen.isEmpty()) return;
    if (chosen.size() < 2) {
        inform(owner, tooFewChosenText());
        return;
    }
    QStringList codes;
    for (const ChosenFormula& c : chosen) codes.append(c.code);
    FPROD_IMP_WIND amounts(owner, s.AFORMULSET, codes);
    amounts.exec();
    if (amounts.AKPQUANT.isEmpty()) return;
    for (qsizetype j = 0; j < amounts.AKPQUANT.size() && j < chosen.size(); ++j)
        s.AFORMULSET.append({amounts.AKPQUANT[j].code, amounts.AKPQUANT[j].amount, rows[chosen[j].item - 1].file});
    if (s.AFORMULSET.size() > 1) {
        s.CSETDESC = description;
        s.LSETNEW = true;
        MB_IMPLIMENTATION(shell, QStringLiteral("Adsız"));
    }
}

// ---- composition and amounts ----------------------------------------------------------------------

void FEKLE_CIKAR(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    QWidget* owner = shell.shellWindow();
    QList<FormulaFile> setRows;
    for (const SETROW& row : s.AFORMULSET) setRows.append({row.KNAME, row.DFPAN});
    FEKLE_CIKAR_DWIN dialog(owner, setRows);
    dialog.exec();
    // The set is marked changed by the rebuild alone: a change cancelled or refused on the way leaves
    // the set as it was, and unmarked.
    const QList<FormulaFile> list = dialog.AFSELECTED;
    if (list.isEmpty()) return;
    if (list.size() == 1) {
        inform(owner, tooFewChosenText());
        return;
    }
    bool adding = dialog.EKLENDI();
    if (!adding && !dialog.CIKARILDI()) return;
    if (adding) {
        bool allInSet = true;
        for (const FormulaFile& row : list) {
            bool found = false;
            for (const SETROW& setRow : s.AFORMULSET) found = found || setRow.KNAME == row.code;
            allInSet = allInSet && found;
        }
        if (allInSet) {
            if (list.size() == s.AFORMULSET.size()) return;
            adding = false;
        }
    }
    QList<SETROW> rows;
    if (adding) {
        QStringList codes;
        for (const FormulaFile& row : list) codes.append(row.code);
        FPROD_IMP_WIND amounts(owner, s.AFORMULSET, codes);
        amounts.exec();
        if (amounts.AKPQUANT.isEmpty()) return;
        for (qsizetype j = 0; j < amounts.AKPQUANT.size() && j < list.size(); ++j)
            rows.append({amounts.AKPQUANT[j].code, amounts.AKPQUANT[j].amount, list[j].file});
    } else {
        for (const FormulaFile& row : list)
            for (const SETROW& setRow : s.AFORMULSET)
                if (setRow.KNAME == row.code) rows.append(setRow);
    }
    if (rows.size() <= 1) {
        inform(owner, tooFewFormulasLeftText());
        return;
    }
    if (!keepEditsOfRemovedFormulas(shell, rows)) return;
    rebuildSet(shell, rows);
}

void URETMIKDEG(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    FPROD_IMP_WIND amounts(shell.shellWindow(), s.AFORMULSET, std::nullopt);
    amounts.exec();
    if (!amounts.PRDCHANGE() || amounts.AKPQUANT.isEmpty()) return;
    QList<SETROW> rows = s.AFORMULSET;
    for (qsizetype j = 0; j < amounts.AKPQUANT.size() && j < rows.size(); ++j) rows[j].PAMOUNT = amounts.AKPQUANT[j].amount;
    rebuildSet(shell, rows);
}

// ---- the set solution into the formulas ------------------------------------------------------------

void GETFRMLSFROMMBSOL(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    for (int i = 1; i <= s.AFORMULSET.size() && i <= s.AFORMULOBJ.size(); ++i) {
        const std::shared_ptr<SFORMULAREAD> object = s.AFORMULOBJ[i - 1];
        if (!object) continue;
        // Each share in a model of its own: the working problem keeps the active formula.
        ProblemModel share;
        if (!setSolutionLoader()(s, share, i)) continue;
        holdFormula(s, share, i);
        // Every share is taken, to become the formula's saved solution and its cost the saved cost where
        // the formula is written: whether it is, is its comparison with its file (a share the file holds
        // writes nothing), not decided here.
        share.LYMDEG = true;
        share.LBMDEG = true;
        share.LPARMCHANGED = true;
        share.COPTIMUM = s.CMBOPTIMUM;
        storeFormula(s, share, shell.shellWindow(), i, s.AFORMULSET[i - 1].KNAME);
    }
}

bool saveSetAndFormulas(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    // The shares go into the formula objects: a loaded active formula is loaded again afterwards, and its
    // open windows show it.
    const int refusedBefore = s.storesRefused;
    SetCommand command(shell);
    command.formulasChanged();
    // The active formula's edit could not go into its object (its box said nothing was written): nothing
    // is written now either.
    if (s.storesRefused != refusedBefore) {
        shell.statusMessage(saveNotDoneText());
        return false;
    }
    SetSave save;
    if (s.OSETFILE) {
        save.setFile = SetSave::SetFile::Open;
    } else if (!askNewSetInto(shell, &save)) {
        return false;
    }
    // Only the formulas that differ from their files are written (none: no formula file is touched).
    save.formulas = formulasToAskAbout(shell);
    if (!saveSetAsOne(shell, save)) {
        shell.statusMessage(saveNotDoneText());
        return false;
    }
    // "Saved" only of what was written: a set file another program wrote is kept, and the user told.
    shell.statusMessage(tellSetFileKeptFromAnotherProgram(shell) ? setFileKeptStatusText(save.formulas) : setSavedText());
    return true;
}

}  // namespace multimix
