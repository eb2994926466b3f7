// Edits made in a formula's own windows reach the set's solve and the files of its save. Each edit kind
// is made in the window of one formula of the example set, the window closed with its "Kapat"; then the
// set is solved in the all-formulas window that stayed open, or after "Yem Maddeleri" put the formula
// back; then saved with "Kaydet", or closed with Evet to "Açık set dosyası formülleri değişti!". The
// solve equals GLPK's optimum of the set built anew from the files that the single-formula save of the
// edited formula writes, and every formula file of the set reads back as that save wrote it (rows,
// stock flags, matrix shape and cells, report parameters).
// And the writer's refusal: a changed formula whose matrix does not fit its lists stops the set's save
// with a box naming it, and no file of the set changes.
#include <gtest/gtest.h>

#include <glpk.h>

#include <QFile>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>

#include "controls/icon_push_button.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "core/set/aggregate_table.h"
#include "core/set/augmentation.h"
#include "core/set/formula_object.h"
#include "core/set/mb_optimizer.h"
#include "core/tables/crypt_server.h"
#include "core/text/number_text.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_grid.h"
#include "editing/group_combination_dialog.h"
#include "editing/group_member_dialogs.h"
#include "editing/nutrient_rows.h"
#include "multimix/all_formulas_window.h"
#include "multimix/formula_dialogs.h"
#include "multimix/formula_binding.h"
#include "multimix/nutrient_window.h"
#include "multimix/price_dialogs.h"
#include "multimix/report_driver.h"
#include "frame/report_parameters_dialog.h"
#include "multimix/set_life_cycle.h"
#include "multimix/set_save_group.h"
#include "core/set/set_file.h"
#include "platform/file_identity.h"
#include "tests/common/working_problem.h"
#include "tests/editing/add_feedstuff_pick.h"
#include "tests/editing/group_fixture.h"
#include "tests/editing/modal_script.h"
#include "tests/fixtures/lp/feed_lp.h"
#include "tests/fixtures/lp/model_glpk.h"
#include "tests/multimix/formula_window_fixture.h"

