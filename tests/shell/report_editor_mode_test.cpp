// The shell's report-editor mode on a real shell window: entering it, unnamed documents and their
// numbers, opening and dropping report files, the ten-window limit, closing in any order, "&Çıkış...",
// the shell's clean-up asking each window, and, end to end from the solve-and-report command on the
// example ORNEK1, editing and saving the report and opening it again.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <memory>

#include <unistd.h>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "core/results/report_parameters.h"
#include "core/results/report_road.h"
#include "core/tables/crypt_server.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/table_openers.h"
#include "frame/report_editor_mode.h"
#include "frame/report_parameters_dialog.h"
#include "reports/editor/pad_menus.h"
#include "reports/editor/padwin.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "shell/solve_report.h"
#include "shell/solver_services.h"
#include "tests/common/active_window.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/shell/user_data_root.h"

namespace {
namespace report_editor_mode_test {

using platform::mb::IdCancel;
using platform::mb::IdNo;
using platform::mb::IdYes;

namespace {

// Gives the widget that stands for a command on a menu's toolbar, so that a test can click it as a
// user would. A null menu or a menu without a toolbar gives null instead of a crash here, and the
// callers hand the result straight to QTest::mouseClick.
QWidget* toolbarButton(MENU* menu, int id) {
    TOOLBAR* toolbar = menu ? menu->toolbar() : nullptr;
    return toolbar ? toolbar->widgetForAction(toolbar->buttonAction(id)) : nullptr;
}

// Files dropped on the shell window, as the desktop delivers them.
void dropFiles(QWidget* target, const QStringList& files) {
    // Both events carry a pointer to this object and do not copy it, so it has to outlive the two
    // sendEvent calls. They are synchronous, which makes a local object enough.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& f : files) urls.append(QUrl::fromLocalFile(f));
    mime.setUrls(urls);
    // The point is the middle of the target, so a shell 800 wide and 600 high gets the drop at
    // (400, 300), inside its area at any size.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Qt delivers a drop only to a widget that accepted the drag's entry, so the drop is not sent
    // after a refused entry. The assertion leaves this helper alone; the calling test goes on.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
}

// Base fixture for the editor-mode tests: a private data root with the tables and the help book, a
// shell built with the report commands, and the recorders that stand in for message boxes and file
// dialogs. The tests drive the mode directly through its methods or through keys, toolbar buttons
// and drops on the shell, then compare the mode's window list with what the shell shows. Answers
// for a question or a file dialog must be queued before the step that raises it.
class ReportEditorShell : public ::testing::Test, public shellfixtures::UserDataRoot {
protected:
    // The folders and tables are prepared before the shell is constructed, and the messages are
    // cleared last, so the message counts in the tests start at zero whatever the set-up reported.
    void SetUp() override {
        programFolders.referenceSource(true);
        copyShippedTables(shellfixtures::kReferenceTables);
        FKODDFKONTROL();
        resetOpenedTables();
        // The help book of the program folder.
        const QDir source(buildpaths::path(buildpaths::kSourceDir, "/data/help/Ruduva_Rir28"));
        // QFile::copy does not create folders, so the target folder has to exist before the loop.
        // The loop takes the plain files of the source folder and does not go into subfolders.
        QDir().mkpath(path(QStringLiteral("program/help/Ruduva_Rir28")));
        for (const QString& page : source.entryList(QDir::Files))
            QFile::copy(source.filePath(page), path(QStringLiteral("program/help/Ruduva_Rir28/")) + page);
        ShellHooks hooks;
        // The extension goes into the hooks before the constructor receives them; reportEditorOf
        // below finds the mode that it brought.
        hooks.extensions.push_back(installReportCommands);
        shell = std::make_unique<SSHELLWINDOW>(problemModel(), 1, hooks);
        // The pointer is borrowed: the fixture looks it up again for each test and does not delete
        // it.
        mode = reportEditorOf(*shell);
        ASSERT_NE(mode, nullptr) << "the report commands bring the editor mode";
        messages.clear();
    }
    void TearDown() override {
        // The windows go without their questions.
        for (QMdiSubWindow* sub : shell->mdiArea()->subWindowList()) delete sub;
        shell.reset();
    }

