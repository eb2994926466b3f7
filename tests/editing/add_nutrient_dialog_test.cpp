// The add-nutrient dialog over the shipped reference tables and the example problem ORNEK1, driven by
// clicks and Space: the list, "Ekle" with the reference cells, the closing question and a missing table.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QTest>

#include <memory>

#include "controls/icon_push_button.h"
#include "core/problem/model_services.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/tables/table_openers.h"
#include "core/text/number_text.h"
#include "editing/add_nutrient_dialog.h"
#include "editing/check_list_dialog.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/test_support.h"
#include "tests/editing/shipped_reference.h"

namespace {
namespace add_nutrient_dialog_test {

namespace {

// The value of a nutrient column of a feedstuff in the reference sources (data/reference/feedstuffs.csv).
double sourceValue(const QString& feedstuff, const QString& column) {
    QFile file(buildpaths::path(buildpaths::kSourceDir, "/data/reference/feedstuffs.csv"));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList header = lines.value(0).trimmed().split(QLatin1Char(','));
    for (const QString& line : lines) {
        const QStringList fields = line.trimmed().split(QLatin1Char(','));
        if (fields.value(0) == feedstuff) return fields.value(header.indexOf(column)).toDouble();
    }
    return -1;
}

class EditingAddNutrientDialog : public editingtests::ShippedReferenceTest {
protected:
    void SetUp() override {
        editingtests::ShippedReferenceTest::SetUp();
        ASSERT_TRUE(loadExample("ORNEK1.PKD"));
        openDialog();
    }
    void TearDown() override {
        dialog.reset();
        editingtests::ShippedReferenceTest::TearDown();
    }
    void openDialog() {
        dialog = std::make_unique<BBESMADEKLE_DLG>(problemModel());
        ASSERT_TRUE(dialog->ready());
        ASSERT_TRUE(testsupport::openAsActiveDialog(dialog.get()));
    }

    platform::ArrayServer& list() const { return *dialog->BROWSER()->server(); }
    void clickRow(int row) const { clickCell(dialog->BROWSER(), 3, row); }
    static void key(int k, const QString& text = QString()) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(k), text, Qt::NoModifier);
    }
    QStringList marked() const {
        QStringList names;
        for (int rec = 1; rec <= list().recCount(); ++rec)
            if (list().value(rec, "CHK").toBool()) names.append(list().value(rec, "BMNAME").toString().trimmed());
        return names;
    }

    testsupport::RecordedMessages messages;
    std::unique_ptr<BBESMADEKLE_DLG> dialog;
};

TEST_F(EditingAddNutrientDialog, ListsEveryDefinitionWithAnAbbreviation) {
    EXPECT_EQ(dialog->windowTitle(), "Besin Maddesi Ekleme Diyaloğu");
    EXPECT_EQ(dialog->FT_ACIKLAMA()->text(), "Tek tıklama veya boşluk tuşu ile seçim");
    EXPECT_EQ(dialog->PBEKLEButton()->toolTip(), "Seçili besin maddelerini ekle");
    ASSERT_EQ(list().recCount(), 18) << "also the nutrients ORNEK1 has";
    EXPECT_EQ(list().value(1, "NUM").toString(), "  1");
    EXPECT_EQ(list().value(1, "BMNAME").toString().trimmed(), "AGIRLIK");
    EXPECT_EQ(list().value(2, "BIRIM").toString().trimmed(), "%");
    EXPECT_EQ(dialog->BROWSER()->frozenColumns(), 2);
    EXPECT_EQ(dialog->BROWSER()->currentColumnNo(), 3);
    EXPECT_TRUE(dialog->BROWSER()->hasFocus());
    EXPECT_FALSE(tablesClosed());
    EXPECT_FALSE(dialog->chkdeg());
}

TEST_F(EditingAddNutrientDialog, EkleAppendsTheMarkedNutrientsWithTheReferenceCells) {
    const ProblemModelSnapshot before(problemModel());
    const qsizetype rows = problemModel().ABMGIR.size();
    clickRow(4);  // HYAG by a click
    EXPECT_TRUE(dialog->chkdeg());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Space, " ");  // HKUL by Space
    clickRow(3);
    clickRow(3);  // HP marked and unmarked again
    EXPECT_EQ(marked(), QStringList({"HYAG", "HKUL"}));
    QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->NRESULT, 1u);
    EXPECT_TRUE(tablesClosed());
    const ProblemModel& m = problemModel();
    ASSERT_EQ(m.ABMGIR.size(), rows + 2);
    EXPECT_EQ(m.ABMGIR.mid(0, rows), before.saved().ABMGIR) << "the existing rows stay as they were";
    EXPECT_EQ(m.ABMNAMES.mid(rows), QStringList({"HYAG", "HKUL"}));
    EXPECT_EQ(m.ABMGIR[rows], BMGIRROW::blank(4, "HYAG", "%"));
    EXPECT_EQ(m.AYMGIR, before.saved().AYMGIR);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < m.AYMNAMES.size(); ++i)
            EXPECT_EQ(numberTextValue(m.AMATRIS[rows + r][i]), sourceValue(m.AYMNAMES[i], m.ABMNAMES[rows + r]))
                << m.AYMNAMES[i].toStdString() << " " << m.ABMNAMES[rows + r].toStdString();
    EXPECT_TRUE(m.LBMDEG && m.LMATDEG);
    QString why;
    EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
    EXPECT_TRUE(messages.shown.isEmpty()) << "every feedstuff of ORNEK1 is known to the reference by name";
}

