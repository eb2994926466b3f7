#pragma once
// Report text files: read as UTF-8, or as code page 1254 when the bytes are not valid UTF-8. Line ends
// and form feeds are kept as they stand in the file.
#include <QByteArray>
#include <QString>

namespace reporttext {

QString decode(const QByteArray& bytes);
// The whole file as text; false when it cannot be read.
bool readFile(const QString& path, QString* text);

}  // namespace reporttext
