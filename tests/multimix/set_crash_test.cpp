// Crash safety of the multi-mix saves: a second program saving a set file, or writing a formula back, or
// running "Kay&det" on a set with three changed formulas, is killed (SIGKILL) just before each step of its
// save; the files read back after the next start (or the next open of the set) are all old or all new,
// never a mix, no work file or journal is left, and the start tells in one box what it finished or undid.
// A set saved outside the data folder and killed there leaves work files that its next opening removes.
// And a formula written back by a second program while the set has it open.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>
#include <optional>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/common/working_problem.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/set_file.h"
#include "core/tables/save_journal.h"
#include "core/tables/start_cleanup.h"
#include "core/tables/journal_checks.h"
#include "core/tables/work_files.h"
#include "frame/app_startup.h"
#include "multimix/set_opening.h"
#include "multimix/set_saving.h"
#include "platform/file_owner.h"
#include "platform/system_error.h"
#include "tests/common/journal_notes.h"
#include "tests/common/refused_rename.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/core/set/formula_files.h"
#include "tests/multimix/shell_host_fake.h"

namespace {
namespace set_crash_test {

namespace {

using formulafiles::num;
using testsupport::kWholeSaveEnds;

struct ChildRun {
    bool killed = false;
    int exitCode = -1;
    QString out;
};

// What every child of a case is given besides its own arguments (the file system's answers it meets).
QStringList& childFlags() {
    static QStringList flags;
    return flags;
}

ChildRun runChild(const QStringList& args) {
    QProcess p;
    p.start(buildpaths::path(buildpaths::kSetFileChild), args + childFlags());
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

// The records of a set file as "code|amount|file"; empty when it cannot be opened.
QStringList setRecords(const QString& path) {
    platform::DbfTable table;
    if (!table.open(path, platform::DbfShare::Exclusive, platform::DbfAccess::ReadOnly)) return {QStringLiteral("?")};
    QStringList rows;
    table.setDeletedVisible(false);
    for (bool more = table.goTop(); more && !table.eof(); more = table.skip(1))
        rows.append(table.fieldGet(QStringLiteral("KNAME")).toString().trimmed() + '|' +
                    table.fieldGet(QStringLiteral("PAMOUNT")).toString().trimmed() + '|' +
                    table.fieldGet(QStringLiteral("DFPAN")).toString().trimmed());
    return rows;
}

const QStringList kCodes = {"F1", "F2", "F3"};
const QString kDefaultData = buildpaths::path(buildpaths::kDefaultDataDir);
// A set of three formulas before and after the child's "Kay&det": the set's rows and each formula's first price.
const QString kOldSetState = "F1|1|F1.PKD, F2|2|F2.PKD, F3|3|F3.PKD, 10.000, 10.000, 10.000";
const QString kNewSetState = "F1|1.500|F1.PKD, F2|2.500|F2.PKD, F3|3.500|F3.PKD, 55.000, 55.000, 55.000";

class SetCrashTest : public testsupport::TempUserRootTest {
protected:
    // The desktop's trash in the test's folder.
    void SetUp() override {
        TempUserRootTest::SetUp();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("xdg-data")));
        ASSERT_TRUE(QDir().mkpath(QDir::homePath()));
    }
    void TearDown() override {
        qunsetenv("XDG_DATA_HOME");
        TempUserRootTest::TearDown();
    }
    QString path(const QString& name) const { return programState().CDATADIR + "/" + name; }

    // The files of the folders with their bytes, by their paths.
    static QMap<QString, QByteArray> filesIn(const QStringList& folders) {
        QMap<QString, QByteArray> found;
        for (const QString& folder : folders)
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                if (!QFileInfo(folder + "/" + name).isSymLink()) found[folder + "/" + name] = testsupport::readBytes(folder + "/" + name);
        return found;
    }
    // The bytes of every file in the trash.
    QList<QByteArray> trashed() const { return filesIn({dir_.filePath("xdg-data/Trash/files")}).values(); }
    // A box's text without its paragraphs of the leftovers moved to the trash (work files, and second names of a
    // file told as such), each held against the files: each file it names is gone from its place and its bytes (as
    // `before` had them) are in the trash.
    QString withoutTrashed(const QString& text, const QMap<QString, QByteArray>& before) const {
        static const QStringList headings = {
            "Yarıda kesilen kayıtların ya da yazmaların geride bıraktığı şu çalışma dosyaları masaüstünün çöp kutusuna "
            "taşındı (gerekirse oradan geri alabilirsiniz; geri aldığınız bir dosyayı korumak için ona başka bir ad "
            "verin, bu adla kalırsa programın bir sonraki açılışı onu yeniden çöp kutusuna taşır):",
            "Yarıda kesilen kayıtların geride bıraktığı şu adlar, yanlarındaki dosyaların ikinci adlarıydı (aynı dosya; "
            "içerikleri yerinde duruyor) ve masaüstünün çöp kutusuna taşındı:"};
        QString rest = text;
        const QList<QByteArray> inTrash = trashed();
        for (const QString& heading : headings) {
            const qsizetype at = rest.indexOf(heading);
            if (at < 0) continue;
            const QString paragraph = rest.mid(at).section("\n\n", 0, 0);
            for (const QString& line : paragraph.split('\n').mid(1)) {
                const QString file = line.section(" (", 0, 0);
                EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
                EXPECT_TRUE(before.contains(file) && inTrash.contains(before.value(file))) << file.toStdString();
            }
            // The paragraph and the blank line that parts it from the one before (or after it, where it comes first).
            const bool first = at < 2;
            rest.remove(first ? at : at - 2, paragraph.size() + 2);
        }
        while (rest.endsWith('\n')) rest.chop(1);
        return rest;
    }

    // The set file `set` with the rows F1, F2 and F3 and their formula files in the data folder; the bytes
    // of each file by its name.
    QMap<QString, QByteArray> makeSetOfThree(const QString& set) {
        const formulafiles::Formula formula{{{"Arpa", num(10), "", "", num(60), true, 0, num(40)},
                                             {"Soya", num(30), "", num(5), "", true, 0, num(60)}},
                                            {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
                                             {4, "HP", "%", "", num(18, 4), "", {11, 44}, num(33, 4)}},
                                            {}};
        QMap<QString, QByteArray> bytes;
        EXPECT_TRUE(multimix::CREATE_MB_DATAFILE(set));
        {
            platform::DbfTable table;
            EXPECT_TRUE(table.open(set));
            table.goTop();
            for (int i = 0; i < kCodes.size(); ++i) {
                if (i > 0) table.appendBlank();
                table.fieldPut(QStringLiteral("KNAME"), kCodes[i]);
                table.fieldPut(QStringLiteral("PAMOUNT"), QStringLiteral("%1").arg(i + 1));
                table.fieldPut(QStringLiteral("DFPAN"), kCodes[i] + ".PKD");
            }
        }
        bytes[QFileInfo(set).fileName()] = testsupport::readBytes(set);
        for (const QString& code : kCodes) {
            formulafiles::writeFormula(code + ".PKD", formula);
            bytes[code + ".PKD"] = testsupport::readBytes(path(code + ".PKD"));
        }
        return bytes;
    }
    // Each formula's first price.
    static QStringList formulaPrices() {
        QStringList prices;
        for (const QString& code : kCodes) {
            const multimix::SFORMULAREAD f(problemModel(), nullptr, code + ".PKD", code);
            prices.append(f.RESULT == 1 ? f.ACFYMGIR[0].YMPRICE.trimmed() : QStringLiteral("unreadable"));
        }
        return prices;
    }
    // The set's rows and each formula's first price.
    static QString setState(const QString& set) { return (setRecords(set) + formulaPrices()).join(", "); }
    // The data folder holding the files of `files` (by name) alone, as before a save.
    void restoreData(const QMap<QString, QByteArray>& files) {
        QDir data(programState().CDATADIR);
        for (const QString& name : data.entryList(QDir::Files | QDir::Hidden)) QFile::remove(data.filePath(name));
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            ASSERT_TRUE(testsupport::writeBytes(path(it.key()), it.value()));
    }
    // The data folder but the new contents an undone save set aside.
    static QStringList dataLeft() {
        QStringList left;
        for (const QString& name : QDir(programState().CDATADIR).entryList(QDir::Files | QDir::Hidden))
            if (!name.endsWith(".kaydin-yeni-icerigi")) left.append(name);
        return left;
    }
    // The steps of a whole "Kay&det" of the child (given `flags`), as it counts them.
    static QStringList kaydetSteps(const QString& set, const QString& road = "kaydet", const QStringList& flags = {}) {
        const ChildRun full = runChild(QStringList{programState().CDATADIR, road, set, "55"} + flags);
        EXPECT_EQ(full.exitCode, 0) << full.out.toStdString();
        QStringList steps;
        for (const QString& line : full.out.split('\n'))
            if (line.startsWith("STEP ")) steps.append(line.section(' ', 2));
        return steps;
    }

    // The files of a folder with their bytes.
    static QMap<QString, QByteArray> entries(const QString& folder) {
        QMap<QString, QByteArray> found;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            found[name] = testsupport::readBytes(folder + "/" + name);
        return found;
    }
    static void moveTo(const QString& from, const QString& to) {
        ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
            << from.toStdString() << " -> " << to.toStdString();
    }
    // The data folder with the formulas and `stick` with the set file only, as `before` holds them.
    void restoreOnStick(const QString& stick, const QMap<QString, QByteArray>& before) {
        for (const QString& folder : {programState().CDATADIR, stick}) {
            QDir dir(folder);
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) QFile::remove(dir.filePath(name));
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            ASSERT_TRUE(testsupport::writeBytes((it.key() == "S.PCK" ? stick + "/" : path("")) + it.key(), it.value()));
    }
    // The next start: the interrupted saves taken up, the clean-up, and their box (the default data not copied).
    static void nextStart() { startup::takeUpSavesCopyDataAndClean(QString(), programState().CUSERROOT, {startup::kProgramName}); }
    // The files of a save of `set` (the set file, its formulas, their work and kept files) among `files`.
    static QMap<QString, QByteArray> saveFiles(const QMap<QString, QByteArray>& files, const QString& set) {
        QMap<QString, QByteArray> own;
        const QStringList names = QStringList{QFileInfo(set).fileName()} + QStringList{"F1.PKD", "F2.PKD", "F3.PKD"};
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString name = QFileInfo(it.key()).fileName();
            for (const QString& file : names)
                if (name == file || name.startsWith(file + ".tmp")) own.insert(it.key(), it.value());
        }
        return own;
    }
    // The next start (with the default data, or without), and its box held against the set as that start leaves
    // it: a save said finished is all new, one said undone with the set's files as before the save all old, one
    // waiting for its set file has none in its place and its other files as the box says; where the box says
    // what a journal names cannot be known (it is another user's, a newer program's, or it cannot be read), no
    // file of the save changed or went; the files it says are kept, set aside or in the trash are there.
    void nextStartHeld(const QString& set, const QString& defaultData = {}) {
        const qsizetype told = messages_.shown.size();
        const QStringList folders = {programState().CDATADIR, QFileInfo(set).absolutePath()};
        const QMap<QString, QByteArray> before = filesIn(folders);
        startup::takeUpSavesCopyDataAndClean(defaultData, programState().CUSERROOT, {startup::kProgramName});
        if (messages_.shown.size() == told) return;
        ASSERT_EQ(messages_.shown.size(), told + 1) << "one box";
        QString text = withoutTrashed(messages_.shown.last().text, before);
        // The leftovers kept for a journal whose names cannot be known are there, each told as what it holds beside
        // the file its name begins with.
        const qsizetype kept = text.indexOf("Adlandırdığı dosyalar bilinemeyen kayıt günlükleri durduğu için (");
        if (kept >= 0) {
            const QString paragraph = text.mid(kept).section("\n\n", 0, 1);
            EXPECT_TRUE(paragraph.section("\n\n", 1).startsWith("Yerlerinde bırakılanlar (")) << paragraph.toStdString();
            for (const QString& line : paragraph.section("\n\n", 1).split('\n').mid(1)) {
                const QString file = line.section(" (", 0, 0);
                EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
                const QString base = QFileInfo(file).fileName().section(".tmp", 0, 0);
                const QString besideFile = QFileInfo(file).absolutePath() + "/" + base;
                const QByteArray bytes = testsupport::readBytes(file), beside = testsupport::readBytes(besideFile);
                EXPECT_EQ(line.endsWith(" (" + base + " ile aynı dosya)") || line.endsWith(" (" + base + " ile aynı içerik)"),
                          QFileInfo::exists(besideFile) && bytes == beside)
                    << line.toStdString();
            }
            text.remove(kept, paragraph.size());
            while (text.endsWith('\n')) text.chop(1);
        }
        if (text.isEmpty()) return;
        const QString name = QFileInfo(set).fileName();
        const QStringList prices = formulaPrices();
        const QString formulas = prices.join(", ");
        const QString now = setState(set);
        const bool mixed = now != kOldSetState && now != kNewSetState;
        const auto untouched = [&] {
            EXPECT_EQ(saveFiles(filesIn(folders), set), saveFiles(before, set)) << "nothing of the save changed or went: "
                                                                                << text.toStdString();
        };
        if (text.startsWith(name + " setinin yarıda kesilen kaydı tamamlandı.")) {
            // Not whole only beside a file another program changed, whose new contents it names set aside.
            EXPECT_EQ(text.contains("Set bütün değil"), mixed) << text.toStdString();
            if (!mixed) {
                EXPECT_EQ(now, kNewSetState) << text.toStdString();
            }
            for (const QString& aside : listUnder(text, "Bu kaydın onlara yazacağı yeni içerikler, yanlarında şu adlarla "
                                                         "saklandı:"))
                EXPECT_TRUE(QFileInfo::exists(aside)) << aside.toStdString();
        } else if (text.contains(" kayıt günlüğünü bu programdan daha yeni bir sürümü yazmış") ||
                   text.contains(" kayıt günlüğü başka bir kullanıcıya ait")) {
            untouched();
        } else if (text.contains(" kayıt günlüğü ele alınmadı: ")) {
            if (text.contains(name + " seti bütün: dosyalarının hepsi bu kaydın yeni")) EXPECT_EQ(now, kNewSetState);
            else if (text.contains(name + " seti bütün: dosyalarının hepsi kayıttan önceki")) EXPECT_EQ(now, kOldSetState);
            else if (text.contains(name + " seti bütün değil")) EXPECT_TRUE(mixed) << now.toStdString();
            else if (text.contains(name + " setinin bütün olup olmadığı bilinmiyor.")) untouched();
            else ADD_FAILURE() << "a refused box that says nothing of the set's state: " << text.toStdString();
            // What it says stays, and where the new contents wait, is there.
            for (const char* heading : {"Günlüğün adlandırdığı, yerlerinde bırakılan dosyalar (yanlarında ne tuttukları):",
                                           "Günlüğün adlandırdığı, yerlerinde bırakılan öteki dosyalar (yanlarında ne "
                                           "tuttukları):",
                                           "Yeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:"})
                for (const QString& line : listUnder(text, heading))
                    EXPECT_TRUE(QFileInfo::exists(line.section(" (", 0, 0))) << line.toStdString();
        } else if (text.contains("; set dosyası ve formülleri kayıttan önceki halleriyle duruyor.")) {
            EXPECT_EQ(setState(set), kOldSetState) << text.toStdString();
            for (const QString& aside : listUnder(text, "Bu kaydın yeni içerikleri, yanlarında şu adlarla saklandı:"))
                EXPECT_TRUE(QFileInfo::exists(aside)) << aside.toStdString();
        } else if (text.startsWith(name + " setinin yarıda kesilen kaydı geri alındı.")) {
            // Undone beside files changed since: those it says kept their old contents hold them.
            for (const QString& label : listUnder(text, "Eski içeriklerini koruyanlar (bu kayıttaki değişiklikleri "
                                                        "kaydedilmedi):")) {
                const qsizetype at = kCodes.indexOf(label.section(' ', 0, 0));
                if (label == name) EXPECT_EQ(setRecords(set).join(", "), kOldSetState.section(", ", 0, 2)) << text.toStdString();
                else EXPECT_EQ(prices.value(at), "10.000") << label.toStdString() << ": " << text.toStdString();
            }
        } else if (text.startsWith(name + " setinin yarıda kesilen kaydının bir dosyası yerinde yok: " + set + ".")) {
            EXPECT_FALSE(QFileInfo::exists(set));
            if (text.contains("öteki dosyalarının hepsi bu kaydın yeni")) EXPECT_EQ(formulas, "55.000, 55.000, 55.000");
            else if (text.contains("öteki dosyalarının hepsi kayıttan önceki")) EXPECT_EQ(formulas, "10.000, 10.000, 10.000");
            else if (text.contains("öteki dosyalarının bir kısmı")) {
                EXPECT_TRUE(formulas.contains("55.000") && formulas.contains("10.000")) << formulas.toStdString();
            } else ADD_FAILURE() << text.toStdString();
        } else {
            ADD_FAILURE() << "a box that says nothing of the set's state: " << text.toStdString();
        }
    }
    // The lines a box lists under `heading` (none when it has no such list).
    static QStringList listUnder(const QString& text, const QString& heading) {
        const QString start = "\n\n" + heading + "\n";
        const qsizetype at = text.indexOf(start);
        if (at < 0) return {};
        return text.mid(at + start.size()).section("\n\n", 0, 0).split('\n');
    }
    // "old", "new" or "mixed: ..." of the set of three, and what the box said of the save.
    QString outcomeOf(const QString& set) const {
        const QString now = setState(set);
        QString outcome = now == kOldSetState ? "old" : now == kNewSetState ? "new" : "mixed: " + now;
        for (const platform::MessageBoxRequest& box : messages_.shown) {
            if (box.text.startsWith("S.PCK setinin yarıda kesilen kaydı tamamlandı.")) outcome += ", finished";
            else if (box.text.startsWith("S.PCK setinin yarıda kesilen kaydı geri alındı")) outcome += ", undone";
            else if (box.text.startsWith("S.PCK setinin yarıda kesilen kaydı bütün olarak tamamlanamadığı için geri "
                                         "alındı"))
                outcome += ", undone whole";
        }
        return outcome;
    }

