#pragma once
// The life of an open set beyond opening and saving: a new set ("&Yeni..."), closing with its questions,
// the exit of the program, changing the set's formulas ("Formül &Ekle-Çıkar") and production amounts
// ("Üretim Miktarını &Değiştir"), and the write-back of changed formulas into their data files. The
// active formula's load and the closing of its windows are formula_copies.h's.
//
// Writes are checked: a set or formula file that could not be written keeps its change flags and the
// set stays open, so that nothing is lost by a close that did not save.
#include <QString>

#include "multimix/formula_copies.h"
#include "multimix/set_save_group.h"

struct ProblemModel;

namespace multimix {

class SetShell;
struct MultiMixState;

// "&Yeni...": closes an open set (a never-saved one too) with its questions, then the formula choice
// KYF_KOD_SECIM over the register, the production amounts FPROD_IMP_WIND, and builds the new set
// "Adsız".
void FILENEW(SetShell& shell);
// Closing the open set: the cells typed in its windows taken into the set (the windows stay open), the
// question before shared stock limits typed into the all-formulas table are lost (sharedLimitsLostQuestion;
// No keeps the set open), the set's question (a new set: "Aktif seti kaydetmek istiyor musunuz?"; a set
// that differs from what its file held when the set read it, setDiffersFromRead: " Açık dosya verileri
// değişmiş.", never for what another program wrote into the file), the formulas' question ("Açık set
// dosyası formülleri değişti!", where a formula differs from its file once the set solve's shares are
// taken into the formulas), what the answers asked for written as one save (saveSetAsOne), then the
// windows closed and the set-wide state emptied. The change flags decide none of the questions. False,
// with the set, its edits and its windows left as they were, when the user kept the shared limits, went
// back from a save question (Escape or the box's close button: neither is "Hayır"), closed the name dialog
// of a new set, or a save the user asked for was cancelled or failed (the status bar then says
// saveNotDoneText).
bool closeSetWithQuestions(SetShell& shell);
// The shell's close: "Pelvan_Cok 1.1'den çıkmak istediğinizden emin misiniz?", then closing the set
// (closeSetWithQuestions). True lets the shell close; the windows stay open otherwise.
bool QUERYCLOSE(SetShell& shell);

// "Formül &Ekle-Çıkar" and "Üretim Miktarını &Değiştir": the set rebuilt from its new rows (a formula
// removed with edits its file does not hold asked about first: removedFormulaEditsQuestion). Formulas that
// stay keep their objects (changes not yet written back survive); the active formula is put back first
// and the set solution is dropped, and so are the shared stock limits (after their question; No leaves
// the set as it was). A rebuild that reads fewer than two formulas leaves the set as it was. The set is
// marked changed (LSETDEG) only when it was rebuilt with other formulas or amounts: a change cancelled
// or refused in a dialog, or one that ends where it began, leaves no mark.
void FEKLE_CIKAR(SetShell& shell);
void URETMIKDEG(SetShell& shell);

// Takes every formula's share of the set solution into its object (a share becomes the formula's saved
// solution when written back). A formula whose share and data are what its file holds still compares
// equal to its file and is not written, so that a report parameter confirmed for one formula writes
// that formula alone.
void GETFRMLSFROMMBSOL(SetShell& shell);
// "Kay&det": the set file where the set differs from what the file held when the set read it (a new set
// asks for its name first) and the formulas that differ from their files (the set solve's shares taken
// first), as one save (saveSetAsOne, with the checks and questions of both), so that a close has nothing
// left to ask for them; the status text "Dosya başarıyla kaydedildi..." when everything was written, else
// saveNotDoneText (a cancel, the name dialog closed, a failure, or the active formula's edit refused by RESETSFOBJECT, after which
// nothing is written). Runs as a set command (formula_copies.h): open windows of the active formula are
// taken as they stand and show the formula again afterwards. False when something was not saved.
bool saveSetAndFormulas(SetShell& shell);

QString saveNewSetQuestion();                               // "Aktif seti kaydetmek istiyor musunuz?"
QString setChangedQuestion(const QString& fileName);         // name + " Açık dosya verileri değişmiş." ...
QString formulasChangedQuestion();                          // "Açık set dosyası formülleri değişti!" ...
QString exitQuestion();                                     // "Pelvan_Cok 1.1'den çıkmak ..."
// Asked before a formula whose edits its file does not hold leaves the set (Evet: written first, Hayır:
// the edits go with it, İptal: nothing removed).
QString removedFormulaEditsQuestion(const QString& code, const QString& dataFile);
// The status text of a save that did not write everything asked for (a cancel, a refusal, a failure).
QString saveNotDoneText();
QString tooFewFormulasLeftText();                           // "En az iki formül gerekir..."
QString sharedLimitsLostQuestion();                         // the shared stock limits will be lost ...

}  // namespace multimix
