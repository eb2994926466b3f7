/*
 * Turns RTF bytes into paragraphs of formatted runs and lays them into a QTextDocument, and writes
 * such a document back out as RTF. Reading runs in two steps: RtfReader scans the bytes in one
 * pass, keeping a formatting state that is saved at an opening brace and restored at the closing
 * one, and readRtf fills the document after the whole scan has succeeded. Writing goes over the
 * blocks twice, first to gather fonts and colours into tables, then to emit text that refers to
 * them by index.
 */
#include "reports/editor/rtf_codec.h"

#include <QColor>
#include <QFontDatabase>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>
#include <cmath>
#include <optional>

#include "platform/cp1254_codec.h"

namespace richtext {
namespace {

// ---- reading --------------------------------------------------------------------------------------

enum class Destination { Text, FontTable, ColourTable, Skip };

// The settings in force at one point of the scan. openGroup pushes a copy and goes on with the
// same values, so an inner group inherits them, a skipped destination included; closeGroup brings
// the copy back.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1;  // -1: the default font (\deff)
    // 24 half points are 12 pt; \plain and an \fs without a positive size return to this value.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Index into colours_; where that has no colour, the text gets no foreground.
    int colour = 0;
    int fallbackLength = 1;  // \uc
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstTwips = 0;
};

struct Run {
    QString text;
    QTextCharFormat format;
};

struct Paragraph {
    QTextBlockFormat format;
    QTextCharFormat chars;  // the look of an empty paragraph
    QList<Run> runs;
};

// Destinations whose content is not text of the document.
const QSet<QByteArray>& skippedDestinations() {
    static const QSet<QByteArray> words = {
        "stylesheet", "info",       "pict",      "object",  "header",  "headerl",  "headerr",  "headerf",
        "footer",     "footerl",    "footerr",   "footerf", "footnote", "annotation", "listtable",
        "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl", "filetbl", "themedata", "colorschememapping",
        "latentstyles", "datastore", "fldinst",  "nonshppict", "shp",  "ftnsep",   "ftnsepc",  "aftnsep",
        "xe",         "tc",         "txe",       "template", "generator", "mmathPr",
    };
    return words;
}

// Characters named by a control word.
std::optional<QChar> namedCharacter(const QByteArray& word) {
    // \cell becomes a tab and \row ends a paragraph in controlWord, so a table arrives as tabbed
    // lines. \page becomes a form feed, which appendEscaped turns back into \page.
    static const QHash<QByteArray, char16_t> names = {
        {"emdash", u'\u2014'},   {"endash", u'\u2013'},    {"bullet", u'\u2022'},   {"lquote", u'\u2018'},
        {"rquote", u'\u2019'},   {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u' '},
        {"enspace", u' '},       {"qmspace", u' '},        {"tab", u'\t'},           {"cell", u'\t'},
        {"line", u'\u2028'},     {"page", u'\f'},
    };
    const auto it = names.constFind(word);
    if (it == names.constEnd()) return std::nullopt;
    return QChar(it.value());
}

// A byte of the document's code page: 1254 (Turkish), or 1252 (Western) where the two differ.
QChar decodeByte(unsigned char byte, int codePage) {
    // The two code pages part at these eight bytes: 0xFE is þ in 1252 and ş in 1254. A page number
    // other than 1252 is read as 1254.
    if (codePage == 1252) {
        switch (byte) {
        case 0x8E: return QChar(0x017D);
        case 0x9E: return QChar(0x017E);
        case 0xD0: return QChar(0x00D0);
        case 0xDD: return QChar(0x00DD);
        case 0xDE: return QChar(0x00DE);
        case 0xF0: return QChar(0x00F0);
        case 0xFD: return QChar(0x00FD);
        case 0xFE: return QChar(0x00FE);
        default: break;
        }
    }
    return byte < 0x80 ? QChar(byte) : platform::Cp1254::toUnicode(byte);
}

// One-shot scanner: parse() runs once on a fresh object, and paragraphs() is complete only if it
// returned true. The input is held by reference, so the bytes must outlive the reader.
class RtfReader {
public:
    RtfReader(const QByteArray& in, double pixelsPerTwip) : in_(in), pixelsPerTwip_(pixelsPerTwip) {}

