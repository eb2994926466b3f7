// The multi-mix group and combination dialogs: the feedstuff grid without a row selector, the pair
// dialog's own help text, and a group and a combination added to the nutrient window through them with
// real clicks and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/gui/menu_base.h"
#include "core/problem/group_combination_rows.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/set/multimix_state.h"
#include "multimix/group_dialogs.h"
#include "multimix/nutrient_window.h"
#include "tests/common/test_support.h"
#include "tests/editing/group_fixture.h"
#include "tests/multimix/nutrient_window_driver.h"

namespace {
namespace group_dialogs_test {

using editingtests::clickGridCell;
using editingtests::whenModal;

namespace {

// Every test works on the shared problem model, loaded afresh before it and reset after it. Only a
// test that calls open() has a nutrient window.
class MultiMixGroupDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        grouptests::loadGroupProblem();
        problemModel().ABMDESC = {{3, QStringLiteral("HP"), 2}};
    }
    // The window goes before the model it was opened on is reset. In tests that never opened one
    // the pointer is null, and deleting null does nothing.
    void TearDown() override {
        delete window.data();
        resetProblemModel();
    }
    multimix::MM_BBM_GIR_WIN* open() { return ui.open(); }
    void run(const char* command) { ui.run(command); }
    QString value(int recNo, const char* field) const { return ui.value(recNo, field); }

