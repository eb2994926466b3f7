// Bare names, folders and file attributes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "platform/bare_name.h"
#include "platform/file_attributes.h"
#include "platform/folders.h"
#include "tests/common/test_support.h"

namespace {
namespace file_helpers_test {

using namespace platform;

// ---- Bare names -------------------------------------------------------------------------------------

TEST(FileHelpersBareName, ValidationTable) {
    // The file system's own rules are not the measure. Backslashes and drive letters are legal in
    // names here but are refused as path parts, while "..." passes because only one or two dots
    // name a folder. Blanks at either end, control characters and an embedded zero are refused
    // too.
    struct Case {
        QString name;
        bool bare;
    } cases[] = {
        {"PVNREFMAT.DBF", true},
        {"yeni formül.PKD", true},
        {"a;b|c$(x)&.txt", true},  // legal characters on this file system
        {".hidden", true},
        {"...", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x.DBF", false},
        {"sub/x.DBF", false},
        {"/etc/passwd", false},
        {"C:\\Veri\\x.PKD", false},
        {"..\\x", false},
        {" x.DBF", false},
        {"x.DBF ", false},
        {QStringLiteral("a") + QChar(0) + "b", false},
        {"a\nb", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isBareName(c.name), c.bare) << c.name.toStdString();
}

TEST(FileHelpersBareName, ResolveStaysInsideTheFolder) {
    // The padding of a fixed-width field is cut before the name is checked: isBareName refuses
    // "x.DBF " with its trailing blank, yet the padded name here resolves.
    EXPECT_EQ(resolveBareName("/data/Veri", "HATUKOD.DBF   "), QString("/data/Veri/HATUKOD.DBF"));
    EXPECT_EQ(resolveBareName("/data/Veri/", "x y.PKD"), QString("/data/Veri/x y.PKD"));
    // Without a folder the name stays relative; joining with a slash would give "/x.PKD" in the
    // root folder.
    EXPECT_EQ(resolveBareName("", "x.PKD"), QString("x.PKD"));
    // The blank name is trimmed to nothing and then refused as empty. A refusal is an empty
    // optional, not an empty string, so a caller can't mistake it for a path.
    for (const char* bad : {"..", "../../etc/passwd", "/etc/passwd", "a/b", "   ", "a\\..\\b"})
        EXPECT_FALSE(resolveBareName("/data/Veri", QString::fromUtf8(bad)).has_value()) << bad;
}

// ---- Folders ----------------------------------------------------------------------------------------------

namespace {
// Points the documents folder at a path inside a temporary directory. That path is not created
// here, so a test starts with no data folders below it.
class FileHelpersFolders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        // Must be read before the variable is overwritten below, because TearDown puts this value
        // back. The environment belongs to the whole process and outlives a single test.
        saved_ = qgetenv("XDG_DOCUMENTS_DIR");
        docs = tmp_.path() + "/Belgeler";
        qputenv("XDG_DOCUMENTS_DIR", docs.toUtf8());
    }
    void TearDown() override { qputenv("XDG_DOCUMENTS_DIR", saved_); }
    QString docs;
    QTemporaryDir tmp_;

private:
    QByteArray saved_;
};
}  // namespace

TEST_F(FileHelpersFolders, DocumentsFolderFollowsTheEnvironment) {
    EXPECT_EQ(documentsFolder(), docs);
    EXPECT_EQ(MYDOCUMENTQZ(), docs);
    // The folder number picks the answer: 5 gives the documents folder, and an unknown number such
    // as 12345 gives an empty string.
    EXPECT_EQ(VEXGETFOLDERPATH(5), docs);
    EXPECT_EQ(VEXGETFOLDERPATH(12345), "");
    EXPECT_EQ(GETWINDOWSDIR(), "/usr/bin");
    EXPECT_EQ(userDataRoot("Ruduva_Rir28"), docs + "/Ruduva_Rir28 Veriler");
    // Unset: the desktop's documents folder, which lies below the home folder.
    qunsetenv("XDG_DOCUMENTS_DIR");
    // The fallback differs from machine to machine, so the test can only ask for some folder other
    // than the one the fixture set.
    EXPECT_FALSE(documentsFolder().isEmpty());
    EXPECT_NE(documentsFolder(), docs);
}

TEST_F(FileHelpersFolders, UserDataFoldersAreCreatedWhenMissing) {
    const QString root = userDataRoot("Ruduva_Rir28");
    // If the root existed already, the folder checks below would prove nothing about creation.
    ASSERT_FALSE(QFileInfo::exists(root));
    QString failed;
    ASSERT_TRUE(ensureUserDataFolders(root, &failed)) << failed.toStdString();
    for (const char* sub : {"Data", "Temp_Data", "PDF_Data", "PDF_Out"})
        EXPECT_TRUE(QFileInfo(root + "/" + sub).isDir()) << sub;
    // Existing folders and their contents stay as they are.
    ASSERT_TRUE(testsupport::writeBytes(root + "/Data/PVNREFMAT.DBF", "x"));
    // A second run over existing folders counts as success, and the pointer for the failed path
    // may be left out.
    EXPECT_TRUE(ensureUserDataFolders(root));
    EXPECT_EQ(testsupport::readBytes(root + "/Data/PVNREFMAT.DBF"), "x");
}

TEST_F(FileHelpersFolders, AFileInTheWayIsReported) {
    const QString root = tmp_.path() + "/root";
    QDir().mkpath(root);
    // A plain file with the name of a needed folder makes creating that folder fail. The full path
    // of the obstacle comes back in failed, the reason in error.
    ASSERT_TRUE(testsupport::writeBytes(root + "/PDF_Data", "not a folder"));
    QString failed, error;
    EXPECT_FALSE(ensureUserDataFolders(root, &failed, &error));
    EXPECT_EQ(failed, root + "/PDF_Data");
    EXPECT_FALSE(error.isEmpty());
    // An empty root is refused; otherwise the subfolder paths would begin at the file system's
    // root.
    EXPECT_FALSE(ensureUserDataFolders(QString(), &failed));
}

// ---- File attributes -----------------------------------------------------------------------------------

TEST(FileHelpersAttributes, LettersAndBitsTable) {
    // Letters come out in the fixed order TCAOSHDRrs, whatever the bits. 0x21 is 0x20 plus 0x1 and
    // gives "AR"; 0x400 alone gives the two letters "Or"; 0x80 and 0x40 have no letter.
    struct Case {
        std::uint32_t bits;
        const char* letters;
    } toLetters[] = {
        {0x21, "AR"},   {0x400, "Or"}, {0x80, ""},  {0x40, ""}, {0x1, "R"},
        {0x3, "HR"},    {0x10, "D"},   {0x200, "s"}, {0x0, ""},
        {0xFFFFFFFFu, "TCAOSHDRrs"},
    };
    for (const auto& c : toLetters) EXPECT_EQ(FILEATTRIBUTES::DW2STRING(c.bits), c.letters) << std::hex << c.bits;

    // Letters are case-sensitive: "S" is 0x4 but "s" is 0x200. "N" counts only when it stands
    // alone, so "NR" gives 1. Unknown letters add nothing. "O" and "r" share 0x400, so the last
    // row, where the bits are combined and not added, gives 0xF77.
    struct Back {
        const char* letters;
        std::uint32_t bits;
    } toBits[] = {
        {"RH", 3}, {"N", 0x80}, {"NR", 1}, {"RN", 1}, {"r", 0x400}, {"O", 0x400}, {"Or", 0x400},
        {"s", 0x200}, {"S", 0x4}, {"E", 0x40}, {"T", 0x100}, {"C", 0x800}, {"A", 0x20}, {"D", 0x10},
        {"", 0}, {"xyz", 0}, {"h", 0}, {"TCAOSHDRrsE", 0xF77},
    };
    for (const auto& c : toBits) EXPECT_EQ(FILEATTRIBUTES::STRING2DW(c.letters), c.bits) << c.letters;
}

TEST(FileHelpersAttributes, ReadOnlyMapsToTheWriteBits) {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/PVNREFMAT.DBF";
    ASSERT_TRUE(testsupport::writeBytes(file, "x"));
    FILEATTRIBUTES plain(file);
    // A file without special attributes reports 0x80, which has no letter, hence the empty text.
    EXPECT_EQ(plain.DWATTRIBUTES, 0x80u);
    EXPECT_EQ(plain.CATTRIBUTES, "");

    // FASET changes the file and also refreshes both fields of the object, so no new object is
    // needed to see the result.
    EXPECT_TRUE(plain.FASET("R"));
    EXPECT_EQ(plain.DWATTRIBUTES, 0x1u);
    EXPECT_EQ(plain.CATTRIBUTES, "R");
    EXPECT_FALSE(QFileInfo(file).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));