    // The titles come in the order of the mode's list, which is the order of opening, so a
    // comparison checks the order as well as the names.
    QStringList captions() const {
        QStringList list;
        for (PADWIN* w : mode->AEDITWINDOWS()) list << w->windowTitle();
        return list;
    }
    // Pending events run first, so a toolbar change that was posted counts too. isHidden is asked
    // rather than isVisible because several tests never show the shell, and a child of an unshown
    // window is not visible even when nobody has hidden it.
    bool shellToolbarShown() const {
        QCoreApplication::processEvents();
        return shell->menu()->toolbar() && !shell->menu()->toolbar()->isHidden();
    }
    // Null when the shell has no active child or when that child is not an editor window, hence
    // the checks in the tests that go on to use it.
    PADWIN* active() const { return qobject_cast<PADWIN*>(shell->activeChildWindow()); }
    // The posted events run before the return, so the caller can look at the window list and the
    // toolbar at once. Treat the pointer as dead afterwards, unless a cancelled question kept the
    // window open.
    void closeWindow(PADWIN* w) {
        w->CLOSE();
        QCoreApplication::processEvents();
    }
    // EXPECT is used because the fatal ASSERT macros return without a value and so do not compile
    // in a function that returns a QString.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString file = dataFile(name);
        EXPECT_TRUE(testsupport::writeBytes(file, bytes));
        return file;
    }

    // Declared ahead of the shell, the two recorders are constructed before it and destroyed after
    // it, so they are in place for whatever the shell asks while it exists.
    testsupport::RecordedMessages messages;
    testsupport::ScriptedFileDialogs dialogs;
    std::unique_ptr<SSHELLWINDOW> shell;
    ReportEditorMode* mode = nullptr;
};

TEST_F(ReportEditorShell, ModeScriptOpensClosesAndNumbersWindows) {
    ASSERT_TRUE(testsupport::showAsActiveWindow(shell.get()));
    EXPECT_TRUE(shellToolbarShown());
    const QString a = writeFile(QStringLiteral("a.TXT"), "birinci rapor\r\n");
    const QString b = writeFile(QStringLiteral("b.rtf"), "{\\rtf1\\ansi ikinci {\\b rapor}\\par}");

    // "&Tekst Editörü'nde" with no report written: an unnamed document, the shell's toolbar gone.
    QTest::keyClick(shell.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Adsız1")});
    EXPECT_FALSE(shellToolbarShown());
    PADWIN* first = active();
    ASSERT_NE(first, nullptr);
    // The editor window brings its own menu, and the shell's current menu follows the active
    // window; at the end of this test it has to be the shell's own again.
    EXPECT_EQ(shell->currentMenu(), first->menu());
    EXPECT_FALSE(first->LCHANGE());
    // An untouched document has nothing to save. The command needs a changed text first, which is
    // why other tests set or type a text before they click it.
    EXPECT_FALSE(first->menu()->isItemEnabled(padmenu::kSave));
    // The parent widget is the MDI subwindow around the editor, and it is expected to fill the
    // whole viewport from its top left corner.
    EXPECT_EQ(first->parentWidget()->geometry(), QRect(QPoint(0, 0), shell->mdiArea()->viewport()->size()));

    // "&Yeni..." and "&Aç..." from the editor's toolbar, a file dropped on the shell.
    QTest::mouseClick(toolbarButton(first->menu(), padmenu::kNew), Qt::LeftButton);
    // The file dialog is answered inside the click that opens it, so the answer has to be queued
    // first.
    dialogs.answer(a);
    QTest::mouseClick(toolbarButton(active()->menu(), padmenu::kOpen), Qt::LeftButton);
    ASSERT_EQ(dialogs.requests.size(), 1);
    // This refers into the recorded list, so it is read before the second file dialog further down
    // adds a request, which may move the list's storage.
    const platform::FileDialogRequest& r = dialogs.requests[0];
    EXPECT_EQ(r.caption, QStringLiteral("Aç..."));
    EXPECT_EQ(r.directory, programState().CDATADIR);
    EXPECT_EQ(r.filter, QStringLiteral("Metin Dosyası(*.TXT);;Zengin Metin Dosyası(*.RTF);;Tüm Dosyalar(*.*)"));
    EXPECT_EQ(r.selectedFilter, QStringLiteral("Metin Dosyası(*.TXT)"));
    // Without this, the pattern *.TXT would hide a name such as k.txt on a file system that tells
    // the cases apart.
    EXPECT_TRUE(r.caseInsensitiveFilters);
    EXPECT_EQ(r.owner, shell.get());
    dropFiles(shell.get(), {b});
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Adsız1"), QStringLiteral("Adsız2"), QStringLiteral("a.TXT"),
                                       QStringLiteral("b.rtf")}));
    EXPECT_EQ(mode->AEDITWINDOWS()[2]->TEXTVALUE(), QStringLiteral("birinci rapor\r\n"));
    // The RTF file is shown as its text: the group with \b leaves the plain word, and the final
    // \par adds no line break at the end.
    EXPECT_EQ(mode->AEDITWINDOWS()[3]->TEXTVALUE(), QStringLiteral("ikinci rapor"));
    EXPECT_TRUE(messages.shown.isEmpty());

