// What a user reads in the running program's windows, worked by clicks and keys on the example set: the
// nutrient grids of the nutrient window and of the split window open scrolled fully left; a formula
// whose window was closed from its menu opens again from the all-formulas combo that still shows it; the
// distribution dialog shows its columns, its caption and the raw material whole; the similar-raw-
// material dialog shows its labels whole; the dialogs of the shell, of the all-formulas window and of
// the formula windows show every text whole at their opening size (tests/common/whole_texts.h), Qt's
// open and save-as dialogs with their columns whole and in view once the folder is read.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "editing/choice_dialogs.h"
#include "editing/nutrient_rows.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/amounts_dialog.h"
#include "multimix/feedstuff_window.h"
#include "multimix/nutrient_window.h"
#include "multimix/price_dialogs.h"
#include "multimix/split_window.h"
#include "platform/grid/array_server.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/number_columns.h"
#include "tests/common/whole_texts.h"

#include "program_run.h"

namespace {
namespace readable_windows_run_test {

namespace {

using namespace multimix;

// Finds an open window by its class name and hands it back as W. qobject_cast gives null both when
// the lookup finds nothing and when the window found is of another type, so a wrong className and
// W pair looks just like a window that is not open.
template <class W>
W* window(MM_SSHELLWINDOW* shell, const char* className) {
    return qobject_cast<W*>(shell->GETDWINDOW(QString::fromLatin1(className)));
}

// Where a nutrient grid stands when it has just opened.
struct Opening {
    // Starts at a value that the check for 0 refuses, so a grid that was never measured fails
    // instead of passing.
    int offset = -1;      // horizontal scroll position, pixels
    int column = 0;       // current column
    bool nameShown = false;  // the name column lies in the visible part
};

// The column numbers of the grid count from 1 and those of the view from 0, hence ColName - 1. The
// name column counts as shown only when both its edges lie in the viewport: at x = 40 with width
// 200 it ends at 240 and fits a viewport of 300, while at x = -5 it fails although nearly all of
// it is seen.
Opening openingOf(platform::DataGrid* grid) {
    Opening o;
    o.offset = grid->horizontalScrollBar()->value();
    o.column = grid->currentColumnNo();
    const int x = grid->columnViewportPosition(NutrientRows::ColName - 1);
    o.nameShown = x >= 0 && x + grid->columnWidth(NutrientRows::ColName - 1) <= grid->viewport()->width();
    return o;
}

// Opens the example set with Ctrl+O.
void openExampleSet(multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
    // The calls on run only line up steps, which are carried out within run.start(). What a step
    // captures by reference has to live until then, as files does in the test body.
    run.thenInShell([&files](MM_SSHELLWINDOW* shell) {
        // The answer is laid ready before the key is pressed, since the key brings up the file
        // dialog that takes it. CDATADIR is read when the step runs, not when it is lined up.
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
}

// "Pencere", "Kapat..." of the active window's menu.
void closeFromMenu(multimixtest::ProgramRun& run) {
    // The title and the popup item are two steps, because the popup is there to be clicked only
    // after the click on the title has opened it.
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Pencere")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat...")); });
}

// A window of the active formula from the shell's "Tüm Formüller", "Tek Formül Verileri".
void openFormulaWindow(multimixtest::ProgramRun& run, const QString& item) {
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Tüm Formüller")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Tek Formül Verileri")); });
    // The item is captured by value: the parameter may refer to a temporary that is gone when the
    // step runs.
    run.then([item] { return multimixtest::clickPopupItem(item); });
}

// Has to be the last thing lined up before run.start(), as it closes the shell and so ends the
// program that the other steps work on. Both answers are given before close(), in the order in
// which the questions come.
void leave(multimixtest::ProgramRun& run) {
    run.thenInShell([&run](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends
        run.messages.answer(platform::mb::IdNo);   // changed formulas are not written
        shell->close();
    });
}

}  // namespace

