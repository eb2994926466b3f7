#include "core/problem/problem_file_format.h"

QList<PKDFIELD> DATAFILESTRUCT()
{
    return {
        {pkd::YMKOD, 'N', 3, 0},     {pkd::YMADI, 'C', 25, 0},    {pkd::YMFIAT, 'C', 11, 0},
        {pkd::YMSABIT, 'C', 11, 0},  {pkd::YMALTLIM, 'C', 11, 0}, {pkd::YMUSTLIM, 'C', 11, 0},
        {pkd::YMKCOZUM, 'C', 11, 0}, {pkd::YMSTOKVY, 'L', 1, 0},  {pkd::BMKOD, 'N', 3, 0},
        {pkd::BMADI, 'C', 25, 0},    {pkd::BMBIRIM, 'C', 11, 0},  {pkd::BMSABIT, 'C', 11, 0},
        {pkd::BMALTLIM, 'C', 11, 0}, {pkd::BMUSTLIM, 'C', 11, 0}, {pkd::BMKCOZUM, 'C', 11, 0},
        {pkd::YMBMAT, 'C', YMBMATWIDTH, 0},
    };
}

QList<platform::DbfField> dataFileFields()
{
    QList<platform::DbfField> fields;
    for (const PKDFIELD& f : DATAFILESTRUCT())
        fields.append({f.name, f.type, f.width, f.decimals});
    return fields;
}

bool createProblemDataFile(const QString& path, QString* error)
{
    return createOwnProblemDataFile(path, nullptr, error);
}

bool createOwnProblemDataFile(const QString& path, platform::OwnFile* made, QString* error)
{
    platform::DbfStatus status;
    if (platform::DbfTable::create(path, dataFileFields(), &status, made))
        return true;
    if (error)
        *error = status.description;
    return false;
}

QString matrixRowText(const QStringList& cells, int cellCount)
{
    QString text;
    text.reserve(cellCount * (PKDCELLWIDTH + 1));
    for (int j = 0; j < cellCount; ++j) {
        if (j < cells.size())
            text += cells[j];
        text += QLatin1Char(',');
    }
    return text;
}

QString parameterText(const QStringList& parameters)
{
    QString text;
    for (const QString& entry : parameters) {
        text += entry;
        text += QLatin1Char(',');
    }
    return text;
}

bool fitsYmbmat(const QString& text)
{
    return text.size() <= YMBMATWIDTH;
}

QStringList splitYmbmat(const QString& text)
{
    QStringList entries;
    const QString line = text.trimmed();
    qsizetype start = 0;
    qsizetype comma;
    while ((comma = line.indexOf(QLatin1Char(','), start)) >= 0) {
        entries.append(line.mid(start, comma - start));
        start = comma + 1;
    }
    return entries;
}

bool isMarkerText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    return trimmed == PKDMARKER || trimmed.contains(u"_Bilgileri_");
}
