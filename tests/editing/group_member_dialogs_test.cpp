// The member dialog of a group and the pair dialog of a combination, driven by clicks and keys: pre-check
// and pre-fill from a row, the save rules, the closing questions, multipliers and the pair's warnings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <memory>

#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "editing/group_member_dialogs.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/test_support.h"
#include "tests/common/wait_until.h"
#include "tests/editing/group_fixture.h"

namespace {
namespace group_member_dialogs_test {

namespace {

using namespace grouptests;

const int kNone = 7;  // one past the problem's six nutrient rows

class EditingGroupMemberDialog : public ::testing::Test {
protected:
    void SetUp() override { loadGroupProblem(); }
    void TearDown() override { resetProblemModel(); }

    void open(int matrixRow) {
        dialog = std::make_unique<GRUP_BELIR_DLG>(problemModel(), nullptr, nullptr, nullptr, matrixRow);
        ASSERT_TRUE(testsupport::openAsActiveDialog(dialog.get()));
    }
    QList<int> checkedRows() const {
        QList<int> rows;
        const platform::ArrayServer& s = *dialog->BROWSER()->server();
        for (int rec = 1; rec <= s.recCount(); ++rec)
            if (s.value(rec, "CHK").toBool()) rows.append(rec);
        return rows;
    }

