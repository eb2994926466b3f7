// Settings store and the registry classes over it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/registry.h"
#include "platform/settings_store.h"
#include "tests/common/test_support.h"

namespace {
namespace settings_store_test {

using namespace platform;

namespace {

// Points the per-user and system settings folders at fresh temporary folders for one test.
class SettingsFolders : public ::testing::Test {
protected:
    // The old values are saved before they are replaced. Both folders are only names at this
    // point: a test that puts a file there itself has to create the folder first, while the store
    // creates the user's folder on its first write.
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        savedUser_ = qgetenv("FEEDSUITE_CONFIG_DIR");
        savedSystem_ = qgetenv("FEEDSUITE_SYSTEM_CONFIG_DIR");
        userDir = tmp_.path() + "/user";
        systemDir = tmp_.path() + "/system";
        qputenv("FEEDSUITE_CONFIG_DIR", userDir.toUtf8());
        qputenv("FEEDSUITE_SYSTEM_CONFIG_DIR", systemDir.toUtf8());
    }
    void TearDown() override {
        qputenv("FEEDSUITE_CONFIG_DIR", savedUser_);
        qputenv("FEEDSUITE_SYSTEM_CONFIG_DIR", savedSystem_);
    }
    // The assertion leaves only this helper, so after a failed write the calling test goes on,
    // already marked as failed.
    void writeSystemIni(const QByteArray& content) {
        QDir().mkpath(systemDir);
        ASSERT_TRUE(testsupport::writeBytes(systemDir + "/HKEY_LOCAL_MACHINE.ini", content));
    }
    // Each root has its own file, named after the root. The machine root is the default because
    // most tests here write through it.
    QString userIni(const QString& root = "HKEY_LOCAL_MACHINE") const { return userDir + "/" + root + ".ini"; }

