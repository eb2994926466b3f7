#include "core/gui/icons.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace gui {
namespace {

using G = Glyph;

// name, width, height, colours, bitmap, theme name, our picture, colour, letters
const QList<IconResource> kIcons = {
    // Window icons and button pictures of the programs' windows and dialogs.
    {"ICON_COMPTES", 32, 32, 256, false, nullptr, G::Flask, 0x7b3fa0, nullptr},
    {"ICON_DEPENSE", 32, 32, 256, false, nullptr, G::Sack, 0xa0522d, nullptr},
    {"HAVUCH", 32, 32, 16, false, nullptr, G::Carrot, 0xf07818, nullptr},
    {"MAYMUNCUK", 32, 32, 16, false, nullptr, G::Key, 0xc89600, nullptr},
    {"HALICO", 32, 32, 16, false, nullptr, G::Grid, 0x1f5fbf, nullptr},
    {"SPOROLOG", 32, 32, 16, false, nullptr, G::StateNotSolved, 0x808080, nullptr},
    {"HepSec", 32, 32, 256, false, nullptr, G::BoxesTicked, 0x1f5fbf, nullptr},
    {"HepKal", 32, 32, 256, false, nullptr, G::BoxesEmpty, 0x1f5fbf, nullptr},
    {"EXIS", 32, 32, 16, false, nullptr, G::StateNoSolution, 0xd02020, nullptr},
    {"PVNKA27", 32, 32, 256, false, nullptr, G::ProgramEmblem, 0x2e7d32, nullptr},
    {"OKCVar", 32, 32, 16, false, nullptr, G::StateOptimum, 0x1f9d35, nullptr},
    {"RSearch", 32, 32, 16, false, "edit-find", G::Magnifier, 0x1f5fbf, nullptr},
    {"PSWICO", 32, 32, 16, false, nullptr, G::Padlock, 0xc89600, nullptr},
    {"PvnIptal2", 32, 32, 16, false, nullptr, G::Cross, 0xd02020, nullptr},
    {"PVNOK2", 32, 32, 16, false, nullptr, G::Tick, 0x1f9d35, nullptr},
    {"PvnAtla", 32, 32, 256, false, nullptr, G::SkipArrow, 0x1f5fbf, nullptr},
    {"PVNMAIN", 32, 32, 16, false, nullptr, G::Rows, 0x00897b, nullptr},
    {"COPKUTU", 32, 32, 16, false, nullptr, G::Bin, 0x2aa0b0, nullptr},
    {"KAYEKLE", 32, 32, 16, false, nullptr, G::SheetPlus, 0x1f9d35, nullptr},
    {"YukOk", 32, 32, 16, false, nullptr, G::ArrowUp, 0x1f9d35, nullptr},
    {"AsOk", 32, 32, 16, false, nullptr, G::ArrowDown, 0xd02020, nullptr},
    {"bmpBack", 74, 74, 0, true, nullptr, G::Background, 0xe8eef8, nullptr},
    {"FillZero", 32, 32, 16, false, nullptr, G::Zero, 0x1f5fbf, nullptr},
    {"PMB_Main", 32, 32, 16, false, nullptr, G::Database, 0xe07000, nullptr},
    {"CPKAR", 32, 32, 16, false, nullptr, G::Pie, 0x1f5fbf, nullptr},
    {"ICON_AA", 32, 32, 256, false, nullptr, G::Letters, 0x1f5fbf, "Aa"},
    {"ICON_NEW", 16, 16, 16, false, "document-new", G::SheetNew, 0x1f5fbf, nullptr},
    {"ICON_RECETTE", 32, 32, 256, false, nullptr, G::SheetLines, 0x1f5fbf, nullptr},
    {"RUNMODE", 32, 32, 16, false, nullptr, G::Play, 0x1f9d35, nullptr},
    {"PvnIptal", 32, 32, 16, false, nullptr, G::Cross, 0xd02020, nullptr},
    {"PvnYildirim", 32, 32, 16, false, nullptr, G::Lightning, 0xf0c000, nullptr},
    {"PvnYildirim2", 32, 32, 16, false, nullptr, G::Lightning, 0xf07818, nullptr},
    {"SolaOk", 32, 32, 16, false, nullptr, G::ArrowLeft, 0x1f5fbf, nullptr},
    {"PVNOK", 32, 32, 16, false, nullptr, G::Tick, 0x1f9d35, nullptr},
    {"SagaOk", 32, 32, 16, false, nullptr, G::ArrowRight, 0x1f5fbf, nullptr},
    {"ARAYAGIR", 32, 32, 16, false, nullptr, G::InsertBetween, 0x1f5fbf, nullptr},
    {"PVNICO", 48, 48, 256, false, nullptr, G::ProgramEmblem, 0x2e7d32, nullptr},
    {"PVNICON", 48, 48, 256, false, nullptr, G::ProgramEmblem, 0x1b5e20, nullptr},
    {"IDI_COCPADICON", 32, 32, 16, false, "accessories-text-editor", G::Notepad, 0x1f5fbf, nullptr},
    // Menu pictures.
    {"CHECKBMP1", 16, 16, 16, true, nullptr, G::CheckMark, 0x202020, nullptr},
    {"CHECKBMP0", 16, 16, 16, true, nullptr, G::EmptyBox, 0x202020, nullptr},
    // Bitmaps of the buttons embedded in entry fields (released and pressed).
    {"IBM_CALUP", 26, 21, 16, true, nullptr, G::Calendar, 0xd02020, nullptr},
    {"IBM_CALDN", 26, 21, 16, true, nullptr, G::Calendar, 0xd02020, nullptr},
    {"IBM_MAGNIFUP", 22, 21, 16, true, nullptr, G::Magnifier, 0x1f5fbf, nullptr},
    {"IBM_MAGNIFDN", 22, 21, 16, true, nullptr, G::Magnifier, 0x1f5fbf, nullptr},
    // Pictures of the button presets and a few window icons of the control library.
    {"ICOCANCELDISABLED", 32, 32, 16, false, nullptr, G::Cross, 0xd02020, nullptr},
    {"ICOCANCELDOWN", 32, 32, 16, false, nullptr, G::Cross, 0xd02020, nullptr},
    {"ICOCANCELUP", 32, 32, 16, false, nullptr, G::Cross, 0xd02020, nullptr},
    {"ICOHELPDISABLED", 32, 32, 16, false, nullptr, G::Question, 0x00a0c0, nullptr},
    {"ICOHELPDOWN", 32, 32, 16, false, nullptr, G::Question, 0x00a0c0, nullptr},
    {"ICOHELPUP", 32, 32, 16, false, nullptr, G::Question, 0x00a0c0, nullptr},
    {"ICONODISABLED", 32, 32, 16, false, nullptr, G::Prohibition, 0xd02020, nullptr},
    {"ICONODOWN", 32, 32, 16, false, nullptr, G::Prohibition, 0xd02020, nullptr},
    {"ICONOUP", 32, 32, 16, false, nullptr, G::Prohibition, 0xd02020, nullptr},
    {"ICOOKDISABLED", 32, 32, 16, false, nullptr, G::Tick, 0x1f9d35, nullptr},
    {"ICOOKDOWN", 32, 32, 16, false, nullptr, G::Tick, 0x1f9d35, nullptr},
    {"ICOOKUP", 32, 32, 16, false, nullptr, G::Tick, 0x1f9d35, nullptr},
    {"ICOLIBRARY", 32, 32, 16, false, nullptr, G::Letters, 0x6a1b9a, "VL"},
    {"PVNTOD", 32, 32, 16, false, nullptr, G::Wheel, 0xd02020, nullptr},
    {"YMEkle", 16, 16, 16, false, nullptr, G::ArrowDownRight, 0x1f5fbf, nullptr},
    {"UrtDetay", 16, 16, 16, false, nullptr, G::BoxInlay, 0x1f5fbf, nullptr},
    {"COPKUTUX", 32, 32, 16, false, nullptr, G::Bin, 0x2aa0b0, nullptr},
    {"COWCOWDISABLE", 16, 16, 16, false, nullptr, G::Cow, 0x1f9d35, nullptr},
    {"YMEkleDown", 16, 16, 16, false, nullptr, G::ArrowDownRight, 0x1f5fbf, nullptr},
    {"COWCOWDOWN", 16, 16, 16, false, nullptr, G::Cow, 0x1f9d35, nullptr},
    {"COWCOW", 16, 16, 16, false, nullptr, G::Cow, 0x1f9d35, nullptr},
    {"HTANIDISABLE", 16, 16, 16, false, nullptr, G::Grid, 0x1f5fbf, nullptr},
    {"HTANIUP", 16, 16, 16, false, nullptr, G::Grid, 0x1f5fbf, nullptr},
    {"HTANIDOWN", 16, 16, 16, false, nullptr, G::Grid, 0x1f5fbf, nullptr},
    {"CKATILIMDISABLE", 16, 16, 16, false, nullptr, G::BarsHorizontal, 0x1f5fbf, nullptr},
    {"FORMUP", 16, 16, 16, false, nullptr, G::Form, 0x1f5fbf, nullptr},
    {"FORMDOWN", 16, 16, 16, false, nullptr, G::Form, 0x1f5fbf, nullptr},
    {"COARITMEUP", 16, 16, 256, false, nullptr, G::Arithmetic, 0x1f5fbf, nullptr},
    {"INTERPOLDOWN", 16, 16, 256, false, nullptr, G::Curves, 0x1f5fbf, nullptr},
    {"INTERPOLUP", 16, 16, 256, false, nullptr, G::Curves, 0x1f5fbf, nullptr},
    {"COARITMEDOWN", 16, 16, 256, false, nullptr, G::Arithmetic, 0x1f5fbf, nullptr},
    {"ARGIRUP", 16, 16, 256, false, nullptr, G::Rows, 0x1f5fbf, nullptr},
    {"ARGIRDOWN", 16, 16, 256, false, nullptr, G::Rows, 0x1f5fbf, nullptr},
    {"KAPIUP", 16, 16, 256, false, nullptr, G::Door, 0xc62828, nullptr},
    {"KAPIDOWN", 16, 16, 256, false, nullptr, G::Door, 0xc62828, nullptr},
    {"COPKUTUBMP", 16, 16, 16, false, nullptr, G::Bin, 0x505050, nullptr},
    {"greenNotepadDown", 32, 32, 16, false, nullptr, G::Notepad, 0x1f9d35, nullptr},
    {"greenNotepad", 32, 32, 16, false, nullptr, G::Notepad, 0x1f9d35, nullptr},
    {"PRINTERUP", 16, 16, 16, false, nullptr, G::Printer, 0x505050, nullptr},
    {"PRINTERDOWN", 16, 16, 16, false, nullptr, G::Printer, 0x505050, nullptr},
    {"HepKalDown", 32, 32, 256, false, nullptr, G::BoxesEmpty, 0x1f5fbf, nullptr},
    {"HepKalUp", 32, 32, 256, false, nullptr, G::BoxesEmpty, 0x1f5fbf, nullptr},
    {"HepSecDown", 32, 32, 256, false, nullptr, G::BoxesTicked, 0x1f5fbf, nullptr},
    {"HepSecDisable", 32, 32, 256, false, nullptr, G::BoxesTicked, 0x1f5fbf, nullptr},
    {"HepKalDisable", 32, 32, 256, false, nullptr, G::BoxesEmpty, 0x1f5fbf, nullptr},
    {"COPKUTUDOWN", 16, 16, 16, false, nullptr, G::Bin, 0x2aa0b0, nullptr},
    {"PRINTERDISABLE", 16, 16, 16, false, nullptr, G::Printer, 0x505050, nullptr},
    {"greenNotepadDisable", 32, 32, 16, false, nullptr, G::Notepad, 0x1f9d35, nullptr},
    {"COPKUTUUP", 16, 16, 16, false, nullptr, G::Bin, 0x2aa0b0, nullptr},
    {"COPKUTUDISABLE", 16, 16, 16, false, nullptr, G::Bin, 0x2aa0b0, nullptr},
    {"BmMuhtDown", 16, 16, 16, false, nullptr, G::BarsVertical, 0xd02020, nullptr},
    {"BmMuht", 16, 16, 16, false, nullptr, G::BarsVertical, 0xd02020, nullptr},
    {"HepSecUp", 32, 32, 256, false, nullptr, G::BoxesTicked, 0x1f5fbf, nullptr},
    {"Search", 16, 16, 16, false, "edit-find", G::Magnifier, 0x505050, nullptr},
    {"CKATILIMDOWN", 16, 16, 16, false, nullptr, G::BarsHorizontal, 0x1f5fbf, nullptr},
    {"CKATILIM", 16, 16, 16, false, nullptr, G::BarsHorizontal, 0x1f5fbf, nullptr},
    {"HESMAKDOWN", 16, 16, 16, false, nullptr, G::Calculator, 0x505050, nullptr},
    {"HESMAK", 16, 16, 16, false, nullptr, G::Calculator, 0x505050, nullptr},
    {"RAPORALUP", 32, 32, 16, false, nullptr, G::Tree, 0xf0c000, nullptr},
    {"RAPORALDOWN", 32, 32, 16, false, nullptr, G::Tree, 0xf0c000, nullptr},
    {"AMDonUp", 32, 32, 16, false, nullptr, G::ArrowLeft, 0x1f5fbf, nullptr},
    {"UrtDetayDown", 16, 16, 16, false, nullptr, G::BoxInlay, 0x1f5fbf, nullptr},
    {"STKDOWN", 16, 16, 16, false, nullptr, G::Columns, 0x7b3fa0, nullptr},
    {"STKUP", 16, 16, 16, false, nullptr, G::Columns, 0x7b3fa0, nullptr},
    {"NODISABLED", 32, 32, 16, false, nullptr, G::Prohibition, 0xd02020, nullptr},
    {"NOUP", 32, 32, 16, false, nullptr, G::Prohibition, 0xd02020, nullptr},
    {"NODOWN", 32, 32, 16, false, nullptr, G::Prohibition, 0xd02020, nullptr},
    {"DiskUp", 32, 32, 16, false, nullptr, G::Disk, 0xc62828, nullptr},
    {"DiskDown", 32, 32, 16, false, nullptr, G::Disk, 0xc62828, nullptr},
    {"DiskDisabled", 32, 32, 16, false, nullptr, G::Disk, 0xc62828, nullptr},
    {"PYPYDUP", 16, 16, 16, false, nullptr, G::Percent, 0x1f9d35, nullptr},
    {"PYPYDDOWN", 16, 16, 16, false, nullptr, G::Percent, 0x1f9d35, nullptr},
    {"GRPUP", 16, 16, 256, false, nullptr, G::GroupTiles, 0x1f5fbf, nullptr},
    {"GRPDOWN", 16, 16, 256, false, nullptr, G::GroupTiles, 0x1f5fbf, nullptr},
    {"GrupBelirUp", 32, 32, 256, false, nullptr, G::BoxesTicked, 0x8b1a1a, nullptr},
    {"GrupBelirDown", 32, 32, 256, false, nullptr, G::BoxesTicked, 0x8b1a1a, nullptr},
    {"RunRun", 32, 32, 16, false, nullptr, G::Tree, 0x1f9d35, nullptr},
    {"RunRunDown", 32, 32, 16, false, nullptr, G::Tree, 0x1f9d35, nullptr},
    {"RunRunDisable", 32, 32, 16, false, nullptr, G::Tree, 0x1f9d35, nullptr},
    {"MEkoAnalDown", 32, 32, 16, false, nullptr, G::TreeOutlinedArrow, 0x66bb6a, nullptr},
    {"MEkoAnal", 32, 32, 16, false, nullptr, G::TreeOutlinedArrow, 0x66bb6a, nullptr},
    {"BENZHMOUP", 32, 32, 16, false, nullptr, G::TreeTriangle, 0x2e7d32, nullptr},
    {"BENZHMODOWN", 32, 32, 16, false, nullptr, G::TreeTriangle, 0x2e7d32, nullptr},
    {"AMDonDown", 32, 32, 16, false, nullptr, G::ArrowLeft, 0x1f5fbf, nullptr},
};

// The standard toolbar images that the programs' toolbars use.
const QList<ToolbarImage> kToolbarImages = {
    {1, "document-new", G::SheetNew, 0x1f5fbf},
    {2, "document-open", G::Folder, 0xe0a800},
    {3, "document-close", G::SheetClose, 0xd02020},
    {4, "document-save", G::Disk, 0x1f5fbf},
    {5, "document-print", G::Printer, 0x505050},
    {6, "accessories-text-editor", G::Notepad, 0x1f9d35},
    {12, "preferences-desktop-font", G::FontLetter, 0x202020},
    {21, "format-justify-left", G::AlignLeft, 0x202020},
    {22, "format-justify-center", G::AlignCenter, 0x202020},
    {23, "format-justify-right", G::AlignRight, 0x202020},
    {27, "x-office-spreadsheet", G::Grid, 0x1f9d35},
    {31, "edit-copy", G::Copy, 0x1f5fbf},
    {32, nullptr, G::Columns, 0xe07000},
    {35, "document-save-as", G::Disk, 0x7b3fa0},
    {41, "insert-link", G::Link, 0x1f5fbf},
    {43, "application-exit", G::Exit, 0xc62828},
    {48, "accessories-calculator", G::Calculator, 0x505050},
    {63, "system-software-update", G::Update, 0x1f9d35},
    {64, nullptr, G::SplitWindow, 0x1f5fbf},
    {65, nullptr, G::Sack, 0xa0522d},
    {67, nullptr, G::Flask, 0x7b3fa0},
    {69, "list-add", G::SheetPlus, 0x1f9d35},
    {71, nullptr, G::WindowSize, 0x1f5fbf},
    {80, nullptr, G::BarsVertical, 0x8b1a1a},
    {81, nullptr, G::GroupTiles, 0x1f9d35},
    {83, nullptr, G::Cow, 0x6d4c41},
    {84, nullptr, G::GroupTiles, 0xe07000},
    {89, nullptr, G::Arithmetic, 0x1f5fbf},
    {90, "system-run", G::Play, 0x1f9d35},
    {91, nullptr, G::SheetLines, 0x1f9d35},
    {94, nullptr, G::Chart, 0x1f5fbf},
    {96, nullptr, G::TreeTriangle, 0x2e7d32},
    {100, "document-new", G::SheetNew, 0x1f5fbf},
    {101, "edit-cut", G::Scissors, 0x505050},
    {102, "edit-paste", G::Paste, 0xa0522d},
    {106, nullptr, G::InsertBetween, 0x1f5fbf},
    {108, nullptr, G::Form, 0x1f5fbf},
    {120, "help-contents", G::HelpBook, 0x00a0c0},
    {121, "edit-delete", G::Cross, 0xd02020},
    {127, "go-previous", G::Previous, 0x1f5fbf},
    {128, "go-next", G::Next, 0x1f5fbf},
    {129, "go-first", G::First, 0x1f5fbf},
    {130, "go-last", G::Last, 0x1f5fbf},
};

QColor rgb(unsigned c) { return QColor((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff); }

// Our pictures as an icon engine, so that every size is drawn sharp rather than scaled.
class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(Glyph glyph, unsigned colour, IconVariant variant, QString text)
        : glyph_(glyph), colour_(colour), variant_(variant), text_(std::move(text)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const IconVariant v = mode == QIcon::Disabled ? IconVariant::Disabled : variant_;
        paintGlyph(*painter, rect, glyph_, colour_, v, text_);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            paint(&p, QRect(QPoint(0, 0), size), mode, state);
        }
        return QPixmap::fromImage(image);
    }

