// Wildcard match and seek, the file object, the INI file object and fiscal date arithmetic.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include "../common/file_size_limit.h"
#include "../common/test_support.h"
#include "controls/file_object.h"
#include "controls/fiscal_date.h"
#include "controls/ini_file.h"
#include "controls/wildcard.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"
#include "platform/settings_store.h"

namespace {
namespace utility_classes_test {

// ---- wildcards ----

TEST(Wildcard, MatchTable) {
    struct Case {
        const char* string;
        const char* pattern;
        bool match;
    };
    // A star takes a run of characters that may be empty, a question mark takes exactly one, and
    // letter case counts. The whole string must be used up: "AB?" covers three characters of the
    // padded key and fails on its blanks. For "mississippi" the pattern splits into m, an empty
    // run, iss, the run "issi", then p, p and i.
    const Case cases[] = {
        {"", "*", true},       {"", "", true},          {"", "?", false},       {"ABC", "A*C", true},
        {"ABC", "A**C", true}, {"ABC", "?B?", true},    {"ABC", "A*", true},    {"ABC", "AB", false},
        {"ABC", "abc", false}, {"ABC", "A?", false},    {"ABC", "*", true},     {"ABC", "*C", true},
        {"ABC", "*B", false},  {"AXBXC", "A*B*C", true}, {"AB", "A*B*C", false}, {"A*C", "A*C", true},
        {"ABC       ", "AB?", false}, {"ABC       ", "AB*", true}, {"mississippi", "m*iss*p?i", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WILDMATCH(QString::fromLatin1(c.string), QString::fromLatin1(c.pattern)), c.match)
            << c.string << " ~ " << c.pattern;
}

TEST(Wildcard, AdversarialPatternFinishesQuickly) {
    // With no b in the string every placement of the stars fails in the end. A matcher that tries
    // them all grows explosively with the number of stars, while one that goes back only to the
    // latest star stays within string length times pattern length.
    const QString string(20000, QLatin1Char('a'));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(WILDMATCH(string, QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b")));
    // With a b at the end the same pattern succeeds: the last star takes up the remaining a's.
    EXPECT_TRUE(WILDMATCH(string + QLatin1Char('b'), QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b")));
    EXPECT_TRUE(WILDMATCH(QString(70000, QLatin1Char('x')), QStringLiteral("x*x")));  // no 16-bit limit
    EXPECT_LT(timer.elapsed(), 20000);  // a safety net only; the exponential form never finishes
}

TEST(Wildcard, PrefixPositions) {
    // The result is the 1-based position of the first wildcard of either kind, or 0 without one.
    // In "AB?C*" the question mark at 3 wins over the star at 5, which leaves "AB" as the fixed
    // prefix.
    EXPECT_EQ(WILDPOS(QStringLiteral("*AB")), 1);
    EXPECT_EQ(WILDPOS(QStringLiteral("AB?C*")), 3);
    EXPECT_EQ(WILDPOS(QStringLiteral("ABC*")), 4);
    EXPECT_EQ(WILDPOS(QStringLiteral("ABC")), 0);
    EXPECT_EQ(WILDPOS(QStringLiteral("AB?C")), 3);
}

TEST(Wildcard, SeekOnAnOrderedTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath("KEYS.DBF");
    ASSERT_TRUE(platform::DbfTable::create(path, {{"KEY", 'C', 10, 0}, {"NUM", 'N', 5, 0}}));
    platform::DbfTable table;
    ASSERT_TRUE(table.open(path));
    // Entered out of order on purpose. By KEY they run AAB, ABC, ABD, B, XYZ and by NUM 1, 3, 5,
    // 7, 9, so a result that followed record order would show up.
    const QList<QPair<QString, int>> records = {{"XYZ", 1}, {"ABC", 5}, {"AAB", 3}, {"ABD", 9}, {"B", 7}};
    for (const auto& [key, num] : records) {
        ASSERT_TRUE(table.appendBlank());
        ASSERT_TRUE(table.fieldPut(1, key));
        ASSERT_TRUE(table.fieldPut(2, num));
    }
    ASSERT_TRUE(table.createIndex(dir.filePath("KEYS.CDX"), "KEY", "KEY", false));
    ASSERT_TRUE(table.createIndex(dir.filePath("KEYS.CDX"), "NUM", "NUM", false));
    // Both tags exist by now, so the order is chosen explicitly; the seeks below depend on which
    // one is active.
    ASSERT_TRUE(table.setOrder("KEY"));

    // ABC and ABD both match, and the seek stops at the first in key order. The key value comes
    // back at the full field width of ten characters.
    EXPECT_TRUE(WILDSEEK(table, QStringLiteral("AB*")));
    EXPECT_EQ(table.orderKeyVal(), QVariant(QStringLiteral("ABC       ")));
    EXPECT_FALSE(WILDSEEK(table, QStringLiteral("AB?")));  // the trailing blanks must match too
    // The added star takes the seven blanks after ABC, which the pattern without it could not.
    EXPECT_TRUE(WILDSEEK(table, QStringLiteral("AB?*")));
    EXPECT_EQ(table.fieldGet(2).toInt(), 5);
    // The prefix A alone is not enough: AAB and ABC come first in key order but have no D, so the
    // search goes on to ABD.
    EXPECT_TRUE(WILDSEEK(table, QStringLiteral("A*D*")));
    EXPECT_EQ(table.fieldGet(2).toInt(), 9);
    EXPECT_TRUE(WILDSEEK(table, QStringLiteral("*Z*")));  // scans from the top
    EXPECT_EQ(table.fieldGet(2).toInt(), 1);
    EXPECT_FALSE(WILDSEEK(table, QStringLiteral("*Q*")));
    // A search without a hit leaves the table at end of file, not on the record it stood on
    // before.
    EXPECT_TRUE(table.eof());
    // The stored key is B followed by nine blanks. The ordinary seek accepts it without a trailing
    // star, unlike a wildcard match, which has to cover the blanks.
    EXPECT_TRUE(WILDSEEK(table, QStringLiteral("B")));  // no wildcard: an ordinary seek
    EXPECT_EQ(table.fieldGet(2).toInt(), 7);

    ASSERT_TRUE(table.setOrder("NUM"));
    EXPECT_TRUE(WILDSEEK(table, 9));  // a number is sought unchanged
    EXPECT_EQ(table.fieldGet(1).toString().trimmed(), QStringLiteral("ABD"));
    EXPECT_EQ(table.orderKeyVal().toInt(), 9);
    // 4 lies between the keys 3 and 5, and the seek must not settle for the next higher one.
    EXPECT_FALSE(WILDSEEK(table, 4));
}

// ---- file object ----

TEST(FileObject, NewObjectAndMissingFile) {
    QTemporaryDir dir;
    FILEOBJECT missing(dir.filePath("none.txt"));
    // Building the object for a file that does not exist is no error; the error is recorded only
    // when OPEN fails.
    EXPECT_FALSE(missing.ERROR());
    EXPECT_EQ(missing.ERRORCODE(), 0u);
    EXPECT_EQ(missing.LINECOUNT(), 0);
    EXPECT_FALSE(missing.EXISTS());
    EXPECT_EQ(missing.OPEN(FILEOBJECT::FO_READ), -1);
    EXPECT_TRUE(missing.ERROR());
    // The error code is the C errno value, and ERRSTRING gives the system's own text for it.
    EXPECT_EQ(missing.ERRORCODE(), quint32(ENOENT));
    EXPECT_EQ(missing.ERRSTRING(), QString::fromLocal8Bit(std::strerror(ENOENT)));
    // Never opened: reads and writes record a bad handle and nothing crashes.
    FILEOBJECT never(dir.filePath("never.txt"));
    EXPECT_EQ(never.WRITE("abc"), 0);
    EXPECT_EQ(never.ERRORCODE(), quint32(EBADF));
    EXPECT_TRUE(never.GETS().isEmpty());
    // CLOSE returns the error code itself, 0 for success, whereas OPEN signals failure with -1.
    EXPECT_EQ(never.CLOSE(), quint32(EBADF));
}

TEST(FileObject, WriteLinesAndReadThemBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    FILEOBJECT file(path);
    EXPECT_GE(file.CREATE(), 0);
    EXPECT_EQ(file.WRITE("abc"), 3);
    EXPECT_FALSE(file.ERROR());
    // The returned count includes the line end: 2 letters plus CR LF make 4, and PUTS below
    // returns 6 plus 2.
    EXPECT_EQ(file.WRITELINE("de"), 4);
    EXPECT_EQ(file.PUTS("second"), 8);
    // Text is written one byte per character in the Turkish code page, giving F0 and FE, so the
    // count is 4; in UTF-8 the two letters alone would take four bytes.
    EXPECT_EQ(file.WRITETEXT(QStringLiteral("ğş\r\n")), 4);
    EXPECT_EQ(file.CLOSE(), 0u);
    // WRITE adds no line end, so "abc" and "de" share one line. The lines take 7, 8 and 4 bytes,
    // 19 in total, which the positions further down rely on.
    EXPECT_EQ(testsupport::readBytes(path), QByteArray("abcde\r\nsecond\r\n\xF0\xFE\r\n"));
    EXPECT_EQ(file.WRITE("x"), 0);  // closed
    EXPECT_EQ(file.ERRORCODE(), quint32(EBADF));

    // The same object can be opened again after CLOSE.
    EXPECT_GE(file.OPEN(FILEOBJECT::FO_READWRITE), 0);
    EXPECT_TRUE(file.EXISTS());
    EXPECT_EQ(file.LINECOUNT(), 3);
    EXPECT_TRUE(file.eof());
    EXPECT_TRUE(file.GETS().isEmpty());  // at the end until GOTOP
    // Reading at the end has a code and a message of its own, not an errno value.
    EXPECT_EQ(file.ERRORCODE(), FILEOBJECT::kReadAtEnd);
    EXPECT_EQ(file.ERRSTRING(), QStringLiteral("EOF was already reached when a read was tried"));
    EXPECT_EQ(file.GOTOP(), 0);
    EXPECT_EQ(file.GETS(), QByteArray("abcde"));
    // A length limit stops inside the line and leaves the rest to be read: the next call returns
    // "ond" and steps over the line end, which puts the position at byte 15.
    EXPECT_EQ(file.GETS(3), QByteArray("sec"));
    EXPECT_EQ(file.GETS(), QByteArray("ond"));
    QString text;
    EXPECT_EQ(file.READTEXT(text, 2), 2);
    EXPECT_EQ(text, QStringLiteral("ğş"));
    // Three bytes before the end of 19 is offset 16, the second Turkish letter. READSTR then asks
    // for ten bytes and gets the three that are left.
    EXPECT_EQ(file.SEEK(-3, FILEOBJECT::FS_END), 16);
    EXPECT_EQ(file.READSTR(10), QByteArray("\xFE\r\n"));
    EXPECT_EQ(file.POSITION(), 19);
    EXPECT_EQ(file.GOBOTTOM(), 19);
    // READ takes its count from the size of the buffer, so the buffer has to be sized beforehand.
    QByteArray buffer(4, '\0');
    // REWIND returns the object, which allows the read to be chained onto it.
    EXPECT_EQ(file.REWIND().READ(buffer), 4);
    EXPECT_EQ(buffer, QByteArray("abcd"));
    EXPECT_EQ(file.COMMIT(), 0u);
    // The position is still 4 after the read of four bytes: COMMIT does not move it.
    EXPECT_EQ(file.TELL(), 4);
}

TEST(FileObject, ShortWriteRecordsDiskFull) {
    QTemporaryDir dir;
    FILEOBJECT file(dir.filePath("full.txt"));
    ASSERT_GE(file.CREATE(), 0);
    {
        // The limit applies only within this block. Of 25 bytes 10 fit, so the write returns the
        // short count and records the disk-full code.
        testsupport::FileSizeLimit limit(10);
        EXPECT_EQ(file.WRITE(QByteArray(25, 'x')), 10);
    }
    EXPECT_TRUE(file.ERROR());
    EXPECT_EQ(file.ERRORCODE(), FILEOBJECT::kDiskFull);
    EXPECT_EQ(file.ERRSTRING(), QStringLiteral("Disk Full"));
    // The limit is gone, so the same open file can be written again, and the success clears the
    // recorded error.
    EXPECT_EQ(file.WRITE("y"), 1);
    EXPECT_FALSE(file.ERROR());
}

// ---- INI file ----

TEST(IniFile, ReadsAndWritesTypedValues) {
    QTemporaryDir dir;
    const QString path = dir.filePath("test.ini");
    // Written as raw bytes because the T entry holds DE and FE, code page 1254 for Ş and ş, which
    // are not valid UTF-8. The blanks around "yes" test the trimming.
    ASSERT_TRUE(testsupport::writeBytes(path, "; comment\r\n[Main]\r\nA= yes \r\nB=1\r\nC=Y\r\nD=T\r\nE=on\r\n"
                                              "N=abc\r\nM=42x\r\nQ=\"quoted\"\r\nI=istanbul\r\nT=\xDE\xFEk\r\n[Other]\r\nA=x\r\n"));
    INIFILE ini(path);
    EXPECT_EQ(ini.FILENAME(), path);
    struct Case {
        const char* key;
        bool logic;
    };
    // Of these values only "yes" and "on" count as true. 1, Y and T read as false, and so does a
    // key that is not there.
    for (const Case& c : {Case{"A", true}, Case{"B", false}, Case{"C", false}, Case{"D", false}, Case{"E", true},
                          Case{"missing", false}})
        EXPECT_EQ(ini.GETLOGIC("Main", c.key), c.logic) << c.key;
    // Section and key names are found regardless of letter case, and the value comes back without
    // its surrounding blanks.
    EXPECT_EQ(ini.GETSTRING("main", "a"), QStringLiteral("yes"));
    EXPECT_EQ(ini.GETSTRING("Main", "Q"), QStringLiteral("quoted"));
    // Uppercasing follows Turkish rules, where i becomes İ; the general rule would give a plain I.
    EXPECT_EQ(ini.GETSTRINGUPPER("Main", "I"), QStringLiteral("İSTANBUL"));
    EXPECT_EQ(ini.GETSTRING("Main", "T"), QStringLiteral("Şşk"));  // an old code-page 1254 file
    // A number is read from the leading digits: "42x" gives 42 and "abc" gives 0. A missing key
    // also gives 0, so the result alone does not tell these cases apart.
    EXPECT_EQ(ini.GETINT("Main", "N"), 0);
    EXPECT_EQ(ini.GETINT("Main", "M"), 42);
    EXPECT_EQ(ini.GETINT("Main", "missing"), 0);
    EXPECT_TRUE(ini.GETSECTION("Nowhere").isEmpty());
    const auto section = ini.GETSECTION("Main");
    ASSERT_EQ(section.size(), 10);
    EXPECT_EQ(section.at(0), (QPair<QString, QString>{"A", "yes"}));
    EXPECT_EQ(section.at(8).first, QStringLiteral("I"));
    EXPECT_EQ(section.at(9), (QPair<QString, QString>{"T", "Şşk"}));

    EXPECT_TRUE(ini.SETINT("Main", "B", -12));
    EXPECT_TRUE(ini.SETLOGIC("New", "Flag", false));
    // Goes to the end of its own section even though [New] already follows it, as the final byte
    // comparison shows.
    EXPECT_TRUE(ini.SETSTRING("Other", "Z", "last"));
    EXPECT_EQ(ini.GETINT("Main", "B"), -12);
    EXPECT_EQ(ini.GETSTRING("Main", "T"), QStringLiteral("Şşk"));  // kept through the rewrite
    EXPECT_TRUE(ini.DELETEENTRY("Main", "A"));
    // A deleted key reads just like one that was never there: an empty string.
    EXPECT_EQ(ini.GETSTRING("Main", "A"), QString());
    // Only the header and the entries below it go. The comment line stands above the header and
    // stays, and the other sections keep their CR LF line ends.
    EXPECT_TRUE(ini.DELETESECTION("Main"));
    EXPECT_EQ(testsupport::readBytes(path),
              QByteArray("; comment\r\n[Other]\r\nA=x\r\nZ=last\r\n[New]\r\nFlag=FALSE\r\n"));

    // Deleting what is not there answers true and creates no file.
    const QString none = dir.filePath("none.ini");
    INIFILE missing(none);
    EXPECT_TRUE(missing.DELETEENTRY("S", "K"));
    EXPECT_TRUE(missing.DELETESECTION("S"));
    EXPECT_FALSE(QFile::exists(none));
}

TEST(IniFile, CreateEmptiesAndRefusesWin) {
    QTemporaryDir dir;
    const QString path = dir.filePath("full.ini");
    ASSERT_TRUE(testsupport::writeBytes(path, "[S]\r\nK=V\r\n"));
    INIFILE ini(path);
    // On an existing file CREATE throws the old content away, so the section written above can no
    // longer be found.
    EXPECT_TRUE(ini.CREATE());
    EXPECT_EQ(QFile(path).size(), 0);
    EXPECT_TRUE(ini.GETSECTION("S").isEmpty());

    // A bare name lives in the per-user settings folder; " win " is refused and nothing is made.
    const QDir config(platform::SettingsStore::userFolder());
    INIFILE win(QStringLiteral(" win "));
    EXPECT_FALSE(win.CREATE());
    // Three spellings are checked, because trimming or a change of case could have put the file
    // under another name.
    EXPECT_FALSE(QFile::exists(config.filePath(" win ")));
    EXPECT_FALSE(QFile::exists(config.filePath("win")));
    EXPECT_FALSE(QFile::exists(config.filePath("WIN")));
    INIFILE bare(QStringLiteral("inifile_test.ini"));
    EXPECT_EQ(bare.path(), config.filePath("inifile_test.ini"));
    EXPECT_TRUE(bare.SETSTRING("S", "K", "v"));
    EXPECT_EQ(bare.GETSTRING("S", "K"), QStringLiteral("v"));
    // This file lies outside the temporary folder, which removes only its own content, so it has
    // to be deleted by hand.
    QFile::remove(bare.path());
}

// ---- fiscal dates ----

namespace {
QDate d(int y, int m, int day) { return QDate(y, m, day); }
}  // namespace

TEST(FiscalDate, DefaultConfiguration) {
    // Unconfigured, the fiscal year starts on 1 January and the week on Sunday.
    FT_DATE ft;
    struct Case {
        FT_DATE::Period period;
        const char* code;
        QDate first;
        QDate last;
    };
    // A code is the fiscal year followed by the period number, two digits wide, or three for days.
    // A second argument picks a period by number instead of the one holding the date, and a number
    // too high falls back to the last: month 13 gives 12, week 99 gives 53.
    const Case cases[] = {
        {ft.YEAR(d(2020, 6, 15)), "2020", d(2020, 1, 1), d(2020, 12, 31)},
        {ft.MONTH(d(2021, 2, 15)), "202102", d(2021, 2, 1), d(2021, 2, 28)},
        {ft.MONTH(d(2021, 2, 15), 13), "202112", d(2021, 12, 1), d(2021, 12, 31)},
        {ft.QTR(d(2021, 11, 15)), "202104", d(2021, 10, 1), d(2021, 12, 31)},
        {ft.QTR(d(2021, 11, 15), 2), "202102", d(2021, 4, 1), d(2021, 6, 30)},
        {ft.DAYOFYR(d(2020, 12, 31)), "2020366", d(2020, 1, 1), d(2020, 12, 31)},
        // 1 January 2021 is a Friday: week 1 is 1-2 January, week 2 starts on Sunday 3 January.
        {ft.WEEK(d(2021, 1, 2)), "202101", d(2021, 1, 1), d(2021, 1, 2)},
        {ft.WEEK(d(2021, 1, 3)), "202102", d(2021, 1, 3), d(2021, 1, 9)},
        {ft.WEEK(d(2021, 6, 1), 99), "202153", d(2021, 12, 26), d(2021, 12, 31)},
        // The accounting year 2021 starts on the Sunday nearest to 1 January: 3 January.
        {ft.ACCTYEAR(d(2021, 6, 1)), "2021", d(2021, 1, 3), d(2022, 1, 1)},
        {ft.ACCTYEAR(d(2021, 1, 2)), "2020", d(2019, 12, 29), d(2021, 1, 2)},
        {ft.ACCTMONTH(d(2021, 2, 15)), "202102", d(2021, 1, 31), d(2021, 2, 27)},
        {ft.ACCTQTR(d(2021, 1, 2)), "202004", d(2020, 10, 4), d(2021, 1, 2)},
        {ft.ACCTWEEK(d(2021, 1, 3)), "202101", d(2021, 1, 3), d(2021, 1, 9)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.period.code, QString::fromLatin1(c.code));
        EXPECT_EQ(c.period.first, c.first) << c.code;
        // Accounting periods consist of whole weeks from Sunday to Saturday, so the bounds can lie
        // in a neighbouring calendar year. Year 2021 has 364 days, or 52 weeks; year 2020 has 371,
        // or 53.
        EXPECT_EQ(c.period.last, c.last) << c.code;
    }
    // `first` and `last` hold the bounds of the year, and the day itself is in `day`. Day 400 is
    // cut to 365 here, while day 32 below is 31 days of January plus one.
    EXPECT_EQ(ft.DAYOFYR(d(2021, 5, 5), 400).day, d(2021, 12, 31));
    EXPECT_EQ(ft.DAYOFYR(d(2021, 5, 5), 32).day, d(2021, 2, 1));
    // 31 February does not exist, so the day is cut to the last one of the target month.
    EXPECT_EQ(ft.MADD(d(2020, 1, 31), 1), d(2020, 2, 29));
    // With the third argument true a month end stays a month end: 30 April is the last day of its
    // month and becomes 31 May, not 30 May.
    EXPECT_EQ(ft.MADD(d(2020, 4, 30), 1, true), d(2020, 5, 31));
    EXPECT_EQ(ft.MADD(d(2020, 4, 29), 1, true), d(2020, 5, 29));  // not a month end
    EXPECT_EQ(ft.MADD(d(2020, 3, 15), -14), d(2019, 1, 15));
    // Counts the days since the week began, from 0 to 6.
    EXPECT_EQ(ft.DAYTOBOW(d(2024, 6, 9)), 0);   // Sunday
    EXPECT_EQ(ft.DAYTOBOW(d(2024, 6, 15)), 6);  // Saturday
    // Moves to the nearest Sunday. Wednesday is three days after one and four before the next; for
    // Thursday it is the other way round.
    EXPECT_EQ(ft.ACCTADJ(d(2024, 6, 12)), d(2024, 6, 9));   // Wednesday counts back
    EXPECT_EQ(ft.ACCTADJ(d(2024, 6, 13)), d(2024, 6, 16));  // Thursday goes on
    // Week start 2 is Monday, which makes the same Sunday the last day of its week, 6 days in.
    ft.CNFG(std::nullopt, 2);
    EXPECT_EQ(ft.DAYTOBOW(d(2024, 6, 9)), 6);
}

TEST(FiscalDate, ConfiguredStart) {
    FT_DATE ft;
    // 29 February is stored as the 28th, a date that exists in every year. 9 is not a weekday
    // number, and the first weekday is still 1 afterwards.
    ft.CNFG(QStringLiteral("29/02/2020"), 9);
    EXPECT_EQ(ft.config().fiscalStart, QStringLiteral("2020.02.28"));
    EXPECT_EQ(ft.config().firstWeekday, 1);
    // Text that is not a date leaves the earlier start in place.
    ft.CNFG(QStringLiteral("not a date"));
    EXPECT_EQ(ft.config().fiscalStart, QStringLiteral("2020.02.28"));

    // Only day and month matter, not the year 1999. A fiscal year bears the number of the calendar
    // year it ends in: 15 March 2021 falls in the one from 1 April 2020 to 31 March 2021, hence
    // 2021.
    ft.CNFG(QStringLiteral("01/04/1999"));
    FT_DATE::Period year = ft.YEAR(d(2021, 3, 15));
    EXPECT_EQ(year.code, QStringLiteral("2021"));
    EXPECT_EQ(year.first, d(2020, 4, 1));
    EXPECT_EQ(year.last, d(2021, 3, 31));
    // Counted from April, March is month 12, so asking for 12 and deriving the month from the date
    // must give the same period.
    for (const FT_DATE::Period& month : {ft.MONTH(d(2021, 3, 15), 12), ft.MONTH(d(2021, 3, 15))}) {
        EXPECT_EQ(month.code, QStringLiteral("202112"));
        EXPECT_EQ(month.first, d(2021, 3, 1));
        EXPECT_EQ(month.last, d(2021, 3, 31));
    }
    EXPECT_EQ(ft.QTR(d(2021, 3, 15)).code, QStringLiteral("202104"));

    ft.CNFG(QStringLiteral("15/04/2000"));
    // Five days before the start day, so the year that began on 15 April 2020 still runs. On 15
    // April 2021 itself the new one begins, as checked below.
    year = ft.YEAR(d(2021, 4, 10));
    EXPECT_EQ(year.first, d(2020, 4, 15));
    EXPECT_EQ(year.code, QStringLiteral("2021"));
    EXPECT_EQ(ft.YEAR(d(2021, 4, 15)).first, d(2021, 4, 15));
    const FT_DATE::Period month = ft.MONTH(d(2021, 5, 10));  // the fiscal month that began 15 April
    // The month belongs to the year ending 14 April 2022, which is why its code says 2022 although
    // both of its bounds lie in 2021.
    EXPECT_EQ(month.code, QStringLiteral("202201"));
    EXPECT_EQ(month.first, d(2021, 4, 15));
    EXPECT_EQ(month.last, d(2021, 5, 14));
}

TEST(FiscalDate, MissingDateIsTodayOfTheClock) {
    platform::FixedClock clock(QDateTime(QDate(2022, 8, 20), QTime(10, 0)));
    // Puts the fixed clock in place of the real one for this scope, so "today" is 20 August 2022
    // whenever the test runs. The clock is declared first and therefore outlives the scope.
    platform::ScopedClock scope(&clock);
    FT_DATE ft;
    EXPECT_EQ(ft.YEAR().code, QStringLiteral("2022"));
    EXPECT_EQ(ft.MONTH().code, QStringLiteral("202208"));
    // A lone number is a quarter, not a date: quarter 1 of the current fiscal year, although
    // August lies in the third.
    EXPECT_EQ(ft.QTR(1).code, QStringLiteral("202201"));
    // With no arguments no months are added, so the result is today.
    EXPECT_EQ(ft.MADD(), d(2022, 8, 20));
}

}  // namespace utility_classes_test
}  // namespace
