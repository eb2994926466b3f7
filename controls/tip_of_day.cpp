/*
 * Builds and runs a modal dialog that steps through tips held in memory or in a record source.
 * Adapters give a DBF table and an array server the same TipSource interface, so the dialog
 * handles only three states of tip_: nothing, a list, or a source. NEXTTIP and PREVIOUSTIP move
 * lastTip_, counted from 1 with 0 for none yet, and then LOADTIP fills the widgets and sets the
 * buttons to match. SHOW steps once before running the dialog, and done closes the source if
 * closeServer_ is set.
 */
#include "controls/tip_of_day.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/array_data_server.h"
#include "platform/dbf/dbf_table.h"

// ---- record sources --------------------------------------------------------------------------------

namespace {

// Server offers the DBF table's goTo, skip, goTop, eof, recNo, recCount, close and fieldGet by name.
template <class Server>
class AdaptedTipSource : public TipSource {
public:
    // Keeps a bare pointer and never deletes the server, so destroying the adapter leaves the
    // server in place.
    explicit AdaptedTipSource(Server* server) : server_(server) {}
    void goTo(int recNo) override { server_->goTo(recNo); }
    void skip(int count) override { server_->skip(count); }
    void goTop() override { server_->goTop(); }
    bool eof() const override { return server_->eof(); }
    int recNo() const override { return server_->recNo(); }
    int recCount() const override { return server_->recCount(); }
    void close() override { server_->close(); }
    QVariant field(const QString& name) const override { return server_->fieldGet(name); }

private:
    Server* server_;
};

// The array server under the DBF table's names.
class ArrayServerOps {
public:
    explicit ArrayServerOps(ARRAYSERVER& server) : s_(server) {}
    void goTo(int recNo) { s_.GOTO(recNo); }
    void skip(int count) { s_.SKIP(count); }
    void goTop() { s_.GOTOP(); }
    bool eof() const { return s_.eof(); }
    int recNo() const { return s_.RECNO(); }
    int recCount() const { return s_.RECCOUNT(); }
    void close() { s_.CLOSE(); }
    QVariant fieldGet(const QString& name) const { return s_.FIELDGET(name); }

private:
    ARRAYSERVER& s_;
};

// Owns the adapter of the array server it wraps.
class ArrayServerTipSource : public AdaptedTipSource<ArrayServerOps> {
public:
    // The base class is constructed before ops_, so it receives the address of a member that does
    // not exist yet. That works because the base constructor only stores the pointer; it must not
    // call through it.
    explicit ArrayServerTipSource(ARRAYSERVER& server) : AdaptedTipSource(&ops_), ops_(server) {}

private:
    ArrayServerOps ops_;
};

}  // namespace

std::unique_ptr<TipSource> dbfTipSource(platform::DbfTable& table) {
    return std::make_unique<AdaptedTipSource<platform::DbfTable>>(&table);
}

std::unique_ptr<TipSource> arrayServerTipSource(ARRAYSERVER& server) {
    return std::make_unique<ArrayServerTipSource>(server);
}

// ---- pictures --------------------------------------------------------------------------------------

QPixmap LIGHTBULB::picture(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on a 32 x 32 grid; a 64 x 64 picture doubles them. Width and
    // height scale separately, so a size that is not square stretches the bulb.
    p.scale(size.width() / 32.0, size.height() / 32.0);
    // Rays, glass, socket.
    p.setPen(QPen(QColor(240, 200, 0), 1.5));
    p.drawLine(QPointF(16, 1), QPointF(16, 4));
    p.drawLine(QPointF(4, 6), QPointF(7, 9));
    p.drawLine(QPointF(28, 6), QPointF(25, 9));
    p.drawLine(QPointF(1, 15), QPointF(5, 15));
    p.drawLine(QPointF(27, 15), QPointF(31, 15));
    p.setPen(QPen(QColor(120, 90, 0), 1.2));
    p.setBrush(QColor(255, 240, 110));
    QPainterPath glass;
    glass.addEllipse(QPointF(16, 14), 8.5, 8.5);
    glass.addRect(QRectF(12, 19, 8, 5));
    // Simplifying merges the circle and the neck into one outline; otherwise their edges would be
    // drawn across each other inside the glass.
    p.drawPath(glass.simplified());
    p.setBrush(QColor(150, 150, 160));
    p.setPen(QPen(QColor(70, 70, 80), 1));
    p.drawRect(QRectF(12, 24, 8, 5));
    p.drawLine(QPointF(12, 26.5), QPointF(20, 26.5));
    p.setBrush(QColor(70, 70, 80));
    p.drawRect(QRectF(14, 29, 4, 2));
    return pixmap;
}

