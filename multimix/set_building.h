#pragma once
// Building the set: the set file made the open set file (DATAFOPEN) and the set built from its rows
// (MB_IMPLIMENTATION: the formula objects, the augmented problem, the shell caption, the all-formulas
// window), which opening a set file and a new set share. The shell window runs them through the small
// interface below, so that they work for any shell (and in tests).
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QWidget;
struct ProblemModel;

namespace multimix {

class OALL_ING_WIN;
class SFORMULAREAD;
struct FormulaReuse;
struct MultiMixState;

// What opening and closing a set need of the shell window.
class SetShell {
public:
    virtual ~SetShell() = default;
    // The owner of the boxes.
    virtual QWidget* shellWindow() = 0;
    virtual void setShellCaption(const QString& caption) = 0;
    // Closes the shell's child data windows (the all-formulas window with its commit).
    virtual void CLOSECHILDREN() = 0;
    // Closes every child window but the all-formulas window (the windows of the active formula).
    virtual void CLOSECHILDREN2() {}
    // The menu items of the active formula's windows enabled or greyed.
    virtual void SFPENMENUS(bool enable) { (void)enable; }
    // The open windows of the active formula: commit their grids into the working problem, show it again
    // (each where it stands in the window order, the window in front keeping the focus), whether any is
    // open.
    virtual void commitFormulaWindows() {}
    virtual void reloadFormulaWindows() {}
    virtual bool formulaWindowsOpen() { return false; }
    // The last `added` rows of ATUMYM (raw materials new to the set) into an open all-formulas window.
    virtual void showAddedRawMaterials(int added) { (void)added; }
    // Menu items that need an open set: enabled, or greyed with the plain caption and the set-wide
    // state emptied.
    virtual void MB_MI_ENABLE() = 0;
    virtual void MB_MI_DISABLE() = 0;
    // Closes the all-formulas window when it is open.
    virtual void closeAllFormulasWindow() = 0;
    // Opens the all-formulas window over the set, sized to the client area and maximised.
    virtual void openAllFormulasWindow() = 0;
    // The all-formulas window when it is open.
    virtual OALL_ING_WIN* allFormulasWindow() { return nullptr; }
    // A text in the status bar (a shell without one ignores it).
    virtual void statusMessage(const QString& text) { (void)text; }
    // The open set: one object for as long as the set is open; closing it replaces it by an empty one.
    virtual MultiMixState& openSet() = 0;
    // The working problem: the active formula's data while one is loaded (multimix/formula_copies.h),
    // empty otherwise; never another formula.
    virtual ProblemModel& workingProblem() = 0;
};

// "Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı"
QString plainShellCaption();
// "Pelvan_Cok 1.1 - " + the set file's name with its extension.
QString setShellCaption(const QString& path);

// Makes the file the open set file OSETFILE (exclusive); an error box with the file's name,
// " veri dosyası açılamadı!" and " : " with the reason the table gives (a damaged or cut file: "kayıt
// sayısı (16) dosyanın boyunu aşıyor"), and false, when it cannot be opened.
bool DATAFOPEN(SetShell& shell, const QString& path);
// DATAFOPEN of the set's own file after a save let it go: a file the system no longer lets be written
// (made unchangeable, its write permission taken away) is held for reading only, so that the set stays
// on it (the save that failed has said why, and the next save tries it again). The error box and false
// only where it does not open at all.
bool openSetFileAgain(SetShell& shell, const QString& path);
// Builds the set from AFORMULSET: formula objects, augmented problem, caption, NMBSOLVES 0, ATUMYM
// emptied (the all-formulas window builds it), menu items, the window. Fewer than two formulas read:
// "yeter sayıda formül okunmadı...", the set file is closed and the set-wide state emptied as with no
// set (MB_MI_DISABLE: no rows, no new-set flag, greyed items, the plain caption).
void MB_IMPLIMENTATION(SetShell& shell, const QString& path);
// Reads the formula objects of AFORMULSET (READFASOBJARR, core/set/set_file.h) with the shell as owner;
// names of a formula that the reference matrix does not know are asked in the matching dialog CB_HSEC,
// row by row ("Altla" drops the row, "İptal" ends that formula's read).
std::optional<QList<std::shared_ptr<SFORMULAREAD>>> readSetFormulas(SetShell& shell,
                                                                    const QList<FormulaReuse>& reuse = {});
// The set built from formula objects read for AFORMULSET: the steps of MB_IMPLIMENTATION after the read.
void commitSetBuild(SetShell& shell, const QString& path, const QList<std::shared_ptr<SFORMULAREAD>>& objects);
// The "Uyarı..." information box of opening and building a set.
void warningInfo(QWidget* owner, const QString& text);
// Closes the open set file OSETFILE (no question, nothing written).
void closeOpenSetFile(MultiMixState& state);

QString tooFewFormulasText();  // "Okunan, geçerli formül sayısı yeterli değil!"
QString notEnoughReadText();   // "yeter sayıda formül okunmadı..."
QString setOpenFailedText();   // " veri dosyası açılamadı!"

}  // namespace multimix
