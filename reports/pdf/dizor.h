#pragma once
// DIZOR: the program's own PDF 1.3 document writer. Pages are A4, fonts are the fourteen standard PDF
// fonts (measured with the width tables of the font folder, never embedded), page contents are written
// uncompressed, pictures are PNG (Flate with PNG predictors) and JPEG (DCT), passed through undecoded.
//
// The whole document is built in memory, in blocks of 65520 bytes, and written to the file in one go
// by OUTPUT (a temporary file in the same folder, flushed and renamed over the target).
//
// Texts are byte strings in the single-byte encoding of the fonts (WinAnsi for the text fonts); use
// pdfText() to turn program text into such bytes. Every fault goes through ERROR: a "PDF Error" box
// with "DIZOR error: " and the message, then a DizorError exception; the operation is abandoned.
//
// Usage: construct, OPEN, optional SETTITLE..., ADDPAGE, font/colour/cell operations, OUTPUT(file).
// Subclasses override HEADER and FOOTER to print running heads and page numbers.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <exception>
#include <optional>
#include <vector>

class QIODevice;

// The typed error of the writer. The box has already been shown when it is thrown.
class DizorError : public std::exception {
public:
    explicit DizorError(QString message);
    const char* what() const noexcept override { return utf8_.constData(); }
    const QString& message() const { return message_; }

private:
    QString message_;
    QByteArray utf8_;
};

// Number text for PDF operators: the value rounded to `decimals` decimals, "." as decimal point,
// without trailing zeros after the point and without a trailing point (12.345678, 4 -> "12.3457").
QByteArray _FMTREAL(double value, int decimals);

// Program text as PDF text bytes: the Turkish letters replaced by plain ones (ş -> s, İ -> I, ...),
// then the single-byte code page shared by the fonts' WinAnsi encoding.
QByteArray pdfText(const QString& text);

class DIZOR {
public:
    static constexpr int kBlockSize = 65520;
    static constexpr int kMaxBlocks = 1024;
    static constexpr int kMaxObjects = 8192;
    static constexpr qint64 kMaxWidthTableBytes = 32000;
    static constexpr qint64 kMaxJpegBytes = 65000;

    using WidthTable = std::array<qint16, 256>;

    struct FontTableEntry {
        QByteArray key;       // upper case, family and style letters, such as HELVETICAB
        QByteArray baseName;  // standard name written into the document, such as Helvetica-Bold
    };
    struct UsedFont {
        QByteArray baseName;
        int number = 0;                    // /F<number> in page streams
        std::optional<WidthTable> widths;  // none until the width table is loaded
    };
    struct ImageEntry {
        QString key;              // file path as registered; matched without regard to letter case
        int width = 0;            // pixels
        int height = 0;           // pixels
        QByteArray colorSpace;    // DeviceGray, DeviceRGB, DeviceCMYK or Indexed
        int bitsPerComponent = 0;
        QByteArray filter;        // FlateDecode or DCTDecode
        QByteArray data;          // picture data written as the image stream
        int number = 0;           // position in IMAGES, /I<number> in page streams
        QByteArray decodeParms;   // line of its own in the image dictionary when not empty
        QByteArray palette;       // 3 bytes per colour of an Indexed image
        QByteArray transparency;  // numbers of the colour-key mask
    };

    // Orientation "P"/"portrait"/"L"/"landscape" (any letter case); unit exactly "pt", "mm", "cm" or
    // "in". The folders are put in front of width-table and image file names unchanged, so they are
    // passed with a trailing separator.
    explicit DIZOR(const QString& orientation = QStringLiteral("P"), const QString& unit = QStringLiteral("mm"),
                   const QString& fontFolder = QString(), const QString& imageFolder = QString());
    virtual ~DIZOR();
    DIZOR(const DIZOR&) = delete;
    DIZOR& operator=(const DIZOR&) = delete;

    // --- document, pages and file ---
    void _ADDFONT(const QByteArray& key, const QByteArray& baseName);
    void _BEGINDOC();
    void _BEGINPAGE();
    void _ENDDOC();
    QByteArray _ESCAPE(const QByteArray& text) const;
    void _ENDPAGE();
    void SETTITLE(const QByteArray& text) { TITLE = text; }
    void SETSUBJECT(const QByteArray& text) { SUBJECT = text; }
    void SETAUTHOR(const QByteArray& text) { AUTHOR = text; }
    void SETKEYWORDS(const QByteArray& text) { KEYWORDS = text; }
    void SETCREATOR(const QByteArray& text) { CREATOR = text; }
    void SETMARGINS(double left, double top);
    void SETDISPLAYMODE(const QByteArray& mode, int zoom = 100);
    void SETAUTOPAGEBREAK(bool on, double margin);
    int PAGENO() const { return PAGECOUNT; }
    void _CLEANUP();
    void _BUFOUT(const QByteArray& text);
    void _OUT(const QByteArray& text);
    int _NEWOBJ();
    void OPEN();
    void ADDPAGE();
    void CLOSE();
    void OUTPUT(const QString& fileName);
    // Writes the finished document to an open device; a short write is "Error writing output file".
    void OUTPUTDEVICE(QIODevice& device);
    void DESTROY();
    [[noreturn]] void ERROR(const QString& message) const;
    virtual void HEADER() {}
    virtual void FOOTER() {}
    int _FINDFONT(const QByteArray& key) const;
    // Big-endian 32-bit number at `pos` of `data`; false (and nothing read) when fewer than 4 bytes remain.
    static bool _FREADINT(const QByteArray& data, qsizetype& pos, qint32& value);
    // The document bytes: the used part of every block, in order.
    QByteArray documentBytes() const;