    testsupport::RecordedMessages messages_;
};

// The kill tables below run on a file system with RENAME_NOREPLACE, on one that refuses it (as network
// mounts answer) and on one without hard links either, in the programs killed and in the start after them
// alike.
class SetCrashOnFileSystem : public SetCrashTest, public ::testing::WithParamInterface<testsupport::FileSystem> {
protected:
    void SetUp() override {
        SetCrashTest::SetUp();
        refusal_.emplace(GetParam().renameError, GetParam().linkError);
        if (GetParam().renameError != 0) childFlags() = {"--noreplace-refused"};
        if (GetParam().linkError != 0) childFlags().append("--no-hard-links");
    }
    void TearDown() override {
        childFlags().clear();
        refusal_.reset();
        SetCrashTest::TearDown();
    }
    std::optional<testsupport::ScopedNoReplaceRefusal> refusal_;
};

INSTANTIATE_TEST_SUITE_P(FileSystems, SetCrashOnFileSystem, testsupport::noReplaceFileSystems(),
                         ::testing::PrintToStringParamName());

TEST_F(SetCrashTest, AKilledSetSaveLeavesTheOldOrTheNewSetFile) {
    const QString set = path("S.PCK");
    ASSERT_TRUE(multimix::CREATE_MB_DATAFILE(set));
    {
        platform::DbfTable table;
        ASSERT_TRUE(table.open(set));
        table.goTop();
        for (int i = 1; i <= 5; ++i) {
            if (i > 1) table.appendBlank();
            table.fieldPut(QStringLiteral("KNAME"), QStringLiteral("E%1").arg(i));
            table.fieldPut(QStringLiteral("PAMOUNT"), QStringLiteral("%1").arg(i));
            table.fieldPut(QStringLiteral("DFPAN"), QStringLiteral("E%1.PKD").arg(i));
        }
    }
    const QByteArray oldBytes = testsupport::readBytes(set);
    const QStringList oldRows = setRecords(set);
    const QStringList newRows = {"N1|1.500|N1.PKD", "N2|2.500|N2.PKD", "N3|3.500|N3.PKD"};
    ASSERT_EQ(oldRows.size(), 5);

    const ChildRun full = runChild({programState().CDATADIR, "set", set});
    ASSERT_EQ(full.exitCode, 0) << full.out.toStdString();
    ASSERT_EQ(setRecords(set), newRows);

    QStringList outcomes;
    QStringList leftWorkFiles;  // the steps whose kill left a work file of the set file
    for (const QString& step : multimix::setSaveSteps()) {
        SCOPED_TRACE(step.toStdString());
        ASSERT_TRUE(testsupport::writeBytes(set, oldBytes));
        const ChildRun run = runChild({programState().CDATADIR, "set", set, "--kill", step});
        EXPECT_TRUE(run.killed) << run.out.toStdString();
        const QStringList rows = setRecords(set);
        EXPECT_TRUE(rows == oldRows || rows == newRows) << rows.join(", ").toStdString();
        outcomes.append(rows == newRows ? "new" : "old");

        // The next start (no program running) removes the work file the killed save left; the set stays.
        const QDir data(programState().CDATADIR);
        if (!data.entryList({"S.PCK.tmp*"}, QDir::Files | QDir::Hidden).isEmpty()) leftWorkFiles.append(step);
        removeWorkFilesAtStart({startup::kProgramName}, kDefaultData);
        EXPECT_EQ(data.entryList(QDir::Files | QDir::Hidden), QStringList{"S.PCK"});
        EXPECT_EQ(setRecords(set), rows);
    }
    EXPECT_EQ(outcomes, (QStringList{"old", "old", "old", "old", "old", "old", "new"}));
    EXPECT_EQ(leftWorkFiles, (QStringList{"open", "write", "close", "lock", "rename"}));
}

// A set saved in another folder and killed before anything was journalled leaves its work file beside it,
// where no start looks: the next opening of the set removes it, and only the set's own, never one that
// a save in progress holds.
TEST_F(SetCrashTest, WorkFilesOfASetOutsideTheDataFolderGoAtItsNextOpening) {
    QTemporaryDir elsewhere;
    const QString set = elsewhere.filePath("S.PCK");
    ASSERT_TRUE(multimix::CREATE_MB_DATAFILE(set));
    const QByteArray oldBytes = testsupport::readBytes(set);
    const QString another = elsewhere.filePath("BASKA.PCK.tmpAb12Cd");
    ASSERT_TRUE(testsupport::writeBytes(another, "another set's"));
    // A save of this set in progress in this program: its work file is held.
    QString error;
    const HeldWorkFile inProgress = createWorkFile(set, &error);
    ASSERT_TRUE(inProgress) << error.toStdString();
    const QStringList kept = {"BASKA.PCK.tmpAb12Cd", "S.PCK", QFileInfo(inProgress->path()).fileName()};
    const auto entries = [&] { return QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    for (const QString step : {"open", "write", "close", "lock", "rename"}) {
        SCOPED_TRACE(step.toStdString());
        ASSERT_TRUE(testsupport::writeBytes(set, oldBytes));
        const ChildRun run = runChild({programState().CDATADIR, "set", set, "--kill", step});
        EXPECT_TRUE(run.killed) << run.out.toStdString();
        EXPECT_EQ(entries().filter("S.PCK.tmp").size(), 2) << entries().join(' ').toStdString();
        multimixtest::ShellHost host;
        multimix::DOOPENFILE(host, set);
        multimix::closeOpenSetFile(host.openSet());
        QStringList expected = kept;
        expected.sort();
        EXPECT_EQ(entries(), expected);
    }
}

TEST_P(SetCrashOnFileSystem, AKilledKaydetOrCloseLeavesTheSetAndItsFormulasAllOldOrAllNew) {
    const QString set = path("S.PCK");
    const QMap<QString, QByteArray> before = makeSetOfThree(set);
    const auto state = [&] { return setState(set); };
    const QString oldState = state();
    ASSERT_EQ(oldState, kOldSetState);
    const QString newState = kNewSetState;
    const auto restore = [&] {
        QDir data(programState().CDATADIR);
        for (const QString& name : data.entryList(QDir::Files | QDir::Hidden)) QFile::remove(data.filePath(name));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            ASSERT_TRUE(testsupport::writeBytes(path(it.key()), it.value()));
    };
    // "Kay&det", and the close that saves the set and writes its formulas back.
    for (const QString road : {"kaydet", "kapat"}) {
        SCOPED_TRACE(road.toStdString());
        restore();
        // The whole save, its steps as the child counts them.
        const QStringList steps = kaydetSteps(set, road);
        ASSERT_EQ(state(), newState);
        const QStringList building = {"copy", "open", "write", "close"};
        const QStringList placing = {"lock",          "keep",          "journal",       "mark", "rename S.PCK",
                                     "rename F1.PKD", "rename F2.PKD", "rename F3.PKD", "done", "reopen"};
        EXPECT_EQ(steps, building + building + building + building + placing)
            << "the set file's copy, then each formula's, then all put in place";

        const QStringList labels = {"S.PCK", "F1 (F1.PKD)", "F2 (F2.PKD)", "F3 (F3.PKD)"};
        QStringList outcomes;
        for (int n = 1; n <= steps.size(); ++n) {
            const QString step = steps[n - 1];
            SCOPED_TRACE(QString("%1 %2").arg(n).arg(step).toStdString());
            restore();
            const ChildRun run =
                runChild({programState().CDATADIR, road, set, "55", "--kill-at", QString::number(n)});
            EXPECT_TRUE(run.killed) << run.out.toStdString();

            // Two of the kills are taken up by the next open of the set in the running program, the others by
            // the next start.
            messages_.shown.clear();
            const QMap<QString, QByteArray> killed = filesIn({programState().CDATADIR});
            const bool byOpen = step == "mark" || step == "rename F2.PKD";
            if (byOpen) {
                multimixtest::ShellHost host;
                EXPECT_TRUE(multimix::DOOPENFILE(host, set));
                EXPECT_EQ(host.openSet().AFORMULOBJ.size(), 3);
                multimix::closeOpenSetFile(host.openSet());
            } else {
                nextStart();
            }
            const QString now = state();
            QString outcome = now == oldState ? "old" : now == newState ? "new" : "mixed: " + now;
            ASSERT_LE(messages_.shown.size(), 1) << "one box";
            // The work files a kill before the journal leaves go to the trash, told in the box.
            const QString text = messages_.shown.isEmpty() ? QString() : withoutTrashed(messages_.shown[0].text, killed);
            if (!text.isEmpty()) {
                EXPECT_EQ(messages_.shown[0].caption, "Uyarı...");
                outcome += text.startsWith("S.PCK setinin yarıda kesilen kaydı tamamlandı.") ? ", finished"
                           : text.startsWith("S.PCK setinin yarıda kesilen kaydı geri alındı") ? ", undone"
                                                                                               : ", box: " + text;
                for (const QString& label : labels) EXPECT_TRUE(text.contains("\n" + label)) << text.toStdString();
                EXPECT_FALSE(text.contains("Çöküşten sonra başka bir yere alınmış")) << "nothing was taken anywhere: "
                                                                                    << text.toStdString();
            }
            outcomes.append(step + ": " + outcome);
            EXPECT_EQ(QDir(programState().CDATADIR).entryList(QDir::Files | QDir::Hidden),
                      (QStringList{"F1.PKD", "F2.PKD", "F3.PKD", "S.PCK"}))
                << "no work file or journal left";
        }
        QStringList expected;
        for (const QString& step : steps) {
            if (step == "mark") expected.append(step + ": old, undone");
            else if (step.startsWith("rename") || step == "done") expected.append(step + ": new, finished");
            else if (step == "reopen") expected.append(step + ": new");
            else expected.append(step + ": old");
        }
        EXPECT_EQ(outcomes, expected);
    }
}

// "Kay&det" of a set of three in the data folder killed at each step while its journal stands, and then its
// journal met as a start may meet it: one the start cannot read, recognise or trust (larger than 1 MiB, a FIFO in
// its place, a disk that answers every read with EIO, another user's that this user may not read, a newer
// program's), one an editor or the user changed (a byte-order mark before its first line, under its own name,
// renamed, moved into the user root; its final line break lost; renamed to the name of a formula's report; renamed
// and dated before the files it names, or they after it, as a copy, a backup or a sync leaves them), and
// the set file moved away while the default data holds a set file of its name. Every row ends with no byte of the
// save's new contents gone (in place, set aside, kept or in the trash where the box says; only an incomplete save
// read whole may lose its work files), nothing outside the save changed, and its one box held against the files;
// a row that keeps everything changes no file of the save at all; where the trouble passes (the disk back, the name
// the box offers given, the set file back), the next start makes the set whole. On each file system of the tables
// above.
TEST_P(SetCrashOnFileSystem, AKilledKaydetWhoseJournalTheStartCannotTrustLosesNothing) {
    QTemporaryDir away;
    const QString usersCopy = away.filePath("kopya.PCK");
    const QString root = programState().CUSERROOT;
    const QByteArray byteOrderMark = "\xEF\xBB\xBF";
    const auto rewrite = [](const QString& file, const QByteArray& bytes) {
        const QFile::Permissions modes = QFile::permissions(file);
        EXPECT_TRUE(testsupport::writeBytes(file, bytes));
        EXPECT_TRUE(QFile::setPermissions(file, modes));
    };
    // The journal's name a box offers, and where: "... günlüğe aynı klasörde <name> adını verin" or "... günlüğü
    // <folder> klasörüne <name> adıyla taşıyın".
    const auto offered = [this]() -> QString {
        static const QRegularExpression offer("(?:aynı klasörde (\\S+) adını verin|klasörüne (\\S+) adıyla taşıyın)");
        const QRegularExpressionMatch match = offer.match(messages_.shown.value(0).text);
        EXPECT_TRUE(match.hasMatch()) << messages_.shown.value(0).text.toStdString();
        return path(match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
    };
    // The journal moved aside by the start, given the name its box offered.
    const auto giveOfferedName = [&](const QString& asideFrom) {
        const QString name = offered();
        moveTo(asideFrom + ".reddedildi", name);
    };
    // The save's work and kept files in the data folder, and a file's times set to `seconds`.
    const auto saveLeftovers = [this] {
        QStringList found;
        for (const QString& name : QDir(programState().CDATADIR).entryList({"*.tmp*"}, QDir::Files | QDir::Hidden))
            found.append(path(name));
        EXPECT_FALSE(found.isEmpty());
        return found;
    };
    const auto dateTo = [](const QString& file, qint64 seconds) {
        const struct timespec at[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), at, AT_SYMLINK_NOFOLLOW), 0);
    };
    struct Road {
        const char* name;
        // Done after the kill to the journal (its path): what the row meets.
        std::function<void(const QString& journal)> befall;
        QString box;             // what the first start's box says
        bool keepsAll = false;   // the first start changes and removes no file of the save
        std::function<void(const QString& journal)> passes = {};  // the trouble gone, as the box says
        QString set = "S.PCK";
        bool defaultData = false;  // the start copies the default data
    };
    const bool asRoot = ::geteuid() == 0;
    const QList<Road> roads = {
        {"a journal larger than 1 MiB",
         [&](const QString& journal) { rewrite(journal, testsupport::readBytes(journal) + QByteArray(1 << 20, '\n')); },
         " kayıt günlüğü ele alınmadı: 1 MB'tan büyük (", true},
        {"a FIFO in the journal's place",
         [&](const QString& journal) {
             moveTo(journal, away.filePath("gunluk"));
             EXPECT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
         },
         " kayıt günlüğü ele alınmadı: sıradan bir dosya değil (bir bağlantı, FIFO ya da aygıt)", true},
        {"EIO on every read of a journal",
         [](const QString&) { setJournalReadFault([](const struct stat&) { return EIO; }); },
         " kayıt günlüğü ele alınmadı: okunamadı (" + platform::systemErrorText(EIO) +
             "). Hiçbir dosya değiştirilmedi; günlük adıyla yerinde bırakıldı",
         true, [](const QString&) { setJournalReadFault({}); }},
        {"another user's journal this user may not read",
         [&](const QString& journal) {
             if (!asRoot) return;
             EXPECT_EQ(::chown(QFile::encodeName(journal).constData(), 65534, 65534), 0);
             // As a user who is not root meets a file of another user's, readable and writable by its owner only.
             setJournalReadFault([](const struct stat& st) {
                 return st.st_uid != ::geteuid() && !(st.st_mode & S_IROTH) ? EACCES : 0;
             });
         },
         " kayıt günlüğü başka bir kullanıcıya ait (" + platform::userName(65534) +
             "); hiçbir dosya değiştirilmedi. Kaydı, o kullanıcı programı bu veri klasörüyle açtığında onun programı "
             "ele alır. Bu kullanıcının okuyamadığı bir kayıt günlüğünün adlandırdığı dosyalar bilinemediğinden",
         true},
        {"a byte-order mark before its first line",
         [&](const QString& journal) { rewrite(journal, byteOrderMark + testsupport::readBytes(journal)); },
         "S.PCK setinin yarıda kesilen kaydı"},
        {"a byte-order mark, and the journal renamed",
         [&](const QString& journal) {
             rewrite(journal, byteOrderMark + testsupport::readBytes(journal));
             moveTo(journal, path("gunluk-yedek"));
         },
         "gunluk-yedek kayıt günlüğü ele alınmadı: adı bir kayıt günlüğünün adı değil (adı değiştirilmiş).", true,
         [&](const QString&) { giveOfferedName(path("gunluk-yedek")); }},
        {"a byte-order mark, and the journal moved into the user root",
         [&](const QString& journal) {
             rewrite(journal, byteOrderMark + testsupport::readBytes(journal));
             moveTo(journal, root + "/gunluk");
         },
         "gunluk kayıt günlüğü ele alınmadı: veri klasörünün dışında duruyor", true,
         [&](const QString&) { giveOfferedName(root + "/gunluk"); }},
        {"its final line break lost",
         [&](const QString& journal) { rewrite(journal, testsupport::readBytes(journal).chopped(1)); },
         "S.PCK setinin yarıda kesilen kaydı"},
        {"the journal given the name of a formula's report",
         [&](const QString& journal) { moveTo(journal, path("F1.TXT")); },
         "F1.TXT kayıt günlüğü ele alınmadı: adı bir kayıt günlüğünün adı değil (adı değiştirilmiş).", true,
         [&](const QString&) { giveOfferedName(path("F1.TXT")); }},
        {"the journal renamed, dated 5 s before the save's work and kept files (copied with its time)",
         [&](const QString& journal) {
             qint64 oldest = std::numeric_limits<qint64>::max();
             for (const QString& file : saveLeftovers())
                 oldest = std::min(oldest, QFileInfo(file).lastModified().toSecsSinceEpoch());
             moveTo(journal, path("gunluk-yedek"));
             dateTo(path("gunluk-yedek"), oldest - 5);
         },
         "gunluk-yedek kayıt günlüğü ele alınmadı: adı bir kayıt günlüğünün adı değil (adı değiştirilmiş).", true,
         [&](const QString&) { giveOfferedName(path("gunluk-yedek")); }},
        {"the journal renamed, the save's work and kept files dated a day ahead (by a sync)",
         [&](const QString& journal) {
             for (const QString& file : saveLeftovers()) dateTo(file, ::time(nullptr) + 86400);
             moveTo(journal, path("gunluk-yedek"));
         },
         "gunluk-yedek kayıt günlüğü ele alınmadı: adı bir kayıt günlüğünün adı değil (adı değiştirilmiş).", true,
         [&](const QString&) { giveOfferedName(path("gunluk-yedek")); }},
        {"a newer program's journal",
         [&](const QString& journal) {
             rewrite(journal, testsupport::readBytes(journal).replace("FEEDSUITE-KAYDET 1\n", "FEEDSUITE-KAYDET 3\n"));
         },
         " kayıt günlüğünü bu programdan daha yeni bir sürümü yazmış (günlük biçimi 3, bu programınki 2); ele alınmadı "
         "ve adıyla yerinde bırakıldı. Hiçbir dosya değiştirilmedi.",
         true},
        {"the set file moved away, the default data holding a set file of its name",
         [&](const QString&) { moveTo(path("ORNEK.PCK"), usersCopy); },
         "ORNEK.PCK setinin yarıda kesilen kaydının bir dosyası yerinde yok: " + path("ORNEK.PCK") + ".", false,
         [&](const QString&) { moveTo(usersCopy, path("ORNEK.PCK")); }, "ORNEK.PCK", true},
    };
    // Files outside the save: another formula, the user's note, a text of the user root.
    const QMap<QString, QByteArray> others = {{path("BASKA.PKD"), "baska bir formul"},
                                              {path("notlar.txt"), "kullanicinin notu"},
                                              {root + "/rapor.txt", "bir rapor"}};
    QStringList steps;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        if (road.name == QString("another user's journal this user may not read") && !asRoot) continue;
        const QString set = path(road.set);
        QDir(programState().CDATADIR).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(programState().CDATADIR));
        const QMap<QString, QByteArray> before = makeSetOfThree(set);
        if (steps.isEmpty()) steps = kaydetSteps(set);
        const QStringList journalled = steps.mid(steps.indexOf("mark"), steps.indexOf("reopen") - steps.indexOf("mark"));
        QStringList outcomes;
        for (int n = steps.indexOf("mark") + 1; n <= steps.indexOf("reopen"); ++n) {
            const QString step = steps[n - 1];
            SCOPED_TRACE(step.toStdString());
            // The folders as before the save, the trash empty.
            QDir(programState().CDATADIR).removeRecursively();
            QDir(dir_.filePath("xdg-data/Trash")).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(programState().CDATADIR));
            QFile::remove(usersCopy);
            QFile::remove(root + "/gunluk");
            for (auto it = before.cbegin(); it != before.cend(); ++it) ASSERT_TRUE(testsupport::writeBytes(path(it.key()), it.value()));
            for (auto it = others.cbegin(); it != others.cend(); ++it) ASSERT_TRUE(testsupport::writeBytes(it.key(), it.value()));
            const ChildRun run = runChild({programState().CDATADIR, "kaydet", set, "55", "--kill-at", QString::number(n)});
            EXPECT_TRUE(run.killed) << run.out.toStdString();
            const QStringList journals = QDir(programState().CDATADIR).entryList({"*.kaydet-gunlugu"}, QDir::Files | QDir::Hidden);
            ASSERT_EQ(journals.size(), 1);
            const QString journal = path(journals[0]);
            const bool complete = testsupport::readBytes(journal).contains("\ntamam ");
            // The save's new contents as the kill left them: each file that holds other than its old contents, and
            // each work file that does.
            const QMap<QString, QByteArray> killed = saveFiles(filesIn({programState().CDATADIR}), set);
            QList<QByteArray> newContents;
            for (auto it = killed.cbegin(); it != killed.cend(); ++it)
                if (!before.values().contains(it.value())) newContents.append(it.value());

