// "Kay&det" saves the work: a second program (tests/helpers/set_save_run_child.cpp) runs the multi-mix
// program on the example set, types a new price into ORNEK2's and ORNEK3's feedstuff windows (Arpa in
// ORNEK3), solves the set and clicks "Dosya" > "Kaydet"; it is then killed (SIGKILL) without closing
// anything. The formula file read back, by our reader and by Python's dbfread, holds the typed price and
// the formula's share of the set solve as its saved solution. And a "Kaydet" killed between the files of
// the set (ORNEK2 written, ORNEK3 not yet; the set file and ORNEK1, which hold the set, are no part of the
// save): the program started again finishes the save and says so.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/text/number_text.h"
#include "multimix/set_saving.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/program_folders.h"
#include "tests/multimix/program_run.h"
#include "tests/multimix/single_mix_start.h"

namespace {
namespace set_save_run_test {

namespace {

struct ChildRun {
    QString root, data, saved;
    QMap<QString, double> shares;  // feedstuff -> percent of ORNEK3 in the set solve
    QStringList boxes;
    bool killed = false;
};

// Runs the child until it has saved (or ended, or two minutes passed), then kills it. `whilePaused` runs
// when the child says it paused (--pause-at), with the folders it told so far.
ChildRun runUntilSavedAndKill(const QStringList& arguments = {},
                              const std::function<void(const ChildRun&)>& whilePaused = {}) {
    ChildRun run;
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(buildpaths::path(buildpaths::kSetSaveRunChild), arguments);
    EXPECT_TRUE(p.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    QByteArray pending;
    bool saved = false;
    while (!saved && waited.elapsed() < 120000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(200);
        pending += p.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QString rest = line.section(QLatin1Char(' '), 1);
            if (line.startsWith(QLatin1String("ROOT "))) run.root = rest;
            else if (line.startsWith(QLatin1String("DATA "))) run.data = rest;
            else if (line.startsWith(QLatin1String("SHARE "))) run.shares.insert(rest.section(QLatin1Char('|'), 0, 0), rest.section(QLatin1Char('|'), 1).toDouble());
            else if (line.startsWith(QLatin1String("BOX "))) run.boxes.append(rest);
            else if (line.startsWith(QLatin1String("PAUSED ")) && whilePaused) whilePaused(run);
            else if (line.startsWith(QLatin1String("SAVED"))) {
                run.saved = rest;
                saved = true;
            }
        }
    }
    if (!arguments.contains(QStringLiteral("--kill-at"))) {
        EXPECT_TRUE(saved) << "the child did not get to its save: " << p.readAllStandardError().toStdString();
    }
    if (p.state() != QProcess::Running) run.killed = p.exitStatus() == QProcess::CrashExit;
    if (p.state() == QProcess::Running) {
        p.kill();  // SIGKILL
        p.waitForFinished(10000);
        run.killed = p.exitStatus() == QProcess::CrashExit;
    }
    return run;
}

// The price typed into ORNEK3, read from its file in the data folder.
double ornek3PriceIn(ScopedProgramFolders& programFolders, const QString& data) {
    programFolders.referenceSource(false);
    programFolders.dataDir(data);
    const multimix::SFORMULAREAD f(problemModel(), nullptr, QStringLiteral("ORNEK3.PKD"), QStringLiteral("ORNEK3"));
    for (const YMGIRROW& row : f.ACFYMGIR)
        if (row.YMNAME.trimmed() == QStringLiteral("Arpa")) return numberTextValue(row.YMPRICE);
    return -1.0;
}

// The child's first-run environment, which stays for the test; it goes once the files are read.
struct RemovedAtEnd {
    QString root;
    ~RemovedAtEnd() {
        if (!root.isEmpty()) QDir(root).removeRecursively();
    }
};

// The multi-mix program started again over the folders below `root` and left at once; the boxes it showed.
QList<platform::MessageBoxRequest> startAgainAndLeave(const QString& root) {
    multimixtest::ProgramRun again(multimixtest::ProgramRun::Again{root});
    again.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        again.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(again.start(), 0);
    return again.messages.shown;
}

QStringList workFilesIn(const QString& data) {
    return QDir(data).entryList({QStringLiteral("*.tmp*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The peer's record of a feedstuff of the formula file, by its name.
QJsonObject peerFeedstuff(const testsupport::PeerTable& table, const QString& name) {
    for (const QJsonValue& r : table.records)
        if (r.toObject().value(QStringLiteral("YMADI")).toString().trimmed() == name) return r.toObject();
    return {};
}

TEST(MultiMixProgramSave, KaydetWritesTheChangedFormulasBeforeAKill) {
    ScopedProgramFolders programFolders;
    const ChildRun run = runUntilSavedAndKill();
    const RemovedAtEnd cleanup{run.root};
    ASSERT_FALSE(run.data.isEmpty());
    EXPECT_TRUE(run.killed);
    EXPECT_EQ(run.saved, multimix::setSavedText());
    EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(run.shares.size(), 2) << "ORNEK3 has a share of the set solve";
    ASSERT_TRUE(run.shares.contains(QStringLiteral("Arpa")));

    // Before: the example's own price and saved solution.
    programFolders.referenceSource(false);  // the file's own prices
    programFolders.dataDir(buildpaths::path(buildpaths::kDefaultDataDir, "/Data"));
    const multimix::SFORMULAREAD before(problemModel(), nullptr, QStringLiteral("ORNEK3.PKD"),
                                        QStringLiteral("ORNEK3"));
    ASSERT_EQ(before.RESULT, 1);
    // After the kill.
    programFolders.dataDir(run.data);
    const multimix::SFORMULAREAD after(problemModel(), nullptr, QStringLiteral("ORNEK3.PKD"), QStringLiteral("ORNEK3"));
    ASSERT_EQ(after.RESULT, 1) << "the formula file reads after the kill";
    ASSERT_EQ(after.ACFYMGIR.size(), before.ACFYMGIR.size());
    const testsupport::PeerTable peer = testsupport::readWithDbfread(run.data + QStringLiteral("/ORNEK3.PKD"));
    ASSERT_TRUE(peer.ok) << peer.error.toStdString();

    bool savedChanged = false;
    for (int i = 0; i < after.ACFYMGIR.size(); ++i) {
        const YMGIRROW& row = after.ACFYMGIR[i];
        const QString name = row.YMNAME.trimmed();
        SCOPED_TRACE(name.toStdString());
        const double share = run.shares.value(name, 0.0);
        const QJsonObject record = peerFeedstuff(peer, name);
        ASSERT_FALSE(record.isEmpty()) << "dbfread finds the feedstuff";
        // The saved solution is the share of the set solve (blank where the solve left it out).
        EXPECT_NEAR(numberTextValue(row.YMKCOZUM), share, 0.0005);
        EXPECT_NEAR(numberTextValue(record.value(QStringLiteral("YMKCOZUM")).toString()), share, 0.0005);
        savedChanged = savedChanged || std::abs(numberTextValue(before.ACFYMGIR[i].YMKCOZUM) - share) > 0.01;
        if (name == QStringLiteral("Arpa")) {
            EXPECT_NE(numberTextValue(before.ACFYMGIR[i].YMPRICE), 7.0);
            EXPECT_DOUBLE_EQ(numberTextValue(row.YMPRICE), 7.0);
            EXPECT_DOUBLE_EQ(numberTextValue(record.value(QStringLiteral("YMFIAT")).toString()), 7.0);
        } else {
            EXPECT_EQ(row.YMPRICE, before.ACFYMGIR[i].YMPRICE) << "the other prices stay";
        }
    }
    EXPECT_TRUE(savedChanged) << "the set solve changed the formula's saved solution";
}

TEST(MultiMixProgramSave, AKaydetKilledBetweenItsFilesIsFinishedAtTheNextStart) {
    ScopedProgramFolders programFolders;
    const ChildRun run = runUntilSavedAndKill({QStringLiteral("--kill-at"), QStringLiteral("rename ORNEK3.PKD")});
    const RemovedAtEnd cleanup{run.root};
    ASSERT_FALSE(run.data.isEmpty());
    EXPECT_TRUE(run.killed) << "killed by itself in the middle of the save";
    EXPECT_TRUE(run.saved.isEmpty());
    const QStringList journals =
        QDir(run.data).entryList({QStringLiteral("*.kaydet-gunlugu")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(journals.size(), 1) << "the save's journal is left";

    // The price typed into ORNEK3, read from its file.
    const auto ornek3Price = [&] { return ornek3PriceIn(programFolders, run.data); };
    EXPECT_NE(ornek3Price(), 7.0) << "ORNEK3 was not written before the kill";

    // The program started again over the same folders: the box, then the exit.
    {
        const QList<platform::MessageBoxRequest> boxes = startAgainAndLeave(run.root);
        ASSERT_EQ(boxes.size(), 2) << "the box of the save, then the exit question";
        const platform::MessageBoxRequest& box = boxes[0];
        EXPECT_EQ(box.caption, QStringLiteral("Uyarı..."));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("ORNEK.PCK setinin yarıda kesilen kaydı tamamlandı.")))
            << box.text.toStdString();
        for (const QString& file : {QStringLiteral("ORNEK2 (ORNEK2.PKD)"), QStringLiteral("ORNEK3 (ORNEK3.PKD)")})
            EXPECT_TRUE(box.text.contains(QStringLiteral("\n") + file)) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(QStringLiteral("ORNEK1 (ORNEK1.PKD)"))) << "ORNEK1 holds the set solve";
    }
    EXPECT_DOUBLE_EQ(ornek3Price(), 7.0) << "the save is finished";
    EXPECT_EQ(QDir(run.data).entryList({QStringLiteral("*.tmp*"), QStringLiteral("*.kaydet-gunlugu")},
                                       QDir::Files | QDir::Hidden),
              QStringList{});
}

TEST(MultiMixProgramSave, AStartOfEitherProgramDuringKaydetLeavesTheSaveAlone) {
    ScopedProgramFolders programFolders;
    QTemporaryDir resume;
    const QString go = resume.filePath(QStringLiteral("go"));
    QStringList built;
    int starts = 0;
    const ChildRun run = runUntilSavedAndKill(
        {QStringLiteral("--pause-at"), QStringLiteral("lock"), go}, [&](const ChildRun& paused) {
            // ORNEK2's copy and ORNEK3's, built and waiting for their place.
            built = workFilesIn(paused.data);
            EXPECT_GE(built.size(), 2) << built.join(' ').toStdString();
            {
                startuptest::Environment env(paused.root);
                testsupport::RecordedMessages messages;
                bool reached = false;
                EXPECT_EQ(multimixtest::startSingleMixToSelection(messages, [&] { reached = true; }), 0);
                EXPECT_TRUE(reached);
                EXPECT_TRUE(messages.shown.isEmpty());
                ++starts;
            }
            EXPECT_EQ(workFilesIn(paused.data), built) << "the single-mix start passed over the save's work files";
            EXPECT_EQ(startAgainAndLeave(paused.root).size(), 1) << "only the question before it ends";
            ++starts;
            EXPECT_EQ(workFilesIn(paused.data), built) << "the multi-mix start passed over the save's work files";
            testsupport::writeBytes(go, QByteArray());
        });
    const RemovedAtEnd cleanup{run.root};
    ASSERT_FALSE(run.data.isEmpty());
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(run.saved, multimix::setSavedText()) << "the save went through";
    EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_DOUBLE_EQ(ornek3PriceIn(programFolders, run.data), 7.0);
    EXPECT_EQ(workFilesIn(run.data), QStringList{});
}

}  // namespace

}  // namespace set_save_run_test
}  // namespace
