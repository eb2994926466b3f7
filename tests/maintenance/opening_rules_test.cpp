// The opening rules of the maintenance editors, with stand-in windows, and the maintenance shell's
// closing road.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "maintenance/maintenance_shell.h"
#include "shell/acik_ya_dlg.h"
#include "shell/shell_window.h"
#include "tests/common/modal_steps.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"

namespace {
namespace opening_rules_test {

namespace {

// A grid editor that closes, or refuses to close as one whose save failed and was kept.
class StandInEditor : public QWidget {
public:
    // The shell is kept as a plain pointer and not passed on as the QWidget parent, so the opening
    // code is what places the editor in the window tree.
    explicit StandInEditor(SSHELLWINDOW* shell, bool refuse = false) : refuse_(refuse), shell_(shell) {}
    // Public so that a test can let an open editor start accepting its close, as the refusal test
    // does near its end.
    bool refuse_ = false;
    int closeRequests = 0;

protected:
    // Counts the request before looking at refuse_, so refused closes are counted too. The early
    // return leaves a refusing editor in the shell's list; an accepting one takes itself off with
    // DELETECHILD.
    void closeEvent(QCloseEvent* event) override {
        ++closeRequests;
        if (refuse_) {
            event->ignore();
            return;
        }
        shell_->DELETECHILD(this);
        event->accept();
    }

private:
    SSHELLWINDOW* shell_;
};

class OpeningRulesTest : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        programFolders.programDir(dir_.path());
        ShellHooks hooks;
        maintenance::installMaintenance(hooks);
        // Set after installMaintenance, so this empty function stands whatever the installer put
        // into the hooks.
        hooks.backupFolders = [] {};  // no folders in the user's home
        shell_ = std::make_unique<SSHELLWINDOW>(problemModel(), 2, hooks);
        shell_->show();
        // Keeps the note's text at the moment it is shown. A note of another class is kept as "?",
        // which makes a comparison with the expected wording fail.
        QObject::connect(shell_.get(), &SSHELLWINDOW::openNoteShown, [this](QWidget* note) {
            auto* acik = qobject_cast<ACIKYADLG*>(note);
            notes_.append(acik ? acik->FT_MESS()->text() : QStringLiteral("?"));
        });
    }
    // The shell goes first, so it is no longer alive when the program state is reset.
    void TearDown() override {
        shell_.reset();
        resetProgramState();
    }

    // The factory runs when openShellChild wants a new window, so constructed_ tells a new editor
    // from one shown again. The result can also be null, when the open child refuses to close.
    QWidget* openEditor(const QString& className, bool refuse = false) {
        return maintenance::openShellChild(*shell_, className, [&](SSHELLWINDOW& owner) {
            ++constructed_;
            return new StandInEditor(&owner, refuse);
        });
    }

    // Being alive is not enough: the window must sit in a visible MDI frame and be visible itself.
    // It must not be null.
    static bool shownInShell(QWidget* window) {
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        return sub && sub->isVisible() && window->isVisible();
    }

