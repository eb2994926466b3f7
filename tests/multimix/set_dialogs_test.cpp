// The dialogs that compose a set, worked with keys and clicks: the formula choice of a new set, the
// production amounts and the add and remove dialogs with their pick list.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidgetItem>

#include "controls/icon_push_button.h"
#include "core/gui/list_view_ext.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "core/tables/formula_code_table.h"
#include "multimix/check_list_dialogs.h"
#include "multimix/production_amounts.h"
#include "platform/grid/data_grid.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/multimix/list_view_clicks.h"

namespace {
namespace set_dialogs_test {

namespace {

using namespace multimix;
using listviewclicks::clickCheckBox;
using listviewclicks::clickItemText;
using listviewclicks::marks;

class SetDialogsTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
    }
    void TearDown() override {
        TempUserRootTest::TearDown();
    }
    static QList<FormulaFile> rows(const QStringList& codes) {
        QList<FormulaFile> result;
        for (const QString& code : codes) result.append({code, code + ".PKD"});
        return result;
    }
    // The formula register with the given codes.
    void writeRegister(const QStringList& codes) {
        const QString path = programState().CUSERROOT + "/PVNFEEDKOD.DBF";
        ASSERT_TRUE(platform::DbfTable::create(path, formulaCodeFields()));
        platform::DbfTable table;
        ASSERT_TRUE(table.open(path));
        for (const QString& code : codes) {
            table.appendBlank();
            table.fieldPut("FEED_KOD", code);
            table.fieldPut("DATA_FNAME", code + ".PKD");
        }
    }
    // Shows the dialog and gives it the keyboard, as a modal dialog has it.
    static void showActive(QWidget* dialog) {
        dialog->show();
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    testsupport::RecordedMessages messages_;
    MultiMixState set_;  // the open set of the test
};

TEST_F(SetDialogsTest, ChoiceTogglesOncePerKeyOrClickAndReturnsTheTickedRows) {
    KYF_KOD_SECIM d(nullptr, rows({"BR1", "BR10", "BR2", "YUM", "ET"}));
    showActive(&d);
    EXPECT_EQ(d.windowTitle(), "Yeni Çoklu Karma Seti Seç...");
    EXPECT_EQ(d.list()->headerItem()->text(2), "Veri Dosyası");
    EXPECT_TRUE(d.list()->hasFocus());
    EXPECT_EQ(marks(d), QList<bool>(5, false));

    // Space on the current item, then on item 4 (Down twice from item 2).
    d.list()->setCurrentItem(d.list()->topLevelItem(1));
    QTest::keyClick(d.list(), Qt::Key_Space);
    QTest::keyClick(d.list(), Qt::Key_Down);
    QTest::keyClick(d.list(), Qt::Key_Down);
    QTest::keyClick(d.list(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible()) << "Enter in the list toggles, it does not close";
    EXPECT_TRUE(d.list()->hasFocus());
    // A click on item 5's check box and one on its text: two toggles, no mark; then its text once.
    clickCheckBox(d.list(), 5);
    EXPECT_TRUE(d.isTicked(5));
    clickItemText(d.list(), 5);
    EXPECT_FALSE(d.isTicked(5));
    clickItemText(d.list(), 5);
    EXPECT_EQ(marks(d), (QList<bool>{false, true, false, true, true}));

    // Two or more formulas want a description: the focus goes to it, the dialog stays.
    QTest::keyClicks(d.SLE_TANIM(), "   ");
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.SLE_TANIM()->hasFocus());
    EXPECT_EQ(d.CSETDESC, "");
    QTest::keyClicks(d.SLE_TANIM(), "Ocak 2026 - Mart 2026 arasi uretim");
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.CSETDESC, "Ocak 2026 - Mart 2026 arasi uretim");
    EXPECT_EQ(d.AFSELECTED, (QList<ChosenFormula>{{2, "BR10", "BR10.PKD"}, {4, "YUM", "YUM.PKD"}, {5, "ET", "ET.PKD"}}));
}

// A formula that has never been solved and saved cannot join a set: the choice shows it greyed with the
// reason, refuses its tick at once on its text or check box, the keys pass over it, and "Hepsini seç"
// passes it over too. A file
// that cannot be looked into (missing here) is left to the set's build.
TEST_F(SetDialogsTest, ChoiceGreysFormulasWithoutASavedSolutionAndRefusesTheirTick) {
    for (const char* name : {"ORNEK1.PKD", "ORNEK4.PKD"})
        ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name),
                                programState().CDATADIR + "/" + QLatin1String(name)));
    const QString refused = "ORNEK4 kodlu formülün kayıtlı çözümü bulunmamaktadır";
    KYF_KOD_SECIM d(nullptr, rows({"ORNEK1", "ORNEK4", "YOK"}));
    showActive(&d);
    EXPECT_EQ((QList<bool>{d.isTickable(1), d.isTickable(2), d.isTickable(3)}), (QList<bool>{true, false, true}));
    const QTreeWidgetItem* greyed = d.list()->topLevelItem(1);
    EXPECT_FALSE(greyed->flags().testFlag(Qt::ItemIsEnabled));
    EXPECT_EQ(greyed->toolTip(1), refused);
    EXPECT_TRUE(d.list()->topLevelItem(0)->flags().testFlag(Qt::ItemIsEnabled));

    clickItemText(d.list(), 2);
    clickCheckBox(d.list(), 2);
    ASSERT_EQ(messages_.shown.size(), 2) << "one box per try, at once";
    for (const auto& m : messages_.shown) {
        EXPECT_EQ(m.caption, "Dikkat...");
        EXPECT_EQ(m.text, refused);
    }
    EXPECT_EQ(marks(d), QList<bool>(3, false));
    // The keys pass over it: Down from the first item goes to the third.
    EXPECT_EQ(d.list()->currentItem(), d.list()->topLevelItem(0));
    QTest::keyClick(d.list(), Qt::Key_Down);
    EXPECT_EQ(d.list()->currentItem(), d.list()->topLevelItem(2));
    QTest::keyClick(d.list(), Qt::Key_Space);
    EXPECT_EQ(marks(d), (QList<bool>{false, false, true}));

    QTest::mouseClick(d.selectAllButton(), Qt::LeftButton);
    EXPECT_EQ(marks(d), (QList<bool>{true, false, true}));
    QTest::keyClicks(d.SLE_TANIM(), "Deneme");
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_EQ(d.AFSELECTED, (QList<ChosenFormula>{{1, "ORNEK1", "ORNEK1.PKD"}, {3, "YOK", "YOK.PKD"}}));
    EXPECT_EQ(messages_.shown.size(), 2);

    // The pick list of "Formül ekle" marks the same way.
    FEKLE_DWIND pick(nullptr, rows({"ORNEK4", "ORNEK1"}));
    EXPECT_FALSE(pick.isTickable(1));
    EXPECT_TRUE(pick.isTickable(2));
    EXPECT_EQ(pick.list()->currentItem(), pick.list()->topLevelItem(1)) << "the first formula that can join is current";
}

