/*
 * Edits an INI file as a list of raw lines: load and setText fill the list, lookups scan it
 * afresh, and text and save join it again. Nothing is indexed or cached, so a line number from
 * sectionLine or keyLine holds only until the next insert or removal. A lookup goes from section
 * line to key line to value, with -1 passing along the chain as "missing". The one-call functions
 * at the end load the file, work on one key and, for a write, save the whole file again.
 */
#include "platform/profile_ini.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include "platform/atomic_write.h"
#include "platform/cp1254_codec.h"

namespace platform {

namespace {

// The section name of a "[name]" line, or a null string for other lines.
QString sectionName(const QString& line) {
    // Text after the closing bracket is ignored: "[Main] ; note" gives "Main". Without a closing
    // bracket the line does not count as a section.
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return QString();
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0) return QString();
    return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line, or a null string for other lines.
QString keyName(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('['))) return QString();
    const int eq = t.indexOf(QLatin1Char('='));
    // Covers both a line without "=" (-1) and one that starts with it (0), which would have an
    // empty key.
    if (eq <= 0) return QString();
    return t.left(eq).trimmed();
}

QString lineValue(const QString& line) {
    QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    // The size check keeps a lone quote character from counting as both ends of a pair. Trimming
    // comes before this step, so blanks inside the quotes survive.
    if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                          (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
        v = v.mid(1, v.size() - 2);
    return v;
}

// Only b is trimmed here, because a comes from sectionName or keyName, which have trimmed it
// already.
bool sameName(const QString& a, const QString& b) { return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

}  // namespace

bool ProfileIni::load(const QString& path) {
    // Cleared first, so a file that cannot be opened leaves an empty object and not the lines of
    // the previous file.
    lines_.clear();
    QFile f(path);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // One invalid sequence decodes the whole file again, so the two encodings are never mixed
    // within one text.
    if (utf8.hasError()) text = Cp1254::decode(bytes);
    setText(text);
    return true;
}

void ProfileIni::setText(const QString& text) {
    // CR LF must stand first in the pattern; otherwise each such line end could count as two
    // breaks and add a blank line.
    lines_ = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A text that ends with a line end splits into a last empty piece. Keeping it would make the
    // file grow by one blank line with each load and save.
    if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
}

// The first match wins, so a second section of the same name is not reached by the lookups.
int ProfileIni::sectionLine(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const QString name = sectionName(lines_[i]);
        if (!name.isNull() && sameName(name, section)) return i;
    }
    return -1;
}

// The result is an exclusive bound; for the last section it is the line count, which is still a
// valid place to insert.
int ProfileIni::sectionEnd(int section) const {
    int i = section + 1;
    while (i < lines_.size() && sectionName(lines_[i]).isNull()) ++i;
    return i;
}

int ProfileIni::keyLine(int section, const QString& key) const {
    // Lets callers hand over the result of sectionLine unchecked.
    if (section < 0) return -1;
    const int end = sectionEnd(section);
    for (int i = section + 1; i < end; ++i) {
        const QString name = keyName(lines_[i]);
        if (!name.isNull() && sameName(name, key)) return i;
    }
    return -1;
}

bool ProfileIni::contains(const QString& section, const QString& key) const {
    return keyLine(sectionLine(section), key) >= 0;
}

QString ProfileIni::value(const QString& section, const QString& key, const QString& fallback) const {
    const int line = keyLine(sectionLine(section), key);
    return line < 0 ? fallback : lineValue(lines_[line]);
}

// "12abc" gives 12, while "abc" or an empty value gives the fallback. Digits beyond the int range
// make toInt return 0, not the fallback.
int ProfileIni::intValue(const QString& section, const QString& key, int fallback) const {
    if (!contains(section, key)) return fallback;
    static const QRegularExpression digits(QStringLiteral("^[-+]?\\d+"));
    const QRegularExpressionMatch m = digits.match(value(section, key));
    if (!m.hasMatch()) return fallback;
    return m.captured(0).toInt();
}

