/*
 * Reads and edits text files made of [section] headers and key=value lines. Each call loads the
 * whole file into a list of lines, finds the section's range in it and works on that range;
 * nothing is kept between calls. Edits change single lines and write the whole list back, so
 * comments, blank lines and order elsewhere survive.
 */
#include "controls/profile_file.h"

#include <QFile>

#include "platform/atomic_write.h"
#include "platform/cp1254_codec.h"

namespace profile {
namespace {

QStringList readLines(const QString& path, bool* exists = nullptr) {
    QFile file(path);
    if (exists) *exists = file.exists();
    // A file that cannot be opened gives the same empty list as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        lines.append(platform::Cp1254::decode(line));
    }
    // A closing line break leaves an empty piece after the split: "a\r\nb\r\n" gives "a", "b" and
    // "". Dropping it keeps repeated writes from adding a blank line each time.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool writeLines(const QString& path, const QStringList& lines) {
    QString text;
    // Every line gets CRLF, including those that were read with a bare LF.
    for (const QString& line : lines) text += line + QLatin1String("\r\n");
    return platform::writeFileAtomically(path, platform::Cp1254::encode(text)).ok();
}

// The section name of a header line, nullopt for any other line.
std::optional<QString> headerName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    // For "[Mail]" the bracket is at 5, so four characters from 1 are taken. Without a closing
    // bracket the rest of the line is the name.
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool sameName(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// The key of a "key=value" line, nullopt for other lines (comments, blanks, lines without "=").
std::optional<QString> keyOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return std::nullopt;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return std::nullopt;
    // A line such as "=x" yields an empty key, not nullopt; keys() filters it out.
    return line.left(eq).trimmed();
}

// Expects a line that keyOf accepted. Only the first "=" separates, so "a=b=c" gives "b=c". One
// matching pair of quotes is removed after trimming, which lets a quoted value keep its outer
// spaces; a lone quote stays.
QString valueOf(const QString& line) {
    QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// Line range [begin, end) of a section's body, begin = the header line; nullopt when missing.
std::optional<std::pair<int, int>> sectionRange(const QStringList& lines, const QString& section) {
    // The first section with the name wins; a later one of the same name is not looked at.
    for (int i = 0; i < lines.size(); ++i) {
        const auto name = headerName(lines.at(i));
        if (!name || !sameName(*name, section)) continue;
        int end = i + 1;
        while (end < lines.size() && !headerName(lines.at(end))) ++end;
        return std::make_pair(i, end);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> readString(const QString& path, const QString& section, const QString& key) {
    const QStringList lines = readLines(path);
    const auto range = sectionRange(lines, section);
    if (!range) return std::nullopt;
    for (int i = range->first + 1; i < range->second; ++i) {
        const auto k = keyOf(lines.at(i));
        // "key=" gives an empty string, while a missing key or section gives nullopt.
        if (k && sameName(*k, key)) return valueOf(lines.at(i));
    }
    return std::nullopt;
}

QStringList keys(const QString& path, const QString& section) {
    const QStringList lines = readLines(path);
    const auto range = sectionRange(lines, section);
    QStringList result;
    if (!range) return result;
    // Keys come in file order with their own spelling, and repeated ones are listed again.
    for (int i = range->first + 1; i < range->second; ++i)
        if (const auto k = keyOf(lines.at(i)); k && !k->isEmpty()) result.append(*k);
    return result;
}

bool writeString(const QString& path, const QString& section, const QString& key, const std::optional<QString>& value) {
    QStringList lines = readLines(path);
    const QString newLine = key.trimmed() + QLatin1Char('=') + value.value_or(QString());
    const auto range = sectionRange(lines, section);
    if (!range) {
        if (!value) return true;  // nothing to remove
        // Separates the new section from preceding text by one blank line, unless one is already
        // there.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
        lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        lines.append(newLine);
        return writeLines(path, lines);
    }
    // Starting at the header makes a section without keys take the new line directly below it.
    // With the header at 3, keys at 4 and 5 and a blank at 6, the new key goes in at 6, ahead of
    // the blank.
    int lastKey = range->first;
    for (int i = range->first + 1; i < range->second; ++i) {
        const auto k = keyOf(lines.at(i));
        if (!k) continue;
        lastKey = i;
        if (!sameName(*k, key)) continue;
        if (value) lines[i] = newLine;
        else lines.removeAt(i);
        // Returning at the first match leaves later duplicates alone, and also ends the loop once
        // removeAt has made the range stale.
        return writeLines(path, lines);
    }
    if (!value) return true;
    lines.insert(lastKey + 1, newLine);
    return writeLines(path, lines);
}

bool deleteSection(const QString& path, const QString& section) {
    QStringList lines = readLines(path);
    const auto range = sectionRange(lines, section);
    if (!range) return true;
    // Removes the header and everything up to the next header, including comments and blank lines
    // in between.
    lines.erase(lines.begin() + range->first, lines.begin() + range->second);
    return writeLines(path, lines);
}

}  // namespace profile
