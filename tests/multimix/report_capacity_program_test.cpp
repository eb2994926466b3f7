// The mixer capacity of a formula report in the running multi-mix program, typed as a user does: letters
// sound the tone and do not go in, a text that is no number is refused with the error box and the dialog
// stays, and the number typed then heads the report's mixer amounts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "editing/choice_dialogs.h"
#include "frame/report_parameters_dialog.h"
#include "platform/grid/array_server.h"
#include "tests/common/grid_clicks.h"

#include "program_run.h"

namespace {
namespace report_capacity_program_test {

namespace {

using namespace multimix;

// The row of "Rapor Seçimi" that shows the item clicked, then "Tamam".
void chooseByClick(BCHOICE* dialog, const QString& item) {
    platform::DataGrid* grid = dialog->BROWSER();
    platform::ArrayServer* server = grid->server();
    for (int r = 1; server && r <= server->visibleCount(); ++r)
        if (server->value(server->recNoAt(r), server->fieldCount()).toString().trimmed() == item) {
            testsupport::clickGridCell(grid, 3, r);
            break;
        }
    QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
}

// The capacity field's text selected and replaced by keys.
void typeCapacity(KYPARMGIR_WIN* d, const QString& text) {
    d->MIXCAPA()->setFocus();
    d->MIXCAPA()->selectAll();
    QTest::keyClicks(d->MIXCAPA(), text);
}

TEST(MultiMixProgram, ReportCapacityRefusesWhatIsNoNumber) {
    multimixtest::ProgramRun run;
    struct {
        QString before, afterLetters;
        int tones = -1;
        bool stayedOpen = false;
        QStringList boxes;
        QString report;
    } seen;

    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Pencere")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat...")); });
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Rapor")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kayıtlı Çözüm Raporu Al")); });
    run.thenInModal<BCHOICE>([](BCHOICE* d) { chooseByClick(d, QStringLiteral("ORNEK2")); });
    run.thenInModal<KYPARMGIR_WIN>([&](KYPARMGIR_WIN* d) {
        run.messages.clear();
        seen.before = d->MIXCAPA()->text();
        typeCapacity(d, QStringLiteral("xyz"));
        seen.afterLetters = d->MIXCAPA()->text();
        seen.tones = int(run.messages.tones.size());
        typeCapacity(d, QStringLiteral("."));
        QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton);
        seen.stayedOpen = d->isVisible();
        for (const platform::MessageBoxRequest& r : run.messages.shown) seen.boxes << r.caption + QLatin1Char(' ') + r.text;
        typeCapacity(d, QStringLiteral("250"));
        QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton);
        if (d->isVisible()) d->reject();  // a dialog that did not take the number ends the run all the same
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        seen.report = QString::fromUtf8(testsupport::readBytes(lastReport().CLASTREPORT));
        run.messages.answer(platform::mb::IdYes);
        shell->close();
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), run.env.userRoot() + QStringLiteral("/Data/ORNEK.PCK")}), 0);

    EXPECT_FALSE(seen.before.isEmpty());
    EXPECT_EQ(seen.afterLetters, seen.before) << "letters do not go in";
    EXPECT_EQ(seen.tones, 3);
    EXPECT_TRUE(seen.stayedOpen);
    EXPECT_EQ(seen.boxes, QStringList{QStringLiteral("Hata... Uyumsuz veri girişi...")});
    const QString total = seen.report.split(QStringLiteral("\r\n")).filter(QStringLiteral("TOPLAM:")).value(0);
    EXPECT_TRUE(total.contains(QStringLiteral(" 250.00"))) << total.toStdString();
}

}  // namespace

}  // namespace report_capacity_program_test
}  // namespace
