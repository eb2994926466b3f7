/*
 * Turns a typed password into an Argon2id hash string and checks typed text against a stored one.
 * Hashing and checking both start from normalize, so they work on the same bytes whatever the
 * letter case or outer blanks, and both return their failure value when libsodium cannot be
 * initialised.
 */
#include "frame/password_hash.h"

#include <sodium.h>

#include <QByteArray>

#include "core/text/turkish_text.h"

namespace passwordhash {

namespace {

bool libraryReady() {
    // sodium_init returns 1 when the library was already initialised, so only a negative result is
    // a failure. The static keeps the first answer for later calls.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const QByteArray kPrefix = QByteArrayLiteral(crypto_pwhash_argon2id_STRPREFIX);

}  // namespace

QString normalize(const QString& typed) { return TRUPPERQZ(typed.trimmed()); }

bool isHash(const QString& stored) { return stored.trimmed().toLatin1().startsWith(kPrefix); }

QString hash(const QString& typed) {
    const QString text = normalize(typed);
    if (text.isEmpty() || !libraryReady()) return {};
    const QByteArray secret = text.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, secret.constData(), static_cast<unsigned long long>(secret.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    const QString result = QString::fromLatin1(out);
    sodium_memzero(out, sizeof out);
    return result.size() <= kStoredWidth ? result : QString();
}

bool matches(const QString& typed, const QString& stored) {
    const QString value = stored.trimmed();
    const QString text = normalize(typed);
    if (text.isEmpty() || !isHash(value) || !libraryReady()) return false;
    const QByteArray secret = text.toUtf8();
    const QByteArray encoded = value.toLatin1();
    // crypto_pwhash_STRBYTES counts the terminating zero, so a text of that length or more cannot
    // be a hash string.
    if (encoded.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(encoded.constData(), secret.constData(),
                                    static_cast<unsigned long long>(secret.size())) == 0;
}

}  // namespace passwordhash
