// Damaged and hostile set data in the running multi-mix program, where the user meets it: a set file
// cut short named on the command line says why it does not open; production amounts above the largest
// are refused when a set file holds them and when they are typed into "Üretim Miktarını Değiştir", while
// a set of the largest amounts solves with every figure shown; a formula file of a damaged layout is not
// written back over what the program could not read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QStatusBar>

#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/problem/problem_file_format.h"
#include "core/set/formula_object.h"
#include "core/set/set_file.h"
#include "core/text/number_text.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/grid_footer.h"
#include "multimix/production_amounts.h"
#include "multimix/set_life_cycle.h"
#include "multimix/set_saving.h"
#include "platform/dbf/dbf_table.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/test_support.h"
#include "tests/common/toolbar_clicks.h"
#include "tests/fixtures/problems/damaged_layouts.h"

#include "program_run.h"

namespace {
namespace damaged_set_program_test {

namespace {

using namespace multimix;

OALL_ING_WIN* allFormulasWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}

// The data folder of the run's user, which the program's first start fills from the installed default
// data; files made before the start go into that (`installed`).
QString dataFolder(const multimixtest::ProgramRun& run) { return run.env.userRoot() + QStringLiteral("/Data"); }
QString installedData(const multimixtest::ProgramRun& run) {
    return run.env.programFolder() + QStringLiteral("/user-data/Data");
}

// A set file of the example formulas with the given amounts, in the data folder the first start makes;
// the path it will have there.
QString exampleSet(const multimixtest::ProgramRun& run, const QString& name, const QStringList& amounts) {
    const QString path = installedData(run) + QLatin1Char('/') + name;
    EXPECT_TRUE(CREATE_MB_DATAFILE(path));
    platform::DbfTable table;
    EXPECT_TRUE(table.open(path, platform::DbfShare::Exclusive));
    table.goTop();
    for (int i = 0; i < amounts.size(); ++i) {
        if (i > 0) table.appendBlank();
        const QString code = QStringLiteral("ORNEK%1").arg(i + 1);
        table.fieldPut(setfile::KNAME, code);
        table.fieldPut(setfile::PAMOUNT, amounts[i]);
        table.fieldPut(setfile::DFPAN, code + QStringLiteral(".PKD"));
    }
    table.close();
    return dataFolder(run) + QLatin1Char('/') + name;
}

QStringList texts(const multimixtest::ProgramRun& run) {
    QStringList shown;
    for (const auto& m : run.messages.shown) shown.append(m.caption + QLatin1Char('|') + m.text);
    return shown;
}

TEST(MultiMixDamagedSet, ACutSetFileNamedOnTheCommandLineSaysWhyItDoesNotOpen) {
    multimixtest::ProgramRun run;
    const QByteArray whole = testsupport::readBytes(installedData(run) + QStringLiteral("/ORNEK.PCK"));
    ASSERT_GT(whole.size(), 200);
    const QString cut = dataFolder(run) + QStringLiteral("/KESIK.PCK");
    QFile file(installedData(run) + QStringLiteral("/KESIK.PCK"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(whole.left(whole.size() - 30));
    file.close();
    QString caption;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        caption = shell->windowTitle();
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), cut}), 0);
    const QStringList shown = texts(run);
    ASSERT_EQ(shown.size(), 2) << shown.join('\n').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Hata...|KESIK.PCK veri dosyası açılamadı! : KESIK.PCK: kayıt sayısı (3) "
                                       "dosyanın boyunu aşıyor"));
    EXPECT_EQ(caption, QStringLiteral("Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı")) << "no set";
}

struct AmountsSeen {
    QStringList rowsOpened;
    QString totalFooter, costBox;
    QStringList starred;  // figures of the solve shown as "*****"
    int figures = 0;
    bool dialogStayed = false;
    QString cellAfterRefusal;
    QStringList rowsAfter;
};

