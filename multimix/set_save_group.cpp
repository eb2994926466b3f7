#include "multimix/set_save_group.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include "core/program_state.h"
#include "core/set/aggregate_table.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "core/tables/removal_permit.h"
#include "core/tables/save_journal.h"
#include "core/tables/table_server.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "multimix/set_building.h"
#include "platform/bare_name.h"
#include "platform/file_identity.h"
#include "platform/same_file.h"

namespace multimix {

QString writeBackFailedText() { return QStringLiteral("Formüller veri dosyalarına kaydedilemedi!"); }

QString shapeRefusalOutcomeText() {
    return QStringLiteral("Hiçbir dosya yazılmadı. Diğer formüllerdeki değişiklikler kaybolmadı: bu formül düzeltildiğinde "
                          "ya da setten çıkarıldığında set yeniden kaydedilerek onlar da kaydedilebilir.");
}

namespace {

// One file of the save, built and waiting for its place.
struct Member {
    enum class Kind { OpenSetFile, NewSetFile, Formula };
    Kind kind = Kind::Formula;
    FileReplacement file;
    int formula = -1;                      // Formula: its position in the set
    SFORMULAREAD::BuiltWriteBack built;    // Formula: what its object takes once the file is in place
};

Member setFileMember(Member::Kind kind, const FileReplacement& file) {
    Member m;
    m.kind = kind;
    m.file = file;
    return m;
}

QString rowLabel(const SETROW& row) { return multimix::formulaLabel(row.KNAME, row.DFPAN); }

// The error box of formulas not written, one line for each reason.
void tellWriteBackFailed(QWidget* owner, const QStringList& lines) {
    ERRMESS(owner, writeBackFailedText() + QStringLiteral("\r\n\r\n") + lines.join(QStringLiteral("\r\n")));
}

class GroupSave {
public:
    GroupSave(SetShell& shell, SetSave save) : shell_(shell), s_(shell.openSet()), save_(std::move(save)) {}

    bool run() {
        // A formula whose matrix does not fit its lists stops the whole save before any file is built.
        if (save_.formulas && !formulasFitTheirMatrices()) return false;
        // A set the user did not change has nothing to write into its file, whatever another program
        // wrote there since the set read it: that file is neither asked about nor written.
        if (save_.setFile == SetSave::SetFile::Open && s_.OSETFILE && !setDiffersFromRead(s_)) {
            save_.setFile = SetSave::SetFile::None;
            s_.LSETDEG = false;
            // The save covers it all the same: it holds what the save would write.
            asTheyStand_.append({platform::replacementTarget(s_.OSETFILE->path()), s_.OSETFILE->knownIdentity});
        }
        if (save_.setFile == SetSave::SetFile::Open) {
            if (!s_.OSETFILE) return false;
            openPath_ = s_.OSETFILE->path();
            openKnown_ = s_.OSETFILE->knownIdentity;
            // The exclusive hold is let go for the save and taken again at its end.
            s_.OSETFILE->close();
            released_ = true;
        }
        if (save_.setFile != SetSave::SetFile::None && !buildSetFile()) return abandon();
        if (save_.formulas)
            for (int i = 0; i < s_.AFORMULOBJ.size() && i < s_.AFORMULSET.size(); ++i) {
                if (!toWrite(i)) {
                    standsAsWritten(i);
                    continue;
                }
                buildFormula(i);
                // A cancel stops the whole save: nothing is written.
                if (cancelled_) return abandon();
            }

        for (;;) {
            QList<FileReplacement> files;
            for (const Member& m : members_) files.append(m.file);
            noteWholeSaveAhead();
            const GroupReplace replaced =
                replaceFilesAsOne(files, {programState().CDATADIR, setPath(), asTheyStand_}, setSaveProbe());
            if (replaced.kind == GroupReplace::Kind::Replaced) {
                finish(replaced.identities);
                break;
            }
            if (replaced.kind == GroupReplace::Kind::Failed) {
                // A save that could not put its files back leaves its work files to its journal, for the next
                // start (or opening of a set) to finish or undo it; the set and its formulas know the files as
                // it left them.
                if (!replaced.journalKept.isEmpty()) {
                    takeWhatStands(replaced);
                    members_.clear();
                }
                tellFailure(replaced.errorText);
                return abandon();
            }
            // Another program replaced one of the files after its copy was built: asked, built again.
            Member changed = members_.takeAt(replaced.changed);
            removeOwnWorkFile(changed.file.hold);
            switch (changed.kind) {
            case Member::Kind::OpenSetFile:
                if (!buildSetFile()) return abandon();
                break;
            case Member::Kind::NewSetFile:
                if (!askReplaceExisting(shell_.shellWindow(), changed.file.target)) return abandon();
                save_.newFile.asked = replaced.now;
                if (!buildSetFile()) return abandon();
                break;
            case Member::Kind::Formula:
                buildFormula(changed.formula);
                if (cancelled_) return abandon();
                break;
            }
        }
        reopen(openKnown_);
        // A formula whose file another formula of the set also names follows, written into it alone.
        // A cancel there writes none of those after it.
        for (const int i : later_) {
            writeFormulaAlone(i);
            if (cancelled_) break;
        }
        // What the files now hold as saved is the set's saved solution.
        if (save_.formulas) takeSavedSolutions(s_);

        if (!failures_.isEmpty()) {
            tellWriteBackFailed(shell_.shellWindow(), failures_);
            return false;
        }
        if (save_.formulas) s_.LFORMULDEG = cancelled_;
        if (!cancelled_) noteWholeSaveEnded();
        return !cancelled_;
    }

private:
    // A formula of the save: one that differs from its file, whatever its change flags say.
    bool toWrite(int i) const { return s_.AFORMULOBJ[i] && s_.AFORMULOBJ[i]->differsFromFile(); }

