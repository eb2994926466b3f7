// The feedstuff window over a small problem: typing into price and limit cells with real keys, the
// one-cell clipboard, the sort and the commit back into table order, deleting and adding feedstuffs,
// the stock flag, the row arrows, the status and cost boxes over real solves, and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/results/report_road.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_window.h"
#include "platform/grid/array_server.h"
#include "platform/locale_text.h"
#include "tests/common/active_window.h"
#include "tests/common/problem_builder.h"
#include "tests/common/test_support.h"
#include "tests/editing/editing_host_fake.h"
#include "tests/editing/shipped_example.h"

namespace {
namespace feedstuff_window_test {

using platform::ArrayServer;

namespace {

QString cell(const QString& text) { return text.rightJustified(11); }
const QString B = QString(11, QLatin1Char(' '));

// Four feedstuffs (codes 11..14; 11 and 13 share the name "Arpa"), rows AGIRLIK, KM, HP; matrix cell
// of feedstuff j in row i = (i + 1) * 10 + j + 1, so every column is told apart.
void smallProblem() {
    resetProblemModel();
    resetProgramState();
    cellClipboard() = {};
    testsupport::ProblemBuilder problem;
    const QStringList names{"Arpa", "Mısır", "Arpa", "Soya"};
    for (int j = 0; j < names.size(); ++j) problem.feedstuff(11 + j, names[j], QString::number(10 + j) + ".000");
    const QStringList rows{"AGIRLIK", "KM", "HP"};
    for (int i = 0; i < rows.size(); ++i) {
        QStringList cells;
        for (int j = 0; j < 4; ++j) cells.append(cell(QString::number((i + 1) * 10 + j + 1)));
        problem.nutrient(0, rows[i], "%", cells);
    }
    problemModel().APARMS = defaultParameters();
}

struct Limits {
    const char* fixed;
    const char* lower;
    const char* upper;
};

class EditingFeedstuffWindow : public ::testing::Test {
protected:
    void SetUp() override { smallProblem(); }
    void TearDown() override {
        delete window.data();
        resetProblemModel();
        resetProgramState();
        cellClipboard() = {};
    }

    BYM_GIR_WIN* open() {
        window = new BYM_GIR_WIN(host);
        window->resize(900, 400);
        EXPECT_TRUE(testsupport::showAsActiveWindow(window));
        return window;
    }
    platform::DataGrid* grid() const { return window->BROWSER(); }
    ArrayServer* server() const { return grid()->server(); }
    QString value(int recNo, const char* field) const { return server()->value(recNo, field).toString(); }
    void select(int column, int row) {
        const QPoint point = grid()->cellRect(column, row).center();
        QWidget* target = grid()->childAt(point);
        if (!target) target = grid();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid(), point));
    }
    void type(int column, int row, const QString& text) {
        select(column, row);
        QTest::keyClicks(grid(), text.left(1));
        ASSERT_NE(grid()->cellEditor(), nullptr) << "the editor opened";
        QTest::keyClicks(grid()->cellEditor(), text.mid(1));
        QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
    }
    void choose(int id) { ASSERT_TRUE(window->menu()->chooseCommand(id)); }
    // The small problem again with these limits on its first feedstuff, in a new window.
    void reopenWithLimits(const Limits& limits) {
        smallProblem();
        YMGIRROW& row = problemModel().AYMGIR[0];
        row.YMFIX = cell(limits.fixed);
        row.YMLLIMIT = cell(limits.lower);
        row.YMULIMIT = cell(limits.upper);
        delete window.data();
        open();
        messages.clear();
    }
    void expectFirstRow(const char* price, const Limits& limits) const {
        EXPECT_EQ(value(1, "YMPRICE"), cell(price));
        EXPECT_EQ(value(1, "YMFIX"), cell(limits.fixed));
        EXPECT_EQ(value(1, "YMLLIMIT"), cell(limits.lower));
        EXPECT_EQ(value(1, "YMULIMIT"), cell(limits.upper));
    }