    // The same file name again is refused, whatever its folder.
    QTemporaryDir elsewhere;
    // Another folder and other contents, but the same file name: the check for an open document
    // goes by the name, so this is refused and the list stays at four.
    const QString again = elsewhere.filePath(QStringLiteral("a.TXT"));
    ASSERT_TRUE(testsupport::writeBytes(again, "başka"));
    dialogs.answer(again);
    EXPECT_FALSE(mode->RE_FILEOPEN());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Bu dosya şu anda açık..."));
    EXPECT_EQ(mode->AEDITWINDOWS().size(), 4);

    // Closing in another order: the mode stays while windows are left.
    const QList<PADWIN*> open = mode->AEDITWINDOWS();
    closeWindow(open[1]);
    closeWindow(open[3]);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Adsız1"), QStringLiteral("a.TXT")}));
    EXPECT_FALSE(shellToolbarShown());
    closeWindow(open[0]);
    // Closing an unnamed window does not give its number back: both Adsız1 and Adsız2 are gone,
    // yet the counter stays at 2 until the last window closes and sets it to 0.
    EXPECT_EQ(mode->NADSIZ(), 2);
    closeWindow(open[2]);
    EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
    // The shell keeps a list of report windows beside the mode's own, and both have to be empty
    // before the shell counts as back in its normal state.
    EXPECT_TRUE(shell->reportWindows().isEmpty());
    EXPECT_TRUE(shellToolbarShown()) << "the last window brings the shell's toolbar back";
    EXPECT_EQ(shell->currentMenu(), shell->menu());
    EXPECT_EQ(mode->NADSIZ(), 0);

