// The add-feedstuff dialog over the shipped reference tables, driven by keys and clicks: groups, list
// order, the search field, marks, "Ekle", the closing question and a missing table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/tables/table_openers.h"
#include "core/text/number_text.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/check_list_dialog.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/test_support.h"
#include "tests/editing/shipped_reference.h"

namespace {
namespace add_feedstuff_dialog_test {

namespace {

class EditingAddFeedstuffDialog : public editingtests::ShippedReferenceTest {
protected:
    void SetUp() override {
        editingtests::ShippedReferenceTest::SetUp();
        dialog = std::make_unique<DATADLGSENSITIVESEARCH>(problemModel());
        ASSERT_TRUE(dialog->ready());
        ASSERT_TRUE(testsupport::openAsActiveDialog(dialog.get()));
    }
    void TearDown() override {
        dialog.reset();
        editingtests::ShippedReferenceTest::TearDown();
    }

    platform::ArrayServer& list() const { return *dialog->BROWSER()->server(); }

    // Picks a group item with the arrow keys on the combo box and lets the queued rebuild run.
    void chooseGroup(int item) {
        QComboBox* groups = dialog->CBGROUPS();
        groups->setFocus(Qt::TabFocusReason);
        while (groups->currentIndex() != item)
            QTest::keyClick(groups, groups->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
        QCoreApplication::processEvents();
        dialog->BROWSER()->setFocus(Qt::TabFocusReason);
    }
    // A key to whatever has the focus, then the posted events.
    static void type(int key, const QString& text = QString()) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), text, Qt::NoModifier);
        QCoreApplication::processEvents();
    }
    static void typeText(const QString& text) {
        for (QChar c : text) type(c.toUpper().unicode(), QString(c));
    }
    void clickCell(int column, int row) const { ShippedReferenceTest::clickCell(dialog->BROWSER(), column, row); }
    QStringList listedNames() const {
        QStringList names;
        for (int p = 1; p <= list().visibleCount(); ++p) names.append(list().value(list().recNoAt(p), "YMNAME").toString().trimmed());
        return names;
    }
    QString currentName() const { return list().fieldGet("YMNAME").toString().trimmed(); }
    QStringList markedNames() const {
        QStringList names;
        for (int p = 1; p <= list().visibleCount(); ++p)
            if (list().value(list().recNoAt(p), "CHCK").toBool()) names.append(list().value(list().recNoAt(p), "YMNAME").toString().trimmed());
        return names;
    }

