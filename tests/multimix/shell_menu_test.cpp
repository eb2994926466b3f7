// The multi-mix shell's main menu, toolbar and keys; the menu states as a set is opened, solved, a
// formula chosen and the set closed, with the reset of the set's state; the check marks from the start-up
// switches and the switches' items.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/tables/table_server.h"
#include "core/program_state.h"
#include "multimix/app_startup.h"
#include "multimix/main_menu.h"
#include "core/set/active_formula.h"
#include "core/set/multimix_state.h"
#include "multimix/shell_window.h"
#include "frame/settings_key.h"
#include "frame/help_display.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/common/wait_until.h"

namespace {
namespace shell_menu_test {

using namespace multimix::mainmenu;

namespace {

struct Row {
    int id;
    const char* name;  // operation ("" for a popup)
    const char* caption;
    const char* description;
    const char* help;  // help context
    bool enabled;      // at start
    const char* tip;   // toolbar tip ("" when the command has no button)
};

const Row kRows[] = {
    {kFile, "", "&Dosya", "", "", true, ""},
    {kNew, "FILENEW", "&Yeni...", "Yeni çoklu karma seti seç...", "", true, "Yeni çoklu karma seti seç..."},
    {kOpen, "FILEOPEN", "&Aç...\tCtrl+O", "Mevcut bir çoklu karma veri seti dosyasını aç", "File_Open", true,
     "Çoklu karma veri seti dosyası aç"},
    {kClose, "FILECLOSE", "&Kapat", "Açık çoklu karma veri seti dosyasını kapat", "", false, "Dosya kapat"},
    {kSave, "FILESAVE", "Kay&det", "Açık veri seti dosyasındaki değişiklikleri kaydet", "", false, "Değişiklikleri kaydet..."},
    {kSaveAs, "FILESAVEAS", "&Farklı Kaydet", "Açık çoklu karma set dosyasını farklı kaydet", "", false, "Farklı kaydet"},
    {kExit, "FILEEXIT", "&Çıkış...\tAlt+F4", "Programdan çıkış", "File_Exit", true, "Programdan çıkış"},
    {kAllFormulas, "", "&Tüm Formüller", "", "", true, ""},
    {kAllFeedstuffs, "MB_YM_WGIRIS", "&Yem Maddeleri", "Çoklu çözüm yem maddeleri penceresi", "", false,
     "Tüm formül yem maddeleri"},
    {kOneFormula, "", "Tek &Formül Verileri", "", "", true, ""},
    {kFeedstuffs, "YM_GIRIS", "&Yem Maddesi Verileri", "Seçili formül yem maddesi verileri", "", false, "Yem maddesi verileri"},
    {kNutrients, "BM_GIRIS", "&Besin Maddesi Verileri", "Seçili formül besin maddesi verileri", "", false,
     "Besin maddesi verileri"},
    {kMatrix, "AMAT_GIRIS", "&Matris Verileri", "Seçili formül matrisi", "", false, "Matris verileri"},
    {kWorking, "YM_BM_BIR_GIRIS", "Yem Mad&desi + Besin Maddesi", "Yem maddesi ve besin maddesi birlikte", "", false,
     "Ym + Bm verileri"},
    {kReport, "", "&Rapor", "", "", true, ""},
    {kSolutionReport, "RAPORAL", "&Çözüm Raporu Al", "Açık set/formüllerle ilgili çözüm raporu al", "", false,
     "Çözüm raporu al"},
    {kSavedReport, "KRAPORAL", "&Kayıtlı Çözüm Raporu Al", "Set formülleri için toplam ve tekli raporlar al", "", false,
     "Kayıtlı çözüm raporu al"},
    {kResults, "", "&Sonuçlar", "", "", true, ""},
    {kReportPad, "REPORTPAD", "Editörde &Gözlem", "Çözüm sonuçlarını editörde gözle", "", true, "Editörde gözlem"},
    {kSource, "", "&Veri Kaynağı", "", "", true, ""},
    {kSourceReference, "ACTMATMUHTEVASI", "&Referans Matris",
     "Aktif matris muhtevası ve YM fiyatlarını referans matrisden oku", "", true, ""},
    {kSourceFile, "ACTMATMUHTEVASI", "&Veri Dosyası", "Aktif matris muhtevası ve YM fiyatlarını veri dosyasından oku", "",
     true, ""},
    {kTools, "", "&Araçlar", "", "", true, ""},
    {kAddRemove, "FEKLE_CIKAR", "Formül &Ekle-Çıkar", "Açık çoklu karma setine formül ekle-çıkar", "", false, ""},
    {kAmounts, "URETMIKDEG", "Üretim Miktarını &Değiştir", "Açık set formülleri üretim miktarını değiştir", "", false, ""},
    {kHelp, "", "&Yardım", "", "", true, ""},
    {kHelpIndex, "HELPINDEX", "&İndeks\tF1", "Yardım indeksi", "Help_Index", true, "Yardım indeksi"},
    {kHelpContents, "HELPCONTENTS", "İçin&dekiler", "İçindekiler", "Help_Contents", true, ""},
    {kStart, "", "&Başlarken", "", "", true, ""},
    {kShowLogo, "LOGOGOSTER", "&Logo Göster", "Program başlarken 'program logosu'  diyaloğunu çağır", "", true, ""},
    {kAskLogin, "ADPAROLASOR", "Ad &Parola Sor", "Program başlarken 'ad ve parola sor'  diyaloğunu çağır", "", true, ""},
    {kAddUser, "ADDNEWUSER", "Yeni Kullanıcı &Ekle", "Yeni Pelvan_Cok kullanıcıısı ekle", "", true, ""},
    {kChangeUser, "CHANGEUANDP", "Ad ve Parola &Değiştir", "Aktif kullanıcı ad ve parolasını değiştir", "", true, ""},
    {kUpdate, "PVNFTP", "Programı &Güncelle", "İnternetten program güncelleme arayüzünü çağır", "", true, ""},
    {kAbout, "PCKHAKKINDA", "&Hakkında...", "Pelvan_Cok 1.1 hakkında...", "", true, ""},
};

// Each test starts from the program's start-up state.
class MultiMixShellMenu : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    void SetUp() override {
        resetProgramState();
        loginSwitch() = {};
        resetProblemModel();
        loginSwitch().LASKLOGIN = true;  // the account items as after a start that asked for the login
        programFolders.referenceSource(true);
    }
    void TearDown() override {
        resetProgramState();
        loginSwitch() = {};
        resetProblemModel();
    }
    testsupport::RecordedMessages messages;
};

const MENU::Item* itemOf(const MENU& menu, int id) {
    for (const MENU::Item& i : menu.ITEMS())
        if (i.id == id) return &i;
    return nullptr;
}

TEST_F(MultiMixShellMenu, EveryEntryToolbarButtonAndKey) {
    multimix::MM_EMPTYSHELLMENU menu;
    ASSERT_EQ(menu.ITEMS().size(), qsizetype(std::size(kRows)));
    const TOOLBAR* toolbar = menu.shellToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->FLAT());
    EXPECT_FALSE(toolbar->ENABLEBANDS());
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.id);
        const MENU::Item* item = itemOf(menu, row.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->label.name, QString::fromUtf8(row.name));
        EXPECT_EQ(item->label.caption, QString::fromUtf8(row.caption));
        EXPECT_EQ(item->label.description, QString::fromUtf8(row.description));
        EXPECT_EQ(item->label.helpContext, QString::fromUtf8(row.help));
        if (*row.name) {
            EXPECT_EQ(menu.isItemEnabled(row.id), row.enabled);
            EXPECT_EQ(menu.action(row.id)->statusTip(), QString::fromUtf8(row.description));
        }
        const auto button = std::find_if(toolbar->buttons().begin(), toolbar->buttons().end(),
                                         [&](const TOOLBAR::Button& b) { return b.commandId == row.id; });
        if (*row.tip) {
            ASSERT_NE(button, toolbar->buttons().end());
            EXPECT_EQ(button->tip, QString::fromUtf8(row.tip));
            EXPECT_EQ(button->action, menu.action(row.id)) << "the button follows its item";
        } else {
            EXPECT_EQ(button, toolbar->buttons().end());
        }
    }
    EXPECT_TRUE(menu.ISCHECKED(kSourceReference));
    EXPECT_FALSE(menu.ISCHECKED(kSourceFile));

    QList<int> order;
    for (const TOOLBAR::Button& b : toolbar->buttons()) order.append(b.imageNumber == 0 ? 0 : b.commandId);
    EXPECT_EQ(order, (QList<int>{kExit, 0, kNew, kOpen, kClose, kSave, kSaveAs, 0, kAllFeedstuffs, 0, kFeedstuffs,
                                 kNutrients, 0, kMatrix, 0, kWorking, 0, kSolutionReport, kSavedReport, 0, kReportPad, 0,
                                 kHelpIndex}));

    const struct {
        QKeyCombination key;
        int id;
    } keys[] = {{Qt::CTRL | Qt::Key_O, kOpen}, {Qt::ALT | Qt::Key_F4, kExit}, {QKeyCombination(Qt::Key_F1), kHelpIndex}};
    EXPECT_EQ(menu.accelerator().keys().size(), 3);
    for (const auto& k : keys) EXPECT_EQ(menu.accelerator().commandFor(QKeySequence(k.key)), k.id);

    // The popups of the menu bar and the two nested ones.
    QStringList titles;
    for (QMenu* m : menu.popups().mid(0, 7)) titles << m->title();
    EXPECT_EQ(titles, (QStringList{"&Dosya", "&Tüm Formüller", "&Rapor", "&Sonuçlar", "&Veri Kaynağı", "&Araçlar", "&Yardım"}));
    const QList<QAction*> all = menu.popups().at(1)->actions();
    ASSERT_EQ(all.size(), 2);
    ASSERT_NE(all.at(1)->menu(), nullptr);
    EXPECT_EQ(all.at(1)->menu()->actions().size(), 6);
    QStringList help;
    for (QAction* a : menu.popups().at(6)->actions()) help << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(help, (QStringList{"&İndeks\tF1", "İçin&dekiler", "-", "&Başlarken", "-", "Yeni Kullanıcı &Ekle",
                                 "Ad ve Parola &Değiştir", "-", "Programı &Güncelle", "-", "&Hakkında..."}));
}

