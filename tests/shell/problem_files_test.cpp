// The problem-file life cycle of the shell: open (every refusal, empty and new files, read-only files,
// old layouts, reader failures), save, save as, close, the data-source switch, and one run from the
// formula combo through save as and close back to the same model. A cancel on a road that closes the
// problem (close, exit, another file, "Yeni...") closes nothing: the program's editing windows stay open.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "controls/icon_push_button.h"
#include "core/gui/menu_windows.h"
#include "core/problem/name_matcher.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/tables/crypt_server.h"
#include "platform/dbf/dbf_table.h"
#include "core/problem/problem_reader.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/table_openers.h"
#include "core/tables/table_server.h"
#include "core/tables/work_files.h"
#include "platform/system_error.h"
#include "platform/file_attributes.h"
#include "frame/settings_key.h"
#include "platform/file_dialog_service.h"
#include "editing/feedstuff_window.h"
#include "shell/new_problem_file.h"
#include "shell/program_hooks.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/common/unchangeable_file.h"
#include "tests/common/wait_until.h"
#include "tests/fixtures/shell/user_data_root.h"

namespace {
namespace problem_files_test {

using platform::mb::IdNo;
using platform::mb::IdYes;

namespace {

const QString kPlaceholder = QStringLiteral("< Karma yem kodu >");

// A user data root with the shipped reference tables, the example problems ORNEK1 and ORNEK2 in its
// data folder and a formula-code table that knows them.
class ProblemEnv : public shellfixtures::UserDataRoot {
public:
    ProblemEnv() {
        QDir().mkpath(path("elsewhere"));
        programFolders.referenceSource(false);
        copyShippedTables(shellfixtures::kReferenceTables);
        for (const char* example : {"ORNEK1.PKD", "ORNEK2.PKD"})
            QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(example),
                        data(QLatin1String(example)));
        FKODDFKONTROL();  // rows ORNEK1..ORNEK5; the three without a file go when the list is built
        resetOpenedTables();
    }
    QString data(const QString& name) const { return dataFile(name); }
};

// Editing windows that count themselves; their close path and SONKONT2 run an optional commit.
class CountingEditor : public gui::MenuChildWindow {
public:
    CountingEditor(SSHELLWINDOW* shell, const QString& name, std::function<void()> commit)
        : shell_(shell), commit_(std::move(commit)) {
        setObjectName(name);
        setCommandHandler(QStringLiteral("SONKONT2"), [this] {
            if (commit_) commit_();
        });
    }
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        if (commit_) commit_();
        if (shell_) shell_->DELETECHILD(this);
        event->accept();
    }

private:
    QPointer<SSHELLWINDOW> shell_;
    std::function<void()> commit_;
};

struct Editors {
    QList<QPointer<CountingEditor>> windows;
    std::function<void()> commit;  // what the windows copy back into the model
    ShellHooks hooks() {
        ShellHooks h;
        h.editingWindow = [this](SSHELLWINDOW& shell, const QString& name) -> QWidget* {
            auto* w = new CountingEditor(&shell, name, commit);
            windows.append(w);
            return w;
        };
        return h;
    }
};

QByteArray bytesOf(const QString& path) { return testsupport::readBytes(path); }

bool anyFlag() {
    const ProblemModel& m = problemModel();
    return m.LYMDEG || m.LBMDEG || m.LMATDEG || m.LPARMCHANGED || m.LYMSTOKDEG;
}

// What a problem file gives when it is read: the tables of the model.
struct ModelSnapshot {
    QList<YMGIRROW> feedstuffs;
    QStringList names;
    QList<bool> stock;
    QList<BMGIRROW> nutrients;
    QStringList units;
    QList<QStringList> matrix;
    QStringList parameters;
    static ModelSnapshot take() {
        const ProblemModel& m = problemModel();
        return {m.AYMGIR, m.AYMNAMES, m.AYMSTOK, m.ABMGIR, m.ABMUNITS, m.AMATRIS, m.APARMS};
    }
    bool operator==(const ModelSnapshot&) const = default;
};
void PrintTo(const ModelSnapshot& m, std::ostream* os) {
    testprint::Fields(os, "ModelSnapshot")("feedstuffs", m.feedstuffs)("names", m.names)("stock", m.stock)(
        "nutrients", m.nutrients)("units", m.units)("matrix", m.matrix)("parameters", m.parameters);
}

// Reads a problem file through the problem reader, as the shell does, without touching the open
// problem: the model is put back afterwards.
ModelSnapshot readBack(const QString& file) {
    const ProblemModel kept = problemModel();
    resetProblemModel();
    problemModel().ABMDESC = kept.ABMDESC;
    ModelSnapshot snapshot;
    platform::DbfTable table;
    if (table.open(file, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) {
        APRODIZOLUSTUR reader(problemModel(), table);
        EXPECT_EQ(reader.RESULT, 1) << file.toStdString();
        STOKARRAY(problemModel());
        snapshot = ModelSnapshot::take();
    } else {
        ADD_FAILURE() << "cannot open " << file.toStdString();
    }
    problemModel() = kept;
    return snapshot;
}

}  // namespace

// ---- opening --------------------------------------------------------------------------------------

TEST(ShellProblemFiles, OpenRefusalsLeaveTheStateAsItWas) {
    const struct {
        const char* name;
        const char* path;  // below the temporary folder, or as given when it does not start with "@"
        bool fileOpen;
        const char* message;
        int comboAfter;  // -1: the open file's code
    } cases[] = {
        {"empty path", "", false, "", 0},
        {"too short", "ab", false, "ab dosyası bir Ruduva_Rir 2.8 veri dosyası değil...", 0},
        {"other extension", "@root/Data/NOTE.TXT", true, "NOTE.TXT dosyası bir Ruduva_Rir 2.8 veri dosyası değil...", -1},
        {"missing, nothing open", "@root/Data/YOK.PKD", false, "YOK.PKD dosyası bulunamıyor...", 0},
        {"missing, a file open", "@root/Data/YOK.PKD", true, "YOK.PKD dosyası bulunamıyor...", -1},
        {"the open file again", "@root/Data/ORNEK1.PKD", true, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProblemEnv env;
        testsupport::RecordedMessages messages;
        Editors editors;
        SSHELLWINDOW shell(problemModel(), 1, editors.hooks());
        if (c.fileOpen) {
            ASSERT_TRUE(shell.DOOPENFILE(env.data("ORNEK1.PKD"), QStringLiteral("E")));
            shell.OCB()->setCurrentIndex(0);  // the user moved the box meanwhile
        }
        const ModelSnapshot before = ModelSnapshot::take();
        const int windowsBefore = editors.windows.size();
        messages.clear();
        const QString path = c.path[0] == '@' ? env.path(QString::fromUtf8(c.path + 1)) : QString::fromUtf8(c.path);

        EXPECT_FALSE(shell.DOOPENFILE(path, QStringLiteral("E")));
        if (*c.message) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
            EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(messages.shown[0].kind, platform::mb::IconStop);
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
        }
        EXPECT_EQ(problemModel().ODATAFILE != nullptr, c.fileOpen);
        EXPECT_EQ(ModelSnapshot::take(), before);
        EXPECT_EQ(editors.windows.size(), windowsBefore);  // nothing read again, no window opened
        if (c.comboAfter == -1)
            EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("ORNEK1"));
        else
            EXPECT_EQ(shell.OCB()->currentIndex(), c.comboAfter);
    }
}

