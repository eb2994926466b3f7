// The question on closing a problem ("... dosyasındaki veriler değişmiş.") in the real shell with the
// program's editing windows, the ones every open shows: asked exactly when the problem in memory differs
// from its file. The shipped examples with either data source and a new problem close without a word,
// also after every data window was opened and closed; one edit of each kind (a feedstuff row, a stock
// flag, a nutrient row, a matrix cell, the report parameters) is asked about, saved with "Evet" and the
// file then opens and closes without a word; what the open itself changed (prices replaced by the
// reference matrix, a parameter list completed) is asked about once. A save with nothing changed leaves
// the file's bytes as they were.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include "controls/icon_push_button.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "core/problem/problem_reader.h"
#include "core/results/report_road.h"
#include "core/tables/crypt_server.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/table_openers.h"
#include "core/text/file_functions.h"
#include "editing/active_matrix_window.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_window.h"
#include "editing/nutrient_rows.h"
#include "editing/nutrient_window.h"
#include "editing/working_window.h"
#include "frame/report_parameters_dialog.h"
#include "platform/dbf/dbf_table.h"
#include "reports/editor/padwin.h"
#include "shell/new_problem_file.h"
#include "shell/program_hooks.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"
#include "tests/common/working_problem.h"
#include "tests/fixtures/shell/editing_shell.h"
#include "tests/fixtures/lp/saved_solution_oracle.h"
#include "tests/fixtures/shell/user_data_root.h"

