// Two maintenance programs on one user data root: each opens a window and edits it, the first saves,
// then the second. A save over tables that the other program changed since the window read them is
// refused with a box that names the table; the tables keep the first program's change. Windows whose
// tables do not overlap both save.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/common/dbf_peer.h"
#include "tests/maintenance/reference_fixture.h"

namespace {
namespace stale_save_test {

namespace {

using maintenancetest::installDefaultTables;

struct WindowPair {
    const char* first;        // saves first
    const char* second;       // saves second
    const char* staleTable;   // the table the second's box names; nullptr: the second saves too
};

void PrintTo(const WindowPair& pair, std::ostream* out) { *out << pair.first << "_then_" << pair.second; }

class Program {
public:
    Program(const QString& kind, const QString& root, const QString& mark) {
        process_.start(buildpaths::path(buildpaths::kReferenceWriteChild), {QStringLiteral("window"), kind, root, mark});
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // True once the window is open and edited.
    bool waitOpen() {
        while (!output_.contains("open\n")) {
            if (!process_.waitForReadyRead(30000)) return false;
            output_ += process_.readAllStandardOutput();
        }
        return true;
    }
    // Lets the window save; the exit code (-1 when it did not end in time).
    int save() {
        process_.write("go\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(60000)) return -1;
        output_ += process_.readAllStandardOutput();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    QString output() const { return QString::fromUtf8(output_); }

private:
    QProcess process_;
    QByteArray output_;
};

QString fieldOf(const QString& root, const QString& table, int record, const char* field) {
    const testsupport::PeerTable peer = testsupport::readWithDbfread(QDir(root).filePath(table));
    EXPECT_TRUE(peer.ok) << peer.error.toStdString();
    return peer.records.at(record).toObject().value(QLatin1String(field)).toVariant().toString();
}

bool flagOf(const QString& root, int record) {
    const testsupport::PeerTable peer = testsupport::readWithDbfread(QDir(root).filePath(reftables::kApplicability));
    return peer.records.at(record).toObject().value(QStringLiteral("1")).toBool();
}

// What the first program's edit left in the tables (mark "A..."), checked with the DBF peer.
void expectFirstEdit(const QString& root, const QString& kind, const QString& mark, bool flagBefore) {
    if (kind == QLatin1String("matrix")) { EXPECT_EQ(fieldOf(root, reftables::kMatrix, 0, "YM_ADI"), mark); }
    if (kind == QLatin1String("nutrients")) { EXPECT_EQ(fieldOf(root, reftables::kNutrients, 0, "NAME"), mark); }
    if (kind == QLatin1String("animaltypes")) { EXPECT_EQ(fieldOf(root, reftables::kAnimalTypes, 0, "HTNAME"), mark); }
    if (kind == QLatin1String("applicability")) { EXPECT_NE(flagOf(root, mark.toInt() - 1), flagBefore); }
}

class StaleSave : public ::testing::TestWithParam<WindowPair> {};

TEST_P(StaleSave, TheSecondSaveIsRefusedWhenTheFirstChangedItsTables) {
    const WindowPair pair = GetParam();
    QTemporaryDir dir;
    const QString root = dir.path();
    installDefaultTables(root);
    const QString first = QString::fromLatin1(pair.first), second = QString::fromLatin1(pair.second);
    // Applicability marks are record numbers: the two windows flip the flags of different nutrients.
    const QString firstMark = first == QLatin1String("applicability") ? QStringLiteral("2") : QStringLiteral("Birinci");
    const QString secondMark = second == QLatin1String("applicability") ? QStringLiteral("3") : QStringLiteral("İkinci");
    const bool flagBefore = flagOf(root, 1);
    const bool secondFlagBefore = flagOf(root, 2);

    // One program opens its window, then the other (opening checks a table exclusively for a moment).
    Program a(first, root, firstMark);
    ASSERT_TRUE(a.waitOpen()) << a.output().toStdString();
    Program b(second, root, secondMark);
    ASSERT_TRUE(b.waitOpen()) << b.output().toStdString();
    ASSERT_EQ(a.save(), 0) << a.output().toStdString();
    const int secondExit = b.save();

    expectFirstEdit(root, first, firstMark, flagBefore);
    if (pair.staleTable) {
        EXPECT_EQ(secondExit, 1) << b.output().toStdString();
        EXPECT_FALSE(b.output().contains(QLatin1String("SAVED")));
        EXPECT_TRUE(b.output().contains(QString::fromLatin1(pair.staleTable) +
                                        QStringLiteral(" dosyası bu pencere açıldıktan sonra başka bir program tarafından değiştirilmiş")))
            << b.output().toStdString();
        EXPECT_TRUE(b.output().contains(QStringLiteral("Pencereyi kapatıp yeniden açınız."))) << b.output().toStdString();
        if (second == QLatin1String("applicability")) { EXPECT_EQ(flagOf(root, 2), secondFlagBefore); }
    } else {
        EXPECT_EQ(secondExit, 0) << b.output().toStdString();
        expectFirstEdit(root, second, secondMark, secondFlagBefore);
    }
    EXPECT_FALSE(QFileInfo::exists(reftables::ReferenceTransaction::userRootFolder(root)));
}

INSTANTIATE_TEST_SUITE_P(
    WindowPairs, StaleSave,
    ::testing::Values(WindowPair{"matrix", "matrix", "PVNREFMAT.DBF"},
                      WindowPair{"applicability", "applicability", "PVNHTBMSPEC.DBF"},
                      WindowPair{"nutrients", "applicability", "PVNHTBMSPEC.DBF"},
                      WindowPair{"animaltypes", "applicability", "PVNHATUKOD.DBF"},
                      WindowPair{"nutrients", "matrix", "PVNBMDESC.DBF"},
                      WindowPair{"applicability", "animaltypes", "PVNHTBMSPEC.DBF"},
                      WindowPair{"nutrients", "nutrients", "PVNBMDESC.DBF"},
                      // No table in common: both saves go through.
                      WindowPair{"matrix", "animaltypes", nullptr},
                      WindowPair{"animaltypes", "matrix", nullptr}),
    ::testing::PrintToStringParamName());

// A window saves twice: its own first save is no change by another program.
TEST(StaleSave, AWindowSavesAgainAfterItsOwnSave) {
    QTemporaryDir dir;
    const QString root = dir.path();
    installDefaultTables(root);
    reftables::TableIdentities read;
    reftables::rememberTable(&read, root, reftables::kApplicability);
    maintenance::TableWrite write = maintenancetest::tableAsRows(root, reftables::kApplicability);
    write.rows[1][3] = !write.rows[1][3].toBool();
    ASSERT_TRUE(maintenance::writeApplicability(root, write.fields, write.rows, &read).ok);
    write.rows[2][3] = !write.rows[2][3].toBool();
    const reftables::TransactionStatus again = maintenance::writeApplicability(root, write.fields, write.rows, &read);
    EXPECT_TRUE(again.ok) << again.text.toStdString();
    EXPECT_EQ(flagOf(root, 2), write.rows[2][3].toBool());

    // Another program's write in between: the third save is refused, the table keeps the other's rows.
    maintenance::TableWrite other = maintenancetest::tableAsRows(root, reftables::kApplicability);
    other.rows[4][3] = !other.rows[4][3].toBool();
    ASSERT_TRUE(maintenance::writeApplicability(root, other.fields, other.rows).ok);
    const QByteArray afterOther = testsupport::readBytes(QDir(root).filePath(reftables::kApplicability));
    const reftables::TransactionStatus stale = maintenance::writeApplicability(root, write.fields, write.rows, &read);
    EXPECT_FALSE(stale.ok);
    EXPECT_EQ(stale.step, QStringLiteral("current"));
    EXPECT_TRUE(stale.text.startsWith(reftables::changedSinceReadText(reftables::kApplicability)));
    EXPECT_EQ(testsupport::readBytes(QDir(root).filePath(reftables::kApplicability)), afterOther);
}

}  // namespace

}  // namespace stale_save_test
}  // namespace