void ProfileIni::setValue(const QString& section, const QString& key, const QString& text) {
    // One line per key: a line end in the value would start a line of its own.
    QString value = text;
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    int s = sectionLine(section);
    if (s < 0) {
        lines_ << QLatin1Char('[') + section.trimmed() + QLatin1Char(']');
        s = int(lines_.size()) - 1;
    }
    const QString line = key.trimmed() + QLatin1Char('=') + value;
    const int existing = keyLine(s, key);
    if (existing >= 0) {
        // Keeps the spelling of the key as the file has it, whatever case the caller used.
        lines_[existing] = keyName(lines_[existing]) + QLatin1Char('=') + value;
        return;
    }
    int at = sectionEnd(s);
    while (at > s + 1 && lines_[at - 1].trimmed().isEmpty()) --at;  // before the blank lines that close it
    lines_.insert(at, line);
}

bool ProfileIni::removeKey(const QString& section, const QString& key) {
    const int line = keyLine(sectionLine(section), key);
    if (line < 0) return false;
    lines_.removeAt(line);
    return true;
}

bool ProfileIni::removeSection(const QString& section) {
    const int s = sectionLine(section);
    if (s < 0) return false;
    const int end = sectionEnd(s);
    // Comments and blank lines up to the next section header go with the section.
    lines_.erase(lines_.begin() + s, lines_.begin() + end);
    return true;
}

QStringList ProfileIni::keys(const QString& section) const {
    QStringList names;
    const int s = sectionLine(section);
    if (s < 0) return names;
    for (int i = s + 1; i < sectionEnd(s); ++i) {
        const QString name = keyName(lines_[i]);
        if (!name.isNull()) names << name;
    }
    return names;
}

QString ProfileIni::text() const {
    QString t;
    for (const QString& line : lines_) t += line + QStringLiteral("\r\n");
    return t;
}

bool ProfileIni::save(const QString& path, QString* errorText, unsigned mode) const {
    const WriteResult result = writeFileAtomically(path, text().toUtf8());
    if (!result.ok()) {
        if (errorText) *errorText = result.errorText;
        return false;
    }
    // The content is already written here, so false with "permissions" means a saved file whose
    // rights were not set. 0600 gives the owner reading and writing and nobody else anything;
    // execute bits in mode are ignored.
    if (mode != 0 && !QFile::setPermissions(path, QFileDevice::Permissions(
                                                      ((mode & 0400) ? QFileDevice::ReadOwner | QFileDevice::ReadUser : 0) |
                                                      ((mode & 0200) ? QFileDevice::WriteOwner | QFileDevice::WriteUser : 0) |
                                                      ((mode & 0040) ? QFileDevice::ReadGroup : 0) |
                                                      ((mode & 0020) ? QFileDevice::WriteGroup : 0) |
                                                      ((mode & 0004) ? QFileDevice::ReadOther : 0) |
                                                      ((mode & 0002) ? QFileDevice::WriteOther : 0)))) {
        if (errorText) *errorText = QStringLiteral("permissions");
        return false;
    }
    return true;
}

QString readProfileString(const QString& path, const QString& section, const QString& key, const QString& fallback) {
    ProfileIni ini;
    if (!ini.load(path)) return fallback;
    return ini.value(section, key, fallback);
}

int readProfileInt(const QString& path, const QString& section, const QString& key, int fallback) {
    ProfileIni ini;
    if (!ini.load(path)) return fallback;
    return ini.intValue(section, key, fallback);
}

bool writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value,
                        QString* errorText) {
    ProfileIni ini;
    // Going on after a failed read would replace the existing file with this single key. A missing
    // file passes, so the first write creates it.
    if (!ini.load(path)) {
        if (errorText) *errorText = QStringLiteral("unreadable");
        return false;
    }
    ini.setValue(section, key, value);
    return ini.save(path, errorText);
}

}  // namespace platform
