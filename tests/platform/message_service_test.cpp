#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <memory>

#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"

namespace {
namespace message_service_test {

using namespace platform;

TEST(MessageService, ScriptedServiceRecordsBoxesAndAnswersInOrder) {
    testsupport::RecordedMessages messages;
    messages.answer(mb::IdYes);
    MessageService& s = MessageService::current();
    // The one queued answer goes to this first box. The boxes after it find the queue empty and
    // fall back to a default that depends on their buttons.
    EXPECT_EQ(s.show({nullptr, "Soru", "Emin misiniz?", mb::YesNo + mb::IconQuestion}), mb::IdYes);
    // Unscripted boxes get the safe default of their buttons.
    EXPECT_EQ(s.show({nullptr, "Soru", "Tekrar?", mb::YesNo}), mb::IdNo);
    EXPECT_EQ(s.show({nullptr, "Hata...", "x", mb::RetryCancel}), mb::IdCancel);
    // A kind that names just an icon still has an Ok button, so its default answer is IdOk.
    EXPECT_EQ(s.show({nullptr, "Hata...", "y", mb::IconStop}), mb::IdOk);
    ASSERT_EQ(messages.shown.size(), 4);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Emin misiniz?"));
    EXPECT_EQ(mb::iconOf(messages.shown[3].kind), mb::IconStop);
}

TEST(MessageService, ScopedInstallRestoresThePreviousService) {
    // Kept as an address, since the check is about which object is current and not about how it
    // answers.
    MessageService* before = &MessageService::current();
    {
        testsupport::RecordedMessages messages;
        EXPECT_EQ(&MessageService::current(), &messages);
    }
    EXPECT_EQ(&MessageService::current(), before);
}

// The box of a request with detail lines: the text above, the lines in a list of their own below it
// that scrolls when there are more than it shows, so that the box keeps its height however many there
// are; its Ok button answers as the plain box does.
TEST(MessageService, DetailLinesScrollInABoxOfBoundedHeight) {
    // The text is built from the line count alone, so calling it again with 400 gives the very
    // lines the box should hold, which the comparison below relies on.
    const auto request = [](int lines) {
        QStringList details;
        for (int i = 1; i <= lines; ++i) details << QStringLiteral("Yem maddesi %1").arg(i).leftJustified(25) + QStringLiteral("  9.500 -> 10.250");
        return MessageBoxRequest{nullptr, QStringLiteral("Bilgi..."), QStringLiteral("Referans Matris'ten alındı..."),
                                 mb::IconInformation, details};
    };
    const std::unique_ptr<QDialog> few = detailsMessageBox(request(3));
    const std::unique_ptr<QDialog> many = detailsMessageBox(request(400));
    auto* list = many->findChild<QPlainTextEdit*>(QStringLiteral("details"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->toPlainText().split(QLatin1Char('\n')), request(400).details);
    EXPECT_EQ(many->findChild<QLabel*>(QStringLiteral("text"))->text(), QStringLiteral("Referans Matris'ten alındı..."));
    EXPECT_EQ(many->windowTitle(), QStringLiteral("Bilgi..."));
    // Going from 3 lines to 400 may add less than kDetailLinesShown line heights, so the bound
    // follows the list's font and not a fixed pixel count.
    EXPECT_LT(many->sizeHint().height(), few->sizeHint().height() + kDetailLinesShown * list->fontMetrics().lineSpacing());
    EXPECT_LT(many->sizeHint().height(), QGuiApplication::primaryScreen()->availableGeometry().height());
    many->show();
    // The scroll bar's range depends on the laid-out size of the list, so the box is shown and its
    // events are handled before the range is read.
    QApplication::processEvents();
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the lines scroll";
    auto* buttons = many->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_FALSE(many->isVisible());
    // The result is the button's own value, not QDialog::Accepted, which is 1; code reading this
    // box must compare with the button constants.
    EXPECT_EQ(many->result(), int(QDialogButtonBox::Ok));
}

// A box closed without a button, by Escape or by its close button (the window system's close), answers
// what rejectAnswer says, which is what the scripted service's escape() answers: a close question flagged
// EscapeCancels answers Cancel with only its Yes and No shown, so that going back never discards.
struct RejectCase {
    const char* name;
    int kind;
    bool details;
    int answer;
};
// PrintToStringParamName builds the test names from this output, so each name in the table must be
// unique and hold just letters, digits and underscores.
void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class ABoxClosedWithoutAButton : public ::testing::TestWithParam<RejectCase> {};

TEST_P(ABoxClosedWithoutAButton, AnswersItsRejectAnswer) {
    const RejectCase c = GetParam();
    const MessageBoxRequest request{nullptr, QStringLiteral("Uyarı..."), QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?"),
                                    c.kind, c.details ? QStringList{QStringLiteral("satır")} : QStringList{}};
    EXPECT_EQ(rejectAnswer(request), c.answer);
    testsupport::RecordedMessages scripted;
    scripted.escape();
    EXPECT_EQ(MessageService::current().show(request), c.answer) << "the scripted service's escape";

    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "close button");
        // Declared before the steps, whose lambda holds a reference to it and runs while show() is
        // still waiting for the box.
        QStringList shownButtons;
        testsupport::ModalSteps steps({[byEscape, &shownButtons](QWidget* box) {
            // A button that exists but is hidden is skipped, so the list holds what the user could
            // click. The ampersands that mark shortcut keys are removed for the failure text.
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->isVisible()) shownButtons.append(button->text().remove(QLatin1Char('&')));
            if (byEscape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        }});
        // Put over the scripted service for one pass of the loop; leaving the pass brings the
        // scripted one back.
        const platform::ScopedMessageService real(nullptr);  // the program's own boxes
        EXPECT_EQ(MessageService::current().show(request), c.answer);
        // No step left means a box did open and the lambda closed it, so the answer came from a
        // real dialog.
        EXPECT_EQ(steps.left(), 0);
        if (mb::escapeCancels(c.kind)) {
            EXPECT_EQ(shownButtons.size(), 2) << "Yes and No only: " << shownButtons.join(", ").toStdString();
        }
    }
}

// The same buttons can answer differently: YesNo gives No in a plain box, but Cancel with
// EscapeCancels or with detail lines. AbortRetryIgnore has no Cancel and gives Abort.
const RejectCase kRejectCases[] = {
    {"Ok", mb::Ok | mb::IconInformation, false, mb::IdOk},
    {"OkCancel", mb::OkCancel, false, mb::IdCancel},
    {"YesNo", mb::YesNo | mb::IconQuestion, false, mb::IdNo},
    {"YesNoCancel", mb::YesNoCancel | mb::IconQuestion, false, mb::IdCancel},
    {"RetryCancel", mb::RetryCancel, false, mb::IdCancel},
    {"AbortRetryIgnore", mb::AbortRetryIgnore, false, mb::IdAbort},
    {"YesNoEscapeCancels", mb::YesNo | mb::IconQuestion | mb::EscapeCancels, false, mb::IdCancel},
    {"YesNoDefaultNoEscapeCancels", mb::YesNo | mb::IconQuestion | mb::DefButton2 | mb::EscapeCancels, false, mb::IdCancel},
    {"DetailsOk", mb::Ok, true, mb::IdOk},
    {"DetailsYesNo", mb::YesNo, true, mb::IdCancel},
};

INSTANTIATE_TEST_SUITE_P(EachKind, ABoxClosedWithoutAButton, ::testing::ValuesIn(kRejectCases),
                         ::testing::PrintToStringParamName());

TEST(FileDialogService, ScriptedAnswersThenCancel) {
    testsupport::ScriptedFileDialogs dialogs;
    dialogs.answer("/tmp/a.PKD");
    auto& s = FileDialogService::current();
    EXPECT_EQ(s.openFile(nullptr, "Aç", "/tmp", "*.PKD"), QStringLiteral("/tmp/a.PKD"));
    // The single answer was used by openFile, so this request counts as cancelled and returns an
    // empty path. It is recorded all the same, hence two requests.
    EXPECT_TRUE(s.saveFile(nullptr, "Kaydet", "/tmp", "*.PKD").isEmpty());
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[1].mode, FileDialogRequest::Mode::SaveFile);
}

TEST(FileDialogService, ScriptedAnswerCarriesTheChosenFilter) {
    testsupport::ScriptedFileDialogs dialogs;
    dialogs.answer("/tmp/a", "*.RTF");
    dialogs.answer("/tmp/b");
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::SaveFile;
    r.filter = "*.TXT;;*.RTF";
    r.selectedFilter = "*.TXT";
    // The same request is sent three times: the first answer names its own filter, the second
    // leaves the proposed one, and the third finds no answer and returns an empty path.
    const FileDialogAnswer first = FileDialogService::current().chooseWithFilter(r);
    EXPECT_EQ(first.path, QStringLiteral("/tmp/a"));
    EXPECT_EQ(first.filter, QStringLiteral("*.RTF"));
    const FileDialogAnswer second = FileDialogService::current().chooseWithFilter(r);
    EXPECT_EQ(second.filter, QStringLiteral("*.TXT")) << "no filter given: the one proposed";
    EXPECT_TRUE(FileDialogService::current().chooseWithFilter(r).path.isEmpty());
    EXPECT_EQ(dialogs.requests.size(), 3);
}

}  // namespace message_service_test
}  // namespace