    // A formula of the save's scope that holds what its file holds: not written, but covered by the save as its file
    // stands, where that is still what the formula read or last wrote (after a failed save, what that save left).
    void standsAsWritten(int i) {
        if (!s_.AFORMULOBJ[i]) return;
        if (const std::optional<QString> file = formulaFile(i)) asTheyStand_.append({*file, s_.AFORMULOBJ[i]->OFIDENTITY});
    }

    // The file of the set's formula `i` as a save writes it (a link followed); nullopt where its name leads to none.
    std::optional<QString> formulaFile(int i) const {
        const std::optional<QString> path = platform::resolveBareName(programState().CDATADIR, s_.AFORMULSET[i].DFPAN);
        if (!path) return std::nullopt;
        return platform::replacementTarget(*path);
    }

    // Every formula to be written has a matrix that fits its feedstuff and nutrient lists; else one error
    // box names each that does not, and nothing is written.
    bool formulasFitTheirMatrices() const {
        QStringList faults;
        for (int i = 0; i < s_.AFORMULOBJ.size() && i < s_.AFORMULSET.size(); ++i) {
            if (!toWrite(i)) continue;
            const SFORMULAREAD* o = s_.AFORMULOBJ[i].get();
            const QString fault = matrixShapeFault(o->ACFYMGIR.size(), o->ACFBMGIR.size(), o->ACFMATRIX);
            if (!fault.isEmpty()) faults.append(rowLabel(s_.AFORMULSET[i]) + QStringLiteral(": ") + fault);
        }
        if (faults.isEmpty()) return true;
        tellWriteBackFailed(shell_.shellWindow(), faults + QStringList{QString(), shapeRefusalOutcomeText()});
        return false;
    }

    // The set file's copy (again). False when the save is to stop: cancelled, declined or failed (told).
    bool buildSetFile() {
        for (;;) {
            if (save_.setFile == SetSave::SetFile::New) {
                QString error;
                const HeldWorkFile work = buildNewSetFile(s_, save_.newFile.path, &error);
                if (!work) {
                    reportSetSaveFailure(shell_.shellWindow(), error);
                    return false;
                }
                const QString& target = save_.newFile.path;
                members_.prepend(setFileMember(Member::Kind::NewSetFile,
                                               {work->path(), target, save_.newFile.asked, GETFILENAME2(target), work}));
                return true;
            }
            const TableCopy copy = buildTableCopy(openSetFileRewrite(shell_, openPath_, openKnown_));
            switch (copy.outcome) {
            case TableCopy::Outcome::Built:
                members_.prepend(setFileMember(Member::Kind::OpenSetFile, {copy.workFile, copy.target, copy.builtFrom,
                                                                           GETFILENAME2(openPath_), copy.hold}));
                return true;
            case TableCopy::Outcome::Unchanged:
                // The file holds the set: nothing of it is written, and the save covers it as it stands.
                s_.LSETDEG = false;
                asTheyStand_.append({copy.target, copy.builtFrom});
                return true;
            case TableCopy::Outcome::Cancelled:
                return false;
            case TableCopy::Outcome::Failed:
                reportSetSaveFailure(shell_.shellWindow(), copy.errorText);
                return false;
            case TableCopy::Outcome::SaveAs: {
                // The open set file stays as the other program left it; the set goes into a file of another
                // name and the work goes on there.
                reopen(openKnown_);
                const std::optional<NewSetTarget> target = askSaveAsTarget(shell_);
                if (!target) return false;
                save_.setFile = SetSave::SetFile::New;
                save_.newFile = *target;
                break;
            }
            }
        }
    }