            struct NoFault {
                ~NoFault() { setJournalReadFault({}); }
            } noFault;
            road.befall(journal);
            messages_.shown.clear();
            nextStartHeld(set, road.defaultData ? kDefaultData : QString());
            ASSERT_EQ(messages_.shown.size(), 1) << "one box";
            const QString text = messages_.shown[0].text;
            EXPECT_TRUE(text.contains(road.box)) << text.toStdString();
            // The start tells what it did once: the opening of the set in the same start tells again only a set
            // left half new (the box held against the files above).
            const QString halfNew = QFileInfo(set).fileName() + " seti bütün değil";
            if (QFileInfo::exists(set)) {
                multimixtest::ShellHost host;
                multimix::DOOPENFILE(host, set);
                multimix::closeOpenSetFile(host.openSet());
            }
            ASSERT_EQ(messages_.shown.size(), text.contains(halfNew) ? 2 : 1) << messages_.shown.last().text.toStdString();
            EXPECT_TRUE(messages_.shown.last().text.contains(text.contains(halfNew) ? halfNew : road.box));
            const QMap<QString, QByteArray> now = filesIn({programState().CDATADIR, root});
            for (auto it = others.cbegin(); it != others.cend(); ++it)
                EXPECT_EQ(now.value(it.key()), it.value()) << "outside the save: " << it.key().toStdString();
            if (road.keepsAll) {
                EXPECT_EQ(saveFiles(filesIn({programState().CDATADIR}), set), killed) << "nothing of the save changed";
            }
            // No byte of the save's new contents gone, but the work files of an incomplete save read whole.
            QList<QByteArray> found = now.values() + trashed();
            if (QFileInfo::exists(usersCopy)) found.append(testsupport::readBytes(usersCopy));
            if (complete || road.keepsAll || !text.contains("kaydı geri alındı")) {
                for (const QByteArray& bytes : newContents) EXPECT_TRUE(found.contains(bytes)) << "new contents lost";
            }
            if (road.defaultData) {
                EXPECT_FALSE(QFileInfo::exists(set)) << "no shipped set file in the place of the one moved away";
                EXPECT_TRUE(QFileInfo::exists(path("ORNEK1.PKD"))) << "the rest of the default data copied";
            }
            // A row that keeps everything leaves the set as the kill left it (above); the others make it whole.
            QString outcome = road.keepsAll ? "as it was"
                              : setState(set) == kOldSetState ? "old"
                              : setState(set) == kNewSetState ? "new"
                                                              : "mixed";
            if (road.passes) {
                road.passes(journal);
                messages_.shown.clear();
                nextStartHeld(set);
                EXPECT_EQ(messages_.shown.size(), 1);
                outcome = setState(set) == kOldSetState ? "old" : setState(set) == kNewSetState ? "new" : "mixed";
                EXPECT_EQ(QDir(programState().CDATADIR).entryList({"*.PKD.tmp*", "*.PCK.tmp*", "*gunlugu*"}, QDir::Files | QDir::Hidden),
                          QStringList{})
                    << "nothing of the save left";
            }
            outcomes.append(step + ": " + outcome);
        }
        // Where the trouble passed, or the journal was read as written: all old where the kill came before the journal
        // was complete, else all new; a row that keeps everything leaves the set as the kill left it.
        QStringList expected;
        for (const QString& step : journalled) {
            const bool whole = road.passes || !road.keepsAll;
            expected.append(step + ": " + (!whole ? "as it was" : step == "mark" ? "old" : "new"));
        }
        EXPECT_EQ(outcomes, expected);
    }
}

// "Kay&det" of the example set killed at each step while its journal stands, then its set file moved away by the user
// and the next start made with the default data, which holds a set file of that name. Where the save wrote the
// formulas alone (the rows unchanged), the set file is not needed: the save is finished (undone where its journal was
// not complete), its box says the set file is not there, and no shipped set file is put in its place; the user's
// set file put back, the set is whole. Where the save wrote the set file too, the start waits for it and tells,
// nothing of the save changed and no shipped copy in its place; put back, the next start finishes the save.
TEST_P(SetCrashOnFileSystem, ASetFileMovedAwayAfterACutSaveGetsNoShippedCopyAndIsNeededOnlyWhereTheSaveWroteIt) {
    QTemporaryDir away;
    const QString set = path("ORNEK.PCK"), usersCopy = away.filePath("ORNEK.PCK");
    const QMap<QString, QByteArray> before = makeSetOfThree(set);
    const auto restore = [&] {
        QDir(programState().CDATADIR).removeRecursively();
        QDir(dir_.filePath("xdg-data/Trash")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(programState().CDATADIR));
        QFile::remove(usersCopy);
        for (auto it = before.cbegin(); it != before.cend(); ++it) ASSERT_TRUE(testsupport::writeBytes(path(it.key()), it.value()));
    };
    const auto start = [&] {
        messages_.shown.clear();
        startup::takeUpSavesCopyDataAndClean(kDefaultData, programState().CUSERROOT, {startup::kProgramName});
    };
    const auto saveLeft = [&] {
        return QDir(programState().CDATADIR).entryList({"*.tmp*", "*gunlugu*"}, QDir::Files | QDir::Hidden);
    };
    const QString oldRows = "F1|1|F1.PKD, F2|2|F2.PKD, F3|3|F3.PKD, ";
    for (const bool formulasOnly : {true, false}) {
        SCOPED_TRACE(formulasOnly ? "the formulas alone saved" : "the set file saved with them");
        restore();
        const QStringList only = formulasOnly ? QStringList{"--formulas-only"} : QStringList{};
        const ChildRun full = runChild(QStringList{programState().CDATADIR, "kaydet", set, "55"} + only);
        ASSERT_EQ(full.exitCode, 0) << full.out.toStdString();
        QStringList steps;
        for (const QString& line : full.out.split('\n'))
            if (line.startsWith("STEP ")) steps.append(line.section(' ', 2));
        EXPECT_EQ(steps.contains("rename ORNEK.PCK"), !formulasOnly) << steps.join(", ").toStdString();
        // Killed before each step from the journal's last line on (a set file written is opened again last).
        const int first = int(steps.indexOf("mark")) + 1, last = steps.contains("reopen") ? int(steps.indexOf("reopen"))
                                                                                            : int(steps.size());
        ASSERT_GT(first, 0);
        QStringList outcomes;
        for (int n = first; n <= last; ++n) {
            const QString step = steps[n - 1];
            SCOPED_TRACE(step.toStdString());
            restore();
            const ChildRun run =
                runChild(QStringList{programState().CDATADIR, "kaydet", set, "55", "--kill-at", QString::number(n)} + only);
            EXPECT_TRUE(run.killed) << run.out.toStdString();
            const QMap<QString, QByteArray> killed = saveFiles(filesIn({programState().CDATADIR}), set);
            moveTo(set, usersCopy);

            start();
            ASSERT_EQ(messages_.shown.size(), 1) << "one box";
            const QString text = messages_.shown[0].text;
            EXPECT_FALSE(QFileInfo::exists(set)) << "no shipped set file in the place of the one moved away";
            EXPECT_TRUE(QFileInfo::exists(path("ORNEK1.PKD"))) << "the rest of the default data copied";
            QString outcome;
            if (formulasOnly) {
                outcome = text.startsWith("ORNEK.PCK setinin yarıda kesilen kaydı tamamlandı.") ? "finished"
                          : text.startsWith("ORNEK.PCK setinin yarıda kesilen kaydı geri alındı") ? "undone"
                                                                                                   : "box: " + text;
                EXPECT_TRUE(text.contains("Set dosyası " + set + " yerinde yok; bu kayıt onu yazmadığı için kayıt onsuz "
                                          "ele alındı."))
                    << text.toStdString();
                EXPECT_EQ(saveLeft(), QStringList{}) << "nothing of the save left";
            } else {
                outcome = text.startsWith("ORNEK.PCK setinin yarıda kesilen kaydının bir dosyası yerinde yok: " + set + ".")
                              ? "waits"
                              : "box: " + text;
                QMap<QString, QByteArray> now = saveFiles(filesIn({programState().CDATADIR}), set);
                now.insert(set, testsupport::readBytes(usersCopy));
                EXPECT_EQ(now, killed) << "nothing of the save changed or removed";
            }

            // The user's set file back: the set whole, all new (all old where the journal was not complete).
            moveTo(usersCopy, set);
            start();
            EXPECT_EQ(messages_.shown.size(), formulasOnly ? 0 : 1);
            EXPECT_EQ(saveLeft(), QStringList{}) << "nothing of the save left";
            const QString now = setState(set);
            outcome += now == (formulasOnly ? oldRows + "10.000, 10.000, 10.000" : kOldSetState) ? ", old"
                       : now == (formulasOnly ? oldRows + "55.000, 55.000, 55.000" : kNewSetState) ? ", new"
                                                                                                    : ", mixed: " + now;
            outcomes.append(step + ": " + outcome);
        }
        QStringList expected;
        for (int n = first; n <= last; ++n) {
            const QString step = steps[n - 1];
            const QString then = step == "mark" ? ", old" : ", new";
            expected.append(step + ": " + (!formulasOnly ? "waits" : step == "mark" ? "undone" : "finished") + then);
        }
        EXPECT_EQ(outcomes, expected);
    }
}

