/*
 * Sends key and mouse events to real widgets and checks how the Escape-aware controls, the menu
 * and combo lookups and the list view helpers respond. In the Escape tests a key goes to a control
 * inside a dialog, and a counter in PBIPTAL or the dialog's visibility shows who handled it. Those
 * controls need an active window and the focus first, so showAndFocus comes before the key. The
 * autosize and check box tests wait until their main view is exposed before relying on its
 * geometry.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "core/gui/control_subclasses.h"
#include "core/gui/list_view_ext.h"
#include "tests/common/active_window.h"

namespace {
namespace gui_controls_subclasses_test {

namespace {

// A dialog with a cancel routine that counts its calls.
class CancelDialog : public QDialog, public PBIPTALOwner {
public:
    int cancels = 0;
    void PBIPTAL() override { ++cancels; }
};

// Activates the window before setting the focus, because keyboard focus takes effect only in an
// active window. ASSERT_TRUE needs a void function; on failure it leaves just this helper, with
// the focus not set.
void showAndFocus(QWidget* window, QWidget* focus) {
    ASSERT_TRUE(testsupport::showAsActiveWindow(window));
    focus->setFocus();
}

}  // namespace

// ---- Escape-aware controls ----------------------------------------------------------------------

TEST(GuiControlsSubclasses, EscapeRunsTheOwnersCancelOnlyInEditAndListBox) {
    // The factory builds the control later, inside the loop, because its parent dialog does not
    // exist yet. The combo box expects 0 although the key is Escape: it does not run the owner's
    // cancel routine.
    struct Case {
        const char* what;
        std::function<QWidget*(QWidget* parent)> make;
        Qt::Key key;
        int cancels;
    } cases[] = {
        {"edit, Escape", [](QWidget* p) { return new QZSLE(p); }, Qt::Key_Escape, 1},
        {"edit, other key", [](QWidget* p) { return new QZSLE(p); }, Qt::Key_A, 0},
        {"edit, Enter", [](QWidget* p) { return new QZSLE(p); }, Qt::Key_Return, 0},
        {"list box, Escape", [](QWidget* p) { return new QZLISTBOX(p); }, Qt::Key_Escape, 1},
        {"combo box, Escape", [](QWidget* p) { return new QZCOMBOBOX(p); }, Qt::Key_Escape, 0},
    };
    for (const Case& c : cases) {
        CancelDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        QWidget* control = c.make(&dialog);
        layout->addWidget(control);
        showAndFocus(&dialog, control);
        QTest::keyClick(control, c.key);
        EXPECT_EQ(dialog.cancels, c.cancels) << c.what;
        // PBIPTAL here counts and closes nothing. Had Escape also gone on to QDialog, reject()
        // would have hidden the dialog, so a visible dialog shows that the control consumed the
        // key.
        if (c.cancels == 1) { EXPECT_TRUE(dialog.isVisible()) << c.what << ": the dialog runs no second cancel of its own"; }
    }
}

TEST(GuiControlsSubclasses, EditWithAnExplicitOwnerAndWithoutAny) {
    // Declared before the dialog that holds the edit, so it is destroyed after both and the edit's
    // owner stays alive as long as the edit does.
    CancelDialog owner;
    QDialog plain;
    auto* edit = new QZSLE(&plain, &owner);
    (new QVBoxLayout(&plain))->addWidget(edit);
    showAndFocus(&plain, edit);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(owner.cancels, 1);

    QDialog lone;
    auto* loneEdit = new QZSLE(&lone);
    (new QVBoxLayout(&lone))->addWidget(loneEdit);
    showAndFocus(&lone, loneEdit);
    QTest::keyClick(loneEdit, Qt::Key_Escape);
    EXPECT_FALSE(lone.isVisible()) << "without a cancel routine Escape reaches the dialog as usual";
    // The result is checked as well as the visibility, because a hidden window alone would not
    // prove that the dialog was rejected.
    EXPECT_EQ(lone.result(), int(QDialog::Rejected));
}

TEST(GuiControlsSubclasses, ToolbarHasNoOwner) {
    QZTOOLBAR bar;
    EXPECT_EQ(bar.parentWidget(), nullptr);
}

// ---- menu and combo values ----------------------------------------------------------------------

TEST(GuiControlsSubclasses, MenuItemCheckedState) {
    // The id is kept in the action's data, which ties 29001 to its entry. 29010 sits in a submenu,
    // so finding it takes a search below the top level; 12345 belongs to no entry and must read as
    // unchecked.
    QMenu menu;
    auto add = [](QMenu* m, int id, bool checkable, bool checked) {
        QAction* a = m->addAction(QString::number(id));
        a->setData(id);
        a->setCheckable(checkable);
        a->setChecked(checked);
    };
    add(&menu, 29001, true, true);
    add(&menu, 29002, true, false);
    add(&menu, 29003, false, false);
    QMenu* sub = menu.addMenu("alt");
    add(sub, 29010, true, true);
    struct Case {
        int id;
        bool checked;
    } cases[] = {{29001, true}, {29002, false}, {29003, false}, {29010, true}, {12345, false}};
    for (const Case& c : cases) EXPECT_EQ(MENU_ISCHECKED(&menu, c.id), c.checked) << c.id;
    EXPECT_FALSE(MENU_ISCHECKED(nullptr, 29001));
}

TEST(GuiControlsSubclasses, ComboValueIsTheCurrentItemsValue) {
    // Captions and values differ ("Bir" and 11, "İki" and "iki"), so a result taken from the
    // caption would not match. Index -1 means no current item and must give an invalid QVariant.
    QComboBox combo;
    combo.addItem("Bir", 11);
    combo.addItem("İki", QStringLiteral("iki"));
    combo.setCurrentIndex(1);
    EXPECT_EQ(COMBOBOXEX_VALUE(&combo), QVariant(QStringLiteral("iki")));
    combo.setCurrentIndex(0);
    EXPECT_EQ(COMBOBOXEX_VALUE(&combo), QVariant(11));
    combo.setCurrentIndex(-1);
    EXPECT_FALSE(COMBOBOXEX_VALUE(&combo).isValid());
}

// ---- list views ---------------------------------------------------------------------------------

TEST(GuiControlsSubclasses, AutosizeTakesTheWiderOfContentAndCaption) {
    QTreeWidget view;
    // A stretched last section takes up the spare width of the view, and column 2, the last one,
    // could then not hold the 123 pixels checked below.
    view.header()->setStretchLastSection(false);
    view.setColumnCount(3);
    view.setHeaderLabels({"Çok uzun bir sütun başlığı", "K", "Orta"});
    for (int i = 0; i < 3; ++i)
        new QTreeWidgetItem(&view, {"a", QStringLiteral("Çok çok uzun bir hücre metni %1").arg(i), "x"});
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The text width is a lower bound, since a column also needs room for margins; the checks with
    // GE do not depend on the style's exact padding.
    const QFontMetrics fm(view.font());
    view.setColumnWidth(2, 123);

    LISTVIEWCOLUMN_AUTOSIZE(&view, "K");
    EXPECT_GE(view.columnWidth(1), fm.horizontalAdvance("Çok çok uzun bir hücre metni 0")) << "content wider than caption";
    LISTVIEWCOLUMN_AUTOSIZE(&view, "Çok uzun bir sütun başlığı");
    EXPECT_GE(view.columnWidth(0), fm.horizontalAdvance("Çok uzun bir sütun başlığı")) << "caption wider than content";
    LISTVIEWCOLUMN_AUTOSIZE(&view, "Yok böyle");
    EXPECT_EQ(view.columnWidth(2), 123) << "an unknown column name leaves the view alone";

    QTreeWidget other;
    other.setColumnCount(2);
    other.setHeaderLabels({"Başlık bir", "B"});
    new QTreeWidgetItem(&other, {"x", "Bu hücre başlıktan geniş"});
    other.setColumnWidth(0, 5);
    other.setColumnWidth(1, 5);
    LISTVIEW_AUTOSIZE(&other);
    EXPECT_GE(other.columnWidth(0), QFontMetrics(other.font()).horizontalAdvance("Başlık bir"));
    EXPECT_GE(other.columnWidth(1), QFontMetrics(other.font()).horizontalAdvance("Bu hücre başlıktan geniş"));
}

TEST(GuiControlsSubclasses, SelectAllSelectsEveryItemAndKeepsOtherStates) {
    QTreeWidget view;
    // Single selection normally allows one selected item, so four selected items show that the
    // helper is not held back by the view's mode.
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < 4; ++i) {
        auto* item = new QTreeWidgetItem(&view, {QString::number(i)});
        item->setCheckState(0, i == 2 ? Qt::Checked : Qt::Unchecked);
    }
    LISTVIEW_SELECTALL(&view);
    EXPECT_EQ(view.selectedItems().size(), 4);
    EXPECT_EQ(view.topLevelItem(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(view.topLevelItem(1)->checkState(0), Qt::Unchecked);
}

TEST(GuiControlsSubclasses, ListViewTogglesOncePerPressOnTheCheckBox) {
    _LSTVIEW view;
    view.setColumnCount(1);
    view.setHeaderLabels({"Yem"});
    for (const char* name : {"Arpa", "Mısır", "Soya"}) {
        auto* item = new QTreeWidgetItem(&view, {QString::fromUtf8(name)});
        item->setCheckState(0, Qt::Unchecked);
    }
    view.resize(240, 160);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const QRect row = view.visualItemRect(view.topLevelItem(1));
    // Find the check box of row 2 by the hit test, then check it against the pixels' meaning.
    QPoint onBox;
    // Walks right one pixel at a time until the hit test first succeeds, then moves 3 pixels
    // further in so that the clicks do not land on the edge of the box. A point that is still null
    // afterwards means that no box was found.
    for (int x = row.left(); x < row.right() && onBox.isNull(); ++x)
        if (view._GETCHECKBOXATPOSITION(QPoint(x, row.center().y()))) onBox = QPoint(x + 3, row.center().y());
    ASSERT_FALSE(onBox.isNull());
    const QPoint onText(row.right() - 10, row.center().y());
    EXPECT_TRUE(LISTVIEWMOUSEEVENT_MYPOINTONITEMSTATEIMAGE(&view, onBox));
    EXPECT_FALSE(LISTVIEWMOUSEEVENT_MYPOINTONITEMSTATEIMAGE(&view, onText));
    EXPECT_FALSE(view._GETCHECKBOXATPOSITION(QPoint(5, view.viewport()->height() - 2))) << "below the items";

    auto state = [&] { return view.topLevelItem(1)->checkState(0); };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onBox);
    EXPECT_EQ(state(), Qt::Checked) << "one press, one toggle";
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onText);
    EXPECT_EQ(state(), Qt::Checked) << "a press on the text changes no mark";
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, onBox);
    EXPECT_EQ(state(), Qt::Checked) << "the right button changes no mark";
    // Two quick presses: the second press is followed by a double-click event, as the desktop sends them.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onBox);
    // The click above takes the mark from checked to unchecked and this press takes it back to
    // checked. The double-click event that follows must not toggle again, or the row would end
    // unchecked.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, onBox);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onBox);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, onBox);
    EXPECT_EQ(state(), Qt::Checked) << "two presses toggle twice";
    EXPECT_EQ(view.topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(view.topLevelItem(2)->checkState(0), Qt::Unchecked);

    view.setCheckBoxes(false);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onBox);
    EXPECT_EQ(state(), Qt::Checked) << "without check boxes nothing toggles";
}

}  // namespace gui_controls_subclasses_test
}  // namespace
