// What the running multi-mix program shows and keeps around a set solve of the example set, driven by
// clicks and keys:
// - a price cut in one formula's feedstuff window: the all-formulas grid, its footer, the cost box and
//   the set report give the program's optimum (GLPK's, of the same program), the raw material's price
//   cell tells that the formulas' prices differ, and the formula's own window shows its unit cost;
// - a fixed stock more than the set can take: the "no optimum" box, nothing of the run in the grid, footers
//   and cost boxes, and reports that say "Optimum Çözüm Bulunamadı.";
// - a shared stock limit typed into the grid: closing the set asks first, and No keeps it open;
// - a run without an optimum after a plan: no figure of it in any window of a formula, and the set report
//   prints none, nor a price the plan before paid.
#include <gtest/gtest.h>

#include <glpk.h>

#include <QBrush>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>

#include "controls/icon_push_button.h"
#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "core/set/formula_object.h"
#include "core/set/mb_optimizer.h"
#include "core/text/number_text.h"
#include "core/text/report_layout.h"
#include "editing/choice_dialogs.h"
#include "editing/feedstuff_grid.h"
#include "frame/report_parameters_dialog.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/feedstuff_window.h"
#include "multimix/grid_footer.h"
#include "multimix/main_menu.h"
#include "multimix/nutrient_window.h"
#include "multimix/split_window.h"
#include "multimix/report_data_dialog.h"
#include "multimix/set_life_cycle.h"
#include "platform/locale_text.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/fixtures/lp/feed_lp.h"
#include "tests/fixtures/lp/model_glpk.h"

#include "program_run.h"

