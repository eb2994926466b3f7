#include "multimix/set_saving.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "core/tables/removal_permit.h"
#include "core/tables/staged_files.h"
#include "core/tables/table_rewrite.h"
#include "core/tables/table_server.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "core/text/save_as_text.h"
#include "core/text/turkish_text.h"
#include "multimix/set_building.h"
#include "platform/dbf/dbf_table.h"
#include "platform/dialog_units.h"
#include "platform/file_dialog_service.h"
#include "platform/message_service.h"
#include "platform/same_file.h"

namespace multimix {

namespace {

std::function<void(const QString&)>& saveProbe() {
    static std::function<void(const QString&)> probe;
    return probe;
}

void probe(const QString& step) {
    if (saveProbe()) saveProbe()(step);
}

QString untitled() { return QStringLiteral("Adsız"); }

bool createSetTable(const QString& path, QString* error) {
    platform::DbfStatus status;
    if (platform::DbfTable::create(path, MB_DFILESTRUCT(), &status)) return true;
    *error = status.description;
    return false;
}

// The question of a target that changed after the user agreed to replace it.
std::function<bool()> askAgain(QWidget* owner, const QString& target) {
    return [owner, target] { return askReplaceExisting(owner, target); };
}

// The staged file renamed over the target while it is as the user agreed; an error box on failure.
bool putInPlace(QWidget* owner, const HeldWorkFile& staged, const QString& target, const platform::FileIdentity& asked) {
    const TableReplace replaced = replaceAsAgreed(staged, target, asked, askAgain(owner, target), probe);
    if (replaced.outcome == TableReplace::Outcome::Declined) return false;
    if (!replaced.ok()) {
        reportSetSaveFailure(owner, replaced.errorText);
        return false;
    }
    return true;
}

// Asks before an existing target is replaced; *asked is the target as the user saw it.
bool agreedToReplace(QWidget* owner, const QString& target, platform::FileIdentity* asked) {
    *asked = platform::FileIdentity::of(target);
    if (!asked->exists) return true;
    return askReplaceExisting(owner, target);
}

}  // namespace

std::function<void(const QString&)> setSaveProbe() { return probe; }

void reportSetSaveFailure(QWidget* owner, const QString& reason) {
    ERRMESS(owner, reason.isEmpty() ? setSaveFailedText() : setSaveFailedText() + QStringLiteral("\r\n") + reason);
}

bool askReplaceExisting(QWidget* owner, const QString& target) {
    return platform::MessageService::current().show({owner, QStringLiteral("Uyarı..."),
                                                     fileExistsText(GETFILENAME2(target)),
                                                     platform::mb::YesNo | platform::mb::IconStop}) ==
           platform::mb::IdYes;
}

HeldWorkFile buildNewSetFile(const MultiMixState& state, const QString& target, QString* error) {
    const HeldWorkFile staged = stageEmptyTable(target, createSetTable, error);
    if (!staged) return nullptr;
    DBSERVERR table(staged->path(), false, false);
    // The copy as made here: a pack of the writer rebuilds it under its work file's name on that ground.
    table.knowAsMade(staged->ownFile());
    const bool written = !table.status() && table.isOpen() && writeSetRecords(state, table, error) && table.commit();
    if (written) {
        // A pack of the writer put a new file under the name: held before the table lets it go.
        staged->renew(table);
        table.close();
        return staged;
    }
    if (error->isEmpty()) *error = table.status().description;
    staged->renew(table);
    table.close();
    removeOwnWorkFile(staged);
    return nullptr;
}

bool takeNewSetFile(SetShell& shell, const QString& target) {
    probe(QStringLiteral("reopen"));
    if (!DATAFOPEN(shell, target)) return false;
    MultiMixState& s = shell.openSet();
    s.LSETNEW = false;
    s.LSETDEG = false;
    shell.setShellCaption(setShellCaption(target));
    return true;
}

bool writeNewSetFile(SetShell& shell, const NewSetTarget& newTarget) {
    QWidget* owner = shell.shellWindow();
    QString error;
    const HeldWorkFile staged = buildNewSetFile(shell.openSet(), newTarget.path, &error);
    if (!staged) {
        reportSetSaveFailure(owner, error);
        return false;
    }
    return putInPlace(owner, staged, newTarget.path, newTarget.asked) && takeNewSetFile(shell, newTarget.path);
}

TableRewriteRequest openSetFileRewrite(SetShell& shell, const QString& path, const platform::FileIdentity& known) {
    MultiMixState& s = shell.openSet();
    TableRewriteRequest request;
    request.path = path;
    request.known = known;
    request.changedQuestion = setChangedElsewhereText(GETFILENAME2(path));
    request.owner = shell.shellWindow();
    request.probe = probe;
    request.createEmpty = createSetTable;
    request.write = [&s](DBSERVERR& copy, QString* error) { return writeSetRecords(s, copy, error); };
    // The set as the user left it against the file as the set read it: a file only another program
    // changed is not the user's to write.
    request.pending = setDiffersFromRead(s);
    return request;
}

bool setFileHolds(const MultiMixState& s, platform::DbfTable& table) {
    const std::optional<SetFileContent> content = readSetFileContent(table);
    return content && setFileHolds(s, *content);
}

bool setFileHolds(const MultiMixState& s, const QString& path) {
    platform::DbfTable table;
    if (!table.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return false;
    return setFileHolds(s, table);
}

bool setDiffersFromRead(const MultiMixState& s) {
    if (!s.OSETFILE) return false;
    return !s.setFileRead || !setFileHolds(s, *s.setFileRead);
}

bool reopenSetFile(SetShell& shell, const QString& path, const platform::FileIdentity& identity) {
    probe(QStringLiteral("reopen"));
    MultiMixState& s = shell.openSet();
    const std::optional<SetFileContent> known = s.setFileRead;
    // A set file that does not open again (gone, or another program's lock): the set goes on without
    // one, to be saved under a name.
    if (!openSetFileAgain(shell, path)) {
        s.OSETFILE.reset();
        s.setFileRead.reset();
        return false;
    }
    // The file is not what this save wrote (nothing written, or another program's version stands): the
    // set knows it as it knew it before.
    if (!identity.sameContent(s.OSETFILE->knownIdentity)) s.setFileRead = known;
    s.OSETFILE->knownIdentity = identity;
    return true;
}

namespace {

enum class OpenSave { Saved, Failed, Cancelled, SaveAs };

// Writes the set into its open set file.
OpenSave saveIntoOpenFile(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    QWidget* owner = shell.shellWindow();
    const QString path = s.OSETFILE->path();
    const platform::FileIdentity known = s.OSETFILE->knownIdentity;
    // A set the user did not change is not written, whatever another program wrote into its file.
    if (!setDiffersFromRead(s)) return OpenSave::Saved;

    // The exclusive hold is let go for the replacement.
    s.OSETFILE->close();
    const TableRewrite rewrite = rewriteTableFile(openSetFileRewrite(shell, path, known));
    // What the set knows of its file: as this save put it in place, else still as it was read, so that
    // another program's version is asked about again at the next save.
    const bool reopened = reopenSetFile(shell, path, rewrite.ok() ? rewrite.identity : known);
    switch (rewrite.outcome) {
    case TableRewrite::Outcome::Saved:
        return OpenSave::Saved;
    case TableRewrite::Outcome::SaveAs:
        return reopened ? OpenSave::SaveAs : OpenSave::Failed;
    case TableRewrite::Outcome::Cancelled:
        return OpenSave::Cancelled;
    case TableRewrite::Outcome::Failed:
        break;
    }
    reportSetSaveFailure(owner, rewrite.errorText);
    return OpenSave::Failed;
}

}  // namespace

bool tellSetFileKeptFromAnotherProgram(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    if (!s.OSETFILE) return false;
    const QString path = s.OSETFILE->path();
    const platform::FileIdentity now = platform::FileIdentity::of(path);
    if (now.sameContent(s.OSETFILE->knownIdentity) || setFileHolds(s, path)) return false;
    if (!s.keptSetFileTold || !now.sameContent(*s.keptSetFileTold)) {
        s.keptSetFileTold = now;
        platform::MessageService::current().show({shell.shellWindow(), QStringLiteral("Uyarı..."),
                                                  setFileKeptText(GETFILENAME2(path)), platform::mb::IconInformation});
    }
    return true;
}

QString setSaveFailedText() { return QStringLiteral("Dosya'ya kaydetme sırasında hata!"); }
QString setSavedText() { return QStringLiteral("Dosya başarıyla kaydedildi..."); }
QString noValidNameText() { return QStringLiteral("Geçerli dosya adı girilmedi..."); }
QString saveOntoItselfText() { return QStringLiteral("Açık dosyayı kendi üzerine farklı kaydetme teşbbüsü..."); }

QString fileExistsText(const QString& fileName) {
    return fileName + QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?");
}

QString setChangedElsewhereText(const QString& fileName) {
    return fileName + QStringLiteral(" dosyası, açıldıktan sonra başka bir program tarafından değiştirilmiş!\n\n"
                                     "Evet: Dosyanın üzerine yazılsın.\n"
                                     "Hayır: Farklı bir adla kaydedilsin.\n"
                                     "İptal: Kaydetmekten vazgeçilsin.");
}

QString setFileKeptText(const QString& fileName) {
    return fileName + QStringLiteral(" dosyası, açıldıktan sonra başka bir program tarafından değiştirilmiş!\n\n"
                                     "Sette değişiklik yapılmadığı için set dosyası kaydedilmedi, o programın "
                                     "kaydettiği gibi duruyor. Ekrandaki set artık dosyasından farklı.");
}

QString setFileKeptStatusText(bool formulasWritten) {
    return formulasWritten ? QStringLiteral("Formüller kaydedildi; set dosyası başka bir programın kaydettiği gibi duruyor...")
                           : QStringLiteral("Set dosyası kaydedilmedi; başka bir programın kaydettiği gibi duruyor...");
}

QStringList setSaveSteps() {
    return {QStringLiteral("copy"),  QStringLiteral("open"),   QStringLiteral("write"), QStringLiteral("close"),
            QStringLiteral("lock"),  QStringLiteral("rename"), QStringLiteral("reopen")};
}

void setSetSaveProbe(std::function<void(const QString&)> step) { saveProbe() = std::move(step); }

bool writeSetRecords(const MultiMixState& s, platform::DbfTable& table, QString* error) {
    const bool hasDescription = table.fieldPos(setfile::DESCRI) > 0;
    const auto put = [&](const QString& field, const QString& value) {
        if (table.fieldPut(field, value)) return true;
        *error = table.status().description;
        return false;
    };
    table.setDeletedVisible(true);
    if (table.recCount() == 0 && !table.appendBlank()) {
        *error = table.status().description;
        return false;
    }
    table.goTop();
    const qsizetype n = s.AFORMULSET.size();
    for (qsizetype i = 0; i < n; ++i) {
        const SETROW& row = s.AFORMULSET[i];
        if (!put(setfile::KNAME, row.KNAME) || !put(setfile::PAMOUNT, row.PAMOUNT) || !put(setfile::DFPAN, row.DFPAN))
            return false;
        if (hasDescription && !put(setfile::DESCRI, i == 0 ? s.CSETDESC : QString())) return false;
        if (table.deleted() && !table.recall()) {
            *error = table.status().description;
            return false;
        }
        table.skip(1);
        if (table.eof() && i + 1 < n && !table.appendBlank()) {
            *error = table.status().description;
            return false;
        }
    }
    // Records after the set's go.
    bool deleted = false;
    for (; !table.eof(); table.skip(1)) {
        if (!table.deleteRecord()) {
            *error = table.status().description;
            return false;
        }
        deleted = true;
    }
    if (deleted && !table.pack()) {
        *error = table.status().description;
        return false;
    }
    return true;
}

std::optional<NewSetTarget> askNewSetTarget(SetShell& shell) {
    QWidget* owner = shell.shellWindow();
    YENIDOSYAWINDOW dialog(owner);
    dialog.exec();
    const QString typed = dialog.CDOSYA.trimmed();
    if (typed.isEmpty()) return std::nullopt;
    // The typed text is a name, not a path: separators are cleaned away with the other characters.
    const QString name = CHRCONT(typed);
    if (name.isEmpty()) {
        shell.statusMessage(noValidNameText());
        return std::nullopt;
    }
    NewSetTarget target{programState().CDATADIR + QLatin1Char('/') + name + setfile::EXTENSION, {}};
    if (!agreedToReplace(owner, target.path, &target.asked)) return std::nullopt;
    return target;
}

namespace {
bool saveUnderAnotherName(SetShell& shell, bool openFileChanged);
}  // namespace

std::optional<NewSetTarget> askSaveAsTarget(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    QWidget* owner = shell.shellWindow();
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogRequest::Mode::SaveFile;
    request.owner = owner;
    request.caption = QStringLiteral("Farklı Kaydet");
    request.directory = s.OSETFILE ? s.OSETFILE->path() : programState().CDATADIR;
    request.confirmOverwrite = false;
    request.filter = QStringLiteral("Pelvan_Cok Veri Dosyası (*.PCK)");
    request.caseInsensitiveFilters = true;
    const QString chosen = platform::FileDialogService::current().choose(request);
    PVNDEFAULTS();

    QString target = chosen.trimmed().isEmpty() ? QString() : SCHARFROMBASE(chosen, false);
    if (target.isEmpty() || GETFILENAME(target).isEmpty()) {
        shell.statusMessage(noValidNameText());
        return std::nullopt;
    }
    if (TRUPPERQZ(target.right(4)) != setfile::EXTENSION) target += setfile::EXTENSION;
    if (s.OSETFILE && platform::sameFileOnDisk(target, s.OSETFILE->path())) {
        shell.statusMessage(saveOntoItselfText());
        UYARI(owner, saveAsOntoOpenFileText(GETFILENAME(target)));
        return std::nullopt;
    }
    NewSetTarget result{target, {}};
    if (!agreedToReplace(owner, target, &result.asked)) return std::nullopt;
    return result;
}

bool FILESAVE(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    if (!s.OSETFILE) {
        const std::optional<NewSetTarget> target = askNewSetTarget(shell);
        return target && writeNewSetFile(shell, *target);
    }
    switch (saveIntoOpenFile(shell)) {
    case OpenSave::Saved:
        s.LSETDEG = false;
        s.LSETNEW = false;
        return true;
    case OpenSave::SaveAs:
        return saveUnderAnotherName(shell, true);
    case OpenSave::Cancelled:
    case OpenSave::Failed:
        break;
    }
    return false;
}

bool FILESAVEAS(SetShell& shell) { return saveUnderAnotherName(shell, false); }

namespace {

// `openFileChanged`: the open set file is another program's version now and stays so; the set goes into
// the new file as a new set does, and the work goes on there.
bool saveUnderAnotherName(SetShell& shell, bool openFileChanged) {
    MultiMixState& s = shell.openSet();
    QWidget* owner = shell.shellWindow();
    const std::optional<NewSetTarget> chosen = askSaveAsTarget(shell);
    if (!chosen) return false;
    const QString& target = chosen->path;
    const platform::FileIdentity& asked = chosen->asked;

    if (!s.OSETFILE || openFileChanged) {
        if (!writeNewSetFile(shell, {target, asked})) return false;
        shell.statusMessage(setSavedText());
        return true;
    }
    // A set with a file: saved into it, then copied; the work goes on in the file that was open.
    if (!FILESAVE(shell) || !s.OSETFILE) return false;
    QFile current(s.OSETFILE->path());
    QString error;
    HeldWorkFile staged;
    if (!s.OSETFILE->knownIdentity.sameContent(platform::FileIdentity::of(current.fileName()))) {
        // The open file holds another program's version, which the save left there (the set did not
        // change): the copy is made of the set's own rows.
        staged = buildNewSetFile(s, target, &error);
    } else if (current.open(QIODevice::ReadOnly)) {
        staged = stageBeside(target, current.readAll(), &error);
    } else {
        error = current.errorString();
    }
    if (!staged) {
        reportSetSaveFailure(owner, error);
        return false;
    }
    if (!putInPlace(owner, staged, target, asked)) return false;
    shell.statusMessage(setSavedText());
    return true;
}

}  // namespace

QString PROBFILENAME(const MultiMixState& s) {
    if (!s.OSETFILE) return untitled();
    return QFileInfo(s.OSETFILE->path()).completeBaseName();
}

QString MB_PROBFILEBASE(const MultiMixState& s) {
    if (!s.OSETFILE) return programState().CDATADIR + QLatin1Char('/') + untitled();
    return SFILEBASE(s.OSETFILE->path());
}

// ---- YENIDOSYAWINDOW ---------------------------------------------------------------------------------

YENIDOSYAWINDOW::YENIDOSYAWINDOW(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("YENIDOSYAWINDOW"));
    setWindowTitle(QStringLiteral("Yeni..."));
    setWindowIcon(CPKAR().icon());
    setModal(true);
    const platform::DialogUnits du;
    auto* label = new QLabel(QStringLiteral("Yeni bir Çoklu Karma veri dosyası adı giriniz:"), this);
    label->setObjectName(QStringLiteral("FIXEDTEXT1"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("SINGLELINEEDIT1"));
    edit_->setMaxLength(65);
    edit_->setMinimumWidth(du.x(256));
    const QSize buttonSize = du.size(24, 22);
    const OkCancelButtons buttons = okCancelButtons(this, buttonSize);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(du.x(8), du.y(3), du.x(8), du.y(6));
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(edit_, 1, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->addWidget(ok_, 2, 1);
    grid->addWidget(cancel_, 2, 2);
    edit_->setFocus();
}

void YENIDOSYAWINDOW::PBTAMAM() {
    CDOSYA = edit_->text();
    done(1);
}

void YENIDOSYAWINDOW::PBIPTAL() {
    CDOSYA.clear();
    done(0);
}

}  // namespace multimix
