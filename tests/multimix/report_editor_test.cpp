// The report editor in the multi-mix shell: the report menu with its toolbar and keys, the menu states
// on entering and leaving the editor (with the open set, the chosen formula and the start-up switches),
// the save items following the text, files that cannot be read, the close and overwrite questions with
// a failing save, the window limit, the printer, help and About, the other child windows, and the close
// of the program with report windows open.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/gui/menu_windows.h"
#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "frame/settings_key.h"
#include "core/set/multimix_state.h"
#include "core/tables/table_server.h"
#include "frame/help_display.h"
#include "frame/report_editor_mode.h"
#include "multimix/app_startup.h"
#include "multimix/about_box.h"
#include "multimix/main_menu.h"
#include "multimix/report_pad_menu.h"
#include "multimix/shell_window.h"
#include "reports/editor/padwin.h"
#include "tests/common/active_window.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/modal_steps.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/shell/user_data_root.h"

namespace {
namespace report_editor_test {

using namespace multimix::padmenu;
using platform::mb::IdCancel;
using platform::mb::IdNo;
using platform::mb::IdYes;
namespace mainmenu = multimix::mainmenu;

namespace {

// Expected values for one menu item, held as UTF-8 literals and decoded with QString::fromUtf8
// when compared. An empty string also matches a null QString, since Qt compares the two as equal.
struct PadRow {
    int id;
    const char* name;
    const char* caption;
    const char* description;
    const char* help;
};

// The report menu in menu order.
const PadRow kPadRows[] = {
    {kFile, "FILE", "&Dosya", "", "File"},
    {kNew, "RE_FILENEW", "&Yeni...", "Yeni bir dosya oluştur", "File_New"},
    {kOpen, "RE_FILEOPEN", "&Aç...", "Bir dosya aç", "File_Open"},
    {kClose, "CLOSE", "Ka&pat", "Açık dosyayı kapat", ""},
    {kSave, "RTFSAVE", "&Kaydet", "Açık dosyadaki değişiklikleri kaydet", "File_Save"},
    {kSaveAs, "RTFSAVEAS", "&Farklı Kaydet", "Farklı kaydet diyaloğunu çağır", "File_Save_As"},
    {kPrint, "FILEPRINT", "Ya&zdır...", "Mevcut metni yazdır", "File_Print"},
    {kPrinterSetup, "FILEPRINTERSETUP", "Yazıcı &Ayarı", "Yazıcı ayarları diyaloğunu çağır", "File_Printer_Setup"},
    {kExit, "CLOSEALL", "&Çıkış...", "Tüm alt pencereleri kapat ve ana menüye dön", ""},
    {kEdit, "EDIT", "&Yazım", "Yazım işlemleri", "Edit"},
    {kCut, "CUT", "&Kes\tCtrl+X", "Panoya kopyala ve sil", "Cut"},
    {kCopy, "COPY", "Ko&pyala\tCtrl+C", "Panoya kopyala", "Copy"},
    {kPaste, "PASTE", "&Yapıştır\tCtrl+V", "Panodan yapıştır", "Paste"},
    {kFont, "SETFONT", "&Font", "Font diyaloğunu çağır", "SetFont"},
    {kMargins, "SETMARGINS", "&Marjlar", "Sayfa maj ayarı diyaloğunu çağır", ""},
    {kAlign, "YAZıM_DÜZENLE", "&Düzenle", "", ""},
    {kAlignLeft, "YAZıM_DÜZENLE_SOL", "&Sol", "", ""},
    {kAlignCentre, "YAZıM_DÜZENLE_ORTA", "&Orta", "Ortala", ""},
    {kAlignRight, "YAZıM_DÜZENLE_SAĞ", "Sa&ğ", "Sağa daya", ""},
    {kSelectAll, "SELECTALL", "&Tümünü Seç", "Rapor editöründeki metnin tamamını seç...", ""},
    {kWindow, "WINDOW", "&Pencere", "Alt pencereleri düzenle", ""},
    {kCascade, "WINDOWCASCADE", "&Küçült", "Alt pencereyi küçült", "WindowCascade"},
    {kTile, "WINDOWTILE", "&Diz...", "Alt pencereleri dizili olarak düzenle", "WindowTile"},
    {kTools, "_ARAÇLAR", "&Araçlar", "", ""},
    {kCalculator, "WIN_HESMAK", "&Hesap Makinesi", "Hesap makinesini çağır", ""},
    {kHelp, "HELP", "&Yardım", "", ""},
    {kHelpIndex, "HELPINDEX", "&İndeks\tF1", "Yardım indeksi", ""},
    {kHelpContents, "HELPCONTENTS", "İçin&dekiler\tF2", "İçindekiler listesi", ""},
    {kContextHelp, "RE_CONTEXTHELP", "İ&lgili Yardım\tF3", "İlgili yardım", ""},
    {kAbout, "PCKHAKKINDA", "&Hakkında...\tF4", "Pelvan_Cok 1.0 Hakkında...", ""},
};

// The entries of a popup, without their key texts; "-" for a separator.
QStringList entriesOf(QMenu* menu) {
    // The text is cut at its first tab, so "&Kes\tCtrl + X" is listed as "&Kes". A nested popup
    // counts as one entry under its own caption, and its items are not listed.
    QStringList list;
    for (QAction* a : menu->actions()) list << (a->isSeparator() ? QStringLiteral("-") : a->text().section(QLatin1Char('\t'), 0, 0));
    return list;
}

// Looks through the item records rather than the actions, so it sees the caption as the menu was
// given it, key text included. An id that is not in the menu gives "(none)", which makes the
// comparison fail with a readable value.
QString captionOf(const MENU& menu, int id) {
    for (const MENU::Item& i : menu.ITEMS())
        if (i.id == id) return i.label.caption;
    return QStringLiteral("(none)");
}

// The button is found through the action that stands for the command, so a click on it takes the
// same way as a user's click. The result is null when there is no menu or the menu has no toolbar,
// as happens when padMenu() is null, so callers check the menu first.
QWidget* toolbarButton(MENU* menu, int id) {
    TOOLBAR* toolbar = menu ? menu->toolbar() : nullptr;
    return toolbar ? toolbar->widgetForAction(toolbar->buttonAction(id)) : nullptr;
}

// Files dropped on the shell window, as the desktop delivers them.
void dropFiles(QWidget* target, const QStringList& files) {
    // Both events only point at this mime object. It can live on the stack because sendEvent
    // delivers at once and returns after the handlers have run, which would not hold for a posted
    // event.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& f : files) urls.append(QUrl::fromLocalFile(f));
    mime.setUrls(urls);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // A drop is only offered to a widget that has accepted the drag entering it, so the enter
    // event goes first and its refusal ends the helper. The fatal assertion leaves this function
    // only; the calling test goes on.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
}

// A child window with a menu of its own, as the all-formulas and the per-formula windows are.
class OwnMenuWindow : public gui::MenuChildWindow {
public:
    OwnMenuWindow() {
        setObjectName(QStringLiteral("OALL_ING_WIN"));
        setMenu(new MENU(QStringLiteral("OwnMenu"),
                         {MenuResourceItem::popup(1, HYPERLABEL{QString(), QStringLiteral("&Pencere"), {}, {}},
                                                  {MenuResourceItem::command(2, HYPERLABEL{QStringLiteral("CLOSE"),
                                                                                          QStringLiteral("Ka&pat..."), {}, {}})})}));
    }
};

// Each test gets a new shell with its main menu up. The tests go into the editor by a command of
// that menu, act through choose() or direct key and mouse events, and then compare the recorded
// messages, the window captions and which of the two menus is installed. The scripted answers must
// be queued before the action that asks for them.
class MultiMixReportEditor : public ::testing::Test, public shellfixtures::UserDataRoot {
protected:
    void SetUp() override {
        // The switches get a known value for each test, because ReturnToTheMainMenuTable changes
        // both and ends with both false.
        loginSwitch().LASKLOGIN = true;
        programFolders.referenceSource(true);
        // The help books as the program folder holds them.
        programFolders.programDir(buildpaths::path(buildpaths::kSourceDir, "/data"));
        makeShell({});
        // Several tests expect an exact number of messages or none at all, so whatever the start
        // of the shell may have shown is dropped here.
        messages.clear();
    }
    void TearDown() override { dropShell(); }
    // The shell as the start-up makes it with its switches, shown and active.
    void makeShell(multimix::StartSwitches switches) {
        // The old shell goes before the new one is built, so the two never exist side by side here
        // and mode does not point into a shell that is gone.
        dropShell();
        shell = std::make_unique<multimix::MM_SSHELLWINDOW>(problemModel(), switches);
        ASSERT_TRUE(testsupport::showAsActiveWindow(shell.get()));
        mode = reportEditorOf(*shell);
        ASSERT_NE(mode, nullptr) << "the shell is made with its report editor";
    }
    // Also usable when there is no shell, which lets makeShell call it the first time. Changed
    // texts are common at the end of a failed test, and a question then would find no scripted
    // answer.
    void dropShell() {
        if (!shell) return;
        // The windows go without their questions.
        for (QMdiSubWindow* sub : shell->mdiArea()->subWindowList()) delete sub;
        shell.reset();
        mode = nullptr;
    }

