// The close question of each maintenance editor ("... değişti.\n\nKaydetmek istiyor musunuz?", Evet and
// Hayır) left by Escape or by the close button of the box: on every road that closes the editor (its own
// İptal or Çıkış, Escape in a dialog, the program's exit, another editor opened) the editor stays open
// with its edit and nothing is written; "Hayır" then closes it without writing anything.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <memory>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "maintenance/animal_types_window.h"
#include "maintenance/applicability_window.h"
#include "maintenance/feedstuff_form.h"
#include "maintenance/maintenance_shell.h"
#include "maintenance/matrix_window.h"
#include "maintenance/nutrient_definitions_window.h"
#include "maintenance/price_stock_window.h"
#include "platform/grid/array_server.h"
#include "platform/grid/data_grid.h"
#include "reference_fixture.h"
#include "shell/shell_hooks.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/box_answers.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/working_problem.h"

namespace {
namespace editor_close_questions_test {

using testsupport::BoxAnswer;

// The values index the name table in PrintTo by position, so a new editor needs its name at the
// same place there, and a branch in each switch of the fixture.
enum class Editor { Matrix, Applicability, Nutrients, AnimalTypes, PriceStock, FeedstuffForm };
// The window's own İptal or Çıkış; Escape in a dialog; the program's exit; another grid editor opened.
enum class Road { Own, EscapeKey, Exit, AnotherEditor };

// One test parameter. Not every pairing makes sense, so the pairs that run are picked in cases().
struct Case {
    Editor editor;
    Road road;
};

// GoogleTest finds this by argument-dependent lookup, and PrintToStringParamName turns its output
// into the test's name. The text must therefore be unique for each case and hold only letters,
// digits and underscores: {Matrix, Exit} gives "Matrix_Exit".
void PrintTo(const Case& c, std::ostream* os) {
    const char* editors[] = {"Matrix", "Applicability", "Nutrients", "AnimalTypes", "PriceStock", "FeedstuffForm"};
    const char* roads[] = {"Own", "EscapeKey", "Exit", "AnotherEditor"};
    *os << editors[int(c.editor)] << '_' << roads[int(c.road)];
}

// The test compares the whole text of the box with this, line breaks included. The wording is not
// uniform: the matrix and feedstuff questions differ from the pattern of the other four, so they
// can't be built from one template.
QString questionOf(Editor editor) {
    switch (editor) {
    case Editor::Matrix:
        return QStringLiteral("Referans matris dosyası (PVNREFMAT.DBF) değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
    case Editor::Applicability: return QStringLiteral("Hayvan Türü - Besin Maddesi tanımları değişti.\n\nKaydetmek istiyor musunuz?");
    case Editor::Nutrients: return QStringLiteral("Besin maddesi tanımları değişti.\n\nKaydetmek istiyor musunuz?");
    case Editor::AnimalTypes: return QStringLiteral("Hayvan Türü - Kod tanımları değişti.\n\nKaydetmek istiyor musunuz?");
    case Editor::PriceStock: return QStringLiteral("Yem maddesi fiyat-stok bilgileri değişti.\n\nKaydetmek istiyor musunuz?");
    case Editor::FeedstuffForm: return QStringLiteral("Seçili Yem Maddesinin içeriği değişti!\n\nKaydetmek istiyor musunuz?");
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new editor has no question here.
    return {};
}

// Holds the shell and the one editor under test. A test calls openAndEdit once, then takeRoad as
// often as it likes; the other helpers read the state of window_ between those calls.
class EditorCloseQuestion : public maintenancetest::ReferenceRootTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ReferenceRootTest::SetUp();
        programFolders.programDir(dir_.path());
        ShellHooks hooks;
        // The maintenance hooks are installed first and backupFolders is replaced afterwards, so
        // that the empty function is the one the shell gets. Both must be done before the shell is
        // built from hooks.
        maintenance::installMaintenance(hooks);
        hooks.backupFolders = [] {};  // no folders in the user's home
        shell_ = std::make_unique<SSHELLWINDOW>(problemModel(), 2, hooks);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the test can rely on
        // shell_ being shown and active.
        ASSERT_TRUE(testsupport::showAsActiveWindow(shell_.get()));
    }
    void TearDown() override {
        // The shell works on the problem model and the folder of the base fixture, so it must go
        // before the base is torn down. Left to the member's destructor, it would outlive them.
        shell_.reset();
        ReferenceRootTest::TearDown();
    }

    // Gives null when the matrix window is not open or is of another class, so callers assert on
    // the result before using it.
    maintenance::RM_EDIT_WINDOW* matrixWindow() const {
        return qobject_cast<maintenance::RM_EDIT_WINDOW*>(shell_->GETDWINDOW(maintenance::kMatrixWindowClass));
    }

    // The editor opened as the program opens it (a grid editor by its command in the shell; a dialog shown
    // over its owner: the shell, or the matrix window for the price and feedstuff editors) and edited.
    void openAndEdit(Editor editor) {
        // Each branch must leave window_ pointing at the editor and make one real edit. The ASSERT
        // macros only return from this function, not from the test, so the caller has to check
        // HasFatalFailure() afterwards.
        switch (editor) {
        case Editor::Matrix: {
            ASSERT_TRUE(shell_->runCommand(QStringLiteral("RM_YAZIM")));
            window_ = matrixWindow();
            ASSERT_TRUE(window_);
            // The answer is queued before the deletion, because the question comes up inside that
            // call and would otherwise find no answer waiting.
            messages_.answer(platform::mb::IdYes);  // "Seçili yem maddesi siliniyor!"
            matrixWindow()->YMDELETE();
            break;
        }
        case Editor::Applicability: {
            ASSERT_TRUE(shell_->runCommand(QStringLiteral("HTBMSSELWIN")));
            auto* window = qobject_cast<maintenance::BM_HAYTUR_WIND*>(shell_->GETDWINDOW(maintenance::kApplicabilityWindowClass));
            ASSERT_NE(window, nullptr);
            window_ = window;
            testsupport::clickGridCell(window->BROWSER(), 5, 2);
            break;
        }
        case Editor::Nutrients: {
            auto* window = new BM_EDIT_WIN(shell_.get());
            window_ = window;
            ASSERT_TRUE(testsupport::showAsActiveWindow(window));
            // Selects the record that the delete button acts on. Two answers follow because this
            // deletion asks twice, the second time about the reference matrix.
            window->server()->goTo(3);
            messages_.answer(platform::mb::IdYes);  // "Seçili besin maddesi siliniyor!"
            messages_.answer(platform::mb::IdYes);  // "... Referans Matris'den de kaldırılacak! ..."
            QTest::mouseClick(window->button(QStringLiteral("PBSIL")), Qt::LeftButton);
            break;
        }
        case Editor::AnimalTypes: {
            auto* window = new HAY_TUR_KOD_WIND(shell_.get());
            window_ = window;
            ASSERT_TRUE(testsupport::showAsActiveWindow(window));
            ASSERT_TRUE(testsupport::typeIntoGridCell(window->grid(), 2, 1, QStringLiteral("Deneme")));
            break;
        }
        case Editor::PriceStock:
        case Editor::FeedstuffForm: {
            // Both dialogs are built over the matrix window and take the server of its grid, so
            // the matrix has to be open first.
            ASSERT_TRUE(shell_->runCommand(QStringLiteral("RM_YAZIM")));
            maintenance::RM_EDIT_WINDOW* matrix = matrixWindow();
            ASSERT_NE(matrix, nullptr);
            if (editor == Editor::PriceStock) {
                auto* window = new FIAT_STOK_YAZ_WIN(matrix, nullptr, matrix->BROWSER()->server(), 1);
                window_ = window;
                ASSERT_TRUE(testsupport::showAsActiveWindow(window));
                testsupport::clickGridCell(window->BROWSER(), 4, 1);  // the stock flag
            } else {
                auto* window = new maintenance::YM_YAZ_WIND(matrix, matrix->BROWSER()->server(), 1);
                window_ = window;
                ASSERT_TRUE(testsupport::showAsActiveWindow(window));
                // The End key puts the cursor behind the existing name and drops any selection, so
                // the typed text is appended: a name "Arpa" becomes "Arpa Yeni".
                QTest::keyClick(window->YM_ADI(), Qt::Key_End);
                QTest::keyClicks(window->YM_ADI(), QStringLiteral(" Yeni"));
            }
            break;
        }
        }
        // Drops what is left from opening and editing, so that only the boxes of the closing road
        // count in the test.
        messages_.clear();
    }

    // What the editor holds of the user's edit.
    QString held(Editor editor) const {
        // window_ turns null by itself when the editor is destroyed. The marker then makes the
        // comparison with the edited text fail with a readable message instead of a crash.
        if (!window_) return QStringLiteral("<closed>");
        switch (editor) {
        // The grid editors are compared by the text of their rows, the feedstuff form by its name
        // field alone, since that is the field openAndEdit types into. The casts are unchecked:
        // editor must be the one that was opened.
        case Editor::Matrix: return testsupport::gridRowsText(static_cast<maintenance::RM_EDIT_WINDOW*>(window_.data())->BROWSER()->server());
        case Editor::Applicability:
            return testsupport::gridRowsText(static_cast<maintenance::BM_HAYTUR_WIND*>(window_.data())->BROWSER()->server());
        case Editor::Nutrients: return testsupport::gridRowsText(static_cast<BM_EDIT_WIN*>(window_.data())->server());
        case Editor::AnimalTypes: return testsupport::gridRowsText(static_cast<HAY_TUR_KOD_WIND*>(window_.data())->server());
        case Editor::PriceStock: return testsupport::gridRowsText(static_cast<FIAT_STOK_YAZ_WIN*>(window_.data())->server());
        case Editor::FeedstuffForm: return static_cast<maintenance::YM_YAZ_WIND*>(window_.data())->YM_ADI()->text();
        }
        return {};
    }
    // Asks the editor for its own change flag, apart from the content that held() compares: an
    // editor could keep its rows and still forget that they are unsaved. window_ must be alive and
    // match editor.
    bool changed(Editor editor) const {
        switch (editor) {
        case Editor::Matrix: return static_cast<maintenance::RM_EDIT_WINDOW*>(window_.data())->LRMCHANGE();
        case Editor::Applicability: return static_cast<maintenance::BM_HAYTUR_WIND*>(window_.data())->changed();
        case Editor::Nutrients: return static_cast<BM_EDIT_WIN*>(window_.data())->isBMCHANGE();
        case Editor::AnimalTypes: return static_cast<HAY_TUR_KOD_WIND*>(window_.data())->changed();
        case Editor::PriceStock: return static_cast<FIAT_STOK_YAZ_WIN*>(window_.data())->changed();
        case Editor::FeedstuffForm: return static_cast<maintenance::YM_YAZ_WIND*>(window_.data())->changed();
        }
        return false;
    }
    // A hidden editor and a destroyed one both count as closed, so the test doesn't depend on
    // which of the two an editor does.
    bool open() const { return window_ && window_->isVisible(); }

    // The road that closes the editor.
    void takeRoad(Editor editor, Road road) {
        // The close question is asked while this function runs, so the test calls it inside
        // answerBoxes, which supplies the answers.
        switch (road) {
        case Road::Own:
            switch (editor) {
            case Editor::Matrix: static_cast<maintenance::RM_EDIT_WINDOW*>(window_.data())->CLOSE(); break;
            case Editor::Applicability: static_cast<maintenance::BM_HAYTUR_WIND*>(window_.data())->CIKIS(); break;
            case Editor::Nutrients:
                QTest::mouseClick(static_cast<BM_EDIT_WIN*>(window_.data())->button(QStringLiteral("PBIPTAL")), Qt::LeftButton);
                break;
            case Editor::AnimalTypes:
                QTest::mouseClick(static_cast<HAY_TUR_KOD_WIND*>(window_.data())->button(QStringLiteral("PBCIKIS")), Qt::LeftButton);
                break;
            case Editor::PriceStock:
                QTest::mouseClick(static_cast<FIAT_STOK_YAZ_WIN*>(window_.data())->button(QStringLiteral("PBIPTAL")), Qt::LeftButton);
                break;
            case Editor::FeedstuffForm:
                QTest::mouseClick(static_cast<maintenance::YM_YAZ_WIND*>(window_.data())->PBIPTALButton(), Qt::LeftButton);
                break;
            }
            break;
        case Road::EscapeKey: QTest::keyClick(window_.data(), Qt::Key_Escape); break;
        case Road::Exit: shell_->close(); break;
        case Road::AnotherEditor:
            // The editor opened must differ from the one under test: the matrix is left for the
            // applicability window, and anything else for the matrix. otherEditorClass() makes the
            // same choice and has to change together with this line.
            shell_->runCommand(editor == Editor::Matrix ? QStringLiteral("HTBMSSELWIN") : QStringLiteral("RM_YAZIM"));
            break;
        }
    }
    QString otherEditorClass(Editor editor) const {
        return editor == Editor::Matrix ? maintenance::kApplicabilityWindowClass : maintenance::kMatrixWindowClass;
    }

    std::unique_ptr<SSHELLWINDOW> shell_;
    // A guarded pointer that doesn't own the editor. It lets open() and held() be called after the
    // editor has been deleted.
    QPointer<QWidget> window_;
};

// Escape, the close button and Hayır are tried in turn on the same edited editor. The second
// attempt thus also shows that a refused close leaves the editor able to ask again, and Hayır must
// come last because it ends the editor.
TEST_P(EditorCloseQuestion, EscapeAndTheCloseButtonKeepTheEditorAndHayirClosesItWithoutWriting) {
    const Case c = GetParam();
    // Taken before the editor is opened, so a write made by opening or editing would show up as a
    // difference too.
    const maintenancetest::Snapshot onDisk = maintenancetest::snapshot(root());
    openAndEdit(c.editor);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(open());
    ASSERT_TRUE(changed(c.editor)) << "the edit is a change";
    const QString edited = held(c.editor);
    // The exit asks its own question first: "Evet" to it.
    const QList<BoxAnswer> before = c.road == Road::Exit ? QList<BoxAnswer>{BoxAnswer::Yes} : QList<BoxAnswer>{};

    for (const BoxAnswer leave : {BoxAnswer::Escape, BoxAnswer::CloseButton}) {
        SCOPED_TRACE(leave == BoxAnswer::Escape ? "Escape" : "the box's close button");
        const QList<testsupport::AskedBox> asked =
            testsupport::answerBoxes(messages_, before + QList<BoxAnswer>{leave}, [&] { takeRoad(c.editor, c.road); });
        // The exit brings two boxes, its own and the editor's (1 + 1); the other roads bring one
        // (0 + 1). This is an ASSERT because last() below must not be called on an empty list.
        ASSERT_EQ(asked.size(), before.size() + 1);
        EXPECT_EQ(asked.last().text, questionOf(c.editor));
        EXPECT_TRUE(asked.last().yesAndNoOnly) << "Evet and Hayır, as before";
        EXPECT_TRUE(open()) << "the editor stays";
        EXPECT_EQ(held(c.editor), edited) << "with its edit";
        EXPECT_TRUE(changed(c.editor));
        EXPECT_EQ(maintenancetest::snapshot(root()), onDisk) << "nothing written";
        EXPECT_TRUE(shell_->isVisible());
        if (c.road == Road::AnotherEditor) {
            // The command must be given up as a whole: the other editor may not appear beside the
            // one that stayed open.
            EXPECT_EQ(shell_->GETDWINDOW(otherEditorClass(c.editor)), nullptr) << "nothing else opened";
        }
    }

    // The same road once more, now with Hayır. The snapshot from the start still applies, as
    // nothing may have been written in any of the three attempts.
    const QList<testsupport::AskedBox> asked =
        testsupport::answerBoxes(messages_, before + QList<BoxAnswer>{BoxAnswer::No}, [&] { takeRoad(c.editor, c.road); });
    ASSERT_EQ(asked.size(), before.size() + 1);
    EXPECT_EQ(asked.last().text, questionOf(c.editor));
    EXPECT_FALSE(open()) << "Hayır closes the editor";
    EXPECT_EQ(maintenancetest::snapshot(root()), onDisk) << "without writing";
    if (c.road == Road::Exit) {
        EXPECT_FALSE(shell_->isVisible()) << "and the program";
    }
    if (c.road == Road::AnotherEditor) {
        EXPECT_NE(shell_->GETDWINDOW(otherEditorClass(c.editor)), nullptr) << "the other editor opens";
    }
}

std::vector<Case> cases() {
    std::vector<Case> all;
    // The two grid editors take three roads each (6 cases) and the four dialogs two each (8
    // cases), 14 in all. Escape is tried only on the dialogs, the program's exit and a second
    // editor only on the grid editors.
    for (Editor editor : {Editor::Matrix, Editor::Applicability})
        for (Road road : {Road::Own, Road::Exit, Road::AnotherEditor}) all.push_back({editor, road});
    for (Editor editor : {Editor::Nutrients, Editor::AnimalTypes, Editor::PriceStock, Editor::FeedstuffForm})
        for (Road road : {Road::Own, Road::EscapeKey}) all.push_back({editor, road});
    return all;
}

// ValuesIn copies the values, so the temporary vector is enough. A full test name ends in the
// case's text, such as "/PriceStock_EscapeKey", which can be used to filter for one case.
INSTANTIATE_TEST_SUITE_P(EveryEditorAndRoad, EditorCloseQuestion, ::testing::ValuesIn(cases()),
                         ::testing::PrintToStringParamName());

}  // namespace editor_close_questions_test
}  // namespace
