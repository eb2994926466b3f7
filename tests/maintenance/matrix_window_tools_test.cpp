// The tools of the reference-matrix window on the default tables: the prices-and-stock window, column
// arithmetic and nutrient linking run from the window's menu with their dialogs driven by key and mouse
// events; the save of tool-changed rows interrupted at every step of the writer; and one run through
// the real program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

#include "controls/icon_push_button.h"
#include "core/tables/crypt_server.h"
#include "core/text/number_text.h"
#include "editing/choice_dialogs.h"
#include "editing/mbm_wind.h"
#include "maintenance/matrix_tools.h"
#include "maintenance/matrix_window.h"
#include "maintenance/price_stock_window.h"
#include "maintenance_harness.h"
#include "matrix_save_interruption.h"
#include "reference_fixture.h"
#include "shell/dialogs/colon_maths.h"
#include "tests/common/active_window.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/grid_clicks.h"

namespace {
namespace matrix_window_tools_test {

namespace {

// Pads on the left to the eleven characters in which the numeric columns hold their text:
// "17.0000" gains four blanks and an empty text becomes eleven blanks. Longer text is not cut, so
// a value that has grown too wide fails the comparison instead of passing shortened.
QString cell(const QString& text) { return text.rightJustified(11); }

// Steps run one after the other while a command shows its modal dialogs: each is polled until the
// dialog it works in is the active modal one. Whatever is still open after the deadline is cancelled,
// so a stuck script fails instead of blocking.
class ModalScript {
public:
    // The timer already runs before a step has been queued. That does no harm, because it can fire
    // only once an event loop turns, which happens inside the command called after the steps were
    // added.
    ModalScript() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
        deadline_.start();
    }
    // Runs at the end of the block around the command. A step still queued then means that the
    // command returned without showing the dialog the step was waiting for, so tests queue steps
    // only for dialogs they expect.
    ~ModalScript() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog steps did not run"; }

    // Queues work for one dialog type. The wrapper answers false while another dialog, or none, is
    // the active modal one, which leaves the step at the front for the next tick; later steps
    // cannot overtake it.
    template <class Dialog>
    void in(std::function<void(Dialog*)> act) {
        steps_.push_back([act = std::move(act)] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) return false;
            act(dialog);
            return true;
        });
    }

private:
    // Called every 10 ms from whichever event loop is turning, including the one of an open modal
    // dialog. That is how clicks reach a dialog while the command that opened it is still blocked.
    void poll() {
        // Twenty seconds for the whole script, not for each step. Past that, each tick rejects the
        // dialog active at the moment, so nested dialogs close one after another and the blocked
        // command can return.
        if (deadline_.elapsed() > 20000) {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog was left open: " << modal->objectName().toStdString();
                if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            }
            steps_.clear();
            return;
        }
        // One step at most is tried per tick, and it leaves the queue only after it has reported
        // true.
        if (!steps_.empty() && steps_.front()()) steps_.pop_front();
    }

    QTimer timer_;
    QElapsedTimer deadline_;
    std::deque<std::function<bool()>> steps_;
};

// Each test gets its own window on the reference tables. Records and fields of the server count
// from 1 while before_ counts from 0, so before_[2][2] is the third field of record 3.
class MatrixWindowTools : public maintenancetest::ReferenceRootTest {
protected:
    // The base class has to run first, since the window reads the tables it provides. The snapshot
    // is taken only once the window is ready, and boxes shown while opening are dropped so that
    // tests can count their own from zero.
    void SetUp() override {
        maintenancetest::ReferenceRootTest::SetUp();
        window_ = std::make_unique<maintenance::RM_EDIT_WINDOW>(nullptr);
        ASSERT_TRUE(window_->isReady());
        window_->resize(1200, 600);
        ASSERT_TRUE(testsupport::showAsActiveWindow(window_.get()));
        before_ = rows();
        messages_.shown.clear();
    }
    // The window is destroyed before the base class tears down, so it is not alive while the
    // tables it works on are taken away.
    void TearDown() override {
        window_.reset();
        maintenancetest::ReferenceRootTest::TearDown();
    }

