// The working problem holds the active formula and nothing else, over every road that changes the active
// formula or works with another one, through the real windows of the example set: ORNEK1 chosen in the
// all-formulas window's combo, then a road (a report of another formula or of all formulas, of the saved
// or the current solution; a switch to ORNEK2 in the all-formulas combo or in a formula window's combo
// with the window open; "YM Geçerli/Geçersiz Say" with no formula window open), then a window of the
// active formula from the shell's menu, an edit typed into it and "Kaydet". The window's combo names the
// formula it shows; that formula's file holds its data with the edit, every other file keeps its bytes,
// and the set solved afterwards is GLPK's optimum of the saved files.
// And the window order: a formula window that reloads to show what a command of the all-formulas window
// did stays behind it, and the all-formulas window keeps the front and the focus.
// A set solve without an optimum keeps the active formula, and the all-formulas window the front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>

#include "core/program_state.h"
#include "core/set/active_formula.h"
#include "core/set/multimix_state.h"
#include "core/text/file_functions.h"
#include "core/text/number_text.h"
#include "editing/cell_clipboard.h"
#include "editing/choice_dialogs.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_grid.h"
#include "editing/nutrient_rows.h"
#include "frame/report_parameters_dialog.h"
#include "multimix/all_formulas_window.h"
#include "multimix/formula_binding.h"
#include "multimix/main_menu.h"
#include "multimix/matrix_window.h"
#include "multimix/nutrient_window.h"
#include "multimix/report_data_dialog.h"
#include "multimix/split_window.h"
#include "tests/editing/modal_script.h"
#include "tests/multimix/formula_window_fixture.h"
#include "tests/multimix/set_oracle.h"

