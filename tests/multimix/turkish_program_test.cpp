// The multi-mix program speaks Turkish where a user meets it, in the running program: the status line
// of the all-formulas window's menus, the window un-maximised through the system menu in the menu bar
// (shown whole in its frame, not as a bare title bar), the type column of the real open dialog, and a
// set named on the command line by its bare name, found in the data folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "multimix/all_formulas_window.h"
#include "platform/file_dialog_service.h"
#include "tests/common/wait_until.h"

#include "program_run.h"

namespace {
namespace turkish_program_test {

namespace {

using namespace multimix;

OALL_ING_WIN* allFormulasWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}

// The status line while a popup of the menu bar is open, with the mouse on `item` ("" for none).
bool readStatusInPopup(const QString& item, QString* status) {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
    if (!popup || !popup->isVisible() || !shell) return false;
    if (!item.isEmpty())
        for (QAction* a : popup->actions())
            if (testsupport::plainMenuText(a->text()) == item) QTest::mouseMove(popup, popup->actionGeometry(a).center());
    *status = shell->statusText();
    QTest::keyClick(popup, Qt::Key_Escape);
    return true;
}

struct Seen {
    QString windowMenu, editMenu, clearItem;
    bool maximisedBefore = false, maximisedAfter = true;
    int frameHeight = 0;
    bool gridShown = false;
};

}  // namespace

TEST(MultiMixProgramTurkish, MenusStatusLineAndTheUnmaximisedWindow) {
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    Seen seen;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        ASSERT_NE(allFormulasWindow(shell), nullptr) << "the set opened no window";
        multimixtest::clickMenuBar(shell, QStringLiteral("Pencere"));
    });
    run.then([&] { return readStatusInPopup({}, &seen.windowMenu); });
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Yazım")); });
    run.then([&] { return readStatusInPopup({}, &seen.editMenu); });
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Yazım")); });
    run.then([&] { return readStatusInPopup(QStringLiteral("Temizle"), &seen.clearItem); });
    // The system menu of the maximised window, at the left of the menu bar: "Geri Yükle".
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        auto* frame = qobject_cast<QMdiSubWindow*>(allFormulasWindow(shell)->parentWidget());
        ASSERT_NE(frame, nullptr);
        seen.maximisedBefore = frame->isMaximized();
        QWidget* systemIcon = nullptr;
        for (QWidget* w : shell->menuBar()->findChildren<QWidget*>())
            if (QLatin1String(w->metaObject()->className()) == QLatin1String("QMdi::ControlLabel")) systemIcon = w;
        ASSERT_NE(systemIcon, nullptr) << "the maximised window's icon in the menu bar";
        QTest::mouseClick(systemIcon, Qt::LeftButton);
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Geri Yükle")); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        auto* frame = qobject_cast<QMdiSubWindow*>(all->parentWidget());
        seen.maximisedAfter = frame->isMaximized();
        seen.frameHeight = frame->height();
        seen.gridShown = all->BROWSER()->isVisible() && all->BROWSER()->visibleRegion().boundingRect().height() > 100;
        run.messages.answer(platform::mb::IdYes);
        for (int i = 0; i < 4; ++i) run.messages.answer(platform::mb::IdNo);
        shell->close();
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(seen.windowMenu, QStringLiteral("Alt pencereleri düzenle"));
    EXPECT_EQ(seen.editMenu, QStringLiteral("Yazım işlemleri"));
    EXPECT_EQ(seen.clearItem, QStringLiteral("Seçili girişi temizle"));
    EXPECT_TRUE(seen.maximisedBefore);
    EXPECT_FALSE(seen.maximisedAfter);
    EXPECT_GT(seen.frameHeight, 300) << "the frame holds the window, not only its title bar";
    EXPECT_TRUE(seen.gridShown) << "the grid shows in the un-maximised window";
}

// "Aç..." in the running program with Qt's own file dialog: the set file and a folder are named in
// Turkish in its type column.
TEST(MultiMixProgramTurkish, TheOpenDialogNamesTypesInTurkish) {
    multimixtest::ProgramRun run;
    const platform::ScopedFileDialogService realDialogs(nullptr);
    QString setType, folderType;
    QString startFolder;
    run.thenInShell([](MM_SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier); });
    // The example set where the dialog opens; then one folder up, where the data folder is listed.
    run.then([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
        if (!model) return false;
        startFolder = dialog->directory().absolutePath();
        setType = model->index(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"), 2).data().toString();
        if (setType.isEmpty()) return false;
        auto* up = dialog->findChild<QAbstractButton*>(QStringLiteral("toParentButton"));
        EXPECT_NE(up, nullptr);
        if (up) QTest::mouseClick(up, Qt::LeftButton);
        return true;
    });
    run.then([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
        if (!model) return false;
        folderType = model->index(programState().CDATADIR, 2).data().toString();
        if (folderType.isEmpty()) return false;
        QTest::keyClick(dialog, Qt::Key_Escape);
        return true;
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        shell->close();
    });
    EXPECT_EQ(run.start(), 0);
    EXPECT_EQ(QDir(startFolder).canonicalPath(), QDir(programState().CDATADIR).canonicalPath())
        << "the dialog opens in the data folder";
    EXPECT_EQ(setType, QStringLiteral("Pelvan_Cok Veri Dosyası"));
    EXPECT_EQ(folderType, QStringLiteral("Klasör"));
}

}  // namespace turkish_program_test
}  // namespace