    // Null whenever another kind of menu is installed in the shell, so the tests use it as the
    // check for being in the editor. It reads the shell's own menu, which may differ from
    // currentMenu() while a child window with its own menu is active.
    multimix::MM_STANDARDPADMENU* padMenu() const { return qobject_cast<multimix::MM_STANDARDPADMENU*>(shell->menu()); }
    // The counterpart of padMenu(): the tests expect null here while the report menu is installed
    // and a new object after the return. Call it again after each change of mode instead of
    // keeping the pointer.
    multimix::MM_EMPTYSHELLMENU* mainMenu() const { return shell->shellMenu(); }
    // The titles come in the order of the editor's window list, and the comparisons depend on that
    // order: a newly opened window is expected last.
    QStringList captions() const {
        QStringList list;
        for (PADWIN* w : mode->AEDITWINDOWS()) list << w->windowTitle();
        return list;
    }
    // Null when no child window is active or when the active one is not a report window, for
    // example while the all-formulas window is in front.
    PADWIN* active() const { return qobject_cast<PADWIN*>(shell->activeChildWindow()); }
    // A command of the shell's menu as the user chooses it (nothing when its item is grey).
    void choose(int id) {
        ASSERT_NE(shell->menu(), nullptr);
        shell->menu()->chooseCommand(id);
        // Lets posted work finish before the test looks at the result. Deletions asked for with
        // deleteLater are not run by processEvents, so tests that check for destroyed windows send
        // those events themselves.
        QCoreApplication::processEvents();
    }
    // The text goes in at the present cursor position and sets the change flag just as a user's
    // typing does. To append to a loaded file, move the cursor to its end first.
    void typeInto(PADWIN* w, const QString& text) {
        w->ODCRICHEDIT()->setFocus();
        QTest::keyClicks(w->ODCRICHEDIT(), text);
    }
    // Replaces a file of the same name, which the table tests use to restore their starting
    // content. The write is checked with EXPECT because a fatal assertion cannot stand in a
    // function that returns a value.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString file = dataFile(name);
        EXPECT_TRUE(testsupport::writeBytes(file, bytes));
        return file;
    }

