// One macro-nutrient link, two matrix editors: the same feedstuff contents linked in the problem's
// matrix window (through its three real dialogs) and in the reference-matrix editor's plan. Both scale
// by new / old with 4 decimals; only an empty linked cell differs (0.0000 in the problem matrix, where an
// empty cell counts as 0; empty in the reference matrix, where it means "no value"); a macro of 0 is
// refused by both.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "editing/active_matrix_window.h"
#include "editing/choice_dialogs.h"
#include "editing/mbm_wind.h"
#include "maintenance/matrix_tools.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/problem_builder.h"
#include "tests/common/test_support.h"
#include "tests/editing/editing_host_fake.h"

namespace {
namespace macro_linking_test {

namespace {

namespace mt = maintenance::matrixtools;

QString cell(const char* text) { return QString::fromUtf8(text).rightJustified(11); }

// The nutrients of the one feedstuff, HP the macro (20 -> 25).
const struct {
    const char* nutrient;
    const char* content;
    bool linked;
    const char* problemAfter;    // the problem's matrix window
    const char* referenceAfter;  // the reference-matrix editor
} kRows[] = {
    {"HP", "20.0000", false, "25.0000", "25"},  // the macro: each value dialog's text
    {"HYAG", "4.0000", true, "5.0000", "5.0000"},
    {"CA", "", true, "0.0000", ""},
    {"P", "0.0000", true, "0.0000", "0.0000"},
    {"KM", "88.0000", false, "88.0000", "88.0000"},
    {"LIZ", "", false, "", ""},
};

QStringList nutrients() {
    QStringList names;
    for (const auto& r : kRows) names.append(QString::fromUtf8(r.nutrient));
    return names;
}

QStringList linkedNutrients() {
    QStringList names;
    for (const auto& r : kRows)
        if (r.linked) names.append(QString::fromUtf8(r.nutrient));
    return names;
}

// ---- the problem's matrix window ---------------------------------------------------------------

// A problem of one feedstuff with AGIRLIK and the rows above, `macro` as the content of HP.
void linkingProblem(const char* macro) {
    resetProblemModel();
    resetProgramState();
    testsupport::ProblemBuilder problem;
    problem.feedstuff(11, QStringLiteral("Arpa"));
    int code = 1;
    problem.nutrient(code++, QStringLiteral("AGIRLIK"), QStringLiteral("%"), {cell("1.0000")});
    for (const auto& r : kRows)
        problem.nutrient(code++, QString::fromUtf8(r.nutrient), QStringLiteral("%"),
                         {cell(r.nutrient == QByteArray("HP") ? macro : r.content)});
}

// Ticks `names` in a choice dialog's list and confirms.
testsupport::ModalSteps::Step tick(const QStringList& names) {
    return [names](QWidget* w) {
        platform::DataGrid* list = nullptr;
        ICONPUSHBUTTON* ok = nullptr;
        if (auto* single = qobject_cast<BCHOICE*>(w)) {
            list = single->BROWSER();
            ok = single->PBTAMAMButton();
        } else if (auto* multiple = qobject_cast<BMARKTOPBOT*>(w)) {
            list = multiple->BROWSER();
            ok = multiple->PBTAMAMButton();
        }
        ASSERT_NE(list, nullptr) << "a choice dialog";
        for (const QString& name : names) {
            int row = 0;
            for (int r = 1; r <= list->server()->recCount() && !row; ++r)
                if (list->server()->value(r, "NAME").toString().trimmed() == name) row = r;
            ASSERT_GT(row, 0) << name.toStdString();
            testsupport::clickGridCell(list, 3, row);
        }
        QTest::mouseClick(ok, Qt::LeftButton);
    };
}

// Links in the problem's matrix window: HP given `typed`, the linked rows ticked. Answers the cells of
// the feedstuff after the command, in the order of kRows, and the messages shown.
QStringList linkInProblemWindow(const char* macro, const char* typed, int* messagesShown) {
    linkingProblem(macro);
    testsupport::RecordedMessages messages;
    editingtests::FakeHost host;
    QPointer<BAMAT_GIR_WIN> window = new BAMAT_GIR_WIN(host);
    window->resize(700, 360);
    EXPECT_TRUE(testsupport::showAsActiveWindow(window));
    testsupport::clickGridCell(window->BROWSER(), 3, 1);
    {
        testsupport::ModalSteps steps({tick({QStringLiteral("HP")}),
                                       [typed](QWidget* w) {
                                           auto* dialog = qobject_cast<MBM_WIND*>(w);
                                           ASSERT_NE(dialog, nullptr);
                                           QTest::keyClick(dialog->MBM_EDIT(), Qt::Key_A, Qt::ControlModifier);
                                           QTest::keyClicks(dialog->MBM_EDIT(), QString::fromUtf8(typed));
                                           QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
                                       },
                                       tick(linkedNutrients())});
        window->BMBAGLA();
    }
    *messagesShown = int(messages.shown.size());
    QStringList after;
    for (const auto& r : kRows)
        after.append(window->BROWSER()->server()->value(int(problemModel().ABMNAMES.indexOf(r.nutrient)) + 1, 3).toString());
    delete window.data();
    resetProblemModel();
    return after;
}

// ---- the reference-matrix editor ---------------------------------------------------------------

QStringList linkInReferenceMatrix(const char* macro, const char* typed, mt::ToolPlan::Refusal* refusal) {
    QList<platform::FieldSpec> fields = {{"KOD", QLatin1Char('N'), 3, 0},
                                         {"YM_ADI", QLatin1Char('C'), 30, 0},
                                         {"FIATI", QLatin1Char('C'), 11, 0},
                                         {"STOKDA", QLatin1Char('L'), 1, 0},
                                         {"GRUBU", QLatin1Char('C'), 11, 0}};
    QVariantList row{1, QStringLiteral("Arpa"), cell("9.5000"), true, QString()};
    for (const auto& r : kRows) {
        fields.append({QString::fromUtf8(r.nutrient), QLatin1Char('C'), 11, 0});
        row.append(cell(r.nutrient == QByteArray("HP") ? macro : r.content));
    }
    platform::ArrayServer rows(fields, {row});
    const mt::ToolPlan plan = mt::planLinking(rows, 1, QStringLiteral("HP"), QString::fromUtf8(typed), linkedNutrients());
    *refusal = plan.refusal;
    if (!plan.refused()) mt::applyChanges(rows, plan.changes);
    QStringList after;
    for (const QString& name : nutrients()) after.append(rows.value(1, name).toString());
    return after;
}

}  // namespace

TEST(MacroLinking, BothMatrixEditorsScaleTheLinkedCellsOfOneFeedstuff) {
    QStringList problemExpected, referenceExpected, before;
    for (const auto& r : kRows) {
        before.append(cell(r.content));
        problemExpected.append(cell(r.problemAfter));
        // The reference plan writes the macro as typed, not right-aligned.
        referenceExpected.append(r.nutrient == QByteArray("HP") ? QString::fromUtf8(r.referenceAfter) : cell(r.referenceAfter));
    }
    int shown = -1;
    EXPECT_EQ(linkInProblemWindow("20.0000", "25", &shown), problemExpected);
    EXPECT_EQ(shown, 0);
    mt::ToolPlan::Refusal refusal = mt::ToolPlan::Refusal::Silent;
    EXPECT_EQ(linkInReferenceMatrix("20.0000", "25", &refusal), referenceExpected);
    EXPECT_EQ(refusal, mt::ToolPlan::Refusal::None);

    // A macro of 0 cannot be scaled from: both refuse with a warning and change nothing.
    before[0] = cell("0.0000");
    EXPECT_EQ(linkInProblemWindow("0.0000", "25", &shown), before);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(linkInReferenceMatrix("0.0000", "25", &refusal), before);
    EXPECT_EQ(refusal, mt::ToolPlan::Refusal::Warning);
}

}  // namespace macro_linking_test
}  // namespace
