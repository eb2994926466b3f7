// Icon and bitmap classes: every resource by name with its size, our own pictures visible and telling
// apart the states they stand for, toolbar images, theme pictures when a theme has them.
#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "core/gui/bitmaps.h"
#include "core/gui/icons.h"
#include "tests/common/test_support.h"

namespace {
namespace gui_icons_test {

namespace {

struct Expected {
    const char* name;
    int width;
    int height;
};

// Resource names and image sizes of the programs' icon and bitmap resources, written as the windows
// and buttons name them.
const Expected kWindowAndButtonResources[] = {
    {"ICON_COMPTES", 32, 32}, {"ICON_DEPENSE", 32, 32}, {"HAVUCH", 32, 32},      {"MAYMUNCUK", 32, 32},
    {"HALICO", 32, 32},       {"SPOROLOG", 32, 32},     {"HepSec", 32, 32},      {"HepKal", 32, 32},
    {"EXIS", 32, 32},         {"PVNKA27", 32, 32},      {"OKCVar", 32, 32},      {"RSearch", 32, 32},
    {"PSWICO", 32, 32},       {"PvnIptal2", 32, 32},    {"PVNOK2", 32, 32},      {"PvnAtla", 32, 32},
    {"PVNMAIN", 32, 32},      {"COPKUTU", 32, 32},      {"KAYEKLE", 32, 32},     {"YukOk", 32, 32},
    {"AsOk", 32, 32},         {"bmpBack", 74, 74},      {"FillZero", 32, 32},    {"PMB_Main", 32, 32},
    {"CPKAR", 32, 32},        {"ICON_AA", 32, 32},      {"ICON_NEW", 16, 16},    {"ICON_RECETTE", 32, 32},
    {"RUNMODE", 32, 32},      {"PvnIptal", 32, 32},     {"PvnYildirim", 32, 32}, {"PvnYildirim2", 32, 32},
    {"SolaOk", 32, 32},       {"PVNOK", 32, 32},        {"SagaOk", 32, 32},      {"ARAYAGIR", 32, 32},
    {"PVNICO", 48, 48},       {"PVNICON", 48, 48},      {"CHECKBMP1", 16, 16},   {"CHECKBMP0", 16, 16},
    {"IDI_COCPADICON", 32, 32},
};

const Expected kLibraryResources[] = {
    {"ICOCANCELDISABLED", 32, 32}, {"ICOCANCELDOWN", 32, 32},    {"ICOCANCELUP", 32, 32},
    {"ICOHELPDISABLED", 32, 32},   {"ICOHELPDOWN", 32, 32},      {"ICOHELPUP", 32, 32},
    {"ICONODISABLED", 32, 32},     {"ICONODOWN", 32, 32},        {"ICONOUP", 32, 32},
    {"ICOOKDISABLED", 32, 32},     {"ICOOKDOWN", 32, 32},        {"ICOOKUP", 32, 32},
    {"ICOLIBRARY", 32, 32},        {"PVNTOD", 32, 32},           {"YMEkle", 16, 16},
    {"UrtDetay", 16, 16},          {"COPKUTUX", 32, 32},         {"COWCOWDISABLE", 16, 16},
    {"YMEkleDown", 16, 16},        {"COWCOWDOWN", 16, 16},       {"COWCOW", 16, 16},
    {"HTANIDISABLE", 16, 16},      {"HTANIUP", 16, 16},          {"HTANIDOWN", 16, 16},
    {"CKATILIMDISABLE", 16, 16},   {"FORMUP", 16, 16},           {"FORMDOWN", 16, 16},
    {"COARITMEUP", 16, 16},        {"INTERPOLDOWN", 16, 16},     {"INTERPOLUP", 16, 16},
    {"COARITMEDOWN", 16, 16},      {"ARGIRUP", 16, 16},          {"ARGIRDOWN", 16, 16},
    {"KAPIUP", 16, 16},            {"KAPIDOWN", 16, 16},         {"COPKUTUBMP", 16, 16},
    {"greenNotepadDown", 32, 32},  {"greenNotepad", 32, 32},     {"PRINTERUP", 16, 16},
    {"PRINTERDOWN", 16, 16},       {"HepKalDown", 32, 32},       {"HepKalUp", 32, 32},
    {"HepSecDown", 32, 32},        {"HepSecDisable", 32, 32},    {"HepKalDisable", 32, 32},
    {"COPKUTUDOWN", 16, 16},       {"PRINTERDISABLE", 16, 16},   {"greenNotepadDisable", 32, 32},
    {"COPKUTUUP", 16, 16},         {"COPKUTUDISABLE", 16, 16},   {"BmMuhtDown", 16, 16},
    {"BmMuht", 16, 16},            {"HepSecUp", 32, 32},         {"Search", 16, 16},
    {"CKATILIMDOWN", 16, 16},      {"CKATILIM", 16, 16},         {"HESMAKDOWN", 16, 16},
    {"HESMAK", 16, 16},            {"RAPORALUP", 32, 32},        {"RAPORALDOWN", 32, 32},
    {"AMDonUp", 32, 32},           {"UrtDetayDown", 16, 16},     {"STKDOWN", 16, 16},
    {"STKUP", 16, 16},             {"NODISABLED", 32, 32},       {"NOUP", 32, 32},
    {"NODOWN", 32, 32},            {"DiskUp", 32, 32},           {"DiskDown", 32, 32},
    {"DiskDisabled", 32, 32},      {"PYPYDUP", 16, 16},          {"PYPYDDOWN", 16, 16},
    {"GRPUP", 16, 16},             {"GRPDOWN", 16, 16},          {"GrupBelirUp", 32, 32},
    {"GrupBelirDown", 32, 32},     {"RunRun", 32, 32},           {"RunRunDown", 32, 32},
    {"RunRunDisable", 32, 32},     {"MEkoAnalDown", 32, 32},     {"MEkoAnal", 32, 32},
    {"BENZHMOUP", 32, 32},         {"BENZHMODOWN", 32, 32},      {"AMDonDown", 32, 32},
    {"IBM_CALUP", 26, 21},         {"IBM_CALDN", 26, 21},        {"IBM_MAGNIFUP", 22, 21},
    {"IBM_MAGNIFDN", 22, 21},
};

// Share of pixels that are not transparent.
double coverage(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 64) ++opaque;
    return double(opaque) / double(img.width() * img.height());
}

// Largest colour saturation among the opaque pixels.
int maxSaturation(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    int best = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgba(img.pixel(x, y));
            if (c.alpha() > 64) best = qMax(best, c.hsvSaturation());
        }
    return best;
}

// Mean colour of the opaque pixels.
QColor meanColour(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qAlpha(p) <= 64) continue;
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

QImage fallbackImage(const QString& name, int size = 32) {
    return gui::fallbackResourceIcon(name).pixmap(QSize(size, size)).toImage();
}

void checkResources(const Expected* begin, const Expected* end) {
    for (const Expected* e = begin; e != end; ++e) {
        SCOPED_TRACE(e->name);
        const QString name = QString::fromLatin1(e->name);
        const gui::IconResource* r = gui::findIconResource(name);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(QSize(r->width, r->height), QSize(e->width, e->height));
        const QPixmap pm = gui::resourcePixmap(name);
        ASSERT_FALSE(pm.isNull());
        EXPECT_EQ(pm.size(), QSize(e->width, e->height));
        // Our own picture must show something even where no theme is installed.
        EXPECT_GT(coverage(fallbackImage(name, e->width)), 0.08);
        if (!r->bitmap) {
            const ICON icon(name);
            EXPECT_FALSE(icon.isNull());
            EXPECT_EQ(icon.size(), QSize(e->width, e->height));
            EXPECT_EQ(icon.pixmap().size(), QSize(e->width, e->height));
        }
    }
}

TEST(GuiIcons, EveryWindowAndButtonResourceLoadsAtItsSize) {
    checkResources(std::begin(kWindowAndButtonResources), std::end(kWindowAndButtonResources));
}

TEST(GuiIcons, EveryLibraryIconLoadsAtItsSize) {
    checkResources(std::begin(kLibraryResources), std::end(kLibraryResources));
}

TEST(GuiIcons, TableHoldsEachResourceOnce) {
    QSet<QString> seen;
    for (const gui::IconResource& r : gui::iconResources()) {
        const QString key = QString::fromLatin1(r.name).toUpper();
        EXPECT_FALSE(seen.contains(key)) << r.name;
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), int(std::size(kWindowAndButtonResources) + std::size(kLibraryResources)));
}

