/*
 * Loads a report text file whole and turns its bytes into text, choosing the encoding by trying
 * one; the caller's string is set just on success.
 */
#include "reports/editor/report_text.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/cp1254_codec.h"

namespace reporttext {

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? platform::Cp1254::decode(bytes) : text;
}

bool readFile(const QString& path, QString* text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so a broken read shows here.
    if (file.error() != QFileDevice::NoError) return false;
    if (text) *text = decode(bytes);
    return true;
}

}  // namespace reporttext