namespace {

using namespace multimix;

enum class Route { AllFormulasLeftOpen, YemMaddeleri };
enum class Save { Kaydet, KapatEvet };

class FormulaWindowSetEdits;

// One edit kind: the formula it is made in, the edit in that formula's windows (left open), and what it
// must have changed in the working problem.
struct EditCase {
    const char* name;
    int formula;
    std::function<void(FormulaWindowSetEdits&)> edit;
    std::function<void(const ProblemModel& before, const ProblemModel& after)> changed;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

QString dataFile(const QString& name) { return programState().CDATADIR + QLatin1Char('/') + name; }

QByteArray bytesOf(const QString& path) { return testsupport::readBytes(path); }

// A formula file read as a set reads it.
std::shared_ptr<SFORMULAREAD> readFormula(const QString& file, const QString& code) {
    ProblemModel scratch;
    return std::make_shared<SFORMULAREAD>(scratch, nullptr, file, code);
}

using CellPairs = std::initializer_list<std::pair<QString, QString>>;

// Everything of a formula file but its solution: the rows' data cells (by the entry rule), stock flags,
// matrix and report parameters but the saved cost.
void expectSameFormula(const SFORMULAREAD& got, const SFORMULAREAD& want, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.RESULT, 1);
    ASSERT_EQ(got.ACFYMNAME, want.ACFYMNAME);
    EXPECT_EQ(got.ALFYMSTK, want.ALFYMSTK);
    for (qsizetype i = 0; i < got.ACFYMGIR.size(); ++i) {
        const YMGIRROW &a = got.ACFYMGIR[i], &b = want.ACFYMGIR[i];
        EXPECT_EQ(a.YMKOD, b.YMKOD) << i;
        for (const auto& [x, y] : CellPairs{{a.YMPRICE, b.YMPRICE}, {a.YMFIX, b.YMFIX}, {a.YMLLIMIT, b.YMLLIMIT},
                                            {a.YMULIMIT, b.YMULIMIT}})
            EXPECT_TRUE(sameCellEntry(x, y)) << a.YMNAME.toStdString() << ": " << x.toStdString() << " / " << y.toStdString();
    }
    ASSERT_EQ(got.ACFBMNAME, want.ACFBMNAME);
    EXPECT_EQ(got.ACFBMUNIT, want.ACFBMUNIT);
    for (qsizetype i = 0; i < got.ACFBMGIR.size(); ++i) {
        const BMGIRROW &a = got.ACFBMGIR[i], &b = want.ACFBMGIR[i];
        EXPECT_EQ(a.BMKOD, b.BMKOD) << i;
        for (const auto& [x, y] : CellPairs{{a.BMFIX, b.BMFIX}, {a.BMLLIMIT, b.BMLLIMIT}, {a.BMULIMIT, b.BMULIMIT}})
            EXPECT_TRUE(sameCellEntry(x, y)) << a.BMNAME.toStdString() << ": " << x.toStdString() << " / " << y.toStdString();
    }
    ASSERT_EQ(got.ACFMATRIX.size(), want.ACFMATRIX.size());
    for (qsizetype r = 0; r < got.ACFMATRIX.size(); ++r) {
        ASSERT_EQ(got.ACFMATRIX[r].size(), got.ACFYMGIR.size()) << "matrix row " << r;
        ASSERT_EQ(got.ACFMATRIX[r].size(), want.ACFMATRIX[r].size()) << "matrix row " << r;
        for (qsizetype c = 0; c < got.ACFMATRIX[r].size(); ++c)
            EXPECT_TRUE(sameCellEntry(got.ACFMATRIX[r][c], want.ACFMATRIX[r][c])) << "cell " << r << "," << c;
    }
    EXPECT_EQ(got.AFDEFPARMS.mid(0, 7), want.AFDEFPARMS.mid(0, 7));
}

// The reference matrix and the nutrient definitions in the user's folder, as the add dialogs read them.
void installReferenceTables() {
    for (const char* table : {"PVNREFMAT.DBF", "PVNBMDESC.DBF"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(FEEDSUITE_DEFAULT_DATA_DIR "/") + QLatin1String(table),
                                programState().CUSERROOT + QLatin1Char('/') + QLatin1String(table)));
    REFMATCRYPT();
}

class FormulaWindowSetEdits : public multimixtest::FormulaWindowTest,
                              public ::testing::WithParamInterface<std::tuple<EditCase, Route, Save>> {
public:
    MultiMixState& set() { return shell_->openSet(); }
    MM_SSHELLWINDOW& shell() { return *shell_; }
    MM_BYM_GIR_WIN* feedstuffs() { return feedstuffWindow(); }
    MM_BBM_GIR_WIN* nutrients() {
        if (!shell_->GETDWINDOW(QStringLiteral("BBM_GIR_WIN"))) shell_->BM_GIRIS();
        return qobject_cast<MM_BBM_GIR_WIN*>(shell_->GETDWINDOW(QStringLiteral("BBM_GIR_WIN")));
    }
    // The grid record whose name is `name`, else `fallback`.
    static int recordOf(platform::DataGrid* grid, const QString& name, int fallback) {
        const platform::ArrayServer* server = grid->server();
        for (int rec = 1; server && rec <= server->lastRec(); ++rec)
            if (server->value(rec, QStringLiteral("YMNAME")).toString().trimmed() == name) return rec;
        return fallback;
    }
    // A command of the feedstuff window's menu on record `rec`, its question answered Evet.
    void feedstuffCommand(int command, int rec) {
        clickCell(feedstuffs()->BROWSER(), FeedstuffGrid::ColLower, rec);
        messages_.answer(platform::mb::IdYes);
        ASSERT_TRUE(feedstuffs()->menu()->chooseCommand(command));
    }
    // A command of the nutrient window's menu on record `rec`, its question answered Evet.
    void nutrientCommand(int command, int rec) {
        clickCell(nutrients()->BROWSER(), NutrientRows::ColLower, rec);
        messages_.answer(platform::mb::IdYes);
        ASSERT_TRUE(nutrients()->menu()->chooseCommand(command));
    }
    void typeFeedstuff(int column, int rec, const QString& text) { ASSERT_TRUE(typeInto(feedstuffs()->BROWSER(), column, rec, text)); }
    void typeNutrient(int column, int rec, const QString& text) { ASSERT_TRUE(typeInto(nutrients()->BROWSER(), column, rec, text)); }
    // "YM Grup/Komb. Ekle" of the nutrient window: the coefficients prepared by "<O.O>" (whose own dialog
    // `prepare` scripts), the name typed, "Tamam"; then an upper limit typed into the new row.
    template <typename Members>
    void addGroupRow(bool combination, const QString& name, std::function<void(Members*)> prepare, const QString& upper) {
        MM_BBM_GIR_WIN* window = nutrients();
        ASSERT_NE(window, nullptr);
        bool prepared = false;
        editingtests::whenModal<GRP_KMB_WIND>([&](GRP_KMB_WIND* dialog) {
            if (combination) QTest::mouseClick(dialog->RBKOMB(), Qt::LeftButton);
            editingtests::whenModal<Members>([&](Members* members) {
                prepared = true;
                prepare(members);
            });
            QTest::mouseClick(dialog->PBFILL0Button(), Qt::LeftButton);
            QTest::mouseClick(dialog->SLE_GKADI(), Qt::LeftButton);
            QTest::keyClicks(dialog->SLE_GKADI(), name);
            QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
        });
        ASSERT_TRUE(window->menu()->chooseCommand(editingmenu::kBmGroupAdd));
        ASSERT_TRUE(prepared) << "the dialog of \"<O.O>\" opened";
        typeNutrient(NutrientRows::ColUpper, int(problemModel().ABMGIR.size()), upper);
    }
    OALL_ING_WIN* allFormulas() const {
        return qobject_cast<OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
    }
};

// ---- the edit kinds ------------------------------------------------------------------------------------

QList<int> positionsDiffering(const QList<bool>& a, const QList<bool>& b) {
    QList<int> at;
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) at.append(int(i));
    return at;
}

