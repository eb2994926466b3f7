// The formula-code entry dialog: which files are offered, how typed codes are checked (against the
// table and the other rows, Turkish letter case), what confirmation writes, the closing question, and
// the modal run with the shell's refresh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/table_openers.h"
#include "platform/dbf/dbf_table.h"
#include "platform/grid/array_server.h"
#include "platform/grid/grid_column.h"
#include "shell/formula_code_dialog.h"
#include "tests/common/active_window.h"
#include "tests/common/box_answers.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/shell/code_table_rows.h"

namespace {
namespace formula_code_dialog_test {

namespace {

using platform::DbfTable;

using shellfixtures::CodeRow;

// The whole text of the refusal box. boxesWith compares texts in full, so any change of wording in
// the dialog has to be made here as well.
const QString kTaken = QStringLiteral("Bu karma yem kodu mevcut!");
// The line breaks are CR LF pairs and count in the comparison.
const QString kQuestion = QStringLiteral("Kod girişi yapıldı!\r\n\r\nKaydedecek misiniz?");

// The code table lies in the temporary user root and the problem files in its data folder. Each
// test lays down both before it builds a dialog, because the dialog's list is compared right after
// construction.
class CodeEntryTest : public testsupport::TempUserRootTest {
protected:
    QString tablePath() const { return dir_.filePath(QStringLiteral("PVNFEEDKOD.DBF")); }

    // Some tests call this once per pass of a loop, so it starts from a fresh table each time. A
    // failed ASSERT here ends only this helper; the test that called it goes on.
    void makeCodeTable(const QList<CodeRow>& rows) {
        ASSERT_TRUE(DbfTable::create(tablePath(), formulaCodeFields()));
        // An index left from an earlier pass would describe the rows of the table just replaced.
        // Where there is no index yet, the failed removal is ignored.
        QFile::remove(dir_.filePath(QStringLiteral("FEEDKODX.CDX")));
        shellfixtures::appendCodeRows(tablePath(), rows);
    }
    // One byte of content is enough: the files are offered by name, and these tests never open one
    // as a problem.
    void makeFiles(const QStringList& names) {
        for (const QString& name : names)
            ASSERT_TRUE(testsupport::writeBytes(programState().CDATADIR + QLatin1Char('/') + name, "x"));
    }
    QList<CodeRow> codeRows() const { return shellfixtures::readCodeRows(tablePath()); }
    // Names come in record order, which callers must not take for alphabetical order. A dialog
    // without a server gives an empty list.
    static QStringList listedFiles(const KOD_GIR_WIN& dialog) {
        QStringList names;
        const platform::ArrayServer* s = dialog.server();
        for (int rec = 1; s && rec <= s->recCount(); ++rec) names.append(s->value(rec, "DFILE_NAME").toString());
        return names;
    }
    // Records count from 1, so 0 can stand for "not listed". The name must match exactly, letter
    // case included.
    static int recordOf(const KOD_GIR_WIN& dialog, const QString& file) {
        const platform::ArrayServer* s = dialog.server();
        for (int rec = 1; s && rec <= s->recCount(); ++rec)
            if (s->value(rec, "DFILE_NAME").toString() == file) return rec;
        return 0;
    }
    // A finished edit of a code cell, as the grid hands it over; answers what the cell then holds.
    static QString enter(KOD_GIR_WIN& dialog, int rec, const QString& typed) {
        platform::ArrayServer* s = dialog.server();
        // fieldGet and fieldPut below work on the current record, so the move has to come first.
        s->goTo(rec);
        platform::GridCellEdit e;
        e.mode = platform::GridCellEdit::BeforeStore;
        e.column = 1;
        e.recNo = rec;
        e.fieldName = "KOD_NAME";
        e.originalText = s->fieldGet("KOD_NAME").toString();
        e.text = typed;
        // On a refusal nothing is stored here, and the cell is read again because the refusal
        // itself may have changed it.
        if (!dialog.CELLEDIT(e)) return s->fieldGet("KOD_NAME").toString();
        // The text is taken from the edit and not from the argument, since CELLEDIT may have
        // rewritten it: "yeni_kod" comes back as "yeni-kod".
        s->fieldPut("KOD_NAME", e.text);
        e.mode = platform::GridCellEdit::AfterStore;
        dialog.CELLEDIT(e);
        return s->fieldGet("KOD_NAME").toString();
    }
    // A count, not a yes or no, so that a box shown twice for one entry fails the test too.
    int boxesWith(const QString& text) const {
        return int(std::count_if(messages_.shown.begin(), messages_.shown.end(),
                                 [&text](const auto& box) { return box.text == text; }));
    }

