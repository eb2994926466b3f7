// The reference-matrix window end to end, through the real start-up and key and mouse events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/tables/reference_tables.h"
#include "feedstuff_form_driver.h"
#include "maintenance/matrix_window.h"
#include "maintenance/price_stock_window.h"
#include "maintenance_harness.h"
#include "platform/grid/data_grid.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/menu_clicks.h"

namespace {
namespace matrix_window_test {

namespace {

// Null means the window is not there: no shell, nothing found under the class name, or a window of
// another type. The steps below use that result both to wait for the window to open and to see
// that it has closed.
maintenance::RM_EDIT_WINDOW* matrixWindow(SSHELLWINDOW* shell) {
    return shell ? qobject_cast<maintenance::RM_EDIT_WINDOW*>(shell->GETDWINDOW(maintenance::kMatrixWindowClass))
                 : nullptr;
}

// A right click on a cell of the grid (column, 1-based visible row): the context menu opens.
void rightClick(maintenance::RM_EDIT_WINDOW* window, int column, int row) {
    // `cellRect` works in the grid's coordinates, so the point is mapped to the viewport for the
    // click. The simulated right click does not bring a context menu event with it, so that event
    // is sent separately, with the same point also given in screen coordinates for placing the
    // menu.
    RMAT_BBROWSER* grid = window->BROWSER();
    const QPoint at = grid->cellRect(column, row).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, grid->viewport()->mapFrom(grid, at));
    QContextMenuEvent event(QContextMenuEvent::Mouse, grid->viewport()->mapFrom(grid, at), grid->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
}

}  // namespace

// The steps are queued first and played by `run.start()`. A step that returns false is tried
// again, which is how it waits for a window or popup. The lambdas write into locals captured by
// reference, so those locals must outlive `start()`, and most of what they hold is checked after
// it returns.
TEST(MatrixWindowEndToEnd, SearchMarkMoveSaveAndClose) {
    maintenancetest::ProgramRun run;
    QString caption, captionBack, currentName, movedName;
    QStringList tooltips;
    bool moveGreyAtStart = false, moveOpenAfterMark = false;
    int backupQuestions = 0;
    // The hook is static and this lambda refers to a local counter, so it has to be replaced
    // before the test returns. Otherwise a later close of the window would call into a dead stack
    // frame.
    maintenance::RM_EDIT_WINDOW::setBackupQuestion([&](QWidget*) { ++backupQuestions; });
    run.thenInSelectionDialog([&](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    // Alt+G, M: "Veri Girişleri", "Referans Matris Yazımı".
    run.thenInShell([](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_G, Qt::AltModifier); });
    run.then([] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return false;
        QTest::keyClick(popup, Qt::Key_M);
        return true;
    });
    // "arp" typed into the search field lands on Arpa.
    int polls = 0;
    // The wait is bounded. `polls` grows only while the window is missing, so the first 299 misses
    // return false and try again, and the 300th records a failure and returns true to end the
    // wait.
    run.then([&] {
        SSHELLWINDOW* shell = maintenancetest::visibleShell();
        auto* window = matrixWindow(shell);
        if (!window && ++polls < 300) return false;
        if (!window) {
            ADD_FAILURE() << "the window did not open";
            return true;
        }
        caption = shell->windowTitle();
        // Item 582 is read twice: here, before any row is marked, when it must be disabled, and
        // again after the mark, when it must be enabled.
        moveGreyAtStart = !window->menu()->isItemEnabled(582);
        EXPECT_EQ(window->menu()->description(596), QStringLiteral("Alt pencereleri düzenle")) << "the status line in Turkish";
        tooltips << window->headerToolTip(4) << window->headerToolTip(2) << window->headerToolTip(6);
        QTest::keyClicks(window->SLE_ARA(), QStringLiteral("arp"));
        // `fieldGet` reads the current record, so this shows where the search left the cursor. The
        // right click then uses the grid's own `rowNo()`, so the mark falls on the row that was
        // found and not on a fixed position.
        currentName = window->BROWSER()->server()->fieldGet(2).toString().trimmed();
        rightClick(window, 2, window->BROWSER()->rowNo());
        return true;
    });
    run.then([] { return testsupport::clickPopupItem(QStringLiteral("Seç...")); });
    // Another row clicked, then "Kaydır" from the context menu.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        auto* window = matrixWindow(shell);
        // Arpa starts as record 3, so a marked record of 3 shows that the mark took the row the
        // search had found.
        moveOpenAfterMark = window->menu()->isItemEnabled(582) && window->NSECREC() == 3;
        RMAT_BBROWSER* grid = window->BROWSER();
        const QPoint at = grid->cellRect(2, 7).center();
        // The left click makes row 7 the current row while the mark stays on record 3. The move
        // therefore has a source and a target that differ.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->viewport()->mapFrom(grid, at));
        rightClick(window, 2, 7);
    });
    run.then([] { return testsupport::clickPopupItem(QStringLiteral("Kaydır")); });
    // Alt+D, K saves.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        auto* window = matrixWindow(shell);
        // Read from the server before the save. Record 3 is taken out and put in front of the row
        // that was 7th. Rows 4 to 6 each move up by one, so the marked row ends as record 6 and
        // the target stays 7th.
        movedName = window->BROWSER()->server()->value(6, 2).toString().trimmed();
        QTest::keyClick(shell, Qt::Key_D, Qt::AltModifier);
    });
    run.then([] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return false;
        QTest::keyClick(popup, Qt::Key_K);
        return true;
    });
    // Alt+F4 closes the window: no save question, only the backup question.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        // Messages from the earlier steps are dropped, so the check for "Uyarı..." captions after
        // the run covers the closing phase only.
        run.messages.shown.clear();
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        // If the matrix window is still open, the step leaves without sending the second Alt+F4,
        // so the Yes meant for the shell's question cannot answer another one. `captionBack` then
        // stays empty and its expectation fails.
        if (matrixWindow(shell)) return;
        captionBack = shell->windowTitle();
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    EXPECT_EQ(run.start(), 0);
    maintenance::RM_EDIT_WINDOW::setBackupQuestion({});

    EXPECT_EQ(caption, QStringLiteral("Pelvan_Bak 1.1 - Referans Matris Yazımı"));
    EXPECT_EQ(captionBack, QStringLiteral("Ruduva_Rir 2.8 Bakım Uygulaması"));
    EXPECT_TRUE(moveGreyAtStart);
    EXPECT_TRUE(moveOpenAfterMark);
    ASSERT_EQ(tooltips.size(), 3);
    EXPECT_EQ(tooltips[0], QStringLiteral("StokdaVar/Yok"));
    EXPECT_EQ(tooltips[1], QStringLiteral("Yem Maddesi Adı"));
    EXPECT_FALSE(tooltips[2].isEmpty());
    EXPECT_EQ(currentName, QStringLiteral("Arpa"));
    EXPECT_EQ(movedName, QStringLiteral("Arpa"));
    // Exactly one: closing the window asks about the backup once, and neither the save nor closing
    // the shell asks again.
    EXPECT_EQ(backupQuestions, 1);
    for (const auto& m : run.messages.shown) EXPECT_NE(m.caption, QStringLiteral("Uyarı...")) << m.text.toStdString();

    // On disk: the new order, KOD 1..n, the rules kept, and dbfread reads it.
    QList<platform::DbfField> fields;
    reftables::TableRows rowsOnDisk;
    QString error;
    const QString folder = programState().CUSERROOT;
    ASSERT_TRUE(reftables::readTableRows(folder + QStringLiteral("/PVNREFMAT.DBF"), &fields, &rowsOnDisk, &error)) << error.toStdString();
    QStringList names;
    for (int i = 0; i < rowsOnDisk.size(); ++i) {
        // Rows read from disk are plain lists counted from 0, unlike the server's records and
        // fields, which count from 1. Index 0 is KOD and index 1 the name, so the row at `i` must
        // carry KOD `i + 1`.
        names << rowsOnDisk[i][1].toString().trimmed();
        EXPECT_EQ(rowsOnDisk[i][0].toInt(), i + 1);
    }
    ASSERT_GE(names.size(), 7);
    EXPECT_EQ(names.mid(0, 7), (QStringList{"Mısır", "Buğday", "Yulaf", "Sorgum", "Buğday Kepeği", "Arpa",
                                            "Buğday Razmolü"}));
    EXPECT_EQ(reftables::checkInvariants(folder), QStringList());
    EXPECT_TRUE(testsupport::readWithDbfread(folder + QStringLiteral("/PVNREFMAT.DBF")).ok);
}

