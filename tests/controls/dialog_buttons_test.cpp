/*
 * Checks the pair of buttons that okCancelButtons builds for a dialog. The call takes the owning
 * widget and one size, and both returned buttons go through the same table of expected object
 * names, tooltips and icons. They are children of the owner, which deletes them when the test
 * ends.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "controls/dialog_buttons.h"

namespace {
namespace dialog_buttons_test {

TEST(ControlsDialogButtons, OkCancelPairCarriesNamesTooltipsIconsAndSize) {
    QWidget owner;
    const QSize size(37, 29);
    const OkCancelButtons pair = okCancelButtons(&owner, size);
    ASSERT_NE(pair.ok, nullptr);
    ASSERT_NE(pair.cancel, nullptr);
    struct Expected {
        ICONPUSHBUTTON* button;
        const char* name;
        QString tip;
        QString iconName;
    } expected[] = {
        {pair.ok, "PBTAMAM", QStringLiteral("Tamam"), PVNOK2().resourceName()},
        {pair.cancel, "PBIPTAL", QStringLiteral("İptal"), PVNIPTAL2().resourceName()},
    };
    // The name is streamed after most checks so a failure tells which row broke.
    for (const Expected& e : expected) {
        EXPECT_EQ(e.button->parentWidget(), &owner) << e.name;
        EXPECT_EQ(e.button->objectName(), QLatin1String(e.name));
        EXPECT_EQ(e.button->toolTip(), e.tip) << e.name;
        EXPECT_TRUE(e.button->text().isEmpty()) << e.name;
        // Equal minimum and maximum sizes pin the button, so a layout cannot stretch it.
        EXPECT_EQ(e.button->minimumSize(), size) << e.name;
        EXPECT_EQ(e.button->maximumSize(), size) << e.name;
        ASSERT_TRUE(e.button->iconUp().has_value()) << e.name;
        EXPECT_EQ(e.button->iconUp()->resourceName(), e.iconName) << e.name;
        EXPECT_FALSE(e.button->iconDisabled().has_value()) << e.name;
    }
    EXPECT_FALSE(pair.ok->isDefault()) << "which button is default is the dialog's choice";
}

}  // namespace dialog_buttons_test
}  // namespace
