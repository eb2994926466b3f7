// Two programs saving one problem file at the same moment, each a real process that has read the file
// and saves as soon as a shared signal file appears: exactly one replaces the file unasked, the other is
// asked about the file another program changed (and cancels), and the file holds the data of the one that
// reported success, as our reader and Python's dbfread read it. Every pair of the two roads into a
// formula's file: the single-mix save of the open problem and the multi-mix write-back of a formula.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <ostream>

#include "tests/common/working_problem.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/program_folders.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/core/set/formula_files.h"

namespace {
namespace racing_saves_test {

namespace {

using formulafiles::num;

enum class Road { SingleMix, WriteBack };

// A program saving CDATADIR/F.PKD by one road: the single-mix save sets the first price, the write-back
// sets it and adds a feedstuff. It reads and changes the problem at once, says so ("READY") and saves
// when `start` exists; the question of a changed file is answered Cancel.
class SavingProgram {
public:
    SavingProgram(Road road, int price, const QString& start) : road_(road), price_(price) {
        const QString data = programState().CDATADIR;
        const QString priceText = QString::number(price);
        if (road == Road::SingleMix)
            process_.start(buildpaths::path(buildpaths::kProblemFileChild),
                           {data + QStringLiteral("/F.PKD"), priceText, QStringLiteral("--start-when"), start});
        else
            process_.start(buildpaths::path(buildpaths::kSetFileChild),
                           {data, QStringLiteral("formula"), QStringLiteral("F.PKD"), priceText,
                            QStringLiteral("--answer"), QStringLiteral("cancel"), QStringLiteral("--start-when"), start});
    }
    ~SavingProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool ready() {
        while (!out_.contains("READY\n")) {
            if (!process_.waitForReadyRead(30000)) return false;
            out_ += process_.readAllStandardOutput();
        }
        return true;
    }
    // True when the program reported its save a success.
    bool saved() {
        EXPECT_TRUE(process_.waitForFinished(60000));
        out_ += process_.readAllStandardOutput();
        const bool ok = process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        EXPECT_EQ(ok, out_.contains("SAVED\n")) << out_.toStdString();
        return ok;
    }
    // Whether it was asked about the file changed by another program.
    bool asked() const {
        QString box = QStringLiteral("BOX ") + PDBFUPDATE::changedElsewhereText(QStringLiteral("F.PKD"));
        box.replace(QLatin1Char('\n'), QLatin1Char('|'));
        return out_.contains(box.toUtf8());
    }
    // What the file holds after this program's save: "<feedstuffs> at <first price>".
    QString data() const {
        return QStringLiteral("%1 at %2").arg(road_ == Road::WriteBack ? 3 : 2).arg(num(price_, 3).trimmed());
    }
    QByteArray output() const { return out_; }

private:
    Road road_;
    int price_;
    QProcess process_;
    QByteArray out_;
};

struct Pair {
    Road first, second;
};

void PrintTo(const Pair& p, std::ostream* os) {
    const auto name = [](Road r) { return r == Road::SingleMix ? "single" : "writeback"; };
    *os << name(p.first) << "_" << name(p.second);
}

class RacingSavesTest : public testsupport::TempUserRootTest, public ::testing::WithParamInterface<Pair> {
protected:
    QString path() const { return programState().CDATADIR + QStringLiteral("/F.PKD"); }
    // The file as our reader reads it.
    QString ourView() const {
        const multimix::SFORMULAREAD f(problemModel(), nullptr, QStringLiteral("F.PKD"), QStringLiteral("F"));
        if (f.RESULT != 1 || f.ACFYMGIR.isEmpty()) return QStringLiteral("unreadable");
        return QStringLiteral("%1 at %2").arg(f.ACFYMGIR.size()).arg(f.ACFYMGIR[0].YMPRICE.trimmed());
    }
    // The file as dbfread reads it: the records with a feedstuff name, the first price.
    QString peerView() const {
        const testsupport::PeerTable peer = testsupport::readWithDbfread(path());
        if (!peer.ok || peer.records.isEmpty()) return QStringLiteral("unreadable: ") + peer.error;
        int feedstuffs = 0;
        for (const auto& record : peer.records)
            if (!record.toObject().value(pkd::YMADI).toString().trimmed().isEmpty()) ++feedstuffs;
        return QStringLiteral("%1 at %2").arg(feedstuffs).arg(
            peer.records.at(0).toObject().value(pkd::YMFIAT).toString().trimmed());
    }
};

TEST_P(RacingSavesTest, OfTwoSavesAtOneMomentOneReplacesTheFileAndTheOtherIsAsked) {
    ScopedProgramFolders programFolders;
    programFolders.referenceSource(false);
    const formulafiles::Formula formula{{{"Arpa", num(10), "", "", num(60), true, 0, num(40)},
                                         {"Soya", num(30), "", num(5), "", true, 0, num(60)}},
                                        {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
                                         {4, "HP", "%", "", num(18, 4), "", {11, 44}, num(33, 4)}},
                                        {}};
    formulafiles::writeFormula("F.PKD", formula);
    const QByteArray original = testsupport::readBytes(path());
    ASSERT_EQ(ourView(), "2 at 10.000");

    int firstWon = 0;
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        ASSERT_TRUE(testsupport::writeBytes(path(), original));
        QTemporaryDir signal;
        const QString start = signal.filePath(QStringLiteral("go"));
        // One after the other they read (the write-back's read holds the file for itself), then both wait.
        SavingProgram first(GetParam().first, 11, start);
        ASSERT_TRUE(first.ready()) << first.output().toStdString();
        SavingProgram second(GetParam().second, 22, start);
        ASSERT_TRUE(second.ready()) << second.output().toStdString();
        ASSERT_TRUE(testsupport::writeBytes(start, "go"));
        const bool firstSaved = first.saved();
        const bool secondSaved = second.saved();

        ASSERT_NE(firstSaved, secondSaved) << "exactly one success\n"
                                           << first.output().toStdString() << second.output().toStdString();
        SavingProgram& winner = firstSaved ? first : second;
        SavingProgram& loser = firstSaved ? second : first;
        firstWon += firstSaved ? 1 : 0;
        EXPECT_FALSE(winner.asked()) << winner.output().toStdString();
        EXPECT_TRUE(loser.asked()) << loser.output().toStdString();
        EXPECT_EQ(ourView(), winner.data());
        EXPECT_EQ(peerView(), winner.data());
        EXPECT_EQ(QDir(programState().CDATADIR).entryList(QDir::Files | QDir::Hidden), QStringList{"F.PKD"})
            << "no work file of either left";
    }
    RecordProperty("first_won", firstWon);
}

INSTANTIATE_TEST_SUITE_P(Roads, RacingSavesTest,
                         ::testing::Values(Pair{Road::SingleMix, Road::SingleMix}, Pair{Road::WriteBack, Road::SingleMix},
                                           Pair{Road::WriteBack, Road::WriteBack}),
                         ::testing::PrintToStringParamName());

}  // namespace

}  // namespace racing_saves_test
}  // namespace
