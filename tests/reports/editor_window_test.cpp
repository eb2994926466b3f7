// The report editor window in a bare shell window: its menus, toolbar and keys, saving and saving under
// another name (file names, types, the overwrite question, failed writes), the close question, plain
// text kept byte for byte, and real key and mouse events on the window (typing, the clipboard keys,
// Escape, the margin dialog, printing into a PDF file, alignment, the font dialog, the ruler).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>

#include <unistd.h>

#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "reports/editor/pad_menus.h"
#include "reports/editor/padwin.h"
#include "reports/editor/report_editor_host.h"
#include "reports/editor/report_text.h"
#include "reports/editor/rtf_codec.h"
#include "tests/common/active_window.h"
#include "tests/common/field_keys.h"
#include "tests/common/number_field_check.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/common/wait_until.h"
#include "tests/common/whole_texts.h"

namespace {
namespace editor_window_test {

using namespace padmenu;
using platform::mb::IdCancel;
using platform::mb::IdNo;
using platform::mb::IdYes;

namespace {

// A report as the report writers make it: CR LF line ends, a page break, Turkish letters.
const QByteArray kMatrixReport =
    "                AKTİF MATRİS RAPORU: ORNEK1\r\n"
    "Yem Maddesi      KM       HP       Ca\r\n"
    "Arpa          88.0000  11.5000   0.0600\r\n"
    "\x0c"
    "Buğday        89.0000  13.0000   0.0500\r\n"
    "Soya Küspesi  89.0000  44.0000   0.2900\r\n";

// The shell's side as the editor sees it: records the removals, closes the windows on "&Çıkış...".
class RecordingHost : public ReportEditorHost {
public:
    explicit RecordingHost(_STANDARDSHELLWINDOW* shell) : shell_(shell) {}
    void RE_REMOVECHILD(PADWIN* window) override { removed.append(window); }
    void closeAllChildWindows() override {
        ++closeAlls;
        shell_->mdiArea()->closeAllSubWindows();
    }
    void RETURNTOMAIN() override { ++returns; }

    QList<PADWIN*> removed;
    int closeAlls = 0;
    int returns = 0;

private:
    _STANDARDSHELLWINDOW* shell_;
};

// A menu as text: popups with their number, status text and help key; commands with number, caption,
// operation, status text and help key; separators as "-".
QString dump(const MENU& menu, const QMenu* popup, int depth) {
    QString out;
    const QString indent(depth * 2, QLatin1Char(' '));
    for (QAction* a : popup->actions()) {
        if (a->isSeparator()) {
            out += indent + QStringLiteral("-\n");
        } else if (a->menu()) {
            const int id = a->property("feedsuitePopupId").toInt();
            out += indent + QStringLiteral("%1 [%2] \"%3\" %4\n").arg(a->menu()->title()).arg(id).arg(menu.description(id), menu.helpKeyword(id));
            out += dump(menu, a->menu(), depth + 1);
        } else {
            const int id = a->property("feedsuiteCommandId").toInt();
            out += indent + QStringLiteral("%1 %2 %3 \"%4\" %5\n")
                                .arg(id)
                                .arg(a->text().replace(QLatin1Char('\t'), QStringLiteral("|")), menu.commandName(id),
                                     menu.description(id), menu.helpKeyword(id));
        }
    }
    return out;
}

QString dump(const MENU& menu) {
    QString out;
    for (QMenu* popup : menu.popups()) {
        const int id = popup->menuAction()->property("feedsuitePopupId").toInt();
        out += QStringLiteral("%1 [%2] \"%3\" %4\n").arg(popup->title()).arg(id).arg(menu.description(id), menu.helpKeyword(id));
        out += dump(menu, popup, 1);
    }
    return out;
}

TEST(ReportEditorMenus, StandardPadMenuItemsToolbarAndKeys) {
    testsupport::RecordedMessages messages;
    STANDARDPADMENU menu;
    const QString expected = QStringLiteral(
        "&Dosya [28929] \"\" File\n"
        "  28930 &Yeni... RE_FILENEW \"Yeni bir dosya oluştur\" File_New\n"
        "  -\n"
        "  28932 &Aç... RE_FILEOPEN \"Mevcut bir dosya aç\" File_Open\n"
        "  28933 Ka&pat CLOSE \"Açık dosyayı kapat\" \n"
        "  -\n"
        "  28935 &Kaydet RTFSAVE \"Açık dosyadaki değişiklikleri kaydet\" File_Save\n"
        "  28936 &Farklı Kaydet RTFSAVEAS \"Açık rapor dosyasını farklı kaydet\" File_Save_As\n"
        "  -\n"
        "  28938 Ya&zdır... FILEPRINT \"Mevcut metni yazdır\" File_Print\n"
        "  28939 Yazıcı &Ayarı FILEPRINTERSETUP \"Yazıcı ayarları diyaloğunu çağır\" File_Printer_Setup\n"
        "  -\n"
        "  28941 &Çıkış... CLOSEALL \"Tüm alt pencereleri kapat ve ana menüye dön.\" \n"
        "&Yazım [28942] \"Yazım işlemleri\" Edit\n"
        "  28943 &Kes...|Ctrl + X CUT \"Panoya kopyala ve sil\" Cut\n"
        "  28944 Ko&pyala|Ctrl + C COPY \"Panoya kopyala\" Copy\n"
        "  28945 &Yapıştır|Ctrl + V PASTE \"Panodan yapıştır\" Paste\n"
        "  -\n"
        "  28947 &Font SETFONT \"Font diyaloğunu çağır\" SetFont\n"
        "  -\n"
        "  28949 &Marjlar SETMARGINS \"Sayfa maj ayarı diyaloğunu çağır\" \n"
        "  &Düzenle [28950] \"\" \n"
        "    28951 &Sol YAZıM_DÜZENLE_SOL \"\" \n"
        "    28952 &Orta YAZıM_DÜZENLE_ORTA \"Ortala\" \n"
        "    28953 Sa&ğ YAZıM_DÜZENLE_SAĞ \"Sağa daya\" \n"
        "  -\n"
        "  28955 &Tümünü Seç SELECTALL \"Rapor editöründeki metnin tamamını seç...\" \n"
        "&Pencere [28956] \"Alt pencereleri düzenle\" \n"
        "  28957 &Küçült WINDOWCASCADE \"Alt pencereyi küçült\" WindowCascade\n"
        "  -\n"
        "  28959 &Diz... WINDOWTILE \"Alt pencereleri dizili olarak düzenle\" WindowTile\n"
        "&Araçlar [28960] \"\" \n"
        "  28961 &Hesap Makinesi WIN_HESMAK \"Hesap makinesini çağır\" \n"
        "&Yardım [28962] \"\" \n"
        "  28963 &İndeks|F1 HELPINDEX \"Yardım indeksi\" \n"
        "  28964 İçin&dekiler|F2 HELPCONTENTS \"İçindekiler listesi\" \n"
        "  28965 İ&lgili Yardım|F3 RE_CONTEXTHELP \"İlgili yardım\" \n"
        "  -\n"
        "  28967 &Hakkında...|F4 OHAKKINDA \"Ruduva_Rir 2.8 Hakkında \" \n");
    EXPECT_EQ(dump(menu), expected);
    EXPECT_EQ(menu.commandIdOf(QStringLiteral("YAZıM_DÜZENLE")), kAlign);

    DCTOOLBAR* toolbar = menu.padToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->BUTTONSTYLE(), 1);
    EXPECT_TRUE(toolbar->FLAT());
    EXPECT_FALSE(toolbar->ENABLEBANDS());
    QStringList buttons;
    for (const TOOLBAR::Button& b : toolbar->buttons())
        buttons << (b.imageNumber == 0 ? QStringLiteral("|") : QStringLiteral("%1 %2 %3").arg(b.imageNumber).arg(b.commandId).arg(b.tip));
    EXPECT_EQ(buttons.join(QLatin1Char(';')),
              QStringLiteral("43 28941 Çıkış...;|;100 28930 Yeni dosya aç;2 28932 Bir dosya aç;3 28933 Kapat;4 28935 Kaydet;"
                             "35 28936 Farklı kaydet;|;5 28938 Yazdır;|;101 28943 Kes;31 28944 Kopyala;102 28945 Yapıştır;|;"
                             "12 28947 Font ayarı;21 28951 Sola daya;22 28952 Ortala;23 28953 Sağa daya;|;48 28961 Hesap makinesi;"
                             "|;120 28963 Yardım indeksi"));

