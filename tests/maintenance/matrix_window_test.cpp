// The reference-matrix window end to end, through the real start-up and key and mouse events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/tables/reference_tables.h"
#include "feedstuff_form_driver.h"
#include "maintenance/matrix_window.h"
#include "maintenance/price_stock_window.h"
#include "maintenance_harness.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/qstring_print.h"

namespace {

maintenance::RM_EDIT_WINDOW* matrixWindow(SSHELLWINDOW* shell) {
    return shell ? qobject_cast<maintenance::RM_EDIT_WINDOW*>(shell->GETDWINDOW(maintenance::kMatrixWindowClass))
                 : nullptr;
}

// A right click on a cell of the grid (column, 1-based visible row): the context menu opens.
void rightClick(maintenance::RM_EDIT_WINDOW* window, int column, int row) {
    RMAT_BBROWSER* grid = window->BROWSER();
    const QPoint at = grid->cellRect(column, row).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, grid->viewport()->mapFrom(grid, at));
    QContextMenuEvent event(QContextMenuEvent::Mouse, grid->viewport()->mapFrom(grid, at), grid->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
}

// A mouse click on the item of the open popup whose text (without "&") is the given one.
bool clickPopupItem(const QString& text) {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) return false;
    for (QAction* a : popup->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == text) {
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(a).center());
            return true;
        }
    return false;
}

}  // namespace

TEST(MatrixWindowEndToEnd, SearchMarkMoveSaveAndClose) {
    maintenancetest::ProgramRun run;
    QString caption, captionBack, currentName, movedName;
    QStringList tooltips;
    bool moveGreyAtStart = false, moveOpenAfterMark = false;
    int backupQuestions = 0;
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
    run.then([&] {
        SSHELLWINDOW* shell = maintenancetest::visibleShell();
        auto* window = matrixWindow(shell);
        if (!window && ++polls < 300) return false;
        if (!window) {
            ADD_FAILURE() << "the window did not open";
            return true;
        }
        caption = shell->windowTitle();
        moveGreyAtStart = !window->menu()->isItemEnabled(582);
        tooltips << window->headerToolTip(4) << window->headerToolTip(2) << window->headerToolTip(6);
        QTest::keyClicks(window->SLE_ARA(), QStringLiteral("arp"));
        currentName = window->BROWSER()->server()->fieldGet(2).toString().trimmed();
        rightClick(window, 2, window->BROWSER()->rowNo());
        return true;
    });
    run.then([] { return clickPopupItem(QStringLiteral("Seç...")); });
    // Another row clicked, then "Kaydır" from the context menu.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        auto* window = matrixWindow(shell);
        moveOpenAfterMark = window->menu()->isItemEnabled(582) && window->NSECREC() == 3;
        RMAT_BBROWSER* grid = window->BROWSER();
        const QPoint at = grid->cellRect(2, 7).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->viewport()->mapFrom(grid, at));
        rightClick(window, 2, 7);
    });
    run.then([] { return clickPopupItem(QStringLiteral("Kaydır")); });
    // Alt+D, K saves.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        auto* window = matrixWindow(shell);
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
        run.messages.shown.clear();
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInShell([&](SSHELLWINDOW* shell) {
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
    RMAT_BBROWSER* grid = window->BROWSER();
    static_cast<QTableView*>(grid)->scrollTo(grid->model()->index(row - 1, column - 1));
    QApplication::processEvents();
    const QPoint at = grid->cellRect(column, row).center();
    QWidget* target = grid->childAt(at);
    ASSERT_NE(target, nullptr) << "the cell is in view";
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, at));
}

}  // namespace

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
        newRow = window->BROWSER()->server()->recNo();
        columnAfterAdd = window->BROWSER()->currentColumnNo();
        window->BROWSER()->setFocus();
        QTest::keyClick(window->BROWSER(), Qt::Key_Return);
    });
    run.then([&] {
        maintenance::YM_YAZ_WIND* form = maintenancetest::activeFeedstuffForm();
        if (!form) return false;
        formByEnter = true;
        EXPECT_TRUE(maintenancetest::activeAgain(form));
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
    run.thenInShell([&](SSHELLWINDOW* shell) {
        run.messages.shown.clear();
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        if (matrixWindow(shell)) return;
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    EXPECT_EQ(run.start(), 0);
    maintenance::RM_EDIT_WINDOW::setBackupQuestion({});

    EXPECT_EQ(newRow, rowsAtStart + 1);
    EXPECT_EQ(columnAfterAdd, 2);
    EXPECT_TRUE(formByEnter);
    EXPECT_TRUE(formByDoubleClick);
    EXPECT_FALSE(formByPriceClick);
    EXPECT_TRUE(pricesByPriceClick);
    EXPECT_EQ(nameAfterForm, QStringLiteral("Deneme Yemi"));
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