namespace {

// A mouse double click on a cell of the matrix grid (column, 1-based visible row).
void doubleClickCell(maintenance::RM_EDIT_WINDOW* window, int column, int row) {
    // The model counts from 0 and the arguments from 1, so cell (3, 2) is model index row 1,
    // column 2. The scroll has to come first, with pending events processed, because `cellRect`
    // must describe the cell where it finally lies.
    RMAT_BBROWSER* grid = window->BROWSER();
    static_cast<QTableView*>(grid)->scrollTo(grid->model()->index(row - 1, column - 1));
    QApplication::processEvents();
    const QPoint at = grid->cellRect(column, row).center();
    // The click goes to whichever child widget lies at that point, in that child's own
    // coordinates, instead of assuming it is the main viewport. With no child there, the ASSERT
    // leaves this helper only; the step that called it carries on.
    QWidget* target = grid->childAt(at);
    ASSERT_NE(target, nullptr) << "the cell is in view";
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, at));
}

// The end of a run: Alt+F4 closes the matrix window (after `beforeClose`), Alt+F4 again the shell
// (its question answered Yes), "Çıkış" leaves the selection dialog.
void closeWindowShellAndProgram(maintenancetest::ProgramRun& run, std::function<void()> beforeClose) {
    // `beforeClose` is captured by value because the step runs after this function has returned,
    // while `run` is held by reference and must still exist then. It is called right before
    // Alt+F4, so a caller can clear the messages or prepare the answer to the save question. It
    // must not be an empty function.
    run.thenInShell([beforeClose](SSHELLWINDOW* shell) {
        beforeClose();
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInShell([&run](SSHELLWINDOW* shell) {
        if (matrixWindow(shell)) return;
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
}

}  // namespace

// Follows one new row and one existing row from the grid through the form to the file. Values are
// compared twice: in the server after the form is saved, and in the table on disk after the
// window's own save.
TEST(MatrixWindowEndToEnd, FeedstuffAddedAndEditedInTheFormThenSaved) {
    maintenancetest::ProgramRun run;
    maintenance::RM_EDIT_WINDOW::setBackupQuestion([](QWidget*) {});
    int rowsAtStart = 0, newRow = 0, columnAfterAdd = 0;
    bool formByEnter = false, formByDoubleClick = false, formByPriceClick = false, pricesByPriceClick = false;
    QString nameAfterForm, priceAfterForm, kmAfterForm, hpAfterDoubleClick;
    run.thenInSelectionDialog([&](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    run.thenInShell([](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_G, Qt::AltModifier); });
    run.then([] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return false;
        QTest::keyClick(popup, Qt::Key_M);
        return true;
    });
    // "Yem Mad. Ekle..." from the context menu appends a row.
    run.then([&] {
        auto* window = matrixWindow(maintenancetest::visibleShell());
        if (!window) return false;
        rowsAtStart = window->BROWSER()->server()->recCount();
        rightClick(window, 2, 1);
        return true;
    });
    run.then([] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return false;
        QTest::keyClick(popup, Qt::Key_E);  // "Yem Mad. &Ekle..."
        return true;
    });
    // Enter on the new row opens the form.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        auto* window = matrixWindow(shell);
        // `newRow` is taken from the cursor, which must stand on the appended record. A later step
        // uses it to read back what the form stored, so it has to be set before Enter opens the
        // form.
        newRow = window->BROWSER()->server()->recNo();
        columnAfterAdd = window->BROWSER()->currentColumnNo();
        window->BROWSER()->setFocus();
        QTest::keyClick(window->BROWSER(), Qt::Key_Return);
    });
    run.then([&] {
        maintenance::YM_YAZ_WIND* form = maintenancetest::activeFeedstuffForm();
        if (!form) return false;
        formByEnter = true;
        EXPECT_TRUE(testsupport::activeAgain(form));
        QTest::keyClicks(form->YM_ADI(), QStringLiteral("Deneme Yemi"));
        QTest::mouseClick(form->FIATI(), Qt::LeftButton);
        QTest::keyClicks(form->FIATI(), QStringLiteral("7,25"));
        maintenancetest::editFormValue(form, QStringLiteral("KM"), QStringLiteral("91,5"));
        QTest::mouseClick(form->PBKAYDETButton(), Qt::LeftButton);
        return true;
    });
    // A double click on the HP cell of the first feedstuff opens the form on it.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        auto* window = matrixWindow(shell);
        platform::ArrayServer* s = window->BROWSER()->server();
        nameAfterForm = s->value(newRow, "YM_ADI").toString().trimmed();
        priceAfterForm = s->value(newRow, "FIATI").toString();
        kmAfterForm = s->value(newRow, "KM").toString();
        // The server's field position is used as the grid column, which holds only while columns
        // and fields share the same order and numbering.
        doubleClickCell(window, s->fieldPos(QStringLiteral("HP")), 1);
    });
    run.then([&] {
        maintenance::YM_YAZ_WIND* form = maintenancetest::activeFeedstuffForm();
        if (!form) return false;
        formByDoubleClick = form->YM_ADI()->text() == QStringLiteral("Mısır");
        maintenancetest::editFormValue(form, QStringLiteral("HP"), QStringLiteral("9,25"));
        QTest::mouseClick(form->PBKAYDETButton(), Qt::LeftButton);
        return true;
    });
    // A double click on a price cell opens the prices-and-stock window, not the form; "İptal" closes it.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        auto* window = matrixWindow(shell);
        hpAfterDoubleClick = window->BROWSER()->server()->value(1, "HP").toString();
        doubleClickCell(window, 3, 2);
    });
    run.then([&] {
        // Seeing the feedstuff form here is the failure being tested for. Returning the flag ends
        // the wait at once in that case, while with neither window open it is false and the step
        // is tried again.
        if (maintenancetest::activeFeedstuffForm()) formByPriceClick = true;
        auto* prices = qobject_cast<FIAT_STOK_YAZ_WIN*>(QApplication::activeModalWidget());
        if (!prices) return formByPriceClick;
        pricesByPriceClick = true;
        QTest::mouseClick(prices->button(QStringLiteral("PBIPTAL")), Qt::LeftButton);
        return true;
    });
    // Alt+D, K saves; Alt+F4 closes the window without a question.
    run.thenInShell([](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_D, Qt::AltModifier); });
    run.then([] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return false;
        QTest::keyClick(popup, Qt::Key_K);
        return true;
    });
    closeWindowShellAndProgram(run, [&] { run.messages.shown.clear(); });
    EXPECT_EQ(run.start(), 0);
    maintenance::RM_EDIT_WINDOW::setBackupQuestion({});

    EXPECT_EQ(newRow, rowsAtStart + 1);
    EXPECT_EQ(columnAfterAdd, 2);
    EXPECT_TRUE(formByEnter);
    EXPECT_TRUE(formByDoubleClick);
    EXPECT_FALSE(formByPriceClick);
    EXPECT_TRUE(pricesByPriceClick);
    EXPECT_EQ(nameAfterForm, QStringLiteral("Deneme Yemi"));
    // Numbers typed with a decimal comma are kept as right-aligned text, 11 characters wide, with
    // a point. The price has three decimals, so "7,25" becomes six spaces and "7.250"; KM and HP
    // have four, so "91,5" becomes four spaces and "91.5000".
    EXPECT_EQ(priceAfterForm, QStringLiteral("      7.250"));
    EXPECT_EQ(kmAfterForm, QStringLiteral("    91.5000"));
    EXPECT_EQ(hpAfterDoubleClick, QStringLiteral("     9.2500"));
    for (const auto& m : run.messages.shown) EXPECT_NE(m.caption, QStringLiteral("Uyarı...")) << m.text.toStdString();

    // On disk, read through the enciphering server: the new feedstuff and the edited value.
    const QString folder = programState().CUSERROOT;
    QList<platform::DbfField> fields;
    reftables::TableRows rowsOnDisk;
    QString error;
    ASSERT_TRUE(reftables::readTableRows(folder + QStringLiteral("/PVNREFMAT.DBF"), &fields, &rowsOnDisk, &error)) << error.toStdString();
    ASSERT_EQ(rowsOnDisk.size(), rowsAtStart + 1);
    // `matrixFieldOf` counts fields from 1, and the rows are indexed from 0.
    const int km = reftables::matrixFieldOf(fields, QStringLiteral("KM")) - 1;
    const int hp = reftables::matrixFieldOf(fields, QStringLiteral("HP")) - 1;
    const QVariantList& added = rowsOnDisk.last();
    EXPECT_EQ(added[0].toInt(), rowsAtStart + 1);
    EXPECT_EQ(added[1].toString().trimmed(), QStringLiteral("Deneme Yemi"));
    EXPECT_EQ(added[2].toString(), QStringLiteral("      7.250"));
    EXPECT_EQ(added[km].toString(), QStringLiteral("    91.5000"));
    EXPECT_EQ(rowsOnDisk.first()[hp].toString(), QStringLiteral("     9.2500"));
    EXPECT_EQ(reftables::checkInvariants(folder), QStringList());
    EXPECT_TRUE(testsupport::readWithDbfread(folder + QStringLiteral("/PVNREFMAT.DBF")).ok);
}