LIGHTBULB::LIGHTBULB() : BITMAP(picture(QSize(32, 32))) {}

BITMAPFROMDISK::BITMAPFROMDISK(const QString& fileName) {
    if (!fileName.isEmpty() && !pixmap_.load(fileName)) pixmap_ = QPixmap();
}

// ---- the dialog ------------------------------------------------------------------------------------

namespace {

// Dialog units to pixels, from the dialog font's average character width and height, cut down to whole
// pixels (platform::DialogUnits rounds to the nearest).
class TipDialogUnits {
public:
    // The floor of 1 keeps a font without usable metrics from shrinking the whole layout to
    // nothing.
    explicit TipDialogUnits(const QFont& font) {
        const QFontMetrics fm(font);
        baseX_ = qMax(1, fm.averageCharWidth());
        baseY_ = qMax(1, fm.height());
    }
    // Position and size are cut separately, so a right edge can fall a pixel short of the
    // converted sum. With baseX_ 6, x 13 and w 217 give 19 + 325 = 344, while px(230) is 345.
    QRect rect(int x, int y, int w, int h) const { return QRect(px(x), py(y), px(w), py(h)); }
    int px(int x) const { return (x * baseX_) / 4; }
    int py(int y) const { return (y * baseY_) / 8; }

private:
    int baseX_ = 6, baseY_ = 13;
};

QFont makeFont(const char* family, int points, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

}  // namespace

// A number without an entry gives black, the same as number 1.
QColor WINTIPOFDAY::predefinedColour(int number) {
    switch (number) {
        case 1: return QColor(0, 0, 0);        // tip text
        case 4: return QColor(0, 0, 128);      // heading
        case 7: return QColor(212, 208, 200);  // panel
        default: return QColor(0, 0, 0);
    }
}

WINTIPOFDAY::WINTIPOFDAY(QWidget* owner) : QDialog(owner) {
    setModal(true);
    const QFont fontA = makeFont("MS Sans Serif", 8);
    const QFont fontB = makeFont("Arial", 12, true);
    const QFont fontC = makeFont("MS Sans Serif", 10);
    setFont(fontA);
    const TipDialogUnits du(fontA);
    // The size is fixed because every child is placed by absolute geometry and no layout would
    // move it. With an average width of 6 and a height of 13 this is 360 x 279 pixels.
    setFixedSize(du.px(240), du.py(172));
    setWindowTitle(QStringLiteral("Günün Tüyosu"));
    setObjectName(QStringLiteral("WINTIPOFDAY"));
    setWindowIcon(PVNTOD().icon());

    QPalette panel = palette();
    panel.setColor(QPalette::Window, predefinedColour(7));
    // Labels fill their background with the Window role, but the text edit fills its own with
    // Base. Both need the panel colour, or the tip text would stand in a differently coloured box.
    panel.setColor(QPalette::Base, predefinedColour(7));

    // Created before its siblings so that they stack above it; created later, it would cover the
    // heading, bulb and text.
    backdrop_ = new QLabel(this);
    backdrop_->setObjectName(QStringLiteral("BACKDROP"));
    backdrop_->setGeometry(du.rect(7, 8, 226, 128));
    backdrop_->setAutoFillBackground(true);
    backdrop_->setPalette(panel);
    backdrop_->setFont(fontA);

    const auto button = [&](const char* name, const char* caption, const char* tip, QRect at) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setGeometry(at);
        b->setFont(fontA);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press the focused one. With this off, Enter goes to the default button, PBCLOSE, even
        // when the focus is on a stepping button.
        b->setAutoDefault(false);
        return b;
    };
    previous_ = button("PBPREVIOUS", "< &Önceki", "Önceki tüyoyu gör", du.rect(73, 153, 48, 13));
    next_ = button("PBNEXT", "&Sonraki >", "Sonraki tüyoyu gör", du.rect(122, 153, 46, 13));
    close_ = button("PBCLOSE", "&Kapat", "Günün tüyosunu kapat", du.rect(186, 153, 47, 13));
    close_->setDefault(true);
    more_ = button("PBMORE", "&Daha fazla bilgi", "Bu tüyo hakkında daha fazla bilgi", du.rect(90, 119, 60, 12));

