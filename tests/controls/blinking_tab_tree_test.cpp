// Filter block, blinking label and field, the tab bar that can bar tabs, and the tree with items that
// show an expand button before they have children.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/blinking_controls.h"
#include "controls/filter_block.h"
#include "controls/vex_tree_view.h"
#include "controls/x_tab_control.h"
#include "tests/common/wait_until.h"

namespace {
namespace blinking_tab_tree_test {

namespace {

// Runs a filter block, two blinking controls, a tab bar and a tree through their calls and
// simulated input, and checks the state they report. checkBlinking is one fixed sequence shared by
// the label and the field. TabControlTest builds a new bar with tabs 0 to 2 for each test and
// waits until it is exposed, since the clicks go to positions on the shown bar. The tree tests
// flatten the tree with treeShape, so that one comparison covers names, texts, order and depth.
TEST(FilterBlockTest, EvaluatesAgainstItsObjectUntilDestroyed) {
    QObject server;
    server.setObjectName(QStringLiteral("STOK"));
    int evaluations = 0;
    // Counts its own runs, so that the test can tell an evaluation from a call that never reached
    // the lambda. The second EVAL has to see the new object name, so a kept result would fail.
    FILTERBLOCK filter(&server, [&](QObject* o) {
        ++evaluations;
        return QVariant(o && o->objectName() == QLatin1String("STOK"));
    });
    EXPECT_EQ(filter.EVAL(), QVariant(true));
    server.setObjectName(QStringLiteral("OTHER"));
    EXPECT_EQ(filter.EVAL(), QVariant(false));
    EXPECT_EQ(filter.DESTROY(), &filter);
    EXPECT_EQ(filter.ODB(), nullptr);
    EXPECT_FALSE(filter.EVAL().isValid());
    EXPECT_EQ(evaluations, 2);  // nothing evaluated once destroyed
}

// The control must be freshly built: the first checks expect the starting interval, and the later
// steps rely on the state left by the ones before them.
template <class Control>
void checkBlinking(Control& control) {
    Blinker& blinker = control.blinker();
    // Blinking from construction at 333 ms.
    EXPECT_TRUE(blinker.isBlinking());
    EXPECT_EQ(blinker.interval(), 333);
    EXPECT_EQ(blinker.timer().interval(), 333);

    control.BLINKING(true, 50);  // raised to the least interval
    EXPECT_EQ(blinker.interval(), 200);
    EXPECT_EQ(blinker.timer().interval(), 200);
    // 450 differs from both the starting 333 and the minimum 200, so the check shows that 0
    // neither resets the interval nor gets raised to the minimum.
    control.BLINKING(true, 450);
    control.BLINKING(true, 0);  // 0 keeps the previous interval
    EXPECT_EQ(blinker.timer().interval(), 450);
    control.BLINKING(false, 300);  // off, but the interval is taken
    EXPECT_FALSE(blinker.isBlinking());
    EXPECT_EQ(blinker.interval(), 300);

    // The ticks hide and show in turn; stopped while hidden, it stays hidden.
    control.BLINKING(true, 200);
    ASSERT_EVENTUALLY(control.isHidden());
    // Being shown after hidden, and then hidden again, takes at least two ticks. The last wait
    // leaves the control hidden, which is the state that stopping must keep.
    ASSERT_EVENTUALLY(!control.isHidden());
    ASSERT_EVENTUALLY(control.isHidden());
    control.BLINKING();
    EXPECT_FALSE(blinker.isBlinking());
    EXPECT_TRUE(control.isHidden());

    // Started again, the first tick hides even though the control was hidden when it stopped.
    control.show();
    blinker.blinking(true, 0);
    blinker.tick();
    EXPECT_TRUE(control.isHidden());
}

TEST(BlinkingControlsTest, LabelAndField) {
    // Declared before the label and the field, which are its children on the stack: they are
    // destroyed first and leave the window, which would otherwise delete them itself.
    QWidget window;
    window.show();
    BLINKINGFIXEDTEXT label(&window, 10, QPoint(5, 5), QSize(80, 20), QStringLiteral("Dikkat"));
    EXPECT_EQ(label.text(), QStringLiteral("Dikkat"));
    checkBlinking(label);
    BLINKINGSLE field(&window, 11, QPoint(5, 30), QSize(80, 20));
    checkBlinking(field);
}

class TabControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* caption : {"Genel", "Besinler", "Hammaddeler"}) tabs.APPENDTAB(QString::fromLatin1(caption));
        tabs.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    }
    void click(int index) { QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center()); }
    XTABCONTROL tabs{nullptr, 20};
};

TEST_F(TabControlTest, BarredTabIgnoresClicksWhileOthersSwitch) {
    tabs.setCurrentIndex(1);
    tabs.PREVENTSELECTION(0);
    click(0);
    EXPECT_EQ(tabs.currentIndex(), 1);
    QTest::mouseDClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    EXPECT_EQ(tabs.currentIndex(), 1);
    click(2);
    EXPECT_EQ(tabs.currentIndex(), 2);
    click(1);
    EXPECT_EQ(tabs.currentIndex(), 1);

    tabs.ALLOWSELECTION(0);
    click(0);
    EXPECT_EQ(tabs.currentIndex(), 0);
}

