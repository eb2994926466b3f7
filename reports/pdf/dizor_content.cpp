// Page content of the PDF writer: colours, line width, position, cells, multi-line cells, free text,
// rectangles and lines. y values are top-down user units; the page transform flips them, so every y
// (and every height) is written negated.
#include "reports/pdf/dizor.h"

namespace {

// Turns drawing calls in user units into PDF operators and hands them to _OUT. Colours, line width
// and position are kept in fields: the cell methods start at CURX and CURY and move them, while
// DRAWTEXT, RECT and LINE take their own coordinates and leave the position alone. MULTICELL finds
// the width table, _MULTICELL breaks the text into lines, CELL places each line and multiCellFrame
// draws the border. Cells, text and shapes need an open page; the setters also work before the
// first one.
QByteArray realText(double v, int decimals) { return _FMTREAL(v, decimals); }

}  // namespace

void DIZOR::requirePage() const {
    if (PAGECOUNT == 0) ERROR(QStringLiteral("No page open"));
}

QByteArray DIZOR::colorText(int r, int g, int b, const char* grey, const char* rgb) const {
    // A g of -1, the default, selects a grey level taken from r; black is written as grey too.
    // Components from 0 to 255 are scaled to 0 to 1, so 128 becomes 0.502.
    if ((r == 0 && g == 0 && b == 0) || g == -1) return realText(r / 255.0, 3) + grey;
    return realText(r / 255.0, 3) + " " + realText(g / 255.0, 3) + " " + realText(b / 255.0, 3) + rgb;
}

void DIZOR::SETDRAWCOLOR(int r, int g, int b) {
    DRAWCOLOR = colorText(r, g, b, " G", " RG");
    if (PAGECOUNT > 0) _OUT(DRAWCOLOR);
}

void DIZOR::SETFILLCOLOR(int r, int g, int b) {
    FILLCOLOR = colorText(r, g, b, " g", " rg");
    SEPARATETEXTCOLOR = FILLCOLOR != TEXTCOLOR;
    if (PAGECOUNT > 0) _OUT(FILLCOLOR);
}

void DIZOR::SETTEXTCOLOR(int r, int g, int b) {
    TEXTCOLOR = colorText(r, g, b, " g", " rg");
    // Nothing is written here, because PDF paints text with the fill colour; CELL and DRAWTEXT
    // switch to TEXTCOLOR around the text when this flag is set.
    SEPARATETEXTCOLOR = FILLCOLOR != TEXTCOLOR;
}

void DIZOR::SETLINEWIDTH(double width) {
    LINEWIDTH = width;
    if (PAGECOUNT > 0) _OUT(realText(width, 4) + " w");
}

double DIZOR::SETX(double x) {
    CURX = x >= 0 ? x : PAGEWIDTH + x;
    return CURX;
}

double DIZOR::SETY(double y) {
    CURX = LEFTMARGIN;
    CURY = y >= 0 ? y : PAGEHEIGHT + y;
    return CURY;
}

void DIZOR::SETXY(double x, double y) {
    // SETY puts CURX back to the left margin, so it has to run before SETX.
    SETY(y);
    SETX(x);
}

void DIZOR::LN(std::optional<double> h) {
    CURX = LEFTMARGIN;
    CURY += h ? *h : LASTHEIGHT;
}