namespace {
namespace working_formula_roads_test {

namespace {

using namespace multimix;

QString dataFile(const QString& name) { return programState().CDATADIR + QLatin1Char('/') + name; }

QByteArray md5Of(const QString& path) {
    return QCryptographicHash::hash(testsupport::readBytes(path), QCryptographicHash::Md5);
}

// The windows of the active formula, with their menu item and class name.
enum class Window { Feedstuffs, Nutrients, Matrix, Split };

int menuItemOf(Window w) {
    switch (w) {
    case Window::Feedstuffs: return mainmenu::kFeedstuffs;
    case Window::Nutrients: return mainmenu::kNutrients;
    case Window::Matrix: return mainmenu::kMatrix;
    case Window::Split: return mainmenu::kWorking;
    }
    return 0;
}

QString classOf(Window w) {
    switch (w) {
    case Window::Feedstuffs: return QStringLiteral("BYM_GIR_WIN");
    case Window::Nutrients: return QStringLiteral("BBM_GIR_WIN");
    case Window::Matrix: return QStringLiteral("BAMAT_GIR_WIN");
    case Window::Split: return splitWindowClass();
    }
    return {};
}

const char* nameOf(Window w) {
    switch (w) {
    case Window::Feedstuffs: return "Feedstuffs";
    case Window::Nutrients: return "Nutrients";
    case Window::Matrix: return "Matrix";
    case Window::Split: return "Split";
    }
    return "";
}

int recordOf(platform::DataGrid* grid, int column, const QString& name) {
    const platform::ArrayServer* server = grid->server();
    for (int rec = 1; server && rec <= server->lastRec(); ++rec)
        if (server->value(rec, column).toString().section(QLatin1Char(','), 0, 0).trimmed() == name) return rec;
    return 0;
}

// The example set open in the shell, with the steps a user takes in its windows.
class ExampleSetWindows : public multimixtest::FormulaWindowTest {
public:
    using FormulaWindowTest::choose;
    using FormulaWindowTest::feedstuffWindow;
    using FormulaWindowTest::settle;
    using FormulaWindowTest::typeInto;
    MM_SSHELLWINDOW& shell() { return *shell_; }
    QMdiSubWindow* frameOf(QWidget* w) const { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }
    OALL_ING_WIN* allFormulas() const {
        return qobject_cast<OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
    }
    EditingWindow* window(Window w) const { return qobject_cast<EditingWindow*>(shell_->GETDWINDOW(classOf(w))); }
    QComboBox* comboOf(Window w) const {
        QWidget* found = shell_->GETDWINDOW(classOf(w));
        return found ? found->findChild<QComboBox*>(QStringLiteral("CB_FORMUL_LIST")) : nullptr;
    }
    // ORNEK1 chosen in the all-formulas window's combo: its feedstuff window opens in front.
    void chooseTheFirstFormula() {
        ASSERT_NE(allFormulas(), nullptr);
        choose(allFormulas()->CB_FORMUL_LIST(), 2);
        ASSERT_NE(feedstuffWindow(), nullptr) << "ORNEK1's feedstuff window";
    }
    void fromTheMenu(Window w) {
        ASSERT_NE(shell_->shellMenu(), nullptr) << "the shell's own menu stands";
        ASSERT_TRUE(shell_->shellMenu()->chooseCommand(menuItemOf(w))) << nameOf(w) << ": the menu item is enabled";
        settle();
        ASSERT_NE(window(w), nullptr) << nameOf(w);
    }
    // A report chosen from the shell's menu: `item` in "Rapor Seçimi", its data dialog confirmed (a text
    // report into the report editor), the editor closed again.
    void report(int menuItem, const QString& item) {
        editingtests::chooseInChoiceDialogs({item});
        if (item == allFormulasItem())
            editingtests::whenModal<MB_RAPVERI_DLG>([](MB_RAPVERI_DLG* d) { QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton); });
        else
            editingtests::whenModal<KYPARMGIR_WIN>([](KYPARMGIR_WIN* d) { QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton); });
        lastReport() = {};
        ASSERT_TRUE(shell_->shellMenu()->chooseCommand(menuItem));
        settle();
        const QString written = item == allFormulasItem() ? QStringLiteral("ORNEK.TXT") : item + QStringLiteral(".TXT");
        EXPECT_EQ(lastReport().CLASTREPORT, dataFile(written)) << "the report was made";
        shell_->CLOSINGCHILD();
        settle();
    }
    void solveTheSet() {
        ASSERT_NE(allFormulas(), nullptr);
        allFormulas()->PBCOZUM_MB();
        settle();
        ASSERT_EQ(shell_->openSet().CMBOPTIMUM, QStringLiteral("E"));
    }
    // A raw material of ORNEK1 made invalid and valid again in the all-formulas window.
    void validFlagTwice() {
        OALL_ING_WIN* all = allFormulas();
        ASSERT_NE(all, nullptr);
        const QString name = shell_->openSet().AFORMULOBJ[0]->ACFYMNAME.value(1);
        platform::ArrayServer* server = all->BROWSER()->server();
        for (int toggle = 0; toggle < 2; ++toggle) {
            const int rec = recordOf(all->BROWSER(), 2, name);
            ASSERT_GT(rec, 0) << name.toStdString();
            server->goTo(rec);
            all->YMSTOKKONT();
        }
        settle();
    }

