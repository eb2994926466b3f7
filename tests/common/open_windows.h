#pragma once
// The top-level windows that are open (shown) in the test process, for the checks that a case or a run
// of the program leaves none behind for the next one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// The shown top-level windows, each as "Class 'objectName' 'title'", in no particular order.
inline QStringList openWindows() {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        names << QStringLiteral("%1 '%2' '%3'")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->windowTitle());
    }
    return names;
}

// Closes every shown top-level window (a close that a window refuses is not forced) and lets deferred
// deletions run, so that a window that deletes itself on close is gone with its timers.
inline void closeOpenWindows() {
    QList<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) open.append(w);
    for (const QPointer<QWidget>& w : open)
        if (w && w->isVisible()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Fails the case when a window is still open at a point where none may be (`when` says which), and
// closes every one, so that what comes next starts from a clean slate. Whether none was open.
inline bool expectNoOpenWindows(const char* when) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList open = openWindows();
    EXPECT_TRUE(open.isEmpty()) << when << ", windows are open: " << open.join(QStringLiteral(", ")).toStdString();
    closeOpenWindows();
    return open.isEmpty();
}

}  // namespace testsupport
