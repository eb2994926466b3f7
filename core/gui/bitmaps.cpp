#include "core/gui/bitmaps.h"

BMPMENUBUTTON::BMPMENUBUTTON(int imageIndex, int height) {
    if (imageIndex < 0 || height <= 0) return;
    QPixmap pm = gui::toolbarPixmap(imageIndex + 1, 16);
    if (pm.isNull()) return;
    if (height != 16) pm = pm.scaled(16, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap_ = pm;
}

BMPMENUBUTTON::BMPMENUBUTTON(const QString& resourceName, int imageIndex, int height) {
    if (imageIndex < 0 || height <= 0) return;
    // A named strip: the whole resource picture stands for each of its cuts.
    const gui::IconResource* r = gui::findIconResource(resourceName);
    if (!r) return;
    pixmap_ = gui::resourcePixmap(resourceName, QSize(16, height));
}

CHECKBMP1::CHECKBMP1() : BITMAP(QStringLiteral("CHECKBMP1")) {}

CHECKBMP0::CHECKBMP0() : BITMAP(QStringLiteral("CHECKBMP0")) {}

BMPBACK::BMPBACK() : BITMAP(QStringLiteral("bmpBack")) {}
