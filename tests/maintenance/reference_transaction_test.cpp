// Replacing the reference tables as a set: a commit, and an interruption at every step by a failing
// step, a real write failure and a killed process, each followed by recovery.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

#include "core/tables/reference_transaction.h"
#include "reference_fixture.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/file_size_limit.h"

namespace {
namespace reference_transaction_test {

namespace {

using maintenancetest::Snapshot;

// The steps of a commit of the four tables, in order.
QStringList commitSteps() {
    QStringList steps{"staged", "checked", "kept", "journal"};
    for (const QString& table : reftables::kTables) steps << QStringLiteral("replaced ") + table;
    steps << QStringLiteral("done");
    return steps;
}

class ReferenceTransactionTest : public maintenancetest::ReferenceRootTest {
protected:
    void SetUp() override {
        maintenancetest::ReferenceRootTest::SetUp();
        before_ = maintenancetest::snapshot(root());
        // The changed set, as tables of a source folder the helper program reads.
        source_ = dir_.filePath(QStringLiteral("source"));
        QDir().mkpath(source_);
        for (const maintenance::TableWrite& write : maintenancetest::changedSet(root())) {
            QString error;
            ASSERT_TRUE(reftables::writeRowsOverTable(write.fields, write.rows, QDir(source_).filePath(write.table), &error))
                << error.toStdString();
        }
    }

    // The live set is the one of the start: the same bytes, read by the peer, no transaction left.
    void expectUnchanged() {
        EXPECT_EQ(maintenancetest::snapshot(root()), before_);
        for (const QString& name : reftables::kTables) {
            const testsupport::PeerTable peer = testsupport::readWithDbfread(table(name));
            EXPECT_TRUE(peer.ok) << name.toStdString() << ": " << peer.error.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(transactionFolder()));
    }

    // The changed set replaced the live one whole.
    void expectReplaced() {
        const Snapshot after = maintenancetest::snapshot(root());
        for (const QString& name : reftables::kTables) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_NE(after.value(name), before_.value(name));
            QList<platform::DbfField> fields, sourceFields;
            reftables::TableRows rows, sourceRows;
            QString error;
            ASSERT_TRUE(reftables::readTableRows(table(name), &fields, &rows, &error));
            ASSERT_TRUE(reftables::readTableRows(QDir(source_).filePath(name), &sourceFields, &sourceRows, &error));
            EXPECT_EQ(fields, sourceFields);
            EXPECT_EQ(rows, sourceRows);
        }
        EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
        EXPECT_FALSE(QFileInfo::exists(transactionFolder()));
    }

    reftables::TransactionStatus writeChangedSet() {
        QList<maintenance::TableWrite> writes;
        for (const QString& name : reftables::kTables) writes.append(maintenancetest::tableAsRows(source_, name));
        return maintenance::writeReferenceTables(writes);
    }

