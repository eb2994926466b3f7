// One comparison with what the files hold decides every question and every write of the example set:
// keys typed into the first formula's own windows, its own solve, the windows closed with their "Kapat";
// then the set's "Kapat" answered "Evet", the set's "Kaydet" (then "Kapat"), or the program's exit
// answered "Evet". Where the formula holds what its file holds, "Açık set dosyası formülleri değişti!" is
// not asked and no byte of any file of the set changes; where it does not, it is asked and the formula's
// file is written, its saved solution one run's whole, checked by Python's dbfread against GLPK's solve of
// the saved problem. The set file, which holds the set throughout, is never written.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

#include <functional>

#include "core/problem/problem_file_format.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_grid.h"
#include "editing/nutrient_rows.h"
#include "multimix/formula_menus.h"
#include "multimix/nutrient_window.h"
#include "multimix/set_life_cycle.h"
#include "platform/dbf/dbf_table.h"
#include "tests/fixtures/lp/saved_solution_oracle.h"
#include "tests/multimix/formula_window_fixture.h"

namespace {

using namespace multimix;

QString dataFile(const QString& name) { return programState().CDATADIR + QLatin1Char('/') + name; }

const QString kFormulaFile = QStringLiteral("ORNEK1.PKD");

// Puts a text into a field of the record of a problem file whose `key` field holds `name` (record 1 for
// an empty name), as another program would have written it.
void putField(const QString& file, const QString& key, const QString& name, const QString& field, const QString& text) {
    platform::DbfTable table;
    ASSERT_TRUE(table.open(file, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite));
    table.goTop();
    while (!name.isEmpty() && !table.eof() && table.fieldGet(key).toString().trimmed() != name) table.skip(1);
    ASSERT_FALSE(table.eof()) << name.toStdString();
    ASSERT_TRUE(table.fieldPut(field, text));
    ASSERT_TRUE(table.commit());
}

// The parameter text of a problem file given a saved cost another program wrote.
void storeSavedCost(const QString& file, const QString& cost) {
    platform::DbfTable table;
    ASSERT_TRUE(table.open(file, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite));
    for (table.goTop(); !table.eof(); table.skip(1))
        if (table.fieldGet(pkd::YMBMAT).toString().trimmed() == PKDMARKER) break;
    ASSERT_FALSE(table.eof());
    ASSERT_TRUE(table.skip(1));
    QStringList parameters = splitYmbmat(table.fieldGet(pkd::YMBMAT).toString());
    ASSERT_EQ(parameters.size(), PKDPARAMETERCOUNT);
    parameters[7] = cost;
    ASSERT_TRUE(table.fieldPut(pkd::YMBMAT, parameterText(parameters)));
    ASSERT_TRUE(table.commit());
}

enum class Road { KapatEvet, Kaydet, Exit };

class SetSaveRoads;

struct Situation {
    const char* name;
    std::function<void()> store;  // the formula file as left before the set is opened
    std::function<void(SetSaveRoads&)> session;
    bool writes;
    bool optimum;  // of the run a write saves
};

void PrintTo(const Situation& s, std::ostream* os) { *os << s.name; }

class SetSaveRoads : public multimixtest::FormulaWindowTest,
                     public ::testing::WithParamInterface<std::tuple<Situation, Road>> {
protected:
    void SetUp() override {
        ExampleSetShellTest::SetUp();
        if (const auto& store = std::get<0>(GetParam()).store) store();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(shell_->DOOPENFILE(dataFile(QStringLiteral("ORNEK.PCK"))));
        ASSERT_EQ(shell_->openSet().AFORMULOBJ.size(), 3);
        ASSERT_EQ(shell_->openSet().AFORMULSET[0].DFPAN.trimmed(), kFormulaFile);
    }

public:
    // The first formula's feedstuff window, opened as the all-formulas window opens it.
    MM_BYM_GIR_WIN* feedstuffs() {
        if (!feedstuffWindow()) openFormula(1);
        return feedstuffWindow();
    }
    MM_BBM_GIR_WIN* nutrients() {
        if (!shell_->GETDWINDOW(QStringLiteral("BBM_GIR_WIN"))) shell_->BM_GIRIS();
        return qobject_cast<MM_BBM_GIR_WIN*>(shell_->GETDWINDOW(QStringLiteral("BBM_GIR_WIN")));
    }
    static int recordNamed(platform::DataGrid* grid, const char* field, const QString& name) {
        const platform::ArrayServer* server = grid->server();
        for (int rec = 1; server && rec <= server->lastRec(); ++rec)
            if (server->value(rec, QLatin1String(field)).toString().trimmed() == name) return rec;
        return 0;
    }
    void typePrice(const QString& feedstuff, const QString& price) {
        ASSERT_NE(feedstuffs(), nullptr);
        const int rec = recordNamed(feedstuffs()->BROWSER(), "YMNAME", feedstuff);
        ASSERT_GT(rec, 0) << feedstuff.toStdString();
        ASSERT_TRUE(typeInto(feedstuffs()->BROWSER(), FeedstuffGrid::ColPrice, rec, price));
    }
    void typeLowerLimit(const QString& nutrient, const QString& limit) {
        ASSERT_NE(feedstuffs(), nullptr);
        ASSERT_NE(nutrients(), nullptr);
        const int rec = recordNamed(nutrients()->BROWSER(), "BMNAME", nutrient);
        ASSERT_GT(rec, 0) << nutrient.toStdString();
        ASSERT_TRUE(typeInto(nutrients()->BROWSER(), NutrientRows::ColLower, rec, limit));
    }
    // The formula's own solve, by "Çözüm" of the window last typed into.
    void solveFormula(bool optimum) {
        if (auto* w = qobject_cast<MM_BBM_GIR_WIN*>(shell_->GETDWINDOW(QStringLiteral("BBM_GIR_WIN")))) {
            ASSERT_TRUE(w->menu()->chooseCommand(formulamenu::kBmSolve));
        } else {
            ASSERT_NE(feedstuffs(), nullptr);
            ASSERT_TRUE(feedstuffs()->menu()->chooseCommand(editingmenu::kYmSolve));
        }
        settle();
        EXPECT_EQ(problemModel().COPTIMUM, optimum ? QStringLiteral("E") : QStringLiteral("H"));
    }
    // A real edit that changes neither the optimum nor its cost: an upper limit the mix stays below raised.
    void raiseALimitNotReached() {
        ASSERT_NE(feedstuffs(), nullptr);
        const int rec = recordNamed(feedstuffs()->BROWSER(), "YMNAME", QStringLiteral("Bitkisel Yağ"));
        ASSERT_GT(rec, 0);
        ASSERT_TRUE(typeInto(feedstuffs()->BROWSER(), FeedstuffGrid::ColUpper, rec, QStringLiteral("7")));
    }
    // A real edit that changes neither the last run's shares nor its cost: the price of a feedstuff the
    // run left out raised.
    void raiseAPriceLeftOut() {
        QString name;
        for (const YMGIRROW& row : problemModel().AYMGIR)
            if (name.isEmpty() && !row.YMPRICE.trimmed().isEmpty() && row.YMACOZUM.trimmed().isEmpty())
                name = row.YMNAME.trimmed();
        ASSERT_FALSE(name.isEmpty()) << "the run leaves a feedstuff out";
        typePrice(name, QStringLiteral("77"));
    }
    // "Kapat" of each window of the formula: the windows give their grids back.
    void closeWindows() {
        if (auto* w = qobject_cast<MM_BBM_GIR_WIN*>(shell_->GETDWINDOW(QStringLiteral("BBM_GIR_WIN")))) {
            ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kBmClose));
        }
        if (auto* w = feedstuffWindow()) {
            ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmClose));
        }
        settle();
        ASSERT_EQ(feedstuffWindow(), nullptr);
    }
    int formulasQuestions() const {
        int n = 0;
        for (const platform::MessageBoxRequest& box : messages_.shown) n += box.text == formulasChangedQuestion();
        return n;
    }
};