    // A formula's copy, or what became of it.
    void buildFormula(int i) {
        const std::shared_ptr<SFORMULAREAD> formula = s_.AFORMULOBJ[i];
        formula->OFOWNER = shell_.shellWindow();
        Member m;
        m.formula = i;
        QString reason;
        const SETROW& row = s_.AFORMULSET[i];
        switch (formula->PROBDBFUPDATE(row.DFPAN, &reason, &m.built)) {
        case SFORMULAREAD::WriteBack::Built:
            m.file = {m.built.copy.workFile, m.built.copy.target, m.built.copy.builtFrom, rowLabel(row),
                      m.built.copy.hold};
            for (const Member& other : members_) {
                if (other.file.target != m.file.target) continue;
                removeOwnWorkFile(m.file.hold);
                later_.append(i);
                return;
            }
            members_.append(m);
            return;
        case SFORMULAREAD::WriteBack::Written:
        case SFORMULAREAD::WriteBack::SavedElsewhere:
            return;
        case SFORMULAREAD::WriteBack::Cancelled:
            cancelled_ = true;
            return;
        case SFORMULAREAD::WriteBack::Failed:
            failures_.append(rowLabel(row) + QStringLiteral(": ") + reason);
            return;
        }
    }

    void writeFormulaAlone(int i) {
        const SETROW& row = s_.AFORMULSET[i];
        QString reason;
        switch (s_.AFORMULOBJ[i]->PROBDBFUPDATE(row.DFPAN, &reason)) {
        case SFORMULAREAD::WriteBack::Cancelled:
            cancelled_ = true;
            break;
        case SFORMULAREAD::WriteBack::Failed:
            failures_.append(rowLabel(row) + QStringLiteral(": ") + reason);
            break;
        default:
            break;
        }
    }

    // Every file is in place: the set and the formula objects know them as they now are.
    void finish(const QList<platform::FileIdentity>& identities) {
        for (qsizetype k = 0; k < members_.size(); ++k) {
            const Member& m = members_[k];
            const platform::FileIdentity written = identities.value(k);
            switch (m.kind) {
            case Member::Kind::OpenSetFile:
                reopen(written);
                s_.LSETDEG = false;
                s_.LSETNEW = false;
                break;
            case Member::Kind::NewSetFile:
                takeNewSetFile(shell_, m.file.target);
                break;
            case Member::Kind::Formula:
                s_.AFORMULOBJ[m.formula]->finishWriteBack(m.built, written);
                break;
            }
        }
        members_.clear();
    }

    // A failed save whose journal stays: each file it left with its new contents is known so, as a save that put
    // it in place leaves it (the set file opened again as it stands, a formula holding what it wrote), so that
    // nothing it wrote is taken for another program's, and a later save writes only what differs.
    void takeWhatStands(const GroupReplace& replaced) {
        for (const qsizetype k : replaced.newInPlace) {
            if (k >= members_.size()) continue;
            const Member& m = members_[k];
            const platform::FileIdentity now = replaced.identities.value(k);
            switch (m.kind) {
            case Member::Kind::OpenSetFile: openKnown_ = now; break;
            case Member::Kind::NewSetFile: takeNewSetFile(shell_, m.file.target); break;
            case Member::Kind::Formula: s_.AFORMULOBJ[m.formula]->finishWriteBack(m.built, now); break;
            }
        }
    }

