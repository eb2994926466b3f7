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

#include "tests/common/test_support.h"

namespace {
namespace message_service_test {

using namespace platform;

TEST(MessageService, ScriptedServiceRecordsBoxesAndAnswersInOrder) {
    testsupport::RecordedMessages messages;
    messages.answer(mb::IdYes);
    MessageService& s = MessageService::current();
    EXPECT_EQ(s.show({nullptr, "Soru", "Emin misiniz?", mb::YesNo + mb::IconQuestion}), mb::IdYes);
    // Unscripted boxes get the safe default of their buttons.
    EXPECT_EQ(s.show({nullptr, "Soru", "Tekrar?", mb::YesNo}), mb::IdNo);
    EXPECT_EQ(s.show({nullptr, "Hata...", "x", mb::RetryCancel}), mb::IdCancel);
    EXPECT_EQ(s.show({nullptr, "Hata...", "y", mb::IconStop}), mb::IdOk);
    ASSERT_EQ(messages.shown.size(), 4);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Emin misiniz?"));
    EXPECT_EQ(mb::iconOf(messages.shown[3].kind), mb::IconStop);
}

TEST(MessageService, ScopedInstallRestoresThePreviousService) {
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
    EXPECT_LT(many->sizeHint().height(), few->sizeHint().height() + kDetailLinesShown * list->fontMetrics().lineSpacing());
    EXPECT_LT(many->sizeHint().height(), QGuiApplication::primaryScreen()->availableGeometry().height());
    many->show();
    QApplication::processEvents();
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the lines scroll";
    auto* buttons = many->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_FALSE(many->isVisible());
    EXPECT_EQ(many->result(), int(QDialogButtonBox::Ok));
}

TEST(FileDialogService, ScriptedAnswersThenCancel) {
    testsupport::ScriptedFileDialogs dialogs;
    dialogs.answer("/tmp/a.PKD");
    auto& s = FileDialogService::current();
    EXPECT_EQ(s.openFile(nullptr, "Aç", "/tmp", "*.PKD"), QStringLiteral("/tmp/a.PKD"));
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