namespace {
namespace set_plan_program_test {

namespace {

using namespace multimix;

OALL_ING_WIN* allFormulasWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}

multimix::MM_BYM_GIR_WIN* feedstuffWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<multimix::MM_BYM_GIR_WIN*>(shell->GETDWINDOW(QStringLiteral("BYM_GIR_WIN")));
}

void clickToolbarButton(MENU* menu, int id) {
    ASSERT_NE(menu, nullptr);
    TOOLBAR* toolbar = menu->toolbar();
    ASSERT_NE(toolbar, nullptr);
    QWidget* button = toolbar->widgetForAction(toolbar->buttonAction(id));
    ASSERT_TRUE(button && button->isVisible()) << "the toolbar shows the button " << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The grid record of a raw material (or feedstuff) by its name; 0 when there is none.
int recordNamed(platform::DataGrid* grid, const QString& name) {
    const platform::ArrayServer* server = grid->server();
    for (int rec = 1; server && rec <= server->lastRec(); ++rec)
        if (server->value(rec, QStringLiteral("YMNAME")).toString().trimmed() == name) return rec;
    return 0;
}

QString cell(OALL_ING_WIN* w, int rec, const char* field) {
    return w->BROWSER()->server()->value(rec, QString::fromLatin1(field)).toString();
}

// A number typed into a grid cell (scrolled into view): the first key opens the cell's editor, Return
// stores it.
void typeIntoCell(platform::DataGrid* grid, int column, int rec, const QString& text) {
    ASSERT_TRUE(testsupport::typeIntoGridCell(grid, column, rec, text)) << "typing opened the cell's editor";
    ASSERT_EQ(grid->currentColumnNo(), column);
}

// The optimum of the set's program as it stands, by GLPK, in the unit the program shows costs in.
double glpkOptimum(const MultiMixState& set) {
    const SetProgram p = MB_ROPTIMIZER::MODEL(set);
    glp_prob* g = modelglpk::toGlpk(p.lp);
    const feedlp::GlpkResult r = feedlp::solveWithGlpk(g, p.lp.NYMCOLS, true);
    glp_delete_prob(g);
    EXPECT_EQ(r.status, GLP_OPT);
    return r.objective * set.NPRICEFACTOR;
}

// A click on the row of "Rapor Seçimi" that shows the item, then "Tamam".
void chooseReport(BCHOICE* dialog, const QString& item) {
    platform::DataGrid* grid = dialog->BROWSER();
    platform::ArrayServer* server = grid->server();
    for (int r = 1; server && r <= server->visibleCount(); ++r)
        if (server->value(server->recNoAt(r), server->fieldCount()).toString().trimmed() == item) {
            testsupport::clickGridCell(grid, 3, r);
            break;
        }
    QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
}

// "Rapor" > "Çözüm Raporu Al" for `item` as a text report, into `text`; the report editor left again.
void currentReport(multimixtest::ProgramRun& run, const QString& item, QString& text) {
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Rapor")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Çözüm Raporu Al")); });
    run.thenInModal<BCHOICE>([item](BCHOICE* d) { chooseReport(d, item); });
    if (item == QStringLiteral("Tüm Formüller"))
        run.thenInModal<MB_RAPVERI_DLG>([](MB_RAPVERI_DLG* d) { QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton); });
    else
        run.thenInModal<KYPARMGIR_WIN>([](KYPARMGIR_WIN* d) { QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton); });
    run.thenInShell([&text](MM_SSHELLWINDOW* shell) {
        text = lastReport().CLASTREPORTTEXT;
        multimixtest::clickMenuBar(shell, QStringLiteral("Dosya"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Çıkış...")); });
}

// "name:field" of every cell of the fields that holds a text.
QStringList filledCells(const platform::DataGrid* grid, const QString& nameField, const QStringList& fields) {
    QStringList filled;
    const platform::ArrayServer* server = grid->server();
    for (int rec = 1; server && rec <= server->lastRec(); ++rec)
        for (const QString& field : fields)
            if (!server->value(rec, field).toString().trimmed().isEmpty())
                filled << server->value(rec, nameField).toString().trimmed() + ":" + field;
    return filled;
}

// What a formula window shows of a solve: its result cells, cost boxes and state.
struct FormulaWindowSeen {
    QString window;
    QStringList cells;  // result cells that hold a text
    QStringList costs;  // cost boxes of the solution and of the differences that hold a text
    QString state;
};

const QStringList kFeedstuffResults = {"YMACOZUM", "YMAZFIAT", "YMCFARKI", "YMKCFARKI"};
const QStringList kNutrientResults = {"BMACOZUM", "BMSPRICE", "BMKMYYUZ", "BMCFARKI", "BMKCFARKI"};

FormulaWindowSeen seenIn(const QString& window, EditingFrame* frame, QStringList cells) {
    FormulaWindowSeen seen{window, std::move(cells), {}, frame->PBDURUM()->toolTip()};
    for (const QLineEdit* box : {frame->SLE_COZUM_MAL(), frame->SLE_COZUM_FARKI(), frame->SLE_KCOZUM_FARKI()})
        if (!box->text().trimmed().isEmpty()) seen.costs << box->objectName() + ":" + box->text().trimmed();
    return seen;
}

using multimixtest::closeShown;

// "Tüm Formüller" > "Tek Formül Verileri" > `item` from the shell's own menu.
void openFromShellMenu(multimixtest::ProgramRun& run, const QString& item) {
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Tüm Formüller")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Tek Formül Verileri")); });
    run.then([item] { return multimixtest::clickPopupItem(item); });
}

// What the formula files of a set hold as saved, per raw material: tons over the formulas (their saved
// percent of each formula's amount, read from the files) and cost at each formula's price in the set (a
// read with the reference matrix as the data source takes its prices, not the file's).
struct SavedInFiles {
    QHash<int, double> tons, cost;
    double allCost = 0.0;
    QHash<QString, QString> ornek3Shares;  // ORNEK3's saved percent by feedstuff
    double ornek3Cost = 0.0;               // ORNEK3's saved cost
};

