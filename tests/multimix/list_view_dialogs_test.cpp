// The list-view choice dialogs ACHOICE and MARKTOPBOT, worked with clicks and keys: one toggle per
// press on an item's box or text and per Enter or Space, nothing for other keys or a click beside the
// items; the positions they answer, also beyond 99 names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <functional>
#include <memory>

#include "controls/icon_push_button.h"
#include "core/gui/list_view_ext.h"
#include "multimix/list_view_dialogs.h"
#include "tests/common/active_window.h"
#include "tests/multimix/list_view_clicks.h"

namespace {
namespace list_view_dialogs_test {

namespace {

using namespace multimix;
using listviewclicks::clickBeside;
using listviewclicks::clickCheckBox;
using listviewclicks::clickItemText;
using listviewclicks::marks;

// Picks both the dialog that open() builds and the marking rule the tests expect: with Choice a
// new mark replaces the earlier one, with Marks every item toggles on its own.
enum class Kind { Choice, Marks };

// One of the two dialogs with what its "Tamam" answered, as a list of positions.
struct Opened {
    // Owns the dialog. The answer function and the two button pointers refer to it without owning
    // it, so they are usable only while this object lives.
    std::unique_ptr<ListViewDialog> dialog;
    // Reads the dialog's answer field at each call, so the same function serves before the first
    // press and after the dialog has closed.
    std::function<QList<int>()> answer;
    ICONPUSHBUTTON* ok = nullptr;
    ICONPUSHBUTTON* cancel = nullptr;
};

// Builds the dialog of the given kind, shows it and hides the difference between the two answer
// fields, so that one test body can drive both classes.
Opened open(Kind kind, const QStringList& names) {
    Opened o;
    if (kind == Kind::Choice) {
        auto* d = new ACHOICE(nullptr, QStringLiteral("Bir besin maddesi seçiniz"), names);
        // Position 0 stands for no choice and becomes an empty list; position 2 becomes {2}. The
        // lambda keeps the derived pointer because NSELECTED is read through ACHOICE, not through
        // the base pointer held in Opened.
        o.answer = [d] { return d->NSELECTED == 0 ? QList<int>{} : QList<int>{d->NSELECTED}; };
        o.ok = d->okButton();
        o.cancel = d->cancelButton();
        o.dialog.reset(d);
    } else {
        auto* d = new MARKTOPBOT(nullptr, QStringLiteral("Besin maddelerini işaretleyiniz"), names);
        o.answer = [d] { return d->ANSELECTED; };
        o.ok = d->okButton();
        o.cancel = d->cancelButton();
        o.dialog.reset(d);
    }
    // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(testsupport::openAsActiveDialog(o.dialog.get()));
    return o;
}

const char* kindName(Kind kind) { return kind == Kind::Choice ? "ACHOICE" : "MARKTOPBOT"; }

// Item 1 is marked beforehand and each action is aimed at item 2, so a press that moves the mark
// can be told from one that adds a mark.
TEST(MultiMixListViewChoice, OneTogglePerPressOnAnItemAndNoneOtherwise) {
    using Act = std::function<void(_LSTVIEW*)>;
    struct Case {
        const char* what;
        Act act;  // on item 2, which is the current item
        bool toggles;
    } cases[] = {
        {"click on the box", [](_LSTVIEW* l) { clickCheckBox(l, 2); }, true},
        {"click on the text", [](_LSTVIEW* l) { clickItemText(l, 2, 2); }, true},
        {"Space", [](_LSTVIEW* l) { QTest::keyClick(l, Qt::Key_Space); }, true},
        {"Enter", [](_LSTVIEW* l) { QTest::keyClick(l, Qt::Key_Return); }, true},
        {"another key", [](_LSTVIEW* l) { QTest::keyClick(l, Qt::Key_X); }, false},
        {"click beside the items", [](_LSTVIEW* l) { clickBeside(l); }, false},
    };
    for (Kind kind : {Kind::Choice, Kind::Marks}) {
        for (const Case& c : cases) {
            const std::string what = std::string(kindName(kind)) + ", " + c.what;
            // A fresh dialog for every pair of kind and action, so no mark or current item carries
            // over from the case before.
            Opened o = open(kind, {"KM", "HP", "HYAG"});
            _LSTVIEW* list = o.dialog->list();
            ASSERT_EQ(o.dialog->itemCount(), 3) << what;
            EXPECT_EQ(marks(*o.dialog), QList<bool>(3, false)) << what << ": nothing marked at the start";
            EXPECT_TRUE(o.answer().isEmpty()) << what;
            // Marks item 1 through its name, then Down makes item 2 current without marking it.
            // The Space, Enter and other-key cases depend on this, since they name no item
            // themselves.
            clickItemText(list, 1, 2);
            QTest::keyClick(list, Qt::Key_Down);
            ASSERT_EQ(list->currentItem(), list->topLevelItem(1)) << what;

            c.act(list);
            const bool one = kind == Kind::Choice;
            // Starting from item 1 marked: an action that does not toggle leaves {1}, a toggle of
            // item 2 moves the single mark to {2} in ACHOICE and gives {1, 2} in MARKTOPBOT.
            const QList<bool> once = !c.toggles ? QList<bool>{true, false, false}
                                     : one      ? QList<bool>{false, true, false}
                                                : QList<bool>{true, true, false};
            EXPECT_EQ(marks(*o.dialog), once) << what << ": the first press";
            c.act(list);
            // Unmarking item 2 in ACHOICE leaves nothing marked, as the mark that item 1 lost does
            // not come back. In MARKTOPBOT item 1 was never touched and stays marked.
            const QList<bool> twice =
                c.toggles && one ? QList<bool>{false, false, false} : QList<bool>{true, false, false};
            EXPECT_EQ(marks(*o.dialog), twice) << what << ": the same press again";
            // An odd number of presses ends in the state after the first one, so item 2 is marked
            // again when the dialog is confirmed below.
            c.act(list);
            EXPECT_EQ(marks(*o.dialog), once) << what << ": and a third time";

            QTest::mouseClick(o.ok, Qt::LeftButton);
            EXPECT_FALSE(o.dialog->isVisible()) << what;
            EXPECT_EQ(o.dialog->result(), 1) << what;
            // Positions count from 1, while the lists of marks above are indexed from 0.
            const QList<int> expected = !c.toggles ? QList<int>{1} : one ? QList<int>{2} : QList<int>{1, 2};
            EXPECT_EQ(o.answer(), expected) << what;
        }
    }
}

TEST(MultiMixListViewChoice, ColumnsNumbersAndLongLists) {
    QStringList names;
    for (int i = 1; i <= 120; ++i) names.append(QStringLiteral("Besin %1").arg(i));
    for (Kind kind : {Kind::Choice, Kind::Marks}) {
        Opened o = open(kind, names);
        const ListViewDialog& d = *o.dialog;
        EXPECT_EQ(d.windowTitle(), kind == Kind::Choice ? "Bir besin maddesi seçiniz" : "Besin maddelerini işaretleyiniz");
        QTreeWidgetItem* header = d.list()->headerItem();
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        EXPECT_EQ((QStringList{header->text(0), header->text(1), header->text(2)}), (QStringList{"Seç", "No", "İsim"}));
        // Numbers are padded on the left to two characters, so 7 reads " 7" and 99 fills the width
        // exactly.
        EXPECT_EQ(d.itemText(7, 1), " 7");
        EXPECT_EQ(d.itemText(99, 1), "99");
        EXPECT_EQ(d.itemText(120, 1), "120") << "a number past two digits is shown whole";
        EXPECT_EQ(d.itemText(120, 2), "Besin 120");
        // QTest delivers keys straight to the widget it is given, so the key presses below would
        // not reveal a missing initial focus.
        EXPECT_TRUE(d.list()->hasFocus());
        EXPECT_EQ(d.list()->currentItem(), d.list()->topLevelItem(0));

        // The last item, reached with End, by Space; then item 101 by a click.
        QTest::keyClick(d.list(), Qt::Key_End);
        QTest::keyClick(d.list(), Qt::Key_Space);
        d.list()->scrollToItem(d.list()->topLevelItem(100));
        clickItemText(d.list(), 101, 2);
        QTest::mouseClick(o.ok, Qt::LeftButton);
        // In ACHOICE the click on 101 takes the mark away from 120. MARKTOPBOT keeps both and
        // answers in list order, although 120 was marked first.
        EXPECT_EQ(o.answer(), kind == Kind::Choice ? QList<int>{101} : (QList<int>{101, 120})) << kindName(kind);
    }
}

// Confirming gives result 1 and the marked positions; İptal and Escape give result 0 and an empty
// answer even though every item was marked at that moment.
TEST(MultiMixListViewChoice, MarkTopBotSelectAllClearAllAndTheEndings) {
    struct Case {
        const char* what;
        QStringList names;
        std::function<void(MARKTOPBOT&)> act;
        int result;
        QList<int> answer;
    } cases[] = {
        {"all marked, then confirmed", {"KM", "HP", "HYAG", "HSEL"},
         [](MARKTOPBOT& d) { QTest::mouseClick(d.selectAllButton(), Qt::LeftButton); QTest::mouseClick(d.okButton(), Qt::LeftButton); },
         1, {1, 2, 3, 4}},
        {"all marked, all cleared, item 3 by Space", {"KM", "HP", "HYAG", "HSEL"},
         [](MARKTOPBOT& d) {
             QTest::mouseClick(d.selectAllButton(), Qt::LeftButton);
             QTest::mouseClick(d.clearAllButton(), Qt::LeftButton);
             d.list()->setFocus();
             // The two bulk buttons leave item 1 current, so two steps down reach item 3 and Space
             // marks it alone.
             QTest::keyClick(d.list(), Qt::Key_Down);
             QTest::keyClick(d.list(), Qt::Key_Down);
             QTest::keyClick(d.list(), Qt::Key_Space);
             QTest::mouseClick(d.okButton(), Qt::LeftButton);
         },
         1, {3}},
        {"marks, then İptal", {"KM", "HP"},
         [](MARKTOPBOT& d) { QTest::mouseClick(d.selectAllButton(), Qt::LeftButton); QTest::mouseClick(d.cancelButton(), Qt::LeftButton); },
         0, {}},
        {"marks, then Escape", {"KM", "HP"},
         [](MARKTOPBOT& d) { QTest::mouseClick(d.selectAllButton(), Qt::LeftButton); QTest::keyClick(&d, Qt::Key_Escape); },
         0, {}},
        {"an empty list confirmed", {}, [](MARKTOPBOT& d) { QTest::mouseClick(d.okButton(), Qt::LeftButton); }, 1, {}},
    };
    for (const Case& c : cases) {
        MARKTOPBOT d(nullptr, QStringLiteral("Seçim"), c.names);
        ASSERT_TRUE(testsupport::openAsActiveDialog(&d)) << c.what;
        c.act(d);
        // Closing only hides the dialog, which is a local object here, so its result and answer
        // can still be read.
        EXPECT_FALSE(d.isVisible()) << c.what;
        EXPECT_EQ(d.result(), c.result) << c.what;
        EXPECT_EQ(d.ANSELECTED, c.answer) << c.what;
    }
}

// NSELECTED is 0 both after confirming without a mark and after İptal; only the dialog's result, 1
// or 0, tells the two apart.
TEST(MultiMixListViewChoice, AChoiceEndings) {
    struct Case {
        const char* what;
        QStringList names;
        std::function<void(ACHOICE&)> act;
        int result;
        int selected;
    } cases[] = {
        {"confirmed without a mark", {"KM", "HP"}, [](ACHOICE& d) { QTest::mouseClick(d.okButton(), Qt::LeftButton); }, 1, 0},
        {"a mark moved from item 1 to 2 by clicks", {"KM", "HP"},
         [](ACHOICE& d) {
             // One press on a name and one on a box, to show that both ways of marking share the
             // single mark: 1 is given up and the answer is 2.
             clickItemText(d.list(), 1, 2);
             clickCheckBox(d.list(), 2);
             QTest::mouseClick(d.okButton(), Qt::LeftButton);
         },
         1, 2},
        {"a mark, then İptal", {"KM", "HP"},
         [](ACHOICE& d) { clickItemText(d.list(), 2, 2); QTest::mouseClick(d.cancelButton(), Qt::LeftButton); }, 0, 0},
        {"an empty list confirmed", {}, [](ACHOICE& d) { QTest::mouseClick(d.okButton(), Qt::LeftButton); }, 1, 0},
    };
    for (const Case& c : cases) {
        ACHOICE d(nullptr, QStringLiteral("Seçim"), c.names);
        // The answer is already 0 before the dialog is shown, the value it must still have when a
        // marked item is abandoned with İptal.
        EXPECT_EQ(d.NSELECTED, 0) << c.what;
        ASSERT_TRUE(testsupport::openAsActiveDialog(&d)) << c.what;
        c.act(d);
        EXPECT_FALSE(d.isVisible()) << c.what;
        EXPECT_EQ(d.result(), c.result) << c.what;
        EXPECT_EQ(d.NSELECTED, c.selected) << c.what;
    }
}

}  // namespace

}  // namespace list_view_dialogs_test
}  // namespace
