#include <gtest/gtest.h>

#include "tests/common/test_support.h"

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