SavedInFiles savedInFiles(const MultiMixState& set) {
    SavedInFiles saved;
    ProblemModel scratch;
    for (const SETROW& row : set.AFORMULSET) {
        const SFORMULAREAD file(scratch, nullptr, row.DFPAN, row.KNAME);
        EXPECT_EQ(file.RESULT, 1) << row.DFPAN.toStdString();
        for (const YMGIRROW& feed : file.ACFYMGIR) {
            const double tons = MROUND(numberTextValue(feed.YMKCOZUM) / 100.0 * numberTextValue(row.PAMOUNT), 6);
            const qsizetype at = set.AMBYMNAMES.indexOf(row.KNAME + QStringLiteral("_") + feed.YMNAME.trimmed());
            EXPECT_GE(at, 0) << feed.YMNAME.toStdString();
            const double price = at >= 0 ? numberTextValue(set.AMBYMGIR[at].YMPRICE) : 0.0;
            const double cost = MROUND(tons * price * set.NPRICEFACTOR, 5);
            saved.tons[feed.YMKOD] += tons;
            saved.cost[feed.YMKOD] += cost;
            saved.allCost += cost;
            if (row.KNAME == QStringLiteral("ORNEK3")) saved.ornek3Shares.insert(feed.YMNAME.trimmed(), feed.YMKCOZUM.trimmed());
        }
        if (row.KNAME == QStringLiteral("ORNEK3")) saved.ornek3Cost = file.NFKCMALIYETI;
    }
    return saved;
}

// The saved columns of the all-formulas window against the files: "K. Çözüm" and "K.Maliyet" per raw
// material, their footers and the saved-cost box; the differences to the saved solution against the
// current solution of the row and the cost box.
QStringList savedColumnsAgainstFiles(OALL_ING_WIN* all, const SavedInFiles& files, const MultiMixState& set) {
    QStringList wrong;
    const auto check = [&wrong](const QString& what, const QString& shown, const QString& expected) {
        if (shown.trimmed() != expected.trimmed()) wrong << what + ": " + shown.trimmed() + " != " + expected.trimmed();
    };
    const platform::ArrayServer* server = all->BROWSER()->server();
    double tons = 0.0;
    for (int rec = 1; rec <= server->lastRec(); ++rec) {
        const int code = server->value(rec, QStringLiteral("YMKOD")).toInt();
        const QString name = cell(all, rec, "YMNAME").trimmed();
        const double t = files.tons.value(code);
        tons += t;
        check(name + " K. Çözüm", cell(all, rec, "YMKCOZUM"), t != 0.0 ? numberField(MROUND(t, 3), 11, 3) : QString());
        check(name + " K.Maliyet", cell(all, rec, "YMKTONMAL"),
              files.cost.value(code) != 0.0 ? numberField(MROUND(files.cost.value(code), 2), 11, 2) : QString());
        if (cell(all, rec, "YMTONMAL").trimmed().isEmpty()) continue;
        const double current = numberTextValue(cell(all, rec, "YMACOZUM"));
        const double saved = numberTextValue(cell(all, rec, "YMKCOZUM"));
        check(name + " Fark-II", cell(all, rec, "YMKCFARKI"),
              current == 0.0 && saved == 0.0 ? QString() : numberField(MROUND(current, 3) - MROUND(saved, 3), 11, 3));
        check(name + " Fark III", cell(all, rec, "YMCKCMFARKI"),
              numberField(numberTextValue(cell(all, rec, "YMTONMAL")) - numberTextValue(cell(all, rec, "YMKTONMAL")), 11, 2));
    }
    check("K. Çözüm footer", all->footer()->text(QStringLiteral("YMKCOZUM")), tumym::footerNumber(MROUND(tons, 3), 3));
    check("K.Maliyet footer", all->footer()->text(QStringLiteral("YMKTONMAL")), tumym::footerNumber(MROUND(files.allCost, 2), 2));
    check("saved-cost box", all->SLE_KCOZUM_MAL()->text(), numberField(MROUND(files.allCost, 2), 11, 2));
    check("saved-cost difference box", all->SLE_KCOZUM_FARKI()->text(),
          numberField(set.NMBCOST - MROUND(files.allCost, 2), 11, 2));
    return wrong;
}

QString exampleSet(const multimixtest::ProgramRun& run) { return run.env.userRoot() + QStringLiteral("/Data/ORNEK.PCK"); }

QString lineWith(const QString& text, const QString& marker) {
    for (const QString& l : text.split(QStringLiteral("\r\n")))
        if (l.contains(marker)) return l;
    return {};
}

}  // namespace