void DIZOR::CELL(double w, double h, const QByteArray& txt, int border, int ln, const QByteArray& align, int fill) {
    requirePage();
    if (CURY + h > BREAKTRIGGER && AUTOPAGEBREAK && !FOOTERRUNNING && !headerRunning_) {
        const double x = CURX;
        ADDPAGE();
        CURX = x;
        // Word spacing starts at zero on a new page, so a justified line that caused the break
        // must have its spacing written again.
        if (WORDSPACING > 0) _OUT(realText(WORDSPACING, 4) + " Tw");
    }
    if (w == 0) w = PAGEWIDTH - LEFTMARGIN - CURX;
    QByteArray line;
    if (fill == 1 || border == 1) {
        line += realText(CURX, 4) + pdfNegated(CURY, 4) + " " + realText(w, 4) + pdfNegated(h, 4) + " re ";
        if (fill == 1 && border == 1) line += "B ";
        else if (fill == 1) line += "f ";
        else line += "S ";
    }
    if (!txt.isEmpty()) {
        double dx = CELLMARGIN;
        if (align == "R") dx = w - CELLMARGIN - GETSTRINGWIDTH(txt);
        else if (align == "C") dx = (w - GETSTRINGWIDTH(txt)) / 2;
        const QByteArray escaped = _ESCAPE(txt);
        if (SEPARATETEXTCOLOR) line += "q " + TEXTCOLOR + " ";
        // The baseline lies 0.3 of the font size below the middle of the cell: with CURY 20, h 10
        // and FONTSIZE 4 it is at 26.2.
        line += "BT " + realText(CURX + dx, 5) + pdfNegated(CURY + 0.5 * h + 0.3 * FONTSIZE, 5) + " Td (" + escaped +
                ") Tj ET";
        if (SEPARATETEXTCOLOR) line += " Q";
    }
    if (!line.isEmpty()) _OUT(line);
    LASTHEIGHT = h;
    if (ln == 1) {
        CURX = LEFTMARGIN;
        CURY += h;
    } else {
        CURX += w;
    }
}

void DIZOR::MULTICELL(double w, double h, const QByteArray& txt, int border, const QByteArray& align, int fill) {
    requirePage();
    const int entry = _FINDFONT(FONTFAMILY + FONTSTYLE);
    if (entry == 0) return;
    bool isNew = false;
    const int number = _FONTINDEX(FONTTABLE[entry - 1].baseName, isNew);
    if (number == 0 || !USEDFONTS[number - 1].widths) return;
    // A copy is passed because CELL can start a page, and a HEADER that selects a new font appends
    // to USEDFONTS and could move the table.
    const WidthTable widths = *USEDFONTS[number - 1].widths;
    _MULTICELL(w, h, txt, border, align, fill, widths);
}

namespace {
enum FrameForm { ExplicitBreak, Wrapped, LastLine };
}

void DIZOR::multiCellFrame(double x0, double w, double h, int form, int lineNumber) {
    const double y1 = CURY - h;
    // CELL has already moved CURY down, so y1 is the top of the line. The top edge is only added
    // to the path here; the S written below strokes it.
    if (lineNumber == 1) _OUT(realText(x0, 5) + pdfNegated(y1, 5) + " m " + realText(x0 + w, 5) + pdfNegated(y1, 5) + " l");
    if (form == ExplicitBreak)
        _OUT(realText(x0, 5) + pdfNegated(y1, 5) + " m " + realText(x0, 5) + pdfNegated(CURY, 5) + " l " + realText(x0 + w, 5) +
             pdfNegated(y1, 5) + " m " + realText(x0 + w, 5) + pdfNegated(CURY, 5) + " l S");
    else
        _OUT(realText(x0, 5) + pdfNegated(y1, 5) + " m " + realText(x0, 5) + pdfNegated(CURY, 5) + " l " + realText(x0 + w, 5) +
             pdfNegated(CURY, 5) + " l " + realText(x0 + w, 5) + pdfNegated(y1, 5) + " l S");
}

