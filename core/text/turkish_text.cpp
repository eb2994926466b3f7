/*
 * Replaces, folds and shifts the characters of a text one at a time, through explicit tables of
 * letters. The capital forms rest on cp1254UpperChar: TRUPPERQZ departs from it for the dotted i,
 * while TRENUPPER and TURKCE run it over the whole text first, so that their second step meets
 * capitals. The two cleaners share the trimming and replacing helpers. No state is kept between
 * calls, and the functions change copies, not their arguments.
 */
#include "core/text/turkish_text.h"

#include "platform/cp1254_codec.h"

namespace {

// Turkish letters as Unicode characters.
constexpr char16_t kSmallC = u'ç', kCapitalC = u'Ç';
constexpr char16_t kSmallG = u'ğ', kCapitalG = u'Ğ';
constexpr char16_t kDotlessI = u'ı', kDottedCapitalI = u'İ';
constexpr char16_t kSmallO = u'ö', kCapitalO = u'Ö';
constexpr char16_t kSmallS = u'ş', kCapitalS = u'Ş';
constexpr char16_t kSmallU = u'ü', kCapitalU = u'Ü';

// Strips U+0020 alone, so tabs and other white space stay. In a text of blanks the first loop runs
// up to the end, and the result is empty.
QString trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' ')) ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.mid(start, end - start);
}

QString replaceEach(const QString& text, QStringView characters, QChar replacement) {
    QString out = text;
    for (QChar& c : out)
        if (characters.contains(c)) c = replacement;
    return out;
}

}  // namespace

QChar cp1254UpperChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z') return QChar(u - 0x20);
    // à..þ except ÷ (0xF7); ß (0xDF) has no single capital.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return QChar(u - 0x20);
    // These capitals lie at no fixed distance from their small letters, unlike é (0xE9) and É
    // (0xC9), which are 0x20 apart. İ is a capital already and falls through to the default.
    switch (u) {
    case 0xFF: return QChar(0x0178);     // ÿ -> Ÿ
    case 0x0161: return QChar(0x0160);   // š -> Š
    case 0x0153: return QChar(0x0152);   // œ -> Œ
    case kSmallG: return QChar(kCapitalG);
    case kSmallS: return QChar(kCapitalS);
    case kDotlessI: return QChar(u'I');
    default: return c;
    }
}

QString cp1254Upper(const QString& text) {
    QString out = text;
    for (QChar& c : out) c = cp1254UpperChar(c);
    return out;
}

QString TRUPPERQZ(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        // This test has to come before cp1254UpperChar, which would turn "i" into "I" and lose the
        // dot: "iğde" must give "İĞDE".
        if (c == QLatin1Char('i'))
            c = QChar(kDottedCapitalI);
        else
            c = cp1254UpperChar(c);
    }
    return out;
}

QString TRUPPER(const QString& text) { return TRUPPERQZ(text); }

QString TRENDIRECT2(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        switch (c.unicode()) {
        case kSmallS: c = QLatin1Char('s'); break;
        case kCapitalS: c = QLatin1Char('S'); break;
        case kCapitalU: c = QLatin1Char('U'); break;
        case kSmallU: c = QLatin1Char('u'); break;
        case kSmallO: c = QLatin1Char('o'); break;
        case kCapitalO: c = QLatin1Char('O'); break;
        case kDotlessI: c = QLatin1Char('i'); break;
        case kDottedCapitalI: c = QLatin1Char('I'); break;
        case kSmallC: c = QLatin1Char('c'); break;
        case kCapitalC: c = QLatin1Char('C'); break;
        case kCapitalG: c = QLatin1Char('G'); break;
        case kSmallG: c = QLatin1Char('g'); break;
        default: break;
        }
    }
    return out;
}

QString TRENUPPER(const QString& text) {
    // After cp1254Upper only capitals are left; folding them gives plain capitals.
    return TRENDIRECT2(cp1254Upper(text));
}

QString TURKCE(const QString& text) {
    const QString upper = cp1254Upper(text);
    QString out;
    // A letter gives at most two characters, so doubling the length rules out a second allocation.
    out.reserve(upper.size() * 2);
    for (const QChar c : upper) {
        switch (c.unicode()) {
        case kCapitalC: out += QStringLiteral("C["); break;
        case kCapitalG: out += QStringLiteral("G["); break;
        case kDottedCapitalI: out += QStringLiteral("I["); break;
        case kCapitalO: out += QStringLiteral("O["); break;
        case kCapitalU: out += QStringLiteral("U["); break;
        case kCapitalS: out += QStringLiteral("S["); break;
        default: out += c; break;
        }
    }
    return out;
}

QString CHRCONT(const QString& text) {
    // Blanks at the ends go before the replacement, inner ones stay: " A/B 1 " gives "A_B 1".
    return replaceEach(trimmedBlanks(text), u"|:.\\*/<>", QLatin1Char('_'));
}

QString CHRCONTAMPLE(const QString& text) {
    // The blank is in the list too, so an inner one becomes "_": " A-1 (x) " gives "A_1__x_".
    return replaceEach(trimmedBlanks(text), u"~`!@#$%^&*()+\\-|/=?.,<>';:[]{} \"", QLatin1Char('_'));
}

QByteArray CRYPTX(const QByteArray& text, const QByteArray& key, bool encipher) {
    QByteArray out = text;
    // Without this exit the index below would be taken modulo zero.
    if (key.isEmpty()) return out;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int k = static_cast<unsigned char>(key.at(i % key.size()));
        const int code = static_cast<unsigned char>(out.at(i));
        // Adding 256 keeps the difference from going negative, where % would give a negative
        // remainder. Code 10 with key code 20 deciphers to 246, and 246 enciphers back to 266 %
        // 256 = 10.
        out[i] = static_cast<char>(static_cast<unsigned char>((encipher ? code + k : code - k + 256) % 256));
    }
    return out;
}

QString CRYPTX(const QString& text, const QString& key, bool encipher) {
    return platform::Cp1254::decode(
        CRYPTX(platform::Cp1254::encode(text), platform::Cp1254::encode(key), encipher));
}
