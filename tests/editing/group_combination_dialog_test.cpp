// "Grup + Kombinasyon Penceresi" driven by clicks and keys: set-up in new and change mode, the "<O.O>"
// button through the member and pair dialogs, the kind lock, the rules of "Tamam", "İptal" and the help
// box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "editing/group_combination_dialog.h"
#include "editing/group_member_dialogs.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/test_support.h"
#include "tests/editing/group_fixture.h"

namespace {
namespace group_combination_dialog_test {

namespace {

using namespace grouptests;

const QString kOne = "     1.0000";
const QString kZero = "     0.0000";

QVariantList newMode() { return {"E", 2, 6}; }
QVariantList changeMode(int row) {
    const QString name = problemModel().ABMNAMES.at(row - 1);
    return {"D", row, 6, name.right(4), name.chopped(4)};
}

class EditingGroupCombinationDialog : public ::testing::Test {
public:  // the table of TamamRules acts through a pointer to the fixture
    void SetUp() override { loadGroupProblem(); }
    void TearDown() override {
        dialog.reset();
        resetProblemModel();
    }

    void open(const QVariantList& parameters) {
        dialog = std::make_unique<GRP_KMB_WIND>(problemModel(), nullptr, nullptr, nullptr, parameters);
        ASSERT_TRUE(testsupport::openAsActiveDialog(dialog.get()));
    }
    QStringList cells() const {
        QStringList list;
        const platform::ArrayServer& s = *dialog->BROWSER()->server();
        for (int rec = 1; rec <= s.recCount(); ++rec) list.append(s.value(rec, "KOM1").toString());
        return list;
    }
    void typeName(const QString& text) {
        QLineEdit* edit = dialog->SLE_GKADI();
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        typeText(edit, text);
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // "<O.O>" with the member dialog: clicks the rows and saves.
    void prepareGroup(const QList<int>& rows) {
        bool driven = false;
        editingtests::whenModal<GRUP_BELIR_DLG>([rows, &driven](GRUP_BELIR_DLG* members) {
            driven = true;
            for (int row : rows) editingtests::clickGridCell(members->BROWSER(), 3, row);
            QTest::mouseClick(members->PBKAYDETButton(), Qt::LeftButton);
        });
        click(dialog->PBFILL0Button());
        EXPECT_TRUE(driven) << "the member dialog opened";
    }
    // "<O.O>" with the pair dialog: chooses two feedstuffs (entries of the name list) and their
    // multipliers and keeps them.
    void prepareCombination(int first, const QString& a, int second, const QString& b) {
        bool driven = false;
        editingtests::whenModal<KOMB_BELIR_DLG>([&](KOMB_BELIR_DLG* pair) {
            driven = true;
            chooseName(pair->BROWSER(), 1, first);
            typeIntoCell(pair->BROWSER(), 3, 1, a);
            chooseName(pair->BROWSER(), 2, second);
            typeIntoCell(pair->BROWSER(), 3, 2, b);
            QTest::mouseClick(pair->PBTAMAMButton(), Qt::LeftButton);
        });
        click(dialog->PBFILL0Button());
        EXPECT_TRUE(driven) << "the pair dialog opened";
    }

    testsupport::RecordedMessages messages;
    std::unique_ptr<GRP_KMB_WIND> dialog;
};

TEST_F(EditingGroupCombinationDialog, SetsUpFromTheParameters) {
    const struct {
        int row;  // 0: new mode
        bool group;
        const char* name;
        QStringList cells;
        int igkRow;
    } cases[] = {
        {0, true, "", QStringList(6, QString()), 7},
        {Cereals, true, "Tahıl", groupCoefficients(6, {2, 5}), Cereals},
        {MaizeSoya, false, "MS", combinationCoefficients(6, 2, "2", 4, "3"), MaizeSoya},
    };
    for (const auto& c : cases) {
        open(c.row == 0 ? newMode() : changeMode(c.row));
        EXPECT_EQ(dialog->RBGRUP()->isChecked(), c.group) << c.row;
        EXPECT_EQ(dialog->RBKOMB()->isChecked(), !c.group) << c.row;
        EXPECT_EQ(dialog->SLE_GKADI()->text(), c.name) << c.row;
        EXPECT_EQ(cells(), c.cells) << c.row;
        EXPECT_EQ(dialog->IGK_ROW(), c.igkRow) << c.row;
        EXPECT_FALSE(dialog->LGK_DEG()) << "text put into the edit is no change";
        dialog.reset();
    }
    open(newMode());
    EXPECT_EQ(dialog->windowTitle(), "Grup + Kombinasyon Penceresi");
    EXPECT_EQ(dialog->FT_GKBASLIK()->text(), "Grup/Kombinasyon Adı:");
    EXPECT_EQ(dialog->SLE_GKADI()->maxLength(), 21);
    EXPECT_EQ(dialog->PBFILL0Button()->toolTip(), "Grup-Kombinasyon belirle...");
    EXPECT_EQ(dialog->PBINFButton()->toolTip(), "Uygulama yardımı");
    const platform::DataGrid* grid = dialog->BROWSER();
    EXPECT_EQ(grid->gridColumn(1)->caption, "Kod");
    EXPECT_EQ(grid->gridColumn(2)->caption, "Yem Maddesi Adı");
    EXPECT_EQ(grid->gridColumn(3)->caption, "Veriler");
    EXPECT_EQ(grid->currentColumnNo(), 3);
    EXPECT_FALSE(grid->gridEditable());
    EXPECT_EQ(grid->server()->value(4, "KOD").toInt(), 104);
    EXPECT_EQ(grid->server()->value(4, "NAME").toString(), "Soya Küspesi");
}

TEST_F(EditingGroupCombinationDialog, FillButtonWritesTheCoefficientsAndLocksTheKind) {
    open(newMode());
    prepareGroup({1, 3, 6});
    EXPECT_EQ(cells(), QStringList({kOne, kZero, kOne, kZero, kZero, kOne}));
    EXPECT_EQ(dialog->SGK_COLKIND(), "_Grp");
    EXPECT_TRUE(dialog->LGK_DEG());
    EXPECT_TRUE(messages.shown.isEmpty());

    click(dialog->RBKOMB());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
    EXPECT_EQ(messages.shown[0].text, "Grup olarak hazırlandı. Kombinasyon olarak kaydetmeyiniz!");
    EXPECT_EQ(messages.shown[0].kind, platform::mb::Ok | platform::mb::IconInformation);
    EXPECT_TRUE(dialog->RBGRUP()->isChecked());
    EXPECT_FALSE(dialog->RBKOMB()->isChecked());

    dialog.reset();
    messages.clear();
    open(newMode());
    click(dialog->RBKOMB());
    EXPECT_TRUE(messages.shown.isEmpty()) << "before a column is prepared the kind is free";
    prepareCombination(0, "2", 2, "3");  // Arpa 2, Buğday 3
    EXPECT_EQ(cells(), QStringList({"    -3.0000", kZero, "     2.0000", kZero, kZero, kZero}));
    EXPECT_EQ(dialog->SGK_COLKIND(), "_Kmb");
    click(dialog->RBGRUP());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Kombinasyon olarak hazırlandı. Grup olarak kaydetmeyiniz!");
    EXPECT_TRUE(dialog->RBKOMB()->isChecked());

    // The pair dialog kept with B first in the table still crosses the multipliers by feedstuff.
    prepareCombination(3, "1", 0, "4");  // Soya 1, Arpa 4
    EXPECT_EQ(cells(), QStringList({"     1.0000", kZero, kZero, "    -4.0000", kZero, kZero}));
}

// A combination of two feedstuffs that share a name lands on their own columns.
TEST_F(EditingGroupCombinationDialog, CombinationOfTwoFeedstuffsOfOneName) {
    ProblemModel& m = problemModel();
    m.AYMGIR[5].YMNAME = m.AYMGIR[1].YMNAME;
    m.AYMNAMES[5] = m.AYMNAMES[1];
    open(newMode());
    click(dialog->RBKOMB());
    prepareCombination(5, "2", 1, "3");  // the second Mısır 2, the first Mısır 3
    EXPECT_EQ(cells(), QStringList({kZero, "     2.0000", kZero, kZero, kZero, "    -3.0000"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(EditingGroupCombinationDialog, FillButtonOpensTheDialogsOnTheRowOrEmptyForTheOtherKind) {
    // A group row: the member dialog starts with its members checked.
    open(changeMode(Cereals));
    QList<int> checked;
    editingtests::whenModal<GRUP_BELIR_DLG>([&checked](GRUP_BELIR_DLG* members) {
        const platform::ArrayServer& s = *members->BROWSER()->server();
        for (int rec = 1; rec <= s.recCount(); ++rec)
            if (s.value(rec, "CHK").toBool()) checked.append(rec);
        QTest::mouseClick(members->PBIPTALButton(), Qt::LeftButton);
    });
    click(dialog->PBFILL0Button());
    EXPECT_EQ(checked, QList<int>({2, 5}));
    EXPECT_EQ(cells(), groupCoefficients(6, {2, 5})) << "a cancelled member dialog changes nothing";
    EXPECT_FALSE(dialog->LGK_DEG());
    dialog.reset();

    // A combination row turned into a group: nothing checked; back to a combination: the pair is empty.
    open(changeMode(MaizeSoya));
    click(dialog->RBGRUP());
    checked.clear();
    bool memberOpened = false;
    editingtests::whenModal<GRUP_BELIR_DLG>([&checked, &memberOpened](GRUP_BELIR_DLG* members) {
        memberOpened = true;
        const platform::ArrayServer& s = *members->BROWSER()->server();
        for (int rec = 1; rec <= s.recCount(); ++rec)
            if (s.value(rec, "CHK").toBool()) checked.append(rec);
        QTest::mouseClick(members->PBIPTALButton(), Qt::LeftButton);
    });
    click(dialog->PBFILL0Button());
    EXPECT_TRUE(memberOpened);
    EXPECT_TRUE(checked.isEmpty());
    EXPECT_EQ(dialog->IGK_ROW(), 7);
    click(dialog->RBKOMB());
    QStringList pairNames{"?", "?"};
    editingtests::whenModal<KOMB_BELIR_DLG>([&pairNames](KOMB_BELIR_DLG* pair) {
        for (int rec = 1; rec <= 2; ++rec)
            pairNames[rec - 1] = pair->BROWSER()->server()->value(rec, "INGNAME").toString().trimmed();
        QTest::mouseClick(pair->PBIPTALButton(), Qt::LeftButton);
    });
    click(dialog->PBFILL0Button());
    EXPECT_EQ(pairNames, QStringList({"", ""}));
    EXPECT_EQ(cells(), combinationCoefficients(6, 2, "2", 4, "3"));
}

TEST_F(EditingGroupCombinationDialog, TamamRules) {
    const struct {
        const char* what;
        QVariantList parameters;
        std::function<void(EditingGroupCombinationDialog*)> act;
        const char* warning;  // nullptr: none
        bool stays;
        quint16 result;
        const char* rowName;
        int kind;
        QStringList cells;
    } cases[] = {
        {"empty name", newMode(), [](auto* t) { t->prepareGroup({1, 2}); t->typeName("   "); }, nullptr, true, 0, "", 0, {}},
        {"new mode, nothing prepared", newMode(), [](auto* t) { t->typeName("Yeni"); },
         "Önce <O.O> butonu ile grup/kombinasyon belirleyiniz!", true, 0, "", 0, {}},
        {"change mode, only the name typed", changeMode(Cereals), [](auto* t) { t->typeName("Tahıllar"); }, nullptr,
         false, 1, "Tahıllar_Grp", 0, groupCoefficients(6, {2, 5})},
        {"change mode, own name", changeMode(MaizeSoya), [](auto* t) { t->prepareCombination(4, "1", 1, "1"); },
         nullptr, false, 1, "MS_Kmb", 1, combinationCoefficients(6, 5, "1", 2, "1")},
        {"change mode, untouched", changeMode(MaizeSoya), [](auto*) {}, nullptr, false, 0, "", 0, {}},
        {"a slash", newMode(), [](auto* t) { t->prepareGroup({1, 2}); t->typeName("A/B"); },
         "Grup/Kombinasyon adında \"/\" kullanılamaz!", true, 0, "", 0, {}},
        {"another row's name", newMode(), [](auto* t) { t->click(t->dialog->RBKOMB()); t->prepareCombination(0, "1", 1, "2"); t->typeName(" SA "); },
         "Grup/Kombinasyon mevcut..!", true, 0, "", 0, {}},
        {"the same name of the other kind", newMode(), [](auto* t) { t->prepareGroup({4, 6}); t->typeName("SA"); },
         nullptr, false, 1, "SA_Grp", 0, groupCoefficients(6, {4, 6})},
        {"combination row, Grup checked, nothing prepared", changeMode(SoyaBarley),
         [](auto* t) { t->click(t->dialog->RBGRUP()); t->typeName("SA2"); },
         "Kombinasyon olarak hazırlandı. Grup olarak kaydetmeyiniz!", true, 0, "", 0, {}},
        {"name trimmed and cut to 20", newMode(), [](auto* t) { t->prepareGroup({2, 3}); t->typeName("  Yirmi Bir Harfli Ad"); },
         nullptr, false, 1, "Yirmi Bir Harfli Ad_Grp", 0, groupCoefficients(6, {2, 3})},
        {"21 characters", newMode(), [](auto* t) { t->prepareGroup({2, 3}); t->typeName("ABCDEFGHIJKLMNOPQRSTUVW"); },
         nullptr, false, 1, "ABCDEFGHIJKLMNOPQRST_Grp", 0, groupCoefficients(6, {2, 3})},
    };
    for (const auto& c : cases) {
        messages.clear();
        open(c.parameters);
        c.act(this);
        messages.clear();
        click(dialog->PBTAMAMButton());
        if (c.warning) {
            ASSERT_EQ(messages.shown.size(), 1) << c.what;
            EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.warning)) << c.what;
            EXPECT_EQ(messages.shown[0].caption, "Uyarı...") << c.what;
        } else {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.what;
        }
        EXPECT_EQ(dialog->isVisible(), c.stays) << c.what;
        EXPECT_EQ(dialog->RESULT(), c.result) << c.what;
        if (c.result == 1) {
            EXPECT_EQ(dialog->SGK_NAME(), QString::fromUtf8(c.rowName)) << c.what;
            EXPECT_EQ(dialog->IGOK(), c.kind) << c.what;
            QStringList returned;
            for (const QVariantList& row : dialog->ADATA()) returned.append(row.value(2).toString());
            EXPECT_EQ(returned, c.cells) << c.what;
            EXPECT_TRUE(dialog->LGK_DEG()) << c.what;
        }
        dialog.reset();
    }
}

TEST_F(EditingGroupCombinationDialog, CancelEscapeAndTheCloseBoxReturnNothingEnterConfirms) {
    const struct {
        const char* way;
        std::function<void(GRP_KMB_WIND*)> close;
        quint16 result;
    } cases[] = {
        {"İptal", [](GRP_KMB_WIND* d) { QTest::mouseClick(d->PBIPTALButton(), Qt::LeftButton); }, 0},
        {"Escape", [](GRP_KMB_WIND* d) { keyTo(d->SLE_GKADI(), Qt::Key_Escape, QString(QChar(27))); }, 0},
        {"close box", [](GRP_KMB_WIND* d) { d->close(); }, 0},
        {"Enter in the name", [](GRP_KMB_WIND* d) { keyTo(d->SLE_GKADI(), Qt::Key_Return, "\r"); }, 1},
    };
    for (const auto& c : cases) {
        open(newMode());
        prepareGroup({1, 2});
        typeName("Grup");
        c.close(dialog.get());
        EXPECT_FALSE(dialog->isVisible()) << c.way;
        EXPECT_EQ(dialog->RESULT(), c.result) << c.way;
        dialog.reset();
    }
}

TEST_F(EditingGroupCombinationDialog, HelpButtonShowsTheSteps) {
    open(newMode());
    QString text;
    QString title;
    editingtests::whenModal<GRUP_KOMB_UYG_DLG>([&](GRUP_KOMB_UYG_DLG* help) {
        text = help->FT_ACIKLAMA()->text();
        title = help->windowTitle();
        QTest::mouseClick(help->PBTAMAMButton(), Qt::LeftButton);
    });
    click(dialog->PBINFButton());
    EXPECT_EQ(title, "Dialog Caption");
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QString(16, ' ') + "Grup-Kombinasyon Uygulama Sırası:" + QString(17, ' '));
    EXPECT_EQ(lines[1], QString(15, ' ') + QString(29, '=') + QString(16, ' '));
    EXPECT_EQ(lines[4], "  3.- Grup seçidiyese bu gruba giren Yem Maddelerini işaretleyiniz.");
    EXPECT_EQ(lines[6], "  5.- Grup/Kombbinasyon ismini girerek <Tamam> butonunu tıklayınız.");
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace

}  // namespace group_combination_dialog_test
}  // namespace