TEST(MultiMixProgramPlan, APriceCutInOneFormulaLowersTheSetCostToTheOptimum) {
    multimixtest::ProgramRun run;
    double costBefore = 0.0, optimum = 0.0, shownCost = 0.0;
    QString footer, costBox, arpaPrice, arpaStatus, setReportText, unitCostBox;
    QColor arpaColour;
    double unitCost = 0.0, arpaTons = 0.0, arpaCost = 0.0;
    // The set at the example's prices.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr) << "the set opened no window";
        clickToolbarButton(all->menu(), allformulasmenu::kSolve);
        costBefore = shell->openSet().NMBCOST;
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 3);
    });
    // Arpa at 7 in ORNEK3 (8.6 elsewhere), back to "Tüm Formüller", solved again.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr) << "no feedstuff window for ORNEK3";
        const int arpa = recordNamed(w->BROWSER(), QStringLiteral("Arpa"));
        ASSERT_GT(arpa, 0);
        typeIntoCell(w->BROWSER(), FeedstuffGrid::ColPrice, arpa, QStringLiteral("7"));
        testsupport::pickByClick(w->CB_FORMUL_LIST(), 0);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr);
        optimum = glpkOptimum(shell->openSet());
        clickToolbarButton(all->menu(), allformulasmenu::kSolve);
        shownCost = shell->openSet().NMBCOST;
        footer = all->footer()->text(QStringLiteral("YMTONMAL"));
        costBox = all->SLE_COZUM_MAL()->text();
        const int arpa = recordNamed(all->BROWSER(), QStringLiteral("Arpa"));
        ASSERT_GT(arpa, 0);
        arpaPrice = cell(all, arpa, "YMPRICE");
        arpaTons = numberTextValue(cell(all, arpa, "YMACOZUM"));
        arpaCost = numberTextValue(cell(all, arpa, "YMTONMAL"));
        arpaColour = all->BROWSER()->gridModel()->data(all->BROWSER()->gridModel()->index(arpa - 1, 2), Qt::ForegroundRole)
                         .value<QBrush>()
                         .color();
        testsupport::clickGridCell(all->BROWSER(), 2, arpa);
        arpaStatus = shell->statusBar()->currentMessage();
        // ORNEK3's own window after the set solve.
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 3);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr);
        unitCostBox = w->SLE_COZUM_MAL()->text();
        const platform::ArrayServer* server = w->BROWSER()->server();
        for (int rec = 1; rec <= server->lastRec(); ++rec)
            unitCost += numberTextValue(server->value(rec, QStringLiteral("YMACOZUM")).toString()) / 100.0 *
                        numberTextValue(server->value(rec, QStringLiteral("YMPRICE")).toString());
        testsupport::pickByClick(w->CB_FORMUL_LIST(), 0);
    });
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr);
        clickToolbarButton(all->menu(), allformulasmenu::kClose);
    });
    currentReport(run, QStringLiteral("Tüm Formüller"), setReportText);
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends
        run.messages.answer(platform::mb::IdNo);   // the changed formulas are not saved
        shell->close();
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), exampleSet(run)}), 0);

    ASSERT_GT(optimum, 0.0);
    EXPECT_NEAR(shownCost, optimum, 1e-6 * optimum) << "the total is the program's optimum";
    EXPECT_LT(shownCost, costBefore) << "a price cut lowers the cost";
    EXPECT_EQ(footer, tumym::footerNumber(optimum, 2));
    EXPECT_EQ(costBox, numberField(optimum, 11, 2));
    // Arpa costs 8.6 in ORNEK2 and 7 in ORNEK3: its cell shows the price per ton it was bought at (tons x
    // it x 10 is its cost), in its own colour.
    const double weighted = numberTextValue(arpaPrice);
    EXPECT_GE(weighted, 7.0) << arpaPrice.toStdString();
    EXPECT_LT(weighted, 8.6) << arpaPrice.toStdString();
    ASSERT_GT(arpaTons, 0.0);
    EXPECT_NEAR(arpaTons * weighted * 10.0, arpaCost, 0.01 + 0.0005 * 10.0 * (arpaTons + weighted));
    EXPECT_EQ(arpaColour, OALL_ING_WIN::differentPricesColor());
    EXPECT_TRUE(arpaStatus.startsWith(QStringLiteral("Fiyatı formüllere göre farklı: "))) << arpaStatus.toStdString();
    EXPECT_TRUE(arpaStatus.contains(QStringLiteral("ORNEK3: 7.000"))) << arpaStatus.toStdString();
    EXPECT_TRUE(arpaStatus.contains(QStringLiteral("ORNEK2: 8.600"))) << arpaStatus.toStdString();
    // The set report: Arpa's line and the total at the same figures.
    const QString total = lineWith(setReportText, QStringLiteral("TOPLAM:"));
    EXPECT_EQ(total.mid(85, 11), numberField(optimum, 11, 2)) << total.toStdString();
    EXPECT_EQ(lineWith(setReportText, QStringLiteral(" Arpa ")).mid(37, 11), arpaPrice);
    // ORNEK3's unit cost in its window: the price of its share of the set solve.
    EXPECT_GT(unitCost, 0.0);
    EXPECT_EQ(unitCostBox, platform::formatFixed(MROUND(unitCost, 3), 11, 3));
}

