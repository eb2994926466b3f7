// A source of an OBJECT library that the fixture program links.
#include "tests/removal/link/fixture.h"

#include <QFile>

bool dropInObjectLibrary(const QString& path) {
    return QFile::remove(path);  // road
}
