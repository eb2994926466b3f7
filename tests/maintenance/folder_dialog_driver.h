#pragma once
// Driving the folder dialogs of the maintenance application from a test: a command that opens one runs
// while a step works in it, and the path field is filled by key events.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/button_fields.h"
#include "maintenance/folder_dialogs.h"

namespace maintenancetest {

// Runs `command` while `act` works in the folder dialog it opens (polled until the dialog is the active
// modal window). False when no dialog came.
inline bool inFolderDialog(const std::function<void(FolderDialogBase*)>& act, const std::function<void()>& command) {
    bool acted = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<FolderDialogBase*>(QApplication::activeModalWidget());
        if (acted || !dialog) return;
        acted = true;
        act(dialog);
    });
    timer.start();
    command();
    timer.stop();
    return acted;
}

// Replaces the text of the path field by key events.
inline void typePath(FolderDialogBase* dialog, const QString& path) {
    PBFILESLE* field = dialog->pathField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, path);
}

}  // namespace maintenancetest