TEST(MultiMixProgramPlan, AStockTheSetCannotTakeShowsNoPlan) {
    multimixtest::ProgramRun run;
    QString status, amountFooter, costFooter, costBox, setReportText, formulaReportText;
    QStringList shownCells;
    bool distribution = true;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr) << "the set opened no window";
        // A plan first, so that the grid has figures to lose.
        clickToolbarButton(all->menu(), allformulasmenu::kSolve);
        ASSERT_EQ(shell->openSet().CMBOPTIMUM, QStringLiteral("E"));
        // 30 t of Mısır for a set of 23 t.
        const int misir = recordNamed(all->BROWSER(), QStringLiteral("Mısır"));
        ASSERT_GT(misir, 0);
        typeIntoCell(all->BROWSER(), 4, misir, QStringLiteral("30"));
        clickToolbarButton(all->menu(), allformulasmenu::kSolve);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr);
        status = all->PBDURUM()->toolTip();
        amountFooter = all->footer()->text(QStringLiteral("YMACOZUM"));
        costFooter = all->footer()->text(QStringLiteral("YMTONMAL"));
        costBox = all->SLE_COZUM_MAL()->text();
        distribution = all->menu()->isItemEnabled(allformulasmenu::kDistribution);
        for (int rec = 1; rec <= all->BROWSER()->server()->lastRec(); ++rec)
            for (const char* field : {"YMACOZUM", "YMAZFIAT", "YMCFARKI", "YMTONMAL", "YMCKCMFARKI"})
                if (!cell(all, rec, field).trimmed().isEmpty()) shownCells << cell(all, rec, "YMNAME").trimmed() + ":" + field;
        clickToolbarButton(all->menu(), allformulasmenu::kClose);
    });
    currentReport(run, QStringLiteral("Tüm Formüller"), setReportText);
    currentReport(run, QStringLiteral("ORNEK3"), formulaReportText);
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends
        run.messages.answer(platform::mb::IdYes);  // the typed stock goes
        run.messages.answer(platform::mb::IdNo);   // the changed formulas are not saved
        shell->close();
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), exampleSet(run)}), 0);

    ASSERT_FALSE(run.messages.shown.isEmpty());
    EXPECT_EQ(run.messages.shown[0].caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(run.messages.shown[0].text, noOptimumText()) << "the solve ends with the box";
    EXPECT_EQ(status, QStringLiteral("Çözüm Yok"));
    EXPECT_TRUE(shownCells.isEmpty()) << shownCells.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(amountFooter, QStringLiteral("#").rightJustified(11));
    EXPECT_EQ(costFooter, QStringLiteral("#").rightJustified(11));
    EXPECT_TRUE(costBox.trimmed().isEmpty()) << costBox.toStdString();
    EXPECT_FALSE(distribution) << "no amounts to distribute";
    EXPECT_EQ(lineWith(setReportText, QStringLiteral("Bulunamadı")), reporttext::L(QStringLiteral("       Optimum Çözüm Bulunamadı."), 100))
        << setReportText.toStdString();
    EXPECT_EQ(lineWith(setReportText, QStringLiteral("TOPLAM:")).mid(85).trimmed(), QString()) << "no cost of the run";
    EXPECT_TRUE(formulaReportText.contains(QStringLiteral("§ ÇÖZÜM DURUMU: Optimum Çözüm Bulunamadı.")));
}