    QString userDir;
    QString systemDir;

private:
    // Deletes the folder and all its contents when the fixture is destroyed. Each test gets a new
    // fixture, so no settings pass from one test to another.
    QTemporaryDir tmp_;
    QByteArray savedUser_;
    QByteArray savedSystem_;
};

const QString kKey = QStringLiteral("Software\\Harmanlab_Int\\PK8Setings");

}  // namespace

// ---- _CLASS_REGISTRY pure parts -------------------------------------------------------------------------

TEST(RegistryWorkingSubkey, AssignNormalisesThePath) {
    // Outer blanks go first, then the backslashes at both ends. A path of nothing but backslashes
    // shrinks to a single one, which stands for the root itself, while blanks alone give an empty
    // path.
    struct Case {
        const char* assigned;
        const char* stored;
    } cases[] = {
        {"Software\\A", "Software\\A"},
        {"\\\\Software\\A\\\\", "Software\\A"},
        {"  \\Software\\A\\  ", "Software\\A"},
        {"\\", "\\"},
        {"\\\\\\", "\\"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        _CLASS_REGISTRY reg;
        // The assigning call returns the stored form, not its argument, and the plain getter must
        // agree with it.
        EXPECT_EQ(reg.WORKING_SUBKEY(QString::fromUtf8(c.assigned)), QString::fromUtf8(c.stored)) << c.assigned;
        EXPECT_EQ(reg.WORKING_SUBKEY(), QString::fromUtf8(c.stored)) << c.assigned;
    }
}

TEST(RegistryWorkingSubkey, BuildFullSubkeyTable) {
    // The subkey is trimmed like a working subkey and joined with one backslash. If either side is
    // empty no separator is added, so "W\X" with "\" stays "W\X", and an empty working subkey with
    // "S" gives "S".
    struct Case {
        const char* working;
        const char* subkey;
        const char* full;
    } cases[] = {
        {"W\\X", "", "W\\X"},
        {"W\\X", "\\", "W\\X"},
        {"W\\X", "   ", "W\\X"},
        {"W\\X", "\\\\S\\T\\\\", "W\\X\\S\\T"},
        {"W\\X", " S ", "W\\X\\S"},
        {"", "S", "S"},
        {"", "\\S\\", "S"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        _CLASS_REGISTRY reg;
        reg.WORKING_SUBKEY(QString::fromUtf8(c.working));
        EXPECT_EQ(reg.BUILD_FULL_SUBKEY(QString::fromUtf8(c.subkey)), QString::fromUtf8(c.full))
            << c.working << " + " << c.subkey;
    }
}

TEST(RegistryRootKey, BaseAcceptsPredefinedRootsSubclassesKeepTheirs) {
    _CLASS_REGISTRY base;
    EXPECT_EQ(base.HKEY(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(base.LASTERROR(), 0);
    EXPECT_EQ(base.HKEY(HKEY_CURRENT_USER), HKEY_CURRENT_USER);
    // The root was the current user just before, so a refused root falls back to the local machine
    // instead of keeping the previous choice.
    EXPECT_EQ(base.HKEY(HKEY_PERFORMANCE_DATA), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(base.HKEY(0x1234u), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(base.HKEY(HKEY_DYN_DATA), HKEY_DYN_DATA);

    CLASS_HKLM hklm;
    EXPECT_EQ(hklm.HKEY(HKEY_CURRENT_USER), HKEY_LOCAL_MACHINE);
    CLASS_HKCU hkcu;
    EXPECT_EQ(hkcu.HKEY(), HKEY_CURRENT_USER);
    // Even through a reference to the base class, the subclass must refuse another root.
    _CLASS_REGISTRY& asBase = hkcu;
    EXPECT_EQ(asBase.HKEY(HKEY_LOCAL_MACHINE), HKEY_CURRENT_USER);
    CLASS_HKCR hkcr;
    EXPECT_EQ(hkcr.HKEY(), HKEY_CLASSES_ROOT);
}

// ---- Reads and writes -------------------------------------------------------------------------------------

using RegistryStore = SettingsFolders;

TEST_F(RegistryStore, StringAndIntegerRoundTripThroughTheUsersFile) {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(kKey);
    // Blanks at the ends, quotes, backslash, equals sign, semicolon, hash and line break can all
    // carry meaning in an ini file, so the text survives only if the store escapes it.
    const QString tricky = QStringLiteral("  çğıİöşü \"q\" \\ back=slash; #x\ttab\nline  ");
    EXPECT_EQ(reg.WRITESTRING({}, "PKrmdo", "1"), 0);
    EXPECT_EQ(reg.WRITESTRING({}, "Tricky", tricky), 0);
    EXPECT_EQ(reg.WRITESTRING({}, "Empty", ""), 0);
    // Stored integers are marked with "dword:" in the file. A string with the same look must come
    // back as a string, not as the number 1.
    EXPECT_EQ(reg.WRITESTRING({}, "dword:lookalike", "dword:00000001"), 0);
    EXPECT_EQ(reg.WRITEINT("Sub", "Count", -42), 0);
    // An empty value name addresses the default value of the key.
    EXPECT_EQ(reg.WRITESTRING({}, "", "default"), 0);

    // A fresh object reads what the file holds.
    CLASS_HKLM again;
    again.WORKING_SUBKEY(kKey);
    EXPECT_EQ(again.GETSTRING({}, "PKrmdo"), "1");
    EXPECT_EQ(again.LASTERROR(), 0);
    // Trailing blanks are cut on reading; everything else survives the file.
    EXPECT_EQ(again.GETSTRING({}, "Tricky"), tricky.left(tricky.size() - 2));
    EXPECT_EQ(again.GETSTRING({}, "Empty"), "");
    EXPECT_EQ(again.LASTERROR(), 0);
    EXPECT_EQ(again.GETSTRING({}, "dword:lookalike"), "dword:00000001");
    EXPECT_EQ(again.GETINT("Sub", "Count"), -42);
    EXPECT_EQ(again.GETSTRING({}, ""), "default");
    // Names compare without regard to case, as in the registry.
    EXPECT_EQ(again.GETSTRING({}, "pkRMDO"), "1");
    // Overwriting keeps one value.
    EXPECT_EQ(again.WRITESTRING({}, "PKRMDO", "0"), 0);
    // The first object sees what the second one wrote, so it must not answer from what it wrote
    // itself.
    EXPECT_EQ(reg.GETSTRING({}, "PKrmdo"), "0");
    const QString file = QString::fromUtf8(testsupport::readBytes(userIni()));
    // Counted without regard to case, because a second line added under the name PKRMDO would
    // otherwise go unnoticed.
    EXPECT_EQ(file.count("PKrmdo=", Qt::CaseInsensitive), 1) << file.toStdString();
}

TEST_F(RegistryStore, MissingValuesAndWrongTypes) {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(kKey);
    // Nothing has been written yet, so the key itself is missing. The result is an empty text or 0
    // with error 2, and only LASTERROR tells this from a stored empty text or zero.
    EXPECT_EQ(reg.GETSTRING({}, "PKpath"), "");
    EXPECT_EQ(reg.LASTERROR(), 2);
    EXPECT_EQ(reg.GETINT({}, "Nothing"), 0);
    EXPECT_EQ(reg.LASTERROR(), 2);

    ASSERT_EQ(reg.WRITESTRING({}, "Text", "12345"), 0);
    ASSERT_EQ(reg.WRITEINT({}, "Number", 7), 0);
    // Types are not converted: the string "12345" reads as the integer 0, and the integer 7 reads
    // as an empty string.
    EXPECT_EQ(reg.GETINT({}, "Text"), 0);
    EXPECT_EQ(reg.GETSTRING({}, "Number"), "");
    EXPECT_EQ(reg.GETSTRING({}, "Text"), "12345");
    EXPECT_EQ(reg.LASTERROR(), 0);
    // A missing value inside an existing key is also "not found".
    EXPECT_EQ(reg.GETSTRING({}, "Other"), "");
    EXPECT_EQ(reg.LASTERROR(), 2);

    // An expandable string reads as empty text.
    SettingsStore store(SettingsRoot::LocalMachine);
    // Written through the store itself to get the expandable type. The store hands the type and
    // the raw text back unchanged, with %HOME% not replaced.
    ASSERT_EQ(store.writeValue(kKey, "Expand", {SettingsValue::Type::ExpandString, "%HOME%/x", 0}), 0);
    EXPECT_EQ(reg.GETSTRING({}, "Expand"), "");
    SettingsValue v;
    ASSERT_EQ(store.readValue(kKey, "Expand", &v), 0);
    EXPECT_EQ(v.type, SettingsValue::Type::ExpandString);
    EXPECT_EQ(v.text, "%HOME%/x");
}

TEST_F(RegistryStore, LongTextsAreCutTo2046Characters) {
    CLASS_HKCU reg;
    reg.WORKING_SUBKEY("Software\\Test");
    // The lengths lie on both sides of the limit. Of 3000 characters 2046 come back, and with
    // error 0, so a caller is not told about the cut.
    for (int length : {1, 2045, 2046, 2047, 3000}) {
        QString text;
        // Six different characters in turn make a shifted or misplaced cut visible. Some take two
        // bytes in UTF-8, so a limit counted in bytes would fail here.
        for (int i = 0; i < length; ++i) text += QChar(u"ağ9ŞxÇ"[i % 6]);
        ASSERT_EQ(reg.WRITESTRING({}, "Long", text), 0) << length;
        const QString back = reg.GETSTRING({}, "Long");
        EXPECT_EQ(reg.LASTERROR(), 0) << length;
        EXPECT_EQ(back.size(), std::min(length, 2046)) << length;
        EXPECT_EQ(back, text.left(2046)) << length;
    }
    // A hand-edited value that does not fit the read buffer gives "" with "more data".
    SettingsStore store(SettingsRoot::CurrentUser);
    // Writing through the store goes round the cut made by WRITESTRING, so 2048 characters really
    // reach the file.
    ASSERT_EQ(store.writeString("Software\\Test", "Huge", QString(2048, 'x')), 0);
    EXPECT_EQ(reg.GETSTRING({}, "Huge"), "");
    EXPECT_EQ(reg.LASTERROR(), 234);
}

TEST_F(RegistryStore, KeysSubkeysAndDeletion) {
    CLASS_HKCU reg;
    reg.WORKING_SUBKEY("Software\\Firm");
    // A missing key gives an empty list with error 2. Further down, Gamma exists but has no
    // subkeys and gives the same empty list with error 0.
    EXPECT_EQ(reg.GET_SUBKEY_VALUENAMES({}), QStringList());
    EXPECT_EQ(reg.LASTERROR(), 2);

    EXPECT_EQ(reg.CREATEKEY("Beta"), 0);
    // The levels in between are created too: alpha and alpha\Deep did not exist before.
    EXPECT_EQ(reg.CREATESUBKEY("alpha\\Deep\\Deeper"), 0);
    EXPECT_EQ(reg.WRITESTRING("Gamma", "v", "x"), 0);
    // Only direct subkeys are listed, sorted without regard to case; plain character order would
    // put Beta before alpha.
    EXPECT_EQ(reg.GET_SUBKEY_VALUENAMES({}), QStringList({"alpha", "Beta", "Gamma"}));
    EXPECT_EQ(reg.LASTERROR(), 0);
    // Value names are not subkey names.
    EXPECT_EQ(reg.GET_SUBKEY_VALUENAMES("Gamma"), QStringList());
    EXPECT_EQ(reg.LASTERROR(), 0);

    // A key with subkeys cannot be deleted; its deepest key can.
    EXPECT_EQ(reg.DELETESUBKEY("alpha"), 5);
    EXPECT_EQ(reg.DELETESUBKEY("alpha\\Deep\\Deeper"), 0);
    // The first deletion took only the last level, so repeating it finds nothing. alpha\Deep
    // remains, which is why alpha is still in the list at the end.
    EXPECT_EQ(reg.DELETESUBKEY("alpha\\Deep\\Deeper"), 2);
    EXPECT_EQ(reg.LASTERROR(), 2);

    EXPECT_EQ(reg.DELETEVALUE("Gamma", "v"), 0);
    // Both deleting methods work on the same values, so the second finds the value already gone. A
    // missing key gives the same error 2.
    EXPECT_EQ(reg.DELETEVALUENAME("Gamma", "v"), 2);
    EXPECT_EQ(reg.DELETEVALUE("NoSuchKey", "v"), 2);
    EXPECT_EQ(reg.GETSTRING("Gamma", "v"), "");

    // An empty subkey deletes the working subkey itself.
    CLASS_HKCU gamma;
    gamma.WORKING_SUBKEY("Software\\Firm\\Gamma");
    // Gamma outlived the deletion of its only value; the key has to be deleted on its own.
    EXPECT_EQ(gamma.DELETESUBKEY({}), 0);
    EXPECT_EQ(reg.GET_SUBKEY_VALUENAMES({}), QStringList({"alpha", "Beta"}));
    EXPECT_EQ(reg.FLUSH(), 0);
}

TEST_F(RegistryStore, RootsAreSeparateFiles) {
    CLASS_HKLM machine;
    CLASS_HKCU user;
    machine.WORKING_SUBKEY(kKey);
    user.WORKING_SUBKEY(kKey);
    ASSERT_EQ(machine.WRITESTRING({}, "Where", "machine"), 0);
    EXPECT_EQ(user.GETSTRING({}, "Where"), "");
    EXPECT_EQ(user.LASTERROR(), 2);
    EXPECT_TRUE(QFileInfo::exists(userIni("HKEY_LOCAL_MACHINE")));
    // The failed read above must not create a file for its root.
    EXPECT_FALSE(QFileInfo::exists(userIni("HKEY_CURRENT_USER")));
}

TEST_F(RegistryStore, InstallersSystemFileIsTheFallbackForTheMachineRoot) {
    // Exactly what scripts/run.sh writes.
    writeSystemIni("[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=/opt/feed suite/share\nPKrmdo=1\n");
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(kKey);
    // The value stands in the file without quotes, and the blank inside the path is kept.
    EXPECT_EQ(reg.GETSTRING({}, "PKpath"), "/opt/feed suite/share");
    EXPECT_EQ(reg.LASTERROR(), 0);
    EXPECT_EQ(reg.GETSTRING({}, "PKrmdo"), "1");

    // The user's own value takes precedence; the system file is never written.
    const QByteArray before = testsupport::readBytes(systemDir + "/HKEY_LOCAL_MACHINE.ini");
    ASSERT_EQ(reg.WRITESTRING({}, "PKrmdo", "0"), 0);
    EXPECT_EQ(reg.GETSTRING({}, "PKrmdo"), "0");
    // The fallback works value by value: the user's file now has this key with PKrmdo, yet PKpath
    // still comes from the system file.
    EXPECT_EQ(reg.GETSTRING({}, "PKpath"), "/opt/feed suite/share");
    EXPECT_EQ(testsupport::readBytes(systemDir + "/HKEY_LOCAL_MACHINE.ini"), before);

    // Values and keys that live in the system file cannot be deleted by the user.
    EXPECT_EQ(reg.DELETEVALUE({}, "PKpath"), 5);
    EXPECT_EQ(reg.GETSTRING({}, "PKpath"), "/opt/feed suite/share");
    EXPECT_EQ(reg.DELETEVALUE({}, "PKrmdo"), 0);  // the user's copy goes, the installer's shows again
    EXPECT_EQ(reg.GETSTRING({}, "PKrmdo"), "1");
    CLASS_HKLM parent;
    parent.WORKING_SUBKEY("Software\\Harmanlab_Int");
    // The system file has no section for the parent key. The longer section name alone makes the
    // parent exist, with PK8Setings as its subkey.
    EXPECT_EQ(parent.GET_SUBKEY_VALUENAMES({}), QStringList({"PK8Setings"}));
    EXPECT_EQ(parent.DELETESUBKEY("PK8Setings"), 5);

    // Other roots have no system fallback.
    CLASS_HKCU user;
    user.WORKING_SUBKEY(kKey);
    EXPECT_EQ(user.GETSTRING({}, "PKpath"), "");
}

TEST_F(RegistryStore, CommentsAndUnknownLinesSurviveARewrite) {
    QDir().mkpath(userDir);
    ASSERT_TRUE(testsupport::writeBytes(userIni(), "; written by hand\n[A]\n# note\nx=1\nnot a value line\n\n[B]\ny=2\n"));
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY("A");
    // The new value belongs in section A although B follows it in the file; the reads below check
    // both sections.
    ASSERT_EQ(reg.WRITESTRING({}, "z", "3"), 0);
    const QString text = QString::fromUtf8(testsupport::readBytes(userIni()));
    EXPECT_TRUE(text.contains("; written by hand")) << text.toStdString();
    EXPECT_TRUE(text.contains("# note"));
    EXPECT_TRUE(text.contains("not a value line"));
    EXPECT_EQ(reg.GETSTRING({}, "x"), "1");
    EXPECT_EQ(reg.GETSTRING({}, "z"), "3");
    EXPECT_EQ(reg.GETSTRING("\\B", "y"), "");  // B is not below A
    // A single backslash as working subkey means the root, so "B" now names the top-level section
    // that could not be reached from A.
    reg.WORKING_SUBKEY("\\");
    EXPECT_EQ(reg.GETSTRING("B", "y"), "2");
}

TEST_F(RegistryStore, CorruptDwordReadsAsInvalidData) {
    QDir().mkpath(userDir);
    ASSERT_TRUE(testsupport::writeBytes(userIni(), "[A]\nn=dword:zz\n"));
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY("A");
    // The result is 0, as for a missing value, but error 13 shows that the value exists and its
    // digits cannot be read.
    EXPECT_EQ(reg.GETINT({}, "n"), 0);
    EXPECT_EQ(reg.LASTERROR(), 13);
}

TEST_F(RegistryStore, UnwritableFolderReportsAnErrorAndKeepsTheOldFile) {
    // A settings folder below a plain file can never be created, whoever runs the test.
    QDir().mkpath(systemDir);
    ASSERT_TRUE(testsupport::writeBytes(systemDir + "/plain-file", "x"));
    // Changed before the object below is made. TearDown puts the variable back whatever the test
    // sets here.
    qputenv("FEEDSUITE_CONFIG_DIR", (systemDir + "/plain-file/settings").toUtf8());
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(kKey);
    EXPECT_EQ(reg.WRITESTRING({}, "PKrmdo", "1"), 5);
    EXPECT_EQ(reg.LASTERROR(), 5);
    EXPECT_EQ(reg.WRITEINT({}, "n", 1), 5);
    EXPECT_EQ(reg.CREATEKEY("X"), 5);

    // A settings file that cannot be replaced (its name is taken by a folder): the write fails and
    // nothing is left behind.
    qputenv("FEEDSUITE_CONFIG_DIR", userDir.toUtf8());
    QDir().mkpath(userDir + "/HKEY_CURRENT_USER.ini");
    CLASS_HKCU user;
    // Only failure is required here, not a particular error code.
    EXPECT_NE(user.WRITESTRING("K", "v", "1"), 0);
    EXPECT_NE(user.LASTERROR(), 0);
    // Looks for temporary files named after the settings file plus a further suffix. The filter
    // leaves out folders, so the one blocking the name is not listed.
    const QStringList left = QDir(userDir).entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : left) EXPECT_FALSE(f.contains("HKEY_CURRENT_USER.ini.")) << f.toStdString();
}

TEST_F(RegistryStore, ClassesRootNamesTheDesktopOpenerForPdf) {
    CLASS_HKCR reg;
    reg.WORKING_SUBKEY(".pdf");
    // Two steps lead to the command: the default value of the extension's key names a type, and
    // the type's own key holds the command. Nothing was written before, so the store itself
    // supplies both.
    const QString type = reg.GETSTRING({}, "");
    ASSERT_FALSE(type.isEmpty());
    reg.WORKING_SUBKEY(type + "\\Shell\\Open\\Command");
    const QString command = reg.GETSTRING({}, "");
    // The program is quoted and followed by a blank, which separates it from its argument.
    EXPECT_TRUE(command.startsWith('"')) << command.toStdString();
    EXPECT_TRUE(command.contains("xdg-open\" ")) << command.toStdString();
    // An extension without a registered type has none.
    reg.WORKING_SUBKEY(".xyz");
    EXPECT_EQ(reg.GETSTRING({}, ""), "");
    EXPECT_EQ(reg.LASTERROR(), 2);
    // The user may register another viewer; it takes precedence.
    reg.WORKING_SUBKEY(".pdf");
    ASSERT_EQ(reg.WRITESTRING({}, "", "MyViewer"), 0);
    EXPECT_EQ(reg.GETSTRING({}, ""), "MyViewer");
}

}  // namespace settings_store_test
}  // namespace
