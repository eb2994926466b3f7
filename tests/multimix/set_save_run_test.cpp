// "Kay&det" saves the work: a second program (tests/helpers/set_save_run_child.cpp) runs the multi-mix
// program on the example set, types a new price of Arpa into ORNEK3's feedstuff window, solves the set and
// clicks "Dosya" > "Kaydet"; it is then killed (SIGKILL) without closing anything. The formula file read
// back, by our reader and by Python's dbfread, holds the typed price and the formula's share of the set
// solve as its saved solution. And a "Kaydet" killed between the files of the set (the set file and
// ORNEK1 written, ORNEK2 and ORNEK3 not yet): the program started again finishes the save and says so.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>

#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/text/number_text.h"
#include "multimix/set_saving.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/program_folders.h"
#include "tests/multimix/program_run.h"

namespace {

struct ChildRun {
    QString root, data, saved;
    QMap<QString, double> shares;  // feedstuff -> percent of ORNEK3 in the set solve
    QStringList boxes;
    bool killed = false;
};

// Runs the child until it has saved (or ended, or two minutes passed), then kills it.
ChildRun runUntilSavedAndKill(const QStringList& arguments = {}) {
    ChildRun run;
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral(SET_SAVE_RUN_CHILD), arguments);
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
            else if (line.startsWith(QLatin1String("SAVED"))) {
                run.saved = rest;
                saved = true;
            }
        }
    }
    if (arguments.isEmpty()) {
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

// The peer's record of a feedstuff of the formula file, by its name.
QJsonObject peerFeedstuff(const testsupport::PeerTable& table, const QString& name) {
    for (const QJsonValue& r : table.records)
        if (r.toObject().value(QStringLiteral("YMADI")).toString().trimmed() == name) return r.toObject();
    return {};
}

TEST(MultiMixProgramSave, KaydetWritesTheChangedFormulasBeforeAKill) {
    ScopedProgramFolders programFolders;
    const ChildRun run = runUntilSavedAndKill();
    // The child's first-run environment stays for us; it goes once the files are read.
    struct Cleanup {
        QString root;
        ~Cleanup() {
            if (!root.isEmpty()) QDir(root).removeRecursively();
        }
    } cleanup{run.root};
    ASSERT_FALSE(run.data.isEmpty());
    EXPECT_TRUE(run.killed);
    EXPECT_EQ(run.saved, multimix::setSavedText());
    EXPECT_TRUE(run.boxes.isEmpty()) << run.boxes.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(run.shares.size(), 2) << "ORNEK3 has a share of the set solve";
    ASSERT_TRUE(run.shares.contains(QStringLiteral("Arpa")));

    // Before: the example's own price and saved solution.
    programFolders.referenceSource(false);  // the file's own prices
    programFolders.dataDir(QStringLiteral(FEEDSUITE_DEFAULT_DATA_DIR "/Data"));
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
    const ChildRun run = runUntilSavedAndKill({QStringLiteral("--kill-at"), QStringLiteral("rename ORNEK2.PKD")});
    struct Cleanup {
        QString root;
        ~Cleanup() {
            if (!root.isEmpty()) QDir(root).removeRecursively();
        }
    } cleanup{run.root};
    ASSERT_FALSE(run.data.isEmpty());
    EXPECT_TRUE(run.killed) << "killed by itself in the middle of the save";
    EXPECT_TRUE(run.saved.isEmpty());
    const QStringList journals =
        QDir(run.data).entryList({QStringLiteral("*.kaydet-gunlugu")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(journals.size(), 1) << "the save's journal is left";

    // The price typed into ORNEK3, read from its file.
    const auto ornek3Price = [&] {
        programFolders.referenceSource(false);
        programFolders.dataDir(run.data);
        const multimix::SFORMULAREAD f(problemModel(), nullptr, QStringLiteral("ORNEK3.PKD"), QStringLiteral("ORNEK3"));
        for (const YMGIRROW& row : f.ACFYMGIR)
            if (row.YMNAME.trimmed() == QStringLiteral("Arpa")) return numberTextValue(row.YMPRICE);
        return -1.0;
    };
    EXPECT_NE(ornek3Price(), 7.0) << "ORNEK3 was not written before the kill";

    // The program started again over the same folders: the box, then the exit.
    {
        multimixtest::ProgramRun again(multimixtest::ProgramRun::Again{run.root});
        again.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
            again.messages.answer(platform::mb::IdYes);
            QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
        });
        EXPECT_EQ(again.start(), 0);
        ASSERT_EQ(again.messages.shown.size(), 2) << "the box of the save, then the exit question";
        const platform::MessageBoxRequest& box = again.messages.shown[0];
        EXPECT_EQ(box.caption, QStringLiteral("Uyarı..."));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("ORNEK.PCK setinin yarıda kesilen kaydı tamamlandı.")))
            << box.text.toStdString();
        for (const QString& file : {QStringLiteral("ORNEK.PCK"), QStringLiteral("ORNEK1 (ORNEK1.PKD)"),
                                    QStringLiteral("ORNEK2 (ORNEK2.PKD)"), QStringLiteral("ORNEK3 (ORNEK3.PKD)")})
            EXPECT_TRUE(box.text.contains(QStringLiteral("\n") + file)) << box.text.toStdString();
    }
    EXPECT_DOUBLE_EQ(ornek3Price(), 7.0) << "the save is finished";
    EXPECT_EQ(QDir(run.data).entryList({QStringLiteral("*.tmp*"), QStringLiteral("*.kaydet-gunlugu")},
                                       QDir::Files | QDir::Hidden),
              QStringList{});
}

}  // namespace
