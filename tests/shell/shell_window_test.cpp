// The shell window: menu table, menu state from the open problem, child-window list, editing-window
// openers, close questions, position, help, about box and command routing.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include <memory>

#include "controls/icon_push_button.h"
#include "core/gui/menu_windows.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/table_openers.h"
#include "core/tables/table_server.h"
#include "frame/settings_key.h"
#include "shell/about_box.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/problem_builder.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/shell/user_data_root.h"

namespace {
namespace shell_window_test {

using platform::mb::IdNo;
using platform::mb::IdYes;
using namespace shellmenu;

namespace {

// Settings, program folder and problem state of one test, in a temporary folder.
class ShellEnv : public shellfixtures::UserDataRoot {
public:
    // The work happens in an order that counts: the old value of the variable is read before it is
    // overwritten, the folders exist before the tables are copied in, and the calls on the opened
    // tables come last. A test makes its ShellEnv before its shell, so that the shell is built on
    // this state.
    ShellEnv() {
        previousSystem_ = qgetenv("FEEDSUITE_SYSTEM_CONFIG_DIR");
        qputenv("FEEDSUITE_SYSTEM_CONFIG_DIR", QFile::encodeName(path("system-config")));
        QDir().mkpath(path("program"));
        // Every test starts with the reference matrix as data source. The construction test calls
        // this again with both values before it makes a shell, because it reads the two check
        // marks right after construction.
        programFolders.referenceSource(true);
        // The reference tables as the program ships them, and a formula-code table.
        copyShippedTables(shellfixtures::kReferenceTables);
        FKODDFKONTROL();
        resetOpenedTables();
    }
    // Puts back what the constructor read, so that the temporary folder's path does not stay in
    // the environment for the tests that follow in the same process.
    ~ShellEnv() { qputenv("FEEDSUITE_SYSTEM_CONFIG_DIR", previousSystem_); }

    // Opens an empty problem data file as the open problem.
    void openProblemFile(const QString& name = QStringLiteral("YEM1.PKD")) {
        // The ASSERT macros leave only the function they stand in. When one fails here the test is
        // marked failed but goes on in the caller, with whatever the model held before. They also
        // need a function that returns void, which is why the opened server is handed over through
        // the model and not returned.
        const QString file = programState().CDATADIR + QLatin1Char('/') + name;
        ASSERT_TRUE(createProblemDataFile(file));
        auto server = std::make_shared<DBSERVERR>(file, true, false);
        ASSERT_TRUE(server->isOpen());
        // The model shares ownership of the server, so the file stays open after the local pointer
        // goes. The two fields are separate: a test that resets ODATAFILE leaves the file name in
        // CPROBFILE as it was.
        problemModel().ODATAFILE = server;
        problemModel().CPROBFILE = file;
    }

private:
    QByteArray previousSystem_;
};

// Fills the model with feedstuffs x nutrients (matrix nutrients rows of feedstuffs cells).
void fillModel(int feedstuffs, int nutrients) {
    // The builder is given no model by its caller. What the calls below add is found in
    // problemModel(), where the tests read AYMNAMES and AYMGIR afterwards.
    testsupport::ProblemBuilder problem;
    // Numbers and names count from 1: fillModel(2, 2) makes YEM1 and YEM2, then BM1 and BM2, where
    // each nutrient brings a row of two cells, one per feedstuff. With 0 for a count its loop adds
    // nothing, which gives the "empty file" case of the menu state test.
    for (int j = 0; j < feedstuffs; ++j) problem.feedstuff(j + 1, QStringLiteral("YEM%1").arg(j + 1));
    for (int i = 0; i < nutrients; ++i)
        problem.nutrient(i + 1, QStringLiteral("BM%1").arg(i + 1), QStringLiteral("%"),
                         QStringList(feedstuffs, QStringLiteral("        1.0")));
    problemModel().APARMS = defaultParameters();
}

// A stand-in editing window: optionally removes itself from the shell's list when it closes (as the
// editing windows do), counts its closes and its SONKONT2 runs.
class FakeEditor : public gui::MenuChildWindow {
public:
    // The shell is kept as a plain reference for the closing step and is not made the Qt parent.
    // The constructor does not list the window either, so a test that makes one directly calls
    // ADDCHILD, addChildWindow or both, and deletes a window that no parent or MDI area takes
    // over.
    FakeEditor(SSHELLWINDOW* shell, const QString& name, bool removesItself = true)
        : shell_(shell), removesItself_(removesItself) {
        // This name is what GETDWINDOW looks for; a window made with an empty name can be listed
        // but is not found by a look-up.
        setObjectName(name);
        // WHOCHANGES reaches the window by this command name. A run adds to commits alone, so
        // commits of 1 with closes of 0 tells a commit from a close, which adds to both.
        setCommandHandler(QStringLiteral("SONKONT2"), [this] { ++commits; });
    }
    int closes = 0;
    int commits = 0;
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        // A refusal comes before everything else: both counters and the shell's list stay
        // untouched, and the ignored event makes Qt keep the window open.
        if (refuseClose) {
            event->ignore();
            return;
        }
        ++closes;
        ++commits;  // the close path copies the grid back
        // The window leaves the shell's list in the middle of its own close, so CLOSECHILDREN sees
        // its list shrink while it works through it. With removesItself false the entry stays, and
        // the shell has to drop it itself.
        if (removesItself_ && shell_) shell_->DELETECHILD(this);
        event->accept();
    }

private:
    // A QPointer turns null when the shell is destroyed, so an editor that closes after its shell
    // skips DELETECHILD and does not call into a dead object.
    QPointer<SSHELLWINDOW> shell_;
    bool removesItself_;
};

// Hooks whose editing windows are FakeEditors, with a log of what was created.
struct EditorFactory {
    // The hook made by hooks() captures this factory by address, so the factory has to outlive the
    // shell that holds the hook. The tests declare it before the shell for that reason: locals are
    // destroyed in reverse order.
    QStringList created;
    QList<QPointer<FakeEditor>> windows;
    ShellHooks hooks() {
        ShellHooks h;
        // The hook only makes the window and logs it. It neither lists nor shows it, so when a
        // test finds the window through GETDWINDOW after an opener has run, the shell's own opener
        // did that.
        h.editingWindow = [this](SSHELLWINDOW& shell, const QString& name) -> QWidget* {
            created.append(name);
            auto* w = new FakeEditor(&shell, name);
            windows.append(w);
            return w;
        };
        return h;
    }
};

// Collects which of the nine items that depend on the open problem are usable. As a set, one
// comparison catches an item wrongly greyed as well as one wrongly enabled; with no file open the
// result is empty.
QSet<int> enabledProblemItems(SSHELLWINDOW& shell) {
    QSet<int> on;
    for (int id : {kClose, kSave, kSaveAs, kFeedstuffs, kNutrients, kMatrix, kWorking, kFormula, kMatrixReport})
        if (shell.menu()->isItemEnabled(id)) on.insert(id);
    return on;
}

}  // namespace

// ---- menu, toolbar and keys -----------------------------------------------------------------------

TEST(ShellMenu, ItemsCaptionsOperationsAndInitialStates) {
    // Recording starts before the menu is made, so that a message box raised during its
    // construction is caught by the check at the end of the test.
    testsupport::RecordedMessages messages;
    EMPTYSHELLMENU menu;
    struct Row {
        int id;
        const char* caption;
        const char* description;
        const char* operation;
        bool grey;
    };
    // The ids are written as numbers and not through the shellmenu constants, so a constant that
    // changes its value does not change the expectation with it. The nine rows marked grey are the
    // same items that enabledProblemItems looks at. Two rows share ACTMATMUHTEVASI: the operation
    // name alone does not tell which data source was picked.
    const Row rows[] = {
        {28359, "&Yeni...\tCtrl+Y", "Yeni bir veri dosyası aç", "YENIDOSYAGIR", false},
        {28361, "&Aç...\tCtrl+A", "Mevcut bir veri dosyası aç", "FILEOPEN", false},
        {28362, "Ka&pat...\tCtrl+P", "Açık veri dosyasını kapat", "FILECLOSE", true},
        {28364, "&Kaydet...\tCtrl+K", "Değişiklikleri kaydet", "KAYDET", true},
        {28365, "&Farklı Kaydet\tCtrl+F", "Açık veri dosyasını farklı kaydet", "FKAYDET", true},
        {28367, "&Çıkış...\tCtrl+X", "Programı sonlandır ", "FILEEXIT", false},
        {28369, "Yem Maddesi &Verileri\tCtrl+V", "Yem maddesi verileri girişi...", "YM_GIRIS", true},
        {28370, "&Besin Maddesi Verileri\tCtrl+B", "Besin maddesi verileri girişi...", "BM_GIRIS", true},
        {28372, "Aktif &Matris Yazımı\tCtrl+M", "Aktif matris yazım penceresini çağır", "AMAT_GIRIS", true},
        {28374, "Yem Mad&desi + Besin Maddesi\tCtrl+D", "Yem maddesi ve besin maddesi verileri birlikte...",
         "YM_BM_BIR_GIRIS", true},
        {28376, "Yem &Formülü", "Yem formülü için çözüm iterasyonları başlat ve sonuç raporu hazırla", "COZUM", true},
        {28378, "&Aktif Matris", "Aktif matris raporu hazırla", "AMATREPORT", true},
        {28380, "&Ham Madde Fiyat Listesi", "Yem maddeleri fiyat listesi raporu hazırla", "HMFIATLIST", false},
        {28382, "&Tekst Editörü'nde\tCtrl+T", "Sonuçları tekst editörününde gözle ve yazdır", "REPORTPAD", false},
        {28384, "&Referans Matris", "Aktif matris muhtevası ve YM fiyatlarını referans matrisden oku",
         "ACTMATMUHTEVASI", false},
        {28386, "&Veri Dosyası", "Aktif matris muhtevası ve YM fiyatlarını veri dosyasından oku", "ACTMATMUHTEVASI",
         false},
        {28388, "Kod &Ekle", "Dışarıdan eklenen veri dosyalarına kod ver", "EXDOKODEKLE", false},
        {28390, "&Pencere Boyutlarını Sakla", "Pencere boyutlarını sakla", "SAVESCREENSIZEPOS", false},
        {28392, "&İndeks\tF1", "Yardım indeksi", "HELPINDEX", false},
        {28393, "İçin&dekiler\tF2", "İçindekiler listesi", "HELPCONTENTS", false},
        {28397, "&Hakkında...\tF4", "Ruduva_Rir 2.8 hakkında genel bilgi diyaloğunu çağır", "OHAKKINDA", false},
    };
    QList<int> expectedOrder;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        expectedOrder.append(r.id);
        QAction* a = menu.action(r.id);
        ASSERT_NE(a, nullptr);
        const QString caption = QString::fromUtf8(r.caption);
        // Caption and key are compared apart, split at the tab: "&Yeni...\tCtrl+Y" gives
        // "&Yeni..." and "Ctrl+Y". The key part is expected in the form CONV gives it. A row
        // without a tab, such as "Yem &Formülü", is all caption and has an empty key on the
        // expected side.
        EXPECT_EQ(a->text().section(QLatin1Char('\t'), 0, 0), caption.section(QLatin1Char('\t'), 0, 0));
        EXPECT_EQ(a->text().section(QLatin1Char('\t'), 1), CONV(caption.section(QLatin1Char('\t'), 1)));
        EXPECT_EQ(menu.description(r.id), QString::fromUtf8(r.description));
        EXPECT_EQ(menu.commandName(r.id), QString::fromLatin1(r.operation));
        EXPECT_EQ(menu.isItemEnabled(r.id), !r.grey);
        EXPECT_EQ(menu.ISCHECKED(r.id), r.id == 28384);
    }
    // The rows above prove that each expected item exists; comparing the whole list also catches
    // an extra item and a change of order.
    EXPECT_EQ(menu.commandIds(), expectedOrder);

