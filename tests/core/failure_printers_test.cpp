// What a failing comparison of texts, bytes, enumerations, Qt's values and the project's rows prints, and
// the refusal of a type that would print as bytes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QDate>
#include <QRect>
#include <QVariant>

#include <functional>

#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/solver/lp_builder.h"
#include "core/solver/simplex/kernel_types.h"
// Only its enumeration, a scoped one of a namespace that declares nothing else the tests print.
#include "editing/limit_cells.h"
#include "platform/dbf/dbf_table.h"

namespace {
namespace failure_printers_test {

namespace {

enum class Colour { Red, Green };  // of an anonymous namespace
enum Plain { PlainFirst, PlainSecond };  // unscoped, without a fixed underlying type
enum Flag : unsigned char { FlagNone, FlagSet = 4 };  // unscoped, with one

multimix::SETROW setRow(const char* amount) {
    return {QStringLiteral("F1"), QString::fromLatin1(amount), QStringLiteral("F1.PKD")};
}

TEST(FailurePrinters, ValuesPrintAsTheirText) {
    YMGIRROW feed;
    feed.YMKOD = 7;
    feed.YMNAME = QStringLiteral("Arpa");
    const struct {
        const char* name;
        std::string printed;
        std::string expected;
    } cases[] = {
        {"text", testing::PrintToString(QStringLiteral("Mısır %")), "\"Mısır %\""},
        {"empty text", testing::PrintToString(QString()), "\"\""},
        {"text with line ends", testing::PrintToString(QStringLiteral("a\r\nb\nc")), "\"a\\r\\nb\\nc\""},
        {"text with other control characters", testing::PrintToString(QStringLiteral("\t\x01\"\\\u0085ş")),
         "\"\\x09\\x01\\\"\\\\\\x85ş\""},
        {"bytes", testing::PrintToString(QByteArray("A \"1\"\r\n\xFD\x00z", 10)), "\"A \\\"1\\\"\\r\\n\\xfd\\x00z\""},
        {"enumerator of a namespace", testing::PrintToString(platform::DbfError::Locked), "platform::DbfError::Locked"},
        {"enumerator of the kernel", testing::PrintToString(simplex::SimplexStatus::Infeasible),
         "simplex::SimplexStatus::Infeasible"},
        {"enumerator of a class", testing::PrintToString(multimix::SFORMULAREAD::WriteBack::Cancelled),
         "multimix::SFORMULAREAD::WriteBack::Cancelled"},
        {"enumerator of the global namespace", testing::PrintToString(LpBuildStop::NoPrice), "LpBuildStop::NoPrice"},
        {"enumerator of any other namespace", testing::PrintToString(limitcells::LimitCell::Lower),
         "limitcells::LimitCell::Lower"},
        {"enumerator of an anonymous namespace", testing::PrintToString(Colour::Green),
         "{anonymous}::failure_printers_test::{anonymous}::Colour::Green"},
        {"unscoped enumerator with an underlying type", testing::PrintToString(FlagSet),
         "{anonymous}::failure_printers_test::{anonymous}::FlagSet"},
        {"unscoped enumerator without one", testing::PrintToString(PlainSecond),
         "{anonymous}::failure_printers_test::{anonymous}::Plain(1)"},
        {"value without an enumerator", testing::PrintToString(static_cast<simplex::SimplexStatus>(99)),
         "simplex::SimplexStatus(99)"},
        {"row of the set", testing::PrintToString(setRow("100.000")),
         "multimix::SETROW{KNAME: \"F1\", PAMOUNT: \"100.000\", DFPAN: \"F1.PKD\"}"},
        {"feedstuff row", testing::PrintToString(feed),
         "YMGIRROW{YMKOD: 7, YMNAME: \"Arpa\", YMPRICE: \"\", YMFIX: \"\", YMLLIMIT: \"\", YMULIMIT: \"\", "
         "YMACOZUM: \"\", YMAZFIAT: \"\", YMOCOZUM: \"\", YMCFARKI: \"\", YMKCOZUM: \"\", YMKCFARKI: \"\"}"},
        {"rectangle", testing::PrintToString(QRect(1, 2, 30, 40)), "QRect(1, 2, 30, 40)"},
        {"colour", testing::PrintToString(QColor(255, 0, 16)), "QColor(\"#ffff0010\")"},
        {"date", testing::PrintToString(QDate(2024, 2, 29)), "QDate(\"2024-02-29\")"},
        {"variant", testing::PrintToString(QVariant(7)), "QVariant(int, \"7\")"},
        {"empty variant", testing::PrintToString(QVariant()), "QVariant()"},
        {"list of fields", testing::PrintToString(QList<platform::DbfField>{{QStringLiteral("KOD"), 'N', 3, 0}}),
         "{ platform::DbfField{name: \"KOD\", type: 'N' (78, 0x4E), width: 3, decimals: 0} }"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.printed, c.expected) << c.name;
}

// The message of a failing comparison shows both values as text, and two values that differ print
// differently: rows field by field, an enumerator of a namespace no list names, texts that differ only
// in their line ends.
TEST(FailurePrinters, FailureMessagesShowBothValuesApart) {
    // Each side a variable: GoogleTest says what a side is ("Which is: ...") when that differs from how
    // the side is written.
    const QString shown = QStringLiteral("Arpa"), other = QStringLiteral("Buğday");
    const QByteArray written("M|K,1000.00"), expected("M|,,");
    const platform::DbfError error = platform::DbfError::BadFormat, none = platform::DbfError::None;
    const multimix::SETROW stored = setRow("100.000"), typed = setRow("200.000");
    const QList<multimix::SETROW> storedSet{stored}, typedSet{typed};
    const limitcells::LimitCell lower = limitcells::LimitCell::Lower, upper = limitcells::LimitCell::Upper;
    const QString crlf = QStringLiteral("a\r\nb"), lf = QStringLiteral("a\nb");
    const struct {
        const char* name;
        std::function<void()> compare;
        std::string left, right;  // what the message says each side is
    } cases[] = {
        {"texts", [&] { EXPECT_EQ(shown, other); }, "\"Arpa\"", "\"Buğday\""},
        {"bytes", [&] { EXPECT_EQ(written, expected); }, "\"M|K,1000.00\"", "\"M|,,\""},
        {"enumerators", [&] { EXPECT_EQ(error, none); }, "platform::DbfError::BadFormat", "platform::DbfError::None"},
        {"rows", [&] { EXPECT_EQ(stored, typed); },
         "multimix::SETROW{KNAME: \"F1\", PAMOUNT: \"100.000\", DFPAN: \"F1.PKD\"}",
         "multimix::SETROW{KNAME: \"F1\", PAMOUNT: \"200.000\", DFPAN: \"F1.PKD\"}"},
        {"lists of rows", [&] { EXPECT_EQ(storedSet, typedSet); },
         "{ multimix::SETROW{KNAME: \"F1\", PAMOUNT: \"100.000\", DFPAN: \"F1.PKD\"} }",
         "{ multimix::SETROW{KNAME: \"F1\", PAMOUNT: \"200.000\", DFPAN: \"F1.PKD\"} }"},
        {"limit cells", [&] { EXPECT_EQ(lower, upper); }, "limitcells::LimitCell::Lower", "limitcells::LimitCell::Upper"},
        {"line ends", [&] { EXPECT_EQ(crlf, lf); }, "\"a\\r\\nb\"", "\"a\\nb\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            c.compare();
        }
        ASSERT_EQ(failures.size(), 1);
        const std::string message = failures.GetTestPartResult(0).message();
        EXPECT_NE(message.find("Which is: " + c.left + "\n"), std::string::npos) << message;
        EXPECT_NE(message.find("Which is: " + c.right), std::string::npos) << message;
        EXPECT_NE(c.left, c.right);
    }
}

// A structure GoogleTest would print as its bytes is refused where it is compared: its search for a
// printer (when no PrintTo of its own and none of GoogleTest's takes it) ends at the refusal, whose
// instantiation does not compile. The search keeps GoogleTest's choice for everything else; rows,
// enumerations and texts print above through their PrintTo, so their comparisons compile.
struct Unprinted {
    int code;
    bool operator==(const Unprinted&) const = default;
};
template <typename T>
using ChosenPrinter = typename testing::internal::printer_search::Search<T, testing::internal::RawBytesPrinter,
                                                                          testing::internal::FallbackPrinter>::type;
static_assert(std::is_same_v<ChosenPrinter<Unprinted>, testprint::NoPrinter<Unprinted>>);
static_assert(std::is_same_v<ChosenPrinter<QList<multimix::SETROW>>, testing::internal::ContainerPrinter>);
static_assert(std::is_same_v<ChosenPrinter<double>, testing::internal::printer_search::Stream>);

}  // namespace

}  // namespace failure_printers_test
}  // namespace
