// Several files saved as one: all put in place together, a file another program changed before the
// locks stopping the save, a failed rename putting back the files renamed before it; and a save cut
// short at each of its steps (the folder as a kill there leaves it) finished or undone at the next
// start, leaving alone what another program changed since, and nothing outside the files it names.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>

#include "core/tables/journal_box.h"
#include "core/tables/journal_checks.h"
#include "core/tables/journal_format.h"
#include "core/tables/removal_permit.h"
#include "core/tables/save_journal.h"
#include "core/tables/staged_files.h"
#include "core/tables/start_cleanup.h"
#include "core/tables/work_files.h"
#include "platform/dbf/dbf_table.h"
#include "platform/desktop_trash.h"
#include "platform/file_owner.h"
#include "platform/message_service.h"
#include "platform/system_error.h"
#include "tests/common/journal_notes.h"
#include "tests/common/modal_steps.h"
#include "tests/common/program_folders.h"
#include "tests/common/refused_rename.h"
#include "tests/common/test_support.h"

namespace {
namespace save_journal_test {

namespace {

using testsupport::kWholeSaveEnds;
using testsupport::readBytes;
using testsupport::writeBytes;

// The bytes of a small table holding `value`.
QByteArray tableBytes(const QString& value) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T.DBF"));
    EXPECT_TRUE(platform::DbfTable::create(path, {{QStringLiteral("A"), 'C', 20, 0}}));
    {
        platform::DbfTable table;
        EXPECT_TRUE(table.open(path));
        table.appendBlank();
        table.fieldPut(QStringLiteral("A"), value);
    }
    return readBytes(path);
}

// The names of the files of `folder` opened during `steps` (inotify's record of every open), each with how often.
QMap<QString, int> openedDuring(const QString& folder, const std::function<void()>& steps) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_OPEN), 0);
    steps();
    QMap<QString, int> names;
    alignas(struct inotify_event) char buffer[1 << 16];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(at);
            if (event->len > 0) ++names[QFile::decodeName(event->name)];
            at += sizeof(struct inotify_event) + event->len;
        }
    ::close(watch);
    return names;
}

// How many times a box lists the file at `path`: as a line of its own, or one that says after it what it holds.
int timesListed(const QString& text, const QString& path) {
    int times = 0;
    for (const QString& line : text.split('\n')) times += line == path || line.startsWith(path + " (");
    return times;
}

// A box of refused journals as the user reads it: where it offers ways, their number said is the number it lists;
// no path is listed twice; no paragraph's line runs longer than a few lines of a box, the paths it names left out
// (they are as long as the folders they lie in).
void expectWaysCountedAndPathsOnce(const QString& text) {
    static const QRegularExpression ways("(iki|üç) yolu var; yalnızca birini seçin:((?:\n\\d\\) [^\n]*)+)");
    for (QRegularExpressionMatchIterator it = ways.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        EXPECT_EQ(match.captured(2).count('\n'), match.captured(1) == "iki" ? 2 : 3) << text.toStdString();
    }
    EXPECT_FALSE(text.contains(" ya da kaydı geri almak")) << "each way said once: " << text.toStdString();
    QStringList paths;
    static const QRegularExpression path("(?<!\\S)/\\S*");
    for (const QString& line : text.split('\n')) {
        EXPECT_LE(QString(line).remove(path).size(), 430) << line.toStdString();
        if (line.startsWith('/')) {
            EXPECT_FALSE(paths.contains(line)) << "listed twice: " << line.toStdString() << "\n" << text.toStdString();
            paths.append(line);
        }
    }
}

class SaveJournalTest : public ::testing::Test {
protected:
    const QStringList names = {QStringLiteral("S.PCK"), QStringLiteral("F1.PKD"), QStringLiteral("F2.PKD")};

    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const QString& name : names) {
            old_[name] = tableBytes(QStringLiteral("eski ") + name);
            new_[name] = tableBytes(QStringLiteral("yeni ") + name);
        }
        reset();
    }
    QString folder() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QStringList files() const {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Only the old files in the folder.
    void reset() {
        for (const QString& name : files()) QFile::remove(path(name));
        for (const QString& name : names) ASSERT_TRUE(writeBytes(path(name), old_[name]));
    }
    // Each file's new contents (`contents`; by default new_) built beside it.
    QList<FileReplacement> build(const QMap<QString, QByteArray>* contents = nullptr) const {
        QList<FileReplacement> result;
        for (const QString& name : names) {
            QString error;
            const HeldWorkFile work = stageBeside(path(name), (contents ? *contents : new_)[name], &error);
            EXPECT_TRUE(work) << error.toStdString();
            if (work) result.append({work->path(), path(name), platform::FileIdentity::of(path(name)), name, work});
        }
        return result;
    }
    // Each file old, new or other, in order.
    QString state() const {
        QStringList parts;
        for (const QString& name : names) {
            const QByteArray bytes = readBytes(path(name));
            parts.append(bytes == old_[name] ? "old" : bytes == new_[name] ? "new" : "other");
        }
        return parts.join(',');
    }
    GroupReplace save(const std::function<void(const QString&)>& probe = {},
                      const QMap<QString, QByteArray>* contents = nullptr) {
        return replaceFilesAsOne(build(contents), {folder(), path("S.PCK")}, probe);
    }
    // The folder as a process killed just before `step` of a save leaves it: every file as it was then, the
    // very files (their identity and permission bits) but the journal, which the save still writes to and
    // which is kept as a copy of its bytes then (its bits too).
    void killedAt(const QString& step, const QMap<QString, QByteArray>* contents = nullptr) {
        const QString snapshot = path("snapshot");
        QMap<QString, QByteArray> journals;
        bool reached = false;
        const GroupReplace saved = save([&](const QString& s) {
            if (s != step) return;
            reached = true;
            ASSERT_TRUE(QDir().mkdir(snapshot));
            for (const QString& name : files()) {
                if (isSaveJournalName(name)) journals[name] = readBytes(path(name));
                else ASSERT_TRUE(hardLink(path(name), snapshot + "/" + name)) << name.toStdString();
            }
        }, contents);
        ASSERT_EQ(saved.kind, GroupReplace::Kind::Replaced);
        ASSERT_TRUE(reached) << "no step " << step.toStdString();
        for (const QString& name : files()) QFile::remove(path(name));
        for (const QString& name : QDir(snapshot).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::rename(snapshot + "/" + name, path(name))) << name.toStdString();
        ASSERT_TRUE(QDir().rmdir(snapshot));
        for (auto it = journals.cbegin(); it != journals.cend(); ++it) {
            ASSERT_TRUE(writeBytes(path(it.key()), it.value()));
            ASSERT_TRUE(QFile::setPermissions(path(it.key()), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
    }
    // A kill among the renames, finished at the next start, and one before the journal is complete, undone.
    struct KillCase {
        QString step;
        QString state;  // of the files after the next start
        InterruptedSave::Kind kind;
    };
    static QList<KillCase> finishedAndUndone() {
        return {{"rename F1.PKD", "new,new,new", InterruptedSave::Kind::Finished},
                {"mark", "old,old,old", InterruptedSave::Kind::Undone}};
    }
    // A journal refused under a changed name and moved aside, given the name its box offered: the next start takes
    // its save up as `c` says and leaves nothing of it.
    void takenUpUnderTheNameOffered(const InterruptedSave& refused, const KillCase& c) {
        ASSERT_TRUE(QFile::rename(refused.movedTo, path(refused.nameToGive)));
        const QList<InterruptedSave> takenUp = nextStart();
        ASSERT_EQ(takenUp.size(), 1);
        EXPECT_EQ(takenUp[0].kind, c.kind);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "nothing left";
    }
    static bool hardLink(const QString& from, const QString& to) {
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    }
    // The work file of a file (its new contents beside it; the kept old file has the same form of name).
    QString workFileOf(const QString& name) const {
        for (const QString& file : files())
            if (file.startsWith(name + ".tmp") && readBytes(path(file)) == new_[name]) return path(file);
        return {};
    }
    QString journal() const {
        for (const QString& name : files())
            if (isSaveJournalName(name)) return path(name);
        return {};
    }
    // The start: the removal of work files (which leaves a journal's to it) and the journals taken up.
    QList<InterruptedSave> nextStart() {
        removeLeftoverWorkFiles({folder()}, {});
        const QList<InterruptedSave> saves = takeUpSavesWithoutTelling(folder());
        removeLeftoverWorkFiles({folder()}, {});
        return saves;
    }

    // The next start after two complete saves of the set, the first with new_: the `later` one's contents in place,
    // the earlier one's set beside each file.
    QList<InterruptedSave> nextStartPutsInPlace(const QMap<QString, QByteArray>& later) {
        const QList<InterruptedSave> saves = nextStart();
        EXPECT_EQ(saves.size(), 2);
        for (const QString& name : names) {
            EXPECT_EQ(readBytes(path(name)), later[name]) << name.toStdString();
            EXPECT_EQ(readBytes(path(name + ".kaydin-yeni-icerigi")), new_[name]) << name.toStdString();
        }
        return saves;
    }

    // The next start, taking up two journals of the set: a complete save, finished, and an incomplete one,
    // undone; the set all new.
    QList<InterruptedSave> nextStartTakesUpBoth() {
        const QList<InterruptedSave> takenUp = nextStart();
        QList<InterruptedSave::Kind> kinds;
        for (const InterruptedSave& save : takenUp) kinds.append(save.kind);
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, (QList<InterruptedSave::Kind>{InterruptedSave::Kind::Finished, InterruptedSave::Kind::Undone}));
        EXPECT_EQ(state(), "new,new,new") << "the complete save finished";
        return takenUp;
    }

    QTemporaryDir dir_;
    QMap<QString, QByteArray> old_, new_;
};

// The desktop's data folder (its trash) in a folder of the test's, and the faults a case gave the trash and the
// journals' reads taken back at its end.
struct ScopedDesktop {
    ScopedDesktop() {
        EXPECT_TRUE(QDir().mkpath(QDir::homePath()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(desktop.filePath("data")));
    }
    ~ScopedDesktop() {
        qunsetenv("XDG_DATA_HOME");
        setJournalReadFault({});
        platform::setTrashFault({});
        platform::setOtherUsersFiles({});
    }
    QTemporaryDir desktop;
};

// The tables below run on a file system with RENAME_NOREPLACE, on one that refuses the flag, on one
// without renameat2 and on one with neither the flag nor hard links: every row ends as on the system's own.
class SaveJournalOnFileSystem : public SaveJournalTest, public ::testing::WithParamInterface<testsupport::FileSystem> {
protected:
    void SetUp() override {
        SaveJournalTest::SetUp();
        refusal_.emplace(GetParam().renameError, GetParam().linkError);
    }
    std::optional<testsupport::ScopedNoReplaceRefusal> refusal_;
};

INSTANTIATE_TEST_SUITE_P(FileSystems, SaveJournalOnFileSystem,
                         ::testing::Values(testsupport::FileSystem{"own", 0},
                                           testsupport::FileSystem{"noreplace_refused", EINVAL},
                                           testsupport::FileSystem{"renameat2_missing", ENOSYS},
                                           testsupport::FileSystem{"no_hard_links", EINVAL, EPERM}),
                         ::testing::PrintToStringParamName());

TEST_F(SaveJournalTest, EveryFileTakesItsPlaceWithItsPermissionBitsAndNothingIsLeft) {
    ASSERT_EQ(::chmod(QFile::encodeName(path("F1.PKD")).constData(), 0640), 0);
    QStringList steps;
    // A umask that lets the group write: the journal is still its owner's alone.
    const mode_t umaskBefore = ::umask(002);
    mode_t journalMode = 0;
    const GroupReplace saved = save([&](const QString& step) {
        steps.append(step);
        struct stat st {};
        if (step == "mark" && ::stat(QFile::encodeName(journal()).constData(), &st) == 0) journalMode = st.st_mode & 07777;
    });
    ::umask(umaskBefore);
    EXPECT_EQ(journalMode, 0600u);
    ASSERT_EQ(saved.kind, GroupReplace::Kind::Replaced) << saved.errorText.toStdString();
    EXPECT_EQ(state(), "new,new,new");
    EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"}));
    EXPECT_EQ(steps, (QStringList{"lock", "keep", "journal", "mark", "rename S.PCK", "rename F1.PKD", "rename F2.PKD",
                                  "done"}));
    ASSERT_EQ(saved.identities.size(), 3);
    EXPECT_EQ(saved.identities[1].bytes, new_["F1.PKD"]);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("F1.PKD")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(takeUpSavesWithoutTelling(folder()).isEmpty());
}

TEST_F(SaveJournalTest, AFileAnotherProgramReplacedFirstStopsTheSaveBeforeAnythingChanges) {
    const QByteArray theirs = tableBytes(QStringLiteral("baska program"));
    const QList<FileReplacement> built = build();
    // Another program's save of F1 comes after the copies were built, before the locks.
    ASSERT_TRUE(writeBytes(path("F1.PKD"), theirs));
    const GroupReplace saved = replaceFilesAsOne(built, {folder(), path("S.PCK")});
    ASSERT_EQ(saved.kind, GroupReplace::Kind::Changed);
    EXPECT_EQ(saved.changed, 1);
    EXPECT_EQ(saved.now.bytes, theirs);
    EXPECT_EQ(state(), "old,other,old");
    for (const FileReplacement& f : built) EXPECT_TRUE(QFile::exists(f.workFile)) << "the copies are the caller's";
    EXPECT_EQ(files().size(), 6) << files().join(' ').toStdString();
}

TEST_F(SaveJournalTest, AFailedRenamePutsTheFilesRenamedBeforeItBack) {
    QList<FileReplacement> built = build();
    // F2's copy is gone when its turn comes: the rename fails after S.PCK and F1.PKD were renamed.
    const GroupReplace saved = replaceFilesAsOne(built, {folder(), path("S.PCK")}, [&](const QString& step) {
        if (step == "rename F2.PKD") QFile::remove(built[2].workFile);
    });
    ASSERT_EQ(saved.kind, GroupReplace::Kind::Failed);
    EXPECT_TRUE(saved.errorText.startsWith("F2.PKD: ")) << saved.errorText.toStdString();
    EXPECT_EQ(state(), "old,old,old");
    EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "no journal, no kept file";
}

// A rename that fails and a put-back that fails too (a file made unchangeable, a share turned read-only, a failing
// disk, a full one), at each rename: the save keeps its complete journal and every kept and work file, its failure
// text says which file holds what and where the other contents wait, and that the next start finishes the save
// (where no file went back) or undoes it; the next start does so, whole.
TEST_F(SaveJournalTest, ASaveThatCannotPutItsFilesBackKeepsItsRecordAndTheNextStartEndsItWhole) {
    struct Case {
        QString failedRename;  // the rename that fails
        QStringList notBack;   // the files whose put-back fails too
        QString state;         // after the failed save
        bool finishes;         // the next start finishes it (else undoes it)
    };
    const QList<Case> cases = {
        {"F1.PKD", {"S.PCK"}, "new,old,old", true},
        {"F2.PKD", {"S.PCK", "F1.PKD"}, "new,new,old", true},
        {"F2.PKD", {"F1.PKD"}, "old,new,old", false},
        {"F2.PKD", {"S.PCK"}, "new,old,old", false},
    };
    struct Restore {
        ~Restore() { setGroupSaveFault({}); }
    } restore;
    const auto listUnder = [](const QString& text, const QString& heading) {
        const qsizetype at = text.indexOf("\r\n" + heading + "\r\n");
        if (at < 0) return QStringList();
        return text.mid(at + heading.size() + 4).section("\r\n\r\n", 0, 0).split("\r\n");
    };
    for (const int error : {EPERM, EROFS, EIO, ENOSPC}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(platform::systemErrorText(error).toStdString() + ": rename " + c.failedRename.toStdString() +
                         ", not back " + c.notBack.join(',').toStdString());
            reset();
            setGroupSaveFault([&](const QString& step) {
                if (step == "rename " + c.failedRename) return error;
                for (const QString& name : c.notBack)
                    if (step == "put back " + name) return error;
                return 0;
            });
            QStringList steps;
            const GroupReplace saved = save([&](const QString& step) { steps.append(step); });
            setGroupSaveFault({});
            ASSERT_EQ(saved.kind, GroupReplace::Kind::Failed);
            EXPECT_EQ(state(), c.state);
            EXPECT_FALSE(steps.contains("done")) << steps.join(", ").toStdString();

            // The complete journal and every kept and work file stay.
            ASSERT_EQ(saved.journalKept, journal());
            const std::optional<savejournal::Journal> kept = savejournal::parseJournal(readBytes(journal()));
            ASSERT_TRUE(kept && kept->complete);
            const qsizetype failed = names.indexOf(c.failedRename);
            for (qsizetype i = 0; i < names.size(); ++i) {
                const savejournal::JournalFile& f = kept->files[i];
                if (i >= failed) {
                    EXPECT_EQ(readBytes(f.work), new_[names[i]]) << "the work file of " << names[i].toStdString();
                    EXPECT_EQ(readBytes(f.kept), old_[names[i]]) << "the kept file of " << names[i].toStdString();
                } else if (c.notBack.contains(names[i])) {
                    EXPECT_EQ(readBytes(f.kept), old_[names[i]]) << "the only old contents of " << names[i].toStdString();
                }
            }

            // The failure's text, held against the files: which hold what, where the rest waits, what comes next.
            const QString& text = saved.errorText;
            EXPECT_TRUE(text.startsWith(c.failedRename + ": " + platform::systemErrorText(error))) << text.toStdString();
            for (const QString& name : c.notBack)
                EXPECT_TRUE(text.contains(name + " eski haline geri konamadı: " + platform::systemErrorText(error)))
                    << text.toStdString();
            EXPECT_TRUE(text.contains("Kayıt günlüğü " + journal() + " ile kaydın çalışma dosyaları ve eski içeriklerin "
                                      "kopyaları korunuyor"))
                << text.toStdString();
            EXPECT_TRUE(text.contains(c.finishes ? "kaydı tamamlar: öteki dosyalar da bu kaydın yeni içeriklerini alır."
                                                 : "kaydı geri alır: dosyaların hepsi kayıttan önceki içeriklerine döner."))
                << text.toStdString();
            QStringList holdingNew, holdingOld;
            for (const QString& name : names) (readBytes(path(name)) == new_[name] ? holdingNew : holdingOld).append(name);
            EXPECT_EQ(listUnder(text, "Bu kaydın yeni içeriklerini tutanlar:"), holdingNew) << text.toStdString();
            EXPECT_EQ(listUnder(text, "Kayıttan önceki içeriklerini tutanlar:"), holdingOld) << text.toStdString();
            for (const QString& work : listUnder(text, "Yeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:"))
                EXPECT_EQ(readBytes(work), new_[QFileInfo(work).fileName().section(".tmp", 0, 0)]) << work.toStdString();
            const QStringList oldCopies = listUnder(text, "Eski içerikleri yanlarındaki şu kopyalarda duruyor:");
            EXPECT_EQ(oldCopies.size(), c.notBack.size()) << text.toStdString();
            for (const QString& copy : oldCopies)
                EXPECT_EQ(readBytes(copy), old_[QFileInfo(copy).fileName().section(".tmp", 0, 0)]) << copy.toStdString();

            // The next start ends it whole, as the text said; nothing of the save is left but the new contents an
            // undo sets aside.
            const QList<InterruptedSave> saves = nextStart();
            ASSERT_EQ(saves.size(), 1);
            EXPECT_EQ(saves[0].kind, c.finishes ? InterruptedSave::Kind::Finished : InterruptedSave::Kind::Undone);
            EXPECT_EQ(state(), c.finishes ? "new,new,new" : "old,old,old");
            EXPECT_TRUE(journal().isEmpty());
            for (const QString& name : files()) {
                if (names.contains(name)) continue;
                EXPECT_FALSE(c.finishes) << name.toStdString();
                EXPECT_TRUE(name.endsWith(".kaydin-yeni-icerigi")) << name.toStdString();
                EXPECT_EQ(readBytes(path(name)), new_[name.section(".kaydin", 0, 0)]) << name.toStdString();
            }
        }
    }
}

// Where the start's put-back fails too (the folder still refuses), the journal and the kept copies stay with it, the
// box says so, and a later start undoes the save whole.
TEST_F(SaveJournalTest, AnUndoWhosePutBackFailsKeepsItsJournalForTheNextStart) {
    struct Restore {
        ~Restore() { setGroupSaveFault({}); }
    } restore;
    reset();
    setGroupSaveFault([](const QString& step) { return step == "rename F2.PKD" || step == "put back F1.PKD" ? EROFS : 0; });
    ASSERT_EQ(save().kind, GroupReplace::Kind::Failed);
    setGroupSaveFault({});
    ASSERT_EQ(state(), "old,new,old");
    const QString kept = journal();
    QList<InterruptedSave> saves;
    {
        // The start's put-back of F1 refused as the save's was: the file made unchangeable.
        setAppendLockOpenFault(EPERM);
        saves = nextStart();
        setAppendLockOpenFault(0);
    }
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Undone);
    EXPECT_EQ(saves[0].notPutBack, QStringList{"F1.PKD"});
    EXPECT_EQ(state(), "old,new,old");
    EXPECT_EQ(journal(), kept) << "the journal stays";
    const QString text = interruptedSavesText(saves);
    EXPECT_TRUE(text.contains(" Kayıt günlüğü, eski içerikleri tutan kopyalarla birlikte korunuyor; onları silmeyin ve "
                              "taşımayın: sistemin verdiği nedeni giderdikten sonra programı yeniden açın, kayıt geri "
                              "alınır."))
        << text.toStdString();
    const QList<InterruptedSave> later = nextStart();
    ASSERT_EQ(later.size(), 1);
    EXPECT_EQ(later[0].kind, InterruptedSave::Kind::Undone);
    EXPECT_TRUE(later[0].notPutBack.isEmpty());
    EXPECT_EQ(state(), "old,old,old");
    EXPECT_TRUE(journal().isEmpty());
}

// The proofs stand for the read they prove: they can be moved, never copied and kept after it.
static_assert(!std::is_copy_constructible_v<JournalProof> && !std::is_copy_assignable_v<JournalProof> &&
              std::is_move_constructible_v<JournalProof>);
static_assert(!std::is_copy_constructible_v<TransactionProof> && !std::is_copy_assignable_v<TransactionProof> &&
              std::is_move_constructible_v<TransactionProof>);

// The failures of a save of the three files that keep its record: a put-back refused (nothing back, or the set file
// back), or every rename and the journal's removal refused (its note too, or not).
struct KeptFailure {
    const char* name;
    std::function<int(const QString&)> fault;
    QString state;   // after the failed save
    bool finishes;   // what its text says the next start does
    bool noted;      // its journal notes it as a failed save's
};
QList<KeptFailure> keptFailures() {
    const auto isJournal = [](const QString& step) {
        return step.startsWith("remove ") && step.endsWith(savejournal::kJournalSuffix);
    };
    return {
        {"nothing back", [](const QString& step) { return step == "rename F2.PKD" || step.startsWith("put back ") ? EIO : 0; },
         "new,new,old", true, true},
        {"the set file back", [](const QString& step) { return step == "rename F2.PKD" || step == "put back F1.PKD" ? EIO : 0; },
         "old,new,old", false, true},
        {"every rename, the journal and its note refused",
         [isJournal](const QString& step) { return step.startsWith("rename ") || isJournal(step) || step == "note" ? EROFS : 0; },
         "old,old,old", true, false},
        {"every rename and the journal refused",
         [isJournal](const QString& step) { return step.startsWith("rename ") || isJournal(step) ? EROFS : 0; }, "old,old,old",
         false, true},
    };
}
// The faults a case gave the group save, and the records of this process's failed saves, let go at its end.
struct KeptRecordsForgotten {
    ~KeptRecordsForgotten() {
        setGroupSaveFault({});
        forgetKeptSaveRecords();
    }
};

// A save that fails and keeps its record (a put-back that fails; a journal that cannot go, every rename having
// failed), then what follows in the same run: nothing (the next start does what the failure's text said, and tells
// it as a failed save, not a crash), a second save of the same files that ends whole (it retires the record: no
// journal, work or kept file is left, and a start has nothing to do), or one that fails too (its text names both
// records; the next start finishes it and retires the first). And a failed save whose every file is back but whose
// kept and work files cannot go: named, and taken to the trash by the next start. On each file system of the tables.
// The previous version reads every such journal whole, notes and all (previousVersionReads, below).
std::optional<bool> previousVersionReads(const QByteArray& bytes);
TEST_P(SaveJournalOnFileSystem, AFailedSavesRecordIsDoneAsItsTextSaysOrRetiredByTheNextSaveOfItsFiles) {
    ScopedDesktop desktop;
    KeptRecordsForgotten restore;
    const QList<KeptFailure> cases = keptFailures();
    enum class Then { Nothing, SavedWhole, FailsToo };
    QMap<QString, QByteArray> later;
    for (const QString& name : names) later[name] = tableBytes(QStringLiteral("sonra ") + name);
    const auto holdsLater = [&] {
        for (const QString& name : names)
            if (readBytes(path(name)) != later[name]) return false;
        return true;
    };
    for (const KeptFailure& c : cases) {
        for (const Then then : {Then::Nothing, Then::SavedWhole, Then::FailsToo}) {
            SCOPED_TRACE(std::string(c.name) + ", then " + std::to_string(int(then)));
            reset();
            setGroupSaveFault(c.fault);
            const GroupReplace first = save();
            setGroupSaveFault({});
            ASSERT_EQ(first.kind, GroupReplace::Kind::Failed);
            ASSERT_EQ(first.journalKept, journal());
            EXPECT_EQ(state(), c.state);
            const QString firstJournal = first.journalKept;
            const QString text = first.errorText;
            EXPECT_TRUE(text.contains(c.finishes ? "kaydı tamamlar: " : "kaydı geri alır: dosyaların hepsi kayıttan önceki "
                                                                        "içeriklerine döner."))
                << text.toStdString();
            EXPECT_EQ(savejournal::parseJournal(readBytes(firstJournal))->failed, c.noted);
            EXPECT_EQ(previousVersionReads(readBytes(firstJournal)), true);

            if (then == Then::Nothing) {
                const QList<InterruptedSave> saves = nextStart();
                ASSERT_EQ(saves.size(), 1);
                EXPECT_EQ(saves[0].kind, c.finishes ? InterruptedSave::Kind::Finished : InterruptedSave::Kind::Undone);
                EXPECT_EQ(state(), c.finishes ? "new,new,new" : "old,old,old");
                const QString box = interruptedSavesText(saves);
                EXPECT_TRUE(box.startsWith(QString(c.noted ? "S.PCK setinin başarısız olan kaydı " : "S.PCK setinin yarıda kesilen kaydı ") +
                                           (c.finishes ? "tamamlandı." : "geri alındı; set dosyası ve formülleri kayıttan önceki "
                                                                         "halleriyle duruyor.")))
                    << box.toStdString();
                EXPECT_EQ(box.contains("Çöküş"), false) << box.toStdString();
                for (const QString& name : files())
                    EXPECT_TRUE(names.contains(name) || (!c.finishes && name.endsWith(".kaydin-yeni-icerigi")))
                        << name.toStdString();
                continue;
            }

            // The same files saved again, as the failed save left them, with later contents.
            QList<FileReplacement> again = build(&later);
            QStringList steps;
            if (then == Then::FailsToo)
                setGroupSaveFault([](const QString& step) { return step == "rename F2.PKD" || step.startsWith("put back ") ? EIO : 0; });
            const GroupReplace second = replaceFilesAsOne(again, {folder(), path("S.PCK")}, [&](const QString& step) { steps.append(step); });
            setGroupSaveFault({});
            again.clear();
            if (then == Then::SavedWhole) {
                ASSERT_EQ(second.kind, GroupReplace::Kind::Replaced) << second.errorText.toStdString();
                EXPECT_TRUE(holdsLater());
                EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "the record retired whole";
                EXPECT_TRUE(steps.indexOf("retire") > steps.indexOf("rename F2.PKD") &&
                            steps.indexOf("retire files") > steps.indexOf("retire") && steps.last() == "done")
                    << steps.join(", ").toStdString();
                EXPECT_TRUE(nextStart().isEmpty());
                continue;
            }
            ASSERT_EQ(second.kind, GroupReplace::Kind::Failed);
            EXPECT_FALSE(second.journalKept.isEmpty());
            EXPECT_TRUE(second.errorText.contains("Aynı dosyaların daha önce başarısız olan bir kaydının günlüğü " + firstJournal +
                                                  " de korunuyor. Programın bir sonraki açılışı ya da bir setin açılışı önce bu "
                                                  "kaydı tamamlar; o önceki kaydın günlüğünü ve dosyalarını, artık gereksiz "
                                                  "oldukları için siler."))
                << second.errorText.toStdString();
            EXPECT_TRUE(QFileInfo::exists(firstJournal) && QFileInfo::exists(second.journalKept));
            const std::optional<savejournal::Journal> kept = savejournal::parseJournal(readBytes(second.journalKept));
            ASSERT_TRUE(kept && kept->earlier.size() == 1 && !kept->earlierFiles.isEmpty());
            EXPECT_EQ(kept->earlier[0].journal, firstJournal);
            EXPECT_EQ(previousVersionReads(readBytes(second.journalKept)), true);
            {
                // A start that cannot finish it (F2.PKD made unchangeable) keeps both records: the first waits for it,
                // untold, none of its contents set aside.
                setAppendLockOpenFault(EPERM);
                const QList<InterruptedSave> waiting = nextStart();
                setAppendLockOpenFault(0);
                ASSERT_EQ(waiting.size(), 1) << interruptedSavesText(waiting).toStdString();
                EXPECT_FALSE(waiting[0].newInWork.isEmpty());
                EXPECT_EQ(waiting[0].earlierKept, QStringList{firstJournal});
                EXPECT_TRUE(interruptedSavesText(waiting).contains("Aynı dosyaların daha önceki bir kaydının günlüğü (" +
                                                                   QFileInfo(firstJournal).fileName() + ") korunuyor"))
                    << interruptedSavesText(waiting).toStdString();
                EXPECT_TRUE(QFileInfo::exists(firstJournal) && QFileInfo::exists(second.journalKept));
                for (const QString& name : files()) EXPECT_FALSE(name.endsWith(".kaydin-yeni-icerigi")) << name.toStdString();
            }
            const QList<InterruptedSave> saves = nextStart();
            ASSERT_EQ(saves.size(), 1) << interruptedSavesText(saves).toStdString();
            EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Finished);
            EXPECT_EQ(saves[0].earlierRetired, QStringList{firstJournal});
            EXPECT_TRUE(holdsLater());
            EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "both records done with, nothing set aside";
            EXPECT_TRUE(QDir(desktop.desktop.filePath("data/Trash/files")).entryList(QDir::Files | QDir::Hidden).isEmpty())
                << "the first record's files removed on the journal's proof, none offered in the trash";
            const QString box = interruptedSavesText(saves);
            EXPECT_TRUE(box.startsWith("S.PCK setinin başarısız olan kaydı tamamlandı.")) << box.toStdString();
            EXPECT_TRUE(box.contains("Aynı dosyaların daha önce başarısız olan kaydının günlüğü (" + QFileInfo(firstJournal).fileName() +
                                     "), bu kayıt onun yerini aldığı için bıraktığı çalışma dosyaları ve kopyalarla birlikte "
                                     "silindi."))
                << box.toStdString();
            EXPECT_TRUE(nextStart().isEmpty());
        }
    }

    // Every file back, the journal gone, but its kept and work files refused: named, and the next start moves them
    // to the trash.
    reset();
    setGroupSaveFault([](const QString& step) {
        return step == "rename F2.PKD" || (step.startsWith("remove ") && step.contains(".tmp")) ? EROFS : 0;
    });
    const GroupReplace failed = save();
    setGroupSaveFault({});
    ASSERT_EQ(failed.kind, GroupReplace::Kind::Failed);
    EXPECT_TRUE(failed.journalKept.isEmpty());
    EXPECT_EQ(state(), "old,old,old");
    const QString heading = "Kaydın geride bıraktığı şu dosyalar silinemedi (" + platform::systemErrorText(EROFS) +
                            "); programın bir sonraki açılışı (ya da setin bir sonraki açılışı) onları masaüstünün çöp "
                            "kutusuna taşır:\r\n";
    const qsizetype at = failed.errorText.indexOf(heading);
    ASSERT_GE(at, 0) << failed.errorText.toStdString();
    QStringList left = failed.errorText.mid(at + heading.size()).split("\r\n");
    QStringList standing;
    for (const QString& name : files())
        if (!names.contains(name)) standing.append(path(name));
    left.sort();
    EXPECT_EQ(left, standing);
    EXPECT_EQ(left.size(), 2) << "the kept and the work file of F2.PKD, whose rename failed";
    removeLeftoverWorkFiles({folder()}, {});
    EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"}));
}