    testsupport::RecordedMessages messages;
    editingtests::FakeHost host;
    QPointer<BYM_GIR_WIN> window;
};

struct EditCase {
    const char* name;
    int column;
    Limits before;
    const char* typed;
    const char* price;
    Limits after;
    const char* message;  // nullptr: no box
};

TEST_F(EditingFeedstuffWindow, TypingIntoPriceAndLimitCells) {
    const QString fixedFirst = QStringLiteral("Alt/Üst sınır girişi için önce sabit girişi siliniz!");
    const EditCase cases[] = {
        {"price with comma", 3, {"", "", ""}, "12,5", "12.500", {"", "", ""}, nullptr},
        {"no sign or letter", 3, {"", "", ""}, "7-a,25", "7.250", {"", "", ""}, nullptr},
        {"fixed empties limits", 4, {"", "5.000", "20.000"}, "10", "10.000", {"10.000", "", ""}, nullptr},
        {"lower under fixed", 5, {"10.000", "", ""}, "5", "10.000", {"10.000", "", ""}, "fixed"},
        {"upper under fixed", 6, {"10.000", "", ""}, "5", "10.000", {"10.000", "", ""}, "fixed"},
        {"lower equal upper", 5, {"", "", "20.000"}, "20", "10.000", {"", "20.000", ""}, nullptr},
        {"lower equal upper, comma", 5, {"", "", "12.500"}, "12,5", "10.000", {"", "12.500", ""}, nullptr},
        {"lower above upper", 5, {"", "", "20.000"}, "25", "10.000", {"", "", "20.000"}, nullptr},
        {"upper equal lower", 6, {"", "5.000", ""}, "5", "10.000", {"", "", "5.000"}, nullptr},
        {"upper below lower", 6, {"", "5.000", ""}, "3", "10.000", {"", "5.000", ""}, nullptr},
        {"upper within", 6, {"", "5.000", ""}, "30", "10.000", {"", "5.000", "30.000"}, nullptr},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        reopenWithLimits(c.before);
        type(c.column, 1, QString::fromUtf8(c.typed));
        expectFirstRow(c.price, c.after);
        if (c.message) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
            EXPECT_EQ(messages.shown[0].text, fixedFirst);
            EXPECT_EQ(messages.tones.size(), 1) << "the error sound";
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
        }
        EXPECT_TRUE(window->YMGDEG());
        EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm yapılmadı"));
    }
}

TEST_F(EditingFeedstuffWindow, OutOfStockRowsCannotBeEdited) {
    problemModel().AYMSTOK[1] = false;
    open();
    select(3, 2);
    EXPECT_EQ(host.statuses.value(0), QStringLiteral("Yem maddesi stokda yok!"));
    QTest::keyClicks(grid(), "9");
    EXPECT_EQ(grid()->cellEditor(), nullptr);
    EXPECT_EQ(value(2, "YMPRICE"), cell("11.000"));
    select(3, 1);
    EXPECT_EQ(host.statuses.size(), 1) << "an in-stock row gives no note";
}

struct PasteCase {
    const char* name;
    int column;
    Limits before;
    const char* clip;
    Limits after;
    const char* price;
    const char* message;
    const char* clipAfter;
};

TEST_F(EditingFeedstuffWindow, PastingFromTheOneCellClipboard) {
    const PasteCase cases[] = {
        {"lower equal upper refused", 5, {"", "", "20.000"}, "20.000", {"", "", "20.000"}, "10.000",
         "Uyumsuz veri girişi...", "20.000"},
        {"upper equal lower refused", 6, {"", "5.000", ""}, "5", {"", "5.000", ""}, "10.000", "Uyumsuz veri girişi...", "5"},
        {"limit under fixed pastes blanks", 5, {"10.000", "", ""}, "4.000", {"10.000", "", ""}, "10.000",
         "Alt/Üst sınır girişi için önce sabit girişi siliniz!", ""},
        {"fixed empties limits", 4, {"", "5.000", "20.000"}, "12.000", {"12.000", "", ""}, "10.000", nullptr, "12.000"},
        {"foreign text is filtered", 3, {"", "", ""}, "  -12,5", {"", "", ""}, "12.500", nullptr, "  -12,5"},
        {"lower below upper", 5, {"", "", "20.000"}, "    19.000", {"", "19.000", "20.000"}, "10.000", nullptr, "    19.000"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        reopenWithLimits(c.before);
        cellClipboard().UCELLCLIP = QString::fromUtf8(c.clip);
        select(c.column, 1);
        choose(editingmenu::kYmPaste);
        expectFirstRow(c.price, c.after);
        EXPECT_EQ(messages.shown.size(), c.message ? 1 : 0);
        if (c.message) { EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.message)); }
        EXPECT_EQ(cellClipboard().UCELLCLIP.trimmed(), QString::fromUtf8(c.clipAfter).trimmed());
    }
}