TEST_F(SetDialogsTest, ChoiceButtonsAndEdges) {
    struct Case {
        QString name;
        QStringList codes;
        std::function<void(KYF_KOD_SECIM&)> act;
        int result;
        int chosen;
        QString description;
    };
    const QList<Case> cases = {
        {"empty register, no description needed", {}, [](KYF_KOD_SECIM& d) { QTest::mouseClick(d.okButton(), Qt::LeftButton); },
         1, 0, ""},
        {"one formula, no description needed", {"A"},
         [](KYF_KOD_SECIM& d) {
             QTest::keyClick(d.list(), Qt::Key_Space);
             QTest::mouseClick(d.okButton(), Qt::LeftButton);
         },
         1, 1, ""},
        {"all, then none", {"A", "B", "C"},
         [](KYF_KOD_SECIM& d) {
             QTest::mouseClick(d.selectAllButton(), Qt::LeftButton);
             EXPECT_EQ(marks(d), QList<bool>(3, true));
             QTest::mouseClick(d.clearAllButton(), Qt::LeftButton);
             QTest::keyClicks(d.SLE_TANIM(), "t");
             QTest::mouseClick(d.okButton(), Qt::LeftButton);
         },
         1, 0, "t"},
        {"all and cancel", {"A", "B", "C"},
         [](KYF_KOD_SECIM& d) {
             QTest::mouseClick(d.selectAllButton(), Qt::LeftButton);
             QTest::keyClicks(d.SLE_TANIM(), "yazilmaz");
             QTest::keyClick(&d, Qt::Key_Escape);
         },
         0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        KYF_KOD_SECIM d(nullptr, rows(c.codes));
        showActive(&d);
        c.act(d);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), c.result);
        EXPECT_EQ(d.AFSELECTED.size(), c.chosen);
        EXPECT_EQ(d.CSETDESC, c.description);
    }
}