    platform::ArrayServer* server() const { return window_->BROWSER()->server(); }
    QList<QVariantList> rows() const { return server()->rows(); }
    QString value(int recNo, const QString& field) const { return server()->value(recNo, field).toString(); }
    // Looks the grid column up by field name, so the clicks do not depend on the order of the
    // columns.
    int column(const QString& field) const { return window_->BROWSER()->columnNumber(field); }
    // A command of the window's menu (5xx) or of its context menu (14xx).
    void choose(int id) { ASSERT_TRUE((id >= 1400 ? window_->contextMenu() : window_->menu())->chooseCommand(id)) << id; }
    // The cell clicked, so that its row and column are current.
    void select(const QString& field, int row) { testsupport::clickGridCell(window_->BROWSER(), column(field), row); }

    std::unique_ptr<maintenance::RM_EDIT_WINDOW> window_;
    QList<QVariantList> before_;
};

// Row 3 and HP are made current first, although the dialog works on rows 1 and 2: the end of the
// test checks that the command puts the position back where the user had left it.
TEST_F(MatrixWindowTools, PricesAndStockComeBackIntoTheRows) {
    select(QStringLiteral("HP"), 3);
    const bool stock2 = server()->value(2, "STOKDA").toBool();
    {
        ModalScript script;
        script.in<FIAT_STOK_YAZ_WIN>([](FIAT_STOK_YAZ_WIN* w) {
            // The first digit is typed on the grid itself, which opens the cell editor; the rest
            // goes to that editor. "1" and "2,5a" together must give 12.500: the comma is taken as
            // the decimal point and the letter is dropped.
            testsupport::clickGridCell(w->BROWSER(), 3, 1);
            QTest::keyClicks(w->BROWSER(), "1");
            QTest::keyClicks(w->BROWSER()->cellEditor(), "2,5a");
            QTest::keyClick(w->BROWSER()->cellEditor(), Qt::Key_Return);
            // A single click on column 4 flips the stock flag of row 2; no editor is involved.
            testsupport::clickGridCell(w->BROWSER(), 4, 2);
            QTest::mouseClick(w->button("PBKAYDET"), Qt::LeftButton);
        });
        // Blocks until the prices window has closed. The script above works during this call, and
        // its destructor then checks that the step really ran.
        choose(575);
    }
    EXPECT_EQ(value(1, "FIATI"), QStringLiteral("     12.500"));
    EXPECT_EQ(server()->value(2, "STOKDA").toBool(), !stock2);
    // Row 3 was not edited, yet its price is compared in trimmed and re-padded form, since writing
    // back may change the blanks around a price but not its digits.
    EXPECT_EQ(value(3, "FIATI"), before_[2][2].toString().trimmed().rightJustified(11));
    EXPECT_EQ(value(1, "YM_ADI"), before_[0][1].toString()) << "names are not written back";
    EXPECT_TRUE(window_->LRMCHANGE());
    EXPECT_EQ(server()->recNo(), 3);
    EXPECT_EQ(window_->BROWSER()->currentColumnNo(), column(QStringLiteral("HP")));
    EXPECT_TRUE(messages_.shown.isEmpty());
}

// Same window, reached through the context menu this time. A flag is clicked and a further button
// used before cancelling, so there is something to lose, and the prepared answer is No.
TEST_F(MatrixWindowTools, PricesAndStockCancelledLeaveTheRows) {
    select(QStringLiteral("HP"), 2);
    messages_.answer(platform::mb::IdNo);
    {
        ModalScript script;
        script.in<FIAT_STOK_YAZ_WIN>([](FIAT_STOK_YAZ_WIN* w) {
            testsupport::clickGridCell(w->BROWSER(), 4, 1);
            QTest::mouseClick(w->button("PBHKALDIR"), Qt::LeftButton);
            QTest::mouseClick(w->button("PBIPTAL"), Qt::LeftButton);
        });
        choose(1462);
    }
    EXPECT_TRUE(rows() == before_);
    EXPECT_FALSE(window_->LRMCHANGE());
    EXPECT_EQ(server()->recNo(), 2);
    // Exactly one box for the whole visit, so the answer queued above was the only one needed.
    EXPECT_EQ(messages_.shown.size(), 1);
}

