/*
 * Builds the window that shows one finished marginal analysis as a read-only grid, together with
 * its two menus. The constructor copies the step rows, creates grid, footer and unit line, and
 * then has POSTINIT turn the set's result rows into an in-memory server, the columns and the
 * texts. The field names made by structure() tie the parts together: server, columns, colour
 * conditions and footers address a step as EANAL plus its number from 1, while steps_ is indexed
 * from 0. RESIZE lays out the three parts again on each resize event.
 */
#include "multimix/marginal_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>

#include "core/gui/icons.h"
#include "core/gui/menu_table.h"
#include "core/set/aggregate_table.h"
#include "core/set/multimix_state.h"
#include "multimix/grid_footer.h"
#include "platform/dialog_units.h"

namespace multimix {

using namespace marginalmenu;
using namespace menutable;

// ---- menus --------------------------------------------------------------------------------------------

MenuResource MEKO_ANAL_MENU::resource() {
    // The command names must match what the window answers to: PCKHAKKINDA is the name it
    // registers with setCommandHandler, and the help names are those of its slots. F1 in the item
    // text is bound separately, by the accelerator in the constructor.
    return {popup(kWindow, QStringLiteral("&Pencere"), QStringLiteral("Alt pencereleri düzenle"),
                  {cmd(kClose, "CLOSE", QStringLiteral("Ka&pat..."), QStringLiteral("Ekonomik analiz penceresini kapat"))}),
            popup(kHelp, QStringLiteral("&Yardım"), QString(),
                  {cmd(kHelpIndex, "HELPINDEX", QStringLiteral("&İndeks\tF1"), QStringLiteral("Yardım indeksi")),
                   cmd(kHelpContents, "HELPCOMMANDS", QStringLiteral("&İçindekiler"),
                       QStringLiteral("İçindekiler listesini göster")),
                   cmd(kHelpUsing, "HELPUSINGHELP", QStringLiteral("&İlgili yardım"), QStringLiteral("İlgili yardımı çağır")),
                   sep(),
                   cmd(kAbout, "PCKHAKKINDA", QStringLiteral("&Hakkında..."), QStringLiteral("Pelvan_Cok 1.0 hakkında"))})};
}

MEKO_ANAL_MENU::MEKO_ANAL_MENU(QObject* parent) : MENU(QStringLiteral("MEko_Anal_Menu"), resource(), parent) {
    setToolbar(flatToolbar(QStringLiteral("MEko_Anal_Menu_Toolbar"), Bands::Off,
                           {{43, kClose, "Kapat"}, {120, kHelpIndex, "İndeks"}}));
    setAccelerator(ACCELERATOR(QStringLiteral("MEko_Anal_Menu_Accelerator"), {{QKeySequence(Qt::Key_F1), kHelpIndex}}));
}

MenuResource MEKO_ANAL_CON_MENU::resource() {
    return {popup(kcEdit, QStringLiteral("&Yazım"), QString(), {cmd(kcClose, "CLOSE", QStringLiteral("&Kapat..."), QString())})};
}

MEKO_ANAL_CON_MENU::MEKO_ANAL_CON_MENU(QObject* parent)
    : MENU(QStringLiteral("MEko_Anal_Con_Menu"), resource(), parent) {}

// ---- window -------------------------------------------------------------------------------------------

const QString MEKO_ANAL_WIND::CAPTION = QStringLiteral("Marjinal Ekonomik Analiz Sonuçları");

QList<platform::FieldSpec> MEKO_ANAL_WIND::structure(int steps) {
    // The order is binding, because POSTINIT fills each row by position: code, name, price, then
    // the steps. For 2 steps the list has five fields, ending in EANAL1 and EANAL2; for 0 steps it
    // has just these three.
    QList<platform::FieldSpec> fields{{QStringLiteral("YMKOD"), QLatin1Char('N'), 3, 0},
                                      {QStringLiteral("YMNAME"), QLatin1Char('C'), 25, 0},
                                      {QStringLiteral("YMPRICE"), QLatin1Char('C'), 11, 0}};
    for (int k = 1; k <= steps; ++k)
        fields.append({QStringLiteral("EANAL") + QString::number(k), QLatin1Char('C'), 11, 0});
    return fields;
}

QString MEKO_ANAL_WIND::stepCaption(const QStringList& step) {
    // value() gives an empty text for a missing entry, so a short summary row still yields three
    // lines.
    return step.value(0) + QStringLiteral("\r\n") + step.value(1) + QStringLiteral("\r\n") + step.value(2);
}

QString MEKO_ANAL_WIND::unitsText(const QString& name, const QString& priceUnit, const QString& currency) {
    // The three-argument arg() replaces the markers in one pass, so a percent marker inside the
    // name would not be replaced again. %2 occurs twice and takes the price unit both times.
    return QStringLiteral("Başlık satırları: 1. deneme fiyatı, %2; 2. %1 maliyeti, ton x %2 (birim çarpanı "
                          "uygulanmadan); 3. setin toplam maliyeti, %3. Hücreler: ton.")
        .arg(name, priceUnit, currency);
}

// The set is read during construction only; steps_ is a copy, so the window keeps its captions
// when a later analysis replaces AMEAADIM.
MEKO_ANAL_WIND::MEKO_ANAL_WIND(EditingHost& host, const MultiMixState& set, QWidget* parent)
    : EditingWindow(host, QStringLiteral("MEKO_ANAL_WIND"), CAPTION, parent), steps_(set.AMEAADIM) {
    setFrameMode(FrameMode::MdiChild);
    const platform::DialogUnits du;
    grid_ = new GIRDEGBrowser(this, this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->move(du.point(4, 3));
    footer_ = new GridFooter(grid_, this);
    units_ = new QLabel(this);
    units_->setObjectName(QStringLiteral("unitsLine"));
    units_->setWordWrap(true);
    setGrid(grid_, -1);
    setFocusProxy(grid_);
    setMenu(new MEKO_ANAL_MENU());
    setContextMenu(new MEKO_ANAL_CON_MENU());
    setCommandHandler(QStringLiteral("PCKHAKKINDA"), [this] { OHAKKINDA(); });
    setWindowIcon(CPKAR().icon());
    resize(du.size(509, 319));
    POSTINIT(set);
}

MEKO_ANAL_WIND::~MEKO_ANAL_WIND() = default;

void MEKO_ANAL_WIND::USE(std::unique_ptr<platform::ArrayServer> server) { grid_->use(std::move(server)); }

void MEKO_ANAL_WIND::POSTINIT(const MultiMixState& s) {
    setWindowTitle(s.CMEAYMADI + QLatin1Char('-') + CAPTION);
    const int n = static_cast<int>(steps_.size());
    QList<platform::ArrayServer::Row> rows;
    for (const MEAROW& r : s.AMEATABLO) {
        platform::ArrayServer::Row row{r.YMKOD, r.YMNAME, r.YMPRICE};
        // A result list shorter than the number of steps is filled up with B11(), so every row has
        // 3 + n values, as structure(n) requires.
        for (int k = 0; k < n; ++k) row.append(r.EANAL.value(k, B11()));
        rows.append(row);
    }
    USE(std::make_unique<platform::ArrayServer>(structure(n), rows));

    grid_->setGridEditable(false);
    grid_->setCaptionHeight(48);
    QFont caption(QStringLiteral("Arial"), 8);
    caption.setBold(true);
    grid_->setCaptionFont(caption);
    grid_->setGridLineColor(QColor(190, 190, 190));
    grid_->setDataAlignment(platform::GridAlign::Right);
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->addRowColorCondition([](const platform::ArrayServer&, int recNo) { return recNo % 2 == 1; }, QColor(),
                                platform::gridStandardColor(6));

    // Two empty lines push the word to the third line, level with the last line of the step
    // captions.
    platform::GridDataColumn* code = grid_->addDataColumn(QStringLiteral("YMKOD"), QStringLiteral("\r\n\r\nKod"));
    code->alignment = platform::GridAlign::Center;
    code->width = 40;
    code->fitWidth = false;
    platform::GridDataColumn* name =
        grid_->addDataColumn(QStringLiteral("YMNAME"), QStringLiteral("\r\n\r\nYem Maddesi Adı"));
    name->alignment = platform::GridAlign::Left;
    const QStringList parms = s.AMBPARMS;
    grid_->addDataColumn(QStringLiteral("YMPRICE"), QStringLiteral("\r\nFiyatı,\r\n") + parms.value(2).trimmed() +
                                                        QLatin1Char('/') + parms.value(3).trimmed());
    for (int k = 1; k <= n; ++k) {
        const QString field = QStringLiteral("EANAL") + QString::number(k);
        platform::GridDataColumn* column = grid_->addDataColumn(field, stepCaption(steps_[k - 1]));
        // The first step is the reference, so it gets no condition. The comparison is between
        // texts: 1.50 and 1.5 would count as different. field is captured by value because the
        // condition outlives this pass of the loop.
        if (k > 1)
            column->colorConditions.append({[field](const platform::ArrayServer& server, int recNo) {
                                                return server.value(recNo, field).toString() !=
                                                       server.value(recNo, QStringLiteral("EANAL1")).toString();
                                            },
                                            platform::gridStandardColor(4), QColor()});
    }
    grid_->applyColumnSettings();
    grid_->fitColumns();

    footer_->clear();
    footer_->setText(QStringLiteral("YMKOD"), QStringLiteral("#"));
    footer_->setText(QStringLiteral("YMPRICE"), QStringLiteral("#"));
    // Entry 3 of a step is the one stepCaption leaves out; it is shown in the footer of the step's
    // column.
    for (int k = 1; k <= n; ++k)
        footer_->setText(QStringLiteral("EANAL") + QString::number(k),
                         QStringLiteral("# ") + steps_[k - 1].value(3).trimmed());
    units_->setText(unitsText(s.CMEAYMADI, priceUnitText(s), currencyWord(s)));
    grid_->refresh();
    grid_->setFocus();
}

void MEKO_ANAL_WIND::resizeEvent(QResizeEvent* event) {
    RESIZE();
    EditingWindow::resizeEvent(event);
}

void MEKO_ANAL_WIND::RESIZE() {
    if (!grid_) return;
    // A height of 400 with a footer of 20 leaves 326 for the grid, and the footer starts right
    // below it. In a very small window the result would be negative, hence the limit at 0.
    const int gridHeight = std::max(0, height() - 54 - footer_->height());
    grid_->resize(std::max(0, width() - 4), gridHeight);
    footer_->setGeometry(grid_->x(), grid_->y() + gridHeight, std::max(0, width() - 4), footer_->height());
    const int unitsWidth = std::max(0, width() - 8);
    // The label wraps its text, so its height follows from the width. bottom() is the last pixel
    // row of the footer, which makes + 2 a gap of one pixel.
    units_->setGeometry(grid_->x(), footer_->geometry().bottom() + 2, unitsWidth, units_->heightForWidth(unitsWidth));
    grid_->refresh();
}

}  // namespace multimix
