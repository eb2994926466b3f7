// A file removed through a pointer to its QFile.
#include <QFile>

bool dropThroughPointer(QFile* file) {
    return file->remove();  // road
}