    QIconEngine* clone() const override {
        return new GlyphIconEngine(glyph_, colour_, variant_, text_);
    }

    QString key() const override { return QStringLiteral("feedsuite-glyph"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }

private:
    Glyph glyph_;
    unsigned colour_;
    IconVariant variant_;
    QString text_;
};

QIcon glyphIcon(Glyph glyph, unsigned colour, IconVariant variant, const QString& text) {
    return QIcon(new GlyphIconEngine(glyph, colour, variant, text));
}

// A theme icon that can really be drawn (a theme may name pictures in formats Qt cannot read).
QIcon usableThemeIcon(const char* themeName) {
    if (!themeName || !QIcon::hasThemeIcon(QString::fromLatin1(themeName))) return QIcon();
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (icon.pixmap(16, 16).isNull()) return QIcon();
    return icon;
}

// ---- drawing helpers, in a 32 x 32 grid --------------------------------------------------------

QPen pen(const QColor& c, qreal w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void sheet(QPainter& p, const QColor& line) {
    p.setPen(pen(QColor(90, 90, 90), 1.5));
    p.setBrush(Qt::white);
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(20, 3);
    path.lineTo(26, 9);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    p.drawPath(path);
    p.setPen(pen(line, 1.5));
    for (int y = 12; y <= 24; y += 4) p.drawLine(QLineF(10, y, 23, y));
}

void arrow(QPainter& p, const QColor& c, qreal angleDeg) {
    p.save();
    p.translate(16, 16);
    p.rotate(angleDeg);
    QPainterPath path;  // pointing up
    path.moveTo(0, -13);
    path.lineTo(11, 0);
    path.lineTo(5, 0);
    path.lineTo(5, 13);
    path.lineTo(-5, 13);
    path.lineTo(-5, 0);
    path.lineTo(-11, 0);
    path.closeSubpath();
    p.setPen(pen(c.darker(150), 1.5));
    p.setBrush(c);
    p.drawPath(path);
    p.restore();
}

void tick(QPainter& p, const QColor& c, qreal width) {
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(6, 17);
    path.lineTo(13, 24);
    path.lineTo(26, 8);
    p.drawPath(path);
}

void cross(QPainter& p, const QColor& c, qreal width, qreal inset = 7) {
    p.setPen(pen(c, width));
    p.drawLine(QLineF(inset, inset, 32 - inset, 32 - inset));
    p.drawLine(QLineF(32 - inset, inset, inset, 32 - inset));
}

void centredText(QPainter& p, const QRectF& r, const QString& text, const QColor& c, qreal pixelSize,
                 bool bold = true) {
    QFont f = p.font();
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

void tree(QPainter& p, const QColor& arrowColour, bool outlined, bool triangle) {
    p.setPen(pen(QColor(60, 60, 60), 1.5));
    p.drawLine(QLineF(7, 8, 7, 24));
    p.drawLine(QLineF(7, 16, 13, 16));
    p.drawLine(QLineF(7, 8, 13, 8));
    p.drawLine(QLineF(7, 24, 13, 24));
    p.setBrush(QColor(30, 95, 191));
    for (int y : {8, 16, 24}) p.drawEllipse(QPointF(7, y), 3, 3);
    QPainterPath path;
    if (triangle) {
        path.moveTo(16, 8);
        path.lineTo(29, 16);
        path.lineTo(16, 24);
    } else {
        path.moveTo(15, 12);
        path.lineTo(22, 12);
        path.lineTo(22, 7);
        path.lineTo(30, 16);
        path.lineTo(22, 25);
        path.lineTo(22, 20);
        path.lineTo(15, 20);
    }
    path.closeSubpath();
    p.setPen(pen(arrowColour.darker(160), outlined ? 2 : 1));
    p.setBrush(outlined ? QBrush(Qt::white) : QBrush(arrowColour));
    p.drawPath(path);
}

void boxes(QPainter& p, const QColor& frame, bool ticked) {
    p.setPen(pen(frame, 2));
    p.setBrush(QColor(235, 240, 250));
    p.drawRoundedRect(QRectF(2, 3, 28, 26), 3, 3);
    p.setPen(pen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 8, 8, 8));
    p.drawRect(QRectF(6, 19, 8, 8));
    p.setPen(pen(QColor(80, 80, 80), 1.5));
    p.drawLine(QLineF(17, 12, 26, 12));
    p.drawLine(QLineF(17, 23, 26, 23));
    if (ticked) {
        p.setPen(pen(QColor(31, 157, 53), 2.2));
        for (qreal y : {8.0, 19.0}) {
            QPainterPath path;
            path.moveTo(7, y + 4);
            path.lineTo(10, y + 7);
            path.lineTo(15, y - 1);
            p.drawPath(path);
        }
    }
}

void stateDisc(QPainter& p, const QColor& c) {
    QRadialGradient g(QPointF(12, 11), 18);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c);
    p.setPen(pen(c.darker(160), 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 28, 28));
}

void drawGlyph(QPainter& p, Glyph glyph, const QColor& c, const QString& text) {
    switch (glyph) {
    case G::Tick: tick(p, c, 5); break;
    case G::Cross: cross(p, c, 5); break;
    case G::Question:
        p.setPen(pen(c.darker(130), 1.5));
        p.setBrush(c);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        centredText(p, QRectF(3, 3, 26, 26), QStringLiteral("?"), Qt::white, 22);
        break;
    case G::Prohibition:
        p.setPen(pen(c, 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.drawLine(QLineF(8.5, 23.5, 23.5, 8.5));
        break;
    case G::ArrowUp: arrow(p, c, 0); break;
    case G::ArrowDown: arrow(p, c, 180); break;
    case G::ArrowLeft: arrow(p, c, 270); break;
    case G::ArrowRight: arrow(p, c, 90); break;
    case G::ArrowDownRight: arrow(p, c, 135); break;
    case G::SkipArrow: {
        p.setPen(pen(c, 3));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(4, 24);
        path.cubicTo(6, 6, 22, 6, 25, 20);
        p.drawPath(path);
        p.setBrush(c);
        QPolygonF head({QPointF(19, 19), QPointF(29, 17), QPointF(26, 27)});
        p.drawPolygon(head);
        p.setPen(pen(QColor(90, 90, 90), 2));
        p.drawLine(QLineF(3, 28, 29, 28));
        break;
    }
    case G::Magnifier:
        p.setPen(pen(c, 3));
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setPen(pen(c.darker(130), 5));
        p.drawLine(QLineF(18, 18, 27, 27));
        p.setPen(pen(QColor(208, 32, 32), 2));
        p.drawLine(QLineF(9, 9, 15, 15));
        p.drawLine(QLineF(15, 9, 9, 15));
        break;
    case G::Bin:
        p.setPen(pen(c.darker(160), 1.5));
        p.setBrush(c);
        p.drawRect(QRectF(8, 10, 16, 19));
        p.drawRect(QRectF(5, 6, 22, 4));
        p.drawRect(QRectF(13, 3, 6, 3));
        p.setPen(pen(c.darker(200), 1.5));
        for (int x : {12, 16, 20}) p.drawLine(QLineF(x, 13, x, 26));
        break;
    case G::Printer:
        p.setPen(pen(QColor(40, 40, 40), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 19, 14, 10));
        p.setBrush(QColor(31, 157, 53));
        p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
        break;
    case G::Notepad:
        p.setPen(pen(c.darker(160), 1.5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(5, 3, 22, 27), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 8, 16, 19));
        p.setPen(pen(c.darker(130), 1.2));
        for (int y = 12; y <= 24; y += 4) p.drawLine(QLineF(10, y, 22, y));
        break;
    case G::BoxesTicked: boxes(p, c, true); break;
    case G::BoxesEmpty: boxes(p, c, false); break;
    case G::Calculator:
        p.setPen(pen(QColor(40, 40, 40), 1.5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(6, 2, 20, 28), 2, 2);
        p.setBrush(QColor(200, 230, 200));
        p.drawRect(QRectF(9, 5, 14, 6));
        p.setBrush(Qt::white);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) p.drawRect(QRectF(9 + k * 5, 14 + r * 5, 3.5, 3.5));
        break;
    case G::Disk:
        p.setPen(pen(c.darker(170), 1.5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2);
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(9, 3, 14, 9));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 17, 18, 12));
        p.setBrush(c.darker(170));
        p.drawRect(QRectF(18, 4.5, 3, 6));
        break;
    case G::Grid:
        p.setPen(pen(c.darker(140), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 4, 26, 24));
        p.setBrush(c);
        p.drawRect(QRectF(3, 4, 26, 6));
        for (qreal x : {11.0, 20.0}) p.drawLine(QLineF(x, 4, x, 28));
        for (int y : {16, 22}) p.drawLine(QLineF(3, y, 29, y));
        break;
    case G::Rows:
        p.setPen(pen(c.darker(140), 1.5));
        p.setBrush(c);
        p.drawRect(QRectF(3, 3, 26, 26));
        p.setPen(pen(QColor(250, 220, 60), 2.5));
        for (int y = 9; y <= 24; y += 5) p.drawLine(QLineF(10, y, 26, y));
        p.setPen(pen(QColor(208, 32, 32), 1));
        p.setBrush(QColor(208, 32, 32));
        p.drawEllipse(QPointF(6.5, 14), 2, 2);
        break;
    case G::BarsHorizontal: {
        const QColor cols[] = {QColor(208, 32, 32), QColor(31, 157, 53), c, QColor(240, 192, 0)};
        const qreal len[] = {22, 14, 18, 10};
        p.setPen(pen(QColor(60, 60, 60), 1.5));
        p.drawLine(QLineF(4, 3, 4, 29));
        for (int i = 0; i < 4; ++i) {
            p.setBrush(cols[i]);
            p.drawRect(QRectF(5, 4 + i * 6.5, len[i], 5));
        }
        break;
    }
    case G::BarsVertical: {
        const QColor cols[] = {c, Qt::white, QColor(31, 95, 191), QColor(31, 157, 53)};
        p.setPen(pen(QColor(60, 60, 60), 1.2));
        for (int i = 0; i < 4; ++i) {
            p.setBrush(cols[i]);
            p.drawRect(QRectF(4 + i * 6.5, 4, 5.5, 24));
        }
        break;
    }
    case G::Columns:
    case G::Chart: {
        const QColor cols[] = {c, QColor(128, 128, 0), QColor(31, 95, 191)};
        const qreal h[] = {14, 22, 9};
        p.setPen(pen(QColor(60, 60, 60), 1.5));
        p.drawLine(QLineF(3, 29, 29, 29));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(cols[i]);
            p.drawRect(QRectF(5 + i * 8, 28 - h[i], 6, h[i]));
        }
        if (glyph == G::Chart) {
            p.setPen(pen(QColor(208, 32, 32), 2));
            p.drawLine(QLineF(4, 20, 14, 8));
            p.drawLine(QLineF(14, 8, 28, 4));
        }
        break;
    }
    case G::Form:
        p.setPen(pen(c.darker(140), 2));
        p.setBrush(c);
        p.drawRect(QRectF(3, 3, 26, 26));
        p.setPen(pen(QColor(250, 220, 60), 2));
        p.drawLine(QLineF(7, 9, 25, 9));
        p.drawLine(QLineF(7, 14, 25, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(208, 32, 32));
        p.drawRect(QRectF(7, 18, 4, 8));
        p.setBrush(QColor(31, 157, 53));
        p.drawRect(QRectF(14, 20, 4, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(21, 17, 4, 9));
        break;
    case G::Arithmetic:
        p.setPen(pen(c, 3));
        p.drawLine(QLineF(4, 9, 14, 9));
        p.drawLine(QLineF(9, 4, 9, 14));
        p.setPen(pen(QColor(208, 32, 32), 3));
        p.drawLine(QLineF(19, 5, 27, 13));
        p.drawLine(QLineF(27, 5, 19, 13));
        p.setPen(pen(QColor(31, 157, 53), 3));
        p.drawLine(QLineF(8, 24, 24, 24));
        break;
    case G::Curves: {
        p.setBrush(Qt::NoBrush);
        QPainterPath a;
        a.moveTo(3, 27);
        a.cubicTo(12, 27, 18, 4, 29, 4);
        p.setPen(pen(c, 2.5));
        p.drawPath(a);
        QPainterPath b;
        b.moveTo(3, 5);
        b.cubicTo(12, 5, 18, 28, 29, 28);
        p.setPen(pen(QColor(208, 32, 32), 2.5));
        p.drawPath(b);
        break;
    }
    case G::Door:
        p.setPen(pen(c.darker(170), 1.5));
        p.setBrush(c);
        p.drawRect(QRectF(8, 3, 16, 26));
        p.setBrush(QColor(240, 192, 0));
        p.drawEllipse(QPointF(20, 17), 1.8, 1.8);
        break;
    case G::Exit:
        p.setPen(pen(QColor(90, 90, 90), 1.5));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(4, 3, 14, 26));
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(4, 3), QPointF(13, 7), QPointF(13, 31), QPointF(4, 29)}));
        p.setPen(pen(QColor(31, 157, 53), 3));
        p.drawLine(QLineF(17, 16, 29, 16));
        p.drawLine(QLineF(25, 11, 29, 16));
        p.drawLine(QLineF(25, 21, 29, 16));
        break;
    case G::Tree: tree(p, c, false, false); break;
    case G::TreeOutlinedArrow: tree(p, c, true, false); break;
    case G::TreeTriangle: tree(p, c, false, true); break;
    case G::Percent:
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4);
        centredText(p, QRectF(2, 2, 28, 28), QStringLiteral("%"), Qt::white, 22);
        break;
    case G::GroupTiles:
        p.setPen(pen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(12, 3, 17, 17));
        p.setBrush(c);
        p.drawRect(QRectF(3, 12, 17, 17));
        p.setPen(pen(Qt::white, 1.5));
        for (int x = 7; x <= 16; x += 4) p.drawLine(QLineF(x, 14, x, 27));
        break;
    case G::Cow:
        p.setPen(pen(c.darker(160), 1.5));
        p.setBrush(QColor(240, 240, 230));
        p.drawLine(QLineF(8, 9, 3, 3));
        p.drawLine(QLineF(24, 9, 29, 3));
        p.setBrush(c);
        p.drawEllipse(QRectF(3, 9, 7, 5));
        p.drawEllipse(QRectF(22, 9, 7, 5));
        p.drawRoundedRect(QRectF(8, 6, 16, 20), 6, 6);
        p.setBrush(QColor(240, 180, 180));
        p.drawEllipse(QRectF(9, 20, 14, 10));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(12.5, 13), 1.5, 1.5);
        p.drawEllipse(QPointF(19.5, 13), 1.5, 1.5);
        break;
    case G::BoxInlay:
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(QColor(208, 32, 32));
        p.drawRect(QRectF(7, 9, 8, 14));
        p.setBrush(QColor(31, 157, 53));
        p.drawRect(QRectF(17, 9, 8, 14));
        break;
    case G::Wheel: {
        const QColor cols[] = {QColor(208, 32, 32), QColor(240, 192, 0), QColor(31, 157, 53),
                               QColor(31, 95, 191), QColor(123, 63, 160), QColor(240, 120, 24)};
        p.setPen(pen(QColor(60, 60, 60), 1));
        for (int i = 0; i < 6; ++i) {
            p.setBrush(cols[i]);
            p.drawPie(QRectF(3, 3, 26, 26), i * 60 * 16, 60 * 16);
        }
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 4, 4);
        break;
    }
    case G::Letters:
    case G::Calendar:
        p.setPen(pen(c.darker(160), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 6, 24, 22));
        p.setBrush(c);
        p.drawRect(QRectF(4, 6, 24, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) p.drawRect(QRectF(7 + column * 5.5, 14.5 + row * 4.5, 3, 2.5));
        p.setPen(pen(QColor(60, 60, 60), 2));
        p.drawLine(QLineF(10, 3, 10, 9));
        p.drawLine(QLineF(22, 3, 22, 9));
        break;
    case G::Number:
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
        centredText(p, QRectF(2, 2, 28, 28), text, Qt::white, text.size() > 2 ? 11 : 15);
        break;
    case G::Carrot: {
        QPainterPath body;
        body.moveTo(9, 9);
        body.lineTo(21, 9);
        body.lineTo(16, 30);
        body.closeSubpath();
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawPath(body);
        p.setPen(pen(QColor(31, 157, 53), 2.5));
        p.drawLine(QLineF(15, 9, 11, 2));
        p.drawLine(QLineF(15, 9, 15, 1));
        p.drawLine(QLineF(15, 9, 20, 2));
        break;
    }
    case G::Key:
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawEllipse(QRectF(3, 3, 13, 13));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(9.5, 9.5), 2.5, 2.5);
        p.setPen(pen(c.darker(150), 4));
        p.drawLine(QLineF(14, 14, 28, 28));
        p.drawLine(QLineF(23, 23, 27, 19));
        p.drawLine(QLineF(19, 19, 22, 16));
        break;
    case G::Padlock:
        p.setPen(pen(QColor(110, 110, 110), 3.5));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
        p.drawLine(QLineF(9, 11, 9, 15));
        p.drawLine(QLineF(23, 11, 23, 15));
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(5, 14, 22, 15), 2, 2);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(16, 20), 2, 2);
        p.drawLine(QLineF(16, 20, 16, 25));
        break;
    case G::Sack: {
        QPainterPath path;
        path.moveTo(11, 8);
        path.cubicTo(2, 14, 3, 30, 16, 30);
        path.cubicTo(29, 30, 30, 14, 21, 8);
        path.closeSubpath();
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c.lighter(140));
        p.drawPath(path);
        p.setBrush(c);
        p.drawRect(QRectF(11, 5, 10, 3));
        p.setBrush(QColor(240, 192, 0));
        for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(10 + i * 6, 3.5), 2.5, 2);
        break;
    }
    case G::Flask: {
        QPainterPath path;
        path.moveTo(12, 3);
        path.lineTo(20, 3);
        path.lineTo(20, 12);
        path.lineTo(28, 28);
        path.lineTo(4, 28);
        path.lineTo(12, 12);
        path.closeSubpath();
        p.setPen(pen(QColor(60, 60, 60), 1.5));
        p.setBrush(Qt::white);
        p.drawPath(path);
        QPainterPath liquid;
        liquid.moveTo(8.5, 19);
        liquid.lineTo(23.5, 19);
        liquid.lineTo(28, 28);
        liquid.lineTo(4, 28);
        liquid.closeSubpath();
        p.setBrush(c);
        p.drawPath(liquid);
        break;
    }
    case G::Database:
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawRect(QRectF(5, 7, 22, 19));
        p.drawEllipse(QRectF(5, 22, 22, 7));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(5.75, 20, 20.5, 6));
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c.lighter(140));
        p.drawEllipse(QRectF(5, 3, 22, 8));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(5, 11, 22, 8), 180 * 16, 180 * 16);
        break;
    case G::Pie:
        p.setPen(pen(QColor(60, 60, 60), 1));
        p.setBrush(c);
        p.drawPie(QRectF(3, 3, 26, 26), 90 * 16, 150 * 16);
        p.setBrush(QColor(240, 192, 0));
        p.drawPie(QRectF(3, 3, 26, 26), 240 * 16, 80 * 16);
        p.setBrush(QColor(31, 157, 53));
        p.drawPie(QRectF(3, 3, 26, 26), 320 * 16, 130 * 16);
        break;
    case G::SheetNew:
        sheet(p, c);
        p.setPen(pen(QColor(200, 150, 0), 1.5));
        p.setBrush(QColor(255, 210, 0));
        p.drawEllipse(QPointF(24, 8), 5, 5);
        break;
    case G::SheetLines: sheet(p, c); break;
    case G::SheetPlus:
        sheet(p, QColor(160, 160, 160));
        p.setPen(pen(c, 5));
        p.drawLine(QLineF(22, 14, 22, 28));
        p.drawLine(QLineF(15, 21, 29, 21));
        break;
    case G::SheetClose:
        sheet(p, QColor(160, 160, 160));
        p.setPen(pen(c, 4));
        p.drawLine(QLineF(16, 15, 27, 26));
        p.drawLine(QLineF(27, 15, 16, 26));
        break;
    case G::Play: {
        QPolygonF tri({QPointF(8, 4), QPointF(28, 16), QPointF(8, 28)});
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawPolygon(tri);
        break;
    }
    case G::Lightning: {
        QPolygonF bolt({QPointF(18, 2), QPointF(6, 18), QPointF(15, 18), QPointF(12, 30),
                        QPointF(26, 12), QPointF(17, 12), QPointF(22, 2)});
        p.setPen(pen(c.darker(160), 1.5));
        p.setBrush(c);
        p.drawPolygon(bolt);
        break;
    }
    case G::InsertBetween:
        p.setPen(pen(QColor(90, 90, 90), 3));
        p.drawLine(QLineF(14, 6, 29, 6));
        p.drawLine(QLineF(14, 26, 29, 26));
        p.setPen(pen(QColor(31, 157, 53), 3));
        p.drawLine(QLineF(14, 16, 29, 16));
        p.setPen(pen(c, 3));
        p.drawLine(QLineF(2, 16, 10, 16));
        p.drawLine(QLineF(6, 12, 10, 16));
        p.drawLine(QLineF(6, 20, 10, 16));
        break;
    case G::Zero:
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(QColor(235, 240, 250));
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 3, 3);
        centredText(p, QRectF(3, 3, 26, 26), QStringLiteral("0"), c, 22);
        break;
    case G::ProgramEmblem: {
        // A green tile with a white ear of grain: the program's own sign.
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
        p.setPen(pen(QColor(255, 255, 255), 2));
        p.drawLine(QLineF(16, 29, 16, 6));
        p.setPen(pen(QColor(250, 220, 60), 1));
        p.setBrush(QColor(250, 220, 60));
        for (int i = 0; i < 4; ++i) {
            const qreal y = 8 + i * 5;
            p.save();
            p.translate(16, y);
            p.rotate(-35);
            p.drawEllipse(QRectF(-8, -2, 7, 4));
            p.restore();
            p.save();
            p.translate(16, y);
            p.rotate(35);
            p.drawEllipse(QRectF(1, -2, 7, 4));
            p.restore();
        }
        p.drawEllipse(QRectF(14, 2, 4, 6));
        break;
    }
    case G::StateNotSolved:
        stateDisc(p, QColor(150, 150, 150));
        centredText(p, QRectF(2, 2, 28, 28), QStringLiteral("?"), Qt::white, 22);
        break;
    case G::StateOptimum:
        stateDisc(p, c);
        tick(p, Qt::white, 4.5);
        break;
    case G::StateNoSolution:
        stateDisc(p, c);
        cross(p, Qt::white, 4.5, 10);
        break;
    case G::Background: {
        p.fillRect(QRectF(0, 0, 32, 32), c);
        p.setPen(QPen(c.darker(108), 0.6));
        for (int i = -32; i < 32; i += 4) p.drawLine(QLineF(i, 32, i + 32, 0));
        break;
    }
    case G::CheckMark:
        tick(p, c, 4);
        break;
    case G::EmptyBox:
        p.setPen(pen(c, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 6, 20, 20));
        break;
    case G::Folder:
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c.darker(115));
        p.drawRect(QRectF(3, 6, 11, 5));
        p.setBrush(c);
        p.drawRect(QRectF(3, 10, 26, 18));
        break;
    case G::Link:
        p.setPen(pen(c, 3));
        p.setBrush(Qt::NoBrush);
        p.save();
        p.translate(16, 16);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-14, -5, 16, 10), 5, 5);
        p.drawRoundedRect(QRectF(-2, -5, 16, 10), 5, 5);
        p.restore();
        break;
    case G::Scissors:
        p.setPen(pen(QColor(60, 60, 60), 2.5));
        p.drawLine(QLineF(9, 3, 21, 21));
        p.drawLine(QLineF(23, 3, 11, 21));
        p.setPen(pen(QColor(208, 32, 32), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 20, 8, 8));
        p.drawEllipse(QRectF(20, 20, 8, 8));
        break;
    case G::Paste:
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(4, 4, 20, 25), 2, 2);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(9, 2, 10, 5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(14, 12, 15, 18));
        break;
    case G::Copy:
        p.setPen(pen(QColor(90, 90, 90), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 3, 15, 19));
        p.setBrush(QColor(220, 232, 250));
        p.drawRect(QRectF(13, 10, 15, 19));
        p.setPen(pen(c, 1.5));
        for (int y = 15; y <= 25; y += 5) p.drawLine(QLineF(16, y, 25, y));
        break;
    case G::HelpBook:
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(5, 3, 22, 26), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 24, 19, 3));
        centredText(p, QRectF(5, 2, 22, 22), QStringLiteral("?"), Qt::white, 18);
        break;
    case G::AlignLeft:
    case G::AlignCenter:
    case G::AlignRight: {
        p.setPen(pen(c, 2.5));
        const qreal widths[] = {24, 16, 24, 12, 20};
        for (int i = 0; i < 5; ++i) {
            const qreal w = widths[i];
            qreal x = 4;
            if (glyph == G::AlignCenter) x = 16 - w / 2;
            if (glyph == G::AlignRight) x = 28 - w;
            p.drawLine(QLineF(x, 5 + i * 5.5, x + w, 5 + i * 5.5));
        }
        break;
    }
    case G::FontLetter:
        centredText(p, QRectF(0, 0, 32, 32), QStringLiteral("A"), c, 26);
        break;
    case G::WindowSize:
        p.setPen(pen(QColor(60, 60, 60), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(c);
        p.drawRect(QRectF(3, 5, 26, 5));
        p.setPen(pen(QColor(31, 157, 53), 2.5));
        p.drawLine(QLineF(9, 21, 23, 14));
        p.drawLine(QLineF(23, 14, 18, 14));
        p.drawLine(QLineF(23, 14, 21, 19));
        break;
    case G::SplitWindow:
        p.setPen(pen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(255, 244, 214));
        p.drawRect(QRectF(3, 4, 26, 24));
        p.setBrush(c);
        p.drawRect(QRectF(3, 4, 26, 5));
        p.drawLine(QLineF(16, 9, 16, 28));
        break;
    case G::First:
    case G::Previous:
    case G::Next:
    case G::Last: {
        const bool left = glyph == G::First || glyph == G::Previous;
        p.save();
        if (!left) {
            p.translate(32, 0);
            p.scale(-1, 1);
        }
        p.setPen(pen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(24, 5), QPointF(10, 16), QPointF(24, 27)}));
        if (glyph == G::First || glyph == G::Last) {
            p.setPen(pen(c, 4));
            p.drawLine(QLineF(6, 5, 6, 27));
        }
        p.restore();
        break;
    }
    case G::Update:
        p.setPen(pen(c, 3.5));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(5, 5, 22, 22), 30 * 16, 280 * 16);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(22, 2), QPointF(29, 11), QPointF(19, 12)}));
        break;
    }
}

}  // namespace

