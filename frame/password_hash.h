#pragma once
// Passwords of the user table: what is compared is the typed text without surrounding blanks in
// Turkish capitals, so a password works in any letter case. What is stored is a salted, slow
// Argon2id hash of that text in libsodium's self-describing string form ("$argon2id$v=19$m=...").
// Tables written by older versions hold the capitals themselves; the start-up check replaces them by
// their hashes, and a value that is not a hash never matches anything.
#include <QString>

namespace passwordhash {

// Width of the PASSWORD field that holds a hash (the longest hash string libsodium writes).
inline constexpr int kStoredWidth = 128;
// Longest user name or password a user may type: the width of the name field.
inline constexpr int kMaxTypedLength = 20;

// The text the comparison works on: leading and trailing blanks removed, Turkish capitals.
QString normalize(const QString& typed);

// True when a stored PASSWORD value (blanks around it ignored) is a hash rather than a plain password.
bool isHash(const QString& stored);

// The stored form of a typed password: the hash of normalize(typed), at most kStoredWidth characters.
// Empty for a password that is blank after normalising and when the hashing library cannot work
// (out of memory); callers then store nothing.
QString hash(const QString& typed);

// Whether a typed password matches a stored PASSWORD value. Only a hash can match: a blank, damaged
// or plain stored value, and a typed text that is blank after normalising, never do.
bool matches(const QString& typed, const QString& stored);

}  // namespace passwordhash