// Column arithmetic from the menu: the column clicked, the operand typed, an operation clicked, the
// question answered.
TEST_F(MatrixWindowTools, ColumnArithmetic) {
    // One row per way the command can end. An answer of 0 means that no question is expected and
    // none is prepared; "changed" decides both the flag of the window and how the expected column
    // is computed.
    struct Case {
        const char* name;
        const char* column;
        const char* operand;  // nullptr: "İptal" in the dialog
        char op;
        int answer;
        bool changed;
        QStringList boxes;  // texts shown, in order (the first line of each)
    } cases[] = {
        {"plus 5 on HP", "HP", "5", '+', platform::mb::IdYes, true, {"Seçili kolona (HP=HP+5.0000) işlemi uygulanacak"}},
        {"No to the question", "HP", "5", '+', platform::mb::IdNo, false, {"Seçili kolona (HP=HP+5.0000) işlemi uygulanacak"}},
        {"dialog cancelled", "HP", nullptr, '+', 0, false, {}},
        {"times another column", "HP", "KM", '*', platform::mb::IdYes, true,
         {"Seçili referans matrise (HP=HP*KM) işlemi uygulanacak"}},
        {"the stock flag as operand", "HP", "STOKDA", '+', 0, false, {"Aritmetikte kullanılacak kolon sayısal değil (STOKDA)!"}},
        {"the column itself", "HP", "HP", '-', 0, false, {"Farklı bir besin maddesi seçilmedi..."}},
        {"on the stock column", "STOKDA", nullptr, '+', 0, false, {"Aritmetik için önce sayısal bir kolon seçiniz!"}},
        {"on the price", "FIATI", "2", '*', platform::mb::IdYes, true, {"Seçili kolona (FIATI=FIATI*2.0000) işlemi uygulanacak"}},
    };
    // Rows, change flag and messages are put back for each case, so a case never builds on the
    // sums of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server()->setRows(before_);
        window_->RMCHANGE(false);
        messages_.clear();
        if (c.answer) messages_.answer(c.answer);
        select(QString::fromLatin1(c.column), 4);
        // On the stock column the command stops with a message before its dialog appears. Queuing
        // a step there would make the script fail for a dialog that rightly never came.
        const bool dialogExpected = QLatin1String(c.column) != QLatin1String("STOKDA");
        {
            ModalScript script;
            if (dialogExpected)
                script.in<COLONMATHS>([&c](COLONMATHS* d) {
                    if (!c.operand) {
                        QTest::mouseClick(d->PBIPTALButton(), Qt::LeftButton);
                        return;
                    }
                    // The same field takes a number or the name of another column; the text typed
                    // decides which of the two the operation uses.
                    QTest::keyClicks(d->CBVALAP(), QString::fromLatin1(c.operand));
                    // Division is what remains at the end of this chain; the cases above use plus,
                    // times and minus.
                    QPushButton* b = c.op == '+' ? d->PBARTIButton() : c.op == '-' ? d->PBEKSIButton()
                                   : c.op == '*' ? d->PBCARPIButton() : d->PBBOLUButton();
                    QTest::mouseClick(b, Qt::LeftButton);
                });
            choose(590);
        }
        QStringList shown;
        // Only the first line of each box is kept, so the case table need not repeat the
        // explanations below it. Comparing the whole list also catches a box too many or in the
        // wrong order.
        for (const auto& m : messages_.shown) shown << m.text.section(QLatin1Char('\n'), 0, 0);
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(window_->LRMCHANGE(), c.changed);
        const QString field = QString::fromLatin1(c.column);
        // Every row is checked, including in the cases that must change nothing, where the
        // expected text is the old one, blanks included.
        for (int r = 1; r <= server()->recCount(); ++r) {
            const QString old = before_[r - 1][server()->fieldPos(field) - 1].toString();
            QString expected = old;
            if (c.changed) {
                // Written out: an empty value stays empty under "*"; "+" of an empty value is the operand.
                const bool byColumn = QLatin1String(c.operand) == QLatin1String("KM");
                // KM can be read after the run because the operation writes the selected column
                // only, so the operand still has its old value.
                const QString operand = byColumn ? value(r, "KM") : QString::fromLatin1(c.operand);
                const bool missing = old.trimmed().isEmpty() || operand.trimmed().isEmpty();
                // Times or plus is enough here, because no case that changes the rows uses minus
                // or division. With 8.5 in HP, plus 5 gives "13.5000", padded to eleven
                // characters.
                const double product = c.op == '*' ? numberTextValue(old) * numberTextValue(operand)
                                                   : numberTextValue(old) + numberTextValue(operand);
                // An absent factor must not turn into 0.0000: under "*" the cell stays blank.
                // Under "+" the blank counts as zero, so blank plus 5 is 5.0000.
                expected = missing && c.op == '*' ? cell("") : cell(QString::number(product, 'f', 4));
            }
            EXPECT_EQ(value(r, field), expected) << r;
        }
        if (c.changed) EXPECT_EQ(server()->recNo(), 1) << "the first row is current after a run";
        else EXPECT_EQ(server()->recNo(), 4) << "a stop keeps the row";
    }
}

