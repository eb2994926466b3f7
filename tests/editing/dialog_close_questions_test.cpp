// The closing question of the editing dialogs that keep a choice ("Yeni seçim yapıldı, kaydedecek
// misiniz?" of the group members, "Yeni değişiklik yapıldı, ..." of a combination's pair, "Seçilen ...
// var! ... Aktif matrise ..." of the add dialogs; Evet and Hayır) left by Escape or by the close button of
// the box: on "İptal" and on Escape in the dialog, the dialog stays with the user's choice and nothing is
// taken into the problem; "Hayır" then closes it without keeping anything.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QTest>

#include <memory>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/add_nutrient_dialog.h"
#include "editing/group_member_dialogs.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/box_answers.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/working_problem.h"
#include "tests/editing/group_fixture.h"
#include "tests/editing/shipped_reference.h"

namespace {
namespace dialog_close_questions_test {

using testsupport::BoxAnswer;

// Opens one of four editing dialogs, makes a choice in it by clicks or typing, tries to leave it,
// and answers the closing question in three ways in turn. Escape and the box's close button must
// leave dialog, choice and problem as they were; Hayır must close the dialog and still keep
// nothing. The fixture hides the differences between the dialogs behind helpers that switch on the
// kind, so a single test body serves all eight combinations of dialog and way out. The dialog has
// to be opened before the other helpers are called, since they dereference it.
enum class Dialog { GroupMembers, CombinationPair, AddFeedstuffs, AddNutrients };
// How the user tries to leave the dialog itself. How the question box is then left is a BoxAnswer,
// a separate matter even where both are Escape.
enum class Road { Iptal, EscapeKey };

struct Case {
    Dialog dialog;
    Road road;
};

void PrintTo(const Case& c, std::ostream* os) {
    // Indexed by the enum's value, so the order must follow Dialog. The test name becomes, for
    // instance, "AddNutrients_EscapeKey".
    const char* dialogs[] = {"GroupMembers", "CombinationPair", "AddFeedstuffs", "AddNutrients"};
    *os << dialogs[int(c.dialog)] << '_' << (c.road == Road::Iptal ? "Iptal" : "EscapeKey");
}

QString questionOf(Dialog dialog) {
    switch (dialog) {
    case Dialog::GroupMembers: return GRUPSONKONTQUESTION;
    case Dialog::CombinationPair: return KOMBSONKONTQUESTION;
    // The two add dialogs end their questions differently, "eklenecek mi" here and "eklensin mi"
    // for nutrients, and the comparison is exact, line breaks included.
    case Dialog::AddFeedstuffs: return QStringLiteral("Seçilen yem maddeleri var!\r\n\r\nAktif matrise eklenecek mi?");
    case Dialog::AddNutrients: return QStringLiteral("Seçilen besin maddeleri var!\r\n\r\nAktif matrise eklensin mi?");
    }
    return {};
}

// Each test opens one kind of dialog, so one of the four owning pointers is set and the others
// stay null.
class DialogCloseQuestion : public editingtests::ShippedReferenceTest, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        // The dialogs were built on the problem model and go first, before the model is reset and
        // the base class tears down.
        group_.reset();
        pair_.reset();
        feedstuffs_.reset();
        nutrients_.reset();
        resetProblemModel();
        editingtests::ShippedReferenceTest::TearDown();
    }