TEST(ShellProblemFiles, OpeningReadsTheFileAndShowsIt) {
    const struct {
        const char* name;
        const char* file;
        const char* mode;
        const char* caption;  // "@" stands for the full path
        const char* combo;
    } cases[] = {
        {"from the menu", "root/Data/ORNEK1.PKD", "E", "Ruduva_Rir 2.8 - ORNEK1.PKD", "ORNEK1"},
        {"from a formula combo", "root/Data/ORNEK1.PKD", "H", "Ruduva_Rir 2.8 - ORNEK1.PKD", "< Karma yem kodu >"},
        {"lower-case extension", "root/Data/ornek9.pkd", "E", "Ruduva_Rir 2.8 - ornek9.pkd", "< Karma yem kodu >"},
        {"outside the data folder", "elsewhere/ORNEK2.PKD", "E", "@", "ORNEK2"},
        // The data folder itself, by another way: the caption shows the name as for the data folder.
        {"the data folder through a link", "link to data/ORNEK1.PKD", "E", "Ruduva_Rir 2.8 - ORNEK1.PKD", "ORNEK1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProblemEnv env;
        testsupport::RecordedMessages messages;
        Editors editors;
        ASSERT_TRUE(QFile::link(env.path("root/Data"), env.path("link to data")));
        const QString file = env.path(QString::fromUtf8(c.file));
        if (!QFileInfo::exists(file)) { ASSERT_TRUE(QFile::copy(env.data(QStringLiteral("ORNEK2.PKD")), file)); }
        SSHELLWINDOW shell(problemModel(), 1, editors.hooks());
        ASSERT_TRUE(shell.DOOPENFILE(file, QString::fromLatin1(c.mode)));
        const ProblemModel& m = problemModel();
        EXPECT_EQ(problemModel().CPROBFILE, file);
        EXPECT_GE(m.AYMNAMES.size(), 2);
        EXPECT_EQ(m.AYMSTOK.size(), m.AYMNAMES.size());
        EXPECT_EQ(m.APARMS.size(), 8);
        EXPECT_TRUE(m.LDATAOK);
        EXPECT_EQ(shell.windowTitle(),
                  *c.caption == '@' ? QStringLiteral("Ruduva_Rir 2.8 - ") + file : QString::fromUtf8(c.caption));
        EXPECT_EQ(shell.OCB()->currentText(), QString::fromUtf8(c.combo));
        ASSERT_EQ(editors.windows.size(), 1);  // the feedstuff window
        EXPECT_EQ(editors.windows[0]->objectName(), QStringLiteral("BYM_GIR_WIN"));
        EXPECT_TRUE(shell.menu()->isItemEnabled(shellmenu::kFormula));
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST(ShellProblemFiles, SecondFileWithUnsavedEditsAsksAboutTheFirst) {
    for (int answer : {IdNo, IdYes}) {
        SCOPED_TRACE(answer == IdYes ? "Yes, and the save fails" : "No");
        ProblemEnv env;
        testsupport::RecordedMessages messages;
        Editors editors;
        SSHELLWINDOW shell(problemModel(), 1, editors.hooks());
        ASSERT_TRUE(shell.DOOPENFILE(env.data("ORNEK1.PKD"), QStringLiteral("E")));
        problemModel().AYMGIR[0].YMPRICE = QStringLiteral("     99.000");  // an edit not saved
        problemModel().LYMDEG = true;
        if (answer == IdYes) problemModel().ODATAFILE->close();  // the save cannot write
        QList<int> comboMoves;
        QObject::connect(shell.OCB(), &QComboBox::currentIndexChanged, [&comboMoves](int i) { comboMoves.append(i); });
        messages.clear();
        messages.answer(answer);

        const bool opened = shell.DOOPENFILE(env.data("ORNEK2.PKD"), QStringLiteral("E"));
        // The editing window closes only once the question was answered and the problem goes: a save that
        // failed keeps it open.
        EXPECT_EQ(editors.windows[0]->closes, answer == IdNo ? 1 : 0);
        ASSERT_GE(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
        EXPECT_EQ(messages.shown[0].text,
                  QStringLiteral("ORNEK1.PKD dosyasındaki veriler değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?"));
        EXPECT_FALSE(comboMoves.contains(0));  // never back on the placeholder in between
        if (answer == IdNo) {
            EXPECT_TRUE(opened);
            EXPECT_EQ(problemModel().CPROBFILE, env.data("ORNEK2.PKD"));
            EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("ORNEK2"));
            EXPECT_FALSE(anyFlag());
        } else {
            // The failed save abandons the open: the first problem stays with its changes.
            EXPECT_FALSE(opened);
            EXPECT_EQ(messages.shown.size(), 2);  // the question and the writer's error box
            EXPECT_EQ(problemModel().CPROBFILE, env.data("ORNEK1.PKD"));
            EXPECT_NE(problemModel().ODATAFILE, nullptr);
            EXPECT_TRUE(problemModel().LYMDEG);
            EXPECT_FALSE(problemModel().AYMGIR.isEmpty());
            EXPECT_TRUE(shell.comboResetFlag());
            EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("ORNEK1"));
        }
    }
}

TEST(ShellProblemFiles, EmptyFilesAndNewFiles) {
    ProblemEnv env;
    testsupport::RecordedMessages messages;
    const QString file = env.data("BOS.PKD");
    {
        ASSERT_TRUE(SSHELLWINDOW::DATAFILECREATE(file));
        SSHELLWINDOW shell(problemModel(), 1);
        ASSERT_TRUE(shell.DOOPENFILE(file, QStringLiteral("E")));
        EXPECT_TRUE(problemModel().AYMGIR.isEmpty());
        EXPECT_TRUE(problemModel().APARMS.isEmpty());
        EXPECT_EQ(problemModel().ODATAFILE->recCount(), 0);  // nothing written
        shell.CLOSEDATA();
    }
    int filled = 0;
    ShellHooks hooks;
    hooks.fillNewProblem = [&filled](SSHELLWINDOW&) {
        ++filled;
        ProblemModel& m = problemModel();
        m.ABMGIR = {BMGIRROW::blank(1, QStringLiteral("AGIRLIK"), QStringLiteral("Kg/Kg")),
                    BMGIRROW::blank(2, QStringLiteral("KM"), QStringLiteral("%"))};
        m.ABMNAMES = {QStringLiteral("AGIRLIK"), QStringLiteral("KM")};
        m.ABMUNITS = {QStringLiteral("Kg/Kg"), QStringLiteral("%")};
        m.AMATRIS = {QStringList(), QStringList()};
        m.LBMDEG = true;
    };
    SSHELLWINDOW shell(problemModel(), 1, hooks);
    shell.setNewFileFlag(true);
    ASSERT_TRUE(shell.DOOPENFILE(file, QStringLiteral("E")));
    EXPECT_EQ(filled, 1);
    EXPECT_FALSE(shell.newFileFlag());
    EXPECT_EQ(problemModel().APARMS, defaultParameters());
    EXPECT_FALSE(anyFlag());
    shell.CLOSEDATA();
    const ModelSnapshot back = readBack(file);
    EXPECT_EQ(back.parameters, defaultParameters());
    EXPECT_EQ(back.names, QStringList());
    EXPECT_EQ(problemModel().ODATAFILE, nullptr);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(ShellProblemFiles, ReadOnlyFileIsMadeWritableOnlyWhenTheUserAgrees) {
    for (int answer : {IdNo, IdYes}) {
        SCOPED_TRACE(answer);
        ProblemEnv env;
        testsupport::RecordedMessages messages;
        const QString file = env.data("ORNEK1.PKD");
        ASSERT_TRUE(FILEATTRIBUTES(file).FASET(QStringLiteral("R")));
        SSHELLWINDOW shell(problemModel(), 1);
        messages.answer(answer);
        EXPECT_EQ(shell.DOOPENFILE(file, QStringLiteral("E")), answer == IdYes);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("ORNEK1.PKD dosyası salt okunur.\n\nYazılabilir yapılıp açılsın mı?"));
        EXPECT_EQ(bool(platform::fileAttributes(file) & 0x1), answer == IdNo);
        EXPECT_EQ(problemModel().ODATAFILE != nullptr, answer == IdYes);
    }
}

TEST(ShellProblemFiles, FilesOfAnotherLayoutGoThroughTheConversion) {
    ProblemEnv env;
    testsupport::RecordedMessages messages;
    const QString file = env.data("ESKI.PKD");
    QList<platform::DbfField> fields = dataFileFields();
    fields.removeLast();
    ASSERT_TRUE(platform::DbfTable::create(file, fields));
    {
        SSHELLWINDOW shell(problemModel(), 1);
        EXPECT_FALSE(shell.DOOPENFILE(file, QStringLiteral("E")));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("ESKI.PKD veri dosyası açılamadı! : ")));
        EXPECT_EQ(problemModel().ODATAFILE, nullptr);
    }
    messages.clear();
    QStringList converted;
    ShellHooks hooks;
    hooks.convertOldFile = [&](SSHELLWINDOW& shell, const QString& path) {
        converted.append(path);
        shell.CLOSEDATA();  // the conversion works on the file itself
        QFile::remove(path);
        return QFile::copy(env.data("ORNEK2.PKD"), path);
    };
    SSHELLWINDOW shell(problemModel(), 1, hooks);
    EXPECT_TRUE(shell.DOOPENFILE(file, QStringLiteral("E")));
    EXPECT_EQ(converted, QStringList{file});
    EXPECT_FALSE(problemModel().AYMGIR.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(ShellProblemFiles, ReaderFailureClosesTheFile) {
    ProblemEnv env;
    testsupport::RecordedMessages messages;
    const QString file = env.data("BOZUK.PKD");
    QList<platform::DbfField> fields = dataFileFields();
    fields[1].name = QStringLiteral("BASKA");  // 16 fields, but not the problem's
    ASSERT_TRUE(platform::DbfTable::create(file, fields));
    {
        platform::DbfTable t;
        ASSERT_TRUE(t.open(file));
        t.appendBlank();
        t.close();
    }
    SSHELLWINDOW shell(problemModel(), 1);
    EXPECT_FALSE(shell.DOOPENFILE(file, QStringLiteral("E")));
    EXPECT_EQ(problemModel().ODATAFILE, nullptr);
    EXPECT_TRUE(problemModel().CPROBFILE.isEmpty());
    EXPECT_FALSE(messages.shown.isEmpty());  // the reader said why
    EXPECT_EQ(shell.windowTitle(), SSHELLWINDOW::baseCaption());
}

TEST(ShellProblemFiles, FailedOpenFromTheCodeBoxShowsTheOpenFileOrNoCode) {
    struct Case {
        const char* label;
        const char* file;
        std::function<void(const QString& path)> make;
        bool refusedBeforeClosing;  // the open file stays open
    };
    const QList<Case> cases = {
        {"damaged file", "XBOZUK.PKD",
         [](const QString& path) { ASSERT_TRUE(testsupport::writeBytes(path, "bu bir tablo değil")); }, false},
        {"layout that cannot be converted", "XESKI.PKD",
         [](const QString& path) {
             QList<platform::DbfField> fields = dataFileFields();
             fields.removeLast();
             ASSERT_TRUE(platform::DbfTable::create(path, fields));
         },
         false},
        {"read-only file the user keeps read-only", "XSALT.PKD",
         [](const QString& path) {
             ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/ORNEK2.PKD"), path));
             ASSERT_TRUE(FILEATTRIBUTES(path).FASET(QStringLiteral("R")));
         },
         true},
    };
    for (const Case& c : cases) {
        for (bool fileOpen : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + (fileOpen ? ", a file open" : ", no file open"));
            ProblemEnv env;
            testsupport::RecordedMessages messages;
            c.make(env.data(QLatin1String(c.file)));
            SSHELLWINDOW shell(problemModel(), 1);
            ASSERT_TRUE(shell.ADDFEEDKOD(QStringLiteral("XKOD"), QLatin1String(c.file)));
            ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
            QString openCode;
            if (fileOpen) {
                ASSERT_TRUE(shell.DOOPENFILE(env.data("ORNEK1.PKD"), QStringLiteral("E")));
                openCode = shell.OCB()->currentText();
                ASSERT_NE(shell.OCB()->currentIndex(), 0);
            }
            messages.clear();
            messages.answer(IdNo);  // "make it writable?" of the read-only file
            shell.OCB()->setFocus();
            QTest::keyClick(shell.OCB(), Qt::Key_X);  // the user picks the code by its first letter
            EXPECT_FALSE(messages.shown.isEmpty()) << "the failure is reported";
            const bool stillOpen = fileOpen && c.refusedBeforeClosing;
            EXPECT_EQ(problemModel().ODATAFILE != nullptr, stillOpen);
            EXPECT_NE(shell.OCB()->currentText(), QStringLiteral("XKOD"));
            if (stillOpen) EXPECT_EQ(shell.OCB()->currentText(), openCode);
            else EXPECT_EQ(shell.OCB()->currentIndex(), 0);
            shell.hide();
        }
    }
}

TEST(ShellProblemFiles, OpenCommandUsesTheFileDialog) {
    ProblemEnv env;
    testsupport::RecordedMessages messages;
    testsupport::ScriptedFileDialogs dialogs;
    SSHELLWINDOW shell(problemModel(), 1);
    dialogs.answer(QString());
    EXPECT_FALSE(shell.FILEOPEN());
    dialogs.answer(env.data("ORNEK2.PKD"));
    EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kOpen));
    EXPECT_EQ(problemModel().CPROBFILE, env.data("ORNEK2.PKD"));
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[0].caption, QStringLiteral("Aç..."));
    EXPECT_TRUE(dialogs.requests[0].filter.contains(QStringLiteral("*.PKD")));
    EXPECT_EQ(dialogs.requests[0].directory, programState().CDATADIR);
}

