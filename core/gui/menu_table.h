#pragma once
// Menus and toolbars written as tables, so that a window's menu file lists only its items:
//
//   using namespace menutable;
//   MenuResource SOMEMENU::resource() {
//       return {popup(571, QStringLiteral("&Dosya"), QStringLiteral("Dosya işlemleri"),
//                     {cmd(572, "FILEEXIT2", QStringLiteral("&Çıkış...\tAlt+F4"), QStringLiteral("Programdan çıkış")),
//                      sep(),
//                      cmd(601, "HELPINDEX2", QStringLiteral("&İndeks\tF1"), QStringLiteral("Yardım indeksi"))})};
//   }
//   SOMEMENU::SOMEMENU(QObject* parent) : DCMENU(QStringLiteral("SomeMenu"), resource(), parent) {
//       setToolbar(flatToolbar(QStringLiteral("SomeMenu_Toolbar"), Bands::Off,
//                              {{43, 572, "Çıkış..."}, {}, {120, 601, "Yardım"}}));
//       setAccelerator(ACCELERATOR(QStringLiteral("SomeMenu_Accelerator"), {{Qt::ALT | Qt::Key_F4, 572}, {Qt::Key_F1, 601}}));
//   }
//
// The items serve plain menus (MENU) as well; the key table is ACCELERATOR's own list of keys.
#include <QList>
#include <QString>

#include "core/gui/menu_base.h"
#include "core/gui/toolbar_base.h"

namespace menutable {

// A command registered with its number, the operation it runs, its caption (with "&" and, after a tab,
// the key text), its status-line description and its help keyword.
MenuResourceItem cmd(int id, const char* name, const QString& caption, const QString& description,
                     const QString& help = QString());

// A popup registered with its number, caption, description and help keyword, holding `children`.
MenuResourceItem popup(int id, const QString& caption, const QString& description,
                       const QList<MenuResourceItem>& children, const QString& help = QString());

MenuResourceItem sep();

enum class Bands { Off, On };

// The toolbar of an application menu: button style 1, flat, with or without bands, and the buttons in
// order (image number 0: a separator).
DCTOOLBAR* flatToolbar(const QString& objectName, Bands bands, const QList<TOOLBAR::ButtonSpec>& buttons);

}  // namespace menutable