// "Kay&det" of a set of three killed once its set file took the new contents and before its formulas did, and its
// journal then set aside: renamed by the user (the start refuses it and sets it aside under that name), set aside so
// by the previous version's start (under the name the user gave it, and never told), or damaged in one line, a
// formula's or the set's, under its own name or renamed too (the start sets it aside). The set stays half new: each
// of three starts tells it in one box, and so does each opening of the set (not the opening of another set over the
// same formulas), nothing of the save changed. Made whole by hand (the work files in place), no start tells it again, but where the
// damaged line may name a file whose contents no start can know; nor once the user has saved the set whole since
// (its formulas then hold neither of the cut save's contents).
TEST_F(SetCrashTest, ASetLeftHalfNewBesideASetAsideJournalIsToldAtEveryStartAndOpeningUntilWhole) {
    const QString set = path("S.PCK"), other = path("B.PCK");
    const QMap<QString, QByteArray> before = makeSetOfThree(set);
    const int killAt = int(kaydetSteps(set).indexOf("rename F1.PKD")) + 1;
    ASSERT_GT(killAt, 0);
    // The line of the journal that begins with `start` and holds `part` given a byte no save writes there (its last
    // blank), the journal's bits kept.
    const auto damage = [](const QString& journal, const QByteArray& start, const QByteArray& part) {
        QList<QByteArray> lines = testsupport::readBytes(journal).split('\n');
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QByteArray& l) { return l.startsWith(start) && l.contains(part); });
        ASSERT_NE(line, lines.end()) << part.toStdString();
        (*line)[line->lastIndexOf(' ')] = '#';
        const QFile::Permissions modes = QFile::permissions(journal);
        ASSERT_TRUE(testsupport::writeBytes(journal, lines.join('\n')));
        ASSERT_TRUE(QFile::setPermissions(journal, modes));
    };
    const struct {
        const char* name;
        std::function<void(const QString& journal)> befall;
        QString told;            // what every start's box says of the set
        bool toldOnceWhole;      // told still once the set is whole
        bool savedSince = false;  // made whole by a later save of the set (its formulas), not by hand
        bool formulaLineDamaged = false;  // F3's line: its box checked word for word
    } rows[] = {
        {"renamed by the user", [&](const QString& journal) { moveTo(journal, path("notlar.txt")); },
         "S.PCK seti bütün değil: kaydın bir kısmı yazıldı.", false},
        {"renamed by the user, the set saved whole since",
         [&](const QString& journal) { moveTo(journal, path("notlar.txt")); },
         "S.PCK seti bütün değil: kaydın bir kısmı yazıldı.", false, true},
        {"set aside renamed by the previous version",
         [&](const QString& journal) { moveTo(journal, path("notlar.txt.reddedildi")); },
         "S.PCK seti bütün değil: kaydın bir kısmı yazıldı.", false},
        {"a formula's line damaged", [&](const QString& journal) { damage(journal, "file ", "%2FF3.PKD "); },
         "S.PCK seti bütün değil: günlüğün okunabilen satırlarına göre kaydın bir kısmı yazıldı.", true, false, true},
        {"the set's line damaged", [&](const QString& journal) { damage(journal, "set ", ""); },
         "S.PCK seti bütün değil: günlüğün okunabilen satırlarına göre kaydın bir kısmı yazıldı.", false},
        {"a formula's line damaged, then renamed by the user",
         [&](const QString& journal) {
             damage(journal, "file ", "%2FF3.PKD ");
             moveTo(journal, path("notlar.txt"));
         },
         "S.PCK seti bütün değil: günlüğün okunabilen satırlarına göre kaydın bir kısmı yazıldı.", true, false, true},
    };
    // The box of a journal damaged in F3's line, as the cut save left the files (`killed`): what each file of its lines
    // that can be read holds and where its other contents wait, each work and kept file left in place with what it
    // holds (F3's, named by the damaged line alone, with that that is not known); and that every start tells it again
    // until the user's own save of the whole set ends it. Set aside already (`again`) or now.
    const auto damagedBox = [&](const QMap<QString, QByteArray>& killed, bool again) {
        // The work (`old`: kept) file of `name`, by what it holds.
        const auto tmpOf = [&](const QString& name, bool old, bool last = false) {
            QStringList found;
            for (auto it = killed.cbegin(); it != killed.cend(); ++it)
                if (QFileInfo(it.key()).fileName().startsWith(name + ".tmp") && (it.value() == before[name]) == old)
                    found.append(it.key());
            return found.value(last ? int(found.size()) - 1 : 0);
        };
        const QStringList journals = QDir(programState().CDATADIR).entryList({"*.reddedildi"}, QDir::Files | QDir::Hidden);
        const QString aside = journals.value(0), named = aside.chopped(QString(".reddedildi").size());
        const bool renamed = !isSaveJournalName(named);
        // F3's work file comes before its kept file in its line, as the box lists them.
        const QString f3Work = tmpOf("F3.PKD", false), f3Kept = tmpOf("F3.PKD", true);
        return (again ? aside : named) + " kayıt günlüğü ele alınmadı: içeriği bozuk. Hiçbir dosya değiştirilmedi, "
               "adlandırdığı dosyalar yerlerinde bırakıldı; günlük " +
               (again ? "daha önce " + programState().CDATADIR + " klasöründe " + aside +
                            " adıyla kenara alınmıştı ve orada duruyor."
                      : programState().CDATADIR + " klasöründe " + aside + " adıyla kenara alındı.") +
               " S.PCK seti bütün değil: günlüğün okunabilen satırlarına göre kaydın bir kısmı yazıldı.\n\n" +
               (renamed ? QString("Program bu günlüğü olduğu gibi ele almaz, ama her açılışı ona yeniden bakar ve ")
                        : QString("Programın her açılışı bu günlüğe yeniden bakar: onu bütün okuyup güvenebildiğinde "
                                  "kaydı ele alır; güvenemedikçe, ")) +
               "okunamayan bir satırı setin bir dosyasını adlandırıyor olabileceğinden, set bütün görünse de bunu "
               "söyler.\n\n" + kWholeSaveEnds + "\n\n"
               "Adlandırdığı dosyalar bilinemediğinden, o durdukça programın açılışları kesilen kayıtlardan kalmış "
               "olabilecek hiçbir dosyayı silmez ya da çöp kutusuna taşımaz. Silmeden önce günlüğün adlandırdığı "
               "dosyalara bakın: günlük silindikten sonra programın açılışı, hiçbir günlüğün adlandırmadığı çalışma "
               "dosyalarını çöp kutusuna taşır.\n\n"
               "Bu kaydın yeni içeriklerini tutanlar:\nS.PCK\n\nKayıttan önceki içeriklerini tutanlar:\nF1 (F1.PKD)\n"
               "F2 (F2.PKD)\n\nYeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:\n" +
               tmpOf("F1.PKD", false) + "\n" + tmpOf("F2.PKD", false) +
               "\n\nEski içerikleri yanlarındaki şu kopyalarda duruyor:\n" + tmpOf("S.PCK", true) +
               "\n\nGünlüğün adlandırdığı, yerlerinde bırakılan öteki dosyalar (yanlarında ne tuttukları):\n" +
               tmpOf("F1.PKD", true) + " (F1.PKD dosyasının kayıttan önceki içeriği)\n" + tmpOf("F2.PKD", true) +
               " (F2.PKD dosyasının kayıttan önceki içeriği)\n" + f3Work +
               " (ne tuttuğu günlüğün okunabilen satırlarından bilinmiyor)\n" + f3Kept +
               " (ne tuttuğu günlüğün okunabilen satırlarından bilinmiyor)";
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(programState().CDATADIR).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(programState().CDATADIR));
        for (auto it = before.cbegin(); it != before.cend(); ++it) ASSERT_TRUE(testsupport::writeBytes(path(it.key()), it.value()));
        ASSERT_TRUE(testsupport::writeBytes(other, before["S.PCK"]));
        const ChildRun run = runChild({programState().CDATADIR, "kaydet", set, "55", "--kill-at", QString::number(killAt)});
        EXPECT_TRUE(run.killed) << run.out.toStdString();
        const QStringList journals = QDir(programState().CDATADIR).entryList({"*.kaydet-gunlugu"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(journals.size(), 1);
        row.befall(path(journals[0]));
        const QMap<QString, QByteArray> killed = saveFiles(filesIn({programState().CDATADIR}), set);
        const QString halfNew = setState(set);
        ASSERT_TRUE(halfNew.startsWith(kNewSetState.section(", ", 0, 2)) && halfNew.endsWith("10.000"))
            << halfNew.toStdString();

        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(start);
            messages_.shown.clear();
            nextStartHeld(set);
            ASSERT_EQ(messages_.shown.size(), 1) << "one box at every start";
            EXPECT_TRUE(messages_.shown[0].text.contains(row.told)) << messages_.shown[0].text.toStdString();
            if (row.formulaLineDamaged) {
                EXPECT_EQ(messages_.shown[0].text, damagedBox(killed, start > 1)) << "word for word";
            }
            for (const QString& opened : {set, other}) {
                multimixtest::ShellHost host;
                EXPECT_TRUE(multimix::DOOPENFILE(host, opened));
                multimix::closeOpenSetFile(host.openSet());
            }
            ASSERT_EQ(messages_.shown.size(), 2) << "the set's opening tells it again, the other set's not";
            EXPECT_TRUE(messages_.shown[1].text.contains(row.told)) << messages_.shown[1].text.toStdString();
            if (row.formulaLineDamaged) {
                EXPECT_EQ(messages_.shown[1].text, damagedBox(killed, true)) << "word for word";
            }
            EXPECT_EQ(saveFiles(filesIn({programState().CDATADIR}), set), killed) << "nothing of the save changed";
        }

        if (row.savedSince) {
            // The user saves the set as the box left it, every formula given another price: a later whole save, which
            // the set-aside journal knows nothing of. Its formulas hold neither of the cut save's contents, the set
            // file its new ones: nothing of that save is mixed any more, and no start calls the set not whole.
            const ChildRun saved = runChild({programState().CDATADIR, "kaydet", set, "77", "--formulas-only"});
            ASSERT_EQ(saved.exitCode, 0) << saved.out.toStdString();
            ASSERT_EQ(formulaPrices().join(", "), "77.000, 77.000, 77.000");
            for (int start = 1; start <= 2; ++start) {
                messages_.shown.clear();
                nextStartHeld(set);
                EXPECT_EQ(messages_.shown.size(), 0) << messages_.shown.value(0).text.toStdString();
            }
            continue;
        }
        // Made whole by hand: each work file that holds new contents put in its file's place.
        for (const QString& name : QStringList{"S.PCK", "F1.PKD", "F2.PKD", "F3.PKD"})
            for (auto it = killed.cbegin(); it != killed.cend(); ++it)
                if (QFileInfo(it.key()).fileName().startsWith(name + ".tmp") && it.value() != before[name])
                    moveTo(it.key(), path(name));
        ASSERT_EQ(setState(set), kNewSetState);
        messages_.shown.clear();
        nextStartHeld(set);
        // A box of the start beside a damaged journal tells the files kept for it (what it names is not known).
        ASSERT_LE(messages_.shown.size(), 1);
        const QString told = messages_.shown.value(0).text;
        EXPECT_EQ(told.contains(" kayıt günlüğü ele alınmadı: "), row.toldOnceWhole) << told.toStdString();
        EXPECT_EQ(told.contains("S.PCK setinin bütün olup olmadığı bilinmiyor."), row.toldOnceWhole) << told.toStdString();
    }
}