// Linking on the row of Mısır: HP given a new value, HYAG and CA linked. Each dialog cancelled once.
TEST_F(MatrixWindowTools, NutrientLinking) {
    // The choice dialog lists these names in this order, so index plus one is the row to click.
    const QStringList names = maintenance::matrixtools::linkCandidates(*server());
    const int hp = int(names.indexOf("HP")) + 1;
    QStringList linked = names;
    // The marking dialog leaves out the nutrient chosen before, which moves the rows after it up
    // by one. The rows of HYAG and CA are therefore looked up in the list without HP.
    linked.removeAll("HP");
    const int hyag = int(linked.indexOf("HYAG")) + 1, ca = int(linked.indexOf("CA")) + 1;
    // The values follow the order in which the dialogs appear; each names the place where the case
    // backs out.
    enum Stop { None, Choice, Value, Marks, Question };
    struct Case {
        const char* name;
        Stop stop;
    } cases[] = {{"run", None}, {"choice cancelled", Choice}, {"value cancelled", Value}, {"marks cancelled", Marks},
                 {"No to the question", Question}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server()->setRows(before_);
        window_->RMCHANGE(false);
        messages_.clear();
        messages_.answer(c.stop == Question ? platform::mb::IdNo : platform::mb::IdYes);
        select(QStringLiteral("YM_ADI"), 1);
        // Declared outside the script's block because the step fills it while the command runs and
        // it is checked afterwards.
        QString prompt;
        {
            ModalScript script;
            // This step always runs. The later ones are queued only if the case gets that far,
            // since a step left over would be reported as a failure.
            script.in<BCHOICE>([&](BCHOICE* d) {
                testsupport::clickGridCell(d->BROWSER(), 3, hp);
                QTest::mouseClick(c.stop == Choice ? d->PBIPTALButton() : d->PBTAMAMButton(), Qt::LeftButton);
            });
            if (c.stop != Choice)
                script.in<MBM_WIND>([&](MBM_WIND* d) {
                    prompt = d->FIXEDTEXT1()->text();
                    // The field comes up with text in it, so everything is selected first;
                    // otherwise "17" would be added to that text.
                    QTest::keyClick(d->MBM_EDIT(), Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(d->MBM_EDIT(), "17");
                    QTest::mouseClick(c.stop == Value ? d->PBIPTALButton() : d->PBTAMAMButton(), Qt::LeftButton);
                });
            if (c.stop != Choice && c.stop != Value)
                script.in<BMARKTOPBOT>([&](BMARKTOPBOT* d) {
                    testsupport::clickGridCell(d->BROWSER(), 3, hyag);
                    testsupport::clickGridCell(d->BROWSER(), 3, ca);
                    QTest::mouseClick(c.stop == Marks ? d->PBIPTALButton() : d->PBTAMAMButton(), Qt::LeftButton);
                });
            choose(592);
        }
        if (c.stop != Choice) { EXPECT_EQ(prompt, QStringLiteral("Mısır->HP Değerini Giriniz:")); }
        // Wherever the user backs out, even at the last question after a value and marks were
        // given, no row may be touched and the window must not count as changed.
        if (c.stop != None) {
            EXPECT_TRUE(rows() == before_);
            EXPECT_FALSE(window_->LRMCHANGE());
            continue;
        }
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_TRUE(messages_.shown[0].text.startsWith("Referans Matrisi bir satır boyunca değiştirmek üzeresiniz..."));
        // The new value over the old one, 17 / 8.5 = 2, is the factor for the marked nutrients, so
        // CA doubles as well. KM was not marked and row 2 was not current, so both must keep their
        // old text.
        EXPECT_EQ(value(1, "HP"), cell("17.0000"));
        EXPECT_EQ(value(1, "HYAG"), cell("7.6000"));  // 3.8 * 17 / 8.5
        EXPECT_EQ(value(1, "CA"), cell("0.0400"));
        EXPECT_EQ(value(1, "KM"), before_[0][server()->fieldPos("KM") - 1].toString());
        EXPECT_EQ(value(2, "HYAG"), before_[1][server()->fieldPos("HYAG") - 1].toString());
        EXPECT_TRUE(window_->LRMCHANGE());
    }
}

TEST_F(MatrixWindowTools, LinkingFromAZeroMacroIsRefusedBeforeAnyValueIsAsked) {
    // Written straight into the server, past the window's commands, so the change flag stays false
    // and can still show whether the command set it.
    server()->putValue(1, server()->fieldPos("HP"), cell("0.0000"));
    const QList<QVariantList> withZero = rows();
    const int hp = int(maintenance::matrixtools::linkCandidates(*server()).indexOf("HP")) + 1;
    select(QStringLiteral("YM_ADI"), 1);
    {
        ModalScript script;
        // Only the choice dialog is scripted. If the command went on to ask for a value, that
        // dialog would stay open until the deadline and fail the test.
        script.in<BCHOICE>([&](BCHOICE* d) {
            testsupport::clickGridCell(d->BROWSER(), 3, hp);
            QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton);
        });
        choose(1472);
    }
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].caption, QStringLiteral("Uyarı..."));
    EXPECT_TRUE(messages_.shown[0].text.startsWith("Seçilen makro besin maddesinin değeri sıfır!"));
    EXPECT_TRUE(rows() == withZero);
    EXPECT_FALSE(window_->LRMCHANGE());
}