    // The dialog over a problem of its kind, with the user's choice made in it by clicks and keys.
    void openAndChoose(Dialog dialog) {
        // A failed ASSERT in here only leaves this function, so the caller has to look at
        // HasFatalFailure before going on.
        switch (dialog) {
        case Dialog::GroupMembers:
            grouptests::loadGroupProblem();
            group_ = std::make_unique<GRUP_BELIR_DLG>(problemModel(), nullptr, nullptr, nullptr, 7);  // a new row
            window_ = group_.get();
            ASSERT_TRUE(testsupport::showAsActiveWindow(window_));
            testsupport::clickGridCell(group_->BROWSER(), 3, 1);
            testsupport::clickGridCell(group_->BROWSER(), 3, 4);
            break;
        case Dialog::CombinationPair:
            grouptests::loadGroupProblem();
            pair_ = std::make_unique<KOMB_BELIR_DLG>(problemModel(), nullptr, nullptr, nullptr, grouptests::MaizeSoya);
            window_ = pair_.get();
            ASSERT_TRUE(testsupport::showAsActiveWindow(window_));
            ASSERT_TRUE(testsupport::typeIntoGridCell(pair_->BROWSER(), 3, 2, QStringLiteral("5")));  // a multiplier
            break;
        case Dialog::AddFeedstuffs: {
            // Starts from a reset problem, while the nutrient dialog below gets a loaded example.
            resetProblemModel();
            feedstuffs_ = std::make_unique<DATADLGSENSITIVESEARCH>(problemModel());
            window_ = feedstuffs_.get();
            ASSERT_TRUE(feedstuffs_->ready());
            ASSERT_TRUE(testsupport::showAsActiveWindow(window_));
            QComboBox* groups = feedstuffs_->CBGROUPS();
            // The list is filled by choosing a group with the keyboard, as a user would; only then
            // are there rows to click.
            groups->setFocus(Qt::TabFocusReason);
            QTest::keyClick(groups, Qt::Key_Down);  // the first group
            QCoreApplication::processEvents();
            // Ensures that row 4, clicked next, exists.
            ASSERT_GT(feedstuffs_->BROWSER()->server()->visibleCount(), 4);
            testsupport::clickGridCell(feedstuffs_->BROWSER(), 3, 4);
            break;
        }
        case Dialog::AddNutrients:
            ASSERT_TRUE(loadExample("ORNEK1.PKD"));
            nutrients_ = std::make_unique<BBESMADEKLE_DLG>(problemModel());
            window_ = nutrients_.get();
            ASSERT_TRUE(nutrients_->ready());
            ASSERT_TRUE(testsupport::showAsActiveWindow(window_));
            testsupport::clickGridCell(nutrients_->BROWSER(), 3, 8);
            break;
        }
    }

    // The choice the dialog holds, and whether it was kept (the dialog's result).
    QString held(Dialog dialog) const {
        // The grid's rows as text, which lets the test compare the choice before and after with
        // one string, whichever dialog is open.
        switch (dialog) {
        case Dialog::GroupMembers: return testsupport::gridRowsText(group_->BROWSER()->server());
        case Dialog::CombinationPair: return testsupport::gridRowsText(pair_->BROWSER()->server());
        case Dialog::AddFeedstuffs: return testsupport::gridRowsText(feedstuffs_->BROWSER()->server());
        case Dialog::AddNutrients: return testsupport::gridRowsText(nutrients_->BROWSER()->server());
        }
        return {};
    }
    // 0 means that nothing was kept. The fallback is -1, so an unknown kind cannot pass for that.
    int kept(Dialog dialog) const {
        switch (dialog) {
        case Dialog::GroupMembers: return group_->RESULT();
        case Dialog::CombinationPair: return pair_->RESULT();
        case Dialog::AddFeedstuffs: return int(feedstuffs_->NRESULT);
        case Dialog::AddNutrients: return int(nutrients_->NRESULT);
        }
        return -1;
    }
    ICONPUSHBUTTON* iptal(Dialog dialog) const {
        switch (dialog) {
        case Dialog::GroupMembers: return group_->PBIPTALButton();
        case Dialog::CombinationPair: return pair_->PBIPTALButton();
        case Dialog::AddFeedstuffs: return feedstuffs_->PBIPTALButton();
        case Dialog::AddNutrients: return nutrients_->PBIPTALButton();
        }
        return nullptr;
    }
    // Escape goes to the dialog window itself, not to its grid or a cell editor.
    void takeRoad(Dialog dialog, Road road) {
        if (road == Road::Iptal)
            QTest::mouseClick(iptal(dialog), Qt::LeftButton);
        else
            QTest::keyClick(window_, Qt::Key_Escape);
    }

