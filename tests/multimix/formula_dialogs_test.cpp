// The add and choice dialogs of the per-formula windows over the shipped reference tables, driven by
// clicks and keys: this program's texts and closing question, the ratio rows that follow a matched or
// removed nutrient row while feedstuffs are added, the reference matrix opened only when nutrients are
// added, and the numbers the multiple choice answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>

#include "controls/icon_push_button.h"
#include "core/problem/model_services.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/tables/table_openers.h"
#include "multimix/formula_dialogs.h"
#include "platform/grid/array_server.h"
#include "platform/locale_text.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/test_support.h"
#include "tests/editing/add_feedstuff_pick.h"
#include "tests/editing/shipped_reference.h"

namespace {
namespace formula_dialogs_test {

namespace {

// The form in which loadFormula fills the matrix cells: the same width of 11 as the other numeric
// cells, with 4 decimals.
QString cell(double value) { return platform::formatFixed(value, 11, 4); }

// Answers the matching dialog with the candidate of a given name, with "skip" or with "cancel", and
// records the names it was asked about.
class MatchingByName : public NameMatcher {
public:
    // Choose takes the candidate named in field, Skip gives the nutrient up so that its row is
    // removed, and Cancel breaks the whole addition off.
    enum Kind { Choose, Skip, Cancel };
    Kind kind = Choose;
    // Has to equal a candidate exactly, letter case included. It may stay empty for Skip and
    // Cancel, which do not depend on it.
    QString field;
    // The names in the order of the questions, so a test sees both which rows were asked about and
    // that none was asked about twice.
    QStringList asked;
    // The question is recorded before it is answered, whatever the answer. If the wanted field is
    // not among the candidates, the answer is Cancel rather than some other index, so an
    // unexpected reference table shows up as a failed addition and not as a wrongly matched row.
    NameMatchAnswer match(const NameMatchRequest& request) override {
        asked << request.name;
        if (kind == Skip) return {NameMatchAnswer::Skip, -1};
        const int index = int(request.candidates.indexOf(field));
        if (kind == Cancel || index < 0) return {NameMatchAnswer::Cancel, -1};
        return {NameMatchAnswer::Chosen, index};
    }
};

// The problem model is shared by the whole program, so it is emptied before and after each test;
// otherwise rows left by one test would appear in the next.
class MultiMixFormulaDialogs : public editingtests::ShippedReferenceTest {
protected:
    void SetUp() override {
        editingtests::ShippedReferenceTest::SetUp();
        resetProblemModel();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the model first, then what the base class set up.
        resetProblemModel();
        editingtests::ShippedReferenceTest::TearDown();
    }
    // A formula with one feedstuff the reference matrix does not know and the given nutrient rows,
    // every cell 1.
    static void loadFormula(const QStringList& nutrients) {
        // The feedstuff has to come before the nutrients: the nutrient rows that follow are given
        // one cell, for this single feedstuff. With the order turned round, the matrix rows and
        // the feedstuff list would not match.
        ASSERT_TRUE(appendFeedstuff(problemModel(), YMGIRROW::blank(1, QStringLiteral("Eski Yem")), true, {}));
        for (const QString& name : nutrients) appendNutrientRow(problemModel(), BMGIRROW::blank(3, name, QStringLiteral("%")), {cell(1)});
        // Cleared after the rows are in, so that a later true can come only from the dialog under
        // test.
        problemModel().LBMDEG = false;
    }
    // Reads the names out of the nutrient rows, where they are filled with blanks to a fixed
    // width, in contrast to ABMNAMES. The tests compare both, as the two lists have to change
    // together.
    static QStringList rowNames() {
        QStringList names;
        for (const BMGIRROW& row : problemModel().ABMGIR) names << row.BMNAME;
        return names;
    }

    // Collects the messages the program shows and holds the answers given beforehand, so no test
    // waits for a user.
    testsupport::RecordedMessages messages;
};

// ---- add feedstuffs -----------------------------------------------------------------------------------

TEST_F(MultiMixFormulaDialogs, AddFeedstuffsShowsThisProgramsTextsAndQuestion) {
    loadFormula({QStringLiteral("KM")});
    multimix::MM_DATADLGSENSITIVESEARCH dialog(problemModel());
    ASSERT_TRUE(dialog.ready());
    EXPECT_EQ(dialog.NRESULT, 0u);
    EXPECT_TRUE(openedTables().OREFMAT && openedTables().OBMDESC) << "both tables open with the dialog";
    EXPECT_EQ(dialog.windowTitle(), "Yem Maddesi Ekle");
    EXPECT_EQ(dialog.PBHSECButton()->text(), "Hep. Seç ");
    EXPECT_EQ(dialog.PBHKALDIRButton()->text(), "Hep. Kaldır ");
    EXPECT_EQ(dialog.FT_ACIKLAMA()->text(), "Tek tıklama ile seçim, harf + buton/enter tuşu ile yem maddesi arama.");
    ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));

