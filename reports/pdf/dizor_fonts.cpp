// Fonts of the PDF writer: selection, used-font numbering, width tables and text measuring.
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "reports/pdf/dizor.h"

namespace {

// Selects fonts, numbers them for the page streams and measures text with width tables. _SETFONT
// turns the request into a FONTTABLE key, gets a number from _FONTINDEX and, for a font not used
// before, has _LOADFONTTABLE read the table that parseWidthTable decodes. GETSTRINGWIDTH looks the
// current font up by FONTFAMILY and FONTSTYLE, so a font has to be selected before text can be
// measured. The size is kept twice, in points and in user units.
double roundedFontSize(double v) { return std::round(v * 100.0) / 100.0; }

// The whole number at the start of `text` (an optional sign, then digits), as a width-table value.
// Returns false when it is not a number from `low` to `high`; no digits at all counts as 0.
bool leadingNumber(const QByteArray& text, qint64 low, qint64 high, qint64& value) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    qint64 v = 0;
    qsizetype digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        ++i;
        // More than nine digits are refused, leading zeros included, which keeps v far from
        // overflow.
        if (++digits > 9) return false;
    }
    if (negative) v = -v;
    if (v < low || v > high) return false;
    value = v;
    return true;
}

}  // namespace

void DIZOR::SETFONT(const QByteArray& family, const QByteArray& style, double size) {
    if (!_SETFONT(family, style, size))
        ERROR(QStringLiteral("Incorrect font family or style : ") + QString::fromLatin1(family) + QLatin1Char(' ') +
              QString::fromLatin1(style));
}

bool DIZOR::_SETFONT(const QByteArray& familyIn, const QByteArray& styleIn, double size) {
    QByteArray family = familyIn.toLower();
    if (family.isEmpty()) family = FONTFAMILY;
    if (family == "arial") family = "helvetica";
    QByteArray style = styleIn;
    if (family == "symbol" || family == "zapfdingbats") style.clear();
    style = style.toUpper();
    if (style == "IB") style = "BI";
    if (size == 0) size = FONTSIZEPT;
    if (family == FONTFAMILY && style == FONTSTYLE && size == FONTSIZEPT) return true;

    const int entry = _FINDFONT(family + style);
    if (entry == 0) return false;
    bool isNew = false;
    const int number = _FONTINDEX(FONTTABLE[entry - 1].baseName, isNew);
    if (isNew && !USEDFONTS[number - 1].widths) _LOADFONTTABLE(number, family, style);

    // The fields change only after the table has loaded, so an ERROR thrown while loading leaves
    // the previous font selected.
    FONTFAMILY = family;
    FONTSTYLE = style;
    FONTSIZEPT = size;
    // Two decimals are also what writeFontSelection writes, so text is measured at the size the
    // page uses: 12 points with a SCALE of 2.83 give 4.24.
    FONTSIZE = roundedFontSize(size / SCALE);
    if (PAGECOUNT > 0) writeFontSelection(number);
    return true;
}

void DIZOR::writeFontSelection(int fontNumber) {
    // The font stays selected after ET, so the text objects of CELL and DRAWTEXT need not name it.
    _OUT("BT /F" + QByteArray::number(fontNumber) + " " + _FMTREAL(FONTSIZE, 2) + " Tf ET");
}

void DIZOR::_SETFONTSIZE(double size) {
    if (size == FONTSIZEPT) return;
    const int entry = _FINDFONT(FONTFAMILY + FONTSTYLE);
    if (entry == 0) return;
    bool isNew = false;
    const int number = _FONTINDEX(FONTTABLE[entry - 1].baseName, isNew);
    FONTSIZEPT = size;
    FONTSIZE = roundedFontSize(size / SCALE);
    if (PAGECOUNT > 0) writeFontSelection(number);
}

int DIZOR::_FONTINDEX(const QByteArray& baseName, bool& isNew) {
    isNew = false;
    const QByteArray upper = baseName.toUpper();
    for (int i = 0; i < USEDFONTS.size(); ++i)
        if (USEDFONTS[i].baseName.toUpper() == upper) return i + 1;
    // Numbers are the position in USEDFONTS plus one, and callers index with number - 1, so
    // entries must not be removed or reordered.
    const int number = int(USEDFONTS.size()) + 1;
    USEDFONTS.append({baseName, number, std::nullopt});
    isNew = true;
    return number;
}

