#include "reports/editor/pad_print.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace padprint {
namespace {

// The copy is laid out as on a screen of 96 dots per inch.
constexpr double kSourceDpi = 96.0;
// The margins around the text on the paper: 2 cm, in pixels of that screen.
constexpr double kMarginPixels = 2.0 / 2.54 * kSourceDpi;

struct WidestLine {
    double width = 0;     // pixels from the left edge of the text to the line's end, with its block's indents
    double emPixels = 0;  // the size of the font the line begins in
};

QFont fontAt(const QTextDocument& doc, const QTextBlock& block, int offset) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() + fragment.length() > block.position() + offset)
            return fragment.charFormat().font().resolve(doc.defaultFont());
    }
    return block.charFormat().font().resolve(doc.defaultFont());
}

double emPixelsOf(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : std::max(0.0, font.pointSizeF()) * kSourceDpi / 72.0;
}

// The width of a line up to the end of its last character that is not a blank: the blanks that pad
// a report's lines to its width print nothing.
double visibleWidth(const QTextBlock& block, const QTextLine& line) {
    const QString text = block.text();
    int end = std::min<int>(line.textStart() + line.textLength(), int(text.size()));
    while (end > line.textStart() && text.at(end - 1).isSpace()) --end;
    if (end == line.textStart()) return 0.0;
    return std::min(line.naturalTextWidth(), std::abs(line.cursorToX(end) - line.cursorToX(line.textStart())));
}

// The widest line of the document laid out without wrapping, its trailing blanks left out; the alignment
// of a line does not count, as it only places the line within the width it is given.
WidestLine widestLine(const QTextDocument& doc) {
    (void)doc.size();  // the whole document laid out
    WidestLine widest;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout) continue;
        const QTextBlockFormat format = block.blockFormat();
        const double indents = format.leftMargin() + format.rightMargin() + format.indent() * doc.indentWidth();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double width = indents + (i == 0 ? format.textIndent() : 0.0) + visibleWidth(block, line);
            if (width <= widest.width) continue;
            widest.width = width;
            widest.emPixels = emPixelsOf(fontAt(doc, block, line.textStart()));
        }
    }
    return widest;
}

// The printable part of the page, in pixels of the layout's screen.
QSizeF printablePixels(const QPrinter& printer) {
    return {printer.width() * kSourceDpi / std::max(1, printer.logicalDpiX()),
            printer.height() * kSourceDpi / std::max(1, printer.logicalDpiY())};
}

// The scale at which a line of that width fits between the margins (1 when it fits as it is).
double scaleToFit(const QPrinter& printer, double lineWidth) {
    const double room = printablePixels(printer).width() - 2 * kMarginPixels;
    if (lineWidth <= room || lineWidth <= 0) return 1.0;
    return std::max(room, 1.0) / lineWidth;
}

}  // namespace

PageFit printLinesWhole(const QTextDocument& document, QPrinter& printer) {
    QImage screen(1, 1, QImage::Format_RGB32);  // outlives the copy, whose layout measures on it
    screen.setDotsPerMeterX(int(kSourceDpi / 0.0254 + 0.5));
    screen.setDotsPerMeterY(int(kSourceDpi / 0.0254 + 0.5));
    const std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&screen);
    QTextOption oneLine = copy->defaultTextOption();
    oneLine.setWrapMode(QTextOption::NoWrap);
    copy->setDefaultTextOption(oneLine);
    const WidestLine widest = widestLine(*copy);
    const auto points = [&widest](double scale) { return widest.emPixels * scale * 72.0 / kSourceDpi; };

    PageFit fit;
    fit.scale = scaleToFit(printer, widest.width);
    if (fit.scale < 1.0 && points(fit.scale) < kReadablePoints && printer.pageLayout().orientation() == QPageLayout::Portrait) {
        printer.setPageOrientation(QPageLayout::Landscape);
        fit.turned = true;
        fit.scale = scaleToFit(printer, widest.width);
    }
    if (fit.scale < 1.0 && widest.emPixels > 0 && points(fit.scale) < kSmallestPoints) {
        fit.scale = kSmallestPoints / points(1.0);
        fit.wrapped = true;
        QTextOption wrapping = oneLine;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        copy->setDefaultTextOption(wrapping);
    }

    // The page of the copy is the printable part of the paper at the scale: the printout draws it
    // scaled onto the paper, margins of 2 cm on the paper included.
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    const double margin = kMarginPixels / fit.scale;
    frame.setLeftMargin(margin);
    frame.setRightMargin(margin);
    frame.setTopMargin(margin);
    frame.setBottomMargin(margin);
    copy->rootFrame()->setFrameFormat(frame);
    copy->setPageSize(printablePixels(printer) / fit.scale);
    copy->print(&printer);
    return fit;
}

}  // namespace padprint