const EditCase kEdits[] = {
    {"FeedstuffDeleted", 3,
     [](FormulaWindowSetEdits& t) {
         t.feedstuffCommand(editingmenu::kYmDelete, t.recordOf(t.feedstuffs()->BROWSER(), QStringLiteral("Melas"), 2));
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         EXPECT_EQ(after.AYMGIR.size(), before.AYMGIR.size() - 1);
         EXPECT_EQ(after.AMATRIS.value(0).size(), after.AYMGIR.size());
     }},
    {"FeedstuffAdded", 1,
     [](FormulaWindowSetEdits& t) {
         installReferenceTables();
         editingtests::whenModal<DATADLGSENSITIVESEARCH>(
             [](DATADLGSENSITIVESEARCH* d) { ASSERT_EQ(editingtests::addNewFeedstuffs(d, 1).size(), 1); });
         ASSERT_TRUE(t.feedstuffs()->menu()->chooseCommand(editingmenu::kYmAdd));
         // Priced, so that the solve may take it.
         t.typeFeedstuff(FeedstuffGrid::ColPrice, t.feedstuffs()->BROWSER()->server()->lastRec(), QStringLiteral("1"));
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         EXPECT_EQ(after.AYMGIR.size(), before.AYMGIR.size() + 1);
         EXPECT_TRUE(sameCellEntry(after.AYMGIR.last().YMPRICE, QStringLiteral("1")));
     }},
    {"StockFlag", 1,
     [](FormulaWindowSetEdits& t) {
         t.feedstuffCommand(editingmenu::kYmStock, t.recordOf(t.feedstuffs()->BROWSER(), QStringLiteral("Mısır Gluteni %60"), 2));
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         EXPECT_EQ(positionsDiffering(before.AYMSTOK, after.AYMSTOK).size(), 1);
     }},
    {"Price", 2, [](FormulaWindowSetEdits& t) { t.typeFeedstuff(FeedstuffGrid::ColPrice, 1, QStringLiteral("1")); },
     [](const ProblemModel&, const ProblemModel& after) { EXPECT_TRUE(sameCellEntry(after.AYMGIR[0].YMPRICE, QStringLiteral("1"))); }},
    {"FeedstuffLimit", 2, [](FormulaWindowSetEdits& t) { t.typeFeedstuff(FeedstuffGrid::ColLower, 1, QStringLiteral("1")); },
     [](const ProblemModel&, const ProblemModel& after) { EXPECT_TRUE(sameCellEntry(after.AYMGIR[0].YMLLIMIT, QStringLiteral("1"))); }},
    {"NutrientLimit", 3,
     [](FormulaWindowSetEdits& t) {
         // The first row with a lower limit: a little more of it.
         const ProblemModel& m = problemModel();
         for (int r = 0; r < m.ABMGIR.size(); ++r)
             if (!m.ABMGIR[r].BMLLIMIT.trimmed().isEmpty() && numberTextValue(m.ABMGIR[r].BMLLIMIT) > 0) {
                 t.typeNutrient(NutrientRows::ColLower, r + 1,
                                numberField(numberTextValue(m.ABMGIR[r].BMLLIMIT) * 1.02, 11, 4).trimmed());
                 return;
             }
         FAIL() << "no row with a lower limit";
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         EXPECT_FALSE(sameTableRows(before.ABMGIR, after.ABMGIR));
         EXPECT_EQ(before.ABMGIR.size(), after.ABMGIR.size());
     }},
    {"NutrientDeleted", 2,
     [](FormulaWindowSetEdits& t) {
         // The last row that is not reserved.
         const ProblemModel& m = problemModel();
         int rec = int(m.ABMGIR.size());
         while (rec > 1 && isReservedRowName(m.ABMNAMES.value(rec - 1))) --rec;
         t.nutrientCommand(editingmenu::kBmDelete, rec);
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         EXPECT_LT(after.ABMGIR.size(), before.ABMGIR.size());
         EXPECT_EQ(after.AMATRIS.size(), after.ABMGIR.size());
     }},
    // A ratio row of the first two nutrients that are not reserved, through the choice dialogs.
    {"RatioRow", 1,
     [](FormulaWindowSetEdits& t) {
         MM_BBM_GIR_WIN* window = t.nutrients();
         ASSERT_NE(window, nullptr);
         QStringList names;
         for (const QString& name : problemModel().ABMNAMES)
             if (!isReservedRowName(name) && names.size() < 2) names.append(name);
         ASSERT_EQ(names.size(), 2);
         editingtests::chooseInChoiceDialogs(names);
         ASSERT_TRUE(window->menu()->chooseCommand(editingmenu::kBmRatio));
         // With a limit (a ratio row without one is not written): one that does not bind.
         t.typeNutrient(NutrientRows::ColUpper, int(problemModel().ABMGIR.size()), QStringLiteral("50"));
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         ASSERT_EQ(after.ABMGIR.size(), before.ABMGIR.size() + 1);
         EXPECT_TRUE(isRatioRowName(after.ABMNAMES.last())) << after.ABMNAMES.last().toStdString();
         EXPECT_TRUE(sameCellEntry(after.ABMGIR.last().BMULIMIT, QStringLiteral("50")));
         EXPECT_EQ(after.AMATRIS.size(), after.ABMGIR.size());
     }},
    // A group row of the first two feedstuffs, through the member dialog.
    {"GroupRow", 2,
     [](FormulaWindowSetEdits& t) {
         t.addGroupRow<GRUP_BELIR_DLG>(false, QStringLiteral("Ikili"), [](GRUP_BELIR_DLG* members) {
             for (const int row : {1, 2}) editingtests::clickGridCell(members->BROWSER(), 3, row);
             QTest::mouseClick(members->PBKAYDETButton(), Qt::LeftButton);
         }, QStringLiteral("60"));
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         ASSERT_EQ(after.ABMGIR.size(), before.ABMGIR.size() + 1);
         EXPECT_EQ(groupCombinationSuffix(after.ABMNAMES.last()), GROUPSUFFIX) << after.ABMNAMES.last().toStdString();
         EXPECT_EQ(groupMembersOfRow(after.AMATRIS.last()), QList<int>({1, 2}));
     }},
    // A combination row 1:2 of the first two feedstuffs, through the pair dialog.
    {"CombinationRow", 3,
     [](FormulaWindowSetEdits& t) {
         t.addGroupRow<KOMB_BELIR_DLG>(true, QStringLiteral("Cift"), [](KOMB_BELIR_DLG* pair) {
             grouptests::chooseName(pair->BROWSER(), 1, 0);
             grouptests::typeIntoCell(pair->BROWSER(), 3, 1, QStringLiteral("1"));
             grouptests::chooseName(pair->BROWSER(), 2, 1);
             grouptests::typeIntoCell(pair->BROWSER(), 3, 2, QStringLiteral("2"));
             QTest::mouseClick(pair->PBTAMAMButton(), Qt::LeftButton);
         }, QStringLiteral("5"));
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         ASSERT_EQ(after.ABMGIR.size(), before.ABMGIR.size() + 1);
         EXPECT_EQ(groupCombinationSuffix(after.ABMNAMES.last()), COMBINATIONSUFFIX) << after.ABMNAMES.last().toStdString();
         EXPECT_EQ(after.AMATRIS.last().size(), after.AYMGIR.size());
         EXPECT_TRUE(combinationPairOfRow(after.AMATRIS.last()).has_value());
     }},
    // A nutrient of the definitions the formula does not have, through "Besin Maddesi Ekle", with a limit.
    {"NutrientAdded", 1,
     [](FormulaWindowSetEdits& t) {
         installReferenceTables();
         editingtests::whenModal<MM_BBESMADEKLE_DLG>([](MM_BBESMADEKLE_DLG* dialog) {
             const platform::ArrayServer* list = dialog->BROWSER()->server();
             ASSERT_NE(list, nullptr);
             int row = 0;
             for (int rec = 1; rec <= list->recCount() && row == 0; ++rec)
                 if (!problemModel().ABMNAMES.contains(list->value(rec, QStringLiteral("BMNAME")).toString().trimmed())) row = rec;
             ASSERT_GT(row, 0);
             static_cast<QAbstractItemView*>(dialog->BROWSER())->scrollTo(dialog->BROWSER()->model()->index(row - 1, 2));
             QApplication::processEvents();
             editingtests::clickGridCell(dialog->BROWSER(), 3, row);
             QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);
         });
         ASSERT_TRUE(t.nutrients()->menu()->chooseCommand(editingmenu::kBmAdd));
         t.typeNutrient(NutrientRows::ColUpper, int(problemModel().ABMGIR.size()), QStringLiteral("9999"));
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         ASSERT_EQ(after.ABMGIR.size(), before.ABMGIR.size() + 1);
         EXPECT_FALSE(before.ABMNAMES.contains(after.ABMNAMES.last()));
         EXPECT_TRUE(sameCellEntry(after.ABMGIR.last().BMULIMIT, QStringLiteral("9999")));
         EXPECT_EQ(after.AMATRIS.size(), after.ABMGIR.size());
         EXPECT_EQ(after.AMATRIS.last().size(), after.AYMGIR.size());
     }},
    // The report parameters of the formula's saved-solution report ("Kayıtlı Çözüm Raporu Al"): the
    // company name typed, "Tamam"; the report road loads the formula into the working problem.
    {"ReportParameters", 2,
     [](FormulaWindowSetEdits& t) {
         editingtests::chooseInChoiceDialogs({t.set().AFORMULSET[1].KNAME.trimmed()});
         editingtests::whenModal<KYPARMGIR_WIN>([](KYPARMGIR_WIN* d) {
             d->SLE_SKADI()->selectAll();
             QTest::keyClicks(d->SLE_SKADI(), QStringLiteral("Yeni Firma"));
             QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton);
         });
         t.shell().KRAPORAL();
     },
     [](const ProblemModel&, const ProblemModel& after) {
         EXPECT_TRUE(after.LPARMCHANGED);
         EXPECT_EQ(after.APARMS.value(4).trimmed(), QStringLiteral("Yeni Firma"));
     }},
    // The matrix window's closing write-back: a cell of the working matrix and the hook it calls.
    {"MatrixCell", 1,
     [](FormulaWindowSetEdits& t) {
         ProblemModel& m = problemModel();
         FormulaBinding::commitOpenWindows();
         m.AMATRIS[0][0] = numberField(numberTextValue(m.AMATRIS[0][0]) + 0.5, 11, 4);
         FormulaBinding::tableWrittenBack(t.set(), m, FormulaTable::Matrix);
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         EXPECT_FALSE(sameCellEntry(before.AMATRIS[0][0], after.AMATRIS[0][0]));
     }},
};