TEST(GuiIcons, NamesCompareWithoutLetterCase) {
    const struct {
        const char* asked;
        const char* stored;
    } cases[] = {{"HEPSEC", "HepSec"},       {"hepsec", "HepSec"},          {"PVNIPTAL2", "PvnIptal2"},
                 {"BMPBACK", "bmpBack"},     {"GREENNOTEPAD", "greenNotepad"}, {"mekoanal", "MEkoAnal"},
                 {"bmmuht", "BmMuht"},       {"ymekle", "YMEkle"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const gui::IconResource* r = gui::findIconResource(QString::fromLatin1(c.asked));
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->name, c.stored);
    }
    EXPECT_EQ(gui::findIconResource(QStringLiteral("NOSUCHICON")), nullptr);
    EXPECT_TRUE(ICON(QStringLiteral("NOSUCHICON")).isNull());
    EXPECT_TRUE(gui::resourceIcon(QStringLiteral("NOSUCHICON")).isNull());
}

TEST(GuiIcons, ClassesLoadTheirOwnResource) {
    EXPECT_EQ(HEPSEC().resourceName(), QStringLiteral("HepSec"));
    EXPECT_EQ(PVNIPTAL2().resourceName(), QStringLiteral("PvnIptal2"));
    EXPECT_EQ(GREENNOTEPAD().resourceName(), QStringLiteral("greenNotepad"));
    EXPECT_EQ(PVNKA27().size(), QSize(32, 32));
    EXPECT_EQ(ICON_NEW().size(), QSize(16, 16));
    EXPECT_EQ(PVNICON().size(), QSize(48, 48));
    EXPECT_EQ(BMPBACK().size(), QSize(74, 74));
    EXPECT_EQ(CHECKBMP1().size(), QSize(16, 16));
    EXPECT_EQ(CHECKBMP0().size(), QSize(16, 16));
}

