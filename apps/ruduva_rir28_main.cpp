// The single-mix program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ruduva_Rir28"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ruduva_Rir 2.8"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
