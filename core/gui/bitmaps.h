#pragma once
// Bitmap classes: the menu pictures (a picture cut from the toolbar images, the check picture) and the
// grid background picture.
#include <QVariant>

#include "core/gui/icons.h"

// One 16-pixel-wide menu picture: the toolbar image at a 0-based index of the standard toolbar images
// (index = image number - 1), or a named bitmap resource.
class BMPMENUBUTTON : public BITMAP {
public:
    BMPMENUBUTTON(int imageIndex, int height = 16);
    BMPMENUBUTTON(const QString& resourceName, int imageIndex, int height = 16);
};

// The check picture of a checked menu item (16 x 16).
class CHECKBMP1 : public BITMAP {
public:
    CHECKBMP1();
};

// The unchecked twin of CHECKBMP1 (16 x 16, an empty box).
class CHECKBMP0 : public BITMAP {
public:
    CHECKBMP0();
};

// Background picture of the read-only nutrient-content views (74 x 74).
class BMPBACK : public BITMAP {
public:
    BMPBACK();
};