TEST(GuiIcons, GridArrowsAtSixteenPixelsWhenAsked) {
    // The grids ask for the arrows at 16 x 16; without arguments they come at the resource's 32 x 32.
    EXPECT_EQ(YUKOK(QVariant(), 16, 16).size(), QSize(16, 16));
    EXPECT_EQ(ASOK(QVariant(), 16, 16).size(), QSize(16, 16));
    EXPECT_EQ(YUKOK(QVariant(), 16, 16).pixmap().size(), QSize(16, 16));
    EXPECT_EQ(YUKOK().size(), QSize(32, 32));
    // Left-out arguments take the resource's own value.
    EXPECT_EQ(ASOK(QVariant(), QVariant(), 16).size(), QSize(32, 16));
    EXPECT_EQ(HAVUCH(QVariant(), QStringLiteral("x"), QVariant()).size(), QSize(32, 32));

    // Up and down arrows at 16 x 16 are told apart: the up arrow is green and wider at the top, the
    // down arrow red and wider at the bottom.
    const QImage up = gui::fallbackResourceIcon("YukOk").pixmap(16, 16).toImage();
    const QImage down = gui::fallbackResourceIcon("AsOk").pixmap(16, 16).toImage();
    const QColor upColour = meanColour(up);
    const QColor downColour = meanColour(down);
    EXPECT_GT(upColour.green(), upColour.red());
    EXPECT_GT(downColour.red(), downColour.green());
    auto rowWidth = [](const QImage& img, int y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 64;
        return n;
    };
    EXPECT_GT(rowWidth(up, 6), rowWidth(up, 12));
    EXPECT_GT(rowWidth(down, 9), rowWidth(down, 3));
}