    QTemporaryDir dir_;
    testsupport::RecordedMessages messages_;
    std::unique_ptr<SSHELLWINDOW> shell_;
    QStringList notes_;
    int constructed_ = 0;
};

TEST_F(OpeningRulesTest, SecondOpeningShowsTheOpenWindowWithTheNote) {
    QWidget* first = openEditor(QStringLiteral("RM_EDIT_WINDOW"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(shownInShell(first));
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(first->parentWidget())->isMaximized());
    EXPECT_EQ(shell_->GETDWINDOW(QStringLiteral("RM_EDIT_WINDOW")), first);

    // The same class name gives back the same pointer, with no second run of the factory and one
    // note.
    EXPECT_EQ(openEditor(QStringLiteral("RM_EDIT_WINDOW")), first);
    EXPECT_EQ(constructed_, 1);
    EXPECT_EQ(notes_, QStringList{QStringLiteral("Henüz açık!")});
    EXPECT_EQ(shell_->childWindows().size(), 1);
    EXPECT_TRUE(shownInShell(first));

    // The other grid editor takes its place: the open one closes through its own path first.
    QPointer<QWidget> previous = first;
    QWidget* second = openEditor(QStringLiteral("BM_HAYTUR_WIND"));
    ASSERT_NE(second, nullptr);
    // The closed editor is deleted later through the event queue; without this call the QPointer
    // could still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(previous.isNull());
    EXPECT_EQ(shell_->childWindows().size(), 1);
    EXPECT_EQ(notes_.size(), 1);
}

TEST_F(OpeningRulesTest, ModalOpenerClosesTheOpenChildFirst) {
    QPointer<QWidget> editor = openEditor(QStringLiteral("RM_EDIT_WINDOW"));
    ASSERT_FALSE(editor.isNull());
    bool editorGoneWhenShown = false;
    // The step is set up before openModal, since that call does not return until the dialog is
    // closed.
    testsupport::ModalSteps steps({[&](QWidget* w) {
        // The closed editor may still wait for its deferred deletion here, so hidden counts as
        // gone.
        editorGoneWhenShown = editor.isNull() || !editor->isVisible();
        qobject_cast<QDialog*>(w)->accept();
    }});
    const bool ran = maintenance::openModal(*shell_, [&](SSHELLWINDOW& owner) { return std::make_unique<QDialog>(&owner); });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(editorGoneWhenShown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(shell_->childWindows().isEmpty());
}

TEST_F(OpeningRulesTest, ChildThatRefusesToCloseStaysAndNothingOpens) {
    auto* editor = static_cast<StandInEditor*>(openEditor(QStringLiteral("RM_EDIT_WINDOW"), true));
    ASSERT_NE(editor, nullptr);
    bool dialogMade = false;
    // The child is asked to close before the dialog is built: a refusal ends the call with false
    // and the factory is not run.
    EXPECT_FALSE(maintenance::openModal(*shell_, [&](SSHELLWINDOW& owner) {
        dialogMade = true;
        return std::make_unique<QDialog>(&owner);
    }));
    EXPECT_FALSE(dialogMade);
    EXPECT_EQ(openEditor(QStringLiteral("BM_HAYTUR_WIND")), nullptr);
    EXPECT_EQ(constructed_, 1);
    // One request came from openModal and one from the opening of BM_HAYTUR_WIND.
    EXPECT_EQ(editor->closeRequests, 2);
    EXPECT_TRUE(shownInShell(editor));
    EXPECT_EQ(shell_->childWindows().size(), 1);

    // Leaving the application: Yes to the question, but the editor stays, and so does the shell.
    messages_.answer(platform::mb::IdYes);
    EXPECT_FALSE(shell_->close());
    EXPECT_TRUE(shell_->isVisible());
    EXPECT_TRUE(shownInShell(editor));
    // A single box in all: the two refused openings above raised none, and the shell's question is
    // the first.
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown.at(0).caption, QStringLiteral("Çıkış..."));
    EXPECT_EQ(messages_.shown.at(0).text, QStringLiteral("Pelvan_Bak 1.1'den çıkmak istediğinizden emin misiniz?"));

    // Once it lets itself close, Yes closes the editor and then the shell; No keeps both.
    editor->refuse_ = false;
    messages_.answer(platform::mb::IdNo);
    EXPECT_FALSE(shell_->close());
    EXPECT_TRUE(shownInShell(editor));
    messages_.answer(platform::mb::IdYes);
    EXPECT_TRUE(shell_->close());
    // Two requests from the openings, a third from the first Yes, none from No, and a fourth from
    // the last Yes. The count is read from the closed editor, so deferred deletions must not be
    // run before this line.
    EXPECT_EQ(editor->closeRequests, 4);
    EXPECT_TRUE(shell_->childWindows().isEmpty());
}

TEST(OpenNote, RunsOnlyModeless) {
    ACIKYADLG note;
    // No step is set up to close the note, so exec has to return at once, with 0 and without
    // showing it.
    EXPECT_EQ(note.exec(), 0);
    EXPECT_FALSE(note.isVisible());
    EXPECT_EQ(note.FT_MESS()->text(), QStringLiteral("Henüz açık!"));
    EXPECT_TRUE(note.FT_MESS()->font().bold());
    EXPECT_TRUE(note.FT_MESS()->font().underline());
    EXPECT_TRUE(note.windowTitle().isEmpty());
}

}  // namespace

}  // namespace opening_rules_test
}  // namespace