// "Kay&det" of a set of three killed once its set file took the new contents and before its formulas did, its journal
// then damaged in a formula's line (under its own name, or renamed too), renamed, set aside renamed by the previous
// version, or its set file moved elsewhere by the user: the starts tell the set half new (or ask for its set file). The
// user then opens the set in the program (where its set file lies) and saves it whole: every formula at the cut save's
// price, so that each file holds the very bytes the cut save would have written, or the first alone (the others at
// another price), or nothing changed (every file holds already what the save would write: the user takes the set as it
// stands for whole). Run whole, and killed at each of its steps (a real child, SIGKILL; the rows of a journal read whole
// run whole only): where that save ended whole (the next start finishing the save's own journal first), the next start
// tells the earlier journal once as ended by it, its box saying so whole, and moves the journal to the trash with what
// it named; no later start or opening tells anything; where it did not end, the next start tells the set half new as
// before, which is then true. No byte of the user's save changes, and nothing of the cut save is unlinked: what is no
// longer in its place is in the trash.
TEST_F(SetCrashTest, AWholeSaveOfTheSetInTheProgramEndsWhatAnEarlierJournalTellsOfIt) {
    const QString set = path("S.PCK");
    QTemporaryDir elsewhere;
    const QString moved = elsewhere.filePath("S.PCK");
    const QMap<QString, QByteArray> before = makeSetOfThree(set);
    const int killAt = int(kaydetSteps(set).indexOf("rename F1.PKD")) + 1;
    ASSERT_GT(killAt, 0);
    const auto damage = [](const QString& journal) {
        QList<QByteArray> lines = testsupport::readBytes(journal).split('\n');
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QByteArray& l) { return l.startsWith("file ") && l.contains("%2FF3.PKD "); });
        ASSERT_NE(line, lines.end());
        (*line)[line->lastIndexOf(' ')] = '#';
        const QFile::Permissions modes = QFile::permissions(journal);
        ASSERT_TRUE(testsupport::writeBytes(journal, lines.join('\n')));
        ASSERT_TRUE(QFile::setPermissions(journal, modes));
    };
    const QString halfNew = "S.PCK seti bütün değil", askedBack = " yarıda kesilen kaydının bir dosyası yerinde yok: " + set;
    const struct {
        const char* name;
        std::function<void(const QString& journal)> befall;
        QString told;       // what every start says of the set while the journal stands
        bool killed;        // the user's save killed at each of its steps too
        bool moved = false;  // the set file moved elsewhere, whence the user opens it
    } rows[] = {
        {"a formula's line damaged", damage, halfNew, true},
        {"a formula's line damaged, then renamed by the user",
         [&](const QString& journal) {
             damage(journal);
             moveTo(journal, path("notlar.txt"));
         },
         halfNew, true},
        {"renamed by the user", [&](const QString& journal) { moveTo(journal, path("notlar.txt")); }, halfNew, false},
        {"set aside renamed by the previous version",
         [&](const QString& journal) { moveTo(journal, path("notlar.txt.reddedildi")); }, halfNew, false},
        {"the set file moved elsewhere", [&](const QString&) { moveTo(set, moved); }, askedBack, true, true},
    };
    const struct {
        const char* name;
        QStringList flags;
        QString prices;           // the formulas' first prices once the user's save ended
        bool oneAlone = false;    // then one formula written back alone (no whole save) before the next start
    } saves[] = {
        {"every formula at the cut save's price", {}, "55.000, 55.000, 55.000"},
        {"the first formula alone at it", {"--price-of", "F2=77", "--price-of", "F3=77"}, "55.000, 77.000, 77.000"},
        {"every formula at it, then the last written back alone", {}, "55.000, 55.000, 99.000", true},
        // "Kaydet" of the set as it stands, half new: nothing to write, every file holding what the save would write.
        {"nothing changed: the set saved as it stands", {"--price-of", "F1=10", "--price-of", "F2=10", "--price-of", "F3=10"},
         "10.000, 10.000, 10.000"},
    };
    const QString halfNewState = kNewSetState.section(", ", 0, 2) + ", 10.000, 10.000, 10.000";
    const auto inTrash = [this](const QByteArray& bytes) { return trashed().contains(bytes); };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString opened = row.moved ? moved : set;
        for (const auto& save : saves) {
            SCOPED_TRACE(save.name);
            const QString savedState = kNewSetState.section(", ", 0, 2) + ", " + save.prices;
            // The user's save, whole, and the number of its steps.
            int steps = 0;
            QStringList stepNames;
            QStringList outcomes, expected;
            // Killed before each step from the note ahead of its renames on.
            for (int n = 0; n <= steps; n = n == 0 ? std::max(1, int(stepNames.indexOf("whole ahead")) + 1) : n + 1) {
                if (n > 0 && !(row.killed && &save == &saves[0])) break;
                SCOPED_TRACE(n);
                QDir(programState().CDATADIR).removeRecursively();
                QDir(dir_.filePath("xdg-data/Trash")).removeRecursively();
                ASSERT_TRUE(QDir().mkpath(programState().CDATADIR));
                QFile::remove(moved);
                for (auto it = before.cbegin(); it != before.cend(); ++it)
                    ASSERT_TRUE(testsupport::writeBytes(path(it.key()), it.value()));
                const ChildRun cut =
                    runChild({programState().CDATADIR, "kaydet", set, "55", "--kill-at", QString::number(killAt)});
                ASSERT_TRUE(cut.killed) << cut.out.toStdString();
                const QStringList journals =
                    QDir(programState().CDATADIR).entryList({"*.kaydet-gunlugu"}, QDir::Files | QDir::Hidden);
                ASSERT_EQ(journals.size(), 1);
                row.befall(path(journals[0]));
                messages_.shown.clear();
                nextStart();
                ASSERT_EQ(messages_.shown.size(), 1);
                ASSERT_TRUE(messages_.shown[0].text.contains(row.told)) << messages_.shown[0].text.toStdString();
                // The journal as the start left it (set aside, or under its own name), and the cut save's files.
                QStringList journal = QDir(programState().CDATADIR).entryList({"*gunlugu*", "notlar*"}, QDir::Files | QDir::Hidden);
                ASSERT_EQ(journal.size(), 1);
                const QString journalPath = path(journal[0]);
                QList<QByteArray> cutFiles;
                for (const QString& name : QDir(programState().CDATADIR).entryList({"*.tmp*"}, QDir::Files | QDir::Hidden))
                    cutFiles.append(testsupport::readBytes(path(name)));
                ASSERT_EQ(cutFiles.size(), 7) << "the three formulas' work files, the four kept files";

                // The user opens the set and saves it whole (killed before the n-th step).
                QStringList args = QStringList{programState().CDATADIR, "kaydet", opened, "55", "--open"} + save.flags;
                if (n > 0) args << "--kill-at" << QString::number(n);
                const ChildRun user = runChild(args);
                if (n == 0) {
                    ASSERT_EQ(user.exitCode, 0) << user.out.toStdString();
                    for (const QString& line : user.out.split('\n'))
                        if (line.startsWith("STEP ")) stepNames.append(line.section(' ', 2));
                    steps = int(stepNames.size());
                    // Noted ahead where it renames a file, and at its end.
                    ASSERT_EQ(stepNames.contains("whole ahead"), stepNames.contains("rename F1.PKD")) << stepNames.join(", ").toStdString();
                    ASSERT_EQ(stepNames.value(steps - 1), "whole") << stepNames.join(", ").toStdString();
                    // The opening told it with what ends it.
                    EXPECT_TRUE(user.out.contains(QString(kWholeSaveEnds).replace('\n', '|'))) << user.out.toStdString();
                    // A later write of one formula alone: the set the user saved whole changes, and the journal stays
                    // ended by that save.
                    if (save.oneAlone) {
                        const ChildRun alone = runChild({programState().CDATADIR, "formula", "F3.PKD", "99"});
                        ASSERT_EQ(alone.exitCode, 0) << alone.out.toStdString();
                    }
                    EXPECT_EQ(setState(opened), savedState);
                } else {
                    EXPECT_TRUE(user.killed) << user.out.toStdString();
                }
                const QMap<QString, QByteArray> beforeStart = filesIn({programState().CDATADIR, elsewhere.path()});

                messages_.shown.clear();
                nextStart();
                ASSERT_EQ(messages_.shown.size(), 1) << "one box";
                const QString text = messages_.shown[0].text;
                const QString now = setState(opened);
                const bool ended = now == savedState;
                if (n > 0) {
                    outcomes.append(stepNames[n - 1] + ": " + (ended ? "ended" : now == halfNewState ? "told" : "other: " + now));
                    expected.append(stepNames[n - 1] + ": " + (stepNames.indexOf("mark") < n - 1 ? "ended" : "told"));
                } else {
                    EXPECT_TRUE(ended) << now.toStdString();
                }
                if (!ended) {
                    EXPECT_TRUE(text.contains(row.told)) << "told as before, which is true: " << text.toStdString();
                    EXPECT_EQ(now, halfNewState);
                    continue;
                }
                // Ended: told once, whole, the journal and what it named in the trash.
                EXPECT_FALSE(text.contains(halfNew) || text.contains(askedBack) || text.contains("bütün değil"))
                    << text.toStdString();
                const QString rest = withoutTrashed(text, beforeStart);
                static const QRegularExpression endedBox(
                    "^(?:S\\.PCK setinin (?:[0-9.: ]+ tarihli )?yarıda kesilen kaydı tamamlandı\\.\n\nYeni içerikleriyle "
                    "kaydedilenler:\n(?:F[123] \\(F[123]\\.PKD\\)\n)+\n)?(\\S+) kayıt günlüğü artık ele alınmıyor: S\\.PCK seti "
                    "\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d tarihinde bu programda bütün olarak kaydedildi; günlüğün "
                    "kaydı ondan önceydi ve onu tamamlamak ya da geri almak o kaydın üzerine yazardı\\. Hiçbir dosya "
                    "değiştirilmedi; günlük masaüstünün çöp kutusuna taşındı \\(gerekirse oradan geri alabilirsiniz\\)\\. "
                    "Adlandırdığı çalışma dosyalarını ve kopyaları da, başka bir günlük onları adlandırmadıkça, programın "
                    "açılışı çöp kutusuna taşır\\.$");
                const QRegularExpressionMatch match = endedBox.match(rest);
                EXPECT_TRUE(match.hasMatch()) << rest.toStdString();
                EXPECT_EQ(match.captured(1), journal[0]);
                EXPECT_FALSE(QFileInfo::exists(journalPath));
                EXPECT_TRUE(inTrash(beforeStart.value(journalPath))) << "the journal, with its notes, in the trash";
                for (const QByteArray& bytes : cutFiles)
                    EXPECT_TRUE(inTrash(bytes) || filesIn({programState().CDATADIR}).values().contains(bytes))
                        << "nothing of the cut save unlinked";
                EXPECT_EQ(QDir(programState().CDATADIR).entryList({"*.tmp*", "*gunlugu*", "notlar*"}, QDir::Files | QDir::Hidden),
                          QStringList{});
                // Nothing more to tell, at a start or at the set's opening.
                const QMap<QString, QByteArray> after = filesIn({programState().CDATADIR, elsewhere.path()});
                messages_.shown.clear();
                nextStart();
                {
                    multimixtest::ShellHost host;
                    EXPECT_TRUE(multimix::DOOPENFILE(host, opened));
                    multimix::closeOpenSetFile(host.openSet());
                }
                EXPECT_EQ(messages_.shown.size(), 0) << messages_.shown.value(0).text.toStdString();
                EXPECT_EQ(filesIn({programState().CDATADIR, elsewhere.path()}), after) << "the user's save as it ended";
                EXPECT_EQ(setState(opened), savedState);
            }
            EXPECT_EQ(outcomes, expected);
        }
    }
}

// "Kay&det" of a set kept in a folder of its own that wrote its formulas alone (the rows unchanged), killed at each
// step from its journal's last line on, and its set file then moved elsewhere, the folder left where it is. The save
// did not write the set file and its formulas lie in the data folder, so it is not needed: the next start (or, the
// program still running, the opening of the set from its new place) takes the save up without it, its box saying that
// the set file is not where the journal names it and what each formula holds, never that the folder cannot be
// reached; the formulas end all new (all old where the journal was not complete), nothing of the save is left, and
// neither the start after it nor the opening from the new place has anything more to tell.
TEST_F(SetCrashTest, AFormulasOnlySaveOfASetMovedOutOfItsOwnFolderIsTakenUpWithoutItAndTold) {
    QTemporaryDir folders;
    const QString own = folders.filePath("Other"), moved = folders.filePath("Elsewhere/S.PCK");
    ASSERT_TRUE(QDir().mkpath(own) && QDir().mkpath(QFileInfo(moved).absolutePath()));
    const QString set = own + "/S.PCK";
    const QMap<QString, QByteArray> before = makeSetOfThree(set);
    const auto restore = [&] {
        QDir(programState().CDATADIR).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(programState().CDATADIR));
        QFile::remove(moved);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            ASSERT_TRUE(testsupport::writeBytes((it.key() == "S.PCK" ? own + "/" : path("")) + it.key(), it.value()));
    };
    const auto saveLeft = [] {
        return QDir(programState().CDATADIR).entryList({"*.tmp*", "*gunlugu*"}, QDir::Files | QDir::Hidden);
    };
    const auto open = [&] {
        multimixtest::ShellHost host;
        EXPECT_TRUE(multimix::DOOPENFILE(host, moved));
        EXPECT_EQ(host.openSet().AFORMULOBJ.size(), 3);
        multimix::closeOpenSetFile(host.openSet());
    };
    const QStringList steps = kaydetSteps(set, "kaydet", {"--formulas-only"});
    ASSERT_EQ(formulaPrices().join(", "), "55.000, 55.000, 55.000");
    const int first = int(steps.indexOf("mark")) + 1;
    ASSERT_GT(first, 0);
    ASSERT_FALSE(steps.contains("rename S.PCK")) << "the formulas alone written";
    for (const bool byOpening : {false, true}) {
        SCOPED_TRACE(byOpening ? "taken up by the opening from the new place" : "taken up by the next start");
        QStringList outcomes, expected;
        for (int n = first; n <= int(steps.size()); ++n) {
            const QString step = steps[n - 1];
            SCOPED_TRACE(step.toStdString());
            restore();
            const ChildRun run =
                runChild({programState().CDATADIR, "kaydet", set, "55", "--formulas-only", "--kill-at", QString::number(n)});
            EXPECT_TRUE(run.killed) << run.out.toStdString();
            moveTo(set, moved);

            messages_.shown.clear();
            if (byOpening) open();
            else nextStart();
            ASSERT_EQ(messages_.shown.size(), 1) << "one box";
            const QString text = messages_.shown[0].text;
            const QString prices = formulaPrices().join(", ");
            outcomes.append(step + ": " + prices + (text.startsWith("S.PCK setinin yarıda kesilen kaydı tamamlandı.") ? ", finished"
                                                    : text.startsWith("S.PCK setinin yarıda kesilen kaydı geri alındı") ? ", undone"
                                                                                                                       : ", box: " + text));
            expected.append(step + ": " + (step == "mark" ? "10.000, 10.000, 10.000, undone" : "55.000, 55.000, 55.000, finished"));
            EXPECT_TRUE(text.contains("Set dosyası " + set + " yerinde yok; bu kayıt onu yazmadığı için kayıt onsuz ele alındı."))
                << text.toStdString();
            EXPECT_FALSE(text.contains("erişilemiyor")) << text.toStdString();
            for (const QString& code : kCodes)
                EXPECT_TRUE(text.contains("\n" + code + " (" + code + ".PKD)")) << text.toStdString();
            EXPECT_EQ(saveLeft(), QStringList{}) << "nothing of the save left";

            messages_.shown.clear();
            nextStart();
            open();
            EXPECT_EQ(messages_.shown.size(), 0) << messages_.shown.value(0).text.toStdString();
            EXPECT_EQ(formulaPrices().join(", "), prices);
            EXPECT_EQ(testsupport::readBytes(moved), before["S.PCK"]) << "the set file as it was";
        }
        EXPECT_EQ(outcomes, expected);
    }
}

// A set saved on a stick: "Kay&det" killed inside its save, the next start made while the stick is away.
// That start keeps the journal and every work and kept file of the save in the data folder, and its box
// names the folder; the start after the stick is back finishes (or undoes) the save: the set and its
// formulas all new (or all old), nothing left.
TEST_F(SetCrashTest, AKaydetWhoseSetFolderIsAwayAtTheNextStartIsFinishedWhenItIsBack) {
    QTemporaryDir mount;
    const QString stick = mount.filePath("stick"), away = mount.filePath("away");
    ASSERT_TRUE(QDir().mkpath(stick));
    const QString set = stick + "/S.PCK";
    const QMap<QString, QByteArray> before = makeSetOfThree(set);
    const auto restore = [&] { restoreOnStick(stick, before); };
    const QStringList steps = kaydetSteps(set);
    ASSERT_EQ(setState(set), kNewSetState);
    const auto rename = moveTo;
    QStringList outcomes;
    for (int n = 1; n <= steps.size(); ++n) {
        const QString step = steps[n - 1];
        if (step != "mark" && !step.startsWith("rename") && step != "done") continue;
        SCOPED_TRACE(step.toStdString());
        restore();
        const ChildRun run = runChild({programState().CDATADIR, "kaydet", set, "55", "--kill-at", QString::number(n)});
        EXPECT_TRUE(run.killed) << run.out.toStdString();
        const QMap<QString, QByteArray> killed = entries(programState().CDATADIR);
        EXPECT_EQ(QStringList(killed.keys()).filter(".kaydet-gunlugu").size(), 1);

        // The start with the stick away: nothing of the save goes, the box names the folder.
        rename(stick, away);
        messages_.shown.clear();
        nextStart();
        EXPECT_EQ(entries(programState().CDATADIR), killed) << "nothing of the save removed while the folder is away";
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_TRUE(messages_.shown[0].text.startsWith("S.PCK setinin yarıda kesilen kaydının klasörüne şu anda "
                                                       "erişilemiyor: " + QDir::toNativeSeparators(stick) + "."))
            << messages_.shown[0].text.toStdString();

        // The stick back, the next start.
        rename(away, stick);
        messages_.shown.clear();
        nextStart();
        const QString now = setState(set);
        QString outcome = now == kOldSetState ? "old" : now == kNewSetState ? "new" : "mixed: " + now;
        ASSERT_EQ(messages_.shown.size(), 1);
        outcome += messages_.shown[0].text.startsWith("S.PCK setinin yarıda kesilen kaydı tamamlandı.") ? ", finished"
                   : messages_.shown[0].text.startsWith("S.PCK setinin yarıda kesilen kaydı geri alındı") ? ", undone"
                                                                                                      : ", box: " + messages_.shown[0].text;
        outcomes.append(step + ": " + outcome);
        EXPECT_EQ(QStringList(entries(programState().CDATADIR).keys()), (QStringList{"F1.PKD", "F2.PKD", "F3.PKD"}));
        EXPECT_EQ(QStringList(entries(stick).keys()), QStringList{"S.PCK"});
    }
    QStringList expected;
    for (const QString& step : steps) {
        if (step == "mark") expected.append(step + ": old, undone");
        else if (step.startsWith("rename") || step == "done") expected.append(step + ": new, finished");
    }
    EXPECT_EQ(outcomes, expected);
}

