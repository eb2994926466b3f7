// File, folder and path functions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "core/problem/open_problem_file.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"

namespace {
namespace file_functions_test {

namespace {

// Gives each test its own temporary folder and a reset program state. The current folder belongs
// to the whole process, so it is noted before the test and put back after it.
class FileFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        resetProgramState();
        ASSERT_TRUE(tmp.isValid());
        savedCwd_ = QDir::currentPath();
    }
    void TearDown() override {
        // Done here because tmp is removed only after TearDown; the process must not be left
        // standing in a folder that is about to disappear.
        QDir::setCurrent(savedCwd_);
        resetProgramState();
    }
    // Only joins the names; nothing is created, so it also serves for files that are meant to be
    // missing.
    QString path(const QString& name) const { return tmp.path() + "/" + name; }
    // Mode 0444 lets everyone read and nobody write.
    static void makeReadOnly(const QString& file) { ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0); }

    QTemporaryDir tmp;

private:
    QString savedCwd_;
};

}  // namespace

// Only certain extensions are split off: .PKD and .TXT are, while .html stays part of the base. A
// blank after the extension remains in the file name but is ignored for extension and base, so
// "/A/x.PKD " has the base "/A/x". A path ending in a slash has an empty name.
TEST(FileFunctionsPaths, SplittingTable) {
    struct Case {
        const char* path;
        const char* name;
        const char* ext;
        const char* base;
    } cases[] = {
        {"/A/B/x.PKD", "x.PKD", ".PKD", "/A/B/x"},
        {"x.PKD", "x.PKD", ".PKD", "x"},
        {"/A/x.PKD ", "x.PKD ", ".PKD", "/A/x"},
        {"/A/x.html", "x.html", "", "/A/x.html"},
        {"/A/x", "x", "", "/A/x"},
        {"/A/x.y.TXT", "x.y.TXT", ".TXT", "/A/x.y"},
        {"/A/.PKD/y.PKD", "y.PKD", ".PKD", "/A/.PKD/y"},  // the last occurrence is cut
        {"/A/B/", "", "", "/A/B/"},
        {".PKD", ".PKD", ".PKD", ""},
        {"PKD", "PKD", "", "PKD"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(GETFILENAME(p), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(SFILEEXT(p), QString::fromUtf8(c.ext)) << c.path;
        EXPECT_EQ(SFILEBASE(p), QString::fromUtf8(c.base)) << c.path;
    }
    EXPECT_EQ(GETFILENAME2("/veri/Data/PVNREFMAT.DBF"), "PVNREFMAT.DBF");
}

TEST(FileFunctionsPaths, CleanedNameForSaveAs) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"/Veri/yeni.formül.PKD", "/Veri/YENİ_FORMÜL.PKD"},
        {"/Veri/a\\b*c<d>e|f:g.PKD", "/Veri/A_B_C_D_E_F_G.PKD"},
        {"ılık işçi.PKD", "ILIK İŞÇİ.PKD"},
        {"/Veri/  boşluk  .pkd", "/Veri/BOŞLUK.pkd"},  // the name is trimmed; the extension stays as it is
        {"/Veri/adsız", "/Veri/ADSIZ"},
    };
    for (const auto& c : cases) EXPECT_EQ(SCHARFROMBASE(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(FileFunctionsPaths, SameFile) {
    // The extension is compared without regard to case, so .PKD and .pkd name the same file.
    EXPECT_TRUE(ISSAMEFILE("/v/a.PKD", "/v/a.pkd"));
    EXPECT_FALSE(ISSAMEFILE("/v/a.PKD", "/v/A.PKD"));  // case counts in the base
    EXPECT_FALSE(ISSAMEFILE("/v/a.PKD", "/v/a.TXT"));
    EXPECT_FALSE(ISSAMEFILE("/v/a.PKD", "/w/a.PKD"));
}

TEST_F(FileFunctions, OpenProblemFileParts) {
    // Without an open problem file all three parts are empty; the folder must not fall back to the
    // current one.
    EXPECT_EQ(PROBFILEDIR(problemModel()), "");
    EXPECT_EQ(PROBFILEBASE(problemModel()), "");
    EXPECT_EQ(PROBFILENAME(problemModel()), "");
    // The name has a dot of its own: only the final .PKD is taken off, which leaves "yem.2024".
    problemModel().CPROBFILE = "/home/u/Belgeler/Ruduva_Rir28 Veriler/yem.2024.PKD";
    EXPECT_EQ(PROBFILEDIR(problemModel()), "/home/u/Belgeler/Ruduva_Rir28 Veriler");
    EXPECT_EQ(PROBFILEBASE(problemModel()), "/home/u/Belgeler/Ruduva_Rir28 Veriler/yem.2024");
    EXPECT_EQ(PROBFILENAME(problemModel()), "yem.2024");

    // The folder is the one QFileInfo gives, for clean absolute paths and for any other.
    for (const char* file : {"/yem.PKD", "/a/b/yem.PKD", "/a//b/yem.PKD", "/a/./b/yem.PKD", "/a/b/../c/yem.PKD",
                             "/a/.gizli/yem.PKD", "/a/b/.yem.PKD", "/a/b/", "göreli/yem.PKD", "yem.PKD", "./yem.PKD",
                             "../yem.PKD", "/a/b/yem.PKD/.", "/a/b\\c/yem.PKD", "/a/ b /yem.PKD"}) {
        problemModel().CPROBFILE = QString::fromUtf8(file);
        // Relative names are resolved against the current folder on both sides, so the comparison
        // holds wherever the test runs.
        EXPECT_EQ(PROBFILEDIR(problemModel()), QFileInfo(problemModel().CPROBFILE).absolutePath()) << file;
    }
}

TEST_F(FileFunctions, DeleteAnswersForMissingAndReadOnlyFiles) {
    // The two deletes differ for a missing file: SFDELETE answers true since the file is not there
    // afterwards, SFDELETEX answers false since it had nothing to delete.
    EXPECT_TRUE(SFDELETE(path("missing.DBF")));
    EXPECT_FALSE(SFDELETEX(path("missing.DBF")));

    // A read-only mark must not stop the delete, and neither must a name that begins with a dot.
    for (const char* name : {"ro.DBF", ".ro_hidden.CDX"}) {
        const QString f = path(name);
        ASSERT_TRUE(testsupport::writeBytes(f, "x"));
        makeReadOnly(f);
        EXPECT_TRUE(SFDELETE(f)) << name;
        EXPECT_FALSE(QFileInfo::exists(f)) << name;
    }
    const QString g = path("ro.TXT");
    ASSERT_TRUE(testsupport::writeBytes(g, "x"));
    makeReadOnly(g);
    EXPECT_TRUE(SFDELETEX(g));
    EXPECT_FALSE(QFileInfo::exists(g));

    // A folder is not a file: it is not deleted.
    QDir().mkpath(path("folder.DBF"));
    EXPECT_FALSE(SFDELETE(path("folder.DBF")));
    EXPECT_FALSE(SFDELETEX(path("folder.DBF")));
    EXPECT_TRUE(QFileInfo(path("folder.DBF")).isDir());
}

TEST_F(FileFunctions, CopyReplacesWholeOrNotAtAll) {
    EXPECT_FALSE(SFCOPY(path("missing.DBF"), path("copy.DBF")));
    EXPECT_FALSE(QFileInfo::exists(path("copy.DBF")));

    QByteArray content;
    // Binary content with zero bytes in it. The pattern repeats every 251 bytes, which fits no
    // power-of-two block size, so a block lost, doubled or swapped while copying would shift it
    // and fail the comparison.
    for (int i = 0; i < 70000; ++i) content += char(i % 251);
    ASSERT_TRUE(testsupport::writeBytes(path("src.DBF"), content));
    EXPECT_TRUE(SFCOPY(path("src.DBF"), path("copy.DBF")));
    EXPECT_EQ(testsupport::readBytes(path("copy.DBF")), content);

    // Onto an existing target: replaced whole.
    ASSERT_TRUE(testsupport::writeBytes(path("old.DBF"), "old contents that are longer than the new"));
    // Shorter than the file it replaces, so any rest of the old contents would show behind "new".
    ASSERT_TRUE(testsupport::writeBytes(path("small.DBF"), "new"));
    EXPECT_TRUE(SFCOPY(path("small.DBF"), path("old.DBF")));
    EXPECT_EQ(testsupport::readBytes(path("old.DBF")), "new");

    // Into a folder that does not exist: false, nothing made.
    EXPECT_FALSE(SFCOPY(path("src.DBF"), path("nofolder/copy.DBF")));
    EXPECT_FALSE(QFileInfo::exists(path("nofolder")));
    // A folder as source is not copied.
    EXPECT_FALSE(SFCOPY(tmp.path(), path("copy2.DBF")));
}

TEST_F(FileFunctions, ClearReadOnly) {
    const QString f = path("REFMAT.DBF");
    ASSERT_TRUE(testsupport::writeBytes(f, "x"));
    makeReadOnly(f);
    // The read-only state is checked first, so the empty attribute text afterwards proves that
    // FACLEARRO changed something.
    EXPECT_EQ(FILEATTRIBUTES(f).CATTRIBUTES, "R");
    EXPECT_TRUE(FACLEARRO(f));
    EXPECT_EQ(FILEATTRIBUTES(f).CATTRIBUTES, "");
    EXPECT_FALSE(FACLEARRO(path("missing")));
}

TEST_F(FileFunctions, FolderTestsLeaveTheCurrentFolderAlone) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(testsupport::writeBytes(path("file.TXT"), "x"));
    EXPECT_TRUE(ISDIR(tmp.path()));
    EXPECT_FALSE(ISDIR(path("file.TXT")));
    EXPECT_FALSE(ISDIR(path("missing")));
    // An empty path is no folder; it must not be taken for the current one.
    EXPECT_FALSE(ISDIR(""));
    EXPECT_TRUE(ISDRIVEREADY(tmp.path()));
    EXPECT_FALSE(ISDRIVEREADY(path("missing")));
    // Guards against a folder test that tries a path by changing into it and does not come back.
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(FileFunctions, ReturnToTheProgramFolder) {
    ScopedProgramFolders programFolders;
    // The canonical path is needed because the temporary folder may be reached through a link,
    // while currentPath gives the resolved name.
    const QString prog = QDir(tmp.path()).canonicalPath();
    programFolders.programDir(prog);
    QDir().mkpath(path("elsewhere"));
    ASSERT_TRUE(QDir::setCurrent(path("elsewhere")));
    PVNDEFAULTS();
    EXPECT_EQ(QDir::currentPath(), prog);
    PVNDEFAULTS();  // already there: nothing changes
    EXPECT_EQ(QDir::currentPath(), prog);
    // With no program folder set, PVNDEFAULTS must leave the process where it is.
    programFolders.programDir(QString());
    ASSERT_TRUE(QDir::setCurrent(path("elsewhere")));
    PVNDEFAULTS();
    EXPECT_EQ(QDir::currentPath(), QDir(path("elsewhere")).canonicalPath());
}

TEST_F(FileFunctions, ReportFileBecomesTheLastReport) {
    testsupport::RecordedMessages messages;
    const QString text = QStringLiteral("KARMA YEM FORMÜLÜ\r\nİçerik: ğüşıöç\r\n");
    const QString file = path("yem.TXT");
    ASSERT_TRUE(testsupport::writeBytes(file, "an older, longer report that must disappear entirely"));
    EXPECT_TRUE(RFILEANDTEXT(nullptr, file, text));
    // The file holds exactly the UTF-8 bytes of the text: no byte order mark in front, and the
    // \r\n line ends unchanged.
    EXPECT_EQ(testsupport::readBytes(file), text.toUtf8());
    EXPECT_EQ(lastReport().CLASTREPORT, file);
    EXPECT_EQ(lastReport().CLASTREPORTTEXT, text);
    EXPECT_TRUE(messages.shown.isEmpty());
    // No temporary files are left beside it.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"yem.TXT"}));
}

TEST_F(FileFunctions, ReportIntoAMissingFolderShowsTheErrorAndKeepsTheLastReport) {
    testsupport::RecordedMessages messages;
    // Recognisable earlier values show that a failed write neither replaces nor clears the last
    // report.
    lastReport().CLASTREPORT = "/before/rapor.TXT";
    lastReport().CLASTREPORTTEXT = "önceki";
    // Two ways to fail, a folder that does not exist and an empty file name; both must end in the
    // same single message.
    for (const QString& target : {path("yok/rapor.TXT"), QString()}) {
        messages.clear();
        EXPECT_FALSE(RFILEANDTEXT(nullptr, target, "metin")) << target.toStdString();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("Rapor dosyası oluşturmada hata!\n\nSonra tekrar deneyin.."));
        EXPECT_EQ(messages.shown[0].kind, 16);
        EXPECT_EQ(lastReport().CLASTREPORT, "/before/rapor.TXT");
        EXPECT_EQ(lastReport().CLASTREPORTTEXT, "önceki");
    }
    // The missing folder must not be created along the way.
    EXPECT_FALSE(QFileInfo::exists(path("yok")));
}

}  // namespace file_functions_test
}  // namespace