    // A save of the whole set ends what the journals of the set its opening told still tell
    // (core/tables/whole_save_notes.h). Before the first rename: every file of the set with what it holds once the save
    // ends (a file it writes: its built copy's contents; any other: its own, where it holds what the set or its formula
    // holds as saved), noted in them; none where the save does not cover the whole set (a file of it holds other than
    // the set's, or a formula is written alone after the others).
    void noteWholeSaveAhead() {
        wholeSet_.reset();
        const QString set = setPath();
        if (save_.setFile == SetSave::SetFile::New || set.isEmpty() || !s_.OSETFILE || !savejournal::hasToldJournals(set) ||
            !later_.isEmpty())
            return;
        const auto written = [this](Member::Kind kind, int formula) -> const Member* {
            for (const Member& m : members_)
                if (m.kind == kind && (kind != Member::Kind::Formula || m.formula == formula)) return &m;
            return nullptr;
        };
        // A file written: what its built copy holds.
        const auto writing = [](const Member& m) {
            return savejournal::WholeSaveFile{savejournal::journalPathOf(m.file.target),
                                              savejournal::namedFileDigest(m.file.workFile)};
        };
        // A file not written: what it holds, where that is still what the set or its formula holds as saved.
        const auto standing = [](const QString& file, const platform::FileIdentity& saved)
            -> std::optional<savejournal::WholeSaveFile> {
            const platform::FileIdentity now = platform::FileIdentity::of(file);
            if (!now.exists || !now.sameContent(saved)) return std::nullopt;
            return savejournal::WholeSaveFile{savejournal::journalPathOf(file), savejournal::digestOf(now.bytes)};
        };
        QList<savejournal::WholeSaveFile> files;
        // The set file not written holds the set: the set is what the file held when read, and the file is still that.
        const platform::FileIdentity& read = released_ ? openKnown_ : s_.OSETFILE->knownIdentity;
        if (const Member* m = written(Member::Kind::OpenSetFile, -1)) {
            files.append(writing(*m));
        } else {
            const std::optional<savejournal::WholeSaveFile> file =
                setDiffersFromRead(s_) ? std::nullopt : standing(platform::replacementTarget(set), read);
            if (!file) return;
            files.append(*file);
        }
        for (int i = 0; i < s_.AFORMULSET.size(); ++i) {
            if (const Member* m = written(Member::Kind::Formula, i)) {
                files.append(writing(*m));
                continue;
            }
            const std::shared_ptr<SFORMULAREAD> o = i < s_.AFORMULOBJ.size() ? s_.AFORMULOBJ[i] : nullptr;
            const std::optional<QString> path = formulaFile(i);
            const std::optional<savejournal::WholeSaveFile> file =
                !o || !path || o->differsFromFile() ? std::nullopt : standing(*path, o->OFIDENTITY);
            if (!file) return;
            files.append(*file);
        }
        if (std::any_of(files.cbegin(), files.cend(), [](const auto& f) { return f.digest.isEmpty() || f.digest == savejournal::kNone; }))
            return;
        wholeSet_ = files;
        if (members_.isEmpty()) return;
        setSaveProbe()(QStringLiteral("whole ahead"));
        savejournal::noteWholeSave(set, files, false);
    }
    // Once the save ended with every file of the set holding what it noted ahead: its end.
    void noteWholeSaveEnded() {
        if (!wholeSet_ || !later_.isEmpty()) return;
        for (const savejournal::WholeSaveFile& f : *wholeSet_)
            if (savejournal::namedFileDigest(f.path) != f.digest) return;
        setSaveProbe()(QStringLiteral("whole"));
        savejournal::noteWholeSave(setPath(), *wholeSet_, true);
    }

    // The save stops: its copies go (but those its kept journal keeps), the set file is open again as it was.
    bool abandon() {
        for (const Member& m : members_) removeOwnWorkFile(m.file.hold);
        members_.clear();
        reopen(openKnown_);
        return false;
    }

    void tellFailure(const QString& reason) {
        if (save_.setFile != SetSave::SetFile::None) {
            reportSetSaveFailure(shell_.shellWindow(), reason);
            return;
        }
        tellWriteBackFailed(shell_.shellWindow(), {reason});
    }

    void reopen(const platform::FileIdentity& identity) {
        if (!released_) return;
        released_ = false;
        reopenSetFile(shell_, openPath_, identity);
    }

    // The set file the journal names.
    QString setPath() const {
        if (save_.setFile == SetSave::SetFile::New) return save_.newFile.path;
        if (!openPath_.isEmpty()) return openPath_;
        return s_.OSETFILE ? s_.OSETFILE->path() : QString();
    }

    SetShell& shell_;
    MultiMixState& s_;
    SetSave save_;
    QString openPath_;
    platform::FileIdentity openKnown_;
    bool released_ = false;
    bool cancelled_ = false;  // a question of the save answered "İptal" (or its file dialog closed)
    QList<Member> members_;
    // The files of the save's scope it leaves because they hold what it would write: covered all the same.
    QList<StandingFile> asTheyStand_;
    QList<int> later_;
    QStringList failures_;
    std::optional<QList<savejournal::WholeSaveFile>> wholeSet_;  // the whole set as this save leaves it (above)
};

}  // namespace

bool saveSetAsOne(SetShell& shell, SetSave save) { return GroupSave(shell, std::move(save)).run(); }

}  // namespace multimix