    const struct {
        QKeySequence key;
        int id;
    } keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_X), kCut},   {QKeySequence(Qt::CTRL | Qt::Key_C), kCopy},
                {QKeySequence(Qt::CTRL | Qt::Key_V), kPaste}, {QKeySequence(Qt::Key_F1), kHelpIndex},
                {QKeySequence(Qt::Key_F2), kHelpContents},    {QKeySequence(Qt::Key_F3), kContextHelp},
                {QKeySequence(Qt::Key_F4), kAbout}};
    EXPECT_EQ(menu.accelerator().keys().size(), int(std::size(keys)));
    for (const auto& k : keys) EXPECT_EQ(menu.accelerator().commandFor(k.key), k.id) << k.key.toString().toStdString();
    EXPECT_TRUE(messages.shown.isEmpty()) << "every registration fitted";
}

TEST(ReportEditorMenus, ContextMenuItemsAndKeys) {
    testsupport::RecordedMessages messages;
    ED_CONT_MENU menu;
    EXPECT_EQ(dump(menu), QStringLiteral("&Yazım [29093] \"Yazım \" Edit\n"
                                         "  29094 &Font... SETFONT \"Font diyaloğunu çağır\" Undo\n"
                                         "  -\n"
                                         "  29096 &Marjlar SETMARGINS \"Sayfa maj ayarı diyaloğunu çağır\" \n"
                                         "  &Düzenle [29097] \"\" \n"
                                         "    29098 &Sol YAZıM_DÜZENLE_SOL \"Sola daya\" \n"
                                         "    29099 &Orta YAZıM_DÜZENLE_ORTA \"Ortala\" \n"
                                         "    29100 Sa&ğ YAZıM_DÜZENLE_SAĞ \"Sağa daya\" \n"
                                         "  -\n"
                                         "  29102 &Kes...|Ctrl + X CUT \"Panoya kopyala ve sil\" Cut\n"
                                         "  29103 Ko&pyala|Ctrl + C COPY \"Panoya kopyala\" Copy\n"
                                         "  29104 &Yapıştır|Ctrl + V PASTE \"Panodan yapıştır\" Paste\n"
                                         "  -\n"
                                         "  29106 Tümünü &Seç SELECTALL \"Rapor editöründeki metnin tamamını seç...\" Append\n"));
    EXPECT_EQ(menu.accelerator().commandFor(QKeySequence(Qt::CTRL | Qt::Key_X)), kContCut);
    EXPECT_EQ(menu.accelerator().commandFor(QKeySequence(Qt::CTRL | Qt::Key_C)), kContCopy);
    EXPECT_EQ(menu.accelerator().commandFor(QKeySequence(Qt::CTRL | Qt::Key_V)), kContPaste);
    EXPECT_EQ(menu.accelerator().keys().size(), 3);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// ---- the window in a bare shell -------------------------------------------------------------------

class ReportEditorWindow : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
        shell.resize(900, 600);
    }
    void TearDown() override {
        // Nothing asks any more while the test's windows go.
        for (QMdiSubWindow* sub : shell.mdiArea()->subWindowList()) delete sub;
        TempUserRootTest::TearDown();
    }

    // Opens a window as the shell's report-editor mode does: name, caption, menu, text, shown, unchanged.
    PADWIN* open(const QString& name, const QString& text = QString(), const QString& source = QString()) {
        auto* window = new PADWIN(&shell, true, true, source);
        window->setHost(&host);
        window->CFNAME(name);
        window->setWindowTitle(name);
        window->setMenu(new STANDARDPADMENU());
        if (!text.isEmpty()) window->TEXTVALUE(text);
        window->SOURCEFILE(source);
        shell.addChildWindow(window);
        window->parentWidget()->setGeometry(QRect(QPoint(0, 0), shell.mdiArea()->viewport()->size()));
        window->LCHANGE(false);
        window->menu()->DISABLEITEM(kSave);
        return window;
    }
    QString data(const QString& name) const { return programState().CDATADIR + QLatin1Char('/') + name; }
    bool isOpen(PADWIN* w) const {
        for (QMdiSubWindow* sub : shell.mdiArea()->subWindowList())
            if (sub->widget() == w && !w->isHidden()) return true;
        return false;
    }
    void changeText(PADWIN* w, const QString& text) { w->TEXTVALUE(text); }

    _STANDARDSHELLWINDOW shell;
    RecordingHost host{&shell};
    testsupport::RecordedMessages messages;
    testsupport::ScriptedFileDialogs dialogs;
};