    testsupport::RecordedMessages messages;
    // Not owning: points to the dialog held by one of the pointers below.
    QWidget* window_ = nullptr;
    std::unique_ptr<GRUP_BELIR_DLG> group_;
    std::unique_ptr<KOMB_BELIR_DLG> pair_;
    std::unique_ptr<DATADLGSENSITIVESEARCH> feedstuffs_;
    std::unique_ptr<BBESMADEKLE_DLG> nutrients_;
};

TEST_P(DialogCloseQuestion, EscapeAndTheCloseButtonKeepTheDialogAndHayirClosesItKeepingNothing) {
    const Case c = GetParam();
    openAndChoose(c.dialog);
    // Without this the test would go on with a dialog that may be null or hold no choice.
    if (HasFatalFailure()) return;
    // Taken after the choice was made, so the later comparisons show that the choice survived, not
    // merely that the list did.
    const QString chosen = held(c.dialog);
    const qsizetype feedstuffs = problemModel().AYMGIR.size();
    const qsizetype nutrients = problemModel().ABMGIR.size();
    const bool addDialog = c.dialog == Dialog::AddFeedstuffs || c.dialog == Dialog::AddNutrients;
    // Drops what was recorded while opening, so that only the closing question counts from here
    // on.
    messages.clear();

    // Both answers are tried on the same dialog, so the second round also shows that it still asks
    // after having been left once.
    for (const BoxAnswer leave : {BoxAnswer::Escape, BoxAnswer::CloseButton}) {
        SCOPED_TRACE(leave == BoxAnswer::Escape ? "Escape" : "the box's close button");
        // The way out is passed as a lambda together with the answer, so the answer is in place
        // before the question appears.
        const QList<testsupport::AskedBox> asked =
            testsupport::answerBoxes(messages, {leave}, [&] { takeRoad(c.dialog, c.road); });
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text, questionOf(c.dialog));
        EXPECT_TRUE(asked[0].yesAndNoOnly) << "Evet and Hayır, as before";
        EXPECT_TRUE(window_->isVisible()) << "the dialog stays";
        EXPECT_EQ(held(c.dialog), chosen) << "with the choice";
        EXPECT_EQ(kept(c.dialog), 0);
        EXPECT_EQ(problemModel().AYMGIR.size(), feedstuffs);
        EXPECT_EQ(problemModel().ABMGIR.size(), nutrients);
        // Asked of the add dialogs only. Their tables must stay open as long as the dialog does,
        // and be closed once Hayır has ended it.
        if (addDialog) { EXPECT_FALSE(tablesClosed()) << "its lists stay open"; }
    }

    // The dialog has now refused to close twice; the third attempt gets Hayır and must ask the
    // same question once more.
    const QList<testsupport::AskedBox> asked =
        testsupport::answerBoxes(messages, {BoxAnswer::No}, [&] { takeRoad(c.dialog, c.road); });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, questionOf(c.dialog));
    EXPECT_FALSE(window_->isVisible()) << "Hayır closes the dialog";
    EXPECT_EQ(kept(c.dialog), 0) << "keeping nothing";
    EXPECT_EQ(problemModel().AYMGIR.size(), feedstuffs);
    EXPECT_EQ(problemModel().ABMGIR.size(), nutrients);
    if (addDialog) { EXPECT_TRUE(tablesClosed()); }
}

// Four dialogs times two ways out give eight cases.
std::vector<Case> cases() {
    std::vector<Case> all;
    for (Dialog dialog : {Dialog::GroupMembers, Dialog::CombinationPair, Dialog::AddFeedstuffs, Dialog::AddNutrients})
        for (Road road : {Road::Iptal, Road::EscapeKey}) all.push_back({dialog, road});
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryDialogAndRoad, DialogCloseQuestion, ::testing::ValuesIn(cases()),
                         ::testing::PrintToStringParamName());

}  // namespace dialog_close_questions_test
}  // namespace
