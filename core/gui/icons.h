#pragma once
// Icons and the pictures of the standard toolbar images.
//
// Every icon resource of the programs is one row of a single table (icons.cpp): its resource name, the
// size and colour depth of its image, the freedesktop icon name that stands for it in the desktop's icon
// theme (none where no theme picture fits) and the picture we draw ourselves when the theme has none.
// Resource names are looked up without regard to letter case ("HepSec" finds "HEPSEC").
//
// The icon classes (`PVNKA27`, `YUKOK`, `ICOOKUP`...) are thin subclasses of `ICON`, each bound to its
// resource by name; creating one gives a ready icon at the resource's size.
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVariant>

namespace gui {

// What our own drawing shows when the theme has no picture.
enum class Glyph {
    Tick, Cross, Question, Prohibition,
    ArrowUp, ArrowDown, ArrowLeft, ArrowRight, ArrowDownRight, SkipArrow,
    Magnifier, Bin, Printer, Notepad, BoxesTicked, BoxesEmpty, Calculator, Disk,
    Grid, Rows, BarsHorizontal, BarsVertical, Columns, Form, Arithmetic, Curves, Door,
    Tree, TreeOutlinedArrow, TreeTriangle, Percent, GroupTiles, Cow, BoxInlay, Wheel, Letters, Carrot, Key, Padlock, Sack, Flask,
    Database, Pie, SheetNew, SheetLines, SheetPlus, Play, Lightning, InsertBetween, Zero,
    ProgramEmblem, StateNotSolved, StateOptimum, StateNoSolution, Background, CheckMark, EmptyBox,
    Folder, Link, Scissors, Paste, Copy, SheetClose, Exit, HelpBook, AlignLeft, AlignCenter,
    AlignRight, FontLetter, WindowSize, First, Previous, Next, Last, Update, SplitWindow, Chart,
    Number, Calendar,
};

// One icon or bitmap resource.
struct IconResource {
    const char* name;       // as the program names it (mixed case allowed)
    int width;
    int height;
    int colours;            // 16, 256 or 0 for 24-bit colour
    bool bitmap;            // a bitmap resource rather than an icon
    const char* themeName;  // freedesktop icon name, nullptr when our own picture is always used
    Glyph glyph;
    unsigned colour;        // main colour of our picture, 0xRRGGBB
    const char* text;       // letters for Glyph::Letters, else nullptr
};

// Variant of a picture, read from the resource name's ending.
enum class IconVariant { Normal, Pressed, Disabled };

// Every icon and bitmap resource, in table order.
const QList<IconResource>& iconResources();
// The resource of that name (case-insensitive), nullptr when there is none.
const IconResource* findIconResource(const QString& name);
// Normal, pressed ("...DOWN", "...DN") or greyed ("...DISABLE", "...DISABLED").
IconVariant iconVariant(const QString& resourceName);

// The icon of a resource: the theme's picture when the theme has one and it can be drawn, else ours.
// A null icon for an unknown name.
QIcon resourceIcon(const QString& resourceName);
// The icon drawn by us, whatever the theme holds. A null icon for an unknown name.
QIcon fallbackResourceIcon(const QString& resourceName);
// A picture of the resource at the given size (the resource's own size when size is empty).
QPixmap resourcePixmap(const QString& resourceName, QSize size = QSize());

// Standard toolbar images, numbered as the toolbar descriptions number them (1 = new file, 43 = exit,
// 101 = cut ...). Every number gets a picture; a number without a meaning of its own shows its digits.
struct ToolbarImage {
    int number;
    const char* themeName;
    Glyph glyph;
    unsigned colour;
};
const QList<ToolbarImage>& toolbarImages();
QIcon toolbarIcon(int imageNumber);
QIcon fallbackToolbarIcon(int imageNumber);
// The 16 x 16 picture of a toolbar image.
QPixmap toolbarPixmap(int imageNumber, int size = 16);

// Draws one of our pictures into rect (any size; the drawing is made for a 32 x 32 grid and scaled).
void paintGlyph(QPainter& painter, const QRectF& rect, Glyph glyph, unsigned colour,
                IconVariant variant = IconVariant::Normal, const QString& text = QString());

}  // namespace gui

// Base of the icon classes: an icon loaded from a resource by name, with the size it was asked for.
class ICON {
public:
    ICON() = default;
    // The resource at its own size.
    explicit ICON(const QString& resourceName);
    // Load option (kept, not used), width and height in pixels; an empty width or height takes the
    // resource's own.
    ICON(const QString& resourceName, const QVariant& loadOption, const QVariant& width,
         const QVariant& height);
    virtual ~ICON() = default;

