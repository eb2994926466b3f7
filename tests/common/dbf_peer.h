#pragma once
// Python's dbfread as an independent reader of the DBF files we write.
#include <QJsonArray>
#include <QString>

namespace testsupport {

struct PeerTable {
    bool ok = false;
    QString error;        // why the peer could not read the file
    QString encoding;     // the code page the peer took from the header
    QJsonArray fields;    // [name, type, length, decimal count] per field
    QJsonArray records;   // one object per live record, field name -> value (dates as ISO text)
    QJsonArray deleted;   // the records marked deleted, the same way
};

// Reads a table with dbfread (trailing blanks of character fields are stripped by the peer).
PeerTable readWithDbfread(const QString& path);

}  // namespace testsupport