struct SaveAsCase {
    const char* name;
    const char* typed;   // the name given in the dialog ("" = cancel)
    const char* filter;  // the type chosen
    bool existing;       // the target is there before
    int overwrite;       // answer to the overwrite question (0 = none expected)
    const char* written;  // file written ("" = none)
    bool rich;
    bool result;
};

TEST_F(ReportEditorWindow, SaveAsNamesTypesAndTheOverwriteQuestion) {
    const SaveAsCase cases[] = {
        {"first type", "rapor", "*.TXT", false, 0, "rapor.TXT", false, true},
        {"second type", "rapor", "*.RTF", false, 0, "rapor.RTF", true, true},
        {"short extension", "rapor.tx", "*.TXT", false, 0, "rapor.tx.TXT", false, true},
        {"rich text in small letters", "rapor.rtf", "*.TXT", false, 0, "rapor.rtf", true, true},
        {"existing, answered No", "eski.TXT", "*.TXT", true, IdNo, "", false, false},
        {"existing, answered Yes", "eski.TXT", "*.TXT", true, IdYes, "eski.TXT", false, true},
        {"cancelled", "", "*.TXT", false, 0, "", false, true},
    };
    for (const SaveAsCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(programState().CDATADIR).removeRecursively();
        QDir().mkpath(programState().CDATADIR);
        if (c.existing) { ASSERT_TRUE(testsupport::writeBytes(data(QString::fromUtf8(c.typed)), "eski metin")); }
        PADWIN* w = open(QStringLiteral("Adsız1"));
        changeText(w, QStringLiteral("Yeni metin: çğış"));
        ASSERT_TRUE(w->LCHANGE());
        messages.clear();
        dialogs.requests.clear();
        if (*c.typed) dialogs.answer(data(QString::fromUtf8(c.typed)), QString::fromUtf8(c.filter));
        if (c.overwrite) messages.answer(c.overwrite);

        EXPECT_EQ(w->RTFSAVEAS(), c.result);

        ASSERT_EQ(dialogs.requests.size(), 1);
        const platform::FileDialogRequest& r = dialogs.requests[0];
        EXPECT_EQ(r.caption, QStringLiteral("Farklı Kaydet"));
        EXPECT_EQ(r.directory, data(QStringLiteral("Adsız1")));
        EXPECT_EQ(r.filter, QStringLiteral("*.TXT;;*.RTF"));
        EXPECT_EQ(r.selectedFilter, QStringLiteral("*.TXT"));
        EXPECT_FALSE(r.confirmOverwrite) << "the window asks its own question";
        EXPECT_EQ(r.owner, w);
        if (c.overwrite) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
            EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.typed) +
                                                  QStringLiteral(" dosyası mevcut.\n\nÜzerine yazılmasını istiyor musunuz?"));
        }
        const QString written = QString::fromUtf8(c.written);
        if (written.isEmpty()) {
            EXPECT_EQ(w->CFNAME(), QStringLiteral("Adsız1"));
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Adsız1"));
            EXPECT_TRUE(w->LCHANGE()) << "nothing written, the text is still changed";
            if (c.existing) { EXPECT_EQ(testsupport::readBytes(data(QString::fromUtf8(c.typed))), QByteArray("eski metin")); }
            EXPECT_EQ(QDir(programState().CDATADIR).entryList(QDir::Files).size(), c.existing ? 1 : 0);
            EXPECT_TRUE(shell.statusBar()->currentMessage().isEmpty());
        } else {
            EXPECT_EQ(w->CFNAME(), written);
            EXPECT_EQ(w->windowTitle(), written);
            EXPECT_FALSE(w->LCHANGE());
            EXPECT_EQ(QDir(programState().CDATADIR).entryList(QDir::Files), QStringList{written});
            const QByteArray bytes = testsupport::readBytes(data(written));
            if (c.rich) {
                EXPECT_TRUE(bytes.startsWith("{\\rtf1")) << bytes.left(40).toStdString();
                QTextDocument back;
                ASSERT_TRUE(richtext::readRtf(bytes, &back));
                EXPECT_EQ(back.toPlainText(), QStringLiteral("Yeni metin: çğış"));
            } else {
                EXPECT_EQ(bytes, QStringLiteral("Yeni metin: çğış").toUtf8());
            }
            EXPECT_EQ(shell.statusBar()->currentMessage(), QStringLiteral("Dosya başarıyla kaydedildi!"));
        }
        shell.statusBar()->clearMessage();
        delete w->parentWidget();
    }
}