    bool parse();
    const QList<Paragraph>& paragraphs() const { return paragraphs_; }

private:
    void openGroup();
    bool closeGroup();
    void controlWord(const QByteArray& word, bool hasParameter, int parameter);
    void character(QChar ch);
    void endParagraph();
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;
    void finishFontName();

    const QByteArray& in_;
    double pixelsPerTwip_;
    qsizetype pos_ = 0;
    bool ended_ = false;
    QList<GroupState> stack_;
    GroupState state_;
    int defaultFont_ = 0;
    int codePage_ = 1254;
    QHash<int, QString> fonts_;
    // Number of the font table entry being read; its name gathers in fontName_ until
    // finishFontName stores both.
    int fontNumber_ = 0;
    QString fontName_;
    // An entry without a value is a bare semicolon in the colour table, meaning no colour of its
    // own.
    QList<std::optional<QColor>> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourSet_ = false;
    int pendingFallback_ = 0;
    // Set by an opening brace and cleared by the next control word or symbol; it tells a
    // destination word from a stray one.
    bool firstWordOfGroup_ = false;
    QList<Paragraph> paragraphs_;
    Paragraph current_;
};

// Walks the bytes once, counting braces. A wrong start, a lone backslash at the end, a bad \'
// pair, unbalanced braces or another group after the document give false, and paragraphs_ may then
// be partly filled.
bool RtfReader::parse() {
    if (!in_.startsWith("{\\rtf")) return false;
    int depth = 0;
    while (pos_ < in_.size()) {
        const char c = in_[pos_++];
        if (ended_) {
            // After the document's closing brace only white space and end marks may follow.
            if (c == '{' || c == '}') return false;
            continue;
        }
        if (c == '{') {
            ++depth;
            openGroup();
            continue;
        }
        if (c == '}') {
            if (--depth < 0 || !closeGroup()) return false;
            if (depth == 0) ended_ = true;
            continue;
        }
        if (c == '\\') {
            if (pos_ >= in_.size()) return false;
            const char next = in_[pos_];
            // A control word is letters, an optional signed number and one optional space that
            // belongs to the word. In "\fs24 Abc" the word is fs, the number 24, and the text
            // starts at A.
            if (std::isalpha(static_cast<unsigned char>(next))) {
                const qsizetype start = pos_;
                while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
                const QByteArray word = in_.mid(start, pos_ - start);
                bool hasParameter = false;
                int parameter = 0;
                const qsizetype numberStart = pos_;
                if (pos_ < in_.size() && in_[pos_] == '-') ++pos_;
                while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) ++pos_;
                // A hyphen without digits is text and not a sign, so the position goes back to it.
                if (pos_ > numberStart && !(pos_ == numberStart + 1 && in_[numberStart] == '-')) {
                    hasParameter = true;
                    // A number too large for an int comes out as 0, which is what toInt returns on
                    // failure.
                    parameter = in_.mid(numberStart, pos_ - numberStart).toInt();
                } else {
                    pos_ = numberStart;
                }
                if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
                if (word == "bin" && hasParameter) {
                    // Raw bytes may contain braces and backslashes, so they are jumped over
                    // unread. A count that runs past the end stops the loop with a group still
                    // open, and the text is refused.
                    pos_ += qMax(0, parameter);
                    continue;
                }
                controlWord(word, hasParameter, parameter);
                firstWordOfGroup_ = false;
                continue;
            }
            ++pos_;
            firstWordOfGroup_ = false;
            switch (next) {
            case '\'': {
                // Two hex digits must follow: \'fe gives 254, which decodeByte makes ş under code
                // page 1254.
                if (pos_ + 2 > in_.size()) return false;
                bool ok = false;
                const int byte = in_.mid(pos_, 2).toInt(&ok, 16);
                pos_ += 2;
                if (!ok) return false;
                character(decodeByte(static_cast<unsigned char>(byte), codePage_));
                break;
            }
            case '*':
                // Lasts until the group closes. controlWord returns at once in this state, so the
                // word after \* has no effect, even one it knows.
                state_.destination = Destination::Skip;
                break;
            case '\\':
            case '{':
            case '}':
                character(QLatin1Char(next));
                break;
            case '~':
                character(QChar(0x00A0));
                break;
            case '_':
                character(QChar(0x2011));
                break;
            case '\r':
            case '\n':
                // A backslash before a line end counts as \par. With CR LF the LF is left to the
                // main loop, which drops it, so there is one paragraph and not two.
                controlWord("par", false, 0);
                break;
            default:
                break;  // \- (optional hyphen), \: and other symbols show nothing
            }
            continue;
        }
        // Bare line ends merely wrap the RTF source; paragraphs come from control words.
        if (c == '\r' || c == '\n' || c == '\0') continue;
        const auto byte = static_cast<unsigned char>(c);
        character(decodeByte(byte, codePage_));
    }
    // A group still open at the end means that the text was cut off.
    if (depth != 0) return false;
    // The last paragraph mark is implicit: text after the last \par is a paragraph of its own.
    if (!current_.runs.isEmpty() || paragraphs_.isEmpty()) endParagraph();
    return true;
}