// The set file holds two formulas at the largest amount and one far beyond it: that one is left out and
// named, the other two solve with every figure shown. Then the amounts dialog refuses a typed amount above
// the largest and takes one at it.
TEST(MultiMixDamagedSet, AmountsAboveTheLargestAreRefusedFromTheSetFileAndWhenTyped) {
    multimixtest::ProgramRun run;
    const QString set = exampleSet(run, QStringLiteral("BUYUK.PCK"), {"99999.999", "1e30", "99999.999"});
    AmountsSeen seen;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        for (const SETROW& row : shell->openSet().AFORMULSET) seen.rowsOpened.append(row.KNAME + '|' + row.PAMOUNT);
        OALL_ING_WIN* w = allFormulasWindow(shell);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(testsupport::clickToolbarButton(w->menu(), allformulasmenu::kSolve));
        const platform::ArrayServer* server = w->BROWSER()->server();
        for (int rec = 1; rec <= server->recCount(); ++rec)
            for (const char* field : {"YMACOZUM", "YMKCOZUM", "YMKCFARKI", "YMTONMAL", "YMKTONMAL", "YMCKCMFARKI"}) {
                const QString text = server->value(rec, QString::fromLatin1(field)).toString();
                if (!text.trimmed().isEmpty()) ++seen.figures;
                if (text.contains(QStringLiteral("**"))) seen.starred.append(QString::fromLatin1(field) + ' ' + text);
            }
        seen.totalFooter = w->footer()->text(QStringLiteral("YMACOZUM"));
        seen.costBox = w->SLE_COZUM_MAL()->text();
        ASSERT_TRUE(testsupport::clickToolbarButton(w->menu(), allformulasmenu::kClose));
    });
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Araçlar")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Üretim Miktarını Değiştir")); });
    run.thenInModal<FPROD_IMP_WIND>([&](FPROD_IMP_WIND* d) {
        ASSERT_TRUE(testsupport::typeIntoGridCell(d->BROWSER(), 2, 1, QStringLiteral("100000")));
        seen.cellAfterRefusal = d->BROWSER()->server()->value(1, QStringLiteral("IVALUE")).toString().trimmed();
        QTest::mouseClick(d->okButton(), Qt::LeftButton);  // back to the refused amount
        seen.dialogStayed = d->isVisible();
        ASSERT_TRUE(testsupport::typeIntoGridCell(d->BROWSER(), 2, 1, QStringLiteral("99999,999")));
        ASSERT_TRUE(testsupport::typeIntoGridCell(d->BROWSER(), 2, 2, QStringLiteral("12,5")));
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    // The rebuilt set's window closed by its button, then the shell's Alt+F4 (the window has no such key).
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        for (const SETROW& row : shell->openSet().AFORMULSET) seen.rowsAfter.append(row.KNAME + '|' + row.PAMOUNT);
        OALL_ING_WIN* w = allFormulasWindow(shell);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(testsupport::clickToolbarButton(w->menu(), allformulasmenu::kClose));
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends; the set and formulas are not saved
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    const QByteArray before = testsupport::readBytes(installedData(run) + QStringLiteral("/BUYUK.PCK"));
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), set}), 0);

    const QStringList shown = texts(run);
    ASSERT_GE(shown.size(), 2) << shown.join('\n').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Dikkat...|Set dosyasının şu satırları sete alınmadı:\r\n\r\n"
                                       "2. satır - ORNEK2 (ORNEK2.PKD): Üretim miktarı \"1e30\" çok büyük; "
                                       "en fazla 99999.999 ton olabilir.\r\n\r\n"
                                       "Set dosyası bu satırları şimdilik saklıyor; set bir sonraki kaydedilişinde bu "
                                       "satırlar set dosyasından silinecek."));
    EXPECT_EQ(seen.rowsOpened, (QStringList{"ORNEK1|99999.999", "ORNEK3|99999.999"}));
    EXPECT_GT(seen.figures, 10);
    EXPECT_TRUE(seen.starred.isEmpty()) << seen.starred.join('\n').toStdString();
    EXPECT_EQ(seen.totalFooter, QStringLiteral("# 199999.998")) << "both formulas whole";
    EXPECT_FALSE(seen.costBox.contains('*')) << seen.costBox.toStdString();
    EXPECT_GT(numberTextValue(seen.costBox), 0.0);
    EXPECT_EQ(shown[1], QStringLiteral("Uyarı...|ORNEK1: Üretim miktarı \"100000\" çok büyük; en fazla 99999.999 ton "
                                       "olabilir."));
    EXPECT_EQ(seen.cellAfterRefusal, QStringLiteral("99999.999")) << "the cell keeps its amount";
    EXPECT_TRUE(seen.dialogStayed);
    EXPECT_EQ(seen.rowsAfter, (QStringList{"ORNEK1|99999.999", "ORNEK3|12.500"}));
    EXPECT_EQ(testsupport::readBytes(set), before) << "nothing saved";
}