TEST(GuiIcons, SolutionStatePicturesDifferAtAGlance) {
    const QColor notSolved = meanColour(fallbackImage("SPOROLOG"));
    const QColor optimum = meanColour(fallbackImage("OKCVar"));
    const QColor none = meanColour(fallbackImage("EXIS"));
    // Grey, green, red.
    EXPECT_LT(maxSaturation(fallbackImage("SPOROLOG")), 40);
    EXPECT_GT(optimum.green(), optimum.red() + 40);
    EXPECT_GT(none.red(), none.green() + 40);
    EXPECT_NE(notSolved, optimum);
    // The program icon is a coloured picture, not an empty tile.
    EXPECT_GT(coverage(fallbackImage("PVNKA27")), 0.7);
    EXPECT_GT(maxSaturation(fallbackImage("PVNKA27")), 100);
}

TEST(GuiIcons, PressedAndGreyedVariantsDifferFromTheNormalPicture) {
    const char* triples[][3] = {{"ICOOKUP", "ICOOKDOWN", "ICOOKDISABLED"},
                                {"HepSecUp", "HepSecDown", "HepSecDisable"},
                                {"RunRun", "RunRunDown", "RunRunDisable"},
                                {"DiskUp", "DiskDown", "DiskDisabled"}};
    for (const auto& t : triples) {
        SCOPED_TRACE(t[0]);
        const QImage up = fallbackImage(t[0]);
        const QImage down = fallbackImage(t[1]);
        const QImage grey = fallbackImage(t[2]);
        EXPECT_NE(up, down);
        EXPECT_NE(up, grey);
        EXPECT_GT(maxSaturation(up), 100);
        EXPECT_LT(maxSaturation(grey), 20);  // greyed: no colour left
        EXPECT_GT(coverage(grey), 0.05);     // but the shape is still there
    }
    EXPECT_EQ(gui::iconVariant("greenNotepadDisable"), gui::IconVariant::Disabled);
    EXPECT_EQ(gui::iconVariant("NODISABLED"), gui::IconVariant::Disabled);
    EXPECT_EQ(gui::iconVariant("AMDonDown"), gui::IconVariant::Pressed);
    EXPECT_EQ(gui::iconVariant("IBM_CALDN"), gui::IconVariant::Pressed);
    EXPECT_EQ(gui::iconVariant("PVNKA27"), gui::IconVariant::Normal);
}

TEST(GuiIcons, DisabledModeOfAnIconIsGrey) {
    const QImage grey = YUKOK().pixmap(QIcon::Disabled).toImage();
    EXPECT_LT(maxSaturation(grey), 20);
    EXPECT_GT(coverage(grey), 0.1);
}

TEST(GuiIcons, EveryToolbarImageOfTheMenusHasAPicture) {
    // Image numbers the programs' toolbars use.
    const int numbers[] = {1,  2,  3,  4,  5,  6,  12, 21, 22, 23, 27,  31,  32,  35,  41,  43,  48,  63,  64,  65,  67,
                           69, 71, 80, 81, 83, 84, 89, 90, 91, 94, 96, 100, 101, 102, 106, 108, 120, 121, 127, 128, 129, 130};
    QSet<QByteArray> fallbacks;
    for (int n : numbers) {
        SCOPED_TRACE(n);
        const QPixmap pm = gui::toolbarPixmap(n);
        ASSERT_FALSE(pm.isNull());
        EXPECT_EQ(pm.size(), QSize(16, 16));
        const QImage own = gui::fallbackToolbarIcon(n).pixmap(16, 16).toImage();
        EXPECT_GT(coverage(own), 0.08);
        fallbacks.insert(QByteArray(reinterpret_cast<const char*>(own.constBits()), own.sizeInBytes()));
    }
    // Cut, copy, paste, delete, save and exit must not look alike.
    QSet<QByteArray> common;
    for (int n : {101, 31, 102, 121, 4, 43}) {
        const QImage img = gui::fallbackToolbarIcon(n).pixmap(16, 16).toImage();
        common.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
    }
    EXPECT_EQ(common.size(), 6);
    // A number with no meaning of its own still gets a picture; none for a separator.
    EXPECT_FALSE(gui::toolbarPixmap(77).isNull());
    EXPECT_TRUE(gui::toolbarIcon(0).isNull());
    EXPECT_TRUE(gui::toolbarIcon(-3).isNull());
}

