// A function pointer to QFile::remove, called elsewhere.
#include <QFile>

using Dropper = bool (*)(const QString&);

Dropper dropperOfQt() {
    return &QFile::remove;  // road
}  // road (the line the compiler gives the address returned)