// Both grids are measured while the program runs and judged after it has ended, so one run serves
// the two windows and a fault in one does not hide the other.
TEST(MultiMixProgramReadableWindows, NutrientGridsOpenScrolledFullyLeft) {
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    Opening inWindow, inPane;
    openExampleSet(run, files);
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = window<OALL_ING_WIN>(shell, "OALL_ING_WIN");
        // A failed ASSERT returns from this step only, not from the test body. The checks after
        // run.start() are still made, on values that the steps left at their defaults.
        ASSERT_NE(all, nullptr) << "the set opened no window";
        // Makes formula 1 the active one. The nutrient and split windows opened further down are
        // windows of the active formula.
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 1);
    });
    // The feedstuff window and the all-formulas window put away, so that the shell's menu shows.
    closeFromMenu(run);
    closeFromMenu(run);
    openFormulaWindow(run, QStringLiteral("Besin Maddesi Verileri"));
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        auto* nutrients = window<multimix::MM_BBM_GIR_WIN>(shell, "BBM_GIR_WIN");
        ASSERT_NE(nutrients, nullptr) << "the menu opened no nutrient window";
        // Measured before anything is clicked in the grid, because a click could move the current
        // column or scroll the grid.
        inWindow = openingOf(nutrients->BROWSER());
        testsupport::saveScreenshot(shell, QStringLiteral("multimix-nutrients-opened"));
    });
    // The nutrient window goes away first, so that the shell's own menu, which the next call
    // clicks, shows again.
    closeFromMenu(run);
    openFormulaWindow(run, QStringLiteral("Yem Maddesi + Besin Maddesi"));
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        auto* split = window<multimix::MM_SPLIT_SCREEN_WIND>(shell, "SPLIT_SCREEN_WIND");
        ASSERT_NE(split, nullptr) << "the menu opened no split window";
        inPane = openingOf(split->nutrientPane()->BROWSER2());
    });
    leave(run);
    EXPECT_EQ(run.start(), 0);

    // Offset 0 alone would not show that the names can be read, as a column could still be too
    // wide for the viewport, so nameShown is checked as well.
    for (const Opening& o : {inWindow, inPane}) {
        EXPECT_EQ(o.offset, 0) << "scrolled fully left";
        EXPECT_EQ(o.column, NutrientRows::ColUnit) << "the unit is the current column";
        EXPECT_TRUE(o.nameShown) << "the nutrient names are in view";
    }
}

// Formula 1 is picked, its window closed, and the same entry picked once more. The second pick is
// the delicate one: the combo already shows that entry, so its current index does not change, and
// a QComboBox reports such a choice by activated but not by currentIndexChanged.
TEST(MultiMixProgramReadableWindows, AClosedFormulaOpensAgainFromTheAllFormulasCombo) {
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    QString shownAfterClose, comboOfReopened;
    bool reopened = false;
    openExampleSet(run, files);
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        testsupport::pickByClick(window<OALL_ING_WIN>(shell, "OALL_ING_WIN")->CB_FORMUL_LIST(), 1);
    });
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        ASSERT_NE((window<multimix::MM_BYM_GIR_WIN>(shell, "BYM_GIR_WIN")), nullptr) << "formula 1 opened no window";
    });
    closeFromMenu(run);
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        // Proves that the close took effect. Without it the window found in the next step could be
        // the first one, never closed, and the case would pass without any reopening.
        ASSERT_EQ((window<multimix::MM_BYM_GIR_WIN>(shell, "BYM_GIR_WIN")), nullptr);
        OALL_ING_WIN* all = window<OALL_ING_WIN>(shell, "OALL_ING_WIN");
        // Read before the pick, so that it tells what the close left in the combo and not what the
        // new choice put there.
        shownAfterClose = all->CB_FORMUL_LIST()->currentText();
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 1);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        auto* feedstuffs = window<multimix::MM_BYM_GIR_WIN>(shell, "BYM_GIR_WIN");
        // With no window, reopened stays false and the combo text stays empty, so the failure
        // shows in the expectations below instead of a crash on a null pointer.
        reopened = feedstuffs && feedstuffs->isVisible();
        if (feedstuffs) comboOfReopened = feedstuffs->CB_FORMUL_LIST()->currentText();
    });
    leave(run);
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(shownAfterClose, QStringLiteral(" 1.- ORNEK1")) << "formula 1 stays the active one";
    EXPECT_TRUE(reopened) << "choosing the shown formula opens its window again";
    EXPECT_EQ(comboOfReopened, QStringLiteral(" 1.- ORNEK1"));
}