    // A second object reads the state from disk, which shows that the attribute lives in the
    // file's permissions and not in the first object.
    FILEATTRIBUTES again(file);
    EXPECT_EQ(again.CATTRIBUTES, "R");
    EXPECT_TRUE(again.CLEARRO());
    EXPECT_EQ(again.DWATTRIBUTES, 0x80u);
    EXPECT_EQ(again.CATTRIBUTES, "");
    EXPECT_TRUE(QFileInfo(file).permissions() & QFile::WriteOwner);
    // Clearing gives write permission to the owner only.
    EXPECT_FALSE(QFileInfo(file).permissions() & (QFile::WriteGroup | QFile::WriteOther));

    const QString hidden = tmp.path() + "/.gizli";
    ASSERT_TRUE(testsupport::writeBytes(hidden, "x"));
    // Write permission is taken away outside the class, so the "R" below must come from the
    // permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(hidden).constData(), 0444), 0);
    FILEATTRIBUTES h(hidden);
    EXPECT_EQ(h.CATTRIBUTES, "HR");
    EXPECT_TRUE(h.CLEARRO());
    EXPECT_EQ(h.CATTRIBUTES, "H");  // hidden is part of the name and stays

    FILEATTRIBUTES dir(tmp.path());
    EXPECT_EQ(dir.CATTRIBUTES, "D");
    // The link points at a plain file that has no letters at this point, so "Or" describes the
    // link itself and not its target.
    ASSERT_TRUE(QFile::link(file, tmp.path() + "/link"));
    EXPECT_EQ(FILEATTRIBUTES(tmp.path() + "/link").CATTRIBUTES, "Or");
}

TEST(FileHelpersAttributes, MissingFile) {
    QTemporaryDir tmp;
    FILEATTRIBUTES missing(tmp.path() + "/nothing.DBF");
    // A missing file reads as all bits set, which gives the same ten letters as the 0xFFFFFFFF row
    // of the table above. Callers must test for this value before they trust a single bit.
    EXPECT_EQ(missing.DWATTRIBUTES, 0xFFFFFFFFu);
    EXPECT_EQ(missing.CATTRIBUTES, "TCAOSHDRrs");
    EXPECT_FALSE(missing.FASET("N"));
    EXPECT_FALSE(missing.CLEARRO());
    EXPECT_EQ(missing.CATTRIBUTES, "TCAOSHDRrs");
}

}  // namespace file_helpers_test
}  // namespace
