#pragma once
// Wildcard patterns: "*" any run of characters (the empty run too), "?" exactly one character, every
// other character itself, compared exactly and case-sensitively; there is no escape.
#include <QString>
#include <QVariant>

namespace platform {
class DbfTable;
}

// Whether the whole string matches the pattern. Linear in the string per star, never exponential.
bool WILDMATCH(const QString& string, const QString& pattern);

// Where the fixed prefix of a wild pattern ends (1-based): 1 for a pattern starting with "*", else the
// position of the first "?" or "*", whichever comes first; 0 for a pattern without wildcards.
int WILDPOS(const QString& pattern);

// Positions a table with an active order on the first record, in key order, whose key (ORDERKEYVAL,
// trailing blanks included) matches the pattern: a seek of the fixed prefix (or the top for a pattern
// starting with "*"), then a scan while the keys keep that prefix. A value that is not a text, or a text
// without wildcards, is sought unchanged. True when the table stands on a matching record; otherwise it
// stands on the first record past the prefix, or at end of file.
bool WILDSEEK(platform::DbfTable& table, const QVariant& value);