    // Popups: numbers in menu-bar order with their captions and descriptions.
    const struct {
        int id;
        const char* caption;
        const char* description;
    } popups[] = {{28358, "&Dosya", "Dosya işlemleri"},
                  {28368, "Aktif Problem &Girişleri", "Aktif problem verileri girilir"},
                  {28375, "&Rapor Hazırla", "Program raporları hazırlanır"},
                  {28381, "&Sonuçlar", "Sonuç gözlemi"},
                  {28383, "&Veri Kaynağı", ""},
                  {28387, "&Araçlar", ""},
                  {28391, "&Yardım", ""}};
    const QList<QMenu*> bar = menu.popups();
    // The loop below indexes the list by the rows of the table, so a wrong count has to end the
    // test here.
    ASSERT_EQ(bar.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(popups[i].id);
        EXPECT_EQ(bar[i]->title(), QString::fromUtf8(popups[i].caption));
        // The popup's number is kept as a dynamic property of its menu action. If the property
        // were missing, toInt() would give 0, which is no number in the table, so the comparison
        // would fail.
        EXPECT_EQ(bar[i]->menuAction()->property("feedsuitePopupId").toInt(), popups[i].id);
        EXPECT_EQ(menu.description(popups[i].id), QString::fromUtf8(popups[i].description));
    }
    // Separators where the menu has them: Dosya has three.
    int separators = 0;
    for (QAction* a : bar[0]->actions()) separators += a->isSeparator() ? 1 : 0;
    EXPECT_EQ(separators, 3);
    EXPECT_TRUE(messages.shown.isEmpty());  // every registration fitted
}

TEST(ShellMenu, ToolbarButtonsTipsAndMenuPictures) {
    EMPTYSHELLMENU menu;
    DCTOOLBAR* toolbar = menu.shellToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->BUTTONSTYLE(), 1);
    EXPECT_TRUE(toolbar->FLAT());
    EXPECT_TRUE(toolbar->ENABLEBANDS());
    // A row of zeros with an empty tip stands for a place on the toolbar without a command. These
    // rows count in the size and the order, so a gap that moves or goes missing fails the test as
    // a button would.
    const struct {
        int image;
        int id;
        const char* tip;
    } expected[] = {{43, 28367, "Çıkış..."}, {0, 0, ""},
                    {1, 28359, "Yeni bir veri dosyası aç"}, {2, 28361, "Mevcut bir veri dosyası aç"},
                    {3, 28362, "Açık veri dosyasını kapat"}, {4, 28364, "Değişiklikleri kaydet"},
                    {35, 28365, "Farklı kaydet"}, {0, 0, ""},
                    {65, 28369, "Yem maddesi verileri"}, {67, 28370, "Besin maddesi verileri"},
                    {27, 28372, "Aktif matris yazımı"}, {64, 28374, "Yem maddesi - besin maddesi verileri birlikte"},
                    {0, 0, ""}, {91, 28376, "Çözüm raporu"}, {6, 28382, "Rapor editörü"}, {0, 0, ""},
                    {71, 28390, "Pencere boyutlarını sakla"}, {0, 0, ""}, {120, 28392, "Yardım indeksi"}};
    const auto& buttons = toolbar->buttons();
    ASSERT_EQ(buttons.size(), int(std::size(expected)));
    QSet<int> withButton;
    for (int i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i].imageNumber, expected[i].image);
        EXPECT_EQ(buttons[i].commandId, expected[i].id);
        // For a place without a command only the two zeros are compared; its tip and action are
        // not touched.
        if (expected[i].image == 0) continue;
        withButton.insert(expected[i].id);
        EXPECT_EQ(buttons[i].tip, QString::fromUtf8(expected[i].tip));
        // A button is the menu item's own action: greying the item greys the button.
        EXPECT_EQ(buttons[i].action->isEnabled(), menu.isItemEnabled(expected[i].id));
    }
    // Items with a toolbar button show its picture; the others none (the checked item its check mark).
    for (int id : menu.commandIds()) {
        SCOPED_TRACE(id);
        // The checked item has no toolbar button and yet has a picture, its check mark. It would
        // break the rule tested in this loop, so it is left out here and checked by itself below.
        if (id == kSourceReference) continue;
        // One comparison tests both directions: an item with a button must have a picture, and an
        // item without a button must have none.
        EXPECT_EQ(!menu.GETMENUITEMBITMAP(id).pixmap().isNull(), withButton.contains(id));
    }
    EXPECT_FALSE(menu.menuItemPicture(kSourceReference).isNull());
}

