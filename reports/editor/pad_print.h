#pragma once
// The report editor's printout: every line of the text stands whole on one line of paper.
//
// A report line is up to 100 characters of the editor's wide fixed-pitch font, about twice what an
// upright A4 page holds at its screen size. The printout is a copy of the document laid out as on a
// screen of 96 dots per inch and drawn onto the page: at its own size when its widest line fits the
// printable width inside 2 cm margins (a line measured to its last character: the blanks that pad a
// short report's lines to 100 characters print nothing), else drawn smaller, as if its fonts were
// scaled, so that the line fits. When that would print the font of the widest line under kReadablePoints on an upright page, the
// page is turned to landscape. A line that not even then fits at kSmallestPoints (no report has one)
// wraps at that size. The document in the editor is left as it is.
class QPrinter;
class QTextDocument;

namespace padprint {

constexpr double kReadablePoints = 7.0;
constexpr double kSmallestPoints = 4.0;

// How the text went onto the page.
struct PageFit {
    double scale = 1.0;    // printed size per size on the screen
    bool turned = false;   // the page was turned to landscape
    bool wrapped = false;  // the widest line was too wide even so, and lines wrap
};

// Prints the document onto the printer (set up by the print dialog).
PageFit printLinesWhole(const QTextDocument& document, QPrinter& printer);

}  // namespace padprint
