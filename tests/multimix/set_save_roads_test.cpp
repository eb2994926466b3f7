// One comparison with what the files hold decides every question and every write of the example set:
// keys typed into the first formula's own windows, its own solve, the windows closed with their "Kapat";
// then the set's "Kapat" answered "Evet", the set's "Kaydet" (then "Kapat"), or the program's exit
// answered "Evet". Where the formula holds what its file holds, "Açık set dosyası formülleri değişti!" is
// not asked and no byte of any file of the set changes; where it does not, it is asked and the formula's
// file is written, its saved solution one run's whole, checked by Python's dbfread against GLPK's solve of
// the saved problem. No change flag stands in front of the comparison: a writer that changes a formula
// object or the set's rows without setting the flags that go with it (the set's mark of changed
// formulas, the object's own, both, or for an object with no record of its file) still gets its question
// and its write. A set row left out at the open for its missing formula file is told as going at the
// next save, and every road then asks about the set file and writes it without the row.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QFile>
#include <QMap>

#include <functional>
#include <optional>

#include "core/problem/problem_file_format.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/text/number_text.h"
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
namespace set_save_roads_test {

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

// The set row of ORNEK3, whose formula file is missing at the open in one situation.
const QString kLeftOutFile = QStringLiteral("ORNEK3.PKD");
const QString kSetFile = QStringLiteral("ORNEK.PCK");

// The box of the open for that row: why it is left out, and that the set file loses it at the next save.
const QString kMissingFileBox = QStringLiteral(
    "ORNEK3.PKD formül dosyası yok\r\n\r\nLütfen <Karma Yem Kodu>-><Düzenle> komutunu çalıştıralım!\r\n\r\n"
    "Bu satır sete alınmadı; set dosyası onu şimdilik saklıyor, set bir sonraki kaydedilişinde bu satır set "
    "dosyasından silinecek.");

// The set file's rows (code, amount, file) as the table holds them.
QList<QStringList> setFileRows(const QString& file) {
    QList<QStringList> rows;
    platform::DbfTable table;
    EXPECT_TRUE(table.open(file, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    for (bool more = table.goTop(); more && !table.eof(); more = table.skip(1)) {
        QStringList row;
        for (const char* field : {"KNAME", "PAMOUNT", "DFPAN"})
            row.append(table.fieldGet(QLatin1String(field)).toString().trimmed());
        rows.append(row);
    }
    return rows;
}

// The price a problem file holds for a feedstuff, by value.
double priceInFile(const QString& file, const QString& feedstuff) {
    platform::DbfTable table;
    EXPECT_TRUE(table.open(file, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    for (bool more = table.goTop(); more && !table.eof(); more = table.skip(1))
        if (table.fieldGet(pkd::YMADI).toString().trimmed() == feedstuff)
            return numberTextValue(table.fieldGet(pkd::YMFIAT).toString());
    ADD_FAILURE() << feedstuff.toStdString() << " is not in " << file.toStdString();
    return 0.0;
}

enum class Road { KapatEvet, Kaydet, Exit };

class SetSaveRoads;

struct Situation {
    const char* name;
    std::function<void()> store;  // the files as left before the set is opened
    std::function<void(SetSaveRoads&)> session;
    QStringList written;  // the files of the set a save writes (none: nothing is asked, no byte changes)
    // The run a written ORNEK1.PKD holds, checked against GLPK (optimum or not); none where its saved
    // solution is left as the file held it.
    std::optional<bool> optimum;
    int formulas = 3;  // in the set as it opens
};

void PrintTo(const Situation& s, std::ostream* os) { *os << s.name; }

class SetSaveRoads : public multimixtest::FormulaWindowTest,
                     public ::testing::WithParamInterface<std::tuple<Situation, Road>> {
protected:
    void SetUp() override {
        ExampleSetShellTest::SetUp();
        const Situation& situation = std::get<0>(GetParam());
        if (situation.store) situation.store();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(shell_->DOOPENFILE(dataFile(kSetFile)));
        ASSERT_EQ(shell_->openSet().AFORMULOBJ.size(), situation.formulas);
        ASSERT_EQ(shell_->openSet().AFORMULSET[0].DFPAN.trimmed(), kFormulaFile);
        for (const platform::MessageBoxRequest& box : messages_.shown) openBoxes_.append(box.text);
    }

public:
    // A writer that changes formula `k`'s object (from 1) by hand, as a set command could: the price of its
    // first priced feedstuff raised (the saved solution stays as the file holds it). `ownFlags`: the object marked changed as RESETSFOBJECT marks it (LFDEG and its
    // feedstuff group); `setFlag`: the set's mark of changed formulas (LFORMULDEG); `record`: whether the
    // object keeps its record of what its file holds. The objects are shared with what was taken from
    // them: the changed one is a copy.
    void changeObject(int k, bool ownFlags, bool setFlag, bool record = true) {
        MultiMixState& s = shell_->openSet();
        ASSERT_LE(k, s.AFORMULOBJ.size());
        auto o = std::make_shared<SFORMULAREAD>(*s.AFORMULOBJ[k - 1]);
        qsizetype at = -1;
        for (qsizetype j = 0; j < o->ACFYMGIR.size() && at < 0; ++j)
            if (!o->ACFYMGIR[j].YMPRICE.trimmed().isEmpty()) at = j;
        ASSERT_GE(at, 0) << "a priced feedstuff";
        const double price = numberTextValue(o->ACFYMGIR[at].YMPRICE) + 50.0;
        o->ACFYMGIR[at].YMPRICE = numberField(price, 11, 3);
        o->LFDEG = o->LFYMDEG = ownFlags;
        if (!record) o->fileHolds.reset();
        s.AFORMULOBJ[k - 1] = o;
        s.LFORMULDEG = setFlag;
        prices_.append({s.AFORMULSET[k - 1].DFPAN.trimmed(), o->ACFYMNAME[at], price});
    }
    // A writer that changes the set's rows by hand (the first formula's production amount) without
    // marking the set changed (LSETDEG).
    void changeSetRow() {
        MultiMixState& s = shell_->openSet();
        s.AFORMULSET[0].PAMOUNT = QStringLiteral("12");
        s.LSETDEG = false;
    }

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
    int formulasQuestions() const { return questions(formulasChangedQuestion()); }
    int setQuestions() const { return questions(setChangedQuestion(kSetFile)); }
    int questions(const QString& text) const {
        int n = 0;
        for (const platform::MessageBoxRequest& box : messages_.shown) n += box.text == text;
        return n;
    }

    struct Price {
        QString file;
        QString feedstuff;
        double price;
    };
    QList<Price> prices_;     // what the writers put into the objects
    QStringList openBoxes_;  // the boxes the open showed
};

const Situation kSituations[] = {
    {"NoEdit", {}, [](SetSaveRoads& t) { ASSERT_NE(t.feedstuffs(), nullptr); }, {}, true},
    {"AnEditTypedBack", {},
     [](SetSaveRoads& t) {
         t.typePrice(QStringLiteral("Bitkisel Yağ"), QStringLiteral("20"));
         t.typePrice(QStringLiteral("Bitkisel Yağ"), QStringLiteral("48"));
     },
     {}, true},
    {"AnEditAFailedSolveTheValueTypedBack", {},
     [](SetSaveRoads& t) {
         t.typeLowerLimit(QStringLiteral("HP"), QStringLiteral("99"));
         t.solveFormula(false);
         t.typeLowerLimit(QStringLiteral("HP"), QStringLiteral("20.5"));
     },
     {}, true},
    {"APriceTypedBackOverTwoWindowSessions", {},
     [](SetSaveRoads& t) {
         t.typePrice(QStringLiteral("Bitkisel Yağ"), QStringLiteral("20"));
         t.closeWindows();
         t.typePrice(QStringLiteral("Bitkisel Yağ"), QStringLiteral("48"));
     },
     {}, true},
    {"AFailedSolveThenARealEdit",
     [] { putField(dataFile(kFormulaFile), pkd::BMADI, QStringLiteral("HP"), pkd::BMALTLIM, QStringLiteral("    99.0000")); },
     [](SetSaveRoads& t) {
         t.solveFormula(false);
         t.raiseAPriceLeftOut();
     },
     {kFormulaFile}, false},
    {"ARealEditAfterASolve",
     [] {
         putField(dataFile(kFormulaFile), pkd::YMADI, QString(), pkd::YMKCOZUM, QStringLiteral("     99.999"));
         storeSavedCost(dataFile(kFormulaFile), QStringLiteral("     55.555"));
     },
     [](SetSaveRoads& t) {
         t.solveFormula(true);
         t.raiseALimitNotReached();
     },
     {kFormulaFile}, true},
    // Writers that leave a flag unset: the comparison finds what they changed all the same.
    {"AnObjectChangedWithoutTheSetsMark", {}, [](SetSaveRoads& t) { t.changeObject(1, true, false); }, {kFormulaFile},
     std::nullopt},
    {"AnObjectChangedWithoutItsOwnMark", {}, [](SetSaveRoads& t) { t.changeObject(1, false, true); }, {kFormulaFile},
     std::nullopt},
    {"TwoObjectsChangedOneWithoutItsOwnMark", {},
     [](SetSaveRoads& t) {
         t.changeObject(1, true, true);
         t.changeObject(2, false, true);
     },
     {kFormulaFile, QStringLiteral("ORNEK2.PKD")}, std::nullopt},
    {"TheSetsRowsChangedWithoutItsMark", {}, [](SetSaveRoads& t) { t.changeSetRow(); }, {kSetFile}, std::nullopt},
    {"AnObjectWithoutARecordOfItsFileChangedWithoutItsGroupsMark", {},
     [](SetSaveRoads& t) { t.changeObject(1, false, true, false); }, {kFormulaFile}, std::nullopt},
    // The set file names a formula file that is not there: the open leaves the row out, saying so.
    {"AFormulaFileMissingAtTheOpen", [] { ASSERT_TRUE(QFile::remove(dataFile(kLeftOutFile))); }, [](SetSaveRoads&) {},
     {kSetFile}, std::nullopt, 2},
};

TEST_P(SetSaveRoads, AskedAndWrittenOnlyWhereAFileDiffersFromWhatItHolds) {
    const auto& [situation, road] = GetParam();
    QMap<QString, QByteArray> before;
    for (const QString& name : {kSetFile, kFormulaFile, QStringLiteral("ORNEK2.PKD"), kLeftOutFile})
        before.insert(name, testsupport::readBytes(dataFile(name)));
    if (situation.formulas < 3) {
        EXPECT_TRUE(openBoxes_.contains(kMissingFileBox)) << openBoxes_.join("\n").toStdString();
    }

    situation.session(*this);
    if (HasFatalFailure()) return;
    closeWindows();
    if (HasFatalFailure()) return;
    const QList<SETROW> rows = shell_->openSet().AFORMULSET;
    const bool formulas = situation.written.size() > situation.written.count(kSetFile);
    const bool set = situation.written.contains(kSetFile);
    messages_.clear();
    switch (road) {
    case Road::KapatEvet:
        messages_.answer(platform::mb::IdYes);
        shell_->FILECLOSE();
        EXPECT_EQ(formulasQuestions(), formulas ? 1 : 0);
        EXPECT_EQ(setQuestions(), set ? 1 : 0);
        break;
    case Road::Kaydet:
        shell_->FILESAVE();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(testsupport::readBytes(dataFile(it.key())) == it.value(), !situation.written.contains(it.key()))
                << it.key().toStdString() << ": Kaydet writes what differs, and only then";
        messages_.answer(platform::mb::IdYes);
        shell_->FILECLOSE();
        EXPECT_EQ(formulasQuestions(), 0) << "the files hold the set after Kaydet";
        EXPECT_EQ(setQuestions(), 0) << "the set file holds the set after Kaydet";
        break;
    case Road::Exit:
        messages_.answer(platform::mb::IdYes);
        messages_.answer(platform::mb::IdYes);
        EXPECT_TRUE(shell_->close());
        EXPECT_EQ(formulasQuestions(), formulas ? 1 : 0);
        EXPECT_EQ(setQuestions(), set ? 1 : 0);
        break;
    }
    for (const platform::MessageBoxRequest& box : messages_.shown)
        EXPECT_NE(box.caption, QStringLiteral("Hata...")) << box.text.toStdString();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(testsupport::readBytes(dataFile(it.key())) == it.value(), !situation.written.contains(it.key()))
            << it.key().toStdString();
    if (situation.optimum) savedsolution::expectOneRunOfTheSavedProblem(dataFile(kFormulaFile), *situation.optimum);
    for (const Price& p : prices_) {
        SCOPED_TRACE(p.file.toStdString());
        EXPECT_DOUBLE_EQ(priceInFile(dataFile(p.file), p.feedstuff), p.price);
        // What a writer changed goes into the file with the solution the file held.
        EXPECT_EQ(savedsolution::readSaved(dataFile(p.file)).shares,
                  savedsolution::readSaved(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + p.file).shares);
    }
    if (set) {
        QList<QStringList> held;
        for (const SETROW& row : rows) held.append({row.KNAME, row.PAMOUNT, row.DFPAN});
        EXPECT_EQ(setFileRows(dataFile(kSetFile)), held) << "the set file holds the set's rows";
    }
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

// The set row of a formula file missing at the open goes the same way on both roads of a save: what
// "Kapat" answered "Evet" writes into the set file is byte for byte what "Kaydet" writes, the set's two
// rows without the third; "Hayır" keeps the file as it was, the third row and all.
class MissingFormulaFileRoads : public multimixtest::ExampleSetShellTest {
protected:
    // The set opened from `original` again, the road taken, the set file's bytes afterwards.
    QByteArray afterRoad(const QByteArray& original, const std::function<void()>& road) {
        QFile file(dataFile(kSetFile));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(original), original.size());
        file.close();
        messages_.clear();
        EXPECT_TRUE(shell_->DOOPENFILE(dataFile(kSetFile)));
        EXPECT_EQ(shell_->openSet().AFORMULOBJ.size(), 2);
        QStringList boxes;
        for (const platform::MessageBoxRequest& box : messages_.shown) boxes.append(box.text);
        EXPECT_TRUE(boxes.contains(kMissingFileBox)) << boxes.join("\n").toStdString();
        messages_.clear();
        road();
        EXPECT_TRUE(shell_->openSet().AFORMULSET.isEmpty()) << "the set closed";
        return testsupport::readBytes(dataFile(kSetFile));
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const platform::MessageBoxRequest& box : messages_.shown) texts.append(box.text);
        return texts;
    }
};

TEST_F(MissingFormulaFileRoads, KapatEvetWritesWhatKaydetWritesAndHayirKeepsTheFile) {
    ASSERT_TRUE(QFile::remove(dataFile(kLeftOutFile)));
    const QByteArray original = testsupport::readBytes(dataFile(kSetFile));
    const QStringList asked{setChangedQuestion(kSetFile)};
    const QByteArray hayir = afterRoad(original, [&] {
        messages_.answer(platform::mb::IdNo);
        shell_->FILECLOSE();
        EXPECT_EQ(shownTexts(), asked) << "Kapat asks about the set file";
    });
    const QByteArray evet = afterRoad(original, [&] {
        messages_.answer(platform::mb::IdYes);
        shell_->FILECLOSE();
        EXPECT_EQ(shownTexts(), asked);
    });
    const QByteArray kaydet = afterRoad(original, [&] {
        shell_->FILESAVE();
        shell_->FILECLOSE();
        EXPECT_EQ(shownTexts(), QStringList()) << "after Kaydet the set file holds the set";
    });
    EXPECT_TRUE(hayir == original) << "Hayır keeps the set file's bytes";
    EXPECT_TRUE(evet == kaydet) << "both roads write the same bytes";
    EXPECT_FALSE(evet == original);
    EXPECT_EQ(setFileRows(dataFile(kSetFile)),
              (QList<QStringList>{{"ORNEK1", "10", "ORNEK1.PKD"}, {"ORNEK2", "5", "ORNEK2.PKD"}}));
}

}  // namespace

}  // namespace set_save_roads_test
}  // namespace
