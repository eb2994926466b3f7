// The multi-mix nutrient window over small formulas: its grid without the limit-icon column, limits typed
// with real keys and rounded to the row's decimals without checks between them, the one-cell clipboard and
// Delete, the result columns after a solve, the row commands (delete with the ratio rows built on the row,
// ratio rows of every row, nutrients without limits, added nutrients), the contribution view, and the row
// lists in step after every command.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTest>

#include <memory>

#include "controls/icon_push_button.h"
#include "core/gui/list_view_ext.h"
#include "core/gui/menu_base.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/text/number_text.h"
#include "editing/problem_views.h"
#include "multimix/about_box.h"
#include "frame/help_display.h"
#include "core/set/multimix_state.h"
#include "multimix/nutrient_window.h"
#include "platform/grid/array_server.h"
#include "tests/common/problem_builder.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/editing/modal_script.h"
#include "tests/multimix/nutrient_window_driver.h"

namespace {
namespace nutrient_window_test {

using platform::ArrayServer;

namespace {

QString cell(const QString& text) { return text.isEmpty() ? B11() : text.rightJustified(11); }

struct Row {
    int code;
    const char* name;
    const char* unit;
    const char* fixed;
    const char* lower;
    const char* upper;
};

// Feedstuffs A, B, C; one nutrient row per entry with matrix cells (i + 1) * 10 + j + 1 per feedstuff j.
void formulaWith(const QList<Row>& rows) {
    resetProblemModel();
    testsupport::ProblemBuilder problem;
    for (int j = 0; j < 3; ++j) problem.feedstuff(11 + j, QString(QLatin1Char('A' + j)));
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        QStringList cells;
        for (int j = 0; j < 3; ++j) cells.append(cell(QString::number((i + 1) * 10 + j + 1)));
        problem.nutrient(r.code, r.name, r.unit, r.fixed, r.lower, r.upper, cells);
    }
    ProblemModel& m = problemModel();
    m.ABMDESC = {{3, QStringLiteral("HP"), 2}, {14, QStringLiteral("LIZIN"), 3}, {15, QStringLiteral("LIZ"), 1},
                 {16, QStringLiteral("TRIPTOFAN"), 6}};
    m.COPTIMUM = QStringLiteral("E");  // what COZDURUM shows
}

const QList<Row> kSmall{{1, "AGIRLIK", "Kg/Kg", "1.0000", "", ""},
                        {2, "KM", "%", "", "", ""},
                        {3, "HP", "%", "", "2.0000", "5.0000"},
                        {14, "LIZIN", "%", "", "", ""},
                        {15, "TRIPTOFAN", "%", "", "", ""},
                        {101, "Y_Kmb", "%", "", "1.0000", ""}};

class MultiMixNutrientWindow : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
        cellClipboard().UCELLCLIP.clear();
        formulaWith(kSmall);
    }
    void TearDown() override {
        delete window.data();
        TempUserRootTest::TearDown();
    }


    multimix::MM_BBM_GIR_WIN* open() {
        multimix::MM_BBM_GIR_WIN* w = ui.open();
        messages.clear();
        return w;
    }
    platform::DataGrid* grid() const { return ui.grid(); }
    ArrayServer* server() const { return ui.server(); }
    QString value(int recNo, const char* field) const { return ui.value(recNo, field); }
    int recordOf(const QString& name) const { return ui.recordOf(name); }
    QStringList names() const { return ui.names(); }
    void select(int column, int row) { ui.select(column, row); }
    void type(int column, int row, const QString& text) { ui.type(column, row, text); }
    void run(const char* command) { ui.run(command); }
    void expectAligned() const { ui.expectAligned(); }

    testsupport::RecordedMessages messages;
    multimixtest::NutrientWindowDriver ui;
    QPointer<multimix::MM_BBM_GIR_WIN>& window = ui.window;
};