    // --- fonts ---
    void SETFONT(const QByteArray& family, const QByteArray& style = QByteArray(), double size = 0);
    bool _SETFONT(const QByteArray& family, const QByteArray& style, double size);
    void SETFONTSIZE(double size) { _SETFONTSIZE(size); }
    void _SETFONTSIZE(double size);
    double GETSTRINGWIDTH(const QByteArray& text);
    double _GETSTRINGWIDTH(const QByteArray& text, const WidthTable& widths) const;
    int _FONTINDEX(const QByteArray& baseName, bool& isNew);
    void _LOADFONTTABLE(int fontNumber, const QByteArray& family, const QByteArray& style);
    // Parses width-table text into `widths`; `path` names the file in messages. Exposed for tests.
    void parseWidthTable(const QByteArray& text, WidthTable& widths) const;

    // --- text, cells and drawing ---
    void SETDRAWCOLOR(int r, int g = -1, int b = -1);
    void SETFILLCOLOR(int r, int g = -1, int b = -1);
    void SETTEXTCOLOR(int r, int g = -1, int b = -1);
    void SETLINEWIDTH(double width);
    double GETX() const { return CURX; }
    double GETY() const { return CURY; }
    double SETX(double x);
    double SETY(double y);
    void SETXY(double x, double y);
    void LN(std::optional<double> h = std::nullopt);
    void CELL(double w, double h, const QByteArray& txt = QByteArray(), int border = 0, int ln = 0,
              const QByteArray& align = QByteArray(), int fill = 0);
    void MULTICELL(double w, double h, const QByteArray& txt, int border = 0,
                   const QByteArray& align = QByteArrayLiteral("J"), int fill = 0);
    void _MULTICELL(double w, double h, const QByteArray& txt, int border, const QByteArray& align, int fill,
                    const WidthTable& widths);
    void DRAWTEXT(double x, double y, const QByteArray& txt);
    void RECT(double x, double y, double w, double h, const QByteArray& style = QByteArray());
    void LINE(double x1, double y1, double x2, double y2);

    // --- images ---
    void IMAGE(const QString& file, double x, double y, double w, double h = 0,
               const QString& type = QString());
    int _FINDIMAGE(const QString& file) const;
    ImageEntry _PARSEPNG(const QString& file) const;
    ImageEntry _PARSEJPG(const QString& file) const;

    // --- fields ---
    int PAGECOUNT = 0;
    int OBJECTCOUNT = 1;
    quint32 STREAMSTART = 0;
    std::vector<quint32> OBJECTOFFSETS;  // index = object number, 1..kMaxObjects
    QList<QByteArray> BLOCKPOINTERS;     // used bytes of each block; at most kMaxBlocks
    int BLOCKCOUNT = 0;
    quint32 OUTPUTLENGTH = 0;
    QString FONTFOLDER;
    QString IMAGEFOLDER;
    double PAGEWIDTHPT = 595.3;
    double PAGEHEIGHTPT = 841.9;
    double PAGEWIDTH = 0;
    double PAGEHEIGHT = 0;
    double LEFTMARGIN = 0;
    double TOPMARGIN = 0;
    double CELLMARGIN = 0;
    double CURX = 0;
    double CURY = 0;
    double LASTHEIGHT = 0;
    double SCALE = 1;
    double LINEWIDTH = 0;
    QList<FontTableEntry> FONTTABLE;
    QList<UsedFont> USEDFONTS;
    QList<ImageEntry> IMAGES;
    QByteArray FONTFAMILY;
    QByteArray FONTSTYLE;
    double FONTSIZEPT = 12;
    double FONTSIZE = 0;
    QByteArray DRAWCOLOR = "0 G";
    QByteArray FILLCOLOR = "0 g";
    QByteArray TEXTCOLOR = "0 g";
    bool SEPARATETEXTCOLOR = false;
    double WORDSPACING = 0;
    bool AUTOPAGEBREAK = true;
    double BREAKTRIGGER = 0;
    bool FOOTERRUNNING = false;
    bool DOCOPEN = false;
    QByteArray DISPLAYMODE = "fullwidth";
    QByteArray TITLE, SUBJECT, AUTHOR, KEYWORDS, CREATOR;

    // Block lengths, for callers that look at the block layout.
    int blockLength(int index) const { return int(BLOCKPOINTERS.value(index).size()); }
    bool isFinished() const { return finished_; }

private:
    void requirePage() const;
    QByteArray colorText(int r, int g, int b, const char* grey, const char* rgb) const;
    void writeFontSelection(int fontNumber);
    void multiCellFrame(double x0, double w, double h, int form, int lineNumber);

    bool headerRunning_ = false;  // HEADER runs: no automatic page break (it would start HEADER again)
    bool finished_ = false;  // CLOSE has finished the document: nothing more is appended
    bool released_ = false;  // DESTROY has released the blocks
};

// " -" followed by the value, the form in which the writer negates a top-down y (or a height) for PDF's
// bottom-up coordinates; a negative value is written as its plain magnitude, never with two signs.
QByteArray pdfNegated(double value, int decimals);
