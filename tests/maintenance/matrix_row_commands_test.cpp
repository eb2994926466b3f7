// The feedstuff row commands of the reference-matrix window and the write-back of the one-feedstuff
// form and of the prices-and-stock window, on the default reference tables; the save of form-edited rows
// interrupted at every step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "controls/icon_push_button.h"
#include "core/text/number_text.h"
#include "feedstuff_form_driver.h"
#include "maintenance/matrix_window.h"
#include "maintenance/price_stock_window.h"
#include "matrix_save_interruption.h"
#include "reference_fixture.h"
#include "tests/common/active_window.h"
#include "tests/common/combo_pick.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"

namespace {
namespace matrix_row_commands_test {

using maintenance::RM_EDIT_WINDOW;
using platform::ArrayServer;

namespace {

// Field 2 holds the name. Trimming removes the padding, so a nameless row comes out as an empty
// text; record n is at index n - 1.
QStringList namesOf(const ArrayServer& s) {
    QStringList out;
    for (int rec = 1; rec <= s.recCount(); ++rec) out << s.value(rec, 2).toString().trimmed();
    return out;
}

class MatrixRowCommandsTest : public maintenancetest::ReferenceRootTest {
protected:
    // Messages are cleared last, so the counts in the tests cover only what their own actions
    // bring up.
    void SetUp() override {
        maintenancetest::ReferenceRootTest::SetUp();
        window_ = std::make_unique<RM_EDIT_WINDOW>(nullptr);
        ASSERT_TRUE(window_->isReady());
        ASSERT_TRUE(testsupport::showAsActiveWindow(window_.get()));
        messages_.clear();  // the reading note
    }
    void TearDown() override {
        // The window goes first, while everything the base class set up for it still stands.
        window_.reset();
        maintenancetest::ReferenceRootTest::TearDown();
    }

    // Asked for anew on each call, because some tests replace window_ in a loop and a stored
    // pointer would then refer to the old window's rows.
    ArrayServer* server() const { return window_->BROWSER()->server(); }
    // Row and column of the grid made current as a click would.
    void place(int recNo, int column) {
        // Record and column are set apart from each other, and the focus is needed for key presses
        // that follow.
        server()->goTo(recNo);
        window_->BROWSER()->setCurrentColumnNo(column);
        window_->BROWSER()->setFocus();
    }
    // The window's rows as values by field position.
    reftables::TableRows windowRows() const {
        // Records and fields count from 1, the lists from 0: record 4, field 2 is found at [3][1].
        reftables::TableRows rows;
        for (int rec = 1; rec <= server()->recCount(); ++rec) {
            QVariantList row;
            for (int f = 1; f <= server()->fieldCount(); ++f) row.append(server()->value(rec, f));
            rows.append(row);
        }
        return rows;
    }
    // Fills the copy up to the most rows KOD can number.
    void fillUp() {
        // Copies of the first row are appended, each with KOD one above the count so far, which
        // keeps KOD equal to the record number up to kMaxRecords.
        QList<ArrayServer::Row> rows = server()->rows();
        while (rows.size() < reftables::kMaxRecords) {
            ArrayServer::Row row = rows.first();
            row[0] = int(rows.size()) + 1;
            rows.append(row);
        }
        server()->setRows(rows);
        // The change mark is taken back, so that LRMCHANGE() afterwards speaks of the command
        // under test and not of this preparation.
        window_->RMCHANGE(false);
    }

    // Enter on the current row opens the form; `act` runs in it once it is up.
    void editInFormByEnter(std::function<void(maintenance::YM_YAZ_WIND*)> act) {
        // The steps must be in place before Enter is pressed, since the key press returns only
        // when the form is closed again. An ASSERT inside the lambda leaves just the lambda, so
        // `acted` is what tells the caller that the form really came up.
        bool acted = false;
        testsupport::ModalSteps steps({[&](QWidget* w) {
            auto* form = qobject_cast<maintenance::YM_YAZ_WIND*>(w);
            ASSERT_NE(form, nullptr);
            acted = true;
            act(form);
            if (form->isVisible()) form->reject();  // never left open
        }});
        QTest::keyClick(window_->BROWSER(), Qt::Key_Return);
        EXPECT_TRUE(acted) << "the form opened";
    }