// A save that fails and keeps its record, then later saves of some of its files in the same run: the set file alone,
// one formula alone, the set file written with a formula left as it stands (it held what the save would write), one
// that fails too, or two that cover every file between them. For the files a later save covers the user's last save
// wins: the record's work and kept files of those go at once, its journal is marked for them (the same record, which
// the previous version still reads), and the next start leaves them as that save left them; for every other file
// the record's promise stands: the next start finishes or undoes it as the failure's text said, and its box names
// the files left as the user saved them. No work or kept file of a file no later save covered goes before the next
// start, nothing goes to the trash, and a second start has nothing to do; saves that cover every file retire the
// record whole. Where the record's journal cannot take the note, nothing of it goes and the later save keeps its own
// journal, whose proof grants none of the record's files until the start that finishes it has marked the record.
TEST_P(SaveJournalOnFileSystem, ALaterSaveOfSomeFilesOfAFailedSaveWinsForThoseAndThePromiseStandsForTheRest) {
    ScopedDesktop desktop;
    KeptRecordsForgotten restore;
    const QList<KeptFailure> failures = keptFailures();
    // One later save: the files it writes, those of its scope it leaves as they stand, and whether it fails too
    // (its put-back refused, so that it keeps its own record, which the next start finishes).
    struct Save {
        QStringList written, standing;
        bool failsToo = false;
        bool noteRefused = false;  // the earlier journal refuses the note
    };
    struct Later {
        const char* name;
        QList<Save> saves;
    };
    const QList<Later> laters = {
        {"the set file alone", {{{"S.PCK"}, {}}}},
        {"one formula alone", {{{"F1.PKD"}, {}}}},
        {"the set file, a formula as it stands", {{{"S.PCK"}, {"F1.PKD"}}}},
        {"the set file and a formula, failing too", {{{"S.PCK", "F1.PKD"}, {}, true}}},
        {"the set file, then the formulas", {{{"S.PCK"}, {}}, {{"F1.PKD", "F2.PKD"}, {}}}},
        {"the set file alone, the note refused", {{{"S.PCK"}, {}, false, true}}},
    };
    QMap<QString, QByteArray> later;
    for (const QString& name : names) later[name] = tableBytes(QStringLiteral("sonra ") + name);
    const QString laterHeading = "Sonraki bir kaydınızla kaydettiğiniz gibi bırakılanlar (bu kaydın onlardaki "
                                 "değişikliklerinin yerini o kayıt aldı):";
    for (const KeptFailure& failure : failures) {
        for (const Later& l : laters) {
            SCOPED_TRACE(std::string(failure.name) + ", then " + l.name);
            reset();
            setGroupSaveFault(failure.fault);
            const GroupReplace first = save();
            setGroupSaveFault({});
            ASSERT_EQ(first.kind, GroupReplace::Kind::Failed);
            const QString firstJournal = first.journalKept;
            ASSERT_FALSE(firstJournal.isEmpty());
            const QByteArray record = savejournal::recordDigest(*savejournal::parseJournal(readBytes(firstJournal)));
            EXPECT_TRUE(first.errorText.contains(" Program kapanmadan önce bu dosyalardan birini yeniden kaydederseniz, o "
                                                 "dosya kaydettiğiniz gibi kalır; açılış bunu yalnızca öteki dosyalar için "
                                                 "yapar."))
                << first.errorText.toStdString();
            // The record's work and kept files as the failed save left them.
            const QStringList recordFiles = files().filter(".tmp");
            QMap<QString, QByteArray> after;  // each file as it stands after the later saves
            for (const QString& name : names) after[name] = readBytes(path(name));
            QStringList covered;
            QString laterError;
            for (const Save& next : l.saves) {
                QList<FileReplacement> built;
                for (const QString& name : next.written) {
                    QString error;
                    const HeldWorkFile work = stageBeside(path(name), later[name], &error);
                    ASSERT_TRUE(work) << error.toStdString();
                    built.append({work->path(), path(name), platform::FileIdentity::of(path(name)), name, work});
                    after[name] = later[name];
                }
                SaveJournal scope{folder(), path("S.PCK"), {}};
                for (const QString& name : next.standing)
                    scope.asTheyStand.append({path(name), platform::FileIdentity::of(path(name))});
                if (next.failsToo)
                    setGroupSaveFault([](const QString& step) { return step == "rename F1.PKD" || step.startsWith("put back ") ? EIO : 0; });
                if (next.noteRefused)
                    setGroupSaveFault([](const QString& step) {
                        return step.startsWith("note ") && step.endsWith(savejournal::kJournalSuffix) ? EROFS : 0;
                    });
                const GroupReplace second = replaceFilesAsOne(built, scope);
                setGroupSaveFault({});
                built.clear();
                ASSERT_EQ(second.kind, next.failsToo ? GroupReplace::Kind::Failed : GroupReplace::Kind::Replaced)
                    << second.errorText.toStdString();
                laterError = second.errorText;
                covered += next.written + next.standing;
            }
            const bool whole = covered.size() == names.size();
            QStringList rest;
            for (const QString& name : names)
                if (!covered.contains(name)) rest.append(name);
            const bool failsToo = l.saves.last().failsToo;
            const bool noteRefused = l.saves.last().noteRefused;
            if (noteRefused) {
                // Nothing of the record went, and the later journal stays; its proof grants none of the record's files
                // while the record stands unmarked.
                EXPECT_TRUE(savejournal::parseJournal(readBytes(firstJournal))->laterSaved.isEmpty());
                for (const QString& file : recordFiles) EXPECT_TRUE(QFileInfo::exists(path(file))) << file.toStdString();
                QStringList journals = files().filter(savejournal::kJournalSuffix);
                journals.removeAll(QFileInfo(firstJournal).fileName());
                ASSERT_EQ(journals.size(), 1);
                // The program ends (its holds go); a start that could not mark the record would find it so.
                forgetKeptSaveRecords();
                const std::optional<JournalProof> proof = JournalProof::readNow(path(journals[0]));
                ASSERT_TRUE(proof);
                // It names the record's files of the file it covers that stand (none where the failed save put it
                // back itself).
                qsizetype ofCovered = 0;
                for (const QString& file : recordFiles) ofCovered += covered.contains(file.section(".tmp", 0, 0)) ? 1 : 0;
                EXPECT_EQ(proof->journal().earlierFiles.size(), ofCovered);
                const RemovalPermit permit(*proof);
                const OpenedFolder opened(folder());
                for (const savejournal::Journal::EarlierFile& f : proof->journal().earlierFiles) {
                    EXPECT_FALSE(permit.remove(opened.fd(), f.path)) << f.path.toStdString();
                    EXPECT_TRUE(QFileInfo::exists(f.path)) << f.path.toStdString();
                }
            } else if (failsToo) {
                // Its text says what the next start does: this save finished, the first record for the rest.
                const QString then = failure.finishes
                                         ? "tamamlar: sonraki kaydınızın kaydettiği S.PCK, F1.PKD kaydettiğiniz gibi kalır, "
                                           "öteki dosyalar o kaydın yeni içeriklerini alır."
                                         : "geri alır: sonraki kaydınızın kaydettiği S.PCK, F1.PKD kaydettiğiniz gibi kalır, "
                                           "öteki dosyalar o kayıttan önceki içeriklerine döner;";
                EXPECT_TRUE(laterError.contains("Aynı dosyaların daha önce başarısız olan bir kaydının günlüğü " + firstJournal +
                                                " de korunuyor. Programın bir sonraki açılışı ya da bir setin açılışı önce bu "
                                                "kaydı tamamlar, ardından önceki kaydı " + then))
                    << laterError.toStdString();
            } else if (whole) {
                EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "the record retired whole";
            } else {
                // Marked for the files covered: the same record, which the previous version reads whole.
                const QByteArray bytes = readBytes(firstJournal);
                const std::optional<savejournal::Journal> marked = savejournal::parseJournal(bytes);
                ASSERT_TRUE(marked);
                EXPECT_EQ(savejournal::recordDigest(*marked), record);
                EXPECT_EQ(previousVersionReads(bytes), true);
                QStringList noted;
                for (auto it = marked->laterSaved.cbegin(); it != marked->laterSaved.cend(); ++it) {
                    noted.append(marked->files[it.key()].label);
                    EXPECT_EQ(it.value(), failure.finishes ? savejournal::Journal::Rest::Finish : savejournal::Journal::Rest::Undo);
                }
                QStringList expected = covered;
                noted.sort();
                expected.sort();
                EXPECT_EQ(noted, expected);
                // Its work and kept files of the files covered are gone; those of the rest stay, all of them.
                for (const QString& file : files().filter(".tmp"))
                    EXPECT_TRUE(rest.contains(file.section(".tmp", 0, 0))) << file.toStdString();
                for (const QString& file : recordFiles)
                    if (rest.contains(file.section(".tmp", 0, 0))) {
                        EXPECT_TRUE(QFileInfo::exists(path(file))) << file.toStdString();
                    }
            }

            const QList<InterruptedSave> saves = nextStart();
            for (const QString& name : names) {
                const QByteArray expected = covered.contains(name) ? after[name] : failure.finishes ? new_[name] : old_[name];
                EXPECT_EQ(readBytes(path(name)), expected) << name.toStdString();
            }
            for (const QString& name : files()) {
                if (names.contains(name)) continue;
                // Only an undo sets aside, and only new contents of a file no later save covered.
                const QString of = name.section(".kaydin-yeni-icerigi", 0, 0);
                EXPECT_TRUE(name.endsWith(".kaydin-yeni-icerigi") && !failure.finishes && rest.contains(of))
                    << name.toStdString();
                EXPECT_EQ(readBytes(path(name)), new_.value(of)) << name.toStdString();
            }
            EXPECT_TRUE(QDir(desktop.desktop.filePath("data/Trash/files")).entryList(QDir::Files | QDir::Hidden).isEmpty())
                << "nothing of either save offered in the trash";
            EXPECT_TRUE(nextStart().isEmpty());
            if (whole) {
                EXPECT_TRUE(saves.isEmpty()) << interruptedSavesText(saves).toStdString();
                continue;
            }
            const QString box = interruptedSavesText(saves);
            ASSERT_EQ(saves.size(), failsToo || noteRefused ? 2 : 1) << box.toStdString();
            // (With the time of each save, where the box tells two saves of the set.)
            const QString stem = failure.noted ? "başarısız olan kaydı" : "yarıda kesilen kaydı";
            const InterruptedSave& taken = saves.last();
            EXPECT_EQ(taken.journal, firstJournal);
            EXPECT_EQ(taken.kind, failure.finishes ? InterruptedSave::Kind::Finished : InterruptedSave::Kind::Undone);
            QStringList left = taken.laterSaved, expected = covered;
            left.sort();
            expected.sort();
            EXPECT_EQ(left, expected);
            if (failsToo || noteRefused) {
                EXPECT_EQ(saves[0].earlierPartly, QStringList{firstJournal});
                EXPECT_TRUE(box.contains("Aynı dosyaların daha önce başarısız olan kaydının günlüğü (" +
                                         QFileInfo(firstJournal).fileName() + ") korunuyor: bu kayıt onun yalnızca kendi "
                                         "kapsadığı dosyalarının yerini aldı"))
                    << box.toStdString();
            }
            EXPECT_TRUE(box.contains(stem + (failure.finishes
                                                 ? ", sonraki bir kaydınızın kapsadığı dosyalar dışında, tamamlandı."
                                                 : " geri alındı; sonraki bir kaydınızın kapsadığı dosyalar kaydettiğiniz gibi, "
                                                   "öteki dosyalar kayıttan önceki halleriyle duruyor.")))
                << box.toStdString();
            EXPECT_TRUE(box.contains("\n\n" + laterHeading + "\n" + covered.join('\n'))) << box.toStdString();
            EXPECT_FALSE(box.contains("bütün değil")) << box.toStdString();
        }
    }
}

TEST_F(SaveJournalTest, ASaveCutShortIsFinishedOrUndoneAtTheNextStart) {
    struct Case {
        QString step;     // killed just before it
        QString state;    // of the files after the next start
        QString journal;  // what the start found: "", "complete", "incomplete"
        QStringList written, keptOld;
    };
    const QStringList all = {"S.PCK", "F1.PKD", "F2.PKD"};
    const QList<Case> cases = {
        {"lock", "old,old,old", "", {}, {}},
        {"keep", "old,old,old", "", {}, {}},
        {"journal", "old,old,old", "", {}, {}},
        {"mark", "old,old,old", "incomplete", {}, all},
        {"rename S.PCK", "new,new,new", "complete", all, {}},
        {"rename F1.PKD", "new,new,new", "complete", all, {}},
        {"rename F2.PKD", "new,new,new", "complete", all, {}},
        {"done", "new,new,new", "complete", all, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.toStdString());
        reset();
        killedAt(c.step);
        const QList<InterruptedSave> saves = nextStart();
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "no work file, kept file or journal left";
        ASSERT_EQ(saves.size(), c.journal.isEmpty() ? 0 : 1);
        if (saves.isEmpty()) continue;
        EXPECT_EQ(saves[0].complete, c.journal == "complete");
        EXPECT_EQ(saves[0].setPath, path("S.PCK"));
        EXPECT_EQ(saves[0].written, c.written);
        EXPECT_EQ(saves[0].keptOld, c.keptOld);
        EXPECT_TRUE(saves[0].changedElsewhere.isEmpty());
        EXPECT_TRUE(interruptedSavesText(saves).startsWith(saves[0].complete
                                                                ? "S.PCK setinin yarıda kesilen kaydı tamamlandı."
                                                                : "S.PCK setinin yarıda kesilen kaydı geri alındı"));
    }
}

