#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "platform/ascii_bytes.h"

namespace {
namespace ascii_bytes_test {

using platform::Blanks;
using platform::Ends;

namespace {

// Each kind of blank against the bytes it drops and the ones it keeps, at both ends and behind a
// padding long enough to be passed over in steps of eight.
TEST(AsciiBytes, TrimmedDropsTheBlanksOfItsKindOnly) {
    struct Case {
        QByteArray text;
        Blanks blanks;
        Ends ends;
        QByteArray expected;
    };
    const QByteArray pad(17, ' ');
    const Case cases[] = {
        {"", Blanks::AsciiSpace, Ends::Both, ""},
        {"   ", Blanks::Space, Ends::Back, ""},
        {"  1.5  ", Blanks::AsciiSpace, Ends::Both, "1.5"},
        {"  1.5  ", Blanks::AsciiSpace, Ends::Back, "  1.5"},
        {"\t1 2\r\n", Blanks::AsciiSpace, Ends::Both, "1 2"},
        {"\t1 2\r\n", Blanks::Space, Ends::Both, "\t1 2\r\n"},
        {"x\t" + pad, Blanks::Space, Ends::Back, "x\t"},
        {"x\t" + pad, Blanks::AsciiSpace, Ends::Back, "x"},
        {"\xa0" "7\x85", Blanks::AsciiSpace, Ends::Both, "\xa0" "7\x85"},
        {"\xa0" "7\x85", Blanks::Latin1Space, Ends::Both, "7"},
        {"\x85 \xa0", Blanks::Latin1Space, Ends::Both, ""},
        {"12345678" + pad + "9" + pad, Blanks::Space, Ends::Back, "12345678" + pad + "9"},
        {pad + "a" + pad, Blanks::AsciiSpace, Ends::Both, "a"},
        {QByteArray("\0 1", 3), Blanks::Latin1Space, Ends::Both, QByteArray("\0 1", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toPercentEncoding().constData());
        EXPECT_EQ(platform::trimmedBytes(c.text, c.blanks, c.ends), QByteArrayView(c.expected));
    }
}

// The blanks of each kind are those QString::trimmed() drops from the same bytes read as Latin-1.
TEST(AsciiBytes, Latin1BlanksAreTheBlanksOfQString) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool qtBlank = QString(QChar(b)).trimmed().isEmpty();
        EXPECT_EQ(platform::isBlankByte(c, Blanks::Latin1Space), qtBlank) << b;
        EXPECT_EQ(platform::isBlankByte(c, Blanks::AsciiSpace), qtBlank && b < 0x80) << b;
        EXPECT_EQ(platform::isBlankByte(c, Blanks::Space), b == ' ') << b;
    }
}

// A byte of the upper half is seen wherever it stands: in a word of eight or in the bytes after the
// last whole word.
TEST(AsciiBytes, AnUpperHalfByteAnywhereIsNotAscii) {
    for (int length : {0, 1, 7, 8, 9, 16, 23}) {
        const QByteArray ascii(length, 'a');
        EXPECT_TRUE(platform::isAsciiBytes(ascii)) << length;
        for (int at = 0; at < length; ++at) {
            for (const char high : {'\x80', '\xfe', '\xff'}) {
                QByteArray text = ascii;
                text[at] = high;
                EXPECT_FALSE(platform::isAsciiBytes(text)) << length << " at " << at;
            }
        }
    }
    EXPECT_TRUE(platform::isAsciiBytes(QByteArray("\x7f\x01\0 ~", 5)));
}

// A short run's key is its bytes exactly: the same bytes wherever they stand (whatever bytes follow
// them) give the same key and hash, a change of any one byte or of the length gives another key, and a
// run longer than a key holds has none.
TEST(AsciiBytes, AShortRunsKeyIsItsBytesAndLength) {
    const QByteArray source = "0123456789abcdefghij";
    for (qsizetype n = 0; n <= source.size(); ++n) {
        SCOPED_TRACE(n);
        const QByteArray run = source.left(n);
        const platform::ShortBytesKey key(run);
        if (n > platform::ShortBytesKey::kMaxSize) {
            EXPECT_FALSE(key.valid());
            continue;
        }
        ASSERT_TRUE(key.valid());
        EXPECT_EQ(key.size, n);
        // The same bytes inside a longer text, with other bytes behind them.
        const QByteArray inside = "##" + run + "%%%%%%%%%%%%%%%%";
        const platform::ShortBytesKey same(QByteArrayView(inside).sliced(2, n));
        EXPECT_EQ(same, key);
        EXPECT_EQ(same.hash(), key.hash());
        for (qsizetype at = 0; at < n; ++at) {
            for (const char other : {'\0', ' ', '\xff'}) {
                QByteArray changed = run;
                changed[at] = other;
                EXPECT_FALSE(platform::ShortBytesKey(changed) == key) << "byte " << at;
            }
        }
        const QByteArray longer = run + '\0';
        if (longer.size() <= platform::ShortBytesKey::kMaxSize) {
            EXPECT_FALSE(platform::ShortBytesKey(longer) == key) << "one zero byte more";
        }
    }
    EXPECT_FALSE(platform::ShortBytesKey().valid());
    EXPECT_FALSE(platform::ShortBytesKey() == platform::ShortBytesKey(QByteArrayView()));
}

}  // namespace

}  // namespace ascii_bytes_test
}  // namespace