TEST_F(EditingFeedstuffWindow, ClipboardCommandsOnlyOnInputColumns) {
    problemModel().AYMGIR[0].YMACOZUM = cell("50.000");
    open();
    // The code column cannot become current; the name and a result column can.
    select(1, 1);
    EXPECT_NE(grid()->currentColumnNo(), 1);
    for (int column : {2, 8}) {
        SCOPED_TRACE(column);
        cellClipboard().UCELLCLIP = QStringLiteral("     99.000");
        select(column, 1);
        ASSERT_EQ(grid()->currentColumnNo(), column);
        choose(editingmenu::kYmCopy);
        choose(editingmenu::kYmCut);
        choose(editingmenu::kYmPaste);
        window->FDELETE();
        EXPECT_EQ(cellClipboard().UCELLCLIP, QStringLiteral("     99.000"));
        EXPECT_EQ(value(1, "YMKOD").toInt(), 11);
        EXPECT_EQ(value(1, "YMNAME").trimmed(), QStringLiteral("Arpa"));
        EXPECT_EQ(value(1, "YMACOZUM"), cell("50.000"));
        EXPECT_EQ(value(1, "YMPRICE"), cell("10.000"));
    }
    select(3, 2);
    choose(editingmenu::kYmCopy);
    EXPECT_EQ(cellClipboard().UCELLCLIP, cell("11.000"));
    select(3, 3);
    choose(editingmenu::kYmCut);
    EXPECT_EQ(cellClipboard().UCELLCLIP, cell("12.000"));
    EXPECT_EQ(value(3, "YMPRICE"), B);
    select(3, 4);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(value(4, "YMPRICE"), B);
    select(3, 1);
    choose(editingmenu::kYmPaste);
    EXPECT_EQ(value(1, "YMPRICE"), cell("12.000"));
}

TEST_F(EditingFeedstuffWindow, SortedGridCommitsBackInTableOrder) {
    ProblemModel& m = problemModel();
    m.NSOLVES = 1;
    m.COPTIMUM = QStringLiteral("E");
    m.AYMGIR[0].YMACOZUM = cell("10.000");
    m.AYMGIR[1].YMACOZUM = cell("30.000");
    m.AYMGIR[2].YMACOZUM = cell("*40.000");  // a marked text counts 0
    m.AYMGIR[3].YMACOZUM = cell("30.000");   // equal to code 12: stays after it
    m.AYMSTOK[3] = false;
    open();
    QList<int> shown;
    for (int r = 1; r <= server()->recCount(); ++r) shown << value(r, "YMKOD").toInt();
    EXPECT_EQ(shown, (QList<int>{12, 14, 11, 13}));
    EXPECT_EQ(m.AYMSTOKVIEW, (QList<bool>{true, false, true, true}));
    QList<int> sorted;
    for (const YMGIRROW& r : m.AYMGIR) sorted << r.YMKOD;
    EXPECT_EQ(sorted, shown) << "AYMGIR stands in the grid's order while the window is open";

    type(3, 3, "7");            // code 11
    select(3, 1);               // code 12
    choose(editingmenu::kYmStock);
    EXPECT_FALSE(m.LYMSTOKDEG) << "the commit tells whether the stock flags changed";
    select(3, 2);               // code 14 back in stock
    window->YMSTOKKONT();
    EXPECT_EQ(m.AYMSTOKVIEW, (QList<bool>{false, true, true, true}));
    window->SONKONT2();
    QList<int> codes;
    for (const YMGIRROW& r : m.AYMGIR) codes << r.YMKOD;
    EXPECT_EQ(codes, (QList<int>{11, 12, 13, 14}));
    EXPECT_EQ(m.AYMGIR[0].YMPRICE, cell("7.000"));
    EXPECT_EQ(m.AYMGIR[1].YMPRICE, cell("11.000"));
    EXPECT_EQ(m.AYMSTOK, (QList<bool>{true, false, true, true}));
    EXPECT_TRUE(m.LYMDEG);
    EXPECT_FALSE(window->YMGDEG());
    EXPECT_EQ(value(1, "YMKOD").toInt(), 12) << "the grid keeps its order";
    EXPECT_TRUE(modelListsAligned(problemModel()));
}