// ---- saving ---------------------------------------------------------------------------------------

TEST(ShellProblemFiles, SaveStoresWhatTheWindowsHoldAndReportsFailure) {
    ProblemEnv env;
    testsupport::RecordedMessages messages;
    Editors editors;
    const QString file = env.data("ORNEK1.PKD");
    SSHELLWINDOW shell(problemModel(), 1, editors.hooks());
    ASSERT_TRUE(shell.DOOPENFILE(file, QStringLiteral("E")));
    // Nothing changed: nothing to write, and still the message.
    EXPECT_TRUE(shell.KAYDET());
    EXPECT_EQ(shell.statusText(), QStringLiteral("Değişikliklerin kaydı yapıldı..."));
    // The feedstuff window holds an edit it has not copied back yet: the save asks for it first.
    editors.windows[0].data()->setCommandHandler(QStringLiteral("SONKONT2"), [] {
        problemModel().AYMGIR[0].YMPRICE = QStringLiteral("     12.345");
        problemModel().LYMDEG = true;
    });
    shell.statusBar()->clearMessage();
    EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
    EXPECT_FALSE(anyFlag());
    EXPECT_EQ(readBack(file).feedstuffs[0].YMPRICE.trimmed(), QStringLiteral("12.345"));
    EXPECT_TRUE(messages.shown.isEmpty());

    // A save that cannot write says so and keeps the flags; the success text is not shown.
    problemModel().ABMGIR.last().BMULIMIT = QStringLiteral("    12.3450");  // an edit not saved
    problemModel().LBMDEG = true;
    problemModel().ODATAFILE->close();
    shell.statusBar()->clearMessage();
    EXPECT_FALSE(shell.KAYDET());
    EXPECT_TRUE(problemModel().LBMDEG);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind & 0xF0, platform::mb::IconStop);
    EXPECT_TRUE(shell.statusText().isEmpty());
}

