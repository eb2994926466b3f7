/*
 * Reads and writes the update settings and single INI values through the platform's profile
 * functions. The list functions pair values with keys purely by position, so the order of
 * ftpSetupKeys is a contract shared by reader, writer and callers. The remaining functions fetch
 * one value each, or turn a text into a number.
 */
#include "update/ftp_setup.h"

#include <QFile>
#include <QRegularExpression>

#include "platform/profile_ini.h"

namespace update {

QStringList ftpSetupKeys() {
    return {QStringLiteral("USER"),   QStringLiteral("PASSWORD"), QStringLiteral("DIRECTORY"),
            QStringLiteral("SERVER"), QStringLiteral("PROXY"),    QStringLiteral("USEHTTP")};
}

QStringList GETFTPSETUP(const QString& path) {
    platform::ProfileIni ini;
    ini.load(path);
    QStringList values;
    for (const QString& key : ftpSetupKeys()) values << ini.value(QString::fromLatin1(kSetupSection), key);
    return values;
}

bool SETFTPSETUP(const QString& path, const QStringList& values, QString* errorText) {
    if (values.size() < 2) return false;
    platform::ProfileIni ini;
    // A failed load ends the call before save, so a file that could not be read is not
    // overwritten.
    if (!ini.load(path)) {
        if (errorText) *errorText = QStringLiteral("okunamıyor");
        return false;
    }
    const QString section = QString::fromLatin1(kSetupSection);
    const QStringList keys = ftpSetupKeys();
    // Runs over the keys, not the values: with only two values given, DIRECTORY and the keys after
    // it are written empty.
    for (int i = 0; i < keys.size(); ++i) {
        // The password never goes into the file; an old enciphered value is dropped.
        const QString value = i == 1 ? QString() : values.value(i);
        ini.setValue(section, keys[i], value);
    }
    return ini.save(path, errorText, 0600);
}

QString GETINISTRING(const QString& section, const QString& key, const QString& path) {
    return platform::readProfileString(path, section, key);
}

QString GETSECTIONSETTING(const QString& sectionText, const QString& key, const QString& fallback) {
    platform::ProfileIni ini;
    // The text has no header of its own, so a made-up one lets the INI parser look the key up.
    ini.setText(QStringLiteral("[s]\r\n") + sectionText);
    return ini.value(QStringLiteral("s"), key, fallback);
}

bool SETINISTRING(const QString& section, const QString& key, const QString& path, const QString& value) {
    return platform::writeProfileString(path, section, key, value);
}

QString GETINISTRINGX(const QString& section, const QString& key, const QString& path) {
    // Longer values are cut to their first 259 characters.
    return platform::readProfileString(path, section, key).left(259);
}

int GETINIINT(const QString& section, const QString& key, const QString& path) {
    return platform::readProfileInt(path, section, key, 0);
}

// "12abc" gives 12, " -3x" gives -3 and "x5" gives 0; digits too large for an int also give 0.
int leadingNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch m = digits.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toInt() : 0;
}

}  // namespace update