TEST_F(SetDialogsTest, AmountsAreNormalisedAndOnlyUsableOnesAccepted) {
    set_.AFORMULSET = {{"BR10", "2.500", "BR10.PKD"}, {"YUM", "4.000", "YUM.PKD"}};
    FPROD_IMP_WIND d(nullptr, set_.AFORMULSET, QStringList{"BR1", "BR10", "YUM"});
    showActive(&d);
    EXPECT_EQ(d.windowTitle(), "Formül Üretim Miktarları Girişi");
    platform::ArrayServer* server = d.BROWSER()->server();
    ASSERT_EQ(server->recCount(), 3);
    EXPECT_EQ(server->value(1, "IVALUE").toString(), "   1.000   ") << "BR1 is not BR10";
    EXPECT_EQ(server->value(2, "IVALUE").toString().trimmed(), "2.500");
    EXPECT_EQ(server->value(3, "IVALUE").toString().trimmed(), "4.000");
    EXPECT_EQ(d.BROWSER()->currentColumnNo(), 2);

    // "Tamam" before any edit: the note, the cursor on row 1, column 2.
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, "Formül üretim miktarlarını giriniz");
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.PRDCHANGE());

    struct Case {
        QString typed;
        QString stored;
        bool accepted;
    };
    // (A "-" cannot be typed: "-3" goes in as 3.)
    const QList<Case> cases = {{"2,5", "2.500", true}, {"0", "0.000", false}, {"-3", "3.000", true},
                               {"0,0001", "0.000", false}, {"12.3456", "12.345", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages_.shown.clear();
        ASSERT_TRUE(testsupport::typeIntoGridCell(d.BROWSER(), 2, 1, c.typed));
        EXPECT_EQ(server->value(1, "IVALUE").toString().trimmed(), c.stored);
        EXPECT_EQ(server->value(1, "IVALUE").toString().size(), 11);
        EXPECT_TRUE(d.PRDCHANGE());
        if (c.accepted) continue;
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << "refused";
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].text, QStringLiteral("BR1: Üretim miktarı sıfırdan büyük bir sayı olmalıdır!"));
        EXPECT_TRUE(d.AKPQUANT.isEmpty());
    }
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.AKPQUANT, (QList<FormulaAmount>{{"BR1", "12.345"}, {"BR10", "2.500"}, {"YUM", "4.000"}}));
}

// Amounts at and beyond the largest production amount, typed into the dialog: up to 99999.999 t an
// amount is taken; above it the box names the largest amount and the cell keeps what it held, so "Tamam"
// first goes back to it. An amount above it that came with the set is refused at "Tamam" with the same
// box.
TEST_F(SetDialogsTest, AmountsAboveTheLargestAreRefusedWithTheLargestNamed) {
    const QString largest = "en fazla 99999.999 ton olabilir.";
    struct Case {
        QString typed;
        QString stored;  // the cell afterwards
        QString box;     // empty: taken without a box
    };
    const QList<Case> cases = {
        {"99999.999", "99999.999", ""},
        {"99999,999", "99999.999", ""},
        {"99999.9999", "99999.999", ""},  // the fourth decimal is cut, as in every amount
        {"100000", "4.000", "BR1: Üretim miktarı \"100000\" çok büyük; " + largest},
        {"99999999999", "4.000", "BR1: Üretim miktarı \"99999999999\" çok büyük; " + largest},
        {"123456,5", "4.000", "BR1: Üretim miktarı \"123456.5\" çok büyük; " + largest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages_.shown.clear();
        set_.AFORMULSET = {{"BR1", "4.000", "BR1.PKD"}, {"YUM", "2.000", "YUM.PKD"}};
        FPROD_IMP_WIND d(nullptr, set_.AFORMULSET, std::nullopt);
        showActive(&d);
        platform::ArrayServer* server = d.BROWSER()->server();
        ASSERT_TRUE(testsupport::typeIntoGridCell(d.BROWSER(), 2, 1, c.typed));
        EXPECT_EQ(server->value(1, "IVALUE").toString().trimmed(), c.stored);
        QStringList boxes;
        for (const auto& m : messages_.shown) boxes.append(m.caption + "|" + m.text);
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList() : QStringList{"Uyarı...|" + c.box});
        // "Tamam": a refused edit first brings the cell back to the user, the next press closes.
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        if (!c.box.isEmpty()) {
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(server->recNo(), 1);
            EXPECT_EQ(d.BROWSER()->currentColumnNo(), 2);
            QTest::mouseClick(d.okButton(), Qt::LeftButton);
        }
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.AKPQUANT.value(0).amount, c.stored);
    }

    // An amount above the largest in the set's rows: "Tamam" after an edit refuses it by name.
    messages_.shown.clear();
    set_.AFORMULSET = {{"BR1", "2.000", "BR1.PKD"}, {"YUM", "100000.000", "YUM.PKD"}};
    FPROD_IMP_WIND d(nullptr, set_.AFORMULSET, std::nullopt);
    showActive(&d);
    testsupport::clickGridCell(d.BROWSER(), 2, 1);
    QTest::keyClicks(d.BROWSER(), "3");
    ASSERT_TRUE(d.BROWSER()->cellEditor());
    QTest::keyClick(d.BROWSER()->cellEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, "YUM: Üretim miktarı \"100000.000\" çok büyük; " + largest);
    EXPECT_EQ(d.BROWSER()->server()->recNo(), 2) << "the grid goes to the refused amount";
    EXPECT_TRUE(d.AKPQUANT.isEmpty());
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
}