TEST_F(EditingAddNutrientDialog, EkleWithoutAMarkChangedAddsNothing) {
    const ProblemModelSnapshot before(problemModel());
    struct Case {
        const char* what;
        bool markAllThenClear;
    } cases[] = {{"no click", false}, {"H. Seç, then H. Kaldır", true}};
    for (const Case& c : cases) {
        if (!dialog) openDialog();
        if (c.markAllThenClear) {
            QTest::mouseClick(dialog->PBHSECButton(), Qt::LeftButton);
            EXPECT_EQ(marked().size(), 18) << c.what;
            QTest::mouseClick(dialog->PBHKALDIRButton(), Qt::LeftButton);
            EXPECT_TRUE(marked().isEmpty()) << c.what;
        }
        QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->NRESULT, 0u) << c.what;
        EXPECT_FALSE(dialog->isVisible()) << c.what;
        EXPECT_TRUE(tablesClosed()) << c.what;
        EXPECT_EQ(problemModel().ABMGIR, before.saved().ABMGIR) << c.what;
        EXPECT_EQ(problemModel().AMATRIS, before.saved().AMATRIS) << c.what;
        EXPECT_FALSE(problemModel().LBMDEG) << c.what;
        dialog.reset();
    }
}

TEST_F(EditingAddNutrientDialog, CancellingWithMarksAsksWhetherToAdd) {
    const ProblemModelSnapshot before(problemModel());
    struct Case {
        const char* what;
        bool mark;
        int answer;
        bool byEscape;
        quint32 result;
        int added;
    } cases[] = {
        {"İptal, No", true, platform::mb::IdNo, false, 0, 0},
        {"Esc, Yes", true, platform::mb::IdYes, true, 1, 1},
        {"İptal without a mark", false, platform::mb::IdYes, false, 0, 0},
    };
    for (const Case& c : cases) {
        before.restore();
        messages.clear();
        if (!dialog) openDialog();
        if (c.mark) clickRow(8);  // NEL
        messages.answer(c.answer);
        if (c.byEscape)
            key(Qt::Key_Escape, QString(QChar(27)));
        else
            QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible()) << c.what;
        EXPECT_EQ(dialog->NRESULT, c.result) << c.what;
        EXPECT_EQ(problemModel().ABMGIR.size(), before.saved().ABMGIR.size() + c.added) << c.what;
        EXPECT_TRUE(tablesClosed()) << c.what;
        expectClosingQuestion(messages, c.mark, "Seçilen besin maddeleri var!\r\n\r\nAktif matrise eklensin mi?", c.what);
        dialog.reset();
    }
}