TEST(MultiMixProgramReadableWindows, DistributionAndSimilarRawMaterialDialogsShowTheirTextsWhole) {
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    // Holds copies of what the steps read, since the dialogs are closed by the time the
    // expectations are checked. The lists collect only what does not fit, so an empty list means
    // that all texts measured for it fit.
    struct Seen {
        QStringList cut;
        QStringList headers;      // "caption: needed/width" of headers that do not fit
        int width = 0, captionNeeds = 0;
        QString code, name, rawMaterial;
        int lines = 0;
        QStringList labels;       // "label: needed/width" of labels that do not fit
        bool editsRightOfLabels = false;
    } seen;
    openExampleSet(run, files);
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = window<OALL_ING_WIN>(shell, "OALL_ING_WIN");
        ASSERT_NE(all, nullptr);
        multimixtest::clickMenuBar(shell, QStringLiteral("Araçlar"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Çözüm")); });
    // The first raw material with an amount in the solution.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = window<OALL_ING_WIN>(shell, "OALL_ING_WIN");
        const platform::ArrayServer* server = all->BROWSER()->server();
        int row = 0;
        // Stops at the first record whose amount is above zero; row stays 0 when there is none,
        // which the ASSERT below reports. The record number found here is also used as the grid
        // row to click, so the two have to agree in this grid.
        for (int rec = 1; rec <= server->recCount() && row == 0; ++rec)
            if (server->value(rec, QStringLiteral("YMACOZUM")).toDouble() > 0.0) row = rec;
        ASSERT_GT(row, 0) << "the set solve gave no amounts";
        // Trimmed, because the dialog's name label is compared below with this text as a whole.
        seen.rawMaterial = server->value(row, QStringLiteral("YMNAME")).toString().trimmed();
        testsupport::clickGridCell(all->BROWSER(), 2, row);
        multimixtest::clickMenuBar(shell, QStringLiteral("Araçlar"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Çözüm Mikt. Formüllere Dağılımı")); });
    run.thenInModal<MB_SYM_FMIKT_DLG>([&](MB_SYM_FMIKT_DLG* d) {
        platform::DataGrid* grid = d->BROWSER();
        // Kept to show that the grid has lines at all: an empty grid has no numbers to cut and
        // would pass the check for cut texts.
        seen.lines = grid->server()->recCount();
        seen.cut = testsupport::cutNumberTexts(*grid);
        const QFontMetrics captions(grid->horizontalHeader()->font());
        int columns = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
            const int needs = captions.horizontalAdvance(caption);
            // The text width in the header's font is set against the column width: a caption of 84
            // pixels in a column of 80 is noted as 84/80, one of exactly 80 passes.
            if (needs > grid->columnWidth(c)) seen.headers << caption + ": " + QString::number(needs) + "/" + QString::number(grid->columnWidth(c));
            columns += grid->columnWidth(c);
        }
        // Each column may be wide enough for its caption and the last still lie outside the view,
        // so the sum is checked too: columns of 320 pixels in a viewport of 300 are noted, equal
        // widths pass.
        if (grid->viewport()->width() < columns) seen.headers << QStringLiteral("the grid shows %1 of %2 pixels").arg(grid->viewport()->width()).arg(columns);
        seen.width = d->width();
        seen.captionNeeds = d->captionWidth();
        seen.code = d->codeLabel()->text();
        seen.name = d->nameLabel()->text();
        testsupport::saveScreenshot(d, QStringLiteral("distribution-dialog"));
        // Comes last in the step, since it ends the dialog from which all the values above are
        // read.
        QTest::mouseClick(d->PBTAMAMBUTTON(), Qt::LeftButton);
    });
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Araçlar")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Benzer Hammadde Oluştur")); });
    run.thenInModal<BEN_HM_DLG>([&](BEN_HM_DLG* d) {
        bool right = true;
        for (const char* name : {"FT_YMKOD", "FT_YM_ADI", "FT_BYM_ADI", "FT_FIYATI"}) {
            const QLabel* label = d->findChild<QLabel*>(QString::fromLatin1(name));
            // The labels are found by object name, so renaming one in the dialog fails here with
            // the name that was looked for.
            ASSERT_NE(label, nullptr) << name;
            const int needs = label->fontMetrics().horizontalAdvance(label->text());
            if (needs > label->width()) seen.labels << QStringLiteral("%1: %2/%3").arg(label->text()).arg(needs).arg(label->width());
            // x() and geometry() are positions within the parent, so the label and its edit must
            // share one. QRect::right() is the last pixel column inside the label: at x = 10 and
            // width 100 it is 109, and an edit that starts at 109 or beyond passes.
            if (QString::fromLatin1(name) == "FT_BYM_ADI") right = right && d->SLE_BYM_ADI()->x() >= label->geometry().right();
            if (QString::fromLatin1(name) == "FT_FIYATI") right = right && d->SLE_BYMFIATI()->x() >= label->geometry().right();
        }
        // The edit and the button must lie wholly inside the dialog, which catches controls that
        // were moved right for longer labels and now run over its edge.
        seen.editsRightOfLabels = right && d->rect().contains(d->SLE_BYM_ADI()->geometry()) &&
                                  d->rect().contains(d->PB_IPTALButton()->geometry());
        testsupport::saveScreenshot(d, QStringLiteral("similar-raw-material-dialog"));
        QTest::mouseClick(d->PB_IPTALButton(), Qt::LeftButton);
    });
    leave(run);
    EXPECT_EQ(run.start(), 0);

    EXPECT_GT(seen.lines, 0);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join('\n').toStdString();
    EXPECT_TRUE(seen.headers.isEmpty()) << seen.headers.join('\n').toStdString();
    EXPECT_GE(seen.width, seen.captionNeeds) << "the caption is not elided";
    // Only the start is compared, as the code itself is not noted by the steps; the name below is
    // compared in full, so a shortened name fails.
    EXPECT_TRUE(seen.code.startsWith(QStringLiteral("Yem maddesi kodu: "))) << seen.code.toStdString();
    EXPECT_EQ(seen.name, QStringLiteral("Yem maddesi adı: ") + seen.rawMaterial);
    EXPECT_TRUE(seen.labels.isEmpty()) << seen.labels.join('\n').toStdString();
    EXPECT_TRUE(seen.editsRightOfLabels);
}