// ORNEK2 of the example set with its parameters' marker changed (the read warns and takes the default
// parameters; the parameters it could not read stay in the file) and a nutrient row without limits,
// which the read drops, so that its write-back rewrites the matrix and parameters. The set solved and
// saved with "Kaydet": ORNEK2's write-back is refused in the box that names its file, and the file keeps
// every byte.
TEST(MultiMixDamagedSet, ADamagedFormulaFileIsNotWrittenBackOverWhatTheProgramCouldNotRead) {
    multimixtest::ProgramRun run("PKrmdo=0\n");  // the formulas' own matrix and prices
    const QString damaged = installedData(run) + QStringLiteral("/ORNEK2.PKD");
    ASSERT_TRUE(damagedlayouts::putMatrixText(damaged, 12, QStringLiteral("Prm_Bilgileri_KaydX")));
    {
        platform::DbfTable table;
        ASSERT_TRUE(table.open(damaged, platform::DbfShare::Exclusive));
        ASSERT_TRUE(table.goTo(5));
        ASSERT_EQ(table.fieldGet(pkd::BMADI).toString().trimmed(), QStringLiteral("HSEL"));
        ASSERT_TRUE(table.fieldPut(pkd::BMUSTLIM, B11()));
        ASSERT_TRUE(table.commit());
    }
    const QByteArray before = testsupport::readBytes(damaged);
    bool solved = false;
    QString status;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* w = allFormulasWindow(shell);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(testsupport::clickToolbarButton(w->menu(), allformulasmenu::kSolve));
        solved = shell->openSet().CMBOPTIMUM == QStringLiteral("E");
        ASSERT_TRUE(testsupport::clickToolbarButton(w->menu(), allformulasmenu::kClose));
    });
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Dosya")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kaydet")); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        status = shell->statusBar()->currentMessage();
        run.messages.answer(platform::mb::IdYes);  // the program ends; the formulas question is answered No
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), dataFolder(run) + QStringLiteral("/ORNEK.PCK")}), 0);

    EXPECT_TRUE(solved);
    const QStringList shown = texts(run);
    ASSERT_GE(shown.size(), 2) << shown.join('\n').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Uyarı...|ORNEK2 (ORNEK2.PKD): Veri dosyasında rapor parametreleri bulunamadı! "
                                       "Varsayılan parametreler alındı."))
        << "the read warned, naming the formula and its file";
    const QString refusal = QStringLiteral("Hata...|") + writeBackFailedText() +
                            QStringLiteral("\r\n\r\nORNEK2 (ORNEK2.PKD): ") + SFORMULAREAD::unreadOverwrittenText(12);
    EXPECT_TRUE(shown.contains(refusal)) << shown.join('\n').toStdString();
    EXPECT_NE(status, setSavedText()) << "no word of a save";
    EXPECT_EQ(testsupport::readBytes(dataFolder(run) + QStringLiteral("/ORNEK2.PKD")), before)
        << "the damaged file keeps every byte";
}

}  // namespace

}  // namespace damaged_set_program_test
}  // namespace