const QList<IconResource>& iconResources() { return kIcons; }

const IconResource* findIconResource(const QString& name) {
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kIcons.size(); ++i) h.insert(QString::fromLatin1(kIcons[i].name).toUpper(), i);
        return h;
    }();
    const auto it = index.constFind(name.trimmed().toUpper());
    return it == index.constEnd() ? nullptr : &kIcons[it.value()];
}

IconVariant iconVariant(const QString& resourceName) {
    const QString n = resourceName.trimmed().toUpper();
    if (n.endsWith(QLatin1String("DISABLE")) || n.endsWith(QLatin1String("DISABLED")))
        return IconVariant::Disabled;
    if (n.endsWith(QLatin1String("DOWN")) || n.endsWith(QLatin1String("DN"))) return IconVariant::Pressed;
    return IconVariant::Normal;
}

QIcon fallbackResourceIcon(const QString& resourceName) {
    const IconResource* r = findIconResource(resourceName);
    if (!r) return QIcon();
    return glyphIcon(r->glyph, r->colour, iconVariant(resourceName),
                     r->text ? QString::fromLatin1(r->text) : QString());
}

QIcon resourceIcon(const QString& resourceName) {
    const IconResource* r = findIconResource(resourceName);
    if (!r) return QIcon();
    // Pressed and greyed variants keep our own drawing (their up pictures have no theme name either), so
    // that the states of a button match.
    if (iconVariant(resourceName) == IconVariant::Normal) {
        QIcon theme = usableThemeIcon(r->themeName);
        if (!theme.isNull()) return theme;
    }
    return fallbackResourceIcon(resourceName);
}

