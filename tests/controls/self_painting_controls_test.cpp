// Bitmap buttons (image choice, layout, mouse and key clicks, presets) and the hyperlink control.
#include <gtest/gtest.h>

#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include "controls/hyperlink.h"
#include "controls/vex_bitmap_button.h"
#include "core/gui/icons.h"

using bitmapbutton::CaptionPos;
using bitmapbutton::ImageChoice;

namespace {

// An owner window whose slots count their calls.
class RecordingOwner : public QWidget {
    Q_OBJECT
public:
    int okCalls = 0;
    int linkCalls = 0;
public slots:
    // Found at run time by name: a control whose objectName is OKBTN calls this slot on its owner.
    // Renaming it breaks the lookup without a compile error.
    void OKBTN() { ++okCalls; }
    void LINKSLOT() { ++linkCalls; }
};

// Hues lie 60 degrees apart so the pictures differ; fromHsv takes hues below 360, so count may be
// at most 6.
QList<QPixmap> images(int count) {
    QList<QPixmap> list;
    for (int i = 0; i < count; ++i) {
        QPixmap p(16, 16);
        p.fill(QColor::fromHsv(i * 60, 255, 255));
        list.append(p);
    }
    return list;
}

// Delivers the event at once and straight to the widget, at places outside it too, as a drag
// needs. Qt's rule is that a move has no causing button; what is held down goes in buttons.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

}  // namespace

