// A QSaveFile's commit renames over its file.
#include <QSaveFile>

bool saveOver(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();  // road
}  // road
