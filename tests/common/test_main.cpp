// Entry point of every test executable: an offscreen QApplication, settings and runtime folders in a
// temporary place, and scripted message, file, print and font dialogs so that no test ever waits on a
// modal box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/file_dialog_service.h"
#include "platform/font_dialog_service.h"
#include "platform/message_service.h"
#include "platform/print_service.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    const QString root = home.path();
    qputenv("FEEDSUITE_CONFIG_DIR", (root + "/config").toUtf8());
    qputenv("FEEDSUITE_SYSTEM_CONFIG_DIR", (root + "/system-config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/xdg-config").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (root + "/Documents").toUtf8());
    qputenv("HOME", (root + "/home").toUtf8());

    QApplication app(argc, argv);
    platform::ScriptedMessageService messages;
    platform::ScriptedFileDialogService dialogs;
    platform::MessageService::install(&messages);
    platform::FileDialogService::install(&dialogs);
    platform::ScriptedPrintService printing;
    platform::ScriptedFontDialogService fonts;
    platform::PrintService::install(&printing);
    platform::FontDialogService::install(&fonts);

    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    platform::MessageService::install(nullptr);
    platform::FileDialogService::install(nullptr);
    platform::PrintService::install(nullptr);
    platform::FontDialogService::install(nullptr);
    return rc;
}