    testsupport::RecordedMessages messages;
    multimixtest::NutrientWindowDriver ui;
    // An alias for the driver's own pointer, so it must be declared after the driver. Being a
    // QPointer, it turns null when the window is destroyed.
    QPointer<multimix::MM_BBM_GIR_WIN>& window = ui.window;
};

// Compares the help text character by character, line breaks included, and checks that the
// single-mix dialog does not share it.
TEST_F(MultiMixGroupDialogs, PairDialogShowsTheProgramsSteps) {
    const QString expected = QStringLiteral(
        "  1.- Kombine edilecek iki yem maddesi, ilgili satır tıklanıp, seçilir.\r\n"
        "  2.- Her yem maddesine istenen kat verilir. 2 Arpa, 3 Mısır gibi.\r\n"
        "  3.- Tamam butonu tıklanarak Uygulama penceresine geçilir.\r\n"
        "  4.- Tamam tıklanarak Besin Maddesi Giriş penceresine dönülür.\r\n"
        "  5.- ilk çözümde sonuçları (rapor veya pencerede) incelenir.\r\n"
        "  6.- Çözümsüzlük varsa katlar değiştirilrek yeniden denenir.");
    EXPECT_EQ(multimix::combinationStepsText(), expected);
    // The dialog is neither shown nor run here, so its texts and its two rows must already be in
    // place when the constructor returns.
    multimix::MM_KOMB_BELIR_DLG pair(problemModel(), nullptr, nullptr, nullptr, grouptests::MaizeSoya);
    EXPECT_EQ(pair.FT_ACIKLAMA()->text(), expected);
    EXPECT_EQ(pair.windowTitle(), "Kombinasyon Belirleme Diyalogu");
    EXPECT_EQ(pair.FT_ACIKBASLIK()->text(), "Uygulama:");
    // The rest is the single-mix dialog's: pre-filled from the combination row.
    ASSERT_NE(pair.BROWSER()->server(), nullptr);
    EXPECT_EQ(pair.BROWSER()->server()->recCount(), 2);
    // The single-mix dialog keeps its own text.
    KOMB_BELIR_DLG single(problemModel(), nullptr, nullptr, nullptr, grouptests::MaizeSoya);
    // The leading colons pick the single-mix function of the same name; without them the reader
    // could take it for the one in multimix.
    EXPECT_EQ(single.FT_ACIKLAMA()->text(), ::combinationStepsText());
    EXPECT_NE(single.FT_ACIKLAMA()->text(), expected);
}

// Runs both ways of calling the window, for a new row and for changing an existing one, since the
// parameter lists differ while the grid has to look the same.
TEST_F(MultiMixGroupDialogs, GroupWindowWithoutRowSelector) {
    const struct {
        const char* name;
        QVariantList parameters;
    } cases[] = {
        {"new", {QStringLiteral("E"), 1, 6}},
        {"change", {QStringLiteral("D"), int(grouptests::Cereals), 6, QStringLiteral("_Grp"), QStringLiteral("Tahıl")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        multimix::MM_GRP_KMB_WIND dialog(problemModel(), nullptr, nullptr, nullptr, c.parameters);
        dialog.show();
        // Lets the pending show and layout events run, so that the visibility read below is that
        // of a window on screen.
        QApplication::processEvents();
        EXPECT_FALSE(dialog.BROWSER()->verticalHeader()->isVisible()) << "no row selector";
        EXPECT_EQ(dialog.windowTitle(), "Grup + Kombinasyon Penceresi");
        ASSERT_NE(dialog.BROWSER()->server(), nullptr);
        // One row for each feedstuff of the loaded problem.
        EXPECT_EQ(dialog.BROWSER()->server()->recCount(), grouptests::kFeedstuffs.size());
        EXPECT_EQ(dialog.BROWSER()->columnCountGrid(), 3);
        ::GRP_KMB_WIND single(problemModel(), nullptr, nullptr, nullptr, c.parameters);
        single.show();
        QApplication::processEvents();
        // The counter-check: the same parameters give the base window a visible selector, so its
        // absence above comes from the multi-mix class.
        EXPECT_TRUE(single.BROWSER()->verticalHeader()->isVisible()) << "the single-mix window keeps it";
    }
}

// Adds a group and then a combination through the same command. Each handler is set up before the
// action that opens its dialog, because that action does not return until the dialog has closed.
TEST_F(MultiMixGroupDialogs, GroupAndCombinationRowsThroughTheWindow) {
    open();
    // A reference to the live model, so later checks see the added rows, while the row count below
    // is a copy kept as the starting point.
    const ProblemModel& m = problemModel();
    const int rows = int(m.ABMNAMES.size());

    // A group of the first and third feedstuffs.
    whenModal<GRP_KMB_WIND>([](GRP_KMB_WIND* dialog) {
        // The handler waits for the base class, so the cast is what proves that the multi-mix
        // window was opened.
        EXPECT_NE(dynamic_cast<multimix::MM_GRP_KMB_WIND*>(dialog), nullptr) << "the program's variant";
        whenModal<GRUP_BELIR_DLG>([](GRUP_BELIR_DLG* members) {
            // Ticks rows 1 and 3 in column 3; the same two numbers are used for the expected
            // coefficients further down.
            clickGridCell(members->BROWSER(), 3, 1);
            clickGridCell(members->BROWSER(), 3, 3);
            QTest::mouseClick(members->PBKAYDETButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->PBFILL0Button(), Qt::LeftButton);
        QTest::mouseClick(dialog->SLE_GKADI(), Qt::LeftButton);
        // Only the bare name is typed; the stored name is expected to carry the ending "_Grp".
        grouptests::typeText(dialog->SLE_GKADI(), "Tahil2");
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    });
    run("GRPKOMEKLE");
    ASSERT_EQ(m.ABMNAMES.size(), rows + 1);
    EXPECT_EQ(m.ABMNAMES.last(), "Tahil2_Grp");
    EXPECT_EQ(value(rows + 1, "BMUNIT").trimmed(), "%");
    EXPECT_EQ(m.AMATRIS.last(), groupCoefficients(6, {1, 3}));
    // The change must be marked in both places, in the model and in the open window.
    EXPECT_TRUE(m.LMATDEG);
    EXPECT_TRUE(window->BMGDEG());

    // A combination: the pair dialog is the program's, with its help text.
    QString steps;
    whenModal<GRP_KMB_WIND>([&steps](GRP_KMB_WIND* dialog) {
        // Chosen first, because it decides which dialog the fill button opens: the pair dialog
        // now, the member dialog in the group case above.
        QTest::mouseClick(dialog->RBKOMB(), Qt::LeftButton);
        whenModal<KOMB_BELIR_DLG>([&steps](KOMB_BELIR_DLG* pair) {
            // Copied while the dialog is open, since the comparison takes place after it has
            // closed.
            steps = pair->FT_ACIKLAMA()->text();
            // The last argument counts the names from 0, so 0 and 2 are feedstuffs 1 and 3. With
            // the factors 2 and 3 they give the coefficients expected below.
            grouptests::chooseName(pair->BROWSER(), 1, 0);  // Arpa
            grouptests::typeIntoCell(pair->BROWSER(), 3, 1, "2");
            grouptests::chooseName(pair->BROWSER(), 2, 2);  // Buğday
            grouptests::typeIntoCell(pair->BROWSER(), 3, 2, "3");
            QTest::mouseClick(pair->PBTAMAMButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->PBFILL0Button(), Qt::LeftButton);
        QTest::mouseClick(dialog->SLE_GKADI(), Qt::LeftButton);
        grouptests::typeText(dialog->SLE_GKADI(), "AB");
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    });
    run("GRPKOMEKLE");
    EXPECT_EQ(steps, multimix::combinationStepsText());
    ASSERT_EQ(m.ABMNAMES.size(), rows + 2);
    EXPECT_EQ(m.ABMNAMES.last(), "AB_Kmb");
    EXPECT_EQ(m.AMATRIS.last(), combinationCoefficients(6, 1, "2", 3, "3"));
    // The combination's code follows directly on that of the group added just before it.
    EXPECT_EQ(value(rows + 2, "BMKOD").toInt(), value(rows + 1, "BMKOD").toInt() + 1);
    QString why;
    // After two insertions the window's rows must still match; on a failure the reason it fills in
    // is printed.
    EXPECT_TRUE(window->rowsAligned(&why)) << why.toStdString();
}

}  // namespace

}  // namespace group_dialogs_test
}  // namespace
