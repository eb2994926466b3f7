/*
 * Runs the message helpers against a recorder and compares what they would have shown or sounded:
 * caption, text, kind and owner of a box, frequency and duration of a tone. The recorder must
 * exist before the helper is called, because the checks read the boxes and tones it has collected.
 * Fixed wordings, numbers, beeps and arrays each have their own test.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QDate>
#include <functional>
#include <QWidget>

#include "core/text/messages.h"
#include "platform/message_service.h"
#include "tests/common/test_support.h"

namespace {
namespace messages_test {

namespace {

// One helper call with the box it should produce. The call is given a widget in every case;
// ownerExpected is false where the helper takes no widget and the lambda ignores it.
struct BoxCase {
    const char* name;
    std::function<void(QWidget*)> call;
    bool ownerExpected;
    QString caption;
    QString text;
    int kind;
};

}  // namespace

TEST(HelpersMessages, EachBoxHasItsCaptionKindOwnerAndText) {
    // Qt needs an application object before a widget can be built, so the test program has to
    // create one first.
    QWidget owner;
    const QString reportError = QStringLiteral("Rapor dosyası oluşturmada hata!");
    // The blank line between the sentences must reach the box unchanged.
    const QString twoLines = QStringLiteral("Birinci cümle.\n\nİkinci cümle.");
    // A null caption and a left-out caption must both end in the default one. The lambdas hold the
    // local strings by reference, so the table must not outlive this test.
    const std::vector<BoxCase> cases = {
        {"ERRMESS default caption", [&](QWidget* w) { ERRMESS(w, QString(), reportError); }, true,
         "Hata...", reportError, 16},
        {"ERRMESS without caption argument", [&](QWidget* w) { ERRMESS(w, twoLines); }, true, "Hata...",
         twoLines, 16},
        {"ERRMESS own caption", [&](QWidget* w) { ERRMESS(w, QStringLiteral("Dosya"), reportError); }, true,
         "Dosya", reportError, 16},
        {"MESS2", [&](QWidget*) { MESS2(reportError); }, false, "Hata...", reportError, 16},
        {"UYARI default caption", [&](QWidget* w) { UYARI(w, QString(), QStringLiteral("Dikkat")); }, true,
         "Uyarı...", "Dikkat", 48},
        {"UYARI without caption argument", [&](QWidget* w) { UYARI(w, QStringLiteral("Dikkat")); }, true,
         "Uyarı...", "Dikkat", 48},
        {"UYARI own caption", [&](QWidget* w) { UYARI(w, QStringLiteral("Kayıt"), QStringLiteral("x")); },
         true, "Kayıt", "x", 48},
        {"UYARI2", [&](QWidget*) { UYARI2(QStringLiteral("Program zaten çalışıyor")); }, false, "Uyarı...",
         "Program zaten çalışıyor", 48},
        {"MESS text", [&](QWidget*) { MESS(QStringLiteral("Tamam")); }, false, "Mesaj...", "Tamam", 64},
        {"MESS literal", [&](QWidget*) { MESS("Bitti"); }, false, "Mesaj...", "Bitti", 64},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so the count of one covers this call alone.
        testsupport::RecordedMessages messages;
        c.call(&owner);
        // Stops the test if nothing was recorded, since first() on an empty list is invalid.
        ASSERT_EQ(messages.shown.size(), 1);
        const auto& box = messages.shown.first();
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.kind, c.kind);
        // The kind carries the button choice too, and each expected kind must leave just the Ok
        // button.
        EXPECT_EQ(platform::mb::buttonsOf(box.kind), platform::mb::Ok);
        EXPECT_EQ(box.owner, c.ownerExpected ? &owner : nullptr);
        EXPECT_TRUE(messages.tones.isEmpty());
    }
}

// The text must be the shortest that reads back as the same double: 0.1 stays "0.1", while
// 0.30000000000000004 needs all its digits. Negative zero loses its sign.
TEST(HelpersMessages, MessOfANumberWritesItsShortestFormWithoutBlanks) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1"}, {2.5, "2.5"}, {-3.0, "-3"}, {0.1, "0.1"}, {0.0, "0"}, {-0.0, "0"},
        {1234567.0, "1234567"}, {12.3456789, "12.3456789"}, {0.30000000000000004, "0.30000000000000004"},
    };
    for (const auto& c : cases) {
        testsupport::RecordedMessages messages;
        MESS(c.value);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QString::fromLatin1(c.text)) << c.value;
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Mesaj..."));
        EXPECT_EQ(messages.shown[0].kind, 64);
    }
    // An int goes to the number form too, not to a character.
    testsupport::RecordedMessages messages;
    MESS(42);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("42"));
}

TEST(HelpersMessages, TonesGoThroughTheServiceAndShowNoBox) {
    testsupport::RecordedMessages messages;
    ERRBEEP();
    ASSERT_EQ(messages.tones.size(), 1);
    EXPECT_EQ(messages.tones[0].frequencyHz, 100);
    EXPECT_EQ(messages.tones[0].duration, 3);

    // Without this the tone of ERRBEEP would still be in the list and the next count would be 5.
    messages.clear();
    DONEBEEP();
    // Guards the indexing up to 3 in the loop below.
    ASSERT_EQ(messages.tones.size(), 4);
    const int expected[] = {400, 100, 400, 100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(messages.tones[i].frequencyHz, expected[i]);
        EXPECT_EQ(messages.tones[i].duration, 1);
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Each item is followed by a blank, the last one too, and each row of a two-dimensional array by a
// line end, so {1, 2}, {3, 4, 5} gives "1 2 \r\n3 4 \r\n" and an empty row a bare line end. A list
// inside a row is written as a fixed mark, not opened.
TEST(HelpersMessages, ArrayToTextShowWritesOneAndTwoDimensions) {
    const struct {
        const char* name;
        QVariantList array;
        QString text;
    } cases[] = {
        {"flat mixed", {1, QStringLiteral("a"), 2}, QStringLiteral("1 a 2 ")},
        {"flat reals and logicals", {2.5, true, false, QVariant()}, QStringLiteral("2.5 .T. .F. NIL ")},
        {"flat date", {QDate(2024, 3, 5)}, QStringLiteral("05/03/2024 ")},
        {"empty", {}, QString()},
        {"two by two",
         {QVariantList{1, 2}, QVariantList{QStringLiteral("x"), 4.25}},
         QStringLiteral("1 2 \r\nx 4.25 \r\n")},
        // Rows are read up to the first row's length only.
        {"longer later row", {QVariantList{1, 2}, QVariantList{3, 4, 5}}, QStringLiteral("1 2 \r\n3 4 \r\n")},
        // A shorter row is written up to its own end, never past it.
        {"shorter later row", {QVariantList{1, 2, 3}, QVariantList{4}, QVariantList{}},
         QStringLiteral("1 2 3 \r\n4 \r\n\r\n")},
        {"nested deeper", {QVariantList{QVariantList{1}}}, QStringLiteral("{ Array } \r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordedMessages messages;
        ARRAYTOTEXTSHOW(c.array);
        // Holds for the empty array as well: a box appears, with empty text.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, c.text);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Mesaj..."));
        EXPECT_EQ(messages.shown[0].kind, 64);
        EXPECT_EQ(messages.shown[0].owner, nullptr);
    }
}

}  // namespace messages_test
}  // namespace
