// Work files that interrupted writes leave: which names are ours, their removal at start, and that
// nothing else goes (kept backups, other files, files held open, anything while the other program runs).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/program_state.h"
#include "core/tables/journal_checks.h"
#include "core/tables/removal_permit.h"
#include "core/tables/save_journal.h"
#include "core/tables/staged_files.h"
#include "core/tables/start_cleanup.h"
#include "core/tables/work_files.h"
#include "platform/atomic_write.h"
#include "platform/dbf/dbf_table.h"
#include "platform/single_instance.h"
#include "platform/system_error.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"

namespace {
namespace work_files_test {

TEST(WorkFiles, OnlyOurFormsOfNamesAreWorkFiles)
{
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {"ORNEK1.PKD.tmpAb12Cd", true},       {"PVNREFMAT.DBF.tmpXyZ789", true},  {".ORNEK1.PKD.yeni", true},
        {"YENI.PKD.yeni", true},              {"ESKI.PKD.donusum", true},         {".KULLANICIID.DBF.widen", true},
        {"PVNREFMAT.DBF.new", true},          {".Rapor.TXT.a1B2c3", true},        {"FEEDKODX.CDX.Qw3Er4", true},
        {"ornek1.pkd.tmpabcdef", true},       {"ORNEK1.PKD", false},              {"ESKI.PKD.bak", false},
        {"ORNEK1.PKD.tmp12345", false},       {"notlar.doc.tmpAb12Cd", false},    {".bashrc", false},
        {"mektup.txt.yeni", false},           {".ayar.ini.a1B2c3", false},        {"ORNEK1.PKD.tmpAb12Cd.x", false},
        {"PVNREFMAT.DBF", false},             {"resim.png.new", false},           {"KARMA.PCK.tmpAb12Cd", true},
        {"KARMA.PCK", false},
        {"YENI.PKD.yeniAb12Cd", true},        {"ESKI.PKD.donusumAb12Cd", true},   {".KULLANICIID.DBF.widenAb12Cd", true},
        {"YENI.PKD.yeniAb12", false},         {"ESKI.PKD.donusumAb12Cd.x", false}, {"mektup.txt.yeniAb12Cd", false},
        // A whole-file write of a conversion's kept backup is ours by its folder and its problem file, not by
        // its name alone (the next test); what writes beside a work file make.
        {".OLD.PKD.bak.Ab12Cd", false},       {".KULLANICIID.DBF.widenAb12Cd.tmpXy12Zw", true},
        {"ORNEK1.PKD.tmpAb12Cd.tmpXy12Zw", true}, {"..KULLANICIID.DBF.widenAb12Cd.Qw12Er", true},
        {"OLD.PKD.bak.Ab12Cd", false},        {".notlar.doc.bak.Ab12Cd", false},  {"ESKI.PKD.bak.tmpAb12Cd", false},
        {".OLD.PKD.bak.Ab12", false},         {"notlar.doc.tmpAb12Cd.tmpXy12Zw", false},
        // The first start's copy of a default data file is known by the default data's names, not by a form
        // (removeFirstStartCopies); a download in progress is the user's.
        {"PVNREFMAT.DBF.partAb12Cd", false},  {"ORNEK.PCK.part", false},          {"rapor.pdf.part", false},
        {"notlar.txt.part", false},           {"RAPOR.PDF.partAb12Cd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isLeftoverWorkFile(QString::fromUtf8(c.name)), c.ours) << c.name;
}

TEST(WorkFiles, RemovesOurLeftoversAndNothingElse)
{
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("Data"));
    const QString work = root.filePath(QStringLiteral("Temp_Data"));
    QDir().mkpath(data);
    QDir().mkpath(work);
    const QStringList ours = {data + "/ORNEK1.PKD.tmpAb12Cd", data + "/.KOPYA.PKD.yeni", data + "/ESKI.PKD.donusum",
                              root.filePath(QStringLiteral(".KULLANICIID.DBF.widen")),
                              root.filePath(QStringLiteral(".KULLANICIID.DBF.widenAb12Cd.tmpXy12Zw")),
                              root.filePath(QStringLiteral("PVNREFMAT.DBF.tmpQwErTy")), work + "/PVNREFMAT.DBF"};
    const QStringList kept = {data + "/ORNEK1.PKD", data + "/ESKI.PKD.bak", data + "/notlar.txt",
                              root.filePath(QStringLiteral("PVNREFMAT.DBF")), work + "/Aktif_Matris_Muhteva_Raporu.TXT"};
    for (const QString& path : ours + kept)
        ASSERT_TRUE(testsupport::writeBytes(path, "x")) << path.toStdString();
    // A work file another process is still writing (held locked) stays.
    const QString busy = data + "/BUSY.PKD.tmpZzZzZz";
    ASSERT_TRUE(testsupport::writeBytes(busy, "x"));
    const int fd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    QStringList removed = removeLeftoverWorkFiles({root.path(), data, data}, work);
    ::close(fd);
    removed.sort();
    QStringList expected = ours;
    expected.sort();
    EXPECT_EQ(removed, expected);
    for (const QString& path : ours)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString& path : kept + QStringList{busy})
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

// The folders of a start below `root`: the user data root itself, its Data and a program folder.
void startFolders(ScopedProgramFolders& folders, const QTemporaryDir& root) {
    folders.userRoot(root.path());
    folders.dataDir(root.filePath(QStringLiteral("Data")));
    folders.programDir(root.filePath(QStringLiteral("program")));
}

TEST(WorkFiles, NothingIsRemovedAtStartWhileTheOtherProgramRuns)
{
    QTemporaryDir root;
    resetProgramState();
    ScopedProgramFolders programFolders;
    startFolders(programFolders, root);
    const ProgramState& s = programState();
    QDir().mkpath(s.CDATADIR);
    QDir().mkpath(s.CPROGDIR);
    const QString leftover = s.CDATADIR + QStringLiteral("/ORNEK1.PKD.tmpAb12Cd");
    ASSERT_TRUE(testsupport::writeBytes(leftover, "x"));

    // A lock name that this process holds stands for the other program running.
    const QString other = QStringLiteral("WorkFilesTest_%1").arg(QCoreApplication::applicationPid());
    EXPECT_FALSE(platform::SingleInstanceLock::isHeld(other));
    ASSERT_TRUE(platform::SingleInstanceLock::acquire(other));
    EXPECT_TRUE(platform::SingleInstanceLock::isHeld(other));
    EXPECT_TRUE(removeWorkFilesAtStart({other}, QString()).isEmpty());
    EXPECT_TRUE(QFile::exists(leftover));

    EXPECT_EQ(removeWorkFilesAtStart({QStringLiteral("WorkFilesTest_none")}, QString()), QStringList{leftover});
    EXPECT_FALSE(QFile::exists(leftover));
    resetProgramState();
}

// The start's clean-up over a table of names in the user data root and its data folder: of the first start's
// copies it takes only "<file>.partXXXXXX" of a default data file's own name, beside the place that file is
// copied to, with exactly six letters or digits; a browser's download in progress of any kind, a copy of
// another name or at another place stay. Our other leftovers (a widening's work file, a save's work file) go
// as before.
TEST(WorkFiles, TheStartTakesOnlyItsOwnCopiesOfTheDefaultDataAndLeavesDownloadsInProgress)
{
    QTemporaryDir root, program;
    const QString shipped = program.filePath(QStringLiteral("user-data"));
    for (const QString& file : {QStringLiteral("PVNREFMAT.DBF"), QStringLiteral("Data/ORNEK1.PKD"), QStringLiteral("Data/ORNEK.PCK")}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(shipped + "/" + file).absolutePath()));
        ASSERT_TRUE(testsupport::writeBytes(shipped + "/" + file, "default"));
    }
    resetProgramState();
    ScopedProgramFolders programFolders;
    programFolders.userRoot(root.path());
    programFolders.dataDir(root.filePath(QStringLiteral("Data")));
    programFolders.programDir(program.path());
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("Data"))));
    const struct {
        const char* path;  // below the user data root
        bool goes;
    } cases[] = {
        // The first start's copies.
        {"PVNREFMAT.DBF.partQw12Er", true},
        {"Data/ORNEK1.PKD.partAb12Cd", true},
        {"Data/ORNEK.PCK.part9z8Y7x", true},
        // Browsers' downloads in progress, and what only looks like a copy.
        {"rapor.pdf.part", false},
        {"Data/notlar.txt.part", false},
        {"RAPOR.PDF.partAb12Cd", false},
        {"Data/film.mkv.partAb12Cd", false},
        {"Data/ORNEK1.PKD.part", false},           // no random letters
        {"PVNREFMAT.DBF.partQw12E", false},        // five
        {"PVNREFMAT.DBF.partQw12Er3", false},      // seven
        {"ORNEK1.PKD.partAb12Cd", false},          // ORNEK1.PKD is copied into Data/, not here
        {"Data/PVNREFMAT.DBF.partQw12Er", false},  // nor PVNREFMAT.DBF here
        {"Data/BASKA.PKD.partAb12Cd", false},      // no default data file of that name
        {"Data/ornek1.pkd.partAb12Cd", false},     // nor of that letter case
        // Our other leftovers.
        {".KULLANICIID.DBF.widenAb12Cd", true},
        {"Data/ORNEK2.PKD.tmpAb12Cd", true},
    };
    QStringList expected;
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::writeBytes(root.filePath(QString::fromUtf8(c.path)), "x")) << c.path;
        if (c.goes) expected.append(root.filePath(QString::fromUtf8(c.path)));
    }
    QStringList removed = removeWorkFilesAtStart({QStringLiteral("WorkFilesTest_none")}, shipped);
    removed.sort();
    expected.sort();
    EXPECT_EQ(removed, expected);
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(root.filePath(QString::fromUtf8(c.path))), !c.goes) << c.path;
    resetProgramState();
}