TEST(ShellProblemFiles, SaveAsWritesTheNewFileAndLeavesTheOriginal) {
    enum Outcome { Refused, Saved, Failed };
    const struct {
        const char* name;
        const char* answer;    // the file dialog's answer below the temporary folder ("" cancels)
        bool targetExists;
        int overwrite;         // answer to the overwrite question
        int extraFeedstuffs;   // feedstuffs added to the model before saving
        Outcome outcome;
        const char* status;
        const char* saved;     // the file that holds the problem afterwards
        const char* refusal = "";  // the box of a save onto the open file itself, by the name chosen
        bool hardLink = false;     // the answer is a hard link of the open file, made before
        bool holdFault = false;    // the file system refuses to hold the save's work file
        const char* opened = "root/Data/ORNEK1.PKD";   // the open file (a copy of ORNEK1.PKD)
        const char* existing = "root/Data/ORNEK2.PKD"; // the existing target (a copy of ORNEK2.PKD)
    } cases[] = {
        {"cancelled", "", false, 0, 0, Refused, "Geçerli dosya adı girilmedi...", ""},
        {"own file, typed in other letters", "root/Data/ornek1.pkd", false, 0, 0, Refused,
         "Açık dosyayı kendi üzerine kaydetme teşbbüsü...", "", "ORNEK1.PKD"},
        // Names that differ only in their letters' case are two files, neither the other.
        {"the open file's name in capitals is another file", "root/Data/ornek1.pkd", true, IdYes, 0, Saved,
         "Dosya başarıyla farklı kaydedildi...", "root/Data/ORNEK1.PKD", "", false, false, "root/Data/ornek1.PKD",
         "root/Data/ORNEK1.PKD"},
        {"the open file's folder in other letters is another folder", "root/data/ORNEK1.PKD", true, IdYes, 0, Saved,
         "Dosya başarıyla farklı kaydedildi...", "root/data/ORNEK1.PKD", "", false, false, "root/Data/ORNEK1.PKD",
         "root/data/ORNEK1.PKD"},
        {"a hard link of the open file", "root/Data/BAGLI.PKD", false, 0, 0, Refused,
         "Açık dosyayı kendi üzerine kaydetme teşbbüsü...", "", "BAGLI.PKD", true},
        {"existing target, No", "root/Data/ORNEK2.PKD", true, IdNo, 0, Refused, "", ""},
        {"existing target, Yes", "root/Data/ORNEK2.PKD", true, IdYes, 0, Saved, "Dosya başarıyla farklı kaydedildi...",
         "root/Data/ORNEK2.PKD"},
        {"name cleaned", "root/Data/yeni.formül.txt", false, 0, 0, Saved, "Dosya başarıyla farklı kaydedildi...",
         "root/Data/YENİ_FORMÜL.PKD"},
        {"folder missing", "root/Yok/KOPYA.PKD", false, 0, 0, Failed, "", ""},
        {"writer fails, existing target", "root/Data/ORNEK2.PKD", true, IdYes, MAXYMCOUNT, Failed, "", ""},
        {"hold refused, existing target", "root/Data/ORNEK2.PKD", true, IdYes, 0, Failed, "", "", "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProblemEnv env;
        testsupport::RecordedMessages messages;
        testsupport::ScriptedFileDialogs dialogs;
        const QString original = env.path(QString::fromUtf8(c.opened));
        const QString target = env.path(QString::fromUtf8(c.existing));
        for (const auto& [copy, example] : {std::pair{original, "ORNEK1.PKD"}, std::pair{target, "ORNEK2.PKD"}}) {
            QDir().mkpath(QFileInfo(copy).absolutePath());
            if (!QFileInfo::exists(copy)) { ASSERT_TRUE(QFile::copy(env.data(QLatin1String(example)), copy)); }
        }
        SSHELLWINDOW shell(problemModel(), 1);
        ASSERT_TRUE(shell.DOOPENFILE(original, QStringLiteral("E")));
        if (c.hardLink) {
            ASSERT_EQ(::link(QFile::encodeName(original).constData(), QFile::encodeName(env.path(QString::fromUtf8(c.answer))).constData()), 0);
        }
        const QByteArray originalBytes = bytesOf(original);
        const QByteArray targetBytes = bytesOf(target);
        ProblemModel& m = problemModel();
        m.AYMGIR[0].YMPRICE = QStringLiteral("     99.000");
        m.LYMDEG = true;
        for (int i = 0; i < c.extraFeedstuffs; ++i) {
            m.AYMGIR.append(YMGIRROW::blank(0, QStringLiteral("EK%1").arg(i)));
            m.AYMNAMES.append(QStringLiteral("EK%1").arg(i));
            m.AYMSTOK.append(true);
            for (QStringList& row : m.AMATRIS) row.append(B11());
        }
        const ModelSnapshot edited = ModelSnapshot::take();
        dialogs.answer(*c.answer ? env.path(QString::fromUtf8(c.answer)) : QString());
        if (c.overwrite) messages.answer(c.overwrite);

        if (c.holdFault) setWorkFileHoldFault(ENOLCK);
        EXPECT_EQ(shell.FKAYDET(), c.outcome == Saved);
        setWorkFileHoldFault(0);
        if (c.holdFault) {
            // Named with its folder and the system's reason, as every other road names a hold that fails.
            ASSERT_FALSE(messages.shown.isEmpty());
            EXPECT_EQ(messages.shown.last().text,
                      QStringLiteral("ORNEK2.PKD dosyası oluşturulamadı...\r\n\r\n") +
                          QDir::toNativeSeparators(programState().CDATADIR) +
                          QStringLiteral(" klasöründe çalışma dosyası diğer programlara karşı tutulamadı (") +
                          platform::systemErrorText(ENOLCK) +
                          QStringLiteral("); başka bir programın açılışı kaydı bozabileceği için hiçbir dosya "
                                         "değiştirilmedi."));
        }
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests[0].caption, QStringLiteral("Farklı Kaydet"));
        EXPECT_EQ(dialogs.requests[0].directory, original);
        EXPECT_FALSE(dialogs.requests[0].confirmOverwrite) << "the program asks its own question, the dialog none";
        EXPECT_EQ(shell.statusText(), QString::fromUtf8(c.status));
        if (*c.refusal) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.refusal) +
                                                  QStringLiteral(" dosyası, açık olan dosyanın kendisi!\n\nAçık dosya kendi üzerine farklı kaydedilemez."));
            EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
        }
        if (c.hardLink) {
            // The link is left as it was: one file under both names.
            struct stat a {}, b {};
            ASSERT_EQ(::stat(QFile::encodeName(original).constData(), &a), 0);
            ASSERT_EQ(::stat(QFile::encodeName(env.path(QString::fromUtf8(c.answer))).constData(), &b), 0);
            EXPECT_TRUE(a.st_ino == b.st_ino && a.st_nlink == 2);
        }
        // The original file is never written by a save as.
        EXPECT_EQ(bytesOf(original), originalBytes);
        EXPECT_EQ(ModelSnapshot::take(), edited);
        if (c.targetExists) {
            ASSERT_GE(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, QFileInfo(target).fileName() + QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?"));
            EXPECT_EQ(messages.shown[0].kind, platform::mb::YesNo | platform::mb::IconStop);
        }
        // No half-built file is left anywhere.
        for (const QString& folder : {programState().CDATADIR, programState().CUSERROOT})
            EXPECT_TRUE(QDir(folder).entryList({QStringLiteral(".*.yeni"), QStringLiteral("*.tmp*")}, QDir::Files | QDir::Hidden).isEmpty());
        if (c.outcome == Saved) {
            const QString saved = env.path(QString::fromUtf8(c.saved));
            EXPECT_EQ(problemModel().CPROBFILE, saved);
            // A file of the data folder is named by its name alone, any other by its path.
            const bool inDataFolder = saved.startsWith(env.path(QStringLiteral("root/Data/")));
            EXPECT_EQ(shell.windowTitle(), QStringLiteral("Ruduva_Rir 2.8 - ") + (inDataFolder ? QFileInfo(saved).fileName() : saved));
            EXPECT_FALSE(anyFlag());
            shell.CLOSEDATA();
            EXPECT_EQ(readBack(saved), edited);
        } else {
            EXPECT_EQ(problemModel().CPROBFILE, original);
            EXPECT_NE(m.ODATAFILE, nullptr);
            EXPECT_TRUE(m.LYMDEG);  // the changes are still to be saved
            if (c.targetExists) { EXPECT_EQ(bytesOf(target), targetBytes); }
            if (c.outcome == Failed) {
                ASSERT_FALSE(messages.shown.isEmpty());
                EXPECT_EQ(messages.shown.last().caption, QStringLiteral("Hata..."));
            }
        }
    }
}

