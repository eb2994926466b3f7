// Draws the programs' icons for the desktop's icon theme with the pictures the programs' windows show, so
// that the menu, the task bar and the window carry one icon per program: the single-mix program's
// emblem PVNKA27 and the multi-mix program's CPKAR.
//   make_program_icons <output folder>
// writes <output folder>/<size>x<size>/apps/<name>.png for each program and each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include "core/gui/icons.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: make_program_icons <output folder>\n";
        return 2;
    }
    const struct {
        const char* name;
        QString resource;
    } programs[] = {{"ruduva_rir28", QStringLiteral("PVNKA27")}, {"pelvan_riz10", QStringLiteral("CPKAR")}};
    for (const int size : {48, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(1)).arg(size);
        if (!QDir().mkpath(folder)) {
            err << "make_program_icons: cannot make " << folder << "\n";
            return 1;
        }
        for (const auto& program : programs) {
            // The window's picture pixel for pixel: converted, not painted over a background.
            const QImage image =
                ICON(program.resource, QVariant(), size, size).pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            const QString file = folder + QLatin1Char('/') + QLatin1String(program.name) + QStringLiteral(".png");
            if (image.size() != QSize(size, size) || !image.save(file, "PNG")) {
                err << "make_program_icons: cannot write " << file << "\n";
                return 1;
            }
        }
    }
    return 0;
}
