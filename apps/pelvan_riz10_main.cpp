// The multi-mix program.
#include <QApplication>
#include <QMainWindow>

#include "platform/qt_translation.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelvan_Riz10"));
    // The installed desktop entry, so that the desktop shows the program's name and icon for its windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("pelvan_riz10"));
    // Qt's own buttons, file dialogs and menus speak Turkish like the rest of the program.
    platform::installQtTurkishTranslation();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pelvan_Riz 1.0"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