TEST(ShellProblemFiles, AProblemSavedByAnotherProgramMeanwhileIsNotOverwrittenUnasked) {
    const struct {
        const char* name;
        int answer;          // to the question about the other program's change
        const char* onDisk;  // first price in the file afterwards
        bool saveAs;
    } cases[] = {{"cancel", platform::mb::IdCancel, "71.000", false},
                 {"overwrite", IdYes, "42.000", false},
                 {"save as", IdNo, "71.000", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProblemEnv env;
        testsupport::RecordedMessages messages;
        testsupport::ScriptedFileDialogs dialogs;
        const QString file = env.data("ORNEK1.PKD");
        const QString copy = env.data("KOPYA.PKD");
        SSHELLWINDOW shell(problemModel(), 1);
        ASSERT_TRUE(shell.DOOPENFILE(file, QStringLiteral("E")));

        // The other program opens the same file and saves a price of its own.
        QProcess other;
        other.start(buildpaths::path(buildpaths::kProblemFileChild), {file, QStringLiteral("71")});
        ASSERT_TRUE(other.waitForFinished(60000));
        ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
        ASSERT_EQ(readBack(file).feedstuffs[0].YMPRICE.trimmed(), QStringLiteral("71.000"));

        problemModel().AYMGIR[0].YMPRICE = QStringLiteral("     42.000");
        problemModel().LYMDEG = true;
        messages.answer(c.answer);
        if (c.saveAs) dialogs.answer(copy);
        shell.statusBar()->clearMessage();
        EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
        ASSERT_GE(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, PDBFUPDATE::changedElsewhereText(QStringLiteral("ORNEK1.PKD")));
        EXPECT_EQ(messages.shown[0].kind, platform::mb::YesNoCancel | platform::mb::IconExclamation);
        EXPECT_EQ(readBack(file).feedstuffs[0].YMPRICE.trimmed(), QString::fromLatin1(c.onDisk));
        if (c.saveAs) {
            EXPECT_EQ(problemModel().CPROBFILE, copy);
            EXPECT_EQ(readBack(copy).feedstuffs[0].YMPRICE.trimmed(), QStringLiteral("42.000")) << "both kept";
            EXPECT_EQ(shell.statusText(), QStringLiteral("Dosya başarıyla farklı kaydedildi..."));
        } else if (c.answer == IdYes) {
            EXPECT_FALSE(anyFlag());
            EXPECT_EQ(shell.statusText(), QStringLiteral("Değişikliklerin kaydı yapıldı..."));
        } else {
            // Nothing written, the changes still to be saved; closing with a save asks again and a
            // cancel there keeps the problem open.
            EXPECT_TRUE(problemModel().LYMDEG);
            EXPECT_TRUE(shell.statusText().isEmpty());
            messages.clear();
            messages.answer(IdYes);
            messages.answer(platform::mb::IdCancel);
            EXPECT_FALSE(shell.FILECLOSE());
            ASSERT_EQ(messages.shown.size(), 2);
            EXPECT_EQ(messages.shown[1].text, PDBFUPDATE::changedElsewhereText(QStringLiteral("ORNEK1.PKD")));
            EXPECT_NE(problemModel().ODATAFILE, nullptr);
            EXPECT_EQ(readBack(file).feedstuffs[0].YMPRICE.trimmed(), QStringLiteral("71.000"));
        }
    }
}

// A cancel inside the save that "Kapat", the exit or the opening of another file asks for ("İptal" to the
// question about another program's change, or "Hayır" and the file dialog of another name closed):
// nothing is written, the problem stays open with its edit, no status says it was saved, and a later
// "Kaydet" saves the edit.
TEST(ShellProblemFiles, ACancelInsideTheSaveOfACloseKeepsTheProblemOpenAndItsEdit) {
    enum class Road { Kapat, Exit, OpenAnother };
    for (const Road road : {Road::Kapat, Road::Exit, Road::OpenAnother}) {
        for (const int cancel : {int(platform::mb::IdCancel), int(IdNo)}) {
            SCOPED_TRACE(testing::Message() << "road " << int(road) << ", answer " << cancel);
            ProblemEnv env;
            testsupport::RecordedMessages messages;
            testsupport::ScriptedFileDialogs dialogs;
            const QString file = env.data("ORNEK1.PKD");
            SSHELLWINDOW shell(problemModel(), 1);
            shell.show();
            ASSERT_TRUE(shell.DOOPENFILE(file, QStringLiteral("E")));
            QProcess other;
            other.start(buildpaths::path(buildpaths::kProblemFileChild), {file, QStringLiteral("71")});
            ASSERT_TRUE(other.waitForFinished(60000));
            ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
            const QByteArray othersBytes = testsupport::readBytes(file);

            problemModel().AYMGIR[0].YMPRICE = QStringLiteral("     42.000");
            problemModel().LYMDEG = true;
            shell.statusBar()->clearMessage();
            if (road == Road::Exit) messages.answer(IdYes);  // "... çıkmak istediğinizden emin misiniz?"
            messages.answer(IdYes);                          // "... veriler değişmiş." : save
            messages.answer(cancel);
            switch (road) {
            case Road::Kapat:
                EXPECT_FALSE(shell.FILECLOSE());
                break;
            case Road::Exit:
                EXPECT_FALSE(shell.close());
                break;
            case Road::OpenAnother:
                EXPECT_FALSE(shell.DOOPENFILE(env.data("ORNEK2.PKD"), QStringLiteral("E")));
                break;
            }
            ASSERT_FALSE(messages.shown.isEmpty());
            EXPECT_EQ(messages.shown.last().text, PDBFUPDATE::changedElsewhereText(QStringLiteral("ORNEK1.PKD")));
            EXPECT_EQ(dialogs.requests.size(), cancel == IdNo ? 1 : 0);
            EXPECT_TRUE(testsupport::readBytes(file) == othersBytes) << "nothing written";
            EXPECT_TRUE(shell.isVisible());
            ASSERT_NE(problemModel().ODATAFILE, nullptr) << "the problem stays open";
            EXPECT_EQ(problemModel().CPROBFILE, file);
            EXPECT_EQ(problemModel().AYMGIR[0].YMPRICE.trimmed(), QStringLiteral("42.000"));
            EXPECT_NE(shell.statusText(), QStringLiteral("Değişikliklerin kaydı yapıldı..."));

            messages.clear();
            messages.answer(IdYes);
            EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
            EXPECT_EQ(shell.statusText(), QStringLiteral("Değişikliklerin kaydı yapıldı..."));
            EXPECT_EQ(readBack(file).feedstuffs[0].YMPRICE.trimmed(), QStringLiteral("42.000"));
            messages.answer(IdYes);
            shell.close();
        }
    }
}

// The same cancels with the program's own editing windows and the edit typed into the feedstuff window's
// grid, on each road that closes the problem (the menu's "Kapat", the exit, another file picked in the
// formula combo, "Yeni..."), and the exit question and the new-file dialog declined too, and the save
// question left with Escape (or its close button, which answers the same): the feedstuff window stays
// open as it was and shows the edit, nothing is written, and a later "Kaydet" saves the edit. "Yeni..."
// stopped at any of its questions leaves no new file and no code registered.
enum class ClosingRoad { Kapat, Exit, ComboOpen, Yeni };
enum class CancelPoint {
    ExitQuestionHayir,
    ExitQuestionEscape,
    SaveQuestionEscape,
    ChangedElsewhereIptal,
    OtherNameDialogClosed,
    NewFileDialogClosed
};
struct WindowsCancelCase {
    const char* name;
    ClosingRoad road;
    CancelPoint cancel;
};

TEST(ShellProblemFiles, ACancelOnAClosingRoadLeavesTheEditingWindowsOpenWithTheirEdit) {
    const WindowsCancelCase cases[] = {
        {"Kapat, İptal", ClosingRoad::Kapat, CancelPoint::ChangedElsewhereIptal},
        {"Kapat, Hayır and the dialog closed", ClosingRoad::Kapat, CancelPoint::OtherNameDialogClosed},
        {"exit, Hayır to the exit question", ClosingRoad::Exit, CancelPoint::ExitQuestionHayir},
        {"exit, Escape at the exit question", ClosingRoad::Exit, CancelPoint::ExitQuestionEscape},
        {"exit, İptal", ClosingRoad::Exit, CancelPoint::ChangedElsewhereIptal},
        {"exit, Hayır and the dialog closed", ClosingRoad::Exit, CancelPoint::OtherNameDialogClosed},
        {"another file from the combo, İptal", ClosingRoad::ComboOpen, CancelPoint::ChangedElsewhereIptal},
        {"another file from the combo, Hayır and the dialog closed", ClosingRoad::ComboOpen,
         CancelPoint::OtherNameDialogClosed},
        {"Yeni..., its dialog closed", ClosingRoad::Yeni, CancelPoint::NewFileDialogClosed},
        {"Kapat, Escape at the save question", ClosingRoad::Kapat, CancelPoint::SaveQuestionEscape},
        {"exit, Escape at the save question", ClosingRoad::Exit, CancelPoint::SaveQuestionEscape},
        {"another file from the combo, Escape at the save question", ClosingRoad::ComboOpen,
         CancelPoint::SaveQuestionEscape},
        {"Yeni..., Escape at the save question", ClosingRoad::Yeni, CancelPoint::SaveQuestionEscape},
        {"Yeni..., İptal", ClosingRoad::Yeni, CancelPoint::ChangedElsewhereIptal},
        {"Yeni..., Hayır and the dialog closed", ClosingRoad::Yeni, CancelPoint::OtherNameDialogClosed},
    };
    const QString exitQuestion = QStringLiteral("Ruduva_Rir 2.8'dan çıkmak istediğinizden emin misiniz?");
    const QString saveQuestion =
        QStringLiteral("ORNEK1.PKD dosyasındaki veriler değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
    for (const WindowsCancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row on its own: a row that stops early does not stop the others.
        [&] {
            ProblemEnv env;
            REFMATCRYPT();
            testsupport::RecordedMessages messages;
            testsupport::ScriptedFileDialogs dialogs;
            const QString file = env.data("ORNEK1.PKD");
            SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
            shell.resize(1000, 600);
            ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
            ASSERT_TRUE(shell.DOOPENFILE(file, QStringLiteral("E")));
            const QPointer<BYM_GIR_WIN> window = qobject_cast<BYM_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")));
            ASSERT_NE(window, nullptr);
            QProcess other;
            other.start(buildpaths::path(buildpaths::kProblemFileChild), {file, QStringLiteral("71")});
            ASSERT_TRUE(other.waitForFinished(60000));
            ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
            const QByteArray othersBytes = testsupport::readBytes(file);

            platform::DataGrid* grid = window->BROWSER();
            const QString feedstuff = grid->server()->value(1, QStringLiteral("YMNAME")).toString().trimmed();
            ASSERT_TRUE(testsupport::typeIntoGridCell(grid, BYM_GIR_WIN::ColPrice, 1, QStringLiteral("42")));
            const auto priceIn = [&feedstuff](const ModelSnapshot& m) {
                for (const YMGIRROW& row : m.feedstuffs)
                    if (row.YMNAME.trimmed() == feedstuff) return row.YMPRICE.trimmed();
                return QStringLiteral("<no %1>").arg(feedstuff);
            };
            shell.statusBar()->clearMessage();
            messages.clear();
            const QStringList dataFolderBefore = QDir(programState().CDATADIR).entryList(QDir::Files | QDir::Hidden);
            const QByteArray codesBefore = testsupport::readBytes(programState().CUSERROOT + QStringLiteral("/PVNFEEDKOD.DBF"));
            if (c.cancel == CancelPoint::ExitQuestionEscape)
                messages.escape();  // the exit question
            else if (c.road == ClosingRoad::Exit)
                messages.answer(c.cancel == CancelPoint::ExitQuestionHayir ? IdNo : IdYes);  // the exit question
            if (c.cancel == CancelPoint::SaveQuestionEscape) {
                messages.escape();  // "... veriler değişmiş."
            } else {
                messages.answer(IdYes);  // "... veriler değişmiş." : save
                messages.answer(c.cancel == CancelPoint::ChangedElsewhereIptal ? int(platform::mb::IdCancel) : int(IdNo));
            }
            std::unique_ptr<testsupport::ModalSteps> newFileDialog;
            switch (c.road) {
            case ClosingRoad::Kapat:
                EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kClose));
                break;
            case ClosingRoad::Exit:
                EXPECT_FALSE(shell.close());
                break;
            case ClosingRoad::ComboOpen:
                testsupport::pickByClick(shell.OCB(), shell.OCB()->findText(QStringLiteral("ORNEK2")));
                break;
            case ClosingRoad::Yeni:
                newFileDialog = std::make_unique<testsupport::ModalSteps>(QList<testsupport::ModalSteps::Step>{[c](QWidget* w) {
                    auto* dialog = qobject_cast<YENIDOSYADLG*>(w);
                    ASSERT_NE(dialog, nullptr);
                    dialog->SLE_KYKODU()->setText(QStringLiteral("YENI1"));
                    dialog->SLE_DADI()->setText(QStringLiteral("yeni1"));
                    if (c.cancel == CancelPoint::NewFileDialogClosed)
                        dialog->PBIPTALButton()->click();
                    else
                        dialog->PBTAMAMButton()->click();
                }});
                EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kNew));
                EXPECT_EQ(newFileDialog->met(), QStringList{QStringLiteral("YENIDOSYADLG")});
                break;
            }
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            // What was asked, up to the cancel.
            QStringList asked;
            for (const platform::MessageBoxRequest& box : messages.shown) asked.append(box.text);
            QStringList expected;
            if (c.road == ClosingRoad::Exit) expected.append(exitQuestion);
            if (c.cancel == CancelPoint::SaveQuestionEscape) expected.append(saveQuestion);
            if (c.cancel == CancelPoint::ChangedElsewhereIptal || c.cancel == CancelPoint::OtherNameDialogClosed)
                expected += {saveQuestion, PDBFUPDATE::changedElsewhereText(QStringLiteral("ORNEK1.PKD"))};
            EXPECT_EQ(asked, expected);
            for (const platform::MessageBoxRequest& box : messages.shown)
                if (box.text == saveQuestion) {
                    EXPECT_EQ(platform::mb::buttonsOf(box.kind), platform::mb::YesNo) << "the question keeps its buttons";
                }
            EXPECT_EQ(dialogs.requests.size(), c.cancel == CancelPoint::OtherNameDialogClosed ? 1 : 0);
            // No file made and no code registered by a "Yeni..." that stopped.
            EXPECT_EQ(QDir(programState().CDATADIR).entryList(QDir::Files | QDir::Hidden), dataFolderBefore);
            EXPECT_TRUE(testsupport::readBytes(programState().CUSERROOT + QStringLiteral("/PVNFEEDKOD.DBF")) == codesBefore)
                << "the formula-code table is not written";
            EXPECT_EQ(shell.OCB()->findText(QStringLiteral("YENI1")), -1);

            // Nothing closed: the window as it was, still the shell's one editing window, with the edit.
            ASSERT_FALSE(window.isNull()) << "the feedstuff window was closed";
            EXPECT_EQ(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")), window.data());
            EXPECT_EQ(shell.childWindows().size(), 1);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(grid->server()->value(1, QStringLiteral("YMNAME")).toString().trimmed(), feedstuff);
            EXPECT_DOUBLE_EQ(grid->server()->value(1, QStringLiteral("YMPRICE")).toString().trimmed().toDouble(), 42.0);
            // The edit the window handed over counts as changed data, as the window's close would have
            // marked it: a report solves the problem again.
            EXPECT_EQ(problemModel().LDATACHANGED, c.cancel != CancelPoint::ExitQuestionHayir &&
                                                       c.cancel != CancelPoint::ExitQuestionEscape &&
                                                       c.cancel != CancelPoint::NewFileDialogClosed);
            EXPECT_TRUE(shell.isVisible());
            ASSERT_NE(problemModel().ODATAFILE, nullptr) << "the problem stays open";
            EXPECT_EQ(problemModel().CPROBFILE, file);
            EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("ORNEK1"));
            EXPECT_TRUE(shell.menu()->isItemEnabled(shellmenu::kSave));
            EXPECT_TRUE(testsupport::readBytes(file) == othersBytes) << "nothing written";
            EXPECT_NE(shell.statusText(), QStringLiteral("Değişikliklerin kaydı yapıldı..."));

            // A later "Kaydet", the other program's change overwritten, saves the edit; the window stays.
            messages.clear();
            messages.answer(IdYes);
            EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
            EXPECT_EQ(shell.statusText(), QStringLiteral("Değişikliklerin kaydı yapıldı..."));
            EXPECT_DOUBLE_EQ(priceIn(readBack(file)).toDouble(), 42.0);
            EXPECT_EQ(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")), window.data());

            messages.clear();
            messages.answer(IdYes);  // the exit question; nothing is left to save
            EXPECT_TRUE(shell.close());
            EXPECT_EQ(messages.shown.size(), 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(window.isNull() || !window->isVisible()) << "the exit closes the window";
        }();
    }
}