TEST_F(TabControlTest, KeysDoNothing) {
    // Starts on the middle tab, so that Left, Right, Home and End would each have a tab to go to.
    // From tab 0, Left and Home could pass without being ignored.
    tabs.setCurrentIndex(1);
    tabs.setFocus();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Tab, Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(&tabs, key);
        EXPECT_EQ(tabs.currentIndex(), 1) << key;
    }
    QTest::keyClick(&tabs, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST_F(TabControlTest, TabsOutsideThePermissionsCountAsAllowed) {
    tabs.PREVENTSELECTION(7);  // no such tab: nothing happens
    tabs.ALLOWSELECTION(-1);
    EXPECT_TRUE(tabs.isSelectionAllowed(7));
    tabs.addTab(QStringLiteral("Ek"));  // not added through APPENDTAB
    tabs.PREVENTSELECTION(3);
    // The bar has a tab 3, but only the three from APPENDTAB have a permission, so barring it has
    // no effect and the click below selects it.
    EXPECT_TRUE(tabs.isSelectionAllowed(3));
    click(3);
    EXPECT_EQ(tabs.currentIndex(), 3);
    // A click beside all tabs is passed on and changes nothing.
    tabs.resize(tabs.tabRect(3).right() + 200, tabs.height());
    // The bar now ends about 200 pixels to the right of the last tab, so a point 100 pixels past
    // that tab lies inside the bar but on no tab.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(tabs.tabRect(3).right() + 100, tabs.tabRect(3).center().y()));
    EXPECT_EQ(tabs.currentIndex(), 3);
}

QStringList treeShape(const VEXTREEVIEW& tree) {
    QStringList lines;
    // A std::function, because the lambda calls itself. It writes an item before its children,
    // with two spaces for each level: arpa under yem gives "  arpa:Arpa".
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + item->data(0, VEXTREEVIEW::kNameRole).toString() + ':' +
                     item->text(0);
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(tree.topLevelItem(i), 0);
    return lines;
}

TEST(VexTreeViewTest, ItemsMarkedAsHavingChildrenShowTheButton) {
    VEXTREEVIEW tree(nullptr, 30);
    ASSERT_TRUE(tree.ADDITEM(QString(), QStringLiteral("yem"), QStringLiteral("Yemler"), true));
    ASSERT_TRUE(tree.ADDITEM(QString(), QStringLiteral("besin"), QStringLiteral("Besinler")));
    QTreeWidgetItem* feeds = tree.itemNamed(QStringLiteral("yem"));
    QTreeWidgetItem* nutrients = tree.itemNamed(QStringLiteral("besin"));
    ASSERT_TRUE(feeds && nutrients);
    EXPECT_EQ(feeds->childCount(), 0);
    EXPECT_TRUE(tree.model()->hasChildren(tree.indexFromItem(feeds)));  // the expand button
    EXPECT_FALSE(tree.model()->hasChildren(tree.indexFromItem(nutrients)));

    // Appends go after the last child; insertions after the sibling named.
    ASSERT_TRUE(tree.ADDITEM(QStringLiteral("yem"), QStringLiteral("arpa"), QStringLiteral("Arpa")));
    ASSERT_TRUE(tree.ADDITEM(QStringLiteral("yem"), QStringLiteral("misir"), QStringLiteral("Mısır")));
    ASSERT_TRUE(tree.INSERTITEM(QStringLiteral("yem"), QStringLiteral("arpa"), QStringLiteral("bugday"),
                                QStringLiteral("Buğday")));
    ASSERT_TRUE(tree.INSERTITEM(QStringLiteral("yem"), VEXTREEVIEW::kFirst, QStringLiteral("soya"),
                                QStringLiteral("Soya")));
    // Appending gives arpa, misir; bugday goes in after arpa, then soya before them all: soya,
    // arpa, bugday, misir.
    EXPECT_EQ(treeShape(tree), (QStringList{"yem:Yemler", "  soya:Soya", "  arpa:Arpa", "  bugday:Buğday",
                                            "  misir:Mısır", "besin:Besinler"}));
}

TEST(VexTreeViewTest, RefusedInsertionsChangeNothing) {
    VEXTREEVIEW tree(nullptr, 31);
    ASSERT_TRUE(tree.ADDITEM(QString(), QStringLiteral("a"), QStringLiteral("A")));
    ASSERT_TRUE(tree.ADDITEM(QStringLiteral("a"), QStringLiteral("a1"), QStringLiteral("A1")));
    ASSERT_TRUE(tree.ADDITEM(QString(), QStringLiteral("b"), QStringLiteral("B")));
    const QStringList before = treeShape(tree);
    // Each row breaks one rule and is otherwise sound. In the fifth, for example, both a and b
    // exist, but b stands beside a at the top level and not under it.
    const struct {
        const char* parent;
        const char* after;
        const char* name;
    } refused[] = {
        {"nope", "#LAST", "c"},  // unknown parent
        {"", "#LAST", "a1"},     // name in use (in another branch)
        {"b", "#LAST", "a"},     // name in use
        {"a", "zz", "c"},        // unknown sibling
        {"a", "b", "c"},         // a sibling of another parent
        {"", "#LAST", ""},       // no name
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(tree.INSERTITEM(QString::fromLatin1(r.parent), QString::fromLatin1(r.after),
                                     QString::fromLatin1(r.name), QStringLiteral("X"), true))
            << r.parent << ' ' << r.after << ' ' << r.name;
        EXPECT_EQ(treeShape(tree), before);
    }
}

}  // namespace

}  // namespace blinking_tab_tree_test
}  // namespace