    testsupport::RecordedMessages messages;
    std::unique_ptr<GRUP_BELIR_DLG> dialog;
};

TEST_F(EditingGroupMemberDialog, ListsTheFeedstuffsAndPreChecksTheMembersWithoutAChange) {
    open(Cereals);
    EXPECT_EQ(dialog->windowTitle(), "Grup Yem Maddeleri Seçimi");
    EXPECT_EQ(dialog->FT_ACIKLAMA()->text(), "Tek tıklama ve boşluk tuşu ile seçim");
    EXPECT_EQ(dialog->PBKAYDETButton()->toolTip(), "Kaydet");
    const platform::ArrayServer& s = *dialog->BROWSER()->server();
    ASSERT_EQ(s.recCount(), 6);
    EXPECT_EQ(s.value(4, "NUM").toString(), "104");
    EXPECT_EQ(s.value(4, "AYMNAME").toString(), "Soya Küspesi");
    EXPECT_EQ(checkedRows(), QList<int>({2, 5}));
    EXPECT_FALSE(dialog->LGRPBDEG()) << "the pre-check is no change";
    EXPECT_EQ(dialog->BROWSER()->currentColumnNo(), 3);

    QTest::mouseClick(dialog->PBKAYDETButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->RESULT(), 0);
    EXPECT_TRUE(dialog->ANSELECTED().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(EditingGroupMemberDialog, PreCheckTakesOnlyCellsReadingOneWithFourDecimals) {
    problemModel().AMATRIS[Protein - 1] = {"1", " 1.0000 ", "1.00", "     1.0000", "-1.0000", "1.0"};
    const struct {
        int row;
        QList<int> checked;
    } cases[] = {{Protein, {2, 4}}, {Weight, {1, 2, 3, 4, 5, 6}}, {MaizeSoya, {}}, {kNone, {}}, {0, {}}};
    for (const auto& c : cases) {
        open(c.row);
        EXPECT_EQ(checkedRows(), c.checked) << c.row;
        dialog.reset();
    }
}

TEST_F(EditingGroupMemberDialog, OneMemberIsNoGroup) {
    open(kNone);
    editingtests::clickGridCell(dialog->BROWSER(), 3, 3);
    EXPECT_TRUE(dialog->LGRPBDEG());
    QTest::mouseClick(dialog->PBKAYDETButton(), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
    EXPECT_EQ(messages.shown[0].text, "En az iki yem maddesi bir gurup olabilir!\r\n\r\nYada Çıkış için <İptal>'i tuşlayınız...");
    EXPECT_EQ(messages.shown[0].kind, platform::mb::Ok | platform::mb::IconExclamation);
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays";

    QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->RESULT(), 0);
    EXPECT_EQ(messages.shown.size(), 1) << "no question with fewer than two checked";
}

TEST_F(EditingGroupMemberDialog, ClosingAChangedGroupAsksWhetherToKeepIt) {
    const struct {
        const char* what;
        int answer;
        bool byEscape;
        int result;
        QList<int> selected;
    } cases[] = {
        {"İptal, Yes", platform::mb::IdYes, false, 1, {1, 4, 6}},
        {"İptal, No", platform::mb::IdNo, false, 0, {}},
        {"Escape, Yes", platform::mb::IdYes, true, 1, {1, 4, 6}},
    };
    for (const auto& c : cases) {
        messages.clear();
        open(kNone);
        editingtests::clickGridCell(dialog->BROWSER(), 3, 1);                // Arpa by a click
        editingtests::clickGridCell(dialog->BROWSER(), 2, 4);                // Soya by a click on its code
        keyToFocus(Qt::Key_Down);
        keyToFocus(Qt::Key_Down);
        keyToFocus(Qt::Key_Space, " ");                    // MISIR by Space
        editingtests::clickGridCell(dialog->BROWSER(), 3, 5);
        editingtests::clickGridCell(dialog->BROWSER(), 3, 5);                // Kepek checked and cleared again
        ASSERT_EQ(checkedRows(), QList<int>({1, 4, 6})) << c.what;
        messages.answer(c.answer);
        if (c.byEscape)
            keyToFocus(Qt::Key_Escape, QString(QChar(27)));
        else
            QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible()) << c.what;
        ASSERT_EQ(messages.shown.size(), 1) << c.what;
        EXPECT_EQ(messages.shown[0].text, "Yeni seçim yapıldı, kaydedecek misiniz?") << c.what;
        EXPECT_EQ(messages.shown[0].kind, platform::mb::YesNo | platform::mb::IconQuestion | platform::mb::EscapeCancels) << c.what;
        EXPECT_EQ(dialog->RESULT(), c.result) << c.what;
        EXPECT_EQ(dialog->ANSELECTED(), c.selected) << c.what;
        dialog.reset();
    }
}

TEST_F(EditingGroupMemberDialog, SavingAChangedSelectionAnswersTheCheckedRows) {
    open(Cereals);
    editingtests::clickGridCell(dialog->BROWSER(), 3, 5);  // Kepek out
    editingtests::clickGridCell(dialog->BROWSER(), 3, 1);  // Arpa in
    editingtests::clickGridCell(dialog->BROWSER(), 3, 3);  // Buğday in
    QTest::mouseClick(dialog->PBKAYDETButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->RESULT(), 1);
    EXPECT_TRUE(dialog->LGRPBDEG());
    EXPECT_EQ(dialog->ANSELECTED(), QList<int>({1, 2, 3}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// ---- pair dialog --------------------------------------------------------------------------------

class EditingCombinationPairDialog : public ::testing::Test {
protected:
    void SetUp() override { loadGroupProblem(); }
    void TearDown() override { resetProblemModel(); }

    void open(int matrixRow) {
        dialog = std::make_unique<KOMB_BELIR_DLG>(problemModel(), nullptr, nullptr, nullptr, matrixRow);
        ASSERT_TRUE(dialog->ready());
        ASSERT_TRUE(testsupport::openAsActiveDialog(dialog.get()));
    }
    platform::DataGrid* grid() const { return dialog->BROWSER(); }
    const platform::ArrayServer& pair() const { return *grid()->server(); }
    QString name(int rec) const { return pair().value(rec, "INGNAME").toString().trimmed(); }
    QString multiplier(int rec) const { return pair().value(rec, "AGRKAT").toString().trimmed(); }
    int code(int rec) const { return pair().value(rec, "YMKOD").toInt(); }

    testsupport::RecordedMessages messages;
    std::unique_ptr<KOMB_BELIR_DLG> dialog;
};

TEST_F(EditingCombinationPairDialog, ShowsItsHelpAndPreFillsFromACombinationRow) {
    const struct {
        int row;
        int code1;
        const char* name1;
        const char* mult1;
        int code2;
        const char* name2;
        const char* mult2;
    } cases[] = {
        {MaizeSoya, 102, "Mısır", "2", 104, "Soya Küspesi", "3"},  // A before B
        {SoyaBarley, 101, "Arpa", "3", 104, "Soya Küspesi", "2"},  // B before A: B first, with its own b
        {Broken, 0, "", "", 0, "", ""},                            // a single non-zero cell
        {kNone, 0, "", "", 0, "", ""},
    };
    for (const auto& c : cases) {
        open(c.row);
        ASSERT_EQ(pair().recCount(), 2);
        EXPECT_EQ(code(1), c.code1) << c.row;
        EXPECT_EQ(name(1), c.name1) << c.row;
        EXPECT_EQ(multiplier(1), c.mult1) << c.row;
        EXPECT_EQ(code(2), c.code2) << c.row;
        EXPECT_EQ(name(2), c.name2) << c.row;
        EXPECT_EQ(multiplier(2), c.mult2) << c.row;
        EXPECT_FALSE(dialog->LDLGDEG());
        dialog.reset();
    }
    open(kNone);
    EXPECT_EQ(dialog->windowTitle(), "Kombinasyon Belirleme Diyalogu");
    EXPECT_EQ(dialog->FT_ACIKBASLIK()->text(), "Uygulama:");
    EXPECT_EQ(dialog->FIXEDTEXT2()->text(), "Not: Unutulmamalıdır ki kombinasyon pahalı bir uygulamadır.");
    const QStringList steps = dialog->FT_ACIKLAMA()->text().split("\r\n");
    ASSERT_EQ(steps.size(), 6);
    EXPECT_EQ(steps[1], "  2.- Her yem maddesine istenen kat verilir. 2 Arpa, 3 Mısır gibi.");
    EXPECT_EQ(steps[5], "  6.- Çözümsüzlük varsa katlar değiştirilerek yeniden denenir.");
    EXPECT_EQ(grid()->currentColumnNo(), 2);
}

TEST_F(EditingCombinationPairDialog, TamamWarnsOfWhatIsMissingInOrder) {
    open(kNone);
    const struct {
        std::function<void()> before;
        const char* warning;
        int row, column;
    } steps[] = {
        {[] {}, "1. Yem maddesi seçimi Yapılmadı!", 1, 2},
        {[this] { chooseName(grid(), 1, 2); }, "1. Yem maddesi Kat'ı girilmedi!", 1, 3},
        {[this] { typeIntoCell(grid(), 3, 1, "2"); }, "2. Yem maddesi seçimi Yapılmadı!", 2, 2},
        {[this] { chooseName(grid(), 2, 3); }, "2. Yem maddesi Kat'ı girilmedi!", 2, 3},
    };
    for (const auto& s : steps) {
        s.before();
        editingtests::clickGridCell(grid(), 1, 1);  // away from the step's cell
        messages.clear();
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1) << s.warning;
        EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(s.warning) + "\r\n\r\nYada Çıkış için <İptal>'i tuşlayınız...");
        EXPECT_TRUE(dialog->isVisible()) << s.warning;
        EXPECT_EQ(pair().recNo(), s.row) << s.warning;
        EXPECT_EQ(grid()->currentColumnNo(), s.column) << s.warning;
    }
    typeIntoCell(grid(), 3, 2, "3");
    messages.clear();
    QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->RESULT(), 1);
    ASSERT_EQ(dialog->AKMBDATA().size(), 2);
    EXPECT_EQ(dialog->AKMBDATA()[0].value(0).toInt(), 103) << "the code follows the chosen name";
    EXPECT_EQ(dialog->AKMBDATA()[0].value(1).toString().trimmed(), "Buğday");
    EXPECT_EQ(dialog->AKMBDATA()[0].value(2).toString(), "2");
    EXPECT_EQ(dialog->AKMBDATA()[1].value(0).toInt(), 104);
    EXPECT_EQ(dialog->AKMBDATA()[1].value(2).toString(), "3");
}

TEST_F(EditingCombinationPairDialog, MultipliersAreWholeNumbersFromOne) {
    open(MaizeSoya);
    // Only digits can be typed: any other key sounds the tone and is not shown (a letter as the first key
    // leaves the cell as it was); what is left and no multiplier is refused with the warning.
    const struct {
        const char* typed;
        const char* stored;
        bool refused;
        int tones;
    } cases[] = {
        {"007", "7", false, 0}, {"-2", "2", false, 1},  {"2.5", "25", false, 1}, {"1,5", "15", false, 1},
        {"0", "15", true, 0},   {"abc", "15", false, 3}, {"12", "12", false, 0},
    };
    for (const auto& c : cases) {
        messages.clear();
        typeIntoCell(grid(), 3, 1, QString::fromUtf8(c.typed));
        EXPECT_EQ(multiplier(1), c.stored) << c.typed;
        EXPECT_EQ(messages.tones.size(), c.tones) << c.typed;
        if (!c.refused) {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.typed;
            // An editor opened again on a refusal that should not have been is closed, so that a fault
            // fails the next cases instead of refusing them for ever.
            QCoreApplication::processEvents();
            if (QLineEdit* editor = grid()->cellEditor()) keyTo(editor, Qt::Key_Escape, QString(QChar(27)));
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1) << c.typed;
        EXPECT_EQ(messages.shown[0].text, "Kat, 1 veya daha büyük bir tam sayı olmalıdır!");
        // The editor opens again on the cell with the refused text, ready to be mended.
        QLineEdit* editor = nullptr;
        EXPECT_EVENTUALLY((editor = grid()->cellEditor()) != nullptr) << c.typed;
        if (!editor) continue;
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(grid()->currentColumnNo(), 3);
        keyTo(editor, Qt::Key_Escape, QString(QChar(27)));
    }
    EXPECT_TRUE(dialog->LDLGDEG());
}

TEST_F(EditingCombinationPairDialog, TheSameFeedstuffTwiceIsUndoneSilently) {
    open(kNone);
    chooseName(grid(), 1, 1);  // Mısır
    EXPECT_EQ(name(1), "Mısır");
    EXPECT_EQ(code(1), 102);
    EXPECT_TRUE(dialog->LDLGDEG());
    chooseName(grid(), 2, 1);  // Mısır again
    EXPECT_EQ(name(2), "");
    EXPECT_EQ(code(2), 0);
    chooseName(grid(), 2, 5);  // MISIR: another feedstuff, whatever its name
    EXPECT_EQ(name(2), "MISIR");
    EXPECT_EQ(code(2), 106);
    chooseName(grid(), 2, 4);  // Kepek
    EXPECT_EQ(name(2), "Kepek");
    EXPECT_EQ(code(2), 105);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Two feedstuffs of one name (Mısır at 2 and at 6): each is its own entry of the list, they make a pair,
// the pair answers their codes and positions, and a pre-filled row opens its list on its own entry.
TEST_F(EditingCombinationPairDialog, FeedstuffsOfOneNameStayApart) {
    ProblemModel& m = problemModel();
    m.AYMGIR[5].YMNAME = m.AYMGIR[1].YMNAME;
    m.AYMNAMES[5] = m.AYMNAMES[1];
    m.AMATRIS[MaizeSoya - 1] = combinationCoefficients(6, 2, "2", 6, "3");

    open(MaizeSoya);
    EXPECT_EQ(code(1), 102);
    EXPECT_EQ(code(2), 106) << "the feedstuff of the column, not the first of its name";
    editingtests::clickGridCell(grid(), 2, 2);
    keyTo(grid(), Qt::Key_F2);
    QComboBox* combo = nullptr;
    for (QComboBox* c : grid()->findChildren<QComboBox*>())
        if (c->isVisible()) combo = c;
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), 5) << "the list opens on the row's own entry";
    keyTo(combo, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(code(2), 106) << "kept as it was";
    EXPECT_FALSE(dialog->LDLGDEG());
    dialog.reset();

    const struct {
        int row, entry;
        int code1, code2;
    } steps[] = {
        {1, 1, 102, 0},    // the first Mısır
        {2, 5, 102, 106},  // the second Mısır: another feedstuff of the same name
        {2, 1, 102, 106},  // the first Mısır again: the same feedstuff twice, undone
        {1, 5, 102, 106},  // the second Mısır into row 1: the same twice, undone
    };
    open(kNone);
    for (const auto& step : steps) {
        chooseName(grid(), step.row, step.entry);
        EXPECT_EQ(code(1), step.code1) << step.row << " " << step.entry;
        EXPECT_EQ(code(2), step.code2) << step.row << " " << step.entry;
    }
    EXPECT_EQ(name(1), "Mısır");
    EXPECT_EQ(name(2), "Mısır");
    typeIntoCell(grid(), 3, 1, "2");
    typeIntoCell(grid(), 3, 2, "3");
    QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_EQ(dialog->RESULT(), 1);
    ASSERT_EQ(dialog->AKMBDATA().size(), 2);
    EXPECT_EQ(dialog->AKMBDATA()[0].value(0).toInt(), 102);
    EXPECT_EQ(dialog->AKMBDATA()[0].value(3).toInt(), 2) << "the position of the feedstuff";
    EXPECT_EQ(dialog->AKMBDATA()[1].value(0).toInt(), 106);
    EXPECT_EQ(dialog->AKMBDATA()[1].value(3).toInt(), 6);
}

TEST_F(EditingCombinationPairDialog, ClosingAsksOnlyForAChangedCompletePair) {
    const struct {
        const char* what;
        bool change;
        int row;
        int answer;
        bool asked;
        int result;
    } cases[] = {
        {"pre-filled, unchanged", false, MaizeSoya, platform::mb::IdYes, false, 0},
        {"changed, Yes", true, MaizeSoya, platform::mb::IdYes, true, 1},
        {"changed, No", true, MaizeSoya, platform::mb::IdNo, true, 0},
        {"incomplete", true, kNone, platform::mb::IdYes, false, 0},
    };
    for (const auto& c : cases) {
        messages.clear();
        open(c.row);
        if (c.change) typeIntoCell(grid(), 3, 2, "5");
        messages.answer(c.answer);
        QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible()) << c.what;
        EXPECT_EQ(messages.shown.size(), c.asked ? 1 : 0) << c.what;
        if (c.asked) { EXPECT_EQ(messages.shown[0].text, "Yeni değişiklik yapıldı, kaydedecek misiniz?") << c.what; }
        EXPECT_EQ(dialog->RESULT(), c.result) << c.what;
        EXPECT_EQ(dialog->AKMBDATA().size(), c.result == 1 ? 2 : 0) << c.what;
        if (c.result == 1) { EXPECT_EQ(dialog->AKMBDATA()[1].value(2).toString(), "5") << c.what; }
        dialog.reset();
    }
}

TEST_F(EditingCombinationPairDialog, KeepingAnUnchangedPairAnswersNothing) {
    open(MaizeSoya);
    QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->RESULT(), 0);
    EXPECT_TRUE(dialog->AKMBDATA().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace

}  // namespace group_member_dialogs_test
}  // namespace
