/*
 * Drives a real grid widget over an in-memory server with keys, clicks, wheel turns and direct
 * server calls, then compares the server's data, the model and the painted or measured cells. The
 * fixture builds the server first, then the columns, applies the settings and shows the grid as
 * the active window, since key events need the focus. Changes run both ways: a server change
 * reaches the model through notifications, and a grid edit passes through the owner's handler
 * before it is stored. Grid columns, rows and records count from 1, model indexes from 0. Many
 * effects arrive through the event queue, so events are processed before they are checked.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>

#include "platform/grid/data_grid.h"
#include "tests/common/active_window.h"
#include "tests/common/frozen_rows.h"
#include "tests/common/wait_until.h"

namespace {
namespace grid_data_grid_test {

using platform::ArrayServer;
using platform::DataGrid;
using platform::FieldSpec;
using platform::GridCell;
using platform::GridCellEdit;
using platform::GridEditChange;

namespace {

QList<FieldSpec> fields() {
    return {{"KOD", 'N', 3, 0},  {"NAME", 'C', 25, 0}, {"PRICE", 'C', 11, 0}, {"FIX", 'C', 11, 0},
            {"LOW", 'C', 11, 0}, {"UP", 'C', 11, 0},   {"STOK", 'L', 1, 0},   {"SOL", 'C', 11, 0}};
}

QList<ArrayServer::Row> rows(int n = 6) {
    QList<ArrayServer::Row> out;
    for (int i = 1; i <= n; ++i)
        out.append({i, QStringLiteral("Yem %1").arg(i), QStringLiteral("%1.500").arg(i).rightJustified(11), "", "", "",
                    i % 2 == 1, i == 2 ? "     *3.000" : "      1.000"});
    return out;
}

// A feedstuff-like grid: code and name frozen and read-only, four editable number columns, a logic
// column, a result column; wide columns so that the grid scrolls sideways.
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        grid = std::make_unique<DataGrid>();
        grid->resize(420, 260);
        // The grid takes ownership of the server; the fixture keeps a plain pointer that is valid
        // only while the grid holds this server.
        server = grid->use(std::make_unique<ArrayServer>(fields(), rows()));
        auto* kod = grid->addDataColumn("KOD", "\r\nKod");
        kod->selectable = false;
        kod->alignment = platform::GridAlign::Center;
        grid->addDataColumn("NAME", "Yem Maddesi\r\nAdı")->selectable = false;
        for (const char* f : {"PRICE", "FIX", "LOW", "UP"}) grid->addDataColumn(f, QString(f) + ",\r\n %")->editable = true;
        grid->addDataColumn("STOK", "Stok\r\nDurumu")->editable = true;
        auto* sol = grid->addDataColumn("SOL", "Çözüm,\r\n %");
        // The text is trimmed first because the star stands behind the padding, as in "
        // *3.000".
        sol->colorConditions.append({[](const ArrayServer& s, int rec) { return s.value(rec, "SOL").toString().trimmed().startsWith('*'); },
                                     QColor(200, 0, 0), QColor()});
        // Eight columns of 110 make 880 pixels in a grid 420 wide, which forces sideways
        // scrolling.
        for (int i = 1; i <= grid->columnCountGrid(); ++i) grid->gridColumn(i)->width = 110;
        grid->applyColumnSettings();
        grid->setFrozenColumns(2);
        grid->setRowSelector(true);
        grid->setCaptionHeight(32);
        grid->setGridLineColor(QColor(190, 190, 190));
        // Without an active window the simulated keys might not reach the grid, so the setup stops
        // here if that fails.
        ASSERT_TRUE(testsupport::showAsActiveWindow(grid.get()));
        grid->setFocus();
        // Column 3 is PRICE, the first column that may become current, as the two before it are
        // not selectable.
        grid->setCurrentColumnNo(3);
    }
    void TearDown() override { grid.reset(); }

    QPoint center(int column, int row) const { return grid->cellRect(column, row).center(); }
    // A press and release at a grid point, delivered to the widget that is there.
    void click(QPoint gridPoint, Qt::MouseButton button = Qt::LeftButton) {
        // Frozen columns are drawn by a view of their own on top of the grid. The click must go to
        // whichever widget lies at the point, in that widget's coordinates.
        QWidget* target = grid->childAt(gridPoint);
        if (!target) target = grid.get();
        QTest::mouseClick(target, button, {}, target->mapFrom(grid.get(), gridPoint));
    }
    // Reads the server directly, so text that is still in an open editor doesn't show up here.
    QString stored(int rec, const char* field) const { return server->value(rec, field).toString(); }

    std::unique_ptr<DataGrid> grid;
    ArrayServer* server = nullptr;
};

}  // namespace

TEST_F(GridFixture, ModelSignalsFollowEveryServerChange) {
    // Checks the model's own rules at each signal, such as row counts that match the announced
    // inserts, and aborts the test on a breach.
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(grid->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(grid->model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(grid->model(), &QAbstractItemModel::modelReset);
    // The steps build on each other, so the row count runs 6, 7, 6, 6, 6, 6, 3. A delete already
    // takes the row out of the view, which is why pack resets the model without changing the
    // count. A put made while notifications are suspended still gives one dataChanged by the time
    // they resume.
    struct Step {
        const char* what;
        std::function<void()> act;
        int changed, inserted, removed, reset, rows;
    } steps[] = {
        {"field put", [&] { server->fieldPut("PRICE", "      9.000"); }, 1, 0, 0, 0, 6},
        {"append", [&] { server->append(); }, 0, 1, 0, 0, 7},
        {"delete", [&] { server->goTo(3); server->deleteCurrent(); }, 0, 0, 1, 0, 6},
        {"pack", [&] { server->pack(); }, 0, 0, 0, 1, 6},
        {"order", [&] { server->setOrder([](const ArrayServer& s, int r) { return -s.value(r, "KOD").toDouble(); }); }, 0, 0, 0, 1, 6},
        {"suspended put", [&] { server->suspendNotifications(); server->fieldPut("FIX", "1"); server->resumeNotifications(); }, 1, 0, 0, 0, 6},
        {"bulk load", [&] { server->setRows(rows(3)); }, 0, 0, 0, 1, 3},
    };
    for (const Step& s : steps) {
        changed.clear();
        inserted.clear();
        removed.clear();
        reset.clear();
        s.act();
        EXPECT_EQ(changed.size(), s.changed) << s.what;
        EXPECT_EQ(inserted.size(), s.inserted) << s.what;
        EXPECT_EQ(removed.size(), s.removed) << s.what;
        EXPECT_EQ(reset.size(), s.reset) << s.what;
        EXPECT_EQ(grid->model()->rowCount(), s.rows) << s.what;
        // Row indexes count from 0 and key numbers from 1, hence the + 1. At the end of the data
        // there is no row to compare.
        if (!server->eof()) { EXPECT_EQ(grid->currentIndex().row() + 1, server->orderKeyNo()) << s.what << ": the view follows the server"; }
    }
}

namespace {
// A Qt message handler is a plain function that can't capture anything, so it collects the
// warnings in this variable.
QStringList qtWarnings;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) qtWarnings.append(text);
}
}  // namespace

TEST_F(GridFixture, TypingStartsAnEditThatReplacesTheCell) {
    qtWarnings.clear();
    // The handler applies to the whole process; the previous one is put back before the collected
    // warnings are checked.
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    QList<int> modes;
    grid->setCellEditHandler([&](GridCellEdit& e) {
        modes.append(e.mode);
        // What the handler leaves in e.text is what gets stored: "75" becomes 11 characters with
        // nine leading blanks.
        if (e.mode == GridCellEdit::BeforeStore) e.text = e.text.rightJustified(11);
        if (e.mode == GridCellEdit::AfterStore) {
            EXPECT_EQ(server->fieldGet("PRICE").toString(), "         75") << "stored before mode 7";
            // A commit asks the clients to flush while this edit is still finishing. The grid must
            // not try to store or close the same editor a second time; the check for Qt warnings
            // below would show that.
            server->commit();  // as the windows do after an edit
        }
        return true;
    });
    // The first key goes to the grid and opens the editor; later keys have to be sent to the
    // editor itself.
    QTest::keyClicks(grid.get(), "7");
    ASSERT_NE(grid->cellEditor(), nullptr);
    EXPECT_EQ(grid->cellEditor()->text(), "7") << "typing replaces the old value";
    QTest::keyClicks(grid->cellEditor(), "5");
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();  // the view commits an editor's Enter from the event queue
    EXPECT_EQ(stored(1, "PRICE"), "         75");
    // One edit runs through mode 1 at the start, 3 before the value is stored and 7 after it.
    EXPECT_EQ(modes, (QList<int>{1, 3, 7}));
    EXPECT_EQ(grid->cellEditor(), nullptr);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(qtWarnings.isEmpty()) << "the editor is closed once, by its view: " << qtWarnings.join('\n').toStdString();
}

TEST_F(GridFixture, CellEditHooksRefuseRewriteAndChangeOtherFields) {
    // A refuseMode of 0 matches no mode, so nothing is refused. A refused start opens no editor
    // and ends after mode 1; a refused store ends after mode 3 and keeps the old price. Typing
    // 1.500 over the padded 1.500 is no change, so mode 7 doesn't follow and FIX isn't cleared.
    struct Case {
        const char* what;
        int refuseMode;
        QString typed;
        QString price;   // stored afterwards
        QString fix;
        bool editorOpens;
        QList<int> modes;
    } cases[] = {
        {"refused start", 1, "4", "      1.500", "", false, {1}},
        {"refused start, typing again", 1, "4", "      1.500", "", false, {1}},
        {"refused store", 3, "4", "      1.500", "", true, {1, 3}},
        {"accepted", 0, "4", "4", "cleared", true, {1, 3, 7}},
        {"unchanged value", 0, "1.500", "      1.500", "", true, {1, 3}},
    };
    for (const Case& c : cases) {
        // Fresh rows undo what the previous case stored, in FIX as well as in PRICE.
        server->setRows(rows());
        grid->setCurrentColumnNo(3);
        QList<int> modes;
        grid->setCellEditHandler([&](GridCellEdit& e) {
            modes.append(e.mode);
            if (e.mode == c.refuseMode) return false;
            // The handler may write another field of the same record while the edit is being
            // stored; the price must still arrive afterwards.
            if (e.mode == GridCellEdit::BeforeStore && e.valueChanged()) server->fieldPut("FIX", "cleared");
            return true;
        });
        // Only the first character goes to the grid. If it opens an editor, the rest of the text
        // is typed there.
        QTest::keyClicks(grid.get(), c.typed.left(1));
        EXPECT_EQ(grid->cellEditor() != nullptr, c.editorOpens) << c.what;
        if (grid->cellEditor()) {
            QTest::keyClicks(grid->cellEditor(), c.typed.mid(1));
            QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
            QApplication::processEvents();
        }
        EXPECT_EQ(stored(1, "PRICE"), c.price) << c.what;
        EXPECT_EQ(stored(1, "FIX"), c.fix) << c.what;
        EXPECT_EQ(modes, c.modes) << c.what;
        // An unused key could fall through to the view's own keyboard search and jump to another
        // row.
        EXPECT_EQ(grid->currentIndex().row(), 0) << c.what << ": a refused key does not move the cursor";
    }
}

TEST_F(GridFixture, TypingFilterRewritesWithoutReenteringAndKeepsCaretAtEnd) {
    int calls = 0;
    bool sawModified = false;
    grid->setEditChangeHandler([&](GridEditChange& change) {
        ++calls;
        sawModified = sawModified || change.modified();
        QString kept;
        for (QChar ch : change.text())
            if (QStringLiteral(".,0123456789").contains(ch)) kept += ch;
        // Rewriting changes the editor's text, which would call this handler again without a
        // guard; the count below shows that it doesn't.
        change.rewrite(kept);
    });
    QTest::keyClicks(grid.get(), "1");
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClicks(grid->cellEditor(), "a,x5");
    // After the "1", the "a" is dropped, the comma is kept, the "x" is dropped and the "5" is
    // kept, which gives "1,5". That is one opening key and four more, so five calls, and the caret
    // stands behind the third character.
    EXPECT_EQ(grid->cellEditor()->text(), "1,5");
    EXPECT_EQ(grid->cellEditor()->cursorPosition(), 3);
    EXPECT_EQ(calls, 5) << "one call per typed character, none for the rewrite";
    EXPECT_TRUE(sawModified);
}

// A key the owner's typing filter refuses: as the first key of a typing start, and inside an editor
// whose whole text is selected. The editor keeps the cell's text, and whatever ends the edit then
// (Enter, Tab, a click on another cell) stores nothing; a key that is taken afterwards still replaces
// the text as the first key would have.
TEST_F(GridFixture, ARefusedKeyKeepsTheCellWhateverEndsTheEdit) {
    enum class End { Enter, Tab, Click, DigitThenEnter };
    // In the digit case the refused letter leaves 1.500 selected, so the 9 replaces it as a whole
    // and "9" is stored, not "1.5009".
    const struct {
        const char* what;
        bool openWithF2;  // F2, select all, then the key
        End end;
        QString stored;
    } cases[] = {
        {"first key, Enter", false, End::Enter, "      1.500"},
        {"first key, Tab", false, End::Tab, "      1.500"},
        {"first key, click elsewhere", false, End::Click, "      1.500"},
        {"first key, then a digit", false, End::DigitThenEnter, "9"},
        {"selected text, Enter", true, End::Enter, "      1.500"},
        {"selected text, click elsewhere", true, End::Click, "      1.500"},
    };
    // The hooks outlive a case: Tab leaves the next cell's editor open, and the next case's new rows
    // end that edit through them.
    QList<int> modes;
    int refused = 0;
    grid->setCellEditHandler([&](GridCellEdit& e) {
        modes.append(e.mode);
        return true;
    });
    grid->setEditChangeHandler([&](GridEditChange& change) {
        QString kept;
        for (QChar ch : change.text())
            if (QStringLiteral(".,0123456789").contains(ch)) kept += ch;
        // Counts the calls in which something was filtered out, to prove that the key got as far
        // as the filter.
        if (kept != change.text()) ++refused;
        change.rewrite(kept);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->setRows(rows());
        grid->setFocus();
        grid->setCurrentColumnNo(3);
        // Cleared after the new rows are set, because setting them may end the previous case's
        // edit and call the handler once more.
        modes.clear();
        refused = 0;
        if (c.openWithF2) {
            QTest::keyClick(grid.get(), Qt::Key_F2);
            ASSERT_NE(grid->cellEditor(), nullptr);
            QTest::keyClick(grid->cellEditor(), Qt::Key_A, Qt::ControlModifier);
            // The whole text is selected, so the letter would replace it and the filter would be
            // left with an empty text. The grid has to bring the old text back.
            QTest::keyClicks(grid->cellEditor(), "w");
        } else {
            QTest::keyClicks(grid.get(), "w");
        }
        QLineEdit* editor = grid->cellEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(refused, 1) << "the filter saw the key";
        EXPECT_EQ(editor->text(), "1.500") << "the old text stays in the editor";
        EXPECT_EQ(editor->selectedText(), "1.500") << "and is still replaced by the next key";
        // The editor must count as untouched; otherwise ending the edit would treat the restored
        // text as a new value.
        EXPECT_FALSE(editor->isModified());
        switch (c.end) {
        case End::Enter: QTest::keyClick(editor, Qt::Key_Return); break;
        case End::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
        // Another row and another column than the edited cell, so both the record and the column
        // change while the editor is open.
        case End::Click: click(center(4, 3)); break;
        case End::DigitThenEnter:
            QTest::keyClicks(editor, "9");
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        }
        QApplication::processEvents();
        if (c.end != End::Tab) { EXPECT_EQ(grid->cellEditor(), nullptr) << "the edit ended"; }  // Tab edits the next cell
        EXPECT_EQ(stored(1, "PRICE"), c.stored);
        EXPECT_EQ(modes.contains(GridCellEdit::AfterStore), c.end == End::DigitThenEnter) << "nothing stored";
    }
}

// The same value written in another form (padded, as the windows format a cell before it is stored) is
// no change: nothing is stored and the store's last step does not run.
TEST_F(GridFixture, TheSameValueInAnotherFormIsNotStored) {
    QList<int> modes;
    grid->setCellEditHandler([&](GridCellEdit& e) {
        modes.append(e.mode);
        // Padding is added before the comparison with the old value. "1.500" becomes the stored
        // text again and ends the edit there, while "2.5" becomes a new padded text and is stored.
        if (e.mode == GridCellEdit::BeforeStore) e.text = e.text.trimmed().rightJustified(11);
        return true;
    });
    for (const QString& typed : {QStringLiteral("1.500"), QStringLiteral("2.5")}) {
        modes.clear();
        QTest::keyClick(grid.get(), Qt::Key_F2);
        ASSERT_NE(grid->cellEditor(), nullptr);
        QTest::keyClick(grid->cellEditor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(grid->cellEditor(), typed);
        QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
        // This holds in both rounds: for 1.500 the padded text is the value that was there before.
        EXPECT_EQ(stored(1, "PRICE"), typed.rightJustified(11));
        EXPECT_EQ(modes.contains(GridCellEdit::AfterStore), typed != QStringLiteral("1.500")) << typed.toStdString();
    }
}

// A grid fitted once fits its columns again after rows are added (appended and filled in one go, or a
// bulk load with more rows), as on opening; a grid never fitted keeps the widths it was given.
TEST_F(GridFixture, ColumnsFitAgainAfterRowsAreAdded) {
    const QString longName = QStringLiteral("Buğday Kepeği Razmolü Sam");  // the field's 25 characters
    // The caption is kept short so that the names, and not the caption, decide the width.
    grid->gridColumn(2)->caption = QStringLiteral("Ad");
    grid->gridColumn(2)->alignment = platform::GridAlign::Left;  // a name column: as wide as its names
    // The view counts columns from 0, so its column 1 is grid column 2, the name.
    const auto nameWidth = [this] { return grid->columnWidth(1); };
    const int given = nameWidth();  // 110, never fitted
    server->append();
    server->fieldPut("NAME", longName);
    QApplication::processEvents();
    EXPECT_EQ(nameWidth(), given) << "not fitted: widths as given";

    server->setRows(rows(2));
    // A width of -1 stands for no given width and leaves the choice to fitColumns; with the
    // fixture's 110 the column would keep its size.
    for (int i = 1; i <= grid->columnCountGrid(); ++i) grid->gridColumn(i)->width = -1;
    grid->fitColumns();
    const int fitted = nameWidth();
    const int needed = grid->fontMetrics().horizontalAdvance(longName);
    // The long name must not fit yet, or the growth checked below would prove nothing.
    ASSERT_LT(fitted, needed);
    const struct {
        const char* what;
        std::function<void()> add;
    } additions[] = {
        {"appended", [&] {
             // The new row is still blank at this moment. Fitting right away would miss the name
             // put in next, so the width must be worked out after both calls.
             server->append();
             server->fieldPut("NAME", longName);
         }},
        {"bulk load", [&] {
             QList<ArrayServer::Row> more = rows(3);
             more[2][1] = longName;
             server->setRows(more);
         }},
    };
    for (const auto& a : additions) {
        SCOPED_TRACE(a.what);
        // Brings back the two short rows and the narrow width, so both additions start from the
        // same state.
        server->setRows(rows(2));
        grid->fitColumns();
        ASSERT_EQ(nameWidth(), fitted);
        a.add();
        // The new fit runs from the event queue, so the check waits for it instead of reading the
        // width at once.
        EXPECT_EVENTUALLY(nameWidth() > needed);
    }
    // Fewer rows are no addition.
    grid->fitColumns();
    const int wide = nameWidth();
    server->setRows(rows(1));
    QApplication::processEvents();
    // A second pass gives work that was posted during the first one a chance to run, so that a
    // late fit would be noticed.
    QApplication::processEvents();
    EXPECT_EQ(nameWidth(), wide);
}

TEST_F(GridFixture, SkipZeroFlushesAnOpenEditor) {
    QTest::keyClicks(grid.get(), "8");
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClicks(grid->cellEditor(), "8");
    // What has been typed is so far only in the editor; the server still holds the old price.
    EXPECT_EQ(stored(1, "PRICE"), "      1.500");
    // Skipping by 0 moves nothing, but it makes the server ask its clients to flush. The grid then
    // stores the open edit and closes the editor before the call returns, so no event processing
    // is needed.
    server->skip(0);
    EXPECT_EQ(stored(1, "PRICE"), "88");
    EXPECT_EQ(grid->cellEditor(), nullptr);
    // With no editor open, a second flush has nothing to store and leaves the value alone.
    server->skip(0);
    EXPECT_EQ(stored(1, "PRICE"), "88");
}

TEST_F(GridFixture, FrozenColumnsStayWhileScrolling) {
    const QRect codeBefore = grid->cellRect(1, 1);
    const QRect priceBefore = grid->cellRect(3, 1);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // Guards the checks below: with nothing to scroll, the frozen columns would seem to stay in
    // place by themselves.
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(grid->frozenView()->isVisible());
    EXPECT_EQ(grid->cellRect(1, 1), codeBefore) << "the code column does not move";
    EXPECT_LT(grid->cellRect(3, 1).left(), priceBefore.left()) << "the other columns scroll";
    // After scrolling, other columns lie underneath this point; the hit test must answer with the
    // frozen column on top.
    const GridCell cell = grid->cellAtPoint(codeBefore.center());
    EXPECT_EQ(cell.column, 1);
    EXPECT_EQ(cell.row, 1);
    const GridCell name = grid->cellAtPoint(grid->cellRect(2, 2).center());
    EXPECT_EQ(name.column, 2);
    EXPECT_EQ(name.recNo, 2);
    // Moving the cursor to a scrolled-away column brings it out from under the frozen ones.
    grid->setCurrentColumnNo(3);
    EXPECT_GE(grid->cellRect(3, 1).left(), grid->cellRect(2, 1).right());
}

TEST_F(GridFixture, ColourConditionsReachThePaintedCells) {
    grid->addRowColorCondition([](const ArrayServer& s, int rec) { return !s.value(rec, "STOK").toBool(); },
                               QColor(Qt::darkGray), QColor(255, 255, 204));
    // An invalid colour leaves that part unset: this condition gives odd rows a background and no
    // text colour.
    grid->addRowColorCondition([](const ArrayServer&, int rec) { return rec % 2 == 1; }, QColor(), QColor(128, 128, 128));
    struct Case {
        int row;
        QColor background;
        QColor text;
    } cases[] = {
        {2, QColor(255, 255, 204), QColor(200, 0, 0)},  // out of stock wins over odd; "*" result cell red
        {3, QColor(128, 128, 128), QColor()},
        {4, QColor(255, 255, 204), QColor(Qt::darkGray)},
    };
    grid->setCaptionColors(Qt::black, platform::gridStandardColor(3));
    // A selected row would be painted in the selection colour and hide the background that is to
    // be measured.
    grid->selectionModel()->clearSelection();
    QApplication::processEvents();
    const QImage shot = grid->grab().toImage();
    const QRect captionOfPrice(grid->cellRect(3, 1).left(), grid->horizontalHeader()->y(), grid->cellRect(3, 1).width(),
                               grid->horizontalHeader()->height());
    // The point lies a few pixels inside the caption's corner, away from its border and its text.
    EXPECT_EQ(QColor(shot.pixel(captionOfPrice.left() + 4, captionOfPrice.top() + 3)), platform::gridStandardColor(3))
        << "the caption brush reaches the caption row";
    for (const Case& c : cases) {
        // Model column 7 is SOL, the result column with a colour condition of its own. In row 2
        // its red text wins over the row's dark grey, while the background still comes from the
        // row.
        const QModelIndex idx = grid->model()->index(c.row - 1, 7);
        EXPECT_EQ(idx.data(Qt::BackgroundRole).value<QColor>(), c.background) << c.row;
        EXPECT_EQ(idx.data(Qt::ForegroundRole).value<QColor>(), c.text) << c.row;
        // Grid column 4 is FIX, which is empty in these rows, so the sampled pixel shows
        // background and not text.
        const QRect r = grid->cellRect(4, c.row);  // a plain cell of that row
        EXPECT_EQ(QColor(shot.pixel(r.left() + 3, r.top() + 3)), c.background) << c.row;
    }
}

TEST_F(GridFixture, HitTestingAnswersCaptionDataAndEmptyArea) {
    const int headerY = grid->horizontalHeader()->geometry().center().y();
    const QRect price = grid->cellRect(3, 2);
    // Row 0 with a column stands for the caption. Outside the rows, column, row and record are all
    // 0. The last point lies 5 pixels below row 6, the last one.
    struct Case {
        const char* what;
        QPoint at;
        int column, row, recNo;
    } cases[] = {
        {"caption of a frozen column", {grid->cellRect(1, 1).center().x(), headerY}, 1, 0, 0},
        {"caption of a scrolling column", {price.center().x(), headerY}, 3, 0, 0},
        {"data cell", price.center(), 3, 2, 2},
        {"below the rows", {price.center().x(), grid->cellRect(3, 6).bottom() + 5}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const GridCell cell = grid->cellAtPoint(c.at);
        EXPECT_EQ(cell.column, c.column) << c.what;
        EXPECT_EQ(cell.row, c.row) << c.what;
        EXPECT_EQ(cell.recNo, c.recNo) << c.what;
    }
}

TEST_F(GridFixture, ClicksMoveTheServerAndUnselectableColumnsNeverBecomeCurrent) {
    // The click travels from the view to the server; the goTo further down goes the other way.
    click(center(3, 4));
    EXPECT_EQ(server->recNo(), 4);
    EXPECT_EQ(grid->currentColumnNo(), 3);
    EXPECT_EQ(grid->rowNo(), 4);
    click(center(1, 2));  // the code column: row moves, column stays
    EXPECT_EQ(server->recNo(), 2);
    EXPECT_EQ(grid->currentColumnNo(), 3);
    server->goTo(5);
    EXPECT_EQ(grid->currentIndex().row(), 4) << "a server move moves the grid's cursor";
    // There are six records, so 99 takes the server to its end, where no row is current and the
    // row number is 0.
    server->goTo(99);
    EXPECT_EQ(grid->rowNo(), 0);
}

TEST_F(GridFixture, DoubleClickReportsTheCellAfterTheCursorMoved) {
    // Each double click reports the clicked cell; by then the record and (for a selectable column) the
    // column are current. Read-only columns, frozen or not, open no editor.
    struct Case {
        const char* what;
        int column, row;
        int currentColumnAfter;
        bool scrollRight;
    } cases[] = {
        {"editable price column", 3, 4, 3, false},
        {"scrolled-to column", 8, 3, 8, true},
        {"frozen name column", 2, 5, 8, false},   // not selectable: the column stays
        {"frozen code column", 1, 2, 8, false},
    };
    QList<GridCell> reported;
    QList<int> currentAtReport, recordAtReport;
    // The current column and record are noted inside the hook, because the order is what counts:
    // an owner who reads the server from the hook must already find the clicked record.
    grid->setDoubleClickHook([&](const GridCell& cell) {
        reported.append(cell);
        currentAtReport.append(grid->currentColumnNo());
        recordAtReport.append(server->recNo());
    });
    // The cases run on one grid in order. The second makes column 8 current, which is why the
    // frozen columns after it still report 8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reported.clear();
        currentAtReport.clear();
        recordAtReport.clear();
        if (c.scrollRight) {
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
            QApplication::processEvents();
        }
        // Measured after the scrolling, since column 8 has no visible place before it.
        const QPoint at = center(c.column, c.row);
        QWidget* target = grid->childAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(grid.get(), at));
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported[0].column, c.column);
        EXPECT_EQ(reported[0].row, c.row);
        EXPECT_EQ(reported[0].recNo, c.row);
        EXPECT_EQ(recordAtReport[0], c.row);
        EXPECT_EQ(currentAtReport[0], c.currentColumnAfter);
        if (QLineEdit* editor = grid->cellEditor()) {
            EXPECT_EQ(c.column, 3) << "only the editable column opens its editor";
            // Closes the editor without storing, so the next case doesn't start in the middle of
            // an edit.
            QTest::keyClick(editor, Qt::Key_Escape);
        }
    }
    // Outside the rows and on the caption row nothing is reported.
    reported.clear();
    // Eight pixels below the last of the six rows, still inside the viewport.
    const QPoint below(center(4, 6).x(), grid->cellRect(4, 6).bottom() + 8);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid.get(), below));
    const QPoint caption(center(4, 1).x(), grid->horizontalHeader()->geometry().center().y());
    QTest::mouseDClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                       grid->horizontalHeader()->viewport()->mapFrom(grid.get(), caption));
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(GridFixture, KeyBindingsAndSpaceOnLogicCells) {
    int deletes = 0;
    // A bound key runs its action and is used up, so it doesn't open an editor as a typed key
    // would.
    grid->bindKey(Qt::Key_Delete, [&] { ++deletes; });
    QTest::keyClick(grid.get(), Qt::Key_Delete);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(grid->cellEditor(), nullptr);

    QList<int> modes;
    grid->setCellEditHandler([&](GridCellEdit& e) {
        modes.append(e.mode);
        return true;
    });
    // Column 7 is STOK, the logic field, which is true for record 1 at the start.
    grid->setCurrentColumnNo(7);
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_FALSE(server->value(1, "STOK").toBool());
    // Toggling opens no editor, yet it passes the same three steps as a typed edit, so the owner's
    // handler can refuse or follow it.
    EXPECT_EQ(modes, (QList<int>{1, 3, 7}));
    EXPECT_EQ(grid->model()->index(0, 6).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    grid->gridColumn(7)->editable = false;
    // The value is false by now; a toggle that slipped through would turn it back to true and be
    // seen.
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_FALSE(server->value(1, "STOK").toBool()) << "a read-only logic cell is not toggled";
}

TEST_F(GridFixture, CheckColumnKeepsItsMarksByRecordAcrossPack) {
    // Position 0 puts the check column in front of the others, so its marks are read from model
    // column 0 below.
    auto* check = grid->addCheckColumn("CHECK", "Seç", 0);
    server->goTo(2);
    // Marks the server's current record, so the goTo before it chooses which one.
    check->check();
    server->goTo(4);
    check->check();
    EXPECT_EQ(check->checkedCount(), 2);
    EXPECT_EQ(grid->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Record 1 lies in front of both marks. Its removal turns record 2 into 1 and record 4 into 3,
    // and the marks must follow the records, not the old numbers.
    server->goTo(1);
    server->deleteCurrent();
    server->pack();
    EXPECT_EQ(check->checkedCount(), 2);
    EXPECT_TRUE(check->isChecked(1)) << "former record 2";
    EXPECT_TRUE(check->isChecked(3)) << "former record 4";
    server->goTo(1);
    check->uncheck();
    EXPECT_EQ(check->checkedCount(), 1);
    check->uncheckAll();
    EXPECT_EQ(check->checkedCount(), 0);
    // Columns are found regardless of case, and an unknown name gives a null pointer that the
    // caller has to expect.
    EXPECT_EQ(grid->openColumn("check"), check);
    EXPECT_EQ(grid->openColumn("nope"), nullptr);
}

TEST_F(GridFixture, NotificationsReachTheOwnersHookAfterTheGrid) {
    QList<int> codes;
    grid->setNotifyHook([&](int code, const QString&) { codes.append(code); });
    server->fieldPut("FIX", "1");
    server->append();
    server->deleteCurrent();
    server->pack();
    // Appending also moves the pointer and so sends move codes, which are dropped here to leave
    // one code for each of the four changes.
    codes.removeIf([](int c) { return c == 2 || c == 3 || c == 4 || c == 5; });
    EXPECT_EQ(codes, (QList<int>{-1, 7, 6, 10}));
}

TEST_F(GridFixture, SuspendedDrawingResumesWithTheServersPosition) {
    grid->suspendUpdate();
    server->suspendNotifications();
    server->goTo(3);
    server->deleteCurrent();
    server->pack();
    // Pack has left five records, so this is the last one and shows up as row index 4. The grid
    // was told of none of these moves and has to take the position from the server once things
    // resume.
    server->goTo(5);
    server->resumeNotifications();
    grid->restoreUpdate();
    EXPECT_TRUE(grid->updatesEnabled());
    EXPECT_EQ(grid->currentIndex().row(), 4);
    EXPECT_EQ(grid->currentColumnNo(), 3);
}

TEST_F(GridFixture, ComboBoxEditorStoresTheChosenItem) {
    auto* unit = grid->gridColumn(4);
    // A column with a list of items is edited with a combo box in place of a text field.
    unit->comboItems = QStringList{"Sabit", "Alt", "Üst"};
    QList<QString> stores;
    grid->setCellEditHandler([&](GridCellEdit& e) {
        if (e.mode == GridCellEdit::BeforeStore) stores.append(e.text);
        return true;
    });
    grid->setCurrentColumnNo(4);
    grid->edit(grid->currentIndex());
    auto* combo = grid->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(2);
    // The flush has to store a combo box choice as it stores typed text. The single entry in
    // stores shows that the value passes the handler once.
    server->skip(0);
    EXPECT_EQ(stored(1, "FIX"), "Üst");
    EXPECT_EQ(stores, QList<QString>{"Üst"});
}

TEST_F(GridFixture, ComputedIconColumnAndEnterBinding) {
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QIcon arrow(red);
    // The position 6 counts from 0, so the icon column becomes grid column 7, and STOK and SOL
    // move one place to the right.
    auto* icons = grid->addComputedColumn("YMICON", "", 6);
    icons->captionIcon = arrow;
    icons->icon = [&](const ArrayServer& s, int rec) { return s.value(rec, "STOK").toBool() ? arrow : QIcon(); };
    // The icons were set after the column had been added, so the settings are applied again.
    grid->applyColumnSettings();
    EXPECT_EQ(grid->columnNumber("ymicon"), 7);
    EXPECT_FALSE(grid->model()->headerData(6, Qt::Horizontal, Qt::DecorationRole).isNull()) << "caption icon";
    // The neighbouring caption has no icon, so the icon belongs to the new column alone.
    EXPECT_TRUE(grid->model()->headerData(5, Qt::Horizontal, Qt::DecorationRole).isNull());
    EXPECT_FALSE(grid->model()->index(0, 6).data(Qt::DecorationRole).isNull()) << "record 1 is in stock";
    EXPECT_TRUE(grid->model()->index(1, 6).data(Qt::DecorationRole).isNull()) << "no icon, nothing drawn";
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 6)) & Qt::ItemIsEditable);

    int enters = 0;
    grid->bindKey(Qt::Key_Return, [&] { ++enters; });
    QTest::keyClick(grid.get(), Qt::Key_Return);
    // The keypad's Enter is a different key code, yet it must run the action bound to Return; each
    // press counts once.
    QTest::keyClick(grid.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(enters, 2);
}

TEST_F(GridFixture, ContextMenuOpensWithoutBlocking) {
    QMenu menu;
    menu.addAction("Ko&pyala");
    grid->setContextMenu(&menu);
    const QPoint at = center(3, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, grid->viewport()->mapFrom(grid.get(), at), grid->mapToGlobal(at));
    // The call returns only when the event has been handled. A menu that ran its own event loop
    // would hold the test here, so reaching the next line with the menu visible shows that it was
    // merely opened.
    QApplication::sendEvent(grid->viewport(), &event);
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}

TEST_F(GridFixture, PageRowsAreTheWholeRowsInView) {
    // Forty rows are far more than fit in the view, so the page size is limited by the height and
    // not by the data.
    server->setRows(rows(40));
    const int page = grid->pageRows();
    // The first pixel below the view: the last row of the page ends above it, the next row on it or
    // below.
    const int belowView = grid->viewport()->mapTo(grid.get(), QPoint(0, grid->viewport()->height())).y();
    EXPECT_LT(grid->cellRect(3, page).bottom(), belowView);
    EXPECT_GE(grid->cellRect(3, page + 1).bottom(), belowView);
}

TEST_F(GridFixture, FrozenColumnsScrollWithTheDataByEveryRoad) {
    server->setRows(rows(40));
    grid->resize(420, 257);  // not a whole number of rows: the last row is cut at the bottom
    QApplication::processEvents();
    QScrollBar* bar = grid->verticalScrollBar();
    auto bottomOfBar = [&] {
        // Aims at the groove just above the lower arrow button, taking the button to be as high as
        // the bar is wide, with 4 pixels to spare. A click there scrolls by a page.
        const QPoint p(bar->width() / 2, bar->height() - bar->width() - 4);
        QTest::mouseClick(bar, Qt::LeftButton, {}, p);
    };
    // Each step starts where the one before it ended, so the order matters: the removals, for
    // example, rely on the view standing at the end of the list.
    struct Road {
        const char* name;
        std::function<void()> go;
    } roads[] = {
        {"Ctrl+End", [&] { QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier); }},
        {"Ctrl+Home", [&] { QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier); }},
        {"PgDn", [&] { QTest::keyClick(grid.get(), Qt::Key_PageDown); }},
        {"PgDn twice", [&] { QTest::keyClick(grid.get(), Qt::Key_PageDown); QTest::keyClick(grid.get(), Qt::Key_PageDown); }},
        {"PgUp", [&] { QTest::keyClick(grid.get(), Qt::Key_PageUp); }},
        {"Down to the end", [&] { for (int i = 0; i < 45; ++i) QTest::keyClick(grid.get(), Qt::Key_Down); }},
        {"Up by one", [&] { QTest::keyClick(grid.get(), Qt::Key_Up); }},
        {"wheel over the data", [&] { testsupport::turnWheel(grid->viewport(), -3); }},
        {"wheel over the data to the end", [&] { testsupport::turnWheel(grid->viewport(), 20); }},
        {"wheel over the frozen names", [&] { testsupport::turnWheel(grid->frozenView()->viewport(), -2); }},
        {"wheel over the frozen names to the end", [&] { testsupport::turnWheel(grid->frozenView()->viewport(), 20); }},
        {"scroll bar top", [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->width() + 4)); }},
        {"scroll bar page", bottomOfBar},
        {"scroll bar to the end", [&] { for (int i = 0; i < 10; ++i) bottomOfBar(); }},
        {"rows appended at the end", [&] {
             for (int i = 0; i < 5; ++i) {
                 server->append();
                 // The new rows get texts of their own in a frozen and in a scrolling column, so a
                 // row that is out of step can be told from its neighbours.
                 server->fieldPut("NAME", QStringLiteral("Yeni %1").arg(i));
                 server->fieldPut("PRICE", QStringLiteral("     %1.900").arg(i));
             }
             QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
         }},
        {"rows removed at the end", [&] {
             for (int i = 0; i < 3; ++i) {
                 // A deleted record is hidden at once, so going to the bottom again reaches the
                 // next one up: three rounds mark three different records.
                 server->goBottom();
                 server->deleteCurrent();
             }
             server->pack();
             server->goBottom();
         }},
        {"rows removed at the top while at the end", [&] {
             server->goTop();
             // Removing a row above the visible part shifts all the following ones while the view
             // is at its end, where the scroll range shrinks as well.
             server->deleteCurrent();
             server->pack();
             QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
         }},
        {"window made taller at the end", [&] { grid->resize(420, 301); }},
        {"window made shorter at the end", [&] { grid->resize(420, 211); }},
        {"window made wide: no sideways scroll bar", [&] { grid->resize(1200, 211); }},
        {"window narrow again", [&] { grid->resize(420, 211); }},
    };
    for (const Road& road : roads) {
        road.go();
        // Scrolling and layout may finish from the event queue, so the two views are compared only
        // afterwards.
        QApplication::processEvents();
        // Column 2 is frozen and column 3 scrolls. Checking after each step lets a failure name
        // the way of scrolling that caused it.
        testsupport::expectFrozenRowsInStep(*grid, road.name, 2, 3);
    }
}

TEST_F(GridFixture, ColumnsClearedAndBuiltAgainShowTheNewServer) {
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Added so that there is a condition to lose: clearing the columns must empty the row
    // conditions too, or old rules would colour the new server's rows.
    grid->addRowColorCondition([](const ArrayServer&, int rec) { return rec % 2 > 0; }, QColor(), QColor(1, 2, 3));
    // An open editor goes with the columns.
    click(center(3, 1));
    QTest::keyClicks(grid.get(), QStringLiteral("7"));
    ASSERT_NE(grid->cellEditor(), nullptr);

    // Closes the editor and drops its text. The typed 7 must not reach the server, as the column
    // it belonged to is gone.
    grid->clearColumns();
    EXPECT_EQ(grid->columnCountGrid(), 0);
    EXPECT_EQ(grid->model()->columnCount(), 0);
    EXPECT_EQ(grid->cellEditor(), nullptr);
    EXPECT_TRUE(grid->gridModel()->rowConditions.isEmpty());
    EXPECT_EQ(stored(1, "PRICE"), QStringLiteral("1.500").rightJustified(11)) << "the open edit was not stored";

    // Built again over another server with fewer columns.
    server = grid->use(std::make_unique<ArrayServer>(QList<FieldSpec>{{"KOD", 'N', 3, 0}, {"NAME", 'C', 25, 0}}, rows(2)));
    grid->addDataColumn("KOD", "Kod")->selectable = false;
    grid->addDataColumn("NAME", "Ad")->editable = true;
    grid->applyColumnSettings();
    EXPECT_EQ(grid->columnCountGrid(), 2);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // Model row 1, column 1 is the second record's name, read through the rebuilt columns from the
    // new server.
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("Yem 2"));
    EXPECT_EQ(grid->gridColumn(2)->caption, QStringLiteral("Ad"));
}

}  // namespace grid_data_grid_test
}  // namespace
