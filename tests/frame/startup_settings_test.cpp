// Settings key values read at start, the single-value writers, the shell position value and the
// look-up of the program that opens a file type.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QFile>
#include <algorithm>
#include <optional>

#include "core/program_state.h"
#include "frame/app_startup.h"
#include "frame/settings_key.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "tests/common/first_run.h"
#include "tests/common/test_support.h"

namespace {
namespace startup_settings_test {

namespace {

using platform::SettingsRoot;
using platform::SettingsStore;

QString keyPath() { return QString::fromLatin1(platform::kSettingsKey); }

// Writes values into the user's settings key; a null text leaves the value out.
void writeUserValue(const QString& name, const std::optional<QString>& text) {
    // A missing value and an empty one are different cases here: nullopt writes nothing, while an
    // empty QString creates the value with no text.
    if (text) SettingsStore(SettingsRoot::LocalMachine).writeString(keyPath(), name, *text);
}

// Any result other than 0 from the store counts as missing and gives nullopt. A value that exists
// but is empty comes back as an empty text, so the two stay apart in comparisons.
std::optional<QString> userValue(const QString& name) {
    platform::SettingsValue value;
    if (SettingsStore(SettingsRoot::LocalMachine).readValue(keyPath(), name, &value) != 0) return std::nullopt;
    return value.text;
}

// One start: the two values put into the settings beforehand, then the flag and the stored kvtt
// value expected after STARTPATHCONT().
struct StartValuesCase {
    const char* label;
    std::optional<QString> rmdo;
    std::optional<QString> kvtt;
    bool refMatSource;
    // nullopt means that the start must not have created the value.
    std::optional<QString> kvttAfter;
};

// The source flag is set by "1" alone, with trailing blanks ignored: "1  " counts, " 1" and "11"
// do not. For kvtt, an exact "1" is rewritten to "2"; "0", "11" and an empty text stay, and a
// missing value is not added.
TEST(StartupSettings, StartValuesGiveSourceFlagAndRewriteKvtt) {
    const StartValuesCase cases[] = {
        {"rmdo 1", QStringLiteral("1"), std::nullopt, true, std::nullopt},
        {"rmdo 1 with trailing blanks", QStringLiteral("\"1  \""), std::nullopt, true, std::nullopt},
        {"rmdo 0", QStringLiteral("0"), std::nullopt, false, std::nullopt},
        {"rmdo 11", QStringLiteral("11"), std::nullopt, false, std::nullopt},
        {"rmdo leading blank", QStringLiteral("\" 1\""), std::nullopt, false, std::nullopt},
        {"rmdo missing", std::nullopt, std::nullopt, false, std::nullopt},
        {"kvtt 1 rewritten", std::nullopt, QStringLiteral("1"), false, QStringLiteral("2")},
        {"kvtt 2 kept", QStringLiteral("1"), QStringLiteral("2"), true, QStringLiteral("2")},
        {"kvtt 0 kept", std::nullopt, QStringLiteral("0"), false, QStringLiteral("0")},
        {"kvtt 11 kept", std::nullopt, QStringLiteral("11"), false, QStringLiteral("11")},
        {"kvtt empty kept", std::nullopt, QString(), false, QString()},
    };
    for (const StartValuesCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case, so that a value written by one case is not found by the next,
        // such as "rmdo missing".
        startuptest::Environment env;
        testsupport::RecordedMessages messages;
        // Without a program folder STARTPATHCONT() answers false. This write also has to come
        // first because it creates the file and the section that the raw line below is appended
        // to.
        writeUserValue(settingskey::kPath, env.programFolder());
        // The store writes a text with blanks around it quoted; write those through the file itself.
        if (c.rmdo && c.rmdo->startsWith(QLatin1Char('"'))) {
            // The appended line has no section header of its own and so belongs to the last
            // section in the file. The file object ends with this block, which flushes the line
            // before STARTPATHCONT() reads the settings.
            QFile file(SettingsStore(SettingsRoot::LocalMachine).userFile());
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(("PKrmdo=" + *c.rmdo + "\n").toUtf8());
        } else {
            writeUserValue(settingskey::kRefMatSource, c.rmdo);
        }
        writeUserValue(settingskey::kKvtt, c.kvtt);

        ASSERT_TRUE(STARTPATHCONT());
        EXPECT_EQ(programState().LREFMATSOURCE, c.refMatSource);
        // Reads the store again instead of program state, because the rewrite has to reach the
        // settings themselves.
        EXPECT_EQ(userValue(settingskey::kKvtt), c.kvttAfter);
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST(StartupSettings, FoldersComeFromInstalledProgramFolderAndDocuments) {
    startuptest::Environment env;
    testsupport::RecordedMessages messages;
    // Only the installer's system-wide file holds PKpath, as on a fresh machine.
    QDir().mkpath(env.path("system-config"));
    // Written as raw bytes in the ini form, with the path in the file system's encoding. No value
    // goes into the user's own settings here, so the folder can come from the system-wide file
    // alone.
    ASSERT_TRUE(testsupport::writeBytes(env.systemSettingsFile(),
                                        "[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=" +
                                            QFile::encodeName(env.programFolder()) + "\n"));

    ASSERT_TRUE(STARTPATHCONT());
    const ProgramState& s = programState();
    EXPECT_EQ(s.CPROGDIR, env.programFolder());
    // The program folder has no drive letter here, so the drive part stays empty.
    EXPECT_EQ(s.CPROGDRIVE, QString());
    EXPECT_EQ(s.CUSERROOT, env.documents() + QStringLiteral("/Ruduva_Rir28 Veriler"));
    EXPECT_EQ(s.CDATADIR, s.CUSERROOT + QStringLiteral("/Data"));
    // The start also makes the program folder the working directory. Both sides are resolved to
    // canonical paths, as a symbolic link in the path would otherwise make equal folders look
    // different.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(env.programFolder()).canonicalPath());
    EXPECT_FALSE(QFileInfo::exists(s.CUSERROOT)) << "deriving the folders creates none";
    EXPECT_TRUE(messages.shown.isEmpty());
    const QStringList search = startup::searchPath();
    // Guards the mid() below, whose start would be negative for a shorter list. The last four
    // entries are compared with their order; what stands before them is left open.
    ASSERT_GE(search.size(), 4);
    EXPECT_EQ(search.mid(search.size() - 4),
              (QStringList{s.CPROGDIR, s.CDATADIR, s.CUSERROOT, s.CPROGDIR + QStringLiteral("/PDF_Data")}));
}

// Missing, empty and blank-only folders must end alike: one error box, the answer false, and
// program state left empty.
TEST(StartupSettings, MissingOrEmptyProgramFolderShowsErrorAndSetsNothing) {
    const std::optional<QString> values[] = {std::nullopt, QString(), QStringLiteral("\"   \"")};
    for (const auto& value : values) {
        SCOPED_TRACE(value ? value->toStdString() : std::string("missing"));
        startuptest::Environment env;
        testsupport::RecordedMessages messages;
        if (value && value->startsWith(QLatin1Char('"'))) {
            // Creates the file and section for the appended line. It also stores "1" for the
            // source flag, so the check of LREFMATSOURCE at the end shows that a failed start does
            // not take over this value either.
            SettingsStore(SettingsRoot::LocalMachine).writeString(keyPath(), QStringLiteral("PKrmdo"), QStringLiteral("1"));
            QFile file(SettingsStore(SettingsRoot::LocalMachine).userFile());
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(("PKpath=" + *value + "\n").toUtf8());
        } else {
            writeUserValue(settingskey::kPath, value);
        }
        // Answers false, in contrast to the starts above, and the box it shows must be the only
        // one.
        EXPECT_FALSE(STARTPATHCONT());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.at(0).caption, QStringLiteral("Hata..."));
        EXPECT_EQ(messages.shown.at(0).kind, 16);
        EXPECT_EQ(messages.shown.at(0).text,
                  QStringLiteral("Program tam kurulu değil!\n\nÖnce CD/Flash Disk'ten PVN_Dod28-setup.EXE ile programı kurunuz."));
        EXPECT_TRUE(programState().CPROGDIR.isEmpty());
        EXPECT_TRUE(programState().CUSERROOT.isEmpty());
        EXPECT_FALSE(programState().LREFMATSOURCE);
    }
}

// The key must be absent at first, so that the first writer is the one to create it. Each switch
// is written in both directions, which shows that a later call replaces the earlier text.
TEST(StartupSettings, WritersStoreOneAndZeroAndCreateTheKey) {
    startuptest::Environment env;
    ASSERT_FALSE(SettingsStore(SettingsRoot::LocalMachine).keyExists(keyPath()));
    // Writes the same value from which STARTPATHCONT() derives LREFMATSOURCE at the next start.
    ACTMATKAYCONT(true);
    EXPECT_EQ(userValue(QStringLiteral("PKrmdo")), QStringLiteral("1"));
    ACTMATKAYCONT(false);
    EXPECT_EQ(userValue(QStringLiteral("PKrmdo")), QStringLiteral("0"));

    // Besides the stored text, this writer changes the switch in memory at once, so both are
    // checked after each call.
    STARTLOGONCONT(false);
    EXPECT_EQ(userValue(QStringLiteral("PKldlg")), QStringLiteral("0"));
    EXPECT_FALSE(loginSwitch().LASKLOGIN);
    STARTLOGONCONT(true);
    EXPECT_EQ(userValue(QStringLiteral("PKldlg")), QStringLiteral("1"));
    EXPECT_TRUE(loginSwitch().LASKLOGIN);

    STARTLOGOSHOWCONT(true);
    EXPECT_EQ(userValue(QStringLiteral("PKlogo")), QStringLiteral("1"));
    STARTLOGOSHOWCONT(false);
    EXPECT_EQ(userValue(QStringLiteral("PKlogo")), QStringLiteral("0"));
}

// Just the corner is raised, and the size stays as it is: a frame at -8,-8 with 1936 x 1056 is
// written as "0,0,1936,1056", not made smaller by the 8 cut off.
TEST(StartupSettings, ScreenPositionFormatRaisesNegativeCornerToZero) {
    const struct {
        QRect frame;
        const char* text;
    } cases[] = {
        {QRect(7, 205, 914, 533), "7,205,914,533"},
        {QRect(-8, -8, 1936, 1056), "0,0,1936,1056"},
        {QRect(-3, 40, 640, 480), "0,40,640,480"},
        {QRect(0, 0, 1, 1), "0,0,1,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = settingskey::formatScreenPosition(c.frame);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // What the formatter writes must be readable by the parser, so each text is parsed back
        // and compared with the frame whose corner was raised.
        const std::optional<QRect> back = settingskey::parseScreenPosition(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, QRect(std::max(0, c.frame.left()), std::max(0, c.frame.top()), c.frame.width(), c.frame.height()));
    }
}

// Blanks around a number are accepted, and so is a negative corner, although the formatter does
// not write one. The size must be positive: a width of 0 or a height of -480 gives nothing. So do
// a missing, empty or fifth part, a fraction, and 99999999999, which does not fit an int.
TEST(StartupSettings, ScreenPositionParseAcceptsFourWholeNumbersOnly) {
    const struct {
        const char* text;
        std::optional<QRect> frame;
    } cases[] = {
        {"7,205,914,533", QRect(7, 205, 914, 533)},
        {" 7, 205 ,914 ,533 ", QRect(7, 205, 914, 533)},
        {"-20,-30,800,600", QRect(-20, -30, 800, 600)},
        {"", std::nullopt},
        {"1", std::nullopt},
        {"7,205,914", std::nullopt},
        {"7,205,914,533,1", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {"7,205,91x,533", std::nullopt},
        {"7.5,205,914,533", std::nullopt},
        {"7,,914,533", std::nullopt},
        {"10,10,0,100", std::nullopt},
        {"10,10,640,-480", std::nullopt},
        {"99999999999,1,640,480", std::nullopt},
        {"--7,1,640,480", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settingskey::parseScreenPosition(QString::fromLatin1(c.text)), c.frame);
    }
}

TEST(StartupSettings, ShellFrameFallsBackAndStaysOnScreen) {
    const QRect screen(0, 0, 1920, 1080);
    // Centred on the screen above: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
    const QRect builtIn(560, 240, 800, 600);
    const struct {
        const char* label;
        const char* stored;
        QRect expected;
    } cases[] = {
        {"saved frame on screen", "7,205,914,533", QRect(7, 205, 914, 533)},
        {"nothing saved", "", builtIn},
        {"\"1\" counts as nothing", "1", builtIn},
        {"malformed", "7;205;914;533", builtIn},
        {"wholly off screen", "5000,5000,800,600", builtIn},
        {"negative and off screen", "-2000,-2000,800,600", builtIn},
        {"larger than the screen", "0,0,3000,2000", screen},
        {"hanging over the right and bottom edges", "1800,1000,800,600", QRect(1120, 480, 800, 600)},
        {"hanging over the left edge", "-100,100,800,600", QRect(0, 100, 800, 600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A frame that is partly visible is moved, not replaced: 1800,1000 with 800 x 600 would
        // end at 2600,1600, so it shifts to 1920 - 800 = 1120 and 1080 - 600 = 480. One larger
        // than the screen is cut to it, and one wholly outside gives way to the built-in frame.
        const QRect frame = settingskey::shellFrame(QString::fromLatin1(c.stored), builtIn, screen);
        EXPECT_EQ(frame, c.expected);
        // Holds for each case, whatever text was stored.
        EXPECT_TRUE(screen.contains(frame));
    }
    // A screen area offset from the origin (a second monitor or a panel on the left).
    const QRect right(1920, 30, 1280, 994);
    // The saved frame would fit a screen starting at 0,0, but this area begins at x = 1920 and the
    // frame ends before 800. It counts as off screen, so the built-in frame is taken.
    EXPECT_EQ(settingskey::shellFrame(QStringLiteral("0,0,800,600"), QRect(2000, 100, 800, 600), right),
              QRect(2000, 100, 800, 600));
}

// The program is the text between the first two quotes, and what stands before the first quote is
// dropped. With no closing quote the rest of the text is taken, and with no quote at all the whole
// command comes back, including "%1".
TEST(StartupSettings, ProgramOutOfCommandLine) {
    const struct {
        const char* command;
        const char* program;
    } cases[] = {
        {"\"C:\\Program Files\\Viewer\\viewer.exe\" \"%1\"", "C:\\Program Files\\Viewer\\viewer.exe"},
        {"\"/usr/bin/xdg-open\" \"%1\"", "/usr/bin/xdg-open"},
        {"viewer.exe %1", "viewer.exe %1"},
        {"start \"viewer.exe", "viewer.exe"},
        {"", ""},
        {"\"\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(QZGETCMDEXE(QString::fromLatin1(c.command)), QString::fromLatin1(c.program));
    }
}

TEST(StartupSettings, OpenerOfFileTypeFromClassesRoot) {
    startuptest::Environment env;
    // PDF files open with the desktop opener, known without any setting.
    EXPECT_TRUE(COMMPATHANDEXE(QStringLiteral(".pdf")).endsWith(QStringLiteral("xdg-open")));
    // Nothing registered and no fallback viewer.
    EXPECT_EQ(COMMPATHANDEXE(QStringLiteral(".xyz")), QString());

    // WRITESTRING answers 0 on success, and the empty second argument leaves the value unnamed,
    // which is where the look-up finds its text.
    CLASS_HKCR classes;
    // The look-up takes two steps: ".abc" names the class "AbcFile", and the open command stored
    // under that class gives the program, freed of its quotes and "%1".
    ASSERT_EQ(classes.WRITESTRING(QStringLiteral(".abc"), {}, QStringLiteral("AbcFile")), 0);
    ASSERT_EQ(classes.WRITESTRING(QStringLiteral("AbcFile\\Shell\\Open\\Command"), {},
                                  QStringLiteral("\"/opt/abc/bin/abcview\" \"%1\"")),
              0);
    EXPECT_EQ(COMMPATHANDEXE(QStringLiteral(".abc")), QStringLiteral("/opt/abc/bin/abcview"));

    // A type without a registered name takes the fallback viewer's read command.
    ASSERT_EQ(classes.WRITESTRING(QStringLiteral("Applications\\AcroRD32.EXE\\Shell\\Read\\Command"), {},
                                  QStringLiteral("\"/opt/viewer/bin/view\" \"%1\"")),
              0);
    // The same question gave an empty text before the fallback viewer was registered, so the
    // answer changes through that entry alone.
    EXPECT_EQ(COMMPATHANDEXE(QStringLiteral(".xyz")), QStringLiteral("/opt/viewer/bin/view"));
    // A registered name without an open command gives nothing (the fallback is for unregistered types).
    ASSERT_EQ(classes.WRITESTRING(QStringLiteral(".def"), {}, QStringLiteral("DefFile")), 0);
    // The fallback viewer is still registered at this point, so the empty answer shows that it was
    // passed over on purpose.
    EXPECT_EQ(COMMPATHANDEXE(QStringLiteral(".def")), QString());
}

}  // namespace

namespace {

// Whatever the desktop's regional settings, numbers read and print with "." and no grouping.
TEST(StartupSettings, RuntimeNumberSettingsIgnoreRegionalSettings) {
    // The default locale belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QLocale previous;
    // Turkish swaps the two signs, with "." for grouping and "," for decimals, so a number
    // formatted or read by regional rules would show up at once.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    ASSERT_EQ(QLocale().toString(1234567.25, 'f', 2), QStringLiteral("1.234.567,25")) << "the regional form to undo";
    startup::applyRuntimeSettings();
    EXPECT_EQ(QLocale().toString(1234567.25, 'f', 2), QStringLiteral("1234567.25"));
    bool ok = false;
    EXPECT_DOUBLE_EQ(QLocale().toDouble(QStringLiteral("2.5"), &ok), 2.5);
    EXPECT_TRUE(ok);
    // The comma is refused both as a decimal sign and as a grouping sign, so a number in either
    // regional form fails to convert instead of yielding a wrong amount.
    for (const char* text : {"2,5", "1,234.5"}) {
        QLocale().toDouble(QString::fromLatin1(text), &ok);
        EXPECT_FALSE(ok) << text;
    }
    QLocale::setDefault(previous);
}

}  // namespace

}  // namespace startup_settings_test
}  // namespace