// What the next start finds beside a journal: a file another program changed since is left as it is and the
// rest finished; a file that can no longer take its new contents (its work file gone or another) has the
// whole save undone, every file back to its old contents from the kept files, never finished in part; a file
// it rewrote taken away from its folder (a copy of the set file moved elsewhere since the crash) keeps the
// save whole and untouched until it is back, then it is finished or undone; where neither can be done
// whole, nothing of the save is touched and the box says which files hold what. Nothing a journal names is
// removed but by its take-up. Every box is held against the files as they are.
TEST_P(SaveJournalOnFileSystem, ASaveIsFinishedWholeOrUndoneWholeOrWaitsForItsFilesNeverFinishedInPart) {
    const QByteArray theirs = tableBytes(QStringLiteral("baska program"));
    QTemporaryDir elsewhere;
    const QString takenAway = elsewhere.filePath("S.PCK");
    using K = InterruptedSave::Kind;
    struct Case {
        const char* name;
        QString step;  // killed just before it
        std::function<void()> meanwhile;
        QString state;
        K kind;
        QStringList written, keptOld, changedElsewhere;
        QString box;                // a pattern the box's text matches
        bool copyMayBeNew = false;  // the box tells that a copy of the set file taken away may hold the new contents
        // Waiting for a file: it is put back, and the next start finishes or undoes the save.
        std::function<void()> back = {};
        QString stateAfter = {};
        K kindAfter = K::Finished;
        // Finished beside a file changed elsewhere, or undone whole: the files whose new contents stay beside them.
        QStringList newSetAside = {};
        bool copyAwayIsOld = false;  // the box tells that the set file's copy taken away holds the old contents
        QString boxAfter = {};       // Waiting: a pattern the box of the start after the file is back matches
    };
    const QStringList all = {"S.PCK", "F1.PKD", "F2.PKD"};
    const auto removeWorkOf = [this](const QString& name) {
        const QString work = workFileOf(name);
        ASSERT_FALSE(work.isEmpty()) << name.toStdString();
        ASSERT_TRUE(QFile::remove(work));
    };
    // The kept file of a file: its old contents beside it.
    const auto keptOf = [this](const QString& name) {
        for (const QString& file : files())
            if (file.startsWith(name + ".tmp") && readBytes(path(file)) == old_[name]) return path(file);
        return QString();
    };
    const auto takeAway = [&] { ASSERT_TRUE(QFile::rename(path("S.PCK"), takenAway)); };
    const auto putBack = [&] { ASSERT_TRUE(QFile::rename(takenAway, path("S.PCK"))); };
    const QString undoneWhole = "^S\\.PCK setinin yarıda kesilen kaydı bütün olarak tamamlanamadığı için geri alındı \\(";
    const QString allOld = "\\); set dosyası ve formülleri kayıttan önceki halleriyle duruyor\\.";
    // The paragraph on the user's own save of the whole set, which ends a journal told while its set may be half new.
    const QString wholeSave = "\n\n" + QRegularExpression::escape(kWholeSaveEnds);
    const QString waiting = "^S\\.PCK setinin yarıda kesilen kaydının bir dosyası yerinde yok: " +
                            QRegularExpression::escape(path("S.PCK")) +
                            "\\. Hiçbir dosya değiştirilmedi; kayıt günlüğü ve kaydın dosyaları korunuyor\\. ";
    const QList<Case> cases = {
        {"another program saved F2", "rename F1.PKD", [&] { writeBytes(path("F2.PKD"), theirs); }, "new,new,other",
         K::Finished, {"S.PCK", "F1.PKD"}, {}, {"F2.PKD"},
         "^S\\.PCK setinin yarıda kesilen kaydı tamamlandı\\. Set bütün değil: aşağıda listelenen dosyaların bir "
         "kısmı bu kaydın yeni içeriklerini tutmuyor\\.\n\nYeni içerikleriyle kaydedilenler:\nS\\.PCK\nF1\\.PKD\n\n"
         "Bu kayıttan sonra başka bir program ya da kayıt tarafından değiştirildikleri için dokunulmayanlar:\nF2\\.PKD"
         "\n\nBu kaydın onlara yazacağı yeni içerikler, yanlarında şu adlarla saklandı:\n" +
             QRegularExpression::escape(path("F2.PKD.kaydin-yeni-icerigi")) + "$",
         false, {}, {}, K::Finished, {"F2.PKD"}},
        {"F2's work file is gone", "rename F1.PKD", [&] { removeWorkOf("F2.PKD"); }, "old,old,old", K::Undone, {}, all,
         {}, undoneWhole + "F2\\.PKD dosyasının yeni içeriğini tutan çalışma dosyası yok" + allOld, false, {}, {},
         K::Finished, {"S.PCK", "F1.PKD"}},
        {"F2's work file is another", "rename F1.PKD", [&] { writeBytes(workFileOf("F2.PKD"), theirs); }, "old,old,old",
         K::Undone, {}, all, {},
         undoneWhole + "F2\\.PKD dosyasının çalışma dosyası F2\\.PKD\\.tmp[A-Za-z0-9]{6} bu kaydın yeni içeriğini "
                       "tutmuyor" + allOld,
         false, {}, {}, K::Finished, {"S.PCK", "F1.PKD"}},
        {"the set file's work file is gone", "rename S.PCK", [&] { removeWorkOf("S.PCK"); }, "old,old,old", K::Undone,
         {}, all, {}, undoneWhole + "S\\.PCK dosyasının yeni içeriğini tutan çalışma dosyası yok" + allOld, false, {}, {},
         K::Finished, {"F1.PKD", "F2.PKD"}},
        {"the set file taken away, nothing renamed", "rename S.PCK", takeAway, "other,old,old", K::FileAway, {},
         {"F1.PKD", "F2.PKD"}, {},
         waiting + "Yerindeki öteki dosyalarının hepsi kayıttan önceki içeriklerini tutuyor\\. Dosyayı çöküşten sonra "
                   "başka bir yere aldıysanız, o adla başka bir dosya koymadan yerine geri koyun: programın bir sonraki "
                   "açılışında kayıt tamamlanacak\\." + wholeSave + "$",
         false, putBack, "new,new,new", K::Finished},
        {"the set file taken away, renamed", "rename F2.PKD", takeAway, "other,new,old", K::FileAway, {"F1.PKD"},
         {"F2.PKD"}, {},
         waiting + "Yerindeki öteki dosyalarının bir kısmı bu kaydın yeni, bir kısmı kayıttan önceki içeriklerini "
                   "tutuyor\\..*\n\nBu kaydın yeni içeriklerini tutanlar:\nF1\\.PKD\n\nKayıttan önceki içeriklerini "
                   "tutanlar:\nF2\\.PKD\n\nYeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:\n" +
             QRegularExpression::escape(path("F2.PKD.tmp")) + "[A-Za-z0-9]{6}\n\nEski içerikleri yanlarındaki şu "
             "kopyalarda duruyor:\n" + QRegularExpression::escape(path("F1.PKD.tmp")) + "[A-Za-z0-9]{6}\n\nBaşka bir "
             "yere alınan kopyası bu kaydın yeni içeriğini tutanlar:\n" + QRegularExpression::escape(path("S.PCK")) + "$",
         false, putBack, "new,new,new", K::Finished},
        {"the set file taken away, the save complete", "done", takeAway, "other,new,new", K::FileAway,
         {"F1.PKD", "F2.PKD"}, {}, {},
         waiting + "Yerindeki öteki dosyalarının hepsi bu kaydın yeni içeriklerini tutuyor\\.", false, putBack,
         "new,new,new", K::Finished},
        // The box says the copy taken away holds the new set file; the user puts a week-old set file in its
        // place: the next start finishes the formulas around it, and its box says again which copy holds the
        // save's new set file (the journal kept what the first box said), never that the set file did not take it.
        {"the set file taken away once renamed, a week-old one put in its place", "rename F1.PKD", takeAway,
         "other,old,old", K::FileAway, {}, {"F1.PKD", "F2.PKD"}, {},
         waiting + ".*\n\nBaşka bir yere alınan kopyası bu kaydın yeni içeriğini tutanlar:\n" +
             QRegularExpression::escape(path("S.PCK")) + "$",
         false, [&] { writeBytes(path("S.PCK"), theirs); }, "other,new,new", K::Finished, {}, false,
         "^S\\.PCK setinin yarıda kesilen kaydı tamamlandı\\. Set bütün değil: aşağıda listelenen dosyaların bir "
         "kısmı bu kaydın yeni içeriklerini tutmuyor\\.\n\nYeni içerikleriyle kaydedilenler:\nF1\\.PKD\nF2\\.PKD\n\n"
         "Bu kayıttan sonra başka bir program ya da kayıt tarafından değiştirildikleri için dokunulmayanlar:\nS\\.PCK"
         "\n\nBaşka bir yere alınan kopyası bu kaydın yeni içeriğini tutanlar:\n" +
             QRegularExpression::escape(path("S.PCK")) + "$"},
        {"an incomplete save whose set file is taken away", "mark", takeAway, "other,old,old", K::FileAway, {},
         {"F1.PKD", "F2.PKD"}, {},
         waiting + ".*kayıt geri alınacak\\." + wholeSave + "$", false, putBack, "old,old,old", K::Undone},
        {"the set file taken away and an older copy put in its place", "rename F2.PKD",
         [&] {
             takeAway();
             writeBytes(path("S.PCK"), old_["S.PCK"]);
         },
         "old,old,old", K::Undone, {}, all, {},
         undoneWhole + "S\\.PCK dosyasının yeni içeriğini tutan çalışma dosyası yok" + allOld, true, {}, {}, K::Finished,
         {"F1.PKD", "F2.PKD"}},
        {"the set file taken away before its rename and an older copy put in its place", "rename S.PCK",
         [&] {
             takeAway();
             writeBytes(path("S.PCK"), old_["S.PCK"]);
         },
         "new,new,new", K::Finished, all, {}, {}, "^S\\.PCK setinin yarıda kesilen kaydı tamamlandı\\.\n", false, {}, {},
         K::Finished, {}, true},
        {"neither: F2's work file and F1's kept file gone", "rename F2.PKD",
         [&] {
             removeWorkOf("F2.PKD");
             ASSERT_TRUE(QFile::remove(keptOf("F1.PKD")));
         },
         "new,new,old", K::Refused, {"S.PCK", "F1.PKD"}, {"F2.PKD"}, {},
         "kaydı ne bütün olarak tamamlanabiliyor \\(F2\\.PKD dosyasının yeni içeriğini tutan çalışma dosyası yok\\) ne "
         "de geri alınabiliyor.* S\\.PCK seti bütün değil: kaydın bir kısmı yazıldı\\.\n\nProgramın her açılışı bu "
         "günlüğe yeniden bakar[^\n]*" + wholeSave + "\n\nSeti bütünleyecek içeriklerin "
         "bir kısmı hiçbir yerde yok\\.\n\nGünlüğü, set bütünlenmeden silmeyin.*\n\nBu kaydın yeni içeriklerini tutanlar:\nS\\.PCK\nF1\\.PKD\n\nKayıttan önceki "
         "içeriklerini tutanlar:\nF2\\.PKD\n\nEski içerikleri yanlarındaki şu kopyalarda duruyor:\n" +
             QRegularExpression::escape(path("S.PCK.tmp")) + "[A-Za-z0-9]{6}\n\nGünlüğün adlandırdığı, yerlerinde "
             "bırakılan öteki dosyalar \\(yanlarında ne tuttukları\\):\n" + QRegularExpression::escape(path("F2.PKD.tmp")) +
             "[A-Za-z0-9]{6} \\(F2\\.PKD dosyasının kayıttan önceki içeriği\\)$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        QFile::remove(takenAway);
        killedAt(c.step);
        c.meanwhile();
        const QStringList before = files();
        QMap<QString, QByteArray> bytesBefore;
        for (const QString& name : before) bytesBefore[name] = readBytes(path(name));
        const QList<InterruptedSave> saves = takeUpSavesWithoutTelling(folder());
        removeLeftoverWorkFiles({folder()}, {});
        ASSERT_EQ(saves.size(), 1);
        EXPECT_EQ(saves[0].kind, c.kind);
        EXPECT_EQ(saves[0].written, c.written);
        EXPECT_EQ(saves[0].keptOld, c.keptOld);
        EXPECT_EQ(saves[0].changedElsewhere, c.changedElsewhere);
        EXPECT_EQ(state(), c.state);
        const QString text = interruptedSavesText(saves);
        EXPECT_TRUE(QRegularExpression(c.box, QRegularExpression::DotMatchesEverythingOption).match(text).hasMatch())
            << text.toStdString();
        EXPECT_EQ(text.contains("Çöküşten sonra başka bir yere alınmış bir kopyaları bu kaydın yeni içeriklerini "
                                "tutuyor olabilir; böyle bir kopyayı geri konan dosyanın üzerine koymayın, set "
                                "yeniden yarım kalır:\n" + path("S.PCK")),
                  c.copyMayBeNew)
            << text.toStdString();
        EXPECT_EQ(text.contains("Çöküşten sonra başka bir yere alınmış bir kopyaları kayıttan önceki içeriklerini "
                                "tutuyor olabilir; böyle bir kopyayı tamamlanan dosyanın üzerine koymayın, set yeniden "
                                "yarım kalır:\n" + path("S.PCK")),
                  c.copyAwayIsOld)
            << text.toStdString();
        if (c.copyAwayIsOld) {
            EXPECT_EQ(readBytes(takenAway), old_["S.PCK"]) << "the copy taken away is the old one";
        }
        if (c.kind == K::Refused) {
            // Every file of the save where it was; the journal moved aside, under which later starts spare them,
            // and the box lists exactly those.
            QStringList aside = before;
            for (QString& file : aside)
                if (isSaveJournalName(file)) file += ".reddedildi";
            aside.sort();
            EXPECT_EQ(files(), aside);
            removeLeftoverWorkFiles({folder()}, {});
            EXPECT_EQ(files(), aside) << "a later start's clean-up spares them too";
            QStringList left = saves[0].leftInPlace;
            for (QString& file : left) file = QFileInfo(file).fileName();
            left.sort();
            EXPECT_EQ(left, before.filter(".tmp"));
            for (const QString& file : saves[0].leftInPlace) EXPECT_TRUE(text.contains("\n" + file)) << file.toStdString();
            continue;
        }
        if (c.kind == K::FileAway) {
            QMap<QString, QByteArray> bytesAfter;
            for (const QString& name : files()) bytesAfter[name] = readBytes(path(name));
            EXPECT_EQ(testsupport::withoutJournalNotes(bytesAfter), bytesBefore) << "nothing of the save changed or removed while the file is away";
            EXPECT_TRUE(takeUpSavesWithoutTelling(folder()).size() == 1) << "the journal waits";
            c.back();
            const QList<InterruptedSave> later = takeUpSavesWithoutTelling(folder());
            removeLeftoverWorkFiles({folder()}, {});
            ASSERT_EQ(later.size(), 1);
            EXPECT_EQ(later[0].kind, c.kindAfter);
            EXPECT_EQ(state(), c.stateAfter);
            const QString textAfter = interruptedSavesText(later);
            if (!c.boxAfter.isEmpty()) {
                EXPECT_TRUE(QRegularExpression(c.boxAfter, QRegularExpression::DotMatchesEverythingOption)
                                .match(textAfter)
                                .hasMatch())
                    << textAfter.toStdString();
            }
        }
        // Undone whole: of the files whose new contents are not set aside, the box says they are in no file, but of
        // one whose copy taken away may hold them.
        if (c.kind == K::Undone && !c.newSetAside.isEmpty()) {
            QStringList nowhere;
            for (const QString& name : names)
                if (!c.newSetAside.contains(name) && !(c.copyMayBeNew && name == "S.PCK")) nowhere.append(name);
            const QString heading = "Yeni içeriklerini tutan çalışma dosyası bulunamadığı için bu kaydın onlara yazdığı "
                                    "yeni içerikler hiçbir dosyada olmayanlar:\n";
            EXPECT_EQ(text.contains("\n\n" + heading), !nowhere.isEmpty()) << text.toStdString();
            if (!nowhere.isEmpty()) {
                EXPECT_TRUE(text.contains("\n\n" + heading + nowhere.join('\n') + "\n\n") ||
                            text.endsWith("\n\n" + heading + nowhere.join('\n')))
                    << text.toStdString();
            }
        }
        QStringList left = {"F1.PKD", "F2.PKD", "S.PCK"};
        for (const QString& name : c.newSetAside) {
            left.append(name + ".kaydin-yeni-icerigi");
            EXPECT_EQ(readBytes(path(name + ".kaydin-yeni-icerigi")), new_[name]) << "the save's new contents";
        }
        QStringList now = files();
        std::sort(left.begin(), left.end());
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, left);
    }
}

// Where the file system has neither RENAME_NOREPLACE nor hard links, the save's new contents of a file that
// another program changed since are set aside beside it all the same, never over another file, never lost.
TEST_F(SaveJournalTest, NewContentsAreSetAsideOnAFileSystemWithoutHardLinksEither) {
    const QByteArray theirs = tableBytes(QStringLiteral("baska program"));
    // The link's answer where the file system has none: refused, no link call (FUSE), not supported.
    for (const int noLinks : {EPERM, ENOSYS, EOPNOTSUPP}) {
        SCOPED_TRACE(noLinks);
        reset();
        ASSERT_TRUE(writeBytes(path("F2.PKD.kaydin-yeni-icerigi"), "eski bir kopya"));
        killedAt("rename F1.PKD");
        ASSERT_TRUE(writeBytes(path("F2.PKD"), theirs));
        const QList<InterruptedSave> saves = [&] {
            const testsupport::ScopedNoReplaceRefusal neither(EINVAL, noLinks);
            return nextStart();
        }();
        ASSERT_EQ(saves.size(), 1);
        EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Finished);
        EXPECT_EQ(state(), "new,new,other");
        EXPECT_EQ(saves[0].newSetAside, QStringList{path("F2.PKD.kaydin-yeni-icerigi-2")});
        EXPECT_EQ(readBytes(path("F2.PKD.kaydin-yeni-icerigi-2")), new_["F2.PKD"]);
        EXPECT_EQ(readBytes(path("F2.PKD.kaydin-yeni-icerigi")), "eski bir kopya") << "never over another file";
        EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "F2.PKD.kaydin-yeni-icerigi", "F2.PKD.kaydin-yeni-icerigi-2",
                                        "S.PCK"}));
    }
}

// A complete journal naming a formula file that no table engine can read (a file whose bytes the journal
// records as its old contents): its rename cannot be made under the file's append lock, so the file keeps
// those bytes, and its work file, the only copy of its new contents, stays with the journal.
TEST_F(SaveJournalTest, AFormulaFileThatIsNoTableKeepsItsNewContentsInItsWorkFile) {
    reset();
    killedAt("rename F1.PKD");
    const QByteArray notATable = "bu bir tablo degil";
    const QString digestOfOld = QString::fromLatin1(QCryptographicHash::hash(old_["F1.PKD"], QCryptographicHash::Sha256).toHex());
    const QString digestOfThat = QString::fromLatin1(QCryptographicHash::hash(notATable, QCryptographicHash::Sha256).toHex());
    ASSERT_TRUE(writeBytes(path("F1.PKD"), notATable));
    const QString found = journal();
    const QByteArray bytes = readBytes(found);
    ASSERT_TRUE(bytes.contains(digestOfOld.toLatin1()));
    ASSERT_TRUE(writeBytes(found, QByteArray(bytes).replace(digestOfOld.toLatin1(), digestOfThat.toLatin1())));
    const QString work = workFileOf("F1.PKD");
    ASSERT_FALSE(work.isEmpty());
    const QList<InterruptedSave> saves = nextStart();
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Finished);
    EXPECT_EQ(saves[0].keptOld, QStringList{"F1.PKD"});
    EXPECT_EQ(readBytes(path("F1.PKD")), notATable);
    EXPECT_EQ(readBytes(work), new_["F1.PKD"]) << "the only copy of F1's new contents";
    EXPECT_EQ(saves[0].newInWork, QStringList{work});
    EXPECT_TRUE(interruptedSavesText(saves).contains("\n" + work)) << interruptedSavesText(saves).toStdString();
    EXPECT_FALSE(journal().isEmpty());
    EXPECT_EQ(nextStart().value(0).newInWork, QStringList{work}) << "told again at the next start, kept again";
    EXPECT_EQ(readBytes(work), new_["F1.PKD"]);
}

// A work file holding the new contents of a file that did not take them is their only copy: whatever makes its
// setting aside beside a file another program changed fail (a full disk, a quota, a file system without the
// flag whose link fails), or the rename over a file still old fail, it stays under its own name, the box names
// it, and the journal stays with it, so that no clean-up removes it; the next start that can, finishes.
TEST_F(SaveJournalTest, NewContentsThatCannotTakeTheirPlaceStayUnderTheirOwnNameWithTheirJournal) {
    const QByteArray theirs = tableBytes(QStringLiteral("baska program"));
    const struct {
        const char* name;
        int renameError, linkError, appendLockError;
        QStringList onlyCopies;  // the files whose work file holds the only copy of their new contents
        QString state;           // after the first start
    } cases[] = {
        {"the disk full at the setting aside", ENOSPC, 0, 0, {"F2.PKD"}, "new,new,other"},
        {"the quota reached at the setting aside", EDQUOT, 0, 0, {"F2.PKD"}, "new,new,other"},
        {"no flag, and the link finds the disk full", EINVAL, ENOSPC, 0, {"F2.PKD"}, "new,new,other"},
        {"the renames refused (a file no table engine can hold)", 0, 0, EPERM, {"F1.PKD", "F2.PKD"}, "new,old,old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        killedAt("rename F1.PKD");
        const bool changed = c.appendLockError == 0;  // F2 changed by another program since
        if (changed) {
            ASSERT_TRUE(writeBytes(path("F2.PKD"), theirs));
        }
        QMap<QString, QString> works;
        for (const QString& name : c.onlyCopies) {
            works[name] = workFileOf(name);
            ASSERT_FALSE(works[name].isEmpty()) << name.toStdString();
        }
        QList<InterruptedSave> saves;
        {
            const testsupport::ScopedNoReplaceRefusal refusal(c.renameError, c.linkError);
            setAppendLockOpenFault(c.appendLockError);
            saves = nextStart();
            setAppendLockOpenFault(0);
        }
        ASSERT_EQ(saves.size(), 1);
        EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Finished);
        EXPECT_EQ(state(), c.state);
        QStringList left = saves[0].newInWork;
        left.sort();
        EXPECT_EQ(left, QStringList(works.values()));
        const QString text = interruptedSavesText(saves);
        EXPECT_TRUE(text.startsWith("S.PCK setinin yarıda kesilen kaydı tamamlanamadı; kayıt günlüğü korunuyor"))
            << "never said finished: " << text.toStdString();
        for (auto it = works.cbegin(); it != works.cend(); ++it) {
            EXPECT_EQ(readBytes(it.value()), new_[it.key()]) << "the only copy of the new contents of " << it.key().toStdString();
            EXPECT_TRUE(text.contains("\n" + it.value())) << text.toStdString();
        }
        EXPECT_FALSE(journal().isEmpty()) << "the journal stays with them";
        removeLeftoverWorkFiles({folder()}, {});
        for (auto it = works.cbegin(); it != works.cend(); ++it)
            EXPECT_EQ(readBytes(it.value()), new_[it.key()]) << "no clean-up removes it";

        // The next start, where the file system lets it, finishes: F2's new contents set aside beside theirs.
        const QList<InterruptedSave> later = nextStart();
        ASSERT_EQ(later.size(), 1);
        EXPECT_EQ(later[0].kind, InterruptedSave::Kind::Finished);
        EXPECT_TRUE(later[0].newInWork.isEmpty());
        EXPECT_EQ(state(), changed ? "new,new,other" : "new,new,new");
        QStringList expected = {"F1.PKD", "F2.PKD", "S.PCK"};
        if (changed) {
            EXPECT_EQ(readBytes(path("F2.PKD.kaydin-yeni-icerigi")), new_["F2.PKD"]);
            expected.insert(2, "F2.PKD.kaydin-yeni-icerigi");
        }
        EXPECT_EQ(files(), expected);
    }
}

TEST_F(SaveJournalTest, AJournalCutAnywhereChangesNoFileAndAJournalNamingOtherFilesIsRefusedWhole) {
    reset();
    killedAt("rename S.PCK");
    const QString complete = journal();
    ASSERT_FALSE(complete.isEmpty());
    const QByteArray bytes = readBytes(complete);
    QMap<QString, QByteArray> killed;
    for (const QString& name : files()) killed[name] = readBytes(path(name));
    // A file outside the save's files, with the new contents of F1: a journal that names it as F1's work
    // file (or names F1's file itself) must not rename or remove it.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("F1.PKD.tmpAbCdEf");
    const QString workOfF1 = workFileOf("F1.PKD");
    ASSERT_FALSE(workOfF1.isEmpty());
    const auto naming = [&](const QString& from, const QString& to) {
        QByteArray changed = bytes;
        changed.replace(from.toUtf8().toPercentEncoding(), to.toUtf8().toPercentEncoding());
        return changed;
    };
    const QByteArray firstFileLine = bytes.mid(bytes.indexOf("\nfile ") + 1).split('\n').first();
    struct Case {
        QString name;
        QByteArray text;
        InterruptedSave::Kind kind;  // Undone: incomplete, the work files removed; Empty: it names no file
    };
    using K = InterruptedSave::Kind;
    const QList<Case> journals = {
        {"cut in its first line", bytes.left(5), K::Empty},
        {"cut in a file line", bytes.left(bytes.indexOf("\nfile ") + 20), K::Empty},
        {"cut before its last line", bytes.left(bytes.lastIndexOf("tamam")), K::Undone},
        {"its last line cut", bytes.left(bytes.lastIndexOf("tamam") + 5), K::Undone},
        {"naming a work file in another folder", naming(workOfF1, outside), K::Refused},
        {"naming the file itself as its work file", naming(workOfF1, path("F1.PKD")), K::Refused},
        {"naming a table of another kind", naming(path("F1.PKD"), path("F1.DBF")), K::Refused},
        {"naming a file outside through ..", naming(path("F1.PKD"), folder() + "/../F1.PKD"), K::Refused},
        {"a record before its last line damaged", QByteArray(bytes).replace("\nfile ", "\nfiIe "), K::Refused},
        {"a digest that is none", naming(QString::fromLatin1(firstFileLine.split(' ')[6]), "x"), K::Refused},
        {"an identity that is none", QByteArray(bytes).replace(firstFileLine.split(' ')[7], "x"), K::Refused},
    };
    for (const Case& c : journals) {
        SCOPED_TRACE(c.name.toStdString());
        for (const QString& file : files()) QFile::remove(path(file));
        for (auto it = killed.cbegin(); it != killed.cend(); ++it) ASSERT_TRUE(writeBytes(path(it.key()), it.value()));
        ASSERT_TRUE(writeBytes(complete, c.text));
        ASSERT_TRUE(writeBytes(outside, new_["F1.PKD"]));
        const QStringList before = files();
        const QList<InterruptedSave> saves = takeUpSavesWithoutTelling(folder());
        ASSERT_EQ(saves.size(), 1);
        EXPECT_FALSE(saves[0].complete);
        EXPECT_EQ(state(), "old,old,old");
        EXPECT_EQ(readBytes(outside), new_["F1.PKD"]) << "a file the save does not own stays";
        EXPECT_EQ(saves[0].kind, c.kind);
        if (c.kind == K::Refused) {
            EXPECT_EQ(saves[0].movedTo, complete + ".reddedildi");
            QStringList aside = before;
            aside.replaceInStrings(QFileInfo(complete).fileName(), QFileInfo(complete).fileName() + ".reddedildi");
            aside.sort();
            EXPECT_EQ(files(), aside) << "nothing renamed or removed";
            EXPECT_TRUE(interruptedSavesText(saves).startsWith(QFileInfo(complete).fileName() +
                                                               " kayıt günlüğü ele alınmadı: "))
                << interruptedSavesText(saves).toStdString();
            QFile::remove(saves[0].movedTo);
        } else {
            EXPECT_EQ(saves[0].setName, "S.PCK") << "from the journal's own name when it names none";
        }
        if (c.kind == K::Empty) {
            EXPECT_EQ(interruptedSavesText(saves), QFileInfo(complete).fileName() +
                                                       " kayıt günlüğü hiçbir dosya adlandırmıyor; hiçbir dosya "
                                                       "değiştirilmedi. Günlük silindi.");
        }
        removeLeftoverWorkFiles({folder()}, {});
        EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"}));
    }
}

