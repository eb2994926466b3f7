#pragma once
// The update window's settings file `PVNFTP.INI`: section "[FTP]" with the keys USER, PASSWORD,
// DIRECTORY, SERVER, PROXY and USEHTTP, in that order. Reading and writing go through one engine
// (platform/profile_ini.h), so what is written reads back as written and "[ftp]" with lower-case
// keys is found. The password is not kept in the file: its key stays, empty.
#include <QString>
#include <QStringList>

namespace update {

inline constexpr char kSetupFileName[] = "PVNFTP.INI";
inline constexpr char kSetupSection[] = "FTP";
// The keys in file order.
QStringList ftpSetupKeys();

// The six values in key order; a missing key gives an empty text.
QStringList GETFTPSETUP(const QString& path);
// Writes the six values (fewer than two: nothing, false). The password (element 2) is written empty.
// False, with the system's reason in errorText, when the file could not be written; the old file
// then stays as it was. The file gets mode 0600.
bool SETFTPSETUP(const QString& path, const QStringList& values, QString* errorText = nullptr);

QString GETINISTRING(const QString& section, const QString& key, const QString& path);
// The value of a key in the text of a section, or the default.
QString GETSECTIONSETTING(const QString& sectionText, const QString& key, const QString& fallback);
bool SETINISTRING(const QString& section, const QString& key, const QString& path, const QString& value);
QString GETINISTRINGX(const QString& section, const QString& key, const QString& path);
int GETINIINT(const QString& section, const QString& key, const QString& path);

// The number value of a text as the runtime reads it: its leading digits, 0 when there are none.
int leadingNumber(const QString& text);

}  // namespace update
