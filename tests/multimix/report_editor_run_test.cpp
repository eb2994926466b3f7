// The report editor in the running multi-mix program, by clicks and keys: "Editörde Gözlem" from the
// main menu, typing, "Farklı Kaydet" into a chosen name, "Çıkış..." back to the main menu, and the close
// of the program with a changed report asking the report's question before the program's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "frame/report_editor_mode.h"
#include "multimix/main_menu.h"
#include "multimix/report_pad_menu.h"
#include "reports/editor/padwin.h"
#include "tests/multimix/program_run.h"

namespace {
namespace report_editor_run_test {

namespace {

PADWIN* activeReport(multimix::MM_SSHELLWINDOW* shell) { return qobject_cast<PADWIN*>(shell->activeChildWindow()); }

TEST(MultiMixReportEditorRun, EditSaveAsReturnAndCloseWithAChangedReport) {
    lastReport() = {};  // a program starts with no last report, whatever ran before in this process
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs dialogs;
    QString savedAs;
    QStringList captionsInEditor;
    bool padMenuShown = false;
    bool saveAsGreyAtStart = false;
    bool saveEnabledAfterTyping = false;
    bool mainMenuBack = false;
    bool reportPadEnabled = false;
    QString statusAfterSave;

    run.thenInShell([](multimix::MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Sonuçlar")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Editörde Gözlem")); });
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        padMenuShown = qobject_cast<multimix::MM_STANDARDPADMENU*>(shell->currentMenu()) != nullptr;
        for (const QPointer<QWidget>& w : shell->reportWindows()) captionsInEditor << w->windowTitle();
        saveAsGreyAtStart = !shell->menu()->isItemEnabled(multimix::padmenu::kSaveAs);
        PADWIN* report = activeReport(shell);
        ASSERT_NE(report, nullptr);
        report->ODCRICHEDIT()->setFocus();
        QTest::keyClicks(report->ODCRICHEDIT(), QStringLiteral("Set raporu"));
        QTest::keyClick(report->ODCRICHEDIT(), Qt::Key_Return);
        QTest::keyClicks(report->ODCRICHEDIT(), QStringLiteral("ikinci satir"));
        saveEnabledAfterTyping = shell->menu()->isItemEnabled(multimix::padmenu::kSave);
        savedAs = programState().CDATADIR + QStringLiteral("/SETNOT.TXT");
        dialogs.answer(savedAs);
        multimixtest::clickMenuBar(shell, QStringLiteral("Dosya"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Farklı Kaydet")); });
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        statusAfterSave = shell->statusText();
        multimixtest::clickMenuBar(shell, QStringLiteral("Dosya"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Çıkış...")); });
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        auto* main = qobject_cast<multimix::MM_EMPTYSHELLMENU*>(shell->currentMenu());
        mainMenuBack = main && shell->reportWindows().isEmpty() && shell->mdiArea()->subWindowList().isEmpty();
        reportPadEnabled = main && main->isItemEnabled(multimix::mainmenu::kReportPad);
        // Into the editor again, a change, and the program's close.
        multimixtest::clickMenuBar(shell, QStringLiteral("Sonuçlar"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Editörde Gözlem")); });
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        PADWIN* report = activeReport(shell);
        ASSERT_NE(report, nullptr);
        QTest::keyClicks(report->ODCRICHEDIT(), QStringLiteral("ek"));
        run.messages.answer(platform::mb::IdNo);
        run.messages.answer(platform::mb::IdYes);
        shell->close();
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_TRUE(padMenuShown);
    EXPECT_EQ(captionsInEditor, QStringList{QStringLiteral("Adsız1")});
    EXPECT_TRUE(saveAsGreyAtStart) << "no report text is held at start";
    EXPECT_TRUE(saveEnabledAfterTyping);
    EXPECT_EQ(testsupport::readBytes(savedAs), QByteArray("Set raporu\r\nikinci satir"));
    EXPECT_EQ(statusAfterSave, QStringLiteral("Dosya başarıyla kaydedildi!"));
    EXPECT_TRUE(mainMenuBack);
    EXPECT_TRUE(reportPadEnabled);
    // No report was written by the program: the editor opens an unnamed text again (numbered 1 after the
    // return); its change is asked about first, then the program's exit question.
    QStringList asked;
    for (const auto& m : run.messages.shown) asked << m.text;
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Adsız1 Dosyasındaki metin değişti!\n\nDeğişiklikleri kaydetmek istiyor musunuz?"),
                                  QStringLiteral("Pelvan_Cok 1.1'den çıkmak istediğinizden emin misiniz?")}));
    EXPECT_EQ(testsupport::readBytes(savedAs), QByteArray("Set raporu\r\nikinci satir")) << "No leaves the saved file";
    EXPECT_EQ(multimixtest::visibleShell(), nullptr);
}

}  // namespace

}  // namespace report_editor_run_test
}  // namespace
