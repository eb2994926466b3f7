#pragma once
// A script of steps driving a program that runs in the test's own process, as a user would: each step is
// polled every 10 ms until it answers true, then the next one starts.
//
// A step that opens a modal window or a popup menu stays in that window's event loop while the next
// steps work in it. A step that only lets pending events run (a scroll, a repaint, a save's progress) is
// not left for the next one: on a slow machine (a sanitizer build) the next step would otherwise start in
// the middle of it. A run that does not get through its script within a minute is ended: the script is
// dropped and every top-level window closed, each close question answered Yes.
//
// A run starts from a clean slate and leaves one: a window still open when it starts (of an earlier run)
// or when the program has ended fails the case, and is closed so that the next run does not meet it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

#include "tests/common/first_run.h"
#include "tests/common/open_windows.h"
#include "tests/common/test_support.h"

namespace testsupport {

class StepScript {
public:
    void then(std::function<bool()> step) { steps_.push_back(std::move(step)); }
    // A step in the top-level window of the class, once it is shown, no modal window or popup is up
    // and it is the active window.
    template <class Window>
    void thenInWindow(std::function<void(Window*)> act) {
        then([act = std::move(act)] {
            Window* window = visibleWindow<Window>();
            if (!window || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
            if (!activeAgain(window)) return false;
            act(window);
            return true;
        });
    }
    // A step in the modal window of the class, once it is the active modal window.
    template <class Window>
    void thenInModal(std::function<void(Window*)> act) {
        then([act = std::move(act)] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!window || !window->isVisible()) return false;
            act(window);
            return true;
        });
    }

    // Runs the program (the function returns when the program has ended) under the script; its exit
    // code. A failure when the run timed out or steps were left.
    int run(RecordedMessages& messages, const std::function<int()>& program) {
        expectNoOpenWindows("before the program starts");
        QObject context;
        std::function<void()> poll = [this, &context, &poll] {
            QTimer::singleShot(10, &context, poll);
            if (steps_.empty()) return;
            if (current_.running && QApplication::activeModalWidget() == current_.modal &&
                QApplication::activePopupWidget() == current_.popup)
                return;
            const Running outer = current_;
            current_ = {true, QApplication::activeModalWidget(), QApplication::activePopupWidget()};
            std::function<bool()> step = std::move(steps_.front());
            steps_.pop_front();
            if (!step()) steps_.push_front(std::move(step));  // not yet: polled again
            current_ = outer;
        };
        QTimer::singleShot(10, &context, poll);
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [this, &guard, &messages] {
            timedOut_ = true;
            steps_.clear();
            guard.setInterval(1000);  // again, for a window a closed one gives way to
            for (QWidget* w : QApplication::topLevelWidgets()) {
                messages.answer(platform::mb::IdYes);
                w->close();
            }
        });
        guard.start(60000);
        const int code = program();
        guard.stop();
        // The program has ended: what it closed is deleted now, with its timers.
        expectNoOpenWindows("the program has ended");
        EXPECT_FALSE(timedOut_) << "the run did not get through its script";
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps left";
        steps_.clear();
        return code;
    }

private:
    // The step running now, with the modal window and popup that were up when it started.
    struct Running {
        bool running = false;
        QPointer<QWidget> modal, popup;
    };
    std::deque<std::function<bool()>> steps_;
    Running current_;
    bool timedOut_ = false;
};

}  // namespace testsupport