// "Kay&det" of a set of three whose rename fails and whose put-back fails too (a failing share: EIO; a folder turned
// read-only: EROFS), run whole and killed at each step from its journal's last line on. Run whole, its failure box
// says which file holds what and that the next start finishes the save (no file went back) or undoes it (one
// did), and its journal and every kept and work file stay; killed anywhere, or run whole, the next start (or the
// next opening of the set) leaves the set and its formulas all new or all old, with one box (of a save run whole,
// told as a failed one), and nothing of the save but the new contents an undo sets aside.
TEST_F(SetCrashTest, AKaydetWhosePutBackFailsKeepsItsRecordAndEndsWholeWhereverItIsKilled) {
    const QString set = path("S.PCK");
    const QMap<QString, QByteArray> before = makeSetOfThree(set);
    const auto restore = [&] { restoreData(before); };
    const struct {
        const char* name;
        QStringList faults;
        bool finishes;  // no file went back: the next start finishes the save
    } cases[] = {
        {"nothing goes back", {"rename F3.PKD=5", "put back F2.PKD=5", "put back F1.PKD=5", "put back S.PCK=5"}, true},
        {"the set file goes back", {"rename F2.PKD=30", "put back F1.PKD=30"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList faulted;
        for (const QString& fault : c.faults) faulted << "--fault" << fault;
        restore();
        const ChildRun whole = runChild(QStringList{programState().CDATADIR, "kaydet", set, "55"} + faulted);
        EXPECT_EQ(whole.exitCode, 1) << whole.out.toStdString();
        QStringList steps;
        QString box;
        for (const QString& line : whole.out.split('\n')) {
            if (line.startsWith("STEP ")) steps.append(line.section(' ', 2));
            if (line.startsWith("BOX ") && line.contains("geri konamadı")) box = line;
        }
        EXPECT_TRUE(steps.contains("put back F1.PKD") && !steps.contains("done") && steps.last() == "reopen")
            << steps.join(", ").toStdString();
        EXPECT_TRUE(box.contains("Kayıt yarıda kaldı ve yerine konan dosyaların hepsi eski haline geri konamadı"))
            << whole.out.toStdString();
        EXPECT_TRUE(box.contains(c.finishes ? "kaydı tamamlar" : "kaydı geri alır")) << box.toStdString();
        EXPECT_EQ(QDir(programState().CDATADIR).entryList({"*.kaydet-gunlugu"}, QDir::Files | QDir::Hidden).size(), 1);
        messages_.shown.clear();
        nextStart();
        EXPECT_EQ(setState(set), c.finishes ? kNewSetState : kOldSetState);
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_TRUE(messages_.shown[0].text.startsWith(
            c.finishes ? "S.PCK setinin başarısız olan kaydı tamamlandı." : "S.PCK setinin başarısız olan kaydı geri alındı"))
            << messages_.shown[0].text.toStdString();
        EXPECT_EQ(dataLeft(), (QStringList{"F1.PKD", "F2.PKD", "F3.PKD", "S.PCK"}));

        // Killed at each step from the mark on; every other one taken up by the next opening of the set.
        QStringList outcomes, expected;
        for (int n = int(steps.indexOf("mark")) + 1; n <= steps.size(); ++n) {
            const QString step = steps[n - 1];
            SCOPED_TRACE(QString("%1 %2").arg(n).arg(step).toStdString());
            restore();
            const ChildRun run = runChild(QStringList{programState().CDATADIR, "kaydet", set, "55", "--kill-at",
                                                      QString::number(n)} + faulted);
            EXPECT_TRUE(run.killed) << run.out.toStdString();
            messages_.shown.clear();
            if (n % 2 == 0) {
                multimixtest::ShellHost host;
                EXPECT_TRUE(multimix::DOOPENFILE(host, set));
                multimix::closeOpenSetFile(host.openSet());
            } else {
                nextStart();
            }
            const QString now = setState(set);
            outcomes.append(step + ": " + (now == kOldSetState ? "old" : now == kNewSetState ? "new" : "mixed: " + now));
            EXPECT_LE(messages_.shown.size(), 1) << "one box";
            EXPECT_EQ(dataLeft(), (QStringList{"F1.PKD", "F2.PKD", "F3.PKD", "S.PCK"}));
            // Complete and nothing back yet: finished; the set file back (at the end): undone.
            expected.append(step + ": " + (step == "mark" || (step == "reopen" && !c.finishes) ? "old" : "new"));
        }
        EXPECT_EQ(outcomes, expected);
    }
}

// "Kay&det" that fails and keeps its record (a rename and the put-backs refused, as a share that drops), then a second
// save in the same run with later values, run whole and killed at each of its steps: "Kay&det" again (later prices),
// the set file alone (later amounts), one formula written back alone, or the formulas alone (later prices). Run whole,
// it asks nothing; it takes the first record over for the files it covers (the files it writes, and those of its
// scope that hold what it would write), and retires the record where those are every file it names. Killed anywhere,
// the next start (or the next opening of the set) leaves each file the second save covers as the first save's box
// said (killed before the second save's journal is complete) or as the second save wrote it, and every other file as
// the first save's box said, with one box, never a set said not whole, nothing in the trash where the second save
// ended, and nothing of either save beside the set but what an undo of the first sets aside of a file the second save
// did not write, each holding the first save's contents.
struct SecondSave {
    const char* name;
    QString road;          // the child's --again-road
    QList<int> formulas;   // the formulas it covers (0..2)
    bool setFile;          // it writes the set file (later amounts), or covers it as it stands
};
void PrintTo(const SecondSave& second, std::ostream* os) { *os << second.name; }
class SetCrashAfterAFailedSave : public SetCrashTest, public ::testing::WithParamInterface<SecondSave> {};

TEST_P(SetCrashAfterAFailedSave, ASecondSaveEndsWholeForWhatItCoversAndAsTheFirstBoxSaidForTheRestWhereverItIsKilled) {
    const SecondSave& second = GetParam();
    const QString set = path("S.PCK");
    const QMap<QString, QByteArray> before = makeSetOfThree(set);
    const auto restore = [&] {
        restoreData(before);
        ASSERT_TRUE(QDir(dir_.filePath("xdg-data/Trash")).removeRecursively());
    };
    const struct {
        const char* name;
        QStringList faults;
        bool finishes;  // what the first save's box says the next start does
    } cases[] = {
        {"nothing goes back", {"rename F2.PKD=5", "put back F1.PKD=5", "put back S.PCK=5"}, true},
        {"the set file goes back", {"rename F2.PKD=5", "put back F1.PKD=5"}, false},
    };
    // The set's state where the second save is done (`secondDone`) or not: each file it covers as it wrote it, every
    // other as the first save's box said.
    const auto expectedState = [&](bool finishes, bool secondDone) {
        QStringList parts;
        for (int i = 0; i < kCodes.size(); ++i)
            parts.append(kCodes[i] + '|' +
                         (second.road == "set" && secondDone ? QString("%1.750").arg(i + 1)
                          : finishes || (second.road == "kaydet" && secondDone) ? QString("%1.500").arg(i + 1)
                                                                                 : QString::number(i + 1)) +
                         '|' + kCodes[i] + ".PKD");
        for (int i = 0; i < kCodes.size(); ++i)
            parts.append(second.formulas.contains(i) && secondDone ? "66.000" : finishes ? "55.000" : "10.000");
        return parts.join(", ");
    };
    // A start, or the opening of the set: at most one box, returned without its paragraphs of leftovers moved to the
    // trash (each held against the files).
    const auto told = [&](const std::function<void()>& event) {
        const QMap<QString, QByteArray> files = filesIn({programState().CDATADIR});
        messages_.shown.clear();
        event();
        EXPECT_LE(messages_.shown.size(), 1) << "one box";
        return messages_.shown.isEmpty() ? QString() : withoutTrashed(messages_.shown[0].text, files);
    };
    const auto opening = [&] {
        multimixtest::ShellHost host;
        EXPECT_TRUE(multimix::DOOPENFILE(host, set));
        multimix::closeOpenSetFile(host.openSet());
    };
    const bool whole = second.setFile && second.formulas.size() == kCodes.size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args{programState().CDATADIR, "kaydet", set, "55"};
        for (const QString& fault : c.faults) args << "--fault" << fault;
        args << "--again" << "66" << "--again-road" << second.road;
        restore();
        const ChildRun run = runChild(args);
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
        const QString again = run.out.section("AGAIN\n", 1);
        EXPECT_FALSE(again.contains("BOX ")) << "the second save asks nothing: " << again.toStdString();
        QStringList steps;
        for (const QString& line : again.split('\n'))
            if (line.startsWith("STEP ")) steps.append(line.section(' ', 2));
        ASSERT_TRUE(steps.contains("retire") && steps.contains("retire files")) << steps.join(", ").toStdString();
        EXPECT_EQ(QDir(programState().CDATADIR).entryList({"*.kaydet-gunlugu"}, QDir::Files | QDir::Hidden).size(),
                  whole ? 0 : 1);
        const QString box = told(nextStart);
        EXPECT_EQ(box.isEmpty(), whole) << box.toStdString();
        if (!whole) {
            EXPECT_TRUE(box.contains("Sonraki bir kaydınızla kaydettiğiniz gibi bırakılanlar")) << box.toStdString();
        }
        EXPECT_EQ(setState(set), expectedState(c.finishes, true));
        EXPECT_TRUE(trashed().isEmpty());

        // Killed at each step; every other one taken up by the opening of the set first, then the start.
        QStringList outcomes, expected;
        const qsizetype mark = steps.indexOf("mark");
        ASSERT_GE(mark, 0) << steps.join(", ").toStdString();
        for (int n = 1; n <= steps.size(); ++n) {
            const QString step = steps[n - 1];
            SCOPED_TRACE(QString("%1 %2").arg(n).arg(step).toStdString());
            restore();
            const ChildRun killed = runChild(args + QStringList{"--kill-at", QString::number(n)});
            EXPECT_TRUE(killed.killed) << killed.out.toStdString();
            QStringList boxes;
            QString opened;
            if (n % 2 == 0) {
                boxes.append(told(opening));
                opened = setState(set);
            }
            boxes.append(told(nextStart));
            boxes.append(told(nextStart));
            EXPECT_TRUE(boxes.last().isEmpty()) << "a second start has nothing to tell: " << boxes.last().toStdString();
            const QString now = setState(set);
            if (n % 2 == 0) {
                EXPECT_EQ(opened, now) << "the opening left the set as the start does";
            }
            const bool secondDone = n - 1 > mark;
            outcomes.append(step + ": " + now);
            expected.append(step + ": " + expectedState(c.finishes, secondDone));
            for (const QString& told : boxes) {
                EXPECT_FALSE(told.contains("bütün değil")) << told.toStdString();
                EXPECT_FALSE(told.contains("Çöküş")) << told.toStdString();
            }
            // The first record told as its box said: whole where the second save did not end, else, where the second
            // save covers only some of its files, for the rest, naming the files left as saved.
            const QString said = boxes.join("\n\n");
            if (!secondDone) {
                EXPECT_TRUE(said.contains(c.finishes ? "başarısız olan kaydı tamamlandı." : "başarısız olan kaydı geri alındı;"))
                    << said.toStdString();
            } else if (!whole) {
                EXPECT_TRUE(said.contains(c.finishes ? "başarısız olan kaydı, sonraki bir kaydınızın kapsadığı dosyalar "
                                                       "dışında, tamamlandı."
                                                     : "başarısız olan kaydı geri alındı; sonraki bir kaydınızın kapsadığı "
                                                       "dosyalar kaydettiğiniz gibi"))
                    << said.toStdString();
            }
            EXPECT_EQ(said.contains("Sonraki bir kaydınızla kaydettiğiniz gibi bırakılanlar"), secondDone && !whole)
                << said.toStdString();
            EXPECT_EQ(dataLeft(), (QStringList{"F1.PKD", "F2.PKD", "F3.PKD", "S.PCK"}));
            if (secondDone) {
                EXPECT_TRUE(trashed().isEmpty()) << trashed().size();
            }
            // Set aside only by an undo of the first save, which its box said, of a file the second save did not
            // write; each holds the first save's contents.
            for (const QString& name : QDir(programState().CDATADIR).entryList({"*.kaydin-yeni-icerigi"}, QDir::Files)) {
                EXPECT_FALSE(c.finishes) << name.toStdString();
                const QString of = name.section(".kaydin", 0, 0);
                if (of == "S.PCK") {
                    EXPECT_FALSE(second.setFile && secondDone) << name.toStdString();
                    continue;
                }
                EXPECT_FALSE(second.formulas.contains(int(kCodes.indexOf(of.section('.', 0, 0)))) && secondDone)
                    << name.toStdString();
                const multimix::SFORMULAREAD aside(problemModel(), nullptr, name, of.section('.', 0, 0));
                EXPECT_EQ(aside.RESULT == 1 ? aside.ACFYMGIR[0].YMPRICE.trimmed() : QString(), "55.000") << name.toStdString();
            }
        }
        EXPECT_EQ(outcomes, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(SecondSaves, SetCrashAfterAFailedSave,
                         ::testing::Values(SecondSave{"Kaydet", "kaydet", {0, 1, 2}, true},
                                           SecondSave{"TheSetFileAlone", "set", {}, true},
                                           SecondSave{"OneFormula", "formula", {1}, false},
                                           SecondSave{"TheFormulasAlone", "formulas", {0, 1, 2}, false}),
                         [](const ::testing::TestParamInfo<SecondSave>& info) { return std::string(info.param.name); });

// "Kay&det" of a set on a stick killed at each of its steps, and then, before the next starts, what may
// befall the journal or the stick:
//   - another member of the data folder's group tries to give the journal a second name: the journal is its
//     owner's alone, so the system refuses (a real child process of another user), and the start takes the
//     save up;
//   - the user gives it second names (a link tree of the data folder and the stick, as a backup tool or
//     `cp -al` makes, and one more name in the data folder): the start takes the save up all the same, the
//     names elsewhere stay as they were, nothing is moved aside, and once the user deletes them a later start
//     has nothing to tell;
//   - the user gives it a second name and removes it again;
//   - the stick comes back at another mount point, where the set is opened, then back at its own;
//   - the stick comes back without the set file (the user moved it away): the start keeps the save whole
//     and puts no file in its place, and the user's copy comes back where no set file stands;
//   - the user puts an older copy of the set file in the place of the one moved away: the start takes the
//     save up over it; where it undoes the save its box warns not to put the moved copy back, which holds the
//     new contents, and where it finishes the save over the older copy, that the copy moved away is the old one;
//   - a restore that kept the links but not the modes leaves the journal open to others with a second name in
//     a backup: the start refuses it, and the user deletes it where its box allows (else first finishes the
//     save as its box says): the next start loses nothing;
//   - the user moves the set file away (the box says which copy holds the new set file) and puts a week-old
//     one in its place: the next box says it again, and the set made whole as it says ends all new;
//   - another program saves a formula that is still old over the complete save: the finish says the set is
//     not whole, leaves that formula as the other program wrote it and keeps the save's new contents of it
//     beside it under the name the box gives, which put in its place makes the set all new;
//   - the user renames the journal: the start keeps every file of the save, by its own clean-up and the
//     opening of the set, and tells it, again at the opening and the next start only while the set is half new;
//     given the name its box offers, the next start takes the save up;
//   - the user moves the journal into the user root, or into the program folder of an install in the home: the
//     same, and moved into the data folder under the name its box offers, the next start takes the save up;
//   - what follows the journal's last line is changed (a blank line, "\r\n" endings, zeros, a note of no file,
//     a start's note cut short and the next start's note after it): the start takes the save up all the same;
//   - the stick comes back without the set file's work file;
//   - the folders are copied off and back (every file under its name with other identity numbers).
// Every set ends whole (all old or all new) after the starts, every box is held against the files as that
// start leaves them, and nothing a journal names is removed but by the journal's take-up.
TEST_P(SetCrashOnFileSystem, AKilledKaydetOfASetElsewhereEndsWholeWhateverBefallsItsJournalOrFolder) {
    QTemporaryDir mount;
    const QString stick = mount.filePath("LABEL"), other = mount.filePath("LABEL1");
    const QString usersCopy = mount.filePath("S.PCK.kopya");
    const QString backup = mount.filePath("yedek");
    ASSERT_TRUE(QDir().mkpath(stick));
    // The program folder of an install in the home, which the user can write.
    programFolders.programDir(mount.filePath("program"));
    ASSERT_TRUE(QDir().mkpath(programState().CPROGDIR));
    const QString set = stick + "/S.PCK";
    const QMap<QString, QByteArray> before = makeSetOfThree(set);
    const QStringList steps = kaydetSteps(set);
    ASSERT_EQ(setState(set), kNewSetState);
    const auto journalOf = [this]() -> QString {
        const QStringList found =
            QDir(programState().CDATADIR).entryList({"*.kaydet-gunlugu"}, QDir::Files | QDir::Hidden | QDir::System);
        return found.isEmpty() ? QString() : path(found[0]);
    };
    const bool asRoot = ::geteuid() == 0;
    const gid_t group = 65534;
    // The data folder shared by a group: new files take its group; the user's umask lets the group write.
    const mode_t umaskBefore = ::umask(002);
    if (asRoot) {
        ASSERT_EQ(::chown(QFile::encodeName(programState().CDATADIR).constData(), 0, group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(programState().CDATADIR).constData(), 02775), 0);
    }
    const auto link = [](const QString& from, const QString& to) {
        EXPECT_EQ(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0) << to.toStdString();
    };
    // The folder `from` as `to`: every file copied with its bytes and permission bits, new files.
    const auto copyFolder = [](const QString& from, const QString& to) {
        ASSERT_TRUE(QDir().mkpath(to));
        for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
            ASSERT_TRUE(testsupport::writeBytes(to + "/" + name, testsupport::readBytes(from + "/" + name)));
            ASSERT_TRUE(QFile::setPermissions(to + "/" + name, QFile::permissions(from + "/" + name)));
        }
    };
    // A later start, which has nothing to tell.
    const auto noBoxOfLaterStart = [this] {
        messages_.shown.clear();
        nextStart();
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.shown.value(0).text.toStdString();
    };

    // Nothing of the save removed by the start just made (whose box was `told`), by an opening of the set nor by a
    // later start: the data folder stays as `data`, the stick as `onStick`. The opening and the later start tell the
    // set again, each in one box, exactly where that box said it is half new.
    const auto keptAndToldWhileHalfNew = [&](const QString& told, const QMap<QString, QByteArray>& data,
                                             const QMap<QString, QByteArray>& onStick) {
        const QString halfNew = "S.PCK seti bütün değil";
        EXPECT_EQ(entries(programState().CDATADIR), data);
        EXPECT_EQ(entries(stick), onStick);
        messages_.shown.clear();
        {
            multimixtest::ShellHost host;
            EXPECT_TRUE(multimix::DOOPENFILE(host, set));
            multimix::closeOpenSetFile(host.openSet());
        }
        nextStart();
        ASSERT_EQ(messages_.shown.size(), told.contains(halfNew) ? 2 : 0) << messages_.shown.value(0).text.toStdString();
        for (const platform::MessageBoxRequest& box : messages_.shown)
            EXPECT_TRUE(box.text.contains(halfNew)) << box.text.toStdString();
        EXPECT_EQ(entries(programState().CDATADIR), data);
        EXPECT_EQ(entries(stick), onStick);
    };

    // The journal moved out of the data folder into `folder` (the user root, the program folder): the start keeps
    // every file of the save, tells it (again only while the set is half new) and offers the name to give it in the
    // data folder; moved there under that name, the next start takes the save up.
    const auto movedOut = [&](const QString& folder) {
        const QString journal = journalOf();
        if (journal.isEmpty()) return false;
        const QString name = QFileInfo(journal).fileName();
        moveTo(journal, folder + "/" + name);
        const QMap<QString, QByteArray> data = entries(programState().CDATADIR), onStick = entries(stick);
        nextStartHeld(set);
        EXPECT_EQ(messages_.shown.size(), 1);
        const QString text = messages_.shown.value(0).text;
        const QString offer = "programın ele alması için günlüğü " + programState().CDATADIR + " klasörüne ";
        EXPECT_TRUE(text.startsWith(name + " kayıt günlüğü ele alınmadı: veri klasörünün dışında duruyor; program "
                                    "kayıt günlüklerini yalnızca " + programState().CDATADIR + " klasöründe ele "
                                    "alır. Hiçbir dosya değiştirilmedi, adlandırdığı dosyalar yerlerinde bırakıldı; "
                                    "günlük " + folder + " klasöründe " + name + ".reddedildi adıyla kenara alındı."))
            << text.toStdString();
        EXPECT_EQ(text.count(offer), 1) << "the way said once: " << text.toStdString();
        const QString given = text.section(offer, 1).section(" adıyla taşıyın", 0, 0);
        EXPECT_TRUE(isSaveJournalName(given)) << given.toStdString();
        keptAndToldWhileHalfNew(text, data, onStick);
        // As the box says: the next start takes the save up.
        moveTo(folder + "/" + name + ".reddedildi", path(given));
        messages_.shown.clear();
        nextStartHeld(set);
        EXPECT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(QStringList(entries(folder).keys()).filter("gunlugu"), QStringList{}) << "nothing left there";
        return true;
    };
    // What follows the journal's last line changed (`tail`), as an editor, a crash during a start's note or
    // another program leaves it: the next start takes the save up all the same.
    const auto tailed = [&](const std::function<QByteArray(const QByteArray&)>& tail) {
        const QString journal = journalOf();
        if (journal.isEmpty()) return false;
        const QFile::Permissions modes = QFile::permissions(journal);
        EXPECT_TRUE(testsupport::writeBytes(journal, tail(testsupport::readBytes(journal))));
        EXPECT_TRUE(QFile::setPermissions(journal, modes));
        nextStartHeld(set);
        EXPECT_EQ(messages_.shown.size(), 1);
        return true;
    };
    const auto journalComplete = [&] { return testsupport::readBytes(journalOf()).contains("\ntamam "); };

    struct Scenario {
        const char* name;
        // What befalls the killed save before the starts; false: nothing to do at this step.
        std::function<bool()> befall;
        bool journalledOnly = false;  // it befalls only a save killed while its journal stands
    };
    const QList<Scenario> scenarios = {
        {"a group member's second name",
         [&] {
             const QString journal = journalOf();
             if (journal.isEmpty() || !asRoot) return false;
             // A real process of another user of the group, linking through the opened folder.
             const int folder = ::open(QFile::encodeName(programState().CDATADIR).constData(), O_RDONLY | O_DIRECTORY);
             EXPECT_GE(folder, 0);
             const QByteArray name = QFile::encodeName(QFileInfo(journal).fileName());
             const pid_t child = ::fork();
             if (child == 0) {
                 const gid_t groups[] = {group};
                 if (::setgroups(1, groups) != 0 || ::setgid(group) != 0 || ::setuid(65534) != 0) ::_exit(2);
                 ::_exit(::linkat(folder, name.constData(), folder, "ikinci-ad", 0) == 0 ? 0 : errno == EPERM ? 1 : 3);
             }
             int status = 0;
             EXPECT_EQ(::waitpid(child, &status, 0), child);
             ::close(folder);
             EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the link is refused: " << status;
             nextStartHeld(set);
             return true;
         },
         true},
        {"the user's second names, kept, then deleted",
         [&] {
             const QString journal = journalOf();
             if (journal.isEmpty()) return false;
             // The backup's link tree of both folders, taken after the crash, and a name in the data folder.
             QDir(backup).removeRecursively();
             QMap<QString, QByteArray> backedUp;
             for (const QString& folder : {programState().CDATADIR, stick}) {
                 const QString to = backup + "/" + QFileInfo(folder).fileName();
                 EXPECT_TRUE(QDir().mkpath(to));
                 for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                     link(folder + "/" + name, to + "/" + name);
                     backedUp[to + "/" + name] = testsupport::readBytes(folder + "/" + name);
                 }
             }
             link(journal, path("ikinci-ad"));
             backedUp[path("ikinci-ad")] = testsupport::readBytes(journal);
             nextStartHeld(set);
             EXPECT_EQ(messages_.shown.size(), 1) << "the save taken up and told";
             nextStartHeld(set);
             EXPECT_EQ(messages_.shown.size(), 1) << "and only once";
             for (auto it = backedUp.cbegin(); it != backedUp.cend(); ++it)
                 EXPECT_EQ(testsupport::readBytes(it.key()), it.value()) << it.key().toStdString();
             EXPECT_EQ(QDir(programState().CDATADIR).entryList({"*reddedildi*"}, QDir::Files | QDir::Hidden).size(), 0)
                 << "nothing moved aside";
             // The user deletes the second names: nothing left to tell.
             EXPECT_TRUE(QDir(backup).removeRecursively());
             EXPECT_TRUE(QFile::remove(path("ikinci-ad")));
             noBoxOfLaterStart();
             return true;
         },
         true},
        {"the user's second name, removed again",
         [&] {
             const QString journal = journalOf();
             if (journal.isEmpty()) return false;
             link(journal, path("ikinci-ad"));
             EXPECT_TRUE(QFile::remove(path("ikinci-ad")));
             nextStartHeld(set);
             return true;
         },
         true},
        {"back at another mount point, opened there",
         [&] {
             moveTo(stick, other);
             const QMap<QString, QByteArray> data = entries(programState().CDATADIR), there = entries(other);
             nextStart();
             const bool journalled = !journalOf().isEmpty();
             if (journalled) {
                 EXPECT_EQ(entries(programState().CDATADIR), data);
                 EXPECT_EQ(entries(other), there);
             }
             {
                 multimixtest::ShellHost host;
                 multimix::DOOPENFILE(host, other + "/S.PCK");
                 multimix::closeOpenSetFile(host.openSet());
             }
             if (journalled) {
                 EXPECT_EQ(entries(other), there) << "the open spares the journal's files";
             }
             moveTo(other, stick);
             messages_.shown.clear();
             nextStartHeld(set);
             return true;
         }},
        {"back without the set file, which comes back where none stands",
         [&] {
             moveTo(set, usersCopy);
             const QMap<QString, QByteArray> data = entries(programState().CDATADIR), onStick = entries(stick);
             nextStartHeld(set);
             EXPECT_FALSE(QFileInfo::exists(set)) << "no file put in the place of the user's copy";
             if (!journalOf().isEmpty()) {
                 EXPECT_EQ(testsupport::withoutJournalNotes(entries(programState().CDATADIR)), data) << "the save kept whole";
                 EXPECT_EQ(entries(stick), onStick);
             }
             moveTo(usersCopy, set);
             nextStartHeld(set);
             return true;
         }},
        {"an older copy put in the place of the set file moved away",
         [&] {
             // A save that had finished: an older copy over it is the user's own change.
             if (journalOf().isEmpty() && setState(set) == kNewSetState) return false;
             moveTo(set, usersCopy);
             EXPECT_TRUE(testsupport::writeBytes(set, before.value("S.PCK")));
             nextStartHeld(set);
             const QString text = messages_.shown.isEmpty() ? QString() : messages_.shown.last().text;
             const bool warned = listUnder(text, "Çöküşten sonra başka bir yere alınmış bir kopyaları bu kaydın yeni "
                                                 "içeriklerini tutuyor olabilir; böyle bir kopyayı geri konan dosyanın "
                                                 "üzerine koymayın, set yeniden yarım kalır:") == QStringList{set};
             const bool warnedOld = listUnder(text, "Çöküşten sonra başka bir yere alınmış bir kopyaları kayıttan önceki "
                                                    "içeriklerini tutuyor olabilir; böyle bir kopyayı tamamlanan dosyanın "
                                                    "üzerine koymayın, set yeniden yarım kalır:") == QStringList{set};
             // Where the copy moved away held the save's new contents and the save was undone, the box says so;
             // where the save was finished over the older copy, it says that the copy moved away is the old one.
             const bool copyWasNew = testsupport::readBytes(usersCopy) != before.value("S.PCK");
             EXPECT_EQ(warned, copyWasNew && setState(set) == kOldSetState) << text.toStdString();
             EXPECT_EQ(warnedOld, !copyWasNew && text.startsWith("S.PCK setinin yarıda kesilen kaydı tamamlandı."))
                 << text.toStdString();
             EXPECT_FALSE(warned && warnedOld);
             return true;
         }},
        {"a journal refused for its modes, deleted as its box allows",
         [&] {
             const QString journal = journalOf();
             if (journal.isEmpty()) return false;
             // A restore that kept the links but not the modes: the journal open to others, with a second name in
             // the backup.
             QDir(backup).removeRecursively();
             EXPECT_TRUE(QDir().mkpath(backup));
             link(journal, backup + "/ikinci-ad");
             EXPECT_TRUE(QFile::setPermissions(journal, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ReadGroup | QFileDevice::ReadOther));
             nextStartHeld(set);
             EXPECT_EQ(messages_.shown.size(), 1);
             const QString text = messages_.shown.value(0).text;
             EXPECT_TRUE(text.startsWith(QFileInfo(journal).fileName() + " kayıt günlüğü ele alınmadı: "))
                 << text.toStdString();
             const bool complete = testsupport::readBytes(journal + ".reddedildi").contains("\ntamam ");
             if (!text.contains("Günlüğe baktıktan sonra onu silebilirsiniz.")) {
                 // Not to be deleted before the save is finished: as the box says, each work file in the place of the
                 // file its name starts with.
                 EXPECT_TRUE(complete) << text.toStdString();
                 for (const QString& work : listUnder(text, "Yeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:"))
                     moveTo(work, work.left(work.lastIndexOf(".tmp")));
             }
             const QString whole = setState(set);
             EXPECT_EQ(whole, complete ? kNewSetState : kOldSetState) << text.toStdString();
             EXPECT_TRUE(QFile::remove(journal + ".reddedildi"));
             // The next start moves what the journal kept to the trash, as its box said: nothing lost.
             messages_.shown.clear();
             nextStartHeld(set);
             EXPECT_EQ(setState(set), whole);
             QDir(backup).removeRecursively();
             return true;
         },
         true},
        {"a formula changed by another program before the finish",
         [&] {
             const QString journal = journalOf();
             // A complete journal whose F2 is still the old one.
             if (journal.isEmpty() || !testsupport::readBytes(journal).contains("\ntamam ") ||
                 testsupport::readBytes(path("F2.PKD")) != before.value("F2.PKD"))
                 return false;
             // The other program's save: a new F2 renamed over it.
             const formulafiles::Formula theirs{{{"Arpa", num(77), "", "", "", true, 0, num(100)}},
                                                {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1}}},
                                                {}};
             formulafiles::writeFormula("BASKA.PKD", theirs);
             moveTo(path("BASKA.PKD"), path("F2.PKD"));
             const QByteArray theirBytes = testsupport::readBytes(path("F2.PKD"));
             nextStartHeld(set);
             EXPECT_EQ(messages_.shown.size(), 1);
             const QString text = messages_.shown.value(0).text;
             EXPECT_TRUE(text.startsWith("S.PCK setinin yarıda kesilen kaydı tamamlandı. Set bütün değil"))
                 << text.toStdString();
             EXPECT_EQ(listUnder(text, "Bu kayıttan sonra başka bir program ya da kayıt tarafından değiştirildikleri için dokunulmayanlar:"),
                       QStringList{"F2 (F2.PKD)"});
             EXPECT_EQ(listUnder(text, "Yeni içerikleriyle kaydedilenler:"),
                       (QStringList{"S.PCK", "F1 (F1.PKD)", "F3 (F3.PKD)"}));
             EXPECT_EQ(testsupport::readBytes(path("F2.PKD")), theirBytes) << "the other program's F2 untouched";
             const QStringList aside = listUnder(text, "Bu kaydın onlara yazacağı yeni içerikler, yanlarında şu adlarla "
                                                       "saklandı:");
             EXPECT_EQ(aside, QStringList{path("F2.PKD.kaydin-yeni-icerigi")});
             // The save's F2 put in the place of theirs, as the user may: the set all new.
             moveTo(path("F2.PKD.kaydin-yeni-icerigi"), path("F2.PKD"));
             EXPECT_EQ(setState(set), kNewSetState);
             noBoxOfLaterStart();
             return true;
         },
         true},
        {"the journal renamed, then given the name its box offers",
         [&] {
             const QString journal = journalOf();
             if (journal.isEmpty()) return false;
             moveTo(journal, path("gunluk-yedek"));
             const QMap<QString, QByteArray> data = entries(programState().CDATADIR), onStick = entries(stick);
             nextStartHeld(set);
             EXPECT_EQ(messages_.shown.size(), 1);
             const QString text = messages_.shown.value(0).text;
             const QString offer = "programın ele alması için günlüğe aynı klasörde ";
             EXPECT_TRUE(text.startsWith("gunluk-yedek kayıt günlüğü ele alınmadı: adı bir kayıt günlüğünün adı değil "
                                         "(adı değiştirilmiş). Hiçbir dosya değiştirilmedi, adlandırdığı dosyalar "
                                         "yerlerinde bırakıldı; günlük " + programState().CDATADIR + " klasöründe "
                                         "gunluk-yedek.reddedildi adıyla kenara alındı."))
                 << text.toStdString();
             EXPECT_EQ(text.count(offer), 1) << "the way said once: " << text.toStdString();
             const QString name = text.section(offer, 1).section(" adını verin", 0, 0);
             EXPECT_TRUE(isSaveJournalName(name)) << name.toStdString();
             QMap<QString, QByteArray> aside = data;
             aside["gunluk-yedek.reddedildi"] = aside.take("gunluk-yedek");
             keptAndToldWhileHalfNew(text, aside, onStick);
             // The name the box offers: the next start takes the save up.
             moveTo(path("gunluk-yedek.reddedildi"), path(name));
             messages_.shown.clear();
             nextStartHeld(set);
             EXPECT_EQ(messages_.shown.size(), 1);
             return true;
         },
         true},
        {"the journal moved into the user root, then where its box says",
         [&] { return movedOut(programState().CUSERROOT); }, true},
        {"the journal moved into the program folder, then where its box says",
         [&] { return movedOut(programState().CPROGDIR); }, true},
        {"the set file moved away, then a week-old one put in its place",
         [&] {
             if (journalOf().isEmpty()) return false;
             const QString newAway = "Başka bir yere alınan kopyası bu kaydın yeni içeriğini tutanlar:";
             moveTo(set, usersCopy);
             nextStartHeld(set);
             // Where the save had renamed the set file, the copy moved away is its new set file, and the box says so.
             const bool copyIsNew = testsupport::readBytes(usersCopy) != before.value("S.PCK");
             EXPECT_EQ(listUnder(messages_.shown.value(0).text, newAway) == QStringList{set}, copyIsNew)
                 << messages_.shown.value(0).text.toStdString();
             QByteArray weekOld = before.value("S.PCK");
             EXPECT_TRUE(weekOld.contains("1          F1.PKD"));
             EXPECT_TRUE(testsupport::writeBytes(set, weekOld.replace("1          F1.PKD", "7          F1.PKD")));
             messages_.shown.clear();
             nextStartHeld(set);
             // The next box says it again, and never that the set file did not take its new contents.
             const QString text = messages_.shown.value(0).text;
             EXPECT_FALSE(text.contains("alamadı")) << text.toStdString();
             EXPECT_EQ(listUnder(text, newAway) == QStringList{set}, copyIsNew) << text.toStdString();
             // As the box says: the copy that holds the new set file, or the new contents set aside beside it,
             // in the place of the week-old one; undone, the user's own copy back.
             const QStringList aside = listUnder(text, "Bu kaydın onlara yazacağı yeni içerikler, yanlarında şu adlarla "
                                                       "saklandı:");
             moveTo(aside.isEmpty() ? usersCopy : aside.value(0), set);
             return true;
         },
         true},
        {"a blank line after the journal's last line", [&] { return tailed([](const QByteArray& b) { return b + "\n"; }); },
         true},
        {"the journal saved with \\r\\n line endings",
         [&] { return tailed([](const QByteArray& b) { return QByteArray(b).replace("\n", "\r\n"); }); }, true},
        {"zeros after the journal's last line",
         [&] { return tailed([](const QByteArray& b) { return b + QByteArray(512, '\0'); }); }, true},
        {"a note of a place before the first file",
         [&] { return journalComplete() && tailed([](const QByteArray& b) { return b + "uzakta -1\n"; }); }, true},
        {"the set file away, the start's note cut short, the next start's note after it",
         [&] {
             if (journalOf().isEmpty() || !journalComplete()) return false;
             moveTo(set, usersCopy);
             nextStartHeld(set);
             // A power loss cut the note short, or there was none to write.
             QByteArray bytes = testsupport::readBytes(journalOf());
             bytes = bytes.endsWith("uzakta 0\n") ? bytes.chopped(5) : bytes + "uzak";
             const QFile::Permissions modes = QFile::permissions(journalOf());
             EXPECT_TRUE(testsupport::writeBytes(journalOf(), bytes));
             EXPECT_TRUE(QFile::setPermissions(journalOf(), modes));
             messages_.shown.clear();
             nextStartHeld(set);
             EXPECT_TRUE(testsupport::readBytes(journalOf()).startsWith(bytes)) << "nothing before the note changed";
             moveTo(usersCopy, set);
             messages_.shown.clear();
             nextStartHeld(set);
             EXPECT_TRUE(messages_.shown.value(0).text.startsWith("S.PCK setinin yarıda kesilen kaydı tamamlandı."))
                 << messages_.shown.value(0).text.toStdString();
             return true;
         },
         true},
        {"back without the set file's work file",
         [&] {
             const QByteArray old = before.value("S.PCK");
             for (const QString& name : QDir(stick).entryList({"S.PCK.tmp*"}, QDir::Files | QDir::Hidden))
                 if (testsupport::readBytes(stick + "/" + name) != old) {
                     EXPECT_TRUE(QFile::remove(stick + "/" + name));
                 }
             nextStartHeld(set);
             return true;
         }},
        {"the folders copied off and back",
         [&] {
             // Each folder renamed aside while its copy is made, so that no file gets its old numbers back.
             for (const QString& folder : {programState().CDATADIR, stick}) {
                 const QString aside = mount.filePath("aside");
                 moveTo(folder, aside);
                 copyFolder(aside, folder);
                 EXPECT_TRUE(QDir(aside).removeRecursively());
             }
             if (asRoot) {
                 EXPECT_EQ(::chown(QFile::encodeName(programState().CDATADIR).constData(), 0, group), 0);
                 EXPECT_EQ(::chmod(QFile::encodeName(programState().CDATADIR).constData(), 02775), 0);
             }
             nextStartHeld(set);
             return true;
         }},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        QStringList outcomes;
        for (int n = 1; n <= steps.size(); ++n) {
            const QString step = steps[n - 1];
            SCOPED_TRACE(QString("%1 %2").arg(n).arg(step).toStdString());
            const int at = steps.indexOf(step);
            const bool journalled = at >= steps.indexOf("mark") && at < steps.indexOf("reopen");
            if (scenario.journalledOnly && !journalled) continue;
            restoreOnStick(stick, before);
            QFile::remove(usersCopy);
            const ChildRun run = runChild({programState().CDATADIR, "kaydet", set, "55", "--kill-at", QString::number(n)});
            EXPECT_TRUE(run.killed) << run.out.toStdString();
            messages_.shown.clear();
            if (!scenario.befall()) continue;
            // The set opened afterwards, which removes what a save killed before its journal left beside it.
            {
                multimixtest::ShellHost host;
                EXPECT_TRUE(multimix::DOOPENFILE(host, set));
                multimix::closeOpenSetFile(host.openSet());
            }
            outcomes.append(step + ": " + outcomeOf(set).section(',', 0, 0));
            // (The new contents of a save undone stay beside their files, where its box names them.)
            EXPECT_EQ(QStringList(entries(programState().CDATADIR).keys()).filter(QRegularExpression("\\.PKD\\.tmp|gunlugu")),
                      QStringList{})
                << "nothing left in the data folder";
            EXPECT_EQ(QStringList(entries(stick).keys()).filter("S.PCK.tmp"), QStringList{}) << "nothing left on the stick";
        }
        // What each scenario ends in: a kill before the journal is complete leaves the set old; after it, new,
        // unless the save can no longer be finished whole.
        QStringList expected;
        const QString name = scenario.name;
        for (const QString& step : steps) {
            const int at = steps.indexOf(step);
            const bool journalled = at >= steps.indexOf("mark") && at < steps.indexOf("reopen");
            if (scenario.journalledOnly && !journalled) continue;
            const bool complete = at > steps.indexOf("mark");
            QString outcome = complete ? "new" : "old";
            if (name.startsWith("an older copy")) {
                if (step == "reopen") continue;
                // Only the kill before the set file's rename leaves its new contents beside it.
                if (complete && step != "rename S.PCK") outcome = "old";
            }
            if (name.contains("work file") && step == "rename S.PCK") outcome = "old";
            // Only a complete journal whose F2 is still old.
            if (name.startsWith("a formula changed") && (!complete || at >= steps.indexOf("rename F3.PKD"))) continue;
            // Only a complete journal.
            if ((name.startsWith("a note of") || name.contains("note cut short")) && !complete) continue;
            expected.append(step + ": " + outcome);
        }
        EXPECT_EQ(outcomes, expected);
    }
    ::umask(umaskBefore);
}