    const QIcon& icon() const { return icon_; }
    QSize size() const { return size_; }
    QString resourceName() const { return resourceName_; }
    bool isNull() const { return icon_.isNull(); }
    // The picture at the icon's size, in the given mode.
    QPixmap pixmap(QIcon::Mode mode = QIcon::Normal) const;

private:
    QString resourceName_;
    QSize size_;
    QIcon icon_;
};

// Base of the bitmap classes: one picture of a fixed size.
class BITMAP {
public:
    BITMAP() = default;
    explicit BITMAP(const QPixmap& pixmap) : pixmap_(pixmap) {}
    // A bitmap resource by name, at its own size.
    explicit BITMAP(const QString& resourceName);
    virtual ~BITMAP() = default;

    const QPixmap& pixmap() const { return pixmap_; }
    QSize size() const { return pixmap_.size(); }
    bool isNull() const { return pixmap_.isNull(); }

protected:
    QPixmap pixmap_;
};

// Icon class with the no-argument constructor only.
#define FEEDSUITE_ICON_CLASS_A(Class, Name) \
    class Class : public ICON {             \
    public:                                 \
        Class() : ICON(QStringLiteral(Name)) {} \
    };
// Icon class with the optional load option, width and height.
#define FEEDSUITE_ICON_CLASS_B(Class, Name)                                                        \
    class Class : public ICON {                                                                    \
    public:                                                                                        \
        explicit Class(const QVariant& loadOption = QVariant(), const QVariant& width = QVariant(), \
                       const QVariant& height = QVariant())                                        \
            : ICON(QStringLiteral(Name), loadOption, width, height) {}                             \
    };

// Window icons and button pictures of the programs' windows and dialogs.
FEEDSUITE_ICON_CLASS_A(ICON_COMPTES, "ICON_COMPTES")
FEEDSUITE_ICON_CLASS_A(ICON_DEPENSE, "ICON_DEPENSE")
FEEDSUITE_ICON_CLASS_B(HAVUCH, "HAVUCH")
FEEDSUITE_ICON_CLASS_B(MAYMUNCUK, "MAYMUNCUK")
FEEDSUITE_ICON_CLASS_B(HALICO, "HALICO")
FEEDSUITE_ICON_CLASS_B(SPOROLOG, "SPOROLOG")
FEEDSUITE_ICON_CLASS_B(HEPSEC, "HepSec")
FEEDSUITE_ICON_CLASS_B(HEPKAL, "HepKal")
FEEDSUITE_ICON_CLASS_B(EXIS, "EXIS")
FEEDSUITE_ICON_CLASS_B(PVNKA27, "PVNKA27")
FEEDSUITE_ICON_CLASS_B(OKCVAR, "OKCVar")
FEEDSUITE_ICON_CLASS_B(RSEARCH, "RSearch")
FEEDSUITE_ICON_CLASS_A(PSWICO, "PSWICO")
FEEDSUITE_ICON_CLASS_B(PVNIPTAL2, "PvnIptal2")
FEEDSUITE_ICON_CLASS_B(PVNOK2, "PVNOK2")
FEEDSUITE_ICON_CLASS_B(PVNATLA, "PvnAtla")
FEEDSUITE_ICON_CLASS_B(PVNMAIN, "PVNMAIN")
FEEDSUITE_ICON_CLASS_B(COPKUTU, "COPKUTU")
FEEDSUITE_ICON_CLASS_B(KAYEKLE, "KAYEKLE")
FEEDSUITE_ICON_CLASS_B(YUKOK, "YukOk")
FEEDSUITE_ICON_CLASS_B(ASOK, "AsOk")
FEEDSUITE_ICON_CLASS_B(FILLZERO, "FillZero")
FEEDSUITE_ICON_CLASS_B(PMB_MAIN, "PMB_Main")
FEEDSUITE_ICON_CLASS_B(CPKAR, "CPKAR")
FEEDSUITE_ICON_CLASS_A(ICON_AA, "ICON_AA")
FEEDSUITE_ICON_CLASS_A(ICON_NEW, "ICON_NEW")
FEEDSUITE_ICON_CLASS_A(ICON_RECETTE, "ICON_RECETTE")
FEEDSUITE_ICON_CLASS_B(RUNMODE, "RUNMODE")
FEEDSUITE_ICON_CLASS_B(PVNIPTAL, "PvnIptal")
FEEDSUITE_ICON_CLASS_B(PVNYILDIRIM, "PvnYildirim")
FEEDSUITE_ICON_CLASS_B(PVNYILDIRIM2, "PvnYildirim2")
FEEDSUITE_ICON_CLASS_B(SOLAOK, "SolaOk")
FEEDSUITE_ICON_CLASS_B(PVNOK, "PVNOK")
FEEDSUITE_ICON_CLASS_B(SAGAOK, "SagaOk")
FEEDSUITE_ICON_CLASS_B(ARAYAGIR, "ARAYAGIR")
FEEDSUITE_ICON_CLASS_B(PVNICO, "PVNICO")
FEEDSUITE_ICON_CLASS_B(PVNICON, "PVNICON")