// A journal is read as a save wrote it: the lines up to its last decide what it is. Whatever follows the last
// line of a complete journal (a start's notes, one cut short, damaged or forged, blank lines, the zeros a crash
// during an append leaves, "\r\n" endings an editor gave the whole journal) is passed over, and the save is
// finished; an incomplete journal ending in blank lines or zeros is undone; one with a line before its last that
// no save writes is refused, every work file it names kept. No work file holding new contents of a complete
// save is lost.
TEST_F(SaveJournalTest, WhatFollowsAJournalsLastLineNeverMakesItUnreadable) {
    using K = InterruptedSave::Kind;
    const QByteArray zeros(300, '\0');
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> change;
        K incomplete;  // what becomes of the journal killed before its last line, with the same change
    } tails[] = {
        {"a blank line", [](const QByteArray& b) { return b + "\n"; }, K::Undone},
        {"\\r\\n endings", [](const QByteArray& b) { return QByteArray(b).replace("\n", "\r\n"); }, K::Undone},
        {"zeros", [&](const QByteArray& b) { return b + zeros; }, K::Undone},
        {"zeros, then a note", [&](const QByteArray& b) { return b + zeros + "\nuzakta 0\n"; }, K::Refused},
        {"a note of a place before the first file", [](const QByteArray& b) { return b + "uzakta -1\n"; }, K::Refused},
        {"a note of twenty digits", [](const QByteArray& b) { return b + "uzakta 12345678901234567890\n"; }, K::Refused},
        {"a note of no file", [](const QByteArray& b) { return b + "uzakta 3\n"; }, K::Refused},
        {"a note and one cut short", [](const QByteArray& b) { return b + "uzakta 0\nuzak"; }, K::Refused},
        {"a note with a sign, one with a blank", [](const QByteArray& b) { return b + "uzakta +0\nuzakta  0\n"; },
         K::Refused},
        {"another line, and its last line again", [](const QByteArray& b) { return b + "baska\ntamam 3\n"; },
         K::Refused},
    };
    for (const auto& tail : tails) {
        for (const KillCase& c : finishedAndUndone()) {
            SCOPED_TRACE(tail.name + (" at " + c.step).toStdString());
            reset();
            killedAt(c.step);
            const QString found = journal();
            ASSERT_TRUE(writeBytes(found, tail.change(readBytes(found))));
            QMap<QString, QByteArray> works;
            for (const QString& name : files())
                if (name.contains(".tmp")) works[name] = readBytes(path(name));
            const bool complete = c.kind == K::Finished;
            const QList<InterruptedSave> saves = nextStart();
            ASSERT_EQ(saves.size(), 1);
            const K kind = complete ? K::Finished : tail.incomplete;
            EXPECT_EQ(saves[0].kind, kind) << interruptedSavesText(saves).toStdString();
            EXPECT_EQ(state(), c.state);
            if (kind == K::Refused) {
                // Nothing renamed or removed: every work file stays, and the box names them.
                for (auto it = works.cbegin(); it != works.cend(); ++it) EXPECT_EQ(readBytes(path(it.key())), it.value());
                EXPECT_EQ(saves[0].leftInPlace.size(), works.size());
            } else {
                EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "nothing left";
            }
        }
    }
}

// A note cut short by a power loss, then a start that still finds a file away: its note goes on a line of its
// own, and the start after the file is back finishes the save.
TEST_F(SaveJournalTest, ANoteAfterOneCutShortStandsOnALineOfItsOwn) {
    QTemporaryDir elsewhere;
    const QString away = elsewhere.filePath("S.PCK");
    for (const QByteArray& cut : {QByteArray("uzak"), QByteArray("uzakta "), QByteArray("uzakta 0")}) {
        SCOPED_TRACE(cut.toStdString());
        reset();
        killedAt("rename F1.PKD");
        ASSERT_TRUE(QFile::rename(path("S.PCK"), away));
        const QString found = journal();
        const QByteArray written = readBytes(found);
        ASSERT_EQ(nextStart().value(0).kind, InterruptedSave::Kind::FileAway);
        ASSERT_EQ(readBytes(found), written + "uzakta 0\n") << "the box's word noted";
        ASSERT_TRUE(writeBytes(found, written + cut));
        ASSERT_EQ(nextStart().value(0).kind, InterruptedSave::Kind::FileAway);
        EXPECT_EQ(readBytes(found), written + cut + "\nuzakta 0\n");
        ASSERT_TRUE(QFile::rename(away, path("S.PCK")));
        const QList<InterruptedSave> saves = nextStart();
        ASSERT_EQ(saves.size(), 1);
        EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Finished) << interruptedSavesText(saves).toStdString();
        EXPECT_EQ(state(), "new,new,new");
        EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"}));
    }
}

// A journal that cannot be read as a save writes one keeps every work file whose path stands in it, through the
// start that refuses it and every later clean-up, and its box names them without inviting its deletion.
TEST_F(SaveJournalTest, AJournalThatCannotBeReadKeepsEveryWorkFileItNames) {
    reset();
    killedAt("rename F1.PKD");
    const QString found = journal();
    ASSERT_TRUE(writeBytes(found, readBytes(found).replace("\nfile ", "\nfiIe ")));
    const QStringList works = files().filter(".tmp");
    ASSERT_EQ(works.size(), 5);  // the set file renamed: its kept file, and the formulas' work and kept files
    const QList<InterruptedSave> saves = nextStart();
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Refused);
    EXPECT_EQ(saves[0].reason, "içeriği bozuk");
    EXPECT_EQ(state(), "new,old,old") << "nothing renamed";
    const QString text = interruptedSavesText(saves);
    EXPECT_FALSE(text.contains("silebilirsiniz")) << text.toStdString();
    EXPECT_FALSE(text.contains("hiçbir yerde yok")) << "nothing said of what is not known: " << text.toStdString();
    for (const QString& work : works) EXPECT_TRUE(text.contains("\n" + path(work))) << work.toStdString();
    // Whether its set is whole cannot be known: every later start tells it again, set aside.
    const QList<InterruptedSave> again = nextStart();
    ASSERT_EQ(again.size(), 1);
    EXPECT_TRUE(again[0].setAside);
    EXPECT_EQ(again[0].journal, saves[0].movedTo);
    EXPECT_TRUE(interruptedSavesText(again).contains("S.PCK setinin bütün olup olmadığı bilinmiyor."))
        << interruptedSavesText(again).toStdString();
    EXPECT_EQ(files().filter(".tmp"), works) << "kept by every later clean-up";
    // Deleted by the user: the next clean-up removes them.
    ASSERT_TRUE(QFile::remove(saves[0].movedTo));
    nextStart();
    EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"}));
}

// A journal the start refuses (here one given a second name that is open to others, as no save writes it)
// changes nothing and removes nothing: the work and kept files it names stay where they are, through this
// start's and later starts' clean-ups, and the box names them, says that the set is not whole, which files
// hold the new contents and which the old, how to finish it, and not to delete the journal before.
TEST_F(SaveJournalTest, ARefusedJournalsFilesStayWhereTheyAreAndTheBoxTellsTheSetsState) {
    reset();
    killedAt("rename F1.PKD");
    const QString found = journal();
    ASSERT_FALSE(found.isEmpty());
    ASSERT_TRUE(QFile::setPermissions(found, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(hardLink(found, path("ikinci-ad")));
    QMap<QString, QByteArray> before;
    for (const QString& name : files()) before[name] = readBytes(path(name));
    const QStringList named = QStringList(before.keys()).filter(".tmp");
    ASSERT_EQ(named.size(), 5) << "the three kept files, F1's and F2's work files";

    const QList<InterruptedSave> saves = nextStart();
    removeLeftoverWorkFiles({folder()}, {});
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Refused);
    QStringList left = saves[0].leftInPlace;
    for (QString& file : left) file = QFileInfo(file).fileName();
    left.sort();
    EXPECT_EQ(left, named);
    EXPECT_EQ(state(), "new,old,old") << "as found";
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QString now = isSaveJournalName(it.key()) ? it.key() + ".reddedildi" : it.key();
        EXPECT_EQ(readBytes(path(now)), it.value()) << now.toStdString();
    }
    const QString text = interruptedSavesText(saves);
    EXPECT_TRUE(text.startsWith(QFileInfo(found).fileName() + " kayıt günlüğü ele alınmadı: başka bir adla da bağlı "
                                "(sabit bağlantı) ve başkalarına da açık; hiçbir kayıt böyle bir günlük yazmaz. Hiçbir "
                                "dosya değiştirilmedi, adlandırdığı dosyalar yerlerinde bırakıldı; günlük " + folder() +
                                " klasöründe " + QFileInfo(found).fileName() + ".reddedildi adıyla kenara alındı. S.PCK "
                                "seti bütün değil: kaydın bir kısmı yazıldı.\n\nProgramın her açılışı bu günlüğe "
                                "yeniden bakar: onu bütün okuyup güvenebildiğinde kaydı ele alır; güvenemedikçe, "
                                "dosyalarının bir kısmı bu kaydın yeni, bir kısmı kayıttan önceki içeriklerini tuttuğu "
                                "sürece bunu söyler.\n\n" + kWholeSaveEnds + "\n\n"
                                "Seti bütünlemenin iki yolu var; yalnızca birini seçin:\n1) Kaydı tamamlamak için "
                                "aşağıda yeni içerikleri tutan çalışma dosyalarını, adlarının başındaki dosyaların "
                                "yerine koyun.\n2) Kaydı geri almak için aşağıda eski içerikleri tutan kopyaları, "
                                "adlarının başındaki dosyaların yerine koyun.\n\nGünlüğü, set bütünlenmeden silmeyin: "
                                "silinirse programın bir sonraki açılışı adlandırdığı dosyaları çöp kutusuna taşır. Set "
                                "bütünlendikten sonra " + QFileInfo(found).fileName() + ".reddedildi günlüğünü "
                                "silebilirsiniz; yanlarında kalan çalışma dosyalarını ve kopyaları programın bir "
                                "sonraki açılışı masaüstünün çöp kutusuna taşır.\n\n"
                                "Bu kaydın yeni içeriklerini tutanlar:\nS.PCK\n\nKayıttan önceki içeriklerini tutanlar:"
                                "\nF1.PKD\nF2.PKD\n\nYeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:\n" +
                                workFileOf("F1.PKD") + "\n" + workFileOf("F2.PKD") + "\n\nEski içerikleri yanlarındaki "
                                "şu kopyalarda duruyor:\n"))
        << text.toStdString();
    expectWaysCountedAndPathsOnce(text);
    // Each file the journal names listed once.
    for (const QString& file : named) EXPECT_EQ(timesListed(text, path(file)), 1)
        << file.toStdString() << ": " << text.toStdString();
    EXPECT_FALSE(text.contains("Günlüğe baktıktan sonra onu silebilirsiniz")) << "no deletion invited while the set is not whole";
}

// A complete journal refused before its first rename (given a second name that is open to others, as a
// restore that kept the links but not the modes leaves it): every file still holds its old contents, so the
// set is whole, but the work files beside them hold the whole save and are its only copy. The box says so and
// how to finish it, and does not invite the journal's deletion (which would have the next start remove those
// work files); done as it says, the set is all new.
TEST_F(SaveJournalTest, ARefusedCompleteJournalsBoxSaysItsWorkFilesHoldTheWholeSave) {
    reset();
    killedAt("rename S.PCK");
    const QString found = journal();
    ASSERT_FALSE(found.isEmpty());
    ASSERT_TRUE(QFile::setPermissions(found, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ReadOther));
    ASSERT_TRUE(hardLink(found, path("ikinci-ad")));

    const QList<InterruptedSave> saves = nextStart();
    ASSERT_EQ(saves.size(), 1);
    ASSERT_EQ(saves[0].kind, InterruptedSave::Kind::Refused);
    EXPECT_TRUE(saves[0].complete);
    EXPECT_EQ(state(), "old,old,old");
    const QStringList works = {workFileOf("S.PCK"), workFileOf("F1.PKD"), workFileOf("F2.PKD")};
    ASSERT_FALSE(works.contains(QString())) << "the work files stay through the start's clean-up";
    const QString text = interruptedSavesText(saves);
    EXPECT_TRUE(text.contains("S.PCK seti bütün: dosyalarının hepsi kayıttan önceki içeriklerini tutuyor. Bu kaydın "
                              "yazdığı yeni içerikler yanlarındaki çalışma dosyalarında duruyor; onların başka kopyası "
                              "yok.\n\nProgramın her açılışı bu günlüğe yeniden bakar: onu bütün okuyup güvenebildiğinde "
                              "kaydı ele alır; güvenemedikçe, dosyalarının bir kısmı bu kaydın yeni, bir kısmı kayıttan "
                              "önceki içeriklerini tuttuğu sürece bunu söyler.\n\nKaydı "
                              "tamamlamak için aşağıda yeni içerikleri tutan çalışma dosyalarını, adlarının "
                              "başındaki dosyaların yerine koyun.\n\nGünlüğü, kayıt tamamlanmadan silmeyin: silinirse "
                              "programın bir sonraki açılışı yeni içerikleri tutan çalışma dosyalarını çöp kutusuna "
                              "taşır. Kayıt tamamlandıktan sonra " + QFileInfo(found).fileName() + ".reddedildi "
                              "günlüğünü silebilirsiniz; yanlarında kalan çalışma dosyalarını ve kopyaları programın "
                              "bir sonraki açılışı masaüstünün çöp kutusuna taşır."))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Günlüğe baktıktan sonra onu silebilirsiniz")) << text.toStdString();
    EXPECT_FALSE(text.contains("Kaydı geri almak")) << "nothing to undo: " << text.toStdString();
    EXPECT_TRUE(text.contains("Yeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:\n" + works.join('\n')))
        << text.toStdString();

    // As the box says: each work file in the place of the file its name starts with.
    for (const QString& work : works)
        ASSERT_TRUE(::rename(QFile::encodeName(work).constData(),
                             QFile::encodeName(work.left(work.lastIndexOf(".tmp"))).constData()) == 0);
    EXPECT_EQ(state(), "new,new,new");
}

// A journal larger than the limit (something appended to it) is refused as ever, but where its last line lies within
// the limit, those lines tell what it names: its box says what each file holds and counts the ways to make the set
// whole, the first the journal cut after its last line and given its name back, which has the next start finish the
// save; the clean-ups keep its files meanwhile. A journal the system does not let be read stays under its name, and
// its box's example of what must change fits the cause: the file's permission bits (its mode shown) for a mode that
// refuses it, the disk or share for EIO.
TEST_F(SaveJournalTest, ARefusedJournalsBoxSaysWhatEachFileHoldsAndWhatToDoAsItsCauseAsks) {
    reset();
    killedAt("rename F1.PKD");
    const QString found = journal(), name = QFileInfo(found).fileName();
    // Its last line is the note of its time, which the cut keeps.
    const QByteArray written = readBytes(found);
    ASSERT_TRUE(written.contains("\ntamam 3\nzaman ")) << written.constData();
    const QByteArray timeLine = written.mid(written.indexOf("\nzaman ") + 1).trimmed();
    ASSERT_TRUE(writeBytes(found, written + QByteArray(1 << 20, '\n')));
    const qint64 size = QFileInfo(found).size();
    const QStringList named = files().filter(".tmp");
    ASSERT_EQ(named.size(), 5);
    const QList<InterruptedSave> saves = nextStart();
    ASSERT_EQ(saves.size(), 1);
    ASSERT_EQ(saves[0].kind, InterruptedSave::Kind::Refused);
    EXPECT_EQ(state(), "new,old,old") << "nothing changed";
    EXPECT_EQ(files().filter(".tmp"), named) << "kept through the start's clean-up";
    const QString text = interruptedSavesText(saves);
    EXPECT_TRUE(text.startsWith(name + QString(" kayıt günlüğü ele alınmadı: 1 MB'tan büyük (%1 bayt; hiçbir kayıt bu "
                                               "boyda bir günlük yazmaz). Hiçbir dosya değiştirilmedi, adlandırdığı "
                                               "dosyalar yerlerinde bırakıldı; günlük ").arg(size) +
                                folder() + " klasöründe " + name + ".reddedildi adıyla kenara alındı. S.PCK seti bütün "
                                "değil: kaydın bir kısmı yazıldı.\n\nProgramın her açılışı bu günlüğe yeniden bakar: "
                                "onu bütün okuyup güvenebildiğinde kaydı ele alır; güvenemedikçe, dosyalarının bir "
                                "kısmı bu kaydın yeni, bir kısmı kayıttan önceki içeriklerini tuttuğu sürece bunu "
                                "söyler.\n\nSeti bütünlemenin üç yolu var; yalnızca birini "
                                "seçin:\n1) Kaydı programın ele alması için günlükte \"" + timeLine + "\" satırından "
                                "sonrasını silin ve günlüğe aynı klasörde " + name + " adını verin: programın bir "
                                "sonraki açılışı onu ele alır.\n2) Kaydı tamamlamak için"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\n\nBu kaydın yeni içeriklerini tutanlar:\nS.PCK\n\nKayıttan önceki içeriklerini "
                              "tutanlar:\nF1.PKD\nF2.PKD\n\n"))
        << text.toStdString();
    expectWaysCountedAndPathsOnce(text);
    // Told again by the next start while the set is not whole, its files kept.
    const QList<InterruptedSave> again = nextStart();
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].kind, InterruptedSave::Kind::Refused);
    EXPECT_TRUE(interruptedSavesText(again).contains("S.PCK seti bütün değil: kaydın bir kısmı yazıldı."))
        << interruptedSavesText(again).toStdString();
    EXPECT_EQ(files().filter(".tmp"), named) << "kept by every later clean-up";
    // As the box says.
    QByteArray cut = readBytes(saves[0].movedTo);
    cut.truncate(cut.indexOf(timeLine) + timeLine.size() + 1);
    ASSERT_TRUE(writeBytes(saves[0].movedTo, cut));
    ASSERT_TRUE(QFile::rename(saves[0].movedTo, path(saves[0].nameToGive)));
    const QList<InterruptedSave> takenUp = nextStart();
    ASSERT_EQ(takenUp.size(), 1);
    EXPECT_EQ(takenUp[0].kind, InterruptedSave::Kind::Finished);
    EXPECT_EQ(state(), "new,new,new");
    EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "nothing left";

    // Not let be read: by its mode (as a user who is not root meets it), by a failing disk.
    struct Unreadable {
        int error;
        QString example, notSaid;
    };
    for (const Unreadable& u : {Unreadable{EACCES, "dosyanın izinleri sahibine okuma ve yazma izni verdiğinde (şu anda "
                                                   "0000; örneğin chmod 600 ile)",
                                           "disk ya da paylaşım"},
                                Unreadable{EIO, "disk ya da paylaşım yeniden okunabilir olduğunda", "izinleri"}}) {
        SCOPED_TRACE(u.error);
        reset();
        killedAt("rename F1.PKD");
        ASSERT_EQ(::chmod(QFile::encodeName(journal()).constData(), u.error == EACCES ? 0 : 0600), 0);
        const int error = u.error;
        setJournalReadFault([error](const struct stat&) { return error; });
        const QList<InterruptedSave> refused = takeUpSavesWithoutTelling(folder());
        setJournalReadFault({});
        ASSERT_EQ(refused.size(), 1);
        const QString told = interruptedSavesText(refused);
        EXPECT_TRUE(told.contains("okunamadı (" + platform::systemErrorText(u.error) + "). Hiçbir dosya değiştirilmedi; "
                                  "günlük adıyla yerinde bırakıldı: okunabildiğinde (örneğin " + u.example +
                                  ") programın bir sonraki açılışı onu ele alır."))
            << told.toStdString();
        EXPECT_FALSE(told.contains(u.notSaid)) << told.toStdString();
    }
}

// A refused journal that names files of forms no save writes (a conversion backup's whole-file write, a
// widening's work file) beside its own: the box lists as left in place exactly the files the clean-up then
// spares, the save's own work and kept files, and not those others, which go as any leftover does.
TEST_F(SaveJournalTest, WhatARefusedBoxListsAsLeftInPlaceIsExactlyWhatTheCleanUpSpares) {
    reset();
    killedAt("rename F1.PKD");
    const QString found = journal();
    ASSERT_FALSE(found.isEmpty());
    QByteArray bytes = readBytes(found);
    const QString bak = path(".F2.PKD.bak.Ab12Cd"), widen = path(".F1.DBF.widenAb12Cd");
    const QString f2Work = workFileOf("F2.PKD"), f1Work = workFileOf("F1.PKD");
    ASSERT_FALSE(f2Work.isEmpty() || f1Work.isEmpty());
    ASSERT_TRUE(QFile::rename(f2Work, bak));
    ASSERT_TRUE(QFile::rename(f1Work, widen));
    bytes.replace(f2Work.toUtf8().toPercentEncoding(), bak.toUtf8().toPercentEncoding());
    bytes.replace(f1Work.toUtf8().toPercentEncoding(), widen.toUtf8().toPercentEncoding());
    ASSERT_TRUE(writeBytes(found, bytes));
    const QStringList kept = files().filter(".tmp");
    ASSERT_EQ(kept.size(), 3) << "the three kept files";

    // The start's order: the journals first, then the clean-up (of the data folder, where a conversion
    // backup's whole-file write beside its problem file is a leftover).
    const QList<InterruptedSave> saves = takeUpSavesWithoutTelling(folder());
    ScopedProgramFolders dataFolder;
    dataFolder.dataDir(folder());
    removeLeftoverWorkFiles({folder()}, {});
    ASSERT_EQ(saves.size(), 1);
    ASSERT_EQ(saves[0].kind, InterruptedSave::Kind::Refused);
    QStringList listed = saves[0].leftInPlace;
    for (QString& file : listed) file = QFileInfo(file).fileName();
    listed.sort();
    EXPECT_EQ(listed, kept);
    const QString text = interruptedSavesText(saves);
    // Each named once: under what it holds, or among the other files left in place, which are spared files only, each
    // with what it holds.
    for (const QString& file : kept) EXPECT_EQ(timesListed(text, path(file)), 1) << file.toStdString() << text.toStdString();
    const QString heading = "\n\nGünlüğün adlandırdığı, yerlerinde bırakılan öteki dosyalar (yanlarında ne tuttukları):\n";
    ASSERT_TRUE(text.contains(heading)) << text.toStdString();
    for (const QString& line : text.section(heading, 1).section("\n\n", 0, 0).split('\n')) {
        const QString file = QFileInfo(line.section(" (", 0, 0)).fileName();
        EXPECT_TRUE(kept.contains(file)) << line.toStdString();
        EXPECT_TRUE(line.endsWith(" (" + file.section(".tmp", 0, 0) + " dosyasının kayıttan önceki içeriği)")) << line.toStdString();
    }
    for (const QString& file : saves[0].leftInPlace) EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(bak) || QFileInfo::exists(widen)) << "the clean-up takes what it does not spare";
}