// A conversion keeps its problem file's old contents beside it, in the data folder, through a whole-file
// write ".<file>.bak.XXXXXX": only such a name there, beside its problem file, is the start's. The same form
// of a user's own file (beside that file too), in every folder the start cleans, of a problem file elsewhere,
// and of one that does not stand beside it, stays.
TEST(WorkFiles, TheStartTakesAConversionBackupsWriteOnlyBesideItsProblemFileInTheDataFolder)
{
    QTemporaryDir root;
    resetProgramState();
    ScopedProgramFolders programFolders;
    startFolders(programFolders, root);
    for (const char* folder : {"Data", "Temp_Data", "program"})
        ASSERT_TRUE(QDir().mkpath(root.filePath(QString::fromUtf8(folder))));
    const struct {
        const char* path;  // below the user data root
        bool goes;
    } cases[] = {
        {".notlar.txt.bak.ABC123", false},           {".ORNEK1.PKD.bak.ABC123", false},
        {"ORNEK1.PKD", false},                       {"Data/.notlar.txt.bak.ABC123", false},
        {"Data/.ORNEK1.PKD.bak.ABC123", true},       {"Data/ORNEK1.PKD", false},
        {"Data/.YOK.PKD.bak.ABC123", false},         {"Temp_Data/.notlar.txt.bak.ABC123", false},
        {"Temp_Data/.ORNEK1.PKD.bak.ABC123", false}, {"Temp_Data/ORNEK1.PKD", false},
        {"program/.notlar.txt.bak.ABC123", false},   {"program/.ORNEK1.PKD.bak.ABC123", false},
        {"program/ORNEK1.PKD", false},
        {"notlar.txt", false},                       {"Data/notlar.txt", false},
        {"Temp_Data/notlar.txt", false},             {"program/notlar.txt", false},
    };
    QStringList expected;
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::writeBytes(root.filePath(QString::fromUtf8(c.path)), "x")) << c.path;
        if (c.goes) expected.append(root.filePath(QString::fromUtf8(c.path)));
    }
    EXPECT_EQ(removeWorkFilesAtStart({QStringLiteral("WorkFilesTest_none")}, QString()), expected);
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(root.filePath(QString::fromUtf8(c.path))), !c.goes) << c.path;
    resetProgramState();
}

