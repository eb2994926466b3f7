// Draws the programs' icons for the desktop's icon theme with the pictures the programs show:
//   make_program_icons <output folder>
// writes <output folder>/<size>x<size>/apps/<name>.png for each program and each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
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
    } programs[] = {{"ruduva_rir28", QStringLiteral("PVNKA27")}, {"pelvan_riz10", QStringLiteral("PVNICON")}};
    for (const int size : {48, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(1)).arg(size);
        if (!QDir().mkpath(folder)) {
            err << "make_program_icons: cannot make " << folder << "\n";
            return 1;
        }
        for (const auto& program : programs) {
            const QPixmap picture = ICON(program.resource, QVariant(), size, size).pixmap();
            QImage image(size, size, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.drawPixmap(QRect(0, 0, size, size), picture);
            painter.end();
            const QString file = folder + QLatin1Char('/') + QLatin1String(program.name) + QStringLiteral(".png");
            if (picture.isNull() || !image.save(file, "PNG")) {
                err << "make_program_icons: cannot write " << file << "\n";
                return 1;
            }
        }
    }
    return 0;
}
