#pragma once
// A user data root in a temporary folder with the default reference tables as the program starts with
// them (the matrix enciphered), and a second, changed set of the four tables to write over them.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include "core/program_state.h"
#include "core/tables/crypt_server.h"
#include "core/tables/reference_tables.h"
#include "core/tables/reference_transaction.h"
#include "core/tables/table_openers.h"
#include "maintenance/reference_writes.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"

namespace maintenancetest {

using Snapshot = QMap<QString, QByteArray>;

// The bytes of the four reference tables of a folder (a missing one as an empty entry).
inline Snapshot snapshot(const QString& folder) {
    Snapshot s;
    for (const QString& table : reftables::kTables) s.insert(table, testsupport::readBytes(QDir(folder).filePath(table)));
    return s;
}

// The default tables of the build copied into `folder`, the matrix enciphered as at a program start.
inline void installDefaultTables(const QString& folder) {
    QDir().mkpath(folder + QStringLiteral("/Temp_Data"));
    QDir().mkpath(folder + QStringLiteral("/Data"));
    for (const QString& table : reftables::kTables) {
        QFile::remove(QDir(folder).filePath(table));
        ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/") + table, QDir(folder).filePath(table)));
        QFile::setPermissions(QDir(folder).filePath(table), QFile::ReadOwner | QFile::WriteOwner);
    }
    ScopedProgramFolders programFolders;
    programFolders.userRoot(folder);
    REFMATCRYPT();
}

// The writes of one table: its fields and rows as they stand in `folder`.
inline maintenance::TableWrite tableAsRows(const QString& folder, const QString& table) {
    maintenance::TableWrite write;
    write.table = table;
    QString error;
    EXPECT_TRUE(reftables::readTableRows(QDir(folder).filePath(table), &write.fields, &write.rows, &error))
        << error.toStdString();
    return write;
}

// A changed set made from the tables of `folder`: two feedstuffs fewer and a new price, an animal type
// more, a nutrient renamed in its definition and its applicability record. The rules of the tables hold.
inline QList<maintenance::TableWrite> changedSet(const QString& folder) {
    maintenance::TableWrite matrix = tableAsRows(folder, reftables::kMatrix);
    maintenance::TableWrite nutrients = tableAsRows(folder, reftables::kNutrients);
    maintenance::TableWrite animals = tableAsRows(folder, reftables::kAnimalTypes);
    maintenance::TableWrite applicability = tableAsRows(folder, reftables::kApplicability);
    matrix.rows.removeLast();
    matrix.rows.removeLast();
    matrix.rows[0][2] = QStringLiteral("    12.3450");
    animals.rows.append(QVariantList{animals.rows.size() + 1, QStringLiteral("Deneme Hayvanı")});
    nutrients.rows[2][1] = QStringLiteral("Ham Protein (yeni)");
    applicability.rows[2][1] = QStringLiteral("Ham Protein (yeni)");
    return {matrix, nutrients, animals, applicability};
}

// Runs the helper program of the crash tests; its exit status (a normal exit with a code other than 0
// fails the test with the program's error output).
inline QProcess::ExitStatus runReferenceChild(const QStringList& arguments, int* exitCode = nullptr) {
    QProcess child;
    child.start(buildpaths::path(buildpaths::kReferenceWriteChild), arguments);
    EXPECT_TRUE(child.waitForFinished(60000));
    if (exitCode) *exitCode = child.exitCode();
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() != 0)
        ADD_FAILURE() << child.readAllStandardError().toStdString();
    return child.exitStatus();
}

// Runs the helper program as an unprivileged user with the user data root `root` made read-only, so
// that no table can be renamed into it (folder permissions do not bind root, whom the tests may run
// as). `open` lists the folders the user must reach and whose files the user must read (whatever the
// umask of this run made them). The program's error output; *exitCode its code.
inline QString runReferenceChildInReadOnlyRoot(const QString& root, const QStringList& open, const QStringList& arguments,
                                               int* exitCode) {
    for (const QString& path : open) {
        EXPECT_EQ(QFile::setPermissions(path, QFile::Permissions(0x7777)), true);
        for (const QFileInfo& file : QDir(path).entryInfoList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(QFile::setPermissions(file.filePath(), file.permissions() | QFile::ReadGroup | QFile::ReadOther));
    }
    for (const QString& name : reftables::kTables)
        QFile::setPermissions(QDir(root).filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString lock = reftables::ReferenceTransaction::userRootFolder(root) + QStringLiteral(".lock");
    QFile::remove(lock);
    const QFile::Permissions writable = QFile::permissions(root);
    QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("REFERENCE_CHILD_UID"), QStringLiteral("65534"));
    child.setProcessEnvironment(environment);
    child.start(buildpaths::path(buildpaths::kReferenceWriteChild), arguments);
    EXPECT_TRUE(child.waitForFinished(60000));
    QFile::setPermissions(root, writable);
    QFile::remove(lock);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    *exitCode = child.exitCode();
    return QString::fromLocal8Bit(child.readAllStandardError()).trimmed();
}

class ReferenceRootTest : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        resetOpenedTables();
        resetProgramState();
        root_ = dir_.filePath(QStringLiteral("root"));
        installDefaultTables(root_);
        programFolders.userRoot(root_);
        programFolders.dataDir(root_ + QStringLiteral("/Data"));
        ASSERT_TRUE(messages_.shown.isEmpty());
    }
    void TearDown() override {
        reftables::setTransactionProbe({});
        resetOpenedTables();
        resetProgramState();
    }

    QString root() const { return root_; }
    QString table(const QString& name) const { return QDir(root_).filePath(name); }
    QString transactionFolder() const { return reftables::ReferenceTransaction::userRootFolder(root_); }

    QTemporaryDir dir_;
    QString root_;
    testsupport::RecordedMessages messages_;
};

}  // namespace maintenancetest