// A table of two records, as a table file's bytes.
QByteArray tableWithTwoRows() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T.DBF"));
    EXPECT_TRUE(platform::DbfTable::create(path, {{QStringLiteral("AD"), 'C', 10, 0}}));
    platform::DbfTable table;
    EXPECT_TRUE(table.open(path));
    for (const char* name : {"bir", "iki"}) {
        EXPECT_TRUE(table.appendBlank());
        EXPECT_TRUE(table.fieldPut(QStringLiteral("AD"), QString::fromLatin1(name)));
    }
    EXPECT_TRUE(table.commit());
    table.close();
    return testsupport::readBytes(path);
}

// A work file's hold follows only the file the table engine says it rebuilt under the work file's name: after the
// engine's pack it moves to that file; where another file stands under the name (put there after the pack, or with
// no pack at all), or the engine has let its file go, it is refused and stays on the file it held, so that the
// remover, which takes only the held file under its name, leaves the other file alone.
TEST(WorkFiles, AHoldIsRenewedOnlyOverTheFileTheEngineRebuilt) {
    const struct {
        const char* name;
        bool pack;          // the engine packs the table (a new file under the name)
        bool otherAfter;    // then another file is renamed over the name
        bool closedFirst;   // the engine lets its file go before the renewal
        bool renewed;
    } cases[] = {
        {"the engine's pack", true, false, false, true},
        {"another file over the pack", true, true, false, false},
        {"another file, no pack", false, true, false, false},
        {"the pack, the engine closed", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        QString error;
        const HeldWorkFile work = stageBeside(root.filePath(QStringLiteral("F.PKD")), tableWithTwoRows(), &error);
        ASSERT_TRUE(work) << error.toStdString();
        platform::DbfTable table;
        ASSERT_TRUE(table.open(work->path()));
        if (c.pack) {
            // The engine rebuilds a work file only on the file made there.
            table.knowAsMade(work->ownFile());
            ASSERT_TRUE(table.goTop() && table.deleteRecord() && table.pack());
        }
        const QString other = root.filePath(QStringLiteral("baska"));
        if (c.otherAfter) {
            ASSERT_TRUE(testsupport::writeBytes(other, "başka bir dosya"));
            ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(work->path()).constData()), 0);
        }
        if (c.closedFirst) table.close();
        EXPECT_EQ(work->renew(table), c.renewed);
        EXPECT_EQ(work->named(), c.renewed);
        table.close();
        EXPECT_EQ(removeOwnWorkFile(work), c.renewed);
        if (c.otherAfter) {
            EXPECT_EQ(testsupport::readBytes(work->path()), "başka bir dosya") << "the other file stays";
        }
    }
}