TEST_F(EditingFeedstuffWindow, DeletingFindsTheColumnByCode) {
    ProblemModel& m = problemModel();
    m.AYMSTOK[3] = false;
    m.LDATAOK = true;
    open();
    select(3, 3);  // code 13, the second "Arpa"
    messages.answer(platform::mb::IdNo);
    choose(editingmenu::kYmDelete);
    EXPECT_EQ(server()->recCount(), 4) << "No deletes nothing";
    ASSERT_EQ(messages.shown.value(0).text, QStringLiteral("Seçili Yem Maddesi Siliniyor!\r\nArpa"));

    messages.answer(platform::mb::IdYes);
    choose(editingmenu::kYmDelete);
    EXPECT_EQ(server()->recCount(), 3);
    QList<int> codes;
    for (const YMGIRROW& r : m.AYMGIR) codes << r.YMKOD;
    EXPECT_EQ(codes, (QList<int>{11, 12, 14}));
    EXPECT_EQ(window->codeList(), (QList<int>{11, 12, 14}));
    EXPECT_EQ(m.AYMNAMES, (QStringList{"Arpa", "Mısır", "Soya"}));
    EXPECT_EQ(m.AYMSTOK, (QList<bool>{true, true, false}));
    EXPECT_EQ(m.AYMSTOKVIEW, (QList<bool>{true, true, false}));
    EXPECT_EQ(m.AMATRIS[2], (QStringList{cell("31"), cell("32"), cell("34")})) << "column 3 went, not column 1";
    EXPECT_TRUE(m.LMATDEG);
    EXPECT_TRUE(m.LYMSTOKDEG);
    EXPECT_EQ(server()->recNo(), 3);
    EXPECT_EQ(grid()->currentColumnNo(), 3);
    EXPECT_TRUE(modelListsAligned(problemModel()));

    // Down to the last feedstuff: the shell recomputes its menus once the grid is nearly empty.
    for (int left = 3; left > 0; --left) {
        messages.answer(platform::mb::IdYes);
        choose(editingmenu::kYmDelete);
    }
    EXPECT_EQ(server()->recCount(), 0);
    EXPECT_TRUE(m.AYMGIR.isEmpty());
    EXPECT_GE(host.enaDisable, 1);
    EXPECT_TRUE(modelListsAligned(problemModel()));
}

