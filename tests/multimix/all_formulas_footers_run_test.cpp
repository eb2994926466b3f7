// The footers of the all-formulas window in the running program, after two set solves of the example
// set: the window the program makes anew shows every footer the window before it showed. Three roads
// make it anew: "Kaydet" with a formula active (the save brings the window back), "Dosya" > "Kapat"
// answered "Hayır" at the question about the shared limits typed into the grid (the window comes back
// with the set kept open), and the window closed and opened again from the shell's menu.
#include <gtest/gtest.h>

#include <QHash>
#include <QPointer>

#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/grid_footer.h"
#include "multimix/set_life_cycle.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/toolbar_clicks.h"

#include "program_run.h"

namespace {
namespace all_formulas_footers_run_test {

namespace {

using namespace multimix;

OALL_ING_WIN* allFormulasWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}

// Every footer of the window by its column's field.
QHash<QString, QString> footersOf(OALL_ING_WIN* w) {
    QHash<QString, QString> shown;
    for (const QString& field : tumym::FIELDS)
        if (!w->footer()->text(field).isEmpty()) shown.insert(field, w->footer()->text(field));
    return shown;
}

enum class Road { Kaydet, SharedLimitsKept, ClosedAndOpened };

void PrintTo(Road road, std::ostream* os) {
    *os << (road == Road::Kaydet ? "Kaydet" : road == Road::SharedLimitsKept ? "SharedLimitsKept" : "ClosedAndOpened");
}

class AllFormulasFootersRun : public ::testing::TestWithParam<Road> {};

TEST_P(AllFormulasFootersRun, AWindowMadeAnewShowsEveryFooterOfTheWindowBefore) {
    const Road road = GetParam();
    multimixtest::ProgramRun run;
    QHash<QString, QString> before, after;
    QPointer<OALL_ING_WIN> first;
    bool madeAnew = false;
    QStringList asked;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* w = allFormulasWindow(shell);
        ASSERT_NE(w, nullptr) << "the set opened no window";
        first = w;
        if (road == Road::SharedLimitsKept) {
            // A shared upper limit far above what the set takes of Mısır.
            const platform::ArrayServer* server = w->BROWSER()->server();
            int misir = 0;
            for (int rec = 1; rec <= server->lastRec() && misir == 0; ++rec)
                if (server->value(rec, QStringLiteral("YMNAME")).toString().trimmed() == QStringLiteral("Mısır")) misir = rec;
            ASSERT_GT(misir, 0);
            ASSERT_TRUE(testsupport::typeIntoGridCell(w->BROWSER(), 6, misir, QStringLiteral("1000")));
        }
        // Two solves: the second shows the amounts of the first as the previous ones.
        ASSERT_TRUE(testsupport::clickToolbarButton(w->menu(), allformulasmenu::kSolve));
        ASSERT_TRUE(testsupport::clickToolbarButton(w->menu(), allformulasmenu::kSolve));
        ASSERT_EQ(shell->openSet().CMBOPTIMUM, QStringLiteral("E"));
        before = footersOf(w);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* w = allFormulasWindow(shell);
        ASSERT_NE(w, nullptr);
        switch (road) {
        case Road::Kaydet:
            testsupport::pickByClick(w->CB_FORMUL_LIST(), 1);
            break;
        case Road::SharedLimitsKept:
        case Road::ClosedAndOpened:
            ASSERT_TRUE(testsupport::clickToolbarButton(w->menu(), allformulasmenu::kClose));
            break;
        }
    });
    switch (road) {
    case Road::Kaydet:
        // ORNEK1 stays the active formula with its windows put away; the save brings the window back.
        multimixtest::closeShown(run, QStringLiteral("BYM_GIR_WIN"));
        multimixtest::closeShown(run, QStringLiteral("OALL_ING_WIN"));
        run.thenInShell([](MM_SSHELLWINDOW* shell) {
            ASSERT_EQ(shell->openSet().NAKTFORMUL, 1);
            multimixtest::clickMenuBar(shell, QStringLiteral("Dosya"));
        });
        run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kaydet")); });
        break;
    case Road::SharedLimitsKept:
        run.thenInShell([&run](MM_SSHELLWINDOW* shell) {
            run.messages.answer(platform::mb::IdNo);  // the limits are kept: the set stays open
            multimixtest::clickMenuBar(shell, QStringLiteral("Dosya"));
        });
        run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat")); });
        break;
    case Road::ClosedAndOpened:
        run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Tüm Formüller")); });
        run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Yem Maddeleri")); });
        break;
    }
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* w = allFormulasWindow(shell);
        ASSERT_NE(w, nullptr) << "no window after the road";
        madeAnew = first.isNull() && w->isVisible();
        after = footersOf(w);
        for (const platform::MessageBoxRequest& box : run.messages.shown) asked << box.text;
        run.messages.answer(platform::mb::IdYes);  // the program ends
        run.messages.answer(platform::mb::IdYes);  // the shared limits go
        shell->close();
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), run.env.userRoot() + QStringLiteral("/Data/ORNEK.PCK")}), 0);

    EXPECT_TRUE(madeAnew);
    EXPECT_EQ(asked, road == Road::SharedLimitsKept ? QStringList{sharedLimitsLostQuestion()} : QStringList{});
    // What the window showed after the second solve: the marks under the columns of the data, the
    // previous amounts of the first solve.
    const QString mark = QStringLiteral("#").rightJustified(11);
    for (const char* field : {"YMKOD", "YMPRICE", "YMFIX", "YMLLIMIT", "YMULIMIT", "YMAZFIAT"})
        EXPECT_EQ(before.value(QString::fromLatin1(field)), mark) << field;
    EXPECT_EQ(before.value(QStringLiteral("YMOCOZUM")).trimmed(), QStringLiteral("# 23.000"));
    EXPECT_EQ(before.size(), tumym::FIELDS.size() - 1) << "a footer under every column but the name";
    if (road != Road::Kaydet) {
        EXPECT_EQ(after, before);
        return;
    }
    // The save: the saved columns show what was saved, every other footer stays as it was.
    EXPECT_EQ(after.keys().size(), before.keys().size());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const bool saved = it.key() == QStringLiteral("YMKCOZUM") || it.key() == QStringLiteral("YMKCFARKI") ||
                           it.key() == QStringLiteral("YMKTONMAL") || it.key() == QStringLiteral("YMCKCMFARKI");
        if (saved) EXPECT_TRUE(after.value(it.key()).trimmed().startsWith(QLatin1Char('#'))) << it.key().toStdString();
        else EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_EQ(after.value(QStringLiteral("YMKCOZUM")), after.value(QStringLiteral("YMACOZUM")))
        << "the saved amounts are the plan's";
}

INSTANTIATE_TEST_SUITE_P(Roads, AllFormulasFootersRun,
                         ::testing::Values(Road::Kaydet, Road::SharedLimitsKept, Road::ClosedAndOpened),
                         ::testing::PrintToStringParamName());

}  // namespace

}  // namespace all_formulas_footers_run_test
}  // namespace