    // Answers are used in the order they were queued, and shown lists the messages in the order
    // they appeared. Both recorders are declared before the shell, so they are destroyed after it
    // and are still there for anything the shell does while going.
    testsupport::RecordedMessages messages;
    testsupport::ScriptedFileDialogs dialogs;
    std::unique_ptr<multimix::MM_SSHELLWINDOW> shell;
    // Not owned by the fixture. It belongs with the current shell, so it must be fetched again
    // whenever the shell is replaced.
    ReportEditorMode* mode = nullptr;
};

TEST_F(MultiMixReportEditor, ReportMenuEntriesToolbarKeysAndContextMenu) {
    multimix::MM_STANDARDPADMENU menu;
    // This check is fatal because the loop uses the item's index in kPadRows as well. With more
    // items than rows it would read past the end of the table.
    ASSERT_EQ(menu.ITEMS().size(), qsizetype(std::size(kPadRows)));
    for (qsizetype i = 0; i < menu.ITEMS().size(); ++i) {
        const PadRow& row = kPadRows[i];
        SCOPED_TRACE(row.id);
        const MENU::Item& item = menu.ITEMS()[i];
        EXPECT_EQ(item.id, row.id);
        EXPECT_EQ(item.label.name, QString::fromUtf8(row.name));
        EXPECT_EQ(item.label.caption, QString::fromUtf8(row.caption));
        EXPECT_EQ(item.label.description, QString::fromUtf8(row.description));
        EXPECT_EQ(item.label.helpContext, QString::fromUtf8(row.help));
        // Items that open a popup are left out of the state check, as they are no commands. For
        // the others the expected state is enabled, with kSave the one exception.
        if (menu.action(row.id) && !menu.action(row.id)->menu()) {
            EXPECT_EQ(menu.isItemEnabled(row.id), row.id != kSave) << "only \"&Kaydet\" starts grey";
        }
    }
    // Popups and separators.
    const QList<QMenu*> popups = menu.popups();
    // Only the indexes 0 to 4 are read below, so extra popups in the list, such as a nested one,
    // do not fail the test.
    ASSERT_GE(popups.size(), 5);
    EXPECT_EQ(entriesOf(popups[0]), (QStringList{"&Yeni...", "-", "&Aç...", "Ka&pat", "-", "&Kaydet", "&Farklı Kaydet", "-",
                                                 "Ya&zdır...", "Yazıcı &Ayarı", "-", "&Çıkış..."}));
    EXPECT_EQ(entriesOf(popups[1]), (QStringList{"&Kes", "Ko&pyala", "&Yapıştır", "-", "&Font",
                                                 "&Marjlar", "&Düzenle", "-", "&Tümünü Seç"}));
    EXPECT_EQ(entriesOf(popups[2]), (QStringList{"&Küçült", "-", "&Diz..."}));
    EXPECT_EQ(entriesOf(popups[3]), (QStringList{"&Hesap Makinesi"}));
    EXPECT_EQ(entriesOf(popups[4]), (QStringList{"&İndeks", "İçin&dekiler", "İ&lgili Yardım", "-", "&Hakkında..."}));
    // The item record keeps "Ctrl+X" without spaces, as the table above has it, while the action
    // shows "Ctrl + X". Both forms are checked, so the change between them has to stay in the step
    // that makes the action.
    EXPECT_EQ(menu.action(kCut)->text(), QStringLiteral("&Kes\tCtrl + X")) << "the key text as menus show it";

    const TOOLBAR* toolbar = menu.toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->FLAT());
    EXPECT_FALSE(toolbar->ENABLEBANDS());
    EXPECT_EQ(toolbar->BUTTONSTYLE(), 1);
    QStringList buttons;
    // Image number 0 marks a separator. Every other button becomes image, command and tip in one
    // string, such as "43/28941/Çıkış...", so that one comparison covers order, picture, command
    // and text.
    for (const TOOLBAR::Button& b : toolbar->buttons())
        buttons << (b.imageNumber == 0 ? QStringLiteral("-")
                                       : QStringLiteral("%1/%2/%3").arg(b.imageNumber).arg(b.commandId).arg(b.tip));
    // The command ids are written as plain numbers here. The menu table uses the constants and
    // would still pass if one were renumbered, whereas this list would fail.
    EXPECT_EQ(buttons, (QStringList{"43/28941/Çıkış...", "-", "100/28930/Yeni dosya aç", "2/28932/Bir dosya aç",
                                    "3/28933/Kapat", "4/28935/Kaydet", "35/28936/Farklı kaydet", "-", "5/28938/Yazdır", "-",
                                    "101/28943/Kes", "31/28944/Kopyala", "102/28945/Yapıştır", "-", "12/28947/Font ayarı",
                                    "21/28950/Sola daya", "22/28951/Ortala", "23/28952/Sağa daya", "-",
                                    "48/28960/Hesap makinesi", "-", "120/28962/Yardım indeksi"}));

    const struct {
        QKeyCombination key;
        int id;
    } keys[] = {{Qt::CTRL | Qt::Key_X, kCut},         {Qt::CTRL | Qt::Key_C, kCopy},
                {Qt::CTRL | Qt::Key_V, kPaste},       {QKeyCombination(Qt::Key_F1), kHelpIndex},
                {QKeyCombination(Qt::Key_F2), kHelpContents}, {QKeyCombination(Qt::Key_F3), kContextHelp},
                {QKeyCombination(Qt::Key_F4), kAbout}};
    // Equal counts together with a hit for each listed key show that the menu has these seven keys
    // and no further ones.
    EXPECT_EQ(menu.accelerator().keys().size(), qsizetype(std::size(keys)));
    for (const auto& k : keys) EXPECT_EQ(menu.accelerator().commandFor(QKeySequence(k.key)), k.id);

