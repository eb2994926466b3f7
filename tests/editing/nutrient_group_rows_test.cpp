// Group and combination rows in the nutrient window: "YM Grup/Komb. Ekle" through the group and
// combination window and its member dialog, "YM Grup/Komb. Değiştir" turning a group into a combination,
// and the rows the change command refuses. The dialogs are driven by real clicks and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "editing/editing_menus.h"
#include "editing/group_combination_dialog.h"
#include "editing/group_member_dialogs.h"
#include "editing/nutrient_window.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/test_support.h"
#include "tests/editing/editing_host_fake.h"
#include "tests/editing/group_fixture.h"
#include "tests/editing/modal_script.h"

namespace {
namespace nutrient_group_rows_test {

namespace {

using namespace grouptests;
using editingtests::clickGridCell;
using editingtests::whenModal;

// The text is eleven characters wide, blanks included, like the limit cells of the grid, so the
// tests can compare whole strings without trimming.
const QString kUpper = QStringLiteral("    60.0000");

// Each test gets a freshly loaded group problem and a real window over it. The model is the global
// problemModel(), so what the window writes there can be read directly, while server() shows what
// the grid holds.
class EditingNutrientGroupRows : public ::testing::Test {
protected:
    void SetUp() override {
        loadGroupProblem();
        ProblemModel& m = problemModel();
        // Cereals and the other row constants are record numbers counted from 1; the model's lists
        // count from 0, hence the minus one here and below.
        m.ABMGIR[Cereals - 1].BMULIMIT = kUpper;
        // Two more rows: a name that is only the ending, and the shortest group name.
        for (const QString& name : {QStringLiteral("_Grp"), QStringLiteral("A_Grp")}) {
            // The row goes into all four lists (table, names, units, matrix), because entry i of
            // each describes the same nutrient and rowsAligned() checks that. The two rows become
            // records 7 and 8.
            m.ABMGIR.append(BMGIRROW::blank(m.ABMGIR.size() + 1, name, QStringLiteral("%")));
            m.ABMNAMES.append(name);
            m.ABMUNITS.append(QStringLiteral("%"));
            m.AMATRIS.append(groupCoefficients(6, {1, 2}));
        }
        m.NEKBMKOD = 107;  // the last derived code given in this run (a ratio row, say)
        // One recorded solve with an optimum gives the status "Çözüm optimum" asserted below. The
        // tests need that start to see whether a command resets the status or leaves it.
        m.NSOLVES = 1;
        m.COPTIMUM = QStringLiteral("E");
        window = new BBM_GIR_WIN(host);
        window->resize(1000, 400);
        ASSERT_TRUE(testsupport::showAsActiveWindow(window));
        ASSERT_EQ(window->PBDURUM()->toolTip(), "Çözüm optimum");
        // Messages from opening the window are dropped, so a test counts only those of its own
        // commands.
        messages.clear();
    }
    void TearDown() override {
        // The window works on the global model and so goes before the model is reset. The pointer
        // is null if the window is already gone, and deleting null does nothing.
        delete window.data();
        resetProblemModel();
    }

    platform::ArrayServer* server() const { return window->BROWSER()->server(); }
    QString value(int recNo, const char* field) const { return server()->value(recNo, field).toString(); }
    // A fatal assertion inside a helper leaves only the helper; the test goes on after a command
    // that could not be chosen.
    void choose(int id) { ASSERT_TRUE(window->menu()->chooseCommand(id)); }
    void expectAligned() const {
        QString why;
        EXPECT_TRUE(window->rowsAligned(&why)) << why.toStdString();
    }

