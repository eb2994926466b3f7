// Crash safety of the multi-mix saves: a second program saving a set file, or writing a formula back, or
// running "Kay&det" on a set with three changed formulas, is killed (SIGKILL) just before each step of its
// save; the files read back after the next start (or the next open of the set) are all old or all new,
// never a mix, no work file or journal is left, and the start tells in one box what it finished or undid.
// A set saved outside the data folder and killed there leaves work files that its next opening removes.
// And a formula written back by a second program while the set has it open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/common/working_problem.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/set_file.h"
#include "core/tables/work_files.h"
#include "frame/app_startup.h"
#include "multimix/set_opening.h"
#include "multimix/set_saving.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/core/set/formula_files.h"
#include "tests/multimix/shell_host_fake.h"

namespace {

using formulafiles::num;

struct ChildRun {
    bool killed = false;
    int exitCode = -1;
    QString out;
};

ChildRun runChild(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(SET_FILE_CHILD), args);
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

class SetCrashTest : public testsupport::TempUserRootTest {
protected:
    QString path(const QString& name) const { return programState().CDATADIR + "/" + name; }
    testsupport::RecordedMessages messages_;
};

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
        removeWorkFilesAtStart({startup::kProgramName});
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

TEST_F(SetCrashTest, AKilledKaydetOrCloseLeavesTheSetAndItsFormulasAllOldOrAllNew) {
    const formulafiles::Formula formula{{{"Arpa", num(10), "", "", num(60), true, 0, num(40)},
                                         {"Soya", num(30), "", num(5), "", true, 0, num(60)}},
                                        {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
                                         {4, "HP", "%", "", num(18, 4), "", {11, 44}, num(33, 4)}},
                                        {}};
    const QStringList codes = {"F1", "F2", "F3"};
    const QString set = path("S.PCK");
    ASSERT_TRUE(multimix::CREATE_MB_DATAFILE(set));
    {
        platform::DbfTable table;
        ASSERT_TRUE(table.open(set));
        table.goTop();
        for (int i = 0; i < codes.size(); ++i) {
            if (i > 0) table.appendBlank();
            table.fieldPut(QStringLiteral("KNAME"), codes[i]);
            table.fieldPut(QStringLiteral("PAMOUNT"), QStringLiteral("%1").arg(i + 1));
            table.fieldPut(QStringLiteral("DFPAN"), codes[i] + ".PKD");
        }
    }
    QMap<QString, QByteArray> before;
    before["S.PCK"] = testsupport::readBytes(set);
    for (const QString& code : codes) {
        formulafiles::writeFormula(code + ".PKD", formula);
        before[code + ".PKD"] = testsupport::readBytes(path(code + ".PKD"));
    }
    // The set's rows and each formula's first price.
    const auto state = [&] {
        QStringList parts = setRecords(set);
        for (const QString& code : codes) {
            const multimix::SFORMULAREAD f(problemModel(), nullptr, code + ".PKD", code);
            parts.append(f.RESULT == 1 ? f.ACFYMGIR[0].YMPRICE.trimmed() : QStringLiteral("unreadable"));
        }
        return parts.join(", ");
    };
    const QString oldState = state();
    ASSERT_EQ(oldState, "F1|1|F1.PKD, F2|2|F2.PKD, F3|3|F3.PKD, 10.000, 10.000, 10.000");
    const QString newState = "F1|1.500|F1.PKD, F2|2.500|F2.PKD, F3|3.500|F3.PKD, 55.000, 55.000, 55.000";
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
        const ChildRun full = runChild({programState().CDATADIR, road, set, "55"});
        ASSERT_EQ(full.exitCode, 0) << full.out.toStdString();
        ASSERT_EQ(state(), newState);
        QStringList steps;
        for (const QString& line : full.out.split('\n'))
            if (line.startsWith("STEP ")) steps.append(line.section(' ', 2));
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
            const bool byOpen = step == "mark" || step == "rename F2.PKD";
            if (byOpen) {
                multimixtest::ShellHost host;
                EXPECT_TRUE(multimix::DOOPENFILE(host, set));
                EXPECT_EQ(host.openSet().AFORMULOBJ.size(), 3);
                multimix::closeOpenSetFile(host.openSet());
            } else {
                startup::finishInterruptedSaves();
                removeWorkFilesAtStart({startup::kProgramName});
            }
            const QString now = state();
            QString outcome = now == oldState ? "old" : now == newState ? "new" : "mixed: " + now;
            ASSERT_LE(messages_.shown.size(), 1) << "one box";
            if (!messages_.shown.isEmpty()) {
                const QString text = messages_.shown[0].text;
                EXPECT_EQ(messages_.shown[0].caption, "Uyarı...");
                outcome += text.startsWith("S.PCK setinin yarıda kesilen kaydı tamamlandı.") ? ", finished"
                           : text.startsWith("S.PCK setinin yarıda kesilen kaydı geri alındı") ? ", undone"
                                                                                               : ", box: " + text;
                for (const QString& label : labels) EXPECT_TRUE(text.contains("\n" + label)) << text.toStdString();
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
        EXPECT_EQ(ours.PROBDBFUPDATE(problemModel(), "F.PKD"), c.outcome);
        ASSERT_FALSE(messages_.shown.isEmpty());
        EXPECT_EQ(messages_.shown[0].text, PDBFUPDATE::changedElsewhereText("F.PKD"));
        const multimix::SFORMULAREAD back(problemModel(), nullptr, "F.PKD", "F");
        EXPECT_EQ(back.ACFYMGIR[0].YMPRICE.trimmed(), c.price);
        EXPECT_EQ(back.ACFYMGIR.size(), c.answer == platform::mb::IdYes ? 2 : 3) << "Yes: our formula, whole";
    }
}

}  // namespace