// ---- the set solve and the save, after each edit kind ----------------------------------------------------

// The optimum of the set built anew from its files, with `replaced` standing for one formula's file; per
// augmented feedstuff name the tons GLPK gives it.
struct Oracle {
    double cost = 0.0;
    std::map<QString, double> tons;
    QStringList feedstuffs;
    QStringList nutrients;
};

// The optimum of the set made of `objects`.
Oracle oracleOfObjects(const QList<SETROW>& rows, const QList<std::shared_ptr<SFORMULAREAD>>& objects) {
    MultiMixState s;
    s.AFORMULSET = rows;
    s.AFORMULOBJ = objects;
    AUGMENTATION augmentation(s);
    s.NPRICEFACTOR = 1.0;
    PAAGBIRCARP(s);
    const SetProgram p = MB_ROPTIMIZER::MODEL(s);
    glp_prob* g = modelglpk::toGlpk(p.lp);
    const feedlp::GlpkResult r = feedlp::solveWithGlpk(g, p.lp.NYMCOLS, true);
    glp_delete_prob(g);
    EXPECT_EQ(r.status, GLP_OPT);
    Oracle o;
    o.cost = r.objective * s.NPRICEFACTOR;
    for (int j = 0; j < p.lp.NYMCOLS && j < int(r.x.size()); ++j) o.tons[p.lp.AYMADI.value(j).trimmed()] = r.x[j];
    o.feedstuffs = s.AMBYMNAMES;
    o.nutrients = s.AMBBMNAMES;
    return o;
}

