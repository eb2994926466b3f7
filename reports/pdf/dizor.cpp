// Document, pages, output buffer, object numbering and the finished file of the PDF writer; number and
// string formatting.
#include "reports/pdf/dizor.h"

#include <QDate>
#include <QIODevice>
#include <QSaveFile>
#include <cmath>

#include "core/text/turkish_text.h"
#include "platform/cp1254_codec.h"
#include "platform/locale_text.h"
#include "platform/message_service.h"

namespace {

// Raises a flag for the run of a header or footer hook and lowers it on every way out, a thrown
// writer error included.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    // A copy would lower the flag when it is destroyed, perhaps while the hook is still running.
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag_;
};

double round2(double v) { return std::round(v * 100.0) / 100.0; }
double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

QByteArray num(qint64 n) { return QByteArray::number(n); }

bool isBlankText(const QByteArray& text) { return text.trimmed().isEmpty(); }

}  // namespace

// utf8_ is made from message_, as the parameter has been moved from by then; message_ must
// therefore be declared before utf8_.
DizorError::DizorError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

// PDF numbers need a dot, whatever the locale gives. Zeros are cut just where there is a decimal
// point: 12.5000 becomes 12.5 and 3.00 becomes 3, while 100 stays whole.
QByteArray _FMTREAL(double value, int decimals) {
    QByteArray text = platform::fixedText(value, decimals).toLatin1().trimmed();
    const int comma = text.indexOf(',');
    if (comma >= 0) text[comma] = '.';
    if (text.contains('.')) {
        while (text.size() > 1 && text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    return text;
}

// Writes the value with its sign turned and a space in front, ready to follow another operand: 5
// gives " -5" and -5 gives " 5", so a double minus cannot arise.
QByteArray pdfNegated(double value, int decimals) {
    if (value >= 0 || std::isnan(value)) return " -" + _FMTREAL(value, decimals);
    return " " + _FMTREAL(-value, decimals);
}

QByteArray pdfText(const QString& text) { return platform::Cp1254::encode(TRENDIRECT2(text)); }

// ---------------------------------------------------------------------------------------------------
// Construction and clean-up

DIZOR::DIZOR(const QString& orientation, const QString& unit, const QString& fontFolder,
             const QString& imageFolder)
    : OBJECTOFFSETS(kMaxObjects + 1, 0), FONTFOLDER(fontFolder), IMAGEFOLDER(imageFolder) {
    // The 14 standard fonts of PDF; viewers supply them, so _ENDDOC names them without embedding a
    // font file.
    static const char* const fonts[][2] = {
        {"courier", "Courier"},           {"courierB", "Courier-Bold"},
        {"courierI", "Courier-Oblique"},  {"courierBI", "Courier-BoldOblique"},
        {"helvetica", "Helvetica"},       {"helveticaB", "Helvetica-Bold"},
        {"helveticaI", "Helvetica-Oblique"}, {"helveticaBI", "Helvetica-BoldOblique"},
        {"times", "Times-Roman"},         {"timesB", "Times-Bold"},
        {"timesI", "Times-Italic"},       {"timesBI", "Times-BoldItalic"},
        {"symbol", "Symbol"},             {"zapfdingbats", "ZapfDingbats"},
    };
    for (const auto& f : fonts) _ADDFONT(f[0], f[1]);

    const QString o = orientation.toLower();
    if (o == QLatin1String("p") || o == QLatin1String("portrait")) {
        PAGEWIDTHPT = 595.3;
        PAGEHEIGHTPT = 841.9;
    } else if (o == QLatin1String("l") || o == QLatin1String("landscape")) {
        PAGEWIDTHPT = 841.9;
        PAGEHEIGHTPT = 595.3;
    } else {
        ERROR(QStringLiteral("Incorrect orientation: ") + o);
    }
    if (unit == QLatin1String("pt")) SCALE = 1;
    else if (unit == QLatin1String("mm")) SCALE = 72 / 25.4;
    else if (unit == QLatin1String("cm")) SCALE = 72 / 2.54;
    else if (unit == QLatin1String("in")) SCALE = 72;
    else ERROR(QStringLiteral("Incorrect unit: ") + unit);

    // From here on sizes are in the chosen unit. For portrait in mm: width 595.3 / 2.8346 =
    // 210.01, height 297, line width 0.2, margin 10, cell margin 1.
    PAGEWIDTH = round2(PAGEWIDTHPT / SCALE);
    PAGEHEIGHT = round2(PAGEHEIGHTPT / SCALE);
    LINEWIDTH = round3(0.567 / SCALE);
    const double margin = round2(28.35 / SCALE);
    SETMARGINS(margin, margin);
    CELLMARGIN = margin / 10;
    // Needs PAGEHEIGHT, so it comes after the page size: 297 - 20 puts the break at 277 mm.
    SETAUTOPAGEBREAK(true, 2 * margin);
    SETDISPLAYMODE("fullwidth", 100);
}

DIZOR::~DIZOR() { _CLEANUP(); }

void DIZOR::_CLEANUP() {
    BLOCKPOINTERS.clear();
    BLOCKCOUNT = 0;
    OUTPUTLENGTH = 0;
    for (UsedFont& f : USEDFONTS) f.widths.reset();
}

void DIZOR::DESTROY() {
    // Empties the buffer; released_ then makes OPEN, ADDPAGE, CLOSE and OUTPUT fail instead of
    // working on what is left.
    _CLEANUP();
    released_ = true;
}

// Shows the message and then throws, so it does not return; the checks in the callers rely on this
// and have no return of their own.
[[noreturn]] void DIZOR::ERROR(const QString& message) const {
    platform::MessageService::current().show(
        {nullptr, QStringLiteral("PDF Error"), QStringLiteral("DIZOR error: ") + message, platform::mb::Ok});
    throw DizorError(message);
}

// ---------------------------------------------------------------------------------------------------
// Settings

void DIZOR::SETMARGINS(double left, double top) {
    LEFTMARGIN = left;
    TOPMARGIN = top;
}

void DIZOR::SETAUTOPAGEBREAK(bool on, double margin) {
    AUTOPAGEBREAK = on;
    // Worked out once from the present page height; the margin itself is not kept.
    BREAKTRIGGER = PAGEHEIGHT - margin;
}

// zoom counts in the "zoom" mode alone, where its digits are stored in place of a name; _ENDDOC
// reads them back as a percentage.
void DIZOR::SETDISPLAYMODE(const QByteArray& mode, int zoom) {
    if (mode == "fullpage" || mode == "fullwidth" || mode == "real" || mode == "default")
        DISPLAYMODE = mode;
    else if (mode == "zoom")
        DISPLAYMODE = num(zoom);
    else
        ERROR(QStringLiteral("Incorrect display mode: ") + QString::fromLatin1(mode));
}

// ---------------------------------------------------------------------------------------------------
// Font table

void DIZOR::_ADDFONT(const QByteArray& key, const QByteArray& baseName) {
    // Keys are kept in upper case, so case does not matter in a lookup. Adding a key again
    // replaces its base name and keeps its position.
    const QByteArray upper = key.toUpper();
    for (FontTableEntry& e : FONTTABLE) {
        if (e.key == upper) {
            e.baseName = baseName;
            return;
        }
    }
    FONTTABLE.append({upper, baseName});
}

// Positions count from 1, leaving 0 to mean not found.
int DIZOR::_FINDFONT(const QByteArray& key) const {
    const QByteArray upper = key.toUpper();
    for (int i = 0; i < FONTTABLE.size(); ++i)
        if (FONTTABLE[i].key == upper) return i + 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Output buffer and objects

void DIZOR::_BUFOUT(const QByteArray& text) {
    if (text.isEmpty()) return;
    if (finished_) ERROR(QStringLiteral("Document is closed"));
    if (text.size() > kBlockSize) ERROR(QStringLiteral("Buffer size too large"));
    // A piece is not split between blocks: if it does not fit, a new block is begun. One call can
    // thus carry kBlockSize bytes at most, which also limits the data of an image.
    if (BLOCKPOINTERS.isEmpty() || BLOCKPOINTERS.last().size() + text.size() > kBlockSize) {
        if (BLOCKPOINTERS.size() >= kMaxBlocks) ERROR(QStringLiteral("PDF file is too large"));
        QByteArray block;
        block.reserve(kBlockSize);
        BLOCKPOINTERS.append(block);
        BLOCKCOUNT = int(BLOCKPOINTERS.size());
    }
    BLOCKPOINTERS.last().append(text);
    // The running total doubles as the file offset of the next byte; _NEWOBJ, the stream lengths
    // and the cross-reference table depend on it.
    OUTPUTLENGTH += quint32(text.size());
}

void DIZOR::_OUT(const QByteArray& text) {
    _BUFOUT(text);
    _BUFOUT(QByteArrayLiteral("\n"));
}

int DIZOR::_NEWOBJ() {
    if (OBJECTCOUNT >= kMaxObjects) ERROR(QStringLiteral("Too many objects"));
    ++OBJECTCOUNT;
    // Taken before the heading is written, so that the offset points at the object's number.
    // Object numbers index the array directly, and slot 0 is unused.
    OBJECTOFFSETS[size_t(OBJECTCOUNT)] = OUTPUTLENGTH;
    _OUT(num(OBJECTCOUNT) + " 0 obj");
    return OBJECTCOUNT;
}

QByteArray DIZOR::documentBytes() const {
    QByteArray all;
    all.reserve(qsizetype(OUTPUTLENGTH));
    for (const QByteArray& b : BLOCKPOINTERS) all.append(b);
    return all;
}

// Reads four bytes, highest first: 00 00 01 00 is 256. With fewer than four left it returns false
// and moves neither pos nor value.
bool DIZOR::_FREADINT(const QByteArray& data, qsizetype& pos, qint32& value) {
    if (pos < 0 || data.size() - pos < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + pos);
    value = qint32((quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]));
    pos += 4;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Document and page life cycle

void DIZOR::_BEGINDOC() { _OUT("%PDF-1.3"); }

void DIZOR::OPEN() {
    if (finished_ || released_) ERROR(QStringLiteral("Document is closed"));
    if (DOCOPEN) ERROR(QStringLiteral("Document is already open"));
    _BEGINDOC();
    DOCOPEN = true;
}

void DIZOR::ADDPAGE() {
    if (finished_ || released_) ERROR(QStringLiteral("Document is closed"));
    if (!DOCOPEN) ERROR(QStringLiteral("Document is not open"));
    // Saved before the footer runs, so that what FOOTER and HEADER do to font, colours and line
    // width does not carry over into the body of the new page.
    const QByteArray family = FONTFAMILY;
    const QByteArray style = FONTSTYLE;
    const double size = FONTSIZEPT;
    const double lw = LINEWIDTH;
    const QByteArray dc = DRAWCOLOR;
    const QByteArray fc = FILLCOLOR;
    const QByteArray tc = TEXTCOLOR;
    const bool separate = SEPARATETEXTCOLOR;

    if (PAGECOUNT > 0) {
        {
            // The flag covers FOOTER alone; it is down again before _ENDPAGE and the start of the
            // next page.
            const RunningFlag running(FOOTERRUNNING);
            FOOTER();
        }
        _ENDPAGE();
    }
    _BEGINPAGE();
    _OUT("2 J");
    LINEWIDTH = lw;
    _OUT(_FMTREAL(lw, 4) + " w");
    // A page's content stream starts with PDF's default graphics state, so the font has to be
    // selected again; _BEGINPAGE has cleared FONTFAMILY.
    if (!family.isEmpty()) SETFONT(family, style, size);
    if (dc != "0 G") _OUT(dc);
    if (fc != "0 g") _OUT(fc);
    TEXTCOLOR = tc;
    SEPARATETEXTCOLOR = separate;

    {
        const RunningFlag running(headerRunning_);
        HEADER();
    }

    // HEADER may have changed the settings; where they differ from the saved ones, they are put
    // back and the operator is written to the page.
    if (LINEWIDTH != lw) {
        LINEWIDTH = lw;
        _OUT(_FMTREAL(lw, 4) + " w");
    }
    if (!family.isEmpty()) SETFONT(family, style, size);
    if (DRAWCOLOR != dc) {
        DRAWCOLOR = dc;
        _OUT(dc);
    }
    if (FILLCOLOR != fc) {
        FILLCOLOR = fc;
        _OUT(fc);
    }
    TEXTCOLOR = tc;
    SEPARATETEXTCOLOR = separate;
}

void DIZOR::_BEGINPAGE() {
    ++PAGECOUNT;
    CURX = LEFTMARGIN;
    CURY = TOPMARGIN;
    LASTHEIGHT = 0;
    FONTFAMILY.clear();
    // A page takes three objects in a row: the page, its content stream and the stream's length.
    // No other object may be begun before _ENDPAGE, since the numbers are written ahead as
    // OBJECTCOUNT + 1.
    _NEWOBJ();
    _OUT("<< /Type /Page");
    _OUT("/Parent 1 0 R");
    _OUT("/Contents " + num(OBJECTCOUNT + 1) + " 0 R >>");
    _OUT("endobj");
    _NEWOBJ();
    _OUT("<< /Length " + num(OBJECTCOUNT + 1) + " 0 R >>");
    _OUT("stream");
    // Set after the "stream" line, so that the length counts content alone.
    STREAMSTART = OUTPUTLENGTH;
    // Scales to the chosen unit and moves the origin to the top edge, with y still pointing up. A
    // place 10 mm down is therefore y -10: 841.9 - 28.35 = 813.55 pt.
    _OUT(_FMTREAL(SCALE, 6) + " 0 0 " + _FMTREAL(SCALE, 6) + " 0 " + _FMTREAL(PAGEHEIGHTPT, 4) + " cm");
}

void DIZOR::_ENDPAGE() {
    // Measured before "endstream" goes out. The length gets its own object because it is unknown
    // when the stream's dictionary is written.
    const quint32 length = OUTPUTLENGTH - STREAMSTART;
    _OUT("endstream");
    _OUT("endobj");
    _NEWOBJ();
    _OUT(num(length));
    _OUT("endobj");
}

void DIZOR::CLOSE() {
    if (finished_ || released_) ERROR(QStringLiteral("Document is closed"));
    if (PAGECOUNT == 0) ERROR(QStringLiteral("Document contains no page"));
    {
        const RunningFlag running(FOOTERRUNNING);
        FOOTER();
    }
    _ENDPAGE();
    _ENDDOC();
    DOCOPEN = false;
    // Set after _ENDDOC, because _BUFOUT refuses output once this is true.
    finished_ = true;
}

void DIZOR::_ENDDOC() {
    // Fonts
    const int f0 = OBJECTCOUNT;
    // Font n must become object f0 + n, as the resources below refer to it that way; USEDFONTS has
    // to be in the order of its numbers, from 1.
    for (const UsedFont& f : USEDFONTS) {
        _NEWOBJ();
        _OUT("<< /Type /Font");
        _OUT("/Subtype /Type1");
        _OUT("/BaseFont /" + f.baseName);
        // These two fonts have built-in encodings of their own, so none is named for them.
        if (f.baseName != "Symbol" && f.baseName != "ZapfDingbats") _OUT("/Encoding /WinAnsiEncoding");
        _OUT(" >>");
        _OUT("endobj");
    }
    // Images, each palette image followed by its palette
    const int i0 = OBJECTCOUNT;
    for (const ImageEntry& img : IMAGES) {
        _NEWOBJ();
        _OUT("<< /Type /XObject");
        _OUT("/Subtype /Image");
        _OUT("/Width " + num(img.width));
        _OUT("/Height " + num(img.height));
        // The number after /DeviceRGB is the highest index: 768 palette bytes are 256 colours, so
        // 255. The palette is the next object, written right after the image.
        if (img.colorSpace == "Indexed")
            _OUT("/ColorSpace [/Indexed /DeviceRGB " + num(img.palette.size() / 3 - 1) + " " +
                 num(OBJECTCOUNT + 1) + " 0 R]");
        else
            _OUT("/ColorSpace /" + img.colorSpace);
        _OUT("/BitsPerComponent " + num(img.bitsPerComponent));
        _OUT("/Filter /" + img.filter);
        if (!img.decodeParms.isEmpty()) _OUT(img.decodeParms);
        if (!img.transparency.isEmpty()) _OUT("/Mask [" + img.transparency + "]");
        _OUT("/Length " + num(img.data.size()) + " >>");
        _OUT("stream");
        _OUT(img.data);
        _OUT("endstream");
        _OUT("endobj");
        if (img.colorSpace == "Indexed") {
            _NEWOBJ();
            _OUT("<< /Length " + num(img.palette.size()) + " >>");
            _OUT("stream");
            _OUT(img.palette);
            _OUT("endstream");
            _OUT("endobj");
        }
    }
    // Page tree root, with the resources every page inherits
    OBJECTOFFSETS[1] = OUTPUTLENGTH;
    _OUT("1 0 obj");
    _OUT("<< /Type /Pages");
    QByteArray kids = "/Kids [";
    // Three objects for a page, starting at 2: pages 0, 1 and 2 are objects 2, 5 and 8.
    for (int k = 0; k < PAGECOUNT; ++k) kids += num(3 * k + 2) + " 0 R ";
    _OUT(kids + "]");
    _OUT("/Count " + num(PAGECOUNT));
    _OUT("/MediaBox [0 0 " + _FMTREAL(PAGEWIDTHPT, 4) + " " + _FMTREAL(PAGEHEIGHTPT, 4) + "]");
    _OUT("/Resources << /ProcSet [/PDF /Text /ImageB /ImageC /ImageI]");
    _OUT("/Font <<");
    for (const UsedFont& f : USEDFONTS) _OUT("/F" + num(f.number) + " " + num(f0 + f.number) + " 0 R");
    _OUT(">>");
    _OUT("/XObject <<");
    // A palette image uses two object numbers and shifts those after it. With i0 = 20 and a
    // palette image first, image 1 is object 21, its palette 22, and image 2 is 20 + 2 + 1 = 23.
    int indexedBefore = 0;
    for (const ImageEntry& img : IMAGES) {
        _OUT("/I" + num(img.number) + " " + num(i0 + img.number + indexedBefore) + " 0 R");
        if (img.colorSpace == "Indexed") ++indexedBefore;
    }
    _OUT(">> >> >>");
    _OUT("endobj");
    // Information dictionary
    _NEWOBJ();
    _OUT("<< /Producer (DIZOR 0.9)");
    const std::pair<const char*, const QByteArray*> info[] = {
        {"/Title (", &TITLE}, {"/Subject (", &SUBJECT}, {"/Author (", &AUTHOR},
        {"/Keywords (", &KEYWORDS}, {"/Creator (", &CREATOR}};
    for (const auto& [name, value] : info)
        if (!isBlankText(*value)) _OUT(name + _ESCAPE(*value) + ")");
    const QDate today = platform::Clock::current().now().date();
    // Just the date comes from the clock; the time is fixed at noon.
    _OUT("/CreationDate (D:" + today.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "120000) >>");
    _OUT("endobj");
    // Catalogue
    _NEWOBJ();
    _OUT("<< /Type /Catalog");
    if (DISPLAYMODE == "fullpage") {
        _OUT("/OpenAction [2 0 R /Fit]");
    } else if (DISPLAYMODE == "fullwidth") {
        _OUT("/OpenAction [2 0 R /FitH null]");
    } else if (DISPLAYMODE == "real") {
        _OUT("/OpenAction [2 0 R /XYZ null null 1]");
    } else {
        // "default" has no digits and gives zoom 0, which PDF takes as keeping the viewer's
        // present zoom.
        qsizetype digits = 0;
        while (digits < DISPLAYMODE.size() && DISPLAYMODE[digits] >= '0' && DISPLAYMODE[digits] <= '9')
            ++digits;
        const double zoom = digits > 0 ? DISPLAYMODE.left(digits).toDouble() : 0.0;
        _OUT("/OpenAction [2 0 R /XYZ null null " + _FMTREAL(zoom / 100.0, 1) + "]");
    }
    _OUT("/Pages 1 0 R >>");
    _OUT("endobj");
    // Cross-reference table and trailer
    const quint32 xref = OUTPUTLENGTH;
    _OUT("xref");
    _OUT("0 " + num(OBJECTCOUNT + 1));
    // Cross-reference entries must be exactly 20 bytes: with the space at the end, the newline
    // from _OUT completes them.
    _OUT("0000000000 65535 f ");
    for (int i = 1; i <= OBJECTCOUNT; ++i)
        _OUT(QByteArray::number(OBJECTOFFSETS[size_t(i)]).rightJustified(10, '0') + " 00000 n ");
    _OUT("trailer");
    _OUT("<< /Size " + num(OBJECTCOUNT + 1));
    // Counts on the catalogue being the last object and the information dictionary the one before
    // it; a new object has to be written ahead of both.
    _OUT("/Root " + num(OBJECTCOUNT) + " 0 R");
    _OUT("/Info " + num(OBJECTCOUNT - 1) + " 0 R >>");
    _OUT("startxref");
    _OUT(num(xref));
    _OUT("%%EOF");
}

// ---------------------------------------------------------------------------------------------------
// Writing the file

void DIZOR::OUTPUTDEVICE(QIODevice& device) {
    for (const QByteArray& block : std::as_const(BLOCKPOINTERS)) {
        if (block.isEmpty()) continue;
        // A short write counts as a failure too.
        if (device.write(block) != block.size()) ERROR(QStringLiteral("Error writing output file"));
    }
}

void DIZOR::OUTPUT(const QString& fileName) {
    if (released_) ERROR(QStringLiteral("Document is closed"));
    // An open document is finished here. The blocks stay in memory, so a closed document can be
    // written again to another file.
    if (DOCOPEN) CLOSE();
    if (!finished_) ERROR(QStringLiteral("Document contains no page"));
    // The old file stays as it was unless the whole new one reached the disk.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) ERROR(QStringLiteral("Unable to create output file: ") + fileName);
    OUTPUTDEVICE(file);
    // If an error is thrown before this, the QSaveFile is destroyed without a commit and drops its
    // temporary file.
    if (!file.commit()) ERROR(QStringLiteral("Error writing output file"));
}

// ---------------------------------------------------------------------------------------------------
// Strings

QByteArray DIZOR::_ESCAPE(const QByteArray& text) const {
    QByteArray out = text;
    // Backslashes go first, or those added for the brackets would be doubled: "a(b" has to become
    // "a\(b".
    out.replace("\\", "\\\\");
    out.replace(")", "\\)");
    out.replace("(", "\\(");
    return out;
}