namespace {

// The command's popup items, one after the other, from the title of the active window's menu bar.
void menuCommand(multimixtest::ProgramRun& run, const QString& title, const QStringList& items) {
    // The title and the items are captured by value, because the callers pass literals whose
    // temporary QStrings are gone before the steps run. Each item is a step of its own, since the
    // popup holding the next item opens only after the click on the one before.
    run.thenInShell([title](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, title); });
    for (const QString& item : items) run.then([item] { return multimixtest::clickPopupItem(item); });
}

// The example set opened; with `bare`, formula 1 made the active formula from the all-formulas combo,
// then its window and the all-formulas window put away, so that the shell's menu shows.
void openSet(multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files, bool bare) {
    openExampleSet(run, files);
    run.thenInShell([](MM_SSHELLWINDOW* shell) { ASSERT_NE(window<OALL_ING_WIN>(shell, "OALL_ING_WIN"), nullptr); });
    // Without bare the all-formulas window stays active, and the menu commands that follow are
    // clicked in its menu bar.
    if (!bare) return;
    run.thenInShell([](MM_SSHELLWINDOW* shell) { testsupport::pickByClick(window<OALL_ING_WIN>(shell, "OALL_ING_WIN")->CB_FORMUL_LIST(), 1); });
    // The first close takes formula 1's window, which the pick brought to the front, the second
    // the all-formulas window behind it.
    closeFromMenu(run);
    closeFromMenu(run);
}