// A journal the user (or root) gave other names, as a link tree of a backup does (`cp -al` of the folder,
// after the crash): the user's own save, readable and writable by the user only, so taken up as any journal,
// its work files recognised by their recorded identity however many names they have. Its names elsewhere
// stay as they are; another name of it under a journal's name in the folder goes with it, so that no start
// takes it up twice.
TEST_F(SaveJournalTest, AJournalWithTheUsersOtherNamesIsTakenUpOnceAndItsOtherNamesStay) {
    for (const KillCase& c : finishedAndUndone()) {
        SCOPED_TRACE(c.step.toStdString());
        reset();
        killedAt(c.step);
        const QString found = journal();
        ASSERT_FALSE(found.isEmpty());
        // The backup's link tree of the whole folder, and a second journal name in the folder itself.
        QTemporaryDir backup;
        QMap<QString, QByteArray> backedUp;
        for (const QString& name : files()) {
            ASSERT_TRUE(hardLink(path(name), backup.filePath(name)));
            backedUp[name] = readBytes(path(name));
        }
        const QString again = path(".S.PCK.Zz99Yy.kaydet-gunlugu");
        ASSERT_TRUE(hardLink(found, again));

        const QList<InterruptedSave> saves = nextStart();
        ASSERT_EQ(saves.size(), 1) << "one journal, taken up once";
        EXPECT_EQ(saves[0].kind, c.kind);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "no work file, kept file or journal name left";
        QMap<QString, QByteArray> backupNow;
        for (const QString& name : QDir(backup.path()).entryList(QDir::Files | QDir::Hidden))
            backupNow[name] = readBytes(backup.filePath(name));
        EXPECT_EQ(backupNow, backedUp) << "the backup's names as they were";
        EXPECT_TRUE(nextStart().isEmpty()) << "never taken up twice";
    }
}

// A folder a group shares (setgid, umask 002, files 0664) whose set and formulas another member made: this user's
// save keeps each old file as a second name of it, so its kept files are the other member's. Cut at each step once
// its journal is written, the save is left alone by the other member's start, whose box says whose the journal is
// and that only that user's program takes it up, and is taken up by the writer's next start: finished whole (undone
// before the mark), the other member's old files gone with the kept names the save made, nothing left, each file
// with its bits. Another member's file put under a kept file's name is not the old file the save recorded: the
// journal is refused, nothing changed. The other member is real where the test runs as root (owner 65534), else the
// seam of platform/file_owner.h.
TEST_P(SaveJournalOnFileSystem, AGroupFoldersSaveByAMemberWhoDidNotMakeItsFilesIsTakenUpByItsWritersNextStart) {
    const ScopedDesktop scoped;
    const bool asRoot = ::geteuid() == 0;
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 02775), 0);
    // The files of the other member, by their identity (as the test made them, and any file given away below).
    QSet<QPair<quint64, quint64>> members;
    const auto giveToMember = [&](const QString& file) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
        members.insert({quint64(st.st_dev), quint64(st.st_ino)});
        if (asRoot) {
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, ::getegid()), 0);
        }
    };
    const auto membersFiles = [&members](const QString& alsoJournal) {
        platform::setOtherUsersFiles([&members, alsoJournal](const struct stat& st) {
            struct stat journal {};
            return members.contains({quint64(st.st_dev), quint64(st.st_ino)}) ||
                   (!alsoJournal.isEmpty() && ::lstat(QFile::encodeName(alsoJournal).constData(), &journal) == 0 &&
                    journal.st_dev == st.st_dev && journal.st_ino == st.st_ino);
        });
    };
    const QList<KillCase> kills = {{"mark", "old,old,old", InterruptedSave::Kind::Undone},
                                   {"rename S.PCK", "new,new,new", InterruptedSave::Kind::Finished},
                                   {"rename F1.PKD", "new,new,new", InterruptedSave::Kind::Finished},
                                   {"rename F2.PKD", "new,new,new", InterruptedSave::Kind::Finished},
                                   {"done", "new,new,new", InterruptedSave::Kind::Finished}};
    for (const bool planted : {false, true}) {
        for (const KillCase& c : kills) {
            if (planted && c.step != "rename F1.PKD") continue;
            SCOPED_TRACE(c.step.toStdString() + (planted ? ", another member's file under a kept file's name" : ""));
            reset();
            members.clear();
            for (const QString& name : names) {
                ASSERT_EQ(::chmod(QFile::encodeName(path(name)).constData(), 0664), 0);
                giveToMember(path(name));
            }
            membersFiles({});
            const mode_t umaskBefore = ::umask(002);
            killedAt(c.step);
            ::umask(umaskBefore);
            // The other member's files are those of the old ones still there (a number freed by a file replaced may
            // be given to a new file of this user's, the journal's rewrite above).
            QSet<QPair<quint64, quint64>> still;
            for (const QString& file : files()) {
                struct stat st {};
                const QString base = file.section(".tmp", 0, 0);
                if (::lstat(QFile::encodeName(path(file)).constData(), &st) == 0 &&
                    members.contains({quint64(st.st_dev), quint64(st.st_ino)}) && readBytes(path(file)) == old_.value(base))
                    still.insert({quint64(st.st_dev), quint64(st.st_ino)});
            }
            members = still;
            const QString found = journal();
            ASSERT_FALSE(found.isEmpty());
            QString keptOfF1;
            for (const QString& file : files())
                if (file.startsWith("F1.PKD.tmp") && readBytes(path(file)) == old_["F1.PKD"]) keptOfF1 = path(file);
            if (planted) {
                // The other member's copy of the old contents put under the kept file's name: another file.
                ASSERT_FALSE(keptOfF1.isEmpty());
                ASSERT_TRUE(QFile::remove(keptOfF1));
                ASSERT_TRUE(writeBytes(keptOfF1, old_["F1.PKD"]));
                giveToMember(keptOfF1);
            }
            QMap<QString, QByteArray> killed;
            for (const QString& name : files()) killed[name] = readBytes(path(name));

            // The other member's start: the journal is another user's.
            membersFiles(found);
            const QList<InterruptedSave> theirs = takeUpSavesWithoutTelling(folder());
            ASSERT_EQ(theirs.size(), 1);
            EXPECT_EQ(theirs[0].kind, InterruptedSave::Kind::LeftAlone);
            EXPECT_EQ(interruptedSavesText(theirs),
                      QFileInfo(found).fileName() + " kayıt günlüğü başka bir kullanıcıya ait (" +
                          platform::userName(::geteuid()) +
                          "); hiçbir dosya değiştirilmedi. Kaydı, o kullanıcı programı bu veri klasörüyle açtığında "
                          "onun programı ele alır.");
            QMap<QString, QByteArray> now;
            for (const QString& name : files()) now[name] = readBytes(path(name));
            EXPECT_EQ(now, killed) << "nothing changed or removed";

            // The writer's next start.
            membersFiles({});
            const QList<InterruptedSave> saves = nextStart();
            ASSERT_EQ(saves.size(), 1);
            if (planted) {
                EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Refused);
                EXPECT_EQ(saves[0].reason,
                          "adlandırdığı " + keptOfF1 + " kullanıcının tek adlı sıradan bir dosyası değil");
                EXPECT_EQ(state(), "new,old,old") << "nothing changed";
                continue;
            }
            EXPECT_EQ(saves[0].kind, c.kind) << saves[0].reason.toStdString();
            EXPECT_EQ(state(), c.state);
            EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "no kept, work file or journal left";
            for (const QString& name : names) {
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(path(name)).constData(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0664u) << name.toStdString();
            }
            EXPECT_TRUE(interruptedSavesText(saves).startsWith(
                c.kind == InterruptedSave::Kind::Finished ? "S.PCK setinin yarıda kesilen kaydı tamamlandı."
                                                          : "S.PCK setinin yarıda kesilen kaydı geri alındı"))
                << interruptedSavesText(saves).toStdString();
        }
    }
}

// A journal whose name was changed after the crash (renamed in the folder; or given a second name there and
// its own name removed) is no journal's name, so no start takes it up under it; but its work files may be the
// only copy of the save's new contents. The start finds it by its first line and keeps every file it names
// through its own and later clean-ups, tells once (the journal moved aside, the box naming the files kept, the
// set's state and the name to give the journal), and, given that name, the next start takes the save up: all
// new after a kill once the journal was complete, all old before, nothing left. A copy of a journal whose save
// was taken up, which names no file that is there, is told nothing and stays.
TEST_P(SaveJournalOnFileSystem, AJournalUnderAChangedNameKeepsItsFilesAndIsTakenUpOnceGivenTheNameTheBoxOffers) {
    struct Change {
        QString name;
        std::function<bool(const QString& journal, const QString& to)> apply;
    };
    const QList<Change> changes = {
        {"renamed", [](const QString& journal, const QString& to) { return QFile::rename(journal, to); }},
        {"second name kept, own removed",
         [](const QString& journal, const QString& to) { return hardLink(journal, to) && QFile::remove(journal); }},
    };
    const QList<KillCase> kills = {{"mark", "old,old,old", InterruptedSave::Kind::Undone},
                                   {"rename S.PCK", "new,new,new", InterruptedSave::Kind::Finished},
                                   {"rename F1.PKD", "new,new,new", InterruptedSave::Kind::Finished},
                                   {"done", "new,new,new", InterruptedSave::Kind::Finished}};
    for (const Change& change : changes) {
        for (const KillCase& c : kills) {
            SCOPED_TRACE((change.name + " at " + c.step).toStdString());
            reset();
            killedAt(c.step);
            const QString found = journal();
            ASSERT_FALSE(found.isEmpty());
            const QString changed = path("gunluk-yedek");
            ASSERT_TRUE(change.apply(found, changed));
            QMap<QString, QByteArray> killed;
            for (const QString& name : files()) killed[name] = readBytes(path(name));
            const QString stateThen = state();
            QStringList named = QStringList(killed.keys()).filter(".tmp");
            ASSERT_FALSE(named.isEmpty());

            const QList<InterruptedSave> saves = nextStart();
            ASSERT_EQ(saves.size(), 1);
            ASSERT_EQ(saves[0].kind, InterruptedSave::Kind::Refused);
            EXPECT_EQ(saves[0].movedTo, changed + ".reddedildi");
            EXPECT_TRUE(isSaveJournalName(saves[0].nameToGive)) << saves[0].nameToGive.toStdString();
            EXPECT_TRUE(saves[0].nameToGive.startsWith(".S.PCK.")) << saves[0].nameToGive.toStdString();
            EXPECT_EQ(state(), stateThen) << "nothing changed";
            for (auto it = killed.cbegin(); it != killed.cend(); ++it) {
                const QString now = it.key() == "gunluk-yedek" ? it.key() + ".reddedildi" : it.key();
                EXPECT_EQ(readBytes(path(now)), it.value()) << "nothing removed: " << now.toStdString();
            }
            QStringList left = saves[0].leftInPlace;
            for (QString& file : left) file = QFileInfo(file).fileName();
            left.sort();
            EXPECT_EQ(left, named) << "the box lists as kept what the clean-ups kept";
            const QString text = interruptedSavesText(saves);
            EXPECT_TRUE(text.startsWith("gunluk-yedek kayıt günlüğü ele alınmadı: adı bir kayıt günlüğünün adı değil "
                                        "(adı değiştirilmiş). Hiçbir dosya değiştirilmedi, adlandırdığı dosyalar "
                                        "yerlerinde bırakıldı; günlük " + folder() + " klasöründe "
                                        "gunluk-yedek.reddedildi adıyla kenara alındı. S.PCK seti bütün"))
                << text.toStdString();
            EXPECT_EQ(text.count("Kaydı programın ele alması için günlüğe aynı klasörde " + saves[0].nameToGive +
                                 " adını verin: programın bir sonraki açılışı onu ele alır."),
                      1)
                << text.toStdString();
            expectWaysCountedAndPathsOnce(text);
            for (const QString& file : named) EXPECT_TRUE(text.contains("\n" + path(file))) << file.toStdString();
            const bool whole = stateThen != "new,old,old";
            EXPECT_EQ(text.contains("S.PCK seti bütün:"), whole) << text.toStdString();
            EXPECT_EQ(text.contains("Günlüğü, kayıt tamamlanmadan silmeyin"), c.step == "rename S.PCK")
                << "the work files hold the whole save: " << text.toStdString();

            // Set aside under the changed name: told again by every later start while the set is half new, the
            // same name offered, and never taken up under that name.
            for (int start = 2; start <= 3; ++start) {
                const QList<InterruptedSave> again = nextStart();
                ASSERT_EQ(again.size(), whole ? 0 : 1) << start;
                if (whole) continue;
                EXPECT_EQ(again[0].kind, InterruptedSave::Kind::Refused);
                EXPECT_EQ(again[0].nameToGive, saves[0].nameToGive);
                const QString told = interruptedSavesText(again);
                EXPECT_TRUE(told.startsWith("gunluk-yedek.reddedildi kayıt günlüğü ele alınmadı: adı bir kayıt günlüğünün "
                                            "adı değil (adı değiştirilmiş). Hiçbir dosya değiştirilmedi, adlandırdığı "
                                            "dosyalar yerlerinde bırakıldı; günlük daha önce " + folder() + " klasöründe "
                                            "gunluk-yedek.reddedildi adıyla kenara alınmıştı ve orada duruyor. S.PCK seti "
                                            "bütün değil: kaydın bir kısmı yazıldı."))
                    << told.toStdString();
                EXPECT_FALSE(told.contains("Programın her açılışı bu günlüğe yeniden bakar")) << told.toStdString();
                expectWaysCountedAndPathsOnce(told);
                EXPECT_EQ(state(), stateThen);
            }
            EXPECT_EQ(files().filter(".tmp"), named) << "and kept by every later clean-up";

            // The name the box offers.
            takenUpUnderTheNameOffered(saves[0], c);
        }
    }

    // A copy of a journal whose save the start takes up: it names no file that is there any more.
    reset();
    killedAt("rename F1.PKD");
    ASSERT_TRUE(writeBytes(path("gunluk-kopyasi"), readBytes(journal())));
    const QList<InterruptedSave> saves = nextStart();
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Finished);
    EXPECT_EQ(state(), "new,new,new");
    EXPECT_TRUE(nextStart().isEmpty()) << "the copy is told nothing";
    EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK", "gunluk-kopyasi"}));
}

// A renamed journal whose file's time says it was written before the files it names: copied with its time from an
// older copy (5 s before them), or its save's work and kept files given newer times by a sync or a restore (a day
// ahead). The leftovers its bounded search does not explain make the start search the folder whole: the journal is
// found and told as any renamed one, nothing of its save goes to the trash, and given the name its box offers, the
// next start finishes or undoes the save.
TEST_F(SaveJournalTest, ARenamedJournalDatedBeforeItsFilesIsFoundAndNothingOfItsSaveGoesToTheTrash) {
    const ScopedDesktop scoped;
    const auto setTime = [](const QString& file, qint64 seconds) {
        const struct timespec at[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
        return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), at, AT_SYMLINK_NOFOLLOW) == 0;
    };
    struct Dating {
        const char* name;
        // Given the journal's path and the save's work and kept files.
        std::function<bool(const QString& journal, const QStringList& leftovers)> apply;
    };
    const QList<Dating> datings = {
        {"the journal 5 s older than its leftovers",
         [&](const QString& journal, const QStringList& leftovers) {
             qint64 oldest = std::numeric_limits<qint64>::max();
             for (const QString& file : leftovers) oldest = std::min(oldest, QFileInfo(file).lastModified().toSecsSinceEpoch());
             return setTime(journal, oldest - 5);
         }},
        {"its leftovers dated a day ahead",
         [&](const QString&, const QStringList& leftovers) {
             return std::all_of(leftovers.cbegin(), leftovers.cend(),
                                [&](const QString& file) { return setTime(file, ::time(nullptr) + 86400); });
         }},
    };
    for (const Dating& dating : datings) {
        for (const KillCase& c : finishedAndUndone()) {
            SCOPED_TRACE(std::string(dating.name) + " at " + c.step.toStdString());
            reset();
            killedAt(c.step);
            const QString changed = path("gunluk-yedek");
            ASSERT_TRUE(QFile::rename(journal(), changed));
            QStringList leftovers = files().filter(".tmp");
            ASSERT_FALSE(leftovers.isEmpty());
            for (QString& file : leftovers) file = path(file);
            ASSERT_TRUE(dating.apply(changed, leftovers));
            QMap<QString, QByteArray> killed;
            for (const QString& name : files()) killed[name] = readBytes(path(name));
            const QString stateThen = state();

            const QList<InterruptedSave> saves = nextStart();
            ASSERT_EQ(saves.size(), 1);
            ASSERT_EQ(saves[0].kind, InterruptedSave::Kind::Refused);
            EXPECT_EQ(saves[0].movedTo, changed + ".reddedildi");
            EXPECT_EQ(state(), stateThen) << "nothing changed";
            for (auto it = killed.cbegin(); it != killed.cend(); ++it) {
                const QString now = it.key() == "gunluk-yedek" ? it.key() + ".reddedildi" : it.key();
                EXPECT_EQ(readBytes(path(now)), it.value()) << "nothing removed: " << now.toStdString();
            }
            EXPECT_TRUE(QDir(scoped.desktop.filePath("data/Trash/files")).isEmpty()) << "nothing in the trash";
            EXPECT_TRUE(interruptedSavesText(saves).contains("Kaydı programın ele alması için günlüğe aynı klasörde " +
                                                             saves[0].nameToGive + " adını verin"))
                << interruptedSavesText(saves).toStdString();
            nextStart();
            EXPECT_EQ(files().filter(".tmp"), QStringList(killed.keys()).filter(".tmp")) << "kept by a later start too";
            takenUpUnderTheNameOffered(saves[0], c);
        }
    }
}

// Two saves of one set cut short, each journal given another name before the next start: the first killed
// once its journal was complete, before its first rename; the second, made over the same old files, before
// its journal was complete. The start keeps both saves' files and offers each journal a name of its own; the
// user gives each journal the name its paragraph offers (a plain rename, which replaces whatever bears that
// name), and the next start takes both up: the complete save finished, the incomplete one changing nothing,
// every box held against the files, nothing lost or left.
TEST_P(SaveJournalOnFileSystem, TwoRenamedJournalsOfOneSetAreOfferedTwoNamesAndFollowingBothBoxesLosesNoSave) {
    reset();
    killedAt("rename S.PCK");
    ASSERT_TRUE(QFile::rename(journal(), path("gunluk-1")));
    killedAt("mark");
    ASSERT_TRUE(QFile::rename(journal(), path("gunluk-2")));
    ASSERT_EQ(state(), "old,old,old");

    const QList<InterruptedSave> saves = nextStart();
    ASSERT_EQ(saves.size(), 2);
    EXPECT_NE(saves[0].nameToGive, saves[1].nameToGive);
    const QString text = interruptedSavesText(saves);
    // Each paragraph as the user reads it: the journal moved aside, and the name to give it.
    static const QRegularExpression offer("(\\S+) kayıt günlüğü ele alınmadı: [^\n]*? klasöründe (\\S+) adıyla kenara "
                                          "alındı\\..*?günlüğe aynı klasörde (\\S+) adını verin",
                                          QRegularExpression::DotMatchesEverythingOption);
    int followed = 0;
    for (QRegularExpressionMatchIterator it = offer.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        ++followed;
        const QString paragraph = match.captured(0);
        EXPECT_TRUE(isSaveJournalName(match.captured(3))) << paragraph.toStdString();
        ASSERT_EQ(::rename(QFile::encodeName(path(match.captured(2))).constData(),
                           QFile::encodeName(path(match.captured(3))).constData()),
                  0);
    }
    EXPECT_EQ(followed, 2) << text.toStdString();

    const QList<InterruptedSave> takenUp = nextStartTakesUpBoth();
    for (const InterruptedSave& save : takenUp) {
        // What each box says a file holds, it holds.
        for (const QString& file : save.written) EXPECT_EQ(readBytes(path(file)), new_[file]) << file.toStdString();
        for (const QString& file : save.keptOld) EXPECT_EQ(readBytes(path(file)), old_[file]) << file.toStdString();
    }
    EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "nothing left";
}

// Two saves of one set cut short and each journal renamed, across two starts: the first start moves the first
// journal aside and offers it a name; the user saves again, that save is cut and its journal renamed too, and
// the next start offers it a name. The two names differ, so that giving each journal the name its box offered,
// in either order, never puts one in the place of the other, and the start after takes both up.
TEST_P(SaveJournalOnFileSystem, JournalsRenamedInTwoStartsAreOfferedTwoNamesFollowedInEitherOrder) {
    static const QRegularExpression offer("(\\S+) adıyla kenara alındı\\..*?günlüğe aynı klasörde (\\S+) adını verin",
                                          QRegularExpression::DotMatchesEverythingOption);
    for (const bool firstFirst : {true, false}) {
        SCOPED_TRACE(firstFirst ? "the first box followed first" : "the second box followed first");
        reset();
        QList<std::pair<QString, QString>> boxes;  // each journal as moved aside, and the name offered
        for (const QString step : {"rename S.PCK", "mark"}) {
            killedAt(step);
            ASSERT_TRUE(QFile::rename(journal(), path("gunluk")));
            const QList<InterruptedSave> saves = nextStart();
            ASSERT_EQ(saves.size(), 1);
            const QRegularExpressionMatch match = offer.match(interruptedSavesText(saves));
            ASSERT_TRUE(match.hasMatch()) << interruptedSavesText(saves).toStdString();
            boxes.append({path(match.captured(1)), path(match.captured(2))});
            ASSERT_TRUE(QFileInfo::exists(boxes.last().first));
            EXPECT_EQ(state(), "old,old,old");
        }
        ASSERT_NE(boxes[0].second, boxes[1].second);
        if (!firstFirst) std::swap(boxes[0], boxes[1]);
        QMap<QString, QByteArray> journals;
        for (const auto& [aside, name] : boxes) {
            journals[name] = readBytes(aside);
            // As the user follows the box: a plain rename, which would replace a journal of that name.
            ASSERT_EQ(::rename(QFile::encodeName(aside).constData(), QFile::encodeName(name).constData()), 0);
        }
        for (auto it = journals.cbegin(); it != journals.cend(); ++it) EXPECT_EQ(readBytes(it.key()), it.value());

        nextStartTakesUpBoth();
        EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "nothing left";
    }
}

// The start's journal step and its clean-up after it, through one scan, open each file of the data folder at
// most once, and only a file that can be a journal: never a formula, set or table file (seen from the system's own
// record of every open in the folder), however many there are; the reports beside the formulas are opened once
// each, as a journal may have been given a report's name; a journal under a changed name among them is found.
TEST_F(SaveJournalTest, TheStartOpensEachFileThatMayBeAJournalOnceAndNoDataFile) {
    reset();
    killedAt("rename F1.PKD");
    ASSERT_TRUE(QFile::rename(journal(), path("gunluk-yedek")));
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(writeBytes(path(QString("K%1.PKD").arg(i)), old_["F1.PKD"]));
        // The report the program writes beside a formula.
        ASSERT_TRUE(writeBytes(path(QString(i % 2 ? "K%1.TXT" : "k%1.txt").arg(i)), "KARMA YEM RAPORU\r\n"));
    }
    ASSERT_TRUE(writeBytes(path("notlar.txt"), "kullanıcının notu"));
    ASSERT_TRUE(writeBytes(path("YOK.TXT"), "a report of a formula no longer there"));
    ASSERT_TRUE(writeBytes(path("bos"), ""));
    QTemporaryDir root;
    ScopedProgramFolders folders;
    folders.dataDir(folder()).userRoot(root.path());

    QList<InterruptedSave> saves;
    const QMap<QString, int> opened = openedDuring(folder(), [&] {
        JournalScan scan;
        saves = takeUpSavesWithoutTelling(folder(), {root.path()}, &scan);
        removeLeftoverWorkFiles({folder(), root.path()}, {}, &scan);
    });

    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Refused) << "the journal under its changed name is found";
    for (auto it = opened.cbegin(); it != opened.cend(); ++it) {
        // The save's own files are looked at for what they hold (the state its box tells).
        if (QStringList{"S.PCK", "F1.PKD", "F2.PKD"}.contains(it.key()) || it.key().contains(".tmp")) continue;
        EXPECT_FALSE(it.key().endsWith(".PKD", Qt::CaseInsensitive)) << "a formula opened: " << it.key().toStdString();
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    }
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(opened.value(QString(i % 2 ? "K%1.TXT" : "k%1.txt").arg(i)), 1) << "a report beside a formula: " << i;
    EXPECT_EQ(opened.value("notlar.txt"), 1);
    EXPECT_EQ(opened.value("YOK.TXT"), 1) << "a text file beside no formula may be a journal";
    EXPECT_EQ(opened.value("gunluk-yedek"), 1);
    EXPECT_EQ(opened.value("bos"), 0) << "smaller than a journal's first line";
}

