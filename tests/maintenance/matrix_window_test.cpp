// The reference-matrix window end to end, through the real start-up and key and mouse events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "core/program_state.h"
#include "core/reference_tables.h"
#include "maintenance/matrix_window.h"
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
