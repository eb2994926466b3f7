// The number columns of the data windows in the real shell, at the shell's own size and at 1280x1024:
// after a solve of the shipped example and after typed prices, every number text of the feedstuff,
// nutrient, working and matrix windows and of the group dialog stands whole in its column; the "<O.O>"
// button shows its caption. The dialogs the shell and its windows open, at their opening size: every
// fixed text, caption and cell text whole (tests/common/whole_texts.h), Qt's open and save-as dialogs
// with their columns whole and in view once the folder is read, a long name of the report
// parameters shown from its beginning, and no line of a report broken in the report editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/results/report_road.h"
#include "editing/active_matrix_window.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_window.h"
#include "editing/group_combination_dialog.h"
#include "editing/group_member_dialogs.h"
#include "editing/nutrient_window.h"
#include "editing/working_window.h"
#include "frame/report_parameters_dialog.h"
#include "reports/editor/padwin.h"
#include "shell/program_hooks.h"
#include "shell/shell_menu.h"
#include "shell/solver_services.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/number_columns.h"
#include "tests/common/whole_texts.h"
#include "tests/common/test_support.h"
#include "tests/editing/modal_script.h"
#include "tests/fixtures/shell/editing_shell.h"

namespace {
namespace readable_columns_test {

namespace {

using shellfixtures::clickToolbar;

template <class Window>
Window* child(SSHELLWINDOW& shell, const char* className) {
    return qobject_cast<Window*>(shell.GETDWINDOW(QString::fromLatin1(className)));
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// A price typed into the first row of a feedstuff grid, key by key.
void typePrice(platform::DataGrid* grid, int column, const QString& price) {
    testsupport::clickGridCell(grid, column, 1);
    QTest::keyClicks(grid, price.left(1));
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClicks(grid->cellEditor(), price.mid(1));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
}

void expectReadable(platform::DataGrid* grid, const QString& what) {
    ASSERT_NE(grid, nullptr) << what.toStdString();
    const QStringList cut = testsupport::cutNumberTexts(*grid);
    EXPECT_TRUE(cut.isEmpty()) << what.toStdString() << ":\n" << cut.join(QLatin1Char('\n')).toStdString();
}

class ReadableColumns : public ::testing::TestWithParam<QSize> {};

TEST_P(ReadableColumns, NumberTextsStandWholeInEveryDataWindow) {
    const QSize size = GetParam();
    const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    shellfixtures::ShippedExampleRoot env;
    testsupport::RecordedMessages messages;
    ScopedResultSteps steps;
    SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
    if (size.isValid()) shell.resize(size);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));

    // Feedstuff window: a long typed price, then a solve fills the result columns.
    auto* feedstuffs = child<BYM_GIR_WIN>(shell, "BYM_GIR_WIN");
    ASSERT_NE(feedstuffs, nullptr);
    typePrice(feedstuffs->BROWSER(), BYM_GIR_WIN::ColPrice, QStringLiteral("12345,678"));
    clickToolbar(shell, editingmenu::kYmSolve);
    ASSERT_EQ(problemModel().NSOLVES, 1);
    clickToolbar(shell, editingmenu::kYmSolve);  // a second solve: the previous solution and its difference
    expectReadable(feedstuffs->BROWSER(), QStringLiteral("feedstuff window ") + tag);
    testsupport::saveScreenshot(&shell, QStringLiteral("feedstuffs-") + tag);
    clickToolbar(shell, editingmenu::kYmClose);
    settle();

    // Nutrient window, Ctrl+B.
    QTest::keyClick(&shell, Qt::Key_B, Qt::ControlModifier);
    auto* nutrients = child<BBM_GIR_WIN>(shell, "BBM_GIR_WIN");
    ASSERT_NE(nutrients, nullptr);
    expectReadable(nutrients->BROWSER(), QStringLiteral("nutrient window ") + tag);
    testsupport::saveScreenshot(&shell, QStringLiteral("nutrients-") + tag);

