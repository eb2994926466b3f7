#pragma once
// Waiting for the program in a GoogleTest case: the condition is polled while events run, until it holds
// or the deadline passes, and a condition that never holds fails the case with its own text.
//
//   EXPECT_EVENTUALLY(window->isVisible());
//   ASSERT_EVENTUALLY(messages.texts().size() == 1, 10000);
//
// The condition is evaluated several times: it only looks, it never clicks or types. Do the action once
// before the wait.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>

namespace testsupport {

// Default time a wait gives the program: long enough for a sanitizer build on a loaded machine.
inline constexpr int kWaitMs = 10000;

// Lets events run until condition() holds or timeoutMs passes; whether it held. Deferred deletions run
// too, so a window that deleted itself is gone when the condition is next asked.
template <typename Condition>
bool waitUntil(Condition&& condition, int timeoutMs = kWaitMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (condition()) return true;
        if (deadline.hasExpired()) return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
}

}  // namespace testsupport

// Fails the case (and goes on) when the condition has not held within the time (default kWaitMs).
#define EXPECT_EVENTUALLY(condition, ...)                                                                \
    EXPECT_TRUE(::testsupport::waitUntil([&]() -> bool { return static_cast<bool>(condition); }         \
                                             __VA_OPT__(, ) __VA_ARGS__))                               \
        << "waited in vain for: " #condition

// Fails and leaves the case when the condition has not held within the time.
#define ASSERT_EVENTUALLY(condition, ...)                                                                \
    ASSERT_TRUE(::testsupport::waitUntil([&]() -> bool { return static_cast<bool>(condition); }         \
                                             __VA_OPT__(, ) __VA_ARGS__))                               \
        << "waited in vain for: " #condition
