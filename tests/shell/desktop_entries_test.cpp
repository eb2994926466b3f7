// The desktop entries of both programs and their icons in the hicolor theme, as the install puts them
// in place: the entries pass desktop-file-validate and name the icon, the program and both languages;
// the icons are square PNGs of 48, 128 and 256 pixels.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "tests/common/test_support.h"

namespace {

const QString kDesktopDir = QStringLiteral(FEEDSUITE_SOURCE_DIR "/data/desktop");
const QString kIconsDir = QStringLiteral(FEEDSUITE_ICONS_DIR);

struct Program {
    const char* entry;
    const char* exec;
    const char* icon;
};
const Program kPrograms[] = {{"ruduva_rir28.desktop", "Ruduva_Rir28", "ruduva_rir28"},
                             {"pelvan_riz10.desktop", "Pelvan_Riz10", "pelvan_riz10"}};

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
        EXPECT_TRUE(keys.value("Exec").startsWith(QLatin1String(p.exec))) << keys.value("Exec").toStdString();
        EXPECT_EQ(keys.value("Icon"), QLatin1String(p.icon));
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
