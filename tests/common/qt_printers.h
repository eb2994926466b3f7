#pragma once
// Printers of the Qt values the tests compare whole (dates, geometry, colours, variants, ...), so that a
// failure shows "QRect(0, 0, 10x20)" instead of a dump of bytes (qt_printers.cpp). GoogleTest finds each
// by argument-dependent lookup: Qt's classes are declared in the global namespace, and so are these.
#include <iosfwd>

class QBrush;
class QColor;
class QDate;
class QDateTime;
class QFont;
class QImage;
class QJsonArray;
class QJsonDocument;
class QJsonObject;
class QJsonValue;
class QJsonValueConstRef;
class QKeySequence;
class QMargins;
class QPoint;
class QPointF;
class QRect;
class QRectF;
class QSize;
class QSizeF;
class QTime;
class QUrl;
class QVariant;
void PrintTo(const QBrush& value, std::ostream* os);
void PrintTo(const QColor& value, std::ostream* os);
void PrintTo(const QDate& value, std::ostream* os);
void PrintTo(const QDateTime& value, std::ostream* os);
void PrintTo(const QFont& value, std::ostream* os);
void PrintTo(const QImage& value, std::ostream* os);
// JSON values as compact JSON text.
void PrintTo(const QJsonArray& value, std::ostream* os);
void PrintTo(const QJsonDocument& value, std::ostream* os);
void PrintTo(const QJsonObject& value, std::ostream* os);
void PrintTo(const QJsonValue& value, std::ostream* os);
void PrintTo(const QJsonValueConstRef& value, std::ostream* os);
void PrintTo(const QKeySequence& value, std::ostream* os);
void PrintTo(const QMargins& value, std::ostream* os);
void PrintTo(const QPoint& value, std::ostream* os);
void PrintTo(const QPointF& value, std::ostream* os);
void PrintTo(const QRect& value, std::ostream* os);
void PrintTo(const QRectF& value, std::ostream* os);
void PrintTo(const QSize& value, std::ostream* os);
void PrintTo(const QSizeF& value, std::ostream* os);
void PrintTo(const QTime& value, std::ostream* os);
void PrintTo(const QUrl& value, std::ostream* os);
void PrintTo(const QVariant& value, std::ostream* os);
