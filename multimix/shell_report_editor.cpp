// The multi-mix shell as the report editor's shell (frame/report_editor_shell.h).
#include <QMdiArea>
#include <QPrinter>

#include "core/set/multimix_state.h"
#include "frame/report_editor_mode.h"
#include "multimix/report_pad_menu.h"
#include "multimix/shell_window.h"

namespace multimix {

void MM_SSHELLWINDOW::installMenu(MENU* menu) {
    // The replaced menu may be the one whose item or button runs the command now.
    if (MENU* old = replaceMenu(menu)) old->deleteLater();
}

void MM_SSHELLWINDOW::addReportWindow(QWidget* window) {
    if (window && !reportWindows_.contains(window)) reportWindows_.append(window);
}

void MM_SSHELLWINDOW::removeReportWindow(QWidget* window) {
    reportWindows_.removeIf([window](const QPointer<QWidget>& p) { return p.isNull() || p.data() == window; });
}

void MM_SSHELLWINDOW::showReportMenu() { installMenu(new MM_STANDARDPADMENU()); }

void MM_SSHELLWINDOW::showMainMenu() {
    installMenu(new MM_EMPTYSHELLMENU());
    const MultiMixState& s = openSet();
    if (s.LSETNEW || s.OSETFILE) MB_MI_ENABLE();
    // The chosen formula's items were enabled before the editor opened: they stay so.
    if (LSFMENUS_) SFPENMENUS(true);
    POSTMENUEXTDUZEN();
}

void MM_SSHELLWINDOW::keepPrinter(std::unique_ptr<QPrinter> printer) { printer_ = std::move(printer); }

ReportEditorVariant MM_SSHELLWINDOW::reportEditorVariant() const {
    ReportEditorVariant v;
    v.closeQuestion = QStringLiteral(" Dosyasındaki metin değişti!\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
    v.overwriteQuestion = QStringLiteral(" Dosyası mevcut.\n\nÜzerine yazılmasını istiyor musunuz?");
    v.readErrorCaption = QStringLiteral("Dosya Açma Hatası");
    v.readError = QStringLiteral(" dosyası açılamıyor...");
    v.saveItemsFollowText = true;
    v.contextMenu = [] { return new MM_ED_CONT_MENU(); };
    return v;
}

void MM_SSHELLWINDOW::CLOSINGCHILD() {
    if (ReportEditorMode* mode = reportEditorOf(*this)) mode->CLOSINGCHILD();
}

void MM_SSHELLWINDOW::WINDOWCASCADE() { mdiArea()->cascadeSubWindows(); }

void MM_SSHELLWINDOW::WINDOWTILE() { mdiArea()->tileSubWindows(); }

}  // namespace multimix