    // "HEPSİ", a feedstuff marked by a click, then "İptal": the question; No adds nothing.
    QComboBox* groups = dialog.CBGROUPS();
    groups->setFocus(Qt::TabFocusReason);
    // One step down in the group list reaches "HEPSİ". The events are then processed so that the
    // grid is settled on that group before a cell is clicked.
    QTest::keyClick(groups, Qt::Key_Down);
    QCoreApplication::processEvents();
    clickCell(dialog.BROWSER(), 3, 1);
    // The answer has to be laid ready before the click, because the question is asked while the
    // click is being handled.
    messages.answer(platform::mb::IdNo);
    QTest::mouseClick(dialog.PBIPTALButton(), Qt::LeftButton);
    expectClosingQuestion(messages, true, "Seçilen yem maddeleri var!\r\n\r\nAktif matrise ekleyecek misiniz?", "İptal");
    EXPECT_EQ(dialog.NRESULT, 0u);
    EXPECT_EQ(problemModel().AYMNAMES, QStringList{"Eski Yem"});
    EXPECT_TRUE(tablesClosed());
}

// Here the reference matrix is needed from the start, unlike in the dialog for nutrients, which
// opens without it.
TEST_F(MultiMixFormulaDialogs, AMissingReferenceTableEndsTheAddFeedstuffDialogAtOnce) {
    expectNotReadyWithout<multimix::MM_DATADLGSENSITIVESEARCH>("PVNREFMAT.DBF", messages, problemModel());
}

// A nutrient row that no reference field names is matched (or removed) while a feedstuff is added: the
// ratio rows that use it follow, recognised by the whole name or its first 12 characters.
TEST_F(MultiMixFormulaDialogs, RatioRowsFollowAMatchedOrRemovedNutrientRow) {
    const QString longName = QStringLiteral("ESKIBESINMADDE");  // 14 characters, cut "ESKIBESINMAD"
    // With the long name, "ESKIBESINMADDE" is asked about and matched to HYAG. The part
    // "ESKIBESINMAD" equals its first 12 characters, so "ESKIBESINMAD/KM" becomes "HYAG/KM", and
    // the uncut "KM/ESKIBESINMADDE" becomes "KM/HYAG". "ESK/KM" and "ESKIX/KM" stay beside a
    // matched "ESKI", since neither part equals it. The removal cases put two affected rows next
    // to each other, where a loop that steps on after deleting would miss the second.
    const struct Case {
        const char* what;
        QStringList rows;
        // The one name the matcher may be asked about. Ratio rows are not asked about separately;
        // they follow the answer given for the plain row.
        QString unknown;
        MatchingByName::Kind kind;
        // The names in their final order: a matched row keeps its place, and a removal closes the
        // gap without reordering the rest.
        QStringList expected;
    } cases[] = {
        {"matched: both parts, neighbours, unrelated rows kept",
         {"KM", "HP", "ESKI", "ESKI/KM", "KM/ESKI", "HP/KM"},
         "ESKI",
         MatchingByName::Choose,
         {"KM", "HP", "HYAG", "HYAG/KM", "KM/HYAG", "HP/KM"}},
        {"matched: a part cut to 12 characters is the row too",
         {"KM", longName, "ESKIBESINMAD/KM", "KM/" + longName, "HP"},
         longName,
         MatchingByName::Choose,
         {"KM", "HYAG", "HYAG/KM", "KM/HYAG", "HP"}},
        {"matched: a part that is only the beginning of the name is another row",
         {"KM", "ESKI", "ESK/KM", "ESKIX/KM"},
         "ESKI",
         MatchingByName::Choose,
         {"KM", "HYAG", "ESK/KM", "ESKIX/KM"}},
        {"removed: every ratio row with it, also adjacent ones",
         {"KM", "HP", "ESKI", "ESKI/KM", "KM/ESKI", "HP/KM", "ESKI/HP"},
         "ESKI",
         MatchingByName::Skip,
         {"KM", "HP", "HP/KM"}},
        {"removed: the 12-character part of a long name",
         {"KM", longName, "ESKIBESINMAD/KM", "HP", "KM/ESKIBESINMAD", "HP/KM"},
         longName,
         MatchingByName::Skip,
         {"KM", "HP", "HP/KM"}},
    };
    for (const Case& c : cases) {
        // loadFormula appends, so the rows of the previous case have to go first.
        resetProblemModel();
        loadFormula(c.rows);
        MatchingByName matcher;
        matcher.kind = c.kind;
        matcher.field = QStringLiteral("HYAG");
        // Declared after the matcher it points to, so it is destroyed before the matcher is.
        ScopedNameMatcher scope(&matcher);
        {
            // The dialog lives in a block of its own and is gone before the lists are examined, so
            // the checks see what it leaves behind.
            multimix::MM_DATADLGSENSITIVESEARCH dialog(problemModel());
            ASSERT_TRUE(dialog.ready()) << c.what;
            ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog)) << c.what;
            const QString added = editingtests::addFirstNewFeedstuff(&dialog);
            ASSERT_FALSE(added.isEmpty()) << c.what;
            EXPECT_EQ(dialog.NRESULT, 1u) << c.what;
            // The extra parentheses are needed: the preprocessor would otherwise split the macro's
            // arguments at the comma inside the braces.
            EXPECT_EQ(problemModel().AYMNAMES, (QStringList{"Eski Yem", added})) << c.what;
        }
        ProblemModel& m = problemModel();
        EXPECT_EQ(matcher.asked, QStringList{c.unknown}) << c.what;
        EXPECT_EQ(m.ABMNAMES, c.expected) << c.what;
        QStringList padded;
        // The rows hold the name filled to 25 characters, so a renamed row must be padded again
        // and not merely get the short name.
        for (const QString& name : c.expected) padded << name.leftJustified(25);
        EXPECT_EQ(rowNames(), padded) << c.what;
        // Units and matrix rows run parallel to the nutrient names. When a row is removed they
        // have to lose the same entry, or the values would slide to another nutrient.
        EXPECT_EQ(m.ABMUNITS.size(), c.expected.size()) << c.what;
        EXPECT_EQ(m.AMATRIS.size(), c.expected.size()) << c.what;
        EXPECT_TRUE(m.LBMDEG && m.LMATDEG) << c.what;
        // The window that opened the dialog puts the new feedstuff in stock.
        while (m.AYMSTOK.size() < m.AYMGIR.size()) m.AYMSTOK.append(true);
        QString why;
        EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << c.what << ": " << why.toStdString();
    }
}

