#pragma once
// A private-profile file engine: INI files of "[section]" headers and "key=value" lines, read and written
// the way the Windows profile functions do it. Section and key names compare without regard to case and
// surrounding blanks; a value is read without surrounding blanks and, when it is enclosed in a pair of
// double or single quotes, without them. A write replaces the key's line in place or adds it at the end
// of its section (a missing section is added at the end of the file, a missing file is created); other
// lines, comments included, stay as they are. Files are code page 1254 with CR LF line ends and are
// rewritten atomically.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace profile {

// The value of a key; nullopt when the file, the section or the key is missing.
std::optional<QString> readString(const QString& path, const QString& section, const QString& key);
// The key names of a section in file order; empty when the file or section is missing.
QStringList keys(const QString& path, const QString& section);
// Writes a value (creating section and file as needed); a missing value removes the key. False when
// the file cannot be written.
bool writeString(const QString& path, const QString& section, const QString& key, const std::optional<QString>& value);
// Removes a whole section. True also when there was none to remove (the file then stays untouched).
bool deleteSection(const QString& path, const QString& section);

}  // namespace profile