// Pictures of the button presets and a few window icons of the control library.
FEEDSUITE_ICON_CLASS_A(ICOCANCELDISABLED, "ICOCANCELDISABLED")
FEEDSUITE_ICON_CLASS_A(ICOCANCELDOWN, "ICOCANCELDOWN")
FEEDSUITE_ICON_CLASS_A(ICOCANCELUP, "ICOCANCELUP")
FEEDSUITE_ICON_CLASS_A(ICOHELPDISABLED, "ICOHELPDISABLED")
FEEDSUITE_ICON_CLASS_A(ICOHELPDOWN, "ICOHELPDOWN")
FEEDSUITE_ICON_CLASS_A(ICOHELPUP, "ICOHELPUP")
FEEDSUITE_ICON_CLASS_A(ICONODISABLED, "ICONODISABLED")
FEEDSUITE_ICON_CLASS_A(ICONODOWN, "ICONODOWN")
FEEDSUITE_ICON_CLASS_A(ICONOUP, "ICONOUP")
FEEDSUITE_ICON_CLASS_A(ICOOKDISABLED, "ICOOKDISABLED")
FEEDSUITE_ICON_CLASS_A(ICOOKDOWN, "ICOOKDOWN")
FEEDSUITE_ICON_CLASS_A(ICOOKUP, "ICOOKUP")
FEEDSUITE_ICON_CLASS_A(ICOLIBRARY, "ICOLIBRARY")
FEEDSUITE_ICON_CLASS_B(PVNTOD, "PVNTOD")
FEEDSUITE_ICON_CLASS_B(YMEKLE, "YMEkle")
FEEDSUITE_ICON_CLASS_B(URTDETAY, "UrtDetay")
FEEDSUITE_ICON_CLASS_B(COPKUTUX, "COPKUTUX")
FEEDSUITE_ICON_CLASS_B(COWCOWDISABLE, "COWCOWDISABLE")
FEEDSUITE_ICON_CLASS_B(YMEKLEDOWN, "YMEkleDown")
FEEDSUITE_ICON_CLASS_B(COWCOWDOWN, "COWCOWDOWN")
FEEDSUITE_ICON_CLASS_B(COWCOW, "COWCOW")
FEEDSUITE_ICON_CLASS_B(HTANIDISABLE, "HTANIDISABLE")
FEEDSUITE_ICON_CLASS_B(HTANIUP, "HTANIUP")
FEEDSUITE_ICON_CLASS_B(HTANIDOWN, "HTANIDOWN")
FEEDSUITE_ICON_CLASS_B(CKATILIMDISABLE, "CKATILIMDISABLE")
FEEDSUITE_ICON_CLASS_B(FORMUP, "FORMUP")
FEEDSUITE_ICON_CLASS_B(FORMDOWN, "FORMDOWN")
FEEDSUITE_ICON_CLASS_B(COARITMEUP, "COARITMEUP")
FEEDSUITE_ICON_CLASS_B(INTERPOLDOWN, "INTERPOLDOWN")
FEEDSUITE_ICON_CLASS_B(INTERPOLUP, "INTERPOLUP")
FEEDSUITE_ICON_CLASS_B(COARITMEDOWN, "COARITMEDOWN")
FEEDSUITE_ICON_CLASS_B(ARGIRUP, "ARGIRUP")
FEEDSUITE_ICON_CLASS_B(ARGIRDOWN, "ARGIRDOWN")
FEEDSUITE_ICON_CLASS_B(KAPIUP, "KAPIUP")
FEEDSUITE_ICON_CLASS_B(KAPIDOWN, "KAPIDOWN")
FEEDSUITE_ICON_CLASS_B(COPKUTUBMP, "COPKUTUBMP")
FEEDSUITE_ICON_CLASS_B(GREENNOTEPADDOWN, "greenNotepadDown")
FEEDSUITE_ICON_CLASS_B(GREENNOTEPAD, "greenNotepad")
FEEDSUITE_ICON_CLASS_B(PRINTERUP, "PRINTERUP")
FEEDSUITE_ICON_CLASS_B(PRINTERDOWN, "PRINTERDOWN")
FEEDSUITE_ICON_CLASS_B(HEPKALDOWN, "HepKalDown")
FEEDSUITE_ICON_CLASS_B(HEPKALUP, "HepKalUp")
FEEDSUITE_ICON_CLASS_B(HEPSECDOWN, "HepSecDown")
FEEDSUITE_ICON_CLASS_B(HEPSECDISABLE, "HepSecDisable")
FEEDSUITE_ICON_CLASS_B(HEPKALDISABLE, "HepKalDisable")
FEEDSUITE_ICON_CLASS_B(COPKUTUDOWN, "COPKUTUDOWN")
FEEDSUITE_ICON_CLASS_B(PRINTERDISABLE, "PRINTERDISABLE")
FEEDSUITE_ICON_CLASS_B(GREENNOTEPADDISABLE, "greenNotepadDisable")
FEEDSUITE_ICON_CLASS_B(COPKUTUUP, "COPKUTUUP")
FEEDSUITE_ICON_CLASS_B(COPKUTUDISABLE, "COPKUTUDISABLE")
FEEDSUITE_ICON_CLASS_B(BMMUHTDOWN, "BmMuhtDown")
FEEDSUITE_ICON_CLASS_B(BMMUHT, "BmMuht")
FEEDSUITE_ICON_CLASS_B(HEPSECUP, "HepSecUp")
FEEDSUITE_ICON_CLASS_B(SEARCH, "Search")
FEEDSUITE_ICON_CLASS_B(CKATILIMDOWN, "CKATILIMDOWN")
FEEDSUITE_ICON_CLASS_B(CKATILIM, "CKATILIM")
FEEDSUITE_ICON_CLASS_B(HESMAKDOWN, "HESMAKDOWN")
FEEDSUITE_ICON_CLASS_B(HESMAK, "HESMAK")
FEEDSUITE_ICON_CLASS_B(RAPORALUP, "RAPORALUP")
FEEDSUITE_ICON_CLASS_B(RAPORALDOWN, "RAPORALDOWN")
FEEDSUITE_ICON_CLASS_B(AMDONUP, "AMDonUp")
FEEDSUITE_ICON_CLASS_B(URTDETAYDOWN, "UrtDetayDown")
FEEDSUITE_ICON_CLASS_B(STKDOWN, "STKDOWN")
FEEDSUITE_ICON_CLASS_B(STKUP, "STKUP")
FEEDSUITE_ICON_CLASS_B(NODISABLED, "NODISABLED")
FEEDSUITE_ICON_CLASS_B(NOUP, "NOUP")
FEEDSUITE_ICON_CLASS_B(NODOWN, "NODOWN")
FEEDSUITE_ICON_CLASS_B(DISKUP, "DiskUp")
FEEDSUITE_ICON_CLASS_B(DISKDOWN, "DiskDown")
FEEDSUITE_ICON_CLASS_B(DISKDISABLED, "DiskDisabled")
FEEDSUITE_ICON_CLASS_B(PYPYDUP, "PYPYDUP")
FEEDSUITE_ICON_CLASS_B(PYPYDDOWN, "PYPYDDOWN")
FEEDSUITE_ICON_CLASS_B(GRPUP, "GRPUP")
FEEDSUITE_ICON_CLASS_B(GRPDOWN, "GRPDOWN")
FEEDSUITE_ICON_CLASS_B(GRUPBELIRUP, "GrupBelirUp")
FEEDSUITE_ICON_CLASS_B(GRUPBELIRDOWN, "GrupBelirDown")
FEEDSUITE_ICON_CLASS_B(RUNRUN, "RunRun")
FEEDSUITE_ICON_CLASS_B(RUNRUNDOWN, "RunRunDown")
FEEDSUITE_ICON_CLASS_B(RUNRUNDISABLE, "RunRunDisable")
FEEDSUITE_ICON_CLASS_B(MEKOANALDOWN, "MEkoAnalDown")
FEEDSUITE_ICON_CLASS_B(MEKOANAL, "MEkoAnal")
FEEDSUITE_ICON_CLASS_B(BENZHMOUP, "BENZHMOUP")
FEEDSUITE_ICON_CLASS_B(BENZHMODOWN, "BENZHMODOWN")
FEEDSUITE_ICON_CLASS_B(AMDONDOWN, "AMDonDown")
