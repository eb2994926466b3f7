// Timer field: elapsed time across runs, the styles, reset and the refresh interval.
#include <gtest/gtest.h>

#include <QTest>

#include "../common/wait_until.h"
#include "controls/timer_sle.h"
#include "platform/locale_text.h"

namespace {
namespace timer_sle_test {

namespace {

class TimerSleTest : public ::testing::Test {
protected:
    // The field reads its time from nowMs, so a test lets time pass by adding to it, without
    // waiting.
    void SetUp() override { field.setClock([this] { return nowMs; }); }
    qint64 nowMs = 1'000'000;
    // Declared after nowMs, so the field is destroyed first and its clock never reads a dead
    // member.
    TIMERSLE field{nullptr, 100, QPoint(0, 0), QSize(80, 22)};
};

TEST_F(TimerSleTest, ElapsedSecondsAddUpAcrossRuns) {
    field.START();
    EXPECT_TRUE(field.isRunning());
    EXPECT_EQ(field.text(), QStringLiteral("0"));
    nowMs += 10'000;
    field.STOP();
    nowMs += 3'600'000;  // stopped time does not count
    field.START();
    nowMs += 5'400;  // fractions of a second are dropped
    field.STOP();
    // The runs last 10 s and 5.4 s, which gives 15. The hour between them is left out.
    EXPECT_EQ(field.accumulatedSeconds(), 15);
    field.START();
    EXPECT_EQ(field.text(), QStringLiteral("15"));
    field.START();  // running: nothing
    nowMs += 2'000;
    // Refreshes the text directly instead of waiting for the real timer.
    field.TIMER();
    EXPECT_EQ(field.text(), QStringLiteral("17"));
}

TEST_F(TimerSleTest, Styles) {
    platform::FixedClock clock(QDateTime(QDate(2024, 6, 12), QTime(17, 4, 9)));
    platform::ScopedClock scope(&clock);
    field.START();
    nowMs += 125'000;
    const struct {
        int style;
        // From 125 s, style 1 shows the seconds, style 2 the whole minutes and style 3 the minutes
        // with two decimals (125 / 60 = 2.08). Style 0 and the unlisted 7 show the time of day,
        // taken from the platform clock and not from nowMs.
        const char* shown;
    } cases[] = {{1, "125"}, {2, "2"}, {3, "2.08"}, {0, "17:04:09"}, {7, "17:04:09"}};
    for (const auto& c : cases) {
        field.STYLE(c.style);
        field.TIMER();
        EXPECT_EQ(field.text(), QString::fromLatin1(c.shown)) << c.style;
    }
}

TEST_F(TimerSleTest, LongRunsAndReset) {
    field.START();
    nowMs += qint64(30) * 3600 * 1000;  // 30 hours: beyond a 16-bit count of seconds
    field.STOP();
    EXPECT_EQ(field.accumulatedSeconds(), 30 * 3600);
    field.START();
    nowMs += 1'000;
    // Reset during a run drops both the 30 hours already added up and the second now running.
    field.RESET();
    EXPECT_FALSE(field.isRunning());
    EXPECT_EQ(field.accumulatedSeconds(), 0);
    EXPECT_EQ(field.text(), QStringLiteral("0"));
    field.START();
    EXPECT_EQ(field.text(), QStringLiteral("0"));
}

TEST_F(TimerSleTest, ANewIntervalActsAfterStopAndStart) {
    field.START();
    EXPECT_EQ(field.refreshTimer().interval(), 500);
    field.INTERVAL(1000);
    // The running timer keeps its old period, since the new one is only picked up by the next
    // START.
    EXPECT_EQ(field.refreshTimer().interval(), 500);
    field.STOP();
    field.START();
    EXPECT_EQ(field.refreshTimer().interval(), 1000);
}

TEST(ControlsTimerSle, TheTimerRefreshesTheField) {
    qint64 now = 0;
    auto* field = new TIMERSLE(nullptr, 100, QPoint(0, 0), QSize(80, 22));
    field->setClock([&now] { return now; });
    field->INTERVAL(5);
    field->START();
    now = 3'000;
    // Nobody calls TIMER here, so the text can only change through the real timer.
    EXPECT_EVENTUALLY(field->text() == QLatin1String("3"));
    delete field;
}

}  // namespace

}  // namespace timer_sle_test
}  // namespace