void RtfReader::openGroup() {
    stack_.append(state_);
    pendingFallback_ = 0;
    firstWordOfGroup_ = true;
}

bool RtfReader::closeGroup() {
    if (stack_.isEmpty()) return false;
    // The name has to be stored while the state still says FontTable, before the outer state
    // returns. An entry without a closing semicolon is kept this way.
    if (state_.destination == Destination::FontTable) finishFontName();
    state_ = stack_.takeLast();
    pendingFallback_ = 0;
    firstWordOfGroup_ = false;
    return true;
}

// Can run twice for one entry, at the semicolon and at the closing brace; the second time the name
// is empty and nothing is stored. The first name given to a number wins.
void RtfReader::finishFontName() {
    const QString name = fontName_.trimmed();
    if (!name.isEmpty() && !fonts_.contains(fontNumber_)) fonts_.insert(fontNumber_, name);
    fontName_.clear();
}

// The order of the tests counts: a skipped group ignores the word, then a pending fallback uses it
// up, then destination words switch the state, and just in document text does a word reach the
// formatting chain at the end.
void RtfReader::controlWord(const QByteArray& word, bool hasParameter, int parameter) {
    const bool wasFirst = firstWordOfGroup_;
    if (state_.destination == Destination::Skip) return;
    if (pendingFallback_ > 0) {
        --pendingFallback_;
        return;
    }
    if (word == "fonttbl") {
        state_.destination = Destination::FontTable;
        return;
    }
    if (word == "colortbl") {
        state_.destination = Destination::ColourTable;
        return;
    }
    if (skippedDestinations().contains(word)) {
        // A destination word begins its group; elsewhere (a stray word) it is ignored.
        if (wasFirst) state_.destination = Destination::Skip;
        return;
    }
    const int on = hasParameter ? parameter : 1;
    switch (state_.destination) {
    case Destination::FontTable:
        // A new \f begins the next entry, so the former name is stored first; this serves tables
        // whose entries have no braces of their own.
        if (word == "f") {
            finishFontName();
            fontNumber_ = parameter;
        }
        return;
    case Destination::ColourTable:
        // colourSet_ tells black from no colour: "\red0\green0\blue0;" is a colour, a bare ";" is
        // not.
        if (word == "red") red_ = parameter, colourSet_ = true;
        else if (word == "green") green_ = parameter, colourSet_ = true;
        else if (word == "blue") blue_ = parameter, colourSet_ = true;
        return;
    case Destination::Skip:
        return;
    case Destination::Text:
        break;
    }

    if (word == "deff") defaultFont_ = parameter;
    else if (word == "ansicpg") codePage_ = parameter;
    else if (word == "par" || word == "row") endParagraph();
    else if (word == "pard") {
        // \pard resets the paragraph settings and leaves the character settings alone; \plain does
        // the reverse.
        state_.alignment = Qt::AlignLeft;
        state_.leftTwips = state_.rightTwips = state_.firstTwips = 0;
    } else if (word == "plain") {
        state_.font = -1;
        state_.halfPoints = 24;
        state_.bold = state_.italic = state_.underline = false;
        state_.colour = 0;
    } else if (word == "f") state_.font = parameter;
    else if (word == "fs") state_.halfPoints = hasParameter && parameter > 0 ? parameter : 24;
    else if (word == "b") state_.bold = on != 0;
    else if (word == "i") state_.italic = on != 0;
    else if (word == "ul") state_.underline = on != 0;
    else if (word == "ulnone") state_.underline = false;
    else if (word == "cf") state_.colour = parameter;
    else if (word == "ql") state_.alignment = Qt::AlignLeft;
    else if (word == "qr") state_.alignment = Qt::AlignRight;
    else if (word == "qc") state_.alignment = Qt::AlignHCenter;
    else if (word == "qj") state_.alignment = Qt::AlignJustify;
    else if (word == "li") state_.leftTwips = parameter;
    else if (word == "ri") state_.rightTwips = parameter;
    else if (word == "fi") state_.firstTwips = parameter;
    else if (word == "uc") state_.fallbackLength = qMax(0, parameter);
    else if (word == "u" && hasParameter) {
        const int code = parameter < 0 ? parameter + 65536 : parameter;
        character(QChar(char16_t(code)));
        // Set after character(), which would otherwise take this very character for the fallback
        // and drop it.
        pendingFallback_ = state_.fallbackLength;
    } else if (const std::optional<QChar> ch = namedCharacter(word)) {
        character(*ch);
    }
    // Any other word is not part of what the editor keeps: skipped.
}