Oracle oracleOfFiles(const MultiMixState& shown, int formula, const QString& replaced) {
    QList<SETROW> rows = shown.AFORMULSET;
    rows[formula - 1].DFPAN = replaced;
    QList<std::shared_ptr<SFORMULAREAD>> objects;
    for (const SETROW& row : rows) objects.append(readFormula(row.DFPAN, row.KNAME));
    return oracleOfObjects(rows, objects);
}

TEST_P(FormulaWindowSetEdits, TheSetSolveAndTheSaveTakeTheEditAsTheSingleFormulaSaveDoes) {
    const auto& [edit, route, save] = GetParam();
    QMap<QString, QByteArray> untouched;
    for (const SETROW& row : set().AFORMULSET) untouched.insert(row.DFPAN, bytesOf(dataFile(row.DFPAN)));

    ASSERT_TRUE(openFormula(edit.formula));
    const ProblemModel before = problemModel();
    edit.edit(*this);
    if (HasFatalFailure()) return;
    // "Kapat" of each window of the formula: the window writes its grid back.
    if (auto* w = qobject_cast<MM_BBM_GIR_WIN*>(shell_->GETDWINDOW(QStringLiteral("BBM_GIR_WIN")))) {
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kBmClose));
    }
    if (auto* w = feedstuffs()) {
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmClose));
    }
    settle();
    ASSERT_EQ(feedstuffs(), nullptr);
    const ProblemModel after = problemModel();
    edit.changed(before, after);

    // The single-formula save of the edited formula, into a copy of its file as the set opened it.
    const SETROW row = set().AFORMULSET[edit.formula - 1];
    const QString reference = QStringLiteral("REF_") + row.DFPAN;
    ASSERT_TRUE(QFile::copy(dataFile(row.DFPAN), dataFile(reference)));
    {
        ProblemModel single = after;
        SaveFlags::setAll(single);
        PDBFUPDATE writer(single, dataFile(reference), platform::FileIdentity::of(dataFile(reference)), nullptr, true);
        ASSERT_TRUE(writer.RESULT) << writer.ERRORTEXT.toStdString();
    }

    // (The report road closes every child window, the all-formulas window too: it comes again by
    // "Yem Maddeleri" on both routes.)
    if (route == Route::YemMaddeleri || !allFormulas()) shell_->MB_YM_WGIRIS();
    OALL_ING_WIN* all = allFormulas();
    ASSERT_NE(all, nullptr);
    all->PBCOZUM_MB();
    ASSERT_EQ(set().NMBSOLVES, 1);
    ASSERT_EQ(set().CMBOPTIMUM, QStringLiteral("E"));

    const Oracle oracle = oracleOfFiles(set(), edit.formula, reference);
    EXPECT_EQ(set().AMBYMNAMES, oracle.feedstuffs) << "the solve's feedstuffs are those of the files";
    EXPECT_EQ(set().AMBBMNAMES, oracle.nutrients) << "the solve's nutrient rows are those of the files";
    EXPECT_NEAR(set().NMBCOST, oracle.cost, 0.01 + 1e-6 * oracle.cost);
    for (int j = 0; j < set().AMBYMGIR.size(); ++j) {
        const QString name = set().AMBYMNAMES.value(j);
        const auto it = oracle.tons.find(name);
        const double glpk = it == oracle.tons.end() ? 0.0 : it->second;
        // The augmented rows hold the amounts as tons x 100, to 3 decimals.
        EXPECT_NEAR(numberTextValue(set().AMBYMGIR[j].YMACOZUM), 100.0 * glpk, 0.0011) << name.toStdString();
    }

    if (save == Save::Kaydet) {
        shell_->FILESAVE();
    } else {
        messages_.answer(platform::mb::IdYes);
        shell_->FILECLOSE();
        ASSERT_TRUE(std::any_of(messages_.shown.cbegin(), messages_.shown.cend(), [](const platform::MessageBoxRequest& box) {
            return box.text == formulasChangedQuestion();
        }));
    }
    for (const platform::MessageBoxRequest& box : messages_.shown)
        EXPECT_NE(box.caption, QStringLiteral("Hata...")) << box.text.toStdString();

    // The edited formula's file reads as the single-formula save wrote it; the others as they were read.
    const std::shared_ptr<SFORMULAREAD> saved = readFormula(row.DFPAN, row.KNAME);
    expectSameFormula(*saved, *readFormula(reference, row.KNAME), "the edited formula");
    EXPECT_NE(bytesOf(dataFile(row.DFPAN)), untouched.value(row.DFPAN)) << "the edit is written";
    for (const QString& other : untouched.keys()) {
        if (other == row.DFPAN) continue;
        const QString copy = QStringLiteral("ORIG_") + other;
        QFile out(dataFile(copy));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(untouched.value(other));
        out.close();
        expectSameFormula(*readFormula(other, QString()), *readFormula(copy, QString()), other.toStdString());
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<EditCase, Route, Save>>& info) {
    const auto& [edit, route, save] = info.param;
    return std::string(edit.name) + (route == Route::AllFormulasLeftOpen ? "_AllFormulasLeftOpen" : "_YemMaddeleri") +
           (save == Save::Kaydet ? "_Kaydet" : "_KapatEvet");
}

