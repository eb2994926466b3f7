// The multi-mix program's help book: its pages hold together (a title each, no link into nothing), the
// pages on the daily work stand in both the contents and the index, and in the running program each of them opens from "Yardım", "İçindekiler" by a click on its
// link.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "frame/help_display.h"
#include "tests/common/test_support.h"

#include "program_run.h"

namespace {
namespace help_book_test {

namespace {

const QString kBook = buildpaths::path(buildpaths::kSourceDir, "/data/help/Pelvan_Vaz11");

// The pages on the daily work with a set, and the text of their link in the contents.
const QList<QPair<QString, QString>> kDailyWork = {
    {"yeni_set.html", "Yeni set ve sete girebilen formüller"},
    {"uretim_miktarlari.html", "Üretim miktarları ve set dosyasının denetimi"},
    {"set_cozumu.html", "Setin çözümü"},
    {"stok_sinirlari.html", "Ortak stok sınırları"},
    {"golge_fiyat.html", "Gölge Fiyat ve Azami Fiyat"},
    {"yem_maddesi_ekleme.html", "Sete yem maddesi ekleme ve benzer hammadde"},
    {"marjinal_analiz.html", "Marjinal ekonomik analiz"},
    {"cozum_dagilimi.html", "Çözüm miktarının formüllere dağılımı"},
    {"raporlar.html", "Raporlar"},
    {"ana_menu.html", "Formül penceresi açıkken ana menüye ulaşmak"},
};

QString page(const QString& name) { return QString::fromUtf8(testsupport::readBytes(kBook + "/" + name)); }

QStringList linksOf(const QString& html) {
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    QStringList targets;
    for (auto it = link.globalMatch(html); it.hasNext();) targets.append(it.next().captured(1));
    return targets;
}

TEST(MultiMixHelpBook, PagesHoldTogetherAndTheDailyWorkStandsInContentsAndIndex) {
    const QStringList pages = QDir(kBook).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString& name : pages) {
        const QString html = page(name);
        EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << name.toStdString();
        for (const QString& target : linksOf(html))
            EXPECT_TRUE(QFileInfo(kBook + "/" + target).isFile()) << name.toStdString() << " -> " << target.toStdString();
    }
    const QStringList fromContents = linksOf(page(QStringLiteral("contents.html")));
    const QStringList fromIndex = linksOf(page(QStringLiteral("index.html")));
    for (const auto& [name, title] : kDailyWork) {
        EXPECT_TRUE(fromContents.contains(name)) << name.toStdString();
        EXPECT_TRUE(fromIndex.contains(name)) << name.toStdString();
        EXPECT_TRUE(page(QStringLiteral("contents.html")).contains(">" + title + "</a>")) << title.toStdString();
    }
    // What a formula needs to join a set, and how long shared limits live.
    EXPECT_TRUE(page(QStringLiteral("yeni_set.html")).contains(QStringLiteral("Ruduva_Rir 2.8'de çözülüp kaydedilmişse")));
    EXPECT_TRUE(page(QStringLiteral("stok_sinirlari.html")).contains(QStringLiteral("yalnız set açık kaldığı")));
    // Where things are: paths with "/", the status button below the grid beside the cost boxes (where the
    // all-formulas window's layout test finds it), the command that opens the example set (which the
    // start-up test runs).
    for (const QString& name : pages) EXPECT_FALSE(page(name).contains(QLatin1Char('\\'))) << name.toStdString();
    EXPECT_TRUE(page(QStringLiteral("set_cozumu.html")).contains(QStringLiteral("Tablonun altında, maliyet kutularının sağındaki durum düğmesi")));
    // A set solve is a change of a formula only where its share differs from what the file holds; a set
    // row takes formula files (".PKD") only; the names the reference matrix does not know are asked.
    const QString solve = page(QStringLiteral("set_cozumu.html"));
    EXPECT_FALSE(solve.contains(QStringLiteral("Çoklu çözüm formüllerde değişiklik sayılır.")));
    EXPECT_TRUE(solve.contains(QStringLiteral("optimum bulamayan bir çözüm hiçbir şeyi değişmiş saymaz")));
    EXPECT_TRUE(page(QStringLiteral("uretim_miktarlari.html")).contains(QStringLiteral("set yalnız .PKD formül dosyalarını kaydeder")));
    EXPECT_TRUE(page(QStringLiteral("Tüm Formül Yem Maddeleri.html")).contains(QStringLiteral("\"Eşleştirme Diyaloğu\" açılır")));
    EXPECT_TRUE(page(QStringLiteral("contents.html")).contains(QStringLiteral("<code>Pelvan_Riz10 ORNEK.PCK</code>")));
}

// A click on the text of a link in the help browser.
bool clickLink(QTextBrowser* browser, const QString& text) {
    const QTextCursor found = browser->document()->find(text);
    if (found.isNull()) return false;
    QTextCursor middle(found);
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    browser->ensureCursorVisible();
    const QRect at = browser->cursorRect(middle);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at.center());
    return true;
}

TEST(MultiMixHelpBook, EachDailyWorkPageOpensFromTheContentsByAClick) {
    multimixtest::ProgramRun run;
    QStringList opened;
    for (const auto& [name, title] : kDailyWork) {
        run.thenInShell([](multimix::MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Yardım")); });
        run.then([] { return multimixtest::clickPopupItem(QStringLiteral("İçindekiler")); });
        run.then([&opened, title = title] {
            multimix::MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
            ShellHelpDisplay* help = shell ? shell->helpDisplay() : nullptr;
            if (!help || !help->isVisible() || !help->browser()->source().toString().endsWith(QStringLiteral("contents.html")))
                return false;
            EXPECT_TRUE(clickLink(help->browser(), title)) << title.toStdString();
            opened.append(help->browser()->source().fileName());
            return true;
        });
    }
    run.thenInShell([&run](multimix::MM_SSHELLWINDOW* shell) {
        shell->helpDisplay()->close();
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start(), 0);

    QStringList expected;
    for (const auto& [name, title] : kDailyWork) expected.append(name);
    EXPECT_EQ(opened, expected);
}

}  // namespace

}  // namespace help_book_test
}  // namespace