// A save that the system refuses names the system's reason: into a file made unchangeable (the immutable
// attribute; for a user other than root, no write permission; else the system's answer injected) the box says what the system answered
// ("Operation not permitted") and blames no other user; nothing is written and the problem stays open with
// its edit. Only where another program holds the file (its append lock, met at the save's lock step and
// waited out until "İptal") does the box say that another user uses it.
TEST(ShellProblemFiles, AFailedSaveNamesTheCauseTheSystemGave) {
    ProblemEnv env;
    testsupport::RecordedMessages messages;
    const QString file = env.data("ORNEK1.PKD");
    SSHELLWINDOW shell(problemModel(), 1);
    ASSERT_TRUE(shell.DOOPENFILE(file, QStringLiteral("E")));
    problemModel().AYMGIR[0].YMPRICE = QStringLiteral("     42.000");
    problemModel().LYMDEG = true;
    const QByteArray before = bytesOf(file);
    {
        testsupport::UnchangeableFile unchangeable(file);
        SCOPED_TRACE("the file made unchangeable by " + unchangeable.how().toStdString());
        messages.clear();
        EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
        ASSERT_EQ(messages.shown.size(), 1);
        const platform::MessageBoxRequest& box = messages.shown[0];
        EXPECT_EQ(box.caption, QStringLiteral("Hata..."));
        EXPECT_TRUE(box.text.contains(platform::systemErrorText(unchangeable.writeErrno()))) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(PDBFUPDATE::inUseText())) << box.text.toStdString();
    }
    EXPECT_TRUE(bytesOf(file) == before) << "nothing written";
    ASSERT_NE(problemModel().ODATAFILE, nullptr);
    EXPECT_TRUE(problemModel().LYMDEG) << "the edit is still to be saved";

    // Another program holds the file's append lock while the save would put its file in place.
    struct Clock : AppendRetryClock {
        qint64 now = 0;
        qint64 elapsedMs() override { return now; }
        void sleepMs(int ms) override { now += ms; }
    } clock;
    AppendRetryClock::install(&clock);
    auto holder = std::make_shared<platform::DbfTable>();
    PDBFUPDATE::setSaveProbe([file, holder](const QString& step) {
        if (step == QLatin1String("lock")) {
            ASSERT_TRUE(holder->open(file, platform::DbfShare::Shared, platform::DbfAccess::ReadWrite));
            ASSERT_TRUE(holder->lockFile());
        }
    });
    messages.clear();
    messages.answer(platform::mb::IdCancel);  // the wait for the lock
    EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
    PDBFUPDATE::setSaveProbe(nullptr);
    AppendRetryClock::install(nullptr);
    holder->close();
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[1].text.contains(PDBFUPDATE::inUseText())) << messages.shown[1].text.toStdString();
    EXPECT_TRUE(bytesOf(file) == before) << "nothing written";
}

