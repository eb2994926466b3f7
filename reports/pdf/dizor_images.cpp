// Pictures of the PDF writer. PNG picture data and JPEG files go into the document undecoded (Flate
// with PNG predictors, DCT). Both readers are our own and bounds-checked: every length is checked
// against what is left of the file, and a picture is registered only after it was read in full.
#include <QFile>
#include <cmath>

#include "reports/pdf/dizor.h"

namespace {

QByteArray imageNumber(double v, int decimals) { return _FMTREAL(v, decimals); }

// How much of a JPEG file is searched for its frame header; the file itself may be no larger than
// DIZOR::kMaxJpegBytes anyway.
constexpr qint64 kJpegHeaderScan = 1 << 20;

struct JpegInfo {
    int width = 0;
    int height = 0;
    int channels = 0;
};

// Width, height and channel count from the first frame header (SOF0..SOF15 but DHT, JPG and DAC).
bool readJpegInfo(const QByteArray& data, JpegInfo& info) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    // The size test comes first, so that the two marker bytes are read only from a file that has
    // them.
    if (size < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
    qsizetype pos = 2;
    // Each pass handles one marker: skip its 0xFF bytes, read the code, then read the frame or
    // step over the segment.
    while (pos < size) {
        if (p[pos] != 0xFF) return false;
        while (pos < size && p[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= size) return false;
        const unsigned char marker = p[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;  // image data or end before any frame
        if (size - pos < 2) return false;
        // The length is big-endian and counts its own two bytes, so 2 is the smallest valid value.
        // pos stays on the length field: bytes 00 10 mean 16, and adding 16 lands on the next
        // marker.
        const int length = (p[pos] << 8) | p[pos + 1];
        if (length < 2 || size - pos < length) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Counted from the length field, bytes 3 and 4 are the height, 5 and 6 the width and 7
            // the channel count, hence at least eight bytes. Height bytes 01 E0 give 480.
            if (length < 8) return false;
            info.height = (p[pos + 3] << 8) | p[pos + 4];
            info.width = (p[pos + 5] << 8) | p[pos + 6];
            info.channels = p[pos + 7];
            return info.width > 0 && info.height > 0 && info.channels > 0;
        }
        pos += length;
    }
    return false;
}

}  // namespace

// A file is parsed on its first use; later calls with the same path find the entry in IMAGES and
// only add drawing operators to the page.
void DIZOR::IMAGE(const QString& fileIn, double x, double y, double w, double h, const QString& typeIn) {
    requirePage();
    QString file = fileIn;
    // A bare name is taken from IMAGEFOLDER, a name with either kind of slash is used as it is.
    // This must come before the search, because the completed path is the key.
    if (!file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'))) file = IMAGEFOLDER + file;
    int n = _FINDIMAGE(file);
    if (n == 0) {
        QString type = typeIn;
        if (type.isEmpty()) {
            const qsizetype dot = file.indexOf(QLatin1Char('.'));
            if (dot < 0) ERROR(QStringLiteral("Image file has no extension and no type was specified: ") + file);
            type = file.mid(dot + 1);
        }
        type = type.toLower();
        ImageEntry entry;
        if (type == QLatin1String("jpg") || type == QLatin1String("jpeg"))
            entry = _PARSEJPG(file);
        else if (type == QLatin1String("png"))
            entry = _PARSEPNG(file);
        else
            ERROR(QStringLiteral("Unsupported image file type: ") + type);
        entry.key = file;
        // Numbers start at 1 and equal the list position plus one. _FINDIMAGE and the index n - 1
        // below rely on that, so entries must not be removed or reordered.
        entry.number = int(IMAGES.size()) + 1;
        IMAGES.append(entry);
        n = entry.number;
    }
    const ImageEntry& img = IMAGES[n - 1];
    // A height of 0 asks for the picture's own proportions, rounded to two decimals: w = 50 for a
    // picture of 300 by 200 gives h = 33.33. The divisor is not 0, since both readers reject such
    // a width.
    if (h == 0) h = std::round(w * img.height / img.width * 100.0) / 100.0;
    _OUT("q " + imageNumber(w, 5) + " 0 0 " + imageNumber(h, 5) + " " + imageNumber(x, 5) + pdfNegated(y + h, 5) + " cm /I" +
         QByteArray::number(n) + " Do Q");
}

// Returns the list position plus one, or 0 when the file is not registered yet. Paths that differ
// only in case count as the same picture.
int DIZOR::_FINDIMAGE(const QString& file) const {
    for (int i = 0; i < IMAGES.size(); ++i)
        if (IMAGES[i].key.compare(file, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

// One cursor, pos, walks through the signature, the IHDR chunk and the chunks after it; _FREADINT
// moves it past each number it reads. The code after each check counts on ERROR not returning.
// Checksums are stepped over, not compared.
DIZOR::ImageEntry DIZOR::_PARSEPNG(const QString& file) const {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) ERROR(QStringLiteral("Can't Open Image file: ") + file);
    const QByteArray data = in.readAll();
    in.close();
    const auto byteAt = [&](qsizetype at) { return static_cast<unsigned char>(data[at]); };
    const auto incorrect = [&]() { ERROR(QStringLiteral("Incorrect PNG file: ") + file); };

    static const char signature[] = {char(137), 'P', 'N', 'G', '\r', '\n', char(26), '\n'};
    if (data.size() < 8 || data.left(8) != QByteArray(signature, 8)) ERROR(QStringLiteral("Not a PNG file: ") + file);
    qsizetype pos = 8;
    qint32 length = 0;
    if (!_FREADINT(data, pos, length) || data.size() - pos < 4 || data.mid(pos, 4) != "IHDR") incorrect();
    pos += 4;
    qint32 width = 0;
    qint32 height = 0;
    // Testing the rest of the header and its checksum together keeps the five single-byte reads
    // below inside the data.
    if (!_FREADINT(data, pos, width) || !_FREADINT(data, pos, height) || data.size() - pos < 5 + 4) incorrect();
    if (width <= 0 || height <= 0) incorrect();
    const int bits = byteAt(pos);
    const int colorType = byteAt(pos + 1);
    const int compression = byteAt(pos + 2);
    const int filter = byteAt(pos + 3);
    const int interlace = byteAt(pos + 4);
    pos += 5 + 4;  // the header's last five bytes and its checksum

    ImageEntry img;
    img.width = width;
    img.height = height;
    img.bitsPerComponent = bits;
    if (bits > 8) ERROR(QStringLiteral("16-bit depth not supported: ") + file);
    if (colorType == 0) img.colorSpace = "DeviceGray";
    else if (colorType == 2) img.colorSpace = "DeviceRGB";
    else if (colorType == 3) img.colorSpace = "Indexed";
    else ERROR(QStringLiteral("Alpha channel not supported: ") + file);
    if (compression != 0) ERROR(QStringLiteral("Unknown compression method: ") + file);
    if (filter != 0) ERROR(QStringLiteral("Unknown filter method: ") + file);
    if (interlace != 0) ERROR(QStringLiteral("Interlacing not supported: ") + file);
    // The data stays compressed and row-filtered, so the PDF viewer needs the row layout to undo
    // it. Grey and palette pictures have one channel per pixel, RGB has three: an 8-bit RGB
    // picture 100 wide gets Colors 3, BitsPerComponent 8 and Columns 100.
    img.decodeParms = "/DecodeParms << /Predictor 15 /Colors " + QByteArray(colorType == 2 ? "3" : "1") +
                      " /BitsPerComponent " + QByteArray::number(bits) + " /Columns " + QByteArray::number(width) +
                      " >>";

    while (pos < data.size()) {
        if (!_FREADINT(data, pos, length) || data.size() - pos < 4) incorrect();
        const QByteArray type = data.mid(pos, 4);
        pos += 4;
        if (type == "IEND") break;
        // The chunk's data and its checksum must be in the file.
        if (length < 0 || data.size() - pos < qsizetype(length) + 4) incorrect();
        const QByteArray chunk = data.mid(pos, length);
        if (type == "PLTE") {
            img.palette = chunk;
        } else if (type == "tRNS") {
            // Grey has one two-byte transparent value. A PDF colour mask wants a lowest and a
            // highest value, so the number is written twice: bytes 00 80 give "128 128 ".
            if (colorType == 0) {
                if (chunk.size() < 2) incorrect();
                const QByteArray v = QByteArray::number((byteAt(pos) << 8) | byteAt(pos + 1));
                img.transparency = v + " " + v + " ";
            } else if (colorType == 2) {
                // RGB has three two-byte values, each doubled in the same way: 00 FF 00 00 00 10
                // gives "255 255 0 0 16 16".
                if (chunk.size() < 6) incorrect();
                QByteArray t;
                for (int k = 0; k < 3; ++k) {
                    const QByteArray v = QByteArray::number((byteAt(pos + 2 * k) << 8) | byteAt(pos + 2 * k + 1));
                    t += (k ? " " : "") + v + " " + v;
                }
                img.transparency = t;
            } else {
                // A palette picture has one alpha byte per palette entry, and only the first entry
                // with alpha 0 becomes the mask: bytes FF 00 give "1 1 ". Without a zero byte no
                // mask is set.
                const qsizetype zero = chunk.indexOf('\0');
                if (zero >= 0) img.transparency = QByteArray::number(zero) + " " + QByteArray::number(zero) + " ";
            }
        } else if (type == "IDAT") {
            // The picture data may be split over several IDAT chunks that form one compressed
            // stream, so they are joined in file order. The limit is tested before the append.
            if (img.data.size() + chunk.size() > kBlockSize) ERROR(QStringLiteral("Png file is too large: ") + file);
            img.data += chunk;
        }
        pos += qsizetype(length) + 4;
        if (length == 0) break;
    }
    if (img.colorSpace == "Indexed" && img.palette.isEmpty()) ERROR(QStringLiteral("Missing palette in: ") + file);
    // Palette entries are three bytes each, and an index of at most 8 bits reaches 256 of them, so
    // 768 bytes is the upper bound.
    if (img.colorSpace == "Indexed" && (img.palette.size() % 3 != 0 || img.palette.size() > 3 * 256)) incorrect();
    if (img.data.isEmpty()) incorrect();
    img.filter = "FlateDecode";
    return img;
}

DIZOR::ImageEntry DIZOR::_PARSEJPG(const QString& file) const {
    QFile in(file);
    JpegInfo info;
    if (!in.open(QIODevice::ReadOnly) || !readJpegInfo(in.read(kJpegHeaderScan), info))
        ERROR(QStringLiteral("Missing or incorrect image file: ") + file);
    // Tested before the whole file is read, so that an oversized one is not loaded into memory.
    if (in.size() > kMaxJpegBytes) ERROR(QStringLiteral("Jpeg file is too large: ") + file);
    if (!in.seek(0)) ERROR(QStringLiteral("Error opening file: ") + file);
    ImageEntry img;
    img.data = in.readAll();
    // readAll gives no failure signal of its own, so a short read shows only in the byte count.
    if (img.data.size() != in.size()) ERROR(QStringLiteral("Error opening file: ") + file);
    in.close();
    img.width = info.width;
    img.height = info.height;
    // Three channels mean RGB and four CMYK; a count other than these is written as grey.
    img.colorSpace = info.channels == 3 ? "DeviceRGB" : info.channels == 4 ? "DeviceCMYK" : "DeviceGray";
    img.bitsPerComponent = 8;
    img.filter = "DCTDecode";
    return img;
}