TEST_F(ReportEditorWindow, SaveWritesTheFileTheReportCameFrom) {
    // Reports opened from the data folder and from another folder, plain and rich: "Kaydet" writes the
    // opened file, asks nothing and leaves the data folder alone.
    QTemporaryDir elsewhere;
    struct Case {
        QString opened;
        const char* name;
    };
    for (const Case& c : {Case{elsewhere.filePath(QStringLiteral("ORNEK1.TXT")), "ORNEK1.TXT"},
                          Case{data(QStringLiteral("ORNEK2.TXT")), "ORNEK2.TXT"},
                          Case{elsewhere.filePath(QStringLiteral("not.Rtf")), "not.Rtf"}}) {
        SCOPED_TRACE(c.name);
        const bool rich = c.opened.endsWith(QLatin1String("Rtf"));
        ASSERT_TRUE(testsupport::writeBytes(c.opened, "ilk\r\n"));
        const QStringList dataBefore = QDir(programState().CDATADIR).entryList(QDir::Files);
        PADWIN* w = open(QString::fromUtf8(c.name), QStringLiteral("ilk\r\n"), c.opened);
        changeText(w, QStringLiteral("ikinci\r\nsatır"));
        messages.clear();
        dialogs.requests.clear();
        EXPECT_TRUE(w->RTFSAVE());
        const QByteArray bytes = testsupport::readBytes(c.opened);
        if (rich)
            EXPECT_TRUE(bytes.startsWith("{\\rtf1")) << bytes.left(40).toStdString();
        else
            EXPECT_EQ(bytes, QStringLiteral("ikinci\r\nsatır").toUtf8());
        EXPECT_EQ(QDir(programState().CDATADIR).entryList(QDir::Files), dataBefore) << "nothing new in the data folder";
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_TRUE(dialogs.requests.isEmpty());
        EXPECT_FALSE(w->LCHANGE());
        EXPECT_EQ(shell.statusBar()->currentMessage(), QStringLiteral("Dosya başarıyla kaydedildi!"));
        // A second save goes to the same file.
        changeText(w, QStringLiteral("üçüncü"));
        EXPECT_TRUE(w->RTFSAVE());
        if (!rich) { EXPECT_EQ(testsupport::readBytes(c.opened), QStringLiteral("üçüncü").toUtf8()); }
        delete w->parentWidget();
    }

    // A document that came from no file, named or not, asks where it goes with the save-as dialog.
    for (const QString& name : {QStringLiteral("Adsız3"), QStringLiteral("YENI.TXT")}) {
        SCOPED_TRACE(name.toStdString());
        PADWIN* w = open(name, QStringLiteral("metin"));
        dialogs.requests.clear();
        EXPECT_FALSE(w->RTFSAVE()) << "save-as cancelled: nothing written";
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests[0].caption, QStringLiteral("Farklı Kaydet"));
        EXPECT_FALSE(QFileInfo::exists(data(name)));
        dialogs.answer(data(QStringLiteral("SECILEN.TXT")), QString());
        EXPECT_TRUE(w->RTFSAVE());
        EXPECT_EQ(testsupport::readBytes(data(QStringLiteral("SECILEN.TXT"))), QByteArray("metin"));
        EXPECT_EQ(w->SOURCEFILE(), data(QStringLiteral("SECILEN.TXT")));
        QFile::remove(data(QStringLiteral("SECILEN.TXT")));
        delete w->parentWidget();
    }
}

TEST_F(ReportEditorWindow, SavingTheLastReportKeepsItsTextForTheNextOpening) {
    const QString report = data(QStringLiteral("ORNEK1.TXT"));
    ASSERT_TRUE(testsupport::writeBytes(report, "rapor"));
    lastReport().CLASTREPORT = report;
    lastReport().CLASTREPORTTEXT = QStringLiteral("rapor");

    PADWIN* other = open(QStringLiteral("DIGER.TXT"), QStringLiteral("başka"), data(QStringLiteral("DIGER.TXT")));
    EXPECT_TRUE(other->RTFSAVE());
    EXPECT_EQ(lastReport().CLASTREPORTTEXT, QStringLiteral("rapor")) << "another file leaves the last report's text";

    PADWIN* w = open(QStringLiteral("ORNEK1.TXT"), QStringLiteral("rapor"), report);
    changeText(w, QStringLiteral("rapor\r\nek satır"));
    EXPECT_TRUE(w->RTFSAVE());
    EXPECT_EQ(lastReport().CLASTREPORTTEXT, QStringLiteral("rapor\r\nek satır"));
}

TEST_F(ReportEditorWindow, PlainTextReportIsSavedByteForByte) {
    const QString report = data(QStringLiteral("AMATRIS.TXT"));
    ASSERT_TRUE(testsupport::writeBytes(report, kMatrixReport));
    QString text;
    ASSERT_TRUE(reporttext::readFile(report, &text));
    PADWIN* w = open(QStringLiteral("AMATRIS.TXT"), text, report);
    EXPECT_EQ(w->TEXTVALUE(), QString::fromUtf8(kMatrixReport));
    ASSERT_TRUE(w->RTFSAVE());
    EXPECT_EQ(testsupport::readBytes(report), kMatrixReport);

    // A report in code page 1254 is read as such and saved in UTF-8.
    const QString old = data(QStringLiteral("ESKI.TXT"));
    ASSERT_TRUE(testsupport::writeBytes(old, "Bu\xf0" "day \xfe" "eker\r\n\x0cSon\r\n"));
    ASSERT_TRUE(reporttext::readFile(old, &text));
    EXPECT_EQ(text, QStringLiteral("Buğday şeker\r\n\fSon\r\n"));
    PADWIN* cp = open(QStringLiteral("ESKI.TXT"), text, old);
    ASSERT_TRUE(cp->RTFSAVE());
    EXPECT_EQ(testsupport::readBytes(old), QStringLiteral("Buğday şeker\r\n\fSon\r\n").toUtf8());
}