    Snapshot before_;
    QString source_;
};

TEST_F(ReferenceTransactionTest, CommitReplacesTheSetWhole) {
    const reftables::TransactionStatus status = writeChangedSet();
    ASSERT_TRUE(status.ok) << status.text.toStdString();
    expectReplaced();
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST_F(ReferenceTransactionTest, FailedStepLeavesTheSetAsBefore) {
    for (const QString& step : commitSteps()) {
        SCOPED_TRACE(step.toStdString());
        reftables::setTransactionProbe([step](const QString& current) { return current != step; });
        const reftables::TransactionStatus status = writeChangedSet();
        reftables::setTransactionProbe({});
        EXPECT_FALSE(status.ok);
        EXPECT_TRUE(status.text.endsWith(QStringLiteral("Tablolar eski hallerinde bırakıldı."))) << status.text.toStdString();
        expectUnchanged();
        const reftables::RecoveryStatus recovery = reftables::recoverTransaction(root(), transactionFolder());
        EXPECT_TRUE(recovery.ok);
        EXPECT_FALSE(recovery.recovered);
        expectUnchanged();
    }
}

TEST_F(ReferenceTransactionTest, KilledWriterIsUndoneByRecovery) {
    for (const QString& step : commitSteps()) {
        SCOPED_TRACE(step.toStdString());
        int exitCode = 0;
        EXPECT_EQ(maintenancetest::runReferenceChild({"set", root(), transactionFolder(), source_, step}, &exitCode), QProcess::CrashExit);
        const bool journalLeft = QFileInfo::exists(transactionFolder() + QStringLiteral("/JOURNAL"));
        EXPECT_EQ(journalLeft, commitSteps().indexOf(step) > commitSteps().indexOf("journal"));
        if (step == QLatin1String("replaced PVNBMDESC.DBF")) {
            EXPECT_NE(testsupport::readBytes(table(reftables::kMatrix)), before_.value(reftables::kMatrix))
                << "the kill came with the set half replaced";
        }
        const reftables::RecoveryStatus recovery = reftables::recoverTransaction(root(), transactionFolder());
        EXPECT_TRUE(recovery.ok) << recovery.text.toStdString();
        EXPECT_EQ(recovery.recovered, journalLeft);
        expectUnchanged();
    }
    // Unhindered, the helper replaces the set.
    int exitCode = -1;
    EXPECT_EQ(maintenancetest::runReferenceChild({"set", root(), transactionFolder(), source_}, &exitCode), QProcess::NormalExit);
    EXPECT_EQ(exitCode, 0);
    expectReplaced();
}

TEST_F(ReferenceTransactionTest, RealWriteFailuresLeaveTheSetAsBefore) {
    {
        // The staged matrix may not grow past a few records.
        testsupport::FileSizeLimit limit(2000);
        const reftables::TransactionStatus status = writeChangedSet();
        EXPECT_FALSE(status.ok);
        EXPECT_TRUE(status.text.startsWith(QStringLiteral("PVNREFMAT.DBF dosyası yazılamadı: "))) << status.text.toStdString();
    }
    expectUnchanged();

    // A user data root whose folder entries cannot be changed: the tables cannot be renamed into place.
    // Folder permissions do not bind root, so a test run as root lets the helper program write as
    // another user.
    QString text;
    const QByteArray rootPath = QFile::encodeName(root());
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(rootPath.constData(), 0555), 0);
        const reftables::TransactionStatus status = writeChangedSet();
        ::chmod(rootPath.constData(), 0755);
        EXPECT_FALSE(status.ok);
        text = status.text;
    } else {
        int exitCode = 0;
        text = maintenancetest::runReferenceChildInReadOnlyRoot(root(), {dir_.path(), source_, root() + QStringLiteral("/Temp_Data")},
                                                                {"set", root(), transactionFolder(), source_}, &exitCode);
        EXPECT_EQ(exitCode, 1);
    }
    EXPECT_TRUE(text.startsWith(QStringLiteral("PVNREFMAT.DBF dosyası değiştirilemedi: "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Tablolar eski hallerinde bırakıldı."))) << text.toStdString();
    expectUnchanged();
}

TEST_F(ReferenceTransactionTest, TableHeldByAnotherProgramRefusesTheCommit) {
    QProcess holder;
    holder.start(buildpaths::path(buildpaths::kReferenceWriteChild), {"hold", table(reftables::kAnimalTypes)});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("held"));

    const reftables::TransactionStatus status = writeChangedSet();
    EXPECT_FALSE(status.ok);
    EXPECT_TRUE(status.text.startsWith(QStringLiteral("PVNHATUKOD.DBF dosyası şu anda kullanılıyor"))) << status.text.toStdString();
    EXPECT_TRUE(status.text.contains(QStringLiteral("başka bir kullanıcı tarafından kullanılıyor"))) << "the engine's reason";
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    expectUnchanged();

    // Free again, the same write goes through.
    ASSERT_TRUE(writeChangedSet().ok);
    expectReplaced();
}

// A transaction folder from a killed run without its journal is only removed; with a journal whose
// kept table cannot be put back, the kept tables stay and the box names their folder.
TEST_F(ReferenceTransactionTest, RecoveryAtStartReportsWhatCannotBePutBack) {
    int exitCode = 0;
    ASSERT_EQ(maintenancetest::runReferenceChild({"set", root(), transactionFolder(), source_, "replaced PVNHATUKOD.DBF"}, &exitCode),
              QProcess::CrashExit);
    // A folder in place of the live matrix: the kept matrix cannot be renamed over it.
    ASSERT_TRUE(QFile::remove(table(reftables::kMatrix)));
    ASSERT_TRUE(QDir().mkpath(table(reftables::kMatrix) + QStringLiteral("/dolu")));
    EXPECT_FALSE(reftables::recoverUserReferenceTables());
    ASSERT_TRUE(QDir(table(reftables::kMatrix)).removeRecursively());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown.at(0).caption, QStringLiteral("Hata..."));
    EXPECT_TRUE(messages_.shown.at(0).text.contains(transactionFolder() + QStringLiteral("/eski"))) << messages_.shown.at(0).text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(transactionFolder() + QStringLiteral("/eski/PVNREFMAT.DBF")));

    // Once the way is free, the next start puts the set back and says so.
    messages_.clear();
    EXPECT_TRUE(reftables::recoverUserReferenceTables());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown.at(0).caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(messages_.shown.at(0).text,
              QStringLiteral("Yarım kalmış bir referans tablosu yazımı geri alındı: PVNREFMAT.DBF, PVNBMDESC.DBF, PVNHATUKOD.DBF "
                             "ve PVNHTBMSPEC.DBF o yazımdan önceki hallerine döndü; o yazımın değişiklikleri tablolarda yok."
                             "\n\nKlasör: ") +
                  QDir::toNativeSeparators(root()));
    expectUnchanged();
}

}  // namespace