    // After the return the numbers start again.
    QTest::keyClick(shell.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Adsız1")});
}

TEST_F(ReportEditorShell, TenWindowsAtMostAndExitReturnsAtOnce) {
    // REPORTPAD opens the first window and the loop adds nine, for i from 2 to 10, which makes
    // exactly ten.
    mode->REPORTPAD();
    for (int i = 2; i <= 10; ++i) ASSERT_TRUE(mode->RE_FILENEW());
    EXPECT_EQ(mode->AEDITWINDOWS().size(), 10);
    QTest::mouseClick(toolbarButton(active()->menu(), padmenu::kNew), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Dinamik hafızayı zorluyorsunuz..."));
    EXPECT_EQ(platform::mb::iconOf(messages.shown[0].kind), platform::mb::IconInformation);
    EXPECT_EQ(mode->AEDITWINDOWS().size(), 10);
    // The counter goes up before the limit is checked: ten windows took 1 to 10, and the refused
    // attempt took 11.
    EXPECT_EQ(mode->NADSIZ(), 11) << "the refused number is used up";
    // A report file is refused the same way.
    const QString a = writeFile(QStringLiteral("a.TXT"), "metin");
    EXPECT_FALSE(mode->RE_DOOPENFILE(a, false));
    EXPECT_EQ(messages.shown.size(), 2);

    // This frees one place by closing Adsız5. The next new document fits again but is called
    // Adsız12: 5 is not reused, and 11 went to the refused attempt.
    closeWindow(mode->AEDITWINDOWS()[4]);
    ASSERT_TRUE(mode->RE_FILENEW());
    EXPECT_EQ(captions().last(), QStringLiteral("Adsız12"));

    // "&Çıkış..." closes every window and brings the shell back at once.
    QTest::mouseClick(toolbarButton(active()->menu(), padmenu::kExit), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
    EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(shellToolbarShown());
    EXPECT_EQ(mode->NADSIZ(), 0);
}

TEST_F(ReportEditorShell, UnnamedCounterIsWrittenInFullFromTheHundredthOn) {
    mode->REPORTPAD();
    for (int i = 2; i <= 101; ++i) {
        ASSERT_TRUE(mode->RE_FILENEW());
        // Keeps the list at two windows, far from the limit of ten. For i = 3 the list is Adsız1,
        // Adsız2, Adsız3 and the middle one goes; for i = 101 Adsız100 goes. Adsız1 stays open
        // throughout, because the counter would restart if the list ever became empty.
        if (mode->AEDITWINDOWS().size() > 2) closeWindow(mode->AEDITWINDOWS()[1]);
    }
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Adsız1"), QStringLiteral("Adsız101")}));
}

TEST_F(ReportEditorShell, OpenFileTable) {
    const QString txt = writeFile(QStringLiteral("a.TXT"), "büyük harfli");
    const QString lower = writeFile(QStringLiteral("k.txt"), "küçük harfli");
    const QString rtf = writeFile(QStringLiteral("z.RTF"), "{\\rtf1\\ansi zengin\\par}");
    const QString doc = writeFile(QStringLiteral("a.DOC"), "belge");
    const struct {
        const char* name;
        QString file;
        bool opened;
        const char* error;
    } cases[] = {
        {"a.TXT", txt, true, ""},
        {"a.txt in small letters", lower, true, ""},
        {"a.RTF", rtf, true, ""},
        {"a.DOC", doc, false, "a.DOC bir Ruduva_Rir 2.8 rapor dosyası değil..."},
        {"three characters", QStringLiteral("TXT"), false, "TXT bir Ruduva_Rir 2.8 rapor dosyası değil..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // The windows opened by earlier rows stay open, so each row is measured against the count
        // before it: one more for an accepted file, no change for a refused one.
        const int before = mode->AEDITWINDOWS().size();
        EXPECT_EQ(mode->RE_DOOPENFILE(c.file, false), c.opened);
        EXPECT_EQ(mode->AEDITWINDOWS().size(), before + (c.opened ? 1 : 0));
        if (*c.error) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
            EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.error));
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(mode->AEDITWINDOWS().last()->SOURCEFILE(), c.file);
        }
    }
    // Refused files leave no gap in the list, so place 1 is the second accepted row, k.txt. Its
    // text shows that the small-letter extension is read as plain text too.
    EXPECT_EQ(mode->AEDITWINDOWS()[1]->TEXTVALUE(), QStringLiteral("küçük harfli"));
}

TEST_F(ReportEditorShell, FilesThatCannotBeReadOpenNoWindow) {
    const QString empty = writeFile(QStringLiteral("bos.TXT"), "");
    // A folder with a report's name: the extension fits and the path exists, but there is no file
    // to read.
    QDir().mkpath(dataFile(QStringLiteral("klasor.TXT")));
    // Two groups are opened and one is closed, so the RTF ends inside its outer group and is
    // refused as unreadable rather than shown in part.
    const QString broken = writeFile(QStringLiteral("bozuk.RTF"), "{\\rtf1\\ansi {\\b yarım\\par}");
    const struct {
        QString file;
        const char* name;
    } cases[] = {{empty, "bos.TXT"},
                 {dataFile(QStringLiteral("klasor.TXT")), "klasor.TXT"},
                 {dataFile(QStringLiteral("yok.TXT")), "yok.TXT"},
                 {broken, "bozuk.RTF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        EXPECT_FALSE(mode->RE_NEWEDITWINDOW(c.file));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Dosya Açma Hatası..."));
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.name) + QStringLiteral(" dosyası okunamıyor..."));
        EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
        EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
        // The mode's list and the MDI area could both be empty while a half-made editor still hung
        // on the shell as a child. Searching the shell's children rules that out.
        EXPECT_TRUE(shell->findChildren<PADWIN*>().isEmpty()) << "the window is destroyed";
    }
    // Entering the mode on such a last report leaves the shell in its normal mode.
    lastReport().CLASTREPORT = empty;
    // A remembered text would be shown instead of the file's own, as ReportPadTable checks, so it
    // is cleared to force the read from disk that fails.
    lastReport().CLASTREPORTTEXT.clear();
    messages.clear();
    mode->REPORTPAD();
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
    EXPECT_TRUE(shellToolbarShown());
}

