// The desktop entries of both programs, their icons in the hicolor theme and the file types they open,
// as the install puts them in place: the entries pass desktop-file-validate and carry the name the
// program's windows show, the icon, the program with its file argument, the file type and both
// languages; the icons are square PNGs of 48, 128 and 256 pixels, the single-mix shell window's own
// icon, and the two programs' icons tell apart; the file types are known by their extensions.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <algorithm>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "shell/shell_window.h"
#include "tests/common/test_support.h"

namespace {
namespace desktop_entries_test {

namespace {

const QString kDesktopDir = buildpaths::path(buildpaths::kSourceDir, "/data/desktop");
const QString kIconsDir = buildpaths::path(buildpaths::kIconsDir);

struct Program {
    const char* entry;
    const char* exec;
    const char* icon;
    const char* name;       // as the program's window captions begin
    const char* mimeType;   // the files it opens
    const char* extension;  // their extension, lower case
};
const Program kPrograms[] = {
    {"ruduva_rir28.desktop", "Ruduva_Rir28", "ruduva_rir28", "Ruduva_Rir 2.8", "application/x-feedsuite-problem", "pkd"},
    {"pelvan_riz10.desktop", "Pelvan_Riz10", "pelvan_riz10", "Pelvan_Cok 1.1", "application/x-feedsuite-set", "pck"}};

QImage programIcon(const char* icon, int size) {
    return QImage(QStringLiteral("%1/%2x%2/apps/%3.png").arg(kIconsDir).arg(size).arg(QLatin1String(icon)), "PNG");
}

// The key=value lines of the [Desktop Entry] group, read as UTF-8 text.
QMap<QString, QString> entryKeys(const QString& path) {
    QMap<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(testsupport::readBytes(path)).split('\n');
    for (const QString& line : lines) {
        const int eq = line.indexOf('=');
        if (eq > 0 && !line.startsWith('#')) keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

}  // namespace

TEST(DesktopEntries, ValidateAndNameTheProgramTheIconAndBothLanguages) {
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.entry);
        const QString path = kDesktopDir + QLatin1Char('/') + QLatin1String(p.entry);
        ASSERT_TRUE(QFileInfo::exists(path));
        const QMap<QString, QString> keys = entryKeys(path);
        EXPECT_EQ(keys.value("Type"), "Application");
        // The file the desktop hands over (a file manager's "open with") is the program's one argument.
        EXPECT_EQ(keys.value("Exec"), QLatin1String(p.exec) + QLatin1String(" %f"));
        EXPECT_EQ(keys.value("MimeType"), QLatin1String(p.mimeType) + QLatin1Char(';'));
        EXPECT_EQ(keys.value("Icon"), QLatin1String(p.icon));
        EXPECT_EQ(keys.value("Name"), QLatin1String(p.name));
        EXPECT_EQ(keys.value("Name[tr]"), QLatin1String(p.name));
        for (const char* key : {"Name", "Name[tr]", "Comment", "Comment[tr]"})
            EXPECT_FALSE(keys.value(key).isEmpty()) << key;
        EXPECT_NE(keys.value("Comment"), keys.value("Comment[tr]")) << "an English and a Turkish comment";
        const QStringList categories = keys.value("Categories").split(';', Qt::SkipEmptyParts);
        EXPECT_TRUE(categories.contains("Office"));
        EXPECT_TRUE(categories.contains("Science"));
        if (validator.isEmpty()) continue;
        QProcess validate;
        validate.start(validator, {path});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString()
                                          << validate.readAllStandardError().toStdString();
    }
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed (Debian package desktop-file-utils)";
}

TEST(DesktopEntries, IconsAreDrawnAtEveryThemeSize) {
    for (const Program& p : kPrograms) {
        for (const int size : {48, 128, 256}) {
            SCOPED_TRACE(std::string(p.icon) + " " + std::to_string(size));
            const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(kIconsDir).arg(size).arg(QLatin1String(p.icon));
            QImage image;
            ASSERT_TRUE(image.load(file, "PNG")) << file.toStdString();
            EXPECT_EQ(image.size(), QSize(size, size));
            // Drawn, not empty: the middle of the picture is opaque.
            EXPECT_EQ(qAlpha(image.pixel(size / 2, size * 3 / 4)), 255);
        }
    }
}

TEST(DesktopEntries, TheSingleMixShellShowsTheMenuNameAndIcon) {
    SSHELLWINDOW shell(problemModel());
    EXPECT_TRUE(shell.windowTitle().startsWith(QLatin1String(kPrograms[0].name) + QLatin1String(" - ")))
        << shell.windowTitle().toStdString();
    for (const int size : {48, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage menu = programIcon(kPrograms[0].icon, size);
        ASSERT_FALSE(menu.isNull());
        const QImage window = shell.windowIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(window == menu.convertToFormat(QImage::Format_ARGB32)) << "the window's icon is another picture";
    }
}

TEST(DesktopEntries, TheTwoProgramsIconsTellApart) {
    for (const int size : {48, 256}) {
        SCOPED_TRACE(size);
        const QImage single = programIcon(kPrograms[0].icon, size).convertToFormat(QImage::Format_ARGB32);
        const QImage multi = programIcon(kPrograms[1].icon, size).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(single.size(), multi.size());
        // Pixels whose colour or coverage differs plainly (more than a shade of the same colour would).
        int differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb a = single.pixel(x, y);
                const QRgb b = multi.pixel(x, y);
                const int distance = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                               std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                if (distance > 96) ++differing;
            }
        }
        EXPECT_GT(differing, size * size / 3) << differing << " of " << size * size << " pixels differ plainly";
    }
}

TEST(DesktopEntries, FileTypesAreKnownByTheirExtensions) {
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (updater.isEmpty()) GTEST_SKIP() << "update-mime-database is not installed (Debian package shared-mime-info)";
    // The database the package's trigger builds, from our file types alone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mime = dir.filePath(QStringLiteral("mime"));
    ASSERT_TRUE(QDir().mkpath(mime + QStringLiteral("/packages")));
    ASSERT_TRUE(QFile::copy(kDesktopDir + QStringLiteral("/feedsuite.xml"), mime + QStringLiteral("/packages/feedsuite.xml")));
    QProcess update;
    update.start(updater, {mime});
    ASSERT_TRUE(update.waitForFinished(30000));
    ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
    const QStringList globs = QString::fromUtf8(testsupport::readBytes(mime + QStringLiteral("/globs2"))).split('\n');
    for (const Program& p : kPrograms) {
        EXPECT_TRUE(globs.contains(QStringLiteral("50:%1:*.%2").arg(QLatin1String(p.mimeType), QLatin1String(p.extension))))
            << p.mimeType << "\n" << globs.join('\n').toStdString();
        // A type of its own with an English and a Turkish comment.
        const QString type = QString::fromUtf8(testsupport::readBytes(mime + QLatin1Char('/') + QLatin1String(p.mimeType) + QStringLiteral(".xml")));
        EXPECT_TRUE(type.contains(QStringLiteral("<comment>"))) << type.toStdString();
        EXPECT_TRUE(type.contains(QStringLiteral("<comment xml:lang=\"tr\">"))) << type.toStdString();
    }
}

}  // namespace desktop_entries_test
}  // namespace