    testsupport::RecordedMessages messages_;
};

}  // namespace

TEST_F(CodeEntryTest, OffersEveryProblemFileThatNoRowWithACodeNames) {
    // One row for each way a row can relate to a file: a code with the file's name in other letter
    // case, a name without a code, a code without a name, and a code whose file is gone. Only the
    // first takes a present file off the list.
    makeCodeTable({{"K1", "kayıtlı.pkd"}, {"", "BOS.PKD"}, {"K2", ""}, {"K3", "SILINMIS.PKD"}});
    // "b.pkd" shows that a lower-case extension counts, while the text file and the name that
    // merely contains ".PKD" must stay out.
    makeFiles({"KAYITLI.PKD", "BOS.PKD", "A.PKD", "b.pkd", "notlar.txt", "SILINMIS.PKD.bak"});
    ASSERT_TRUE(QDir().mkpath(programState().CDATADIR + "/ALT.PKD"));  // a folder is no file

    KOD_GIR_WIN dialog;
    ASSERT_TRUE(dialog.ready());
    EXPECT_EQ(dialog.windowTitle(), "Dışarıdan Alınan Formüllere Kod Girişi");
    QStringList listed = listedFiles(dialog);
    // The order in which the files are found is not under test. Sorting goes by character code,
    // which puts "b.pkd" after both upper-case names.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (QStringList{"A.PKD", "BOS.PKD", "b.pkd"}));
    const platform::ArrayServer* s = dialog.server();
    ASSERT_NE(s, nullptr);
    // A blank code is 15 spaces, the full width of the field, and not an empty string; that is why
    // the other tests trim before they compare.
    EXPECT_EQ(s->value(1, "KOD_NAME").toString(), QString(15, ' '));
    EXPECT_EQ(s->fields()[1].width, 256) << "as wide as DATA_FNAME";
    EXPECT_FALSE(dialog.edited()) << "loading the rows is no edit";
    EXPECT_EQ(openedTables().OFEEDKOD, nullptr) << "the table is closed again";
    EXPECT_EQ(dialog.grid()->gridColumn(1)->caption, "Formül Kodu");
    EXPECT_TRUE(dialog.grid()->gridColumn(1)->editable);
    EXPECT_FALSE(dialog.grid()->gridColumn(2)->editable);
    EXPECT_FALSE(dialog.grid()->gridColumn(2)->selectable);
}

TEST_F(CodeEntryTest, TypedCodesAreCheckedAgainstTheTableAndTheOtherRows) {
    // INEK and İNEK are two different codes under Turkish rules: "ınek" turns into the first and
    // "inek" into the second, so each typed form below meets a row of its own.
    makeCodeTable({{"K1", "X.PKD"}, {"ŞEKER", "Y.PKD"}, {"INEK", "Z.PKD"}, {"İNEK", "W.PKD"}});
    makeFiles({"A.PKD", "B.PKD"});
    KOD_GIR_WIN dialog;
    ASSERT_TRUE(dialog.ready());
    const int a = recordOf(dialog, "A.PKD");
    const int b = recordOf(dialog, "B.PKD");
    struct Case {
        QString typed;
        QString stored;  // trimmed
        bool refused;
    };
    // Refused codes leave the cell blank. Accepted ones are changed on the way: an underscore
    // becomes a hyphen, and the last code, 20 characters long, is cut after the 15th, which leaves
    // "ÇOK-UZUN-BİR-KO".
    const QList<Case> cases = {
        {"k1", "", true},           {"K1", "", true},       {"şeker", "", true},   {"ınek", "", true},
        {"inek", "", true},         {"yeni_kod", "yeni-kod", false}, {"  boşluk  ", "boşluk", false},
        {"ÇOK-UZUN-BİR-KOD-ADI", "ÇOK-UZUN-BİR-KO", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages_.clear();
        EXPECT_EQ(enter(dialog, a, c.typed).trimmed(), c.stored);
        EXPECT_EQ(boxesWith(kTaken), c.refused ? 1 : 0);
        if (c.refused) { EXPECT_EQ(messages_.shown[0].caption, "Uyarı..."); }
    }
    // A code already given to another row in this run is refused as well, in any letter case.
    messages_.clear();
    ASSERT_EQ(enter(dialog, a, "YENI").trimmed(), "YENI");
    // The dotless ı matters: "yenı" becomes YENI in upper case and so meets row a, whereas "yeni"
    // would become YENİ.
    EXPECT_EQ(enter(dialog, b, "yenı").trimmed(), "");
    EXPECT_EQ(boxesWith(kTaken), 1);
    EXPECT_EQ(enter(dialog, a, "yeni").trimmed(), "yeni") << "a row may change its own code";
    EXPECT_TRUE(dialog.edited());
}

TEST_F(CodeEntryTest, TypingIntoTheGridForReal) {
    makeCodeTable({{"K1", "X.PKD"}});
    makeFiles({"A.PKD"});
    KOD_GIR_WIN dialog;
    ASSERT_TRUE(dialog.ready());
    ASSERT_TRUE(testsupport::showAsActiveWindow(&dialog));
    KGIR_BBROWSER* grid = dialog.grid();
    grid->setFocus();
    grid->setCurrentColumnNo(1);
    // Both entries go into the same cell. The second pass starts with "a-b" stored and expects a
    // blank, so a refused code empties the cell and does not bring the former code back.
    for (const auto& [typed, stored, box] :
         QList<std::tuple<QString, QString, int>>{{"a_b", "a-b", 0}, {"k1", "", 1}}) {
        SCOPED_TRACE(typed.toStdString());
        messages_.clear();
        // The first character goes to the grid, which opens the cell editor with it; only then is
        // there an editor to take the rest.
        QTest::keyClicks(grid, typed.left(1));
        ASSERT_NE(grid->cellEditor(), nullptr);
        QTest::keyClicks(grid->cellEditor(), typed.mid(1));
        QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(dialog.server()->value(1, "KOD_NAME").toString().trimmed(), stored);
        EXPECT_EQ(boxesWith(kTaken), box);
    }
    EXPECT_TRUE(dialog.edited());
    dialog.done(0);
}

TEST_F(CodeEntryTest, ConfirmationWritesTheCodedRowsOnly) {
    // 74 characters with the extension, to show that the name is not cut between the dialog's list
    // and the table.
    const QString longName = QString(70, 'u') + ".PKD";
    makeCodeTable({{"K1", "X.PKD"}});
    makeFiles({"A.PKD", "B.PKD", longName});
    KOD_GIR_WIN dialog;
    ASSERT_TRUE(dialog.ready());
    // B.PKD gets no code on purpose: it must be missing from the table and be offered again by the
    // next dialog.
    enter(dialog, recordOf(dialog, "A.PKD"), "kod_a");
    enter(dialog, recordOf(dialog, longName), "UZUN");
    dialog.PBTAMAM();
    EXPECT_EQ(dialog.RESULT, 1);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(codeRows(), (QList<CodeRow>{{"K1", "X.PKD"}, {"kod-a", "A.PKD"}, {"UZUN", longName}}))
        << "a blank row is left out; a long file name reaches the table whole";
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_EQ(openedTables().OFEEDKOD, nullptr);

    // The next run offers only the file still without a code.
    KOD_GIR_WIN next;
    // The first dialog still exists here, so the second one has to read what was written from the
    // table itself.
    EXPECT_EQ(listedFiles(next), QStringList{"B.PKD"});
}

TEST_F(CodeEntryTest, ConfirmationWithoutRowsOrEditsWritesNothing) {
    struct Case {
        const char* what;
        QStringList files;
        bool edit;
    };
    for (const Case& c : {Case{"no file without a code", {}, false}, Case{"nothing typed", {"A.PKD"}, false},
                          Case{"only blank codes typed", {"A.PKD"}, true}}) {
        SCOPED_TRACE(c.what);
        makeCodeTable({{"K1", "X.PKD"}});
        // Files of the previous case would be offered again, and the first case needs an empty
        // folder.
        QDir(programState().CDATADIR).removeRecursively();
        QDir().mkpath(programState().CDATADIR);
        makeFiles(c.files);
        KOD_GIR_WIN dialog;
        ASSERT_TRUE(dialog.ready());
        // Sets the edited mark without any code, so confirmation gets past "nothing typed" and has
        // to notice that all rows are blank.
        if (c.edit) dialog.GIRDEG(true);
        dialog.PBTAMAM();
        EXPECT_EQ(dialog.RESULT, 0);
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(codeRows(), (QList<CodeRow>{{"K1", "X.PKD"}}));
    }
}

TEST_F(CodeEntryTest, CancellingAfterTypingAsksWhetherToSave) {
    struct Case {
        int answer;
        long result;
        int rows;
    };
    // Yes does the same as confirming, giving result 1 and the new row beside K1; No gives 0 and
    // leaves K1 alone.
    for (const Case& c : {Case{platform::mb::IdYes, 1, 2}, Case{platform::mb::IdNo, 0, 1}}) {
        SCOPED_TRACE(c.answer);
        makeCodeTable({{"K1", "X.PKD"}});
        makeFiles({"A.PKD"});
        messages_.clear();
        // The answer has to be ready beforehand, because PBIPTAL asks the question and acts on the
        // reply within the one call.
        messages_.answer(c.answer);
        KOD_GIR_WIN dialog;
        enter(dialog, 1, "YENI");
        dialog.PBIPTAL();
        ASSERT_EQ(boxesWith(kQuestion), 1);
        EXPECT_EQ(messages_.shown[0].kind, platform::mb::YesNo | platform::mb::IconQuestion | platform::mb::EscapeCancels);
        EXPECT_EQ(dialog.RESULT, c.result);
        EXPECT_EQ(codeRows().size(), c.rows);
    }
    // Nothing typed: no question.
    messages_.clear();
    KOD_GIR_WIN untouched;
    untouched.PBIPTAL();
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_EQ(untouched.RESULT, 0);
}

// The closing question left by Escape or by the close button of its box, on "İptal" and on Escape in the
// dialog: the dialog stays with the codes typed and nothing is written; "Hayır" then ends it writing
// nothing.
TEST_F(CodeEntryTest, EscapeAtTheClosingQuestionKeepsTheDialogWithItsCodes) {
    using testsupport::BoxAnswer;
    for (const bool byIptal : {true, false}) {
        SCOPED_TRACE(byIptal ? "İptal" : "Escape in the dialog");
        makeCodeTable({{"K1", "X.PKD"}});
        makeFiles({"A.PKD"});
        messages_.clear();
        KOD_GIR_WIN dialog;
        ASSERT_TRUE(dialog.ready());
        ASSERT_TRUE(testsupport::showAsActiveWindow(&dialog));
        // Typed through the grid and not with enter(), so the edited mark comes from the same path
        // a user takes.
        ASSERT_TRUE(testsupport::typeIntoGridCell(dialog.grid(), 1, 1, QStringLiteral("YENI")));
        ASSERT_TRUE(dialog.edited());
        const QString typed = dialog.server()->value(1, "KOD_NAME").toString();
        ASSERT_EQ(typed.trimmed(), QStringLiteral("YENI"));
        const auto takeRoad = [&] {
            if (byIptal)
                QTest::mouseClick(dialog.PBIPTALButton(), Qt::LeftButton);
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        };
        // Both ways of leaving the box are tried on the same dialog, so the second pass also shows
        // that the first left it able to ask again.
        for (const BoxAnswer leave : {BoxAnswer::Escape, BoxAnswer::CloseButton}) {
            SCOPED_TRACE(leave == BoxAnswer::Escape ? "Escape" : "the box's close button");
            const QList<testsupport::AskedBox> asked = testsupport::answerBoxes(messages_, {leave}, takeRoad);
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked[0].text, kQuestion);
            EXPECT_TRUE(asked[0].yesAndNoOnly) << "Evet and Hayır, as before";
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays";
            ASSERT_NE(dialog.server(), nullptr);
            EXPECT_EQ(dialog.server()->value(1, "KOD_NAME").toString(), typed) << "with the code typed";
            EXPECT_EQ(codeRows(), (QList<CodeRow>{{"K1", "X.PKD"}})) << "nothing written";
        }
        const QList<testsupport::AskedBox> asked = testsupport::answerBoxes(messages_, {BoxAnswer::No}, takeRoad);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_FALSE(dialog.isVisible()) << "Hayır ends the dialog";
        EXPECT_EQ(dialog.RESULT, 0);
        EXPECT_EQ(codeRows(), (QList<CodeRow>{{"K1", "X.PKD"}})) << "writing nothing";
    }
}

TEST_F(CodeEntryTest, WithoutTheTableTheDialogEndsAtOnce) {
    makeFiles({"A.PKD"});
    KOD_GIR_WIN dialog;
    EXPECT_FALSE(dialog.ready());
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_EQ(dialog.RESULT, 0);
    // Checked before the next run, which builds another dialog on the same missing table. One box
    // in all means that exec() did not repeat the message.
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, "PVNFEEDKOD.DBF dosyası yok..!");
    int refreshed = 0;
    EXPECT_EQ(runFormulaCodeEntry(nullptr, [&refreshed] { ++refreshed; }), 0);
    EXPECT_EQ(refreshed, 0);
}

TEST_F(CodeEntryTest, TheCommandRunsModallyAndRefreshesOnlyAfterWriting) {
    makeCodeTable({});
    makeFiles({"A.PKD"});
    // The order counts: the first pass writes nothing, so A.PKD is still without a code and is
    // offered again in the second.
    for (const bool type : {false, true}) {
        SCOPED_TRACE(type ? "code typed" : "nothing typed");
        // The step is set up before the command runs, because the modal run does not return until
        // the dialog is ended from inside it.
        testsupport::ModalSteps steps({[type](QWidget* w) {
            auto* dialog = qobject_cast<KOD_GIR_WIN*>(w);
            ASSERT_NE(dialog, nullptr);
            if (type) {
                dialog->server()->goTo(1);
                dialog->server()->fieldPut("KOD_NAME", "A1");
                // The code was put straight into the server, past CELLEDIT, so the edited mark is
                // set by hand.
                dialog->GIRDEG(true);
            }
            dialog->PBTAMAMButton()->click();
        }});
        int refreshed = 0;
        EXPECT_EQ(runFormulaCodeEntry(nullptr, [&refreshed] { ++refreshed; }), type ? 1 : 0);
        EXPECT_EQ(refreshed, type ? 1 : 0);
    }
    // Checked after both passes: a single row shows that the pass without typing added none.
    EXPECT_EQ(codeRows(), (QList<CodeRow>{{"A1", "A.PKD"}}));
}

}  // namespace formula_code_dialog_test
}  // namespace
