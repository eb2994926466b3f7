// The application-selection dialog, the plain login dialog and the account dialog, driven offscreen by
// real key presses and clicks over a user table in a temporary user data root.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/program_state.h"
#include "core/text/turkish_text.h"
#include "frame/logon_dialog.h"
#include "frame/new_password_dialog.h"
#include "frame/password_hash.h"
#include "frame/user_table.h"
#include "platform/dbf/dbf_table.h"
#include "shell/top_dlg_wind.h"
#include "tests/common/modal_steps.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/frame/user_table_rows.h"

namespace {
namespace login_dialogs_test {

using platform::DbfTable;

namespace {

// One account of a test table, with its password given in readable form. The flag becomes the
// third member of the fixture's UserRecord. kAccounts leaves it at true, and for those rows the
// tests find a hash in the file that passwordhash::matches accepts.
struct Account {
    QString name;
    QString password;
    bool hashed = true;
};

// Writes the table in the current field layout, with the records in the order of the list. Tests
// rely on that order when they read back: with kAccounts, KMWB is row 0 and AHMET row 1.
void writeTable(const QString& folder, const QList<Account>& accounts) {
    QList<shellfixtures::UserRecord> records;
    for (const Account& a : accounts) records.append({a.name, a.password, a.hashed});
    shellfixtures::writeUserTable(folder, usertable::tableFields(), records, true, false);
}

using shellfixtures::writeUserTable;
using Row = shellfixtures::UserRow;
// Reads the table back from disk, so a test checks what was really stored and not what a dialog
// believes. Rows come in file order, so an added account shows up after the existing ones.
QList<Row> readRows(const QString& folder) {
    return shellfixtures::readUserRows(QDir(folder).filePath(usertable::kTableName));
}

// Types text key by key; letters outside ASCII (ş, İ, ğ) go as key events carrying their text.
void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        // QTest::keyClick takes a plain char, which cannot hold a letter such as ş (U+015F). Those
        // letters are sent with an unknown key code, and the edit inserts the text the event
        // carries.
        if (ch.unicode() < 0x80) QTest::keyClick(w, static_cast<char>(ch.unicode()));
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Focus is only reported by widgets of the active window, so the hasFocus checks need this wait.
// The ASSERT leaves just this helper: on a timeout the failure is recorded, but the calling test
// runs on.
void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The accounts most tests start from.
const QList<Account> kAccounts = {{"KMWB", "LZ59"}, {"AHMET", "ŞİFRE"}, {"K", "K1"}, {"ZEYNEP", "Z9"}};

// Gives each test its own empty user root, a reset program state and a recorder for message boxes.
// A test writes its table into dir first and builds the dialog after that.
class LoginDialogsTest : public ::testing::Test {
protected:
    // Declared before dir, so it is destroyed after dir has gone. Nothing done at its destruction
    // may count on the temporary folder still being there.
    ScopedProgramFolders programFolders;
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that could not be created.
        ASSERT_TRUE(dir.isValid());
        resetProgramState();
        // Set after the reset, so that the reset cannot undo it.
        programFolders.userRoot(dir.path());
    }
    // Tests store a last user in the program state. Without this reset it would still be set after
    // the test that chose it.
    void TearDown() override { resetProgramState(); }

    // The texts in the order they were shown. Comparing the whole list with an expected one checks
    // the number of boxes and their wording in one step.
    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages.shown) out << m.text;
        return out;
    }
    // The raw file content. Compared before and after an action, it shows even a rewrite of a
    // single byte, which a comparison of the parsed rows could miss.
    QByteArray tableBytes() const { return testsupport::readBytes(dir.filePath(usertable::kTableName)); }