// Feedstuffs the reference matrix does not know share the code 0. With the grid sorted by the saved
// solution (another order than the table's), each row still goes back to its own place: a commit keeps
// every feedstuff with its edits and stock flag, and "Sil" deletes exactly the feedstuff of its row with
// its own matrix column.
TEST_F(EditingFeedstuffWindow, FeedstuffsSharingACodeKeepTheirOwnRows) {
    ProblemModel& m = problemModel();
    for (const int j : {0, 2, 3}) m.AYMGIR[j].YMKOD = 0;  // the two "Arpa" and "Soya"
    const QStringList kept = {"5", "10", "20", "30"};     // saved shares: the grid shows 14, 13, 12, 11
    for (int j = 0; j < 4; ++j) m.AYMGIR[j].YMKCOZUM = cell(kept[j]);
    m.LYMSAVEDSOL = true;
    m.LDATAOK = true;
    open();
    QStringList shown;
    for (int r = 1; r <= server()->recCount(); ++r) shown << value(r, "YMPRICE").trimmed();
    ASSERT_EQ(shown, (QStringList{"13.000", "12.000", "11.000", "10.000"}));

    type(3, 1, "7");                // the price of table row 4 (Soya)
    select(3, 2);                   // table row 3, the second "Arpa"
    choose(editingmenu::kYmStock);
    window->SONKONT2();
    QStringList prices;
    for (const YMGIRROW& r : m.AYMGIR) prices << r.YMNAME.trimmed() + " " + r.YMPRICE.trimmed();
    EXPECT_EQ(prices, (QStringList{"Arpa 10.000", "Mısır 11.000", "Arpa 12.000", "Soya 7.000"}));
    EXPECT_EQ(m.AYMSTOK, (QList<bool>{true, true, false, true}));

    // The second "Arpa" (grid row 2, table row 3) deleted: its matrix column 3 goes with it.
    select(3, 2);
    messages.answer(platform::mb::IdYes);
    choose(editingmenu::kYmDelete);
    prices.clear();
    for (const YMGIRROW& r : m.AYMGIR) prices << r.YMNAME.trimmed() + " " + r.YMPRICE.trimmed();
    EXPECT_EQ(prices.size(), 3);
    EXPECT_FALSE(prices.contains(QStringLiteral("Arpa 12.000")));
    EXPECT_TRUE(prices.contains(QStringLiteral("Arpa 10.000")));
    EXPECT_EQ(m.AYMNAMES, (QStringList{"Arpa", "Mısır", "Soya"}));
    EXPECT_EQ(m.AMATRIS[2], (QStringList{cell("31"), cell("32"), cell("34")})) << "column 3 went";
    EXPECT_TRUE(modelListsAligned(problemModel()));
    window->SONKONT2();
    prices.clear();
    for (const YMGIRROW& r : m.AYMGIR) prices << r.YMNAME.trimmed() + " " + r.YMPRICE.trimmed();
    EXPECT_EQ(prices, (QStringList{"Arpa 10.000", "Mısır 11.000", "Soya 7.000"}));
    EXPECT_EQ(m.AYMSTOK, (QList<bool>{true, true, true}));
}

TEST_F(EditingFeedstuffWindow, AddedFeedstuffsJoinTheGridInStock) {
    ProblemModel& m = problemModel();
    open();
    // What the add dialog leaves in the model: rows, names and matrix columns at the end.
    auto addToModel = [&m](int code, const QString& name) {
        m.AYMGIR.append(YMGIRROW::blank(code, name));
        m.AYMNAMES.append(name);
        for (QStringList& row : m.AMATRIS) row.append(cell("1"));
    };
    addToModel(120, QStringLiteral("Kepek"));
    window->appendAddedFeedstuffs();
    EXPECT_EQ(server()->recCount(), 5);
    EXPECT_EQ(value(5, "YMNAME").trimmed(), QStringLiteral("Kepek"));
    EXPECT_EQ(m.AYMSTOK.size(), 5);
    EXPECT_TRUE(m.AYMSTOK.last());
    EXPECT_TRUE(m.AYMSTOKVIEW.last());
    EXPECT_EQ(window->codeList().last(), 120);
    EXPECT_TRUE(m.LYMSTOKDEG);
    EXPECT_TRUE(window->YMGDEG());
    EXPECT_EQ(host.enaDisable, 1);

    // A grid that cannot take them: an error box, and the model keeps only what the grid has.
    server()->setMaxRecords(6);
    addToModel(121, QStringLiteral("Kepek2"));
    addToModel(122, QStringLiteral("Kepek3"));
    window->appendAddedFeedstuffs();
    EXPECT_EQ(server()->recCount(), 6);
    EXPECT_EQ(m.AYMNAMES.last(), QStringLiteral("Kepek2"));
    EXPECT_EQ(m.AYMGIR.size(), 6);
    EXPECT_EQ(m.AMATRIS[0].size(), 6);
    EXPECT_EQ(window->codeList().size(), 6);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
    EXPECT_TRUE(modelListsAligned(problemModel()));
}