// Two complete saves of one set cut short before their first rename, the second made over the same old files
// with newer contents: the next start puts the newer save in place and keeps the earlier one's new contents
// beside the files, whatever the order of the journals' names.
TEST_F(SaveJournalTest, OfTwoCompleteSavesOfOneSetTheNewerIsPutInPlace) {
    QMap<QString, QByteArray> newer;
    for (const QString& name : names) newer[name] = tableBytes(QStringLiteral("daha yeni ") + name);
    reset();
    killedAt("rename S.PCK");
    const QString earlier = path("onceki");
    ASSERT_TRUE(QFile::rename(journal(), earlier));
    killedAt("rename S.PCK", &newer);
    // The earlier journal an hour older, under the name that sorts first; the later one under the last.
    const struct timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(earlier).constData(), anHourAgo, 0), 0);
    ASSERT_TRUE(QFile::rename(journal(), path(".S.PCK.zzzzzz.kaydet-gunlugu")));
    ASSERT_TRUE(QFile::rename(earlier, path(".S.PCK.AAAAAA.kaydet-gunlugu")));

    const QList<InterruptedSave> saves = nextStartPutsInPlace(newer);
    // The box tells the two saves apart by their times, and of the earlier only what is true: none of its files took
    // its contents, which wait beside them; the set, all the later save's, is not said to be broken.
    const QString text = interruptedSavesText(saves);
    const QRegularExpression opening("(?:^|\n\n)S\\.PCK setinin (\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d(?:\\.\\d{3})?) tarihli yarıda "
                                     "kesilen kaydı ([^.:]+)");
    QStringList told;
    for (QRegularExpressionMatchIterator it = opening.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        told.append(match.captured(2));
        EXPECT_FALSE(told.size() == 2 && match.captured(1) == opening.match(text).captured(1)) << "two times: " << text.toStdString();
    }
    EXPECT_EQ(told, (QStringList{"yerine konmadı", "tamamlandı"})) << text.toStdString();
    EXPECT_FALSE(text.contains("Set bütün değil")) << text.toStdString();
}

// However many journals a start refuses, the user's own save that it finished is named first.
TEST_F(SaveJournalTest, TheFinishedSaveIsToldBeforeAThousandRefusedJournals) {
    reset();
    killedAt("rename F1.PKD");
    // Named to come first: ".A0000..." sorts before ".S.PCK...".
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(writeBytes(path(QString(".A%1.Ab12Cd.kaydet-gunlugu").arg(i, 4, 10, QLatin1Char('0'))), "merhaba\n"));
    const QList<InterruptedSave> saves = nextStart();
    EXPECT_EQ(state(), "new,new,new");
    ASSERT_EQ(saves.size(), 1001);
    const QString text = interruptedSavesText(saves);
    EXPECT_TRUE(text.startsWith("S.PCK setinin yarıda kesilen kaydı tamamlandı.\n\nYeni içerikleriyle kaydedilenler:\n"
                                "S.PCK\nF1.PKD\nF2.PKD\n\n.A0000.Ab12Cd.kaydet-gunlugu kayıt günlüğü ele alınmadı"))
        << text.left(400).toStdString();
    EXPECT_LE(text.split('\n').size(), 30);
}

// The box says what became of each journal in its own lines: a name cannot add a line, and no more files
// are listed than a screen holds.
TEST_F(SaveJournalTest, TheBoxShowsNamesEscapedAndAtMostAScreenful) {
    InterruptedSave many;
    many.kind = InterruptedSave::Kind::Finished;
    many.complete = true;
    many.setName = "KARMA\nPCK";
    for (int i = 1; i <= 40; ++i) many.written.append(QString("F%1\r\nsahte satır\u202e").arg(i));
    InterruptedSave away;
    away.kind = InterruptedSave::Kind::FolderAway;
    away.setName = "YOK.PCK";
    away.reason = "/yok/klasor";
    const QString text = interruptedSavesText({many, away});
    const QStringList lines = text.split('\n');
    EXPECT_EQ(lines.first(), "KARMA\\nPCK setinin yarıda kesilen kaydı tamamlandı.");
    EXPECT_EQ(lines[2], "Yeni içerikleriyle kaydedilenler:");
    EXPECT_EQ(lines[3], "F1\\r\\nsahte satır\\u202e");
    EXPECT_FALSE(text.contains("\nsahte"));
    EXPECT_LE(lines.size(), 30);
    EXPECT_EQ(lines.last(), "... ve 1 günlük, 18 dosya daha") << "journals and files counted apart";
}

// Another user's journals, however many and in whatever order of names, neither keep the start from the
// user's own journal nor leave the work files it names to the clean-up; they are told in one paragraph
// after it, and left for their user.
TEST_F(SaveJournalTest, AnotherUsersJournalsNeitherStarveTheStartNorExposeTheWorkFiles) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to another user";
    for (const KillCase& c : finishedAndUndone()) {
        SCOPED_TRACE(c.step.toStdString());
        reset();
        killedAt(c.step);
        // Named to come first: ".A00..." sorts before ".S.PCK...".
        for (int i = 0; i < 55; ++i) {
            const QString other = path(QString(".A%1.Ab12Cd.kaydet-gunlugu").arg(i, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(writeBytes(other, QByteArray()));
            ASSERT_EQ(::chown(QFile::encodeName(other).constData(), 65534, 65534), 0);
        }
        const QList<InterruptedSave> saves = nextStart();
        EXPECT_EQ(state(), c.state);
        ASSERT_EQ(saves.size(), 56);
        int own = 0;
        for (const InterruptedSave& save : saves) {
            if (save.kind == InterruptedSave::Kind::LeftAlone) continue;
            ++own;
            EXPECT_EQ(save.kind, c.kind);
        }
        EXPECT_EQ(own, 1);
        const QString text = interruptedSavesText(saves);
        EXPECT_TRUE(text.startsWith("S.PCK setinin yarıda kesilen kaydı")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("55 kayıt günlüğü başka kullanıcılara ait (" + platform::userName(65534) +
                                  "); hiçbir dosya değiştirilmedi. Her kaydı, sahibi programı bu veri klasörüyle "
                                  "açtığında onun programı ele alır."))
            << text.toStdString();
        QStringList left = files();
        EXPECT_EQ(left.filter(".kaydet-gunlugu").size(), 55) << "the others' journals stay";
        EXPECT_EQ(left.filter(".tmp").size(), 0) << left.join(' ').toStdString();
    }
}

// A work file exchanged for a link between the start's check and its rename: the rename is refused, the
// file the link leads to stays as it was, and the box lists the file apart from those saved.
TEST_F(SaveJournalTest, AWorkFileSwappedBeforeItsRenameIsToldAsRefusedNotAsSaved) {
    reset();
    killedAt("rename S.PCK");
    QTemporaryDir elsewhere;
    const QString canary = elsewhere.filePath("canary.PKD");
    ASSERT_TRUE(writeBytes(canary, "canary"));
    const QString work = workFileOf("F1.PKD");
    ASSERT_FALSE(work.isEmpty());
    setInterruptedSaveProbe([&](const QString& step) {
        if (step != "rename F1.PKD") return;
        const QString link = work + ".link";
        ASSERT_EQ(::symlink(QFile::encodeName(canary).constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(::rename(QFile::encodeName(link).constData(), QFile::encodeName(work).constData()), 0);
    });
    platform::ScriptedMessageService messages;
    const platform::ScopedMessageService scope(&messages);
    takeUpSavesAndTell(folder());
    setInterruptedSaveProbe({});
    EXPECT_EQ(readBytes(canary), "canary");
    EXPECT_EQ(state(), "new,old,new");
    ASSERT_EQ(messages.shown.size(), 1);
    const QString text = messages.shown[0].text;
    EXPECT_EQ(text, "S.PCK setinin yarıda kesilen kaydı tamamlandı. Set bütün değil: aşağıda listelenen dosyaların bir "
                    "kısmı bu kaydın yeni içeriklerini tutmuyor.\n\nYeni içerikleriyle kaydedilenler:\nS.PCK\nF2.PKD"
                    "\n\nDenetlendikten sonra yerlerine başka bir dosya konduğu için reddedilenler (yeni içerikleri "
                    "kaydedilmedi):\nF1.PKD");
    EXPECT_EQ(messages.shown[0].kind & platform::mb::IconExclamation, platform::mb::IconExclamation);
}

// A journal no start can take up is moved aside with the box saying where, that every start looks at it again
// (promising no word of a set it tells nothing of), that what it names cannot be known (while it is there no
// leftover goes) and what its deletion lets the next start do;
// however often one name comes back, no more than a few are kept beside it, the oldest going.
TEST_P(SaveJournalOnFileSystem, RefusedJournalsAreMovedAsideToAFewNamesTheOldestGoing) {
    reset();
    const QString planted = path(".S.PCK.Ab12Cd.kaydet-gunlugu");
    for (int start = 1; start <= 8; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(writeBytes(planted, QByteArray("merhaba ") + QByteArray::number(start)));
        const QList<InterruptedSave> saves = takeUpSavesWithoutTelling(folder());
        ASSERT_EQ(saves.size(), 1);
        ASSERT_EQ(saves[0].kind, InterruptedSave::Kind::Refused);
        EXPECT_FALSE(QFileInfo::exists(planted));
        EXPECT_EQ(readBytes(saves[0].movedTo), QByteArray("merhaba ") + QByteArray::number(start));
        QStringList aside = files().filter(".reddedildi");
        EXPECT_EQ(aside.size(), std::min(start, kMostMovedAside));
        // The oldest gone: the kept ones are the last starts'.
        QStringList kept;
        for (const QString& name : aside) kept.append(QString::fromLatin1(readBytes(path(name))));
        kept.sort();
        QStringList expected;
        for (int n = std::max(1, start - kMostMovedAside + 1); n <= start; ++n) expected.append(QString("merhaba %1").arg(n));
        expected.sort();
        EXPECT_EQ(kept, expected);
        EXPECT_EQ(interruptedSavesText(saves),
                  ".S.PCK.Ab12Cd.kaydet-gunlugu kayıt günlüğü ele alınmadı: içeriği bozuk. Hiçbir dosya değiştirilmedi; "
                  "günlük " + folder() + " klasöründe " + QFileInfo(saves[0].movedTo).fileName() +
                      " adıyla kenara alındı. Günlüğün içeriği okunamadığından S.PCK setinin bütün olup olmadığı "
                      "bilinmiyor.\n\nProgramın her açılışı bu günlüğe yeniden bakar: onu bütün okuyup "
                      "güvenebildiğinde kaydı ele alır.\n\nAdlandırdığı dosyalar bilinemediğinden, o "
                      "durdukça programın açılışları kesilen kayıtlardan kalmış olabilecek hiçbir dosyayı silmez ya "
                      "da çöp kutusuna taşımaz. Silmeden önce günlüğün adlandırdığı dosyalara bakın: günlük "
                      "silindikten sonra programın açılışı, hiçbir günlüğün adlandırmadığı çalışma dosyalarını çöp "
                      "kutusuna taşır.");
    }
}

// The journal goes once the box is closed: a start cut short while it is up tells it again.
TEST_F(SaveJournalTest, TheJournalStaysUntilTheBoxIsClosed) {
    reset();
    killedAt("rename F1.PKD");
    const QString found = journal();
    ASSERT_FALSE(found.isEmpty());
    struct Watching : platform::ScriptedMessageService {
        QString journal;
        bool stayed = false;
        int show(const platform::MessageBoxRequest& request) override {
            stayed = QFile::exists(journal);
            return ScriptedMessageService::show(request);
        }
    } messages;
    messages.journal = found;
    const platform::ScopedMessageService scope(&messages);
    takeUpSavesAndTell(folder());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.stayed);
    EXPECT_FALSE(QFile::exists(found));
    EXPECT_EQ(state(), "new,new,new");
}

// A journal is read as its save wrote it whatever an editor did to it: a UTF-8 byte-order mark, "\r\n" endings, the
// final line break lost (a complete journal stays complete; a last line cut to another count does not make one; in
// an incomplete one the line without its break is one a crash cut short), each alone or all at once; journals of the first version read as before, and one of a newer version is no
// journal this program reads, but its version is told.
TEST_F(SaveJournalTest, AJournalIsReadAsWrittenWhateverAnEditorDidToIt) {
    using savejournal::parseJournal;
    const QByteArray bom = "\xEF\xBB\xBF";
    const auto crlf = [](const QByteArray& b) { return QByteArray(b).replace("\n", "\r\n"); };
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> change;
    } edits[] = {
        {"as written", [](const QByteArray& b) { return b; }},
        {"a byte-order mark", [&](const QByteArray& b) { return bom + b; }},
        {"\\r\\n endings", crlf},
        {"the final line break lost", [](const QByteArray& b) { return b.chopped(1); }},
        {"all three", [&](const QByteArray& b) { return bom + crlf(b).chopped(2); }},
        {"the header of the versions that wrote 2 over the lines of 1",
         [](const QByteArray& b) { return QByteArray(b).replace("FEEDSUITE-KAYDET 1\n", "FEEDSUITE-KAYDET 2\n"); }},
    };
    for (const KillCase& c : finishedAndUndone()) {
        reset();
        killedAt(c.step);
        const QByteArray written = readBytes(journal());
        ASSERT_TRUE(written.startsWith("FEEDSUITE-KAYDET 1\n"));
        const std::optional<savejournal::Journal> plain = parseJournal(written);
        ASSERT_TRUE(plain);
        ASSERT_EQ(plain->files.size(), 3);
        for (const auto& edit : edits) {
            SCOPED_TRACE(edit.name + (" at " + c.step).toStdString());
            const QByteArray bytes = edit.change(written);
            const std::optional<savejournal::Journal> read = parseJournal(bytes);
            ASSERT_TRUE(read);
            const bool complete = c.kind == InterruptedSave::Kind::Finished;
            EXPECT_EQ(read->complete, complete);
            EXPECT_EQ(read->setPath, plain->setPath);
            const bool lineCut = !complete && (edit.name == std::string("the final line break lost") ||
                                               edit.name == std::string("all three"));
            ASSERT_EQ(read->files.size(), plain->files.size() - (lineCut ? 1 : 0));
            for (qsizetype i = 0; i < read->files.size(); ++i) {
                EXPECT_EQ(read->files[i].work, plain->files[i].work);
                EXPECT_EQ(read->files[i].newDigest, plain->files[i].newDigest);
                EXPECT_EQ(read->files[i].workInode, plain->files[i].workInode);
            }
            EXPECT_EQ(savejournal::journalVersionOf(bytes),
                      edit.name == std::string("the header of the versions that wrote 2 over the lines of 1") ? 2 : 1);
            EXPECT_TRUE(savejournal::beginsAsJournal(bytes));
        }
        // A newer program's journal: its version told, nothing of it read.
        const QByteArray newer = QByteArray(written).replace("FEEDSUITE-KAYDET 1\n", "FEEDSUITE-KAYDET 17\n");
        EXPECT_FALSE(parseJournal(newer));
        EXPECT_EQ(savejournal::journalVersionOf(bom + newer), 17);
        EXPECT_FALSE(savejournal::journalVersionOf("FEEDSUITE-KAYDET x\n"));
    }
    // Twelve files: the last line "tamam 12" cut to "tamam 1" by a crash is a line cut short, not the last line.
    QList<savejournal::JournalFile> twelve;
    const QString digest(64, QLatin1Char('a'));
    for (int i = 0; i < 12; ++i) {
        const QString file = path(QString("F%1.PKD").arg(i));
        twelve.append({QString("F%1").arg(i), file, file + ".tmpAbCdE" + QString::number(i % 10), QString(), digest, digest});
    }
    const QByteArray body = savejournal::journalBody(path("S.PCK"), twelve);
    EXPECT_TRUE(parseJournal(body + "tamam 12")->complete);
    EXPECT_FALSE(parseJournal(body + "tamam 1")->complete);
    EXPECT_FALSE(parseJournal(body + "tama")->complete);
    EXPECT_FALSE(parseJournal(body + "\n" + "tamam 12")->complete) << "a line after a blank one";

    // Taken up as the save wrote it: a complete journal that lost its final line break is finished.
    reset();
    killedAt("rename F1.PKD");
    const QString found = journal();
    ASSERT_TRUE(writeBytes(found, bom + crlf(readBytes(found)).chopped(2)));
    const QList<InterruptedSave> saves = nextStart();
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Finished) << interruptedSavesText(saves).toStdString();
    EXPECT_EQ(state(), "new,new,new");
    EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"}));
}

// The rule of removal: a work or kept file is unlinked only where a journal read whole now proves it holds nothing
// anyone needs (the work files of an incomplete journal no file of which holds its new contents, the kept files of
// a save finished whole, a kept file whose old contents stand in its file too); a journal that cannot be read as
// the user's own, or is a newer program's, proves nothing; a file another open holds is never removed.
TEST_F(SaveJournalTest, TheRuleUnlinksOnlyWhatAJournalReadWholeProves) {
    const auto grants = [this](const QString& file) {
        const std::optional<JournalProof> proof = JournalProof::readNow(journal());
        EXPECT_TRUE(proof);
        if (!proof) return false;
        const RemovalPermit permit(*proof);
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        struct stat st {};
        const bool granted = ::fstat(fd, &st) == 0 && permit.grants(file, st, fd);
        ::close(fd);
        return granted;
    };
    // The kept file of a file (its old contents beside it).
    const auto keptOf = [this](const QString& name) {
        for (const QString& file : files())
            if (file.startsWith(name + ".tmp") && readBytes(path(file)) == old_[name]) return path(file);
        return QString();
    };

    // An incomplete journal: nothing renamed, every work and kept file may go; once a file holds its new contents,
    // no work file.
    reset();
    killedAt("mark");
    for (const QString& name : names) {
        EXPECT_TRUE(grants(workFileOf(name))) << name.toStdString();
        EXPECT_TRUE(grants(keptOf(name))) << name.toStdString();
    }
    ASSERT_TRUE(writeBytes(path("F2.PKD"), new_["F2.PKD"]));
    EXPECT_FALSE(grants(workFileOf("S.PCK")));
    EXPECT_FALSE(grants(keptOf("F2.PKD"))) << "F2 holds other than its old contents";

    // A complete journal, the set file renamed: no work file; the set file's kept file (its only old contents) not
    // while the save is not finished whole, the formulas' (their contents in place) yes.
    reset();
    killedAt("rename F1.PKD");
    const QString setKept = keptOf("S.PCK"), f1Kept = keptOf("F1.PKD");
    EXPECT_FALSE(grants(workFileOf("F1.PKD")));
    EXPECT_FALSE(grants(setKept));
    EXPECT_TRUE(grants(f1Kept));
    for (const QString& name : {QStringLiteral("F1.PKD"), QStringLiteral("F2.PKD")})
        ASSERT_EQ(::rename(QFile::encodeName(workFileOf(name)).constData(), QFile::encodeName(path(name)).constData()), 0);
    EXPECT_TRUE(grants(setKept)) << "the save finished whole";

    // A file another open holds is never removed, granted or not.
    {
        const std::optional<JournalProof> proof = JournalProof::readNow(journal());
        ASSERT_TRUE(proof);
        const int held = ::open(QFile::encodeName(setKept).constData(), O_RDONLY);
        ASSERT_EQ(::flock(held, LOCK_SH), 0);
        const int folderFd = ::open(QFile::encodeName(folder()).constData(), O_RDONLY | O_DIRECTORY);
        EXPECT_FALSE(RemovalPermit(*proof).remove(folderFd, setKept));
        EXPECT_TRUE(QFileInfo::exists(setKept));
        ::close(held);
        EXPECT_TRUE(RemovalPermit(*proof).remove(folderFd, setKept));
        EXPECT_FALSE(QFileInfo::exists(setKept));
        ::close(folderFd);
    }

    // No proof from a journal that cannot be read as the user's own, nor from a newer program's.
    reset();
    killedAt("mark");
    const QString found = journal();
    {
        setJournalReadFault([](const struct stat&) { return EIO; });
        EXPECT_FALSE(JournalProof::readNow(found)) << "a failing disk";
        setJournalReadFault({});
    }
    const QByteArray bytes = readBytes(found);
    ASSERT_TRUE(writeBytes(found, QByteArray(bytes).replace("FEEDSUITE-KAYDET 1\n", "FEEDSUITE-KAYDET 3\n")));
    EXPECT_FALSE(JournalProof::readNow(found)) << "a newer program's";
    ASSERT_TRUE(writeBytes(found, QByteArray(bytes).replace("\nfile ", "\nfiIe ")));
    EXPECT_FALSE(JournalProof::readNow(found)) << "damaged";
    ASSERT_TRUE(writeBytes(found, bytes));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(found).constData(), 65534, 65534), 0);
        EXPECT_FALSE(JournalProof::readNow(found)) << "another user's";
    }
}

// A work file, which its journal knows by its name alone, moves (its new contents set aside at a take-up) only on
// the journal read whole that names it as the work file of one of its files, with the identity it records, and only
// to a name no file has: a leftover the journal does not name, or another file looked at, stays.
TEST_F(SaveJournalTest, AWorkFileMovesOnlyOnAJournalReadWholeThatNamesIt) {
    killedAt("rename F1.PKD");
    const std::optional<JournalProof> proof = JournalProof::readNow(journal());
    ASSERT_TRUE(proof);
    const OpenedFolder opened(folder());
    const auto looked = [](const QString& file) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
        return st;
    };
    const QString work = workFileOf("F2.PKD"), leftover = path("F2.PKD.tmpZz99Yy");
    ASSERT_FALSE(work.isEmpty());
    ASSERT_TRUE(writeBytes(leftover, new_["F2.PKD"]));
    ASSERT_TRUE(writeBytes(path("F2.PKD.alindi"), "x"));
    const QString aside = QStringLiteral("F2.PKD.kaydin-yeni-icerigi");
    EXPECT_EQ(setWorkFileAside(*proof, opened.fd(), leftover, looked(leftover), aside), EPERM) << "no work file of it";
    EXPECT_EQ(setWorkFileAside(*proof, opened.fd(), work, looked(leftover), aside), ESTALE) << "another file looked at";
    EXPECT_EQ(setWorkFileAside(*proof, opened.fd(), work, looked(work), QStringLiteral("F2.PKD.alindi")), EEXIST);
    EXPECT_EQ(readBytes(path("F2.PKD.alindi")), "x");
    EXPECT_TRUE(QFileInfo::exists(work) && QFileInfo::exists(leftover));
    EXPECT_EQ(setWorkFileAside(*proof, opened.fd(), work, looked(work), aside), 0);
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(readBytes(path(aside)), new_["F2.PKD"]);
    EXPECT_TRUE(QFileInfo::exists(leftover));
}