    // The edit typed into window `w`; answers what it is to do to the formula as its file held it.
    std::function<void(SFORMULAREAD&)> typeAnEdit(Window w) {
        const ProblemModel& m = problemModel();
        switch (w) {
        case Window::Feedstuffs:
        case Window::Split: {
            // The first feedstuff's price, 1.25 dearer.
            platform::DataGrid* grid = w == Window::Feedstuffs
                                           ? static_cast<platform::DataGrid*>(qobject_cast<MM_BYM_GIR_WIN*>(window(w))->BROWSER())
                                           : qobject_cast<MM_SPLIT_SCREEN_WIND*>(window(w))->feedstuffPane()->BROWSER1();
            const QString name = m.AYMNAMES.value(0);
            const QString price = numberField(numberTextValue(m.AYMGIR.value(0).YMPRICE) + 1.25, 11, 3);
            EXPECT_TRUE(typeInto(grid, FeedstuffGrid::ColPrice, recordOf(grid, 2, name), price.trimmed()));
            return [name, price](SFORMULAREAD& f) { f.ACFYMGIR[f.ACFYMNAME.indexOf(name)].YMPRICE = price; };
        }
        case Window::Nutrients: {
            // The first lower limit above 0, a little lower.
            int r = 0;
            while (r < m.ABMGIR.size() && !(numberTextValue(m.ABMGIR[r].BMLLIMIT) > 0)) ++r;
            EXPECT_LT(r, m.ABMGIR.size()) << "a row with a lower limit";
            const QString name = m.ABMNAMES.value(r);
            const QString limit = numberField(numberTextValue(m.ABMGIR.value(r).BMLLIMIT) * 0.98, 11, 4);
            platform::DataGrid* grid = qobject_cast<MM_BBM_GIR_WIN*>(window(w))->BROWSER();
            EXPECT_TRUE(typeInto(grid, NutrientRows::ColLower, recordOf(grid, 2, name), limit.trimmed()));
            return [name, limit](SFORMULAREAD& f) { f.ACFBMGIR[f.ACFBMNAME.indexOf(name)].BMLLIMIT = limit; };
        }
        case Window::Matrix: {
            // The first feedstuff's HP, half a point more.
            const QString nutrient = QStringLiteral("HP");
            const QString feedstuff = m.AYMNAMES.value(0);
            const QString cell =
                numberField(numberTextValue(m.AMATRIS.value(int(m.ABMNAMES.indexOf(nutrient))).value(0)) + 0.5, 11, 4);
            platform::DataGrid* grid = qobject_cast<MM_BAMAT_GIR_WIN*>(window(w))->BROWSER();
            EXPECT_TRUE(typeInto(grid, 3, recordOf(grid, 2, nutrient), cell.trimmed()));
            return [nutrient, feedstuff, cell](SFORMULAREAD& f) {
                f.ACFMATRIX[f.ACFBMNAME.indexOf(nutrient)][f.ACFYMNAME.indexOf(feedstuff)] = cell;
            };
        }
        }
        return {};
    }
};

// A road from ORNEK1 chosen in the all-formulas window (its feedstuff window open) to the moment the
// window is taken from the menu, and the formula the window must show then.
struct Road {
    const char* name;
    std::function<void(ExampleSetWindows&, Window)> run;
    int formula;
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

class WorkingFormulaRoads : public ExampleSetWindows, public ::testing::WithParamInterface<std::tuple<Road, Window>> {};

const Road kRoads[] = {
    {"SavedReportOfAnotherFormula",
     [](ExampleSetWindows& t, Window) { t.report(mainmenu::kSavedReport, QStringLiteral("ORNEK2")); }, 1},
    {"SavedReportOfAllFormulas",
     [](ExampleSetWindows& t, Window) { t.report(mainmenu::kSavedReport, allFormulasItem()); }, 1},
    {"CurrentReportOfAnotherFormula",
     [](ExampleSetWindows& t, Window) {
         t.solveTheSet();
         t.report(mainmenu::kSolutionReport, QStringLiteral("ORNEK2"));
     },
     1},
    {"CurrentReportOfAllFormulas",
     [](ExampleSetWindows& t, Window) {
         t.solveTheSet();
         t.report(mainmenu::kSolutionReport, allFormulasItem());
     },
     1},
    // The window open over ORNEK1, the all-formulas window brought forward, ORNEK2 chosen in its combo.
    {"AllFormulasComboWithTheWindowOpen",
     [](ExampleSetWindows& t, Window w) {
         t.fromTheMenu(w);
         OALL_ING_WIN* all = t.allFormulas();
         ASSERT_NE(all, nullptr);
         t.shell().mdiArea()->setActiveSubWindow(t.frameOf(all));
         t.choose(all->CB_FORMUL_LIST(), 3);
     },
     2},
    // ORNEK2 chosen in the combo of the window open over ORNEK1.
    {"FormulaWindowCombo",
     [](ExampleSetWindows& t, Window w) {
         t.fromTheMenu(w);
         ASSERT_NE(t.comboOf(w), nullptr);
         t.choose(t.comboOf(w), 3);
     },
     2},
    // ORNEK1's window closed with its "Kapat", then a command that changes every formula.
    {"ValidFlagWithNoWindowOpen",
     [](ExampleSetWindows& t, Window) {
         ASSERT_TRUE(t.feedstuffWindow()->menu()->chooseCommand(editingmenu::kYmClose));
         t.settle();
         ASSERT_FALSE(FormulaBinding::anyOpen());
         t.validFlagTwice();
     },
     1},
};

TEST_P(WorkingFormulaRoads, TheWindowShowsAndSavesTheFormulaItsCaptionNames) {
    const auto& [road, w] = GetParam();
    const QList<SETROW> rows = shell_->openSet().AFORMULSET;
    QMap<QString, QByteArray> before;
    for (const QString& name : {QStringLiteral("ORNEK.PCK"), QStringLiteral("ORNEK1.PKD"), QStringLiteral("ORNEK2.PKD"),
                                QStringLiteral("ORNEK3.PKD")})
        before.insert(name, md5Of(dataFile(name)));
    const SETROW shown = rows[road.formula - 1];
    const std::shared_ptr<SFORMULAREAD> asRead = multimixtest::readFormula(shown.DFPAN, shown.KNAME);

    chooseTheFirstFormula();
    if (HasFatalFailure()) return;
    road.run(*this, w);
    if (HasFatalFailure()) return;
    fromTheMenu(w);
    if (HasFatalFailure()) return;

    // The caption names the formula, and the window shows it.
    ASSERT_NE(comboOf(w), nullptr);
    EXPECT_EQ(formulaOfItem(comboOf(w)->currentText(), comboOf(w)->currentIndex() + 1).position, road.formula)
        << comboOf(w)->currentText().toStdString();
    EXPECT_EQ(problemModel().AYMNAMES, asRead->ACFYMNAME);
    EXPECT_EQ(problemModel().ABMNAMES, asRead->ACFBMNAME);
    const std::function<void(SFORMULAREAD&)> edit = typeAnEdit(w);
    if (HasFailure()) return;
    ASSERT_TRUE(shell_->shellMenu()->chooseCommand(mainmenu::kSave));
    settle();
    for (const platform::MessageBoxRequest& box : messages_.shown)
        EXPECT_NE(box.caption, QStringLiteral("Hata...")) << box.text.toStdString();

    // That formula's file holds its data with the edit; every other file keeps its bytes.
    SFORMULAREAD expected = *asRead;
    edit(expected);
    multimixtest::expectSameFormula(*multimixtest::readFormula(shown.DFPAN, shown.KNAME), expected, shown.DFPAN.toStdString());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(md5Of(dataFile(it.key())) == it.value(), it.key() != shown.DFPAN.trimmed()) << it.key().toStdString();

    // The set solved now is GLPK's optimum of the saved files.
    solveTheSet();
    multimixtest::expectTheOracle(shell_->openSet(), multimixtest::oracleOfFiles(rows));
}

std::string rowName(const ::testing::TestParamInfo<std::tuple<Road, Window>>& info) {
    const auto& [road, w] = info.param;
    return std::string(road.name) + "_" + nameOf(w);
}

INSTANTIATE_TEST_SUITE_P(EveryRoadAndWindow, WorkingFormulaRoads,
                         ::testing::Combine(::testing::ValuesIn(kRoads),
                                            ::testing::Values(Window::Feedstuffs, Window::Nutrients, Window::Matrix,
                                                              Window::Split)),
                         rowName);

// ---- the window order ----------------------------------------------------------------------------

// A command of the all-formulas window that reloads the open window of the active formula, and what the
// reloaded feedstuff window must show afterwards.
struct AllFormulasCommand {
    const char* name;
    std::function<void(ExampleSetWindows&, OALL_ING_WIN*)> run;
    std::function<void(ExampleSetWindows&, MM_BYM_GIR_WIN*)> shown;
};

void PrintTo(const AllFormulasCommand& c, std::ostream* os) { *os << c.name; }

class WindowOrderOfAReload : public ExampleSetWindows, public ::testing::WithParamInterface<AllFormulasCommand> {};

// The price cell of raw material `name` in the all-formulas grid, typed.
void typePrice(ExampleSetWindows& t, OALL_ING_WIN* all, const QString& name, const QString& price) {
    const int rec = recordOf(all->BROWSER(), 2, name);
    ASSERT_GT(rec, 0) << name.toStdString();
    ASSERT_TRUE(t.typeInto(all->BROWSER(), 3, rec, price));
}

// The feedstuff window's cell of feedstuff `name`.
QString cellOf(MM_BYM_GIR_WIN* window, const QString& name, const char* field) {
    const int rec = recordOf(window->BROWSER(), 2, name);
    return rec > 0 ? window->BROWSER()->server()->value(rec, QLatin1String(field)).toString() : QString();
}

// A raw material of the set that ORNEK1 does not hold.
QString notInTheFirstFormula(const MultiMixState& s) {
    for (const TUMYMROW& row : s.ATUMYM)
        if (!s.AFORMULOBJ[0]->ACFYMNAME.contains(row.YMNAME.trimmed())) return row.YMNAME.trimmed();
    return {};
}

const AllFormulasCommand kCommands[] = {
    {"PriceOfAFeedstuffTheFormulaHolds",
     [](ExampleSetWindows& t, OALL_ING_WIN* all) {
         typePrice(t, all, t.shell().openSet().AFORMULOBJ[0]->ACFYMNAME.value(0), QStringLiteral("31.5"));
     },
     [](ExampleSetWindows& t, MM_BYM_GIR_WIN* window) {
         EXPECT_TRUE(sameCellEntry(cellOf(window, t.shell().openSet().AFORMULOBJ[0]->ACFYMNAME.value(0), "YMPRICE"),
                                   QStringLiteral("31.5")));
     }},
    {"PriceOfAFeedstuffTheFormulaDoesNotHold",
     [](ExampleSetWindows& t, OALL_ING_WIN* all) {
         const QString name = notInTheFirstFormula(t.shell().openSet());
         ASSERT_FALSE(name.isEmpty());
         typePrice(t, all, name, QStringLiteral("31.5"));
     },
     {}},
    {"SetSolve", [](ExampleSetWindows& t, OALL_ING_WIN*) { t.solveTheSet(); },
     [](ExampleSetWindows& t, MM_BYM_GIR_WIN* window) {
         // The window shows the formula's share of the solve.
         EXPECT_FALSE(cellOf(window, t.shell().openSet().AFORMULOBJ[0]->ACFYMNAME.value(0), "YMACOZUM").trimmed().isEmpty());
     }},
    {"ValidFlag", [](ExampleSetWindows& t, OALL_ING_WIN*) { t.validFlagTwice(); }, {}},
    // A change first (a price typed in the set grid), then the set solve.
    {"PriceThenSetSolve",
     [](ExampleSetWindows& t, OALL_ING_WIN* all) {
         typePrice(t, all, t.shell().openSet().AFORMULOBJ[0]->ACFYMNAME.value(0), QStringLiteral("31.5"));
         t.solveTheSet();
     },
     [](ExampleSetWindows& t, MM_BYM_GIR_WIN* window) {
         EXPECT_TRUE(sameCellEntry(cellOf(window, t.shell().openSet().AFORMULOBJ[0]->ACFYMNAME.value(0), "YMPRICE"),
                                   QStringLiteral("31.5")));
     }},
};

// ORNEK1's feedstuff window open behind the all-formulas window, in which the user works: a command
// there reloads the feedstuff window, which stays where it was; the all-formulas window keeps the front
// and the focus.
TEST_P(WindowOrderOfAReload, TheWindowTheUserWorksInKeepsTheFrontAndTheFocus) {
    const AllFormulasCommand& command = GetParam();
    shell_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell_.get()));
    chooseTheFirstFormula();
    if (HasFatalFailure()) return;
    OALL_ING_WIN* all = allFormulas();
    shell_->mdiArea()->setActiveSubWindow(frameOf(all));
    all->BROWSER()->setFocus();
    settle();
    const QList<QMdiSubWindow*> order = shell_->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(order.last(), frameOf(all));

