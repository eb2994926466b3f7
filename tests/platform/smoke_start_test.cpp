/*
 * Checks a trial start of the program that closes the first dialog and turns what happened into an
 * exit code. Each case shows its message boxes while a SmokeStart object is the current message
 * service, then perhaps a dialog, and compares the resulting code. A recording service lies
 * underneath and must receive nothing and be current again once the SmokeStart is destroyed, so
 * the inner block and the order of creation matter. A last test covers the environment variable
 * that requests such a start.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>

#include "platform/smoke_start.h"
#include "tests/common/test_support.h"

namespace {
namespace smoke_start_test {

using namespace platform;

namespace {

struct SmokeCase {
    const char* name;
    QList<int> boxesBefore;  // kinds of the boxes shown before the dialog
    bool showDialog;
    int programExitCode;
    int expectedExitCode;
};

// GoogleTest finds this by its name and uses it to print the case in failure messages, instead of
// the raw bytes of the struct.
void PrintTo(const SmokeCase& c, std::ostream* os) { *os << c.name; }

class SmokeStartRun : public ::testing::TestWithParam<SmokeCase> {};

}  // namespace

TEST_P(SmokeStartRun, EndsAtTheFirstDialogAndFailsOnErrorBoxes) {
    const SmokeCase& c = GetParam();
    testsupport::RecordedMessages underneath;
    // Neither Rejected (0) nor Accepted (1), so a dialog that never ran cannot pass for a closed
    // one.
    int dialogResult = -1;
    {
        SmokeStart smoke;
        for (int kind : c.boxesBefore) {
            const int answer = MessageService::current().show({nullptr, QStringLiteral("Hata..."), QStringLiteral("x"), kind});
            // Safe defaults: nothing is confirmed on the program's behalf.
            EXPECT_NE(answer, mb::IdYes);
            EXPECT_NE(answer, mb::IdRetry);
        }
        if (c.showDialog) {
            QDialog dialog;
            dialog.setWindowTitle(QStringLiteral("Uygulama Seçim Diyalogu"));
            // Should the dialog stay open, it ends accepted, which the check below tells apart.
            QTimer::singleShot(10000, &dialog, &QDialog::accept);
            // Blocks until the smoke start closes the dialog, which counts as rejected.
            dialogResult = dialog.exec();
        }
        EXPECT_EQ(smoke.dialogShown(), c.showDialog);
        // An error box outranks the program's own code 1, while a code of 2 without error boxes is
        // passed on unchanged.
        EXPECT_EQ(smoke.exitCode(c.programExitCode), c.expectedExitCode);
    }
    if (c.showDialog) { EXPECT_EQ(dialogResult, QDialog::Rejected); }
    // The boxes went to the smoke start only, and the previous service is back.
    EXPECT_TRUE(underneath.shown.isEmpty());
    EXPECT_EQ(&MessageService::current(), &underneath);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmokeStartRun,
    ::testing::Values(
        SmokeCase{"DialogOnly", {}, true, 0, 0},
        SmokeCase{"InformationAndQuestionBoxesAreNoFailure",
                  {mb::Ok | mb::IconInformation, mb::YesNo | mb::IconQuestion}, true, 0, 0},
        SmokeCase{"ErrorBoxBeforeTheDialog", {mb::Ok | mb::IconStop}, true, 0, SmokeStart::kErrorBox},
        SmokeCase{"WarningBoxBeforeTheDialog", {mb::YesNo | mb::IconExclamation}, true, 0, SmokeStart::kErrorBox},
        SmokeCase{"ErrorBoxAndTheProgramEnds", {mb::Ok | mb::IconStop}, false, 1, SmokeStart::kErrorBox},
        SmokeCase{"NoDialogAtAll", {}, false, 0, SmokeStart::kNoDialog},
        SmokeCase{"TheProgramsOwnFailureStays", {}, true, 2, 2}),
    [](const ::testing::TestParamInfo<SmokeCase>& info) { return std::string(info.param.name); });

TEST(SmokeStart, RequestedByTheEnvironmentVariable) {
    const QByteArray before = qgetenv("FEEDSUITE_SMOKE_START");
    const struct {
        const char* value;
        bool requested;
    } cases[] = {{"1", true}, {"yes", true}, {"0", false}, {"", false}};
    for (const auto& c : cases) {
        qputenv("FEEDSUITE_SMOKE_START", c.value);
        EXPECT_EQ(SmokeStart::requested(), c.requested) << c.value;
    }
    qunsetenv("FEEDSUITE_SMOKE_START");
    EXPECT_FALSE(SmokeStart::requested());
    // A null array means the variable was not set before, and then it stays unset; one that was
    // set but empty is restored as empty.
    if (!before.isNull()) qputenv("FEEDSUITE_SMOKE_START", before);
}

}  // namespace smoke_start_test
}  // namespace
