/*
 * Checks what the PDF writer produced and builds small image inputs for it. Output is examined as
 * the bytes one operation appends, by following startxref through the cross-reference entries to
 * objects and streams, against a golden file, or through external tools. The image builders join
 * PNG chunks and JPEG segments byte by byte. RecordingOpener changes PATH for the whole process,
 * so two of them must end in the reverse order of their creation.
 */
#include "tests/reports/pdf_test_support.h"
#include "tests/common/build_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>

#include "tests/common/test_support.h"
#include "tests/common/wait_until.h"

namespace pdftest {

// The script collects its arguments in a .part file and renames it at the end, so opened.txt is
// complete as soon as it exists. A later call replaces the record.
RecordingOpener::RecordingOpener() : oldPath_(qgetenv("PATH")) {
    const QString script = bin_.filePath(QStringLiteral("xdg-open"));
    testsupport::writeBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + record().toUtf8() +
                                        ".part\"; done\nmv \"" + record().toUtf8() + ".part\" \"" + record().toUtf8() + "\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin_.path().toUtf8() + ":" + oldPath_);
}

// Runs before the member bin_ removes its folder, so PATH never names a folder already deleted.
RecordingOpener::~RecordingOpener() { qputenv("PATH", oldPath_); }

QString RecordingOpener::record() const { return bin_.filePath(QStringLiteral("opened.txt")); }

// The opener is a separate process, so its record can appear after PDFOPEN has returned. Thanks to
// the rename, waiting for the file to exist is enough.
QByteArray RecordingOpener::waitForRecord() const {
    testsupport::waitUntil([this] { return QFile::exists(record()); });
    return testsupport::readBytes(record());
}

QString fontFolder() { return buildpaths::path(buildpaths::kSourceDir) + QStringLiteral("/data/PDF_Data/"); }

// Returns what lies past the old length, so op must only add at the end and not rewrite earlier
// bytes.
QByteArray appended(DIZOR& pdf, const std::function<void()>& op) {
    const qsizetype before = pdf.documentBytes().size();
    op();
    return pdf.documentBytes().mid(before);
}

QList<QByteArray> appendedLines(DIZOR& pdf, const std::function<void()>& op) {
    QByteArray bytes = appended(pdf, op);
    if (bytes.endsWith('\n')) bytes.chop(1);
    // Splitting an empty array would give one empty piece, so this case returns no lines. Only one
    // line feed was dropped: "a\n\n" gives "a" and an empty line.
    if (bytes.isEmpty()) return {};
    return bytes.split('\n');
}

namespace {

// The object body from "<n> 0 obj\n" up to "endobj", found through the xref offset.
QByteArray objectAt(const QByteArray& pdf, qsizetype offset) {
    const qsizetype end = pdf.indexOf("endobj", offset);
    return end < 0 ? QByteArray() : pdf.mid(offset, end - offset);
}

}  // namespace

// Collects problems while it can go on, and returns early where the next step would have no
// position to read from.
QStringList structureProblems(const QByteArray& pdf) {
    QStringList problems;
    if (!pdf.startsWith("%PDF-1.3\n")) problems << "no %PDF-1.3 first line";
    if (!pdf.endsWith("\n%%EOF\n")) problems << "does not end with %%EOF and a line feed";
    const qsizetype sx = pdf.lastIndexOf("\nstartxref\n");
    if (sx < 0) return problems << "no startxref";
    // The marker is 11 bytes with its line feeds, and the offset is the line after it. Text that
    // is no number reads as 0, which fails the "xref" test below.
    const qsizetype xref = pdf.mid(sx + 11, pdf.indexOf('\n', sx + 11) - sx - 11).toLongLong();
    if (pdf.mid(xref, 5) != "xref\n") return problems << "startxref does not point at xref";
    qsizetype pos = xref + 5;
    const qsizetype headEnd = pdf.indexOf('\n', pos);
    const QList<QByteArray> head = pdf.mid(pos, headEnd - pos).split(' ');
    // Accepts one section numbered from 0. With "0 8" count is 8: entry 0 is the free one, 1 to 7
    // are objects.
    if (head.size() != 2 || head[0] != "0") return problems << "bad xref subsection line";
    const int count = head[1].toInt();
    pos = headEnd + 1;
    if (pdf.mid(pos, 20) != "0000000000 65535 f \n") problems << "bad free entry";
    QList<qsizetype> offsets(count, 0);
    for (int i = 1; i < count; ++i) {
        // Fixed 20 byte entries allow direct access: entry 3 starts 60 bytes after pos.
        const QByteArray entry = pdf.mid(pos + 20 * i, 20);
        static const QRegularExpression form(QStringLiteral("^\\d{10} 00000 n \n$"));
        if (!form.match(QString::fromLatin1(entry)).hasMatch()) {
            problems << QStringLiteral("xref entry %1 is not 20 bytes of the right form").arg(i);
            continue;
        }
        offsets[i] = entry.left(10).toLongLong();
        if (!pdf.mid(offsets[i]).startsWith(QByteArray::number(i) + " 0 obj\n"))
            problems << QStringLiteral("xref entry %1 does not point at its object").arg(i);
    }
    if (pdf.mid(pos + 20 * count, 8) != "trailer\n") problems << "no trailer after the entries";
    if (!pdf.contains("<< /Size " + QByteArray::number(count) + "\n")) problems << "trailer /Size differs";
    // Streams
    static const QRegularExpression lengthRef(QStringLiteral("/Length (\\d+)( 0 R)?"));
    for (int i = 1; i < count; ++i) {
        const QByteArray body = objectAt(pdf, offsets[i]);
        const qsizetype st = body.indexOf(">>\nstream\n");
        if (st < 0) continue;
        // Searches the dictionary only, so stream data cannot match. If " 0 R" follows, the number
        // names an object that holds the length.
        const auto m = lengthRef.match(QString::fromLatin1(body.left(st)));
        if (!m.hasMatch()) {
            problems << QStringLiteral("object %1 has a stream without /Length").arg(i);
            continue;
        }
        qsizetype length = m.captured(1).toLongLong();
        if (!m.captured(2).isEmpty()) {
            const int lenObj = int(length);
            const QByteArray lenBody = objectAt(pdf, offsets.value(lenObj));
            length = lenBody.mid(lenBody.indexOf('\n') + 1).trimmed().toLongLong();
        }
        // The searched ">>\nstream\n" is 10 bytes long, and the data starts right after it.
        const qsizetype dataStart = offsets[i] + st + 10;
        const QByteArray after = pdf.mid(dataStart + length, 10);
        if (!after.startsWith("endstream") && !after.startsWith("\nendstream"))
            problems << QStringLiteral("object %1: /Length %2 does not end at endstream").arg(i).arg(length);
        // A wrong /Length could land on the "endstream" of a later object and pass the test above,
        // so the first one after the data start must be the same. The extra 1 allows for a line
        // feed before it.
        const qsizetype realEnd = pdf.indexOf("endstream", dataStart);
        if (realEnd != dataStart + length && realEnd != dataStart + length + 1)
            problems << QStringLiteral("object %1: stream longer than its /Length").arg(i);
    }
    return problems;
}

QByteArray pageContent(const QByteArray& pdf, int page) {
    // Page i has its content stream in object 3i.
    const QByteArray head = "\n" + QByteArray::number(3 * page) + " 0 obj\n";
    // The line feed at the start of head keeps "3 0 obj" from being found inside "13 0 obj".
    const qsizetype at = pdf.indexOf(head);
    if (at < 0) return QByteArray();
    const qsizetype start = pdf.indexOf("stream\n", at) + 7;
    const qsizetype end = pdf.indexOf("endstream\n", start);
    return pdf.mid(start, end - start);
}

// A difference does not stop the test. Only the last part of the name is used for the actual
// bytes: "pdf/summary.pdf" leaves summary.pdf.actual.
void expectGolden(const QByteArray& bytes, const QString& name) {
    const QByteArray golden = testsupport::readBytes(testsupport::goldenPath(name));
    if (bytes == golden) return;
    const QString actual = QDir::temp().filePath(QFileInfo(name).fileName() + QStringLiteral(".actual"));
    testsupport::writeBytes(actual, bytes);
    ADD_FAILURE() << "differs from tests/golden/" << name.toStdString() << "; actual bytes in " << actual.toStdString();
}

ToolResult runTool(const QString& program, const QStringList& args) {
    ToolResult r;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Returned untouched, r says not started and exit code -1.
    if (!p.waitForStarted(10000)) return r;
    r.started = true;
    p.waitForFinished(60000);
    // A crashed tool has no meaningful exit code; -1 keeps it from passing for success.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAll();
    return r;
}

QString pdfToText(const QString& file) {
    // The "-" sends the text to standard output, where runTool collects it.
    const ToolResult r = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    return QString::fromUtf8(r.out);
}

namespace {

// Table-driven CRC-32, low bit first, as PNG chunks carry it. The table is filled on the first
// call; empty input gives 0.
quint32 crc32(const QByteArray& bytes) {
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes) c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// The length counts the data only, while the CRC covers type and data.
QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    return be32(quint32(data.size())) + type + data + be32(crc32(type + data));
}

}  // namespace