TEST_F(MultiMixFormulaDialogs, ACancelledMatchingLeavesTheFormulaAsItWas) {
    const QStringList rows{"KM", "ESKI", "ESKI/KM"};
    loadFormula(rows);
    MatchingByName matcher;
    matcher.kind = MatchingByName::Cancel;
    ScopedNameMatcher scope(&matcher);
    multimix::MM_DATADLGSENSITIVESEARCH dialog(problemModel());
    ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
    // The returned name is of no use here, as nothing is added. The next check, that the matcher
    // was asked, proves that the addition really got as far as the matching and was not simply
    // left out.
    editingtests::addFirstNewFeedstuff(&dialog);
    EXPECT_EQ(matcher.asked, QStringList{"ESKI"});
    EXPECT_EQ(dialog.NRESULT, 0u);
    EXPECT_EQ(problemModel().AYMNAMES, QStringList{"Eski Yem"});
    EXPECT_EQ(problemModel().ABMNAMES, rows);
    // Still false: the cancelled addition must not mark the formula as changed, not even for a
    // match that was begun.
    EXPECT_FALSE(problemModel().LBMDEG);
}

// ---- add nutrients --------------------------------------------------------------------------------

class MultiMixAddNutrients : public MultiMixFormulaDialogs {
protected:
    void SetUp() override {
        MultiMixFormulaDialogs::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // example being loaded.
        ASSERT_TRUE(loadExample("ORNEK1.PKD"));
        before = problemModel().ABMNAMES;
    }
    // Marks the definition of that name with the Space key and clicks "Ekle".
    void addByKey(multimix::MM_BBESMADEKLE_DLG& dialog, const QString& abbreviation) {
        platform::ArrayServer* list = dialog.BROWSER()->server();
        ASSERT_NE(list, nullptr);
        // Records count from 1, so 0 stands for "not found" and also ends the search at the first
        // hit.
        int row = 0;
        for (int rec = 1; rec <= list->recCount() && row == 0; ++rec)
            if (list->value(rec, "BMNAME").toString().trimmed() == abbreviation) row = rec;
        ASSERT_GT(row, 0) << abbreviation.toStdString();
        // The two clicks cancel each other out but leave the cursor on the row, so that the Space
        // key has a row to work on and the mark checked below is the key's doing.
        clickCell(dialog.BROWSER(), 3, row);  // a click marks it
        clickCell(dialog.BROWSER(), 3, row);  // and unmarks it
        QTest::keyClick(dialog.BROWSER(), Qt::Key_Space);
        ASSERT_TRUE(list->value(row, "CHK").toBool());
        QTest::mouseClick(dialog.PBEKLEButton(), Qt::LeftButton);
    }
    // Gives the first of six abbreviations that the example does not contain yet, since a nutrient
    // already in the formula would be no addition. The result is empty if the formula has all six.
    QString missingAbbreviation() const {
        for (const QString& name : QStringList{"HSEL", "HKUL", "METSIS", "TRP", "NA", "CL"})
            if (!before.contains(name)) return name;
        return {};
    }
    // The nutrient names as loaded, to compare with after the dialog.
    QStringList before;
};