TEST(ShellMenu, KeyTable) {
    EMPTYSHELLMENU menu;
    const struct {
        QKeySequence key;
        int id;
    } keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Y), 28359}, {QKeySequence(Qt::CTRL | Qt::Key_A), 28361},
                {QKeySequence(Qt::CTRL | Qt::Key_P), 28362}, {QKeySequence(Qt::CTRL | Qt::Key_K), 28364},
                {QKeySequence(Qt::CTRL | Qt::Key_F), 28365}, {QKeySequence(Qt::CTRL | Qt::Key_X), 28367},
                {QKeySequence(Qt::CTRL | Qt::Key_V), 28369}, {QKeySequence(Qt::CTRL | Qt::Key_B), 28370},
                {QKeySequence(Qt::CTRL | Qt::Key_M), 28372}, {QKeySequence(Qt::CTRL | Qt::Key_D), 28374},
                {QKeySequence(Qt::CTRL | Qt::Key_T), 28382}, {QKeySequence(Qt::Key_F1), 28392},
                {QKeySequence(Qt::Key_F2), 28393}, {QKeySequence(Qt::Key_F4), 28397}};
    // The loop below would not notice a binding too many, so the number of keys is compared first.
    // The fourteen keys are the ones that the captions of the menu table show after their tab.
    EXPECT_EQ(menu.accelerator().keys().size(), int(std::size(keys)));
    for (const auto& k : keys) EXPECT_EQ(menu.accelerator().commandFor(k.key), k.id) << k.key.toString().toStdString();
    // A key that is not in the table gives 0, which is no command id of this menu. Callers can
    // therefore read 0 as "no command".
    EXPECT_EQ(menu.accelerator().commandFor(QKeySequence(Qt::CTRL | Qt::Key_Z)), 0);
}

// ---- construction ---------------------------------------------------------------------------------

TEST(ShellWindow, FormulationModeFrameBandAndDataSourceCheck) {
    ShellEnv env;
    for (bool reference : {true, false}) {
        SCOPED_TRACE(reference);
        // Set before the shell is made: the check marks are read straight after construction, with
        // no call in between that could refresh them.
        env.programFolders.referenceSource(reference);
        // The second argument picks the mode: 1 is the formulation program with its formula band
        // and combo, 2 the maintenance program, which has no combo.
        SSHELLWINDOW shell(problemModel(), 1);
        EXPECT_EQ(shell.windowTitle(), QStringLiteral("Ruduva_Rir 2.8 - ZEZ Karma Yem Formülü Hazırlama Programı"));
        EXPECT_EQ(shell.CSHELLCAPTION, shell.windowTitle());
        // The built-in frame of a shell that has no stored position applied. The position tests
        // below rely on the same four numbers, as the text "7,205,914,533" and as the frame that
        // stays when a stored text cannot be used.
        EXPECT_EQ(shell.geometry(), QRect(7, 205, 914, 533));
        EXPECT_TRUE(shell.comboResetFlag());
        EXPECT_FALSE(shell.newFileFlag());
        ASSERT_NE(shell.OCB(), nullptr);
        // The combo holds just its heading line at this point, and the heading is the current
        // entry.
        EXPECT_EQ(shell.OCB()->count(), 1);
        EXPECT_EQ(shell.OCB()->itemText(0), QStringLiteral("< Karma yem kodu >"));
        EXPECT_EQ(shell.OCB()->currentIndex(), 0);
        EXPECT_EQ(shell.OCB()->toolTip(), QStringLiteral("Formül kodları ile veri dosyasına hızlı erişim"));
        EXPECT_GE(shell.OCB()->minimumWidth(), 152);
        ASSERT_NE(shell.formulaBand(), nullptr);
        const auto labels = shell.formulaBand()->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0]->text(), QStringLiteral("Formül Listesi:"));
        EXPECT_EQ(shell.menu()->ISCHECKED(kSourceReference), reference);
        EXPECT_EQ(shell.menu()->ISCHECKED(kSourceFile), !reference);
        EXPECT_EQ(shell.maintenanceMenu(), nullptr);
        EXPECT_TRUE(enabledProblemItems(shell).isEmpty());
        ASSERT_NE(shell.helpDisplay(), nullptr);
        EXPECT_TRUE(shell.helpDisplay()->helpFile().endsWith(QStringLiteral("/Ruduva_Rir28.chm")));
    }
}

TEST(ShellWindow, MaintenanceModeTakesItsMenuFromTheHookOrAStandIn) {
    ShellEnv env;
    {
        // Made without hooks, the shell still has a maintenance menu with the exit command on it,
        // so the program can be left in this mode too.
        SSHELLWINDOW shell(problemModel(), 2);
        EXPECT_EQ(shell.windowTitle(), QStringLiteral("Ruduva_Rir 2.8 Bakım Uygulaması"));
        EXPECT_EQ(shell.OCB(), nullptr);
        ASSERT_NE(shell.maintenanceMenu(), nullptr);
        EXPECT_EQ(shell.menu(), shell.maintenanceMenu());
        EXPECT_EQ(shell.menu()->commandName(kExit), QStringLiteral("FILEEXIT"));
        EXPECT_TRUE(shell.helpDisplay()->helpFile().endsWith(QStringLiteral("/Pelvan_Bak11.chm")));
    }
    int folders = 0;
    ShellHooks hooks;
    // Stays null until the hook runs. The first shell of this test had no hooks, so a menu equal
    // to this pointer, together with a folder count of 1, shows that the second shell ran both
    // hooks in its constructor, the folder hook exactly once.
    MENU* given = nullptr;
    hooks.maintenanceMenu = [&given](SSHELLWINDOW&) {
        given = new DCMENU(QStringLiteral("EmptyShellMenu_BKM"));
        return given;
    };
    hooks.backupFolders = [&folders] { ++folders; };
    SSHELLWINDOW shell(problemModel(), 2, hooks);
    EXPECT_EQ(shell.menu(), given);
    EXPECT_EQ(shell.maintenanceMenu(), given);
    EXPECT_EQ(folders, 1);
}

TEST(ShellWindow, ExtensionsInstallCommandsThatTheMenuReaches) {
    ShellEnv env;
    int reportPad = 0;
    ShellHooks hooks;
    // An extension gets the shell itself and installs a handler under an operation name. The menu
    // finds it by that name: the item kReportPad carries the operation REPORTPAD, so nothing about
    // the menu has to change. The test calls nothing between construction and the choice, so the
    // extension has run by the end of the constructor.
    hooks.extensions.push_back([&reportPad](SSHELLWINDOW& shell) {
        shell.setCommandHandler(QStringLiteral("REPORTPAD"), [&reportPad] { ++reportPad; });
    });
    SSHELLWINDOW shell(problemModel(), 1, hooks);
    EXPECT_TRUE(shell.menu()->chooseCommand(kReportPad));
    EXPECT_EQ(reportPad, 1);
    // A command nobody offers yet runs nothing.
    EXPECT_FALSE(shell.menu()->chooseCommand(kPriceList));
}

// ---- menu state -----------------------------------------------------------------------------------