TEST_F(EditingFeedstuffWindow, RowArrows) {
    struct Case {
        const char* name;
        const char* optimum;
        Limits limits;
        const char* solution;
        const char* highestPrice;
        int pix;
    } cases[] = {
        {"on fixed", "E", {"10.000", "", ""}, "10.000", "", 1},
        {"off fixed", "E", {"10.000", "", ""}, "9.000", "", 0},
        {"on lower", "E", {"", "5.000", ""}, "5.000", "", 1},
        {"on upper", "E", {"", "", "20.000"}, "20.000", "", 2},
        {"both, on upper", "E", {"", "5.000", "20.000"}, "20.000", "", 2},
        {"both, on lower", "E", {"", "5.000", "20.000"}, "5.000", "", 1},
        {"both, between", "E", {"", "5.000", "20.000"}, "7.000", "", 0},
        {"no limit", "E", {"", "", ""}, "7.000", "", 0},
        {"outside, price above 0", "E", {"", "", ""}, "", "3.100", 1},
        {"outside, price 0", "E", {"", "", ""}, "", "0.000", 0},
        {"no optimum", "H", {"", "", "20.000"}, "20.000", "", 0},
    };
    ProblemModel& m = problemModel();
    m.NSOLVES = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.COPTIMUM = QString::fromLatin1(c.optimum);
        ArrayServer s(BYM_GIR_WIN::GETSTRUCTYMGIR(),
                      {{11, "A", cell("1"), cell(c.limits.fixed), cell(c.limits.lower), cell(c.limits.upper),
                        cell(c.solution), cell(c.highestPrice), B, B, B, B}});
        EXPECT_EQ(BYM_GIR_WIN::GETPIX(problemModel(), s, 1), c.pix);
    }
    m.NSOLVES = 0;
    m.COPTIMUM = QStringLiteral("E");
    ArrayServer s(BYM_GIR_WIN::GETSTRUCTYMGIR(), {{11, "A", cell("1"), B, B, cell("5"), cell("5"), B, B, B, B, B}});
    EXPECT_EQ(BYM_GIR_WIN::GETPIX(problemModel(), s, 1), 0) << "no solve recorded";
}