    // The text's context menu in an editor window of this shell: the multi-mix captions.
    mode->REPORTPAD();
    ASSERT_NE(active(), nullptr);
    ED_CONT_MENU* context = active()->ODCRICHEDIT()->contextMenuOf();
    ASSERT_NE(context, nullptr);
    // The leading :: selects the ids of the global padmenu namespace. Those of multimix::padmenu,
    // brought in by the using directive, belong to the shell's menu and not to the context menu.
    EXPECT_EQ(captionOf(*context, ::padmenu::kContCut), QStringLiteral("&Kes\tCtrl+X"));
    EXPECT_EQ(captionOf(*context, ::padmenu::kContSelectAll), QStringLiteral("&Tümünü Seç"));
    EXPECT_EQ(captionOf(*context, ::padmenu::kContCopy), QStringLiteral("Ko&pyala\tCtrl+C"));
    EXPECT_EQ(captionOf(*context, ::padmenu::kContFont), QStringLiteral("&Font..."));
    EXPECT_EQ(context->ownerWindow(), active());
}

// The cases share one shell, so each must end with the main menu back and the numbering reset, or
// the next one would start from a different state.
TEST_F(MultiMixReportEditor, EnteringOnTheLastReportOrAnUnnamedText) {
    const QString report = writeFile(QStringLiteral("SET.TXT"), "diskteki rapor\r\n");
    const QString rtf = writeFile(QStringLiteral("SET.RTF"), "{\\rtf1\\ansi zengin\\par}");
    const QString pdf = writeFile(QStringLiteral("SET.pdf"), "%PDF-1.3");
    const struct {
        const char* name;
        QString last;
        // The remembered text goes before the file's content. In the second case the file holds
        // "diskteki rapor" but the window shows "yazılan rapor"; the third case has nothing
        // remembered and so shows the file.
        QString remembered;
        // The deletion is not undone for later rows, so this case has to come after those that
        // read the same file.
        bool removeFile;
        const char* caption;
        const char* text;
    } cases[] = {
        {"no last report", QString(), QString(), false, "Adsız1", ""},
        {"the last text report, its text remembered", report, QStringLiteral("yazılan rapor\r\n"), false, "SET.TXT",
         "yazılan rapor\r\n"},
        {"the last text report, read from its file", report, QString(), false, "SET.TXT", "diskteki rapor\r\n"},
        {"the last report in rich text", rtf, QString(), false, "SET.RTF", "zengin"},
        {"the last report a PDF", pdf, QStringLiteral("eski"), false, "Adsız1", ""},
        {"its file deleted", report, QStringLiteral("yazılan"), true, "Adsız1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Path and text are both set for each case, since a value left from the case before would
        // change which source the editor uses.
        lastReport().CLASTREPORT = c.last;
        lastReport().CLASTREPORTTEXT = c.remembered;
        if (c.removeFile) QFile::remove(report);
        // For the PDF and for the deleted file the editor is expected to open an unnamed empty
        // text, even though a text is remembered for them, and to do so without a message.
        mainMenu()->chooseCommand(mainmenu::kReportPad);
        ASSERT_NE(padMenu(), nullptr) << "the report menu is the shell's menu";
        EXPECT_EQ(shell->currentMenu(), padMenu()) << "the editor windows have no menu of their own";
        ASSERT_EQ(captions(), QStringList{QString::fromUtf8(c.caption)});
        PADWIN* w = mode->AEDITWINDOWS()[0];
        EXPECT_EQ(w->TEXTVALUE(), QString::fromUtf8(c.text));
        EXPECT_EQ(w->menu(), nullptr);
        // Filling the window with a loaded text must not count as a change. Otherwise the close
        // below would ask about saving, and the check for no messages at the end would fail.
        EXPECT_FALSE(w->LCHANGE());
        // The parent of a report window is its QMdiSubWindow, and it is that frame which is
        // expected to fill the visible area from the corner (0, 0).
        EXPECT_EQ(w->parentWidget()->geometry(), QRect(QPoint(0, 0), shell->mdiArea()->viewport()->size()));
        choose(kClose);
        ASSERT_NE(mainMenu(), nullptr) << "closing the only window returns to the main menu";
        EXPECT_TRUE(shell->reportWindows().isEmpty());
        // The counter behind the "Adsız" names is back at 0 once the last window has closed, so
        // the next unnamed text is "Adsız1" and the following case can expect that caption.
        EXPECT_EQ(mode->NADSIZ(), 0);
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MultiMixReportEditor, TwoWindowsClosedInEitherOrder) {
    // Both orders are run because the count of open windows decides the return to the main menu,
    // not which window was opened first. The names first and second below mean the order of
    // closing.
    for (const bool firstFirst : {true, false}) {
        SCOPED_TRACE(firstFirst ? "first window first" : "second window first");
        mainMenu()->chooseCommand(mainmenu::kReportPad);
        // "&Yeni..." by a click on its toolbar button.
        QTest::mouseClick(toolbarButton(padMenu(), kNew), Qt::LeftButton);
        ASSERT_EQ(captions(), (QStringList{"Adsız1", "Adsız2"}));
        // A copy taken before anything closes, so its two pointers keep their places while the
        // editor's own list gets shorter.
        const QList<PADWIN*> open = mode->AEDITWINDOWS();
        PADWIN* first = firstFirst ? open[0] : open[1];
        PADWIN* second = firstFirst ? open[1] : open[0];
        const QString left = second->windowTitle();
        // The window is closed by its own call rather than by the menu command, so that the test
        // picks which one goes and does not depend on which is active.
        first->CLOSE();
        QCoreApplication::processEvents();
        EXPECT_EQ(captions(), QStringList{left});
        EXPECT_NE(padMenu(), nullptr) << "one window left keeps the report menu";
        second->CLOSE();
        QCoreApplication::processEvents();
        EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
        ASSERT_NE(mainMenu(), nullptr);
        EXPECT_EQ(shell->currentMenu(), mainMenu());
        EXPECT_EQ(mode->NADSIZ(), 0) << "the next unnamed text is number 1 again";
    }
    // Entering again installs a fresh report menu and opens one more window.
    mainMenu()->chooseCommand(mainmenu::kReportPad);
    const MENU* before = padMenu();
    // Called directly because the main menu, whose command normally does this, is not installed
    // while the editor is open.
    mode->REPORTPAD();
    QCoreApplication::processEvents();
    EXPECT_NE(padMenu(), nullptr);
    EXPECT_NE(padMenu(), before);
    EXPECT_EQ(captions(), (QStringList{"Adsız1", "Adsız2"}));
}

// The return to the main menu puts up a new main menu whose states follow the set, the chosen formula
// and the start-up switches.
TEST_F(MultiMixReportEditor, ReturnToTheMainMenuTable) {
    // These items follow whether a set is open, by a file or as a new one. The solution report is
    // kept out of the list because it also needs at least one solve and is checked separately.
    const QList<int> setItems = {mainmenu::kClose,    mainmenu::kSave,     mainmenu::kSaveAs,
                                 mainmenu::kAllFeedstuffs, mainmenu::kSavedReport, mainmenu::kAddRemove,
                                 mainmenu::kAmounts};
    // These follow the chosen formula alone, whatever the state of the set.
    const QList<int> formulaItems = {mainmenu::kFeedstuffs, mainmenu::kNutrients, mainmenu::kWorking, mainmenu::kMatrix};
    const struct {
        const char* name;
        bool newSet;
        // A set counts as open when either this or newSet holds: a new set has no file yet, and an
        // opened one has a file but is not new.
        bool setFile;
        int solves;
        bool formula;
        bool splash;
        bool askLogin;
        bool reference;
        bool viaExit;  // "&Çıkış..." rather than closing the window
    } cases[] = {
        {"no set", false, false, 0, false, false, true, true, true},
        {"a new set", true, false, 0, false, true, false, true, false},
        {"a set with its file, solved", false, true, 2, false, false, true, false, true},
        {"a set with a formula chosen", false, true, 1, true, true, true, true, false},
        {"no set, no login asked, data-file source", false, false, 0, false, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The logo switch is handed to the shell when it is built, so each case needs a shell of
        // its own.
        makeShell({.LSPLASH = c.splash});
        multimix::MultiMixState& s = shell->openSet();
        s.LSETNEW = c.newSet;
        // The path does not exist, and nothing is read from it here: the menu states depend only
        // on whether the set has a file object.
        s.OSETFILE = c.setFile ? std::make_shared<DBSERVERR>(QStringLiteral("/yok/KIS.PCK"), false, false) : nullptr;
        s.NMBSOLVES = c.solves;
        // Set after the shell was built, so the menu made on the return has to read the present
        // values. The last case shows it: the shell is made while both are still true from the
        // case before, and the new menu is expected to show both as false.
        loginSwitch().LASKLOGIN = c.askLogin;
        programFolders.referenceSource(c.reference);
        // These calls put the states on the present main menu, which is gone once the editor
        // opens. The checks after the return therefore show that the states come from the shell
        // and the set and not from the old menu.
        if (c.newSet || c.setFile) shell->MB_MI_ENABLE();
        shell->SFPENMENUS(c.formula);

        mainMenu()->chooseCommand(mainmenu::kReportPad);
        ASSERT_NE(padMenu(), nullptr);
        EXPECT_EQ(mainMenu(), nullptr);
        if (c.viaExit)
            QTest::mouseClick(toolbarButton(padMenu(), kExit), Qt::LeftButton);
        else
            choose(kClose);
        QCoreApplication::processEvents();
        multimix::MM_EMPTYSHELLMENU* m = mainMenu();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(shell->currentMenu(), m);
        EXPECT_TRUE(shell->reportWindows().isEmpty());
        const bool setOpen = c.newSet || c.setFile;
        for (int id : setItems) EXPECT_EQ(m->isItemEnabled(id), setOpen) << id;
        // The new set with 0 solves leaves the item grey although a set is open; the set with its
        // file and 2 solves enables it.
        EXPECT_EQ(m->isItemEnabled(mainmenu::kSolutionReport), setOpen && c.solves > 0);
        for (int id : formulaItems) EXPECT_EQ(m->isItemEnabled(id), c.formula) << id;
        EXPECT_EQ(shell->LSFMENUS(), c.formula);
        EXPECT_EQ(m->ISCHECKED(mainmenu::kShowLogo), c.splash);
        EXPECT_EQ(m->ISCHECKED(mainmenu::kAskLogin), c.askLogin);
        EXPECT_EQ(m->isItemEnabled(mainmenu::kAddUser), c.askLogin);
        EXPECT_EQ(m->isItemEnabled(mainmenu::kChangeUser), c.askLogin);
        // The two sources exclude each other, so exactly one of the two marks is expected.
        EXPECT_EQ(m->ISCHECKED(mainmenu::kSourceReference), c.reference);
        EXPECT_EQ(m->ISCHECKED(mainmenu::kSourceFile), !c.reference);
        EXPECT_TRUE(m->isItemEnabled(mainmenu::kReportPad));
        // The main menu's toolbar is the one shown.
        EXPECT_NE(toolbarButton(m, mainmenu::kReportPad), nullptr);
        shell->SFPENMENUS(false);
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MultiMixReportEditor, SaveItemsFollowTheText) {
    for (const bool textHeld : {false, true}) {
        SCOPED_TRACE(textHeld ? "a report text held" : "no report text held");
        lastReport().CLASTREPORTTEXT = textHeld ? QStringLiteral("son rapor") : QString();
        mainMenu()->chooseCommand(mainmenu::kReportPad);
        multimix::MM_STANDARDPADMENU* m = padMenu();
        ASSERT_NE(m, nullptr);
        PADWIN* w = active();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(m->isItemEnabled(kSave));
        // "&Farklı Kaydet" starts enabled when a report text is held in memory, even though the
        // window itself opens empty. From the first key on, the state follows the window's text.
        EXPECT_EQ(m->isItemEnabled(kSaveAs), textHeld);
        typeInto(w, QStringLiteral("Yem"));
        EXPECT_TRUE(w->LCHANGE());
        EXPECT_TRUE(m->isItemEnabled(kSave));
        EXPECT_TRUE(m->isItemEnabled(kSaveAs));
        // Deleting all of it greys both again.
        for (int i = 0; i < 3; ++i) QTest::keyClick(w->ODCRICHEDIT(), Qt::Key_Backspace);
        EXPECT_TRUE(w->TEXTVALUE().isEmpty());
        EXPECT_FALSE(m->isItemEnabled(kSave));
        EXPECT_FALSE(m->isItemEnabled(kSaveAs));
        // The change flag says that the text was edited, not that it differs from the start. It
        // stays set on an empty text, which is why the close at the end of the round needs an
        // answer.
        EXPECT_TRUE(w->LCHANGE());
        typeInto(w, QStringLiteral("x"));
        EXPECT_TRUE(m->isItemEnabled(kSave));
        // The toolbar's buttons follow their items.
        EXPECT_TRUE(toolbarButton(m, kSaveAs)->isEnabled());
        w->ODCRICHEDIT()->selectAll();
        QTest::keyClick(w->ODCRICHEDIT(), Qt::Key_Delete);
        EXPECT_FALSE(toolbarButton(m, kSaveAs)->isEnabled());
        // Queued before the close because the text still counts as changed. The answer No lets the
        // window go without a file dialog.
        messages.answer(IdNo);
        choose(kClose);
        ASSERT_NE(mainMenu(), nullptr);
    }
}

TEST_F(MultiMixReportEditor, FileThatCannotBeReadLeavesNoWindow) {
    const QString empty = writeFile(QStringLiteral("bos.TXT"), "");
    // Two groups are opened and only one is closed, so the rich text ends in the middle of a
    // group.
    const QString broken = writeFile(QStringLiteral("bozuk.RTF"), "{\\rtf1\\ansi {\\b yarım\\par}");
    // A folder whose name ends like a report: it exists, so a test for existence passes, but it
    // cannot be read as a file.
    QDir().mkpath(dataFile(QStringLiteral("klasor.TXT")));
    const struct {
        const char* name;
        QString file;
        bool asLastReport;  // entering the editor on it, else "&Aç..." in the open editor
    } cases[] = {
        {"bos.TXT", empty, true},
        {"bozuk.RTF", broken, true},
        {"klasor.TXT", dataFile(QStringLiteral("klasor.TXT")), false},
        {"yok.TXT", dataFile(QStringLiteral("yok.TXT")), false},
        {"bos.TXT", empty, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        if (c.asLastReport) {
            lastReport().CLASTREPORT = c.file;
            // A remembered text would be shown in place of the file, and the file would not be
            // read at all.
            lastReport().CLASTREPORTTEXT.clear();
            mainMenu()->chooseCommand(mainmenu::kReportPad);
            EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
            ASSERT_NE(mainMenu(), nullptr) << "the main menu stays reachable";
            EXPECT_EQ(shell->currentMenu(), mainMenu());
        } else {
            lastReport().CLASTREPORT.clear();
            // With no last report the editor opens an unnamed text first. The failed open then has
            // to leave that window alone and add none.
            mainMenu()->chooseCommand(mainmenu::kReportPad);
            ASSERT_EQ(captions(), QStringList{"Adsız1"});
            dialogs.answer(c.file);
            choose(kOpen);
            EXPECT_EQ(captions(), QStringList{"Adsız1"});
            EXPECT_EQ(shell->mdiArea()->subWindowList().size(), 1);
            // Leaves the editor so that both branches arrive at the common checks with the main
            // menu up and no window open.
            choose(kExit);
            ASSERT_NE(mainMenu(), nullptr);
        }
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Dosya Açma Hatası"));
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.name) + QStringLiteral(" dosyası açılamıyor..."));
        // Windows closed with deleteLater are destroyed only by this event, and processEvents does
        // not deliver it. Without this line the search below could still find a window waiting for
        // its end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shell->findChildren<PADWIN*>().isEmpty()) << "the window is destroyed";
        EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
    }
}

TEST_F(MultiMixReportEditor, CloseQuestionAnswersTable) {
    const struct {
        const char* name;
        int answer;
        // Only of use with the answer Yes. It makes the save started by the question fail, and the
        // window must then stay open with its text still changed.
        bool failingSave;
        bool closes;
        const char* onDisk;
    } cases[] = {
        {"No leaves the file", IdNo, false, true, "eski metin"},
        {"Yes saves and closes", IdYes, false, true, "eski metinEK"},
        {"Cancel keeps the window", IdCancel, false, false, "eski metin"},
        {"Yes whose save fails keeps the window", IdYes, true, false, "eski metin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew in each round, because the case that saves leaves "eski metinEK" on the
        // disk.
        const QString file = writeFile(QStringLiteral("a.TXT"), "eski metin");
        // The successful save of an earlier round leaves its text in the status bar. Cleared here,
        // it cannot be taken for the result of the round whose save fails.
        shell->statusMessage(QString());
        lastReport().CLASTREPORT.clear();
        lastReport().CLASTREPORTTEXT.clear();
        mainMenu()->chooseCommand(mainmenu::kReportPad);
        dialogs.answer(file);
        choose(kOpen);
        ASSERT_EQ(captions(), (QStringList{"Adsız1", "a.TXT"}));
        PADWIN* w = active();
        ASSERT_EQ(w->windowTitle(), QStringLiteral("a.TXT"));
        // A loaded text does not have its cursor at the end, so without this step "EK" would not
        // be appended and the expected "eski metinEK" would not come out.
        w->ODCRICHEDIT()->moveCursor(QTextCursor::End);
        typeInto(w, QStringLiteral("EK"));
        messages.clear();
        messages.answer(c.answer);
        {
            // The limit holds only inside this block, so the later reads and writes of the test
            // run without it.
            std::unique_ptr<testsupport::FileSizeLimit> limit;
            // The text to save has 12 bytes, well over the limit of 4. The file must afterwards
            // still hold its old ten bytes in full, so a failed save may not cut it short.
            if (c.failingSave) limit = std::make_unique<testsupport::FileSizeLimit>(4);
            choose(kClose);
        }
        // Fatal, because the first message is read on the next lines.
        ASSERT_GE(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
        EXPECT_EQ(messages.shown[0].text,
                  QStringLiteral("a.TXT Dosyasındaki metin değişti!\n\nDeğişiklikleri kaydetmek istiyor musunuz?"));
        EXPECT_EQ(platform::mb::buttonsOf(messages.shown[0].kind), platform::mb::YesNoCancel);
        if (c.failingSave) {
            ASSERT_EQ(messages.shown.size(), 2);
            // Only the start is compared, as the cause that follows it is not fixed by this test.
            EXPECT_TRUE(messages.shown[1].text.startsWith(QStringLiteral("a.TXT dosyası kaydedilemedi..."))) << messages.shown[1].text.toStdString();
            EXPECT_NE(shell->statusText(), QStringLiteral("Dosya başarıyla kaydedildi!"));
            EXPECT_TRUE(w->LCHANGE()) << "the text stays changed";
        } else {
            EXPECT_EQ(messages.shown.size(), 1);
        }
        EXPECT_EQ(captions().contains(QStringLiteral("a.TXT")), !c.closes) << "a window leaves the list only once it closes";
        EXPECT_EQ(testsupport::readBytes(file), QByteArray(c.onDisk));
        messages.clear();
        // Two of the cases leave a changed text open, and the exit would ask about it. The loop
        // takes the windows from the list and not from w, which points to a closed window in the
        // other cases.
        for (PADWIN* open : mode->AEDITWINDOWS()) open->LCHANGE(false);
        choose(kExit);
        ASSERT_NE(mainMenu(), nullptr);
    }
}

TEST_F(MultiMixReportEditor, OverwriteQuestionOfSaveAs) {
    // Written once for both rounds, so the order matters: the No round must leave the content
    // alone before the Yes round replaces it.
    const QString existing = writeFile(QStringLiteral("b.TXT"), "başka dosya");
    const struct {
        const char* name;
        int answer;
        const char* onDisk;
        const char* caption;
    } cases[] = {
        {"No keeps the other file", IdNo, "başka dosya", "Adsız1"},
        {"Yes replaces it", IdYes, "yeni rapor", "b.TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mainMenu()->chooseCommand(mainmenu::kReportPad);
        PADWIN* w = active();
        typeInto(w, QStringLiteral("yeni rapor"));
        messages.clear();
        // Two separate scripts are in play: the file dialog gives the name, and the message
        // answers the question that follows because that file exists.
        messages.answer(c.answer);
        dialogs.answer(existing);
        choose(kSaveAs);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("b.TXT Dosyası mevcut.\n\nÜzerine yazılmasını istiyor musunuz?"));
        EXPECT_EQ(testsupport::readBytes(existing), QByteArray(c.onDisk));
        // The window takes the new name only once the file is written. After No it is still
        // "Adsız1", so a later save cannot go to the file the user refused to replace.
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        // After No the text is still unsaved. The flag is cleared so that the exit closes the
        // window without one more question.
        w->LCHANGE(false);
        choose(kExit);
        ASSERT_NE(mainMenu(), nullptr);
    }
}

TEST_F(MultiMixReportEditor, DroppedFilesOpenTheEditor) {
    const QString txt = writeFile(QStringLiteral("a.TXT"), "bırakılan");
    const QString doc = writeFile(QStringLiteral("a.DOC"), "belge");
    // Only files that are no reports: the error, and the shell stays in its main menu.
    dropFiles(shell.get(), {doc});
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("a.DOC bir Ruduva_Rir 2.8 rapor dosyası değil..."));
    ASSERT_NE(mainMenu(), nullptr);
    EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
    // A report dropped on the main menu enters the editor with its menu.
    dropFiles(shell.get(), {txt});
    ASSERT_EQ(captions(), QStringList{"a.TXT"});
    EXPECT_EQ(mode->AEDITWINDOWS()[0]->TEXTVALUE(), QStringLiteral("bırakılan"));
    ASSERT_NE(padMenu(), nullptr);
    EXPECT_EQ(shell->currentMenu(), padMenu());
    // Dropped again while the editor is open: one more window under the same menu.
    const MENU* menu = padMenu();
    // The same file gives a second window with the same caption, as open files are not compared.
    // Unlike a direct REPORTPAD() call, a drop in the open editor keeps the installed menu, which
    // the comparison below checks.
    dropFiles(shell.get(), {txt});
    EXPECT_EQ(captions(), (QStringList{"a.TXT", "a.TXT"}));
    EXPECT_EQ(padMenu(), menu);
    choose(kExit);
    EXPECT_NE(mainMenu(), nullptr);
}

TEST_F(MultiMixReportEditor, TenWindowsAtMost) {
    mainMenu()->chooseCommand(mainmenu::kReportPad);
    // Entering the editor opened the first window, so counting from 2 to 10 adds nine and brings
    // the total to the limit.
    for (int i = 2; i <= 10; ++i) choose(kNew);
    ASSERT_EQ(mode->AEDITWINDOWS().size(), 10);
    EXPECT_TRUE(messages.shown.isEmpty());
    // The eleventh request is refused with a message, and the count stays at ten.
    choose(kNew);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Dinamik hafızayı zorluyorsunuz..."));
    EXPECT_EQ(mode->AEDITWINDOWS().size(), 10);
    choose(kExit);
    EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
    EXPECT_NE(mainMenu(), nullptr);
}

TEST_F(MultiMixReportEditor, PrinterSetupHelpAndAbout) {
    mainMenu()->chooseCommand(mainmenu::kReportPad);
    // Stands in for the system's print dialogs and records each request, so that the owner and the
    // kind of the dialog can be checked without showing one.
    testsupport::ScriptedPrintDialogs printing;
    const QPrinter* before = shell->PRINTER();
    choose(kPrinterSetup);
    const QPrinter* first = shell->PRINTER();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, before);
    choose(kPrinterSetup);
    EXPECT_NE(shell->PRINTER(), nullptr);
    EXPECT_NE(shell->PRINTER(), first) << "a second set-up replaces the printing device";
    ASSERT_EQ(printing.requests.size(), 2);
    EXPECT_EQ(printing.requests[1].kind, platform::PrintDialogRequest::Kind::PrinterSetup);
    EXPECT_EQ(printing.requests[1].owner, shell.get());

    // F3 in the text: the editor's help page of this program's book.
    active()->ODCRICHEDIT()->setFocus();
    QTest::keyClick(active()->ODCRICHEDIT(), Qt::Key_F3);
    ASSERT_NE(shell->helpDisplay(), nullptr);
    // Only the end of the path is compared, because the folder in front of it depends on where the
    // sources lie.
    EXPECT_TRUE(shell->helpDisplay()->currentPage().endsWith(QStringLiteral("/help/Pelvan_Vaz11/Rapor Editörü.html")))
        << shell->helpDisplay()->currentPage().toStdString();
    // The path alone would also fit a page that failed to load, so a phrase from its text is
    // looked for too.
    EXPECT_TRUE(shell->helpDisplay()->browser()->toPlainText().contains(QStringLiteral("Editörde Gözlem")));
    EXPECT_TRUE(messages.shown.isEmpty());

    // F4: the About box of the multi-mix program.
    QString about;
    // The box runs its own event loop, so the key press below does not return until it is closed.
    // The step that closes it must therefore be set up beforehand, and it copies the class name
    // while the box still exists.
    testsupport::ModalSteps steps({[&about](QWidget* d) {
        about = QString::fromLatin1(d->metaObject()->className());
        if (auto* box = qobject_cast<QDialog*>(d)) box->reject();
    }});
    QTest::keyClick(active()->ODCRICHEDIT(), Qt::Key_F4);
    EXPECT_EQ(about, QStringLiteral("multimix::PCKHAKKINDA"));
}

TEST_F(MultiMixReportEditor, ChildWindowsWithOwnMenusStayAndKeepThem) {
    auto* child = new OwnMenuWindow();
    shell->ADDCHILD(child);
    shell->addChildWindow(child);
    // While a child window with a menu of its own is active, currentMenu() gives that menu. The
    // shell's main menu is still installed behind it, so its command can be chosen on the next
    // line.
    EXPECT_EQ(shell->currentMenu(), child->menu());
    mainMenu()->chooseCommand(mainmenu::kReportPad);
    ASSERT_EQ(captions(), QStringList{"Adsız1"});
    EXPECT_TRUE(child->isVisible()) << "the other windows stay open";
    EXPECT_EQ(shell->currentMenu(), padMenu());
    // The MDI area activates its own frames, so the call takes the parent of the child and not the
    // child itself.
    shell->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
    EXPECT_EQ(shell->currentMenu(), child->menu()) << "its own menu while it is active";
    // The other child is active at this point, so active() gives null and the editor's list
    // supplies the report window.
    shell->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(active() ? active()->parentWidget()
                                                                               : mode->AEDITWINDOWS()[0]->parentWidget()));
    EXPECT_EQ(shell->currentMenu(), padMenu());
    choose(kClose);
    ASSERT_NE(mainMenu(), nullptr);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")), child);

    // "&Çıkış..." closes every child window.
    mainMenu()->chooseCommand(mainmenu::kReportPad);
    const QPointer<OwnMenuWindow> watch(child);
    // "Ka&pat" closed only the report window and left the other child in place; this command
    // clears the whole area.
    choose(kExit);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
    EXPECT_NE(mainMenu(), nullptr);
}

TEST_F(MultiMixReportEditor, ProgramCloseAsksTheReportWindowsFirst) {
    const struct {
        const char* name;
        // The last entry always answers the exit question, and the ones before it go to the
        // report. With Cancel, No and Yes the report is therefore asked about twice and the exit
        // once.
        QList<int> answers;  // report question(s), then the exit question
        bool closes;
    } cases[] = {
        {"No to the report, Yes to the exit", {IdNo, IdYes}, true},
        {"No to the report, No to the exit", {IdNo, IdNo}, false},
        {"Cancel to the report asks again", {IdCancel, IdNo, IdYes}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs a shell that has not been closed yet. The assignment destroys the
        // previous shell only after the new one is built.
        shell = std::make_unique<multimix::MM_SSHELLWINDOW>(problemModel());
        ASSERT_TRUE(testsupport::showAsActiveWindow(shell.get()));
        mode = reportEditorOf(*shell);
        shell->shellMenu()->chooseCommand(mainmenu::kReportPad);
        typeInto(active(), QStringLiteral("degisti"));
        messages.clear();
        for (int a : c.answers) messages.answer(a);
        bool closed = false;
        // The test owns the shell, so the object outlives a completed close and its existence
        // proves nothing. The signal tells whether the close went through.
        QObject::connect(shell.get(), &multimix::MM_SSHELLWINDOW::closed, [&closed] { closed = true; });
        shell->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(closed, c.closes);
        QStringList asked;
        for (const auto& m : messages.shown) asked << m.text;
        QStringList expected;
        // One report question for each answer but the last: two answers give one, three give two.
        for (qsizetype i = 0; i + 1 < c.answers.size(); ++i)
            expected << QStringLiteral("Adsız1 Dosyasındaki metin değişti!\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
        expected << QStringLiteral("Pelvan_Cok 1.1'den çıkmak istediğinizden emin misiniz?");
        EXPECT_EQ(asked, expected);
        // Checked for the refused exit as well: the reports are settled before the exit question,
        // so a No to that question does not bring them back.
        EXPECT_TRUE(shell->reportWindows().isEmpty());
        EXPECT_NE(mainMenu(), nullptr) << "the report windows are gone and the main menu is back";
    }
}

}  // namespace

namespace {

// With the example set open and its all-formulas window showing.
class MultiMixReportEditorWithSet : public MultiMixReportEditor {
protected:
    // The base set-up comes first because it makes the data folder usable and builds the shell,
    // and the copies and the opening of the set need both.
    void SetUp() override {
        MultiMixReportEditor::SetUp();
        for (const char* name : {"ORNEK.PCK", "ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"})
            ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name),
                                    dataFile(QLatin1String(name))));
        // The set's own matrices and prices: no reference tables needed.
        programFolders.referenceSource(false);
        ASSERT_TRUE(shell->DOOPENFILE(dataFile(QStringLiteral("ORNEK.PCK"))));
        allFormulas = shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN"));
        ASSERT_NE(allFormulas, nullptr);
        // Messages from opening the set are dropped, so the tests count only their own.
        messages.clear();
    }
    // A guarded pointer: it turns null when the window is destroyed, and that is how a test tells
    // a destroyed window from a hidden one.
    QPointer<QWidget> allFormulas;
};

TEST_F(MultiMixReportEditorWithSet, AllFormulasWindowStaysAndTheSetItemsComeBack) {
    auto* ownMenuWindow = dynamic_cast<gui::MenuChildWindow*>(allFormulas.data());
    ASSERT_NE(ownMenuWindow, nullptr);
    ASSERT_NE(ownMenuWindow->menu(), nullptr);
    EXPECT_EQ(shell->currentMenu(), ownMenuWindow->menu());
    // currentMenu() is the menu of the active all-formulas window here, yet mainMenu() still gives
    // the shell's own menu, so the editor can be entered from it.
    mainMenu()->chooseCommand(mainmenu::kReportPad);
    ASSERT_EQ(captions(), QStringList{"Adsız1"});
    EXPECT_TRUE(allFormulas && allFormulas->isVisible()) << "the all-formulas window stays open";
    EXPECT_EQ(shell->currentMenu(), padMenu());
    shell->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(allFormulas->parentWidget()));
    EXPECT_EQ(shell->currentMenu(), ownMenuWindow->menu()) << "it keeps its own menu while the editor is open";
    shell->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(mode->AEDITWINDOWS()[0]->parentWidget()));
    ASSERT_EQ(shell->currentMenu(), padMenu());

