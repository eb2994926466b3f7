// The multi-mix program's desktop entry against its shell window: the menu names the program as the
// window's caption begins, and the menu's icon (drawn at build time for the icon theme) is the window's
// own icon at every theme size.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QIcon>
#include <QImage>
#include <QSettings>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "multimix/shell_window.h"

namespace {
namespace desktop_entry_test {

namespace {

const QString kEntry = buildpaths::path(buildpaths::kSourceDir, "/data/desktop/pelvan_riz10.desktop");
const QString kIconsDir = buildpaths::path(buildpaths::kIconsDir);

}  // namespace

TEST(MultiMixDesktopEntry, TheShellShowsTheMenuNameAndIcon) {
    const QString name = QSettings(kEntry, QSettings::IniFormat).value(QStringLiteral("Desktop Entry/Name")).toString();
    ASSERT_FALSE(name.isEmpty());
    multimix::MM_SSHELLWINDOW shell(problemModel());
    EXPECT_TRUE(shell.windowTitle().startsWith(name + QLatin1String(" - ")))
        << name.toStdString() << " / " << shell.windowTitle().toStdString();
    for (const int size : {48, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage menu(QStringLiteral("%1/%2x%2/apps/pelvan_riz10.png").arg(kIconsDir).arg(size), "PNG");
        ASSERT_FALSE(menu.isNull());
        const QImage window = shell.windowIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(window == menu.convertToFormat(QImage::Format_ARGB32)) << "the window's icon is another picture";
    }
}

}  // namespace desktop_entry_test
}  // namespace