    testsupport::RecordedMessages messages;
    editingtests::FakeHost host;
    QPointer<BBM_GIR_WIN> window;
};

TEST_F(EditingNutrientGroupRows, AddAppendsAGroupRowWithTheNextDerivedCode) {
    const int rows = server()->recCount();
    // The script is set before choose(), which comes back only when the dialog has ended. In the
    // same way the member dialog's script is set before the click on PBFILL0 that opens it.
    whenModal<GRP_KMB_WIND>([](GRP_KMB_WIND* dialog) {
        whenModal<GRUP_BELIR_DLG>([](GRUP_BELIR_DLG* members) {
            // The arguments are column, then row: rows 1 and 3 are marked, which gives the
            // coefficients for {1, 3} expected below.
            clickGridCell(members->BROWSER(), 3, 1);
            clickGridCell(members->BROWSER(), 3, 3);
            QTest::mouseClick(members->PBKAYDETButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->PBFILL0Button(), Qt::LeftButton);
        QTest::mouseClick(dialog->SLE_GKADI(), Qt::LeftButton);
        // The name is typed without an ending; the window adds "_Grp" for a group.
        typeText(dialog->SLE_GKADI(), "Tahıl2");
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    });
    choose(editingmenu::kBmGroupAdd);

    const ProblemModel& m = problemModel();
    ASSERT_EQ(server()->recCount(), rows + 1);
    const int rec = rows + 1;
    EXPECT_EQ(server()->recNo(), rec);
    // The counter stood at 107, so the new row takes 108 and the counter moves on to it.
    EXPECT_EQ(server()->value(rec, "BMKOD").toInt(), 108);
    // The grid pads a name to 25 characters and a unit to 11, while ABMNAMES and ABMUNITS hold
    // them unpadded, so the two places are compared with different texts.
    EXPECT_EQ(value(rec, "BMNAME"), QString("Tahıl2_Grp").leftJustified(25));
    EXPECT_EQ(value(rec, "BMUNIT"), QString("%").leftJustified(11));
    EXPECT_EQ(value(rec, "BMULIMIT").trimmed(), "");
    EXPECT_EQ(m.ABMNAMES.last(), "Tahıl2_Grp");
    EXPECT_EQ(m.ABMUNITS.last(), "%");
    EXPECT_EQ(m.AMATRIS.last(), groupCoefficients(6, {1, 3}));
    EXPECT_EQ(window->decimals().last(), 4);
    EXPECT_EQ(m.NEKBMKOD, 108);
    EXPECT_TRUE(m.LMATDEG);
    EXPECT_TRUE(window->BMGDEG());
    EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm yapılmadı");
    EXPECT_EQ(window->BROWSER()->currentColumnNo(), NutrientRows::ColUnit);
    expectAligned();
    EXPECT_TRUE(messages.shown.isEmpty());

    // Cancelled: nothing changes, the status stays.
    window->COZDURUM();
    // COZDURUM() has just put the status back to optimum. Without that the last check could not
    // tell a cancel from an accepted group, which leaves "Çözüm yapılmadı".
    whenModal<GRP_KMB_WIND>([](GRP_KMB_WIND* dialog) { QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton); });
    choose(editingmenu::kBmGroupAdd);
    EXPECT_EQ(server()->recCount(), rows + 1);
    EXPECT_EQ(m.AMATRIS.size(), rows + 1);
    EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm optimum");
}

TEST_F(EditingNutrientGroupRows, ChangeRefusesRowsThatAreNoGroupOrCombination) {
    // Having the ending is not enough: "_Grp" has nothing before it and is refused, while one
    // character before it, as in "A_Grp", is accepted.
    const struct {
        int row;
        bool refused;
    } cases[] = {{Protein, true}, {Weight, true}, {7, true}, {8, false}, {MaizeSoya, false}};  // 7 "_Grp", 8 "A_Grp"
    for (const auto& c : cases) {
        messages.clear();
        // The script holds this flag by reference, which is fine because the dialog has ended
        // before the flag goes out of scope. Refused rows get no script, as no dialog may open for
        // them.
        bool opened = false;
        if (!c.refused)
            whenModal<GRP_KMB_WIND>([&opened](GRP_KMB_WIND* dialog) {
                opened = true;
                QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
            });
        // Scrolled into view first, as a user does (the number columns are wide).
        static_cast<QAbstractItemView*>(window->BROWSER())->scrollTo(window->BROWSER()->model()->index(c.row - 1, NutrientRows::ColName - 1));
        // The scroll has to be carried out before the click, which goes to the cell's place on the
        // screen.
        QApplication::processEvents();
        clickGridCell(window->BROWSER(), NutrientRows::ColName, c.row);
        choose(editingmenu::kBmGroupChange);
        EXPECT_EQ(opened, !c.refused) << c.row;
        if (c.refused) {
            ASSERT_EQ(messages.shown.size(), 1) << c.row;
            EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
            EXPECT_EQ(messages.shown[0].text, "Seçilen kayıt grup/kombinasyon değil!");
        } else {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.row;
        }
        EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm optimum") << c.row;
    }
}

TEST_F(EditingNutrientGroupRows, ChangeTurnsAGroupIntoACombinationKeepingCodeAndLimits) {
    const ProblemModel& m = problemModel();
    const int rows = server()->recCount();
    // Kept for comparison, since the changed row must not draw a new code from the counter.
    const int code = server()->value(Cereals, "BMKOD").toInt();
    static_cast<QAbstractItemView*>(window->BROWSER())->scrollTo(window->BROWSER()->model()->index(Cereals - 1, NutrientRows::ColName - 1));
    QApplication::processEvents();
    clickGridCell(window->BROWSER(), NutrientRows::ColName, Cereals);
    QString shownName;
    whenModal<GRP_KMB_WIND>([&shownName](GRP_KMB_WIND* dialog) {
        // The name field shows "Tahıl" without its ending, so the dialog can put "_Kmb" in place
        // of "_Grp".
        shownName = dialog->SLE_GKADI()->text();
        // The choice has to be made before PBFILL0 is clicked: with it set, that button opens the
        // pair dialog instead of the member dialog of a group.
        QTest::mouseClick(dialog->RBKOMB(), Qt::LeftButton);
        whenModal<KOMB_BELIR_DLG>([](KOMB_BELIR_DLG* pair) {
            // The last argument counts the offered names from 0, so 0 and 2 are feedstuffs 1 and 3
            // in the expected coefficients. The amounts are typed into column 3 of rows 1 and 2.
            chooseName(pair->BROWSER(), 1, 0);  // Arpa
            typeIntoCell(pair->BROWSER(), 3, 1, "1");
            chooseName(pair->BROWSER(), 2, 2);  // Buğday
            typeIntoCell(pair->BROWSER(), 3, 2, "1");
            QTest::mouseClick(pair->PBTAMAMButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->PBFILL0Button(), Qt::LeftButton);
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    });
    choose(editingmenu::kBmGroupChange);

    EXPECT_EQ(shownName, "Tahıl");
    ASSERT_EQ(server()->recCount(), rows);
    EXPECT_EQ(value(Cereals, "BMNAME").trimmed(), "Tahıl_Kmb");
    EXPECT_EQ(server()->value(Cereals, "BMKOD").toInt(), code);
    EXPECT_EQ(value(Cereals, "BMULIMIT"), kUpper);
    // Name, unit and matrix row are changed in the model at once; the row in ABMGIR is checked
    // after the commit below.
    EXPECT_EQ(m.ABMNAMES[Cereals - 1], "Tahıl_Kmb");
    EXPECT_EQ(m.ABMUNITS[Cereals - 1], "%");
    EXPECT_EQ(m.AMATRIS[Cereals - 1], combinationCoefficients(6, 1, "1", 3, "1"));
    EXPECT_EQ(m.AMATRIS[MaizeSoya - 1], combinationCoefficients(6, 2, "2", 4, "3")) << "other rows stay";
    EXPECT_EQ(m.NEKBMKOD, 107) << "no new code";
    EXPECT_TRUE(m.LMATDEG);
    EXPECT_TRUE(window->BMGDEG());
    EXPECT_EQ(server()->recNo(), Cereals);
    EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm yapılmadı");
    expectAligned();

    // Committed, the row keeps its limit under its new name.
    window->SONKONT2();
    EXPECT_EQ(m.ABMGIR[Cereals - 1].BMNAME.trimmed(), "Tahıl_Kmb");
    EXPECT_EQ(m.ABMGIR[Cereals - 1].BMULIMIT, kUpper);
    EXPECT_EQ(m.ABMGIR[Cereals - 1].BMKOD, code);
}

}  // namespace

}  // namespace nutrient_group_rows_test
}  // namespace