// Index 0 is the normal picture, 1 pressed, 2 hot and 3 disabled, and the rows show the fallbacks
// of shorter lists. Hot with two images uses 1; disabled with three images or one uses 0 and sets
// the flag; an empty list gives -1.
TEST(BitmapButton, ImageChoiceTable) {
    struct Case {
        int count;
        bool pressed, hot, enabled;
        ImageChoice choice;
    };
    const Case cases[] = {
        {0, true, false, true, {-1, false}}, {1, true, true, true, {0, false}},  {2, true, false, true, {1, false}},
        {2, false, true, true, {1, false}},  {3, false, true, true, {2, false}}, {4, false, false, true, {0, false}},
        {3, false, false, false, {0, true}}, {4, false, false, false, {3, false}}, {1, false, false, false, {0, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bitmapbutton::chooseImage(c.count, c.pressed, c.hot, c.enabled), c.choice)
            << c.count << c.pressed << c.hot << c.enabled;
}

// RIGHT, for example, puts the image 8 from the left at y (24 - 16) / 2 = 4, and the text at 92 -
// 30 = 62. RIGHT and LEFT name the caption's side, while TOP and BOTTOM name the side the image
// moves to. Against CENTER, TOP lifts the image by 4 and lowers the text by 2; BOTTOM does the
// reverse. The last check needs floor division: (10 - 13) / 2 has to be -2, where C++ integer
// division gives -1.
TEST(BitmapButton, LayoutTable) {
    const QRect client(0, 0, 100, 24);
    const QSize image(16, 16), text(30, 12);
    struct Case {
        CaptionPos pos;
        QRect image;
        QRect text;
    };
    const Case cases[] = {
        {CaptionPos::RIGHT, QRect(8, 4, 16, 16), QRect(62, 6, 30, 12)},
        {CaptionPos::LEFT, QRect(76, 4, 16, 16), QRect(8, 6, 30, 12)},
        {CaptionPos::TOP, QRect(42, 0, 16, 16), QRect(35, 8, 30, 12)},
        {CaptionPos::BOTTOM, QRect(42, 8, 16, 16), QRect(35, 4, 30, 12)},
        {CaptionPos::CENTER, QRect(42, 4, 16, 16), QRect(35, 6, 30, 12)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bitmapbutton::imageRect(client, image, c.pos, false), c.image) << int(c.pos);
        EXPECT_EQ(bitmapbutton::textRect(client, text, false, c.pos, false), c.text) << int(c.pos);
        EXPECT_EQ(bitmapbutton::imageRect(client, image, c.pos, true), c.image.translated(0, 2));
    }
    // The caption ends 8 pixels from the right edge; an empty caption takes the client area inset by 6.
    const QRect right = bitmapbutton::textRect(client, text, false, CaptionPos::RIGHT, false);
    EXPECT_EQ(right.x() + right.width(), 92);
    EXPECT_EQ(bitmapbutton::textRect(client, text, true, CaptionPos::RIGHT, true), QRect(6, 6, 88, 12));
    // Centring rounds towards minus infinity.
    EXPECT_EQ(bitmapbutton::imageRect(QRect(0, 0, 10, 10), QSize(13, 13), CaptionPos::CENTER, false).topLeft(),
              QPoint(-2, -2));
}

TEST(BitmapButton, WidgetLayoutStateAndDropDown) {
    VEXBITMAPBUTTON button(nullptr, QStringLiteral("Tamam"));
    button.resize(100, 24);
    button.IMAGELIST(images(3));
    button.CAPTIONPOS(CaptionPos::RIGHT);
    button.CAPTIONPOS(static_cast<CaptionPos>(42));  // ignored
    EXPECT_EQ(button.CAPTIONPOS(), CaptionPos::RIGHT);
    EXPECT_EQ(button.currentImageRect(), QRect(8, 4, 16, 16));
    const QRect text = button.currentTextRect();
    EXPECT_EQ(text.x() + text.width(), 92);
    button.setEnabled(false);
    EXPECT_EQ(button.shownImage(), (ImageChoice{0, true}));
    // y was 4 while the button was enabled; disabled with three images, image 0 is drawn 2 lower.
    EXPECT_EQ(button.currentImageRect(), QRect(8, 6, 16, 16));
    button.IMAGELIST(images(4));
    EXPECT_EQ(button.shownImage(), (ImageChoice{3, false}));
    EXPECT_FALSE(button.grab().isNull());

    VEXDROPDOWNBITMAPBUTTON drop(nullptr, QStringLiteral("Liste"));
    drop.resize(100, 24);
    // The arrow strip takes 14 pixels of the 100, and the caption is centred in the 86 that are
    // left.
    EXPECT_EQ(drop.clientRect(), QRect(0, 0, 86, 24));
    const QRect dropText = drop.currentTextRect();
    EXPECT_EQ(dropText.x(), (86 - dropText.width()) / 2);
    const QImage face = drop.grab().toImage();
    // The arrow's widest row is black, in the strip at the right.
    const int y = 24 / 2 - 2;
    // The widest row runs from x 89 to 93 at y 10; the pixel at 94 must no longer be black.
    EXPECT_EQ(face.pixelColor(100 - 11, y), QColor(Qt::black));
    EXPECT_EQ(face.pixelColor(100 - 7, y), QColor(Qt::black));
    EXPECT_NE(face.pixelColor(100 - 6, y), QColor(Qt::black));
}

// The calls are counted on the owner, whose slot is picked by the button's objectName. The counts
// are not reset between the steps, so the expected values build on one another.
TEST(BitmapButton, MouseAndKeyClicksReachTheOwner) {
    RecordingOwner owner;
    owner.resize(300, 100);
    auto* button = new VEXBITMAPBUTTON(&owner, QStringLiteral("Tamam"));
    button->setObjectName(QStringLiteral("OKBTN"));
    button->setGeometry(10, 10, 100, 24);
    button->IMAGELIST(images(3));
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const QPoint inside(50, 12), outside(200, 60);

    // Press, drag out, release outside: no call.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_TRUE(button->pressedLook());
    // The left button is still held, so this is a drag: the button pops up while the pointer is
    // off it but keeps waiting for the release.
    sendMouse(button, QEvent::MouseMove, outside, Qt::LeftButton);
    EXPECT_FALSE(button->pressedLook());
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, outside);
    EXPECT_EQ(owner.okCalls, 0);

    // Drag back in before releasing: one call.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, inside);
    sendMouse(button, QEvent::MouseMove, outside, Qt::LeftButton);
    sendMouse(button, QEvent::MouseMove, inside, Qt::LeftButton);
    EXPECT_TRUE(button->pressedLook());
    EXPECT_EQ(button->shownImage().index, 1);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(owner.okCalls, 1);

    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(owner.okCalls, 2);

    // Hover makes it hot (image 2); pressed by the program it looks pressed, not hot.
    QTest::mouseMove(button, QPoint(40, 12));
    // A move with no button held is sent directly as well, so the hot state does not rest on the
    // system cursor moving.
    sendMouse(button, QEvent::MouseMove, QPoint(41, 12), Qt::NoButton);
    EXPECT_TRUE(button->hot());
    EXPECT_EQ(button->shownImage().index, 2);
    button->setDown(true);
    EXPECT_FALSE(button->hot());
    EXPECT_EQ(button->shownImage().index, 1);
    EXPECT_FALSE(button->grab().isNull());
    button->setDown(false);

    // A button whose name the owner does not implement clicks without calling anything.
    button->setObjectName(QStringLiteral("NOSUCHSLOT"));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(owner.okCalls, 2);
}

// The table fixes class name, icon name and order, since entries are compared by index. An entry
// with an icon gets one 16 by 16 image and its caption on the right; one without gets no image and
// a centred caption.
TEST(BitmapButton, PresetsTable) {
    const QList<QPair<QString, QString>> expected = {
        {"OKBMPBUTTON", "ICOOKUP"},        {"CANCELBMPBUTTON", "ICOCANCELUP"}, {"EKLEBMPBUTTON", "YMEKLE"},
        {"NOBMPBUTTON", "ICONOUP"},        {"HELPBMPBUTTON", "ICOHELPUP"},     {"RUNBMPBUTTON", "RUNRUN"},
        {"SILBMPBUTTON", ""},              {"NRCBMPBUTTON", "COWCOW"},         {"CKTLBMPBUTTON", "CKATILIM"},
        {"STKBMPBUTTON", "STKUP"},         {"HTANIBMPBUTTON", "HTANIUP"},      {"COPKUTBMPBUTTON", "COPKUTUUP"},
        {"NOTEPADBMPBUTTON", "GREENNOTEPAD"}, {"HMAKBMPBUTTON", "HESMAK"},     {"HSECBMPBUTTON", "HEPSECUP"},
        {"HKALBMPBUTTON", "HEPKALUP"},     {"SEARCHBMPBUTTON", "SEARCH"},      {"BMCBMPBUTTON", "BMMUHT"},
        {"COARITBMPBUTTON", "COARITMEUP"}, {"FORMBMPBUTTON", "FORMUP"},        {"INTERPOLBMPBUTTON", ""},
        {"KAPIBMPBUTTON", "KAPIUP"},       {"PRINTBMPBUTTON", "PRINTERUP"},    {"UDETAYBMPBUTTON", "URTDETAY"},
        {"AGBMPBUTTON", "ARGIRUP"},
    };
    ASSERT_EQ(bitmapButtonPresets().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const auto& [className, icon] = expected.at(i);
        SCOPED_TRACE(className.toStdString());
        const BitmapButtonPreset& preset = bitmapButtonPresets().at(i);
        EXPECT_EQ(QString::fromLatin1(preset.className), className);
        // A preset without an icon may hold a null pointer or an empty text; both are compared as
        // "".
        EXPECT_EQ(QString::fromLatin1(preset.icon ? preset.icon : ""), icon);
        std::unique_ptr<VEXBITMAPBUTTON> button(createBitmapButtonPreset(className, nullptr, QStringLiteral("Yazı")));
        ASSERT_TRUE(button);
        // Asks the object itself: a preset class without its own Q_OBJECT would report the name of
        // its base.
        EXPECT_EQ(QString::fromLatin1(button->metaObject()->className()), className);
        EXPECT_EQ(button->CAPTION(), QStringLiteral("Yazı"));
        if (icon.isEmpty()) {
            EXPECT_TRUE(button->IMAGELIST().isEmpty());
            EXPECT_EQ(button->CAPTIONPOS(), CaptionPos::CENTER);
            continue;
        }
        ASSERT_EQ(button->IMAGELIST().size(), 1);
        EXPECT_EQ(button->imageSize(), QSize(16, 16));
        EXPECT_EQ(button->CAPTIONPOS(), CaptionPos::RIGHT);
        // Makes sure the icon exists first, so the comparison below cannot pass on two empty
        // pictures.
        ASSERT_TRUE(gui::findIconResource(icon));
        EXPECT_EQ(button->IMAGELIST().first().toImage(),
                  ICON(icon).pixmap().scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage());
        // One image: pressed and hot show it too.
        button->setDown(true);
        EXPECT_EQ(button->shownImage().index, 0);
    }
    EXPECT_EQ(createBitmapButtonPreset(QStringLiteral("NOPE")), nullptr);
}

namespace {

// Replaces the opener shared by all hyperlinks, so clicks are recorded and no browser starts. The
// destructor puts the old one back, or later tests would call a lambda whose object is gone. The
// lambda keeps this, so the object must stay in place while it is in use.
struct RecordingOpener {
    RecordingOpener() {
        previous = VEXHYPERLINK::setOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    ~RecordingOpener() { VEXHYPERLINK::setOpener(previous); }
    QList<QUrl> opened;
    VEXHYPERLINK::Opener previous;
};

}  // namespace

// A click tries three things in turn and stops at the first that applies: the ACTION target, the
// owner's slot named like the link, then the caption as a target. The steps below take the
// candidates away one by one.
TEST(Hyperlink, ClickRunsActionThenOwnerSlotThenCaption) {
    RecordingOpener opener;
    RecordingOwner owner;
    owner.resize(300, 100);
    auto* link = new VEXHYPERLINK(&owner, QStringLiteral("https://example.org/caption"));
    link->move(10, 10);
    link->setObjectName(QStringLiteral("LINKSLOT"));
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link->TEXTCOLOR(), QColor(0, 0, 255));

    // The objectName matches a slot too, so a linkCalls of 0 shows that ACTION comes first.
    link->ACTION(QStringLiteral("https://example.org/action"));
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl("https://example.org/action")});
    EXPECT_EQ(owner.linkCalls, 0);

    link->ACTION(QString());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(owner.linkCalls, 1);
    EXPECT_EQ(opener.opened.size(), 1);

    link->setObjectName(QStringLiteral("NOTASLOT"));
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.opened.last(), QUrl("https://example.org/caption"));
    QTest::mouseClick(link, Qt::RightButton);
    EXPECT_EQ(opener.opened.size(), 2);

    // An executable file is refused; a document opens as a file URL.
    QTemporaryDir dir;
    const QString program = dir.filePath("run.sh");
    const QString document = dir.filePath("notes.txt");
    for (const QString& path : {program, document}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    link->CAPTION(program);
    QTest::mouseClick(link, Qt::LeftButton);
    // The same program written as a file URL has to be refused like the plain path.
    link->CAPTION(QUrl::fromLocalFile(program).toString());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opener.opened.size(), 2);
    link->CAPTION(document);
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(opener.opened.size(), 3);
    EXPECT_EQ(opener.opened.last(), QUrl::fromLocalFile(document));
}