// The shipped matrix has none of the mineral columns: the commands name every one it lacks, before
// asking anything, and change nothing.
TEST_F(MatrixWindowTools, BalanceOnTablesWithoutMineralsNamesTheMissingColumns) {
    // No script is needed, because both commands must end with their message alone. They need
    // different columns, hence the two lists: 594 includes SULFUR and DCAD, 595 ends with ED.
    for (int id : {594, 595}) {
        messages_.shown.clear();
        choose(id);
        ASSERT_EQ(messages_.shown.size(), 1) << id;
        EXPECT_EQ(messages_.shown[0].caption, QStringLiteral("Uyarı..."));
        EXPECT_EQ(messages_.shown[0].text,
                  id == 594 ? QStringLiteral("Referans matriste POTASYUM, SODYUM, KLOR, SULFUR, DCAD kolonları yok!\n\n"
                                             "Hesaplama yapılmadı.")
                            : QStringLiteral("Referans matriste POTASYUM, SODYUM, KLOR, ED kolonları yok!\n\n"
                                             "Hesaplama yapılmadı."));
        EXPECT_TRUE(rows() == before_);
        EXPECT_FALSE(window_->LRMCHANGE());
    }
}

// The tools write no table: the window's save does, and it can be interrupted at every step.
TEST_F(MatrixWindowTools, SaveOfToolChangedRowsInterruptedLeavesTheOldMatrix) {
    // This Yes is for the arithmetic question; the save needs rows that a tool has really changed,
    // which the assertion on the change flag makes sure of.
    messages_.answer(platform::mb::IdYes);
    select(QStringLiteral("HP"), 1);
    {
        ModalScript script;
        script.in<COLONMATHS>([](COLONMATHS* d) {
            QTest::keyClicks(d->CBVALAP(), "5");
            QTest::mouseClick(d->PBARTIButton(), Qt::LeftButton);
        });
        choose(590);
    }
    ASSERT_TRUE(window_->LRMCHANGE());
    // The window must still hold its unsaved values after all the interruptions, because the plain
    // save below starts from them.
    maintenancetest::expectMatrixSaveInterruptible(*window_, messages_, root(), transactionFolder(), dir_.path());

    // Unhindered, the window's save writes the changed values, read back through the enciphering server.
    EXPECT_TRUE(window_->RMATRIXKAYDI());
    // A server of its own reads the file back, so the comparison is with what is on disk and not
    // with the rows in memory. The next check ties the value to old HP plus 5, so that an
    // unchanged file could not pass.
    CRYPTDBSERVER matrix(table(reftables::kMatrix), true, true);
    matrix.goTop();
    EXPECT_EQ(matrix.FIELDGET(QStringLiteral("HP")).toString(), value(1, "HP"));
    EXPECT_EQ(value(1, "HP"),
              cell(QString::number(numberTextValue(before_[0][server()->fieldPos("HP") - 1].toString()) + 5, 'f', 4)));
    EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
}

}  // namespace