namespace {

// What is in a folder, looked at without following links: each name with its bytes or link target.
QMap<QString, QByteArray> folderState(const QString& folder) {
    QMap<QString, QByteArray> state;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        state[entry.fileName()] = entry.isSymLink() ? "link " + QFile::encodeName(entry.symLinkTarget())
                                                    : testsupport::readBytes(entry.filePath());
    return state;
}

}  // namespace

// A transaction folder that no commit made: the start's recovery reads no journal that is not a regular
// file of the user within the size limit, puts back nothing but the four tables from regular kept files,
// follows no link, never blocks, and changes nothing outside; what it cannot take up stays and the box
// names where, a link in the transaction folder's place is moved aside.
TEST_F(ReferenceTransactionTest, RecoveryTrustsNoJournalItDidNotWrite) {
    const QString canary = dir_.filePath(QStringLiteral("canary"));
    const QString journal = transactionFolder() + QStringLiteral("/JOURNAL");
    const QString kept = transactionFolder() + QStringLiteral("/eski");
    const auto link = [](const QString& to, const QString& at) {
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0);
    };
    struct Case {
        const char* name;
        std::function<void()> plant;
        QString box;  // in the one box
    };
    const QString unread = QStringLiteral("Yarım kalmış bir referans tablosu yazımının günlüğü okunamadı");
    const QString userTable = table(QStringLiteral("KULLANICIID.DBF"));
    ASSERT_TRUE(testsupport::writeBytes(userTable, "kullanici"));
    const QList<Case> cases = {
        {"a FIFO as the journal", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0); }, unread},
        {"a link to /dev/zero as the journal", [&] { link(QStringLiteral("/dev/zero"), journal); }, unread},
        {"a journal above the size limit",
         [&] { ASSERT_TRUE(testsupport::writeBytes(journal, "REFERENCE-TRANSACTION 1\n" + QByteArray(2 << 20, '\n'))); },
         unread},
        {"a journal naming the user table",
         [&] { ASSERT_TRUE(testsupport::writeBytes(journal, "REFERENCE-TRANSACTION 1\nmissing KULLANICIID.DBF\n")); },
         unread},
        {"a journal naming a table outside",
         [&] { ASSERT_TRUE(testsupport::writeBytes(journal, "REFERENCE-TRANSACTION 1\nkept ../canary/secret.DBF\n")); },
         unread},
        {"a kept table that is a link",
         [&] {
             ASSERT_TRUE(QDir().mkpath(kept));
             link(canary + QStringLiteral("/secret.DBF"), kept + QStringLiteral("/PVNREFMAT.DBF"));
             ASSERT_TRUE(testsupport::writeBytes(journal, "REFERENCE-TRANSACTION 1\nkept PVNREFMAT.DBF\n"));
         },
         QStringLiteral("PVNREFMAT.DBF: sıradan bir dosya değil")},
        {"the kept folder a link",
         [&] {
             link(canary, kept);
             ASSERT_TRUE(testsupport::writeBytes(journal, "REFERENCE-TRANSACTION 1\nkept PVNREFMAT.DBF\n"));
         },
         unread},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(canary).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(canary));
        ASSERT_TRUE(testsupport::writeBytes(canary + QStringLiteral("/secret.DBF"), "canary"));
        ASSERT_TRUE(testsupport::writeBytes(canary + QStringLiteral("/PVNREFMAT.DBF"), "canary matrix"));
        QDir(transactionFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(transactionFolder()));
        c.plant();
        const QMap<QString, QByteArray> canaryBefore = folderState(canary);
        messages_.clear();
        EXPECT_FALSE(reftables::recoverUserReferenceTables());
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_TRUE(messages_.shown[0].text.contains(c.box)) << messages_.shown[0].text.toStdString();
        EXPECT_EQ(maintenancetest::snapshot(root()), before_);
        EXPECT_EQ(folderState(canary), canaryBefore);
        EXPECT_EQ(testsupport::readBytes(userTable), "kullanici");
        // Left as found: a commit refuses to begin over it.
        EXPECT_FALSE(writeChangedSet().ok);
        EXPECT_EQ(maintenancetest::snapshot(root()), before_);
    }
    // The transaction folder itself a link: moved aside, nothing it leads to removed, and the next commit
    // goes through.
    QDir(transactionFolder()).removeRecursively();
    link(canary, transactionFolder());
    const QMap<QString, QByteArray> canaryBefore = folderState(canary);
    messages_.clear();
    EXPECT_TRUE(reftables::recoverUserReferenceTables());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_TRUE(messages_.shown[0].text.contains(QStringLiteral("kenara alındı"))) << messages_.shown[0].text.toStdString();
    EXPECT_EQ(folderState(canary), canaryBefore);
    EXPECT_TRUE(QFileInfo(transactionFolder() + QStringLiteral(".reddedildi")).isSymLink());
    ASSERT_TRUE(writeChangedSet().ok);
    expectReplaced();
    EXPECT_EQ(folderState(canary), canaryBefore);
}

}  // namespace reference_transaction_test
}  // namespace
