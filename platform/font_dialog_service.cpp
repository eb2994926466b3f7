/*
 * Lets the user pick a font and a text colour, through whichever service is installed at the
 * moment. Callers ask current() and call chooseFont on it; one process-wide pointer decides
 * between the Qt dialog and a replacement. ScopedFontDialogService swaps that pointer for the
 * length of a scope.
 */
#include "platform/font_dialog_service.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace platform {
namespace {

// Null means the built-in Qt service; see current().
FontDialogService* g_fontDialogs = nullptr;

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(24, 14);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // An outline drawn with a one pixel pen covers one pixel more than its rectangle each way, so
    // 23 x 13 fills the 24 x 14 pixmap exactly.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

}  // namespace

FontDialogService& FontDialogService::current() {
    static QtFontDialogService qtService;
    return g_fontDialogs ? *g_fontDialogs : qtService;
}

void FontDialogService::install(FontDialogService* service) { g_fontDialogs = service; }

std::optional<FontChoice> QtFontDialogService::chooseFont(const FontDialogRequest& request) {
    QDialog dialog(request.owner);
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* fonts = new QFontDialog(&dialog);
    // QFontDialog is a window by itself; the plain widget flag lets it sit in this layout. Its own
    // buttons are left out because the outer dialog's buttons decide.
    fonts->setWindowFlags(Qt::Widget);
    QFontDialog::FontDialogOptions options = QFontDialog::NoButtons;
    if (request.fixedPitchOnly) options |= QFontDialog::MonospacedFonts;
    fonts->setOptions(options);
    fonts->setCurrentFont(request.initial.font);
    layout->addWidget(fonts);

    static const struct {
        const char* name;
        QRgb rgb;
    } kColours[] = {
        {"Siyah", 0x000000},    {"Bordo", 0x800000}, {"Yeşil", 0x008000},     {"Zeytin", 0x808000},
        {"Lacivert", 0x000080}, {"Mor", 0x800080},   {"Deniz mavisi", 0x008080}, {"Gri", 0x808080},
        {"Gümüş", 0xc0c0c0},    {"Kırmızı", 0xff0000}, {"Açık yeşil", 0x00ff00}, {"Sarı", 0xffff00},
        {"Mavi", 0x0000ff},     {"Fuşya", 0xff00ff}, {"Su mavisi", 0x00ffff},  {"Beyaz", 0xffffff},
    };
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QStringLiteral("Renk:"), &dialog));
    auto* colours = new QComboBox(&dialog);
    // The colour travels as the item's data: findData looks it up below, and the result is read
    // from it.
    for (const auto& c : kColours) colours->addItem(swatch(QColor(c.rgb)), QString::fromUtf8(c.name), QColor(c.rgb));
    const QColor initial = request.initial.colour.isValid() ? request.initial.colour : QColor(Qt::black);
    int index = colours->findData(initial);
    // A colour outside the list gets an entry of its own, so that accepting without a change gives
    // it back: 0x123456 becomes a seventeenth item.
    if (index < 0) {
        colours->addItem(swatch(initial), QStringLiteral("Özel"), initial);
        index = colours->count() - 1;
    }
    colours->setCurrentIndex(index);
    row->addWidget(colours, 1);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Copied out while the dialog, which owns both widgets, still exists.
    return FontChoice{fonts->currentFont(), colours->currentData().value<QColor>()};
}

std::optional<FontChoice> ScriptedFontDialogService::chooseFont(const FontDialogRequest& request) {
    // Recorded before the answers are looked at, so a request that ends as cancelled is in the
    // list too.
    requests.append(request);
    if (answers_.empty()) return std::nullopt;
    std::optional<FontChoice> a = answers_.front();
    answers_.pop_front();
    return a;
}

// Remembers the service in place, so scopes can be nested; they must end in reverse order for the
// right one to come back.
ScopedFontDialogService::ScopedFontDialogService(FontDialogService* service) : previous_(g_fontDialogs) {
    g_fontDialogs = service;
}

ScopedFontDialogService::~ScopedFontDialogService() { g_fontDialogs = previous_; }

}  // namespace platform
