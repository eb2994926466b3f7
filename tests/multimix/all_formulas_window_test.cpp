// The all-formulas window over a set held in memory: its table of raw materials with captions, colours,
// footers and cost boxes, the formula combo, the out-of-stock note, the clipboard keys of its two menus
// and closing; driven by keys and clicks in a shell window that holds it.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QBrush>

#include <QApplication>
#include <QDir>
#include <cmath>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/gui/menu_windows.h"
#include "core/gui/toolbar_base.h"
#include "editing/cell_clipboard.h"
#include "core/set/multimix_state.h"
#include "core/text/number_text.h"
#include "editing/editing_host.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/grid_footer.h"
#include "tests/common/grid_clicks.h"
#include "tests/multimix/shell_host_fake.h"

namespace {
namespace all_formulas_window_test {

namespace {

using namespace multimix;

using multimixtest::ShellHost;

// Builds feed rows by hand, opens the real window on them and checks what it shows and what it
// writes back. The set belongs to the fake host, and the window works on it by reference, so a
// test fills the set first, then calls open(), and afterwards reads results from the grid, from
// the set or from the host's lists of calls. Number texts are right-justified to 11 characters
// because cells are compared as padded text, and an empty saved amount becomes the blank B11().
// Loops that open several windows must delete the old one before the set is replaced.
YMGIRROW feed(const QString& prefixedName, int code, const QString& price, const QString& saved) {
    YMGIRROW row = YMGIRROW::blank(code);
    row.YMNAME = prefixedName;
    row.YMPRICE = price.rightJustified(11);
    row.YMKCOZUM = saved.isEmpty() ? B11() : saved.rightJustified(11);
    return row;
}

// Two formulas: MISIR (7) in both, ARPA (3) only in F1 and not in stock, SOYA (9) only in F2.
void loadSet(MultiMixState& s, const QString& priceUnit = QStringLiteral("Krş"),
             const QString& amountUnit = QStringLiteral("Kg")) {
    // The amounts are the weights of the sums: with 50 t and 100 t, the saved shares give MISIR 30
    // + 70 = 100 t, ARPA 20 t and SOYA 30 t, in total the 150.000 of the footers.
    s.AFORMULSET = {{"F1", "50", "F1.PKD"}, {"F2", "100", "F2.PKD"}};
    s.AMBYMGIR = {feed("F1_MISIR", 7, "10.000", "60.000"), feed("F1_ARPA", 3, "8.000", "40.000"),
                  feed("F2_MISIR", 7, "11.000", "70.000"), feed("F2_SOYA", 9, "30.000", "30.000")};
    // Runs parallel to AMBYMGIR, one flag for each row in the same order; the second, false, is
    // F1_ARPA. A row added above needs its flag here.
    s.AMBYMSTOK = {true, false, true, true};
    // The units are read by position, price at index 2 and amount at index 3, so the two blank
    // entries have to stay in front of them.
    s.AMBPARMS = {QString(20, ' '), QString(20, ' '), priceUnit, amountUnit};
}

class AllFormulasWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cell clipboard outlives a single test, so text cut by an earlier one would otherwise
        // still be there.
        cellClipboard().UCELLCLIP.clear();
    }
    void TearDown() override {
        // The QPointer turns null when the window has already been destroyed, as after CLOSE(),
        // and deleting null does nothing. The window has to go here, while the host and the set it
        // refers to still exist.
        delete window_.data();
    }
    // Puts the window into the shell and runs pending events before returning it, so that tests
    // see it laid out. It overwrites window_ without deleting an earlier window; a caller that
    // opens twice must have got rid of the first.
    OALL_ING_WIN* open() {
        window_ = new OALL_ING_WIN(host_, host_.openSet());
        host_.shell.addChildWindow(window_);
        QApplication::setActiveWindow(&host_.shell);
        QCoreApplication::processEvents();
        return window_;
    }
    // Takes a record number counted from 1 and returns the text with its padding, so callers
    // either trim it or compare all 11 characters.
    QString cell(int recNo, const QString& field) const {
        return window_->BROWSER()->server()->value(recNo, field).toString();
    }