    // The group dialog from the nutrient window's "Yazım" menu: "Grup" and "<O.O>" fill its column.
    bool dialogSeen = false;
    editingtests::whenModal<GRP_KMB_WIND>([&](GRP_KMB_WIND* dialog) {
        dialogSeen = true;
        ICONPUSHBUTTON* fill = dialog->PBFILL0Button();
        EXPECT_EQ(fill->text(), QStringLiteral("<O.O>"));
        EXPECT_GE(fill->width(), fill->sizeHint().width()) << "the caption is not cut";
        QTest::mouseClick(dialog->RBGRUP(), Qt::LeftButton);
        editingtests::whenModal<GRUP_BELIR_DLG>([](GRUP_BELIR_DLG* list) {
            for (int row : {1, 2, 3}) testsupport::clickGridCell(list->BROWSER(), 3, row);
            QTest::mouseClick(list->PBKAYDETButton(), Qt::LeftButton);
        });
        QTest::mouseClick(fill, Qt::LeftButton);
        expectReadable(dialog->findChild<platform::DataGrid*>(QStringLiteral("BROWSER")), QStringLiteral("group dialog ") + tag);
        testsupport::saveScreenshot(dialog, QStringLiteral("group-dialog-") + tag);
        QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(nutrients->menu()->chooseCommand(editingmenu::kBmGroupAdd));
    EXPECT_TRUE(dialogSeen);
    clickToolbar(shell, editingmenu::kBmClose);
    settle();

    // Working window, Ctrl+D: both panes.
    QTest::keyClick(&shell, Qt::Key_D, Qt::ControlModifier);
    auto* working = child<SPLIT_SCREEN_WIND>(shell, "SPLIT_SCREEN_WIND");
    ASSERT_NE(working, nullptr);
    expectReadable(working->YMPANE()->BROWSER1(), QStringLiteral("working window, feedstuffs ") + tag);
    expectReadable(working->BMPANE()->BROWSER2(), QStringLiteral("working window, nutrients ") + tag);
    testsupport::saveScreenshot(&shell, QStringLiteral("working-") + tag);
    ASSERT_TRUE(working->menu()->chooseCommand(editingmenu::kWwClose));
    settle();

    // Matrix window, Ctrl+M.
    QTest::keyClick(&shell, Qt::Key_M, Qt::ControlModifier);
    auto* matrix = child<BAMAT_GIR_WIN>(shell, "BAMAT_GIR_WIN");
    ASSERT_NE(matrix, nullptr);
    expectReadable(matrix->BROWSER(), QStringLiteral("matrix window ") + tag);
    testsupport::saveScreenshot(&shell, QStringLiteral("matrix-") + tag);

    messages.answer(platform::mb::IdNo);
    shell.CLOSECHILDREN();
    shell.hide();
}

// The shell's own size (an invalid size keeps it) and a 1280x1024 screen.
INSTANTIATE_TEST_SUITE_P(ShellSizes, ReadableColumns, ::testing::Values(QSize(), QSize(1280, 1024)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return info.param.isValid() ? std::string("Screen1280x1024") : std::string("ShellDefault");
                         });


// ---- the dialogs --------------------------------------------------------------------------------

// What a case saw: the texts that were not whole, as "dialog: ...", and the dialogs met.
struct Seen {
    QStringList cut;
    QStringList met;
};

// A look at a dialog while it is up: its texts, a picture of it; the dialog stays as it is.
void lookAt(QWidget* dialog, Seen& seen) {
    QApplication::processEvents();
    seen.met << dialog->objectName();
    for (const QString& text : testsupport::cutTexts(dialog)) seen.cut << dialog->objectName() + QStringLiteral(": ") + text;
    testsupport::saveScreenshot(dialog, QStringLiteral("dialog-") + dialog->objectName());
}

// A step that looks at the dialog and closes it as the close box would.
testsupport::ModalSteps::Step lookAndClose(Seen& seen) {
    return [&seen](QWidget* dialog) {
        lookAt(dialog, seen);
        if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
    };
}

// A look at Qt's own file dialog once its folder is read, as it opened; then "İptal".
testsupport::ModalSteps::Step lookAtFileDialog(Seen& seen) {
    return [&seen](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr) << w->objectName().toStdString();
        const QString name = dialog->objectName();
        seen.met << name;
        for (const QString& text : testsupport::cutFileDialogTexts(dialog)) seen.cut << name + QStringLiteral(": ") + text;
        testsupport::saveScreenshot(dialog, QStringLiteral("dialog-%1-%2").arg(name).arg(int(dialog->acceptMode())));
        dialog->reject();
    };
}

// The group dialog's first step: looked at, its kind chosen (Grup or Kombinasyon), then "<O.O>" pressed
// once this step has ended, so that the steps meet the member or pair dialog next.
testsupport::ModalSteps::Step groupDialogThenFill(Seen& seen, bool combination) {
    return [&seen, combination](QWidget* dialog) {
        auto* group = qobject_cast<GRP_KMB_WIND*>(dialog);
        ASSERT_NE(group, nullptr) << dialog->objectName().toStdString();
        lookAt(dialog, seen);
        QTest::mouseClick(combination ? group->RBKOMB() : group->RBGRUP(), Qt::LeftButton);
        QTimer::singleShot(0, group, [group] { QTest::mouseClick(group->PBFILL0Button(), Qt::LeftButton); });
    };
}

// The group dialog met again after the member or pair dialog: "İptal".
testsupport::ModalSteps::Step cancelGroupDialog() {
    return [](QWidget* dialog) {
        auto* group = qobject_cast<GRP_KMB_WIND*>(dialog);
        ASSERT_NE(group, nullptr) << dialog->objectName().toStdString();
        QTest::mouseClick(group->PBIPTALButton(), Qt::LeftButton);
    };
}

struct DialogCase {
    const char* name;
    // Runs the command in the shell with ORNEK1 open and its feedstuff window up.
    std::function<void(SSHELLWINDOW& shell, Seen& seen)> run;
    QStringList met;  // the dialogs the command shows, in order
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

// A command of the window of that class (opened by its key when it is not up).
bool chooseIn(SSHELLWINDOW& shell, const char* windowClass, Qt::Key key, int command) {
    if (!shell.GETDWINDOW(QString::fromLatin1(windowClass))) {
        shell.CLOSECHILDREN();
        settle();
        QTest::keyClick(&shell, key, Qt::ControlModifier);
    }
    QWidget* window = shell.GETDWINDOW(QString::fromLatin1(windowClass));
    auto* editing = qobject_cast<EditingWindow*>(window);
    return editing && editing->menu()->chooseCommand(command);
}

// A command of the shell's own menu, its data windows closed first, with the step for the dialog it
// shows.
void shellCommand(SSHELLWINDOW& shell, int command, testsupport::ModalSteps::Step step) {
    shell.CLOSECHILDREN();
    settle();
    testsupport::ModalSteps steps({std::move(step)});
    EXPECT_TRUE(shell.menu()->chooseCommand(command));
}

const DialogCase kDialogCases[] = {
    {"AddFeedstuffs",
     [](SSHELLWINDOW& shell, Seen& seen) {
         testsupport::ModalSteps steps({lookAndClose(seen)});
         EXPECT_TRUE(chooseIn(shell, "BYM_GIR_WIN", Qt::Key_V, editingmenu::kYmAdd));
     },
     {"_DTWSENSITIVESEARCH"}},
    {"NutrientContent",
     [](SSHELLWINDOW& shell, Seen& seen) {
         testsupport::ModalSteps steps({lookAndClose(seen)});
         EXPECT_TRUE(chooseIn(shell, "BYM_GIR_WIN", Qt::Key_V, editingmenu::kYmContent));
     },
     {"BM_MUHT_GOR_WIN"}},
    {"AddNutrients",
     [](SSHELLWINDOW& shell, Seen& seen) {
         testsupport::ModalSteps steps({lookAndClose(seen)});
         EXPECT_TRUE(chooseIn(shell, "BBM_GIR_WIN", Qt::Key_B, editingmenu::kBmAdd));
     },
     {"BBESMADEKLE_DLG"}},
    {"RatioChoice",
     [](SSHELLWINDOW& shell, Seen& seen) {
         testsupport::ModalSteps steps({lookAndClose(seen)});
         EXPECT_TRUE(chooseIn(shell, "BBM_GIR_WIN", Qt::Key_B, editingmenu::kBmRatio));
     },
     {"BCHOICE"}},
    {"GroupMembers",
     [](SSHELLWINDOW& shell, Seen& seen) {
         testsupport::ModalSteps steps({groupDialogThenFill(seen, false), lookAndClose(seen), cancelGroupDialog()});
         EXPECT_TRUE(chooseIn(shell, "BBM_GIR_WIN", Qt::Key_B, editingmenu::kBmGroupAdd));
     },
     {"GRP_KMB_WIND", "GRUP_BELIR_DLG"}},
    {"CombinationPair",
     [](SSHELLWINDOW& shell, Seen& seen) {
         // The feedstuff column also takes the longest name a row can be given from its list.
         int longest = 0, column = 0;
         testsupport::ModalSteps steps({groupDialogThenFill(seen, true),
                                        [&](QWidget* dialog) {
                                            auto* pair = qobject_cast<KOMB_BELIR_DLG*>(dialog);
                                            ASSERT_NE(pair, nullptr);
                                            const QFontMetrics metrics(pair->BROWSER()->font());
                                            for (const QString& name : problemModel().AYMNAMES)
                                                longest = std::max(longest, metrics.horizontalAdvance(name));
                                            column = pair->BROWSER()->columnWidth(1);
                                            lookAndClose(seen)(dialog);
                                        },
                                        cancelGroupDialog()});
         EXPECT_TRUE(chooseIn(shell, "BBM_GIR_WIN", Qt::Key_B, editingmenu::kBmGroupAdd));
         EXPECT_GT(longest, 0);
         EXPECT_GT(column, longest) << "the feedstuff column holds the longest feedstuff name";
     },
     {"GRP_KMB_WIND", "KOMB_BELIR_DLG"}},
    {"About",
     [](SSHELLWINDOW& shell, Seen& seen) {
         shellCommand(shell, shellmenu::kAbout, lookAndClose(seen));
     },
     {"PVNHAKKINDA"}},
    {"FormulaCode",
     [](SSHELLWINDOW& shell, Seen& seen) {
         shellCommand(shell, shellmenu::kAddCode, lookAndClose(seen));
     },
     {"KOD_GIR_WIN"}},
    {"OpenFile",
     [](SSHELLWINDOW& shell, Seen& seen) {
         const platform::ScopedFileDialogService qtDialogs(nullptr);  // Qt's own dialog
         shellCommand(shell, shellmenu::kOpen, lookAtFileDialog(seen));
     },
     {"QFileDialog"}},
    {"SaveAs",
     [](SSHELLWINDOW& shell, Seen& seen) {
         const platform::ScopedFileDialogService qtDialogs(nullptr);  // Qt's own dialog
         shellCommand(shell, shellmenu::kSaveAs, lookAtFileDialog(seen));
     },
     {"QFileDialog"}},
    {"NewFile",
     [](SSHELLWINDOW& shell, Seen& seen) {
         shellCommand(shell, shellmenu::kNew, lookAndClose(seen));
     },
     {"YENIDOSYADLG"}},
};

class ReadableDialogTexts : public ::testing::TestWithParam<DialogCase> {};

TEST_P(ReadableDialogTexts, EveryTextStandsWholeAtTheOpeningSize) {
    // The data folder deep in the user's folders: the file dialogs look in it ("Arama konumu").
    shellfixtures::ShippedExampleRoot env(60);
    ASSERT_EQ(programState().CDATADIR.size(), 60);
    testsupport::RecordedMessages messages;
    ScopedResultSteps steps;
    SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    ASSERT_NE(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")), nullptr);

    Seen seen;
    GetParam().run(shell, seen);
    EXPECT_EQ(seen.met, GetParam().met);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(QLatin1Char('\n')).toStdString();

    messages.answer(platform::mb::IdNo);
    shell.CLOSECHILDREN();
    shell.hide();
}

INSTANTIATE_TEST_SUITE_P(, ReadableDialogTexts, ::testing::ValuesIn(kDialogCases), ::testing::PrintToStringParamName());

// The formula report of a problem kept in a deep folder, with a long feed name: the report parameters
// show the name from its beginning and every text whole; the report editor shows every line of the
// report on one line, the folder line too.
TEST(ReadableReport, ParametersFromTheirBeginningAndReportLinesUnbroken) {
    shellfixtures::ShippedExampleRoot env;
    testsupport::RecordedMessages messages;
    testsupport::ScriptedFileDialogs files;
    ScopedResultSteps steps;
    ReportParameterDialog* previous = ReportParameterDialog::current();
    installSolverServices();
    const QString folder = env.dataFile(QStringLiteral("Karma Yem Formülleri/Etlik Piliç Büyütme Dönemi Formülleri"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/ORNEK1.PKD");
    ASSERT_TRUE(QFile::copy(env.dataFile(QStringLiteral("ORNEK1.PKD")), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    files.answer(file);
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kOpen));
    ASSERT_EQ(problemModel().CPROBFILE, file);
    const QString feedName = QStringLiteral("Etlik Piliç Büyütme Yemi");
    problemModel().APARMS[5] = feedName.leftJustified(40);

    Seen seen;
    int shownFrom = -1;
    bool beginningInView = false;
    editingtests::whenModal<KYPARMGIR_WIN>([&](KYPARMGIR_WIN* dialog) {
        QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("SLE_KYADI"));
        ASSERT_NE(name, nullptr);
        lookAt(dialog, seen);  // painted: the field has scrolled to where it shows
        shownFrom = name->cursorPosition();
        beginningInView = name->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() <= name->contentsRect().left() + name->fontMetrics().averageCharWidth();
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kFormula));
    EXPECT_EQ(seen.met, QStringList{"KYPARMGIR_WIN"});
    EXPECT_EQ(shownFrom, 0);
    EXPECT_TRUE(beginningInView) << "the name is shown from its beginning";
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(QLatin1Char('\n')).toStdString();

    PADWIN* report = nullptr;
    for (const QPointer<QWidget>& w : shell.reportWindows())
        if (auto* p = qobject_cast<PADWIN*>(w.data())) report = p;
    ASSERT_NE(report, nullptr) << "the report is in the editor";
    settle();
    auto* edit = report->findChild<QTextEdit*>();
    ASSERT_NE(edit, nullptr);
    QStringList broken;
    QString folderLine;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(QStringLiteral("Dizini: ") + env.dataFile(QString()))) folderLine = block.text().trimmed();
        if (block.layout() && block.layout()->lineCount() > 1) broken << block.text();
    }
    testsupport::saveScreenshot(&shell, QStringLiteral("report-editor"));
    ASSERT_FALSE(folderLine.isEmpty()) << "the report names its folder";
    EXPECT_GT(QFontMetrics(edit->font()).horizontalAdvance(folderLine), report->NWIDTH()) << "the folder line is longer than the page";
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();

    ReportParameterDialog::install(previous);
    messages.answer(platform::mb::IdNo);
    shell.CLOSECHILDREN();
    shell.hide();
}

}  // namespace

}  // namespace readable_columns_test
}  // namespace