TEST(ShellWindow, MenuStateFollowsTheOpenProblem) {
    // The cases mark the limit: matrix, working window and the two reports need at least two
    // feedstuffs and two nutrients. 1 x 3 and 3 x 1 miss it on one side each, 2 x 2 is the
    // smallest problem that passes. Saving, closing and the two data entry items need the open
    // file alone.
    const struct {
        const char* name;
        bool open;
        int feedstuffs;
        int nutrients;
        QSet<int> enabled;
        bool dataOk;
    } cases[] = {
        {"no file", false, 0, 0, {}, false},
        {"empty file", true, 0, 0, {kClose, kSave, kSaveAs, kFeedstuffs, kNutrients}, false},
        {"1 feedstuff, 3 nutrients", true, 1, 3, {kClose, kSave, kSaveAs, kFeedstuffs, kNutrients}, false},
        {"3 feedstuffs, 1 nutrient", true, 3, 1, {kClose, kSave, kSaveAs, kFeedstuffs, kNutrients}, false},
        {"2 x 2", true, 2, 2,
         {kClose, kSave, kSaveAs, kFeedstuffs, kNutrients, kMatrix, kWorking, kFormula, kMatrixReport}, true},
        {"4 x 5", true, 4, 5,
         {kClose, kSave, kSaveAs, kFeedstuffs, kNutrients, kMatrix, kWorking, kFormula, kMatrixReport}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellEnv env;
        SSHELLWINDOW shell(problemModel(), 1);
        if (c.open) env.openProblemFile();
        fillModel(c.feedstuffs, c.nutrients);
        // The flag starts as the opposite of what is expected, so that MI_ENADISABLE has to write
        // it: for 2 x 2 it goes from false to true, for the empty file from true to false. A call
        // that left it alone would fail every case.
        problemModel().LDATAOK = !c.dataOk;
        shell.MI_ENADISABLE();
        EXPECT_EQ(enabledProblemItems(shell), c.enabled);
        EXPECT_EQ(problemModel().LDATAOK, c.dataOk);
        // Items the shell never greys stay usable.
        for (int id : {kNew, kOpen, kExit, kPriceList, kReportPad, kSourceReference, kSourceFile, kAddCode,
                       kSavePosition, kHelpIndex, kHelpContents, kAbout})
            EXPECT_TRUE(shell.menu()->isItemEnabled(id)) << id;
        // The model is looked at only with an open file. Without one MI_ENADISABLE empties it,
        // which the next test covers.
        if (c.open) { EXPECT_EQ(problemModel().AYMNAMES.size(), c.feedstuffs); }
    }
}

TEST(ShellWindow, MenuStateWithoutFileEmptiesTheModelAndPutsBackTheCaption) {
    ShellEnv env;
    SSHELLWINDOW shell(problemModel(), 1);
    env.openProblemFile();
    fillModel(2, 2);
    shell.MI_ENADISABLE();
    // Makes sure that the flag was up before the file goes, so that finding it down at the end
    // means that it was cleared.
    ASSERT_TRUE(problemModel().LDATAOK);
    shell.setWindowTitle(QStringLiteral("Ruduva_Rir 2.8 - YEM1.PKD"));
    ProblemModel& m = problemModel();
    // Every flag and number gets a value other than its cleared one, and the three costs differ
    // from each other. A field that the clearing forgets keeps its value and is seen below.
    m.LYMDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = m.LYMSTOKDEG = true;
    m.LYMSAVEDSOL = m.LBMSAVEDSOL = m.LYMSOLPENDING = m.LBMSOLPENDING = true;
    m.NCOST = 1.5;
    m.NPREVCOST = 2.5;
    m.NSAVEDCOST = 3.5;
    m.NSOLVES = 4;
    m.COPTIMUM = QStringLiteral("E");
    m.ODATAFILE->close();
    // Only the server is dropped here; CPROBFILE keeps its name. The shell has to take the missing
    // server as "no file open", whatever the name still says.
    m.ODATAFILE.reset();

    shell.MI_ENADISABLE();
    EXPECT_EQ(shell.windowTitle(), SSHELLWINDOW::baseCaption());
    EXPECT_TRUE(enabledProblemItems(shell).isEmpty());
    EXPECT_TRUE(m.AYMGIR.isEmpty() && m.AYMNAMES.isEmpty() && m.AYMSTOK.isEmpty());
    EXPECT_TRUE(m.ABMGIR.isEmpty() && m.ABMNAMES.isEmpty() && m.ABMUNITS.isEmpty());
    EXPECT_TRUE(m.AMATRIS.isEmpty() && m.APARMS.isEmpty() && m.COPTIMUM.isEmpty());
    EXPECT_FALSE(m.LYMDEG || m.LBMDEG || m.LMATDEG || m.LPARMCHANGED || m.LYMSTOKDEG);
    EXPECT_FALSE(m.LYMSAVEDSOL || m.LBMSAVEDSOL || m.LYMSOLPENDING || m.LBMSOLPENDING || m.LDATAOK);
    EXPECT_EQ(m.NCOST, 0.0);
    EXPECT_EQ(m.NPREVCOST, 0.0);
    EXPECT_EQ(m.NSAVEDCOST, 0.0);
    EXPECT_EQ(m.NSOLVES, 0);
}

// ---- child windows --------------------------------------------------------------------------------

TEST(ShellWindow, ChildListHoldsEachWindowOnceAndFindsByClassName) {
    ShellEnv env;
    SSHELLWINDOW shell(problemModel(), 1);
    auto* a = new FakeEditor(&shell, QStringLiteral("BYM_GIR_WIN"));
    auto* b = new FakeEditor(&shell, QStringLiteral("BBM_GIR_WIN"));
    auto* unnamed = new FakeEditor(&shell, QString());
    // Four calls with three different windows: the first one comes twice, and the list of three
    // shows that the second call for it added nothing.
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(a),
                       static_cast<QWidget*>(unnamed)})
        shell.ADDCHILD(w);
    ASSERT_EQ(shell.childWindows().size(), 3);
    EXPECT_EQ(shell.GETDWINDOW(QStringLiteral("BBM_GIR_WIN")), b);
    EXPECT_EQ(shell.GETDWINDOW(QStringLiteral("BAMAT_GIR_WIN")), nullptr);
    // An empty name finds nothing, although a window with an empty name is in the list.
    EXPECT_EQ(shell.GETDWINDOW(QString()), nullptr);
    // Deleting a window does not send it a close event, so DELETECHILD does not run and the entry
    // stays in the list with no window behind it.
    delete a;  // a dead entry is skipped by the look-up
    EXPECT_EQ(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")), nullptr);
    shell.DELETECHILD(b);
    EXPECT_EQ(shell.GETDWINDOW(QStringLiteral("BBM_GIR_WIN")), nullptr);
    ASSERT_EQ(shell.childWindows().size(), 2);  // the dead entry and the unnamed window
    // DELETECHILD takes a window off the list without destroying it. These two have no parent that
    // would delete them, so the test does it.
    delete b;
    delete unnamed;
}

TEST(ShellWindow, CloseChildrenEndsEveryWindowAndDropsDeadEntries) {
    ShellEnv env;
    SSHELLWINDOW shell(problemModel(), 1);
    QList<QPointer<FakeEditor>> editors;
    // Windows that remove themselves, one that does not, and one that goes away before the walk.
    for (int i = 0; i < 4; ++i) {
        // Only the window with i equal to 2 gets false and leaves its entry behind when it closes.
        // The list can be empty at the end only if CLOSECHILDREN drops that entry itself.
        auto* w = new FakeEditor(&shell, QStringLiteral("W%1").arg(i), i != 2);
        editors.append(w);
        // These are two separate registrations: ADDCHILD puts the window on the list that the
        // look-up and the closing walk use, addChildWindow places it in the MDI area.
        shell.ADDCHILD(w);
        shell.addChildWindow(w);
    }
    auto* dead = new FakeEditor(&shell, QStringLiteral("DEAD"));
    shell.ADDCHILD(dead);
    delete dead;
    auto* loose = new FakeEditor(&shell, QStringLiteral("LOOSE"));  // a window outside the MDI area
    shell.ADDCHILD(loose);

    shell.CLOSECHILDREN();
    EXPECT_TRUE(shell.childWindows().isEmpty());
    for (const auto& e : editors) {
        // The window objects still have to exist after the walk, since the count is read from
        // them. A close that destroyed them at once would end the test here instead of reading
        // through a null pointer.
        ASSERT_FALSE(e.isNull());
        EXPECT_EQ(e->closes, 1) << e->objectName().toStdString();
    }
    EXPECT_EQ(loose->closes, 1);
    // No event loop runs in this test, so objects marked with deleteLater() would stay. This
    // delivers their pending deletions by hand, after which the MDI area has to be empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shell.mdiArea()->subWindowList().isEmpty());
    delete loose;
    shell.CLOSECHILDREN();  // nothing listed: nothing happens
    EXPECT_TRUE(shell.childWindows().isEmpty());
}