// Sends one decoded character where the state points: into the font name, to the colour table,
// where just the semicolon counts, or into the current paragraph.
void RtfReader::character(QChar ch) {
    if (pendingFallback_ > 0) {
        --pendingFallback_;
        return;
    }
    switch (state_.destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        if (ch == QLatin1Char(';'))
            finishFontName();
        else
            fontName_.append(ch);
        return;
    case Destination::ColourTable:
        if (ch == QLatin1Char(';')) {
            colours_.append(colourSet_ ? std::optional<QColor>(QColor(red_, green_, blue_)) : std::nullopt);
            red_ = green_ = blue_ = 0;
            colourSet_ = false;
        }
        return;
    case Destination::Text:
        break;
    }
    const QTextCharFormat format = charFormat();
    // A new run starts when the format differs from the last one, so neighbouring characters of
    // one look share a run.
    if (current_.runs.isEmpty() || current_.runs.last().format != format) current_.runs.append({QString(), format});
    current_.runs.last().text.append(ch);
}

// Closes the paragraph with the alignment and indents in force now, at its end. state_ is left as
// it is, so the next paragraph inherits them until \pard.
void RtfReader::endParagraph() {
    current_.format = blockFormat();
    current_.chars = current_.runs.isEmpty() ? charFormat() : current_.runs.first().format;
    paragraphs_.append(current_);
    current_ = Paragraph();
}