TEST_F(MultiMixNutrientWindow, ThirteenColumnsWithoutTheLimitIcons) {
    open();
    const QStringList fields{"BMKOD", "BMNAME", "BMUNIT", "BMFIX", "BMLLIMIT", "BMULIMIT", "BMACOZUM",
                             "BMSPRICE", "BMKMYYUZ", "BMOCOZUM", "BMCFARKI", "BMKCOZUM", "BMKCFARKI"};
    ASSERT_EQ(grid()->columnCountGrid(), fields.size());
    for (int c = 1; c <= fields.size(); ++c) EXPECT_EQ(grid()->columnNumber(fields[c - 1]), c) << fields[c - 1].toStdString();
    EXPECT_EQ(grid()->columnNumber("BMICON"), 0);
    EXPECT_EQ(window->windowTitle(), "Besin Maddesi Verileri Giriş");
    EXPECT_EQ(window->SLE_KCOZUM_MAL()->toolTip(), "Katıylı çözüm maliyeti");
    EXPECT_EQ(window->SLE_COZUM_FARKI()->toolTip(), "Çözüm-önceki çözüm maliyet farkı");
    EXPECT_EQ(window->frameMode(), EditingWindow::FrameMode::MdiChild);
    EXPECT_EQ(server()->recCount(), kSmall.size());
    // Exact names: "LIZ" gives nothing to "LIZIN".
    EXPECT_EQ(window->decimals(), QList<int>({4, 4, 2, 3, 6, 4}));

    // The topic's page of the program's help book (an error box names it when the book lacks it).
    window->CONTEXTHELP();
    const QString page = ui.shell().helpDisplay() ? ui.shell().helpDisplay()->currentPage() : QString();
    if (page.isEmpty()) {
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.endsWith("Tekli Formül Verileri.html")) << messages.shown[0].text.toStdString();
    } else {
        EXPECT_TRUE(page.endsWith("/Tekli Formül Verileri.html")) << page.toStdString();
    }
    bool about = false;
    editingtests::whenModal<multimix::PCKHAKKINDA>([&about](multimix::PCKHAKKINDA* box) {
        about = true;
        box->reject();
    });
    window->OHAKKINDA();
    EXPECT_TRUE(about) << "the program's About box";
}