namespace {
namespace close_question_test {

namespace {

using platform::mb::IdNo;
using platform::mb::IdYes;

QString question(const QString& file) {
    return file + QStringLiteral(" dosyasındaki veriler değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
}

// The shipped reference tables (the matrix enciphered, as the program's start leaves it), the examples
// ORNEK1 to ORNEK3 in the data folder, a formula-code table that knows them, and the data source given.
class ExamplesRoot : public shellfixtures::UserDataRoot {
public:
    explicit ExamplesRoot(bool referenceSource) {
        programFolders.referenceSource(referenceSource);
        copyShippedTables(shellfixtures::kReferenceTables);
        for (const char* example : {"ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"}) {
            const QString name = QLatin1String(example);
            QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + name, dataFile(name));
            QFile::setPermissions(dataFile(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        FKODDFKONTROL();
        REFMATCRYPT();
        resetOpenedTables();
        programFolders.programDir(buildpaths::path(buildpaths::kSourceDir, "/data"));
    }
};

// The program's shell, shown, with recorded message boxes.
class ProgramShell {
public:
    ProgramShell() {
        shell.resize(1000, 600);
        EXPECT_TRUE(testsupport::showAsActiveWindow(&shell));
    }
    ~ProgramShell() {
        if (problemModel().ODATAFILE) {
            messages.answer(IdNo);
            shell.FILECLOSE();
        }
        lastReport() = {};  // a report a case wrote is no last report of the next program run
    }

    // Opens an example through the formula combo, as a user picks it; the feedstuff window comes with it.
    void open(const QString& code) {
        shellfixtures::pickByClick(shell.OCB(), code);
        ASSERT_NE(feedstuffWindow(), nullptr) << "every open shows the feedstuff window";
    }
    // Closes the problem with the file menu's "Kapat".
    void close() { EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kClose)); }
    // Runs a command of the shell's menu (a data window, a save).
    void command(int id) { EXPECT_TRUE(shell.menu()->chooseCommand(id)); }

    BYM_GIR_WIN* feedstuffWindow() { return qobject_cast<BYM_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN"))); }
    BBM_GIR_WIN* nutrientWindow() { return qobject_cast<BBM_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BBM_GIR_WIN"))); }
    BAMAT_GIR_WIN* matrixWindow() { return qobject_cast<BAMAT_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BAMAT_GIR_WIN"))); }

    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& box : messages.shown) texts.append(box.text);
        return texts;
    }

    testsupport::RecordedMessages messages;
    SSHELLWINDOW shell{problemModel(), 1, programShellHooks()};
};

// The row of the first nutrient with a limit that is neither reserved nor derived (the nutrient and
// matrix windows show the rows in the table's order); 0 when none.
int plainNutrientRow() {
    const ProblemModel& m = problemModel();
    for (int i = 0; i < m.ABMGIR.size(); ++i) {
        const BMGIRROW& row = m.ABMGIR[i];
        const bool limited = !row.BMLLIMIT.trimmed().isEmpty() || !row.BMULIMIT.trimmed().isEmpty();
        if (limited && !isReservedRowName(row.BMNAME) && !isDerivedRowName(row.BMNAME)) return i + 1;
    }
    return 0;
}

// Puts a text into a field of a record of a problem file, as another program would have written it.
void putField(const QString& file, int record, const QString& field, const QString& text) {
    platform::DbfTable table;
    ASSERT_TRUE(table.open(file, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite));
    ASSERT_TRUE(table.goTo(record));
    ASSERT_TRUE(table.fieldPut(field, text));
    ASSERT_TRUE(table.commit());
    table.close();
}

// The text of a field of a record of a problem file.
QString fieldOf(const QString& file, int record, const QString& field) {
    platform::DbfTable table;
    if (!table.open(file, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly) || !table.goTo(record)) return {};
    return table.fieldGet(field).toString();
}

// The record of the nutrient row of this name; 0 when none.
int nutrientRecord(const QString& file, const QString& name) {
    platform::DbfTable table;
    if (!table.open(file, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return 0;
    for (table.goTop(); !table.eof(); table.skip(1))
        if (table.fieldGet(pkd::BMADI).toString().trimmed() == name) return table.recNo();
    return 0;
}

// The record holding the parameter text: the one after the marker.
int parameterRecord(const QString& file) {
    platform::DbfTable table;
    if (!table.open(file, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return 0;
    for (table.goTop(); !table.eof(); table.skip(1))
        if (table.fieldGet(pkd::YMBMAT).toString().trimmed() == PKDMARKER) return table.recNo() + 1;
    return 0;
}

// A saved cost (parameter 8) put into a problem file, as another program would have written it.
void storeSavedCost(const QString& file, const QString& cost) {
    const int record = parameterRecord(file);
    ASSERT_GT(record, 0);
    QStringList parameters = splitYmbmat(fieldOf(file, record, pkd::YMBMAT));
    ASSERT_EQ(parameters.size(), PKDPARAMETERCOUNT);
    parameters[7] = cost;
    putField(file, record, pkd::YMBMAT, parameterText(parameters));
}

// Every shipped example with either data source: opened, each data window opened and closed in turn,
// saved and closed without an edit. Nothing is asked, nothing is told, and the file keeps its bytes.
TEST(ShellProblemFiles, CloseAsksNothingWhenNothingChanged) {
    for (const bool reference : {false, true}) {
        for (const char* example : {"ORNEK1", "ORNEK2", "ORNEK3"}) {
            SCOPED_TRACE(std::string(example) + (reference ? " Referans Matris" : " Veri Dosyası"));
            ExamplesRoot root(reference);
            const QString file = root.dataFile(QLatin1String(example) + QStringLiteral(".PKD"));
            const QByteArray before = testsupport::readBytes(file);
            ProgramShell program;
            program.open(QLatin1String(example));
            if (::testing::Test::HasFatalFailure()) return;
            for (const int window : {shellmenu::kNutrients, shellmenu::kMatrix, shellmenu::kWorking,
                                     shellmenu::kFeedstuffs}) {
                program.command(window);
                EXPECT_TRUE(program.shell.childWindows().size() == 1) << window;
            }
            program.command(shellmenu::kSave);
            EXPECT_TRUE(testsupport::readBytes(file) == before) << "a save with nothing changed writes nothing";
            program.command(shellmenu::kFeedstuffs);
            program.close();
            EXPECT_EQ(program.shownTexts(), QStringList());
            EXPECT_EQ(problemModel().ODATAFILE, nullptr) << "closed";
            EXPECT_TRUE(testsupport::readBytes(file) == before);
        }
    }
}

// A new problem (with an animal type's nutrient rows, and without) closes without a question.
TEST(ShellProblemFiles, ANewProblemClosesWithoutAQuestion) {
    for (const int animalType : {0, 1}) {
        SCOPED_TRACE(animalType);
        ExamplesRoot root(false);
        ProgramShell program;
        testsupport::ModalSteps steps({[&](QWidget* w) {
            auto* dialog = qobject_cast<YENIDOSYADLG*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->CB_HTURU()->setCurrentIndex(animalType);
            dialog->SLE_KYKODU()->setText(QStringLiteral("YN%1").arg(animalType));
            dialog->SLE_DADI()->setText(QStringLiteral("yeni%1").arg(animalType));
            dialog->PBTAMAMButton()->click();
        }});
        program.command(shellmenu::kNew);
        EXPECT_EQ(steps.met(), QStringList{QStringLiteral("YENIDOSYADLG")});
        ASSERT_NE(problemModel().ODATAFILE, nullptr);
        ASSERT_NE(program.feedstuffWindow(), nullptr);
        const QString file = problemModel().CPROBFILE;
        const QByteArray before = testsupport::readBytes(file);
        program.command(shellmenu::kNutrients);
        program.close();
        EXPECT_EQ(program.shownTexts(), QStringList());
        EXPECT_EQ(problemModel().ODATAFILE, nullptr);
        EXPECT_TRUE(testsupport::readBytes(file) == before);
    }
}

// One edit of each kind, made in its real window: closing asks; "Hayır" leaves the file as it was, "Evet"
// saves the edit; the saved file then opens and closes without a question.
TEST(ShellProblemFiles, CloseAsksOnlyWhenSomethingChanged) {
    struct Edit {
        const char* kind;
        std::function<void(ProgramShell&)> make;
        // What the file holds afterwards (read into the working problem).
        std::function<bool()> saved;
    };
    static QString typed;
    const QList<Edit> edits = {
        {"a feedstuff price",
         [](ProgramShell& p) {
             BYM_GIR_WIN* w = p.feedstuffWindow();
             ASSERT_NE(w, nullptr);
             ASSERT_TRUE(testsupport::typeIntoGridCell(w->BROWSER(), BYM_GIR_WIN::ColPrice, 2, QStringLiteral("77.5")));
             typed = w->BROWSER()->server()->value(2, QStringLiteral("YMNAME")).toString().trimmed();
         },
         [] {
             const int i = feedstuffIndex(problemModel(), typed);
             return i >= 0 && problemModel().AYMGIR[i].YMPRICE.trimmed() == QStringLiteral("77.500");
         }},
        {"a stock flag",
         [](ProgramShell& p) {
             BYM_GIR_WIN* w = p.feedstuffWindow();
             ASSERT_NE(w, nullptr);
             testsupport::selectGridCell(w->BROWSER(), BYM_GIR_WIN::ColPrice, 3);
             typed = w->BROWSER()->server()->value(3, QStringLiteral("YMNAME")).toString().trimmed();
             ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmStock));
         },
         [] {
             // The stock list is in table order, as the name list.
             const qsizetype i = problemModel().AYMNAMES.indexOf(typed);
             return i >= 0 && !problemModel().AYMSTOK[i];
         }},
        {"a feedstuff deleted",
         [](ProgramShell& p) {
             BYM_GIR_WIN* w = p.feedstuffWindow();
             ASSERT_NE(w, nullptr);
             testsupport::selectGridCell(w->BROWSER(), BYM_GIR_WIN::ColPrice, 4);
             typed = w->BROWSER()->server()->value(4, QStringLiteral("YMNAME")).toString().trimmed();
             p.messages.answer(IdYes);
             ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmDelete));
             ASSERT_FALSE(problemModel().AYMNAMES.contains(typed));
         },
         [] {
             const ProblemModel& m = problemModel();
             return !m.AYMNAMES.contains(typed) && m.AYMGIR.size() == 13 && m.AMATRIS.value(0).size() == 13;
         }},
        {"a nutrient row deleted",
         [](ProgramShell& p) {
             p.command(shellmenu::kNutrients);
             BBM_GIR_WIN* w = p.nutrientWindow();
             ASSERT_NE(w, nullptr);
             const int row = plainNutrientRow();
             ASSERT_GT(row, 0);
             typed = problemModel().ABMNAMES[row - 1];
             testsupport::selectGridCell(w->BROWSER(), NutrientRows::ColLower, row);
             p.messages.answer(IdYes);
             ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kBmDelete));
             ASSERT_FALSE(problemModel().ABMNAMES.contains(typed));
         },
         [] {
             // The nutrient rows and the matrix rows went together.
             const ProblemModel& m = problemModel();
             return !m.ABMNAMES.contains(typed) && m.ABMGIR.size() == 13 && m.AMATRIS.size() == 13;
         }},
        {"a nutrient limit",
         [](ProgramShell& p) {
             p.command(shellmenu::kNutrients);
             BBM_GIR_WIN* w = p.nutrientWindow();
             ASSERT_NE(w, nullptr);
             const int row = plainNutrientRow();
             ASSERT_GT(row, 0);
             typed = problemModel().ABMNAMES[row - 1];
             ASSERT_TRUE(testsupport::typeIntoGridCell(w->BROWSER(), NutrientRows::ColLower, row, QStringLiteral("0.5")));
         },
         [] {
             const int i = nutrientIndex(problemModel(), typed);
             return i >= 0 && problemModel().ABMGIR[i].BMLLIMIT.trimmed().toDouble() == 0.5;
         }},
        {"a matrix cell",
         [](ProgramShell& p) {
             p.command(shellmenu::kMatrix);
             BAMAT_GIR_WIN* w = p.matrixWindow();
             ASSERT_NE(w, nullptr);
             const int row = plainNutrientRow();
             ASSERT_GT(row, 0);
             typed = problemModel().ABMNAMES[row - 1];
             ASSERT_TRUE(testsupport::typeIntoGridCell(w->BROWSER(), BAMAT_GIR_WIN::ColFirstFeedstuff, row, QStringLiteral("77")));
         },
         [] {
             const int i = nutrientIndex(problemModel(), typed);
             return i >= 0 && problemModel().AMATRIS[i][0].trimmed().toDouble() == 77.0;
         }},
        {"the report parameters",
         [](ProgramShell& p) {
             KyParmGirDialogService service;
             ScopedReportParameterDialog scoped(&service);
             ScopedResultSteps steps;
             typed = QStringLiteral("Deneme Yem Sanayi");
             testsupport::ModalSteps dialog({[](QWidget* d) {
                 auto* parameters = qobject_cast<KYPARMGIR_WIN*>(d);
                 ASSERT_NE(parameters, nullptr);
                 parameters->SLE_SKADI()->setFocus();
                 parameters->SLE_SKADI()->selectAll();
                 QTest::keyClicks(parameters->SLE_SKADI(), typed);
                 QTest::mouseClick(parameters->PBTAMAMButton(), Qt::LeftButton);
             }});
             p.command(shellmenu::kFormula);
             for (const QPointer<QWidget>& view : p.shell.reportWindows())
                 if (auto* pad = qobject_cast<PADWIN*>(view.data())) pad->CLOSE();
         },
         [] { return problemModel().APARMS.value(4).trimmed() == typed; }},
    };
    for (const Edit& edit : edits) {
        for (const int answer : {IdNo, IdYes}) {
            SCOPED_TRACE(std::string(edit.kind) + (answer == IdYes ? ", Evet" : ", Hayır"));
            ExamplesRoot root(false);
            const QString file = root.dataFile(QStringLiteral("ORNEK1.PKD"));
            const QByteArray before = testsupport::readBytes(file);
            ProgramShell program;
            program.open(QStringLiteral("ORNEK1"));
            if (::testing::Test::HasFatalFailure()) return;
            edit.make(program);
            if (::testing::Test::HasFatalFailure()) return;
            program.messages.clear();
            program.messages.answer(answer);
            program.close();
            EXPECT_EQ(program.shownTexts(), QStringList{question(QStringLiteral("ORNEK1.PKD"))});
            ASSERT_EQ(problemModel().ODATAFILE, nullptr) << "closed";
            if (answer == IdNo) {
                EXPECT_TRUE(testsupport::readBytes(file) == before) << "nothing saved";
                continue;
            }
            EXPECT_FALSE(testsupport::readBytes(file) == before);
            // The saved file opens with the edit and closes without a question.
            program.messages.clear();
            program.open(QStringLiteral("ORNEK1"));
            EXPECT_TRUE(edit.saved()) << "the edit is in the file";
            const QByteArray saved = testsupport::readBytes(file);
            program.close();
            EXPECT_EQ(program.shownTexts(), QStringList());
            EXPECT_TRUE(testsupport::readBytes(file) == saved);
        }
    }
}

// What the open itself puts in place of the stored values is a change: a price the reference matrix
// replaces (told in its box), a parameter list of an older file completed to its 8 entries. Closing asks
// once; the file saved then opens and closes without a word.
TEST(ShellProblemFiles, WhatTheOpenReplacedIsAskedAboutOnce) {
    const struct {
        const char* what;
        bool reference;
        std::function<void(const QString& file)> store;
        QStringList toldAtOpen;  // the boxes the first open shows
    } cases[] = {
        {"a price the reference matrix replaces", true,
         [](const QString& file) { putField(file, 1, QStringLiteral("YMFIAT"), QStringLiteral("     77.001")); },
         {referenceReplacementText(1, 0)}},
        {"a parameter list of 7 entries", false,
         [](const QString& file) {
             const int record = parameterRecord(file);
             ASSERT_GT(record, 0);
             QStringList parameters = defaultParameters();
             parameters.removeLast();
             putField(file, record, QStringLiteral("YMBMAT"), parameterText(parameters));
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExamplesRoot root(c.reference);
        const QString file = root.dataFile(QStringLiteral("ORNEK1.PKD"));
        c.store(file);
        if (::testing::Test::HasFatalFailure()) return;
        ProgramShell program;
        program.open(QStringLiteral("ORNEK1"));
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(program.shownTexts(), c.toldAtOpen);
        program.messages.clear();
        program.messages.answer(IdYes);
        program.close();
        EXPECT_EQ(program.shownTexts(), QStringList{question(QStringLiteral("ORNEK1.PKD"))});
        program.messages.clear();
        program.open(QStringLiteral("ORNEK1"));
        EXPECT_EQ(problemModel().APARMS.size(), PKDPARAMETERCOUNT);
        const QByteArray saved = testsupport::readBytes(file);
        program.close();
        EXPECT_EQ(program.shownTexts(), QStringList()) << "nothing replaced, nothing asked";
        EXPECT_TRUE(testsupport::readBytes(file) == saved);
    }
}

// A value typed over with the same value, or changed and typed back, is no change.
TEST(ShellProblemFiles, AValueTypedBackIsNoChange) {
    ExamplesRoot root(false);
    const QString file = root.dataFile(QStringLiteral("ORNEK1.PKD"));
    const QByteArray before = testsupport::readBytes(file);
    ProgramShell program;
    program.open(QStringLiteral("ORNEK1"));
    if (::testing::Test::HasFatalFailure()) return;
    BYM_GIR_WIN* feedstuffs = program.feedstuffWindow();
    const QString price = feedstuffs->BROWSER()->server()->value(2, QStringLiteral("YMPRICE")).toString().trimmed();
    ASSERT_TRUE(testsupport::typeIntoGridCell(feedstuffs->BROWSER(), BYM_GIR_WIN::ColPrice, 2, QStringLiteral("99")));
    ASSERT_TRUE(testsupport::typeIntoGridCell(feedstuffs->BROWSER(), BYM_GIR_WIN::ColPrice, 2, price));
    program.command(shellmenu::kNutrients);
    BBM_GIR_WIN* nutrients = program.nutrientWindow();
    ASSERT_NE(nutrients, nullptr);
    const int row = plainNutrientRow();
    ASSERT_GT(row, 0);
    const QString limit = nutrients->BROWSER()->server()->value(row, QStringLiteral("BMLLIMIT")).toString().trimmed();
    ASSERT_FALSE(limit.isEmpty());
    ASSERT_TRUE(testsupport::typeIntoGridCell(nutrients->BROWSER(), NutrientRows::ColLower, row, QStringLiteral("0.5")));
    ASSERT_TRUE(testsupport::typeIntoGridCell(nutrients->BROWSER(), NutrientRows::ColLower, row, limit));
    program.command(shellmenu::kMatrix);
    BAMAT_GIR_WIN* matrix = program.matrixWindow();
    ASSERT_NE(matrix, nullptr);
    const QString cell = problemModel().AMATRIS[row - 1][0].trimmed();
    ASSERT_TRUE(testsupport::typeIntoGridCell(matrix->BROWSER(), BAMAT_GIR_WIN::ColFirstFeedstuff, row, QStringLiteral("55")));
    ASSERT_TRUE(testsupport::typeIntoGridCell(matrix->BROWSER(), BAMAT_GIR_WIN::ColFirstFeedstuff, row, cell));
    program.close();
    EXPECT_EQ(program.shownTexts(), QStringList());
    EXPECT_TRUE(testsupport::readBytes(file) == before);
}

// The examples' root with ORNEK1 as `store` leaves it (as another program would have written it), and the
// file's bytes then.
struct StoredExample {
    explicit StoredExample(const std::function<void(const QString& file)>& store) {
        if (store) store(file);
        before = testsupport::readBytes(file);
    }
    ExamplesRoot root{false};
    QString file = root.dataFile(QStringLiteral("ORNEK1.PKD"));
    QByteArray before;
};

// The ways a user solves the open problem: ▶ of the feedstuff window, ▶ of the working window, and
// "Rapor Hazırla" > "Yem Formülü" with "Tamam" on the parameters as they stand (its report put away).
enum class SolveRoad { FeedstuffWindow, WorkingWindow, FormulaReport };

void solve(ProgramShell& p, SolveRoad road) {
    ScopedResultSteps steps;  // the program's own result steps, as its start installs them
    switch (road) {
    case SolveRoad::FeedstuffWindow: {
        BYM_GIR_WIN* w = p.feedstuffWindow();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmSolve));
        break;
    }
    case SolveRoad::WorkingWindow: {
        p.command(shellmenu::kWorking);
        auto* w = qobject_cast<SPLIT_SCREEN_WIND*>(p.shell.GETDWINDOW(QStringLiteral("SPLIT_SCREEN_WIND")));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kWwSolve));
        break;
    }
    case SolveRoad::FormulaReport: {
        KyParmGirDialogService service;
        ScopedReportParameterDialog scoped(&service);
        testsupport::ModalSteps dialog({[](QWidget* d) {
            auto* parameters = qobject_cast<KYPARMGIR_WIN*>(d);
            ASSERT_NE(parameters, nullptr);
            QTest::mouseClick(parameters->PBTAMAMButton(), Qt::LeftButton);
        }});
        p.command(shellmenu::kFormula);
        EXPECT_EQ(dialog.met(), QStringList{QStringLiteral("KYPARMGIR_WIN")});
        for (const QPointer<QWidget>& view : p.shell.reportWindows())
            if (auto* pad = qobject_cast<PADWIN*>(view.data())) pad->CLOSE();
        break;
    }
    }
    EXPECT_GT(problemModel().NSOLVES, 0) << "solved";
}

// The row of the grid's record server whose field holds this name (trimmed); 0 when none.
int gridRowOf(const platform::DataGrid* grid, const QString& field, const QString& name) {
    const platform::ArrayServer* server = grid->server();
    for (int row = 1; row <= server->recCount(); ++row)
        if (server->value(row, field).toString().trimmed() == name) return row;
    return 0;
}

// Types a feedstuff's price in the feedstuff window (opened when it is not up).
void typePrice(ProgramShell& p, const QString& feedstuff, const QString& price) {
    if (!p.feedstuffWindow()) p.command(shellmenu::kFeedstuffs);
    BYM_GIR_WIN* w = p.feedstuffWindow();
    ASSERT_NE(w, nullptr);
    const int row = gridRowOf(w->BROWSER(), QStringLiteral("YMNAME"), feedstuff);
    ASSERT_GT(row, 0) << feedstuff.toStdString();
    ASSERT_TRUE(testsupport::typeIntoGridCell(w->BROWSER(), BYM_GIR_WIN::ColPrice, row, price));
}

// Types a nutrient's lower limit in the nutrient window, then goes back to the feedstuff window (the
// nutrient window closes and gives its grid to the problem).
void typeLowerLimit(ProgramShell& p, const QString& nutrient, const QString& limit) {
    p.command(shellmenu::kNutrients);
    BBM_GIR_WIN* w = p.nutrientWindow();
    ASSERT_NE(w, nullptr);
    const int row = gridRowOf(w->BROWSER(), QStringLiteral("BMNAME"), nutrient);
    ASSERT_GT(row, 0) << nutrient.toStdString();
    ASSERT_TRUE(testsupport::typeIntoGridCell(w->BROWSER(), NutrientRows::ColLower, row, limit));
    p.command(shellmenu::kFeedstuffs);
}

// A solve asks on closing exactly when it changed what a save writes of it (the saved shares, the saved
// nutrient levels, the saved cost) against what the file holds; "Evet" writes that, and the next open,
// solve and close asks nothing and leaves the file's bytes. ORNEK1 holds the solution of its data: a solve
// by any road asks nothing. The file with one saved value that is not what the data solve to (a share, a
// level, the cost), or a price typed before the solve: asked once. A solve without an optimum is no
// change by itself: a file whose limit is out of reach keeps its valid saved solution, and so does a limit
// raised out of reach and typed back; raised and not typed back, it is asked about, and "Evet" writes it
// with the run. A value changed, solved and typed back (then solved again, as the file holds it) asks
// nothing, though the file writes it otherwise ("    48.0000" for a typed "48").
TEST(ShellProblemFiles, ASolveAsksOnlyWhenItChangedWhatASaveWrites) {
    const struct {
        const char* what;
        SolveRoad road;
        std::function<void(const QString& file)> store;  // the file as another program left it
        std::function<void(ProgramShell&)> edit;         // before the solve
        std::function<void(ProgramShell&)> afterSolve;   // after it
        bool optimum;                                    // the (last) solve finds one
        bool asks;
    } cases[] = {
        {"the feedstuff window's solve", SolveRoad::FeedstuffWindow, {}, {}, {}, true, false},
        {"the working window's solve", SolveRoad::WorkingWindow, {}, {}, {}, true, false},
        {"the formula report, its parameters untouched", SolveRoad::FormulaReport, {}, {}, {}, true, false},
        {"a saved share the solve does not find", SolveRoad::FeedstuffWindow,
         [](const QString& file) { putField(file, 1, pkd::YMKCOZUM, QStringLiteral("     99.999")); }, {}, {}, true, true},
        {"a saved nutrient level the solve does not find", SolveRoad::WorkingWindow,
         [](const QString& file) { putField(file, 1, pkd::BMKCOZUM, QStringLiteral("     77.777")); }, {}, {}, true, true},
        {"a saved cost the solve does not find", SolveRoad::FormulaReport,
         [](const QString& file) { storeSavedCost(file, QStringLiteral("     55.555")); },
         {}, {}, true, true},
        {"a file whose limit is out of reach, beside its valid solution", SolveRoad::FeedstuffWindow,
         [](const QString& file) {
             const int km = nutrientRecord(file, DRYMATTERROWNAME);
             ASSERT_GT(km, 0);
             putField(file, km, pkd::BMALTLIM, QStringLiteral("   999.0000"));
         },
         {}, {}, false, false},
        {"a limit raised out of reach, solved and typed back", SolveRoad::FeedstuffWindow, {},
         [](ProgramShell& p) { typeLowerLimit(p, QStringLiteral("HP"), QStringLiteral("99")); },
         [](ProgramShell& p) { typeLowerLimit(p, QStringLiteral("HP"), QStringLiteral("20.5")); }, false, false},
        {"a limit raised out of reach before the solve", SolveRoad::FeedstuffWindow, {},
         [](ProgramShell& p) { typeLowerLimit(p, QStringLiteral("HP"), QStringLiteral("99")); }, {}, false, true},
        {"a price changed, solved, typed back and solved", SolveRoad::FeedstuffWindow, {},
         [](ProgramShell& p) { typePrice(p, QStringLiteral("Bitkisel Yağ"), QStringLiteral("20")); },
         [](ProgramShell& p) {
             typePrice(p, QStringLiteral("Bitkisel Yağ"), QStringLiteral("48"));
             solve(p, SolveRoad::FeedstuffWindow);
         },
         true, false},
        {"a price typed before the solve", SolveRoad::FeedstuffWindow, {},
         [](ProgramShell& p) {
             ASSERT_TRUE(testsupport::typeIntoGridCell(p.feedstuffWindow()->BROWSER(), BYM_GIR_WIN::ColPrice, 1,
                                                       QStringLiteral("3")));
         },
         {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StoredExample example(c.store);
        if (::testing::Test::HasFatalFailure()) return;
        const QString& file = example.file;
        const QByteArray& before = example.before;
        ProgramShell program;
        program.open(QStringLiteral("ORNEK1"));
        if (::testing::Test::HasFatalFailure()) return;
        if (c.edit) c.edit(program);
        solve(program, c.road);
        if (c.afterSolve) c.afterSolve(program);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(problemModel().COPTIMUM == QLatin1String("E"), c.optimum);
        program.messages.clear();
        program.messages.answer(IdYes);
        program.close();
        ASSERT_EQ(problemModel().ODATAFILE, nullptr) << "closed";
        EXPECT_EQ(program.shownTexts().count(question(QStringLiteral("ORNEK1.PKD"))), c.asks ? 1 : 0)
            << program.shownTexts().join(QLatin1Char('|')).toStdString();
        const QByteArray saved = testsupport::readBytes(file);
        EXPECT_EQ(saved == before, !c.asks) << "Evet writes what changed, and only then";

        // What the file holds now is what the data solve to: the next round asks nothing.
        program.messages.clear();
        program.open(QStringLiteral("ORNEK1"));
        solve(program, c.road);
        if (::testing::Test::HasFatalFailure()) return;
        program.messages.answer(IdYes);
        program.close();
        EXPECT_FALSE(program.shownTexts().contains(question(QStringLiteral("ORNEK1.PKD"))))
            << program.shownTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(testsupport::readBytes(file) == saved) << "the file keeps its bytes";
    }
}

// A file whose limit is out of reach beside its valid saved solution: a solve by either window finds no
// optimum, and "Kaydet" after it writes nothing (the run is no change); closing asks nothing, and the
// file keeps its bytes, its saved solution among them.
TEST(ShellProblemFiles, ASaveAfterASolveWithoutAnOptimumKeepsTheFilesSolution) {
    for (const SolveRoad road : {SolveRoad::FeedstuffWindow, SolveRoad::WorkingWindow}) {
        SCOPED_TRACE(int(road));
        ExamplesRoot root(false);
        const QString file = root.dataFile(QStringLiteral("ORNEK1.PKD"));
        const int km = nutrientRecord(file, DRYMATTERROWNAME);
        ASSERT_GT(km, 0);
        putField(file, km, pkd::BMALTLIM, QStringLiteral("   999.0000"));
        const QByteArray before = testsupport::readBytes(file);
        ProgramShell program;
        program.open(QStringLiteral("ORNEK1"));
        if (::testing::Test::HasFatalFailure()) return;
        solve(program, road);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(problemModel().COPTIMUM, QStringLiteral("H"));
        program.command(shellmenu::kSave);
        EXPECT_TRUE(testsupport::readBytes(file) == before) << "the run without an optimum is not saved";
        program.messages.clear();
        program.messages.answer(IdYes);
        program.close();
        EXPECT_EQ(program.shownTexts(), QStringList());
        EXPECT_TRUE(testsupport::readBytes(file) == before);
    }
}

// "Kaydet" takes the open windows' edits into the problem and leaves the windows open: a price typed after a
// solve is changed data, so that the next report solves it again instead of reporting the solve before it.
TEST(ShellProblemFiles, AnEditSavedWithItsWindowOpenIsSolvedAgainByTheNextReport) {
    ExamplesRoot root(false);
    const QString file = root.dataFile(QStringLiteral("ORNEK1.PKD"));
    ProgramShell program;
    program.open(QStringLiteral("ORNEK1"));
    if (::testing::Test::HasFatalFailure()) return;
    solve(program, SolveRoad::FeedstuffWindow);
    if (::testing::Test::HasFatalFailure()) return;
    const int solves = problemModel().NSOLVES;
    typePrice(program, QStringLiteral("Bitkisel Yağ"), QStringLiteral("77"));
    if (::testing::Test::HasFatalFailure()) return;
    program.command(shellmenu::kSave);
    ASSERT_NE(program.feedstuffWindow(), nullptr) << "the save leaves the window open";
    EXPECT_TRUE(problemModel().LDATACHANGED);
    solve(program, SolveRoad::FormulaReport);
    EXPECT_GT(problemModel().NSOLVES, solves) << "the report solved the saved price again";
    program.messages.answer(IdYes);
    program.close();
}

// A stock flag switched off and on again is no change, in the feedstuff window and in the working
// window's feedstuff pane, before a solve and after one; switched once, it is asked about.
TEST(ShellProblemFiles, AStockFlagSwitchedBackIsNoChange) {
    const struct {
        const char* what;
        int switches;
        bool solved;
        bool asks;
    } cases[] = {{"once", 1, false, true}, {"twice", 2, false, false}, {"twice, after a solve", 2, true, false}};
    for (const bool working : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(working ? "working window, " : "feedstuff window, ") + c.what);
            ExamplesRoot root(false);
            const QString file = root.dataFile(QStringLiteral("ORNEK1.PKD"));
            const QByteArray before = testsupport::readBytes(file);
            ProgramShell program;
            program.open(QStringLiteral("ORNEK1"));
            if (::testing::Test::HasFatalFailure()) return;
            if (c.solved) solve(program, working ? SolveRoad::WorkingWindow : SolveRoad::FeedstuffWindow);
            if (working && !c.solved) program.command(shellmenu::kWorking);
            const QList<bool> stock = problemModel().AYMSTOK;
            for (int i = 0; i < c.switches; ++i) {
                if (working) {
                    auto* w = qobject_cast<SPLIT_SCREEN_WIND*>(program.shell.GETDWINDOW(QStringLiteral("SPLIT_SCREEN_WIND")));
                    ASSERT_NE(w, nullptr);
                    testsupport::selectGridCell(w->YMPANE()->BROWSER1(), FeedstuffGrid::ColPrice, 3);
                    ASSERT_TRUE(w->YMPANE()->runCommand(QStringLiteral("YMSTOKKONT")));
                } else {
                    BYM_GIR_WIN* w = program.feedstuffWindow();
                    ASSERT_NE(w, nullptr);
                    testsupport::selectGridCell(w->BROWSER(), BYM_GIR_WIN::ColPrice, 3);
                    ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmStock));
                }
            }
            program.messages.clear();
            program.messages.answer(IdYes);
            program.close();
            EXPECT_EQ(program.shownTexts(), c.asks ? QStringList{question(QStringLiteral("ORNEK1.PKD"))} : QStringList());
            EXPECT_EQ(testsupport::readBytes(file) == before, !c.asks);
            if (!c.asks) continue;
            program.messages.clear();
            program.open(QStringLiteral("ORNEK1"));
            EXPECT_NE(problemModel().AYMSTOK, stock) << "the flag switched is in the file";
            program.close();
            EXPECT_EQ(program.shownTexts(), QStringList());
        }
    }
}

}  // namespace