TEST_F(ReportEditorWindow, TextsLongerThanSixtyFourThousandCharactersAreSavedWhole) {
    QString longText;
    for (int i = 0; i < 4000; ++i) longText += QStringLiteral("%1 satır uzun rapor metni\r\n").arg(i, 5);
    ASSERT_GT(longText.size(), 65536);
    PADWIN* w = open(QStringLiteral("UZUN.TXT"), longText, data(QStringLiteral("UZUN.TXT")));
    ASSERT_TRUE(w->RTFSAVE());
    EXPECT_EQ(testsupport::readBytes(data(QStringLiteral("UZUN.TXT"))), longText.toUtf8());
}

TEST_F(ReportEditorWindow, FailedWritesKeepTheOldFileAndTheChangedText) {
    const struct {
        const char* name;
        std::function<bool(const QString& folder)> breakFolder;  // false: this machine cannot show it
        const char* reason;
    } cases[] = {
        {"folder gone", [](const QString& folder) { return QDir(folder).removeRecursively(); }, "Klasör bulunamadı."},
        {"read-only folder",
         [](const QString& folder) {
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
             // A user that writes into read-only folders (root) cannot show this case.
             QFile probe(folder + QStringLiteral("/.probe"));
             if (probe.open(QIODevice::WriteOnly)) {
                 probe.remove();
                 return false;
             }
             return true;
         },
         "Yazma izni yok."},
        {"target is a folder", [](const QString& folder) { return QDir().mkpath(folder + QStringLiteral("/RAPOR.TXT/x")); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = programState().CDATADIR;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = data(QStringLiteral("RAPOR.TXT"));
        const bool targetIsFolder = QString::fromUtf8(c.name) == QLatin1String("target is a folder");
        if (!targetIsFolder) { ASSERT_TRUE(testsupport::writeBytes(target, "eski")); }
        PADWIN* w = open(QStringLiteral("RAPOR.TXT"), QStringLiteral("eski"), target);
        changeText(w, QStringLiteral("yeni"));
        if (!c.breakFolder(folder)) {
            delete w->parentWidget();
            continue;
        }
        messages.clear();
        shell.statusBar()->clearMessage();
        EXPECT_FALSE(w->RTFSAVE());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("RAPOR.TXT dosyası kaydedilemedi...\n\n")))
            << messages.shown[0].text.toStdString();
        if (*c.reason) { EXPECT_TRUE(messages.shown[0].text.endsWith(QString::fromUtf8(c.reason))) << messages.shown[0].text.toStdString(); }
        EXPECT_TRUE(w->LCHANGE());
        EXPECT_TRUE(shell.statusBar()->currentMessage().isEmpty()) << "no success text";
        if (QFileInfo(target).isFile()) { EXPECT_EQ(testsupport::readBytes(target), QByteArray("eski")); }
        if (QFileInfo(folder).isDir()) {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                EXPECT_FALSE(f.startsWith(QLatin1Char('.'))) << "temporary file left: " << f.toStdString();
        }
        delete w->parentWidget();
    }
    QFile::setPermissions(programState().CDATADIR, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

struct CloseCase {
    const char* name;
    bool changed;
    bool unnamed;
    int answer;           // to the close question (0 = none asked)
    const char* saveAs;   // save-as answer for an unnamed document ("" = cancel)
    bool breakFolder;     // the save fails
    bool closed;
    bool written;
};

TEST_F(ReportEditorWindow, CloseQuestionTable) {
    const CloseCase cases[] = {
        {"unchanged", false, false, 0, "", false, true, false},
        {"changed, Yes", true, false, IdYes, "", false, true, true},
        {"changed, No", true, false, IdNo, "", false, true, false},
        {"changed, Cancel", true, false, IdCancel, "", false, false, false},
        {"changed, Yes, save failed", true, false, IdYes, "", true, false, false},
        {"unnamed unchanged", false, true, 0, "", false, true, false},
        {"unnamed, Yes, named", true, true, IdYes, "yeni", false, true, true},
        {"unnamed, Yes, save-as cancelled", true, true, IdYes, "", false, false, false},
        {"unnamed, No", true, true, IdNo, "", false, true, false},
        {"unnamed, Cancel", true, true, IdCancel, "", false, false, false},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = programState().CDATADIR;
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString name = c.unnamed ? QStringLiteral("Adsız2") : QStringLiteral("KAPAT.TXT");
        PADWIN* w = open(name, QStringLiteral("metin"), c.unnamed ? QString() : data(name));
        if (c.changed) changeText(w, QStringLiteral("değişen metin"));
        if (c.breakFolder) QDir(folder).removeRecursively();
        messages.clear();
        host.removed.clear();
        if (c.answer) messages.answer(c.answer);
        if (*c.saveAs) dialogs.answer(data(QString::fromUtf8(c.saveAs)));

        w->runCommand(QStringLiteral("CLOSE"));  // "Ka&pat"
        QCoreApplication::processEvents();

        if (c.answer) {
            ASSERT_FALSE(messages.shown.isEmpty());
            EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
            EXPECT_EQ(messages.shown[0].text,
                      name + QStringLiteral(" dosyasındaki metin değiti...\n\nDeğişiklikleri kaydetmek istiyor musunuz?"));
            EXPECT_EQ(messages.shown[0].kind, platform::mb::YesNoCancel | platform::mb::IconQuestion);
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
        }
        EXPECT_EQ(isOpen(w), !c.closed);
        EXPECT_EQ(host.removed.size(), c.closed ? 1 : 0) << "the list keeps a window that stays open";
        const QString file = c.unnamed ? data(QString::fromUtf8(c.saveAs) + QStringLiteral(".TXT")) : data(name);
        EXPECT_EQ(QFileInfo::exists(file), c.written);
        if (c.written) { EXPECT_EQ(testsupport::readBytes(file), QStringLiteral("değişen metin").toUtf8()); }
        if (!c.closed) delete w->parentWidget();
    }
}

// ---- real events ----------------------------------------------------------------------------------

QWidget* toolbarButton(MENU* menu, int id) {
    TOOLBAR* toolbar = menu->toolbar();
    return toolbar ? toolbar->widgetForAction(toolbar->buttonAction(id)) : nullptr;
}

// Runs `answer` on the first modal dialog of type T that comes up, while `trigger` runs.
template <typename T>
bool whileDialog(const std::function<void()>& trigger, const std::function<void(T*)>& answer) {
    bool seen = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d || seen) return;
        seen = true;
        watch.stop();
        answer(d);
    });
    watch.start();
    trigger();
    return seen;
}

