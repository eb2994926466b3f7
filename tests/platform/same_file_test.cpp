// "The same file": one file on disk whatever path leads to it, and the place a path of no file names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "platform/same_file.h"
#include "tests/common/test_support.h"

namespace {
namespace same_file_test {

using platform::LastLink;
using platform::sameFileOnDisk;

TEST(SameFile, PathsThatLeadToOneFileOrPlace) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = QDir(tmp.path()).canonicalPath();
    const QString data = dir + "/Veri";
    ASSERT_TRUE(QDir().mkpath(data + "/alt"));
    const QString report = data + "/RAPOR.TXT";
    ASSERT_TRUE(testsupport::writeBytes(report, "rapor"));
    ASSERT_TRUE(testsupport::writeBytes(data + "/KOPYA.TXT", "rapor"));  // the same bytes, another file
    ASSERT_EQ(::link(QFile::encodeName(report).constData(), QFile::encodeName(data + "/SERT.TXT").constData()), 0);
    ASSERT_TRUE(QFile::link(report, data + "/BAG.TXT"));
    ASSERT_TRUE(QFile::link(data, dir + "/kisayol"));                     // a link to the folder
    ASSERT_TRUE(QFile::link(data + "/YENI.TXT", data + "/ACIK.TXT"));   // leads to no file yet

    // Relative paths are taken from the current folder, as the system takes them.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(data + "/alt"));
    const struct Case {
        const char* what;
        QString a, b;
        bool follow, own;  // the answer when a link named last is followed, and when it is a file of its own
    } cases[] = {
        {"one spelling", report, report, true, true},
        {"with ..", data + "/alt/../RAPOR.TXT", report, true, true},
        {"with ./ and a doubled /", data + "/./alt//../RAPOR.TXT", report, true, true},
        {"relative", "../RAPOR.TXT", report, true, true},
        {"through a link of its folder", dir + "/kisayol/RAPOR.TXT", report, true, true},
        {"a hard link", data + "/SERT.TXT", report, true, true},
        {"a link to it", data + "/BAG.TXT", report, true, false},
        {"a copy of its bytes", data + "/KOPYA.TXT", report, false, false},
        {"another case of its name", data + "/rapor.TXT", report, false, false},
        {"the folder through its link", dir + "/kisayol", data, true, false},
        {"a file and its folder", report, data, false, false},
        {"a new file and an existing one", data + "/YENI.TXT", report, false, false},
        {"a new file, two spellings", data + "/YENI.TXT", "../YENI.TXT", true, true},
        {"a new file through a link of its folder", dir + "/kisayol/YENI.TXT", data + "/YENI.TXT", true, true},
        {"a new file and a link that leads to it", data + "/ACIK.TXT", data + "/YENI.TXT", true, false},
        {"two new files", data + "/YENI.TXT", data + "/YENI2.TXT", false, false},
        {"a new folder's file, two spellings", data + "/yok/YENI.TXT", data + "/yok/../yok/YENI.TXT", true, true},
        {"new files of two new folders", data + "/yok/YENI.TXT", data + "/yok2/YENI.TXT", false, false},
        {"an empty path", QString(), report, false, false},
        {"two empty paths", QString(), QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sameFileOnDisk(c.a, c.b), c.follow);
        EXPECT_EQ(sameFileOnDisk(c.b, c.a), c.follow) << "either way round";
        EXPECT_EQ(sameFileOnDisk(c.a, c.b, LastLink::Own), c.own);
    }
    QDir::setCurrent(before);
}

}  // namespace same_file_test
}  // namespace
