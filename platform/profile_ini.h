#pragma once
// INI files with the Windows private-profile semantics: "[section]" lines and "key=value" lines,
// section and key names compared without regard to case at line starts (surrounding blanks
// ignored), the value being the rest of the line after the first "=", blanks and one pair of
// surrounding quotes removed. Lines of other kinds (comments, blank lines) are kept as they stand.
// Writing a key replaces its line in place or adds it at the end of its section; a missing section
// is added at the end. Every save rewrites the whole file atomically (platform/atomic_write.h).
//
// Files are read as UTF-8, or as code page 1254 when they are not valid UTF-8; written as UTF-8
// with CR LF line ends.
#include <QString>
#include <QStringList>

namespace platform {

class ProfileIni {
public:
    ProfileIni() = default;
    // Reads the file; a missing file is an empty one. False when it exists but cannot be read.
    bool load(const QString& path);
    // Parses a text (for example one section's text).
    void setText(const QString& text);

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // GetPrivateProfileInt: the leading decimal digits (with sign) of the value, else the fallback.
    int intValue(const QString& section, const QString& key, int fallback = 0) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // Both answer whether there was something to remove (so a caller can leave the file untouched).
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);
    QStringList keys(const QString& section) const;

    QString text() const;
    // Writes the file atomically. `mode` (permission bits, e.g. 0600), when not 0, is applied.
    bool save(const QString& path, QString* errorText = nullptr, unsigned mode = 0) const;

private:
    int sectionLine(const QString& section) const;  // -1 when missing
    int keyLine(int section, const QString& key) const;
    int sectionEnd(int section) const;               // first line after the section

    QStringList lines_;
};

// One-call forms.
QString readProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& fallback = {});
int readProfileInt(const QString& path, const QString& section, const QString& key, int fallback = 0);
bool writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value,
                        QString* errorText = nullptr);

}  // namespace platform