TEST_F(EditingFeedstuffWindow, ClosingCommitsAndOnlyByItsOwnCommand) {
    cellClipboard().UCELLCLIP = cell("5");
    host.caption = QStringLiteral("Ruduva_Rir 2.8 - ORNEK1.PKD");
    open();
    EXPECT_EQ(host.caption, QStringLiteral("Ruduva_Rir 2.8 - Yem Maddesi Verileri Giriş"));
    EXPECT_EQ(host.CSHELLCAPTION, QStringLiteral("Ruduva_Rir 2.8 - ORNEK1.PKD"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Yem Maddesi Verileri Giriş"));
    window->close();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible()) << "a close request from outside is ignored";
    choose(editingmenu::kYmContextHelp);
    EXPECT_EQ(host.helpTopics, QStringList{QStringLiteral("Yem Maddesi Verileri")});
    choose(editingmenu::kYmAbout);
    EXPECT_EQ(host.abouts, 1);
    EXPECT_FALSE(window->hasCommand(QStringLiteral("HELPINDEX"))) << "the help index is the shell's";

    choose(editingmenu::kYmClose);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the window destroys itself";
    EXPECT_EQ(host.deleted.size(), 1);
    EXPECT_EQ(host.caption, QStringLiteral("Ruduva_Rir 2.8 - ORNEK1.PKD"));
    EXPECT_TRUE(cellClipboard().UCELLCLIP.isEmpty());
    // Looking only commits the rows as they stand: nothing changed, nothing to save.
    EXPECT_FALSE(problemModel().LYMDEG);
    EXPECT_FALSE(problemModel().LDATACHANGED);
    EXPECT_EQ(host.enaDisable, 0);

    // A price typed and closed with "Kapat": the problem changed.
    open();
    type(3, 1, "42");
    choose(editingmenu::kYmClose);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(problemModel().LYMDEG);
    EXPECT_TRUE(problemModel().LDATACHANGED);
    EXPECT_EQ(host.enaDisable, 1);
}

// ---- real solves ------------------------------------------------------------------------------------

class EditingFeedstuffWindowSolves : public EditingFeedstuffWindow {
protected:
    void SetUp() override {
        resetProblemModel();
        resetProgramState();
        cellClipboard() = {};
        ASSERT_TRUE(editingtests::readShippedExample("ORNEK1.PKD"));
        problemModel().LDATAOK = hasEnoughDataToSolve(problemModel());
    }
    QString cost() const { return window->SLE_COZUM_MAL()->text(); }
    ScopedResultSteps steps;
};

TEST_F(EditingFeedstuffWindowSolves, StatusAndCostsOverThreeSolves) {
    ProblemModel& m = problemModel();
    m.NSAVEDCOST = 0;
    open();
    EXPECT_TRUE(window->menu()->isItemEnabled(editingmenu::kYmSolve));
    EXPECT_EQ(cost(), QString());
    choose(editingmenu::kYmSolve);
    ASSERT_EQ(m.NSOLVES, 1);
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm optimum"));
    const double first = m.NCOST;
    EXPECT_EQ(cost(), platform::formatFixed(first, 11, 3));
    EXPECT_EQ(window->SLE_OCOZUM_MAL()->text(), QString()) << "no previous solve yet";
    EXPECT_EQ(window->SLE_COZUM_FARKI()->text(), QString());
    EXPECT_EQ(window->SLE_KCOZUM_MAL()->text(), QString());
    for (int r = 2; r <= server()->recCount(); ++r)
        EXPECT_GE(numberTextValue(value(r - 1, "YMACOZUM")), numberTextValue(value(r, "YMACOZUM"))) << "sorted by solution";

    // The first row is in the mix: dearer, the mix costs more.
    type(3, 1, QString::number(numberTextValue(value(1, "YMPRICE")) * 2, 'f', 3));
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm yapılmadı"));
    EXPECT_EQ(cost(), platform::formatFixed(first, 11, 3)) << "the costs stay until the next solve";
    choose(editingmenu::kYmSolve);
    const double second = m.NCOST;
    EXPECT_GT(second, first);
    EXPECT_EQ(window->SLE_OCOZUM_MAL()->text(), platform::formatFixed(first, 11, 3));
    EXPECT_EQ(window->SLE_COZUM_FARKI()->text(), platform::formatFixed(second - first, 11, 3));

    m.NSAVEDCOST = 100.0;
    choose(editingmenu::kYmSolve);
    EXPECT_EQ(m.NSOLVES, 3);
    EXPECT_EQ(window->SLE_OCOZUM_MAL()->text(), platform::formatFixed(second, 11, 3));
    EXPECT_EQ(window->SLE_COZUM_FARKI()->text(), platform::formatFixed(0.0, 11, 3));
    EXPECT_EQ(window->SLE_KCOZUM_MAL()->text(), platform::formatFixed(100.0, 11, 3));
    EXPECT_EQ(window->SLE_KCOZUM_FARKI()->text(), platform::formatFixed(second - 100.0, 11, 3));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(EditingFeedstuffWindowSolves, NotEnoughDataIsToldInTheStatusBar) {
    problemModel().LDATAOK = false;
    open();
    type(3, 1, "42");
    const int code = value(1, "YMKOD").toInt();
    choose(editingmenu::kYmSolve);
    EXPECT_EQ(host.statuses.value(0), QStringLiteral("Çözüm için yeterli veri girişi yok..."));
    EXPECT_EQ(problemModel().NSOLVES, 0);
    EXPECT_TRUE(problemModel().LYMDEG) << "the grid was committed all the same";
    bool committed = false;
    for (const YMGIRROW& row : problemModel().AYMGIR) committed = committed || (row.YMKOD == code && row.YMPRICE == cell("42.000"));
    EXPECT_TRUE(committed);
}

}  // namespace

}  // namespace feedstuff_window_test
}  // namespace