TEST(ShellWindow, WindowThatRefusesToCloseStaysListed) {
    ShellEnv env;
    SSHELLWINDOW shell(problemModel(), 1);
    auto* w = new FakeEditor(&shell, QStringLiteral("BYM_GIR_WIN"));
    w->refuseClose = true;
    shell.ADDCHILD(w);
    shell.addChildWindow(w);
    // The call has to come back although the list does not get empty: a walk that repeated until
    // nothing is listed would hang on this window.
    shell.CLOSECHILDREN();
    EXPECT_EQ(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")), w);
    w->refuseClose = false;
    shell.CLOSECHILDREN();
    EXPECT_TRUE(shell.childWindows().isEmpty());
}

TEST(ShellWindow, WhoChangesAsksEveryLiveWindowToCommit) {
    ShellEnv env;
    SSHELLWINDOW shell(problemModel(), 1);
    // The two editors live on the stack and are declared after the shell, so they are destroyed
    // first, while the shell still lists them. The shell's entries have to bear a window that is
    // gone, as they do with the one deleted below.
    FakeEditor a(&shell, QStringLiteral("A"));
    FakeEditor b(&shell, QStringLiteral("B"));
    auto* plain = new QWidget(&shell);  // no SONKONT2: left alone
    shell.ADDCHILD(&a);
    shell.ADDCHILD(&b);
    shell.ADDCHILD(plain);
    auto* gone = new FakeEditor(&shell, QStringLiteral("C"));
    shell.ADDCHILD(gone);
    delete gone;
    shell.WHOCHANGES();
    EXPECT_EQ(a.commits, 1);
    EXPECT_EQ(b.commits, 1);
    EXPECT_EQ(a.closes, 0);
}

TEST(ShellWindow, OpenersKeepOneEditingWindowAndFlashTheNoteForAnOpenOne) {
    ShellEnv env;
    EditorFactory factory;
    SSHELLWINDOW shell(problemModel(), 1, factory.hooks());
    QStringList notes;
    // The note is gone again by the time YM_GIRIS returns, so its text, visibility and title are
    // read inside the signal. Only labels that are both bold and underlined are collected; a label
    // of another look would not show up in notes.
    QObject::connect(&shell, &SSHELLWINDOW::openNoteShown, [&notes](QWidget* note) {
        for (QLabel* l : note->findChildren<QLabel*>())
            if (l->font().bold() && l->font().underline()) notes.append(l->text());
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(note->windowTitle().isEmpty());
    });

    // The openers are called directly and not through the menu. No problem file is open in this
    // test, and the menu items would be greyed.
    shell.YM_GIRIS();
    ASSERT_EQ(factory.created, QStringList{QStringLiteral("BYM_GIR_WIN")});
    QPointer<FakeEditor> feed = factory.windows.last();
    EXPECT_EQ(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")), feed.data());
    EXPECT_FALSE(feed->isHidden());

    shell.YM_GIRIS();  // already open: to the front, the note, nothing new
    EXPECT_EQ(factory.created.size(), 1);
    EXPECT_EQ(notes, QStringList{QStringLiteral("Henüz açık!")});
    EXPECT_EQ(feed->closes, 0);
    // The search goes through the shell's children whether visible or not, so a note that was
    // merely hidden would be found as well.
    EXPECT_TRUE(shell.findChildren<QDialog*>(QStringLiteral("ACIKYADLG")).isEmpty());

    shell.BM_GIRIS();  // another window: the feedstuff window closes (its close path commits) first
    EXPECT_EQ(feed->closes, 1);
    EXPECT_EQ(factory.created.last(), QStringLiteral("BBM_GIR_WIN"));
    // One entry means that the old window left the list and the new one was entered: the openers
    // keep at most one editing window at a time.
    EXPECT_EQ(shell.childWindows().size(), 1);
    EXPECT_NE(shell.GETDWINDOW(QStringLiteral("BBM_GIR_WIN")), nullptr);

    // A single editing window leaves the report windows open; the working window closes them too.
    QWidget report;
    // Report windows are on a list of their own, apart from childWindows(), which is how an opener
    // can close the one kind and leave the other.
    shell.addReportWindow(&report);
    report.show();
    shell.AMAT_GIRIS();
    EXPECT_EQ(shell.reportWindows().size(), 1);
    EXPECT_TRUE(report.isVisible());
    shell.YM_BM_BIR_GIRIS();
    EXPECT_TRUE(shell.reportWindows().isEmpty());
    EXPECT_FALSE(report.isVisible());
    // Five openers ran but four windows were made, because the second YM_GIRIS found its window
    // open. The names also fix which opener asks the hook for which window.
    EXPECT_EQ(factory.created, (QStringList{QStringLiteral("BYM_GIR_WIN"), QStringLiteral("BBM_GIR_WIN"),
                                            QStringLiteral("BAMAT_GIR_WIN"), QStringLiteral("SPLIT_SCREEN_WIND")}));
    EXPECT_EQ(shell.childWindows().size(), 1);
}

TEST(ShellWindow, OpenersWithoutEditingWindowsYetDoNothingAndSayNothing) {
    ShellEnv env;
    testsupport::RecordedMessages messages;
    SSHELLWINDOW shell(problemModel(), 1);
    // Listed and placed in the MDI area like a real editing window, so that the opener has
    // something to close even though no hook can give it a new one.
    auto* old = new FakeEditor(&shell, QStringLiteral("BBM_GIR_WIN"));
    shell.ADDCHILD(old);
    shell.addChildWindow(old);
    shell.YM_GIRIS();
    EXPECT_TRUE(shell.childWindows().isEmpty());  // what was open still closed first
    // The frame around the closed window may still be waiting for its deferred deletion. Either
    // state is accepted: the frame is gone, or it is there and hidden.
    EXPECT_TRUE(shell.mdiArea()->subWindowList().isEmpty() ||
                shell.mdiArea()->subWindowList().first()->isHidden());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(ShellWindow, AdjustClientFillsTheClientArea) {
    ShellEnv env;
    SSHELLWINDOW shell(problemModel(), 1);
    shell.show();
    auto* w = new FakeEditor(&shell, QStringLiteral("BYM_GIR_WIN"));
    QMdiSubWindow* sub = shell.addChildWindow(w);
    // A frame that is off the corner and smaller than the area, so that ADJUSTCLIENT has to change
    // both position and size to pass.
    sub->setGeometry(30, 40, 100, 80);
    shell.ADJUSTCLIENT(w);
    EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), shell.mdiArea()->viewport()->size()));
    shell.hide();
}

// ---- closing --------------------------------------------------------------------------------------

TEST(ShellWindow, CloseQuestionsDecideWhetherTheShellCloses) {
    // The answers are used up in the order of the questions, the exit question first. Four values
    // in the table depend on each other: closes tells whether the shell goes, questions how many
    // boxes come up, saved whether the file has the new price. The last two fields default to
    // true, so only the two cases about a missing flag or record name them.
    const struct {
        const char* name;
        bool changed;
        QList<int> answers;
        bool closes;
        int questions;
        bool saved;
        bool flagged = true;   // the edit marked its group changed
        bool recorded = true;  // the shell knows what the file holds (a save before the edit)
    } cases[] = {
        {"No to exit", true, {IdNo}, false, 1, false},
        {"Yes, nothing changed", false, {IdYes}, true, 1, false},
        {"Yes, then No to save", true, {IdYes, IdNo}, true, 2, false},
        {"Yes, then Yes to save", true, {IdYes, IdYes}, true, 2, true},
        // The comparison, not the flag, finds the edit; a file of which the shell knows nothing is saved
        // whole.
        {"an edit without its flag", true, {IdYes, IdYes}, true, 2, true, false},
        {"a file open without a record of it, an edit without its flag", true, {IdYes, IdYes}, true, 2, true, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellEnv env;
        testsupport::RecordedMessages messages;
        EditorFactory factory;
        SSHELLWINDOW shell(problemModel(), 1, factory.hooks());
        env.openProblemFile();
        fillModel(2, 2);
        // Marks the filled model as changed only where KAYDET follows. In the case without a
        // record this flag and LYMDEG are both left down, so neither of them can lead to the save
        // question.
        problemModel().LPARMCHANGED = c.recorded;
        shell.MI_ENADISABLE();
        if (c.recorded) {
            ASSERT_TRUE(shell.KAYDET());  // the file holds the problem; nothing is left to save
        }
        // The edit comes after the save above, so the file holds the old price and the model the
        // new one. That difference is what the last check of the test looks for on disk.
        if (c.changed) problemModel().AYMGIR[0].YMPRICE = QStringLiteral("     99.999");  // an edit not saved
        problemModel().LYMDEG = c.changed && c.flagged;
        // Taken before the close, because a shell that closes clears CPROBFILE, and the file is
        // opened again by this name at the end.
        const QString file = problemModel().CPROBFILE;
        shell.show();
        shell.YM_GIRIS();
        // The boxes come up inside close(), which does not return before they are answered, so the
        // answers have to be queued beforehand.
        for (int a : c.answers) messages.answer(a);
        QSignalSpy closed(&shell, &SSHELLWINDOW::closed);

        EXPECT_EQ(shell.close(), c.closes);
        // The editing window closes with the shell, after the questions; a "Hayır" to the exit keeps it.
        EXPECT_EQ(shell.childWindows().isEmpty(), c.closes);
        // A close count of 1 shows that the editing window went through its own close path once;
        // the refused exit must not have reached it at all.
        EXPECT_EQ(factory.windows.last()->closes, c.closes ? 1 : 0);
        ASSERT_EQ(messages.shown.size(), c.questions);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Çıkış..."));
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("Ruduva_Rir 2.8'dan çıkmak istediğinizden emin misiniz?"));
        EXPECT_EQ(messages.shown[0].kind, platform::mb::YesNo | platform::mb::IconQuestion);
        if (c.questions == 2) {
            EXPECT_EQ(messages.shown[1].caption, QStringLiteral("Uyarı..."));
            EXPECT_EQ(messages.shown[1].text,
                      QStringLiteral("YEM1.PKD dosyasındaki veriler değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?"));
        }
        EXPECT_EQ(closed.count(), c.closes ? 1 : 0);
        if (c.closes) {
            // The problem is given up with the shell whichever way the save question was answered:
            // the server is dropped, the model emptied and the file name cleared.
            EXPECT_EQ(problemModel().ODATAFILE, nullptr);
            EXPECT_TRUE(problemModel().AYMGIR.isEmpty());
            EXPECT_TRUE(problemModel().CPROBFILE.isEmpty());
        } else {
            EXPECT_NE(problemModel().ODATAFILE, nullptr);
            EXPECT_EQ(problemModel().AYMNAMES.size(), 2);
        }
        // Whether the save ran shows in the file: the changed price was written (or not).
        if (c.changed && c.closes) {
            // The file is read through a server of its own after the shell has let go of it, so
            // the check sees what is on disk and not what the model held. The first record belongs
            // to AYMGIR[0]. The price is trimmed because the model's text is padded with blanks: "
            // 99.999" is compared as "99.999".
            DBSERVERR check(file, true, true);
            ASSERT_TRUE(check.isOpen());
            check.goTop();
            EXPECT_EQ(check.fieldGet(pkd::YMFIAT).toString().trimmed() == QStringLiteral("99.999"), c.saved);
        }
    }
}