namespace {

// The roads by which a problem is saved or closed: "Kapat" answered "Evet", "Kaydet" (then "Kapat",
// which has nothing left to ask), and the program's exit answered "Evet" twice.
enum class SaveRoad { Close, Save, Exit };

// The first feedstuff with a price that the last run left out of the mix (no share, no mark).
QString feedstuffLeftOut() {
    for (const YMGIRROW& row : problemModel().AYMGIR)
        if (!row.YMPRICE.trimmed().isEmpty() && row.YMACOZUM.trimmed().isEmpty()) return row.YMNAME.trimmed();
    return {};
}

// Raises the price of a feedstuff the last run left out: a real edit that changes neither the run's
// shares nor its cost.
void raiseAPriceLeftOut(ProgramShell& p) {
    const QString name = feedstuffLeftOut();
    ASSERT_FALSE(name.isEmpty()) << "the run leaves a feedstuff out";
    typePrice(p, name, QStringLiteral("77"));
}

// Raises an upper limit the mix stays below: a real edit that changes neither the optimum nor its cost.
void raiseALimitNotReached(ProgramShell& p) {
    if (!p.feedstuffWindow()) p.command(shellmenu::kFeedstuffs);
    BYM_GIR_WIN* w = p.feedstuffWindow();
    ASSERT_NE(w, nullptr);
    const int row = gridRowOf(w->BROWSER(), QStringLiteral("YMNAME"), QStringLiteral("Bitkisel Yağ"));
    ASSERT_GT(row, 0);
    ASSERT_TRUE(testsupport::typeIntoGridCell(w->BROWSER(), BYM_GIR_WIN::ColUpper, row, QStringLiteral("7")));
}

void storeLowerLimit(const QString& file, const QString& nutrient, const QString& limit) {
    const int record = nutrientRecord(file, nutrient);
    ASSERT_GT(record, 0);
    putField(file, record, pkd::BMALTLIM, limit);
}

// One comparison with what the file holds decides every question and every write, whatever the edits
// and solves flagged on the way: nothing asked and the file's bytes kept where the problem equals its
// file; asked and written where it does not, the saved solution (shares, levels, cost) then one run's
// whole, checked against GLPK's solve of the saved problem (an optimum: its shares and cost; none: the
// levels and the cost the saved shares give).
void saveRoadsDecideByTheFile(SaveRoad road) {
    const struct {
        const char* what;
        std::function<void(const QString& file)> store;  // the file as left before the session
        std::function<void(ProgramShell&)> session;
        bool writes;
        bool optimum;  // of the run a write saves
    } cases[] = {
        {"no edit", {}, [](ProgramShell&) {}, false, true},
        {"an edit typed back", {},
         [](ProgramShell& p) {
             typePrice(p, QStringLiteral("Bitkisel Yağ"), QStringLiteral("20"));
             typePrice(p, QStringLiteral("Bitkisel Yağ"), QStringLiteral("48"));
         },
         false, true},
        {"an edit, a solve without an optimum, the value typed back", {},
         [](ProgramShell& p) {
             typeLowerLimit(p, QStringLiteral("HP"), QStringLiteral("99"));
             solve(p, SolveRoad::FeedstuffWindow);
             EXPECT_EQ(problemModel().COPTIMUM, QStringLiteral("H"));
             typeLowerLimit(p, QStringLiteral("HP"), QStringLiteral("20.5"));
         },
         false, true},
        {"a price typed back over two sessions of the feedstuff window", {},
         [](ProgramShell& p) {
             typePrice(p, QStringLiteral("Bitkisel Yağ"), QStringLiteral("20"));
             p.command(shellmenu::kNutrients);
             ASSERT_EQ(p.feedstuffWindow(), nullptr) << "the feedstuff window's session ended";
             typePrice(p, QStringLiteral("Bitkisel Yağ"), QStringLiteral("48"));
         },
         false, true},
        {"a file with a limit out of reach beside its valid solution: a solve without an optimum, then a real edit",
         [](const QString& file) { storeLowerLimit(file, QStringLiteral("HP"), QStringLiteral("    99.0000")); },
         [](ProgramShell& p) {
             solve(p, SolveRoad::FeedstuffWindow);
             EXPECT_EQ(problemModel().COPTIMUM, QStringLiteral("H"));
             raiseAPriceLeftOut(p);
         },
         true, false},
        {"a file whose saved share and cost are not its optimum: a solve, then a real edit",
         [](const QString& file) {
             putField(file, 1, pkd::YMKCOZUM, QStringLiteral("     99.999"));
             storeSavedCost(file, QStringLiteral("     55.555"));
         },
         [](ProgramShell& p) {
             solve(p, SolveRoad::WorkingWindow);
             EXPECT_EQ(problemModel().COPTIMUM, QStringLiteral("E"));
             raiseALimitNotReached(p);
         },
         true, true},
    };
    const QString asked = question(QStringLiteral("ORNEK1.PKD"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StoredExample example(c.store);
        if (::testing::Test::HasFatalFailure()) return;
        const QString& file = example.file;
        const QByteArray& before = example.before;
        ProgramShell program;
        program.open(QStringLiteral("ORNEK1"));
        if (::testing::Test::HasFatalFailure()) return;
        c.session(program);
        if (::testing::Test::HasFatalFailure()) return;
        program.messages.clear();
        switch (road) {
        case SaveRoad::Close:
            program.messages.answer(IdYes);
            program.close();
            EXPECT_EQ(program.shownTexts().count(asked), c.writes ? 1 : 0) << program.shownTexts().join(u'|').toStdString();
            break;
        case SaveRoad::Save:
            program.command(shellmenu::kSave);
            EXPECT_EQ(testsupport::readBytes(file) == before, !c.writes) << "Kaydet writes what differs, and only then";
            program.messages.answer(IdYes);
            program.close();
            EXPECT_FALSE(program.shownTexts().contains(asked)) << "the file holds the problem after Kaydet";
            break;
        case SaveRoad::Exit:
            program.messages.answer(IdYes);
            program.messages.answer(IdYes);
            EXPECT_TRUE(program.shell.close());
            EXPECT_EQ(program.shownTexts().count(asked), c.writes ? 1 : 0) << program.shownTexts().join(u'|').toStdString();
            break;
        }
        ASSERT_EQ(problemModel().ODATAFILE, nullptr) << "closed";
        EXPECT_EQ(testsupport::readBytes(file) == before, !c.writes) << "the file's bytes";
        if (c.writes) savedsolution::expectOneRunOfTheSavedProblem(file, c.optimum);
    }
}

}  // namespace

TEST(ShellProblemFiles, KapatAsksAndWritesOnlyWhereTheFileDiffers) { saveRoadsDecideByTheFile(SaveRoad::Close); }
TEST(ShellProblemFiles, KaydetWritesOnlyWhereTheFileDiffers) { saveRoadsDecideByTheFile(SaveRoad::Save); }
TEST(ShellProblemFiles, TheExitAsksAndWritesOnlyWhereTheFileDiffers) { saveRoadsDecideByTheFile(SaveRoad::Exit); }

}  // namespace close_question_test
}  // namespace