// Through the real program: the matrix window opened with keys, a price typed and a stock flag clicked
// in the prices window, "+ 5" on HP by column arithmetic, the matrix saved; the window opened again
// shows the values read back through the enciphering server.
TEST(MatrixWindowToolsEndToEnd, PricesStockAndArithmeticAreSaved) {
    // The calls on "run" only queue steps; nothing happens until start() below. A step that
    // returns false is tried again, so the variables captured by reference must live until start()
    // has returned.
    maintenancetest::ProgramRun run;
    // Replaces the question with one that does nothing, so it cannot stop the run. The setting is
    // static and is taken back after the run, or it would reach into other tests.
    maintenance::RM_EDIT_WINDOW::setBackupQuestion([](QWidget*) {});
    // Gives null both when there is no shell and when the matrix window is not open; steps use
    // this to wait for either state.
    auto matrixWindow = [](SSHELLWINDOW* shell) {
        return shell ? qobject_cast<maintenance::RM_EDIT_WINDOW*>(shell->GETDWINDOW(maintenance::kMatrixWindowClass)) : nullptr;
    };
    // The menu key is a step of its own because the popup appears only after the Alt key has been
    // handled; until then the step asks to be repeated.
    auto popupKey = [](Qt::Key key) {
        return [key] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup) return false;
            QTest::keyClick(popup, key);
            return true;
        };
    };
    QList<QVariantList> before, saved, reopened;
    bool stockBefore = false;
    auto openMatrix = [&] {
        run.thenInShell([](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_G, Qt::AltModifier); });
        run.then(popupKey(Qt::Key_M));
    };
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    openMatrix();
    // Once the matrix window is open (it opens after the menu has closed) and no modal window is up.
    auto inMatrixWindow = [&](std::function<void(SSHELLWINDOW*, maintenance::RM_EDIT_WINDOW*)> act) {
        run.then([matrixWindow, act = std::move(act)] {
            SSHELLWINDOW* shell = maintenancetest::visibleShell();
            auto* window = matrixWindow(shell);
            // All of these must hold before keys are sent. With a dialog or menu still up, or the
            // shell not yet active again, the next Alt key would go to the wrong window.
            if (!window || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
                !testsupport::activeAgain(shell))
                return false;
            act(shell, window);
            return true;
        });
    };
    // Alt+Y, D: the prices window.
    inMatrixWindow([&](SSHELLWINDOW* shell, maintenance::RM_EDIT_WINDOW* window) {
        before = window->BROWSER()->server()->rows();
        // Row index 1 and field index 3: the stock flag of the second record, the one clicked in
        // the prices window.
        stockBefore = before[1][3].toBool();
        QTest::keyClick(shell, Qt::Key_Y, Qt::AltModifier);
    });
    run.then(popupKey(Qt::Key_D));
    run.then([] {
        auto* w = qobject_cast<FIAT_STOK_YAZ_WIN*>(QApplication::activeModalWidget());
        if (!w) return false;
        testsupport::clickGridCell(w->BROWSER(), 3, 1);
        QTest::keyClicks(w->BROWSER(), "1");
        // Without an editor the step goes on instead of dereferencing null; the missing price then
        // shows in the checks after the run.
        if (QLineEdit* editor = w->BROWSER()->cellEditor()) {
            QTest::keyClicks(editor, "2,5");
            QTest::keyClick(editor, Qt::Key_Return);
        }
        testsupport::clickGridCell(w->BROWSER(), 4, 2);
        QTest::mouseClick(w->button("PBKAYDET"), Qt::LeftButton);
        return true;
    });
    // A click on HP of the first row, then Alt+A, K: "+ 5" typed and clicked, the question answered Yes.
    inMatrixWindow([&](SSHELLWINDOW* shell, maintenance::RM_EDIT_WINDOW* window) {
        testsupport::clickGridCell(window->BROWSER(), window->BROWSER()->columnNumber("HP"), 1);
        // Prepared before the menu is opened, since the question appears while a later step is
        // still inside the click on the plus button.
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_A, Qt::AltModifier);
    });
    run.then(popupKey(Qt::Key_K));
    run.then([] {
        auto* d = qobject_cast<COLONMATHS*>(QApplication::activeModalWidget());
        if (!d) return false;
        QTest::keyClicks(d->CBVALAP(), "5");
        QTest::mouseClick(d->PBARTIButton(), Qt::LeftButton);
        return true;
    });
    // Alt+D, K saves; Alt+F4 closes without a question.
    inMatrixWindow([](SSHELLWINDOW* shell, maintenance::RM_EDIT_WINDOW*) { QTest::keyClick(shell, Qt::Key_D, Qt::AltModifier); });
    run.then(popupKey(Qt::Key_K));
    inMatrixWindow([&](SSHELLWINDOW* shell, maintenance::RM_EDIT_WINDOW* window) {
        // Taken after the save and before closing, to be compared with what the second opening
        // reads from disk. The change flag has to be false here, or the close would ask a question
        // for which no answer is prepared.
        saved = window->BROWSER()->server()->rows();
        EXPECT_FALSE(window->LRMCHANGE());
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    openMatrix();
    inMatrixWindow([&](SSHELLWINDOW* shell, maintenance::RM_EDIT_WINDOW* window) {
        reopened = window->BROWSER()->server()->rows();
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    // The shell, once the window has gone: Alt+F4 and Yes end the program.
    run.then([&] {
        SSHELLWINDOW* shell = maintenancetest::visibleShell();
        // Waits for the matrix window to be gone; otherwise Alt+F4 would close that window again
        // instead of the shell.
        if (!shell || matrixWindow(shell) || QApplication::activeModalWidget() || !testsupport::activeAgain(shell))
            return false;
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
        return true;
    });
    // Closing the shell leads back to the selection dialog, and leaving that one lets start()
    // return.
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    EXPECT_EQ(run.start(), 0);
    maintenance::RM_EDIT_WINDOW::setBackupQuestion({});

    // Stops here if a step never filled its list, since the lines below index rows without further
    // checks.
    ASSERT_GE(before.size(), 3);
    ASSERT_EQ(reopened.size(), before.size());
    EXPECT_TRUE(reopened == saved);
    EXPECT_EQ(reopened[0][2].toString(), QStringLiteral("     12.500"));
    EXPECT_EQ(reopened[1][3].toBool(), !stockBefore);
    const int hp = 7;  // KOD, YM_ADI, FIATI, STOKDA, GRUBU, AGIRLIK, KM, HP
    // Plus 5 applies to the whole column, not just to the row clicked, so each record is compared
    // with its value from before the run.
    for (int r = 0; r < before.size(); ++r) {
        const QString old = before[r][hp].toString();
        EXPECT_EQ(reopened[r][hp].toString(), cell(QString::number(numberTextValue(old) + 5.0, 'f', 4))) << r;
    }
    const QString folder = programState().CUSERROOT;
    CRYPTDBSERVER matrix(folder + QStringLiteral("/PVNREFMAT.DBF"), true, true);
    matrix.goTop();
    EXPECT_EQ(matrix.FIELDGET(QStringLiteral("FIATI")).toString(), QStringLiteral("     12.500"));
    EXPECT_EQ(reftables::checkInvariants(folder), QStringList());
    // A reader independent of the program's own code must also accept the saved file.
    EXPECT_TRUE(testsupport::readWithDbfread(folder + QStringLiteral("/PVNREFMAT.DBF")).ok);
}

}  // namespace matrix_window_tools_test
}  // namespace
