#include "multimix/formula_menus.h"

#include "core/gui/menu_resource_edit.h"
#include "core/gui/menu_table.h"
#include "core/gui/menu_windows.h"

namespace multimix {

using namespace formulamenu;
using menutable::Bands;
using menutable::flatToolbar;
using menutable::ResourceEdit;

namespace {

// The About items run PCKHAKKINDA, the About box of this program.
ResourceEdit& pckAbout(ResourceEdit& edit, int id, const QString& description) {
    return edit.name(id, QStringLiteral("PCKHAKKINDA")).description(id, description);
}

// PCKHAKKINDA opens the About box over the window: the window's OHAKKINDA asks its host for it; a window
// without one leaves it to the shell.
void routeAbout(gui::MenuChildWindow& window) {
    window.setCommandHandler(QStringLiteral("PCKHAKKINDA"), [&window] {
        if (window.runCommand(QStringLiteral("OHAKKINDA"))) return;
        if (auto* shell = window.shell()) shell->runCommand(QStringLiteral("PCKHAKKINDA"));
    });
}

// The single-mix nutrient menus' "Sınır &Verilmemiş BM'leri Sil" and the separator after it go; the
// numbers after them close the gap.
constexpr int kUnlimitedGap = 2;

}  // namespace

MM_BM_GIRMENU_ACCELERATOR::MM_BM_GIRMENU_ACCELERATOR()
    : ACCELERATOR(QStringLiteral("Bm_GirMenu_Accelerator"),
                  menutable::renumberedKeys(::BM_GIRMENU_ACCELERATOR().keys(), editingmenu::kBmUnlimited + 1,
                                            -kUnlimitedGap)) {}

// ---- feedstuff window -----------------------------------------------------------------------------

MenuResource MM_YM_GIRMENU::resource() {
    using namespace editingmenu;
    ResourceEdit edit(::YM_GIRMENU::resource());
    edit.name(kYmWindow, QStringLiteral("WINDOW"))
        .name(kYmEdit, QStringLiteral("EDIT"))
        .name(kYmTools, QStringLiteral("_ARAÇLAR"))
        .name(kYmHelp, QStringLiteral("_YARDıM"))
        .caption(kYmClose, QStringLiteral("Kapa&t..."))
        .description(kYmAdd, QStringLiteral("Hazır matrisden yem maddesi/maddeleri ekle"))
        .description(kYmStock, QStringLiteral("Seçili yem maddesine stokta var/yok işareti koy"))
        .description(kYmContent, QStringLiteral("Seçili yem maddesinin besin maddesi muhtevasını göster"));
    return pckAbout(edit, kYmAbout, QStringLiteral("Pelvan_Cok 1.0 Hakkında...")).resource();
}

MM_YM_GIRMENU::MM_YM_GIRMENU(QObject* parent) : MENU(QStringLiteral("Ym_GirMenu"), resource(), parent) {
    setToolbar(flatToolbar(QStringLiteral("Ym_GirMenu_Toolbar"), Bands::Off, ::YM_GIRMENU::toolbarButtons()));
    setAccelerator(::YM_GIRMENU_ACCELERATOR());
}

// ---- nutrient window ------------------------------------------------------------------------------

MenuResource MM_BM_GIRMENU::resource() {
    using namespace editingmenu;
    ResourceEdit edit(::BM_GIRMENU::resource());
    edit.remove(kBmUnlimited, ResourceEdit::WithSeparatorAfter)
        .renumberFrom(kBmUnlimited + 1, -kUnlimitedGap)
        .name(kBmWindow, QStringLiteral("WINDOW"))
        .name(kBmEdit, QStringLiteral("EDIT"))
        .name(formulamenu::kBmTools, QStringLiteral("_ARAÇLAR"))
        .name(formulamenu::kBmHelp, QStringLiteral("HELP"))
        .description(kBmAdd, QStringLiteral("Referans matristen besin maddesi ekle"))
        .description(kBmGroupAdd, QStringLiteral("Yem maddesi grup veya kombinasyon ekle"))
        .description(kBmGroupChange, QStringLiteral("Mevcut YM grup/kombinasyonunu değiştir"))
        .grey(formulamenu::kBmSolve);
    return pckAbout(edit, formulamenu::kBmAbout, QStringLiteral("Pelvan_Cok 1.0 hakkında...")).resource();
}

MM_BM_GIRMENU::MM_BM_GIRMENU(QObject* parent) : MENU(QStringLiteral("Bm_GirMenu"), resource(), parent) {
    using namespace editingmenu;
    // No button for changing a group or combination; the ratio and group buttons after the help index.
    setToolbar(flatToolbar(QStringLiteral("Bm_GirMenu_Toolbar"), Bands::Off,
                           {{43, kBmClose, "Kapat"},
                            {0, 0, nullptr},
                            {101, kBmCut, "Kes"},
                            {31, kBmCopy, "Kopyala"},
                            {102, kBmPaste, "Yapıştır"},
                            {0, 0, nullptr},
                            {69, kBmAdd, "Besin maddesi ekle"},
                            {121, kBmDelete, "Seçili besin maddesini sil"},
                            {0, 0, nullptr},
                            {90, formulamenu::kBmSolve, "Çözüm"},
                            {48, formulamenu::kBmCalculator, "Hesap makinesi"},
                            {0, 0, nullptr},
                            {120, formulamenu::kBmHelpIndex, "Yardım indeksi"},
                            {41, kBmRatio, "Besin maddesi oranı ekle"},
                            {81, kBmGroupAdd, "Yem maddesi grup/kombinasyon ekle"}}));
    setAccelerator(MM_BM_GIRMENU_ACCELERATOR());
}

MenuResource MM_BM_CONT_MENU::resource() {
    using namespace editingmenu;
    return ResourceEdit(::BM_CONT_MENU::resource())
        .remove(kBmcUnlimited, ResourceEdit::WithSeparatorAfter)
        .renumberFrom(kBmcUnlimited + 1, -kUnlimitedGap)
        .name(kBmcEdit, QStringLiteral("EDIT"))
        .description(kBmcRatio, QStringLiteral("Besin maddesi oranı ekle"))
        .description(kBmcGroupAdd, QStringLiteral("Grup veya kombinasyon ekle"))
        .description(kBmcGroupChange, QStringLiteral("Mevcut grup veya kombinasyonu değiştir"))
        .caption(kBmcShares, QStringLiteral("YM Katkı Ora&nlarını Gör"))
        .resource();
}

MM_BM_CONT_MENU::MM_BM_CONT_MENU(QObject* parent) : MENU(QStringLiteral("BM_Cont_Menu"), resource(), parent) {}

// ---- matrix window --------------------------------------------------------------------------------

MenuResource MM_AMAT_GIRMENU::resource() {
    using namespace editingmenu;
    ResourceEdit edit(::AMAT_GIRMENU::resource());
    edit.name(kAmWindow, QStringLiteral("WINDOW"))
        .name(kAmEdit, QStringLiteral("EDIT"))
        .name(kAmTools, QStringLiteral("_ARAÇLAR"))
        .name(kAmHelp, QStringLiteral("HELP"))
        .caption(kAmCut, QStringLiteral("&Kes\tCtrl+X"))
        .caption(kAmLink, QStringLiteral("&Besin Maddesi Bağla"))
        .description(kAmLink, QStringLiteral("Besin maddesi bağla"));
    return pckAbout(edit, kAmAbout, QStringLiteral("Pelvan_Cok 1.0 hakkında...")).resource();
}

MM_AMAT_GIRMENU::MM_AMAT_GIRMENU(QObject* parent) : MENU(QStringLiteral("AMat_GirMenu"), resource(), parent) {
    setToolbar(flatToolbar(QStringLiteral("AMat_GirMenu_Toolbar"), Bands::Off, ::AMAT_GIRMENU::toolbarButtons()));
    setAccelerator(::AMAT_GIRMENU_ACCELERATOR());
}

MenuResource MM_AM_CON_MENU::resource() {
    using namespace editingmenu;
    return ResourceEdit(::AM_CON_MENU::resource())
        .name(kAmEdit, QStringLiteral("EDIT"))
        .retarget(kAmLink, kAmcLink)
        .caption(kAmcLink, QStringLiteral("BM &Bağla..."))
        .description(kAmcLink, QStringLiteral("Besin maddesi bağla"))
        .resource();
}

MM_AM_CON_MENU::MM_AM_CON_MENU(QObject* parent) : MENU(QStringLiteral("AM_Con_Menu"), resource(), parent) {}

// ---- split window ---------------------------------------------------------------------------------

MenuResource MM_YM_BM_BIR_MENU::resource() {
    using namespace editingmenu;
    return ResourceEdit(::YM_BM_BIR_MENU::resource())
        .name(kWwWindow, QStringLiteral("WINDOW"))
        .name(kWwTools, QStringLiteral("_ARAÇLAR"))
        .name(kWwHelp, QStringLiteral("HELP"))
        .description(kWwClose, QStringLiteral("Ym - Bm ikili penceresini kapat"))
        .resource();
}

MM_YM_BM_BIR_MENU::MM_YM_BM_BIR_MENU(QObject* parent) : MENU(QStringLiteral("Ym_Bm_Bir_Menu"), resource(), parent) {
    setToolbar(
        flatToolbar(QStringLiteral("Ym_Bm_Bir_Menu_Toolbar"), Bands::Off, ::YM_BM_BIR_MENU::toolbarButtons()));
    setAccelerator(::YM_BM_BIR_MENU_ACCELERATOR());
}

// ---- installers -----------------------------------------------------------------------------------

MENU* installFeedstuffWindowMenus(gui::MenuChildWindow& window) {
    auto* menu = new MM_YM_GIRMENU();
    window.setMenu(menu);
    window.setContextMenu(new ::YM_CONT_MENU());
    routeAbout(window);
    return menu;
}

MENU* installNutrientWindowMenus(gui::MenuChildWindow& window) {
    auto* menu = new MM_BM_GIRMENU();
    window.setMenu(menu);
    window.setContextMenu(new MM_BM_CONT_MENU());
    routeAbout(window);
    return menu;
}

void installNutrientPaneMenu(gui::MenuChildWindow& pane) { pane.setContextMenu(new MM_BM_CONT_MENU()); }

MENU* installMatrixWindowMenus(gui::MenuChildWindow& window) {
    auto* menu = new MM_AMAT_GIRMENU();
    window.setMenu(menu);
    window.setContextMenu(new MM_AM_CON_MENU());
    routeAbout(window);
    return menu;
}

MENU* installSplitWindowMenu(gui::MenuChildWindow& window) {
    auto* menu = new MM_YM_BM_BIR_MENU();
    window.setMenu(menu);
    return menu;
}

}  // namespace multimix
