#pragma once
// Layout of the problem data file (".PKD"): one DBF table of 16 fields, no index, no memo. Three lists
// run side by side from record 1: feedstuffs in fields 1-8, nutrient rows in fields 9-15 and, in field
// 16 (YMBMAT), the matrix rows followed by the marker record "Prm_Bilgileri_Kaydi" and the parameter
// record. Records past the lists are surplus and stay (the file never shrinks). Text is CP1254.
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/dbf/dbf_table.h"

// One field of the layout: name, type letter ('N', 'C' or 'L'), width, decimals.
struct PKDFIELD {
    QString name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
    bool operator==(const PKDFIELD&) const = default;
};

// The 16 fields in file order.
QList<PKDFIELD> DATAFILESTRUCT();
// The same as the table engine's field list.
QList<platform::DbfField> dataFileFields();
// Creates an empty problem data file (no records) at `path`; on failure false with the engine's
// description in *error.
bool createProblemDataFile(const QString& path, QString* error = nullptr);
// The same, with the new file known as made here (`made`: platform/atomic_write.h), for its maker to remove again.
bool createOwnProblemDataFile(const QString& path, platform::OwnFile* made, QString* error);

inline constexpr int PKDFIELDCOUNT = 16;
inline constexpr int PKDRECORDLENGTH = 1452;   // deletion mark + 1451 bytes of fields
inline constexpr int YMBMATWIDTH = 1284;       // width of the matrix / marker / parameter field
inline constexpr int PKDCELLWIDTH = 11;        // a number text cell
inline constexpr int PKDPARAMETERCOUNT = 8;

inline const QString PKDMARKER = QStringLiteral("Prm_Bilgileri_Kaydi");
inline const QString PKDEXTENSION = QStringLiteral(".PKD");

// Field names, for field access by name.
namespace pkd {
inline const QString YMKOD = QStringLiteral("YMKOD");
inline const QString YMADI = QStringLiteral("YMADI");
inline const QString YMFIAT = QStringLiteral("YMFIAT");
inline const QString YMSABIT = QStringLiteral("YMSABIT");
inline const QString YMALTLIM = QStringLiteral("YMALTLIM");
inline const QString YMUSTLIM = QStringLiteral("YMUSTLIM");
inline const QString YMKCOZUM = QStringLiteral("YMKCOZUM");
inline const QString YMSTOKVY = QStringLiteral("YMSTOKVY");
inline const QString BMKOD = QStringLiteral("BMKOD");
inline const QString BMADI = QStringLiteral("BMADI");
inline const QString BMBIRIM = QStringLiteral("BMBIRIM");
inline const QString BMSABIT = QStringLiteral("BMSABIT");
inline const QString BMALTLIM = QStringLiteral("BMALTLIM");
inline const QString BMUSTLIM = QStringLiteral("BMUSTLIM");
inline const QString BMKCOZUM = QStringLiteral("BMKCOZUM");
inline const QString YMBMAT = QStringLiteral("YMBMAT");
}  // namespace pkd

// Field 16 of a matrix row: each of the first `cellCount` cells as held, followed by ",". Missing
// cells (a short row) are written as empty cells.
QString matrixRowText(const QStringList& cells, int cellCount);
// Field 16 of the parameter record: every entry as held, followed by ",".
QString parameterText(const QStringList& parameters);
// Whether a field-16 text fits into the field (counted in characters; CP1254 is one byte each).
bool fitsYmbmat(const QString& text);

// The split the reader applies to a stored field-16 text: the trimmed text is cut at every ",";
// the pieces before each "," are the entries (untrimmed); text after the last "," is dropped.
QStringList splitYmbmat(const QString& text);
// Whether a stored field-16 text ends the matrix: the marker after trimming, or containing "_Bilgileri_".
bool isMarkerText(QStringView text);