// Built from state_ and the tables as read so far, so the font and colour tables must come before
// the text that uses them. An unknown font number leaves the family unset.
QTextCharFormat RtfReader::charFormat() const {
    QTextCharFormat f;
    const QString family = fonts_.value(state_.font >= 0 ? state_.font : defaultFont_);
    if (!family.isEmpty()) f.setFontFamilies(QStringList{family});
    f.setFontPointSize(state_.halfPoints / 2.0);
    f.setFontWeight(state_.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(state_.italic);
    f.setFontUnderline(state_.underline);
    if (state_.colour >= 0 && state_.colour < colours_.size() && colours_[state_.colour])
        f.setForeground(*colours_[state_.colour]);
    return f;
}

QTextBlockFormat RtfReader::blockFormat() const {
    QTextBlockFormat f;
    f.setAlignment(state_.alignment);
    f.setLeftMargin(state_.leftTwips * pixelsPerTwip_);
    f.setRightMargin(state_.rightTwips * pixelsPerTwip_);
    f.setTextIndent(state_.firstTwips * pixelsPerTwip_);
    f.setProperty(kLeftIndentTwips, state_.leftTwips);
    f.setProperty(kRightIndentTwips, state_.rightTwips);
    f.setProperty(kFirstIndentTwips, state_.firstTwips);
    return f;
}

// ---- writing --------------------------------------------------------------------------------------

int twipsOf(const QTextBlockFormat& f, int property, double pixels, double pixelsPerTwip) {
    if (f.hasProperty(property)) {
        // The exact twips, unless the pixels were changed since they were set.
        const int twips = f.intProperty(property);
        // With 96/1440 pixels per twip, 567 twips are 37.8 pixels; while the margin still has that
        // value, 567 is returned. A margin since set to 40 pixels is 2.2 off, and the division
        // below gives 600.
        if (std::abs(twips * pixelsPerTwip - pixels) < 0.5) return twips;
    }
    return pixelsPerTwip > 0 ? int(std::lround(pixels / pixelsPerTwip)) : 0;
}

// The format's first family, or the default font's where none is set. The characters removed have
// a meaning in RTF; a semicolon would end the name early in the font table.
QString familyOf(const QTextCharFormat& f, const QFont& defaultFont) {
    const QStringList families = f.fontFamilies().toStringList();
    QString family = families.isEmpty() ? defaultFont.family() : families.first();
    family.remove(QLatin1Char(';'));
    family.remove(QLatin1Char('{'));
    family.remove(QLatin1Char('}'));
    family.remove(QLatin1Char('\\'));
    return family;
}

int halfPointsOf(const QTextCharFormat& f, const QFont& defaultFont) {
    double points = 0;
    if (f.hasProperty(QTextFormat::FontPointSize))
        points = f.fontPointSize();
    else if (f.hasProperty(QTextFormat::FontPixelSize))
        points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    else if (defaultFont.pointSizeF() > 0)
        points = defaultFont.pointSizeF();
    else
        points = defaultFont.pixelSize() * 0.75;
    return qMax(1, int(std::lround(points * 2)));
}

// What gets written for a run. writeRtf works it out once to fill the tables and again to emit the
// run; both must agree, or the index lookup finds nothing.
struct RunLook {
    QString family;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<QColor> colour;
};

// Properties that the format does not set are taken from the default font, as RTF text has to
// state them after \plain.
RunLook lookOf(const QTextCharFormat& f, const QFont& defaultFont) {
    RunLook look;
    look.family = familyOf(f, defaultFont);
    look.halfPoints = halfPointsOf(f, defaultFont);
    const int weight = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : defaultFont.weight();
    // \b is just on or off, so weights from DemiBold up become bold and the exact weight is lost.
    look.bold = weight >= QFont::DemiBold;
    look.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont.italic();
    look.underline = (f.hasProperty(QTextFormat::FontUnderline) || f.hasProperty(QTextFormat::TextUnderlineStyle))
                         ? f.fontUnderline()
                         : defaultFont.underline();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        look.colour = f.foreground().color();
    return look;
}

void appendEscaped(QByteArray& out, const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'\\': out += "\\\\"; continue;
        case u'{': out += "\\{"; continue;
        case u'}': out += "\\}"; continue;
        case u'\t': out += "\\tab "; continue;
        case u'\f': out += "\\page "; continue;
        case 0x2028:
        case 0x2029:
        case u'\n': out += "\\line "; continue;
        case u'\r': continue;
        case 0x00A0: out += "\\~"; continue;
        default: break;
        }
        if (u >= 0x20 && u < 0x7F) {
            out += char(u);
            continue;
        }
        unsigned char byte = 0;
        if (u >= 0x80 && platform::Cp1254::fromUnicode(ch, &byte)) {
            out += "\\'" + QByteArray::number(byte, 16).rightJustified(2, '0');
            continue;
        }
        const int code = u > 32767 ? int(u) - 65536 : int(u);
        out += "\\u" + QByteArray::number(code) + '?';
    }
}

}  // namespace

