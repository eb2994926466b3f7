// Auto-advancing field: the first key replaces the text once; Enter moves to the next field.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "../common/active_window.h"
#include "controls/smart_sle.h"

namespace {
namespace smart_sle_test {

namespace {

class SmartSleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.resize(300, 200);
        // Creation order: two fields, a button, a third field.
        first = make("A", 10);
        second = make("B", 40);
        button = new QPushButton(QStringLiteral("Tamam"), &dialog);
        button->setObjectName(QStringLiteral("PBTAMAM"));
        button->setGeometry(10, 70, 80, 24);
        third = make("C", 100);
        ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
    }
    SMARTSLE* make(const char* name, int y) {
        auto* field = new SMARTSLE(&dialog, 0, QPoint(10, y), QSize(120, 22));
        field->setObjectName(QLatin1String(name));
        field->setText(QStringLiteral("old ") + QLatin1String(name));
        return field;
    }
    QDialog dialog;
    SMARTSLE* first = nullptr;
    SMARTSLE* second = nullptr;
    SMARTSLE* third = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(SmartSleTest, EnterMovesToTheNextFieldAndWraps) {
    QSignalSpy clicked(button, &QPushButton::clicked);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(second->selectedText(), QStringLiteral("old B"));
    // The next control is the button: the focus stays.
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    // The last control wraps to the first.
    third->setFocus();
    QTest::keyClick(third, Qt::Key_Enter);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectedText(), QStringLiteral("old A"));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SmartSleTest, TheFirstKeyReplacesTheTextOnce) {
    second->setFocus();
    second->setCursorPosition(2);
    EXPECT_FALSE(second->LEMPTIED());
    QTest::keyClick(second, Qt::Key_Left);  // no character: nothing replaced
    EXPECT_EQ(second->text(), QStringLiteral("old B"));
    QTest::keyClicks(second, QStringLiteral("xy"));
    EXPECT_EQ(second->text(), QStringLiteral("xy"));
    EXPECT_TRUE(second->LEMPTIED());
    third->setFocus();
    second->setFocus();
    second->setCursorPosition(0);
    QTest::keyClicks(second, QStringLiteral("z"));
    EXPECT_EQ(second->text(), QStringLiteral("zxy"));
}

TEST_F(SmartSleTest, FieldsWithOneNameAdvanceFromTheFirstOfThem) {
    third->setObjectName(QStringLiteral("A"));  // the same name as the first field
    third->setFocus();
    QTest::keyClick(third, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
}

}  // namespace

}  // namespace smart_sle_test
}  // namespace