// In "Rapor Seçimi": a click on the row of the item, then "Tamam".
void chooseReport(multimixtest::ProgramRun& run, const QString& item) {
    // The rows are counted as shown, from 1, and recNoAt turns each into its record; the item is
    // compared with the record's last field. An item in the third row shown gives row = 3, which
    // is also the row to click. If none matches, row stays 0 and the step ends before the dialog
    // is confirmed.
    run.thenInModal<BCHOICE>([item](BCHOICE* d) {
        const platform::ArrayServer* server = d->BROWSER()->server();
        ASSERT_NE(server, nullptr);
        int row = 0;
        for (int r = 1; r <= server->visibleCount() && row == 0; ++r)
            if (server->value(server->recNoAt(r), server->fieldCount()).toString().trimmed() == item) row = r;
        ASSERT_GT(row, 0) << item.toStdString();
        testsupport::clickGridCell(d->BROWSER(), 3, row);
        QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton);
    });
}

// From here on the file dialogs are Qt's own, not the scripted ones (the scripted service of the case
// comes back when the case ends).
void useQtFileDialogs(multimixtest::ProgramRun& run) {
    // Done as a step and not at once, so that a set opened by earlier steps still gets its path
    // from the scripted dialogs.
    run.then([] {
        platform::FileDialogService::install(nullptr);
        return true;
    });
}

// One dialog and the way to it. To cover a further dialog, add an entry to the table below; the
// test body stays as it is.
struct DialogCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores only.
    const char* name;
    // The steps up to the command that shows the dialog.
    std::function<void(multimixtest::ProgramRun&, testsupport::ScriptedFileDialogs&)> reach;
    QString dialog;  // its object name
};
// GoogleTest finds this by argument-dependent lookup and uses it to name each case. Without it the
// struct would be printed as raw bytes, which is no valid test name.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