void DIZOR::_MULTICELL(double w, double h, const QByteArray& txt, int border, const QByteArray& align, int fill,
                       const WidthTable& widths) {
    requirePage();
    const double x0 = CURX;
    if (w == 0) w = PAGEWIDTH - LEFTMARGIN - x0;
    // Largest line width in the units of the width table, thousandths of the font size: w 50,
    // CELLMARGIN 1 and FONTSIZE 4 give 12000.
    const double wmax = (w - 2 * CELLMARGIN) * 1000 / FONTSIZE;
    const bool justify = align == "J";

    // Carriage returns separate lines: CR LF and a lone LF both end a line.
    QByteArray s = txt;
    s.replace("\r\n", "\r");
    s.replace('\n', '\r');
    qsizetype n = s.size();
    // One final separator is dropped so that it adds no empty line; a second one still does.
    if (n > 0 && s[n - 1] == '\r') --n;

    // sep is the last space of the current line, j its first character, l the width so far, ls the
    // width before sep and ns the number of spaces.
    qsizetype sep = -1;
    qsizetype j = 0;
    qsizetype i = 0;
    qint64 l = 0;
    int ns = 0;
    qint64 ls = 0;
    int lineNumber = 1;
    auto zeroSpacing = [&] {
        if (justify) {
            WORDSPACING = 0;
            _OUT("0 Tw");
        }
    };
    while (i < n) {
        const char c = s[i];
        if (c == '\r') {
            zeroSpacing();
            CELL(w, h, s.mid(j, i - j), 0, 1, align, fill);
            ++i;
            // CELL with ln 1 returns to the left margin, but the following lines must start at the
            // x of this block.
            CURX = x0;
            sep = -1;
            j = i;
            l = 0;
            ns = 0;
            if (border > 0) multiCellFrame(x0, w, h, ExplicitBreak, lineNumber);
            ++lineNumber;
            continue;
        }
        if (c == ' ') {
            sep = i;
            ls = l;
            ++ns;
        }
        l += widths[static_cast<unsigned char>(c)];
        if (double(l) > wmax) {
            if (sep == -1) {
                // A character wider than the whole line is still taken, otherwise the loop would
                // never advance.
                if (i == j) ++i;
                zeroSpacing();
                CELL(w, h, s.mid(j, i - j), 0, 1, align, fill);
            } else {
                if (justify) {
                    // ns includes the space at the break, which is not printed, so the slack is
                    // shared by ns - 1 gaps: wmax 12000, ls 11000, ns 3 and FONTSIZE 4 give 2
                    // units each.
                    WORDSPACING = ns > 1 ? (wmax - double(ls)) / 1000 * FONTSIZE / (ns - 1) : 0;
                    _OUT(realText(WORDSPACING, 6) + " Tw");
                }
                CELL(w, h, s.mid(j, sep - j), 0, 1, align, fill);
                i = sep + 1;
            }
            CURX = x0;
            sep = -1;
            j = i;
            l = 0;
            ns = 0;
            if (border > 0) multiCellFrame(x0, w, h, Wrapped, lineNumber);
            ++lineNumber;
        } else {
            ++i;
        }
    }
    zeroSpacing();
    CELL(w, h, s.mid(j, n - j), 0, 1, align, fill);
    if (border > 0) multiCellFrame(x0, w, h, LastLine, lineNumber);
}

void DIZOR::DRAWTEXT(double x, double y, const QByteArray& txt) {
    requirePage();
    QByteArray line = "BT " + realText(x, 5) + pdfNegated(y, 5) + " Td (" + _ESCAPE(txt) + ") Tj ET";
    if (SEPARATETEXTCOLOR) line = "q " + TEXTCOLOR + " " + line + " Q";
    _OUT(line);
}

void DIZOR::RECT(double x, double y, double w, double h, const QByteArray& style) {
    requirePage();
    const char* op = style == "F" ? "f" : (style == "FD" || style == "DF") ? "B" : "S";
    _OUT(realText(x, 4) + pdfNegated(y, 4) + " " + realText(w, 4) + pdfNegated(h, 4) + " re " + op);
}

void DIZOR::LINE(double x1, double y1, double x2, double y2) {
    requirePage();
    _OUT(realText(x1, 4) + pdfNegated(y1, 4) + " m " + realText(x2, 4) + pdfNegated(y2, 4) + " l S");
}