// Checks what REPORTPAD opens for different last reports. For a text report the remembered text
// wins over the file on disk, the file is read when nothing is remembered, and a PDF or a report
// whose file is gone gives an unnamed document even if a text is remembered.
TEST_F(ReportEditorShell, ReportPadTable) {
    const QString report = writeFile(QStringLiteral("ORNEK1.TXT"), "diskteki metin\r\n");
    const QString pdf = path(QStringLiteral("root/Ruduva_Rir_Cozum_Sonuclari.pdf"));
    ASSERT_TRUE(testsupport::writeBytes(pdf, "%PDF-1.3"));
    const struct {
        const char* name;
        QString last;
        QString remembered;
        bool removeFile;
        const char* caption;
        const char* text;
    } cases[] = {
        {"no report", QString(), QString(), false, "Adsız1", ""},
        {"the last text report, remembered text", report, QStringLiteral("yazılan metin\r\n"), false, "ORNEK1.TXT",
         "yazılan metin\r\n"},
        {"the last text report, nothing remembered", report, QString(), false, "ORNEK1.TXT", "diskteki metin\r\n"},
        {"the PDF summary", pdf, QStringLiteral("eski"), false, "Adsız1", ""},
        {"its file gone", report, QStringLiteral("yazılan"), true, "Adsız1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lastReport().CLASTREPORT = c.last;
        lastReport().CLASTREPORTTEXT = c.remembered;
        // The report is not written again, so the row that removes it has to stay last in the
        // table.
        if (c.removeFile) QFile::remove(report);
        mode->REPORTPAD();
        ASSERT_EQ(captions(), QStringList{QString::fromUtf8(c.caption)});
        EXPECT_EQ(mode->AEDITWINDOWS()[0]->TEXTVALUE(), QString::fromUtf8(c.text));
        // A text taken from memory may differ from the file on disk, but the window still starts
        // as unchanged, so closing it below asks nothing.
        EXPECT_FALSE(mode->AEDITWINDOWS()[0]->LCHANGE());
        closeWindow(mode->AEDITWINDOWS()[0]);
        EXPECT_TRUE(shellToolbarShown());
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The last report is one file whatever its path says: opened through a link of its folder, a hard link,
// a link to it, or a path relative to the current folder with "..", it shows the text its writer kept,
// as under its own path; saved through such a path into that file, it opens with the saved text. A save
// that puts a new file under a hard link's name leaves the last report as it was.
TEST_F(ReportEditorShell, TheLastReportIsOneFileWhateverPathLeadsToIt) {
    // The last report and the current folder belong to the whole process, so both are kept here
    // and put back at the end for the tests that follow.
    const LastReport previous = lastReport();
    const QString before = QDir::currentPath();
    const QString report = writeFile(QStringLiteral("SON.TXT"), "");
    const QString data = QFileInfo(report).absolutePath();
    ASSERT_TRUE(QFile::link(data, path(QStringLiteral("kisayol"))));
    ASSERT_TRUE(QFile::link(report, dataFile(QStringLiteral("BAG.TXT"))));
    PVNDEFAULTS();  // the program folder is the current one, as after every dialog
    // A relative path holds for one current folder, so it is worked out after PVNDEFAULTS has set
    // that folder. The check below makes sure that the path really climbs with "..", as the row in
    // the table claims.
    const QString relative = QDir::current().relativeFilePath(report);
    ASSERT_TRUE(relative.startsWith(QStringLiteral("../"))) << relative.toStdString();
    const QString written = QStringLiteral("yazılan metin\r\n");
    // "save" tells whether the row saves after opening, and "savedIntoReport" whether that save
    // reaches the report itself. The hard link row has true and false: its save puts a new file
    // under SERT.TXT, and the report keeps its old bytes.
    const struct {
        const char* what;
        QString path;
        bool save;
        bool savedIntoReport;
    } cases[] = {
        {"its own path", report, true, true},
        {"a link of its folder", path(QStringLiteral("kisayol/SON.TXT")), true, true},
        {"relative, with ..", relative, true, true},
        {"a link to it", dataFile(QStringLiteral("BAG.TXT")), false, false},
        {"a hard link", dataFile(QStringLiteral("SERT.TXT")), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file on disk no longer holds what its writer kept: the window shows which text it took.
        ASSERT_TRUE(testsupport::writeBytes(report, "diskteki metin\r\n"));
        // link() fails when the new name exists, so the hard link of the previous row is removed
        // first. It is made anew after the report is written, so that both names lead to the same
        // file at the start of each row.
        QFile::remove(dataFile(QStringLiteral("SERT.TXT")));
        ASSERT_EQ(::link(QFile::encodeName(report).constData(), QFile::encodeName(dataFile(QStringLiteral("SERT.TXT"))).constData()), 0);
        // The path and the kept text are set together. The text differs from the bytes just
        // written to disk, so the window's content tells which of the two was used.
        lastReport() = {report, written};

        ASSERT_TRUE(mode->RE_NEWEDITWINDOW(c.path));
        ASSERT_EQ(mode->AEDITWINDOWS().size(), 1);
        PADWIN* w = mode->AEDITWINDOWS()[0];
        EXPECT_EQ(w->TEXTVALUE(), written) << "the last report, opened with the text its writer kept";
        QString expected = written;
        if (c.save) {
            const QString saved = QStringLiteral("kaydedilen: ") + QString::fromUtf8(c.what) + QStringLiteral("\r\n");
            // Setting the text marks the document as changed, which enables the save command that
            // is clicked next.
            w->TEXTVALUE(saved);
            QTest::mouseClick(toolbarButton(w->menu(), padmenu::kSave), Qt::LeftButton);
            EXPECT_FALSE(w->LCHANGE());
            // For "its own path" the report and the remembered text both become "kaydedilen: its
            // own path" with its line end. For the hard link the report keeps "diskteki metin" and
            // the remembered text stays "yazılan metin".
            if (c.savedIntoReport) expected = saved;
            EXPECT_EQ(testsupport::readBytes(report), c.savedIntoReport ? saved.toUtf8() : QByteArray("diskteki metin\r\n"));
        }
        EXPECT_EQ(lastReport().CLASTREPORTTEXT, expected);
        closeWindow(w);

        // The last report again, under its own path.
        mode->REPORTPAD();
        ASSERT_EQ(mode->AEDITWINDOWS().size(), 1);
        EXPECT_EQ(mode->AEDITWINDOWS()[0]->TEXTVALUE(), expected);
        closeWindow(mode->AEDITWINDOWS()[0]);
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    lastReport() = previous;
    QDir::setCurrent(before);
}

TEST_F(ReportEditorShell, CleanUpAsksAgainAfterCancelThenSaves) {
    const QString file = writeFile(QStringLiteral("c.TXT"), "eski\r\n");
    ASSERT_TRUE(mode->RE_DOOPENFILE(file, false));
    PADWIN* w = mode->AEDITWINDOWS()[0];
    w->TEXTVALUE(QStringLiteral("yeni\r\n"));
    ASSERT_TRUE(w->LCHANGE());
    // The answers are used in the order they are queued: Cancel for the first question, Yes for
    // the second. The shell's clean-up does not accept Cancel as a way out and asks about the same
    // window until it gets a decision.
    messages.answer(IdCancel);
    messages.answer(IdYes);

    shell->CLOSEWINDOWSEXIST();
    QCoreApplication::processEvents();

    ASSERT_EQ(messages.shown.size(), 2) << "Cancel asks the same question again";
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("c.TXT dosyasındaki metin değiti...\n\nDeğişiklikleri kaydetmek istiyor musunuz?"));
    EXPECT_EQ(messages.shown[1].text, messages.shown[0].text);
    EXPECT_EQ(testsupport::readBytes(file), QByteArray("yeni\r\n"));
    EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
    EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(shellToolbarShown());

    // CLOSINGCHILD does the same and returns to the main menu.
    ASSERT_TRUE(mode->RE_FILENEW());
    mode->CLOSINGCHILD();
    QCoreApplication::processEvents();
    EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
    EXPECT_EQ(mode->NADSIZ(), 0);
}

TEST_F(ReportEditorShell, ExitWithACancelledQuestionKeepsThatWindowListed) {
    mode->REPORTPAD();
    ASSERT_TRUE(mode->RE_FILENEW());
    PADWIN* changed = mode->AEDITWINDOWS()[0];
    changed->TEXTVALUE(QStringLiteral("kaydedilmemiş"));
    // One answer is enough here. Unlike the shell's clean-up, the exit command takes Cancel as
    // final for that window: it stays open while the untouched second window closes.
    messages.answer(IdCancel);
    active()->menu()->chooseCommand(padmenu::kExit);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(mode->AEDITWINDOWS(), QList<PADWIN*>{changed}) << "still open, so still asked at the shell's close";
    EXPECT_FALSE(shellToolbarShown());

    // No lets the window go without saving. The total of two questions shows that the clean-up
    // asked about the kept window once more, and that the editor mode ended only then.
    messages.answer(IdNo);
    shell->CLOSEWINDOWSEXIST();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
    EXPECT_TRUE(shellToolbarShown());
    EXPECT_EQ(mode->NADSIZ(), 0);
}

TEST_F(ReportEditorShell, PrinterSetupAndContextHelpReachTheShell) {
    ASSERT_TRUE(testsupport::showAsActiveWindow(shell.get()));
    // Takes the place of the real print dialogs for this test and records the requests, so it has
    // to exist before the command is chosen.
    testsupport::ScriptedPrintDialogs printing;
    mode->REPORTPAD();
    PADWIN* w = active();
    ASSERT_NE(w, nullptr);
    w->menu()->chooseCommand(padmenu::kPrinterSetup);
    ASSERT_EQ(printing.requests.size(), 1);
    EXPECT_EQ(printing.requests[0].kind, platform::PrintDialogRequest::Kind::PrinterSetup);
    // The dialog belongs to the shell and not to the editor window whose menu raised it.
    EXPECT_EQ(printing.requests[0].owner, shell.get());

    w->ODCRICHEDIT()->setFocus();
    QTest::keyClick(w->ODCRICHEDIT(), Qt::Key_F3);
    ASSERT_NE(shell->helpDisplay(), nullptr);
    EXPECT_TRUE(messages.shown.isEmpty()) << (messages.shown.isEmpty() ? std::string() : messages.shown[0].text.toStdString());
    // The page comes from the help book that the fixture copied into the program folder, so this
    // also depends on that copy in SetUp.
    EXPECT_TRUE(shell->helpDisplay()->currentPage().endsWith(QStringLiteral("Rapor Editörü.html")));
    EXPECT_TRUE(shell->helpDisplay()->browser()->toPlainText().contains(QStringLiteral("Rapor Editörü")));
}

// ---- end to end from the solve-and-report command ---------------------------------------------------

class ReportEditorEndToEnd : public ReportEditorShell {
protected:
    // The problem file and the PDF_Data folder are in place before the base SetUp builds the
    // shell. Afterwards the program folders are switched over and the opened tables are reset, and
    // the example is opened only then, so it is read with the new setting.
    void SetUp() override {
        QDir().mkpath(path(QStringLiteral("program/PDF_Data")));
        const QString built = buildpaths::path(buildpaths::kDefaultDataDir);
        ASSERT_TRUE(QFile::copy(built + QStringLiteral("/Data/ORNEK1.PKD"), dataFile(QStringLiteral("ORNEK1.PKD"))));
        // QFile::copy also copies the permissions, so a read-only source would give a read-only
        // problem file. The owner gets read and write access explicitly.
        QFile::setPermissions(dataFile(QStringLiteral("ORNEK1.PKD")), QFile::ReadOwner | QFile::WriteOwner);
        ReportEditorShell::SetUp();
        programFolders.referenceSource(false);
        REFMATCRYPT();
        resetOpenedTables();
        ASSERT_TRUE(shell->DOOPENFILE(dataFile(QStringLiteral("ORNEK1.PKD")), QStringLiteral("E")));
        // Taken before installSolverServices installs the services for the run, so that TearDown
        // can put back the dialog that was current until then.
        previousDialog = ReportParameterDialog::current();
        installSolverServices();
        messages.clear();
    }
    void TearDown() override {
        ReportParameterDialog::install(previousDialog);
        ReportEditorShell::TearDown();
    }
    ReportParameterDialog* previousDialog = nullptr;
    ScopedResultSteps scopedSteps;
};

TEST_F(ReportEditorEndToEnd, FullReportIsEditedSavedAndOpenedAgain) {
    ASSERT_TRUE(testsupport::showAsActiveWindow(shell.get()));
    const QString report = dataFile(QStringLiteral("ORNEK1.TXT"));

    // "Yem &Formülü" from the shell's toolbar; "Detay" in the parameter dialog.
    bool asked = false;
    // The click on the report button does not return while the parameter dialog is open, so the
    // dialog has to be answered from inside its own event loop. The timer is started before the
    // click and looks every 5 ms until the active modal widget is that dialog; with another one or
    // none it keeps waiting.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&asked, &watch] {
        auto* d = qobject_cast<KYPARMGIR_WIN*>(QApplication::activeModalWidget());
        if (!d) return;
        // Stopped before the clicks, because they can run events and another tick would then
        // answer the dialog a second time.
        watch.stop();
        asked = true;
        QTest::mouseClick(d->RB_DETAY(), Qt::LeftButton, {}, d->RB_DETAY()->rect().center());
        QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton);
    });
    watch.start();
    QTest::mouseClick(toolbarButton(shell->menu(), shellmenu::kFormula), Qt::LeftButton);
    ASSERT_TRUE(asked);
    ASSERT_TRUE(QFileInfo::exists(report));
    // The file as the solver wrote it is the measure for the rest of the test: the editor must
    // show exactly this text, and the edited version is built from it.
    const QString written = QString::fromUtf8(testsupport::readBytes(report));
    EXPECT_TRUE(written.contains(QStringLiteral("SINIRLIKLAR")));

    // The full report shows in an editor window.
    ASSERT_EQ(captions(), QStringList{QStringLiteral("ORNEK1.TXT")});
    PADWIN* w = active();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TEXTVALUE(), written);
    EXPECT_FALSE(shellToolbarShown());

    // A line typed at the top, "&Kaydet" from the toolbar: the report file is replaced with the new text.
    QZRICHEDIT* edit = w->ODCRICHEDIT();
    edit->setFocus();
    edit->moveCursor(QTextCursor::Start);
    QTest::keyClicks(edit, QStringLiteral("Kontrol edildi"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Return in the editor counts as "\r\n" in the text value, the same line end the report uses,
    // so the expected text is the typed line, that line end and the untouched report.
    const QString edited = QStringLiteral("Kontrol edildi\r\n") + written;
    EXPECT_EQ(w->TEXTVALUE(), edited);
    QTest::mouseClick(toolbarButton(w->menu(), padmenu::kSave), Qt::LeftButton);
    EXPECT_EQ(testsupport::readBytes(report), edited.toUtf8());
    EXPECT_FALSE(w->LCHANGE());
    EXPECT_TRUE(messages.shown.isEmpty());
    // Names that begin with a dot are left out of a listing by default, so QDir::Hidden is needed
    // for this check to find a leftover of the save.
    EXPECT_TRUE(QDir(programState().CDATADIR).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty())
        << "no temporary file left";

    // Closed, then Ctrl+T: the saved text.
    QTest::mouseClick(toolbarButton(w->menu(), padmenu::kClose), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
    EXPECT_TRUE(shellToolbarShown());
    QTest::keyClick(shell.get(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(captions(), QStringList{QStringLiteral("ORNEK1.TXT")});
    // The save has to refresh the remembered text of the last report. Otherwise Ctrl+T would bring
    // back the report as the solver wrote it, without the typed line.
    EXPECT_EQ(active()->TEXTVALUE(), edited);

    // A ".DOC" and a ".TXT" dropped on the shell: the error, then a window.
    const QString doc = writeFile(QStringLiteral("not.DOC"), "belge");
    const QString txt = writeFile(QStringLiteral("not.TXT"), "not metni");
    // The refused file comes first on purpose: its error must not stop the rest of the drop, so
    // not.TXT still opens behind ORNEK1.TXT.
    dropFiles(shell.get(), {doc, txt});
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("not.DOC bir Ruduva_Rir 2.8 rapor dosyası değil..."));
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("ORNEK1.TXT"), QStringLiteral("not.TXT")}));

    // "&Çıkış...": the shell's menu and toolbar are back.
    QTest::mouseClick(toolbarButton(active()->menu(), padmenu::kExit), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mode->AEDITWINDOWS().isEmpty());
    EXPECT_EQ(shell->currentMenu(), shell->menu());
    EXPECT_TRUE(shellToolbarShown());
    EXPECT_EQ(messages.shown.size(), 1) << "nothing was changed: no question";
}

}  // namespace

}  // namespace report_editor_mode_test
}  // namespace
