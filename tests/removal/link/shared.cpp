// A source of a SHARED library that the fixture program links.
#include "tests/removal/link/fixture.h"

#include <QFile>

bool dropInSharedLibrary(const QString& path) {
    return QFile::remove(path);  // road
}
