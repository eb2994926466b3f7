// The life cycle of the open problem data file in the shell: open, read, save, save as and close.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

#include "core/problem/open_problem_file.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "core/problem/problem_on_save.h"
#include "core/problem/problem_reader.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "core/text/save_as_text.h"
#include "core/text/turkish_text.h"
#include "frame/settings_key.h"
#include "platform/atomic_write.h"
#include "platform/file_dialog_service.h"
#include "platform/message_service.h"
#include "platform/same_file.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"

namespace {

const QString kCaptionPrefix = QStringLiteral("Ruduva_Rir 2.8 - ");

// Closes the open problem data file, if there is one, and forgets its path and folder.
void closeProblemDataFile(ProblemModel& model) {
    if (!model.ODATAFILE) return;
    model.ODATAFILE->close();
    model.ODATAFILE.reset();
    model.CPROBFILE.clear();
    model.CURDIR.clear();
}

}  // namespace

QString SSHELLWINDOW::statusText() const {
    const QString message = statusBar()->currentMessage();
    if (!message.isEmpty() || !replacedNote_ || replacedNote_->isHidden()) return message;
    return replacedNote_->text();
}

void SSHELLWINDOW::showReplacedNote(const QString& text) {
    if (!replacedNote_) {
        // A normal widget of the status line: a passing message (a tooltip's status text) covers it
        // while it lasts, and it shows again afterwards.
        replacedNote_ = new QLabel(statusBar());
        replacedNote_->setObjectName(QStringLiteral("REPLACEDNOTE"));
        statusBar()->addWidget(replacedNote_, 1);
    }
    if (!text.isEmpty()) statusBar()->clearMessage();
    replacedNote_->setText(text);
    replacedNote_->setVisible(!text.isEmpty());
}

void SSHELLWINDOW::setOpenCaption(const QString& path) {
    // A file of the data folder, by whatever way it was reached, is named by its name alone.
    setWindowTitle(kCaptionPrefix + (platform::sameFileOnDisk(PROBFILEDIR(workingProblem()), programState().CDATADIR)
                                         ? GETFILENAME(path)
                                         : path));
}

// ---- open -----------------------------------------------------------------------------------------

bool SSHELLWINDOW::FILEOPEN() {
    const QString dataDir = programState().CDATADIR;
    const QString chosen = platform::FileDialogService::current().openFile(
        this, QStringLiteral("Aç..."), dataDir, QStringLiteral("Ruduva_Rir Veri Dosyası(*.PKD)"));
    PVNDEFAULTS();
    if (chosen.isEmpty()) return false;
    return DOOPENFILE(chosen, QStringLiteral("E"));
}

void SSHELLWINDOW::refuseMissingFile(const QString& path) {
    if (!workingProblem().ODATAFILE) REFILLCB();
    showOpenFileCode();
    ERRMESS(this, {}, GETFILENAME(path) + QStringLiteral(" dosyası bulunamıyor..."));
}

void SSHELLWINDOW::showOpenFileCode() {
    if (workingProblem().ODATAFILE) {
        SETFCODETOCB(workingProblem().CPROBFILE);
    } else if (ocb_) {
        const QSignalBlocker blocker(ocb_);
        ocb_->setCurrentIndex(ocb_->count() > 0 ? 0 : -1);
        ocb_->update();
    }
}

bool SSHELLWINDOW::DOOPENFILE(const QString& path, const QString& mode) {
    // Whichever way an open fails, the formula-code box ends on the file that is open, or on no code:
    // never on the code of a file that was not opened or has been closed.
    struct ComboOnFailure {
        SSHELLWINDOW* shell;
        bool opened = false;
        ~ComboOnFailure() {
            if (!opened) shell->showOpenFileCode();
        }
    } combo{this};
    combo.opened = openFile(path, mode);
    return combo.opened;
}