    command.run(*this, all);
    if (HasFatalFailure()) return;
    settle();
    EXPECT_EQ(shell_->mdiArea()->activeSubWindow(), frameOf(all));
    EXPECT_EQ(shell_->mdiArea()->subWindowList(QMdiArea::StackingOrder), order);
    EXPECT_TRUE(all->isAncestorOf(QApplication::focusWidget()));
    ASSERT_NE(feedstuffWindow(), nullptr);
    if (command.shown) command.shown(*this, feedstuffWindow());
}

INSTANTIATE_TEST_SUITE_P(EveryReloadingCommand, WindowOrderOfAReload, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<AllFormulasCommand>& info) { return std::string(info.param.name); });

// A set solve without an optimum after an edit in a window of the active formula (ORNEK1's lower limit of
// HP raised beyond what its feedstuffs give), run from the all-formulas window the user works in: the box
// says why there is no plan, ORNEK1 stays the active formula in the working problem with its edit and its
// menu items, and the all-formulas window keeps the front and the focus.
class ASetSolveWithoutAnOptimum : public ExampleSetWindows {};

TEST_F(ASetSolveWithoutAnOptimum, KeepsTheActiveFormulaAndTheWindowOrder) {
    shell_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell_.get()));
    chooseTheFirstFormula();
    if (HasFatalFailure()) return;
    fromTheMenu(Window::Nutrients);
    if (HasFatalFailure()) return;
    platform::DataGrid* grid = qobject_cast<MM_BBM_GIR_WIN*>(window(Window::Nutrients))->BROWSER();
    const int hp = recordOf(grid, 2, QStringLiteral("HP"));
    ASSERT_GT(hp, 0);
    ASSERT_TRUE(typeInto(grid, NutrientRows::ColLower, hp, QStringLiteral("99")));
    OALL_ING_WIN* all = allFormulas();
    shell_->mdiArea()->setActiveSubWindow(frameOf(all));
    all->BROWSER()->setFocus();
    settle();
    ASSERT_EQ(shell_->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), frameOf(all));

    messages_.clear();
    all->PBCOZUM_MB();
    settle();
    const MultiMixState& s = shell_->openSet();
    EXPECT_EQ(s.CMBOPTIMUM, QStringLiteral("H"));
    QStringList shown;
    for (const platform::MessageBoxRequest& box : messages_.shown) shown.append(box.text);
    EXPECT_EQ(shown, QStringList{noOptimumText()});
    // ORNEK1 stays active and loaded, with the edit.
    EXPECT_EQ(s.NAKTFORMUL, 1);
    EXPECT_EQ(problemModel().heldFormula.position, 1);
    EXPECT_EQ(problemModel().heldFormula.code, QStringLiteral("ORNEK1"));
    const qsizetype row = problemModel().ABMNAMES.indexOf(QStringLiteral("HP"));
    ASSERT_GE(row, 0);
    EXPECT_DOUBLE_EQ(numberTextValue(problemModel().ABMGIR[row].BMLLIMIT), 99.0);
    // The all-formulas window is still the one in front, with the focus.
    EXPECT_EQ(shell_->mdiArea()->activeSubWindow(), frameOf(all));
    EXPECT_EQ(shell_->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), frameOf(all));
    EXPECT_TRUE(all->isAncestorOf(QApplication::focusWidget()));
    // Its menu stays usable: the feedstuff window of ORNEK1 comes from the shell's menu.
    EXPECT_TRUE(shell_->LSFMENUS());
    fromTheMenu(Window::Feedstuffs);
    if (HasFatalFailure()) return;
    QComboBox* combo = comboOf(Window::Feedstuffs);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(formulaOfItem(combo->currentText(), combo->currentIndex() + 1).position, 1) << combo->currentText().toStdString();
}

}  // namespace

}  // namespace working_formula_roads_test
}  // namespace
