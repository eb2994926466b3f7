#pragma once
// Answers the boxes a road of the program asks, in order, by a button or by leaving the box without one:
// Escape through the scripted service (escape(): answered as the program's own box answers), or the close
// button of the program's own box (the Qt message service, driven by ModalSteps as the platform's tests
// drive it). What each box asked is recorded the same way for both.
//
//   const QList<testsupport::AskedBox> asked = testsupport::answerBoxes(messages, {BoxAnswer::Escape}, [&] { w->close(); });
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QSet>
#include <QTest>

#include <functional>

#include "platform/message_service.h"
#include "tests/common/modal_steps.h"

namespace testsupport {

enum class BoxAnswer { Yes, No, Escape, CloseButton };

struct AskedBox {
    QString text;
    bool yesAndNoOnly = false;  // the box shows "Evet" and "Hayır" and no other button
};

// Runs `road` with its boxes answered by `answers`. Without CloseButton among the answers the scripted
// service (installed by the caller) answers and records; with it the program's own boxes come up and
// are answered in the window system's way, a box beyond the answers rejected. The boxes the road showed.
inline QList<AskedBox> answerBoxes(platform::ScriptedMessageService& scripted, const QList<BoxAnswer>& answers,
                                   const std::function<void()>& road) {
    QList<AskedBox> asked;
    if (!answers.contains(BoxAnswer::CloseButton)) {
        const qsizetype before = scripted.shown.size();
        for (const BoxAnswer answer : answers) {
            switch (answer) {
            case BoxAnswer::Yes: scripted.answer(platform::mb::IdYes); break;
            case BoxAnswer::No: scripted.answer(platform::mb::IdNo); break;
            case BoxAnswer::Escape:
            case BoxAnswer::CloseButton: scripted.escape(); break;
            }
        }
        road();
        for (qsizetype i = before; i < scripted.shown.size(); ++i)
            asked.append({scripted.shown[i].text, platform::mb::buttonsOf(scripted.shown[i].kind) == platform::mb::YesNo});
        return asked;
    }
    QList<ModalSteps::Step> steps;
    for (const BoxAnswer answer : answers) {
        steps.append([answer, &asked](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr) << "a message box, not " << dialog->metaObject()->className();
            QSet<QMessageBox::StandardButton> shown;
            for (QAbstractButton* button : box->buttons())
                if (button->isVisible()) shown.insert(box->standardButton(button));
            asked.append({box->text(), shown == QSet<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}});
            switch (answer) {
            case BoxAnswer::Yes: QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); break;
            case BoxAnswer::No: QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton); break;
            case BoxAnswer::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
            case BoxAnswer::CloseButton: box->close(); break;
            }
        });
    }
    const platform::ScopedMessageService programsOwn(nullptr);
    const ModalSteps driven(steps);
    road();
    EXPECT_EQ(driven.left(), 0) << "boxes answered: " << asked.size();
    return asked;
}

}  // namespace testsupport
