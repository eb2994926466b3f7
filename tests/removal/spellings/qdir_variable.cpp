// A folder's file removed through a QDir variable.
#include <QDir>

bool dropThroughFolder(const QString& folder, const QString& name) {
    QDir dir(folder);
    return dir.remove(name);  // road
}
