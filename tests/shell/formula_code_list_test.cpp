// The formula-code list of the shell: building it (with the removal of dead rows), the look-up of a
// file's code, the combo selection, the registration of a new code, "Kod Ekle" and the combo handler.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/table_openers.h"
#include "shell/shell_window.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/shell/user_data_root.h"

namespace {
namespace formula_code_list_test {

namespace {

struct Row {
    const char* code;
    const char* file;
};

// A user data root with a formula-code table of the given rows and the given files in its data folder.
class FormulaEnv : public shellfixtures::UserDataRoot {
public:
    FormulaEnv() { copyShippedTables({"PVNBMDESC.DBF"}); }
    QString tablePath() const { return programState().CUSERROOT + QStringLiteral("/PVNFEEDKOD.DBF"); }

    void writeTable(std::initializer_list<Row> rows) const {
        QFile::remove(programState().CUSERROOT + QStringLiteral("/FEEDKODX.CDX"));
        ASSERT_TRUE(platform::DbfTable::create(tablePath(), formulaCodeFields()));
        platform::DbfTable table;
        ASSERT_TRUE(table.open(tablePath()));
        for (const Row& r : rows) {
            ASSERT_TRUE(table.appendBlank());
            table.fieldPut(QStringLiteral("FEED_KOD"), QString::fromUtf8(r.code));
            table.fieldPut(QStringLiteral("DATA_FNAME"), QString::fromUtf8(r.file));
        }
        table.commit();
        table.close();
    }
    void makeProblemFiles(const QStringList& names) const {
        for (const QString& n : names) ASSERT_TRUE(createProblemDataFile(dataFile(n)));
    }
    // Rows of the table as {code, file}, trimmed, in record order (deleted rows marked with "*").
    QList<QPair<QString, QString>> tableRows() const {
        QList<QPair<QString, QString>> rows;
        platform::DbfTable table;
        if (!table.open(tablePath(), platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return rows;
        for (table.goTop(); !table.eof(); table.skip())
            rows.append({(table.deleted() ? QStringLiteral("*") : QString()) +
                             table.fieldGet(QStringLiteral("FEED_KOD")).toString().trimmed(),
                         table.fieldGet(QStringLiteral("DATA_FNAME")).toString().trimmed()});
        return rows;
    }
};

QStringList comboTexts(const SSHELLWINDOW& shell) {
    QStringList texts;
    for (int i = 0; i < shell.OCB()->count(); ++i) texts.append(shell.OCB()->itemText(i));
    return texts;
}

const QString kPlaceholder = QStringLiteral("< Karma yem kodu >");

}  // namespace

TEST(ShellFormulaList, DeadRowsAreRemovedAndTheListFollowsTheIndex) {
    FormulaEnv env;
    testsupport::RecordedMessages messages;
    env.makeProblemFiles({"B2.PKD", "X.PKD", "D4.PKD", "AB.PKD"});
    env.writeTable({{"ab", "AB.PKD"},
                    {"", "X.PKD"},        // no code
                    {"D4", "d4.pkd"},     // stored in other letter case: still there
                    {"C3", ""},           // no file name
                    {"B2", "B2.PKD"},
                    {"A1", "A1.PKD"},     // file missing
                    {"E5", "../B2.PKD"}});  // not a name inside the data folder
    SSHELLWINDOW shell(problemModel(), 1);
    const SSHELLWINDOW::FormulaCodeList expected = {
        {kPlaceholder, kPlaceholder}, {"B2", "B2.PKD"}, {"D4", "d4.pkd"}, {"ab", "AB.PKD"}};
    EXPECT_EQ(shell.AFKODLIST(), expected);
    EXPECT_EQ(comboTexts(shell), (QStringList{kPlaceholder, "B2", "D4", "ab"}));
    EXPECT_EQ(shell.OCB()->currentIndex(), 0);
    EXPECT_EQ(shell.OCB()->itemData(2).toString(), QStringLiteral("d4.pkd"));
    // The table lost its dead rows for good.
    EXPECT_EQ(env.tableRows(), (QList<QPair<QString, QString>>{{"ab", "AB.PKD"}, {"D4", "d4.pkd"}, {"B2", "B2.PKD"}}));
    // The index still orders the packed table: a code added now is found by the next build in its place.
    ASSERT_TRUE(shell.ADDFEEDKOD(QStringLiteral("C0"), QStringLiteral("B2.PKD")));
    shell.REFILLCB();
    EXPECT_EQ(comboTexts(shell), (QStringList{kPlaceholder, "B2", "C0", "D4", "ab"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(ShellFormulaList, WithoutTheDataFolderNothingIsRemoved) {
    FormulaEnv env;
    testsupport::RecordedMessages messages;
    env.writeTable({{"B2", "B2.PKD"}, {"A1", "A1.PKD"}, {"", "X.PKD"}});
    QDir(programState().CDATADIR).removeRecursively();
    SSHELLWINDOW shell(problemModel(), 1);
    EXPECT_EQ(comboTexts(shell), (QStringList{kPlaceholder, "A1", "B2"}));
    EXPECT_EQ(env.tableRows().size(), 3);
}

TEST(ShellFormulaList, MissingTableGivesAnEmptyBox) {
    FormulaEnv env;
    testsupport::RecordedMessages messages;
    SSHELLWINDOW shell(problemModel(), 1);
    EXPECT_TRUE(shell.AFKODLIST().isEmpty());
    EXPECT_EQ(shell.OCB()->count(), 0);
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("PVNFEEDKOD.DBF dosyası yok..!"));
    EXPECT_EQ(shell.KODBUL(QStringLiteral("B2.PKD")), QString());
    EXPECT_FALSE(shell.ADDFEEDKOD(QStringLiteral("NEW"), QStringLiteral("NEW.PKD")));
}

TEST(ShellFormulaList, CodeOfAFileIgnoresFolderAndLetterCase) {
    FormulaEnv env;
    testsupport::RecordedMessages messages;
    env.makeProblemFiles({"ŞEKER.PKD", "B2.PKD"});
    env.writeTable({{"Z9", "B2.PKD"}, {"K1", "ŞEKER.PKD"}, {"B2", "B2.PKD"}});
    SSHELLWINDOW shell(problemModel(), 1);
    const struct {
        const char* argument;
        const char* code;
    } cases[] = {
        {"B2.PKD", "B2"},                  // two rows name the file: the first in index order
        {"/somewhere/else/b2.pkd", "B2"},  // folder dropped, case ignored
        {"C:\\Veri\\B2.PKD", "B2"},        // a path written with backslashes
        {"şeker.pkd", "K1"},               // Turkish upper-casing: ş -> Ş
        {"YOK.PKD", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell.KODBUL(QString::fromUtf8(c.argument)), QString::fromUtf8(c.code)) << c.argument;
}

TEST(ShellFormulaList, ComboShowsTheCodeOfAFile) {
    FormulaEnv env;
    testsupport::RecordedMessages messages;
    env.makeProblemFiles({"A.PKD", "B.PKD"});
    env.writeTable({{"A", "A.PKD"}, {"B", "B.PKD"}});
    SSHELLWINDOW shell(problemModel(), 1);
    shell.SETFCODETOCB(env.dataFile("B.PKD"));
    EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("B"));
    shell.SETFCODETOCB(QStringLiteral("a.pkd"));
    EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("A"));
    shell.SETFCODETOCB(QStringLiteral("NONE.PKD"));  // no code: the placeholder
    EXPECT_EQ(shell.OCB()->currentIndex(), 0);
    // A code in the table but not in the list (written by someone else since): the box stays.
    shell.SETFCODETOCB(QStringLiteral("B.PKD"));
    platform::DbfTable table;
    ASSERT_TRUE(table.open(env.tablePath()));
    table.appendBlank();
    table.fieldPut(QStringLiteral("FEED_KOD"), QStringLiteral("C"));
    table.fieldPut(QStringLiteral("DATA_FNAME"), QStringLiteral("C.PKD"));
    table.close();
    QFile::remove(programState().CUSERROOT + QStringLiteral("/FEEDKODX.CDX"));
    shell.SETFCODETOCB(QStringLiteral("C.PKD"));
    EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("B"));
}

TEST(ShellFormulaList, AddingACodeRefusesDuplicatesInAnyLetterCase) {
    FormulaEnv env;
    testsupport::RecordedMessages messages;
    env.makeProblemFiles({"A.PKD"});
    env.writeTable({{"Abc", "A.PKD"}});
    SSHELLWINDOW shell(problemModel(), 1);
    const struct {
        const char* code;
        bool added;
    } cases[] = {{"ABC", false}, {"abc", false}, {" Abc", false}, {"İÇ", true}, {"iç", false}, {"NEW", true}};
    QStringList expected = {kPlaceholder, "Abc"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        messages.clear();
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(shell.ADDFEEDKOD(code, QStringLiteral("F.PKD")), c.added);
        if (c.added) {
            expected.append(code);
            EXPECT_TRUE(messages.shown.isEmpty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
            EXPECT_EQ(messages.shown[0].text,
                      code.leftJustified(15) + QStringLiteral(" kodu mevcut...\r\n\r\nBu kodu değiştiriniz..."));
        }
    }
    // New codes stand last until the list is built again; the table stores them blank-padded as typed.
    EXPECT_EQ(comboTexts(shell), expected);
    const auto rows = env.tableRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1], (QPair<QString, QString>{"İÇ", "F.PKD"}));
    // A code longer than the field is cut to 15 characters (no "i" here: Turkish rules make it "İ").
    EXPECT_TRUE(shell.ADDFEEDKOD(QStringLiteral("ABCDEFGHJKLMNOPQR"), QStringLiteral("G.PKD")));
    EXPECT_EQ(shell.AFKODLIST().last().first, QStringLiteral("ABCDEFGHJKLMNOP"));
    EXPECT_FALSE(shell.ADDFEEDKOD(QStringLiteral("abcdefghjklmnopXYZ"), QStringLiteral("H.PKD")));
}

TEST(ShellFormulaList, CodeEntryRefillsAndSelectsTheRememberedPosition) {
    FormulaEnv env;
    testsupport::RecordedMessages messages;
    env.makeProblemFiles({"B.PKD", "C.PKD", "A.PKD"});
    env.writeTable({{"B", "B.PKD"}, {"C", "C.PKD"}});
    for (int result : {0, 1}) {
        SCOPED_TRACE(result);
        env.writeTable({{"B", "B.PKD"}, {"C", "C.PKD"}});
        int shown = 0;
        ShellHooks hooks;
        hooks.codeEntryDialog = [&](SSHELLWINDOW&) {
            ++shown;
            platform::DbfTable table;
            EXPECT_TRUE(table.open(env.tablePath()));
            table.appendBlank();
            table.fieldPut(QStringLiteral("FEED_KOD"), QStringLiteral("A"));
            table.fieldPut(QStringLiteral("DATA_FNAME"), QStringLiteral("A.PKD"));
            table.close();
            return result;
        };
        SSHELLWINDOW shell(problemModel(), 1, hooks);
        shell.OCB()->setCurrentIndex(2);  // "C"
        EXPECT_TRUE(shell.menu()->chooseCommand(28388));
        EXPECT_EQ(shown, 1);
        if (result == 1) {
            // The list is built again in index order; the remembered position, not the code, is selected.
            EXPECT_EQ(comboTexts(shell), (QStringList{kPlaceholder, "A", "B", "C"}));
            EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("B"));
        } else {
            EXPECT_EQ(comboTexts(shell), (QStringList{kPlaceholder, "B", "C"}));
            EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("C"));
        }
    }
    SSHELLWINDOW bare(problemModel(), 1);  // without the dialog the command does nothing
    EXPECT_TRUE(bare.menu()->chooseCommand(28388));
    EXPECT_EQ(bare.OCB()->count(), 4);
}

TEST(ShellFormulaList, ChoosingACodeOpensItsFileInsideTheDataFolderOnly) {
    FormulaEnv env;
    testsupport::RecordedMessages messages;
    env.makeProblemFiles({"A.PKD", "b.pkd"});
    env.writeTable({{"A", "A.PKD"}, {"B", "B.PKD"}});  // B's file was named in upper case elsewhere
    SSHELLWINDOW shell(problemModel(), 1);
    ASSERT_EQ(comboTexts(shell), (QStringList{kPlaceholder, "A", "B"}));

    // The placeholder with no file open does nothing.
    shell.OCB()->setCurrentIndex(0);
    emit shell.OCB()->activated(0);
    EXPECT_EQ(problemModel().ODATAFILE, nullptr);

    shell.OCB()->setCurrentIndex(2);
    emit shell.OCB()->activated(2);
    ASSERT_NE(problemModel().ODATAFILE, nullptr);
    EXPECT_EQ(problemModel().CPROBFILE, env.dataFile("b.pkd"));
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Ruduva_Rir 2.8 - b.pkd"));

    // The placeholder with a file open goes back to the open file's code.
    shell.OCB()->setCurrentIndex(0);
    emit shell.OCB()->activated(0);
    EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("B"));

    // A file name that leads out of the data folder is never opened.
    ASSERT_TRUE(createProblemDataFile(programState().CUSERROOT + QStringLiteral("/OUT.PKD")));
    ASSERT_TRUE(shell.ADDFEEDKOD(QStringLiteral("OUT"), QStringLiteral("../OUT.PKD")));
    messages.clear();
    shell.OCB()->setCurrentIndex(shell.OCB()->count() - 1);
    emit shell.OCB()->activated(shell.OCB()->count() - 1);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("OUT.PKD dosyası bulunamıyor..."));
    EXPECT_EQ(problemModel().CPROBFILE, env.dataFile("b.pkd"));
    EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("B"));
}

}  // namespace formula_code_list_test
}  // namespace