    QTemporaryDir dir;
    // Collects text, caption, kind and owner of each box shown, in order. It lives as long as the
    // fixture, so tests that loop over cases clear it at the start of each pass.
    testsupport::RecordedMessages messages;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Application selection and login

TEST_F(LoginDialogsTest, SelectionDialogLoginTable) {
    // Runs each case through a fresh dialog: pick a user, type a password, press Return, then
    // compare the outcome. A refused password must leave the dialog ready for the next try, and a
    // right one must end it.
    writeTable(dir.path(), kAccounts);
    struct Case {
        const char* label;
        // Handed to the constructor. A name found in the table is selected at once, so the case
        // with KMWB needs no pick. A name no longer there leaves nothing selected, and then the
        // password of an existing account is refused too.
        QString lastUser;
        QString select;  // list entry picked before typing; empty keeps what the dialog chose
        QString typed;
        bool ended;
        bool logonOk;
        // Message boxes expected: one for a refused password, none for a login and none for an
        // empty field.
        int boxes;
    };
    // Case and outer blanks of the password do not matter: "  LZ59 " and "lz59" both open KMWB.
    // The account K is there because its name is the start of KMWB: with K picked, LZ59 must fail,
    // which shows that names are matched in full.
    const QList<Case> cases = {
        {"default user, small letters", "", "KMWB", "lz59", true, true, 0},
        {"blanks around the password", "", "KMWB", "  LZ59 ", true, true, 0},
        {"mixed case", "", "KMWB", "lZ59", true, true, 0},
        {"another user's password", "", "AHMET", "LZ59", false, false, 1},
        {"own password of the other user", "", "AHMET", "şifre", true, true, 0},
        {"K is not KMWB", "", "K", "LZ59", false, false, 1},
        {"wrong password", "", "ZEYNEP", "Z8", false, false, 1},
        {"nothing typed", "", "", "", false, false, 0},
        {"second pass, password asked again", "KMWB", "", "lz59", true, true, 0},
        {"last user renamed meanwhile: no selection", "ESKİAD", "", "lz59", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages.clear();
        TOP_DLG_WIND dlg(nullptr, c.lastUser);
        showActive(dlg);
        if (!c.select.isEmpty()) dlg.CBUSER()->setCurrentIndex(dlg.CBUSER()->findText(c.select));
        EXPECT_TRUE(dlg.SLEPASWORD()->text().isEmpty());
        typeText(dlg.SLEPASWORD(), c.typed);
        QTest::keyClick(dlg.SLEPASWORD(), Qt::Key_Return);
        EXPECT_EQ(dlg.isVisible(), !c.ended);
        EXPECT_EQ(dlg.LOGONOK, c.logonOk);
        EXPECT_EQ(messages.shown.size(), c.boxes) << texts().join('|').toStdString();
        if (c.ended) {
            // The formulation program is the choice a new dialog starts with, and its result is 1.
            // Maintenance would give 2.
            EXPECT_EQ(dlg.result(), 1);
            EXPECT_TRUE(dlg.SLEPASWORD()->text().isEmpty());  // not kept after the dialog ended
        }
        // The name is stored in Turkish capitals and without padding here, unlike LOGONID of the
        // plain login dialog, which is filled up to 20 characters.
        if (c.logonOk) EXPECT_EQ(dlg.LOGONID, TRUPPERQZ(dlg.CBUSER()->currentText()));
        else EXPECT_TRUE(dlg.LOGONID.isEmpty());
        if (c.boxes == 1) {
            EXPECT_EQ(messages.shown[0].text, "Geçersiz parola!");
            EXPECT_EQ(messages.shown[0].caption, "Hata...");
            EXPECT_EQ(messages.shown[0].kind, platform::mb::IconStop);
            EXPECT_EQ(messages.shown[0].owner, &dlg);
            // Counts the refused passwords, so it is 1 after the first. The dialog uses it to stop
            // after too many.
            EXPECT_EQ(dlg.attempts(), 1);
            EXPECT_TRUE(dlg.SLEPASWORD()->text().isEmpty());
            EXPECT_TRUE(dlg.SLEPASWORD()->hasFocus());
        }
    }
}

// Three wrong passwords each bring a message and leave the dialog open. The fourth confirmation
// ends it whether the password is right or wrong, so LOGONOK is the one value that tells the two
// passes apart.
TEST_F(LoginDialogsTest, SelectionDialogEndsAfterTheFourthWrongPassword) {
    writeTable(dir.path(), kAccounts);
    for (bool rightAtLast : {false, true}) {
        SCOPED_TRACE(rightAtLast ? "right password as fourth try" : "four wrong passwords");
        messages.clear();
        TOP_DLG_WIND dlg;
        showActive(dlg);
        dlg.CBUSER()->setCurrentIndex(dlg.CBUSER()->findText("KMWB"));
        for (int i = 0; i < 3; ++i) {
            dlg.SLEPASWORD()->clear();
            // The Ş sends part of this word through the branch of typeText for letters outside
            // ASCII.
            typeText(dlg.SLEPASWORD(), "YANLIŞ");
            QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
            ASSERT_TRUE(dlg.isVisible());
            EXPECT_TRUE(dlg.lockedShown());
        }
        EXPECT_EQ(texts(), QStringList(3, "Geçersiz parola!"));
        dlg.SLEPASWORD()->clear();
        typeText(dlg.SLEPASWORD(), rightAtLast ? "lz59" : "YANLIŞ");
        QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        // The result names the chosen application, not the success of the login. It is 1 after
        // four wrong passwords too, so a caller has to look at LOGONOK before going on.
        EXPECT_EQ(dlg.result(), 1);
        EXPECT_EQ(dlg.LOGONOK, rightAtLast);
        // Still three boxes: the fourth wrong password closes the dialog without a message. It is
        // not counted either, so attempts() stays at 3.
        EXPECT_EQ(messages.shown.size(), 3);
        EXPECT_EQ(dlg.attempts(), 3);
    }
}

// The two check boxes behave as one choice, and clicking a picture selects the same application as
// its box. The login at the end shows how the choice reaches the caller through the result.
TEST_F(LoginDialogsTest, SelectionDialogApplicationChoice) {
    writeTable(dir.path(), kAccounts);
    struct Case {
        const char* label;
        // Looked up as QAbstractButton, the common base that lets the same loop click check boxes
        // and pictures alike.
        QStringList clicks;  // object names of the clicked controls
        bool program;
    };
    const QList<Case> cases = {
        {"starts with formulation", {}, true},
        {"maintenance box", {"CBBAKIM"}, false},
        {"maintenance picture", {"PBBAKIM"}, false},
        {"maintenance then formulation", {"CBBAKIM", "CBPROGRAM"}, true},
        {"checked box clicked again stays checked", {"CBPROGRAM", "CBPROGRAM"}, true},
        {"formulation picture after maintenance", {"CBBAKIM", "PBPROGRAM"}, true},
        {"maintenance twice", {"CBBAKIM", "CBBAKIM"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TOP_DLG_WIND dlg(nullptr, "KMWB");
        showActive(dlg);
        for (const QString& name : c.clicks) {
            auto* control = dlg.findChild<QAbstractButton*>(name);
            ASSERT_NE(control, nullptr);
            // A check box reacts to clicks on its indicator and label only, so the centre of a
            // wide one can miss. Eight pixels from the left edge at half height hits the
            // indicator.
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
            // The password field, still empty, takes the focus after every choice.
            EXPECT_TRUE(dlg.SLEPASWORD()->hasFocus());
        }
        EXPECT_EQ(dlg.CBPROGRAM()->isChecked(), c.program);
        // Exactly one of the two is checked at any end state, also after a second click on the
        // checked one, which would switch off an ordinary check box.
        EXPECT_EQ(dlg.CBBAKIM()->isChecked(), !c.program);
        typeText(dlg.SLEPASWORD(), "lz59");
        QTest::keyClick(dlg.SLEPASWORD(), Qt::Key_Return);
        // 1 starts formulation, 2 starts maintenance. A dialog that was left without a choice
        // gives 0.
        EXPECT_EQ(dlg.result(), c.program ? 1 : 2);
        EXPECT_TRUE(dlg.LOGONOK);
    }
}

TEST_F(LoginDialogsTest, SelectionDialogSetUpAndEndings) {
    writeTable(dir.path(), kAccounts);
    TOP_DLG_WIND dlg;
    showActive(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Ruduva_Rir 2.8 - Uygulama Seçim Diyalogu");
    QStringList listed;
    for (int i = 0; i < dlg.CBUSER()->count(); ++i) listed << dlg.CBUSER()->itemText(i);
    // The list is sorted, although the table holds the accounts as KMWB, AHMET, K, ZEYNEP. Without
    // a last user the first sorted name, AHMET, is selected.
    EXPECT_EQ(listed, (QStringList{"AHMET", "K", "KMWB", "ZEYNEP"}));
    EXPECT_EQ(dlg.CBUSER()->currentText(), "AHMET");
    EXPECT_TRUE(dlg.SLEPASWORD()->hasFocus());
    EXPECT_EQ(dlg.balloonTip(), "Parolayı giriniz!");
    EXPECT_EQ(dlg.SLEPASWORD()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dlg.lockedShown());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(dlg.PBTAMAMBUTTON()->toolTip(), "Tamam");
    EXPECT_EQ(dlg.PBEXITBUTTON()->toolTip(), "Çıkış");
    EXPECT_EQ(dlg.CBPROGRAM()->toolTip(), "E n düşük maliyetli karma yem formülasyon  programına geçiş");

    // The lock picture does not follow the typing: it shows the outcome of "Tamam" only.
    dlg.CBUSER()->setCurrentIndex(dlg.CBUSER()->findText("ZEYNEP"));
    typeText(dlg.SLEPASWORD(), "z9");
    EXPECT_TRUE(dlg.lockedShown());
    QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
    // The lock opens with the accepted password. It can still be asked here because the dialog
    // object outlives its window.
    EXPECT_FALSE(dlg.lockedShown());
    EXPECT_EQ(dlg.LOGONID, "ZEYNEP");

    // Leaving: the exit button and the close box both end with 0.
    for (int way = 0; way < 2; ++way) {
        // A last user is given, so an account is already selected. Leaving must still not count as
        // a login.
        TOP_DLG_WIND leave(nullptr, "KMWB");
        showActive(leave);
        if (way == 0) QTest::mouseClick(leave.PBEXITBUTTON(), Qt::LeftButton);
        else leave.close();
        EXPECT_FALSE(leave.isVisible());
        EXPECT_EQ(leave.result(), 0);
        EXPECT_FALSE(leave.LOGONOK);
    }
}

// Without accounts the dialog still opens and takes input, but it refuses every login. The table
// is left empty in one pass and is missing in the other.
TEST_F(LoginDialogsTest, SelectionDialogWithoutUsersOrTable) {
    for (bool tableThere : {true, false}) {
        SCOPED_TRACE(tableThere ? "empty table" : "no table");
        QTemporaryDir root;
        // Replaces the fixture's folder as user root for this pass. It has to be set before the
        // dialog is built, because the constructor already reads the accounts.
        programFolders.userRoot(root.path());
        if (tableThere) writeTable(root.path(), {});
        messages.clear();
        TOP_DLG_WIND dlg;
        EXPECT_EQ(dlg.CBUSER()->count(), 0);
        ASSERT_FALSE(messages.shown.isEmpty());
        // The boxes come from the constructor, as the dialog has not been shown yet at this point.
        EXPECT_EQ(messages.shown.last().text, "Kullanıcı bulunamadı!");
        EXPECT_EQ(messages.shown.last().caption, "Uyarı...");
        EXPECT_EQ(messages.shown.last().owner, &dlg);
        // A missing table brings two boxes: first that the file cannot be opened, and last that no
        // user was found.
        if (!tableThere) { EXPECT_EQ(messages.shown.first().text, "Koruma dosyası açılamıyor..."); }
        showActive(dlg);
        typeText(dlg.SLEPASWORD(), "lz59");
        QTest::keyClick(dlg.SLEPASWORD(), Qt::Key_Return);
        EXPECT_FALSE(dlg.LOGONOK);
        EXPECT_EQ(messages.shown.last().text, "Geçersiz parola!");
    }
}

namespace {

using TableRecord = shellfixtures::UserRecord;

}  // namespace

// Tries eight tables with three typings each, so 24 passes, and takes every pass through both
// login dialogs. The two must agree: the same table, account and password open both or neither.
TEST_F(LoginDialogsTest, LoginThroughEveryKindOfUserTable) {
    const QList<platform::DbfField> wide = usertable::tableFields();
    // The older layout has just a name and a password field of 20 characters each, and its
    // passwords are stored in readable form.
    const QList<platform::DbfField> old = {{"KULL_ID", 'C', 20, 0}, {"PASSWORD", 'C', 20, 0}};
    struct Table {
        const char* label;
        QList<platform::DbfField> fields;
        // The fourth member of a record marks it as deleted. Such records stay in the DBF file and
        // have to be passed over when an account is looked up.
        QList<TableRecord> records;
        QString user;   // the account tried
        QString right;  // the password it was given
        bool opens;     // a right password logs in
    };
    // A readable password opens an account of an old table, but not when it sits in a table of the
    // current layout, even if typed exactly. With a deleted KMWB ahead of the live one, the
    // deleted record's password ESKİ must fail and the live LZ59 must work.
    const QList<Table> tables = {
        {"no PASSWORD field", {{"KULL_ID", 'C', 20, 0}}, {{"KMWB", ""}}, "KMWB", "LZ59", false},
        {"hashed, this value blanked", wide, {{"KMWB", "LZ59"}, {"AHMET", "", false}}, "AHMET", "ŞİFRE", false},
        {"hashed, the other value works", wide, {{"KMWB", "LZ59"}, {"AHMET", "", false}}, "KMWB", "LZ59", true},
        {"hashed, a plain value in it", wide, {{"KMWB", "LZ59"}, {"AHMET", "ŞİFRE", false}}, "AHMET", "ŞİFRE", false},
        {"old plain", old, {{"KMWB", "LZ59"}, {"AHMET", "ŞİFRE"}}, "AHMET", "ŞİFRE", true},
        {"old plain, deleted record of the same name", old,
         {{"KMWB", "ESKİ", true, true}, {"VELİ", "V1", true, true}, {"KMWB", "LZ59"}}, "KMWB", "LZ59", true},
        {"old plain, the deleted record's password", old,
         {{"KMWB", "ESKİ", true, true}, {"KMWB", "LZ59"}}, "KMWB", "ESKİ", false},
        {"old plain, a deleted account", old, {{"VELİ", "V1", true, true}, {"KMWB", "LZ59"}}, "VELİ", "V1", false},
    };
    struct Typed {
        const char* label;
        // Gets the account's own password and returns what to type, so that one list of typings
        // serves all tables.
        std::function<QString(const QString&)> text;
        bool right;
    };
    // The blank matters for the accounts with an emptied password value: a blank typed in must not
    // pass as equal to a blank stored value.
    const QList<Typed> typings = {
        {"typed blank", [](const QString&) { return QStringLiteral(" "); }, false},
        {"typed right", [](const QString& right) { return right; }, true},
        {"typed wrong", [](const QString&) { return QStringLiteral("YANLIŞ"); }, false},
    };
    for (const Table& table : tables) {
        for (const Typed& typed : typings) {
            SCOPED_TRACE(std::string(table.label) + ", " + typed.label);
            QTemporaryDir root;
            programFolders.userRoot(root.path());
            writeUserTable(root.path(), table.fields, table.records);
            // Needs the table on disk and has to finish before the first dialog. Without it the
            // passwords of an old table would not be accepted, as the last test of the file shows
            // for the account dialog.
            KONTPWDBF();  // the start-up check of the program, as it runs before any login
            // A login needs both: an account this table lets in and the right text. "VELİ" with
            // "V1" is typed right, but the deleted account does not open, so false is expected.
            const bool expected = table.opens && typed.right;
            const QString text = typed.text(table.right);

            // The single-mix program's selection dialog: the account picked in the list, if listed.
            messages.clear();
            {
                TOP_DLG_WIND dlg;
                showActive(dlg);
                // findText gives -1 for a name that is not in the list. The default selection then
                // stays, and the deleted account's password is tried against that account, which
                // has to refuse it.
                const int at = dlg.CBUSER()->findText(table.user);
                if (table.user == "VELİ") { EXPECT_EQ(at, -1); }  // a deleted account is not listed
                if (at >= 0) dlg.CBUSER()->setCurrentIndex(at);
                dlg.SLEPASWORD()->setFocus();
                typeText(dlg.SLEPASWORD(), text);
                QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
                EXPECT_EQ(dlg.LOGONOK, expected);
                EXPECT_EQ(dlg.isVisible(), !expected);
                if (!expected) { EXPECT_TRUE(dlg.SLEPASWORD()->text().isEmpty()); }
            }
            // The multi-mix program's login dialog: the name typed in.
            messages.clear();
            {
                LOGONDIALOG dlg;
                showActive(dlg);
                typeText(dlg.NAME(), table.user);
                // Tab moves the focus to the password field, which accepts it only when a name has
                // been entered.
                QTest::keyClick(dlg.NAME(), Qt::Key_Tab);
                typeText(dlg.PASSWORD(), text);
                QTest::keyClick(dlg.PASSWORD(), Qt::Key_Return);
                EXPECT_EQ(dlg.LOGONOK, expected);
                // Checked for both outcomes: the field is emptied after a login as well as after a
                // refusal.
                EXPECT_TRUE(dlg.PASSWORD()->text().isEmpty());
            }
            // Nothing the dialogs showed holds a password or a hash.
            for (const auto& m : messages.shown) {
                // Argon2 hashes in their usual text form begin with this mark, so a stored hash
                // shown in a message would be caught here.
                EXPECT_FALSE(m.text.contains("$argon2"));
                EXPECT_FALSE(m.text.contains(table.right));
            }
        }
    }
}

// A line edit reports Return itself and also lets the key go on to its dialog, which clicks the
// default button. Both ways could confirm, so one key press must be shown to cause one check, and
// must still work when there is no default button.
TEST_F(LoginDialogsTest, EnterInThePasswordFieldConfirmsOnce) {
    writeTable(dir.path(), kAccounts);
    const struct {
        const char* label;
        Qt::Key key;
        // Qt delivers Enter of the number pad with the keypad modifier set, and dialogs treat it
        // as a confirmation in that form.
        Qt::KeyboardModifiers modifiers;
        bool defaultButton;
    } keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier, true},
                {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
                {"Return while no button is the default", Qt::Key_Return, Qt::NoModifier, false}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.label);
        {
            messages.clear();
            TOP_DLG_WIND dlg(nullptr, "KMWB");
            showActive(dlg);
            dlg.PBTAMAMBUTTON()->setDefault(k.defaultButton);
            typeText(dlg.SLEPASWORD(), "yanlış");
            QTest::keyClick(dlg.SLEPASWORD(), k.key, k.modifiers);
            EXPECT_EQ(texts(), QStringList{"Geçersiz parola!"});  // one check, not two
            EXPECT_EQ(dlg.attempts(), 1);
            // Typed straight away, because the refusal has emptied the field and kept the focus
            // there.
            typeText(dlg.SLEPASWORD(), "lz59");
            QTest::keyClick(dlg.SLEPASWORD(), k.key, k.modifiers);
            EXPECT_TRUE(dlg.LOGONOK);
            EXPECT_FALSE(dlg.isVisible());
        }
        {
            messages.clear();
            LOGONDIALOG dlg;
            showActive(dlg);
            dlg.PBTAMAMBUTTON()->setDefault(k.defaultButton);
            typeText(dlg.NAME(), "kmwb");
            QTest::keyClick(dlg.NAME(), Qt::Key_Tab);
            typeText(dlg.PASSWORD(), "yanlış");
            QTest::keyClick(dlg.PASSWORD(), k.key, k.modifiers);
            EXPECT_EQ(texts(), QStringList{"Geçersiz giriş!"});
            // attempt() gives the number of the try now running, so it is 2 after one failure.
            // attempts() of the selection dialog counts the failures and is 1 at the same point.
            EXPECT_EQ(dlg.attempt(), 2);
            // The name has to be typed again, since a refusal in this dialog empties both fields.
            typeText(dlg.NAME(), "kmwb");
            QTest::keyClick(dlg.NAME(), Qt::Key_Tab);
            typeText(dlg.PASSWORD(), "lz59");
            QTest::keyClick(dlg.PASSWORD(), k.key, k.modifiers);
            EXPECT_TRUE(dlg.LOGONOK);
        }
    }
}

// After a refusal the password field is empty, and confirming it again must change nothing. The
// account BOŞ has a blank stored value, so an empty field compared with it would be the easiest
// way to a wrong login.
TEST_F(LoginDialogsTest, WrongPasswordThenTamamAgainStaysRefused) {
    writeUserTable(dir.path(), usertable::tableFields(), {{"KMWB", "LZ59"}, {"BOŞ", "", false}});
    for (const QString& user : {QStringLiteral("BOŞ"), QStringLiteral("KMWB")}) {
        SCOPED_TRACE(user.toStdString());
        messages.clear();
        TOP_DLG_WIND dlg;
        showActive(dlg);
        dlg.CBUSER()->setCurrentIndex(dlg.CBUSER()->findText(user));
        dlg.SLEPASWORD()->setFocus();
        typeText(dlg.SLEPASWORD(), "yanlış");
        QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
        EXPECT_EQ(texts(), QStringList{"Geçersiz parola!"});
        EXPECT_TRUE(dlg.SLEPASWORD()->text().isEmpty());
        // Two rounds of a click and a Return make four more confirmations. If they counted, the
        // limit of the dialog would be reached and it would close, so the checks on visibility and
        // on attempts() below would fail.
        for (int again = 0; again < 2; ++again) {
            QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
            QTest::keyClick(dlg.SLEPASWORD(), Qt::Key_Return);
        }
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(dlg.LOGONOK);
        EXPECT_TRUE(dlg.SLEPASWORD()->text().isEmpty());
        EXPECT_TRUE(dlg.SLEPASWORD()->hasFocus());
        EXPECT_EQ(dlg.attempts(), 1);
    }
}

// Goes through TopDlgWindSelection rather than the dialog itself. choose() returns only when the
// dialog has ended, so the input has to be arranged before the call.
TEST_F(LoginDialogsTest, SelectionAsTheStartUpLoopShowsIt) {
    writeTable(dir.path(), kAccounts);
    // Types into the modal dialog once it is up.
    testsupport::ModalSteps steps({[](QWidget* w) {
        auto* dlg = qobject_cast<TOP_DLG_WIND*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->CBUSER()->setCurrentIndex(dlg->CBUSER()->findText("KMWB"));
        QTest::mouseClick(dlg->CBBAKIM(), Qt::LeftButton, {}, QPoint(8, dlg->CBBAKIM()->height() / 2));
        typeText(dlg->SLEPASWORD(), "lz59");
        QTest::keyClick(dlg->SLEPASWORD(), Qt::Key_Return);
    }});
    TopDlgWindSelection selection;
    // Comes back with result, LOGONOK and LOGONID together, so the caller needs no access to the
    // dialog that produced them.
    const ApplicationChoice choice = selection.choose(QString());
    EXPECT_EQ(choice.result, 2);
    EXPECT_TRUE(choice.LOGONOK);
    EXPECT_EQ(choice.LOGONID, "KMWB");
}

// ---------------------------------------------------------------------------------------------------
// Plain login dialog

TEST_F(LoginDialogsTest, LogonDialogLoginTable) {
    // The same kind of table for the dialog in which the name is typed. Each case needs a fresh
    // dialog, because the number of tries is kept per dialog.
    writeTable(dir.path(), kAccounts);
    struct Case {
        const char* label;
        QString name;
        QString password;
        bool ok;
        bool box;
    };
    // Blanks after a name are ignored, a blank before it makes it another name. K with the
    // password of KMWB must fail, since a name that is just the start of another is not a match.
    // In Turkish capitals "şifre" becomes "ŞİFRE" with a dotted İ, which is how the account was
    // stored.
    const QList<Case> cases = {
        {"small letters", "kmwb", "lz59", true, false},
        {"trailing blanks of the name", "KMWB  ", "LZ59", true, false},
        {"leading blank of the name", " KMWB", "LZ59", false, true},
        {"K is not KMWB", "K", "LZ59", false, true},
        {"another user's password", "AHMET", "LZ59", false, true},
        {"Turkish capitals", "ahmet", "şifre", true, false},
        {"unknown user", "YOK", "LZ59", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages.clear();
        LOGONDIALOG dlg;
        showActive(dlg);
        EXPECT_TRUE(dlg.NAME()->hasFocus());
        typeText(dlg.NAME(), c.name);
        QTest::keyClick(dlg.NAME(), Qt::Key_Tab);
        ASSERT_TRUE(dlg.PASSWORD()->hasFocus());
        typeText(dlg.PASSWORD(), c.password);
        // The field turns the letters into Turkish capitals while they are typed, so its text
        // already differs from the keys pressed: "lz59" reads "LZ59".
        EXPECT_EQ(dlg.PASSWORD()->text(), TRUPPERQZ(c.password));
        QTest::keyClick(dlg.PASSWORD(), Qt::Key_Return);
        EXPECT_EQ(dlg.LOGONOK, c.ok);
        EXPECT_EQ(dlg.isVisible(), !c.ok);
        EXPECT_EQ(messages.shown.size(), c.box ? 1 : 0);
        if (c.ok) {
            EXPECT_EQ(dlg.result(), 1);
            EXPECT_TRUE(dlg.PASSWORD()->text().isEmpty());
            // Filled with blanks to 20 characters: "KMWB" is followed by 16 of them. Comparing it
            // with a name needs a trim first, as the next line does.
            EXPECT_EQ(dlg.LOGONID.size(), 20);
            EXPECT_EQ(dlg.LOGONID.trimmed(), TRUPPERQZ(c.name.trimmed()));
        } else {
            EXPECT_EQ(dlg.attempt(), 2);
            // A refusal starts over from the name, unlike the selection dialog, which keeps its
            // user and clears the password only.
            EXPECT_TRUE(dlg.NAME()->text().isEmpty());
            EXPECT_TRUE(dlg.PASSWORD()->text().isEmpty());
            EXPECT_TRUE(dlg.NAME()->hasFocus());
        }
        if (c.box) {
            EXPECT_EQ(messages.shown[0].text, "Geçersiz giriş!");
            EXPECT_EQ(messages.shown[0].caption, "Hata...");
            EXPECT_EQ(messages.shown[0].owner, &dlg);
        }
    }
}

// The dialog allows three tries in all. This test uses one on an empty name and two on a wrong
// password, which also shows where a message appears and where it does not.
TEST_F(LoginDialogsTest, LogonDialogThreeTries) {
    writeTable(dir.path(), kAccounts);
    LOGONDIALOG dlg;
    showActive(dlg);
    // An empty name: no message, but the try counts.
    QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(dlg.attempt(), 2);
    // The first pass is try 2 and brings the message. The second is try 3, after which the dialog
    // closes silently.
    for (int i = 0; i < 2; ++i) {
        typeText(dlg.NAME(), "KMWB");
        QTest::keyClick(dlg.NAME(), Qt::Key_Tab);
        typeText(dlg.PASSWORD(), "yanlış");
        QTest::keyClick(dlg.PASSWORD(), Qt::Key_Return);
    }
    EXPECT_EQ(texts(), QStringList{"Geçersiz giriş!"});  // the third failure has no message
    EXPECT_FALSE(dlg.isVisible());
    // The result is 1, just as after a login. The failure shows in LOGONOK and in the empty
    // LOGONID.
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_FALSE(dlg.LOGONOK);
    EXPECT_TRUE(dlg.LOGONID.isEmpty());
}

// The password field gives the focus back as long as no name is entered. Escape and the close box
// both end the dialog with 0, where running out of tries ends it with 1.
TEST_F(LoginDialogsTest, LogonDialogFocusRuleCancelAndCaption) {
    writeTable(dir.path(), kAccounts);
    {
        LOGONDIALOG dlg;
        showActive(dlg);
        EXPECT_EQ(dlg.windowTitle(), "Giriş");
        EXPECT_EQ(dlg.balloonTip(), "Kullanıcı adını giriniz!");
        // No password before a name.
        dlg.PASSWORD()->setFocus();
        EXPECT_TRUE(dlg.NAME()->hasFocus());
        // One letter is enough to pass on, although no account is called A. Whether the name
        // exists is decided only when the dialog is confirmed, so an unknown name is not given
        // away here.
        typeText(dlg.NAME(), "a");
        QTest::keyClick(dlg.NAME(), Qt::Key_Tab);
        EXPECT_TRUE(dlg.PASSWORD()->hasFocus());
        EXPECT_EQ(dlg.balloonTip(), "Parolayı giriniz!");
        QTest::keyClick(dlg.PASSWORD(), Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_FALSE(dlg.LOGONOK);
    }
    {
        // The second argument replaces the default caption "Giriş".
        LOGONDIALOG dlg(nullptr, QStringLiteral("Pelvan_Riz 1.0 Giriş"));
        showActive(dlg);
        EXPECT_EQ(dlg.windowTitle(), "Pelvan_Riz 1.0 Giriş");
        typeText(dlg.NAME(), "kmwb");
        dlg.close();
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_FALSE(dlg.LOGONOK);
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Account dialog

namespace {

// Proves the current password with a Tab and fills the other three fields by keyboard.
void fillAccount(NEWPASSWORDDIALOG& dlg, const QString& current, const QString& password, const QString& retype,
                 const QString& name) {
    dlg.CURRENTPASSWORDSLE()->setFocus();
    typeText(dlg.CURRENTPASSWORDSLE(), current);
    // Leaving the field is what checks the current password and frees the other fields, so this
    // Tab must come before anything is typed into them.
    QTest::keyClick(dlg.CURRENTPASSWORDSLE(), Qt::Key_Tab);
    typeText(dlg.NEWPASSWORDSLE(), password);
    QTest::keyClick(dlg.NEWPASSWORDSLE(), Qt::Key_Tab);
    typeText(dlg.RETYPEPASSWORDSLE(), retype);
    QTest::keyClick(dlg.RETYPEPASSWORDSLE(), Qt::Key_Tab);
    // Stops without confirming, so that the caller can choose between Return in this field and a
    // click on the button.
    typeText(dlg.SLENEWUSER(), name);
}

}  // namespace

// Follows a change of name and password from the first key to the stored record, and then looks
// the account up again as a login would.
TEST_F(LoginDialogsTest, AccountDialogChangesTheLoggedInUser) {
    writeTable(dir.path(), kAccounts);
    // The dialog works on the last user, so this has to be set before it is built. The current
    // password asked for is the one of this account.
    programFolders.lastUser("KMWB");
    // The flag after the caption selects the mode: false changes the logged-in account, true adds
    // a new one.
    NEWPASSWORDDIALOG dlg(nullptr, {NEWPASSWORDDIALOG::changeCaption(), false});
    showActive(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Ad ve Parola Değiştir");
    EXPECT_TRUE(dlg.lockedShown());
    dlg.CURRENTPASSWORDSLE()->setFocus();
    typeText(dlg.CURRENTPASSWORDSLE(), "lz59");
    EXPECT_TRUE(dlg.lockedShown());  // not checked while typing
    QTest::keyClick(dlg.CURRENTPASSWORDSLE(), Qt::Key_Tab);
    EXPECT_FALSE(dlg.lockedShown());
    EXPECT_TRUE(dlg.NEWPASSWORDSLE()->hasFocus());
    EXPECT_EQ(dlg.balloonTip(), "Yeni parolayı giriniz!");
    typeText(dlg.NEWPASSWORDSLE(), "yeni");
    // Capitals follow the Turkish rule: the small i of "yeni" becomes İ, not I.
    EXPECT_EQ(dlg.NEWPASSWORDSLE()->text(), "YENİ");
    QTest::keyClick(dlg.NEWPASSWORDSLE(), Qt::Key_Tab);
    typeText(dlg.RETYPEPASSWORDSLE(), "YENİ");
    QTest::keyClick(dlg.RETYPEPASSWORDSLE(), Qt::Key_Tab);
    EXPECT_EQ(dlg.balloonTip(), "Yeni kullanıcı adı giriniz!");
    typeText(dlg.SLENEWUSER(), "ali");
    QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty()) << texts().join('|').toStdString();
    EXPECT_TRUE(dlg.written());
    EXPECT_FALSE(dlg.isVisible());

    const QList<Row> rows = readRows(dir.path());
    // Still four rows, with the new values in row 0: the record is changed in place and not
    // appended.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].name, "ALİ");
    // The typed password need not be in capitals: "yeni" is accepted for what was entered as
    // "YENİ", and further down "Yeni" is accepted as well.
    EXPECT_TRUE(passwordhash::matches("yeni", rows[0].password));
    EXPECT_FALSE(passwordhash::matches("LZ59", rows[0].password));
    EXPECT_EQ(rows[1].name, "AHMET");
    EXPECT_TRUE(passwordhash::matches("ŞİFRE", rows[1].password));
    // The last login is not changed; the renamed account logs in with its new password.
    EXPECT_EQ(programState().CLASTUSER, "KMWB");
    KSERVER server;
    EXPECT_FALSE(server.seekUser("KMWB"));
    // checkPassword gets no name and tests the account found by the last seekUser. The ASSERT
    // stops the test here if there is no such account to check against.
    ASSERT_TRUE(server.seekUser("ali"));
    EXPECT_TRUE(server.checkPassword("Yeni"));
}

// Adding needs the password of the logged-in account, here AHMET, and leaves that account as it
// was. The password typed for the new user goes to the new record only.
TEST_F(LoginDialogsTest, AccountDialogAddsAUser) {
    writeTable(dir.path(), kAccounts);
    programFolders.lastUser("AHMET");
    NEWPASSWORDDIALOG dlg(nullptr, {NEWPASSWORDDIALOG::addCaption(), true});
    showActive(dlg);
    EXPECT_TRUE(dlg.addMode());
    EXPECT_EQ(dlg.windowTitle(), "Yeni Kullanıcı Ekle");
    fillAccount(dlg, "şifre", "v1", "v1", "veli");
    QTest::keyClick(dlg.SLENEWUSER(), Qt::Key_Return);
    EXPECT_TRUE(dlg.written());
    const QList<Row> rows = readRows(dir.path());
    ASSERT_EQ(rows.size(), 5);
    // The new record is appended, so it is row 4 in the file, while userNames() returns it in its
    // sorted place between KMWB and ZEYNEP.
    EXPECT_EQ(rows[4].name, "VELİ");
    EXPECT_TRUE(passwordhash::matches("V1", rows[4].password));
    EXPECT_TRUE(passwordhash::matches("ŞİFRE", rows[1].password));
    KSERVER server;
    EXPECT_EQ(server.userNames(), (QStringList{"AHMET", "K", "KMWB", "VELİ", "ZEYNEP"}));
}

// Each refusal must keep the dialog open, put the focus into the field to correct and leave the
// table file untouched.
TEST_F(LoginDialogsTest, AccountDialogRefusals) {
    writeTable(dir.path(), kAccounts);
    programFolders.lastUser("KMWB");
    // Taken once for all cases. A case that wrote anything would make its own comparison fail and
    // those of the cases after it.
    const QByteArray before = tableBytes();
    struct Case {
        const char* label;
        bool add;
        QString password;
        QString retype;
        QString name;
        QString box;         // empty: no message
        const char* focus;   // the field that gets the focus
    };
    // 21 letters, refused both as a name and as a password. It is one more than the 20 characters
    // that LOGONID is filled up to.
    const QString longText(21, 'A');
    // Some refusals are silent and only move the focus: passwords that differ, a blank new
    // password, and adding without a name. The missing name does bring a message when an account
    // is changed. Taken names are recognised in small letters too, so "kmwb" cannot be added
    // beside KMWB.
    const QList<Case> cases = {
        {"change to another user's name", false, "N1", "N1", "ahmet", newpassword::kNameTaken, "SLENEWUSER"},
        {"change with an empty name", false, "N1", "N1", "", newpassword::kNameEmpty, "SLENEWUSER"},
        {"change with blanks as name", false, "N1", "N1", "   ", newpassword::kNameEmpty, "SLENEWUSER"},
        {"name too long", false, "N1", "N1", longText, newpassword::kTooLong, "SLENEWUSER"},
        {"password too long", false, longText, longText, "KMWB", newpassword::kTooLong, "NEWPASSWORDSLE"},
        {"retyped password differs", false, "N1", "N2", "KMWB", "", "NEWPASSWORDSLE"},
        {"blank new password", false, "  ", "  ", "KMWB", "", "NEWPASSWORDSLE"},
        {"add an existing name in small letters", true, "N1", "N1", "kmwb", newpassword::kNameTaken, "SLENEWUSER"},
        {"add without a name", true, "N1", "N1", "", "", "SLENEWUSER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages.clear();
        NEWPASSWORDDIALOG dlg(nullptr, {QStringLiteral("x"), c.add});
        showActive(dlg);
        fillAccount(dlg, "LZ59", c.password, c.retype, c.name);
        QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(dlg.written());
        EXPECT_EQ(texts(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
        if (!c.box.isEmpty()) { EXPECT_EQ(messages.shown[0].caption, "Uyarı..."); }
        // The next line reads through this pointer, so a missing focus has to stop the test first.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
        EXPECT_EQ(tableBytes(), before);
    }
}

// Keeping one's own name is no clash with an existing account, although "kmwb" is in the table.
// The new password is typed once small and once in capitals, and the two count as equal.
TEST_F(LoginDialogsTest, AccountDialogKeepsItsOwnNameAndStoresTurkishCapitals) {
    writeTable(dir.path(), {{"KMWB", "LZ59"}, {"AHMET", "ŞİFRE"}});
    programFolders.lastUser("KMWB");
    NEWPASSWORDDIALOG dlg(nullptr, {NEWPASSWORDDIALOG::changeCaption(), false});
    showActive(dlg);
    fillAccount(dlg, "LZ59", "iğne", "İĞNE", "kmwb");
    QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
    EXPECT_TRUE(dlg.written());
    const QList<Row> rows = readRows(dir.path());
    EXPECT_EQ(rows[0].name, "KMWB");
    EXPECT_TRUE(passwordhash::matches("İĞNE", rows[0].password));
    EXPECT_FALSE(passwordhash::matches("IĞNE", rows[0].password));
}

// The current password works as a key for the other fields. The steps build on each other in one
// dialog: closed fields, a wrong password, a right one, a return to the start, and leaving.
TEST_F(LoginDialogsTest, AccountDialogLockAndFieldOrder) {
    writeTable(dir.path(), kAccounts);
    programFolders.lastUser("KMWB");
    NEWPASSWORDDIALOG dlg(nullptr, {NEWPASSWORDDIALOG::changeCaption(), false});
    showActive(dlg);

    // Nothing after the current password can be entered before it.
    for (QLineEdit* later : {dlg.SLENEWUSER(), dlg.RETYPEPASSWORDSLE(), dlg.NEWPASSWORDSLE()}) {
        SCOPED_TRACE(later->objectName().toStdString());
        later->setFocus();
        EXPECT_TRUE(dlg.CURRENTPASSWORDSLE()->hasFocus());
        EXPECT_EQ(dlg.balloonTip(), "Mevcut parolayı giriniz!");
    }

    // A wrong current password: moving on starts over.
    typeText(dlg.CURRENTPASSWORDSLE(), "lz58");
    // Clicking another field also counts as leaving, so the wrong password is checked, cleared and
    // asked for again. The click does not get the focus.
    QTest::mouseClick(dlg.NEWPASSWORDSLE(), Qt::LeftButton);
    EXPECT_TRUE(dlg.CURRENTPASSWORDSLE()->hasFocus());
    EXPECT_TRUE(dlg.CURRENTPASSWORDSLE()->text().isEmpty());
    EXPECT_TRUE(dlg.lockedShown());
    EXPECT_EQ(dlg.balloonTip(), "Mevcut parolayı giriniz!");

    // Enter proves it and moves on.
    typeText(dlg.CURRENTPASSWORDSLE(), "lz59");
    // In this field Return acts like Tab: it checks the password and moves on, and does not
    // confirm the dialog.
    QTest::keyClick(dlg.CURRENTPASSWORDSLE(), Qt::Key_Return);
    EXPECT_FALSE(dlg.lockedShown());
    EXPECT_TRUE(dlg.NEWPASSWORDSLE()->hasFocus());
    typeText(dlg.NEWPASSWORDSLE(), "abc");
    QTest::keyClick(dlg.NEWPASSWORDSLE(), Qt::Key_Tab);
    typeText(dlg.RETYPEPASSWORDSLE(), "abc");

    // Back to the current password: every field empty, locked again.
    QTest::mouseClick(dlg.CURRENTPASSWORDSLE(), Qt::LeftButton);
    EXPECT_TRUE(dlg.lockedShown());
    for (QLineEdit* e : {dlg.CURRENTPASSWORDSLE(), dlg.NEWPASSWORDSLE(), dlg.RETYPEPASSWORDSLE(), dlg.SLENEWUSER()})
        EXPECT_TRUE(e->text().isEmpty());

    // Escape in an edit cancels; nothing is written.
    const QByteArray before = tableBytes();
    QTest::keyClick(dlg.CURRENTPASSWORDSLE(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.written());
    EXPECT_EQ(tableBytes(), before);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The last user was renamed or removed in the meantime. The dialog must not fall back on another
// account, so the passwords of KMWB and AHMET are tried and have to leave it locked.
TEST_F(LoginDialogsTest, AccountDialogForAUserNoLongerInTheTable) {
    writeTable(dir.path(), kAccounts);
    programFolders.lastUser("ESKİAD");
    NEWPASSWORDDIALOG dlg(nullptr, {NEWPASSWORDDIALOG::changeCaption(), false});
    showActive(dlg);
    for (const QString& tried : {QStringLiteral("LZ59"), QStringLiteral("ŞİFRE"), QStringLiteral("")}) {
        dlg.CURRENTPASSWORDSLE()->setFocus();
        typeText(dlg.CURRENTPASSWORDSLE(), tried);
        QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
        EXPECT_TRUE(dlg.lockedShown());
        EXPECT_TRUE(dlg.isVisible());
    }
    EXPECT_FALSE(dlg.written());
}

TEST_F(LoginDialogsTest, AccountDialogOnAnOldTableNotYetWidenedWritesNothing) {
    // A table of an older version that the start-up check could not rebuild: its plain passwords are
    // never read, so nobody can prove himself and nothing is written.
    const QString path = dir.filePath(usertable::kTableName);
    // Written in the older two-field layout, and KONTPWDBF is not called afterwards.
    // LoginThroughEveryKindOfUserTable calls it, and there the same kind of table lets its users
    // in.
    writeUserTable(dir.path(), {{"KULL_ID", 'C', 20, 0}, {"PASSWORD", 'C', 20, 0}}, {{"KMWB", "LZ59"}});
    programFolders.lastUser("KMWB");
    const QByteArray before = tableBytes();
    for (bool add : {false, true}) {
        SCOPED_TRACE(add ? "add" : "change");
        messages.clear();
        NEWPASSWORDDIALOG dlg(nullptr, {QStringLiteral("x"), add});
        // The constructor reports the table once, before the dialog is shown, and in both modes.
        EXPECT_EQ(texts(), QStringList{usertable::kCannotOpen});
        showActive(dlg);
        // Types the correct password of KMWB on purpose. It is refused all the same, so the lock
        // stays closed and the other entries have no effect.
        fillAccount(dlg, "lz59", "YENİ", "YENİ", "VELİ");
        EXPECT_TRUE(dlg.lockedShown());
        QTest::mouseClick(dlg.PBTAMAMBUTTON(), Qt::LeftButton);
        EXPECT_TRUE(dlg.lockedShown());
        EXPECT_FALSE(dlg.written());
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(tableBytes(), before);
    }
    EXPECT_TRUE(QFileInfo::exists(path));
}

}  // namespace login_dialogs_test
}  // namespace