bool SSHELLWINDOW::openFile(const QString& path, const QString& mode) {
    if (path.isEmpty()) return false;
    if (path.size() < 4 || TRUPPERQZ(path.right(4)) != QStringLiteral(".PKD")) {
        ERRMESS(this, {}, GETFILENAME(path) + QStringLiteral(" dosyası bir Ruduva_Rir 2.8 veri dosyası değil..."));
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        refuseMissingFile(path);
        return false;
    }
    ProblemModel& model = workingProblem();
    if (model.ODATAFILE && model.CPROBFILE == path) {
        SETFCODETOCB(path);
        return false;
    }
    // A read-only file is made writable only when the user agrees.
    const bool readOnly = platform::fileAttributes(path) & 0x1;
    if (readOnly &&
        platform::askYesNo(this, QStringLiteral("Uyarı..."),
            GETFILENAME(path) + QStringLiteral(" dosyası salt okunur.\n\nYazılabilir yapılıp açılsın mı?"),
            platform::mb::IconQuestion) != platform::mb::IdYes)
        return false;
    if (model.ODATAFILE) {
        comboReset_ = false;
        if (!FILECLOSE()) {  // a save that failed keeps the open problem
            comboReset_ = true;
            return false;
        }
    }
    if (readOnly && !FACLEARRO(path)) {
        ERRMESS(this, {}, GETFILENAME(path) + QStringLiteral(" dosyası yazılabilir yapılamadı..."));
        return false;
    }
    if (!DATAFOPEN(path)) return false;
    if (model.ODATAFILE->fieldCount() != PKDFIELDCOUNT) {
        const int fields = model.ODATAFILE->fieldCount();
        bool converted = false;
        if (hooks_.convertOldFile) {
            converted = hooks_.convertOldFile(*this, path);
        } else {
            ERRMESS(this, {},
                    GETFILENAME2(path) + QStringLiteral(" veri dosyası açılamadı! : ") +
                        QStringLiteral("Dosyanın alan yapısı uygun değil (%1 alan).").arg(fields));
        }
        if (!converted) {
            CLOSEDATA();
            return false;
        }
        if (!DATAFOPEN(path)) return false;
    }
    QList<ReferenceReplacement> replaced;
    if (model.ODATAFILE->recCount() == 0) {
        if (newFile_) {
            if (hooks_.fillNewProblem) hooks_.fillNewProblem(*this);
            model.APARMS = defaultParameters();
            model.LPARMCHANGED = true;
            PDBFUPDATE writer(model, this);
            newFile_ = false;
            if (!writer.RESULT) {  // the writer has shown why
                CLOSEDATA();
                return false;
            }
        }
    } else {
        APRODIZOLUSTUR reader(model, this);
        if (reader.RESULT == 0) {
            CLOSEDATA();
            return false;
        }
        replaced = reader.replacements();
        // Values the read put in place of the stored ones are a change of the problem in memory: closing
        // asks to save it (once; the file then holds them).
        for (const ReferenceReplacement& r : replaced) {
            if (r.price) model.LYMDEG = true;
            if (r.contents) model.LMATDEG = true;
        }
        if (reader.parametersCompleted()) model.LPARMCHANGED = true;
        STOKARRAY(model);
        KAYITLICOZUM(model);
    }
    // What the file holds; what the open changed in it differs from the file until it is saved.
    fileHolds_ = problemOnSave(model);
    fileHolds_->differs = SaveFlags::take(model);
    setOpenCaption(path);
    MI_ENADISABLE();
    if (mode != QStringLiteral("H")) SETFCODETOCB(path);
    YM_GIRIS();
    // The stored values the reference matrix replaced are not a silent change: the status line keeps
    // the count while the problem is open, and a box names each feedstuff once.
    if (!replaced.isEmpty()) {
        showReplacedNote(referenceReplacementText(replaced));
        platform::MessageService::current().show({this, QStringLiteral("Bilgi..."), referenceReplacementText(replaced),
                                                  platform::mb::IconInformation, referenceReplacementLines(replaced)});
    }
    return true;
}

bool SSHELLWINDOW::DATAFOPEN(const QString& file) {
    ProblemModel& model = workingProblem();
    closeProblemDataFile(model);
    auto server = std::make_shared<DBSERVERR>(file, true, false, QStringLiteral("DBFCDX"));
    if (server->status() || !server->isOpen()) {
        ERRMESS(this, {}, GETFILENAME2(file) + QStringLiteral(" veri dosyası açılamadı! : ") + server->status().description);
        return false;
    }
    model.ODATAFILE = std::move(server);
    model.CPROBFILE = file;
    model.CURDIR = QFileInfo(file).absolutePath();
    return true;
}