TEST(MultiMixProgramPlan, ClosingASetWithTypedSharedLimitsAsksFirst) {
    multimixtest::ProgramRun run;
    bool openAfterNo = false, windowAfterNo = false, emptyWhenClosed = false;
    QString limitAfterNo;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr) << "the set opened no window";
        const int misir = recordNamed(all->BROWSER(), QStringLiteral("Mısır"));
        ASSERT_GT(misir, 0);
        typeIntoCell(all->BROWSER(), 6, misir, QStringLiteral("9"));
        clickToolbarButton(all->menu(), allformulasmenu::kClose);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdNo);  // the limits are kept
        multimixtest::clickMenuBar(shell, QStringLiteral("Dosya"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat")); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        const MultiMixState& s = shell->openSet();
        openAfterNo = s.OSETFILE != nullptr && shell->shellMenu()->isItemEnabled(mainmenu::kClose);
        OALL_ING_WIN* all = allFormulasWindow(shell);
        windowAfterNo = all && all->isVisible();
        for (const TUMYMROW& row : s.ATUMYM)
            if (row.YMNAME.trimmed() == QStringLiteral("Mısır")) limitAfterNo = row.YMULIMIT.trimmed();
        run.messages.answer(platform::mb::IdYes);  // the program ends
        run.messages.answer(platform::mb::IdYes);  // the limits go
        QObject::connect(shell, &MM_SSHELLWINDOW::closed, shell,
                         [&emptyWhenClosed, shell] { emptyWhenClosed = shell->openSet().AFORMULSET.isEmpty(); });
        shell->close();
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), exampleSet(run)}), 0);

    EXPECT_TRUE(openAfterNo) << "No keeps the set open";
    EXPECT_TRUE(windowAfterNo);
    EXPECT_DOUBLE_EQ(numberTextValue(limitAfterNo), 9.0) << "with its limit";
    QStringList asked;
    for (const platform::MessageBoxRequest& box : run.messages.shown) asked << box.caption + "|" + box.text;
    const QString limits = QStringLiteral("Uyarı...|") + sharedLimitsLostQuestion();
    EXPECT_EQ(asked, (QStringList{limits, QStringLiteral("Çıkış...|") + exitQuestion(), limits}));
    EXPECT_TRUE(emptyWhenClosed) << "the set closed with the program";
}