    ShellHost host_;
    QPointer<OALL_ING_WIN> window_;
};

// No solve has been run here, so all figures come from the saved shares and the prices of loadSet.
TEST_F(AllFormulasWindowTest, RowsCaptionsCombosAndCostsOfAnUnsolvedSet) {
    loadSet(host_.openSet());
    host_.openSet().CSETDESC = QStringLiteral("Yaz seti");
    OALL_ING_WIN* w = open();
    const MultiMixState& s = host_.openSet();

    EXPECT_EQ(w->windowTitle(), "Tüm Formül Yem Maddeleri");
    EXPECT_TRUE(w->parentWidget()->isMaximized());
    // 1 Krş/Kg is 1000 Krş, or 10 TL, for a ton; the factor turns tons times price into the TL of
    // the cost column.
    EXPECT_DOUBLE_EQ(s.NPRICEFACTOR, 10) << "Krş per Kg";
    // loadSet leaves ATUMYM empty and four feed rows go in; the two MISIR rows share code 7 and
    // become one, which leaves three. An assertion, as the cells read below need these rows.
    ASSERT_EQ(s.ATUMYM.size(), 3) << "built by the window";
    EXPECT_EQ(w->BROWSER()->server()->recCount(), 3);
    EXPECT_EQ(cell(1, "YMNAME").trimmed(), "MISIR");
    EXPECT_EQ(cell(1, "YMKCOZUM"), "    100.000") << "60 % of 50 t and 70 % of 100 t";
    EXPECT_EQ(cell(1, "YMKTONMAL"), "   10700.00") << "30 x 10 x 10 + 70 x 11 x 10";
    EXPECT_EQ(w->BROWSER()->currentColumnNo(), 3) << "the cursor starts on the price";

    EXPECT_EQ(w->CB_FORMUL_LIST()->count(), 3);
    EXPECT_EQ(w->CB_FORMUL_LIST()->itemText(0), "Tüm Formüller");
    EXPECT_EQ(w->CB_FORMUL_LIST()->itemText(1), " 1.- F1");
    EXPECT_EQ(w->CB_FORMUL_LIST()->itemText(2), " 2.- F2");
    EXPECT_EQ(w->MBS_ACIKLAMA()->text(), "Yaz seti");

    // Saved cost only: the other boxes keep their texts.
    EXPECT_EQ(w->SLE_KCOZUM_MAL()->text(), numberField(s.NMBSAVEDCOST, 11, 2));
    EXPECT_EQ(w->SLE_COZUM_MAL()->text(), "");
    EXPECT_EQ(w->SLE_KCOZUM_FARKI()->text(), "");
    EXPECT_EQ(w->PBDURUM()->toolTip(), "Çözüm yapılmadı");
    // The distribution command needs a solution, so both menus must grey it; they are separate
    // objects with command numbers of their own.
    EXPECT_FALSE(w->menu()->isItemEnabled(allformulasmenu::kDistribution));
    EXPECT_FALSE(w->contextMenu()->isItemEnabled(allformulasmenu::kcDistribution));
}

TEST_F(AllFormulasWindowTest, CaptionsNameThePriceUnitAndTheCurrency) {
    struct Case {
        QString price, amount, priceCaption, costCaption;
    };
    // The currency of the cost follows from the price unit: Krş and TL both give TL, Cent gives $.
    // The last case shows that empty units count as Krş and Kg.
    const QList<Case> cases = {
        {"Krş", "Kg", "Fiyatı,\r\nKrş/Kg", "Maliyet,\r\nTL"},
        {"Cent", "Kg", "Fiyatı,\r\nCent/Kg", "Maliyet,\r\n$"},
        {"TL", "Ton", "Fiyatı,\r\nTL/Ton", "Maliyet,\r\nTL"},
        {"", "", "Fiyatı,\r\nKrş/Kg", "Maliyet,\r\nTL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.price + "/" + c.amount).toStdString());
        // Starts again from an empty set, since the window of the previous case has filled ATUMYM
        // and the price factor for other units.
        host_.openSet() = MultiMixState{};
        loadSet(host_.openSet(), c.price, c.amount);
        OALL_ING_WIN* w = open();
        platform::DataGrid* g = w->BROWSER();
        ASSERT_EQ(g->columnCountGrid(), 15);
        EXPECT_EQ(g->gridColumn(1)->caption, "\r\nKod");
        EXPECT_EQ(g->gridColumn(3)->caption, c.priceCaption);
        EXPECT_EQ(g->gridColumn(13)->caption, c.costCaption);
        // section() with index 1 takes what follows the line break, so "Maliyet,\r\n$" gives "$"
        // and the expected caption is "Fark III\r\n$".
        EXPECT_EQ(g->gridColumn(15)->caption, "Fark III\r\n" + c.costCaption.section("\r\n", 1));
        for (int column = 1; column <= 15; ++column)
            EXPECT_EQ(g->gridColumn(column)->editable, column >= 3 && column <= 6) << column;
        // Deleted before the next case assigns a new set, so that no living window looks at a
        // table replaced beneath it.
        delete window_.data();
    }
}

// The solve results are written straight into the set instead of being computed, which lets each
// case combine a solve count with an outcome. The window only has to turn them into footers,
// tooltip and menu state.
TEST_F(AllFormulasWindowTest, FootersAndStateBeforeAndAfterASetSolve) {
    struct Case {
        int solves;
        QString optimum;
        QHash<QString, QString> footers;  // every other column has none
        QString tip;
        bool distribution;
    };
    const QString mark = QString("#").rightJustified(11);
    // The marks under the columns of the set's data stand whatever was solved, as the window that solved
    // shows them.
    const QHash<QString, QString> marks = {{"YMKOD", mark},    {"YMPRICE", mark},  {"YMFIX", mark},
                                           {"YMLLIMIT", mark}, {"YMULIMIT", mark}, {"YMAZFIAT", mark}};
    // Takes the hash by value and adds the common marks to that copy, so each case lists only the
    // footers that depend on the solve.
    const auto with = [&marks](QHash<QString, QString> footers) {
        footers.insert(marks);
        return footers;
    };
    // 21300.00 is the cost of the saved shares: MISIR 10700, ARPA 20 x 8 x 10 = 1600 and SOYA 30 x
    // 30 x 10 = 9000. These saved figures stay the same in every case, solved or not.
    const QList<Case> cases = {
        {0, "", with({{"YMCKCMFARKI", mark}, {"YMKCOZUM", "  # 150.000"}, {"YMKTONMAL", " # 21300.00"}}),
         "Çözüm yapılmadı", false},
        // The first solve: no previous amounts yet.
        {1, "E",
         with({{"YMKCOZUM", "  # 150.000"}, {"YMKTONMAL", " # 21300.00"}, {"YMCKCMFARKI", "  # -250.50"},
               {"YMACOZUM", "  # 148.500"}, {"YMKCFARKI", "   # -1.500"}, {"YMTONMAL", " # 13299.50"}}),
         "Çözüm optimum", true},
        {2, "E",
         with({{"YMKCOZUM", "  # 150.000"}, {"YMKTONMAL", " # 21300.00"}, {"YMCKCMFARKI", "  # -250.50"},
               {"YMACOZUM", "  # 148.500"}, {"YMOCOZUM", "  # 149.000"}, {"YMCFARKI", "   # -0.500"},
               {"YMKCFARKI", "   # -1.500"}, {"YMTONMAL", " # 13299.50"}}),
         "Çözüm optimum", true},
        // A solve without an optimum: no figures of a solution, only the marks; nothing to distribute.
        {1, "H",
         with({{"YMCKCMFARKI", mark}, {"YMKCOZUM", "  # 150.000"}, {"YMKTONMAL", " # 21300.00"}, {"YMACOZUM", mark},
               {"YMKCFARKI", mark}, {"YMTONMAL", mark}}),
         "Çözüm Yok", false},
        // ... after a plan: the previous amounts are the plan's.
        {3, "H",
         with({{"YMCKCMFARKI", mark}, {"YMKCOZUM", "  # 150.000"}, {"YMKTONMAL", " # 21300.00"}, {"YMACOZUM", mark},
               {"YMOCOZUM", "  # 149.000"}, {"YMCFARKI", mark}, {"YMKCFARKI", mark}, {"YMTONMAL", mark}}),
         "Çözüm Yok", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.solves) + c.optimum.toStdString());
        host_.openSet() = MultiMixState{};
        loadSet(host_.openSet());
        MultiMixState& s = host_.openSet();
        // Set before open(), because the footers and boxes are expected to be right as soon as the
        // window is up. The differences fit the amounts: 148.5 - 149 = -0.5 and 148.5 - 150 =
        // -1.5.
        s.NMBSOLVES = c.solves;
        s.CMBOPTIMUM = c.optimum;
        s.NMBTONS = 148.5;
        s.NMBPREVTONS = 149;
        s.NMBTONSDIFF = -0.5;
        s.NMBSAVEDTONSDIFF = -1.5;
        s.NMBCOST = 13299.5;
        s.NMBPREVCOST = 13300;
        s.NMBCOSTDIFF = -250.5;
        OALL_ING_WIN* w = open();
        // value() gives an empty string for a field the case does not list, so a footer appearing
        // under any other column fails too.
        for (const QString& field : tumym::FIELDS) EXPECT_EQ(w->footer()->text(field), c.footers.value(field)) << field.toStdString();
        EXPECT_EQ(w->PBDURUM()->toolTip(), c.tip);
        EXPECT_EQ(w->menu()->isItemEnabled(allformulasmenu::kDistribution), c.distribution);
        EXPECT_EQ(w->contextMenu()->isItemEnabled(allformulasmenu::kcDistribution), c.distribution);
        // The boxes hold cost differences: 13299.50 - 13300 = -0.50 against the previous solve and
        // 13299.50 - 21300 = -8000.50 against the saved cost.
        if (c.optimum == "E") {
            EXPECT_EQ(w->SLE_COZUM_MAL()->text(), "   13299.50");
            EXPECT_EQ(w->SLE_COZUM_FARKI()->text(), "      -0.50");
            EXPECT_EQ(w->SLE_KCOZUM_FARKI()->text(), "   -8000.50");
        }
        delete window_.data();
    }
}

// Relative luminance and contrast ratio (WCAG).
double luminance(const QColor& c) {
    // Undoes the sRGB curve of one channel, linear near black and a power above. For the grey 128:
    // 128 / 255 = 0.502, which gives about 0.216.
    auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
// The lighter colour goes on top, so the order of the arguments does not matter and the result
// runs from 1 for equal colours to 21 for black on white. The 0.05 also keeps black from dividing
// by zero.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(AllFormulasWindowTest, OddRowsGreyInvalidRowsAndNegativeDifferencesInTheirColours) {
    loadSet(host_.openSet());
    host_.openSet().ATUMYM.clear();
    OALL_ING_WIN* w = open();
    platform::ArrayServer* server = w->BROWSER()->server();
    // The differences are put into the table directly, with no solve: one negative in each of two
    // columns, and a positive one in row 3 to show that the sign decides and not the column.
    server->putValue(1, server->fieldPos("YMCFARKI"), "     -1.000");
    server->putValue(3, server->fieldPos("YMKCFARKI"), "     -2.000");
    server->putValue(3, server->fieldPos("YMCFARKI"), "      2.000");
    platform::GridModel* model = w->BROWSER()->gridModel();
    // Rows and columns are counted from 1 in the tests and from 0 in the model, hence the two
    // subtractions.
    auto colour = [&](int row, int column, int role) {
        return model->data(model->index(row - 1, column - 1), role).value<QColor>();
    };
    const int fark1 = w->BROWSER()->columnNumber("YMCFARKI");
    const int fark2 = w->BROWSER()->columnNumber("YMKCFARKI");
    // Rows: 1 MISIR (valid), 2 ARPA (invalid), 3 SOYA (valid).
    EXPECT_EQ(colour(1, 2, Qt::BackgroundRole), QColor(128, 128, 128));
    EXPECT_NE(colour(2, 2, Qt::BackgroundRole), QColor(128, 128, 128));
    EXPECT_EQ(colour(3, 2, Qt::BackgroundRole), QColor(128, 128, 128));
    EXPECT_EQ(colour(2, 2, Qt::ForegroundRole), OALL_ING_WIN::invalidRowColor());
    EXPECT_NE(colour(1, 2, Qt::ForegroundRole), OALL_ING_WIN::invalidRowColor());
    EXPECT_EQ(colour(1, fark1, Qt::ForegroundRole), OALL_ING_WIN::negativeColor());
    EXPECT_EQ(colour(3, fark2, Qt::ForegroundRole), OALL_ING_WIN::negativeColor());
    EXPECT_NE(colour(3, fark1, Qt::ForegroundRole), OALL_ING_WIN::negativeColor()) << "2 is not below 0";

    // Two hues apart from each other and from black, readable on the grey rows and on white.
    const QColor invalid = OALL_ING_WIN::invalidRowColor(), negative = OALL_ING_WIN::negativeColor();
    EXPECT_GT(std::abs(invalid.hslHue() - negative.hslHue()), 90);
    EXPECT_NE(invalid, QColor(Qt::black));
    EXPECT_NE(negative, QColor(Qt::black));
    for (const QColor& text : {invalid, negative}) {
        // Even black reaches only about 5.3 on the grey 128, so the 7 asked for on white could not
        // be met here.
        EXPECT_GE(contrast(text, OALL_ING_WIN::oddRowColor()), 3.0) << text.name().toStdString();
        EXPECT_GE(contrast(text, Qt::white), 7.0) << text.name().toStdString();
    }
}

TEST_F(AllFormulasWindowTest, ClickOnAnInvalidRowShowsTheNote) {
    loadSet(host_.openSet());
    // With equal prices MISIR gives no price note when the window opens; otherwise the list of
    // statuses would not be empty at the first check.
    host_.openSet().AMBYMGIR[2].YMPRICE = host_.openSet().AMBYMGIR[0].YMPRICE;  // MISIR at one price
    OALL_ING_WIN* w = open();
    // clickGridCell takes the column before the row, the other way round from cell().
    testsupport::clickGridCell(w->BROWSER(), 3, 1);
    EXPECT_TRUE(host_.statuses.isEmpty()) << "MISIR is valid";
    testsupport::clickGridCell(w->BROWSER(), 3, 2);
    EXPECT_EQ(host_.statuses, QStringList({"Yem maddesi stokda yok!"}));
    // The note does not stop the click: the out-of-stock row still becomes the current one.
    EXPECT_EQ(w->BROWSER()->server()->recNo(), 2);
}

TEST_F(AllFormulasWindowTest, ARawMaterialOfDifferentPricesIsMarkedAndNamedInTheStatusBar) {
    loadSet(host_.openSet());  // MISIR at 10 in F1 and at 11 in F2
    OALL_ING_WIN* w = open();
    const QString note = QStringLiteral("Fiyatı formüllere göre farklı: F1: 10.000, F2: 11.000");
    EXPECT_EQ(host_.statuses, QStringList({note})) << "MISIR's row is current from the start";
    testsupport::clickGridCell(w->BROWSER(), 3, 3);  // SOYA, one price
    // The first key passes ARPA, which is out of stock, yet the list below gains no stock note
    // from it: arriving by keys brings up the price note only.
    QTest::keyClick(w->BROWSER(), Qt::Key_Up);
    QTest::keyClick(w->BROWSER(), Qt::Key_Up);  // MISIR again, by keys
    EXPECT_EQ(host_.statuses, QStringList({note, note}));
    const auto colour = [w](int row) {
        // Index 2 is the price column, the third of the grid.
        return w->BROWSER()->gridModel()->data(w->BROWSER()->gridModel()->index(row - 1, 2), Qt::ForegroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(colour(1), OALL_ING_WIN::differentPricesColor());
    EXPECT_NE(colour(3), OALL_ING_WIN::differentPricesColor());
}

TEST_F(AllFormulasWindowTest, ComboChoosesAFormulaOnceAndSetItemGoesBack) {
    loadSet(host_.openSet());
    OALL_ING_WIN* w = open();
    QComboBox* combo = w->CB_FORMUL_LIST();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(host_.opened, QStringList({"1:F1"}));
    // NAKTCBITEM counts the combo's entries from 1, with "Tüm Formüller" as 1, so the first
    // formula is 2.
    EXPECT_EQ(host_.openSet().NAKTCBITEM, 2);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(host_.opened, QStringList({"1:F1", "2:F2"}));
    QTest::keyClick(combo, Qt::Key_Home);
    EXPECT_EQ(host_.openSet().NAKTCBITEM, 1);
    EXPECT_EQ(host_.opened.size(), 2) << "\"Tüm Formüller\" opens nothing";

    QTest::keyClick(combo, Qt::Key_Down);
    // Puts the combo back to its first entry, as if no formula were chosen. Without it the combo
    // would stay on F1, and choosing F1 again would be no change and open nothing.
    w->SETCBITEM();
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(host_.openSet().NAKTCBITEM, 1);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(host_.opened, QStringList({"1:F1", "2:F2", "1:F1", "1:F1"}))
        << "after SETCBITEM the same formula opens again";
}

// The edits build on one another: the price cut from row 1 is the text pasted into row 3, and the
// end of the test looks for both, and for the blanked limit, in the set after the window has gone.
TEST_F(AllFormulasWindowTest, ClipboardKeysOfBothMenusAndClosingKeepsTheCells) {
    loadSet(host_.openSet());
    OALL_ING_WIN* w = open();
    platform::DataGrid* g = w->BROWSER();
    testsupport::clickGridCell(g, 3, 1);
    ASSERT_EQ(g->currentColumnNo(), 3);
    const QString price = cell(1, "YMPRICE");

    QTest::keyClick(g, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(cellClipboard().UCELLCLIP, price) << "Ctrl+K cuts through the menu bar";
    // A cut leaves the blank of full width, B11(), and not an empty string.
    EXPECT_EQ(cell(1, "YMPRICE"), B11());
    EXPECT_TRUE(w->GIRDEGVALUE());

    // A price is pasted as it would be typed: normalised.
    const QString pasted = SDAYA2(price, 3);
    // The clipboard still holds MISIR's price from the cut above; SOYA's own price is replaced by
    // it.
    testsupport::clickGridCell(g, 3, 3);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(3, "YMPRICE"), pasted);

    testsupport::clickGridCell(g, 6, 2);
    // Filled by hand so that ARPA's empty limit first receives a value; cutting a blank cell would
    // prove nothing.
    cellClipboard().UCELLCLIP = "     12.000";
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(g, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(cell(2, "YMULIMIT"), B11()) << "Ctrl+X cuts through the context menu's table";
    EXPECT_EQ(cellClipboard().UCELLCLIP, "     12.000");

    testsupport::clickGridCell(g, 11, 1);  // saved tons: not to be cut
    QTest::keyClick(g, Qt::Key_K, Qt::ControlModifier);
    // Column 11 lies outside the editable columns 3 to 6, so the cut key must leave its cell
    // alone.
    EXPECT_EQ(cell(1, "YMKCOZUM"), "    100.000");

    w->CLOSE();
    // Pending events are run before the checks, so whatever closing leaves to the event loop has
    // its turn.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_.isNull());
    EXPECT_EQ(host_.deleted.size(), 1);
    const MultiMixState& s = host_.openSet();
    // The set's rows count from 0: records 1, 3 and 2 of the grid are ATUMYM[0], [2] and [1]. The
    // edits live in the set, which is why they survive the window.
    EXPECT_EQ(s.ATUMYM[0].YMPRICE, B11());
    EXPECT_EQ(s.ATUMYM[2].YMPRICE, pasted);
    EXPECT_EQ(s.ATUMYM[1].YMULIMIT, B11());

    // Opened again, the window shows the cells as they were left.
    OALL_ING_WIN* again = open();
    // ATUMYM is filled this time, and the second window must show it as it stands instead of
    // starting afresh from the feed rows.
    EXPECT_EQ(again->BROWSER()->server()->value(3, "YMPRICE").toString(), pasted);
}

TEST_F(AllFormulasWindowTest, MenusHelpAboutAndLayout) {
    loadSet(host_.openSet());
    OALL_ING_WIN* w = open();
    EXPECT_EQ(host_.shell.currentMenu(), w->menu()) << "the shell shows the window's menu";
    MENU* bar = w->menu();
    MENU* context = w->contextMenu();
    // The text after the tab is only the shortcut shown to the user; the keys that work are in the
    // accelerator tables checked further down.
    EXPECT_EQ(bar->action(allformulasmenu::kCut)->text().section('\t', 1), "Ctrl + K");
    EXPECT_EQ(context->action(allformulasmenu::kcCut)->text().section('\t', 1), "Ctrl + X");
    EXPECT_EQ(bar->description(allformulasmenu::kClear), "Seçili girişi temizle");
    EXPECT_EQ(context->description(allformulasmenu::kcClear), "Temizle");
    EXPECT_EQ(bar->description(allformulasmenu::kDistribution),
              "Seçili yem maddesi çözüm miktarının formüllere dağılımını gör");
    EXPECT_EQ(context->description(allformulasmenu::kcDistribution),
              "Seçili yem maddesi çözüm miktarının formüllere dağılımını göster");
    EXPECT_EQ(bar->commandName(allformulasmenu::kAbout), "PCKHAKKINDA");
    // 0 means that the table has no command for the key. Each menu answers to its own cut key
    // alone, so one key press cannot cut twice.
    EXPECT_EQ(context->accelerator().commandFor(QKeySequence(Qt::CTRL | Qt::Key_K)), 0);
    EXPECT_EQ(bar->accelerator().commandFor(QKeySequence(Qt::CTRL | Qt::Key_X)), 0);
    ASSERT_TRUE(bar->toolbar());
    EXPECT_EQ(context->toolbar()->objectName(), "MB_Con_Menu_Toolbar");

    QTest::keyClick(w->BROWSER(), Qt::Key_F1);
    EXPECT_TRUE(bar->chooseCommand(allformulasmenu::kContextHelp));
    EXPECT_TRUE(bar->chooseCommand(allformulasmenu::kHelpContents));
    // F1 asks for the index, while context help passes the window title as its topic. The title
    // therefore has to match the name of a help page, which the next check looks for on disk.
    EXPECT_EQ(host_.helpTopics, QStringList({"HelpIndex", "Tüm Formül Yem Maddeleri", "HelpContents"}));
    EXPECT_TRUE(QFile::exists(buildpaths::path(buildpaths::kSourceDir, "/data/help/Pelvan_Vaz11/Tüm Formül Yem Maddeleri.html")));
    EXPECT_TRUE(bar->chooseCommand(allformulasmenu::kAbout));
    EXPECT_EQ(host_.abouts, 1);
    // chooseCommand returns false for a greyed item, so the command cannot be reached past the
    // menu's state.
    EXPECT_FALSE(bar->chooseCommand(allformulasmenu::kDistribution)) << "greyed";

    const int h = w->height();
    // The grid and its footer share the height above a strip of 135 pixels, and the boxes below
    // are placed from the bottom edge, so positions are compared with h and not with fixed
    // numbers.
    EXPECT_EQ(w->BROWSER()->height() + w->footer()->height(), h - 135);
    // QRect::bottom() is the last row of pixels inside the rectangle, so the + 1 means that the
    // footer touches the grid with no gap.
    EXPECT_EQ(w->footer()->geometry().top(), w->BROWSER()->geometry().bottom() + 1);
    EXPECT_EQ(w->SLE_COZUM_MAL()->pos(), QPoint(300, h - 90));
    EXPECT_EQ(w->PBDURUM()->pos(), QPoint(570, h - 90));
    EXPECT_EQ(w->SLE_KCOZUM_FARKI()->pos(), QPoint(480, h - 60));
    // Grid and footer have separate coordinates, so the left edge of column 11 is taken through
    // the window into the footer's; a footer figure must stand exactly under its column.
    EXPECT_EQ(w->footer()->columnRect("YMKCOZUM").left(),
              w->footer()->mapFrom(w, w->BROWSER()->mapTo(w, w->BROWSER()->cellRect(11, 1).topLeft())).x());

    // Leaves a picture in the temporary folder for looking at; no check depends on it.
    w->grab().save(QDir::tempPath() + "/all_formulas_window.png");
}

}  // namespace

}  // namespace all_formulas_window_test
}  // namespace
