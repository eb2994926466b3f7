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
#include "tests/common/build_paths.h"

#include <glpk.h>

#include <QFile>
#include <QPointer>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>

#include "controls/icon_push_button.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "core/set/active_formula.h"
#include "core/set/aggregate_table.h"
#include "core/set/augmentation.h"
#include "core/set/formula_object.h"
#include "core/set/mb_optimizer.h"
#include "core/set/set_formulas.h"
#include "core/set/solution_split.h"
#include "core/tables/reference_reader.h"
#include "core/tables/table_openers.h"
#include "core/tables/crypt_server.h"
#include "core/text/number_text.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/cell_clipboard.h"
#include "editing/choice_dialogs.h"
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
#include "multimix/report_data_dialog.h"
#include "multimix/report_driver.h"
#include "frame/report_parameters_dialog.h"
#include "multimix/set_life_cycle.h"
#include "multimix/set_save_group.h"
#include "core/set/set_file.h"
#include "platform/dbf/dbf_table.h"
#include "platform/file_identity.h"
#include "tests/common/working_problem.h"
#include "tests/editing/add_feedstuff_pick.h"
#include "tests/editing/group_fixture.h"
#include "tests/editing/modal_script.h"
#include "tests/fixtures/lp/feed_lp.h"
#include "tests/fixtures/lp/model_glpk.h"
#include "tests/multimix/formula_window_fixture.h"
#include "tests/multimix/new_reference_codes.h"
#include "tests/multimix/set_oracle.h"

namespace {
namespace formula_window_set_edits_test {

namespace {

using namespace multimix;

enum class Route { AllFormulasLeftOpen, YemMaddeleri };
enum class Save { Kaydet, KapatEvet };

class SetEditsFixture;

// One edit kind: the formula it is made in, the edit in that formula's windows (left open), and what it
// must have changed in the working problem.
struct EditCase {
    const char* name;
    int formula;
    std::function<void(SetEditsFixture&)> edit;
    std::function<void(const ProblemModel& before, const ProblemModel& after)> changed;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

QString dataFile(const QString& name) { return programState().CDATADIR + QLatin1Char('/') + name; }

QByteArray bytesOf(const QString& path) { return testsupport::readBytes(path); }

using multimixtest::Oracle;
using multimixtest::expectTheOracle;
using multimixtest::oracleOfObjects;
using multimixtest::readFormula;

using multimixtest::expectSameFormula;

// Every formula file but `edited` holds the data (all but the solution) its bytes in `untouched` held.
void expectOthersAsTheyWere(const QMap<QString, QByteArray>& untouched, const QString& edited) {
    for (const QString& other : untouched.keys()) {
        if (other == edited) continue;
        const QString copy = QStringLiteral("ORIG_") + other;
        QFile out(dataFile(copy));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(untouched.value(other));
        out.close();
        expectSameFormula(*readFormula(other, QString()), *readFormula(copy, QString()), other.toStdString());
    }
}

// The reference matrix and the nutrient definitions in the user's folder, as the add dialogs read them.
void installReferenceTables() {
    // Once per test (an edit and a command may both want them).
    if (QFile::exists(programState().CUSERROOT + QStringLiteral("/PVNBMDESC.DBF"))) return;
    for (const char* table : {"PVNREFMAT.DBF", "PVNBMDESC.DBF"})
        ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/") + QLatin1String(table),
                                programState().CUSERROOT + QLatin1Char('/') + QLatin1String(table)));
    REFMATCRYPT();
}

class SetEditsFixture : public multimixtest::FormulaWindowTest {
public:
    int editedFormula = 0;  // the formula whose windows the edit was made in
    testsupport::RecordedMessages& messages() { return messages_; }
    QList<int> codesNewToTheSet() const { return multimixtest::codesNewToTheSet(shell_->openSet()); }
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
    // A report parameter confirmed for one formula: the formula chosen in "Kayıtlı Çözüm Raporu Al", `text`
    // typed into the edit of the parameter dialog, "Tamam".
    void confirmReportParameter(const QString& code, QLineEdit* (KYPARMGIR_WIN::*edit)() const, const QString& text) {
        editingtests::chooseInChoiceDialogs({code.trimmed()});
        editingtests::whenModal<KYPARMGIR_WIN>([edit, text](KYPARMGIR_WIN* d) {
            (d->*edit)()->selectAll();
            QTest::keyClicks((d->*edit)(), text);
            QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton);
        });
        shell_->KRAPORAL();
        settle();
    }
};

class FormulaWindowSetEdits : public SetEditsFixture,
                              public ::testing::WithParamInterface<std::tuple<EditCase, Route, Save>> {};

// ---- the edit kinds ------------------------------------------------------------------------------------

QList<int> positionsDiffering(const QList<bool>& a, const QList<bool>& b) {
    QList<int> at;
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) at.append(int(i));
    return at;
}