    std::unique_ptr<RM_EDIT_WINDOW> window_;
};

}  // namespace

TEST_F(MatrixRowCommandsTest, AddAndInsertThroughTheWindowsCommands) {
    // A current of -1 stands for the last row, whatever the number of default rows is. Adding goes
    // to the name column 2 and marks the matrix changed; inserting stays in column 7 and leaves
    // the mark alone. On a full copy both bring one message and move nothing.
    struct Case {
        const char* what;
        const char* command;
        int blankName;  // a row made nameless first (0: none)
        bool full;
        int countDelta, current, column;
        bool changed, warned;
    } cases[] = {
        {"add with every row named", "YM_EKLE", 0, false, 1, -1, 2, true, false},
        {"add reuses the first nameless row", "YM_EKLE", 5, false, 0, 5, 2, true, false},
        {"insert on row 3", "INSBLNKYM", 0, false, 1, 3, 7, false, false},
        {"add to a full copy", "YM_EKLE", 0, true, 0, 3, 7, false, true},
        {"insert into a full copy", "INSBLNKYM", 0, true, 0, 3, 7, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a window of its own, because the rows of the case before were altered in
        // memory.
        window_ = std::make_unique<RM_EDIT_WINDOW>(nullptr);
        ASSERT_TRUE(testsupport::showAsActiveWindow(window_.get()));
        messages_.clear();
        if (c.blankName) server()->putValue(c.blankName, 2, QString());
        if (c.full) fillUp();
        // Read after the preparation, so the comparison shows only what the command did.
        const QStringList before = namesOf(*server());
        // Row 3 and column 7 differ from the places an add ends on, so a cursor that failed to
        // move would be noticed.
        place(3, 7);
        ASSERT_TRUE(window_->runCommand(QString::fromLatin1(c.command)));
        const QStringList after = namesOf(*server());
        EXPECT_EQ(after.size(), before.size() + c.countDelta);
        EXPECT_EQ(server()->recNo(), c.current < 0 ? int(after.size()) : c.current);
        EXPECT_EQ(window_->BROWSER()->currentColumnNo(), c.column);
        EXPECT_EQ(window_->LRMCHANGE(), c.changed);
        EXPECT_EQ(messages_.shown.size(), c.warned ? 1 : 0);
        // KOD must equal the record number on every row after each command, refused ones included.
        for (int rec = 1; rec <= server()->recCount(); ++rec) ASSERT_EQ(server()->value(rec, 1).toInt(), rec);
        if (QString::fromLatin1(c.command) == QLatin1String("INSBLNKYM") && !c.full) {
            EXPECT_TRUE(after.at(2).isEmpty());
            // With insertion at record 3, old record 3 (index 2) becomes record 4 (index 3), and
            // so on to the end.
            EXPECT_EQ(after.mid(3), before.mid(2)) << "the rows from the current one moved down";
        }
        if (c.full) { EXPECT_EQ(after, before); }
    }
}

TEST_F(MatrixRowCommandsTest, FormWritesBackIntoTheRowOrAsANewRowAbove) {
    // A copy's name is cut to 23 characters before "-2" is added, so both cotton-seed names, 25
    // and 23 characters long, end up as the same 25-character name. The third case overwrites the
    // row while a filter hides some nutrients.
    struct Case {
        const char* what;
        QString name;
        int animalType;  // 0: every nutrient
        bool asNew;
        QString expectedName;
    } cases[] = {
        {"save as new, a name of 25 characters", "Pamuk Tohumu Küspesi %285", 0, true, "Pamuk Tohumu Küspesi %2-2"},
        {"save as new, a name of 23 characters", "Pamuk Tohumu Küspesi %2", 0, true, "Pamuk Tohumu Küspesi %2-2"},
        {"save under the dairy-cow filter", "Sorgum", 3, false, "Sorgum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window_ = std::make_unique<RM_EDIT_WINDOW>(nullptr);
        ASSERT_TRUE(testsupport::showAsActiveWindow(window_.get()));
        messages_.clear();
        server()->putValue(4, 2, c.name);
        const reftables::TableRows before = windowRows();
        // The nutrient columns are looked up by name. The positions count from 1, which is why the
        // list accesses below subtract 1.
        const int hp = server()->fieldPos(QStringLiteral("HP"));
        const int mek = server()->fieldPos(QStringLiteral("MEK"));
        place(4, 7);
        editInFormByEnter([&](maintenance::YM_YAZ_WIND* form) {
            EXPECT_EQ(form->YM_ADI()->text(), c.name);
            if (c.animalType) {
                form->CB_HAYTUR()->setFocus();
                testsupport::pickByClick(form->CB_HAYTUR(), c.animalType);
                // Row 0 means that the nutrient is not shown. That makes MEK a fit witness below
                // for a value the form never handed back.
                EXPECT_EQ(maintenancetest::formRowOf(form, QStringLiteral("MEK")), 0) << "MEK is not a cow's nutrient";
            }
            maintenancetest::editFormValue(form, QStringLiteral("HP"), QStringLiteral("15"));
            if (c.asNew) {
                // Saving as a new feedstuff asks for confirmation, so the Yes has to be waiting
                // before the click; a plain save needs no answer.
                messages_.answer(platform::mb::IdYes);
                QTest::mouseClick(form->PBFKAYDETButton(), Qt::LeftButton);
            } else {
                QTest::mouseClick(form->PBKAYDETButton(), Qt::LeftButton);
            }
        });
        const reftables::TableRows after = windowRows();
        ASSERT_EQ(after.size(), before.size() + (c.asNew ? 1 : 0));
        EXPECT_EQ(after[3][1].toString().trimmed(), c.expectedName);
        // The typed "15" comes back as the table keeps it: four decimals, right-justified to 11
        // characters.
        EXPECT_EQ(after[3][hp - 1].toString(), QStringLiteral("    15.0000"));
        EXPECT_EQ(after[3][0].toInt(), 4);
        EXPECT_EQ(after[3][mek - 1], before[3][mek - 1]) << "a value the form did not show stays";
        if (c.asNew) {
            EXPECT_FALSE(after[3][3].toBool()) << "a new feedstuff is not in stock";
            // The edited feedstuff and every row below it moved down unchanged but for KOD.
            for (int i = 3; i < before.size(); ++i) {
                // For i = 3, old record 4 is now at index 4 with KOD 5. Putting the old KOD 4 back
                // lets the whole row be compared at once.
                QVariantList moved = after[i + 1];
                EXPECT_EQ(moved[0].toInt(), i + 2);
                moved[0] = i + 1;
                EXPECT_EQ(moved, before[i]) << "row " << i + 1;
            }
        } else {
            // An overwriting save leaves STOKDA as it was, unlike a save as new, which clears it.
            EXPECT_EQ(after[3][3], before[3][3]);
        }
        EXPECT_EQ(after.mid(0, 3), before.mid(0, 3));
        EXPECT_TRUE(window_->LRMCHANGE());
        // Row 4 stays current in both ways of saving. After a save as new that is the new row, as
        // it took the place of the edited one.
        EXPECT_EQ(server()->recNo(), 4);
        EXPECT_EQ(window_->BROWSER()->currentColumnNo(), 7);
        EXPECT_FALSE(maintenance::feedstuffHandOver().AYMYAZBM.has_value()) << "the hand-over is cleared";
    }
}

TEST_F(MatrixRowCommandsTest, CancelledFormChangesNothing) {
    const reftables::TableRows before = windowRows();
    place(2, 2);
    editInFormByEnter([&](maintenance::YM_YAZ_WIND* form) {
        // A real edit is needed, so that cancelling has something to ask about and something to
        // throw away.
        maintenancetest::editFormValue(form, QStringLiteral("KM"), QStringLiteral("50"));
        messages_.answer(platform::mb::IdNo);
        QTest::mouseClick(form->PBIPTALButton(), Qt::LeftButton);
    });
    EXPECT_EQ(windowRows(), before);
    EXPECT_FALSE(window_->LRMCHANGE());
}

TEST_F(MatrixRowCommandsTest, SaveOfFormEditedRowsInterruptedLeavesTheOldTable) {
    place(4, 2);
    // Saving as new makes both kinds of change at once: a new row 4 and renumbered rows below it.
    editInFormByEnter([&](maintenance::YM_YAZ_WIND* form) {
        maintenancetest::editFormValue(form, QStringLiteral("HP"), QStringLiteral("15"));
        messages_.answer(platform::mb::IdYes);
        QTest::mouseClick(form->PBFKAYDETButton(), Qt::LeftButton);
    });
    // Without a pending change the save would have nothing to write, and interrupting it would
    // show nothing.
    ASSERT_TRUE(window_->LRMCHANGE());
    maintenancetest::expectMatrixSaveInterruptible(*window_, messages_, root(), transactionFolder(), dir_.path());

    // Unhindered, the window's save writes the rows it shows.
    ASSERT_TRUE(window_->runCommand(QStringLiteral("KAYDET")));
    EXPECT_FALSE(window_->LRMCHANGE());
    QList<platform::DbfField> fields;
    QString error;
    reftables::TableRows onDisk;
    // The file is read back instead of trusting the window, whose rows would look right even if
    // the save had not reached the disk.
    ASSERT_TRUE(reftables::readTableRows(table(reftables::kMatrix), &fields, &onDisk, &error));
    EXPECT_EQ(onDisk.size(), windowRows().size());
    EXPECT_EQ(onDisk[3][1].toString().trimmed(), namesOf(*server()).at(3));
    EXPECT_EQ(onDisk[3][server()->fieldPos(QStringLiteral("HP")) - 1].toString(), QStringLiteral("    15.0000"));
    EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
    // A reader independent of the program's own code must accept the file as well, since a fault
    // shared by our writer and reader would go unnoticed.
    EXPECT_TRUE(testsupport::readWithDbfread(table(reftables::kMatrix)).ok);
}

// The forms the window opens on its rows, left by their save button with nothing changed (Enter pressed
// through the fields, a value typed back, a filter chosen and taken back): the matrix is not marked
// changed, closing it asks nothing and its table stays byte for byte.
enum class Unchanged { FormEnterThrough, FormNameTypedBack, FormValueTypedBack, FormFilterTakenBack, PriceTypedBack };

// GoogleTest finds this function by argument lookup, and PrintToStringParamName turns its output
// into the test name. The names must therefore be unique and free of blanks, and stand in the
// order of the enumerators: PriceTypedBack is 4 and takes names[4].
void PrintTo(Unchanged road, std::ostream* os) {
    const char* names[] = {"FormEnterThrough", "FormNameTypedBack", "FormValueTypedBack", "FormFilterTakenBack",
                           "PriceTypedBack"};
    *os << names[int(road)];
}

// A number text typed as a user types its value: "    10.0000" as "10".
QString typedAsValue(const QString& text) { return QString::number(numberTextValue(text)); }

// The parameter chooses the road. Four of them lead through the feedstuff form, the price one
// through the prices-and-stock window; the test that follows holds all of them to the same result.
class UnchangedWriteBack : public MatrixRowCommandsTest, public ::testing::WithParamInterface<Unchanged> {
protected:
    // In the form, as a user: what the road does, then its save button.
    static void inForm(Unchanged road, maintenance::YM_YAZ_WIND* form) {
        // The form must be the active window, because the keys below go to
        // QApplication::focusWidget().
        form->activateWindow();
        QApplication::setActiveWindow(form);
        switch (road) {
        case Unchanged::FormEnterThrough:
            maintenancetest::enterToFormGrid(form);
            // The focus widget is asked for on every turn, as Enter may move the focus on.
            for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case Unchanged::FormNameTypedBack:
            QTest::mouseClick(form->YM_ADI(), Qt::LeftButton);
            // End puts the cursor behind the last character, so Backspace removes exactly the "x".
            // The field has been edited, yet its text is the old one.
            QTest::keyClick(form->YM_ADI(), Qt::Key_End);
            QTest::keyClicks(form->YM_ADI(), QStringLiteral("x"));
            QTest::keyClick(form->YM_ADI(), Qt::Key_Backspace);
            QTest::keyClick(form->YM_ADI(), Qt::Key_Return);
            break;
        case Unchanged::FormValueTypedBack: {
            maintenancetest::enterToFormGrid(form);
            const int row = maintenancetest::formRowOf(form, QStringLiteral("HP"));
            ASSERT_GT(row, 0);
            const QString hp = form->BROWSER()->server()->value(row, 6).toString();
            ASSERT_FALSE(hp.trimmed().isEmpty());
            // What is typed differs from the stored text but not in value, for example "10" for "
            // 10.0000". A comparison by text alone would take it for a change.
            maintenancetest::typeIntoFormCell(form, row, typedAsValue(hp));
            break;
        }
        case Unchanged::FormFilterTakenBack:
            form->CB_HAYTUR()->setFocus();
            // Choice 0 shows every nutrient again, so the form ends as it began although its rows
            // were filtered in between.
            testsupport::pickByClick(form->CB_HAYTUR(), 1);
            testsupport::pickByClick(form->CB_HAYTUR(), 0);
            break;
        // Not a road of the form; inPriceStock() walks it.
        case Unchanged::PriceTypedBack: break;
        }
        EXPECT_FALSE(form->changed()) << "its closing question would not ask";
        // The save button is used and not the cancel button, so the write-back really runs with
        // values that are all unchanged.
        QTest::mouseClick(form->PBKAYDETButton(), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible()) << "the save button closes the form";
    }

    // In the prices-and-stock window, as a user: the price of the current row typed back, then "Kaydet".
    static void inPriceStock(FIAT_STOK_YAZ_WIN* window) {
        platform::DataGrid* grid = window->BROWSER();
        const QString price = window->server()->value(window->server()->recNo(), QStringLiteral("FIATI")).toString();
        ASSERT_FALSE(price.trimmed().isEmpty());
        testsupport::clickGridCell(grid, 3, grid->rowNo());
        const QString typed = typedAsValue(price);
        // The first character goes to the grid and opens the cell editor, the others go to that
        // editor: for "10" the grid gets "1" and the editor "0".
        QTest::keyClicks(grid, typed.left(1));
        ASSERT_NE(grid->cellEditor(), nullptr) << "typing opens the cell";
        QTest::keyClicks(grid->cellEditor(), typed.mid(1));
        QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();  // the view commits from the event queue
        EXPECT_FALSE(window->changed()) << "its closing question would not ask";
        QTest::mouseClick(window->button(QStringLiteral("PBKAYDET")), Qt::LeftButton);
        EXPECT_FALSE(window->isVisible()) << "Kaydet closes the window";
    }
};

TEST_P(UnchangedWriteBack, MarksNothingAndClosingAsksNothing) {
    const Unchanged road = GetParam();
    // Two yardsticks: the files on disk, and the texts in memory, where a value rewritten in
    // another notation would show.
    const maintenancetest::Snapshot onDisk = maintenancetest::snapshot(root());
    const QList<ArrayServer::Row> rows = server()->rows();
    // The first feedstuff of the default matrix, with a price and an HP value.
    if (road == Unchanged::PriceTypedBack) {
        bool met = false;
        // Set up before the double click, which returns only when the window it opens is closed.
        testsupport::ModalSteps steps({[&](QWidget* dialog) {
            auto* window = qobject_cast<FIAT_STOK_YAZ_WIN*>(dialog);
            ASSERT_NE(window, nullptr);
            met = true;
            inPriceStock(window);
        }});
        testsupport::doubleClickGridCell(window_->BROWSER(), 3, 1);  // a price cell: the prices and stock
        ASSERT_TRUE(met);
    } else {
        place(1, 2);
        editInFormByEnter([road](maintenance::YM_YAZ_WIND* form) { inForm(road, form); });
    }
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_FALSE(window_->LRMCHANGE());
    EXPECT_EQ(server()->rows(), rows) << "the rows keep their texts";

    // Had the matrix been marked changed, closing would bring up a question, and the empty message
    // list below would catch it.
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(messages_.shown.isEmpty()) << "neither the save question nor the backup question";
    EXPECT_EQ(maintenancetest::snapshot(root()), onDisk);
}

INSTANTIATE_TEST_SUITE_P(Roads, UnchangedWriteBack,
                         ::testing::Values(Unchanged::FormEnterThrough, Unchanged::FormNameTypedBack,
                                           Unchanged::FormValueTypedBack, Unchanged::FormFilterTakenBack,
                                           Unchanged::PriceTypedBack),
                         ::testing::PrintToStringParamName());

}  // namespace matrix_row_commands_test
}  // namespace