TEST_F(ReportEditorWindow, TypingClipboardKeysAndEscapeOnTheRealWindow) {
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    PADWIN* w = open(QStringLiteral("Adsız1"));
    QZRICHEDIT* edit = w->ODCRICHEDIT();
    EXPECT_EQ(edit->objectName(), QStringLiteral("RICHEDIT"));
    edit->setFocus();
    ASSERT_EVENTUALLY(edit->hasFocus());
    QWidget* saveButton = toolbarButton(w->menu(), kSave);
    ASSERT_NE(saveButton, nullptr);
    EXPECT_FALSE(w->menu()->isItemEnabled(kSave));
    EXPECT_FALSE(saveButton->isEnabled()) << "\"&Kaydet\" is grey until the first change";
    EXPECT_EQ(shell.currentMenu(), w->menu()) << "the shell shows the editor's menu";

    QTest::keyClicks(edit, QStringLiteral("Merhaba d"));
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Udiaeresis, QStringLiteral("ü"), Qt::NoModifier);
    QTest::keyClicks(edit, QStringLiteral("nya"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Merhaba dünya"));
    EXPECT_TRUE(w->LCHANGE());
    EXPECT_TRUE(w->menu()->isItemEnabled(kSave));
    EXPECT_TRUE(saveButton->isEnabled());

    // Shift+Home selects the line; Ctrl+C copies it, Ctrl+X cuts it, Ctrl+V twice pastes it twice.
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Merhaba dünya"));
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(edit->toPlainText().isEmpty());
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Merhaba dünyaMerhaba dünya"));

    // Escape on the changed text asks; Cancel keeps the window, No closes it unsaved.
    messages.answer(IdCancel);
    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Adsız1 dosyasındaki metin değiti...\n\nDeğişiklikleri kaydetmek istiyor musunuz?"));
    EXPECT_TRUE(isOpen(w));
    EXPECT_TRUE(host.removed.isEmpty());
    messages.answer(IdNo);
    const QPointer<PADWIN> alive(w);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(host.removed, QList<PADWIN*>{w});
    EXPECT_EVENTUALLY(alive.isNull());
    EXPECT_TRUE(QDir(programState().CDATADIR).entryList(QDir::Files).isEmpty());
}

// Each key of the table of tests/common/field_keys.h on the selected text of the report: Alt or Meta with
// a letter that no menu of the window has types nothing and sounds the tone, the text unchanged and still
// selected; Control with a letter does nothing; AltGr types its character.
TEST_F(ReportEditorWindow, KeysWithAltMetaAndAltGrOnTheSelectedText) {
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    for (const testsupport::FieldKey& key : testsupport::kFieldKeys) {
        SCOPED_TRACE(key.name);
        PADWIN* w = open(QStringLiteral("Adsız1"), QStringLiteral("Merhaba"));
        QZRICHEDIT* edit = w->ODCRICHEDIT();
        edit->setFocus();
        ASSERT_EVENTUALLY(edit->hasFocus());
        edit->selectAll();
        messages.clear();
        testsupport::pressFieldKey(edit, key);
        EXPECT_EQ(edit->toPlainText(), key.after(false, QStringLiteral("Merhaba")));
        EXPECT_EQ(edit->textCursor().selectedText(), key.inText.types ? QString() : QStringLiteral("Merhaba"));
        EXPECT_EQ(messages.tones.size(), key.inText.tone ? 1 : 0);
        EXPECT_EQ(w->LCHANGE(), key.inText.types) << "a changed text";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu took the key";
        w->LCHANGE(false);
        delete w->parentWidget();
    }
}

TEST_F(ReportEditorWindow, MarginDialogTypedOneAndSixGivesTheIndents) {
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    PADWIN* w = open(QStringLiteral("MARJ.TXT"), QStringLiteral("bir paragraf"));
    QStringList proposed;
    const bool seen = whileDialog<MARGINDIALOG>(
        [w] { w->menu()->chooseCommand(kMargins); },
        [&proposed](MARGINDIALOG* d) {
            proposed << d->windowTitle() << d->DCSLELM()->text() << d->DCSLERM()->text();
            d->DCSLELM()->selectAll();
            QTest::keyClicks(d->DCSLELM(), QStringLiteral("1"));
            d->DCSLERM()->selectAll();
            QTest::keyClicks(d->DCSLERM(), QStringLiteral("6"));
            QTest::mouseClick(d->PBOKButton(), Qt::LeftButton);
        });
    ASSERT_TRUE(seen);
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("Sayfa Marjı"), QStringLiteral("0"), QStringLiteral("7")}));
    const QTextBlockFormat f = w->ODCRICHEDIT()->document()->begin().blockFormat();
    EXPECT_EQ(f.intProperty(richtext::kLeftIndentTwips), 1440);
    EXPECT_EQ(f.intProperty(richtext::kRightIndentTwips), 5760);
    EXPECT_DOUBLE_EQ(f.leftMargin(), 1440 * w->pixelsPerTwip());
    EXPECT_EQ(w->NLEFTMARGIN(), 1440);
    EXPECT_EQ(w->NRIGHTMARGIN(), 6 * 1440);
    EXPECT_TRUE(w->richText().contains("\\li1440\\ri5760"));

    // The dialog opens with 0 and 7 again; cancelling changes nothing.
    proposed.clear();
    ASSERT_TRUE(whileDialog<MARGINDIALOG>([w] { w->SETMARGINS(); },
                                          [&proposed](MARGINDIALOG* d) {
                                              proposed << d->DCSLELM()->text() << d->DCSLERM()->text();
                                              QTest::mouseClick(d->PBCANCELButton(), Qt::LeftButton);
                                          }));
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("0"), QStringLiteral("7")}));
    EXPECT_EQ(w->ODCRICHEDIT()->document()->begin().blockFormat().intProperty(richtext::kRightIndentTwips), 5760);
}