// After a set solve without an optimum no window of a formula shows a figure of that run: ORNEK3's
// feedstuff window, nutrient window and split window (both panes), their cost boxes and states, each
// opened the way a user opens it; and the set report prints neither that run's figures nor the price
// the plan before paid for Arpa, whose formulas price it differently.
TEST(MultiMixProgramPlan, NoFormulaWindowNorTheSetReportShowsARunWithoutAnOptimum) {
    multimixtest::ProgramRun run;
    QString arpaTablePrice, arpaPlanPrice, setReportText;
    QList<FormulaWindowSeen> seen;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr) << "the set opened no window";
        arpaTablePrice = cell(all, recordNamed(all->BROWSER(), QStringLiteral("Arpa")), "YMPRICE");
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 3);
    });
    // Arpa at 7 in ORNEK3, a plan of the set, then 100 t of Mısır for a set of 23 t.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr) << "no feedstuff window for ORNEK3";
        typeIntoCell(w->BROWSER(), FeedstuffGrid::ColPrice, recordNamed(w->BROWSER(), QStringLiteral("Arpa")),
                     QStringLiteral("7"));
        testsupport::pickByClick(w->CB_FORMUL_LIST(), 0);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr);
        clickToolbarButton(all->menu(), allformulasmenu::kSolve);
        ASSERT_EQ(shell->openSet().CMBOPTIMUM, QStringLiteral("E"));
        arpaPlanPrice = cell(all, recordNamed(all->BROWSER(), QStringLiteral("Arpa")), "YMPRICE");
        typeIntoCell(all->BROWSER(), 4, recordNamed(all->BROWSER(), QStringLiteral("Mısır")), QStringLiteral("100"));
        clickToolbarButton(all->menu(), allformulasmenu::kSolve);
        ASSERT_EQ(shell->openSet().CMBOPTIMUM, QStringLiteral("H"));
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 3);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr);
        seen << seenIn(QStringLiteral("Yem Maddesi Verileri"), w, filledCells(w->BROWSER(), "YMNAME", kFeedstuffResults));
    });
    // The all-formulas window too is put away, so that the shell's menu shows.
    closeShown(run, QStringLiteral("BYM_GIR_WIN"));
    closeShown(run, QStringLiteral("OALL_ING_WIN"));
    openFromShellMenu(run, QStringLiteral("Besin Maddesi Verileri"));
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        auto* w = qobject_cast<MM_BBM_GIR_WIN*>(shell->GETDWINDOW(QStringLiteral("BBM_GIR_WIN")));
        ASSERT_NE(w, nullptr) << "the menu item opened no nutrient window";
        seen << seenIn(QStringLiteral("Besin Maddesi Verileri"), w, filledCells(w->BROWSER(), "BMNAME", kNutrientResults));
    });
    closeShown(run, QStringLiteral("BBM_GIR_WIN"));
    openFromShellMenu(run, QStringLiteral("Yem Maddesi + Besin Maddesi"));
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        auto* w = qobject_cast<MM_SPLIT_SCREEN_WIND*>(shell->GETDWINDOW(splitWindowClass()));
        ASSERT_NE(w, nullptr) << "the menu item opened no split window";
        seen << seenIn(QStringLiteral("Yem Maddesi & Besin Maddesi"), w,
                       filledCells(w->feedstuffPane()->BROWSER1(), "YMNAME", kFeedstuffResults) +
                           filledCells(w->nutrientPane()->BROWSER2(), "BMNAME", kNutrientResults));
    });
    closeShown(run, splitWindowClass());
    currentReport(run, QStringLiteral("Tüm Formüller"), setReportText);
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends
        run.messages.answer(platform::mb::IdYes);  // the typed stock goes
        run.messages.answer(platform::mb::IdNo);   // the changed formulas are not saved
        shell->close();
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), exampleSet(run)}), 0);

    ASSERT_FALSE(run.messages.shown.isEmpty());
    EXPECT_EQ(run.messages.shown[0].text, noOptimumText());
    ASSERT_EQ(seen.size(), 3) << "every window was read";
    for (const FormulaWindowSeen& w : seen) {
        SCOPED_TRACE(w.window.toStdString());
        EXPECT_TRUE(w.cells.isEmpty()) << w.cells.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(w.costs.isEmpty()) << w.costs.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(w.state, QStringLiteral("Çözüm Yok"));
    }
    // The set report: Arpa at the table's price, not at the one the plan before paid; no current figure.
    ASSERT_NE(arpaPlanPrice.trimmed(), arpaTablePrice.trimmed()) << "the plan paid another price for Arpa";
    const QString arpa = lineWith(setReportText, QStringLiteral(" Arpa "));
    ASSERT_FALSE(arpa.isEmpty()) << setReportText.toStdString();
    EXPECT_EQ(arpa.mid(37, 11).trimmed().toStdString(), arpaTablePrice.trimmed().toStdString()) << arpa.toStdString();
    QStringList printed;
    for (const QString& l : setReportText.split(QStringLiteral("\r\n"))) {
        if (l.size() < 96 || !l.at(9).isDigit()) continue;
        for (const int at : {49, 73, 85})
            if (!l.mid(at, 11).trimmed().isEmpty()) printed << l.mid(11, 25).trimmed() + ":" + l.mid(at, 11).trimmed();
    }
    EXPECT_TRUE(printed.isEmpty()) << printed.join(QStringLiteral(", ")).toStdString();
}

