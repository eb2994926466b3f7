// A menu written as another menu's resource plus changes: removal (with and without the gap after it),
// renumbering, re-targeting, relabelling and greyed commands, checked on the menu that is built from the
// changed resource and on its toolbar and key table.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "core/gui/menu_resource_edit.h"
#include "core/gui/menu_table.h"

namespace {
namespace gui_menu_resource_edit_test {

namespace {

using namespace menutable;

// Popups 10 and 20; 12 has a gap after it, 22 is last in its popup.
MenuResource base() {
    // Only 11 carries key text after a tab and only 14 a help context. Popup 20 and its commands
    // have no description, so those fields come out empty in the registered lists.
    return {popup(10, QStringLiteral("&Bir"), QStringLiteral("Birinci"),
                  {cmd(11, "ONE", QStringLiteral("&Bir\tCtrl+B"), QStringLiteral("bir")),
                   cmd(12, "TWO", QStringLiteral("İ&ki"), QStringLiteral("iki")), sep(),
                   cmd(14, "THREE", QStringLiteral("Ü&ç"), QStringLiteral("üç"), QStringLiteral("Uc"))}),
            popup(20, QStringLiteral("&Sonra"), QString(),
                  {cmd(21, "FOUR", QStringLiteral("&Dört"), QString()), sep(),
                   cmd(22, "FIVE", QStringLiteral("&Beş"), QString())})};
}

// Every popup as "caption: item, item, -, item" (captions without "&" and key text).
QStringList layout(const MENU& menu) {
    QStringList lines;
    // The key text sits in the same string after a tab: "&Bir\tCtrl+B" is cut to "&Bir" and ends
    // as "Bir".
    auto plain = [](const QString& text) { return text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')); };
    for (QMenu* popup : menu.popups()) {
        QStringList entries;
        for (QAction* a : popup->actions()) entries << (a->isSeparator() ? QStringLiteral("-") : plain(a->text()));
        lines << plain(popup->title()) + QStringLiteral(": ") + entries.join(QStringLiteral(", "));
    }
    return lines;
}

// One line per entry in ITEMS() order, as "number name|description|help". Popups are listed along
// with their commands and separators are not; a popup without a name gives "10 |Birinci|".
QStringList registered(const MENU& menu) {
    QStringList lines;
    for (const MENU::Item& item : menu.ITEMS())
        lines << QStringLiteral("%1 %2|%3|%4").arg(item.id).arg(item.label.name, item.label.description, item.label.helpContext);
    return lines;
}

// One change and the two results expected from it. The change works on a fresh edit of base(), so
// the cases do not depend on each other or on their order.
struct EditCase {
    const char* what;
    std::function<void(ResourceEdit&)> edit;
    QStringList layout;
    QStringList registered;
};
// A failing case is named by what it does.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class GuiMenuResourceEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(GuiMenuResourceEdit, BuildsTheChangedMenu) {
    const EditCase& c = GetParam();
    ResourceEdit edit(base());
    c.edit(edit);
    // A mistyped number in a case would change nothing and only be recorded in missing(), so this
    // check tells a wrong case from a wrong menu.
    EXPECT_TRUE(edit.missing().isEmpty());
    MENU menu(QStringLiteral("Edited"), edit.resource());
    EXPECT_EQ(layout(menu), c.layout);
    EXPECT_EQ(registered(menu), c.registered);
}

const QStringList kBaseRegistered{"10 |Birinci|", "11 ONE|bir|", "12 TWO|iki|", "14 THREE|üç|Uc", "20 ||", "21 FOUR||", "22 FIVE||"};

// Renumbering from 13 by -2 turns 14 into 12, 20 into 18, 21 into 19 and 22 into 20; 12 is free by
// then because its command was removed first. Removing 22 leaves the separator before it, so that
// popup ends in "-". Tests are named by index because gtest names allow no spaces.
INSTANTIATE_TEST_SUITE_P(
    Edits, GuiMenuResourceEdit,
    ::testing::Values(
        EditCase{"nothing", [](ResourceEdit&) {}, {"Bir: Bir, İki, -, Üç", "Sonra: Dört, -, Beş"}, kBaseRegistered},
        EditCase{"remove keeps the gap",
                 [](ResourceEdit& e) { e.remove(12); },
                 {"Bir: Bir, -, Üç", "Sonra: Dört, -, Beş"},
                 {"10 |Birinci|", "11 ONE|bir|", "14 THREE|üç|Uc", "20 ||", "21 FOUR||", "22 FIVE||"}},
        EditCase{"remove with the gap after it, then close the numbers",
                 [](ResourceEdit& e) { e.remove(12, ResourceEdit::WithSeparatorAfter).renumberFrom(13, -2); },
                 {"Bir: Bir, Üç", "Sonra: Dört, -, Beş"},
                 {"10 |Birinci|", "11 ONE|bir|", "12 THREE|üç|Uc", "18 ||", "19 FOUR||", "20 FIVE||"}},
        EditCase{"the last item has no gap after it to take",
                 [](ResourceEdit& e) { e.remove(22, ResourceEdit::WithSeparatorAfter); },
                 {"Bir: Bir, İki, -, Üç", "Sonra: Dört, -"},
                 {"10 |Birinci|", "11 ONE|bir|", "12 TWO|iki|", "14 THREE|üç|Uc", "20 ||", "21 FOUR||"}},
        EditCase{"a whole popup",
                 [](ResourceEdit& e) { e.remove(10); },
                 {"Sonra: Dört, -, Beş"},
                 {"20 ||", "21 FOUR||", "22 FIVE||"}},
        EditCase{"re-target and relabel",
                 [](ResourceEdit& e) {
                     // Re-targeting changes the number but not the place: "23 FOUR" still stands
                     // before "22 FIVE". The null string given to help clears "Uc", and naming
                     // popup 20 turns "20 ||" into "20 LATER||".
                     e.retarget(21, 23)
                         .name(11, QStringLiteral("OTHER"))
                         .caption(14, QStringLiteral("&Üçüncü"))
                         .description(14, QStringLiteral("yeni"))
                         .help(14, QString())
                         .name(20, QStringLiteral("LATER"));
                 },
                 {"Bir: Bir, İki, -, Üçüncü", "Sonra: Dört, -, Beş"},
                 {"10 |Birinci|", "11 OTHER|bir|", "12 TWO|iki|", "14 THREE|yeni|", "20 LATER||", "23 FOUR||",
                  "22 FIVE||"}}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return "Case" + std::to_string(info.index); });

TEST(GuiMenuResourceEditMissing, ANumberNoEntryHasChangesNothingAndIsListed) {
    ResourceEdit edit(base());
    // The calls take effect in order. Once retarget has moved ONE from 11 to 13, the description
    // for 11 finds no entry, so 11 is listed after 99, 98 and 97, and "bir" survives on 13.
    edit.remove(99).caption(98, QStringLiteral("x")).grey(97).retarget(11, 13).description(11, QStringLiteral("gone"));
    EXPECT_EQ(edit.missing(), (QList<int>{99, 98, 97, 11}));
    MENU menu(QStringLiteral("Edited"), edit.resource());
    EXPECT_EQ(menu.commandName(13), QStringLiteral("ONE"));
    EXPECT_EQ(menu.description(13), QStringLiteral("bir"));
    EXPECT_EQ(menu.action(11), nullptr);
}

TEST(GuiMenuResourceEditGrey, AGreyedCommandStartsDisabledInTheMenuAndOnItsButton) {
    MENU menu(QStringLiteral("Edited"), ResourceEdit(base()).grey(12).resource());
    // The menu is already built with 12 greyed when the toolbar arrives, so the new button has to
    // take over that state.
    menu.setToolbar(flatToolbar(QStringLiteral("Edited_Toolbar"), Bands::Off, {{43, 11, "Bir"}, {44, 12, "İki"}}));
    EXPECT_TRUE(menu.isItemEnabled(11));
    EXPECT_FALSE(menu.isItemEnabled(12));
    EXPECT_FALSE(menu.toolbar()->buttonAction(12)->isEnabled());
    // No entry of base() is numbered 0, so 0 means that no command was reported.
    int chosen = 0;
    QObject::connect(&menu, &MENU::commandChosen, [&chosen](int id, const QString&) { chosen = id; });
    menu.chooseCommand(12);
    EXPECT_EQ(chosen, 0) << "a greyed command does not run";
    // Choosing the same command after enabling it shows that the silence before came from the
    // greying and not from a missing connection.
    menu.ENABLEITEM(12);
    menu.chooseCommand(12);
    EXPECT_EQ(chosen, 12);
}

TEST(GuiMenuResourceEditKeys, KeysFollowARenumbering) {
    // 11 lies below the start number and stays; 13 becomes 11 and 20 becomes 18. F1 and F2 then
    // share command 11, and both keys are kept.
    const QList<ACCELERATOR::Key> keys{{Qt::Key_F1, 11}, {Qt::Key_F2, 13}, {Qt::CTRL | Qt::Key_X, 20}};
    QStringList shown;
    for (const ACCELERATOR::Key& k : renumberedKeys(keys, 13, -2))
        shown << k.key.toString(QKeySequence::PortableText) + QLatin1Char(' ') + QString::number(k.commandId);
    EXPECT_EQ(shown, (QStringList{"F1 11", "F2 11", "Ctrl+X 18"}));
}

}  // namespace

}  // namespace gui_menu_resource_edit_test
}  // namespace