TEST_F(MultiMixNutrientWindow, DecimalsReadFromTheDefinitionsOnce) {
    ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/PVNBMDESC.DBF"),
                            programState().CUSERROOT + QStringLiteral("/PVNBMDESC.DBF")));
    problemModel().ABMDESC.clear();
    open();
    const QList<BMDESCENTRY> loaded = problemModel().ABMDESC;
    ASSERT_FALSE(loaded.isEmpty()) << "read from PVNBMDESC.DBF";
    for (const BMDESCENTRY& e : loaded) EXPECT_FALSE(e.ABRRE.trimmed().isEmpty());
    const ProblemModel& m = problemModel();
    for (int i = 0; i < m.ABMNAMES.size(); ++i) {
        int expected = 4;
        for (const BMDESCENTRY& e : loaded)
            if (e.ABRRE == m.ABMNAMES[i]) {
                expected = e.DECIM;
                break;
            }
        EXPECT_EQ(window->decimals().value(i), expected) << m.ABMNAMES[i].toStdString();
    }
    // Loaded, it stays: a missing table later changes nothing.
    QFile::remove(programState().CUSERROOT + QStringLiteral("/PVNBMDESC.DBF"));
    open();
    EXPECT_EQ(problemModel().ABMDESC.size(), loaded.size());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MultiMixNutrientWindow, TypedLimitsTakeTheRowDecimalsWithoutChecks) {
    const struct {
        const char* name;
        const char* row;
        int column;
        const char* typed;
        const char* fixedAfter;
        const char* lowerAfter;
        const char* upperAfter;
    } cases[] = {
        // The typed fraction is cut to the row's decimals, then rounded to the 4 shown.
        {"2 decimals", "HP", 5, "12.34567", "", "12.3400", "5.0000"},
        {"comma, 3 decimals", "LIZIN", 4, "12,345678", "12.3450", "", ""},
        {"6 decimals, 4 shown", "TRIPTOFAN", 6, "0.123456", "", "", "0.1235"},
        {"no definition: 4", "Y_Kmb", 6, "0.123456", "", "1.0000", "0.1234"},
        {"minus dropped", "TRIPTOFAN", 5, "-5", "", "5.0000", ""},
        {"lower above upper kept", "HP", 5, "9", "", "9.0000", "5.0000"},
        {"fixed beside limits", "HP", 4, "3", "3.0000", "2.0000", "5.0000"},
        {"limit beside a fixed level", "AGIRLIK", 6, "2", "1.0000", "", "2.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formulaWith(kSmall);
        open();
        const int rec = recordOf(QString::fromUtf8(c.row));
        window->COZDURUM();
        ASSERT_EQ(window->PBDURUM()->toolTip(), "Çözüm optimum");
        type(c.column, rec, QString::fromUtf8(c.typed));
        EXPECT_EQ(value(rec, "BMFIX"), cell(c.fixedAfter));
        EXPECT_EQ(value(rec, "BMLLIMIT"), cell(c.lowerAfter));
        EXPECT_EQ(value(rec, "BMULIMIT"), cell(c.upperAfter));
        EXPECT_TRUE(messages.shown.isEmpty()) << "no warning";
        EXPECT_TRUE(window->BMGDEG());
        EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm yapılmadı");
    }
}

TEST_F(MultiMixNutrientWindow, ClipboardAndDelete) {
    open();
    const int hp = recordOf("HP"), kmb = recordOf("Y_Kmb");

    // An empty clipboard pastes nothing.
    select(5, hp);
    run("PASTE");
    EXPECT_EQ(value(hp, "BMLLIMIT"), cell("2.0000"));
    EXPECT_FALSE(window->BMGDEG());

    // The upper limit pasted into the lower cell is taken as it is (no check), at the row's decimals.
    cellClipboard().UCELLCLIP = QStringLiteral(" -7,456x");
    select(5, hp);
    run("PASTE");
    EXPECT_EQ(value(hp, "BMLLIMIT"), cell("7.4500"));
    EXPECT_EQ(value(hp, "BMULIMIT"), cell("5.0000"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(window->BMGDEG());

    // Delete spares the limits of a combination row; cut does not.
    window->GIRDEG(false);
    window->COZDURUM();
    select(5, kmb);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(value(kmb, "BMLLIMIT"), cell("1.0000"));
    EXPECT_FALSE(window->BMGDEG());
    EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm optimum");
    run("CUT");
    EXPECT_EQ(value(kmb, "BMLLIMIT"), B11());
    EXPECT_EQ(cellClipboard().UCELLCLIP, cell("1.0000"));
    EXPECT_TRUE(window->BMGDEG());

    // Delete on any other row blanks the cell and the solve state goes back.
    window->GIRDEG(false);
    window->COZDURUM();
    select(6, hp);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(value(hp, "BMULIMIT"), B11());
    EXPECT_TRUE(window->BMGDEG());
    EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm yapılmadı");

    // The name column takes no clipboard command.
    cellClipboard().UCELLCLIP = cell("3.0000");
    select(2, hp);
    for (const char* c : {"CUT", "PASTE", "FDELETE"}) run(c);
    EXPECT_EQ(value(hp, "BMNAME").trimmed(), "HP");
    EXPECT_EQ(cellClipboard().UCELLCLIP, cell("3.0000"));
}

// The results of a solve through the window's result hook.
class ResultProbe : public multimix::MM_BBM_GIR_WIN {
public:
    using multimix::MM_BBM_GIR_WIN::MM_BBM_GIR_WIN;
    using multimix::MM_BBM_GIR_WIN::ADDSOLUTION;
};

TEST_F(MultiMixNutrientWindow, ResultColumnsAfterASolve) {
    const struct {
        const char* name;
        bool withKm;
        int solves;
        bool saved;
        const char* hpLevel;     // BMACOZUM of HP
        const char* hpDryMatter;  // BMKMYYUZ of HP
        const char* weightDry;    // BMKMYYUZ of AGIRLIK
        const char* kmDry;        // BMKMYYUZ of KM
        const char* hpPrevious;   // BMOCOZUM
        const char* hpDifference;  // BMCFARKI
        const char* hpSavedDifference;  // BMKCFARKI
        bool note;
    } cases[] = {
        {"first solve", true, 1, false, "*4.5000", "5.0000", "1.0000", "90.0000", "", "", "", false},
        {"second solve", true, 2, false, "*4.5000", "5.0000", "1.0000", "90.0000", "3.0000", "1.500", "", false},
        {"saved solution", true, 1, true, "*4.5000", "5.0000", "1.0000", "90.0000", "", "", "0.500", false},
        {"no KM row", false, 1, false, "*4.5000", "0.0000", "0.0000", "", "", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Row> rows = kSmall;
        if (!c.withKm) rows.removeAt(1);
        formulaWith(rows);
        ProblemModel& m = problemModel();
        m.NSOLVES = c.solves;
        m.LBMSAVEDSOL = c.saved;
        const int hpRow = int(m.ABMNAMES.indexOf("HP"));
        m.ABMGIR[hpRow].BMACOZUM = cell("3.0000");
        m.ABMGIR[hpRow].BMKCOZUM = cell("4.0000");
        m.ABMSOL.clear();
        for (const QString& name : m.ABMNAMES)
            m.ABMSOL.append({name == "HP" ? cell("*4.5000") : name == "KM" ? cell("90.0000") : cell("1.0000"), cell("0.0000")});
        ResultProbe* probe = ui.open<ResultProbe>();
        ui.shell().statusBar()->clearMessage();
        probe->ADDSOLUTION();
        const int hp = recordOf("HP");
        EXPECT_EQ(value(hp, "BMACOZUM"), cell(c.hpLevel));
        EXPECT_EQ(value(hp, "BMKMYYUZ"), cell(c.hpDryMatter));
        EXPECT_EQ(value(recordOf("AGIRLIK"), "BMKMYYUZ"), cell(c.weightDry));
        if (c.withKm) { EXPECT_EQ(value(recordOf("KM"), "BMKMYYUZ"), cell(c.kmDry)); }
        EXPECT_EQ(value(hp, "BMOCOZUM"), cell(c.hpPrevious)) << "the level shown before, from the second solve on";
        if (c.solves >= 2) { EXPECT_EQ(value(hp, "BMCFARKI"), cell(c.hpDifference)); }
        if (c.saved) { EXPECT_EQ(value(hp, "BMKCFARKI"), cell(c.hpSavedDifference)); }
        if (c.solves < 2) { EXPECT_EQ(value(hp, "BMCFARKI").trimmed(), ""); }
        if (!c.saved) { EXPECT_EQ(value(hp, "BMKCFARKI").trimmed(), ""); }
        EXPECT_EQ(ui.shell().statusBar()->currentMessage() == "BM girişinde KM yok, 'KM deki miktarlar' hesaplanamaz!", c.note);
    }
}

// Nutrients P, PP, X, Y, a 15-character nutrient, a group row and ratio rows built on them (one part cut
// to 12 characters).
const QList<Row> kRatios{{1, "AGIRLIK", "Kg/Kg", "1.0000", "", ""},
                         {2, "KM", "%", "", "", ""},
                         {3, "P", "%", "", "1.0000", ""},
                         {4, "PP", "%", "", "", ""},
                         {5, "X", "%", "", "", ""},
                         {6, "Y", "%", "", "", ""},
                         {7, "ABCDEFGHIJKLMNO", "%", "", "", ""},
                         {101, "G_Grp", "%", "", "", "2.0000"},
                         {102, "P/X", "Oran", "", "", "3.0000"},
                         {103, "X/P", "Oran", "", "", ""},
                         {104, "PP/X", "Oran", "", "", ""},
                         {105, "G_Grp/Y", "Oran", "", "", ""},
                         {106, "ABCDEFGHIJKL/Y", "Oran", "", "", ""}};

TEST_F(MultiMixNutrientWindow, DeletingARowTakesTheRatioRowsBuiltOnIt) {
    const struct {
        const char* deleted;
        QStringList gone;
    } cases[] = {
        {"P", {"P", "P/X", "X/P"}},
        {"G_Grp", {"G_Grp", "G_Grp/Y"}},
        {"ABCDEFGHIJKLMNO", {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL/Y"}},
        {"P/X", {"P/X"}},
        {"ABCDEFGHIJKL/Y", {"ABCDEFGHIJKL/Y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        formulaWith(kRatios);
        open();
        QStringList left = problemModel().ABMNAMES;
        QList<QStringList> matrixLeft = problemModel().AMATRIS;
        for (const QString& name : c.gone) {
            matrixLeft.removeAt(left.indexOf(name));
            left.removeAt(left.indexOf(name));
        }
        const int rec = recordOf(QString::fromUtf8(c.deleted));
        select(5, rec);
        messages.answer(platform::mb::IdNo);
        run("PBSIL");
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
        EXPECT_EQ(messages.shown[0].text, "Seçili besin maddesi siliniyor!\r\n" + QString::fromUtf8(c.deleted));
        EXPECT_EQ(server()->recCount(), kRatios.size()) << "No deletes nothing";
        EXPECT_FALSE(window->BMGDEG());

        window->COZDURUM();
        messages.answer(platform::mb::IdYes);
        run("PBSIL");
        EXPECT_EQ(names(), left);
        EXPECT_EQ(problemModel().ABMNAMES, left);
        EXPECT_EQ(problemModel().AMATRIS, matrixLeft) << "each matrix row went with its row";
        EXPECT_TRUE(problemModel().LMATDEG);
        EXPECT_TRUE(window->BMGDEG());
        EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm yapılmadı");
        EXPECT_EQ(server()->recNo(), std::min(rec, server()->lastRec()));
        EXPECT_EQ(grid()->currentColumnNo(), 5);
        expectAligned();
    }
}

TEST_F(MultiMixNutrientWindow, ReservedRowsStay) {
    open();
    for (const char* name : {"KM", "AGIRLIK"}) {
        messages.clear();
        select(4, recordOf(QString::fromLatin1(name)));
        run("PBSIL");
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
        EXPECT_EQ(messages.shown[0].text, QString::fromLatin1(name) + " rezerve değişken. Silmeye çalışmayınız!");
        EXPECT_EQ(server()->recCount(), kSmall.size());
    }
}

TEST_F(MultiMixNutrientWindow, RatioRowsOfEveryRowButWeight) {
    formulaWith(kSmall);
    problemModel().NEKBMKOD = 0;
    problemModel().ABMGIR.last().BMKOD = 99;  // a fresh counter: no derived code in use yet
    open();
    auto lists = std::make_shared<QList<QStringList>>();
    editingtests::chooseInChoiceDialogs({"HP", "KM", "HP", "KM"}, lists);
    run("BMOEKLE");
    run("BMOEKLE");
    ASSERT_EQ(lists->size(), 4);
    EXPECT_EQ(lists->at(0), QStringList({"KM", "HP", "LIZIN", "TRIPTOFAN", "Y_Kmb"})) << "all but AGIRLIK";
    EXPECT_EQ(lists->at(1), QStringList({"KM", "LIZIN", "TRIPTOFAN", "Y_Kmb"}));
    const int first = recordOf("HP/KM");
    ASSERT_EQ(first, kSmall.size() + 1);
    EXPECT_EQ(names().mid(kSmall.size()), QStringList({"HP/KM", "HP/KM"})) << "the same ratio twice";
    EXPECT_EQ(server()->value(first, "BMKOD").toInt(), 101);
    EXPECT_EQ(server()->value(first + 1, "BMKOD").toInt(), 102);
    EXPECT_EQ(value(first, "BMUNIT").trimmed(), "Oran");
    // HP has 31, 32, 33 and KM 21, 22, 23 in the three feedstuffs.
    EXPECT_EQ(problemModel().AMATRIS.last(), QStringList({"     1.4762", "     1.4545", "     1.4348"}));
    EXPECT_EQ(window->decimals().mid(kSmall.size()), QList<int>({4, 4}));
    EXPECT_TRUE(window->BMGDEG());
    EXPECT_TRUE(messages.shown.isEmpty());
    expectAligned();

    // Parts of 14 and 15 characters: 12 of each.
    problemModel().ABMNAMES[3] = QStringLiteral("ABCDEFGHIJKLMN");
    problemModel().ABMGIR[3].BMNAME = QStringLiteral("ABCDEFGHIJKLMN").leftJustified(25);
    server()->putValue(4, server()->fieldPos("BMNAME"), QStringLiteral("ABCDEFGHIJKLMN").leftJustified(25));
    problemModel().ABMNAMES[4] = QStringLiteral("OPQRSTUVWXYZABC");
    problemModel().ABMGIR[4].BMNAME = QStringLiteral("OPQRSTUVWXYZABC").leftJustified(25);
    server()->putValue(5, server()->fieldPos("BMNAME"), QStringLiteral("OPQRSTUVWXYZABC").leftJustified(25));
    editingtests::chooseInChoiceDialogs({"ABCDEFGHIJKLMN", "OPQRSTUVWXYZABC"});
    run("BMOEKLE");
    EXPECT_EQ(problemModel().ABMNAMES.last(), "ABCDEFGHIJKL/OPQRSTUVWXYZ");
    EXPECT_EQ(server()->value(server()->lastRec(), "BMKOD").toInt(), 103);
    expectAligned();

    // Cancelling the second choice adds nothing.
    const int count = server()->recCount();
    editingtests::chooseInChoiceDialogs({"HP", ""});
    run("BMOEKLE");
    EXPECT_EQ(server()->recCount(), count);
    EXPECT_EQ(problemModel().NEKBMKOD, 103);
}

TEST_F(MultiMixNutrientWindow, RowsWithoutLimits) {
    // P and X have no limits; P/X (no limit) and X/Y (a limit) use them.
    const QList<Row> rows{{1, "AGIRLIK", "Kg/Kg", "1.0000", "", ""},
                          {2, "KM", "%", "", "", ""},
                          {3, "P", "%", "", "", ""},
                          {4, "X", "%", "", "", ""},
                          {5, "Y", "%", "", "2.0000", ""},
                          {101, "P/X", "Oran", "", "", ""},
                          {102, "X/Y", "Oran", "", "", "1.0000"}};
    const struct {
        const char* name;
        QList<Row> rows;
        bool asked;
        int answer;
        QStringList left;
    } cases[] = {
        {"none without limits", {rows[0], rows[1], rows[4]}, false, platform::mb::IdYes, {"AGIRLIK", "KM", "Y"}},
        {"No", rows, true, platform::mb::IdNo, {"AGIRLIK", "KM", "P", "X", "Y", "P/X", "X/Y"}},
        // P goes with P/X; X stays for X/Y, which has a limit.
        {"Yes", rows, true, platform::mb::IdYes, {"AGIRLIK", "KM", "X", "Y", "X/Y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formulaWith(c.rows);
        open();
        messages.answer(c.answer);
        run("SINBMSIL");
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
        EXPECT_EQ(messages.shown[0].text, c.asked ? "Sınır verilmemiş besin maddeleri silin mi?"
                                                  : "Geçerli, sınır verilmemiş besin maddesi bulunmuyor!");
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(problemModel().ABMNAMES, c.left);
        EXPECT_EQ(window->BMGDEG(), c.asked && c.answer == platform::mb::IdYes);
        expectAligned();
    }
}

TEST(MultiMixNutrientRows, SecondRatioWalkKeepsRatiosWithLimits) {
    // DELLORANASWELL2 on the rows directly: ratio rows without limits that use the name go, the others are
    // counted; rows with a code up to 100 are no ratio rows.
    const struct {
        const char* name;
        int kept;
        QStringList left;
    } cases[] = {
        {"P", 1, {"AGIRLIK", "P", "X", "P/Q", "Q/X", "PX/Q", "Z/P"}},
        {"X", 0, {"AGIRLIK", "P", "X", "P/Q", "PX/Q", "Z/P"}},
        {"Q", 1, {"AGIRLIK", "P", "X", "P/Q", "Z/P"}},
        {"Z", 0, {"AGIRLIK", "P", "X", "P/Q", "Q/X", "PX/Q", "Z/P"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formulaWith({{1, "AGIRLIK", "Kg/Kg", "1.0000", "", ""},
                     {3, "P", "%", "", "", ""},
                     {4, "X", "%", "", "", ""},
                     {101, "P/Q", "Oran", "", "1.0000", ""},
                     {102, "Q/X", "Oran", "", "", ""},
                     {103, "PX/Q", "Oran", "", "", ""},
                     {50, "Z/P", "Oran", "", "", ""}});
        std::unique_ptr<ArrayServer> server = NutrientRows::serverOfModel(problemModel());
        QList<int> decimals(problemModel().ABMNAMES.size(), 4);
        NutrientRows rows(problemModel(), *server, decimals);
        EXPECT_EQ(rows.DELLORANASWELL2(QString::fromUtf8(c.name)), c.kept);
        EXPECT_EQ(problemModel().ABMNAMES, c.left);
        QString why;
        EXPECT_TRUE(rows.aligned(&why)) << why.toStdString();
    }
}

TEST_F(MultiMixNutrientWindow, AddedNutrientsJoinTheGridByIdentity) {
    formulaWith(kSmall);
    open();
    // A typed limit and a ratio row that the model has not taken as rows yet.
    const int lizin = recordOf("LIZIN");
    type(5, lizin, "1.5");
    editingtests::chooseInChoiceDialogs({"HP", "KM"});
    run("BMOEKLE");
    EXPECT_TRUE(problemModel().ABMNAMES.contains(QStringLiteral("HP/KM"))) << "a ratio row changes the formula";
    window->GIRDEG(false);

    // The add dialog as it does its work: three rows appended to the working tables.
    QList<BMGIRROW> seenByDialog;
    int result = 1;
    auto addThree = [&](ProblemModel& m, QWidget*) {
        seenByDialog = m.ABMGIR;
        if (result != 1) return result;
        for (const char* name : {"CA", "P", "NA"}) {
            BMGIRROW row = BMGIRROW::blank(20 + int(m.ABMGIR.size()), QString::fromLatin1(name), QStringLiteral("%"));
            row.BMKCOZUM = cell("0.5000");
            m.ABMGIR.append(row);
            m.ABMNAMES.append(QString::fromLatin1(name));
            m.ABMUNITS.append(QStringLiteral("%"));
            m.AMATRIS.append(QStringList(3, cell("0.1000")));
        }
        m.ABMDESC.append({27, QStringLiteral("P"), 3});
        m.LBMDEG = m.LMATDEG = true;
        return 1;
    };
    multimix::NutrientCommands commands(ui.shell().openSet(), ui.shell().workingProblem(), window->nutrientGrid(), addThree);

    // Cancelled: nothing joins.
    result = 0;
    commands.BESMADEKLE();
    EXPECT_EQ(server()->recCount(), kSmall.size() + 1);
    EXPECT_EQ(problemModel().ABMGIR.size(), kSmall.size() + 1) << "nor the working tables";

    result = 1;
    commands.BESMADEKLE();
    ASSERT_EQ(seenByDialog.size(), kSmall.size() + 1) << "the grid was committed first";
    EXPECT_EQ(seenByDialog[lizin - 1].BMLLIMIT, cell("1.5000"));
    EXPECT_EQ(seenByDialog.last().BMNAME.trimmed(), "HP/KM");
    EXPECT_EQ(names().mid(kSmall.size()), QStringList({"HP/KM", "CA", "P", "NA"}));
    const ProblemModel& m = problemModel();
    for (int rec = kSmall.size() + 2; rec <= server()->recCount(); ++rec)
        EXPECT_EQ(NutrientRows::modelRow(server()->rows().at(rec - 1)), m.ABMGIR.at(rec - 1)) << "every field";
    EXPECT_EQ(window->decimals().size(), server()->recCount());
    EXPECT_EQ(window->decimals().at(recordOf("P") - 1), 3);
    EXPECT_TRUE(window->BMGDEG());
    expectAligned();
}

TEST_F(MultiMixNutrientWindow, ContributionView) {
    open();
    const struct {
        const char* name;
        int solves;
        const char* row;
        const char* warning;
    } cases[] = {
        {"before a solve", 0, "HP", "Henüz çözüm yapılmadı!"},
        {"ratio", 1, "HP/KM", "Oran, Grup veya Kombinasyon'u seçtiniz!\r\n\r\nBu kontrolü gerçek besin maddeleri ile yapınız..."},
        {"combination", 1, "Y_Kmb", "Oran, Grup veya Kombinasyon'u seçtiniz!\r\n\r\nBu kontrolü gerçek besin maddeleri ile yapınız..."},
        {"nutrient", 1, "HP", nullptr},
    };
    editingtests::chooseInChoiceDialogs({"HP", "KM"});
    run("BMOEKLE");
    ProblemModel& m = problemModel();
    for (int j = 0; j < 3; ++j) m.AYMGIR[j].YMACOZUM = cell(j == 0 ? "60.0000" : "20.0000");
    server()->putValue(recordOf("HP"), server()->fieldPos("BMACOZUM"), cell("*31.6000"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        m.NSOLVES = c.solves;
        select(2, recordOf(QString::fromUtf8(c.row)));
        QStringList headers;
        QList<QStringList> texts;
        bool opened = false;
        if (!c.warning)
            editingtests::whenModal<HYM_KATILIYOR_WIN>([&](HYM_KATILIYOR_WIN* view) {
                opened = true;
                for (int i = 0; i < view->LV_HYEMKATILIYOR()->columnCount(); ++i)
                    headers.append(view->LV_HYEMKATILIYOR()->headerItem()->text(i).trimmed());
                for (int i = 0; i < view->LV_HYEMKATILIYOR()->topLevelItemCount(); ++i) {
                    QStringList row;
                    for (int k = 0; k < 4; ++k) row.append(view->LV_HYEMKATILIYOR()->topLevelItem(i)->text(k).trimmed());
                    texts.append(row);
                }
                QTest::mouseClick(view->PBTAMAMButton(), Qt::LeftButton);
            });
        run("HYMADKATILIYOR");
        if (c.warning) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
            EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.warning));
        } else {
            EXPECT_TRUE(opened);
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(headers, QStringList({"No", "YM Adı", "Çözüm, %", "Katkı, %"}));
            // HP 31, 32, 33 at 60 %, 20 %, 20 %: 18.6 + 6.4 + 6.6 of 31.6.
            ASSERT_EQ(texts.size(), 3);
            EXPECT_EQ(texts[0].value(3), "58.86");
            EXPECT_EQ(texts[1].value(3), "20.25");
            EXPECT_EQ(texts[2].value(3), "20.89");
        }
    }
}

}  // namespace

}  // namespace nutrient_window_test
}  // namespace
