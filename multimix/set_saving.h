#pragma once
// Saving a set: the set's rows written into its set file ("Kay&det"), under another name ("&Farklı
// Kaydet"), the name dialog of a new set file YENIDOSYAWINDOW, and the names the reports take from the
// open set file.
//
// Every write goes the crash-safe road of the problem files (core/tables/table_rewrite.h): the new set
// file is built beside the target and renamed over it, so a failure or a crash leaves the old file or the
// new one, never a mix. The open set file is held exclusively while the set is open; it is let go for the
// replacement and opened again afterwards. A set file that another program changed since the set read
// it gets the problem files' question (Yes overwrite, No save under another name, Cancel), also when
// the other program's replacement came while this save built its file. No writes the set into the new
// file as a new set is written and the work goes on there; the changed file stays as the other program
// left it.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/tables/table_rewrite.h"
#include "platform/file_identity.h"

class QLabel;
class QLineEdit;
class ICONPUSHBUTTON;

namespace platform {
class DbfTable;
}

namespace multimix {

struct MultiMixState;

class SetShell;

// Writes AFORMULSET into the table from record 1 ({KNAME, PAMOUNT, DFPAN}; CSETDESC into DESCRI of
// record 1 when the table has the field, DESCRI of the other records emptied); the records after the
// set's are deleted and the table packed. False with *error when the table refused a write.
bool writeSetRecords(const MultiMixState& state, platform::DbfTable& table, QString* error);
// Whether the set file (open as `table`, or at `path`; as read: set_file.h) holds what writeSetRecords
// would write of the set: its records, and no other, hold the set's formulas, files and production
// amounts (an amount by its value) in order, and record 1 its description. A file that cannot be read
// holds nothing of it.
bool setFileHolds(const MultiMixState& state, platform::DbfTable& table);
bool setFileHolds(const MultiMixState& state, const QString& path);
// Whether the open set has something to write into its set file: it does not hold what the file held
// when the set read it or last wrote it (MultiMixState::setFileRead). What another program wrote into the
// file since counts for nothing here; the save's own check asks about it where the set is written. False
// without an open set file.
bool setDiffersFromRead(const MultiMixState& state);

// "Kay&det". A new set asks for a name first (YENIDOSYAWINDOW) and becomes a set with a file; a set with
// a file is written into it. True when the set was written: LSETDEG and LSETNEW are cleared. A failure
// shows an error box and leaves the flags set.
bool FILESAVE(SetShell& shell);
// "&Farklı Kaydet": the save dialog, the name cleaned (SCHARFROMBASE, letters kept), ".PCK" added, the
// open set file itself refused (compared as the same file on disk), an existing file replaced only when
// the user agrees. A new set becomes the set of the new file; a set with a file is saved into its file
// and copied to the new name, the work going on in the file that was open. True when saved.
bool FILESAVEAS(SetShell& shell);
// Where a new set is to be saved: CDATADIR/<name>.PCK for the name typed in YENIDOSYAWINDOW (cleaned as
// a file name; an empty result is refused in the status bar), an existing file only when the user agrees
// to replace it (`asked`: the file as the user saw it). Nothing when no usable name was given or the user
// declined.
struct NewSetTarget {
    QString path;
    platform::FileIdentity asked;
};
std::optional<NewSetTarget> askNewSetTarget(SetShell& shell);
// Writes the set as a new set file at the target; it becomes the open set file (LSETNEW, LSETDEG
// cleared, caption). An error box and false when it could not be written.
bool writeNewSetFile(SetShell& shell, const NewSetTarget& target);
// "&Farklı Kaydet"'s choice of a file: the save dialog, the name cleaned, ".PCK" added, the open set
// file itself refused (status-bar texts), an existing file only when the user agrees to replace it.
std::optional<NewSetTarget> askSaveAsTarget(SetShell& shell);

// The pieces of a set-file save that a save of the set with its formulas (multimix/set_save_group.h)
// puts together with the formulas' own:
// - the rewrite of the open set file at `path`, which the set knows as `known` (core/tables/table_rewrite.h);
// Nothing is pending (the file is left as it is) where the file holds the set (setFileHolds).
TableRewriteRequest openSetFileRewrite(SetShell& shell, const QString& path, const platform::FileIdentity& known);
// - the set file opened again after its exclusive hold was let go (step "reopen"), known as `identity`
//   from now on; false (and no open set file) when it does not open;
bool reopenSetFile(SetShell& shell, const QString& path, const platform::FileIdentity& identity);
// - a new set file with the set's records, built beside `target` and held until it is put in place or
//   goes (core/tables/work_files.h; null with *error when it could not be built);
HeldWorkFile buildNewSetFile(const MultiMixState& state, const QString& target, QString* error);
// - the new set file, put in place, made the open set file (step "reopen"; LSETNEW, LSETDEG cleared,
//   caption);
bool takeNewSetFile(SetShell& shell, const QString& target);
// - the question before an existing file is replaced (fileExistsText, Yes and No) and the error box of a
//   save that failed ("Dosya'ya kaydetme sırasında hata!" and the reason);
bool askReplaceExisting(QWidget* owner, const QString& target);
void reportSetSaveFailure(QWidget* owner, const QString& reason);

// After a save that left the open set file as it was (the set unchanged): whether the file holds another
// program's version that is not the set on screen. The user is told so once for each such version (a box,
// setFileKeptText); the caller's status then says what was written (setFileKeptStatusText).
bool tellSetFileKeptFromAnotherProgram(SetShell& shell);

// File name of the open set file without folder and extension, "Adsız" when none is open; the full path
// without its extension, or CDATADIR + "/Adsız".
QString PROBFILENAME(const MultiMixState& state);
QString MB_PROBFILEBASE(const MultiMixState& state);

// The steps of a set-file save, in order (those of the table rewrite, then "reopen"), and a probe called
// with each step's name just before it (tests stop a save there).
QStringList setSaveSteps();
void setSetSaveProbe(std::function<void(const QString& step)> probe);
// The installed probe (none: a function that does nothing), for the steps of a save with formulas.
std::function<void(const QString& step)> setSaveProbe();

// Texts.
QString setSaveFailedText();     // "Dosya'ya kaydetme sırasında hata!"
QString setSavedText();          // "Dosya başarıyla kaydedildi..."
QString noValidNameText();       // "Geçerli dosya adı girilmedi..."
QString saveOntoItselfText();    // "Açık dosyayı kendi üzerine farklı kaydetme teşbbüsü..."
QString fileExistsText(const QString& fileName);  // name + " Dosyası mevcut!\n\nÜzerine yazılsın mı?"
QString setChangedElsewhereText(const QString& fileName);
// The box of a set file kept as another program wrote it, and the status of that save (the formulas
// written, or nothing).
QString setFileKeptText(const QString& fileName);
QString setFileKeptStatusText(bool formulasWritten);

// The name dialog of a new set file: "Yeni...", "Yeni bir Çoklu Karma veri dosyası adı giriniz:", an
// edit of at most 65 characters, "Tamam" (default) and "İptal" (also Escape).
class YENIDOSYAWINDOW : public QDialog {
    Q_OBJECT
public:
    explicit YENIDOSYAWINDOW(QWidget* owner = nullptr);
    // The typed name as typed, empty unless "Tamam" was pressed.
    QString CDOSYA;
    void PBTAMAM();
    void PBIPTAL();
    QLineEdit* edit() const { return edit_; }
    ICONPUSHBUTTON* okButton() const { return ok_; }
    ICONPUSHBUTTON* cancelButton() const { return cancel_; }

public slots:
    void reject() override { PBIPTAL(); }

private:
    QLineEdit* edit_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};

}  // namespace multimix