// A double click on a price cell opens the prices-and-stock window on the row that was double-clicked:
// a price typed there reaches that feedstuff, for the first row, a middle one and the last.
TEST(MatrixWindowEndToEnd, PriceDoubleClickEditsTheRowThatWasClicked) {
    maintenancetest::ProgramRun run;
    maintenance::RM_EDIT_WINDOW::setBackupQuestion([](QWidget*) {});
    // The first three members are the input; the others are filled in while the run plays and
    // checked afterwards. `othersBefore` holds the price of each visible row by record number, the
    // clicked row included, so its size is also the number of the last row.
    struct Case {
        int row;  // 0: the last
        QString typed, stored;
        int recNo = 0, windowRow = 0;
        QString name{}, nameInWindow{}, before{};
        QMap<int, QString> othersBefore{};
    };
    // The queued steps keep references to these elements, so the vector must not grow or go away
    // before `start()` returns.
    std::vector<Case> cases = {{1, QStringLiteral("11,25"), QStringLiteral("     11.250")},
                         {3, QStringLiteral("9,9"), QStringLiteral("      9.900")},
                         {0, QStringLiteral("123"), QStringLiteral("    123.000")}};
    QMap<int, QString> pricesAtEnd;
    run.thenInSelectionDialog([&](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    run.thenInShell([](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_G, Qt::AltModifier); });
    run.then([] { return maintenancetest::pressInPopup(Qt::Key_M); });
    for (Case& c : cases) {
        run.then([&] {
            SSHELLWINDOW* shell = maintenancetest::visibleShell();
            auto* window = matrixWindow(shell);
            // The cases follow one another, so a step waits until the window of the previous case
            // is gone and the shell is active again before it clicks.
            if (!window || QApplication::activeModalWidget() || !testsupport::activeAgain(shell)) return false;
            platform::ArrayServer* s = window->BROWSER()->server();
            const int row = c.row > 0 ? c.row : s->visibleCount();
            // The click needs a visible row, but values are read by record number. The record
            // number is kept as the key, so later comparisons do not depend on the row's position.
            c.recNo = s->recNoAt(row);
            c.name = s->value(c.recNo, "YM_ADI").toString().trimmed();
            c.before = s->value(c.recNo, "FIATI").toString();
            for (int p = 1; p <= s->visibleCount(); ++p) c.othersBefore[s->recNoAt(p)] = s->value(s->recNoAt(p), "FIATI").toString();
            doubleClickCell(window, 3, row);
            return true;
        });
        run.then([&] {
            auto* prices = qobject_cast<FIAT_STOK_YAZ_WIN*>(QApplication::activeModalWidget());
            if (!prices) return false;
            platform::DataGrid* grid = prices->findChild<platform::DataGrid*>(QStringLiteral("BROWSER"));
            EXPECT_NE(grid, nullptr);
            // A missing grid has already been reported as a failure, so the step counts as done;
            // trying again would not change it.
            if (!grid) return true;
            c.windowRow = grid->rowNo();
            c.nameInWindow = grid->server()->fieldGet("YM_ADI").toString().trimmed();
            EXPECT_EQ(grid->currentColumnNo(), 3);
            EXPECT_FALSE(grid->cellRect(3, c.windowRow).isEmpty());
            const QRect cell = grid->cellRect(3, c.windowRow);
            EXPECT_TRUE(grid->viewport()->geometry().intersects(cell)) << "the row is in view";
            // The first character is typed into the grid itself and must open the cell editor; the
            // rest goes to that editor. For "11,25" the grid gets "1" and the editor "1,25", then
            // Return commits the value before the save button is clicked.
            QTest::keyClicks(grid, c.typed.left(1));
            EXPECT_NE(grid->cellEditor(), nullptr);
            if (grid->cellEditor()) {
                QTest::keyClicks(grid->cellEditor(), c.typed.mid(1));
                QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
            }
            QTest::mouseClick(prices->button(QStringLiteral("PBKAYDET")), Qt::LeftButton);
            return true;
        });
        run.thenInShell([&](SSHELLWINDOW* shell) {
            platform::ArrayServer* s = matrixWindow(shell)->BROWSER()->server();
            // Overwritten after each case, so when the run ends the map holds the prices after the
            // third edit, with the earlier two still in it.
            for (int p = 1; p <= s->visibleCount(); ++p) pricesAtEnd[s->recNoAt(p)] = s->value(s->recNoAt(p), "FIATI").toString();
            EXPECT_EQ(s->recNo(), c.recNo) << "the matrix cursor stays on the row";
        });
    }
    // Closed without saving: the matrix on disk is not part of this test.
    closeWindowShellAndProgram(run, [&] { run.messages.answer(platform::mb::IdNo); });
    EXPECT_EQ(run.start(), 0);
    maintenance::RM_EDIT_WINDOW::setBackupQuestion({});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(c.nameInWindow, c.name) << "the window opens on the double-clicked feedstuff";
        EXPECT_EQ(c.windowRow, c.row > 0 ? c.row : int(c.othersBefore.size()));
        EXPECT_EQ(pricesAtEnd.value(c.recNo), c.stored) << c.name.toStdString();
    }
    // No other row took a typed price.
    for (auto it = pricesAtEnd.cbegin(); it != pricesAtEnd.cend(); ++it) {
        bool typedHere = false;
        for (const Case& c : cases) typedHere = typedHere || c.recNo == it.key();
        // Rows edited by a case are skipped. The others are compared with the prices from the
        // first case, the only ones taken before anything was typed; those of the second and third
        // cases already include earlier edits.
        if (!typedHere) { EXPECT_EQ(it.value(), cases[0].othersBefore.value(it.key())) << it.key(); }
    }
}

}  // namespace matrix_window_test
}  // namespace