TEST(ShellWindow, FailedSaveOnCloseKeepsTheShellAndTheProblem) {
    ShellEnv env;
    testsupport::RecordedMessages messages;
    SSHELLWINDOW shell(problemModel(), 1);
    env.openProblemFile();
    fillModel(2, 2);
    problemModel().LYMDEG = true;
    shell.MI_ENADISABLE();
    // The server is closed but the pointer stays set, and MI_ENADISABLE has already run. The shell
    // therefore still takes the problem as open and asks both questions, and the writer fails only
    // once it tries to save.
    problemModel().ODATAFILE->close();  // the file is gone from under the writer
    messages.answer(IdYes);
    messages.answer(IdYes);
    shell.show();
    EXPECT_FALSE(shell.close());
    EXPECT_TRUE(shell.isVisible());
    EXPECT_NE(problemModel().ODATAFILE, nullptr);
    // The edit must still count as unsaved after the failure. With the flag cleared, the next exit
    // could pass without the save question and lose the edit.
    EXPECT_TRUE(problemModel().LYMDEG);
    EXPECT_EQ(problemModel().AYMNAMES.size(), 2);
    ASSERT_EQ(messages.shown.size(), 3);  // exit question, save question, the writer's error box
    // The mask leaves the icon bits of the box's kind, so the check does not depend on which
    // buttons the error box has.
    EXPECT_EQ(messages.shown[2].kind & 0xF0, platform::mb::IconStop);
    // The failed save must not leave a message in the status bar that looks like a success.
    EXPECT_TRUE(shell.statusBar()->currentMessage().isEmpty());
    shell.hide();
}

TEST(ShellWindow, MaintenanceAsksOnlyItsOwnQuestion) {
    ShellEnv env;
    for (int answer : {IdNo, IdYes}) {
        testsupport::RecordedMessages messages;
        SSHELLWINDOW shell(problemModel(), 2);
        messages.answer(answer);
        shell.show();
        EXPECT_EQ(shell.close(), answer == IdYes);
        // One box for either answer: with "Evet" the shell closes without a second question, since
        // the maintenance program has no open problem to save.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Çıkış..."));
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("Pelvan_Bak 1.1'den çıkmak istediğinizden emin misiniz?"));
        shell.hide();
    }
}

// ---- keys and routing -----------------------------------------------------------------------------

