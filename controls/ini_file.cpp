/*
 * Reads and changes entries of an ini file by section and key. The object holds only the file
 * name, and each operation works out the path and goes to the file again. The typed getters build
 * on GETSTRING and the typed setters on SETSTRING; changes and deletions go through rewrite, which
 * loads, edits and saves.
 */
#include "controls/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

#include "core/text/turkish_text.h"
#include "platform/profile_ini.h"
#include "platform/settings_store.h"

namespace {

// Loads the file, lets `change` edit it and saves it when `change` answers that something changed.
// A file that exists but cannot be read is left as it is (false): rewriting it would lose its contents.
template <typename Change>
bool rewrite(const QString& path, Change change) {
    platform::ProfileIni ini;
    if (!ini.load(path)) return false;
    // When nothing was changed the file is not saved and the answer is still true.
    return !change(ini) || ini.save(path);
}

}  // namespace

INIFILE::INIFILE(const QString& fileName) : fileName_(fileName) {}

// A name containing "/" is used as it stands; any other is placed in the user folder.
QString INIFILE::path() const {
    const QString name = fileName_.trimmed();
    if (name.contains(QLatin1Char('/'))) return name;
    return QDir(platform::SettingsStore::userFolder()).filePath(name);
}

// Refuses a blank name and WIN before touching the disk. An existing file is emptied.
bool INIFILE::CREATE() {
    if (cp1254Upper(fileName_.trimmed()) == QLatin1String("WIN") || fileName_.trimmed().isEmpty()) return false;
    const QString target = path();
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.close();
    return ok;
}

QString INIFILE::GETSTRING(const QString& section, const QString& key) const {
    return platform::readProfileString(path(), section, key).trimmed();
}

QString INIFILE::GETSTRINGUPPER(const QString& section, const QString& key) const {
    return TRUPPER(GETSTRING(section, key));
}

// Reads the number at the start of the text and ignores the rest: "12abc" gives 12, "-7" gives -7,
// and "abc" or a lone "-" gives 0.
int INIFILE::GETINT(const QString& section, const QString& key) const {
    const QString text = GETSTRING(section, key);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    const qsizetype firstDigit = i;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // value.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        value = value * 10 + (text.at(i).unicode() - '0');
        // Stops long before 64 bits could overflow. "5000000000" ends here and is then cut to
        // 2147483647; with a minus sign it gives -2147483647.
        if (value > qint64(1) << 32) break;
        ++i;
    }
    if (i == firstDigit) return 0;
    value = qMin<qint64>(value, std::numeric_limits<int>::max());
    return int(negative ? -value : value);
}

// Anything else, such as "1" or an empty value, counts as false.
bool INIFILE::GETLOGIC(const QString& section, const QString& key) const {
    const QString v = GETSTRINGUPPER(section, key);
    return v == QLatin1String("TRUE") || v == QLatin1String("ON") || v == QLatin1String("YES");
}

QList<QPair<QString, QString>> INIFILE::GETSECTION(const QString& section) const {
    QList<QPair<QString, QString>> result;
    platform::ProfileIni ini;
    // A file that fails to load gives an empty list.
    if (!ini.load(path())) return result;
    for (const QString& key : ini.keys(section)) result.append({key, ini.value(section, key).trimmed()});
    return result;
}

bool INIFILE::SETSTRING(const QString& section, const QString& key, const QString& value) {
    // Only the user folder is created on demand; a name with its own path gets no folder made.
    if (!fileName_.contains(QLatin1Char('/'))) QDir().mkpath(platform::SettingsStore::userFolder());
    return rewrite(path(), [&](platform::ProfileIni& ini) {
        ini.setValue(section, key, value);
        return true;
    });
}

bool INIFILE::SETLOGIC(const QString& section, const QString& key, bool value) {
    return SETSTRING(section, key, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

bool INIFILE::SETINT(const QString& section, const QString& key, int value) {
    return SETSTRING(section, key, QString::number(value));
}

bool INIFILE::DELETEENTRY(const QString& section, const QString& key) {
    return rewrite(path(), [&](platform::ProfileIni& ini) { return ini.removeKey(section, key); });
}

bool INIFILE::DELETESECTION(const QString& section) {
    return rewrite(path(), [&](platform::ProfileIni& ini) { return ini.removeSection(section); });
}