INSTANTIATE_TEST_SUITE_P(EveryEditKind, FormulaWindowSetEdits,
                         ::testing::Combine(::testing::ValuesIn(kEdits),
                                            ::testing::Values(Route::AllFormulasLeftOpen, Route::YemMaddeleri),
                                            ::testing::Values(Save::Kaydet, Save::KapatEvet)),
                         caseName);

// ---- the marginal analysis after an edit in a formula's window ---------------------------------------

using MarginalAfterFormulaWindowEdit = FormulaWindowSetEdits;

// A lower limit typed into ORNEK2's feedstuff window, the window left open, then the marginal analysis
// from the all-formulas window: the formula's windows close with their "Kapat" first, and the analysis's
// first step (the raw material at its unchanged price) costs the set as GLPK does with the limit.
TEST_F(MarginalAfterFormulaWindowEdit, TheAnalysisSolvesTheFormulaAsItsOpenWindowHoldsIt) {
    ASSERT_TRUE(openFormula(2));
    typeFeedstuff(FeedstuffGrid::ColLower, 1, QStringLiteral("40"));
    if (HasFatalFailure()) return;
    const QString edited = feedstuffs()->BROWSER()->server()->value(1, QStringLiteral("YMNAME")).toString().trimmed();
    OALL_ING_WIN* all = allFormulas();
    ASSERT_NE(all, nullptr);
    editingtests::whenModal<HMFIYAT_ARALIGI_WIN>([](HMFIYAT_ARALIGI_WIN* d) {
        const QString end = QString::number(numberTextValue(d->SLE_BFIYATI()->text()) + 1.0, 'f', 3);
        d->SLE_SFIYAT()->setText(end);
        d->SLE_AARALIGI()->setText(QStringLiteral("1"));
        QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton);
    });
    all->MARJ_EKO_ANALIZ_SB();
    settle();
    EXPECT_EQ(feedstuffs(), nullptr) << "the formula's window closed before the analysis";
    const std::shared_ptr<SFORMULAREAD> object = set().AFORMULOBJ[1];
    const qsizetype at = object->ACFYMNAME.indexOf(edited);
    ASSERT_GE(at, 0) << edited.toStdString();
    EXPECT_TRUE(sameCellEntry(object->ACFYMGIR[at].YMLLIMIT, QStringLiteral("40"))) << "the edit is in the formula";
    ASSERT_EQ(set().AMEAADIM.size(), 2);
    const Oracle oracle = oracleOfObjects(set().AFORMULSET, set().AFORMULOBJ);
    EXPECT_NEAR(numberTextValue(set().AMEAADIM[0].value(2)), oracle.cost, 0.01 + 1e-6 * oracle.cost);
}