QPixmap resourcePixmap(const QString& resourceName, QSize size) {
    const IconResource* r = findIconResource(resourceName);
    if (!r) return QPixmap();
    if (size.isEmpty()) size = QSize(r->width, r->height);
    const QIcon icon = resourceIcon(resourceName);
    QPixmap pm = icon.pixmap(size);
    if (pm.size() != size) pm = pm.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pm;
}

const QList<ToolbarImage>& toolbarImages() { return kToolbarImages; }

static const ToolbarImage* findToolbarImage(int number) {
    for (const ToolbarImage& t : kToolbarImages)
        if (t.number == number) return &t;
    return nullptr;
}

QIcon fallbackToolbarIcon(int imageNumber) {
    if (imageNumber <= 0) return QIcon();
    const ToolbarImage* t = findToolbarImage(imageNumber);
    if (!t) return glyphIcon(G::Number, 0x607d8b, IconVariant::Normal, QString::number(imageNumber));
    return glyphIcon(t->glyph, t->colour, IconVariant::Normal, QString());
}

QIcon toolbarIcon(int imageNumber) {
    if (imageNumber <= 0) return QIcon();
    if (const ToolbarImage* t = findToolbarImage(imageNumber)) {
        QIcon theme = usableThemeIcon(t->themeName);
        if (!theme.isNull()) return theme;
    }
    return fallbackToolbarIcon(imageNumber);
}

