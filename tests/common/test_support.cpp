#include "tests/common/test_support.h"
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

QStringList filesNamedFrom(const QString& prefix) {
    const QFileInfo info(prefix);
    QStringList named;
    for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (name.startsWith(info.fileName())) named.append(name);
    return named;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

QString goldenPath(const QString& name) {
    return buildpaths::path(buildpaths::kSourceDir) + QStringLiteral("/tests/golden/") + name;
}

QString fixturePath(const QString& name) {
    return buildpaths::path(buildpaths::kSourceDir) + QStringLiteral("/tests/fixtures/") + name;
}

}  // namespace testsupport