TEST(ShellProblemFiles, SaveAsKeepsTheModeOfAReplacedFileAndANewOneFollowsTheUmask) {
    for (const mode_t mask : {mode_t(077), mode_t(022)}) {
        SCOPED_TRACE(mask);
        ProblemEnv env;
        testsupport::RecordedMessages messages;
        testsupport::ScriptedFileDialogs dialogs;
        const mode_t previous = ::umask(mask);
        const QString target = env.data("ORNEK2.PKD");
        const QString fresh = env.data("YENI.PKD");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0664), 0);
        SSHELLWINDOW shell(problemModel(), 1);
        ASSERT_TRUE(shell.DOOPENFILE(env.data("ORNEK1.PKD"), QStringLiteral("E")));
        dialogs.answer(target);
        messages.answer(IdYes);
        EXPECT_TRUE(shell.FKAYDET());
        dialogs.answer(fresh);
        EXPECT_TRUE(shell.FKAYDET());
        struct stat replaced {}, created {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &replaced), 0);
        ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &created), 0);
        ::umask(previous);
        EXPECT_EQ(replaced.st_mode & 07777, mode_t(0664));
        EXPECT_EQ(created.st_mode & 07777, mode_t(0666 & ~mask));
    }
}

// ---- closing --------------------------------------------------------------------------------------

TEST(ShellProblemFiles, CloseWhoseSaveFailsKeepsTheProblemOpen) {
    ProblemEnv env;
    testsupport::RecordedMessages messages;
    SSHELLWINDOW shell(problemModel(), 1);
    ASSERT_TRUE(shell.DOOPENFILE(env.data("ORNEK1.PKD"), QStringLiteral("E")));
    EXPECT_EQ(problemModel().CURDIR, programState().CDATADIR);
    problemModel().AMATRIS[0][0] = QStringLiteral("     77.000");  // an edit not saved
    problemModel().LMATDEG = true;
    problemModel().ODATAFILE->close();  // the save cannot write
    messages.answer(IdYes);
    EXPECT_FALSE(shell.FILECLOSE());
    ASSERT_EQ(messages.shown.size(), 2);  // the question and the writer's error box
    EXPECT_NE(problemModel().ODATAFILE, nullptr);
    EXPECT_TRUE(problemModel().LMATDEG);
    EXPECT_FALSE(problemModel().AMATRIS.isEmpty());
    EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("ORNEK1"));
    EXPECT_TRUE(shell.menu()->isItemEnabled(shellmenu::kSave));
}

TEST(ShellProblemFiles, DataSourceCommandTogglesAndIsStored) {
    ProblemEnv env;
    env.programFolders.referenceSource(true);
    SSHELLWINDOW shell(problemModel(), 1);
    const struct {
        int item;
        bool reference;
        const char* stored;
    } steps[] = {{shellmenu::kSourceReference, false, "0"},  // choosing the checked item still switches
                 {shellmenu::kSourceReference, true, "1"},
                 {shellmenu::kSourceFile, false, "0"}};
    EXPECT_EQ(shell.sourceText(), QStringLiteral("Veri Kaynağı: Referans Matris"));
    for (const auto& s : steps) {
        EXPECT_TRUE(shell.menu()->chooseCommand(s.item));
        EXPECT_EQ(programState().LREFMATSOURCE, s.reference);
        EXPECT_EQ(shell.sourceText(), s.reference ? QStringLiteral("Veri Kaynağı: Referans Matris") : QStringLiteral("Veri Kaynağı: Veri Dosyası"));
        EXPECT_EQ(shell.menu()->ISCHECKED(shellmenu::kSourceReference), s.reference);
        EXPECT_EQ(shell.menu()->ISCHECKED(shellmenu::kSourceFile), !s.reference);
        EXPECT_EQ(settingskey::read(settingskey::kRefMatSource), QString::fromLatin1(s.stored));
    }
}

