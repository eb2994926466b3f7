#pragma once
// Helpers of the PDF writer tests: the shipped width tables, the bytes an operation appends, a
// structural check of a finished PDF, the poppler and qpdf tools, and builders of small PNG and JPEG
// files.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "reports/pdf/dizor.h"

namespace pdftest {

// The shipped width tables, with a trailing separator.
QString fontFolder();

// The bytes that `op` appends to the document.
QByteArray appended(DIZOR& pdf, const std::function<void()>& op);
// The same split into lines (without their line feeds).
QList<QByteArray> appendedLines(DIZOR& pdf, const std::function<void()>& op);

// Problems found in a finished PDF: header and end line, every cross-reference entry 20 bytes and
// pointing at "<n> 0 obj", startxref pointing at "xref", the trailer's /Size, and every stream's
// /Length (direct or through a length object) equal to its data. Empty when the file is sound.
QStringList structureProblems(const QByteArray& pdf);

// The content stream of page `page` (1-based) of a finished PDF, as written.
QByteArray pageContent(const QByteArray& pdf, int page);

// Expects `bytes` to equal the golden file tests/golden/<name>; on a difference the actual bytes are
// left in the temporary folder for a look.
void expectGolden(const QByteArray& bytes, const QString& name);

struct ToolResult {
    bool started = false;
    int exitCode = -1;
    QByteArray out;  // standard output and error together
};
ToolResult runTool(const QString& program, const QStringList& args);
// pdftotext -layout of the file, as UTF-8 text.
QString pdfToText(const QString& file);

// A desktop opener "xdg-open" put first on the search path for the lifetime of the object; it records
// its arguments, one per line.
class RecordingOpener {
public:
    RecordingOpener();
    ~RecordingOpener();
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;
    QString record() const;
    // Waits (up to five seconds) for the detached opener to finish writing its record; the record.
    QByteArray waitForRecord() const;

private:
    QTemporaryDir bin_;
    QByteArray oldPath_;
};

// A PNG file from its parts; chunks are (type, data) pairs written with correct lengths and CRCs.
QByteArray pngFile(int width, int height, int bitDepth, int colorType, int interlace,
                   const QList<QPair<QByteArray, QByteArray>>& chunks);
// zlib-compressed scanlines for a PNG (each row: filter byte 0, then the row's bytes).
QByteArray pngPixels(const QByteArray& rawRowsWithFilterBytes);
// A JPEG header: SOI, an APP0 segment, a frame header of the given marker (0xC0, 0xC2, ...),
// then EOI. Enough for the writer's reader; not a decodable picture.
QByteArray jpegHeader(unsigned char sofMarker, int width, int height, int channels);

}  // namespace pdftest
