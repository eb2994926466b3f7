#pragma once
// The matrix window's save of changed rows interrupted at every step of the reference-table writer:
// failing inside the window (an error box, the window keeps its changes) and in a helper process
// killed there with the same rows (then recovered). Each time the old matrix stays byte for byte and
// Python's dbfread reads it.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "maintenance/matrix_window.h"
#include "reference_fixture.h"
#include "tests/common/dbf_peer.h"

namespace maintenancetest {

// The window's rows in record order, every field.
inline reftables::TableRows matrixWindowRows(const maintenance::RM_EDIT_WINDOW& window) {
    const platform::ArrayServer* server = window.BROWSER()->server();
    reftables::TableRows rows;
    for (int rec = 1; rec <= server->recCount(); ++rec) {
        QVariantList row;
        for (int f = 1; f <= server->fieldCount(); ++f) row.append(server->value(rec, f));
        rows.append(row);
    }
    return rows;
}

// `scratch` is a folder for the table of rows the helper writes.
inline void expectMatrixSaveInterruptible(maintenance::RM_EDIT_WINDOW& window, testsupport::RecordedMessages& messages,
                                          const QString& root, const QString& transactionFolder, const QString& scratch) {
    const QString matrix = QDir(root).filePath(reftables::kMatrix);
    const QByteArray before = testsupport::readBytes(matrix);
    const reftables::TableRows changed = matrixWindowRows(window);
    const QStringList steps = {"staged", "checked", "kept", "journal", "replaced PVNREFMAT.DBF", "done"};
    auto expectOldTable = [&] {
        EXPECT_EQ(testsupport::readBytes(matrix), before);
        const testsupport::PeerTable peer = testsupport::readWithDbfread(matrix);
        EXPECT_TRUE(peer.ok) << peer.error.toStdString();
    };

    for (const QString& step : steps) {
        SCOPED_TRACE(step.toStdString());
        messages.clear();
        reftables::setTransactionProbe([step](const QString& current) { return current != step; });
        ASSERT_TRUE(window.runCommand(QStringLiteral("KAYDET")));
        reftables::setTransactionProbe({});
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
        EXPECT_TRUE(window.LRMCHANGE());
        EXPECT_TRUE(matrixWindowRows(window) == changed);
        expectOldTable();
    }

    QList<platform::DbfField> fields;
    QString error;
    ASSERT_TRUE(reftables::readFields(matrix, &fields, &error));
    const QString source = QDir(scratch).filePath(QStringLiteral("changed.DBF"));
    ASSERT_TRUE(reftables::writeRowsOverTable(fields, changed, source, &error)) << error.toStdString();
    for (const QString& step : steps) {
        SCOPED_TRACE(step.toStdString());
        EXPECT_EQ(runReferenceChild({"matrix", root, transactionFolder, source, step}), QProcess::CrashExit);
        EXPECT_TRUE(reftables::recoverTransaction(root, transactionFolder).ok);
        expectOldTable();
    }
}

}  // namespace maintenancetest