TEST_F(MultiMixShellMenu, ShellWindowCaptionStatusBarClockHelpAndPrinter) {
    programFolders.programDir(QStringLiteral("/opt/feedsuite"));
    multimix::MM_SSHELLWINDOW shell(problemModel());
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı"));
    EXPECT_FALSE(shell.windowIcon().isNull());
    EXPECT_NE(shell.mdiArea(), nullptr);
    EXPECT_NE(shell.PRINTER(), nullptr);
    ASSERT_NE(shell.helpDisplay(), nullptr);
    EXPECT_EQ(shell.helpDisplay()->helpFile(), QStringLiteral("/opt/feedsuite/Pelvan_Vaz11.chm"));
    // The help window bears the program's name as the user knows it, not the help file's.
    EXPECT_EQ(shell.helpDisplay()->windowTitle(), QStringLiteral("Pelvan_Cok 1.1 - Yardım"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(shell.clock()->text()).hasMatch())
        << shell.clock()->text().toStdString();
    const QString before = shell.clock()->text();
    EXPECT_EVENTUALLY(shell.clock()->text() != before) << "the clock goes on";
    EXPECT_FALSE(shell.LSFMENUS());
}

// What the set's state looks like while a set is open and a formula is loaded.
void fakeOpenSet(multimix::MultiMixState& s) {
    s.AFORMULSET = {{"BROYLER", "10", "ORNEK1.PKD"}, {"YUMURTA", "5", "ORNEK2.PKD"}};
    s.AFORMULOBJ = {nullptr, nullptr};
    s.OSETFILE = std::make_shared<DBSERVERR>(QStringLiteral("/yok/KIS.PCK"), false, false);
    s.CSETDESC = QStringLiteral("Kış seti");
    s.LSETNEW = s.LSETDEG = s.LFORMULDEG = true;
    s.AMBYMGIR = {YMGIRROW::blank(1, QStringLiteral("BROYLER_Arpa"))};
    s.AMBYMNAMES = {QStringLiteral("BROYLER_Arpa")};
    s.AMBYMSTOK = {true};
    s.AMBBMGIR = {BMGIRROW::blank(1, QStringLiteral("BROYLER_AGIRLIK"))};
    s.AMBBMNAMES = {QStringLiteral("BROYLER_AGIRLIK")};
    s.AMBBMUNITS = {QStringLiteral("%")};
    s.AMBMATRIS = {{QStringLiteral("1")}};
    s.AMBPARMS = {QStringLiteral("Firma"), QStringLiteral("Hazırlayan"), QStringLiteral("TL"), QStringLiteral("Ton")};
    s.ATUMYM = {multimix::TUMYMROW{}};
    s.ATUMYM[0].YMKOD = 1;
    s.ATUMYM[0].YMNAME = QStringLiteral("Arpa");
    s.ATUMYMSTOK = {true};
    s.ATUMYMNAMES = {QStringLiteral("Arpa")};
    s.NMBCOST = 12.5;
    s.NMBSAVEDCOST = 11.0;
    s.NMBPREVCOST = 13.0;
    s.NMBTONSDIFF = 0.5;
    s.NMBPREVTONS = 14.5;
    s.CMBOPTIMUM = QStringLiteral("E");
    s.NAKTFORMUL = 1;
    s.CAKTFORMUL = QStringLiteral("BROYLER");
    s.NAKTCBITEM = 2;
    ProblemModel& m = problemModel();
    m.AYMGIR = {YMGIRROW::blank(1, QStringLiteral("Arpa"))};
    m.AYMNAMES = {QStringLiteral("Arpa")};
    m.AYMSTOK = {true};
    m.AYMSTOKVIEW = {true};
    m.ABMGIR = {BMGIRROW::blank(1, QStringLiteral("AGIRLIK"))};
    m.ABMNAMES = {QStringLiteral("AGIRLIK")};
    m.ABMUNITS = {QStringLiteral("%")};
    m.AMATRIS = {{QStringLiteral("1")}};
    m.APARMS = defaultParameters();
    m.COPTIMUM = QStringLiteral("E");
    m.heldFormula = {1, QStringLiteral("BROYLER")};
    m.NCOST = m.NPREVCOST = m.NSAVEDCOST = 3.0;
    m.NSOLVES = 2;
    m.LYMDEG = m.LBMDEG = m.LPARMCHANGED = m.LMATDEG = m.LYMSTOKDEG = true;
    m.LYMSAVEDSOL = m.LBMSAVEDSOL = m.LDATAOK = true;
}

TEST_F(MultiMixShellMenu, MenuStatesFromStartToSetClosed) {
    multimix::MM_SSHELLWINDOW shell(problemModel());
    multimix::MM_EMPTYSHELLMENU* menu = shell.shellMenu();
    const TOOLBAR* toolbar = menu->shellToolbar();
    // The items that change with the set: the set's seven, the solution report, the four of a formula.
    const QList<int> ids = {kClose, kSave, kSaveAs, kAllFeedstuffs, kSavedReport, kAddRemove, kAmounts,
                            kSolutionReport, kFeedstuffs, kNutrients, kMatrix, kWorking};
    struct Step {
        const char* label;
        std::function<void()> act;
        QList<bool> enabled;  // in the order of ids
    };
    const QList<bool> none(ids.size(), false);
    const QList<bool> setOpen = {true, true, true, true, true, true, true, false, false, false, false, false};
    const QList<bool> solved = {true, true, true, true, true, true, true, true, false, false, false, false};
    const QList<bool> formula = {true, true, true, true, true, true, true, true, true, true, true, true};
    const Step steps[] = {
        {"start", [] {}, none},
        {"set open, not solved", [&] {
             fakeOpenSet(shell.openSet());
             shell.openSet().NMBSOLVES = 0;
             shell.MB_MI_ENABLE();
         }, setOpen},
        {"set solved", [&] {
             shell.openSet().NMBSOLVES = 1;
             shell.MB_MI_ENABLE();
         }, solved},
        {"formula chosen", [&] { shell.SFPENMENUS(true); }, formula},
        {"back to all formulas", [&] { shell.SFPENMENUS(false); }, solved},
        {"formula chosen again", [&] { shell.SFPENMENUS(true); }, formula},
        {"set closed", [&] { shell.MB_MI_DISABLE(); }, none},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.act();
        for (int i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(ids.at(i));
            EXPECT_EQ(menu->isItemEnabled(ids.at(i)), step.enabled.at(i));
            if (QAction* button = toolbar->buttonAction(ids.at(i))) {
                const QWidget* widget = toolbar->widgetForAction(button);
                ASSERT_NE(widget, nullptr);
                EXPECT_EQ(widget->isEnabled(), step.enabled.at(i));
            }
        }
        EXPECT_EQ(shell.LSFMENUS(), step.enabled.last());
    }
    // Items that do not depend on the set keep their state throughout.
    for (const Row& row : kRows)
        if (*row.name && !ids.contains(row.id)) { EXPECT_EQ(menu->isItemEnabled(row.id), row.enabled) << row.id; }
    EXPECT_EQ(shell.windowTitle(), multimix::MM_SSHELLWINDOW::baseCaption());
}

TEST_F(MultiMixShellMenu, ClosingTheSetEmptiesEveryListedField) {
    multimix::MM_SSHELLWINDOW shell(problemModel());
    fakeOpenSet(shell.openSet());
    multimix::MultiMixState& s = shell.openSet();
    s.NMBSOLVES = 3;
    s.NPRICEFACTOR = 1000.0;
    s.NMBTONS = 14.0;
    shell.setWindowTitle(QStringLiteral("Pelvan_Cok 1.1 - KIS.PCK"));
    shell.MB_MI_DISABLE();

    EXPECT_FALSE(s.LSETDEG || s.LSETNEW || s.LFORMULDEG || shell.LSFMENUS());
    EXPECT_EQ(s.NAKTCBITEM, 0);
    EXPECT_EQ(s.NAKTFORMUL, 0);
    EXPECT_TRUE(s.CAKTFORMUL.isEmpty());
    EXPECT_TRUE(s.AFORMULOBJ.isEmpty() && s.AFORMULSET.isEmpty());
    EXPECT_TRUE(s.AMBBMNAMES.isEmpty() && s.AMBBMUNITS.isEmpty() && s.AMBBMGIR.isEmpty() && s.AMBMATRIS.isEmpty());
    EXPECT_TRUE(s.AMBYMGIR.isEmpty() && s.AMBYMNAMES.isEmpty() && s.AMBYMSTOK.isEmpty());
    EXPECT_TRUE(s.ATUMYM.isEmpty() && s.ATUMYMSTOK.isEmpty() && s.ATUMYMNAMES.isEmpty());
    EXPECT_EQ(s.NMBCOST, 0.0);
    EXPECT_EQ(s.NMBSAVEDCOST, 0.0);
    EXPECT_EQ(s.NMBPREVCOST, 0.0);
    EXPECT_EQ(s.NMBTONSDIFF, 0.0);
    EXPECT_EQ(s.NMBPREVTONS, 0.0);
    EXPECT_EQ(s.OSETFILE, nullptr);
    EXPECT_TRUE(s.CSETDESC.isEmpty());
    EXPECT_EQ(s.NMBSOLVES, 0);
    EXPECT_TRUE(s.CMBOPTIMUM.isEmpty());
    // An empty set takes the closed one's place: the report units, the price factor and the totals go
    // with it too.
    EXPECT_TRUE(s.AMBPARMS.isEmpty());
    EXPECT_EQ(s.NPRICEFACTOR, 1.0);
    EXPECT_EQ(s.NMBTONS, 0.0);

    const ProblemModel& m = problemModel();
    EXPECT_TRUE(m.AYMGIR.isEmpty() && m.AYMNAMES.isEmpty() && m.AYMSTOK.isEmpty() && m.AYMSTOKVIEW.isEmpty());
    EXPECT_TRUE(m.ABMGIR.isEmpty() && m.ABMNAMES.isEmpty() && m.ABMUNITS.isEmpty() && m.AMATRIS.isEmpty());
    EXPECT_TRUE(m.APARMS.isEmpty() && m.COPTIMUM.isEmpty());
    EXPECT_EQ(m.NCOST, 0.0);
    EXPECT_EQ(m.NPREVCOST, 0.0);
    EXPECT_EQ(m.NSAVEDCOST, 0.0);
    EXPECT_EQ(m.NSOLVES, 0);
    EXPECT_FALSE(m.LYMDEG || m.LBMDEG || m.LPARMCHANGED || m.LMATDEG || m.LYMSTOKDEG);
    EXPECT_FALSE(m.LYMSAVEDSOL || m.LBMSAVEDSOL || m.LDATAOK);
    EXPECT_EQ(shell.windowTitle(), multimix::MM_SSHELLWINDOW::baseCaption());
}

TEST_F(MultiMixShellMenu, LeavingTheFormulaEmptiesOnlyTheWorkingProblem) {
    multimix::MultiMixState set;
    fakeOpenSet(set);
    multimix::SB_MI_DISABLE(set, problemModel());
    const multimix::MultiMixState& s = set;
    EXPECT_EQ(s.NAKTFORMUL, 0);
    EXPECT_TRUE(s.CAKTFORMUL.isEmpty());
    EXPECT_EQ(problemModel().heldFormula.position, 0) << "it holds no formula";
    EXPECT_TRUE(problemModel().heldFormula.code.isEmpty());
    EXPECT_TRUE(problemModel().AYMGIR.isEmpty());
    EXPECT_TRUE(problemModel().AYMSTOKVIEW.isEmpty());
    // The set stays.
    EXPECT_EQ(s.AFORMULSET.size(), 2);
    EXPECT_EQ(s.AMBYMGIR.size(), 1);
    EXPECT_EQ(s.NAKTCBITEM, 2);
    EXPECT_NE(s.OSETFILE, nullptr);
}

// The start-up switches as check marks and greyed items, every combination.
TEST_F(MultiMixShellMenu, CheckMarksFollowTheStartUpSwitches) {
    for (int bits = 0; bits < 8; ++bits) {
        const bool logo = bits & 1, login = bits & 2, reference = bits & 4;
        SCOPED_TRACE(QStringLiteral("logo %1 login %2 reference %3").arg(logo).arg(login).arg(reference).toStdString());
        loginSwitch().LASKLOGIN = login;
        programFolders.referenceSource(reference);
        multimix::MM_SSHELLWINDOW shell(problemModel(), {.LSPLASH = logo});
        const multimix::MM_EMPTYSHELLMENU* m = shell.shellMenu();
        EXPECT_EQ(m->ISCHECKED(kShowLogo), logo);
        EXPECT_EQ(m->ISCHECKED(kAskLogin), login);
        EXPECT_EQ(m->isItemEnabled(kAddUser), login);
        EXPECT_EQ(m->isItemEnabled(kChangeUser), login);
        EXPECT_EQ(m->ISCHECKED(kSourceReference), reference);
        EXPECT_EQ(m->ISCHECKED(kSourceFile), !reference);
    }
}

QString stored(const QString& name) { return settingskey::read(name); }

// Each switch item flips its mark and writes "1" or "0"; only the login item changes its flag, and only
// the data-source items change the source.
TEST_F(MultiMixShellMenu, SwitchItemsWriteTheSettings) {
    loginSwitch().LASKLOGIN = false;
    multimix::MM_SSHELLWINDOW shell(problemModel());
    multimix::MM_EMPTYSHELLMENU* m = shell.shellMenu();
    struct Step {
        int id;
        const char* setting;
        const char* value;
        bool logo, login, reference;  // flags afterwards
    };
    const Step steps[] = {
        {kShowLogo, "PKlogo", "1", false, false, true},    {kShowLogo, "PKlogo", "0", false, false, true},
        {kAskLogin, "PKldlg", "1", false, true, true},     {kAskLogin, "PKldlg", "0", false, false, true},
        {kSourceFile, "PKrmdo", "0", false, false, false}, {kSourceReference, "PKrmdo", "1", false, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE((QByteArray(step.setting) + "=" + step.value).toStdString());
        const bool on = QByteArray(step.value) == "1";
        ASSERT_TRUE(m->chooseCommand(step.id));
        EXPECT_EQ(stored(QString::fromLatin1(step.setting)), QString::fromLatin1(step.value));
        if (step.id == kSourceFile || step.id == kSourceReference) {
            EXPECT_EQ(m->ISCHECKED(kSourceReference), on);
            EXPECT_EQ(m->ISCHECKED(kSourceFile), !on);
        } else {
            EXPECT_EQ(m->ISCHECKED(step.id), on);
        }
        EXPECT_EQ(shell.startSwitches().LSPLASH, step.logo) << "the logo switch counts from the next start";
        EXPECT_EQ(loginSwitch().LASKLOGIN, step.login);
        EXPECT_EQ(programState().LREFMATSOURCE, step.reference);
        EXPECT_FALSE(m->isItemEnabled(kAddUser)) << "the account items wait for the next start";
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A settings file that cannot be written: an error box, and neither the marks nor the flags change.
TEST_F(MultiMixShellMenu, FailedSettingsWriteChangesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::writeBytes(dir.filePath(QStringLiteral("dosya")), "a file, not a folder"));
    const QByteArray previous = qgetenv("FEEDSUITE_CONFIG_DIR");
    qputenv("FEEDSUITE_CONFIG_DIR", QFile::encodeName(dir.filePath(QStringLiteral("dosya/config"))));
    multimix::MM_SSHELLWINDOW shell(problemModel());
    multimix::MM_EMPTYSHELLMENU* m = shell.shellMenu();
    for (int id : {kShowLogo, kAskLogin, kSourceReference}) {
        SCOPED_TRACE(id);
        messages.clear();
        const QList<bool> marks = {m->ISCHECKED(kShowLogo), m->ISCHECKED(kAskLogin), m->ISCHECKED(kSourceReference),
                                   m->ISCHECKED(kSourceFile)};
        m->chooseCommand(id);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.at(0).caption, QStringLiteral("Hata..."));
        EXPECT_EQ(marks, (QList<bool>{m->ISCHECKED(kShowLogo), m->ISCHECKED(kAskLogin), m->ISCHECKED(kSourceReference),
                                      m->ISCHECKED(kSourceFile)}));
        EXPECT_FALSE(shell.startSwitches().LSPLASH);
        EXPECT_TRUE(loginSwitch().LASKLOGIN);
        EXPECT_TRUE(programState().LREFMATSOURCE);
    }
    qputenv("FEEDSUITE_CONFIG_DIR", previous);
}

}  // namespace

}  // namespace shell_menu_test
}  // namespace