// In each entry the last step lined up is the one that brings up the dialog, since the test
// measures whatever modal dialog it meets next.
const DialogCase kDialogCases[] = {
    {"NewSet", [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs&) { menuCommand(run, "Dosya", {"Yeni..."}); },
     "KYF_KOD_SECIM"},
    {"About", [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs&) { menuCommand(run, "Yardım", {"Hakkında..."}); },
     "PCKHAKKINDA"},
    {"PickFeedstuffs",
     [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
         openSet(run, files, false);
         menuCommand(run, "Yazım", {"Yem Maddesi Ekle"});
     },
     "YEMMADEKLE_WIN"},
    {"PriceRange",
     [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
         openSet(run, files, false);
         // The set is solved first, so the analysis is asked for on a set that has a solution.
         menuCommand(run, "Araçlar", {"Çözüm"});
         menuCommand(run, "Araçlar", {"Marjinal Ekonomik Analiz"});
     },
     "HMFIYAT_ARALIGI_WIN"},
    {"FormulaAddFeedstuffs",
     [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
         openSet(run, files, false);
         run.thenInShell([](MM_SSHELLWINDOW* shell) { testsupport::pickByClick(window<OALL_ING_WIN>(shell, "OALL_ING_WIN")->CB_FORMUL_LIST(), 1); });
         run.thenInShell([](MM_SSHELLWINDOW* shell) { ASSERT_NE((window<MM_BYM_GIR_WIN>(shell, "BYM_GIR_WIN")), nullptr); });
         // The same title and item as in PickFeedstuffs, but clicked in the menu of formula 1's
         // window, which is now in front, and so another dialog is expected.
         menuCommand(run, "Yazım", {"Yem Maddesi Ekle"});
     },
     "_DTWSENSITIVESEARCH"},
    {"FormulaAddNutrients",
     [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
         openSet(run, files, true);
         openFormulaWindow(run, QStringLiteral("Besin Maddesi Verileri"));
         menuCommand(run, "Yazım", {"Besin Maddesi Ekle"});
     },
     "BBESMADEKLE_DLG"},
    {"AddRemoveFormulas",
     [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
         openSet(run, files, true);
         menuCommand(run, "Araçlar", {"Formül Ekle-Çıkar"});
     },
     "FEKLE_CIKAR_DWIN"},
    {"ProductionAmounts",
     [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
         openSet(run, files, true);
         menuCommand(run, "Araçlar", {"Üretim Miktarını Değiştir"});
     },
     "FPROD_IMP_WIND"},
    {"ReportChoice",
     [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
         openSet(run, files, true);
         menuCommand(run, "Rapor", {"Kayıtlı Çözüm Raporu Al"});
     },
     "BCHOICE"},
    {"ReportData",
     [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
         openSet(run, files, true);
         menuCommand(run, "Rapor", {"Kayıtlı Çözüm Raporu Al"});
         chooseReport(run, QStringLiteral("Tüm Formüller"));
     },
     "MB_RAPVERI_DLG"},
    {"ReportParameters",
     [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
         openSet(run, files, true);
         menuCommand(run, "Rapor", {"Kayıtlı Çözüm Raporu Al"});
         // A single formula is chosen here, where ReportData takes the entry for all formulas; the
         // two choices lead to different dialogs.
         chooseReport(run, QStringLiteral("ORNEK2"));
     },
     "KYPARMGIR_WIN"},
    {"OpenSetFile",
     [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs&) {
         useQtFileDialogs(run);
         menuCommand(run, "Dosya", {"Aç..."});
     },
     "QFileDialog"},
    {"SaveSetAs",
     [](multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
         openSet(run, files, true);
         // Has to stand after openSet, whose Ctrl+O needs the scripted answer, and before the
         // command that shows the save dialog.
         useQtFileDialogs(run);
         menuCommand(run, "Dosya", {"Farklı Kaydet"});
     },
     "QFileDialog"},
};

class MultiMixReadableDialogs : public ::testing::TestWithParam<DialogCase> {};

}  // namespace

TEST_P(MultiMixReadableDialogs, EveryTextStandsWholeAtTheOpeningSize) {
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    QString met;
    QStringList cut;
    // Lines up the steps of the case; the step added next then finds the dialog open.
    GetParam().reach(run, files);
    run.then([&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // False says that the dialog is not there yet, so nothing is measured or closed before it
        // is visible.
        if (!dialog || !dialog->isVisible()) return false;
        // Lets pending layout and resize events take effect, so that the sizes measured are those
        // the user sees.
        QApplication::processEvents();
        met = dialog->objectName();
        auto* files = qobject_cast<QFileDialog*>(dialog);
        cut = files ? testsupport::cutFileDialogTexts(files) : testsupport::cutTexts(dialog);
        testsupport::saveScreenshot(dialog, QStringLiteral("multimix-dialog-") + met);
        // Ends the dialog without accepting it, after the last use of its widgets. Until it is
        // closed, a modal dialog keeps input from the shell, which the next step has to close.
        dialog->reject();
        return true;
    });
    leave(run);
    EXPECT_EQ(run.start(), 0);

    // Stays empty when no dialog was met, so this also fails for a command that showed nothing,
    // where the list of cut texts would be empty as well.
    EXPECT_EQ(met, GetParam().dialog);
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

// The prefix is left empty, so the test names begin with the suite's name and end with the case's,
// such as NewSet.
INSTANTIATE_TEST_SUITE_P(, MultiMixReadableDialogs, ::testing::ValuesIn(kDialogCases), ::testing::PrintToStringParamName());

}  // namespace readable_windows_run_test
}  // namespace
