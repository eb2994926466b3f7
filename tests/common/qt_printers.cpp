#include "tests/common/qt_printers.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QKeySequence>
#include <QMargins>
#include <QRect>
#include <QUrl>
#include <QVariant>

#include <gtest/gtest-printers.h>

#include <ostream>

namespace {

// "Name(a, b, ...)", each part as GoogleTest prints it (texts in quotes).
template <typename... Parts>
void printAs(std::ostream* os, const char* name, const Parts&... parts) {
    *os << name << '(';
    const char* separator = "";
    ((*os << separator << ::testing::PrintToString(parts), separator = ", "), ...);
    *os << ')';
}

}  // namespace

void PrintTo(const QBrush& value, std::ostream* os) { printAs(os, "QBrush", value.color(), int(value.style())); }
void PrintTo(const QColor& value, std::ostream* os) {
    if (value.isValid()) printAs(os, "QColor", value.name(QColor::HexArgb));
    else *os << "QColor()";
}
void PrintTo(const QDate& value, std::ostream* os) { printAs(os, "QDate", value.toString(Qt::ISODate)); }
void PrintTo(const QDateTime& value, std::ostream* os) { printAs(os, "QDateTime", value.toString(Qt::ISODateWithMs)); }
void PrintTo(const QFont& value, std::ostream* os) { printAs(os, "QFont", value.toString()); }
// Size, format and a checksum of the pixels: two images that differ print apart.
void PrintTo(const QImage& value, std::ostream* os) {
    if (value.isNull()) {
        *os << "QImage()";
        return;
    }
    *os << "QImage(" << value.width() << 'x' << value.height() << ", format " << int(value.format()) << ", checksum "
        << qChecksum(QByteArrayView(value.constBits(), value.sizeInBytes())) << ')';
}
void PrintTo(const QJsonArray& value, std::ostream* os) { *os << QJsonDocument(value).toJson(QJsonDocument::Compact).toStdString(); }
void PrintTo(const QJsonDocument& value, std::ostream* os) { *os << value.toJson(QJsonDocument::Compact).toStdString(); }
void PrintTo(const QJsonObject& value, std::ostream* os) { *os << QJsonDocument(value).toJson(QJsonDocument::Compact).toStdString(); }
// A single value as the one element of an array, whose text is JSON of any value ("[7]").
void PrintTo(const QJsonValue& value, std::ostream* os) { PrintTo(QJsonArray{value}, os); }
void PrintTo(const QJsonValueConstRef& value, std::ostream* os) { PrintTo(QJsonValue(value), os); }
void PrintTo(const QKeySequence& value, std::ostream* os) { printAs(os, "QKeySequence", value.toString()); }
void PrintTo(const QMargins& value, std::ostream* os) {
    printAs(os, "QMargins", value.left(), value.top(), value.right(), value.bottom());
}
void PrintTo(const QPoint& value, std::ostream* os) { printAs(os, "QPoint", value.x(), value.y()); }
void PrintTo(const QPointF& value, std::ostream* os) { printAs(os, "QPointF", value.x(), value.y()); }
void PrintTo(const QRect& value, std::ostream* os) {
    printAs(os, "QRect", value.x(), value.y(), value.width(), value.height());
}
void PrintTo(const QRectF& value, std::ostream* os) {
    printAs(os, "QRectF", value.x(), value.y(), value.width(), value.height());
}
void PrintTo(const QSize& value, std::ostream* os) { printAs(os, "QSize", value.width(), value.height()); }
void PrintTo(const QSizeF& value, std::ostream* os) { printAs(os, "QSizeF", value.width(), value.height()); }
void PrintTo(const QTime& value, std::ostream* os) { printAs(os, "QTime", value.toString(Qt::ISODateWithMs)); }
void PrintTo(const QUrl& value, std::ostream* os) { printAs(os, "QUrl", value.toString()); }
// The type and the value as text ("QVariant(int, \"7\")"); an empty variant as "QVariant()".
void PrintTo(const QVariant& value, std::ostream* os) {
    if (!value.isValid()) *os << "QVariant()";
    else {
        *os << "QVariant(" << value.typeName() << ", ";
        PrintTo(value.toString(), os);
        *os << ')';
    }
}