TEST_F(EditingAddNutrientDialog, WhatTheProblemHasIsGreyAndAMarkedOneIsNamedAsPassedOver) {
    const ProblemModelSnapshot before(problemModel());
    struct Case {
        const char* what;
        bool newProblem;    // an empty new problem, else ORNEK1
        QList<int> rows;    // marked by clicks
        bool byQuestion;    // ended by "İptal" and Yes to the closing question, else by "Ekle"
        QStringList added;
        QStringList named;  // in the box after the addition; none: no box
    } cases[] = {
        {"one the problem has", false, {3}, false, {}, {"HP"}},
        {"one it has and a new one", false, {3, 4}, false, {"HYAG"}, {"HP"}},
        {"two it has, by the closing question", false, {1, 3}, true, {}, {"AGIRLIK", "HP"}},
        {"a new one only", false, {4}, false, {"HYAG"}, {}},
        {"the reserved rows of a new problem, made by the addition", true, {1, 2}, false, {"AGIRLIK", "KM"}, {}},
    };
    for (const Case& c : cases) {
        dialog.reset();
        if (c.newProblem)
            resetProblemModel();
        else
            before.restore();
        const QStringList had = problemModel().ABMNAMES;
        const bool nutrientsChanged = problemModel().LBMDEG, matrixChanged = problemModel().LMATDEG;
        messages.clear();
        openDialog();

        // Grey: exactly the definitions the problem has a row of.
        platform::DataGrid* grid = dialog->BROWSER();
        QStringList grey, held;
        for (int rec = 1; rec <= list().recCount(); ++rec) {
            const QString name = list().value(rec, "BMNAME").toString().trimmed();
            if (had.contains(name)) held << name;
            const QVariant colour = grid->model()->index(rec - 1, 2).data(Qt::ForegroundRole);
            if (colour.isValid() && colour.value<QColor>() == HELDTEXTCOLOUR) grey << name;
        }
        EXPECT_EQ(held.contains("HP"), !c.newProblem) << c.what;
        EXPECT_FALSE(held.contains("HYAG")) << c.what;
        EXPECT_EQ(grey, held) << c.what;

        for (int row : c.rows) clickRow(row);
        if (c.byQuestion) {
            messages.answer(platform::mb::IdYes);
            QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);
        }

        EXPECT_EQ(dialog->NRESULT, 1u) << c.what;
        EXPECT_EQ(problemModel().ABMNAMES, had + c.added) << c.what;
        // Only an addition that added something changed the problem (closing asks about it).
        EXPECT_EQ(problemModel().LBMDEG, nutrientsChanged || !c.added.isEmpty()) << c.what;
        EXPECT_EQ(problemModel().LMATDEG, matrixChanged || !c.added.isEmpty()) << c.what;
        QList<platform::MessageBoxRequest> told;
        for (const platform::MessageBoxRequest& box : messages.shown)
            if (box.caption == "Bilgi...") told << box;
        EXPECT_EQ(messages.shown.size(), told.size() + (c.byQuestion ? 1 : 0)) << c.what;
        if (c.named.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(told.size(), 1) << c.what;
            EXPECT_EQ(told[0].text, "Aktif matriste zaten bulunan besin maddeleri eklenmedi:") << c.what;
            EXPECT_EQ(told[0].kind, platform::mb::Ok | platform::mb::IconInformation) << c.what;
            EXPECT_EQ(told[0].details, c.named) << c.what;
        }
        dialog.reset();
    }
}

TEST_F(EditingAddNutrientDialog, AMissingReferenceMatrixEndsTheDialogAtOnce) {
    dialog.reset();
    expectNotReadyWithout<BBESMADEKLE_DLG>("PVNREFMAT.DBF", messages, problemModel());
}

}  // namespace

}  // namespace add_nutrient_dialog_test
}  // namespace