double DIZOR::GETSTRINGWIDTH(const QByteArray& text) {
    const int entry = _FINDFONT(FONTFAMILY + FONTSTYLE);
    if (entry == 0) return 0;
    bool isNew = false;
    const int number = _FONTINDEX(FONTTABLE[entry - 1].baseName, isNew);
    // Without a loaded table the width is 0, and CELL then aligns the text as if it were empty.
    if (number == 0 || !USEDFONTS[number - 1].widths) return 0;
    return _GETSTRINGWIDTH(text, *USEDFONTS[number - 1].widths);
}

double DIZOR::_GETSTRINGWIDTH(const QByteArray& text, const WidthTable& widths) const {
    if (text.isEmpty()) return 0;
    qint64 sum = 0;
    for (char c : text) sum += widths[static_cast<unsigned char>(c)];
    // Table widths are thousandths of the font size: a sum of 2500 at FONTSIZE 4 is 10 user units.
    return double(sum) * FONTSIZE / 1000.0;
}

void DIZOR::_LOADFONTTABLE(int fontNumber, const QByteArray& familyIn, const QByteArray& styleIn) {
    const QByteArray family = familyIn.toLower();
    QByteArray name = family;
    // Only these three families have a table per style, so helvetica with style B reads
    // helveticab.ftb.
    if (family == "times" || family == "helvetica" || family == "courier") name += styleIn.toLower();
    name += ".ftb";
    const QString path = FONTFOLDER + QString::fromLatin1(name);
    if (!QFileInfo(path).isFile()) ERROR(QStringLiteral("File not found: ") + path);

    UsedFont& font = USEDFONTS[fontNumber - 1];
    // Characters the table does not mention keep width 0.
    font.widths = WidthTable{};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ERROR(QStringLiteral("Error opening file: ") + path);
    const qint64 size = file.size();
    if (size > kMaxWidthTableBytes) ERROR(QStringLiteral("File too big: ") + path);
    const QByteArray text = file.read(size);
    if (text.size() < size) ERROR(QStringLiteral("Error reading file: ") + path);
    file.close();
    // Entries are stored as they are parsed, so a faulty entry leaves the widths read before it.
    parseWidthTable(text, *USEDFONTS[fontNumber - 1].widths);
}

void DIZOR::parseWidthTable(const QByteArray& text, WidthTable& widths) const {
    auto store = [&](const QByteArray& entry) {
        if (entry.isEmpty()) return;
        const qsizetype arrow = entry.indexOf("=>");
        if (arrow < 0) ERROR(QStringLiteral("Error in font width table: ") + QString::fromLatin1(entry));
        const QByteArray key = entry.left(arrow);
        qint64 width = 0;
        if (!leadingNumber(entry.mid(arrow + 2), 0, 32767, width))
            ERROR(QStringLiteral("Error in font width table: ") + QString::fromLatin1(entry));
        if (key == "*") {
            // This overwrites all 256 widths, so a * entry has to come before the entries for
            // single characters.
            widths.fill(qint16(width));
        } else if (key.size() >= 4 && key.left(4).toUpper() == "CHR(") {
            // The code between "CHR(" and the key's last character must name one of the 256 entries.
            const QByteArray inner = key.mid(4, key.size() - 5);
            // At most six digits keep toInt within range; CHR(65) leaves 65 here.
            bool digitsOnly = !inner.isEmpty() && inner.size() <= 6;
            for (char d : inner) digitsOnly = digitsOnly && d >= '0' && d <= '9';
            const int code = digitsOnly ? inner.toInt() : -1;
            if (code < 0 || code > 255)
                ERROR(QStringLiteral("Error in font width table: ") + QString::fromLatin1(entry));
            widths[size_t(code)] = qint16(width);
        } else if (key.startsWith('\'') && key.size() >= 2) {
            widths[static_cast<unsigned char>(key[1])] = qint16(width);
        }
    };

    QByteArray entry;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\') {
                // An escaped character is taken as it is, so a quote after a backslash does not
                // end the quoted part.
                if (i + 1 < text.size()) entry += text[++i];
                continue;
            }
            entry += c;
            if (c == '\'') quoted = false;
            continue;
        }
        // Outside quotes a comma or control character ends an entry, while ','=>278 stays whole
        // because its comma is quoted. The cast keeps bytes above 127 from counting as control
        // characters.
        if (c == ',' || static_cast<unsigned char>(c) < 32) {
            store(entry);
            entry.clear();
            continue;
        }
        if (c == ' ') continue;
        entry += c;
        if (c == '\'') quoted = true;
    }
    // The last entry need not be followed by a separator.
    store(entry);
}