// "Kaydet" after a set solve with Arpa at a new price in ORNEK3: the formulas are written with their shares
// as their saved solutions, and every saved column shows them at once. ORNEK3 is the active formula (its
// windows put away), so the save brings the all-formulas window back first: its "K. Çözüm", "K.Maliyet",
// footers, saved-cost box and differences are those of the files as written, and so they are after the
// window was closed and opened again; ORNEK3's own window shows its saved shares and saved cost as
// written, and the differences to them.
TEST(MultiMixProgramPlan, KaydetShowsWhatItSavedInEverySavedColumn) {
    multimixtest::ProgramRun run;
    SavedInFiles files;
    QStringList wrongAfterSave, wrongAfterReopen, wrongInFormula;
    double savedCostBefore = 0.0;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr) << "the set opened no window";
        savedCostBefore = shell->openSet().NMBSAVEDCOST;
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 3);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr) << "no feedstuff window for ORNEK3";
        typeIntoCell(w->BROWSER(), FeedstuffGrid::ColPrice, recordNamed(w->BROWSER(), QStringLiteral("Arpa")),
                     QStringLiteral("7"));
        testsupport::pickByClick(w->CB_FORMUL_LIST(), 0);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr);
        clickToolbarButton(all->menu(), allformulasmenu::kSolve);
        ASSERT_EQ(shell->openSet().CMBOPTIMUM, QStringLiteral("E"));
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 3);
    });
    closeShown(run, QStringLiteral("BYM_GIR_WIN"));
    closeShown(run, QStringLiteral("OALL_ING_WIN"));
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        ASSERT_EQ(shell->openSet().NAKTFORMUL, 3) << "ORNEK3 stays the active formula";
        multimixtest::clickMenuBar(shell, QStringLiteral("Dosya"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kaydet")); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        files = savedInFiles(shell->openSet());
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr) << "the save brought the all-formulas window back";
        wrongAfterSave = savedColumnsAgainstFiles(all, files, shell->openSet());
        clickToolbarButton(all->menu(), allformulasmenu::kClose);
        multimixtest::clickMenuBar(shell, QStringLiteral("Tüm Formüller"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Yem Maddeleri")); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr);
        wrongAfterReopen = savedColumnsAgainstFiles(all, files, shell->openSet());
        // ORNEK3 again, the formula last taken before the window was made anew.
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 3);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr) << "no feedstuff window for ORNEK3, chosen in an all-formulas window made anew";
        ASSERT_EQ(shell->openSet().CAKTFORMUL, QStringLiteral("ORNEK3"));
        const platform::ArrayServer* server = w->BROWSER()->server();
        for (int rec = 1; rec <= server->lastRec(); ++rec) {
            const QString name = server->value(rec, QStringLiteral("YMNAME")).toString().trimmed();
            const QString saved = server->value(rec, QStringLiteral("YMKCOZUM")).toString().trimmed();
            const QString current = server->value(rec, QStringLiteral("YMACOZUM")).toString();
            if (saved != files.ornek3Shares.value(name)) wrongInFormula << name + " K. Çözüm: " + saved;
            const QString difference = server->value(rec, QStringLiteral("YMKCFARKI")).toString().trimmed();
            if (!current.trimmed().isEmpty() &&
                difference != numberField(MROUND(numberTextValue(current) - numberTextValue(saved), 3), 11, 3).trimmed())
                wrongInFormula << name + " Fark: " + difference;
        }
        if (w->SLE_KCOZUM_MAL()->text() != platform::formatFixed(files.ornek3Cost, 11, 3))
            wrongInFormula << "saved-cost box " + w->SLE_KCOZUM_MAL()->text();
        if (w->SLE_KCOZUM_MAL()->text() != w->SLE_COZUM_MAL()->text())
            wrongInFormula << "saved cost " + w->SLE_KCOZUM_MAL()->text() + " is not the cost saved " + w->SLE_COZUM_MAL()->text();
        testsupport::pickByClick(w->CB_FORMUL_LIST(), 0);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends
        shell->close();
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), exampleSet(run)}), 0);

    ASSERT_FALSE(files.tons.isEmpty());
    EXPECT_GT(std::abs(files.allCost - savedCostBefore), 0.01) << "the save changed the saved solution";
    EXPECT_TRUE(wrongAfterSave.isEmpty()) << wrongAfterSave.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(wrongAfterReopen.isEmpty()) << wrongAfterReopen.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(wrongInFormula.isEmpty()) << wrongInFormula.join(QStringLiteral("\n")).toStdString();
    QStringList boxes;
    for (const platform::MessageBoxRequest& box : run.messages.shown) boxes << box.text;
    EXPECT_EQ(boxes, QStringList{exitQuestion()}) << "nothing is left to save";
}

}  // namespace set_plan_program_test
}  // namespace