// A text whose lines are longer than the page (a report's 100 characters, its folder line) shows every
// line unbroken: the line width takes the longest line, a short text keeps the page. The margin dialog
// shows its texts whole, and the right margin stays the place of the right text edge from the left.
TEST_F(ReportEditorWindow, LinesLongerThanThePageStandUnbrokenAndMarginsKeepTheRightEdge) {
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    PADWIN* shortText = open(QStringLiteral("KISA.TXT"), QStringLiteral("bir paragraf"));
    EXPECT_EQ(shortText->ODCRICHEDIT()->lineWrapColumnOrWidth(), shortText->NWIDTH()) << "the page";

    const QString folderLine = QString(17, QLatin1Char(' ')) + QStringLiteral("Veri/Rapor Dosyası Dizini: ") +
                               QStringLiteral("/home/kullanici/Belgeler/Ruduva_Rir28 Veriler/Data/Etlik Piliç");
    const QString report = QStringLiteral("Rapor\r\n") + folderLine.leftJustified(100) + QStringLiteral("\r\n") +
                           QString(100, QLatin1Char('-')) + QStringLiteral("\r\n");
    PADWIN* w = open(QStringLiteral("RAPOR.TXT"), report);
    QCoreApplication::processEvents();
    QTextEdit* edit = w->ODCRICHEDIT();
    ASSERT_GT(QFontMetrics(edit->font()).horizontalAdvance(folderLine), w->NWIDTH()) << "a line longer than the page";
    QStringList broken;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        if (block.layout() && block.layout()->lineCount() > 1) broken << block.text();
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
    EXPECT_NEAR(w->NWIDTH(), 1134, 1) << "the page, and with it the ruler, stays ten inches";

    QStringList cut;
    ASSERT_TRUE(whileDialog<MARGINDIALOG>([w] { w->SETMARGINS(); }, [&cut](MARGINDIALOG* d) {
        cut = testsupport::cutTexts(d);
        QTest::mouseClick(d->PBOKButton(), Qt::LeftButton);  // 0 and 7
    }));
    EXPECT_EQ(cut, QStringList());
    const QTextBlockFormat f = edit->document()->begin().blockFormat();
    EXPECT_NEAR(edit->lineWrapColumnOrWidth() - f.rightMargin(), 7 * 1440 * w->pixelsPerTwip(), 1.0)
        << "the right text edge seven inches from the left";
}

// A margin takes only number characters; one that is no number is refused by the button with the error
// box and the dialog stays; a number is taken ("," as the decimal point).
TEST_F(ReportEditorWindow, MarginDialogRefusesWhatIsNoNumber) {
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    PADWIN* w = open(QStringLiteral("MARJ.TXT"), QStringLiteral("bir paragraf"));
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        ASSERT_TRUE(whileDialog<MARGINDIALOG>([w] { w->SETMARGINS(); }, [this, w, left](MARGINDIALOG* d) {
            testsupport::checkNumberField(
                *d,
                {left ? d->DCSLELM() : d->DCSLERM(), d->PBOKButton(),
                 [w, left] { return QString::number(left ? w->NLEFTMARGIN() : w->NRIGHTMARGIN()); },
                 QStringLiteral("1,5"), QStringLiteral("2160")},
                messages);
            if (d->isVisible()) d->PBCANCEL();
        }));
    }
}