TEST_F(MultiMixAddNutrients, TheReferenceMatrixOpensOnlyForTheAddition) {
    multimix::MM_BBESMADEKLE_DLG dialog(problemModel());
    ASSERT_TRUE(dialog.ready());
    EXPECT_EQ(dialog.windowTitle(), "Besin Maddesi Ekleme Diyaloğu");
    EXPECT_EQ(dialog.PBHSECButton()->text(), "Hep. Seç ");
    EXPECT_EQ(dialog.PBHKALDIRButton()->text(), "Hep. Kaldır ");
    EXPECT_TRUE(openedTables().OBMDESC);
    EXPECT_FALSE(openedTables().OREFMAT) << "not before nutrients are added";
    ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
    const QString name = missingAbbreviation();
    ASSERT_FALSE(name.isEmpty());
    addByKey(dialog, name);
    EXPECT_EQ(dialog.NRESULT, 1u);
    EXPECT_TRUE(messages.shown.isEmpty());
    // The new nutrient goes to the end of the list, and the existing ones keep their order.
    EXPECT_EQ(problemModel().ABMNAMES, before + QStringList{name});
    // The added matrix row needs one cell for each feedstuff of the formula, even for feedstuffs
    // the reference matrix does not know.
    EXPECT_EQ(problemModel().AMATRIS.last().size(), problemModel().AYMNAMES.size());
    EXPECT_TRUE(tablesClosed());
}

TEST_F(MultiMixAddNutrients, WithoutTheReferenceMatrixTheListOpensAndTheAdditionIsRefused) {
    // Removed before the dialog is made, so the table is missing from the beginning and not just
    // at the moment of adding.
    ASSERT_TRUE(QFile::remove(rootFile("PVNREFMAT.DBF")));
    multimix::MM_BBESMADEKLE_DLG dialog(problemModel());
    ASSERT_TRUE(dialog.ready()) << "the nutrient list shows without the reference matrix";
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_GT(dialog.BROWSER()->server()->recCount(), 0);
    ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
    // Copies of the three lists, compared together afterwards: a refused addition must not leave,
    // say, a name without its matrix row.
    const auto lists = std::make_tuple(problemModel().ABMNAMES, problemModel().AMATRIS, problemModel().AYMNAMES);
    addByKey(dialog, missingAbbreviation());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "PVNREFMAT.DBF dosyası yok..!");
    EXPECT_EQ(dialog.NRESULT, 0u);
    EXPECT_EQ(std::make_tuple(problemModel().ABMNAMES, problemModel().AMATRIS, problemModel().AYMNAMES), lists);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(tablesClosed());
}

// The definitions fill the list itself, so without them there is nothing to show and the dialog is
// not ready, whereas a missing reference matrix only stops the addition.
TEST_F(MultiMixAddNutrients, AMissingDefinitionsTableEndsTheDialogAtOnce) {
    expectNotReadyWithout<multimix::MM_BBESMADEKLE_DLG>("PVNBMDESC.DBF", messages, problemModel());
}

// ---- multiple choice ------------------------------------------------------------------------------

TEST(MultiMixMarkTopBot, TamamAnswersTheNumbersOfTheMarkedRows) {
    const QStringList names{"KM", "HP", "HYAG", "HSEL", "MEK", "CA"};
    // The clicked rows count from 1, and so do the numbers answered. They come in the order of the
    // list and not of the clicks: clicking 5 and then 2 gives 2, 5. A second click takes the mark
    // away, so 3, 3, 6 leaves just 6.
    const struct {
        const char* what;
        QList<int> clickedRows;
        QList<quint32> expected;
    } cases[] = {
        {"entries 2 and 5", {5, 2}, {2, 5}},
        {"no mark", {}, {}},
        {"marked and unmarked again", {3, 3, 6}, {6}},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so marks from the case before cannot slip into the answer.
        multimix::MM_BMARKTOPBOT dialog(nullptr, nullptr, nullptr, {QStringLiteral("Bağlı BM'lerin Seçimi"), names});
        ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
        for (int row : c.clickedRows) testsupport::clickGridCell(dialog.BROWSER(), 3, row);
        QTest::mouseClick(dialog.PBTAMAMButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << c.what;
        // The answer is read after the dialog has closed; that works because the dialog object
        // lives until the end of the pass.
        EXPECT_EQ(dialog.ANSELECTED(), c.expected) << c.what;
    }
}

}  // namespace

}  // namespace formula_dialogs_test
}  // namespace