TEST(GuiIcons, MenuPictureIsTheToolbarImageAtItsIndex) {
    // Index = image number - 1.
    const BMPMENUBUTTON cut(100);
    ASSERT_FALSE(cut.isNull());
    EXPECT_EQ(cut.size(), QSize(16, 16));
    EXPECT_EQ(cut.pixmap().toImage(), gui::toolbarPixmap(101).toImage());
    EXPECT_TRUE(BMPMENUBUTTON(-1).isNull());
    EXPECT_EQ(BMPMENUBUTTON(42, 15).size(), QSize(16, 15));
}

// An icon theme of the test's own in a temporary folder, as a desktop's theme is laid out (the system's
// themes differ between systems and releases: Adwaita keeps "edit-cut" only among its legacy pictures,
// which later releases leave out), its pictures one colour each. It is the theme while it lives.
class OwnIconTheme {
public:
    explicit OwnIconTheme(const QStringList& names) : previous_(QIcon::themeName()), previousPaths_(QIcon::themeSearchPaths()) {
        const QString theme = root_.filePath(QStringLiteral("feedsuite-test"));
        EXPECT_TRUE(QDir().mkpath(theme + QStringLiteral("/16x16/actions")));
        EXPECT_TRUE(testsupport::writeBytes(theme + QStringLiteral("/index.theme"),
                                            "[Icon Theme]\nName=feedsuite-test\nDirectories=16x16/actions\n\n"
                                            "[16x16/actions]\nSize=16\nType=Fixed\n"));
        picture_ = QImage(16, 16, QImage::Format_ARGB32);
        picture_.fill(QColor(200, 0, 160));
        for (const QString& name : names)
            EXPECT_TRUE(picture_.save(theme + QStringLiteral("/16x16/actions/") + name + QStringLiteral(".png")));
        QIcon::setThemeSearchPaths({root_.path()});
        QIcon::setThemeName(QStringLiteral("feedsuite-test"));
    }
    ~OwnIconTheme() {
        QIcon::setThemeName(previous_);
        QIcon::setThemeSearchPaths(previousPaths_);
    }
    OwnIconTheme(const OwnIconTheme&) = delete;
    OwnIconTheme& operator=(const OwnIconTheme&) = delete;

    // The picture every icon of the theme shows.
    const QImage& picture() const { return picture_; }

private:
    QString previous_;
    QStringList previousPaths_;
    QTemporaryDir root_;
    QImage picture_;
};

TEST(GuiIcons, ThemePicturesAreUsedWhenTheThemeHasThem) {
    // Offscreen there is no desktop: the icon loader is pointed at a theme as a desktop would point it.
    // Beside the pictures the programs take from a theme, it has pictures for what our own ones show.
    const OwnIconTheme theme(
        {QStringLiteral("edit-cut"), QStringLiteral("edit-find"), QStringLiteral("go-up"), QStringLiteral("accessories-calculator")});
    ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("edit-cut")));
    EXPECT_EQ(gui::toolbarIcon(101).name(), QStringLiteral("edit-cut"));
    EXPECT_EQ(gui::resourceIcon(QStringLiteral("Search")).name(), QStringLiteral("edit-find"));
    // Pictures whose state must be read at a glance stay ours, theme or not.
    EXPECT_TRUE(gui::resourceIcon(QStringLiteral("OKCVar")).name().isEmpty());
    EXPECT_TRUE(gui::resourceIcon(QStringLiteral("YukOk")).name().isEmpty());
    // Button pictures with pressed and greyed variants stay ours, so that the states of a button match.
    EXPECT_TRUE(gui::resourceIcon(QStringLiteral("HESMAK")).name().isEmpty());
    EXPECT_TRUE(gui::resourceIcon(QStringLiteral("HESMAKDOWN")).name().isEmpty());
    // The picture is the theme's: a pixmap of the asked size, not ours.
    const QImage picture = gui::toolbarPixmap(101).toImage();
    EXPECT_EQ(picture.size(), QSize(16, 16));
    EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32), theme.picture());
    EXPECT_NE(picture, gui::fallbackToolbarIcon(101).pixmap(16, 16).toImage());
}

}  // namespace

}  // namespace gui_icons_test
}  // namespace