bool readRtf(const QByteArray& rtf, QTextDocument* document, double pixelsPerTwip) {
    if (!document) return false;
    RtfReader reader(rtf, pixelsPerTwip);
    // Parsing ends before the document is cleared; this order is what leaves it untouched on a
    // refusal.
    if (!reader.parse()) return false;
    document->clear();
    QTextCursor cursor(document);
    bool first = true;
    for (const Paragraph& p : reader.paragraphs()) {
        if (first) {
            // A cleared document still has one empty block. The first paragraph takes it over,
            // since inserting a block would leave an empty line on top.
            cursor.setBlockFormat(p.format);
            cursor.setBlockCharFormat(p.chars);
        } else {
            cursor.insertBlock(p.format, p.chars);
        }
        first = false;
        for (const Run& r : p.runs) cursor.insertText(r.text, r.format);
    }
    // Filling the document marks it as changed, so the flag is reset last.
    document->setModified(false);
    return true;
}

QByteArray writeRtf(const QTextDocument* document, double pixelsPerTwip) {
    const QFont defaultFont = document->defaultFont();
    // The fonts and colours in the order the text uses them; the first font is the default one.
    QStringList families;
    QList<QColor> colours;
    auto collect = [&](const QTextCharFormat& format) {
        const RunLook look = lookOf(format, defaultFont);
        if (!families.contains(look.family)) families.append(look.family);
        if (look.colour && !colours.contains(*look.colour)) colours.append(*look.colour);
    };
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A block without fragments still writes its look further down, so its font and colour
        // must be in the tables too.
        if (block.begin().atEnd()) collect(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) collect(it.fragment().charFormat());
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl";
    for (int i = 0; i < families.size(); ++i) {
        const bool fixed = QFontDatabase::isFixedPitch(families[i]);
        // The position in the list is the font number that writeLook refers to, so the list must
        // not change after this.
        out += "{\\f" + QByteArray::number(i) + (fixed ? "\\fmodern" : "\\fnil") + "\\fcharset162 ";
        appendEscaped(out, families[i]);
        out += ";}";
    }
    // The semicolon straight after \colortbl makes entry 0 the one without a colour, so the first
    // colour of the list is \cf1.
    out += "}\r\n{\\colortbl ;";
    for (const QColor& c : colours)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    out += "}\r\n\\uc1\r\n";

    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        // \pard drops what the former paragraph set, which is why zero indents can be left out.
        out += "\\pard";
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignJustify) out += "\\qj";
        else if (a & Qt::AlignHCenter) out += "\\qc";
        else if (a & Qt::AlignRight) out += "\\qr";
        else out += "\\ql";
        const int li = twipsOf(bf, kLeftIndentTwips, bf.leftMargin(), pixelsPerTwip);
        const int ri = twipsOf(bf, kRightIndentTwips, bf.rightMargin(), pixelsPerTwip);
        const int fi = twipsOf(bf, kFirstIndentTwips, bf.textIndent(), pixelsPerTwip);
        if (li) out += "\\li" + QByteArray::number(li);
        if (ri) out += "\\ri" + QByteArray::number(ri);
        if (fi) out += "\\fi" + QByteArray::number(fi);
        bool anyRun = false;
        auto writeLook = [&](const RunLook& look) {
            // \plain drops the former run's look, so just the attributes that are on need writing.
            // The space at the end closes the last word; without it, text starting with a digit
            // would run into its number.
            out += "\\plain\\f" + QByteArray::number(families.indexOf(look.family)) + "\\fs" +
                   QByteArray::number(look.halfPoints);
            if (look.bold) out += "\\b";
            if (look.italic) out += "\\i";
            if (look.underline) out += "\\ul";
            if (look.colour) out += "\\cf" + QByteArray::number(colours.indexOf(*look.colour) + 1);
            out += ' ';
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            writeLook(lookOf(fragment.charFormat(), defaultFont));
            appendEscaped(out, fragment.text());
            anyRun = true;
        }
        // An empty paragraph has no run to carry its look; the words written here set the state
        // from which endParagraph takes it.
        if (!anyRun) writeLook(lookOf(block.charFormat(), defaultFont));
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

}  // namespace richtext