// Where the file system refuses to hold the save's work files, "Kay&det" says so in a box naming the
// folder and the reason before it renames anything: the set and its formulas stay as they were, and no
// work file is left.
TEST_F(SetCrashTest, AKaydetWhoseWorkFilesCannotBeHeldSaysSoAndChangesNothing) {
    const QString set = path("S.PCK");
    makeSetOfThree(set);
    const ChildRun run = runChild({programState().CDATADIR, "kaydet", set, "55", "--hold-fault"});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("SAVED"));
    EXPECT_TRUE(run.out.contains(QDir::toNativeSeparators(programState().CDATADIR) +
                                 " klasöründe çalışma dosyası diğer programlara karşı tutulamadı (" +
                                 platform::systemErrorText(ENOLCK) + ")"))
        << run.out.toStdString();
    EXPECT_EQ(setState(set), kOldSetState);
    EXPECT_EQ(QDir(programState().CDATADIR).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"F1.PKD", "F2.PKD", "F3.PKD", "S.PCK"}));
}

TEST_F(SetCrashTest, AKilledWriteBackLeavesTheOldOrTheNewFormula) {
    const formulafiles::Formula formula{{{"Arpa", num(10), "", "", num(60), true, 0, num(40)},
                                         {"Soya", num(30), "", num(5), "", true, 0, num(60)}},
                                        {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
                                         {4, "HP", "%", "", num(18, 4), "", {11, 44}, num(33, 4)}},
                                        {}};
    formulafiles::writeFormula("F.PKD", formula);
    const QByteArray oldBytes = testsupport::readBytes(path("F.PKD"));
    // Old: two feedstuffs at 10; new: three, the first at 55.
    const auto state = [this] {
        const multimix::SFORMULAREAD f(problemModel(), nullptr, "F.PKD", "F");
        if (f.RESULT != 1) return QStringLiteral("unreadable");
        return QStringLiteral("%1 at %2").arg(f.ACFYMGIR.size()).arg(f.ACFYMGIR[0].YMPRICE.trimmed());
    };
    ASSERT_EQ(state(), "2 at 10.000");
    QStringList outcomes;
    for (const QString& step : PDBFUPDATE::saveSteps()) {
        SCOPED_TRACE(step.toStdString());
        ASSERT_TRUE(testsupport::writeBytes(path("F.PKD"), oldBytes));
        const ChildRun run = runChild({programState().CDATADIR, "formula", "F.PKD", "55", "--kill", step});
        outcomes.append(state());
        EXPECT_TRUE(outcomes.last() == "2 at 10.000" || outcomes.last() == "3 at 55.000") << outcomes.last().toStdString();
        // A write-back reopens nothing: past the rename the child ends by itself.
        EXPECT_EQ(run.killed, step != "reopen") << run.out.toStdString();
    }
    EXPECT_EQ(outcomes, (QStringList{"2 at 10.000", "2 at 10.000", "2 at 10.000", "2 at 10.000", "2 at 10.000",
                                     "2 at 10.000", "3 at 55.000"}));
}

