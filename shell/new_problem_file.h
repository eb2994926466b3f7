#pragma once
// The new problem file: the dialog YENIDOSYADLG (animal type, formula code, file name), the name rule,
// the registration of the code with the creation of the empty file, and the nutrient rows of a new
// problem for the chosen animal type (GETBMFROMHTBS).
//
// How the shell uses it ("&Yeni..."): the editing windows stay open through the dialog, then
//     NewProblemFile made = runNewProblemFile(workingProblem(), this, hooks);
//         (the open problem's save question asked through hooks.askToCloseOpenFile before anything is made)
//     if (made.created) { the open problem closed without asking again; newFileFlag on; open made.path in
//                         mode "E"; with made.animalType != 0 the opening calls
//                         GETBMFROMHTBS(workingProblem(), made.animalType, this) on the empty problem }
//
// An existing file of the same name is replaced only after the code was registered and the new file
// was created completely (beside it, then renamed over it); a failure leaves the old file as it was and
// takes the just-registered code out of the table again.
#include <QString>
#include <functional>

#include "core/gui/enter_moves_focus_dialog.h"

struct ProblemModel;
namespace platform {
class OwnFile;
}
class QComboBox;
class QLabel;
class QLineEdit;
class ICONPUSHBUTTON;

class YENIDOSYADLG : public EnterMovesFocusDialog {
    Q_OBJECT
public:
    explicit YENIDOSYADLG(QWidget* owner = nullptr);

    // Exported after the dialog: chosen animal type (0 none), file name and formula code, trimmed.
    int IHAYTURU = 0;
    QString CDOSYA;
    QString CFEEDKOD;

    static const QString CAPTION;     // "Yeni..."
    static const QString NOTYPEITEM;  // "< Hayvan türü seçiniz >"

    void POSTINIT();
    // The current item of the animal-type list became the chosen type.
    void LISTBOXSELECT();
    // The code edit changed: every "_" is removed at once.
    void EDITCHANGE();
    // One of the two edits lost the focus: the code or the file name is checked against the table.
    void EDITFOCUSCHANGE(QLineEdit* edit);
    void PBTAMAM();
    void PBIPTAL();

    // TRUE when the formula-code table holds the code (trimmed, in Turkish capitals); tells the user.
    static bool ISFKODEXIST(const QString& code, QWidget* owner = nullptr);
    // TRUE when a row of the table names the file (in Turkish capitals); tells the user.
    static bool ISDADIMEVCUT(const QString& fileName, QWidget* owner = nullptr);

    QComboBox* CB_HTURU() const { return types_; }
    QLineEdit* SLE_KYKODU() const { return code_; }
    QLineEdit* SLE_DADI() const { return file_; }
    QLabel* FT_DADI() const { return fileLabel_; }
    ICONPUSHBUTTON* PBTAMAMButton() const { return ok_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return cancel_; }

public slots:
    void reject() override { PBIPTAL(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter moves the focus to the next control; on Tamam or İptal it presses that button.
    void enterPressed() override;

private:
    void build();

    QComboBox* types_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* file_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};

// The file name of a new problem file from the name typed: a trailing ".PKD" (any case) dropped, each
// of | : . \ * / < > replaced by "_", ".PKD" appended, Turkish capitals ("abc.pkd" -> "ABC.PKD",
// "a.b" -> "A_B.PKD"). Empty for an empty entry.
QString newProblemFileName(const QString& entered);

// Registers a formula code for a problem file in PVNFEEDKOD.DBF. Refused, with the user told, when the
// code is taken (compared trimmed in Turkish capitals) or the row cannot be added.
bool registerFormulaCode(const QString& code, const QString& fileName, QWidget* owner = nullptr);
// Removes the rows of that code (trimmed, exact) naming that file. True when the table was written.
bool unregisterFormulaCode(const QString& code, const QString& fileName);

struct NewProblemFileRequest {
    int animalType = 0;
    QString fileName;  // as typed
    QString code;      // as typed
};

// What the shell brings to the command; every entry may be empty.
struct NewProblemFileHooks {
    // Closes the open problem file without asking (the file about to be replaced is the open one).
    std::function<void()> closeOpenFile;
    // The open problem's close question and the save it asks for, before anything is registered or
    // created; false (the user went back, a cancel or a failure inside the save) stops the command with
    // nothing made.
    std::function<bool()> askToCloseOpenFile;
    // A code was registered (the shell appends it to its list and refills the combo box) and, after
    // a failure, taken out again (the shell rebuilds its list).
    std::function<void(const QString& code, const QString& fileName)> codeAdded;
    std::function<void()> codesChanged;
    // Replacements of the steps (tests inject failures here): registration and creation of the empty
    // file at a path, a work file's name, handed the file made there (`made`: the ground on which the table engine
    // writes under that name, which it then knows as the new file). Empty: registerFormulaCode and the creation of
    // an empty problem data file.
    std::function<bool(const QString& code, const QString& fileName)> registerCode;
    std::function<bool(const QString& path, platform::OwnFile* made)> createFile;
};

struct NewProblemFile {
    bool created = false;
    QString path;        // CDATADIR + "/" + the file name
    int animalType = 0;  // for GETBMFROMHTBS when the file is opened
};

// After the dialog: the name rule, the overwrite question, registration and creation. The working
// problem is read for the open file's path (closed through the hooks when it is the file replaced).
NewProblemFile createNewProblemFile(const ProblemModel& problem, QWidget* owner, const NewProblemFileRequest& request,
                                    const NewProblemFileHooks& hooks = {});
// The whole command after the child windows are closed: the dialog, shown modally, then the above.
NewProblemFile runNewProblemFile(const ProblemModel& problem, QWidget* owner, const NewProblemFileHooks& hooks = {});

// The nutrient rows of a new, empty problem (the working problem given) for an animal type: "AGIRLIK"
// and "KM" first, then every nutrient marked applicable for the type in PVNHTBMSPEC.DBF, once each, in
// table order, with the units of PVNBMDESC.DBF; one empty matrix row per nutrient row; LBMDEG set.
// False (the model untouched) when either table cannot be opened. An animal type without a column in
// the applicability table gives only "AGIRLIK" and "KM" and a warning that says so.
bool GETBMFROMHTBS(ProblemModel& problem, int animalType, QWidget* owner = nullptr);
QString missingAnimalColumnText();