    // Closing the report window: the main menu with the set's items, the window still there.
    choose(kClose);
    multimix::MM_EMPTYSHELLMENU* m = mainMenu();
    ASSERT_NE(m, nullptr);
    // The set was opened from real files here, not by setting fields as in the table test, so this
    // checks the same items on the path a user takes.
    for (int id : {mainmenu::kClose, mainmenu::kSave, mainmenu::kSaveAs, mainmenu::kAllFeedstuffs, mainmenu::kSavedReport,
                   mainmenu::kAddRemove, mainmenu::kAmounts})
        EXPECT_TRUE(m->isItemEnabled(id)) << id;
    EXPECT_TRUE(allFormulas && allFormulas->isVisible());
    EXPECT_EQ(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")), allFormulas.data());

    // "&Çıkış..." closes every child window, the all-formulas window with them; the set stays open.
    m->chooseCommand(mainmenu::kReportPad);
    shell->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(mode->AEDITWINDOWS()[0]->parentWidget()));
    choose(kExit);
    // The closed windows wait for this event before they are destroyed. The guarded pointer
    // checked next would otherwise still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(allFormulas.isNull());
    EXPECT_EQ(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")), nullptr);
    ASSERT_NE(mainMenu(), nullptr);
    // Leaving the editor closes windows only, so the items that need an open set must still be
    // enabled although no window of the set is left.
    EXPECT_TRUE(mainMenu()->isItemEnabled(mainmenu::kAllFeedstuffs)) << "the set is still open";
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MultiMixReportEditorWithSet, ProgramCloseAsksTheReportFirstThenClosesTheSet) {
    mainMenu()->chooseCommand(mainmenu::kReportPad);
    typeInto(active(), QStringLiteral("not"));
    // Queued in the order of the questions: No leaves the report unsaved, then Yes confirms the
    // exit.
    messages.answer(IdNo);
    messages.answer(IdYes);
    bool closed = false;
    QObject::connect(shell.get(), &multimix::MM_SSHELLWINDOW::closed, [&closed] { closed = true; });
    shell->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed);
    QStringList asked;
    for (const auto& msg : messages.shown) asked << msg.text;
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Adsız1 Dosyasındaki metin değişti!\n\nDeğişiklikleri kaydetmek istiyor musunuz?"),
                                  QStringLiteral("Pelvan_Cok 1.1'den çıkmak istediğinizden emin misiniz?")}));
    // A set closed before the questions would be lost to a user who then answers No to the exit,
    // so its file is let go only after both answers.
    EXPECT_FALSE(shell->openSet().OSETFILE) << "the set is closed after the questions";
}

}  // namespace

}  // namespace report_editor_test
}  // namespace