    testsupport::RecordedMessages messages;
    std::unique_ptr<DATADLGSENSITIVESEARCH> dialog;
};

TEST_F(EditingAddFeedstuffDialog, GroupsListsAndMarksLostOnAGroupChange) {
    QComboBox* groups = dialog->CBGROUPS();
    QStringList items;
    for (int i = 0; i < groups->count(); ++i) items.append(groups->itemText(i));
    EXPECT_EQ(items, QStringList({" < Bir YM grubu seçiniz > ", "HEPSİ", "Tahıl      ", "Yan Ürün   ", "Küspe      ",
                                  "Hayvansal  ", "Yağ        ", "Mineral    ", "Amino Asit ", "Katkı      ",
                                  "Kaba Yem   "}));
    EXPECT_EQ(groups->currentIndex(), 0);
    EXPECT_EQ(list().visibleCount(), 0);
    EXPECT_FALSE(dialog->SEARCHFIELD()->isVisible());
    EXPECT_FALSE(dialog->SEARCHButton()->isVisible());
    EXPECT_FALSE(tablesClosed());
    EXPECT_EQ(dialog->windowTitle(), "Yem Maddesi Ekle");
    EXPECT_EQ(dialog->PBEKLEButton()->text(), "Ekle ");

    chooseGroup(1);
    ASSERT_EQ(list().visibleCount(), 31);
    // Turkish capitals in code-page order: BUĞDAY before BİTKİSEL, MISIR before MELAS's neighbours.
    EXPECT_EQ(listedNames().mid(0, 9), QStringList({"Arpa", "Ayçiçeği Küspesi %36", "Balık Unu %65", "Buğday",
                                                   "Buğday Kepeği", "Buğday Razmolü", "Buğday Samanı", "Bitkisel Yağ",
                                                   "DL-Metiyonin"}));
    EXPECT_EQ(dialog->BROWSER()->currentColumnNo(), 3);
    EXPECT_EQ(list().value(list().recNoAt(1), "KODU").toString(), "  3");

    clickCell(3, 1);
    EXPECT_EQ(markedNames(), QStringList({"Arpa"}));
    chooseGroup(4);  // Küspe
    EXPECT_EQ(listedNames(), QStringList({"Ayçiçeği Küspesi %36", "Kolza Küspesi", "Mısır Gluteni %60",
                                          "Pamuk Tohumu Küspesi", "Soya Küspesi %44", "Soya Küspesi %48",
                                          "Tam Yağlı Soya"}));
    EXPECT_TRUE(markedNames().isEmpty()) << "marks go with the old rows";
    chooseGroup(0);
    EXPECT_EQ(list().visibleCount(), 0);
}

TEST_F(EditingAddFeedstuffDialog, TypingInTheListSearchesByTheBeginningOfTheName) {
    chooseGroup(1);
    typeText("so");
    QLineEdit* field = dialog->SEARCHFIELD();
    ASSERT_TRUE(field->isVisible());
    EXPECT_TRUE(dialog->SEARCHButton()->isVisible());
    EXPECT_EQ(field->text(), "so") << "the first character opens the field and is its first character";
    EXPECT_EQ(QApplication::focusWidget(), field);
    type(Qt::Key_Return, "\r");
    EXPECT_EQ(currentName(), "Sodyum Bikarbonat");
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(dialog->isVisible()) << "Enter never reaches the dialog's buttons";

    // Arrow and page keys move the list, the focus stays in the field.
    type(Qt::Key_Down);
    EXPECT_EQ(currentName(), "Sorgum");
    type(Qt::Key_Up);
    type(Qt::Key_Up);
    EXPECT_EQ(currentName(), "Pamuk Tohumu Küspesi");
    const int position = list().orderKeyNo();
    type(Qt::Key_PageUp);
    EXPECT_EQ(list().orderKeyNo(), std::max(1, position - dialog->BROWSER()->pageRows()));
    type(Qt::Key_PageDown);
    EXPECT_EQ(list().orderKeyNo(), std::max(1, position - dialog->BROWSER()->pageRows()) + dialog->BROWSER()->pageRows());
    EXPECT_EQ(QApplication::focusWidget(), field);

    // A miss beeps, and every further Enter searches again.
    typeText("x");
    EXPECT_EQ(field->text(), "sox");
    type(Qt::Key_Return, "\r");
    type(Qt::Key_Return, "\r");
    EXPECT_EQ(messages.tones.size(), 2);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(field->isVisible());

    // Esc closes the field; the next search starts afresh.
    type(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    dialog->BROWSER()->setFocus();
    typeText("Mı");
    type(Qt::Key_Return, "\r");
    EXPECT_EQ(currentName(), "Mısır");
    EXPECT_EQ(messages.tones.size(), 2);

    // The focus moving to another control closes the field.
    QTest::mouseClick(dialog->PBHKALDIRButton(), Qt::LeftButton);
    EXPECT_FALSE(field->isVisible());
}

TEST_F(EditingAddFeedstuffDialog, OnTheMarkColumnJYOrTFindsTheFirstMarkedRow) {
    chooseGroup(1);
    clickCell(2, 3);  // marks "Balık Unu %65"; the name column is current again
    EXPECT_EQ(dialog->BROWSER()->currentColumnNo(), 3);
    type(Qt::Key_Left);
    type(Qt::Key_Left);
    ASSERT_EQ(dialog->BROWSER()->currentColumnNo(), 1);
    type(Qt::Key_Up);
    type(Qt::Key_Up);
    ASSERT_EQ(currentName(), "Arpa");
    typeText("Y");
    type(Qt::Key_Return, "\r");
    EXPECT_EQ(currentName(), "Balık Unu %65");
    type(Qt::Key_Escape, QString(QChar(27)));
    dialog->BROWSER()->setFocus();
    typeText("y");  // not one of J, Y, T: the first unmarked row
    type(Qt::Key_Return, "\r");
    EXPECT_EQ(currentName(), "Arpa");
}

TEST_F(EditingAddFeedstuffDialog, EkleAddsTheMarkedFeedstuffsInListOrder) {
    chooseGroup(1);
    clickCell(3, 2);  // "Ayçiçeği Küspesi %36" by a click
    type(Qt::Key_Left);
    type(Qt::Key_Left);
    type(Qt::Key_Up);
    type(Qt::Key_Space, " ");  // "Arpa" by the keyboard on the mark column
    EXPECT_EQ(markedNames(), QStringList({"Arpa", "Ayçiçeği Küspesi %36"}));
    EXPECT_FALSE(dialog->SEARCHFIELD()->isVisible()) << "Space on the mark column marks, it does not search";
    QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->NRESULT, 1u);
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_TRUE(tablesClosed());
    const ProblemModel& m = problemModel();
    EXPECT_EQ(m.AYMNAMES, QStringList({"Arpa", "Ayçiçeği Küspesi %36"}));
    EXPECT_EQ(m.AYMGIR[0].YMKOD, 3);
    EXPECT_EQ(numberTextValue(m.AYMGIR[1].YMPRICE), 11.5);
    EXPECT_EQ(m.ABMNAMES, QStringList({"AGIRLIK", "KM"}));
    ASSERT_EQ(m.AMATRIS.size(), 2);
    EXPECT_EQ(numberTextValue(m.AMATRIS[0][0]), 1.0);
    EXPECT_EQ(numberTextValue(m.AMATRIS[1][0]), 89.0);
    EXPECT_EQ(numberTextValue(m.AMATRIS[1][1]), 90.0);
    EXPECT_TRUE(m.LYMDEG && m.LMATDEG && m.LBMDEG);
}

TEST_F(EditingAddFeedstuffDialog, EkleWithoutAMarkChangedAddsNothing) {
    struct Case {
        const char* what;
        bool markAllThenClear;
    } cases[] = {{"no click", false}, {"H. Seç, then H. Kaldır", true}};
    for (const Case& c : cases) {
        if (!dialog) {
            dialog = std::make_unique<DATADLGSENSITIVESEARCH>(problemModel());
            ASSERT_TRUE(testsupport::openAsActiveDialog(dialog.get()));
        }
        chooseGroup(1);
        if (c.markAllThenClear) {
            QTest::mouseClick(dialog->PBHSECButton(), Qt::LeftButton);
            EXPECT_EQ(markedNames().size(), 31) << c.what;
            EXPECT_TRUE(dialog->chkdeg()) << c.what;
            QTest::mouseClick(dialog->PBHKALDIRButton(), Qt::LeftButton);
            EXPECT_TRUE(markedNames().isEmpty()) << c.what;
        }
        QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->NRESULT, 0u) << c.what;
        EXPECT_FALSE(dialog->isVisible()) << c.what;
        EXPECT_TRUE(problemModel().AYMGIR.isEmpty() && problemModel().ABMGIR.isEmpty()) << c.what;
        EXPECT_TRUE(tablesClosed()) << c.what;
        dialog.reset();
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(EditingAddFeedstuffDialog, CancellingWithMarksAsksWhetherToAdd) {
    struct Case {
        const char* what;
        bool mark;
        int answer;
        bool byEscape;
        quint32 result;
        int added;
    } cases[] = {
        {"İptal, Yes", true, platform::mb::IdYes, false, 1, 1},
        {"İptal, No", true, platform::mb::IdNo, false, 0, 0},
        {"Esc, Yes", true, platform::mb::IdYes, true, 1, 1},
        {"İptal without a mark", false, platform::mb::IdYes, false, 0, 0},
    };
    for (const Case& c : cases) {
        resetProblemModel();
        messages.clear();
        if (!dialog) {
            dialog = std::make_unique<DATADLGSENSITIVESEARCH>(problemModel());
            ASSERT_TRUE(testsupport::openAsActiveDialog(dialog.get()));
        }
        chooseGroup(1);
        if (c.mark) clickCell(3, 5);  // "Buğday"
        messages.answer(c.answer);
        if (c.byEscape)
            type(Qt::Key_Escape, QString(QChar(27)));
        else
            QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible()) << c.what;
        EXPECT_EQ(dialog->NRESULT, c.result) << c.what;
        EXPECT_EQ(problemModel().AYMGIR.size(), c.added) << c.what;
        EXPECT_TRUE(tablesClosed()) << c.what;
        expectClosingQuestion(messages, c.mark, "Seçilen yem maddeleri var!\r\n\r\nAktif matrise eklenecek mi?", c.what);
        dialog.reset();
    }
}

TEST_F(EditingAddFeedstuffDialog, WhatTheProblemHasIsGreyAndAMarkedOneIsNamedAsPassedOver) {
    struct Case {
        const char* what;
        QStringList marked;
        QStringList added;
        QStringList named;  // in the box after "Ekle"; none: no box
    } cases[] = {
        {"one the problem has", {"Mısır"}, {}, {"Mısır"}},
        {"one it has and a new one", {"Arpa", "Mısır"}, {"Arpa"}, {"Mısır"}},
        {"two it has", {"Buğday", "Mısır"}, {}, {"Buğday", "Mısır"}},
        {"a new one only", {"Arpa"}, {"Arpa"}, {}},
    };
    for (const Case& c : cases) {
        dialog.reset();
        resetProblemModel();
        ASSERT_TRUE(loadExample("ORNEK1.PKD"));
        const QStringList had = problemModel().AYMNAMES;
        const bool feedstuffsChanged = problemModel().LYMDEG, matrixChanged = problemModel().LMATDEG;
        messages.clear();
        dialog = std::make_unique<DATADLGSENSITIVESEARCH>(problemModel());
        ASSERT_TRUE(testsupport::openAsActiveDialog(dialog.get()));
        chooseGroup(1);

        // Grey: exactly the listed feedstuffs the problem has.
        platform::DataGrid* grid = dialog->BROWSER();
        QStringList grey, held;
        for (int p = 1; p <= list().visibleCount(); ++p) {
            const QString name = list().value(list().recNoAt(p), "YMNAME").toString().trimmed();
            if (had.contains(name)) held << name;
            for (int column = 1; column <= grid->columnCountGrid(); ++column) {
                const QVariant colour = grid->model()->index(p - 1, column - 1).data(Qt::ForegroundRole);
                if (colour.isValid() && colour.value<QColor>() == HELDTEXTCOLOUR) {
                    grey << name;
                    break;
                }
            }
        }
        EXPECT_TRUE(held.contains("Mısır") && !held.contains("Arpa")) << c.what;
        EXPECT_EQ(grey, held) << c.what;

        for (const QString& name : c.marked) {
            const int p = int(listedNames().indexOf(name)) + 1;
            ASSERT_GT(p, 0) << name.toStdString();
            static_cast<QAbstractItemView*>(grid)->scrollTo(grid->model()->index(p - 1, 2));
            clickCell(3, p);
        }
        ASSERT_EQ(markedNames().size(), c.marked.size()) << c.what;
        QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);

        EXPECT_EQ(dialog->NRESULT, 1u) << c.what;
        EXPECT_EQ(problemModel().AYMNAMES, had + c.added) << c.what;
        // Only an addition that added something changed the problem (closing asks about it).
        EXPECT_EQ(problemModel().LYMDEG, feedstuffsChanged || !c.added.isEmpty()) << c.what;
        EXPECT_EQ(problemModel().LMATDEG, matrixChanged || !c.added.isEmpty()) << c.what;
        if (c.named.isEmpty()) {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1) << c.what;
        EXPECT_EQ(messages.shown[0].caption, "Bilgi...") << c.what;
        EXPECT_EQ(messages.shown[0].text, "Aktif matriste zaten bulunan yem maddeleri eklenmedi:") << c.what;
        EXPECT_EQ(messages.shown[0].kind, platform::mb::Ok | platform::mb::IconInformation) << c.what;
        EXPECT_EQ(messages.shown[0].details, c.named) << c.what;
    }
}

TEST_F(EditingAddFeedstuffDialog, AMissingDefinitionsTableEndsTheDialogAtOnce) {
    dialog.reset();
    expectNotReadyWithout<DATADLGSENSITIVESEARCH>("PVNBMDESC.DBF", messages, problemModel());
}

}  // namespace

}  // namespace add_feedstuff_dialog_test
}  // namespace