TEST(ShellWindow, KeysRunTheirCommandsOnlyWhenTheItemIsUsable) {
    ShellEnv env;
    testsupport::RecordedMessages messages;
    EditorFactory factory;
    SSHELLWINDOW shell(problemModel(), 1, factory.hooks());
    shell.show();
    // Qt runs key shortcuts for the active window, so without this the key clicks below could go
    // nowhere and the first check would pass for the wrong reason.
    QApplication::setActiveWindow(&shell);
    QTest::keyClick(&shell, Qt::Key_V, Qt::ControlModifier);  // greyed without a file
    EXPECT_TRUE(factory.created.isEmpty());
    env.openProblemFile();
    // Opening the file changes the model alone; the menu follows when MI_ENADISABLE runs. An empty
    // file is enough here, as the feedstuff item needs no feedstuffs.
    shell.MI_ENADISABLE();
    QTest::keyClick(&shell, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(factory.created, QStringList{QStringLiteral("BYM_GIR_WIN")});
    messages.answer(IdNo);
    QTest::keyClick(&shell, Qt::Key_X, Qt::ControlModifier);  // exit question, answered No
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Çıkış..."));
    EXPECT_TRUE(shell.isVisible());
    shell.hide();
}

TEST(ShellWindow, CommandMissingInTheActiveChildReachesTheShell) {
    ShellEnv env;
    SSHELLWINDOW shell(problemModel(), 1);
    shell.show();
    auto* child = new FakeEditor(&shell, QStringLiteral("BYM_GIR_WIN"));
    int childHelp = 0;
    // Both the child and the shell offer this operation, while the child has no handler for saving
    // the position. The two menu choices below thus show both ways: the active child is asked
    // first, the shell when the child lacks the operation.
    child->setCommandHandler(QStringLiteral("HELPCONTENTS"), [&childHelp] { ++childHelp; });
    shell.addChildWindow(child);
    // The routing goes by the active child, so the test means nothing unless this window is it.
    ASSERT_EQ(shell.activeChildWindow(), child);
    EXPECT_TRUE(shell.menu()->chooseCommand(kSavePosition));  // not the child's: the shell saves
    // Compared with the frame the shell has now and not with fixed numbers, since a shown window
    // may have been moved by the window system.
    EXPECT_EQ(settingskey::read(settingskey::kScreenPosition), settingskey::formatScreenPosition(shell.geometry()));
    EXPECT_TRUE(shell.menu()->chooseCommand(kHelpContents));  // the child has it: the child runs it
    EXPECT_EQ(childHelp, 1);
    shell.hide();
}

// ---- position -------------------------------------------------------------------------------------

TEST(ShellWindow, SavedPositionTextClampsNegativeCoordinates) {
    ShellEnv env;
    SSHELLWINDOW shell(problemModel(), 1);
    // The shell is not shown in this test, so no window system can shift it and the built-in
    // numbers can be expected exactly.
    shell.SAVESCREENSIZEPOS();
    EXPECT_EQ(settingskey::read(settingskey::kScreenPosition), QStringLiteral("7,205,914,533"));
    EXPECT_EQ(shell.statusBar()->currentMessage(),
              QStringLiteral("Pencere boyutları, açılışta hatırlanmak için, saklandı..."));
    // Both coordinates are below zero and are stored as 0; width and height are stored unchanged,
    // so (-40, -12) with 914 x 533 becomes "0,0,914,533".
    shell.move(-40, -12);
    shell.SAVESCREENSIZEPOS();
    EXPECT_EQ(settingskey::read(settingskey::kScreenPosition), QStringLiteral("0,0,914,533"));
}

TEST(ShellWindow, ResetPositionTakesAStoredFrameAndKeepsTheBuiltInOtherwise) {
    // The refused texts are: none at all, too few numbers (one, then three) and four parts that
    // are not numbers. Only four whole numbers are taken, in the order x, y, width, height.
    const struct {
        const char* stored;
        bool taken;
    } cases[] = {{"", false}, {"1", false}, {"10,20,30", false}, {"a,b,c,d", false}, {"30,40,600,400", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ShellEnv env;
        // For the first case nothing is written, so it stands for a setting that does not exist
        // and not for one that is empty.
        if (*c.stored) settingskey::write(settingskey::kScreenPosition, QString::fromLatin1(c.stored));
        SSHELLWINDOW shell(problemModel(), 1);
        shell.RESETSHELLPOSITION();
        if (c.taken) {
            EXPECT_EQ(shell.savedPosition(), QRect(30, 40, 600, 400));
            EXPECT_EQ(shell.geometry(), QRect(30, 40, 600, 400));
            // Nothing in this test calls show(): a stored frame that is taken also brings the
            // window up.
            EXPECT_TRUE(shell.isVisible());
        } else {
            EXPECT_EQ(shell.geometry(), QRect(7, 205, 914, 533));
            EXPECT_TRUE(shell.savedPosition().isNull());
        }
        shell.hide();
    }
}

TEST(ShellWindow, SavedPositionComesBackExactlyAfterARestart) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The cases are laid out from the real screen, so they hold at any size. On a screen of 1920 x
    // 1080 at the origin, right() is 1919 and bottom() is 1079, which puts the second frame at
    // (1719, 979) with 600 x 400, mostly outside.
    const struct {
        const char* label;
        QRect stored;
    } cases[] = {
        {"inside the screen", QRect(30, 40, 600, 400)},
        {"partly off the right and bottom", QRect(screen.right() - 200, screen.bottom() - 100, 600, 400)},
        {"partly above and left of the screen", QRect(-50, -20, 500, 300)},
        {"larger than the screen", QRect(10, 10, screen.width() + 300, screen.height() + 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ShellEnv env;
        settingskey::write(settingskey::kScreenPosition, QStringLiteral("%1,%2,%3,%4")
                                                             .arg(c.stored.x()).arg(c.stored.y())
                                                             .arg(c.stored.width()).arg(c.stored.height()));
        // The second pass starts from the text that the first one saved. If restoring and saving
        // moved or resized the window by even one pixel, the two texts would differ, and the
        // window would wander with every restart.
        QString saved[2];
        for (QString& text : saved) {
            // A new shell, as the next pass of the application loop or the next start makes it.
            SSHELLWINDOW shell(problemModel(), 1);
            shell.RESETSHELLPOSITION();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell)) << "placed by the window system";
            shell.menu()->chooseCommand(kSavePosition);
            text = settingskey::read(settingskey::kScreenPosition);
            shell.hide();
        }
        EXPECT_EQ(saved[0], saved[1]);
        const std::optional<QRect> first = settingskey::parseScreenPosition(saved[0]);
        // The parser gives no value for a text it cannot read, so this has to hold before the
        // rectangle is used below.
        ASSERT_TRUE(first.has_value());
        // On the screen and no larger than it (the window system may still nudge it by its frame).
        EXPECT_TRUE(screen.intersects(*first)) << saved[0].toStdString();
        EXPECT_LE(first->width(), screen.width());
        EXPECT_LE(first->height(), screen.height());
        // The exact frame is asked for only where the stored one lies wholly on the screen, such
        // as 30,40,600,400 on a large enough one. The other frames may be moved or shrunk to fit,
        // so for them only the limits above count.
        if (screen.contains(c.stored)) { EXPECT_EQ(*first, c.stored); }
    }
}

// ---- help and about -------------------------------------------------------------------------------

// A help book of the program folder with only its index page; the book's folder.
static QString indexOnlyBook(const ShellEnv& env) {
    // The folder has the name of the help file that the shell reports, Ruduva_Rir28.chm, without
    // its ending. The missing contents page matters: one test asks for it to see the error box.
    const QString book = env.path("program/help/Ruduva_Rir28");
    QDir().mkpath(book);
    // EXPECT and not ASSERT, because this function returns a value and the ASSERT macros only
    // compile in functions returning void.
    EXPECT_TRUE(testsupport::writeBytes(book + "/index.html", "<html><body><h1>Dizin</h1></body></html>"));
    return book;
}

TEST(ShellWindow, HelpCommandsOpenTheBookPages) {
    ShellEnv env;
    testsupport::RecordedMessages messages;
    const QString book = indexOnlyBook(env);
    SSHELLWINDOW shell(problemModel(), 1);
    shell.HELPINDEX();
    ASSERT_NE(shell.helpDisplay(), nullptr);
    EXPECT_TRUE(shell.helpDisplay()->isVisible());
    EXPECT_EQ(shell.helpDisplay()->currentPage(), book + "/index.html");
    EXPECT_TRUE(shell.helpDisplay()->browser()->toPlainText().contains(QStringLiteral("Dizin")));
    EXPECT_TRUE(messages.shown.isEmpty());
    shell.HELPCONTENTS();  // no contents page in this book: an error box, the index stays
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("contents.html")));
    // The failed page does not replace the one on show: the current page is still the index.
    EXPECT_EQ(shell.helpDisplay()->currentPage(), book + "/index.html");
    shell.helpDisplay()->hide();
}

// F1 opens the help window inside the screen wherever the shell stands: centred over the shell as far as
// the screen lets it, moved in at an edge, frame included.
TEST(ShellWindow, HelpWindowOpensInsideTheScreen) {
    ShellEnv env;
    testsupport::RecordedMessages messages;
    indexOnlyBook(env);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The last two cases leave no room to centre a larger window over the shell. On a screen of
    // 1920 x 1080 at the origin, the low shell starts at y 779 and is 280 high, and the right one
    // starts at x 1669 and is 240 wide.
    const struct {
        const char* what;
        QRect shell;
    } cases[] = {
        {"middle", QRect(area.center() - QPoint(300, 200), QSize(600, 400))},
        {"low on the screen", QRect(area.left() + 20, area.bottom() - 300, 640, 280)},
        {"right edge", QRect(area.right() - 250, area.top() + 40, 240, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SSHELLWINDOW shell(problemModel(), 1);
        shell.setGeometry(c.shell);
        ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
        QTest::keyClick(&shell, Qt::Key_F1);
        ShellHelpDisplay* help = shell.helpDisplay();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(help->isVisible());
        // Placed again once the window system has shown it (its frame known).
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        // Handles the events still waiting after the window was exposed, so that the second
        // placement has been made before the frame is measured.
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(help->frameGeometry())) << "help at " << help->frameGeometry().y() << "+"
                                                          << help->frameGeometry().height();
        // The place the help window would have if the screen had no edges: its frame size moved so
        // that the two centres meet. With a help frame of 400 x 300 its own centre is (199, 149),
        // so over a shell centred at (960, 540) the corner is (761, 391).
        const QRect centred = QRect(QPoint(), help->frameGeometry().size()).translated(
            shell.frameGeometry().center() - QRect(QPoint(), help->frameGeometry().size()).center());
        // Exact centring is asked for only when the centred frame fits the screen. Otherwise the
        // window has to move in, and being inside the screen is the only demand.
        if (area.contains(centred)) { EXPECT_EQ(help->frameGeometry().topLeft(), centred.topLeft()) << "centred over the shell"; }
        EXPECT_TRUE(messages.shown.isEmpty());
        help->hide();
    }
}

TEST(ShellWindow, ShippedHelpBookHasIndexContentsAndNoBrokenLinks) {
    // This test reads the book from the source folder, not from a temporary program folder, and
    // needs no shell.
    const QString book = buildpaths::path(buildpaths::kSourceDir, "/data/help/Ruduva_Rir28");
    for (const QString& page : {QStringLiteral("index.html"), QStringLiteral("contents.html")})
        ASSERT_TRUE(QFileInfo(book + "/" + page).isFile()) << page.toStdString();
    const QStringList pages = QDir(book).entryList({QStringLiteral("*.html")}, QDir::Files);
    // The target ends at a quote or a '#': "contents.html#a" is checked as contents.html. A link
    // within the page, which starts with '#', does not match at all, because at least one other
    // character has to follow the opening quote.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& page : pages) {
        const QString html = QString::fromUtf8(testsupport::readBytes(book + "/" + page));
        EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << page.toStdString();
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            // Links to the web are not followed, so the test needs no network. All other targets
            // are taken as relative to the book's folder.
            if (target.startsWith(QStringLiteral("http"))) continue;
            EXPECT_TRUE(QFileInfo(book + "/" + target).isFile()) << page.toStdString() << " -> " << target.toStdString();
        }
    }
}