const Situation kSituations[] = {
    {"NoEdit", {}, [](SetSaveRoads& t) { ASSERT_NE(t.feedstuffs(), nullptr); }, false, true},
    {"AnEditTypedBack", {},
     [](SetSaveRoads& t) {
         t.typePrice(QStringLiteral("Bitkisel Yağ"), QStringLiteral("20"));
         t.typePrice(QStringLiteral("Bitkisel Yağ"), QStringLiteral("48"));
     },
     false, true},
    {"AnEditAFailedSolveTheValueTypedBack", {},
     [](SetSaveRoads& t) {
         t.typeLowerLimit(QStringLiteral("HP"), QStringLiteral("99"));
         t.solveFormula(false);
         t.typeLowerLimit(QStringLiteral("HP"), QStringLiteral("20.5"));
     },
     false, true},
    {"APriceTypedBackOverTwoWindowSessions", {},
     [](SetSaveRoads& t) {
         t.typePrice(QStringLiteral("Bitkisel Yağ"), QStringLiteral("20"));
         t.closeWindows();
         t.typePrice(QStringLiteral("Bitkisel Yağ"), QStringLiteral("48"));
     },
     false, true},
    {"AFailedSolveThenARealEdit",
     [] { putField(dataFile(kFormulaFile), pkd::BMADI, QStringLiteral("HP"), pkd::BMALTLIM, QStringLiteral("    99.0000")); },
     [](SetSaveRoads& t) {
         t.solveFormula(false);
         t.raiseAPriceLeftOut();
     },
     true, false},
    {"ARealEditAfterASolve",
     [] {
         putField(dataFile(kFormulaFile), pkd::YMADI, QString(), pkd::YMKCOZUM, QStringLiteral("     99.999"));
         storeSavedCost(dataFile(kFormulaFile), QStringLiteral("     55.555"));
     },
     [](SetSaveRoads& t) {
         t.solveFormula(true);
         t.raiseALimitNotReached();
     },
     true, true},
};