const EditCase kEdits[] = {
    {"FeedstuffDeleted", 3,
     [](SetEditsFixture& t) {
         t.feedstuffCommand(editingmenu::kYmDelete, t.recordOf(t.feedstuffs()->BROWSER(), QStringLiteral("Melas"), 2));
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         EXPECT_EQ(after.AYMGIR.size(), before.AYMGIR.size() - 1);
         EXPECT_EQ(after.AMATRIS.value(0).size(), after.AYMGIR.size());
     }},
    {"FeedstuffAdded", 1,
     [](SetEditsFixture& t) {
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
     [](SetEditsFixture& t) {
         t.feedstuffCommand(editingmenu::kYmStock, t.recordOf(t.feedstuffs()->BROWSER(), QStringLiteral("Mısır Gluteni %60"), 2));
     },
     [](const ProblemModel& before, const ProblemModel& after) {
         EXPECT_EQ(positionsDiffering(before.AYMSTOK, after.AYMSTOK).size(), 1);
     }},
    {"Price", 2, [](SetEditsFixture& t) { t.typeFeedstuff(FeedstuffGrid::ColPrice, 1, QStringLiteral("1")); },
     [](const ProblemModel&, const ProblemModel& after) { EXPECT_TRUE(sameCellEntry(after.AYMGIR[0].YMPRICE, QStringLiteral("1"))); }},
    {"FeedstuffLimit", 2, [](SetEditsFixture& t) { t.typeFeedstuff(FeedstuffGrid::ColLower, 1, QStringLiteral("1")); },
     [](const ProblemModel&, const ProblemModel& after) { EXPECT_TRUE(sameCellEntry(after.AYMGIR[0].YMLLIMIT, QStringLiteral("1"))); }},
    {"NutrientLimit", 3,
     [](SetEditsFixture& t) {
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
     [](SetEditsFixture& t) {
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
     [](SetEditsFixture& t) {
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
     [](SetEditsFixture& t) {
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
     [](SetEditsFixture& t) {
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
     [](SetEditsFixture& t) {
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
    // company name typed, "Tamam"; the parameters go into the formula's object, and the active formula
    // (this one) is loaded again with them.
    {"ReportParameters", 2,
     [](SetEditsFixture& t) {
         t.confirmReportParameter(t.set().AFORMULSET[1].KNAME, &KYPARMGIR_WIN::SLE_SKADI, QStringLiteral("Yeni Firma"));
     },
     [](const ProblemModel&, const ProblemModel& after) {
         EXPECT_TRUE(after.LPARMCHANGED);
         EXPECT_EQ(after.APARMS.value(4).trimmed(), QStringLiteral("Yeni Firma"));
     }},
    // The matrix window's closing write-back: a cell of the working matrix and the hook it calls.
    {"MatrixCell", 1,
     [](SetEditsFixture& t) {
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

// The optimum of the set built anew from its files, with `replaced` standing for one formula's file.
Oracle oracleOfFiles(const MultiMixState& shown, int formula, const QString& replaced) {
    QList<SETROW> rows = shown.AFORMULSET;
    rows[formula - 1].DFPAN = replaced;
    return multimixtest::oracleOfFiles(rows);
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

    // The solve is that of the files.
    expectTheOracle(set(), oracleOfFiles(set(), edit.formula, reference));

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
    expectOthersAsTheyWere(untouched, row.DFPAN);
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

using MarginalAfterFormulaWindowEdit = SetEditsFixture;

// A lower limit typed into ORNEK2's feedstuff window, the window left open, then the marginal analysis
// from the all-formulas window: the analysis takes the formula as the window holds it, its first step
// (the raw material at its unchanged price) costs the set as GLPK does with the limit, and the window
// stays open over the formula.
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
    ASSERT_NE(feedstuffs(), nullptr) << "the formula's window stays open";
    EXPECT_TRUE(sameCellEntry(feedstuffs()->BROWSER()->server()->value(1, QStringLiteral("YMLLIMIT")).toString(),
                              QStringLiteral("40")))
        << "and shows the formula as the analysis left it";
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
    EXPECT_TRUE(text.endsWith(shapeRefusalOutcomeText())) << "the box says nothing was written and how to go on";

    // As the box says: the formula put right, the save writes the other formula's edit that waited.
    auto mended = std::make_shared<SFORMULAREAD>(*s.AFORMULOBJ[2]);
    mended->ACFYMGIR.removeLast();
    mended->ACFYMNAME.removeLast();
    mended->ALFYMSTK.removeLast();
    s.AFORMULOBJ[2] = mended;
    messages_.clear();
    EXPECT_TRUE(saveSetAndFormulas(*shell_));
    for (const platform::MessageBoxRequest& box : messages_.shown)
        EXPECT_NE(box.caption, QStringLiteral("Hata...")) << box.text.toStdString();
    EXPECT_TRUE(sameCellEntry(readFormula(QStringLiteral("ORNEK1.PKD"), QString())->ACFYMGIR[0].YMPRICE, QStringLiteral("7")))
        << "the first formula's edit was kept for this save";
}

}  // namespace

// ---- the set's commands with the formula's windows left open ---------------------------------------------

namespace leftopen {

using namespace multimix;

// A formula object as a working problem.
ProblemModel modelOf(const SFORMULAREAD& object) {
    ProblemModel m;
    object.putInto(m);
    return m;
}

// What a set command did to every formula, taken out again so that the edit can be compared alone: rows
// of raw materials it added, and the price or stock flag it carried through the set as `before` had them.
struct CommandEffect {
    QList<int> addedCodes;
    int code = 0;  // the raw material whose price or valid flag it changed
};

ProblemModel withoutCommand(ProblemModel m, const ProblemModel& before, const CommandEffect& effect) {
    for (qsizetype i = m.AYMGIR.size() - 1; i >= 0; --i) {
        if (!effect.addedCodes.contains(m.AYMGIR[i].YMKOD) || before.AYMNAMES.contains(m.AYMNAMES.value(i))) continue;
        m.AYMGIR.removeAt(i);
        m.AYMNAMES.removeAt(i);
        if (i < m.AYMSTOK.size()) m.AYMSTOK.removeAt(i);
        for (QStringList& row : m.AMATRIS)
            if (i < row.size()) row.removeAt(i);
    }
    for (qsizetype i = 0; i < m.AYMGIR.size(); ++i) {
        if (effect.code == 0 || m.AYMGIR[i].YMKOD != effect.code) continue;
        const qsizetype k = before.AYMNAMES.indexOf(m.AYMNAMES.value(i));
        if (k < 0) continue;
        m.AYMGIR[i].YMPRICE = before.AYMGIR[k].YMPRICE;
        if (i < m.AYMSTOK.size() && k < before.AYMSTOK.size()) m.AYMSTOK[i] = before.AYMSTOK[k];
    }
    return m;
}

// One command of the set, run with the edited formula's windows open.
struct CommandCase {
    const char* name;
    // Runs the command; notes in `effect` what it changed in every formula.
    std::function<void(SetEditsFixture&, CommandEffect& effect)> run;
    bool solvesFirst = false;  // the set solved before it (the saves)
    bool closesSet = false;    // the set is closed afterwards (Kapat)
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// A raw material of the all-formulas grid that the edits of the table leave alone: not on the first row
// of a formula, not one they delete or switch, and in the edited formula when one is.
int untouchedRawMaterial(SetEditsFixture& t, int formula) {
    const MultiMixState& s = t.set();
    QSet<int> firstRows;
    for (const auto& object : s.AFORMULOBJ)
        if (object && !object->ACFYMGIR.isEmpty()) firstRows.insert(object->ACFYMGIR[0].YMKOD);
    int fallback = 0;
    for (const TUMYMROW& row : s.ATUMYM) {
        const QString name = row.YMNAME.trimmed();
        if (firstRows.contains(row.YMKOD) || name == QLatin1String("Melas") || name == QLatin1String("Mısır Gluteni %60"))
            continue;
        if (s.AFORMULOBJ[formula - 1]->ACFYMNAME.contains(name)) return row.YMKOD;
        if (fallback == 0) fallback = row.YMKOD;
    }
    return fallback;
}

// The grid record of raw material `code` in the all-formulas window, made current.
int goToRawMaterial(OALL_ING_WIN* all, int code) {
    platform::ArrayServer* server = all->BROWSER()->server();
    for (int rec = 1; server && rec <= server->lastRec(); ++rec)
        if (server->value(rec, QStringLiteral("YMKOD")).toInt() == code) {
            server->goTo(rec);
            return rec;
        }
    return 0;
}

const CommandCase kCommands[] = {
    {"SetSolve", [](SetEditsFixture& t, CommandEffect&) { t.allFormulas()->PBCOZUM_MB(); }},
    {"Kaydet", [](SetEditsFixture& t, CommandEffect&) { t.shell().FILESAVE(); }, true},
    {"KapatEvet",
     [](SetEditsFixture& t, CommandEffect&) {
         t.messages().answer(platform::mb::IdYes);
         t.shell().FILECLOSE();
     },
     true, true},
    {"MarginalAnalysis",
     [](SetEditsFixture& t, CommandEffect&) {
         OALL_ING_WIN* all = t.allFormulas();
         // A raw material whose price no edit of the table changes: the analysis prices it alike in every formula.
         ASSERT_GT(goToRawMaterial(all, untouchedRawMaterial(t, t.editedFormula)), 0);
         editingtests::whenModal<HMFIYAT_ARALIGI_WIN>([](HMFIYAT_ARALIGI_WIN* d) {
             d->SLE_SFIYAT()->setText(QString::number(numberTextValue(d->SLE_BFIYATI()->text()) + 1.0, 'f', 3));
             d->SLE_AARALIGI()->setText(QStringLiteral("1"));
             QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton);
         });
         all->MARJ_EKO_ANALIZ_SB();
         ASSERT_EQ(t.set().AMEAADIM.size(), 2);
         // The analysis's first step prices the set as it stands.
         const Oracle oracle = oracleOfObjects(t.set().AFORMULSET, t.set().AFORMULOBJ);
         EXPECT_NEAR(numberTextValue(t.set().AMEAADIM[0].value(2)), oracle.cost, 0.01 + 1e-6 * oracle.cost);
     }},
    {"PriceThroughTheSet",
     [](SetEditsFixture& t, CommandEffect& effect) {
         OALL_ING_WIN* all = t.allFormulas();
         effect.code = untouchedRawMaterial(t, t.editedFormula);
         ASSERT_GT(goToRawMaterial(all, effect.code), 0);
         all->BROWSER()->setCurrentColumnNo(3);
         cellClipboard().UCELLCLIP = QStringLiteral("      3.000");
         all->PASTE();
     }},
    {"ValidInvalid",
     [](SetEditsFixture& t, CommandEffect& effect) {
         OALL_ING_WIN* all = t.allFormulas();
         effect.code = untouchedRawMaterial(t, t.editedFormula);
         // "YM Geçersiz Say", then "YM Geçerli Say" (the set stays solvable).
         for (int toggle = 0; toggle < 2; ++toggle) {
             ASSERT_GT(goToRawMaterial(all, effect.code), 0);
             all->YMSTOKKONT();
         }
     }},
    {"FeedstuffsAdded",
     [](SetEditsFixture& t, CommandEffect& effect) {
         installReferenceTables();
         effect.addedCodes = t.codesNewToTheSet().mid(t.codesNewToTheSet().size() - 1);
         ASSERT_EQ(effect.addedCodes.size(), 1);
         t.allFormulas()->addReferenceFeedstuffs(effect.addedCodes);
     }},
    {"SimilarRawMaterial",
     [](SetEditsFixture& t, CommandEffect& effect) {
         installReferenceTables();
         OALL_ING_WIN* all = t.allFormulas();
         ASSERT_GT(goToRawMaterial(all, untouchedRawMaterial(t, t.editedFormula)), 0);
         // The raw materials of the formulas and of the open window before the command.
         const auto codesOf = [](const QList<YMGIRROW>& rows, QSet<int>& codes) {
             for (const YMGIRROW& row : rows) codes.insert(row.YMKOD);
         };
         QSet<int> known;
         codesOf(problemModel().AYMGIR, known);
         for (const auto& object : t.set().AFORMULOBJ) codesOf(object->ACFYMGIR, known);
         editingtests::whenModal<BEN_HM_DLG>([](BEN_HM_DLG* d) {
             d->SLE_BYM_ADI()->setText(QStringLiteral("Benzer Hammadde"));
             d->SLE_BYMFIATI()->setText(QStringLiteral("4"));
             QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton);
         });
         all->BENZER_HM_OLUSTUR();
         QSet<int> now;
         for (const auto& object : t.set().AFORMULOBJ) codesOf(object->ACFYMGIR, now);
         for (const int code : now)
             if (!known.contains(code)) effect.addedCodes.append(code);
         EXPECT_EQ(effect.addedCodes.size(), 1)
             << "the similar raw material joined the set; "
             << (t.messages().shown.isEmpty() ? std::string() : t.messages().shown.last().text.toStdString());
     }},
    {"Reports",
     [](SetEditsFixture& t, CommandEffect&) {
         editingtests::whenModal<BCHOICE>([](BCHOICE* d) { d->reject(); });
         t.shell().KRAPORAL();
     }},
};

}  // namespace leftopen

namespace {

using namespace leftopen;

class FormulaWindowLeftOpen : public SetEditsFixture,
                              public ::testing::WithParamInterface<std::tuple<EditCase, CommandCase>> {};

// Each edit kind made in a formula's window, the window left open (reached again through "Pencere")
// while a command of the set runs: the formula object holds the edit afterwards; the set solved then
// costs as GLPK does the set of the objects; a save writes the edited file as the single-formula save of
// that formula writes it and leaves the others' data as they were; an open window of the formula shows
// the formula as the command left it.
TEST_P(FormulaWindowLeftOpen, EveryCommandOfTheSetTakesTheEditOfTheOpenWindow) {
    const auto& [edit, command] = GetParam();
    QMap<QString, QByteArray> untouched;
    for (const SETROW& row : set().AFORMULSET) untouched.insert(row.DFPAN, bytesOf(dataFile(row.DFPAN)));
    editedFormula = edit.formula;
    const SETROW row = set().AFORMULSET[edit.formula - 1];

    ASSERT_TRUE(openFormula(edit.formula));
    const ProblemModel before = problemModel();
    edit.edit(*this);
    if (HasFatalFailure()) return;
    settle();
    // (The report road of an edit closes every child window, the all-formulas window too.)
    if (!allFormulas()) shell_->MB_YM_WGIRIS();
    ASSERT_NE(allFormulas(), nullptr);

    if (command.solvesFirst) allFormulas()->PBCOZUM_MB();
    // The single-formula save of the formula as the set now holds it, into a copy of its file.
    auto writeReference = [&](const ProblemModel& model) {
        const QString reference = QStringLiteral("REF_") + row.DFPAN;
        QFile::remove(dataFile(reference));
        EXPECT_TRUE(QFile::copy(dataFile(row.DFPAN), dataFile(reference)));
        ProblemModel single = model;
        SaveFlags::setAll(single);
        PDBFUPDATE writer(single, dataFile(reference), platform::FileIdentity::of(dataFile(reference)), nullptr, true);
        EXPECT_TRUE(writer.RESULT) << writer.ERRORTEXT.toStdString();
        return reference;
    };
    QString reference;
    if (command.closesSet) {
        // What the close is to write: the formula as its object holds it after the one place.
        ASSERT_NE(set().AFORMULOBJ[edit.formula - 1], nullptr);
    }

    CommandEffect effect;
    const bool feedstuffWindowOpen = feedstuffs() != nullptr;
    command.run(*this, effect);
    if (HasFatalFailure()) return;
    settle();
    for (const platform::MessageBoxRequest& box : messages_.shown)
        EXPECT_NE(box.caption, QStringLiteral("Hata...")) << box.text.toStdString();

    if (command.closesSet) {
        // The file holds the edit, and the other files their data as they were.
        const std::shared_ptr<SFORMULAREAD> saved = readFormula(row.DFPAN, row.KNAME);
        ASSERT_EQ(saved->RESULT, 1);
        ProblemModel fromFile = modelOf(*saved);
        fromFile.LPARMCHANGED = fromFile.APARMS != before.APARMS;
        edit.changed(before, fromFile);
        EXPECT_NE(bytesOf(dataFile(row.DFPAN)), untouched.value(row.DFPAN)) << "the edit is written";
        expectOthersAsTheyWere(untouched, row.DFPAN);
        return;
    }

    // The formula's object holds the edit (with what the command did to every formula taken out).
    const std::shared_ptr<SFORMULAREAD> object = set().AFORMULOBJ[edit.formula - 1];
    ASSERT_NE(object, nullptr);
    {
        SCOPED_TRACE("the edit in the formula object");
        ProblemModel held = withoutCommand(modelOf(*object), before, effect);
        // (Parameters written by a save are no longer marked changed.)
        held.LPARMCHANGED = held.LPARMCHANGED || held.APARMS != before.APARMS;
        edit.changed(before, held);
    }
    if (HasFatalFailure()) return;

    if (std::string(command.name) == "Kaydet") {
        reference = writeReference(modelOf(*object));
        expectSameFormula(*readFormula(row.DFPAN, row.KNAME), *readFormula(reference, row.KNAME), "the edited file");
        EXPECT_NE(bytesOf(dataFile(row.DFPAN)), untouched.value(row.DFPAN)) << "the edit is written";
    }

    // The set solved now: what GLPK finds for the set of the objects.
    if (!allFormulas()) shell_->MB_YM_WGIRIS();
    if (std::string(command.name) != "SetSolve") allFormulas()->PBCOZUM_MB();
    ASSERT_EQ(set().CMBOPTIMUM, QStringLiteral("E"));
    expectTheOracle(set(), oracleOfObjects(set().AFORMULSET, set().AFORMULOBJ));

    // A window of the formula still open shows its share of that solve.
    if (MM_BYM_GIR_WIN* window = feedstuffs(); window && feedstuffWindowOpen) {
        ProblemModel share;
        GETSFAFROMMBSOL(set(), share, edit.formula).GETADATA();
        const platform::ArrayServer* grid = window->BROWSER()->server();
        ASSERT_NE(grid, nullptr);
        for (int rec = 1; rec <= grid->lastRec(); ++rec) {
            const QString name = grid->value(rec, QStringLiteral("YMNAME")).toString().trimmed();
            const qsizetype k = share.AYMNAMES.indexOf(name);
            ASSERT_GE(k, 0) << name.toStdString();
            EXPECT_TRUE(sameCellEntry(grid->value(rec, QStringLiteral("YMACOZUM")).toString(), share.AYMGIR[k].YMACOZUM))
                << name.toStdString() << ": the window shows the solve";
            EXPECT_TRUE(sameCellEntry(grid->value(rec, QStringLiteral("YMPRICE")).toString(), share.AYMGIR[k].YMPRICE))
                << name.toStdString();
        }
    }
}

std::string leftOpenName(const ::testing::TestParamInfo<std::tuple<EditCase, CommandCase>>& info) {
    const auto& [edit, command] = info.param;
    return std::string(edit.name) + "_" + command.name;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, FormulaWindowLeftOpen,
                         ::testing::Combine(::testing::ValuesIn(kEdits), ::testing::ValuesIn(kCommands)), leftOpenName);

}  // namespace

// ---- a report parameter of one formula ------------------------------------------------------------------

namespace {

QByteArray md5Of(const QString& path) { return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Md5); }

// The formula files' data source: the files themselves, or the reference matrix.
class ReportParameterOfOneFormula : public SetEditsFixture, public ::testing::WithParamInterface<bool> {};

// After a set solve that found what the files hold, "Hazırlayan" typed in ORNEK2's report dialog and
// "Evet" to the formulas' question at the close: every formula takes its share, and ORNEK2's file alone
// is written (a share its file holds leaves the other formulas equal to their files); the all-formulas
// report dialog shows the set's parameters as the objects now hold them.
TEST_P(ReportParameterOfOneFormula, OnlyThatFormulasFileChanges) {
    struct SourceBack {
        ~SourceBack() { setReferenceMatrixSource(false); }
    } sourceBack;
    if (GetParam()) {
        installReferenceTables();
        setReferenceMatrixSource(true);
        shell_->FILECLOSE();
        // ORNEK1's own Mısır x HP content is not the reference's: a write-back of ORNEK1 would replace it.
        {
            platform::DbfTable file;
            ASSERT_TRUE(file.open(dataFile(QStringLiteral("ORNEK1.PKD"))));
            int feedstuff = -1, nutrient = -1, index = 0;
            for (bool more = file.goTop(); more && !file.eof(); more = file.skip(), ++index) {
                if (file.fieldGet(pkd::YMADI).toString().trimmed() == QStringLiteral("Mısır")) feedstuff = index;
                if (file.fieldGet(pkd::BMADI).toString().trimmed() == QStringLiteral("HP")) nutrient = index;
            }
            ASSERT_GE(feedstuff, 0);
            ASSERT_GE(nutrient, 0);
            ASSERT_TRUE(file.goTo(nutrient + 1));
            QStringList cells = file.fieldGet(pkd::YMBMAT).toString().split(QLatin1Char(','));
            ASSERT_GT(cells.size(), feedstuff);
            cells[feedstuff] = numberField(9.9, 11, 4);
            ASSERT_TRUE(file.fieldPut(pkd::YMBMAT, cells.join(QLatin1Char(','))));
            file.commit();
        }
        ASSERT_TRUE(shell_->DOOPENFILE(dataFile(QStringLiteral("ORNEK.PCK"))));
        ASSERT_EQ(set().AFORMULOBJ.size(), 3);
    }
    allFormulas()->PBCOZUM_MB();
    ASSERT_EQ(set().CMBOPTIMUM, QStringLiteral("E"));
    QMap<QString, QByteArray> sums;
    for (const SETROW& row : set().AFORMULSET) sums.insert(row.DFPAN, md5Of(dataFile(row.DFPAN)));
    const SETROW second = set().AFORMULSET[1];

    confirmReportParameter(second.KNAME, &KYPARMGIR_WIN::SLE_HAZIR, QStringLiteral("Yeni Hazirlayan"));
    ASSERT_TRUE(set().LFORMULDEG);

    messages_.answer(platform::mb::IdYes);
    shell_->FILECLOSE();
    for (const platform::MessageBoxRequest& box : messages_.shown)
        EXPECT_NE(box.caption, QStringLiteral("Hata...")) << box.text.toStdString();
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it.key() == second.DFPAN)
            EXPECT_NE(md5Of(dataFile(it.key())), it.value()) << "the formula of the parameter is written";
        else
            EXPECT_EQ(md5Of(dataFile(it.key())), it.value()) << it.key().toStdString() << " is left as it was";
    }
    const std::shared_ptr<SFORMULAREAD> written = readFormula(second.DFPAN, second.KNAME);
    EXPECT_EQ(written->AFDEFPARMS.value(6).trimmed(), QStringLiteral("Yeni Hazirlayan"));
}

// The set's report parameters follow the formula objects: a company confirmed for the first formula is
// the company the all-formulas report dialog offers.
TEST_F(SetEditsFixture, TheSetsReportParametersFollowAParameterConfirmedForAFormula) {
    confirmReportParameter(set().AFORMULSET[0].KNAME, &KYPARMGIR_WIN::SLE_SKADI, QStringLiteral("Yeni Firma"));
    QString offered;
    editingtests::chooseInChoiceDialogs({allFormulasItem()});
    editingtests::whenModal<MB_RAPVERI_DLG>([&offered](MB_RAPVERI_DLG* d) {
        offered = d->SLE_SKADI()->text();
        d->reject();
    });
    shell_->KRAPORAL();
    EXPECT_EQ(offered.trimmed(), QStringLiteral("Yeni Firma"));
}

INSTANTIATE_TEST_SUITE_P(BothDataSources, ReportParameterOfOneFormula, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ReferenceMatrix" : "FormulaFiles");
                         });

}  // namespace

}  // namespace formula_window_set_edits_test
}  // namespace
