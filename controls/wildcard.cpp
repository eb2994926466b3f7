/*
 * Matches text against patterns with "*" and "?" and finds the first table key that fits one.
 * WILDSEEK uses WILDPOS to split off the literal start of the pattern, seeks to it and tests the
 * following keys with WILDMATCH.
 */
#include "controls/wildcard.h"

#include "platform/dbf/dbf_table.h"

bool WILDMATCH(const QString& string, const QString& pattern) {
    // Greedy matching that remembers the last "*": on a mismatch the star takes one more character.
    // Trying the shortest run first gives the same answer as trying every run, in O(n * m) at worst.
    qsizetype s = 0, p = 0;
    qsizetype starP = -1, starS = 0;
    const qsizetype n = string.size(), m = pattern.size();
    while (s < n) {
        if (p < m && pattern.at(p) == QLatin1Char('*')) {
            starP = p++;
            starS = s;
        } else if (p < m && (pattern.at(p) == QLatin1Char('?') || pattern.at(p) == string.at(s))) {
            ++s;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            // With "*ab" on "aab", the second "a" fails against "b"; the star takes the first "a"
            // and matching resumes at index 1.
            s = ++starS;
        } else {
            return false;
        }
    }
    while (p < m && pattern.at(p) == QLatin1Char('*')) ++p;
    return p == m;
}

// The 1-based place of the first wildcard, or 0 for none: "AB?C*" gives 3.
int WILDPOS(const QString& pattern) {
    const int star = int(pattern.indexOf(QLatin1Char('*'))) + 1;
    if (star == 1) return 1;
    const int question = int(pattern.indexOf(QLatin1Char('?'))) + 1;
    if (question > 0 && (star == 0 || question < star)) return question;
    return star;
}

bool WILDSEEK(platform::DbfTable& table, const QVariant& value) {
    const bool isText = value.typeId() == QMetaType::QString;
    const QString pattern = isText ? value.toString() : QString();
    const int e = isText ? WILDPOS(pattern) : 0;
    if (e == 0) return table.seek(value);
    const QString prefix = pattern.left(e - 1);
    const bool started = e == 1 ? table.goTop() && !table.eof() : table.seek(prefix, /*prefix=*/true);
    if (!started) return false;
    while (!table.eof()) {
        const QString key = table.orderKeyVal().toString();
        if (WILDMATCH(key, pattern)) return true;
        // For "AB?C*" the prefix is "AB", and in key order no match can follow the first key
        // without it. A leading wildcard leaves the prefix empty, so the scan runs to the end.
        if (!key.startsWith(prefix)) return false;
        if (!table.skip(1)) return false;
    }
    return false;
}
