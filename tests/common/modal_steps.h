#pragma once
// Drives a chain of modal dialogs that a command opens one after the other: each time a new modal
// widget becomes the application's active modal widget, the next step runs on it (the step clicks and
// types into it and ends it). The object names of the dialogs met are recorded, in order; a dialog met
// when no step is left is rejected and recorded, and so is the dialog of a step that failed an assertion
// in it, so a test never hangs on an unexpected box.
//
//   testsupport::ModalSteps steps({[](QWidget* d) { ... click "Tamam" ... }, ...});
//   window->BMBAGLA();   // runs its dialogs
//   EXPECT_EQ(steps.met(), (QStringList{"BCHOICE", "MBM_WIND"}));
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace testsupport {

class ModalSteps {
public:
    using Step = std::function<void(QWidget* dialog)>;

    explicit ModalSteps(QList<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    // Object names (class names when unnamed) of the modal dialogs met, in order.
    const QStringList& met() const { return met_; }
    // Steps not run yet.
    int left() const { return int(steps_.size()); }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_) return;
        last_ = modal;
        met_.append(modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                  : modal->objectName());
        timer_.stop();
        if (!QTest::qWaitForWindowExposed(modal)) {
            met_.last() += QStringLiteral(" (not shown)");
        }
        const QPointer<QWidget> met = modal;
        if (steps_.isEmpty()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        } else {
            const Step step = steps_.takeFirst();
            step(modal);
            // A step that stopped at a failed assertion (a dialog of another kind) leaves its dialog open:
            // it is rejected, so that the command goes on and the case ends with its failure.
            if (::testing::Test::HasFatalFailure() && met && met->isVisible())
                if (auto* dialog = qobject_cast<QDialog*>(met.data())) dialog->reject();
        }
        timer_.start();
    }

    QList<Step> steps_;
    QStringList met_;
    QPointer<QWidget> last_;
    QTimer timer_;
};

}  // namespace testsupport
