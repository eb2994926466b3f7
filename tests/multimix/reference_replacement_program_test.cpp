// The running multi-mix program with the reference matrix as the data source: a price stored in a
// formula file (as a write-back of an edited price leaves it) differs from the reference's, and opening
// the set from the command line tells so once, in a box that names the formula, the feedstuff and both
// prices.
#include <gtest/gtest.h>

#include "platform/dbf/dbf_table.h"

#include "program_run.h"

namespace {
namespace reference_replacement_program_test {

namespace {

// The example set opened from the command line, the program closed: the boxes of the open that tell what
// the reference matrix replaced.
QList<platform::MessageBoxRequest> replacementBoxesOfTheOpen(multimixtest::ProgramRun& run) {
    QList<platform::MessageBoxRequest> shown;
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        shown = run.messages.shown;
        run.messages.answer(platform::mb::IdYes);
        shell->close();
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), run.env.userRoot() + QStringLiteral("/Data/ORNEK.PCK")}), 0);
    QList<platform::MessageBoxRequest> told;
    for (const platform::MessageBoxRequest& r : shown)
        if (r.text.startsWith(QStringLiteral("Referans Matris'ten alındı"))) told.append(r);
    return told;
}

TEST(MultiMixProgram, PricesTheReferenceReplacedAreToldWhenTheSetOpens) {
    multimixtest::ProgramRun run;
    // The first formula's file as the installed program brings it, with the price of its first feedstuff
    // changed.
    QString name, referencePrice;
    {
        platform::DbfTable file;
        ASSERT_TRUE(file.open(run.env.programFolder() + QStringLiteral("/user-data/Data/ORNEK1.PKD")));
        file.goTop();
        name = file.fieldGet(QStringLiteral("YMADI")).toString().trimmed();
        ASSERT_TRUE(file.fieldPut(QStringLiteral("YMFIAT"), QStringLiteral("     77.001")));
        file.commit();
        platform::DbfTable reference;
        ASSERT_TRUE(reference.open(run.env.programFolder() + QStringLiteral("/user-data/PVNREFMAT.DBF"),
                                   platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
        for (reference.goTop(); !reference.eof(); reference.skip())
            if (reference.fieldGet(QStringLiteral("YM_ADI")).toString().trimmed() == name)
                referencePrice = reference.fieldGet(QStringLiteral("FIATI")).toString().trimmed();
    }
    ASSERT_FALSE(referencePrice.isEmpty()) << "the reference knows " << name.toStdString();

    const QList<platform::MessageBoxRequest> told = replacementBoxesOfTheOpen(run);
    ASSERT_EQ(told.size(), 1) << "told once";
    EXPECT_EQ(told[0].caption, QStringLiteral("Bilgi..."));
    EXPECT_TRUE(told[0].text.startsWith(
        QStringLiteral("Referans Matris'ten alındı: 1 yem maddesinin fiyatı, 0 yem maddesinin muhtevası dosyadakinden farklı...")))
        << told[0].text.toStdString();
    EXPECT_TRUE(told[0].details.contains(QStringLiteral("ORNEK1: ") + name.leftJustified(25) +
                                         QStringLiteral("      77.001 -> ") + referencePrice.rightJustified(11)))
        << told[0].details.join(QLatin1Char('\n')).toStdString();
}

// A stock flag stored in a formula file that differs from the reference's: the open's box names it, as
// it names the prices it replaced, with the flag as the file held it and as the reference gives it.
TEST(MultiMixProgram, StockFlagsTheReferenceSwitchedAreToldWhenTheSetOpens) {
    multimixtest::ProgramRun run;
    QString name;
    bool referenceStock = true;
    {
        platform::DbfTable file;
        ASSERT_TRUE(file.open(run.env.programFolder() + QStringLiteral("/user-data/Data/ORNEK1.PKD")));
        file.goTop();
        file.skip();
        name = file.fieldGet(QStringLiteral("YMADI")).toString().trimmed();
        platform::DbfTable reference;
        ASSERT_TRUE(reference.open(run.env.programFolder() + QStringLiteral("/user-data/PVNREFMAT.DBF"),
                                   platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
        bool found = false;
        for (reference.goTop(); !reference.eof(); reference.skip())
            if (reference.fieldGet(QStringLiteral("YM_ADI")).toString().trimmed() == name) {
                referenceStock = reference.fieldGet(QStringLiteral("STOKDA")).toBool();
                found = true;
            }
        ASSERT_TRUE(found) << "the reference knows " << name.toStdString();
        ASSERT_TRUE(file.fieldPut(QStringLiteral("YMSTOKVY"), !referenceStock));
        file.commit();
    }

    const QList<platform::MessageBoxRequest> told = replacementBoxesOfTheOpen(run);
    ASSERT_EQ(told.size(), 1) << "told once";
    // The example set's own files hold stock flags of their own too: the count names them all.
    EXPECT_TRUE(told[0].text.startsWith(
        QStringLiteral("Referans Matris'ten alındı: 0 yem maddesinin fiyatı, 0 yem maddesinin muhtevası dosyadakinden "
                       "farklı...\r\n")))
        << told[0].text.toStdString();
    EXPECT_TRUE(told[0].text.endsWith(QStringLiteral(" yem maddesinin stok durumu Referans Matris'teki gibi değiştirildi...")));
    EXPECT_TRUE(told[0].details.contains(QStringLiteral("ORNEK1: ") + name.leftJustified(25) + QString(36, QLatin1Char(' ')) +
                                         (referenceStock ? QStringLiteral("  stok dışı -> stokta")
                                                         : QStringLiteral("  stokta -> stok dışı"))))
        << told[0].details.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

}  // namespace reference_replacement_program_test
}  // namespace