QPixmap toolbarPixmap(int imageNumber, int size) {
    const QIcon icon = toolbarIcon(imageNumber);
    if (icon.isNull()) return QPixmap();
    QPixmap pm = icon.pixmap(QSize(size, size));
    if (pm.size() != QSize(size, size))
        pm = pm.scaled(QSize(size, size), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pm;
}

void paintGlyph(QPainter& painter, const QRectF& rect, Glyph glyph, unsigned colour, IconVariant variant,
                const QString& text) {
    if (rect.isEmpty()) return;
    // Draw at the grid size into an image first, so that variants can recolour the whole picture.
    const QSize px(qMax(1, qCeil(rect.width())), qMax(1, qCeil(rect.height())));
    QImage image(px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const qreal inset = variant == IconVariant::Pressed ? 0.06 : 0.0;
        p.translate(px.width() * inset, px.height() * inset);
        p.scale(px.width() * (1 - inset) / 32.0, px.height() * (1 - inset) / 32.0);
        drawGlyph(p, glyph, rgb(colour), text);
    }
    if (variant == IconVariant::Disabled) {
        // Greyed: lightened grey tones of the picture, its shape kept.
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(qUnpremultiply(line[x]));
                if (c.alpha() == 0) continue;
                const int g = 110 + qGray(c.rgb()) * 120 / 255;
                line[x] = qPremultiply(qRgba(g, g, g, c.alpha()));
            }
        }
    } else if (variant == IconVariant::Pressed) {
        // Pressed: a little darker, moved down and right by the inset above.
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(qUnpremultiply(line[x]));
                if (c.alpha() == 0) continue;
                line[x] = qPremultiply(c.darker(125).rgba());
            }
        }
    }
    painter.drawImage(rect, image);
}

}  // namespace gui

// ---- ICON and BITMAP ------------------------------------------------------------------------------

ICON::ICON(const QString& resourceName) : ICON(resourceName, QVariant(), QVariant(), QVariant()) {}

ICON::ICON(const QString& resourceName, const QVariant& /*loadOption*/, const QVariant& width,
           const QVariant& height)
    : resourceName_(resourceName) {
    const gui::IconResource* r = gui::findIconResource(resourceName);
    if (!r) return;  // a missing resource gives a null icon
    bool okW = false;
    bool okH = false;
    const int w = width.isValid() ? width.toInt(&okW) : 0;
    const int h = height.isValid() ? height.toInt(&okH) : 0;
    size_ = QSize(okW && w > 0 ? w : r->width, okH && h > 0 ? h : r->height);
    icon_ = gui::resourceIcon(resourceName);
}

QPixmap ICON::pixmap(QIcon::Mode mode) const {
    if (icon_.isNull()) return QPixmap();
    QPixmap pm = icon_.pixmap(size_, mode);
    if (pm.size() != size_) pm = pm.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pm;
}

BITMAP::BITMAP(const QString& resourceName) { pixmap_ = gui::resourcePixmap(resourceName); }
