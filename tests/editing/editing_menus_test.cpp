// The menus, toolbars and key tables of the three editing windows and their grids' context menus, line
// by line against the published tables: number, operation, caption, description and help keyword of
// every entry, the toolbar buttons and tips, the keys, and the item that starts greyed.
#include <gtest/gtest.h>

#include "editing/editing_menus.h"

namespace {
namespace editing_menus_test {

namespace {

QStringList dump(const MENU& menu) {
    QStringList lines;
    for (const MENU::Item& item : menu.ITEMS())
        lines << QStringLiteral("%1 %2|%3|%4|%5")
                     .arg(item.id)
                     .arg(item.label.name, item.label.caption, item.label.description, item.label.helpContext);
    return lines;
}

QStringList buttons(const MENU& menu) {
    QStringList lines;
    for (const TOOLBAR::Button& b : menu.toolbar()->buttons())
        lines << (b.imageNumber == 0 ? QStringLiteral("-") : QStringLiteral("%1 %2 %3").arg(b.imageNumber).arg(b.commandId).arg(b.tip));
    return lines;
}

QStringList keys(const MENU& menu) {
    QStringList lines;
    for (const ACCELERATOR::Key& k : menu.accelerator().keys())
        lines << k.key.toString(QKeySequence::PortableText) + QLatin1Char(' ') + QString::number(k.commandId);
    return lines;
}

TEST(EditingMenus, FeedstuffWindow) {
    YM_GIRMENU menu;
    EXPECT_EQ(menu.resourceName(), QStringLiteral("Ym_GirMenu"));
    EXPECT_EQ(dump(menu), (QStringList{
                              "29006 |&Pencere|Alt pencereyi düzenle|",
                              "29007 CLOSE|Ka&pat...|Yem maddesi veri giriş penceresini kapat|",
                              "29008 |Y&azım|Yazım işlemleri|Edit",
                              "29009 CUT|&Kes...\tCtrl+X|Panoya kopyala ve sil|Cut",
                              "29010 COPY|Ko&pyala\tCtrl+C|Panoya kopyala|Copy",
                              "29011 PASTE|&Yapıştır\tCtrl+V|Panodan yapıştır|Paste",
                              "29013 YEMMADEKLE|Yem Maddesi &Ekle|Referans matrisden yem maddesi/maddeleri ekle|",
                              "29014 PBSIL|Yem Maddesi &Sil|Seçili yem maddesini sil|Delete",
                              "29016 YMSTOKKONT|Stokda &Var/Yok|Seçili yem maddesinin stokta var/yok...|",
                              "29018 YMBMMUHTGOR|BM &Muhtevasını Gör|Seçili yem maddesinin besin maddesi muhtevasını gör|",
                              "29019 |&Araçlar||",
                              "29020 PBCOZUM|&Çözüm|Çözüm iste...|",
                              "29022 WIN_HESMAK|&Hesap Makinesi|Hesap makinesini çağır|",
                              "29023 |&Yardım||",
                              "29024 HELPINDEX|&İndeks\tF1|Yardım indeksi|",
                              "29025 HELPCONTENTS|İçin&dekiler\tF2|İçindekiler listesi|",
                              "29026 CONTEXTHELP|İl&gili Yardım\tF3|İlgili yardım|",
                              "29028 OHAKKINDA|&Hakkında...\tF4|Ruduva_Rir 2.6 Hakkında|",
                          }));
    EXPECT_EQ(buttons(menu), (QStringList{"43 29007 Kapat", "-", "101 29009 Kes", "31 29010 Kopyala", "102 29011 Yapıştır", "-",
                                          "69 29013 Yem maddesi ekle", "121 29014 Seçili yem maddesini sil", "-",
                                          "90 29020 Çözüm", "48 29022 Hesap makinesi", "-", "120 29024 İndeks"}));
    EXPECT_EQ(keys(menu), (QStringList{"Ctrl+X 29009", "Ctrl+C 29010", "Ctrl+V 29011", "F1 29024", "F2 29025", "F3 29026",
                                       "F4 29028"}));
    EXPECT_EQ(menu.toolbar()->BUTTONSTYLE(), 1);
    EXPECT_TRUE(menu.toolbar()->FLAT());
    EXPECT_FALSE(menu.toolbar()->ENABLEBANDS());
    for (int id : menu.commandIds()) EXPECT_TRUE(menu.isItemEnabled(id)) << id << ": nothing starts greyed";
    EXPECT_FALSE(menu.GETMENUITEMBITMAP(editingmenu::kYmSolve).isNull()) << "the item shows its button's picture";

    YM_CONT_MENU context;
    EXPECT_EQ(dump(context), (QStringList{
                                 "29008 |&Yazım|Yem maddesi veri giriş penceresi içerik menüsü|Edit",
                                 "29009 CUT|&Kes...|Panoya kopyala ve sil|",
                                 "29010 COPY|Ko&pyala|Panoya kopyala|",
                                 "29011 PASTE|&Yapıştır|Panodan yapıştır|",
                                 "29013 YEMMADEKLE|Yem Maddesi &Ekle|Referans matrisden yem maddesi/maddeleri ekle|",
                                 "29014 PBSIL|Yem Maddesi &Sil|Seçili yem maddesini sil|Delete",
                                 "29016 YMSTOKKONT|Stokda &Var/Yok|Seçili yem maddesinin stokda var/yok durumu...|",
                                 "29018 YMBMMUHTGOR|BM &Muhtevasını Gör|Seçili yem maddesinin besin maddesi muhtevasını gör|",
                             }));
    EXPECT_EQ(context.toolbar(), nullptr);
    EXPECT_TRUE(context.accelerator().isEmpty());
}

TEST(EditingMenus, NutrientWindow) {
    BM_GIRMENU menu;
    EXPECT_EQ(dump(menu), (QStringList{
                              "29211 |&Pencere|Mevcut pencereyi düzenle|",
                              "29212 CLOSE|Ka&pat...|BM giriş penceresini kapat|",
                              "29213 |Y&azım|Yazım işlemi|Edit",
                              "29214 CUT|&Kes...\tCtrl+X|Sil ve panoya kopyala|Cut",
                              "29215 COPY|Ko&pyala\tCtrl+C|Panoya kopyala|Copy",
                              "29216 PASTE|&Yapıştır\tCtrl+V|Panodan yapıştır|Paste",
                              "29217 CLEAR|&Temizle\tCtrl+T|Seçili girişi temizle|Clear",
                              "29219 BESMADEKLE|Besin Maddesi &Ekle|Hazır matristen besin maddesi ekle|",
                              "29220 PBSIL|Besin Maddesi &Sil|Seçili besin maddesi satırını sil|Delete",
                              "29222 BMOEKLE|BM &Oranı Ekle...|Besin maddesi oranı ekle|",
                              "29224 GRPKOMEKLE|YM &Grup/Komb. Ekle|Yem maddesi grup/kombinasyon ekle|",
                              "29225 GRPKOMDEG|YM Grup/Komb. &Değiştir|Mevcut grup/kombinasyonu değiştir|",
                              "29227 SINBMSIL|Sınır &Verilmemiş BM'leri Sil|Çoklu karma için; sınır verilmemiş tüm besin "
                              "maddelerini çıkar |",
                              "29229 HYMADKATILIYOR|YM Katkı Ora&nlarını Gör|Seçili besin maddesine yem maddelerinin oransal (%) "
                              "katkısını gör|",
                              "29230 |&Araçlar||",
                              "29231 PBCOZUM|&Çözüm...|Çözüm iste...|",
                              "29233 WIN_HESMAK|&Hesap Makinesi|Hesap makinesini çağır|",
                              "29234 |&Yardım|Yardım|",
                              "29235 HELPINDEX|&İndeks\tF1|Yardım indeksi|",
                              "29236 HELPCONTENTS|İçin&dekiler\tF2|İçindekiler listesi|",
                              "29237 CONTEXTHELP|İl&gili Yardım\tF3|İlgili yardımı çağır|",
                              "29239 OHAKKINDA|&Hakkında...\tF4|Ruduva_Rir 2.6 hakkında...|",
                          }));
    EXPECT_EQ(buttons(menu),
              (QStringList{"43 29212 Kapat", "-", "101 29214 Kes", "31 29215 Kopyala", "102 29216 Yapıştır", "-",
                           "69 29219 Besin maddesi ekle", "121 29220 Seçili besin maddesini sil", "-",
                           "41 29222 Besin maddesi oranı ekle", "81 29224 Grup veya kombinasyon ekle",
                           "84 29225 Mevcut grup veya kombinasyonu değiştir", "-", "90 29231 Çözüm", "48 29233 Hesap makinesi",
                           "-", "120 29235 Yardım indeksi"}));
    EXPECT_EQ(keys(menu), (QStringList{"Ctrl+X 29214", "Ctrl+C 29215", "Ctrl+V 29216", "Ctrl+T 29217", "F1 29235",
                                       "F2 29236", "F3 29237", "F4 29239"}));
    EXPECT_FALSE(menu.isItemEnabled(editingmenu::kBmSolve)) << "\"&Çözüm...\" is grey until the window enables it";
    EXPECT_FALSE(menu.toolbar()->buttonAction(editingmenu::kBmSolve)->isEnabled());

    BM_CONT_MENU context;
    EXPECT_EQ(dump(context), (QStringList{
                                 "8793 |&Yazım|Besin maddesi verileri yazımı|Edit",
                                 "8794 CUT|&Kes...|Panoya kopyala ve sil|",
                                 "8795 COPY|Ko&pyala|Panoya kopyala|",
                                 "8796 PASTE|&Yapıştır|Panodan yapıştır|",
                                 "8797 CLEAR|&Temizle|Seçili hücreyi temizle|",
                                 "8799 BESMADEKLE|Besin Maddesi &Ekle|Referans matristen besin maddesi ekle|",
                                 "8800 PBSIL|Besin Maddesi &Sil|Seçili besin maddesi satırını sil|Delete",
                                 "8802 BMOEKLE|BM &Oranı Ekle...||",
                                 "8804 GRPKOMEKLE|YM &Grup/Komb. Ekle||",
                                 "8805 GRPKOMDEG|YM Grup/Komb. &Değiştir|Seçili grup/kombinasyonu değiştir|",
                                 "8807 SINBMSIL|Sınır &Verilmemiş BM'leri Sil|Çoklu karma için; sınır verilmemiş besin maddelerini "
                                 "listeden çıkart.|",
                                 "8809 HYMADKATILIYOR|YM Katkı &Oranlarını Gör|Seçili besin maddesine yem maddelerinin oransal (%) "
                                 "katkısını gör|",
                             }));
}

TEST(EditingMenus, MatrixWindow) {
    AMAT_GIRMENU menu;
    EXPECT_EQ(dump(menu), (QStringList{
                              "29086 |&Pencere|Pencereyi düzenle|",
                              "29087 CLOSE|Ka&pat...|Matris yazım penceresini kapat|",
                              "29088 |Y&azım|Yazım işlemleri|Edit",
                              "29089 CUT|&Kes...\tCtrl+X|Panoya kopyala ve sil|Cut",
                              "29090 COPY|Ko&pyala\tCtrl+C|Panoya kopyala|Copy",
                              "29091 PASTE|&Yapıştır\tCtrl+V|Panodan yapıştır|Paste",
                              "29093 GOTOP|&Başa Git\tCtrl+Home|Başa git|GoTop",
                              "29094 GOPREVIOUS|&Önceki|Önceki kayda git|SkipPrevious",
                              "29095 GONEXT|Son&raki|Soraki kayda git|SkipNext",
                              "29096 GOBOTTOM|&Sona Git\tCtrl+End|Son kayda git|GoBottom",
                              "29097 |&Araçlar||",
                              "29098 WIN_HESMAK|&Hesap Makinesi|Hesap makinesini çağır|",
                              "29100 BMBAGLA|&BM Bağla...|Besin maddesi bağlayıp yeni muhteva elde edilir|",
                              "29101 |&Yardım|Yardım|",
                              "29102 HELPINDEX|&İndeks\tF1|Yardım indeksi|",
                              "29103 HELPCONTENTS|İçin&dekiler\tF2|İçindekiler listesi|",
                              "29104 CONTEXTHELP|İl&gili Yardım\tF3|İlgili yardım|",
                              "29106 OHAKKINDA|&Hakkında...\tF4|Ruduva_Rir 2.6 hakkında...|",
                          }));
    EXPECT_EQ(buttons(menu), (QStringList{"43 29087 Kapat", "-", "101 29089 Kes", "31 29090 Kopyala", "102 29091 Yapıştır", "-",
                                          "129 29093 Başa git", "127 29094 Bir önceki kayda git",
                                          "128 29095 Bir sonraki kayda git", "130 29096 Son kayda git", "-",
                                          "48 29098 Hesap makinesi", "41 29100 Besin maddesi bağla", "-",
                                          "120 29102 Yardım indeksi"}));
    EXPECT_EQ(keys(menu), (QStringList{"Ctrl+X 29089", "Ctrl+C 29090", "Ctrl+V 29091", "Ctrl+Home 29093", "Ctrl+End 29096",
                                       "F1 29102", "F2 29103", "F3 29104", "F4 29106"}));

    AM_CON_MENU context;
    EXPECT_EQ(dump(context), (QStringList{
                                 "29088 |&Yazım|Aktif matris yazım işlemleri|Edit",
                                 "29089 CUT|&Kes...|Panoya kopyala ve sil|",
                                 "29090 COPY|Ko&pyala|Panoya kopyala|",
                                 "29091 PASTE|&Yapıştır|Panodan yapıştır|",
                                 "29100 BMBAGLA|&BM Bağla...|Besin maddesi bağlayıp yeni muhteva elde etme|Delete",
                             }));
}

}  // namespace

TEST(EditingMenus, WorkingWindowAndItsUnusedClipboardMenu) {
    YM_BM_BIR_MENU menu;
    EXPECT_EQ(menu.resourceName(), QStringLiteral("Ym_Bm_Bir_Menu"));
    EXPECT_EQ(dump(menu), (QStringList{
                              "30816 |&Pencere|Pencere işlemleri|",
                              "30817 CLOSE|Ka&pat...|Ym - Bm birlikte gör penceresini kapat|",
                              "30818 |&Araçlar|Araçlar|",
                              "30819 PBCOZUM|&Çözüm|Çözüm iterasyonlarını başalt|",
                              "30821 WIN_HESMAK|&Hesap Makinesi|Windows hesap makinesini çağır|",
                              "30822 |&Yardım|Yardım menüsü|",
                              "30823 HELPINDEX|&İndeks\tF1|Yardım indeksi|",
                              "30824 HELPCONTENTS|İçin&dekiler|İçindekiler|",
                              "30825 CONTEXTHELP|İl&gili Yardım|İlgili yardım|",
                              "30827 OHAKKINDA|&Hakkında...|Ruduva_Rir 2.8 hakkında...|",
                          }));
    EXPECT_EQ(buttons(menu), (QStringList{"43 30817 Kapat", "-", "90 30819 Çözüm", "48 30821 Hesap makinesi", "-",
                                          "120 30823 Yardım indeksi"}));
    EXPECT_EQ(keys(menu), QStringList{"F1 30823"});
    EXPECT_EQ(menu.toolbar()->BUTTONSTYLE(), 1);
    EXPECT_TRUE(menu.toolbar()->FLAT());
    EXPECT_FALSE(menu.toolbar()->ENABLEBANDS());
    for (int id : menu.commandIds()) EXPECT_TRUE(menu.isItemEnabled(id)) << id;

    SCR_CON_MENU context;
    EXPECT_EQ(context.resourceName(), QStringLiteral("Scr_Con_Menu"));
    QStringList items;
    for (const MENU::Item& item : context.ITEMS()) items << QStringLiteral("%1 %2|%3").arg(item.id).arg(item.label.name, item.label.caption);
    EXPECT_EQ(items, (QStringList{"30709 |&Yazım", "30710 CUT|&Kes...", "30711 COPY|Ko&pyala", "30712 PASTE|&Yapıştır"}));
    EXPECT_EQ(keys(context), (QStringList{"Ctrl+X 30710", "Ctrl+C 30711", "Ctrl+V 30712"}));
}

}  // namespace editing_menus_test
}  // namespace
