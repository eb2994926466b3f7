// The multi-mix program.
#include <QApplication>

#include "multimix/app_startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return multimix::startProgram(QApplication::arguments());
}