TEST_F(SetDialogsTest, AmountsOfTheOpenSetAndCancel) {
    set_.AFORMULSET = {{"A", "2.500", "A.PKD"}, {"B", "4.000", "B.PKD"}};
    FPROD_IMP_WIND d(nullptr, set_.AFORMULSET, std::nullopt);
    showActive(&d);
    EXPECT_EQ(d.BROWSER()->server()->value(1, "IVALUE").toString(), "2.500");
    // Re-typing the same amount counts as a change.
    testsupport::clickGridCell(d.BROWSER(), 2, 2);
    QTest::keyClicks(d.BROWSER(), "4");
    ASSERT_TRUE(d.BROWSER()->cellEditor());
    QTest::keyClick(d.BROWSER()->cellEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.PRDCHANGE());
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(d.AKPQUANT.isEmpty());
    EXPECT_TRUE(d.PRDCHANGE()) << "cancel leaves the flag";
}

TEST_F(SetDialogsTest, RemovingKeepsTwoFormulasAtLeast) {
    struct Case {
        QString name;
        QStringList set;
        QList<int> ticked;
        QStringList left;      // the list after "Formül çıkar"
        QString box;           // the box shown, if any
    };
    const QList<Case> cases = {
        {"two formulas", {"A", "B"}, {1}, {"A", "B"}, "Set iki formülden az olamaz!"},
        {"one of three", {"A", "B", "C"}, {2}, {"A", "C"}, ""},
        {"none of three", {"A", "B", "C"}, {}, {"A", "B", "C"}, ""},
        {"all of three", {"A", "B", "C"}, {1, 2, 3}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        messages_.shown.clear();
        FEKLE_CIKAR_DWIN d(nullptr, rows(c.set));
        showActive(&d);
        // "Tamam" first: nothing happens.
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        for (int item : c.ticked) clickItemText(d.list(), item);
        QTest::mouseClick(d.removeButton(), Qt::LeftButton);
        QStringList left;
        for (const FormulaFile& r : d.workingRows()) left.append(r.code);
        EXPECT_EQ(left, c.left);
        if (c.box.isEmpty()) { EXPECT_EQ(marks(d), QList<bool>(d.itemCount(), false)) << "a rebuilt list starts unticked"; }
        EXPECT_EQ(messages_.shown.isEmpty() ? QString() : messages_.shown[0].text, c.box);
        EXPECT_EQ(d.CIKARILDI(), c.box.isEmpty());
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        EXPECT_EQ(d.isVisible(), !c.box.isEmpty());
        EXPECT_EQ(d.AFSELECTED, c.box.isEmpty() ? rows(c.left) : QList<FormulaFile>{});
        EXPECT_FALSE(d.EKLENDI());
    }
}

TEST_F(SetDialogsTest, AddingOffersOnlyFormulasOutsideTheSetAndTheList) {
    writeRegister({"BR1", "BR10", "ET", "YUM", "A_B"});
    FEKLE_CIKAR_DWIN d(nullptr, rows({"BR10", "YUM"}));
    showActive(&d);
    QStringList offered;
    testsupport::ModalSteps steps({[&](QWidget* w) {
                                       auto* pick = qobject_cast<FEKLE_DWIND*>(w);
                                       ASSERT_TRUE(pick);
                                       for (const FormulaFile& r : pick->workingRows()) offered.append(r.code);
                                       QTest::keyClick(pick->list(), Qt::Key_Space);
                                       QTest::mouseClick(pick->okButton(), Qt::LeftButton);
                                   },
                                   [&](QWidget* w) {
                                       auto* pick = qobject_cast<FEKLE_DWIND*>(w);
                                       ASSERT_TRUE(pick);
                                       offered.append("|");
                                       for (const FormulaFile& r : pick->workingRows()) offered.append(r.code);
                                       QTest::mouseClick(pick->cancelButton(), Qt::LeftButton);
                                   }});
    QTest::mouseClick(d.addButton(), Qt::LeftButton);
    QTest::mouseClick(d.addButton(), Qt::LeftButton);
    // "A_B" cannot join a set (told once per add), BR1 is offered beside BR10, the added BR1 is not
    // offered again.
    EXPECT_EQ(offered, (QStringList{"BR1", "ET", "|", "ET"}));
    EXPECT_EQ(d.workingRows(), rows({"BR10", "YUM", "BR1"}));
    EXPECT_TRUE(d.EKLENDI());
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(d.AFSELECTED.isEmpty());
    EXPECT_TRUE(d.EKLENDI()) << "cancel after an add still tells the add";
}

}  // namespace

}  // namespace set_dialogs_test
}  // namespace