TEST_F(SetCrashTest, AFormulaWrittenBackByASecondProgramMeanwhileIsAsked) {
    const formulafiles::Formula formula{{{"Arpa", num(10), "", "", "", true, 0, num(40)},
                                         {"Soya", num(30), "", "", "", true, 0, num(60)}},
                                        {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}}},
                                        {}};
    struct Case {
        int answer;
        multimix::SFORMULAREAD::WriteBack outcome;
        QString price;  // of the first feedstuff in the file afterwards
    };
    const QList<Case> cases = {{platform::mb::IdYes, multimix::SFORMULAREAD::WriteBack::Written, "12.000"},
                               {platform::mb::IdCancel, multimix::SFORMULAREAD::WriteBack::Cancelled, "77.000"},
                               {platform::mb::IdNo, multimix::SFORMULAREAD::WriteBack::Cancelled, "77.000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        formulafiles::writeFormula("F.PKD", formula);
        multimix::SFORMULAREAD ours(problemModel(), nullptr, "F.PKD", "F");
        ASSERT_EQ(ours.RESULT, 1);
        ours.ACFYMGIR[0].YMPRICE = num(12);
        ours.LFYMDEG = ours.LFDEG = true;
        const ChildRun theirs = runChild({programState().CDATADIR, "formula", "F.PKD", "77"});
        ASSERT_EQ(theirs.exitCode, 0) << theirs.out.toStdString();

        messages_.shown.clear();
        messages_.answer(c.answer);
        testsupport::ScriptedFileDialogs dialogs;
        dialogs.answer(QString());  // No: the save-as dialog, cancelled
        EXPECT_EQ(ours.PROBDBFUPDATE("F.PKD"), c.outcome);
        ASSERT_FALSE(messages_.shown.isEmpty());
        EXPECT_EQ(messages_.shown[0].text, PDBFUPDATE::changedElsewhereText("F.PKD"));
        const multimix::SFORMULAREAD back(problemModel(), nullptr, "F.PKD", "F");
        EXPECT_EQ(back.ACFYMGIR[0].YMPRICE.trimmed(), c.price);
        EXPECT_EQ(back.ACFYMGIR.size(), c.answer == platform::mb::IdYes ? 2 : 3) << "Yes: our formula, whole";
    }
}

}  // namespace

}  // namespace set_crash_test
}  // namespace