void SSHELLWINDOW::CLOSEDATA() {
    closeProblemDataFile(workingProblem());
    fileHolds_.reset();
    if (replacedNote_) showReplacedNote(QString());
    MI_ENADISABLE();
    if (comboReset_) {
        if (ocb_ && ocb_->count() > 0) {
            ocb_->setCurrentIndex(0);
            ocb_->update();
        }
    } else {
        comboReset_ = true;
    }
}

void SSHELLWINDOW::GETBMDESC() {
    if (!BMDATAFOPEN()) return;
    DBSERVERR& table = *openedTables().OBMDESC;
    QList<BMDESCENTRY> list;
    for (bool more = table.goTop() && !table.eof(); more && !table.eof(); table.skip()) {
        const QString abbreviation = table.fieldGet(QStringLiteral("ABRRE")).toString().trimmed();
        if (abbreviation.isEmpty()) continue;
        list.append({table.fieldGet(QStringLiteral("KOD")).toInt(), abbreviation,
                     table.fieldGet(QStringLiteral("DECIM")).toInt()});
    }
    workingProblem().ABMDESC = list;
    openedTables().OBMDESC.reset();
}

void SSHELLWINDOW::ACTMATMUHTEVASI() {
    EMPTYSHELLMENU* m = shellMenu();
    if (!m) return;
    if (m->ISCHECKED(shellmenu::kSourceReference)) {
        m->UNCHECKITEM(shellmenu::kSourceReference);
        m->CHECKITEM(shellmenu::kSourceFile);
        ACTMATKAYCONT(false);
        setReferenceMatrixSource(false);
        showSource();
    } else if (m->ISCHECKED(shellmenu::kSourceFile)) {
        m->UNCHECKITEM(shellmenu::kSourceFile);
        m->CHECKITEM(shellmenu::kSourceReference);
        ACTMATKAYCONT(true);
        setReferenceMatrixSource(true);
        showSource();
    }
}

// ---- save, save as, close -------------------------------------------------------------------------

bool SSHELLWINDOW::KAYDET() {
    if (!workingProblem().ODATAFILE) return false;
    WHOCHANGES();
    // What differs from the file is written, whatever the edits and solves flagged on the way.
    const SaveFlags written = changesToSave() ? SaveFlags::take(workingProblem()) : SaveFlags{};
    PDBFUPDATE writer(workingProblem(), this);
    // Another program changed the file and the user chose to save the problem under another name.
    if (writer.OUTCOME == PDBFUPDATE::Outcome::SaveAs) return FKAYDET();
    // The writer has shown its own error box (or the user cancelled); the change flags stay set.
    if (!writer.RESULT) return false;
    fileWritten(written);
    showStatus(QStringLiteral("Değişikliklerin kaydı yapıldı..."));
    return true;
}

void SSHELLWINDOW::fileWritten(const SaveFlags& written) {
    // The save wrote every group that differed: the file holds the problem. With nothing written the file
    // keeps what it held (a run without an optimum that was left out is not in it).
    if (written.any()) fileHolds_ = problemOnSave(workingProblem());
}

bool SSHELLWINDOW::changesToSave() {
    ProblemModel& model = workingProblem();
    // Without an open file there is nothing to save into.
    if (!model.ODATAFILE) return false;
    // The one comparison with what the file holds sets the groups a save writes, whatever the change
    // flags say; of a file whose content was never recorded nothing is known to be in it: every group.
    const SaveFlags groups = fileHolds_ ? groupsToWrite(model, *fileHolds_) : SaveFlags{true, true, true, true, true};
    groups.restore(model);
    return groups.any();
}

bool SSHELLWINDOW::DATAFILECREATE(const QString& path, QWidget* owner) {
    QString error;
    if (!createProblemDataFile(path, &error)) {
        ERRMESS(owner, {}, GETFILENAME(path) + QStringLiteral(" dosyası oluşturulamadı..."));
        return false;
    }
    return true;
}