TEST_F(ReportEditorWindow, PrintButtonPrintsTheTextIntoThePdfOfThePrintDialog) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    testsupport::ScriptedPrintDialogs printing;
    const QString pdf = dir_.filePath(QStringLiteral("baski.pdf"));
    printing.answer(pdf);
    PADWIN* w = open(QStringLiteral("BASKI.TXT"), QStringLiteral("Yazdırılan rapor satırı\r\nİkinci satır: Buğday"));
    QWidget* printButton = toolbarButton(w->menu(), kPrint);
    ASSERT_NE(printButton, nullptr);
    QTest::mouseClick(printButton, Qt::LeftButton);
    ASSERT_EQ(printing.requests.size(), 1);
    EXPECT_EQ(printing.requests[0].kind, platform::PrintDialogRequest::Kind::Print);
    EXPECT_EQ(printing.requests[0].owner, w);
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains(QStringLiteral("Yazdırılan rapor satırı"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Buğday"))) << shown.toStdString();

    // A cancelled print dialog prints nothing.
    QFile::remove(pdf);
    QTest::mouseClick(printButton, Qt::LeftButton);
    EXPECT_EQ(printing.requests.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(ReportEditorWindow, AlignmentButtonsFontDialogAndCommandsForTheShell) {
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    PADWIN* w = open(QStringLiteral("HIZA.TXT"), QStringLiteral("hizalanan satır"));
    const struct {
        int id;
        Qt::Alignment alignment;
    } buttons[] = {{kAlignCentre, Qt::AlignHCenter}, {kAlignRight, Qt::AlignRight}, {kAlignLeft, Qt::AlignLeft}};
    for (const auto& b : buttons) {
        QTest::mouseClick(toolbarButton(w->menu(), b.id), Qt::LeftButton);
        EXPECT_EQ(w->ODCRICHEDIT()->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, b.alignment)
            << b.id;
    }
    // The context menu's alignment items reach the window too.
    w->ODCRICHEDIT()->contextMenuOf()->chooseCommand(kContAlignRight);
    EXPECT_EQ(w->ODCRICHEDIT()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // The font dialog offers fixed-pitch fonts; the choice becomes the font and colour of the whole text.
    testsupport::ScriptedFontDialogs fonts;
    QFont chosen(QStringLiteral("DejaVu Sans Mono"), 13);
    chosen.setBold(true);
    fonts.answer(platform::FontChoice{chosen, QColor(0, 0, 128)});
    QTest::mouseClick(toolbarButton(w->menu(), kFont), Qt::LeftButton);
    ASSERT_EQ(fonts.requests.size(), 1);
    EXPECT_TRUE(fonts.requests[0].fixedPitchOnly);
    EXPECT_EQ(fonts.requests[0].owner, w);
    QTextCursor at(w->ODCRICHEDIT()->document());
    at.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(w->richText().contains("\\b\\cf1 hizalanan"));
    EXPECT_TRUE(w->richText().contains("\\red0\\green0\\blue128;"));

    // Commands the window lacks go on to the shell by name, from the menu and from the keys.
    QStringList reached;
    for (const char* name : {"RE_FILENEW", "RE_FILEOPEN", "FILEPRINTERSETUP", "RE_CONTEXTHELP", "HELPINDEX", "OHAKKINDA",
                             "WINDOWCASCADE", "WINDOWTILE"})
        shell.setCommandHandler(QString::fromLatin1(name), [&reached, name] { reached << QString::fromLatin1(name); });
    for (int id : {kNew, kOpen, kPrinterSetup, kCascade, kTile}) w->menu()->chooseCommand(id);
    w->ODCRICHEDIT()->setFocus();
    QTest::keyClick(w->ODCRICHEDIT(), Qt::Key_F3);
    QTest::keyClick(w->ODCRICHEDIT(), Qt::Key_F1);
    QTest::keyClick(w->ODCRICHEDIT(), Qt::Key_F4);
    EXPECT_EQ(reached, (QStringList{QStringLiteral("RE_FILENEW"), QStringLiteral("RE_FILEOPEN"), QStringLiteral("FILEPRINTERSETUP"),
                                    QStringLiteral("WINDOWCASCADE"), QStringLiteral("WINDOWTILE"), QStringLiteral("RE_CONTEXTHELP"),
                                    QStringLiteral("HELPINDEX"), QStringLiteral("OHAKKINDA")}));

    // "&Çıkış..." closes the shell's windows and sends it back to its normal mode.
    QTest::mouseClick(toolbarButton(w->menu(), kExit), Qt::LeftButton);
    EXPECT_EQ(host.closeAlls, 1);
    EXPECT_EQ(host.returns, 1);
}

TEST_F(ReportEditorWindow, RulerShowsThePageWidthAndTheInchMarks) {
    // A canvas 100 pixels wide: "1" at 96 and one "|" at 48.
    const QList<PADWIN::RulerMark> marks = PADWIN::rulerMarks(100);
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].x, 96);
    EXPECT_EQ(marks[0].text, QStringLiteral("1"));
    EXPECT_EQ(marks[1].x, 48);
    EXPECT_EQ(marks[1].text, QStringLiteral("|"));
    EXPECT_EQ(PADWIN::rulerMarks(300).size(), 6);  // 1 2 3 and three "|"

    PADWIN* w = open(QStringLiteral("CETVEL.TXT"), QString::fromUtf8(kMatrixReport));
    EXPECT_NEAR(w->NWIDTH(), 1134, 1) << "ten inches at 96 pixels per inch";
    w->parentWidget()->resize(1300, 300);
    QCoreApplication::processEvents();
    const QImage image = w->grab().toImage();
    const int page = w->NWIDTH();
    EXPECT_EQ(w->ODCRICHEDIT()->geometry().top(), PADWIN::kRulerHeight);
    EXPECT_EQ(image.pixelColor(page / 2, 4), QColor(Qt::black)) << "the page-width line";
    EXPECT_EQ(image.pixelColor(page + 20, 12), QColor(191, 191, 191)) << "beyond the page";
    EXPECT_NE(image.pixelColor(page / 2, 12), QColor(191, 191, 191));
    // Each inch number leaves dark pixels just right of its mark.
    auto darkNear = [&image](int x) {
        int dark = 0;
        for (int dx = 0; dx < 8; ++dx)
            for (int y = 8; y < 22; ++y)
                if (image.pixelColor(x + dx, y).lightness() < 80) ++dark;
        return dark;
    };
    EXPECT_GT(darkNear(96), 0);
    EXPECT_GT(darkNear(192), 0);
    EXPECT_GT(darkNear(48), 0);
    EXPECT_EQ(darkNear(120), 0) << "nothing between the marks";
}

}  // namespace

}  // namespace editor_window_test
}  // namespace
