// The nutrient definitions window with its applicability copy, the nutrient definition dialog, the
// creation of missing tables, and a user's round through the real program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include "controls/icon_push_button.h"
#include "maintenance/nutrient_definition_dialog.h"
#include "maintenance/nutrient_definitions_window.h"
#include "maintenance_harness.h"
#include "platform/grid/array_server.h"
#include "reference_fixture.h"
#include "tests/common/active_window.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/modal_steps.h"

namespace {
namespace nutrient_definitions_test {

namespace {

using maintenancetest::Snapshot;

// Types a text key by key, the letters outside ASCII included.
void typeText(QWidget* widget, const QString& text) {
    // The letter travels in the text of the event, and the key code is left unknown, because
    // letters such as ğ or ı have no plain key of their own. Each one arrives singly, so a field
    // that filters keys sees them one by one.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// ---- the dialog ---------------------------------------------------------------------------------

TEST(NutrientDefinitionDialog, AbbreviationAndDecimalsAreNormalisedAndChecked) {
    // "accepted" stands for both outcomes of the OK button: result 1 without a box, or result 0
    // with exactly one warning.
    struct Case {
        QString typed;
        QString normalised;
        bool accepted;
    };
    // Turkish letters fold to plain capitals, and a blank or slash becomes an underscore: "süt
    // yağı" gives SUT_YAGI. The é is not folded, so CAFÉ is refused, as are a leading digit or
    // underscore and KOD and GRUBU, which are already columns of the matrix.
    const QList<Case> abbreviations = {{"süt yağı", "SUT_YAGI", true}, {"Ca/P", "CA_P", true},  {"çay", "CAY", true},
                                       {"1X", "1X", false},            {"KOD", "KOD", false},   {"café", "CAFÉ", false},
                                       {"_A", "_A", false},            {"grubu", "GRUBU", false}};
    for (const Case& c : abbreviations) {
        SCOPED_TRACE(c.typed.toStdString());
        testsupport::RecordedMessages messages;
        // The four texts are name, abbreviation, unit and decimals. All empty means a new
        // definition, in which the abbreviation can be typed.
        BM_EKLE_DLG dialog(nullptr, {"", "", "", ""});
        typeText(dialog.SLE_BMADI(), QStringLiteral("Yeni"));
        typeText(dialog.SLE_KISALTMA(), c.typed);
        typeText(dialog.SLE_BRIM(), QStringLiteral("%"));
        typeText(dialog.SLE_DESIM(), QStringLiteral("02"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // The normalised text stands in the field even when it is refused, so the user sees what
        // was checked.
        EXPECT_EQ(dialog.SLE_KISALTMA()->text(), c.normalised);
        EXPECT_EQ(dialog.result(), c.accepted ? 1 : 0);
        EXPECT_EQ(messages.shown.size(), c.accepted ? 0 : 1);
        if (c.accepted) {
            EXPECT_EQ(dialog.SKISALTMA, c.normalised);
            // The decimals come out as a number padded to eleven characters: "02" loses its zero
            // and gains ten blanks.
            EXPECT_EQ(dialog.SDESIM, QStringLiteral("          2"));
            EXPECT_EQ(dialog.SBMADI, QStringLiteral("Yeni"));
        }
    }
    // The decimals take only digits: any other key sounds the tone and is not shown; what is left is
    // checked against the range with the warning.
    const struct {
        // "shown" is what the field holds after filtering, "tones" the rejected keys and
        // "shownBoxes" the range warnings on OK.
        QString typed;
        QString shown;
        bool accepted;
        int tones;
        int shownBoxes;
    } decimals[] = {{"02", "2", true, 0, 0},   {"9", "9", true, 0, 0},  {"2,5", "25", false, 1, 1},
                    {"-1", "1", true, 1, 0},   {"x", "", false, 1, 0}};
    // In "2,5" the comma is rejected with one tone, which leaves 25, and that is out of range, so
    // a box follows. "-1" loses its sign and passes as 1. "x" leaves the field empty, which is
    // refused without a box.
    for (const auto& c : decimals) {
        SCOPED_TRACE(c.typed.toStdString());
        testsupport::RecordedMessages messages;
        BM_EKLE_DLG dialog(nullptr, {"Kalsiyum", "CA", "%", "    3"});
        // With an existing definition the abbreviation is locked, so only the other fields can be
        // edited.
        EXPECT_FALSE(dialog.SLE_KISALTMA()->isEnabled());
        // The field starts with the old 3, which would otherwise stand beside the typed digits.
        dialog.SLE_DESIM()->clear();
        typeText(dialog.SLE_DESIM(), c.typed);
        EXPECT_EQ(messages.tones.size(), c.tones);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), c.accepted ? 1 : 0);
        EXPECT_EQ(dialog.SLE_DESIM()->text().trimmed(), c.shown);
        EXPECT_EQ(messages.shown.size(), c.shownBoxes);
        // Changing the decimals alone must leave this flag down, in the accepted cases too.
        EXPECT_FALSE(dialog.LADEG);
    }
}

TEST(NutrientDefinitionDialog, EmptyFieldTakesTheFocusAndNothingChangedIsCancel) {
    testsupport::RecordedMessages messages;
    BM_EKLE_DLG dialog(nullptr, {"", "", "", ""});
    // Shown and activated because focus can be checked only in an active window; the cases above
    // click the button without showing the dialog.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.SLE_KISALTMA()->maxLength(), 10);
    typeText(dialog.SLE_BMADI(), QStringLiteral("Ad"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    // The abbreviation is the first field left empty. The dialog moves there without a message and
    // stays open, so what was typed is kept.
    EXPECT_EQ(QApplication::focusWidget(), dialog.SLE_KISALTMA());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());

    // OK with nothing altered ends with the result of a cancel, and the output members stay empty,
    // so a caller has nothing to write back.
    BM_EKLE_DLG unchanged(nullptr, {"Kalsiyum", "CA", "%", "    3"});
    QTest::mouseClick(unchanged.okButton(), Qt::LeftButton);
    EXPECT_EQ(unchanged.result(), 0);
    EXPECT_TRUE(unchanged.SBMADI.isEmpty() && unchanged.SDESIM.isEmpty() && !unchanged.LBDEG);
}

// ---- the window and its copy ---------------------------------------------------------------------

// Twenty nutrients (AGIRLIK 1, KM 2, N03..N20), row 9 without an abbreviation, and flags that tell
// every applicability row apart.
class NutrientWindowTest : public maintenancetest::ReferenceRootTest {
protected:
    // Builds both tables from the first two rows of the shipped ones plus eighteen made-up rows,
    // and writes them together through the program's own writer. The snapshot comes last, so it
    // describes these tables and not the shipped ones.
    void SetUp() override {
        ReferenceRootTest::SetUp();
        maintenance::TableWrite nutrients = maintenancetest::tableAsRows(root(), reftables::kNutrients);
        maintenance::TableWrite applicability = maintenancetest::tableAsRows(root(), reftables::kApplicability);
        nutrients.rows = nutrients.rows.mid(0, 2);
        applicability.rows = applicability.rows.mid(0, 2);
        for (int n = 3; n <= 20; ++n) {
            // Row 9 is left without an abbreviation to serve as the blank row that adding reuses
            // and cleaning removes. The others are padded to two digits, such as N03.
            const QString abbreviation = n == 9 ? QString() : QStringLiteral("N%1").arg(n, 2, 10, QLatin1Char('0'));
            nutrients.rows.append({n, QStringLiteral("Besin %1").arg(n), abbreviation, QStringLiteral("%"), 2});
            // An applicability row is code, name and abbreviation followed by the flags, so the
            // first flag has index 3.
            QVariantList flags{n, QStringLiteral("Besin %1").arg(n), abbreviation};
            for (int f = 1; f <= reftables::kFlagFields; ++f) flags.append(false);
            applicability.rows.append(flags);
        }
        for (int r = 0; r < 20; ++r)
            for (int bit = 0; bit < 6; ++bit) applicability.rows[r][3 + bit] = (((r + 1) >> bit) & 1) != 0;
        ASSERT_TRUE(maintenance::writeReferenceTables({nutrients, applicability}).ok);
        // The first six flags of each row spell its number in binary, lowest bit first, so row 5
        // starts with 101000. A row that moved or was mixed up with another is therefore
        // recognised by its flags alone.
        for (const QVariantList& row : applicability.rows) flags_.append(signature(row));
        before_ = maintenancetest::snapshot(root());
    }

    // Turns the flags of a row into a text of zeros and ones, so whole lists can be compared at
    // once. Counting from 1, flag f sits at index f + 2, after the three leading fields.
    static QString signature(const QVariantList& row) {
        QString text;
        for (int f = 1; f <= reftables::kFlagFields; ++f) text += row.at(f + 2).toBool() ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    }
    // Reads the copy the window holds in memory, not the table on disk.
    static QStringList signatures(const BM_EDIT_WIN& window) {
        QStringList list;
        for (const QVariantList& row : window.OHTBMSERVER()) list.append(signature(row));
        return list;
    }
    // Abbreviations of the grid; fails unless every KOD equals its position.
    static QStringList abbreviations(const BM_EDIT_WIN& window) {
        QStringList list;
        platform::ArrayServer* s = window.server();
        for (int rec = 1; rec <= s->lastRec(); ++rec) {
            // Codes must equal positions after every insertion and deletion, so this check sits in
            // the helper and runs wherever the abbreviations are read.
            EXPECT_EQ(s->value(rec, "KOD").toInt(), rec);
            list.append(s->value(rec, "ABRRE").toString().trimmed());
        }
        return list;
    }
    QStringList originalAbbreviations() const {
        QStringList list{"AGIRLIK", "KM"};
        for (int n = 3; n <= 20; ++n) list.append(n == 9 ? QString() : QStringLiteral("N%1").arg(n, 2, 10, QLatin1Char('0')));
        return list;
    }

    // One signature per row in table order, so row n is at index n - 1.
    QStringList flags_;
    Snapshot before_;
};

// Each command has to shift the nutrient grid and the applicability copy in the same way. If one
// of them lagged behind, every later nutrient would carry the flags of its neighbour.
TEST_F(NutrientWindowTest, RowCommandsKeepTheCopyInStep) {
    const QString cleared(reftables::kFlagFields, QLatin1Char('0'));
    struct Case {
        const char* name;
        int row;
        QList<int> answers;
        std::function<void(BM_EDIT_WIN&)> act;
        int questions;
        // The same function edits both expected lists; that is how the test states that the two
        // must move together.
        std::function<void(QStringList&)> rows;  // applied to both the abbreviations and the flag rows
        bool flagsSet;
    };
    // Deleting a nutrient that has an abbreviation asks twice, a blank one once. On the reserved
    // rows AGIRLIK and KM the one box is a refusal and no answer is prepared. Only a completed
    // deletion of a named nutrient raises the change flags.
    const QList<Case> cases = {
        {"insert at 5", 5, {}, [](BM_EDIT_WIN& w) { w.PBGIR(); }, 0, [](QStringList& l) { l.insert(4, QString()); }, false},
        {"delete 7, both Yes", 7, {platform::mb::IdYes, platform::mb::IdYes}, [](BM_EDIT_WIN& w) { w.PBSIL(); }, 2,
         [](QStringList& l) { l.removeAt(6); }, true},
        {"delete 7, second No", 7, {platform::mb::IdYes, platform::mb::IdNo}, [](BM_EDIT_WIN& w) { w.PBSIL(); }, 2,
         [](QStringList&) {}, false},
        {"delete blank 9, one question", 9, {platform::mb::IdYes}, [](BM_EDIT_WIN& w) { w.PBSIL(); }, 1,
         [](QStringList& l) { l.removeAt(8); }, false},
        {"delete at AGIRLIK", 1, {}, [](BM_EDIT_WIN& w) { w.PBSIL(); }, 1, [](QStringList&) {}, false},
        {"insert at KM", 2, {}, [](BM_EDIT_WIN& w) { w.PBGIR(); }, 1, [](QStringList&) {}, false},
        {"delete key at KM", 2, {}, [](BM_EDIT_WIN& w) { QTest::keyClick(w.grid(), Qt::Key_Delete); }, 1,
         [](QStringList&) {}, false},
        {"add reuses blank 9", 4, {}, [](BM_EDIT_WIN& w) { w.PBEKLE(); }, 0, [](QStringList&) {}, false},
    };
    // Each case opens a new window and nothing is saved, so all of them start from the same twenty
    // rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        BM_EDIT_WIN window;
        ASSERT_TRUE(window.ready());
        window.server()->goTo(c.row);
        for (int answer : c.answers) messages_.answer(answer);
        c.act(window);
        QStringList expectedRows = originalAbbreviations();
        QStringList expectedFlags = flags_;
        c.rows(expectedRows);
        c.rows(expectedFlags);
        // The insertion put an empty text into the expected flags, but a new row of the copy has
        // all its flags, each of them false. The list grows only in the case that inserts at row
        // 5, hence index 4.
        if (expectedFlags.size() > flags_.size()) expectedFlags[4] = cleared;
        EXPECT_EQ(abbreviations(window), expectedRows);
        EXPECT_EQ(signatures(window), expectedFlags);
        EXPECT_EQ(messages_.shown.size(), c.questions);
        // One box without a prepared answer marks the reserved-row cases, so only those are
        // checked for the refusal text.
        if (c.answers.isEmpty() && c.questions == 1) {
            EXPECT_EQ(messages_.shown.at(0).text, QStringLiteral("Rezerve alan, silmeye/değiştirmeye çalışmayınız..."));
        }
        EXPECT_EQ(window.isBMCHANGE(), c.flagsSet);
        EXPECT_EQ(window.isALAN3DEG(), c.flagsSet);
        // The command was given on row 4, but the cursor must move to the blank row that is to be
        // filled in.
        if (QString(c.name) == QLatin1String("add reuses blank 9")) { EXPECT_EQ(window.server()->recNo(), 9); }
    }
    // Adding without a blank row appends to both, the copy's row cleared.
    BM_EDIT_WIN window;
    // With blank row 9 deleted, 19 rows are left and there is nothing to reuse, so adding must
    // append row 20 and make it current. All of this happens in memory; the files stay as they
    // were.
    window.server()->goTo(9);
    messages_.answer(platform::mb::IdYes);
    window.PBSIL();
    window.PBEKLE();
    EXPECT_EQ(window.server()->lastRec(), 20);
    EXPECT_EQ(window.server()->recNo(), 20);
    EXPECT_EQ(signatures(window).size(), 20);
    EXPECT_EQ(signatures(window).last(), cleared);
    EXPECT_TRUE(window.LBOSKAYIT());
    EXPECT_EQ(maintenancetest::snapshot(root()), before_);
}

// Two blanks inserted at row 3 push the old blank from 9 to 11. Cleaning must remove all three, 22
// - 3 = 19, and the rows of the copy with them, so what remains equals the original lists without
// row 9.
TEST_F(NutrientWindowTest, BlankRowsAreRemovedAndTheCopyFollows) {
    BM_EDIT_WIN window;
    window.server()->goTo(3);
    window.PBGIR();
    window.PBGIR();
    EXPECT_EQ(window.NINSPOS(), 3);
    EXPECT_EQ(window.server()->lastRec(), 22);
    window.BOSKAYSIL();
    QStringList expected = originalAbbreviations();
    expected.removeAt(8);
    QStringList flags = flags_;
    flags.removeAt(8);
    EXPECT_EQ(abbreviations(window), expected);
    EXPECT_EQ(signatures(window), flags);
    EXPECT_FALSE(window.LBOSKAYIT());

    // The refreshed copy takes code, name and abbreviation from the grid and keeps its flags.
    window.DEGAKTARTO_HTBS();
    // Has to come before the copy is fetched: removing rows leaves gaps in the codes, and this
    // call renumbers the copy from the grid. The nutrient that was number 10 must now carry code
    // 9.
    QList<platform::DbfField> fields;
    const reftables::TableRows copy = window.HTBSDBFKAYDET(&fields);
    ASSERT_EQ(copy.size(), 19);
    EXPECT_EQ(fields.size(), 53);
    for (int i = 0; i < copy.size(); ++i) {
        EXPECT_EQ(copy.at(i).at(0).toInt(), i + 1);
        EXPECT_EQ(copy.at(i).at(2).toString().trimmed(), expected.at(i));
    }
}

TEST_F(NutrientWindowTest, EditingThroughTheDialog) {
    // A blank row gets an abbreviation, name, unit and decimals; one already used is refused whole.
    for (const QString& typed : {QStringLiteral("süt yağı"), QStringLiteral("n05")}) {
        SCOPED_TRACE(typed.toStdString());
        messages_.clear();
        BM_EDIT_WIN window;
        // Row 9 has a name, a unit and decimals but no abbreviation, so filling that one field
        // makes the definition complete.
        window.server()->goTo(9);
        // Prepared before the dialog is opened, because BMEDIT() does not return until the dialog
        // has closed.
        testsupport::ModalSteps steps({[&](QWidget* w) {
            auto* dialog = qobject_cast<BM_EKLE_DLG*>(w);
            // A failed assertion leaves only this step, not the test.
            ASSERT_NE(dialog, nullptr);
            typeText(dialog->SLE_KISALTMA(), typed);
            dialog->SLE_DESIM()->clear();
            typeText(dialog->SLE_DESIM(), QStringLiteral("3"));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        }});
        window.BMEDIT();
        // "n05" normalises to N05, which row 5 already uses. The dialog itself cannot know that;
        // the window refuses it after the dialog has closed.
        const bool refused = typed == QLatin1String("n05");
        EXPECT_EQ(window.server()->value(9, "ABRRE").toString().trimmed(), refused ? QString() : QStringLiteral("SUT_YAGI"));
        // Three decimals were typed in both cases. After a refusal the old 2 must still stand, so
        // no part of the entry is taken over.
        EXPECT_EQ(window.server()->value(9, "DECIM").toInt(), refused ? 2 : 3);
        EXPECT_EQ(window.isALAN3DEG(), !refused);
        EXPECT_EQ(window.isBMCHANGE(), !refused);
        EXPECT_EQ(messages_.shown.size(), refused ? 1 : 0);
        if (refused) { EXPECT_EQ(messages_.shown.at(0).text, QStringLiteral("Girilen besin maddesi Referans Matriste mevcut!")); }
        EXPECT_EQ(signatures(window), flags_);
    }
}

// A definition only passed with Enter, or whose values are typed back (the name, "02" for 2 decimals):
// "Tamam" changes nothing and closing the window asks nothing.
TEST_F(NutrientWindowTest, ADefinitionTypedBackIsNoChange) {
    // The window must compare values, not keystrokes: text that was touched but ends up the same
    // is no change.
    for (const bool typeBack : {false, true}) {
        SCOPED_TRACE(typeBack ? "values typed back" : "Enter through the fields");
        messages_.clear();
        BM_EDIT_WIN window;
        ASSERT_TRUE(testsupport::showAsActiveWindow(&window));
        window.server()->goTo(5);
        window.grid()->setFocus();
        // Proves that the dialog really opened; without it the "no change" checks below would pass
        // even if Enter had done nothing.
        bool met = false;
        {
            testsupport::ModalSteps steps({[&](QWidget* w) {
                auto* dialog = qobject_cast<BM_EKLE_DLG*>(w);
                ASSERT_NE(dialog, nullptr);
                met = true;
                // The keys below go to whichever widget has the focus, so the dialog must be the
                // active window first.
                dialog->activateWindow();
                QApplication::setActiveWindow(dialog);
                if (typeBack) {
                    // Adds a letter at the end and takes it away again, so the name field has been
                    // edited but holds its old text.
                    QTest::keyClick(dialog->SLE_BMADI(), Qt::Key_End);
                    typeText(dialog->SLE_BMADI(), QStringLiteral("x"));
                    QTest::keyClick(dialog->SLE_BMADI(), Qt::Key_Backspace);
                    // Selecting first makes "02" replace the old 2. It differs as text but is the
                    // same number, and must count as unchanged.
                    dialog->SLE_DESIM()->selectAll();
                    typeText(dialog->SLE_DESIM(), QStringLiteral("02"));
                    dialog->SLE_BMADI()->setFocus();
                }
                // The abbreviation is locked, which leaves three fields to pass with Enter. If
                // that has not closed the dialog already, the OK button does.
                for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                if (dialog->isVisible()) QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            }});
            QTest::keyClick(window.grid(), Qt::Key_Return);  // Enter edits the current nutrient
        }
        ASSERT_TRUE(met);
        EXPECT_FALSE(window.isBMCHANGE());
        EXPECT_FALSE(window.isALAN3DEG());
        // Closing would ask about saving if either change flag were up, so the empty list of boxes
        // confirms the flags from the user's side.
        QTest::mouseClick(window.button(QStringLiteral("PBIPTAL")), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(messages_.shown.isEmpty()) << "closing asks nothing";
    }
    EXPECT_EQ(maintenancetest::snapshot(root()), before_);
}

TEST_F(NutrientWindowTest, ClosingWithoutSavingWritesNothing) {
    {
        // An untouched window closes without a question; the second block makes a change first and
        // then declines to save it.
        BM_EDIT_WIN window;
        window.PBIPTAL();
        EXPECT_TRUE(messages_.shown.isEmpty());
    }
    {
        BM_EDIT_WIN window;
        window.server()->goTo(7);
        messages_.answer(platform::mb::IdYes);
        messages_.answer(platform::mb::IdYes);
        window.PBSIL();
        // Answers are used up in the order queued: the two Yes went to the deletion, so this No
        // meets the question about saving, the third box.
        messages_.answer(platform::mb::IdNo);
        window.PBIPTAL();
        ASSERT_EQ(messages_.shown.size(), 3);
        EXPECT_EQ(messages_.shown.at(2).text, QStringLiteral("Besin maddesi tanımları değişti.\n\nKaydetmek istiyor musunuz?"));
    }
    EXPECT_EQ(maintenancetest::snapshot(root()), before_);
}

// Missing tables are created empty through the writer: afterwards none, or a whole empty one.
TEST_F(NutrientWindowTest, MissingTablesAreCreatedWholeOrNotAtAll) {
    // The points at which the writer calls its probe, in the order of a run. Each is tried once as
    // a failure inside the process and once as a crash.
    const QStringList steps{"staged", "checked", "kept", "journal", "replaced PVNBMDESC.DBF", "done"};
    ASSERT_TRUE(QFile::remove(table(reftables::kNutrients)));
    // Taken again because a table is now missing; the earlier snapshot would report that as a
    // difference.
    before_ = maintenancetest::snapshot(root());
    // False means the table does not exist, true that it exists, is readable and has no records. A
    // half-written file fails the checks inside, and so does a change to another table.
    auto noneOrWhole = [&](const QString& name) {
        const Snapshot now = maintenancetest::snapshot(root());
        for (const QString& other : reftables::kTables)
            if (other != name) { EXPECT_EQ(now.value(other), before_.value(other)) << other.toStdString(); }
        if (!QFileInfo::exists(table(name))) return false;
        const testsupport::PeerTable peer = testsupport::readWithDbfread(table(name));
        EXPECT_TRUE(peer.ok) << peer.error.toStdString();
        EXPECT_TRUE(peer.records.isEmpty());
        return true;
    };
    for (const QString& step : steps) {
        SCOPED_TRACE(step.toStdString());
        messages_.clear();
        // The probe stops the writer by returning false at the chosen step and lets it pass the
        // others.
        reftables::setTransactionProbe([step](const QString& current) { return current != step; });
        {
            BM_EDIT_WIN window;
            EXPECT_FALSE(window.ready());
        }
        // Taken out before anything else runs, since the probe is global and would also stop the
        // recovery further down.
        reftables::setTransactionProbe({});
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown.at(0).text, QStringLiteral("Besin maddesi tanımları veritabanı oluşturulamadı..."));
        // A failure at any step, even the last one, must leave no table behind; so each turn of
        // the loop starts from the same state.
        EXPECT_FALSE(noneOrWhole(reftables::kNutrients));
        // A second process does the same creation and dies at the step, so none of its own
        // clean-up runs. What it leaves on disk must be undone by the recovery alone.
        EXPECT_EQ(maintenancetest::runReferenceChild({"createnutrients", root(), step}), QProcess::CrashExit);
        EXPECT_TRUE(reftables::recoverTransaction(root(), transactionFolder()).ok);
        EXPECT_FALSE(noneOrWhole(reftables::kNutrients));
    }
    {
        // Makes the writing itself fail instead of the probe. A table of five fields needs 32 + 5
        // * 32 + 1 = 193 bytes for its header, so it cannot fit into 100. The limit ends with the
        // block.
        testsupport::FileSizeLimit limit(100);
        BM_EDIT_WIN window;
        EXPECT_FALSE(window.ready());
    }
    EXPECT_FALSE(noneOrWhole(reftables::kNutrients));
    // The same child without a step to die at; this shows that the crashes above came from the
    // chosen step and not from the child itself.
    EXPECT_EQ(maintenancetest::runReferenceChild({"createnutrients", root()}), QProcess::NormalExit);
    EXPECT_TRUE(noneOrWhole(reftables::kNutrients));

    // A missing applicability table is made empty too, and the window opens with an empty copy.
    ASSERT_TRUE(QFile::remove(table(reftables::kApplicability)));
    // The nutrient table now exists, though empty, and must also stay unchanged from here on.
    before_ = maintenancetest::snapshot(root());
    messages_.clear();
    {
        reftables::setTransactionProbe([](const QString& current) { return current != QLatin1String("journal"); });
        BM_EDIT_WIN window;
        // Removed as soon as the constructor has returned, because the creation is tried there and
        // the next window must succeed.
        reftables::setTransactionProbe({});
        EXPECT_FALSE(window.ready());
        // Two boxes: the table could not be created, and therefore the copy that depends on it
        // could not be opened either.
        ASSERT_EQ(messages_.shown.size(), 2);
        EXPECT_EQ(messages_.shown.at(0).text, QStringLiteral("Hayvan türü BM kodları dosyası oluşturulamadı..."));
        EXPECT_EQ(messages_.shown.at(1).text,
                  QStringLiteral("BM özellikleri hizmet vericisi oluşturulamadı!\r\n\r\nSonra tekrar deneyiniz..."));
    }
    EXPECT_FALSE(noneOrWhole(reftables::kApplicability));
    BM_EDIT_WIN window;
    ASSERT_TRUE(window.ready());
    EXPECT_TRUE(window.OHTBMSERVER().isEmpty());
    EXPECT_TRUE(noneOrWhole(reftables::kApplicability));
}

// The window reached from the menu and used by keys and clicks only.
TEST(NutrientDefinitionsProgram, NewNutrientTypedThenCancelled) {
    // The steps are queued here and carried out by start(); the variables before them are filled
    // during the run and checked after it.
    maintenancetest::ProgramRun run;
    QString root;
    QString shown;
    QString caption;
    Snapshot before;
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        // The folder is known only after the login, so root and snapshot are taken in the shell,
        // before the first menu key.
        root = programState().CUSERROOT;
        before = maintenancetest::snapshot(root);
        QTest::keyClick(shell, Qt::Key_G, Qt::AltModifier);
    });
    run.then([] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return false;
        QTest::keyClick(popup, Qt::Key_B);
        return true;
    });
    // A grid cell is usually drawn by a child widget, which must receive the click itself; the
    // point is converted to its coordinates. Where there is no child, the grid takes it.
    auto clickCell = [](platform::DataGrid* grid, int column, int row, bool twice) {
        const QPoint point = grid->cellRect(column, row).center();
        QWidget* target = grid->childAt(point) ? grid->childAt(point) : grid;
        if (twice) QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, point));
        else QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, point));
    };
    // A click on row 4, a click on "Araya gir", then a double click on the new row opens the dialog.
    run.then([&] {
        auto* window = qobject_cast<BM_EDIT_WIN*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) return false;
        caption = window->windowTitle();
        // Inserting puts the new row in the place of the current one, so the double click on row 4
        // hits the blank row and not the nutrient that was there before.
        clickCell(window->grid(), 2, 4, false);
        QTest::mouseClick(window->button(QStringLiteral("PBGIR")), Qt::LeftButton);
        clickCell(window->grid(), 2, 4, true);
        return true;
    });
    run.then([&] {
        // False until the double click has brought up the dialog, so the step simply waits for it.
        auto* dialog = qobject_cast<BM_EKLE_DLG*>(QApplication::activeModalWidget());
        if (!dialog) return false;
        typeText(dialog->SLE_BMADI(), QStringLiteral("Süt Yağı"));
        QTest::keyClick(dialog->SLE_BMADI(), Qt::Key_Return);
        typeText(dialog->SLE_KISALTMA(), QStringLiteral("süt yağı"));
        QTest::keyClick(dialog->SLE_KISALTMA(), Qt::Key_Return);
        typeText(dialog->SLE_BRIM(), QStringLiteral("%"));
        QTest::keyClick(dialog->SLE_BRIM(), Qt::Key_Return);
        typeText(dialog->SLE_DESIM(), QStringLiteral("2"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        return true;
    });
    run.then([&] {
        auto* window = qobject_cast<BM_EDIT_WIN*>(QApplication::activeModalWidget());
        if (!window) return false;
        // The model counts from 0, so row index 3 is the fourth row, the one inserted. It is read
        // before cancelling, while the typed definition still exists.
        shown = window->grid()->model()->index(3, 2).data().toString().trimmed();
        // The answer has to be ready before the click, since the question about saving appears
        // during it.
        run.messages.answer(platform::mb::IdNo);
        QTest::mouseClick(window->button(QStringLiteral("PBIPTAL")), Qt::LeftButton);
        return true;
    });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        // For the question asked when the shell is closed.
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(caption, BM_EDIT_WIN::CAPTION);
    EXPECT_EQ(shown, QStringLiteral("SUT_YAGI"));
    // If the login step never ran, both snapshots would be of nothing and their comparison would
    // pass without meaning.
    ASSERT_FALSE(root.isEmpty());
    EXPECT_EQ(maintenancetest::snapshot(root), before);
    QStringList texts;
    for (const platform::MessageBoxRequest& box : run.messages.shown) texts << box.text;
    // An unchanged folder could also mean that the entry was never noticed. The question about
    // saving shows that the window knew of the change and dropped it on the user's No.
    EXPECT_TRUE(texts.contains(QStringLiteral("Besin maddesi tanımları değişti.\n\nKaydetmek istiyor musunuz?")))
        << texts.join('|').toStdString();
}

}  // namespace

}  // namespace nutrient_definitions_test
}  // namespace
