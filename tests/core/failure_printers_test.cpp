// What a failing comparison of texts, bytes and the project's enumerations prints.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "core/set/formula_object.h"
#include "core/solver/lp_builder.h"
#include "core/solver/simplex/kernel_types.h"
#include "platform/dbf/dbf_table.h"

namespace {

TEST(FailurePrinters, ValuesPrintAsTheirText) {
    const struct {
        const char* name;
        std::string printed;
        std::string expected;
    } cases[] = {
        {"text", testing::PrintToString(QStringLiteral("Mısır %")), "\"Mısır %\""},
        {"empty text", testing::PrintToString(QString()), "\"\""},
        {"bytes", testing::PrintToString(QByteArray("A \"1\"\r\n\xFD\x00z", 10)), "\"A \\\"1\\\"\\r\\n\\xfd\\x00z\""},
        {"enumerator of a namespace", testing::PrintToString(platform::DbfError::Locked), "platform::DbfError::Locked"},
        {"enumerator of the kernel", testing::PrintToString(simplex::SimplexStatus::Infeasible),
         "simplex::SimplexStatus::Infeasible"},
        {"enumerator of a class", testing::PrintToString(multimix::SFORMULAREAD::WriteBack::Cancelled),
         "multimix::SFORMULAREAD::WriteBack::Cancelled"},
        {"enumerator of the global namespace", testing::PrintToString(LpBuildStop::NoPrice), "LpBuildStop::NoPrice"},
        {"value without an enumerator", testing::PrintToString(static_cast<simplex::SimplexStatus>(99)),
         "simplex::SimplexStatus(99)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.printed, c.expected) << c.name;
}

// The message of a failing comparison names both values as text.
TEST(FailurePrinters, FailureMessagesShowTheText) {
    const QString shown = QStringLiteral("Arpa");
    const QByteArray written("M|K,1000.00");
    const platform::DbfError error = platform::DbfError::BadFormat;
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(shown, QStringLiteral("Buğday")), "Which is: \"Arpa\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(written, QByteArray("M|,,")), "Which is: \"M|K,1000.00\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(error, platform::DbfError::None), "Which is: platform::DbfError::BadFormat");
}

}  // namespace