bool SSHELLWINDOW::FKAYDET() {
    ProblemModel& model = workingProblem();
    if (!model.ODATAFILE) return false;
    const QString oldPath = model.CPROBFILE;
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogRequest::Mode::SaveFile;
    request.owner = this;
    request.caption = QStringLiteral("Farklı Kaydet");
    request.directory = oldPath;
    request.filter = QStringLiteral("Ruduva_Rir Veri Dosyası (*.PKD)");
    request.confirmOverwrite = false;  // the program asks its own question about an existing file
    const QString chosen = platform::FileDialogService::current().choose(request);
    PVNDEFAULTS();
    const QString cleaned = chosen.trimmed().isEmpty() ? QString() : SCHARFROMBASE(chosen.trimmed());
    if (cleaned.isEmpty() || GETFILENAME(SFILEBASE(cleaned)).isEmpty()) {
        showStatus(QStringLiteral("Geçerli dosya adı girilmedi..."));
        return false;
    }
    const QString newPath = SFILEBASE(cleaned) + PKDEXTENSION;
    // The open file under its own name, or under another name of it (a hard link), is not saved over;
    // a name that differs from it only in its letters' case is another file.
    if (platform::sameFileOnDisk(newPath, oldPath)) {
        showStatus(QStringLiteral("Açık dosyayı kendi üzerine kaydetme teşbbüsü..."));
        UYARI(this, saveAsOntoOpenFileText(GETFILENAME(newPath)));
        return false;
    }
    // What the target is when the user agrees to replace it: the replacement checks it again at the end.
    const platform::FileIdentity asked = platform::FileIdentity::of(newPath);
    if (asked.exists &&
        platform::askYesNo(this, QStringLiteral("Uyarı..."),
            GETFILENAME(newPath) + QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?"),
            platform::mb::IconStop) != platform::mb::IdYes)
        return false;

    // The problem goes into a file of this save's own beside the target; the open file is not touched,
    // and the target is replaced only by the finished file, only while it is as the user agreed to.
    WHOCHANGES();
    const SaveFlags flags = SaveFlags::take(model);
    const ProblemSaveAs saved = writeProblemAs(model, newPath, asked, [this, &newPath] {
        return platform::askYesNo(this, QStringLiteral("Uyarı..."), saveAsTargetChangedText(GETFILENAME(newPath)),
                   platform::mb::IconStop) == platform::mb::IdYes;
    }, this);
    if (saved.outcome == ProblemSaveAs::Outcome::Declined) return false;
    if (saved.outcome == ProblemSaveAs::Outcome::NotCreated) {
        // The folder and the system's reason, when there is one (a hold the file system refuses).
        ERRMESS(this, {}, GETFILENAME(newPath) + QStringLiteral(" dosyası oluşturulamadı...") +
                              (saved.errorText.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + saved.errorText));
        return false;
    }
    if (!saved.ok()) {
        ERRMESS(this, {},
                QStringLiteral("Farklı kaydedilen dosyaya veriler aktarılamadı...\r\n\r\nŞimdi bu dosyayı sileceğim. Sonra tekrar deneyiniz.") +
                    (saved.errorText.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + saved.errorText));
        return false;
    }
    showStatus(QStringLiteral("Dosya başarıyla farklı kaydedildi..."));
    if (DATAFOPEN(newPath)) {
        fileHolds_ = problemOnSave(model);  // the new file holds the whole problem
        setOpenCaption(newPath);
        return true;
    }
    // The new file holds the problem but cannot be the open one: back to the old file, whose changes
    // are still to be saved.
    flags.restore(model);
    if (!model.ODATAFILE && !DATAFOPEN(oldPath)) MI_ENADISABLE();
    return false;
}

bool SSHELLWINDOW::FILECLOSE() {
    if (!askToSaveBeforeClosing()) return false;  // the problem and its windows stay as they were
    CLOSECHILDREN();
    CLOSEDATA();
    return true;
}

bool SSHELLWINDOW::askToSaveBeforeClosing() {
    // The windows' edits go into the problem without closing them: the question compares them with the
    // file, and a cancel inside the save (or a save that failed) leaves every window open as it was.
    ProblemModel& model = workingProblem();
    WHOCHANGES();
    if (!model.ODATAFILE || !changesToSave()) return true;
    const QString question = GETFILENAME2(model.CPROBFILE) +
                             QStringLiteral(" dosyasındaki veriler değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
    // "Hayır" closes without saving; Escape or the box's close button goes back, as a cancel does.
    switch (platform::askCloseQuestion(this, QStringLiteral("Uyarı..."), question)) {
    case platform::CloseAnswer::DontSave: return true;
    case platform::CloseAnswer::Stay: return false;
    case platform::CloseAnswer::Save: break;
    }
    return KAYDET();
}