TEST_P(SetSaveRoads, AskedAndWrittenOnlyWhereAFormulaDiffersFromItsFile) {
    const auto& [situation, road] = GetParam();
    QMap<QString, QByteArray> before;
    for (const char* name : {"ORNEK.PCK", "ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"})
        before.insert(QLatin1String(name), testsupport::readBytes(dataFile(QLatin1String(name))));

    situation.session(*this);
    if (HasFatalFailure()) return;
    closeWindows();
    if (HasFatalFailure()) return;
    messages_.clear();
    switch (road) {
    case Road::KapatEvet:
        messages_.answer(platform::mb::IdYes);
        shell_->FILECLOSE();
        EXPECT_EQ(formulasQuestions(), situation.writes ? 1 : 0);
        break;
    case Road::Kaydet:
        shell_->FILESAVE();
        EXPECT_EQ(testsupport::readBytes(dataFile(kFormulaFile)) == before.value(kFormulaFile), !situation.writes)
            << "Kaydet writes what differs, and only then";
        messages_.answer(platform::mb::IdYes);
        shell_->FILECLOSE();
        EXPECT_EQ(formulasQuestions(), 0) << "the files hold the set after Kaydet";
        break;
    case Road::Exit:
        messages_.answer(platform::mb::IdYes);
        messages_.answer(platform::mb::IdYes);
        EXPECT_TRUE(shell_->close());
        EXPECT_EQ(formulasQuestions(), situation.writes ? 1 : 0);
        break;
    }
    for (const platform::MessageBoxRequest& box : messages_.shown)
        EXPECT_NE(box.caption, QStringLiteral("Hata...")) << box.text.toStdString();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const bool written = it.key() == kFormulaFile && situation.writes;
        EXPECT_EQ(testsupport::readBytes(dataFile(it.key())) == it.value(), !written) << it.key().toStdString();
    }
    if (situation.writes) savedsolution::expectOneRunOfTheSavedProblem(dataFile(kFormulaFile), situation.optimum);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Situation, Road>>& info) {
    const auto& [situation, road] = info.param;
    return std::string(situation.name) +
           (road == Road::KapatEvet ? "_KapatEvet" : road == Road::Kaydet ? "_Kaydet" : "_Exit");
}

INSTANTIATE_TEST_SUITE_P(EverySituationAndRoad, SetSaveRoads,
                         ::testing::Combine(::testing::ValuesIn(kSituations),
                                            ::testing::Values(Road::KapatEvet, Road::Kaydet, Road::Exit)),
                         caseName);

}  // namespace