// A journal renamed to a name of a work file's form is known as a journal by its own first bytes: refused under that
// name and moved aside as any journal under a changed name, its save's work files kept; a work file of that form
// stays where it is.
TEST_F(SaveJournalTest, AJournalUnderAWorkFilesNameIsMovedAsideAsAJournal) {
    killedAt("rename F1.PKD");
    const QString changed = path("S.PCK.tmpGnlk01");
    ASSERT_TRUE(QFile::rename(journal(), changed));
    QMap<QString, QByteArray> killed;
    for (const QString& name : files()) killed[name] = readBytes(path(name));

    // The journals first, as a start takes them up.
    const QList<InterruptedSave> saves = takeUpSavesWithoutTelling(folder());
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Refused);
    EXPECT_EQ(saves[0].movedTo, changed + ".reddedildi");
    for (auto it = killed.cbegin(); it != killed.cend(); ++it) {
        const QString now = path(it.key()) == changed ? changed + ".reddedildi" : path(it.key());
        EXPECT_EQ(readBytes(now), it.value()) << now.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(changed));
}

// A leftover of a save that no journal names goes to the desktop's trash, whence the user can restore it, never
// unlinked, and the box names it; where the trash refuses, it stays and the box says why; while a journal whose
// names cannot be known lies in the folders (a disk that fails its reads, a newer program's), every leftover
// stays and the box names it and the journal.
TEST_F(SaveJournalTest, ALeftoverNoJournalNamesGoesToTheTrashOrStaysWhileAJournalCannotBeRead) {
    const ScopedDesktop scoped;
    const QTemporaryDir& desktop = scoped.desktop;
    const QString leftover = path("F1.PKD.tmpAbCdEf"), other = path("S.PCK.tmpQwErTy");
    const auto plant = [&] {
        ASSERT_TRUE(writeBytes(leftover, new_["F1.PKD"]));
        ASSERT_TRUE(writeBytes(other, new_["S.PCK"]));
    };

    // A journal that cannot be read, and one of a newer program: the leftovers stay, told with the journal.
    const QString unreadable = path(".S.PCK.Ab12Cd.kaydet-gunlugu");
    const QByteArray someJournal = savejournal::journalBody(path("S.PCK"), {}) + "tamam 0\n";
    for (const bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "a newer program's journal" : "a journal that cannot be read");
        reset();
        plant();
        ASSERT_TRUE(writeBytes(unreadable, newer ? QByteArray(someJournal).replace("KAYDET 1\n", "KAYDET 3\n") : someJournal));
        if (!newer) setJournalReadFault([](const struct stat&) { return EIO; });
        LeftoverFiles outcome;
        EXPECT_TRUE(removeLeftoverWorkFiles({folder()}, {}, nullptr, &outcome).isEmpty());
        setJournalReadFault({});
        QStringList kept = outcome.kept;
        kept.sort();
        EXPECT_EQ(kept, (QStringList{leftover, other}));
        EXPECT_EQ(outcome.unknownJournals, QStringList{unreadable});
        EXPECT_EQ(readBytes(leftover), new_["F1.PKD"]);
        // What each holds beside its file, as far as what stands tells it without the journal.
        EXPECT_EQ(takenUpSavesText({}, outcome),
                  "Adlandırdığı dosyalar bilinemeyen kayıt günlükleri durduğu için (" + unreadable +
                      ") kesilen kayıtlardan kalmış olabilecek aşağıdaki dosyalar yerlerinde bırakıldı; günlükler "
                      "durdukça programın açılışları onlara dokunmaz. Adının başındaki dosyayla aynı dosya (ya da aynı "
                      "içerik) olan bir kopya, o dosyanın şu anki içeriğini tutar: kayıt o dosyayı henüz yerine "
                      "koymamıştır ve yanındaki başka içerikli kopya kaydın yeni içeriğini tutar. Seti bunlarla "
                      "bütünledikten sonra günlükleri silebilirsiniz: programın bir sonraki açılışı bu dosyaları çöp "
                      "kutusuna taşır.\n\nYerlerinde bırakılanlar (yanlarında, adlarının başındaki dosyaya göre ne "
                      "tuttukları):\n" +
                      leftover + " (F1.PKD dosyasından başka bir içerik)\n" + other +
                      " (S.PCK dosyasından başka bir içerik)");
    }

    // Every journal read: to the trash, with its bytes and where it was.
    reset();
    plant();
    LeftoverFiles outcome;
    QStringList taken = removeLeftoverWorkFiles({folder()}, {}, nullptr, &outcome);
    taken.sort();
    EXPECT_EQ(taken, (QStringList{leftover, other}));
    EXPECT_EQ(outcome.trashed.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(readBytes(desktop.filePath("data/Trash/files/F1.PKD.tmpAbCdEf")), new_["F1.PKD"]);
    EXPECT_TRUE(readBytes(desktop.filePath("data/Trash/info/F1.PKD.tmpAbCdEf.trashinfo")).contains(leftover.toUtf8()));
    EXPECT_EQ(takenUpSavesText({}, outcome),
              "Yarıda kesilen kayıtların ya da yazmaların geride bıraktığı şu çalışma dosyaları masaüstünün çöp kutusuna "
              "taşındı (gerekirse oradan geri alabilirsiniz; geri aldığınız bir dosyayı korumak için ona başka bir ad verin, "
              "bu adla kalırsa programın bir sonraki açılışı onu yeniden çöp kutusuna taşır):\n" +
                  outcome.trashed.join('\n'));

    // A trash that cannot be made: they stay, and the box says why.
    reset();
    plant();
    ASSERT_TRUE(writeBytes(desktop.filePath("file"), "no folder"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(desktop.filePath("file")));
    outcome = {};
    EXPECT_TRUE(removeLeftoverWorkFiles({folder()}, {}, nullptr, &outcome).isEmpty());
    EXPECT_EQ(readBytes(leftover), new_["F1.PKD"]);
    ASSERT_EQ(outcome.notTrashed.keys(), (QStringList{leftover, other}));
    const QString text = takenUpSavesText({}, outcome);
    EXPECT_EQ(text, "Yarıda kesilen kayıtların ya da yazmaların geride bıraktığı şu çalışma dosyaları çöp kutusuna "
                    "taşınamadığı için yerlerinde bırakıldı (yanlarında sistemin verdiği neden):\n" + leftover + " (" +
                        outcome.notTrashed.value(leftover) + ")\n" + other + " (" + outcome.notTrashed.value(other) + ")");
    EXPECT_FALSE(outcome.notTrashed.value(other).isEmpty());
}

// The trash, whatever it is: a move ends after a bounded number of steps; where the trash cannot take the file whole
// (its record written and flushed before the file moves) the file stays where it is, no record or file is left in
// the trash, and the box says so with the system's reason; another user's file never goes into this user's trash
// and the box names it; a file taken back from the trash goes there again only with the box saying how to keep
// it; a kept file that is a second name of its file is told as such; the record's path is %-escaped.
TEST_F(SaveJournalTest, TheTrashTakesAFileWholeOrLeavesItInBoundedStepsAndNeverTakesAnotherUsersFile) {
    const ScopedDesktop scoped;
    const QTemporaryDir& desktop = scoped.desktop;
    const QDir trash(desktop.filePath("data/Trash"));
    const QString leftover = path("F1.PKD.tmpAbCdEf");
    // Every file in the trash has its record and every record its file (but `stray`, a file put there by hand).
    const auto trashWhole = [&](const QString& stray = {}) {
        QStringList files = QDir(trash.filePath("files")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeAll(stray);
        QStringList records = QDir(trash.filePath("info")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (QString& record : records) record.chop(QStringLiteral(".trashinfo").size());
        EXPECT_EQ(files, records);
        return files;
    };
    const QString notTrashedHeading = "Yarıda kesilen kayıtların ya da yazmaların geride bıraktığı şu çalışma dosyaları "
                                      "çöp kutusuna taşınamadığı için yerlerinde bırakıldı (yanlarında sistemin verdiği "
                                      "neden):\n";

    // A trash that refuses at each of its steps: the file stays, nothing is left in the trash, the box says why.
    const struct {
        const char* name;
        QByteArray step;
        int error;
    } refusals[] = {
        {"the trash's folders on a read-only disk", "folders", EROFS},
        {"info/ read-only", "record", EROFS},
        {"no room for the record", "record", ENOSPC},
        {"the quota reached (no inodes left to the user)", "record", EDQUOT},
        {"info/ not writable", "record", EACCES},
        {"every name in info/ taken", "record", EEXIST},
        {"the disk full while the record is written", "write", ENOSPC},
        {"the move refused", "move", EXDEV},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        reset();
        ASSERT_TRUE(writeBytes(leftover, new_["F1.PKD"]));
        int asked = 0;
        platform::setTrashFault([&](const QByteArray& step) {
            if (step != r.step) return 0;
            ++asked;
            return r.error;
        });
        LeftoverFiles outcome;
        removeLeftoverWorkFiles({folder()}, {}, nullptr, &outcome);
        platform::setTrashFault({});
        EXPECT_LE(asked, platform::kTrashNameAttempts) << "bounded";
        EXPECT_EQ(readBytes(leftover), new_["F1.PKD"]) << "the file stays";
        EXPECT_TRUE(outcome.trashed.isEmpty());
        EXPECT_EQ(outcome.notTrashed.value(leftover), platform::systemErrorText(r.error));
        EXPECT_TRUE(trashWhole().isEmpty());
        EXPECT_EQ(takenUpSavesText({}, outcome),
                  notTrashedHeading + leftover + " (" + platform::systemErrorText(r.error) + ")");
    }
    // As a disk or a folder refuses on its own: info/ a file, not a folder.
    reset();
    ASSERT_TRUE(writeBytes(leftover, new_["F1.PKD"]));
    ASSERT_TRUE(QDir(trash.filePath("info")).removeRecursively());
    ASSERT_TRUE(writeBytes(trash.filePath("info"), "no folder"));
    LeftoverFiles refused;
    removeLeftoverWorkFiles({folder()}, {}, nullptr, &refused);
    EXPECT_EQ(refused.notTrashed.value(leftover), platform::systemErrorText(ENOTDIR));
    EXPECT_EQ(readBytes(leftover), new_["F1.PKD"]);
    ASSERT_TRUE(QFile::remove(trash.filePath("info")));

    // Another user's file stays, named.
    reset();
    ASSERT_TRUE(writeBytes(leftover, new_["F1.PKD"]));
    platform::setOtherUsersFiles([](const struct stat&) { return true; });
    LeftoverFiles others;
    removeLeftoverWorkFiles({folder()}, {}, nullptr, &others);
    platform::setOtherUsersFiles({});
    EXPECT_EQ(others.others, QStringList{leftover});
    EXPECT_EQ(readBytes(leftover), new_["F1.PKD"]);
    EXPECT_TRUE(trashWhole().isEmpty());
    EXPECT_EQ(takenUpSavesText({}, others),
              "Yarıda kesilen kayıtların ya da yazmaların geride bıraktığı şu çalışma dosyaları başka bir kullanıcıya ait "
              "olduğu için yerlerinde bırakıldı; bu kullanıcının çöp kutusuna taşınmadı (sahibinin programı açıldığında "
              "onları kendi çöp kutusuna taşır):\n" + leftover);

    // Into the trash with its record, in a folder whose name the record escapes; a name taken in files/ without its
    // record passed over.
    reset();
    const QString odd = path("veri klasörü");
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString inOdd = odd + "/F2.PKD.tmpQwErTy";
    ASSERT_TRUE(writeBytes(inOdd, new_["F2.PKD"]));
    ASSERT_TRUE(QDir().mkpath(trash.filePath("files")));
    ASSERT_TRUE(writeBytes(trash.filePath("files/F2.PKD.tmpQwErTy"), "put there by hand"));
    LeftoverFiles moved;
    removeLeftoverWorkFiles({odd}, {}, nullptr, &moved);
    EXPECT_EQ(moved.trashed, QStringList{inOdd});
    EXPECT_FALSE(QFileInfo::exists(inOdd));
    EXPECT_EQ(readBytes(trash.filePath("files/F2.PKD.tmpQwErTy.2")), new_["F2.PKD"]);
    EXPECT_EQ(readBytes(trash.filePath("files/F2.PKD.tmpQwErTy")), "put there by hand");
    EXPECT_EQ(trashWhole("F2.PKD.tmpQwErTy"), QStringList{"F2.PKD.tmpQwErTy.2"});
    const QByteArray record = readBytes(trash.filePath("info/F2.PKD.tmpQwErTy.2.trashinfo"));
    static const QRegularExpression recordForm("^\\[Trash Info\\]\nPath=(\\S+)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$");
    const QRegularExpressionMatch fields = recordForm.match(QString::fromLatin1(record));
    ASSERT_TRUE(fields.hasMatch()) << record.toStdString();
    EXPECT_EQ(fields.captured(1).toLatin1(), platform::trashPathEscaped(QFile::encodeName(QDir(odd).canonicalPath() + "/F2.PKD.tmpQwErTy")));
    EXPECT_TRUE(fields.captured(1).contains("veri%20klas%C3%B6r%C3%BC/F2.PKD.tmpQwErTy")) << record.toStdString();
    EXPECT_EQ(QByteArray::fromPercentEncoding(fields.captured(1).toLatin1()),
              QFile::encodeName(QDir(odd).canonicalPath() + "/F2.PKD.tmpQwErTy"));

    // Taken back from the trash to its place (as a desktop restores it): moved again, and the box says how to keep it.
    ASSERT_TRUE(QFile::rename(trash.filePath("files/F2.PKD.tmpQwErTy.2"), inOdd));
    ASSERT_TRUE(QFile::remove(trash.filePath("info/F2.PKD.tmpQwErTy.2.trashinfo")));
    LeftoverFiles again;
    removeLeftoverWorkFiles({odd}, {}, nullptr, &again);
    EXPECT_EQ(again.trashed, QStringList{inOdd});
    EXPECT_TRUE(takenUpSavesText({}, again).contains("geri aldığınız bir dosyayı korumak için ona başka bir ad verin, bu "
                                                      "adla kalırsa programın bir sonraki açılışı onu yeniden çöp "
                                                      "kutusuna taşır"))
        << takenUpSavesText({}, again).toStdString();

    // A kept file that is a second name of its formula file: told as such, not as a work file.
    reset();
    ASSERT_TRUE(hardLink(path("F1.PKD"), leftover));
    LeftoverFiles second;
    removeLeftoverWorkFiles({folder()}, {}, nullptr, &second);
    EXPECT_EQ(second.trashed, QStringList{leftover});
    EXPECT_EQ(readBytes(path("F1.PKD")), old_["F1.PKD"]);
    EXPECT_EQ(takenUpSavesText({}, second),
              "Yarıda kesilen kayıtların geride bıraktığı şu adlar, yanlarındaki dosyaların ikinci adlarıydı (aynı dosya; "
              "içerikleri yerinde duruyor) ve masaüstünün çöp kutusuna taşındı:\n" + leftover + " (F1.PKD dosyasının)");
}

// Where every rename of a complete save is refused before the first, the box says the set is whole and all old,
// that the work files named (each with the system's reason) are the only copy of the save and what to do, and
// keeps the journal.
TEST_F(SaveJournalTest, ASaveWhoseRenamesAreAllRefusedIsToldWholeAndOldWithTheCause) {
    reset();
    killedAt("rename S.PCK");
    setAppendLockOpenFault(EPERM);
    const QList<InterruptedSave> saves = nextStart();
    setAppendLockOpenFault(0);
    EXPECT_EQ(state(), "old,old,old");
    ASSERT_EQ(saves.size(), 1);
    const QString text = interruptedSavesText(saves);
    EXPECT_TRUE(text.startsWith("S.PCK setinin yarıda kesilen kaydı tamamlanamadı; kayıt günlüğü korunuyor ve programın bir "
                                "sonraki açılışı kaydı yeniden ele alır. Set bütün: dosyalarının hepsi kayıttan önceki "
                                "içeriklerini tutuyor. Aşağıdaki çalışma dosyalarını silmeyin ve taşımayın: sistemin "
                                "verdiği nedeni giderdikten sonra (örneğin diskte yer açtıktan sonra) programı yeniden "
                                "açın, kayıt tamamlanır."))
        << text.toStdString();
    EXPECT_FALSE(text.contains("bütün değil")) << text.toStdString();
    for (const QString& name : names) {
        const QString work = workFileOf(name);
        ASSERT_FALSE(work.isEmpty());
        EXPECT_TRUE(text.contains("\n" + work + " (" + saves[0].causes.value(work) + ")")) << text.toStdString();
        EXPECT_TRUE(saves[0].causes.value(work).contains(platform::systemErrorText(EPERM))) << saves[0].causes.value(work).toStdString();
    }
    EXPECT_FALSE(journal().isEmpty());
}

// A save waiting for its set file, told by the start, is not told again by the opening of a set in the same start;
// the next start tells it again. The box's text can be selected and copied (the name it offers is to be typed).
TEST_F(SaveJournalTest, ASaveIsToldOncePerStartAndItsBoxCanBeCopied) {
    QTemporaryDir elsewhere;
    reset();
    killedAt("rename F1.PKD");
    ASSERT_TRUE(QFile::rename(path("S.PCK"), elsewhere.filePath("S.PCK")));
    platform::ScriptedMessageService messages;
    const platform::ScopedMessageService scope(&messages);
    beginStartTelling();
    takeUpSavesAndTell(folder());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].selectableText);
    takeUpSavesAndTell(folder());
    EXPECT_EQ(messages.shown.size(), 1) << "the same start tells it once";
    beginStartTelling();
    takeUpSavesAndTell(folder());
    EXPECT_EQ(messages.shown.size(), 2) << "the next start tells it again";

    // The real box: Ctrl+C as it opens, with no click first, copies the journal's name it offers; the whole text
    // can still be selected and copied.
    ASSERT_TRUE(QFile::rename(journal(), path("gunluk")));
    platform::QtMessageService real;
    const platform::ScopedMessageService shown(&real);
    QString copied, text, whole;
    Qt::TextInteractionFlags flags;
    QGuiApplication::clipboard()->clear();
    testsupport::ModalSteps steps({[&](QWidget* box) {
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        flags = label->textInteractionFlags();
        text = label->text();
        QWidget* keys = box->focusWidget();
        ASSERT_TRUE(keys);
        QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
        whole = QGuiApplication::clipboard()->text();
        static_cast<QDialog*>(box)->accept();
    }});
    beginStartTelling();
    takeUpSavesAndTell(folder());
    EXPECT_EQ(steps.left(), 0);
    EXPECT_EQ(flags, Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    static const QRegularExpression offer("günlüğe aynı klasörde (\\S+) adını verin");
    EXPECT_TRUE(isSaveJournalName(copied)) << copied.toStdString();
    EXPECT_EQ(copied, offer.match(text).captured(1)) << text.toStdString();
    EXPECT_EQ(whole, text);
}


// What the version before this one reads of a journal, as its reader did (its header check and its lines, as they
// stood when it wrote "FEEDSUITE-KAYDET 1"): whether the journal is read whole (nullopt: refused, "içeriği bozuk",
// and set aside) and whether it is complete. A fixture of what that version accepts: it must finish what this
// version writes.
std::optional<bool> previousVersionReads(const QByteArray& bytes) {
    const QByteArray header = "FEEDSUITE-KAYDET 1";
    QList<QByteArray> lines = bytes.split('\n');
    const QByteArray cut = lines.takeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    const auto blank = [](const QByteArray& line) {
        return std::all_of(line.cbegin(), line.cend(), [](char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\r'; });
    };
    const auto number = [](const QByteArray& text) {
        bool ok = false;
        text.toULongLong(&ok);
        return ok;
    };
    const QRegularExpression digest("^[0-9a-f]{64}$");
    if (blank(bytes)) return false;
    if (lines.isEmpty()) return header.startsWith(cut) ? std::optional<bool>(false) : std::nullopt;
    if (lines.first() != header) return std::nullopt;
    bool hasSet = false, blankEnd = false, complete = false;
    qsizetype files = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (complete) continue;  // whatever follows the last line is passed over
        if (blank(lines[i])) {
            blankEnd = true;
            continue;
        }
        if (blankEnd) return std::nullopt;
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.first() == "set" && fields.size() == 2 && !hasSet) {
            hasSet = true;
        } else if (fields.first() == "file" && (fields.size() == 7 || fields.size() == 8) && hasSet) {
            if ((fields[5] != "-" && !digest.match(QString::fromLatin1(fields[5])).hasMatch()) ||
                !digest.match(QString::fromLatin1(fields[6])).hasMatch())
                return std::nullopt;
            if (fields.size() == 8) {
                const QList<QByteArray> identity = fields[7].split(':');
                if ((identity.size() != 3 && identity.size() != 5) || !std::all_of(identity.cbegin(), identity.cend(), number))
                    return std::nullopt;
            }
            ++files;
        } else if (fields.first() == "tamam" && fields.size() == 2 && hasSet) {
            bool ok = false;
            if (fields[1].toLongLong(&ok) != files || !ok) return std::nullopt;
            complete = true;
        } else {
            return std::nullopt;
        }
    }
    return complete;
}

// Two versions on one folder. What this version writes at every step of a save, and with a start's notes after
// it, the previous version reads whole (its header check takes it), so it finishes it; what the versions that
// wrote "2" over the same lines wrote, it refused. A journal the previous version set aside for its header
// (".reddedildi") is taken up by this version's next start like one under its own name: finished or undone, nothing
// left. One this version does not trust either stays set aside and is told at every start while its set is not
// whole (which files hold the new contents, which the old), once per start, and no more once the set is whole.
TEST_F(SaveJournalTest, AJournalOfEitherVersionIsFinishedByTheOtherAndASetAsideOneIsTakenUp) {
    for (const QString step : {"mark", "rename S.PCK", "rename F1.PKD", "rename F2.PKD", "done"}) {
        SCOPED_TRACE(step.toStdString());
        reset();
        killedAt(step);
        const QByteArray written = readBytes(journal());
        EXPECT_EQ(previousVersionReads(written), step != "mark") << written.toStdString();
        if (step != "mark") {
            EXPECT_EQ(previousVersionReads(written + "uzakta 0\n"), true) << "with a start's note";
        }
        EXPECT_FALSE(previousVersionReads(QByteArray(written).replace("FEEDSUITE-KAYDET 1\n", "FEEDSUITE-KAYDET 2\n")))
            << "the journals it set aside";
    }

    for (const KillCase& c : finishedAndUndone()) {
        SCOPED_TRACE(c.step.toStdString());
        reset();
        killedAt(c.step);
        // As the versions that wrote "2" left it, set aside by the previous version's start.
        const QString found = journal();
        ASSERT_TRUE(writeBytes(found, readBytes(found).replace("FEEDSUITE-KAYDET 1\n", "FEEDSUITE-KAYDET 2\n")));
        ASSERT_TRUE(QFile::rename(found, found + ".reddedildi"));
        const QList<InterruptedSave> saves = nextStart();
        ASSERT_EQ(saves.size(), 1);
        EXPECT_EQ(saves[0].kind, c.kind) << interruptedSavesText(saves).toStdString();
        EXPECT_EQ(saves[0].setName, "S.PCK");
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(files(), (QStringList{"F1.PKD", "F2.PKD", "S.PCK"})) << "no journal, work or kept file left";
        EXPECT_TRUE(nextStart().isEmpty());
    }

    // Set aside and still not trusted (open to others, with a second name): the set half new.
    reset();
    killedAt("rename F1.PKD");
    ASSERT_TRUE(QFile::setPermissions(journal(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(hardLink(journal(), path("ikinci-ad")));
    platform::ScriptedMessageService messages;
    const platform::ScopedMessageService scope(&messages);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        beginStartTelling();
        takeUpSavesAndTell(folder());
        takeUpSavesAndTell(folder());  // the opening of a set in the same start
        ASSERT_EQ(messages.shown.size(), start) << "one box per start";
        const QString text = messages.shown.last().text;
        EXPECT_EQ(state(), "new,old,old");
        EXPECT_TRUE(text.contains("S.PCK seti bütün değil: kaydın bir kısmı yazıldı.")) << text.toStdString();
        EXPECT_TRUE(text.contains("\n\nBu kaydın yeni içeriklerini tutanlar:\nS.PCK\n\nKayıttan önceki içeriklerini "
                                  "tutanlar:\nF1.PKD\nF2.PKD\n\nYeni içerikleri yanlarındaki şu çalışma dosyalarında "
                                  "duruyor:\n" + workFileOf("F1.PKD") + "\n" + workFileOf("F2.PKD")))
            << text.toStdString();
        if (start > 1) {
            EXPECT_TRUE(text.contains("adıyla kenara alınmıştı ve orada duruyor. S.PCK seti bütün değil: kaydın bir kısmı "
                                      "yazıldı.\n\nProgramın her açılışı bu günlüğe yeniden bakar: onu bütün okuyup "
                                      "güvenebildiğinde kaydı ele alır; güvenemedikçe, dosyalarının bir kısmı bu kaydın "
                                      "yeni, bir kısmı kayıttan önceki içeriklerini tuttuğu sürece bunu söyler.\n\n" +
                                      kWholeSaveEnds))
                << text.toStdString();
        }
    }
    // Made whole by hand as the box says (the work files in place): told no more, the journal kept.
    for (const QString& name : {QString("F1.PKD"), QString("F2.PKD")})
        ASSERT_EQ(::rename(QFile::encodeName(workFileOf(name)).constData(), QFile::encodeName(path(name)).constData()), 0);
    EXPECT_EQ(state(), "new,new,new");
    beginStartTelling();
    takeUpSavesAndTell(folder());
    EXPECT_EQ(messages.shown.size(), 3) << messages.shown.last().text.toStdString();
    EXPECT_EQ(files().filter(".reddedildi").size(), 1);
}

// Two complete saves of one set cut short before their first rename, the earlier journal rewritten since by an
// editor's "save as" (a new file, made now) and the later one's file dated two hours back: the journals' own record
// decides. The later save is put in place, the earlier's new contents set beside the files, and the box names each
// by the time its journal records, not by its file's.
TEST_F(SaveJournalTest, OfTwoSavesOfOneSetTheLaterRecordedWinsWhateverTheFilesTimesSay) {
    QMap<QString, QByteArray> later;
    for (const QString& name : names) later[name] = tableBytes(QStringLiteral("daha yeni ") + name);
    reset();
    killedAt("rename S.PCK");
    const QString earlier = path(".S.PCK.AAAAAA.kaydet-gunlugu"), laterJournal = path(".S.PCK.zzzzzz.kaydet-gunlugu");
    ASSERT_TRUE(QFile::rename(journal(), path("onceki")));
    killedAt("rename S.PCK", &later);
    ASSERT_TRUE(QFile::rename(journal(), laterJournal));
    ASSERT_TRUE(QFile::rename(path("onceki"), earlier));
    // What each save recorded: the earlier one an hour before the later.
    const QDateTime laterAt = QDateTime::currentDateTime().addSecs(-600), earlierAt = laterAt.addSecs(-3600);
    static const QRegularExpression recorded("\nzaman [0-9]+\\.[0-9]{9}\n");
    for (const auto& [file, at] : {std::pair{earlier, earlierAt}, std::pair{laterJournal, laterAt}}) {
        QByteArray bytes = readBytes(file);
        ASSERT_TRUE(recorded.match(QString::fromLatin1(bytes)).hasMatch()) << bytes.toStdString();
        bytes = QString::fromLatin1(bytes)
                    .replace(recorded, QString("\nzaman %1.000000000\n").arg(at.toSecsSinceEpoch()))
                    .toLatin1();
        ASSERT_TRUE(writeBytes(file, bytes));
    }
    // The editor's "save as": the earlier journal a new file, made after the later one.
    const QByteArray earlierBytes = readBytes(earlier);
    ASSERT_TRUE(QFile::remove(earlier));
    ASSERT_TRUE(writeBytes(earlier, earlierBytes));
    ASSERT_TRUE(QFile::setPermissions(earlier, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const struct timespec twoHoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(laterJournal).constData(), twoHoursAgo, 0), 0);

    const QList<InterruptedSave> saves = nextStartPutsInPlace(later);
    const QString text = interruptedSavesText(saves);
    const QString format = "dd.MM.yyyy HH:mm:ss";
    EXPECT_TRUE(text.contains("S.PCK setinin " + laterAt.toString(format) + " tarihli yarıda kesilen kaydı tamamlandı."))
        << text.toStdString();
    EXPECT_TRUE(text.contains("S.PCK setinin " + earlierAt.toString(format) + " tarihli yarıda kesilen kaydı yerine konmadı"))
        << text.toStdString();
}

// The time a save records stands after the journal's last line, where every reader passes it over: read back as
// written, with "\r\n" endings, without its final line break; cut short by a crash (fewer digits), it is no time,
// and the journal stays complete.
TEST_F(SaveJournalTest, TheTimeASaveRecordsIsReadAsWrittenAndPassedOverCutShort) {
    reset();
    killedAt("rename F1.PKD");
    const QByteArray written = readBytes(journal());
    const std::optional<savejournal::Journal> read = savejournal::parseJournal(written);
    ASSERT_TRUE(read && read->complete);
    EXPECT_LE(std::abs(read->savedAt / 1000000000LL - qint64(::time(nullptr))), 60) << written.toStdString();
    EXPECT_EQ(savejournal::savedAtNote(1234567890123456789LL), "zaman 1234567890.123456789\n");
    EXPECT_EQ(savejournal::parseJournal(QByteArray(written).replace("\n", "\r\n"))->savedAt, read->savedAt);
    EXPECT_EQ(savejournal::parseJournal(written.chopped(1))->savedAt, read->savedAt);
    for (const int cut : {2, 5, 12}) {
        const std::optional<savejournal::Journal> cutShort = savejournal::parseJournal(written.chopped(cut));
        ASSERT_TRUE(cutShort);
        EXPECT_TRUE(cutShort->complete);
        EXPECT_EQ(cutShort->savedAt, 0) << cut;
    }
}


// The names a start passes over without the work files' patterns: every form of work files holds its kind between
// dots, so no work file is passed over; a formula, a report or a user's file is.
TEST_F(SaveJournalTest, TheLookAtANamesBytesPassesOverNoWorkFile) {
    for (const char* name : {"ORNEK1.PKD.tmpAb12Cd", "KARMA.PCK.tmpAb12Cd", ".Rapor.TXT.a1B2c3", "FEEDKODX.CDX.Qw3Er4",
                             ".ORNEK1.PKD.yeni", "YENI.PKD.yeniAb12Cd", "ESKI.PKD.donusumAb12Cd", ".KULLANICIID.DBF.widen",
                             "PVNREFMAT.DBF.new", "ornek1.pkd.tmpabcdef", ".KULLANICIID.DBF.widenAb12Cd.tmpXy12Zw",
                             "..KULLANICIID.DBF.widenAb12Cd.Qw12Er", "RAPOR.rtf.tmpAb12Cd", ".B.pdf.Ab12Cd"}) {
        EXPECT_TRUE(isLeftoverWorkFile(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(savejournal::mayBeWorkFileName(name)) << name;
    }
    for (const char* name : {"F00001.PKD", "F00001.TXT", "KARMA.PCK", "notlar.txt", "rapor.pdf", ".bashrc", "a.PK.D"})
        EXPECT_FALSE(savejournal::mayBeWorkFileName(name)) << name;
}

// A journal under another name matters only where a file of the forms of work files stands that a start of this user
// may move. A start (and a set's opening) where none stands in the folders it searches opens no report and no other
// file under another name, and with nothing to take up no file of the set either; where one stands and is explained (a
// journal names it, or a save in progress holds it), it opens only the files changed since the oldest of them: none
// where the leftover is newer than every report, each once where it is older (and a journal given a report's name
// among them is found); where one is not, it opens each report once, whatever its time. Another user's leftover, and
// one the trash refuses, are none a start of this user moves: two starts in a row open no report and leave it, told;
// once this user's start may move it, every report is opened before it goes to the trash.
TEST_F(SaveJournalTest, AStartOpensNoReportWhereNoLeftoverCanBeNamed) {
    ASSERT_EQ(::geteuid(), 0u) << "the test runs as root, to give a file to another user";
    const ScopedDesktop scoped;
    QTemporaryDir root, program, setFolder;
    ScopedProgramFolders folders;
    folders.dataDir(folder()).userRoot(root.path()).programDir(program.path());
    ASSERT_TRUE(QDir().mkpath(root.filePath("Temp_Data")));
    reset();
    killedAt("rename F1.PKD");
    // The journal given a report's name, its save's files back as before it, so that it names nothing there.
    const QByteArray journalBytes = readBytes(journal());
    for (const QString& name : files()) QFile::remove(path(name));
    reset();
    ASSERT_TRUE(writeBytes(path("K0.TXT"), journalBytes));
    const struct timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(writeBytes(path(QString("K%1.PKD").arg(i)), old_["F1.PKD"]));
        if (i > 0) {
            ASSERT_TRUE(writeBytes(path(QString("K%1.TXT").arg(i)), "KARMA YEM RAPORU\r\n"));
        }
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(QString("K%1.TXT").arg(i))).constData(), anHourAgo, 0), 0);
    }
    ASSERT_TRUE(writeBytes(setFolder.filePath("BASKA.PCK"), old_["S.PCK"]));

    const auto opened = [this](const std::function<void()>& steps) { return openedDuring(folder(), steps); };
    QList<InterruptedSave> saves;
    LeftoverFiles cleaned;
    const auto start = [&] {
        forgetFilesSearched();
        JournalScan scan;
        scan.searchLeftoversIn(foldersCleanedAtStart());
        saves = takeUpSavesWithoutTelling(programJournalFolder(), programJournalFoldersElsewhere(), &scan);
        cleaned = {};
        removeWorkFilesAtStart({}, {}, &scan, &cleaned);
    };
    const auto opening = [&] {
        forgetFilesSearched();
        JournalScan scan;
        scan.searchLeftoversIn({setFolder.path()});
        saves = takeUpSavesWithoutTelling(programJournalFolder(), programJournalFoldersElsewhere(), &scan);
        removeWorkFilesOf(setFolder.filePath("BASKA.PCK"), &scan);
    };
    // The reports opened, each once at most; no formula opened, nor any file of the set but where a save is taken up
    // (`takesUp`).
    const auto reportsOpened = [this](const QMap<QString, int>& names, bool takesUp = false) {
        int reports = 0;
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            // A leftover is looked at for its hold.
            if (it.key().contains(".tmp")) continue;
            // A save taken up: its own files are looked at for what they hold, its journal read once more under the
            // locks as the proof of what it names.
            if (takesUp && (this->names.contains(it.key()) || isSaveJournalName(it.key()))) continue;
            EXPECT_FALSE(this->names.contains(it.key()) || isSaveJournalName(it.key()))
                << "a file of the set opened with nothing to take up: " << it.key().toStdString();
            EXPECT_FALSE(it.key().endsWith(".PKD")) << "a formula opened: " << it.key().toStdString();
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
            if (it.key().endsWith(".TXT")) ++reports;
        }
        return reports;
    };

    EXPECT_EQ(reportsOpened(opened(start)), 0) << "no leftover";
    EXPECT_TRUE(saves.isEmpty());
    EXPECT_EQ(reportsOpened(opened(opening)), 0) << "no leftover beside the set file";
    // A save cut short, its journal under its own name: its work and kept files, newer than every report, are named.
    killedAt("rename F1.PKD");
    EXPECT_EQ(reportsOpened(opened(start), true), 0) << "leftovers a journal names";
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].kind, InterruptedSave::Kind::Finished);
    // A work file that nothing holds and no journal names, newer than every report.
    ASSERT_TRUE(writeBytes(path("K1.PKD.tmpAb12Cd"), old_["F1.PKD"]));
    EXPECT_EQ(reportsOpened(opened(start)), 50) << "a leftover not explained: every report opened once";
    EXPECT_TRUE(saves.isEmpty());
    // Gone to the trash, or kept where the old journal under a report's name records the number the disk gave it again.
    QFile::remove(path("K1.PKD.tmpAb12Cd"));

    // A leftover no start of this user moves, older than every report.
    const QString unmoved = path("K2.PKD.tmpQw34Er"), trash = scoped.desktop.filePath("data/Trash");
    const auto giveTo = [](const QString& file, uid_t owner) {
        return ::lchown(QFile::encodeName(file).constData(), owner, ::getegid()) == 0;
    };
    const struct {
        const char* name;
        std::function<bool()> make, lift;
        std::function<QString()> told;  // what the start told of it
        QString expected;
    } unmovedRows[] = {
        {"another user's", [&] { return giveTo(unmoved, 65534); }, [&] { return giveTo(unmoved, ::geteuid()); },
         [&] { return cleaned.others.join('\n'); }, unmoved},
        {"the trash refuses it (its folder another user's)",
         [&] { return QDir().mkpath(trash) && giveTo(trash, 65534); }, [&] { return giveTo(trash, ::geteuid()); },
         [&] { return cleaned.notTrashed.value(unmoved); }, platform::systemErrorText(EPERM)},
    };
    const std::optional<savejournal::Journal> underAReportsName = savejournal::parseJournal(journalBytes);
    ASSERT_TRUE(underAReportsName);
    const struct timespec twoHoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    for (const auto& r : unmovedRows) {
        SCOPED_TRACE(r.name);
        // Of a number the journal under a report's name does not record (the disk gives freed numbers again).
        QStringList spares;
        for (int attempt = 0;; ++attempt) {
            ASSERT_LT(attempt, 20);
            ASSERT_TRUE(writeBytes(unmoved, old_["F1.PKD"]));
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(unmoved).constData(), &st), 0);
            const quint64 inode = st.st_ino;
            const bool recorded = std::any_of(underAReportsName->files.cbegin(), underAReportsName->files.cend(),
                                              [inode](const savejournal::JournalFile& f) {
                                                  return f.workInode == inode || f.keptInode == inode;
                                              });
            if (!recorded) break;
            spares.append(unmoved + QString::number(attempt));
            ASSERT_TRUE(QFile::rename(unmoved, spares.last()));
        }
        for (const QString& spare : spares) QFile::remove(spare);
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(unmoved).constData(), twoHoursAgo, 0), 0);
        ASSERT_TRUE(r.make());
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(reportsOpened(opened(start)), 0) << "a leftover no start of this user moves";
            EXPECT_TRUE(saves.isEmpty());
            EXPECT_EQ(readBytes(unmoved), old_["F1.PKD"]) << "it stays";
            EXPECT_EQ(r.told(), r.expected);
            EXPECT_TRUE(cleaned.trashed.isEmpty());
        }
        // This user's start may move it now: the search is whole before it goes to the trash.
        ASSERT_TRUE(r.lift());
        EXPECT_EQ(reportsOpened(opened(start)), 50) << "every report opened once";
        EXPECT_EQ(cleaned.trashed, QStringList{unmoved});
        EXPECT_FALSE(QFileInfo::exists(unmoved));
    }
    {
        // The trash refuses while a start searches and would take the file by its clean-up: the search was not made
        // whole for it, so it stays, told as refused.
        ASSERT_TRUE(writeBytes(unmoved, old_["F1.PKD"]));
        ASSERT_TRUE(giveTo(trash, 65534));
        forgetFilesSearched();
        JournalScan scan;
        scan.searchLeftoversIn(foldersCleanedAtStart());
        const auto takeUp = [&] {
            saves = takeUpSavesWithoutTelling(programJournalFolder(), programJournalFoldersElsewhere(), &scan);
        };
        EXPECT_EQ(reportsOpened(opened(takeUp)), 0);
        ASSERT_TRUE(giveTo(trash, ::geteuid()));
        cleaned = {};
        EXPECT_EQ(reportsOpened(opened([&] { removeWorkFilesAtStart({}, {}, &scan, &cleaned); })), 0);
        EXPECT_EQ(readBytes(unmoved), old_["F1.PKD"]);
        EXPECT_EQ(cleaned.notTrashed.value(unmoved), platform::systemErrorText(EPERM));
        ASSERT_TRUE(QFile::remove(unmoved));
    }
    {
        // A save in progress of another program holds its work file, newer than every report, in Temp_Data.
        QString error;
        const HeldWorkFile held = createWorkFile(root.filePath("Temp_Data/ARA.DBF"), &error);
        ASSERT_TRUE(held) << error.toStdString();
        EXPECT_EQ(reportsOpened(opened(start)), 0) << "a leftover newer than every report";
        EXPECT_TRUE(saves.isEmpty());
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(held->path()).constData(), anHourAgo, 0), 0);
        EXPECT_EQ(reportsOpened(opened(start)), 50) << "a leftover as old as the reports: each opened once";
        EXPECT_TRUE(saves.isEmpty()) << "the journal under a report's name names no file that is there";
    }
    {
        // A work file beside the set file in its own folder, when the set is opened.
        QString error;
        const HeldWorkFile held = createWorkFile(setFolder.filePath("BASKA.PCK"), &error);
        ASSERT_TRUE(held) << error.toStdString();
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(held->path()).constData(), anHourAgo, 0), 0);
        EXPECT_EQ(reportsOpened(opened(opening)), 50);
    }
}

