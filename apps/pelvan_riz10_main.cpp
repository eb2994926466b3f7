// The multi-mix program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelvan_Riz10"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pelvan_Riz 1.0"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