// ---- the writer's shape check ------------------------------------------------------------------------

using FormulaShapeRefusal = multimixtest::FormulaWindowTest;

TEST_F(FormulaShapeRefusal, AMatrixThatDoesNotFitItsListsStopsTheSetsSaveAndNoFileChanges) {
    MultiMixState& s = shell_->openSet();
    QMap<QString, QByteArray> files;
    for (const QString& name : {QStringLiteral("ORNEK.PCK"), QStringLiteral("ORNEK1.PKD"), QStringLiteral("ORNEK2.PKD"),
                                QStringLiteral("ORNEK3.PKD")})
        files.insert(name, bytesOf(dataFile(name)));
    // Formula 1 changed as it should be, formula 3 with a feedstuff row more than its matrix has cells;
    // the set file changed too.
    for (const int i : {0, 2}) {
        auto changed = std::make_shared<SFORMULAREAD>(*s.AFORMULOBJ[i]);
        changed->ACFYMGIR[0].YMPRICE = QStringLiteral("      7.000");
        changed->LFYMDEG = changed->LFDEG = true;
        if (i == 2) {
            changed->ACFYMGIR.append(changed->ACFYMGIR[0]);
            changed->ACFYMNAME.append(changed->ACFYMNAME[0]);
            changed->ALFYMSTK.append(true);
        }
        s.AFORMULOBJ[i] = changed;
    }
    s.LFORMULDEG = true;
    s.LSETDEG = true;

    EXPECT_FALSE(saveSetAndFormulas(*shell_));
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].caption, QStringLiteral("Hata..."));
    const QString text = messages_.shown[0].text;
    EXPECT_TRUE(text.startsWith(writeBackFailedText())) << text.toStdString();
    EXPECT_TRUE(text.contains(formulaLabel(s.AFORMULSET[2].KNAME, s.AFORMULSET[2].DFPAN) + QStringLiteral(": ") +
                              matrixShapeText()))
        << text.toStdString();
    EXPECT_FALSE(text.contains(s.AFORMULSET[0].KNAME + QLatin1Char(' '))) << "only the formula that does not fit";
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(bytesOf(dataFile(it.key())), it.value()) << it.key().toStdString();
    EXPECT_TRUE(s.LFORMULDEG);
    EXPECT_TRUE(s.AFORMULOBJ[0]->LFDEG) << "nothing was written";
}

}  // namespace