QByteArray pngFile(int width, int height, int bitDepth, int colorType, int interlace,
                   const QList<QPair<QByteArray, QByteArray>>& chunks) {
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr = be32(quint32(width)) + be32(quint32(height));
    ihdr += char(bitDepth);
    ihdr += char(colorType);
    ihdr += char(0);
    ihdr += char(0);
    ihdr += char(interlace);
    out += chunk("IHDR", ihdr);
    for (const auto& c : chunks) out += chunk(c.first, c.second);
    return out;
}

QByteArray pngPixels(const QByteArray& rawRows) {
    // qCompress puts a 4-byte length before the zlib stream.
    return qCompress(rawRows).mid(4);
}

QByteArray jpegHeader(unsigned char sofMarker, int width, int height, int channels) {
    QByteArray out("\xFF\xD8", 2);
    out += QByteArray("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    out += char(0xFF);
    out += char(sofMarker);
    // The length includes its own field: 2 + 1 for precision + 2 for height + 2 for width + 1 for
    // the channel count = 8, then 3 per channel, so 17 for three channels.
    const int length = 8 + 3 * channels;
    out += char(length >> 8);
    out += char(length & 0xFF);
    out += char(8);
    // A frame header holds height before width, each high byte first.
    out += char(height >> 8);
    out += char(height & 0xFF);
    out += char(width >> 8);
    out += char(width & 0xFF);
    out += char(channels);
    for (int c = 0; c < channels; ++c) {
        out += char(c + 1);
        out += char(0x11);
        out += char(0);
    }
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

}  // namespace pdftest
