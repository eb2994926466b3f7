// The maintenance application reached through the program's real start-up.
#include <gtest/gtest.h>

#include <QProcess>

#include "maintenance_harness.h"
#include "reference_fixture.h"

namespace {

// A write of the reference tables killed half-way leaves its journal; the next start puts the old
// tables back before the selection dialog shows, and the maintenance application opens on them.
TEST(MaintenanceStartup, KilledWriteIsUndoneBeforeTheSelectionDialog) {
    maintenancetest::ProgramRun run;
    const QString root = run.env.userRoot();
    maintenancetest::installDefaultTables(root);
    const maintenancetest::Snapshot before = maintenancetest::snapshot(root);
    const QString source = run.env.path(QStringLiteral("source"));
    QDir().mkpath(source);
    for (const maintenance::TableWrite& write : maintenancetest::changedSet(root)) {
        QString error;
        ASSERT_TRUE(reftables::writeRowsOverTable(write.fields, write.rows, QDir(source).filePath(write.table), &error));
    }
    const QString transaction = reftables::ReferenceTransaction::userRootFolder(root);
    QProcess child;
    child.start(QStringLiteral(REFERENCE_WRITE_CHILD), {"set", root, transaction, source, "replaced PVNHATUKOD.DBF"});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(QFileInfo::exists(transaction + QStringLiteral("/JOURNAL")));
    ASSERT_NE(maintenancetest::snapshot(root), before);

    maintenancetest::Snapshot atDialog;
    QString shellCaption;
    int shellMode = 0;
    run.then([&] {
        TOP_DLG_WIND* dialog = maintenancetest::selectionDialog();
        if (!dialog) return false;
        atDialog = maintenancetest::snapshot(root);
        maintenancetest::logIn(dialog, 2);
        return true;
    });
    run.then([&] {
        SSHELLWINDOW* shell = maintenancetest::visibleShell();
        if (!shell || !shell->isActiveWindow()) return false;
        shellCaption = shell->windowTitle();
        shellMode = shell->mode();
        run.messages.answer(platform::mb::IdYes);  // "Pelvan_Bak 1.1'den çıkmak istediğinizden emin misiniz?"
        QTest::keyClick(shell, Qt::Key_X, Qt::ControlModifier);
        return true;
    });
    run.then([&] {
        TOP_DLG_WIND* dialog = maintenancetest::selectionDialog();
        if (!dialog) return false;
        QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton);
        return true;
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(atDialog, before);
    EXPECT_FALSE(QFileInfo::exists(transaction));
    EXPECT_EQ(shellMode, 2);
    EXPECT_EQ(shellCaption, QStringLiteral("Ruduva_Rir 2.8 Bakım Uygulaması"));
    ASSERT_EQ(run.messages.shown.size(), 1);
    EXPECT_EQ(run.messages.shown.at(0).text, QStringLiteral("Pelvan_Bak 1.1'den çıkmak istediğinizden emin misiniz?"));
}

}  // namespace