// Web and mail addresses pass, the scheme in capitals too. Other schemes, a missing file, an
// executable, a directory, plain words and empty text give an empty URL, which is how openableUrl
// says no.
TEST(Hyperlink, OpenableTargets) {
    struct Case {
        const char* text;
        bool opens;
    };
    for (const Case& c : {Case{"http://example.org", true}, Case{"HTTPS://example.org/a?b=1", true},
                          Case{"mailto:info@example.org", true}, Case{"javascript:alert(1)", false},
                          Case{"ftp://example.org/x", false}, Case{"/no/such/document.txt", false},
                          Case{"", false}, Case{"Bilgi & Yardım", false}, Case{"/bin/sh", false},
                          Case{"file:///bin/sh", false}, Case{"/tmp", false}})
        EXPECT_EQ(!VEXHYPERLINK::openableUrl(QString::fromUtf8(c.text)).isEmpty(), c.opens) << c.text;
}

// The link starts from the owner's font and adds the underline to its own copy, so the bold comes
// through and the owner stays without underline.
TEST(Hyperlink, OwnFontAndAutoSize) {
    QWidget owner;
    QFont bold = owner.font();
    bold.setBold(true);
    owner.setFont(bold);
    auto* link = new VEXHYPERLINK(&owner, QStringLiteral("A & B"));
    EXPECT_FALSE(owner.font().underline());
    EXPECT_TRUE(owner.font().bold());
    EXPECT_TRUE(link->FONT().underline());
    EXPECT_TRUE(link->FONT().bold());

    // Rendered before the width is read, so a size worked out as late as painting is already in
    // place.
    link->grab();
    const int narrow = link->width();
    EXPECT_EQ(narrow, QFontMetrics(link->FONT()).horizontalAdvance(QStringLiteral("A & B")));  // "&" as it stands
    link->CAPTION(QStringLiteral("A much longer caption"));
    link->grab();
    EXPECT_GT(link->width(), narrow);
    const int wide = link->width();
    link->AUTOSIZE(false);
    link->CAPTION(QStringLiteral("A much, much longer caption than before"));
    link->grab();
    EXPECT_EQ(link->width(), wide);

    // Opaque: the background is filled; transparent: only the text is drawn.
    link->CAPTION(QStringLiteral("x"));
    // Auto size is off, so the 60 by 20 stays; a short "x" leaves the pixel at 55, 2 to the
    // background alone.
    link->resize(60, 20);
    link->setBackground(QBrush(Qt::green));
    EXPECT_EQ(link->grab().toImage().pixelColor(55, 2), QColor(Qt::green));
    link->TRANSPARENT(true);
    EXPECT_NE(link->grab().toImage().pixelColor(55, 2), QColor(Qt::green));
}

#include "self_painting_controls_test.moc"