TEST(ShellAbout, ControlsTextsAndTheOkButton) {
    PVNHAKKINDA about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Hakkında..."));
    EXPECT_EQ(about.description(), QStringLiteral("Ruduva_Rir 2.8 Programı hakkında..."));
    EXPECT_TRUE(about.isModal());
    const struct {
        int number;
        const char* text;
    } fixed[] = {{100, " Ruduva_Rir S 2.8"},
                 {101, "EN DÜŞÜK MALİYETLİ KARMA YEM  FORMÜLÜ"},
                 {107, "HAZIRLAMA PROGRAMI"},
                 {108, ""},
                 {106, " \n \n "}};
    for (const auto& f : fixed) {
        ASSERT_NE(about.textControl(f.number), nullptr) << f.number;
        EXPECT_EQ(about.textControl(f.number)->text(), QString::fromUtf8(f.text)) << f.number;
    }
    // For these four texts only the presence of some content is checked, so their wording can
    // change without touching the test.
    for (int n : {102, 103, 104, 105}) {
        ASSERT_NE(about.textControl(n), nullptr);
        EXPECT_FALSE(about.textControl(n)->text().trimmed().isEmpty()) << n;
    }
    // A number without a control gives null and no failure, which is why the loops above check the
    // pointer before they read a text.
    EXPECT_EQ(about.textControl(109), nullptr);
    EXPECT_EQ(about.textControl(100)->font().pointSize(), 16);
    EXPECT_TRUE(about.textControl(100)->font().bold());
    EXPECT_TRUE(about.textControl(102)->font().italic() && about.textControl(102)->font().underline());
    ASSERT_NE(about.okButton(), nullptr);
    EXPECT_EQ(about.okButton()->toolTip(), QStringLiteral("Tamam"));
    EXPECT_TRUE(about.okButton()->iconUp().has_value());
    about.show();
    QTest::mouseClick(about.okButton(), Qt::LeftButton);
    // 1 is the value of QDialog::Accepted, so the button accepts the box and does not merely close
    // it.
    EXPECT_EQ(about.result(), 1);
    EXPECT_FALSE(about.isVisible());
}

TEST(ShellAbout, ShellCommandShowsTheBoxModally) {
    ShellEnv env;
    SSHELLWINDOW shell(problemModel(), 1);
    shell.show();
    QString seen;
    bool wasModal = false;
    // Closes the box once it is up; gives up after a while so that nothing can hang.
    auto* closer = new QTimer(&shell);
    int tries = 0;
    QObject::connect(closer, &QTimer::timeout, [&] {
        // Title, modality and parent are copied before the click, since the box may be gone once
        // the choice returns. Until the box is the active modal widget, each tick only counts as a
        // try.
        if (auto* box = qobject_cast<PVNHAKKINDA*>(QApplication::activeModalWidget())) {
            seen = box->windowTitle();
            wasModal = box->isModal() && box->parentWidget() == &shell;
            box->okButton()->click();
            closer->stop();
        } else if (++tries > 200) {
            closer->stop();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
    });
    closer->start(10);
    EXPECT_TRUE(shell.menu()->chooseCommand(kAbout));
    EXPECT_EQ(seen, QStringLiteral("Hakkında..."));
    EXPECT_TRUE(wasModal);
    shell.hide();
}

// ---- look ------------------------------------------------------------------------------------------

TEST(ShellWindow, ScreenshotsOfBothModes) {
    ShellEnv env;
    // The pictures are written only when the variable names a folder. Without it the test still
    // runs all its checks.
    const QString folder = qEnvironmentVariable("FEEDSUITE_SCREENSHOT_DIR");
    for (int mode : {1, 2}) {
        SSHELLWINDOW shell(problemModel(), mode);
        shell.show();
        // Lets the pending layout and paint events run, so that the picture shows the finished
        // window.
        QCoreApplication::processEvents();
        const QPixmap shot = shell.grab();
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), shell.size());
        EXPECT_TRUE(shell.menuBar()->isVisible());
        EXPECT_EQ(shell.menuBar()->actions().size(), mode == 1 ? 7 : 1);
        if (mode == 1) {
            EXPECT_TRUE(shell.formulaBand()->isVisible());
            EXPECT_TRUE(shell.menu()->toolbar()->isVisible());
        }
        if (!folder.isEmpty()) shot.save(folder + QStringLiteral("/shell_mode%1.png").arg(mode));
        shell.hide();
    }
}

TEST(ShellWindow, OnlyTheActiveWindowsKeyTableIsLive) {
    ShellEnv env;
    testsupport::RecordedMessages messages;
    const QString book = env.path("program/help/Ruduva_Rir28");
    QDir().mkpath(book);
    ASSERT_TRUE(testsupport::writeBytes(book + "/contents.html", "<html><body>İçindekiler</body></html>"));
    SSHELLWINDOW shell(problemModel(), 1);
    shell.show();
    QApplication::setActiveWindow(&shell);
    // An editing window whose menu binds Ctrl+X to cutting and has a help item it does not run itself.
    auto* editor = new FakeEditor(&shell, QStringLiteral("BYM_GIR_WIN"));
    int cuts = 0;
    // The editor gets a handler for cutting but none for HELPCONTENTS. Its F2 item therefore has
    // to be passed on to the shell, while Ctrl+X is handled in the editor.
    editor->setCommandHandler(QStringLiteral("KES"), [&cuts] { ++cuts; });
    auto* menu = new DCMENU(QStringLiteral("EditorMenu"),
                            {MenuResourceItem::popup(QStringLiteral("&Düzen"),
                                                     {MenuResourceItem::command(1, HYPERLABEL{"KES", "&Kes\tCtrl+X", "", ""}),
                                                      MenuResourceItem::command(2, HYPERLABEL{"HELPCONTENTS", "İçin&dekiler\tF2", "", ""})})});
    // The key table names commands by the item numbers of this menu, 1 and 2. Ctrl+X is also the
    // shell's exit key, and it is this clash that shows which of the two tables is live.
    menu->setAccelerator(ACCELERATOR(QStringLiteral("EditorKeys"),
                                     {{QKeySequence(Qt::CTRL | Qt::Key_X), 1}, {QKeySequence(Qt::Key_F2), 2}}));
    editor->setMenu(menu);
    shell.addChildWindow(editor);
    // Placing the editor in the shell makes its menu the current one. The key checks below depend
    // on that, so the test stops here if it did not happen.
    ASSERT_EQ(shell.currentMenu(), menu);

    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(cuts, 1);
    EXPECT_TRUE(messages.shown.isEmpty());  // no exit question: the shell's Ctrl+X is not live
    QTest::keyClick(editor, Qt::Key_F2);      // the window lacks the operation: the shell's help shows
    ASSERT_NE(shell.helpDisplay(), nullptr);
    EXPECT_EQ(shell.helpDisplay()->currentPage(), book + "/contents.html");
    shell.helpDisplay()->hide();

    // Deleting the frame takes the editor inside it along without a close event. The events
    // handled next let the shell notice that no child is active and put its own menu and keys
    // back.
    delete shell.mdiArea()->subWindowList().first();
    QCoreApplication::processEvents();
    ASSERT_EQ(shell.currentMenu(), shell.menu());
    messages.answer(IdNo);
    QTest::keyClick(&shell, Qt::Key_X, Qt::ControlModifier);
    // The same key now brings the exit question, and the cut counter stays at 1: the editor's
    // table is no longer live.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Çıkış..."));
    EXPECT_EQ(cuts, 1);
    shell.hide();
}

TEST(ShellAbout, Screenshot) {
    PVNHAKKINDA about;
    about.show();
    // The controls get their final places while events are handled, and the checks below compare
    // those places with the size of the box.
    QCoreApplication::processEvents();
    const QPixmap shot = about.grab();
    ASSERT_FALSE(shot.isNull());
    // Every control lies inside the box.
    for (int n : {100, 101, 102, 103, 104, 105, 106, 107, 108})
        EXPECT_TRUE(about.rect().contains(about.textControl(n)->geometry())) << n;
    EXPECT_TRUE(about.rect().contains(about.okButton()->geometry()));
    const QString folder = qEnvironmentVariable("FEEDSUITE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) shot.save(folder + QStringLiteral("/about.png"));
    about.hide();
}

}  // namespace shell_window_test
}  // namespace