    showOnStartup_ = new QCheckBox(QStringLiteral("Başlarken göster"), this);
    showOnStartup_->setObjectName(QStringLiteral("SHOWONSTARTUP"));
    showOnStartup_->setToolTip(QStringLiteral("Program başladığında günün tüyosunu göster"));
    showOnStartup_->setGeometry(du.rect(6, 141, 67, 11));
    showOnStartup_->setFont(fontA);

    heading_ = new QLabel(QStringLiteral("Biliyor muydunuz?"), this);
    heading_->setObjectName(QStringLiteral("TIPHEADING"));
    heading_->setGeometry(du.rect(46, 18, 186, 12));
    heading_->setFont(fontB);
    heading_->setAutoFillBackground(true);
    QPalette headingPalette = panel;
    headingPalette.setColor(QPalette::WindowText, predefinedColour(4));
    heading_->setPalette(headingPalette);

    bulb_ = new QLabel(this);
    bulb_->setObjectName(QStringLiteral("LIGHTBULB"));
    const QRect bulbRect = du.rect(13, 12, 32, 29);
    bulb_->setGeometry(bulbRect);
    // Drawn at the label's exact size, so the picture is not cropped or rescaled.
    bulb_->setPixmap(LIGHTBULB::picture(bulbRect.size()));

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("TIPTEXT"));
    text_->setReadOnly(true);
    text_->setGeometry(du.rect(13, 43, 217, 74));
    text_->setFont(fontC);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette textPalette = panel;
    textPalette.setColor(QPalette::Text, predefinedColour(1));
    text_->setPalette(textPalette);

    // Stacked above the panel in the order of creation.
    more_->raise();

    connect(previous_, &QPushButton::clicked, this, &WINTIPOFDAY::PREVIOUSTIP);
    connect(next_, &QPushButton::clicked, this, &WINTIPOFDAY::NEXTTIP);
    // accept ends in done, so closing by this button also closes the source when closeServer_ is
    // set.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(more_, &QPushButton::clicked, this, [this] { MOREINFO(); });
}

WINTIPOFDAY::~WINTIPOFDAY() = default;

// Replaces whatever was held. A former source is destroyed without a close() call from here, and
// lastTip_ keeps its value.
void WINTIPOFDAY::TIP(const QList<Tip>& tips) { tip_ = tips; }
void WINTIPOFDAY::TIP(std::unique_ptr<TipSource> source) {
    // A null pointer is stored as the empty state. The other methods rely on this and dereference
    // a held source without testing it.
    if (source)
        tip_ = std::move(source);
    else
        tip_ = std::monostate();
}

bool WINTIPOFDAY::SHOWONSTARTUP() const { return showOnStartup_->isChecked(); }
void WINTIPOFDAY::SHOWONSTARTUP(bool show) { showOnStartup_->setChecked(show); }

// For a source this is the record count, which LOADTIP compares with a record number.
int WINTIPOFDAY::tipCount() const {
    if (const auto* list = std::get_if<QList<Tip>>(&tip_)) return int(list->size());
    if (const auto* source = std::get_if<std::unique_ptr<TipSource>>(&tip_)) return (*source)->recCount();
    return 0;
}