// With the reference matrix as the source, stored prices that differ from the reference's are replaced
// at the open: one box names each such feedstuff with the file's price and the reference's, and the
// status line keeps the count while the problem is open, a toolbar button's status text passing over it.
// With the file as the source they stay, unannounced.
TEST(ShellProblemFiles, PricesReplacedFromTheReferenceAreAnnounced) {
    ProblemEnv env;
    testsupport::RecordedMessages messages;
    testsupport::ScriptedFileDialogs files;
    // The reference's price of the problem's first feedstuff changes (in the plain table, as the
    // maintenance application would write it), and the file's price of its second one.
    QString firstName, secondName, firstFilePrice;
    {
        platform::DbfTable file;
        ASSERT_TRUE(file.open(env.data("ORNEK1.PKD")));
        file.goTop();
        firstName = file.fieldGet(QStringLiteral("YMADI")).toString().trimmed();
        firstFilePrice = file.fieldGet(QStringLiteral("YMFIAT")).toString().trimmed();
        file.skip();
        secondName = file.fieldGet(QStringLiteral("YMADI")).toString().trimmed();
        ASSERT_TRUE(file.fieldPut(QStringLiteral("YMFIAT"), QStringLiteral("     77.002")));
        file.commit();
    }
    QString secondReferencePrice;
    {
        platform::DbfTable reference;
        ASSERT_TRUE(reference.open(env.path("root/PVNREFMAT.DBF")));
        for (reference.goTop(); !reference.eof(); reference.skip()) {
            const QString name = reference.fieldGet(QStringLiteral("YM_ADI")).toString().trimmed();
            if (name == firstName) { ASSERT_TRUE(reference.fieldPut(QStringLiteral("FIATI"), QStringLiteral("    55.5000"))); }
            if (name == secondName) secondReferencePrice = reference.fieldGet(QStringLiteral("FIATI")).toString().trimmed();
        }
        reference.commit();
    }
    ASSERT_FALSE(secondReferencePrice.isEmpty());
    REFMATCRYPT();  // the reference matrix as a program start leaves it
    const QString count =
        QStringLiteral("Referans Matris'ten alındı: 2 yem maddesinin fiyatı, 0 yem maddesinin muhtevası dosyadakinden farklı...");
    for (const bool reference : {false, true}) {
        SCOPED_TRACE(reference);
        env.programFolders.referenceSource(reference);
        messages.clear();
        SSHELLWINDOW shell(problemModel(), 1);
        ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
        // "&Aç..." with the file chosen in the file dialog.
        files.answer(env.data("ORNEK1.PKD"));
        ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kOpen));
        ASSERT_NE(problemModel().ODATAFILE, nullptr);
        EXPECT_EQ(shell.sourceText(), reference ? QStringLiteral("Veri Kaynağı: Referans Matris") : QStringLiteral("Veri Kaynağı: Veri Dosyası"));
        ASSERT_FALSE(problemModel().AYMGIR.isEmpty());
        if (!reference) {
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(shell.statusText(), QString());
            EXPECT_EQ(problemModel().AYMGIR[1].YMPRICE, QStringLiteral("     77.002"));
            EXPECT_TRUE(shell.FILECLOSE());
            continue;
        }
        EXPECT_EQ(problemModel().AYMGIR[0].YMPRICE.trimmed(), QStringLiteral("55.5000")) << "the reference's price";
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Bilgi..."));
        EXPECT_EQ(messages.shown[0].text, count);
        EXPECT_EQ(messages.shown[0].details,
                  (QStringList{firstName.leftJustified(25) + QLatin1Char(' ') + firstFilePrice.rightJustified(11) +
                                   QStringLiteral(" -> ") + QStringLiteral("55.5000").rightJustified(11),
                               secondName.leftJustified(25) + QStringLiteral("      77.002 -> ") +
                                   secondReferencePrice.rightJustified(11)}));
        EXPECT_EQ(shell.statusText(), count);

        // The mouse over a toolbar button shows its status text in place of the note, and the note
        // comes back when it leaves.
        QToolBar* toolbar = shell.menu()->toolbar();
        ASSERT_NE(toolbar, nullptr);
        QWidget* button = nullptr;
        for (QAction* a : toolbar->actions())
            if (QWidget* w = toolbar->widgetForAction(a); w && w->isVisible() && !a->statusTip().isEmpty()) {
                button = w;
                break;
            }
        ASSERT_NE(button, nullptr);
        QTest::mouseMove(button);
        EXPECT_EVENTUALLY(shell.statusText() != count);
        QTest::mouseMove(shell.centralWidget(), shell.centralWidget()->rect().center());
        EXPECT_EVENTUALLY(shell.statusText() == count);

        // Once per open: the box is not shown again while the problem stays open; the note goes with it.
        EXPECT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(shell.FILECLOSE());
        EXPECT_EQ(shell.statusText(), QString());
    }
}

TEST(ShellProblemFiles, NutrientDescriptionsLoadAtStart) {
    ProblemEnv env;
    int expected = 0;
    {
        platform::DbfTable table;
        ASSERT_TRUE(table.open(programState().CUSERROOT + QStringLiteral("/PVNBMDESC.DBF"),
                               platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
        for (table.goTop(); !table.eof(); table.skip())
            expected += table.fieldGet(QStringLiteral("ABRRE")).toString().trimmed().isEmpty() ? 0 : 1;
    }
    ASSERT_GT(expected, 0);
    SSHELLWINDOW shell(problemModel(), 1);
    const QList<BMDESCENTRY>& list = problemModel().ABMDESC;
    EXPECT_EQ(list.size(), expected);
    for (const BMDESCENTRY& e : list) {
        EXPECT_FALSE(e.ABRRE.isEmpty());
        EXPECT_EQ(e.ABRRE, e.ABRRE.trimmed());
    }
    EXPECT_EQ(openedTables().OBMDESC, nullptr);  // closed again
}

// ---- one whole run --------------------------------------------------------------------------------

TEST(ShellProblemFiles, ComboOpenSaveAsCloseAndReopenGiveTheSameModel) {
    ProblemEnv env;
    testsupport::RecordedMessages messages;
    testsupport::ScriptedFileDialogs dialogs;
    Editors editors;
    SSHELLWINDOW shell(problemModel(), 1, editors.hooks());
    shell.show();
    ASSERT_EQ(shell.OCB()->findText(QStringLiteral("ORNEK3")), -1);  // its file is missing: row gone
    const int index = shell.OCB()->findText(QStringLiteral("ORNEK1"));
    ASSERT_GT(index, 0);
    shell.OCB()->setCurrentIndex(index);
    emit shell.OCB()->activated(index);
    ASSERT_EQ(problemModel().CPROBFILE, env.data("ORNEK1.PKD"));
    const ModelSnapshot opened = ModelSnapshot::take();
    ASSERT_FALSE(opened.feedstuffs.isEmpty());

    dialogs.answer(env.data("kopya"));
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kSaveAs));
    EXPECT_EQ(problemModel().CPROBFILE, env.data("KOPYA.PKD"));
    EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kClose));
    EXPECT_EQ(problemModel().ODATAFILE, nullptr);

    dialogs.answer(env.data("KOPYA.PKD"));
    ASSERT_TRUE(shell.FILEOPEN());
    EXPECT_EQ(ModelSnapshot::take(), opened);
    EXPECT_TRUE(messages.shown.isEmpty());
    shell.hide();
}

// "Aç..." of the real shell with Qt's own file dialog: the type column names the problem files and
// folders in Turkish, not "unknown" and "Folder".
TEST(ShellProblemFiles, TheOpenDialogNamesTypesInTurkish) {
    ProblemEnv env;
    testsupport::RecordedMessages messages;
    const platform::ScopedFileDialogService realDialogs(nullptr);
    QDir().mkpath(env.data(QStringLiteral("eski")));
    SSHELLWINDOW shell(problemModel(), 1);
    shell.show();
    QString fileType, folderType;
    testsupport::ModalSteps steps({[&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        EXPECT_EVENTUALLY(!model->index(env.data(QStringLiteral("ORNEK1.PKD")), 2).data().toString().isEmpty() &&
                          !model->index(env.data(QStringLiteral("eski")), 2).data().toString().isEmpty());
        fileType = model->index(env.data(QStringLiteral("ORNEK1.PKD")), 2).data().toString();
        folderType = model->index(env.data(QStringLiteral("eski")), 2).data().toString();
        QTest::keyClick(dialog, Qt::Key_Escape);
    }});
    EXPECT_FALSE(shell.FILEOPEN());
    EXPECT_EQ(fileType, QStringLiteral("Ruduva_Rir Veri Dosyası"));
    EXPECT_EQ(folderType, QStringLiteral("Klasör"));
    EXPECT_TRUE(messages.shown.isEmpty());
    shell.hide();
}

TEST(ShellProblemFiles, FactoryShellRunsUntilItIsClosed) {
    ProblemEnv env;
    testsupport::RecordedMessages messages;
    SShellFactory factory(problemModel());
    std::unique_ptr<ShellWindowHandle> handle = factory.create(1);
    handle->RESETSHELLPOSITION();
    handle->show();
    handle->DOOPENFILE(env.data("ORNEK1.PKD"), QStringLiteral("E"));
    EXPECT_EQ(problemModel().CPROBFILE, env.data("ORNEK1.PKD"));
    messages.answer(IdYes);
    QObject context;  // the timer goes with the case
    QTimer::singleShot(0, &context, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shell = qobject_cast<SSHELLWINDOW*>(w); shell && shell->isVisible()) shell->close();
    });
    handle->runUntilClosed();
    EXPECT_EQ(problemModel().ODATAFILE, nullptr);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Çıkış..."));
}

}  // namespace problem_files_test
}  // namespace