// A save killed once its set file took the new contents and before its formulas did (S.PCK new, F1 and F2 old beside
// their new contents), its journal then left as a start would take it up later: refused as open to others and made the
// user's own again afterwards (every later start then trusts it), waiting for its set file taken away and put back
// afterwards, damaged in a formula's line, or renamed by the user. Meanwhile the user's own save of the whole set, made
// after the journal was told, left the set file as it stood (where the user took it: a copy put back afterwards), F1
// with contents of its own and F2 as it was, and noted so in the journal: its end, or only what every file would hold
// once it ended (a save killed before its end was noted).
// Where the files hold what was noted, or its end was, the next start takes no such journal up, whatever it would
// otherwise do (finish it over that save): it moves it to the trash and tells it as ended, and the clean-up moves the
// files it named to the trash; nothing of the user's save changes. A note of files that do not hold what it records (a
// save that did not end) or one cut short ends nothing: the journal is taken up as before. The notes change nothing of
// what the journal's lines tell, damaged or not.
TEST_F(SaveJournalTest, AJournalALaterSaveOfItsWholeSetNotedIsNeverTakenUpButEndedOnce) {
    const QString set = path("S.PCK"), away = path("elsewhere/S.PCK");
    ASSERT_TRUE(QDir().mkpath(path("elsewhere")));
    const QByteArray users = tableBytes("kullanicinin F1");
    struct Befall {
        const char* name;
        std::function<void()> before;  // before the first start
        std::function<void()> after;   // once noted: what would have the next start take it up
        InterruptedSave::Kind kind;    // what the next start does with it unended
        bool moved = false;            // the set file elsewhere when saved
    };
    const QList<Befall> befalls = {
        {"open to others", [&] {
             ASSERT_TRUE(QFile::setPermissions(journal(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ReadGroup));
             ASSERT_TRUE(hardLink(journal(), path("ikinci-ad")));
         },
         [&] {
             ASSERT_TRUE(QFile::remove(path("ikinci-ad")));
             const QStringList aside = files().filter(".reddedildi");
             ASSERT_EQ(aside.size(), 1);
             ASSERT_TRUE(QFile::setPermissions(path(aside[0]), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
         },
         InterruptedSave::Kind::Finished},
        {"its set file taken away", [&] { ASSERT_TRUE(QFile::rename(set, away)); },
         [&] { ASSERT_TRUE(QFile::copy(away, set)); }, InterruptedSave::Kind::Finished, true},
        {"a formula's line damaged", [&] {
             QByteArray bytes = readBytes(journal());
             const qsizetype line = bytes.indexOf("%2FF2.PKD ");
             ASSERT_GT(line, 0);
             bytes[bytes.indexOf('\n', line) - 20] = '#';
             ASSERT_TRUE(writeBytes(journal(), bytes));
         },
         [] {}, InterruptedSave::Kind::Refused},
        {"renamed by the user", [&] { ASSERT_TRUE(QFile::rename(journal(), path("notlar.txt"))); }, [] {},
         InterruptedSave::Kind::Refused},
    };
    enum class Note { Ended, AheadHeld, AheadNotHeld, EndCutShort, AheadCutShort };
    const struct {
        const char* name;
        Note note;
        bool ends;
    } notes[] = {
        {"its end noted", Note::Ended, true},
        {"what its files hold once it ends, and they hold it", Note::AheadHeld, true},
        {"what its files hold once it ends, and they do not", Note::AheadNotHeld, false},
        {"its end noted, cut short", Note::EndCutShort, false},
        {"what its files hold, cut short", Note::AheadCutShort, false},
    };
    const QString trash = QDir::homePath() + "/.local/share/Trash/files";
    for (const Befall& befall : befalls) {
        SCOPED_TRACE(befall.name);
        for (const auto& n : notes) {
            SCOPED_TRACE(n.name);
            reset();
            QFile::remove(away);
            killedAt("rename F1.PKD");
            befall.before();
            const QList<InterruptedSave> told = nextStart();
            ASSERT_EQ(told.size(), 1);
            ASSERT_TRUE(savejournal::mayBeHalfNew(told[0])) << interruptedSavesText(told).toStdString();
            const QString where = told[0].movedTo.isEmpty() ? told[0].journal : told[0].movedTo;
            const QByteArray lines = readBytes(where);

            // The user's save of the whole set: the set file as it stands, F1 its own, F2 as it was.
            const QString setFile = befall.moved ? away : set;
            ASSERT_TRUE(writeBytes(path("F1.PKD"), users));
            QList<savejournal::WholeSaveFile> whole;
            for (const QString& file : {setFile, path("F1.PKD"), path("F2.PKD")})
                whole.append({savejournal::journalPathOf(file), savejournal::namedFileDigest(file)});
            // A save that did not end: F1 does not hold what it would have written.
            if (n.note == Note::AheadNotHeld || n.note == Note::EndCutShort) whole[1].digest = savejournal::digestOf(new_["F1.PKD"]);
            savejournal::rememberToldAtOpening(setFile, where, told[0].readDevice, told[0].readInode, told[0].readBytes);
            savejournal::noteWholeSave(setFile, whole, false);
            if (n.note == Note::Ended || n.note == Note::EndCutShort) savejournal::noteWholeSave(setFile, whole, true);
            savejournal::forgetToldJournals();
            QByteArray noted = readBytes(where);
            ASSERT_TRUE(noted.startsWith(lines) && noted.size() > lines.size()) << "noted after what it held";
            if (n.note == Note::EndCutShort || n.note == Note::AheadCutShort) {
                noted.chop(n.note == Note::EndCutShort ? 2 : 66);
                ASSERT_TRUE(writeBytes(where, noted));
            }
            // What its lines tell is what they told.
            EXPECT_EQ(savejournal::parseJournal(noted).has_value(), savejournal::parseJournal(lines).has_value());
            if (const auto read = savejournal::readableLinesOf(lines)) {
                const auto again = savejournal::readableLinesOf(noted);
                ASSERT_TRUE(again.has_value());
                EXPECT_EQ(savejournal::journalBody(again->setPath, again->files), savejournal::journalBody(read->setPath, read->files));
                EXPECT_EQ(again->complete, read->complete);
            }
            befall.after();
            const QMap<QString, QByteArray> cut = [&] {
                QMap<QString, QByteArray> found;
                for (const QString& name : files().filter(".tmp")) found[name] = readBytes(path(name));
                return found;
            }();
            const QByteArray f1 = readBytes(path("F1.PKD")), f2 = readBytes(path("F2.PKD")), s = readBytes(set);

            const QList<InterruptedSave> next = nextStart();
            ASSERT_EQ(next.size(), 1);
            if (!n.ends) {
                EXPECT_EQ(next[0].kind, befall.kind);
                continue;
            }
            EXPECT_EQ(next[0].kind, InterruptedSave::Kind::Ended);
            EXPECT_EQ(readBytes(path("F1.PKD")), f1);
            EXPECT_EQ(readBytes(path("F2.PKD")), f2) << "never finished over the user's save";
            EXPECT_EQ(readBytes(set), s);
            EXPECT_FALSE(QFileInfo::exists(where));
            QList<QByteArray> trashed;
            for (const QString& name : QDir(trash).entryList(QDir::Files | QDir::Hidden)) trashed.append(readBytes(trash + "/" + name));
            EXPECT_TRUE(trashed.contains(noted)) << "the journal in the trash";
            for (auto it = cut.cbegin(); it != cut.cend(); ++it)
                EXPECT_TRUE(trashed.contains(it.value()) && !QFileInfo::exists(path(it.key()))) << it.key().toStdString();
            const QString text = interruptedSavesText(next);
            EXPECT_TRUE(text.startsWith(QFileInfo(where).fileName() + " kayıt günlüğü artık ele alınmıyor: S.PCK seti ")) << text.toStdString();
            EXPECT_TRUE(nextStart().isEmpty()) << "told once";
        }
    }
}

}  // namespace

}  // namespace save_journal_test
}  // namespace