void WINTIPOFDAY::NEXTTIP() {
    if (const auto* list = std::get_if<QList<Tip>>(&tip_)) {
        ++lastTip_;
        // Past the end it wraps: with 3 tips, 3 becomes 4 and then 1. A LASTTIP left over from a
        // longer list also lands on 1, and an empty list gives 0.
        if (lastTip_ > list->size()) lastTip_ = list->isEmpty() ? 0 : 1;
    } else if (auto* source = std::get_if<std::unique_ptr<TipSource>>(&tip_)) {
        TipSource& s = **source;
        if (s.recCount() == 0) {
            lastTip_ = 0;
        } else {
            if (lastTip_ != 0) {
                // The source may stand on any record when the dialog opens, so it is first put on
                // the last tip shown. Skipping from there gives the following record, and running
                // off the end returns to the top.
                s.goTo(lastTip_);
                s.skip(1);
                if (s.eof()) s.goTop();
            } else {
                s.goTop();
            }
            // The number is read back from the source rather than counted, since the source
            // decides where the move ended.
            lastTip_ = s.recNo();
        }
    }
    LOADTIP();
}

void WINTIPOFDAY::PREVIOUSTIP() {
    if (const auto* list = std::get_if<QList<Tip>>(&tip_)) {
        // Stepping back from 1 gives 0, which is raised to 1, so there is no wrap to the last tip.
        // A number beyond the list is brought down to its size.
        lastTip_ = list->isEmpty() ? 0 : qBound(1, lastTip_ - 1, int(list->size()));
    } else if (auto* source = std::get_if<std::unique_ptr<TipSource>>(&tip_)) {
        TipSource& s = **source;
        if (s.recCount() == 0) {
            lastTip_ = 0;
        } else {
            s.skip(-1);
            lastTip_ = s.recNo();
        }
    }
    LOADTIP();
}

void WINTIPOFDAY::LOADTIP() {
    // With no tips ever set, the widgets stay as the constructor left them.
    if (std::holds_alternative<std::monostate>(tip_)) return;
    const int count = tipCount();
    // Also catches a LASTTIP outside the range when LOADTIP is called directly. It guards the list
    // access below, which needs an index from 0 to count - 1.
    if (count == 0 || lastTip_ < 1 || lastTip_ > count) {
        // Nothing to show: no tip, no stepping, no more information.
        text_->clear();
        more_->setVisible(false);
        previous_->setEnabled(false);
        next_->setEnabled(false);
        return;
    }
    if (const auto* list = std::get_if<QList<Tip>>(&tip_)) {
        const Tip& tip = list->at(lastTip_ - 1);
        heading_->setText(tip.heading);
        text_->setPlainText(tip.text);
        more_->setVisible(tip.showMore);
    } else {
        // Only the source alternative is left here. The fields come from its current record, so
        // the source must already stand on the tip to show; LOADTIP does not move it.
        const TipSource& s = *std::get<std::unique_ptr<TipSource>>(tip_);
        // Character fields of a DBF table are padded with blanks to their full width, hence the
        // trimming.
        heading_->setText(s.field(QStringLiteral("HEADING")).toString().trimmed());
        text_->setPlainText(s.field(QStringLiteral("TIPTEXT")).toString().trimmed());
        more_->setVisible(s.field(QStringLiteral("SHOWMORE")).toBool());
    }
    if (lastTip_ == count) {
        // The wrap in NEXTTIP is therefore out of reach of this button; it happens when SHOW
        // starts from the last tip. The focus moves because a disabled button cannot keep it.
        next_->setEnabled(false);
        previous_->setFocus();
    } else {
        next_->setEnabled(true);
    }
    // With a single tip both tests hold and both stepping buttons end up disabled.
    if (lastTip_ == 1) {
        previous_->setEnabled(false);
        next_->setFocus();
    } else {
        previous_->setEnabled(true);
    }
}

int WINTIPOFDAY::SHOW() {
    // LASTTIP 0 opens on the first tip and LASTTIP 4 on the fifth, if there is one. The focus is
    // set afterwards because LOADTIP may have given it to a stepping button.
    NEXTTIP();
    close_->setFocus();
    return exec();
}

// Accepting and rejecting both come through here, so the source is closed however the dialog ends.
// The table or server behind it belongs to the caller: clear CLOSESERVER to go on using it or to
// show the dialog again.
void WINTIPOFDAY::done(int result) {
    if (closeServer_) {
        if (auto* source = std::get_if<std::unique_ptr<TipSource>>(&tip_)) (*source)->close();
    }
    QDialog::done(result);
}