// The start's removal takes only regular files that nothing holds: a work file a save is building (held
// from the moment its name exists, also once the table engine's pack put another file under its name and
// the hold moved to it), a link of a work file's name (and what it leads to) and a FIFO stay.
TEST(WorkFiles, TheRemovalPassesOverHeldFilesLinksAndFifos)
{
    QTemporaryDir root;
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("gizli.txt"));
    ASSERT_TRUE(testsupport::writeBytes(secret, "gizli"));
    QString error;
    const HeldWorkFile building = stageBeside(root.filePath(QStringLiteral("ORNEK1.PKD")), "yeni", &error);
    ASSERT_TRUE(building) << error.toStdString();
    const HeldWorkFile packed = stageBeside(root.filePath(QStringLiteral("ORNEK2.PKD")), tableWithTwoRows(), &error);
    ASSERT_TRUE(packed) << error.toStdString();
    // The table engine's pack: a new file renamed over the work file's name, then the hold renewed.
    {
        platform::DbfTable table;
        ASSERT_TRUE(table.open(packed->path()));
        table.knowAsMade(packed->ownFile());
        ASSERT_TRUE(table.goTop() && table.deleteRecord() && table.pack());
        ASSERT_FALSE(packed->named());
        ASSERT_TRUE(packed->renew(table));
    }
    const QString link = root.filePath(QStringLiteral("ORNEK3.PKD.tmpAb12Cd"));
    ASSERT_EQ(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(link).constData()), 0);
    const QString fifo = root.filePath(QStringLiteral("ORNEK4.PKD.tmpAb12Cd"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString left = root.filePath(QStringLiteral("ORNEK5.PKD.tmpAb12Cd"));
    ASSERT_TRUE(testsupport::writeBytes(left, "x"));

    EXPECT_EQ(removeLeftoverWorkFiles({root.path()}, QString()), QStringList{left});
    for (const QString& path : {building->path(), packed->path(), link, fifo})
        EXPECT_TRUE(QFileInfo(path).isSymLink() || QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(testsupport::readBytes(secret), "gizli");
    EXPECT_EQ(testsupport::readBytes(building->path()), "yeni");
}

// The table engine rebuilds a work file a save made and holds (its pack, as a writer of a copy may ask) only on the
// file made there, which the hold keeps and which then knows the rebuilt file; a kept second name of the user's file
// gives no such ground.
TEST(WorkFiles, TheEngineRebuildsAHeldWorkFileOnlyOnTheFileMadeThere)
{
    QTemporaryDir root;
    const QString target = root.filePath(QStringLiteral("ORNEK.PKD"));
    const QList<platform::DbfField> fields = {{QStringLiteral("AD"), 'C', 10, 0}};
    ASSERT_TRUE(platform::DbfTable::create(target, fields));
    QString error;
    const HeldWorkFile staged = stageBeside(target, testsupport::readBytes(target), &error);
    ASSERT_TRUE(staged) << error.toStdString();
    ASSERT_TRUE(staged->ownFile());
    const QByteArray name = QFile::encodeName(staged->path());
    {
        platform::DbfTable copy;
        ASSERT_TRUE(copy.open(staged->path()));
        ASSERT_TRUE(copy.appendBlank() && copy.deleteRecord() && copy.commit());
        EXPECT_FALSE(copy.pack());
        EXPECT_TRUE(copy.status().description.contains(QFileInfo(staged->path()).fileName()))
            << copy.status().description.toStdString();
        copy.knowAsMade(staged->ownFile());
        EXPECT_TRUE(copy.pack()) << copy.status().description.toStdString();
        EXPECT_EQ(copy.recCount(), 0);
        ASSERT_TRUE(staged->renew(copy));
    }
    EXPECT_TRUE(staged->ownFile()->namedBy(name)) << "the rebuilt file, handed on";
    EXPECT_TRUE(removeOwnWorkFile(staged));
    EXPECT_FALSE(QFileInfo::exists(staged->path()));

    const HeldWorkFile kept = keepUnderWorkName(target, &error);
    ASSERT_TRUE(kept) << error.toStdString();
    EXPECT_EQ(kept->ownFile(), nullptr);
}

// The remover takes a file only on its ground: the two forms that never hold a user's data only under their own
// names and while nothing holds them; a maker's own work file only while its name leads to the file it holds or
// made (the table engine's file, which its creation put under the name, only where the creation handed it on); a
// file a save made and put in a place only from there, never the file a kept name holds; a second name only while
// the file has another; a table a transaction added only where its journal, read whole, records it as missing.
TEST(WorkFiles, TheRemoverTakesAFileOnlyOnItsGround)
{
    QTemporaryDir root;
    const auto file = [&root](const char* name) { return root.filePath(QString::fromLatin1(name)); };
    const auto made = [&](const char* name) {
        EXPECT_TRUE(testsupport::writeBytes(file(name), name));
        return file(name);
    };
    const auto there = [](const QString& path) { return QFileInfo::exists(path); };

    // The forms that never hold a user's data, each under its own names only.
    const QString copy = made("ORNEK1.PKD.partAb12Cd"), matrix = made("PVNREFMAT.DBF"), work = made("ORNEK1.PKD.tmpAb12Cd");
    EXPECT_FALSE(removeNeverUserData(AT_FDCWD, work, NeverUserData::DefaultDataCopy));
    EXPECT_FALSE(removeNeverUserData(AT_FDCWD, work, NeverUserData::MatrixCopy));
    EXPECT_FALSE(removeNeverUserData(AT_FDCWD, matrix, NeverUserData::DefaultDataCopy));
    EXPECT_TRUE(there(work) && there(matrix));
    {
        const int held = ::open(QFile::encodeName(copy).constData(), O_RDONLY);
        ASSERT_EQ(::flock(held, LOCK_SH), 0);
        EXPECT_FALSE(removeNeverUserData(AT_FDCWD, copy, NeverUserData::DefaultDataCopy)) << "another open holds it";
        ::close(held);
    }
    EXPECT_TRUE(removeNeverUserData(AT_FDCWD, copy, NeverUserData::DefaultDataCopy));
    EXPECT_TRUE(removeNeverUserData(AT_FDCWD, matrix, NeverUserData::MatrixCopy));
    EXPECT_FALSE(there(copy) || there(matrix));

    // A table a transaction added: one its journal records as missing.
    const QString added = made("PVNBMDESC.DBF"), kept = made("PVNHATUKOD.DBF");
    ASSERT_TRUE(QDir(root.path()).mkpath("REFTX"));
    EXPECT_FALSE(readTransactionProof(root.path(), file("REFTX"))) << "no journal";
    ASSERT_TRUE(testsupport::writeBytes(file("REFTX/JOURNAL"),
                                        "REFERENCE-TRANSACTION 1\nkept PVNHATUKOD.DBF\nmissing PVNBMDESC.DBF\n"));
    const std::optional<TransactionProof> proof = readTransactionProof(root.path(), file("REFTX"));
    ASSERT_TRUE(proof);
    EXPECT_FALSE(removeAddedTable(*proof, "PVNHATUKOD.DBF")) << "a table the transaction kept";
    EXPECT_FALSE(removeAddedTable(*proof, "ORNEK1.PKD.tmpAb12Cd"));
    EXPECT_TRUE(there(kept) && there(work));
    EXPECT_TRUE(removeAddedTable(*proof, "PVNBMDESC.DBF"));
    EXPECT_FALSE(there(added));

    // The maker's own work file, while its name leads to the file it holds.
    QString error;
    const HeldWorkFile own = stageBeside(file("ORNEK2.PKD"), "yeni", &error);
    ASSERT_TRUE(own) << error.toStdString();
    const HeldWorkFile swapped = stageBeside(file("ORNEK3.PKD"), "yeni", &error);
    ASSERT_TRUE(swapped) << error.toStdString();
    const QString stranger = made("yabanci");
    ASSERT_EQ(::rename(QFile::encodeName(stranger).constData(), QFile::encodeName(swapped->path()).constData()), 0);
    EXPECT_FALSE(removeOwnWorkFile(swapped)) << "another file under its name";
    EXPECT_EQ(testsupport::readBytes(swapped->path()), "yabanci");
    EXPECT_TRUE(removeOwnWorkFile(own));
    EXPECT_FALSE(there(own->path()));

    // A work file this run made; the table the engine's creation puts under its name, handed the file made there
    // (without it, or with another file, the engine writes nothing under a work file's name).
    platform::OwnFile building, other;
    const QString built = platform::createUniquelyNamedFile(file("ORNEK6.PKD.yeni"), QString(), &building);
    const QString another = platform::createUniquelyNamedFile(file("ORNEK7.PKD.yeni"), QString(), &other);
    ASSERT_FALSE(built.isEmpty() || another.isEmpty());
    ASSERT_EQ(::rename(QFile::encodeName(made("yabanci2")).constData(), QFile::encodeName(another).constData()), 0);
    EXPECT_FALSE(removeOwnWorkFile(other)) << "another file under its name";
    const QList<platform::DbfField> fields = {{QStringLiteral("AD"), 'C', 10, 0}};
    EXPECT_FALSE(platform::DbfTable::create(built, fields));
    EXPECT_FALSE(platform::DbfTable::create(built, fields, nullptr, &other));
    EXPECT_EQ(testsupport::readBytes(built), "");
    ASSERT_TRUE(platform::DbfTable::create(built, fields, nullptr, &building));
    EXPECT_NE(testsupport::readBytes(built), "");
    EXPECT_TRUE(removeOwnWorkFile(building));
    EXPECT_FALSE(there(built));
    EXPECT_TRUE(there(another));

    // A file a save made and put in a place: from that place, and never the file a kept name holds.
    const HeldWorkFile placed = stageBeside(file("ORNEK4.PKD"), "yeni", &error);
    ASSERT_TRUE(placed) << error.toStdString();
    ASSERT_EQ(::rename(QFile::encodeName(placed->path()).constData(), QFile::encodeName(file("ORNEK4.PKD")).constData()), 0);
    const HeldWorkFile keptName = keepUnderWorkName(made("ORNEK5.PKD"), &error);
    ASSERT_TRUE(keptName) << error.toStdString();
    EXPECT_FALSE(removePlacedWorkFile(keptName, file("ORNEK5.PKD"))) << "the user's file itself";
    EXPECT_FALSE(removePlacedWorkFile(placed, file("ORNEK5.PKD"))) << "another file in that place";
    EXPECT_EQ(testsupport::readBytes(file("ORNEK5.PKD")), "ORNEK5.PKD");
    EXPECT_TRUE(removePlacedWorkFile(placed, file("ORNEK4.PKD")));
    EXPECT_FALSE(there(file("ORNEK4.PKD")));

    // A second name, while the file has another.
    const OpenedFolder folder(root.path());
    struct stat looked {};
    ASSERT_EQ(::lstat(QFile::encodeName(work).constData(), &looked), 0);
    EXPECT_FALSE(removeSecondName(folder.fd(), QStringLiteral("ORNEK1.PKD.tmpAb12Cd"), looked)) << "its only name";
    ASSERT_EQ(::link(QFile::encodeName(work).constData(), QFile::encodeName(file("ORNEK1.PKD")).constData()), 0);
    ASSERT_EQ(::lstat(QFile::encodeName(work).constData(), &looked), 0);
    EXPECT_TRUE(removeSecondName(folder.fd(), QStringLiteral("ORNEK1.PKD.tmpAb12Cd"), looked));
    EXPECT_FALSE(there(work));
    EXPECT_EQ(testsupport::readBytes(file("ORNEK1.PKD")), "ORNEK1.PKD.tmpAb12Cd");
}

// Where the file system refuses the hold, no work file is made or kept unheld: each maker fails with the
// folder and the system's reason, before anything is renamed, and leaves nothing behind; a save of several
// files stops with that text and every file as it was.
TEST(WorkFiles, AHoldTheFileSystemRefusesStopsTheSaveWithTheFolderAndTheReason)
{
    QTemporaryDir root;
    const QString target = root.filePath(QStringLiteral("ORNEK1.PKD"));
    const QString other = root.filePath(QStringLiteral("ORNEK2.PKD"));
    for (const QString& table : {target, other})
        ASSERT_TRUE(platform::DbfTable::create(table, {{QStringLiteral("A"), 'C', 10, 0}}));
    const QByteArray oldTarget = testsupport::readBytes(target), oldOther = testsupport::readBytes(other);
    const QString reason = platform::systemErrorText(ENOLCK);
    const QString expected = QDir::toNativeSeparators(root.path()) +
                             QStringLiteral(" klasöründe çalışma dosyası diğer programlara karşı tutulamadı (") + reason +
                             QStringLiteral("); başka bir programın açılışı kaydı bozabileceği için hiçbir dosya "
                                            "değiştirilmedi.");
    // Built before the fault: the copies of a save of two files, waiting for their place.
    QString error;
    const HeldWorkFile first = stageBeside(target, "yeni 1", &error);
    const HeldWorkFile second = stageBeside(other, "yeni 2", &error);
    ASSERT_TRUE(first && second) << error.toStdString();
    setWorkFileHoldFault(ENOLCK);
    struct Maker {
        const char* name;
        std::function<HeldWorkFile(QString*)> make;
    };
    const Maker makers[] = {
        {"createWorkFile", [&](QString* e) { return createWorkFile(target, e); }},
        {"keepUnderWorkName", [&](QString* e) { return keepUnderWorkName(target, e); }},
        {"stageBeside", [&](QString* e) { return stageBeside(target, "yeni", e); }},
    };
    for (const Maker& m : makers) {
        SCOPED_TRACE(m.name);
        QString refused;
        EXPECT_FALSE(m.make(&refused));
        EXPECT_EQ(refused, expected);
    }
    const GroupReplace saved = replaceFilesAsOne(
        {{first->path(), target, platform::FileIdentity::of(target), QStringLiteral("ORNEK1"), first},
         {second->path(), other, platform::FileIdentity::of(other), QStringLiteral("ORNEK2"), second}},
        {root.path(), QString()});
    setWorkFileHoldFault(0);
    EXPECT_EQ(saved.kind, GroupReplace::Kind::Failed);
    EXPECT_EQ(saved.errorText, QStringLiteral("ORNEK1.PKD dosyasının güvenlik kopyası alınamadı: ") + expected);
    EXPECT_EQ(testsupport::readBytes(target), oldTarget);
    EXPECT_EQ(testsupport::readBytes(other), oldOther);
    const QStringList left = QDir(root.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList expectedLeft{QStringLiteral("ORNEK1.PKD"), QStringLiteral("ORNEK2.PKD"),
                             QFileInfo(first->path()).fileName(), QFileInfo(second->path()).fileName()};
    expectedLeft.sort();
    EXPECT_EQ(left, expectedLeft) << "no kept file, no journal";
}

}  // namespace work_files_test
}  // namespace
