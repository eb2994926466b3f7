/*
 * Reads and changes DBF tables in place and keeps sorted index files for them. open() locks the
 * file, parses its header and loads a first record; navigation then replaces that one current
 * record through loadRecord(). Field writes go straight to the file, while commit(), which close()
 * calls for pending changes, rewrites the header's date and count and then the index file. Appends
 * to shared tables run under a byte lock and write the records before the count. Creating, packing
 * and zapping build a whole new file and rename it over the old one.
 */
#include "platform/dbf/dbf_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_write.h"
#include "platform/cp1254_codec.h"
#include "platform/locale_text.h"
#include "platform/system_error.h"
#include "platform/work_file_names.h"

namespace platform {

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr char kFieldTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr unsigned char kCodePage1254 = 0xCA;
// Byte of the append lock (an open-file-description record lock far past any real data).
constexpr off_t kAppendLockOffset = 0x7FFFFFF0;

const QByteArray kIndexMagic("FSDBFIDX", 8);
constexpr quint32 kIndexVersion = 1;

// Table-driven CRC-32 with the reflected polynomial 0xEDB88320, the initial value and the final
// inversion of the common zip form: the nine bytes "123456789" give 0xCBF43926. The 256-entry
// table is filled on the first call. Index files store the results, so another variant would make
// the existing files unusable.
quint32 crc32(const QByteArray& data) {
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Repeats pwrite() until every byte is out, since one call may write only a part. The offset is
// passed explicitly and the descriptor's own position is not used. On false errno is that of the
// failed call, and a part of the data may already be in the file.
bool writeAll(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

bool readAll(int fd, char* data, size_t size, off_t offset) {
    while (size > 0) {
        ssize_t n = ::pread(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // The end of the file before `size` bytes sets no errno of its own. EIO is put there
            // because callers turn errno into their error text.
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// The lock belongs to the open file description, so two opens of one table exclude each other even
// within one process. F_OFD_SETLK does not wait: a lock held elsewhere makes this return false at
// once. The structure is cleared first because this kind of lock requires l_pid to be 0.
bool setAppendLock(int fd, bool lock) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = lock ? F_WRLCK : F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kAppendLockOffset;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool namesEqual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The header holds the date as three bytes in the order year, month, day, with the year counted
// from 1900: 2025 is stored as 125. The clamp keeps the year within one byte.
void putDate(char* header) {
    const QDate today = Clock::current().now().date();
    header[1] = static_cast<char>(std::clamp(today.year() - 1900, 0, 255));
    header[2] = static_cast<char>(today.month());
    header[3] = static_cast<char>(today.day());
}

// Checks a field list before create() builds a header from it and returns an empty string when it
// is usable. buildHeader() relies on this: it copies names and narrows widths without checks of
// its own.
QString validateFields(const QList<DbfField>& fields) {
    if (fields.isEmpty()) return QStringLiteral("alan listesi boş");
    // Starts at 1 for the deletion mark in front of the fields, so widths 10 and 10 make a record
    // of 21 bytes.
    qint64 recordLength = 1;
    for (int i = 0; i < fields.size(); ++i) {
        const DbfField& f = fields[i];
        const QByteArray nameBytes = Cp1254::encode(f.name);
        // The limit counts encoded bytes. Ten of them leave a NUL in the 11-byte name slot of the
        // descriptor, and a name with blanks around it would not come back equal, since reading
        // trims it.
        if (f.name.isEmpty() || nameBytes.size() > 10 || nameBytes.contains('\0') || f.name.trimmed() != f.name)
            return QStringLiteral("geçersiz alan adı \"%1\"").arg(f.name);
        for (int j = 0; j < i; ++j)
            if (namesEqual(fields[j].name, f.name)) return QStringLiteral("%1 alanı iki kez var").arg(f.name);
        bool ok = false;
        switch (f.type) {
        case 'C': ok = f.width >= 1 && f.width <= 65535 && f.decimals == 0; break;
        // With decimals, one digit and the point need room in front of them: width 5 allows 3
        // decimals ("9.999") but not 4.
        case 'N': ok = f.width >= 1 && f.width <= 20 && f.decimals >= 0 && (f.decimals == 0 || f.decimals <= f.width - 2); break;
        case 'L': ok = f.width == 1 && f.decimals == 0; break;
        case 'D': ok = f.width == 8 && f.decimals == 0; break;
        default: break;
        }
        if (!ok) return QStringLiteral("%1 alanının tipi, genişliği veya ondalığı geçersiz").arg(f.name);
        recordLength += f.width;
    }
    // The header keeps the record length in 16 bits, so a longer record could not be described.
    if (recordLength > 65535) return QStringLiteral("kayıt uzunluğu 65535 baytı aşıyor");
    return {};
}

// The blank bytes of a field.
QByteArray blankBytes(const DbfField& f) { return QByteArray(f.width, ' '); }

// Value -> stored bytes of a field. False with *error on a value that does not fit the field type.
bool encodeValue(const DbfField& f, const QVariant& value, QByteArray* out, QString* error) {
    // A missing value is stored as blanks for every field type, which decodeValue() later reads as
    // 0.0 for a number, false for a logical field and an invalid date for a date.
    if (!value.isValid() || value.isNull()) {
        *out = blankBytes(f);
        return true;
    }
    switch (f.type) {
    case 'C': {
        QByteArray bytes = Cp1254::encode(value.toString());
        // The code page has one byte per character, so cutting at the field width cannot split a
        // character. The cut is silent: "ABCDEF" in a field of width 4 is stored as "ABCD" and
        // reported as success.
        if (bytes.size() > f.width) bytes.truncate(f.width);
        else if (bytes.size() < f.width) bytes.append(QByteArray(f.width - bytes.size(), ' '));
        *out = bytes;
        return true;
    }
    case 'N': {
        double number = 0;
        const int typeId = value.typeId();
        // Text is parsed as a number and blank text stays blank; other types go through QVariant's
        // own conversion. Text that is not a number is an error, so it cannot silently become 0.
        if (typeId == QMetaType::QString || typeId == QMetaType::QByteArray) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty()) {
                *out = blankBytes(f);
                return true;
            }
            const std::optional<double> parsed = parseFixed(text);
            if (!parsed) {
                *error = QStringLiteral("\"%1\" %2 alanı için sayı değil").arg(text, f.name);
                return false;
            }
            number = *parsed;
        } else {
            bool ok = false;
            number = value.toDouble(&ok);
            if (!ok) {
                *error = QStringLiteral("%1 alanı için sayı değil").arg(f.name);
                return false;
            }
        }
        *out = formatFixed(number, f.width, f.decimals, FixedOverflow::Stars).toLatin1();
        return true;
    }
    case 'L': {
        char c = ' ';
        if (value.typeId() == QMetaType::Bool) {
            c = value.toBool() ? 'T' : 'F';
        } else {
            // Upper-casing lets "t" and ".t." count as well. Only these spellings are taken;
            // another text, such as "1", is an error, while blank text stores a blank.
            const QString text = value.toString().trimmed().toUpper();
            if (text.isEmpty()) c = ' ';
            else if (text == u"T" || text == u".T." || text == u"Y") c = 'T';
            else if (text == u"F" || text == u".F." || text == u"N") c = 'F';
            else {
                *error = QStringLiteral("%1 alanı için mantıksal değer değil").arg(f.name);
                return false;
            }
        }
        *out = QByteArray(1, c);
        return true;
    }
    case 'D': {
        QDate date;
        if (value.typeId() == QMetaType::QDate) date = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime) date = value.toDateTime().date();
        else {
            const QString text = value.toString().trimmed();
            if (text.isEmpty()) {
                *out = blankBytes(f);
                return true;
            }
            // The stored form yyyyMMdd is tried first, so text taken from a date field comes back
            // unchanged; parseDate() sees only what does not fit it.
            date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
            if (!date.isValid()) date = parseDate(text);
        }
        // A date that cannot be understood becomes a blank field and counts as success, unlike a
        // bad number, which is refused.
        if (!date.isValid()) {
            *out = blankBytes(f);
            return true;
        }
        *out = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        // A year of more than four digits, or a negative one, makes the text longer than the eight
        // bytes of the field, so it is refused instead of being cut.
        if (out->size() != 8) {
            *error = QStringLiteral("%1 alanı için tarih yazılamıyor").arg(f.name);
            return false;
        }
        return true;
    }
    default:
        // Types this engine does not create are handled as raw text.
        QByteArray bytes = Cp1254::encode(value.toString());
        bytes = bytes.left(f.width);
        bytes.append(QByteArray(f.width - bytes.size(), ' '));
        *out = bytes;
        return true;
    }
}

// Turns stored bytes into a value. Type F is read like N although validateFields() does not let
// such a field be created, so tables from other programs can be read. A blank or unreadable number
// gives 0.0, hence callers that must tell blank from zero have to look at the raw bytes.
QVariant decodeValue(const DbfField& f, QByteArrayView bytes) {
    switch (f.type) {
    case 'C': return Cp1254::decode(bytes.data(), bytes.size());
    case 'N':
    case 'F': {
        const std::optional<double> parsed = parseFixed(bytes.data(), bytes.size());
        return parsed ? *parsed : 0.0;
    }
    case 'L': {
        const char c = bytes.isEmpty() ? ' ' : bytes.at(0);
        return c == 'T' || c == 't' || c == 'Y' || c == 'y';
    }
    case 'D': return QDate::fromString(QString::fromLatin1(bytes), QStringLiteral("yyyyMMdd"));
    default: return Cp1254::decode(bytes.data(), bytes.size());
    }
}

// One record's place in an order: the raw bytes of the indexed field as stored in the table,
// blanks included, and the record number.
struct IndexEntry {
    QByteArray key;
    quint32 recno = 0;
};

// Orders by raw unsigned bytes, then by key length, then by record number: ("AB", 3) comes before
// ("AB", 7), and both before ("ABC", 1). The searches depend on this exact order: a shorter key
// sorts before the keys it begins, so a probe with a prefix lands in front of its first match.
bool entryLess(const IndexEntry& a, const IndexEntry& b) {
    const int c = std::memcmp(a.key.constData(), b.key.constData(), std::min(a.key.size(), b.key.size()));
    if (c != 0) return c < 0;
    if (a.key.size() != b.key.size()) return a.key.size() < b.key.size();
    return a.recno < b.recno;
}

// One named order of an index file. It holds an entry for each record of the table, deleted ones
// and repeated keys included; uniqueness and deleted visibility are applied only while navigating,
// in entryVisible().
struct IndexTag {
    QString name;
    QString fieldName;
    bool unique = false;
    int fieldPos = 0;  // 1-based
    std::vector<IndexEntry> entries;  // sorted by key, then record number
};

}  // namespace

// All state of one open table. close() replaces the whole object, so nothing but what it copies
// over by hand survives to the next open. A descriptor of -1 means closed.
struct DbfTable::Impl {
    int fd = -1;
    QString path;
    bool shared = false;
    bool readOnly = false;
    bool appendLockHeld = false;  // by lockFile()
    QByteArray header;            // the whole header block as read (patched on writes)
    QList<DbfField> fields;
    QList<int> offsets;  // offset of each field inside the record (after the deletion mark)
    int headerLength = 0;
    int recordLength = 0;
    // The number of records this open works with. On shared tables other opens can raise the count
    // on disk, and refreshCount() brings this one along.
    quint32 count = 0;
    // The current record number, counted from 1; at end of file it is count + 1.
    quint32 recno = 1;
    bool atEof = true;
    bool atBof = true;
    QByteArray record;  // current record (blank phantom at end of file)
    // The record is a view of the image's bytes (QByteArray::fromRawData: no copy, and any change to
    // it makes a copy of its own first); it takes a copy of its own before the image goes.
    bool recordInImage = false;
    bool modified = false;
    bool deletedVisible = true;

    OwnFile* made = nullptr;  // the file as made here (knowAsMade)

    QString indexPath;
    std::vector<IndexTag> tags;
    // Index into tags of the order navigation follows; -1 means the order of the records in the
    // file.
    int activeTag = -1;
    // Set when the entries in memory differ from the index file, or may do so; commit() then
    // writes the file.
    bool indexDirty = false;
    bool lastFound = false;

    // The whole file as holdImage() read it; records are served from it while it is not empty.
    QByteArray image;
    qint64 imageModifiedNs = 0;
    // Tells whether record n lies wholly inside the image. A record beyond it is read from the
    // file instead, so the image need not cover everything.
    bool imageHolds(quint32 n) const {
        return !image.isEmpty() && n >= 1 && static_cast<qint64>(recordOffset(n)) + recordLength <= image.size();
    }

    // Record numbers start at 1. With a header of 97 bytes and records of 21, record 3 starts at
    // 97 + 2 * 21 = 139. For n = count + 1 this is the place where the next record is appended.
    // The casts come before the multiplication, so a large table does not overflow 32 bits.
    off_t recordOffset(quint32 n) const { return static_cast<off_t>(headerLength) + static_cast<off_t>(n - 1) * recordLength; }
    // A blank record of this length. One is made per length and shared (a change to a copy makes a copy of
    // its own): the blank phantom at the end of every walk costs no allocation of a record's size.
    QByteArray blankRecord() const {
        thread_local QByteArray blank;
        if (blank.size() != recordLength) blank = QByteArray(recordLength, ' ');
        return blank;
    }
};

DbfTable::DbfTable() : d(std::make_unique<Impl>()) {}

DbfTable::~DbfTable() { close(); }

void DbfTable::setStatus(DbfError code, const QString& caption, const QString& description) {
    status_.code = code;
    status_.caption = caption;
    status_.description = description;
}

// ---------------------------------------------------------------------------------------------------
// Structure reading

namespace {

// What parsing yields, kept apart from Impl so that a file that proves unusable halfway leaves the
// table object untouched.
struct ParsedHeader {
    QByteArray header;
    QList<DbfField> fields;
    QList<int> offsets;
    int headerLength = 0;
    int recordLength = 0;
    quint32 count = 0;
};

// Checks the first bytes of a file of `size` bytes; on success *headerLength is the length of the
// whole header block (field descriptors included).
QString checkHead(const uchar* h, qint64 size, const QString& alias, int* headerLength) {
    const int length = qFromLittleEndian<quint16>(h + 8);
    const int recordLength = qFromLittleEndian<quint16>(h + 10);
    // The smallest header is the 32 fixed bytes and one terminator. The upper bound matters
    // because the caller next takes that many bytes from the file or from its image.
    if (length < kHeaderSize + 1 || length > size) return QStringLiteral("%1: başlık uzunluğu geçersiz").arg(alias);
    if (recordLength < 1) return QStringLiteral("%1: kayıt uzunluğu geçersiz").arg(alias);
    *headerLength = length;
    return {};
}

QString parseFields(const QByteArray& header, qint64 size, const QString& alias, ParsedHeader* out);

// Parses the header of an open file; on failure returns a description.
QString parseHeader(int fd, const QString& alias, ParsedHeader* out) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return QStringLiteral("%1: %2").arg(alias, systemErrorText(errno));
    const qint64 size = st.st_size;
    if (size < kHeaderSize + 1) return QStringLiteral("%1: başlık kısa, DBF tablosu değil").arg(alias);
    QByteArray head(kHeaderSize, '\0');
    if (!readAll(fd, head.data(), kHeaderSize, 0)) return QStringLiteral("%1: %2").arg(alias, systemErrorText(errno));
    int headerLength = 0;
    const QString bad = checkHead(reinterpret_cast<const uchar*>(head.constData()), size, alias, &headerLength);
    if (!bad.isEmpty()) return bad;
    QByteArray header(headerLength, '\0');
    if (!readAll(fd, header.data(), static_cast<size_t>(headerLength), 0))
        return QStringLiteral("%1: %2").arg(alias, systemErrorText(errno));
    return parseFields(header, size, alias, out);
}

// A buffer of `size` bytes in `spare`: the buffer kept there is taken again once nobody else holds it
// (a file opened again and again is read into the same memory instead of a fresh allocation of its size
// each time); a buffer still held is left to its holders and a new one is made.
QByteArray& reusedBuffer(QByteArray& spare, qsizetype size) {
    // isDetached() is true only when no other QByteArray shares the memory. Without that test a
    // new read would write over bytes that a table still uses as its image. The contents are not
    // cleared, so the caller has to fill the whole buffer.
    if (spare.isDetached() && spare.capacity() >= size) spare.resize(size);
    else spare = QByteArray(size, Qt::Uninitialized);
    return spare;
}

// The buffer for the image of a file. Large images are not kept.
constexpr qint64 kKeptImageLimit = 1 << 20;

// The spare buffer is kept per thread, so two threads do not compete for it. While one table holds
// its image, a second one opened on the same thread gets new memory.
QByteArray& imageBuffer(qsizetype size) {
    thread_local QByteArray spare;
    return reusedBuffer(spare, size);
}

// The same for the bytes of the current record, when it is let go by the image it was a view of.
QByteArray& recordBuffer(qsizetype size) {
    thread_local QByteArray spare;
    return reusedBuffer(spare, size);
}

// The whole open file of `size` bytes, read in one call into an image buffer; empty when the read fails.
QByteArray readImage(int fd, qint64 size) {
    QByteArray& buffer = imageBuffer(static_cast<qsizetype>(size));
    if (!readAll(fd, buffer.data(), static_cast<size_t>(size), 0)) return {};
    QByteArray image = buffer;  // shared with the buffer, which stays free to be taken again
    // An image above 1 MiB is given up by the spare buffer, so its memory is freed as soon as the
    // table lets go of it.
    if (size > kKeptImageLimit) buffer = QByteArray();
    return image;
}

// Reads the whole open file in one call and parses its header from those bytes: *bytes is the file and
// *modifiedNs its time of last modification as it was before the read.
QString readWholeFile(int fd, const QString& alias, ParsedHeader* out, QByteArray* bytes, qint64* modifiedNs) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return QStringLiteral("%1: %2").arg(alias, systemErrorText(errno));
    const qint64 size = st.st_size;
    if (size < kHeaderSize + 1) return QStringLiteral("%1: başlık kısa, DBF tablosu değil").arg(alias);
    QByteArray all = readImage(fd, size);
    // The size is at least 33 here, so an empty result can only mean a failed read, and errno
    // still tells why.
    if (all.isEmpty()) return QStringLiteral("%1: %2").arg(alias, systemErrorText(errno));
    int headerLength = 0;
    const QString bad = checkHead(reinterpret_cast<const uchar*>(all.constData()), size, alias, &headerLength);
    if (!bad.isEmpty()) return bad;
    const QString error = parseFields(all.left(headerLength), size, alias, out);
    if (!error.isEmpty()) return error;
    *bytes = std::move(all);
    *modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return {};
}

// The fields of the last header block parsed whole, with the bytes they were parsed from: a file opened
// again and again (or another of the same layout) takes them without parsing its descriptors again. Only
// the header's and records' lengths and the descriptors decide the fields; the date and record count are
// not compared.
struct LastLayout {
    // A copy of the bytes is kept next to the parsed result, because the comparison is made on
    // bytes and not on fields.
    QByteArray header;
    QList<DbfField> fields;
    QList<int> offsets;

    bool sameLayout(const QByteArray& other) const {
        // The four bytes from offset 8 are the header and record lengths, and the descriptors
        // begin at byte 32. The size tests come first: they keep the comparisons inside both
        // blocks and make the empty state before the first parse match nothing.
        return header.size() == other.size() && header.size() > kHeaderSize &&
               std::memcmp(header.constData() + 8, other.constData() + 8, 4) == 0 &&
               std::memcmp(header.constData() + kHeaderSize, other.constData() + kHeaderSize,
                           static_cast<size_t>(header.size() - kHeaderSize)) == 0;
    }
};

LastLayout& lastLayout() {
    thread_local LastLayout last;
    return last;
}

// The field descriptors of a header block read whole into *fields and *offsets; on failure returns a
// description.
QString parseDescriptors(const QByteArray& header, int recordLength, const QString& alias, QList<DbfField>* fields,
                         QList<int>* offsets) {
    // Walks the 32-byte descriptors up to the terminator and sums the widths into record offsets.
    // For widths 10, 8 and 5 the offsets are 1, 11 and 19, byte 0 being the deletion mark.
    const int headerLength = static_cast<int>(header.size());
    fields->reserve((headerLength - kHeaderSize) / kDescriptorSize);
    offsets->reserve(fields->capacity());
    int offset = 1;
    int pos = kHeaderSize;
    bool terminated = false;
    while (pos < headerLength) {
        // The terminator ends the list, and header bytes after it are ignored here. A header whose
        // descriptors fill it exactly, with no terminator, is accepted as well: with length 96 the
        // loop stops after two fields.
        if (header.at(pos) == kFieldTerminator) {
            terminated = true;
            break;
        }
        if (pos + kDescriptorSize > headerLength)
            return QStringLiteral("%1: alan tanımları başlığın dışına taşıyor").arg(alias);
        const char* desc = header.constData() + pos;
        int nameLength = 0;
        while (nameLength < 11 && desc[nameLength] != '\0') ++nameLength;
        DbfField f;
        f.name = Cp1254::decode(desc, nameLength).trimmed();
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(desc[11])));
        const int widthLow = static_cast<uchar>(desc[16]);
        const int decimals = static_cast<uchar>(desc[17]);
        if (f.type == 'C') {
            // Character fields may be wider than 255, so the byte that holds the decimals of other
            // types is the high byte of their width. Low byte 44 and high byte 1 give 44 + 256 =
            // 300.
            f.width = widthLow | (decimals << 8);
            f.decimals = 0;
        } else {
            f.width = widthLow;
            f.decimals = decimals;
        }
        if (f.name.isEmpty() || f.width <= 0) return QStringLiteral("%1: alan tanımı bozuk").arg(alias);
        // Looser than validateFields(), which also demands room for a digit and the point: tables
        // made elsewhere are read as long as the decimals stay below the width.
        if (f.type == 'N' && f.decimals >= f.width)
            return QStringLiteral("%1: %2 alanının ondalık hane sayısı (%3) genişliğinden (%4) küçük değil")
                .arg(alias, f.name)
                .arg(f.decimals)
                .arg(f.width);
        fields->append(f);
        offsets->append(offset);
        offset += f.width;
        pos += kDescriptorSize;
    }
    if (!terminated && pos >= headerLength && fields->isEmpty())
        return QStringLiteral("%1: alan tanımları eksik").arg(alias);
    if (fields->isEmpty()) return QStringLiteral("%1: tabloda alan yok").arg(alias);
    // After the loop `offset` is 1 plus the sum of all widths. A record may be longer than that,
    // which leaves bytes no field claims, but it may not be shorter, or a field would reach into
    // the next record.
    if (offset > recordLength) return QStringLiteral("%1: alanlar kayıt uzunluğunu aşıyor").arg(alias);
    return {};
}

// The fields of a header block read whole (the last layout's when the descriptors are the same), checked
// against the file's size.
QString parseFields(const QByteArray& header, qint64 size, const QString& alias, ParsedHeader* out) {
    const uchar* h = reinterpret_cast<const uchar*>(header.constData());
    const quint32 count = qFromLittleEndian<quint32>(h + 4);
    const int headerLength = static_cast<int>(header.size());
    const int recordLength = qFromLittleEndian<quint16>(h + 10);
    QList<DbfField> fields;
    QList<int> offsets;
    LastLayout& last = lastLayout();
    // Only a layout that passed parseDescriptors() is kept, and the record length is part of the
    // comparison, so a match needs no second check of the descriptors.
    if (last.sameLayout(header)) {
        fields = last.fields;
        offsets = last.offsets;
    } else {
        const QString error = parseDescriptors(header, recordLength, alias, &fields, &offsets);
        if (!error.isEmpty()) return error;
        last = {header, fields, offsets};
    }
    // This runs for a remembered layout too, because the count can differ between files of one
    // layout. Ten records of 21 bytes after a header of 97 need 307 bytes; the end-of-file byte is
    // not demanded. The 64-bit casts keep a large count from wrapping around.
    if (static_cast<qint64>(headerLength) + static_cast<qint64>(count) * recordLength > size)
        return QStringLiteral("%1: kayıt sayısı (%2) dosyanın boyunu aşıyor").arg(alias).arg(count);
    out->header = header;
    out->fields = fields;
    out->offsets = offsets;
    out->headerLength = headerLength;
    out->recordLength = recordLength;
    out->count = count;
    return {};
}

// The file's name without its folder (as QFileInfo::fileName() gives it on this system).
QString aliasOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

}  // namespace

// Reads just the header, without taking any lock, so it also answers for a table that another open
// holds exclusively. Both output pointers may be null. *fields is written only on success.
bool dbfReadStructure(const QString& path, QList<DbfField>* fields, DbfStatus* status) {
    const QString alias = aliasOf(path);
    int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (status) {
            // errno is saved at once, because the calls that build the texts may change it.
            const int e = errno;
            *status = {e == ENOENT ? DbfError::NotFound : DbfError::Io, QStringLiteral("Dosya hatası"),
                       QStringLiteral("%1: %2").arg(alias, systemErrorText(e))};
        }
        return false;
    }
    ParsedHeader parsed;
    const QString error = parseHeader(fd, alias, &parsed);
    ::close(fd);
    if (!error.isEmpty()) {
        if (status) *status = {DbfError::BadFormat, QStringLiteral("Bozuk dosya"), error};
        return false;
    }
    if (fields) *fields = parsed.fields;
    if (status) *status = {};
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Create

namespace {

// Builds the header block for fields that validateFields() accepted: 32 bytes, 32 more per field
// and the terminator, so two fields give 97 bytes. The block starts as zeros, which ends each name
// with a NUL and leaves the bytes not set here at 0.
QByteArray buildHeader(const QList<DbfField>& fields, quint32 count) {
    const int headerLength = kHeaderSize + kDescriptorSize * static_cast<int>(fields.size()) + 1;
    int recordLength = 1;
    for (const DbfField& f : fields) recordLength += f.width;
    QByteArray header(headerLength, '\0');
    char* h = header.data();
    h[0] = 0x03;
    putDate(h);
    qToLittleEndian<quint32>(count, h + 4);
    qToLittleEndian<quint16>(static_cast<quint16>(headerLength), h + 8);
    qToLittleEndian<quint16>(static_cast<quint16>(recordLength), h + 10);
    h[29] = static_cast<char>(kCodePage1254);
    int pos = kHeaderSize;
    for (const DbfField& f : fields) {
        char* desc = h + pos;
        const QByteArray name = Cp1254::encode(f.name);
        std::memcpy(desc, name.constData(), static_cast<size_t>(name.size()));
        desc[11] = f.type;
        if (f.type == 'C') {
            // The 16-bit width of a character field is split over two bytes, the counterpart of
            // the reading in parseDescriptors(): 300 becomes 44 and 1.
            desc[16] = static_cast<char>(f.width & 0xFF);
            desc[17] = static_cast<char>((f.width >> 8) & 0xFF);
        } else {
            desc[16] = static_cast<char>(f.width);
            desc[17] = static_cast<char>(f.decimals);
        }
        pos += kDescriptorSize;
    }
    h[pos] = kFieldTerminator;
    return header;
}

// Writes a complete file into a temporary file beside `path`, locks it exclusively, flushes it and renames
// it over `path`. Returns the descriptor of the new file (still locked), and with `placed` the file as made
// here, or -1 with *error. A path of a work file's form is refused unless `placed` is the file under it.
int replaceFile(const QString& path, const QByteArray& content, mode_t mode, QString* error, OwnFile* placed = nullptr) {
    const QString alias = aliasOf(path);
    // `placed` serves both ways: on entry it may prove that the work file at `path` was made here,
    // and on success it receives the new file.
    if (namesWorkFile(QFile::encodeName(path)) && !(placed && placed->namedBy(QFile::encodeName(path)))) {
        *error = workFileNameRefusal(path);
        return -1;
    }
    QByteArray temporary;
    // Removed on a failure only while its name still leads to the file made here.
    OwnFile made;
    const int fd = makeUniquelyNamed(QFile::encodeName(path) + ".tmp", QByteArray(), [&made](const QByteArray& name) {
        return createOwnFile(AT_FDCWD, name, O_RDWR, 0600, &made);
    }, &temporary);
    if (fd < 0) {
        *error = QStringLiteral("%1: %2").arg(alias, systemErrorText(errno));
        return -1;
    }
    // errno is passed in as an argument, so its value is taken before close() and the removal can
    // change it.
    auto fail = [&](int e) {
        *error = QStringLiteral("%1: %2").arg(alias, systemErrorText(e));
        ::close(fd);
        removeOwnFile(made);
        return -1;
    };
    if (!made) return fail(errno);
    // The lock is taken while the file still has its temporary name. After the rename there is
    // thus no moment in which another program could open the table at `path` and lock it first.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(errno);
    if (!writeAll(fd, content.constData(), static_cast<size_t>(content.size()), 0)) return fail(errno);
    // The file is created with 0600 and gets its final bits only once its content is complete.
    // fchmod() sets them exactly, without the umask.
    if (::fchmod(fd, mode) != 0) return fail(errno);
    // The bytes must be on disk before the rename; otherwise a crash could leave the new name on a
    // file whose content was not yet stored.
    if (::fsync(fd) != 0) return fail(errno);
    if (const int err = renameOwnFile(&made, QFile::encodeName(path))) return fail(err);
    syncFolder(QFileInfo(path).absolutePath());
    if (placed) *placed = std::move(made);
    return fd;
}

}  // namespace

// Creates an empty table or replaces an existing one, and leaves nothing open. The new file takes
// the permission bits of the file it replaces.
bool DbfTable::create(const QString& path, const QList<DbfField>& fields, DbfStatus* status, OwnFile* made) {
    const QString alias = aliasOf(path);
    auto failWith = [&](DbfError code, const QString& caption, const QString& text) {
        if (status) *status = {code, caption, text};
        return false;
    };
    const QString invalid = validateFields(fields);
    if (!invalid.isEmpty()) return failWith(DbfError::BadField, QStringLiteral("Alan hatası"), alias + QStringLiteral(": ") + invalid);
    mode_t mode = newFileMode();
    const QByteArray nativePath = QFile::encodeName(path);
    int existing = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (existing >= 0) {
        struct stat st;
        if (::fstat(existing, &st) == 0) mode = st.st_mode & 07777;
        // The exclusive lock is tried only to learn whether another open uses the table, since
        // every open() holds a shared or exclusive lock for its lifetime. Closing the descriptor
        // lets it go again.
        const bool inUse = ::flock(existing, LOCK_EX | LOCK_NB) != 0;
        ::close(existing);
        if (inUse)
            return failWith(DbfError::Locked, QStringLiteral("Kilit"),
                            QStringLiteral("%1 başka bir kullanıcı tarafından kullanılıyor").arg(alias));
    }
    QByteArray content = buildHeader(fields, 0);
    content.append(kEndOfFile);
    QString error;
    // The descriptor comes back open and locked. It is closed below because the object used for
    // further work gets its own through open().
    int fd = replaceFile(path, content, mode, &error, made);
    if (fd < 0) return failWith(DbfError::Io, QStringLiteral("Dosya hatası"), error);
    ::close(fd);
    if (status) *status = {};
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Open / close

bool DbfTable::open(const QString& path, DbfShare share, DbfAccess access, DbfImage image) {
    // A table already open is closed first, pending changes included, so a failed open leaves the
    // object closed and not on its former table.
    close();
    clearStatus();
    const QString alias = aliasOf(path);
    const bool readOnly = access == DbfAccess::ReadOnly;
    int fd = ::open(QFile::encodeName(path).constData(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT) setStatus(DbfError::NotFound, QStringLiteral("Dosya yok"), QStringLiteral("%1 bulunamadı").arg(alias));
        else setStatus(DbfError::Io, QStringLiteral("Dosya hatası"), QStringLiteral("%1: %2").arg(alias, systemErrorText(e)));
        return false;
    }
    const bool shared = share == DbfShare::Shared;
    // flock() keeps whole opens apart: many shared ones may exist together, an exclusive one only
    // alone. LOCK_NB makes a conflict an immediate error. The lock lasts until the descriptor is
    // closed, and the append lock on shared tables is a separate one.
    if (::flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            setStatus(DbfError::Locked, QStringLiteral("Kilit"),
                      shared ? QStringLiteral("%1 başka bir kullanıcı tarafından özel olarak kullanılıyor").arg(alias)
                             : QStringLiteral("%1 başka bir kullanıcı tarafından kullanılıyor").arg(alias));
        else
            setStatus(DbfError::Io, QStringLiteral("Dosya hatası"), QStringLiteral("%1: %2").arg(alias, systemErrorText(e)));
        return false;
    }
    ParsedHeader parsed;
    QByteArray bytes;
    qint64 modifiedNs = 0;
    // With Hold, the header is parsed from the same read that becomes the image, so the two agree
    // even when another program writes meanwhile.
    const QString error = image == DbfImage::Hold ? readWholeFile(fd, alias, &parsed, &bytes, &modifiedNs)
                                                  : parseHeader(fd, alias, &parsed);
    if (!error.isEmpty()) {
        ::close(fd);
        setStatus(DbfError::BadFormat, QStringLiteral("Bozuk dosya"), error);
        return false;
    }
    // State is taken over only now that the lock and the header are good. The image has to be in
    // place before goTop(), which serves its record from it.
    d->fd = fd;
    d->image = std::move(bytes);
    d->imageModifiedNs = modifiedNs;
    d->path = path;
    d->shared = shared;
    d->readOnly = readOnly;
    d->header = parsed.header;
    d->fields = parsed.fields;
    d->offsets = parsed.offsets;
    d->headerLength = parsed.headerLength;
    d->recordLength = parsed.recordLength;
    d->count = parsed.count;
    d->modified = false;
    goTop();
    clearStatus();
    return true;
}

// Writes pending changes and then resets the object. It has no result, so a caller that must know
// whether the changes reached the disk has to call commit() first.
void DbfTable::close() {
    if (d->fd < 0) return;
    if (!d->readOnly && d->modified) commit();
    else if (!d->readOnly && d->indexDirty) commit();
    if (d->appendLockHeld) setAppendLock(d->fd, false);
    ::close(d->fd);
    // The deleted-records setting belongs to the object and not to the file, so it is carried over
    // to the next table. Tags, image and the pointer from knowAsMade() go with the old Impl.
    const bool keepDeleted = d->deletedVisible;
    d = std::make_unique<Impl>();
    d->deletedVisible = keepDeleted;
}

bool DbfTable::isOpen() const { return d->fd >= 0; }
bool DbfTable::isShared() const { return d->shared; }
bool DbfTable::isReadOnly() const { return d->readOnly; }
QString DbfTable::path() const { return d->path; }
// Gives the device and inode numbers, which identify the open file itself whatever name leads to
// it. Both outputs stay untouched on false.
bool DbfTable::openFile(quint64* device, quint64* inode) const {
    struct stat st {};
    if (d->fd < 0 || ::fstat(d->fd, &st) != 0) return false;
    *device = quint64(st.st_dev);
    *inode = quint64(st.st_ino);
    return true;
}
QString DbfTable::alias() const { return aliasOf(d->path); }

int DbfTable::fieldCount() const { return static_cast<int>(d->fields.size()); }
QList<DbfField> DbfTable::fields() const { return d->fields; }

int DbfTable::fieldPos(const QString& name) const {
    // Names of one length only can be equal; most callers spell them as stored.
    const QStringView wanted = QStringView(name).trimmed();
    // Returns a position counted from 1, and 0 for an unknown name, which callers use as the mark
    // for no such field. The exact comparison runs first because it is the cheaper one.
    for (int i = 0; i < d->fields.size(); ++i) {
        const QString& stored = d->fields[i].name;
        if (stored.size() == wanted.size() && (stored == wanted || stored.compare(wanted, Qt::CaseInsensitive) == 0))
            return i + 1;
    }
    return 0;
}

QString DbfTable::fieldName(int pos) const {
    if (pos < 1 || pos > d->fields.size()) return {};
    return d->fields[pos - 1].name;
}

DbfField DbfTable::field(int pos) const {
    if (pos < 1 || pos > d->fields.size()) return {};
    return d->fields[pos - 1];
}

// ---------------------------------------------------------------------------------------------------
// Private helpers reached through a small accessor so that the class header stays free of them.

struct DbfTableAccess {
    // Shared guard of the public methods: it sets the status itself, so callers just return false.
    static bool requireOpen(DbfTable& t) {
        if (t.d->fd >= 0) return true;
        t.setStatus(DbfError::NotOpen, QStringLiteral("Tablo kapalı"), QStringLiteral("Tablo açık değil"));
        return false;
    }
    // Writes the deletion byte of the current record: '*' deleted, ' ' not deleted.
    static bool writeDeletionMark(DbfTable& t, char mark) {
        if (!requireWritable(t)) return false;
        // The image has to go before any write, because it is not updated and later reads would be
        // served old bytes from it. This also gives the record bytes of its own, which are changed
        // below.
        t.releaseImage();
        if (t.d->atEof) {
            t.setStatus(DbfError::BadRecord, QStringLiteral("Kayıt hatası"),
                        QStringLiteral("%1: dosya sonunda kayıt yok").arg(t.alias()));
            return false;
        }
        if (!writeAll(t.d->fd, &mark, 1, t.d->recordOffset(t.d->recno))) {
            ioError(t, errno);
            return false;
        }
        // Memory follows the file only after the write succeeded. The index tags are not touched:
        // they hold deleted records too, and the mark is looked at while navigating.
        t.d->record[0] = mark;
        t.d->modified = true;
        t.clearStatus();
        return true;
    }
    static bool requireWritable(DbfTable& t) {
        if (!requireOpen(t)) return false;
        if (!t.d->readOnly) return true;
        t.setStatus(DbfError::ReadOnly, QStringLiteral("Salt okunur"),
                    QStringLiteral("%1 yalnız okumak için açıldı").arg(t.alias()));
        return false;
    }
    static void ioError(DbfTable& t, int e) {
        t.setStatus(DbfError::Io, QStringLiteral("Dosya hatası"), QStringLiteral("%1: %2").arg(t.alias(), systemErrorText(e)));
    }
    // Shared tables: picks up records appended by other opens.
    static void refreshCount(DbfTable& t) {
        auto& d = *t.d;
        // An exclusive open is the only one, so nobody else can append. With an image held the
        // count has to stay that of the image.
        if (d.fd < 0 || !d.shared || !d.image.isEmpty()) return;  // an image is read as it was taken
        char buf[4];
        // Only the four count bytes are read. A failure here or below keeps the old count without
        // an error, as the records known so far remain readable.
        if (!readAll(d.fd, buf, 4, 4)) return;
        const quint32 count = qFromLittleEndian<quint32>(buf);
        if (count == d.count) return;
        struct stat st;
        if (::fstat(d.fd, &st) != 0) return;
        // A count that reaches past the end of the file is ignored. appendRecords() writes the
        // records before the count, so for its appends the file is already long enough.
        if (static_cast<qint64>(d.headerLength) + static_cast<qint64>(count) * d.recordLength > st.st_size) return;
        d.count = count;
        // The tags have no entries for records added elsewhere, so they are built anew from the
        // whole table.
        if (!d.tags.empty()) buildTags(t);
    }
    // The place where the current record is set. A number outside 1 to count, by convention 0,
    // means end of file and counts as success: the record becomes blank and recno count + 1. atBof
    // is left to the callers. When a read fails, the former record and position stay.
    static bool loadRecord(DbfTable& t, quint32 n) {
        auto& d = *t.d;
        if (n < 1 || n > d.count) {
            d.record = d.blankRecord();
            d.recordInImage = false;
            d.recno = d.count + 1;
            d.atEof = true;
            return true;
        }
        if (d.imageHolds(n)) {
            // The image's bytes themselves: no buffer and no copy per record.
            d.record = QByteArray::fromRawData(d.image.constData() + d.recordOffset(n), d.recordLength);
            d.recordInImage = true;
            d.recno = n;
            d.atEof = false;
            return true;
        }
        QByteArray rec(d.recordLength, '\0');
        if (!readAll(d.fd, rec.data(), static_cast<size_t>(d.recordLength), d.recordOffset(n))) {
            ioError(t, errno);
            return false;
        }
        d.record = rec;
        d.recordInImage = false;
        d.recno = n;
        d.atEof = false;
        return true;
    }
    static bool isDeletedOnDisk(DbfTable& t, quint32 n) {
        auto& d = *t.d;
        // The current record is in memory already, which saves a read. When the byte of another
        // record cannot be read, the record counts as not deleted and stays visible.
        if (n == d.recno && !d.atEof) return d.record.at(0) == '*';
        if (d.imageHolds(n)) return d.image.at(static_cast<qsizetype>(d.recordOffset(n))) == '*';
        char c = ' ';
        if (!readAll(d.fd, &c, 1, d.recordOffset(n))) return false;
        return c == '*';
    }
    static bool visible(DbfTable& t, quint32 n) { return t.d->deletedVisible || !isDeletedOnDisk(t, n); }

    // ---- index order
    static QByteArray keyOf(const IndexTag& tag, const DbfTable::Impl& d, const QByteArray& record) {
        return record.mid(d.offsets[tag.fieldPos - 1], d.fields[tag.fieldPos - 1].width);
    }
    // Fills one tag from the table in the file, reading neither the image nor the current record.
    // It returns false without a status when the field does not exist, and with an I/O status when
    // a read fails.
    static bool buildTag(DbfTable& t, IndexTag& tag) {
        auto& d = *t.d;
        tag.fieldPos = t.fieldPos(tag.fieldName);
        if (tag.fieldPos == 0) return false;
        const int offset = d.offsets[tag.fieldPos - 1];
        const int width = d.fields[tag.fieldPos - 1].width;
        tag.entries.clear();
        tag.entries.reserve(d.count);
        // Reads the table in blocks of records.
        const quint32 perBlock = std::max<quint32>(1, static_cast<quint32>((1 << 20) / d.recordLength));
        QByteArray block;
        // Each record gets an entry, deleted or not, and all are sorted once at the end, which is
        // cheaper than inserting each at its place.
        for (quint32 first = 1; first <= d.count; first += perBlock) {
            const quint32 n = std::min(perBlock, d.count - first + 1);
            block.resize(static_cast<qsizetype>(n) * d.recordLength);
            if (!readAll(d.fd, block.data(), static_cast<size_t>(block.size()), d.recordOffset(first))) {
                ioError(t, errno);
                return false;
            }
            for (quint32 i = 0; i < n; ++i)
                tag.entries.push_back({block.mid(static_cast<qsizetype>(i) * d.recordLength + offset, width), first + i});
        }
        std::sort(tag.entries.begin(), tag.entries.end(), entryLess);
        return true;
    }
    // Rebuilds all tags and marks them for writing. A failure stops at the tag concerned, so the
    // tags after it keep their former entries.
    static bool buildTags(DbfTable& t) {
        for (IndexTag& tag : t.d->tags)
            if (!buildTag(t, tag)) return false;
        t.d->indexDirty = true;
        return true;
    }
    static void removeEntry(IndexTag& tag, const QByteArray& key, quint32 recno) {
        const IndexEntry probe{key, recno};
        // The exact entry is normally found by binary search. If the key is not the one on file in
        // the tag, the slower loop below looks for the record number alone, so that no stale entry
        // stays behind.
        auto it = std::lower_bound(tag.entries.begin(), tag.entries.end(), probe, entryLess);
        if (it != tag.entries.end() && it->recno == recno && it->key == key) {
            tag.entries.erase(it);
            return;
        }
        for (auto i = tag.entries.begin(); i != tag.entries.end(); ++i)
            if (i->recno == recno) {
                tag.entries.erase(i);
                return;
            }
    }
    static void insertEntry(IndexTag& tag, const QByteArray& key, quint32 recno) {
        // The record number is part of the comparison, so an entry with a repeated key lands among
        // its equals in record order, as entryVisible() needs.
        const IndexEntry entry{key, recno};
        tag.entries.insert(std::upper_bound(tag.entries.begin(), tag.entries.end(), entry, entryLess), entry);
    }
    // An entry of the order that navigation may stop on. A unique tag shows one record per key: the
    // first in record order among those the deleted-visibility lets through.
    static bool entryVisible(DbfTable& t, const IndexTag& tag, size_t i) {
        if (!visible(t, tag.entries[i].recno)) return false;
        if (tag.unique)
            for (size_t j = i; j > 0 && tag.entries[j - 1].key == tag.entries[i].key; --j)
                if (visible(t, tag.entries[j - 1].recno)) return false;
        return true;
    }
    static long positionInOrder(DbfTable& t, const IndexTag& tag) {
        auto& d = *t.d;
        // Finds the current record in the tag by its key and number. The linear search covers a
        // record whose bytes in memory differ from the key in the tag. The result is -1 when the
        // tag has no entry for it.
        const IndexEntry probe{keyOf(tag, d, d.record), d.recno};
        auto it = std::lower_bound(tag.entries.begin(), tag.entries.end(), probe, entryLess);
        if (it != tag.entries.end() && it->recno == d.recno) return it - tag.entries.begin();
        for (size_t i = 0; i < tag.entries.size(); ++i)
            if (tag.entries[i].recno == d.recno) return static_cast<long>(i);
        return -1;
    }

    // ---- index file
    // Index file: a definition part (magic, version, tags) with its own checksum, then an entry part
    // (table record count and size at writing, the sorted entries of every tag) with its own checksum.
    // Damaged entries are rebuilt from the table; damaged definitions make the file unusable.
    static QByteArray serializeIndex(DbfTable& t) {
        // Lays out the file that loadIndexFile() reads, so the two must change together, along
        // with kIndexVersion. Keys are stored without a length, since the width in the definitions
        // gives it: a 10-byte field takes 14 bytes per entry, the record number included.
        auto& d = *t.d;
        struct stat st;
        ::fstat(d.fd, &st);
        QByteArray out;
        auto put32 = [&](quint32 v) {
            char b[4];
            qToLittleEndian<quint32>(v, b);
            out.append(b, 4);
        };
        auto put64 = [&](quint64 v) {
            char b[8];
            qToLittleEndian<quint64>(v, b);
            out.append(b, 8);
        };
        auto putText = [&](const QString& s) {
            const QByteArray b = Cp1254::encode(s);
            put32(static_cast<quint32>(b.size()));
            out.append(b);
        };
        out = kIndexMagic;
        put32(kIndexVersion);
        put32(static_cast<quint32>(d.tags.size()));
        for (const IndexTag& tag : d.tags) {
            putText(tag.name);
            putText(tag.fieldName);
            out.append(tag.unique ? '\1' : '\0');
            put32(static_cast<quint32>(d.fields[tag.fieldPos - 1].width));
        }
        // The checksum covers everything written so far, the magic included. The second one starts
        // after it, so damage to the entries does not cost the definitions.
        put32(crc32(out));
        const qsizetype bodyStart = out.size();
        // The table's record count and size go in with the entries; on loading they show whether
        // the table has changed since.
        put32(d.count);
        put64(static_cast<quint64>(st.st_size));
        for (const IndexTag& tag : d.tags) {
            put32(static_cast<quint32>(tag.entries.size()));
            for (const IndexEntry& e : tag.entries) {
                out.append(e.key);
                put32(e.recno);
            }
        }
        put32(crc32(out.mid(bodyStart)));
        return out;
    }
    // Loads an index file. False when its definitions are unusable for this table; otherwise *tags holds
    // them and *current tells whether the entries were loaded and belong to the table as it is now (valid,
    // complete, and the file not older than the table); when not current the caller rebuilds the entries.
    static bool loadIndexFile(DbfTable& t, const QString& indexPath, std::vector<IndexTag>* tags, bool* current) {
        auto& d = *t.d;
        *current = false;
        QFile file(indexPath);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QByteArray data = file.readAll();
        file.close();
        if (!data.startsWith(kIndexMagic)) return false;
        qsizetype pos = kIndexMagic.size();
        qsizetype end = data.size();
        bool ok = true;
        auto get32 = [&]() -> quint32 {
            // A read past the end clears `ok` and returns 0 without moving on, so several reads
            // may follow one another before `ok` is tested once.
            if (pos + 4 > end) { ok = false; return 0; }
            const quint32 v = qFromLittleEndian<quint32>(data.constData() + pos);
            pos += 4;
            return v;
        };
        auto get64 = [&]() -> quint64 {
            if (pos + 8 > end) { ok = false; return 0; }
            const quint64 v = qFromLittleEndian<quint64>(data.constData() + pos);
            pos += 8;
            return v;
        };
        auto getText = [&]() -> QString {
            const quint32 n = get32();
            // The length comes from the file, before its checksum has been verified, so it is
            // bounded before it is used to take bytes.
            if (!ok || n > 1000 || pos + n > end) { ok = false; return {}; }
            const QString s = Cp1254::decode(data.constData() + pos, n);
            pos += n;
            return s;
        };
        if (get32() != kIndexVersion) return false;
        const quint32 tagCount = get32();
        // The count of tags is not yet covered by a verified checksum either; the limit keeps a
        // damaged one from driving the loop.
        if (!ok || tagCount == 0 || tagCount > 100) return false;
        std::vector<IndexTag> loaded;
        std::vector<quint32> widths;
        for (quint32 i = 0; i < tagCount && ok; ++i) {
            IndexTag tag;
            tag.name = getText();
            tag.fieldName = getText();
            if (!ok || pos + 1 > end) return false;
            tag.unique = data.at(pos++) != '\0';
            widths.push_back(get32());
            loaded.push_back(std::move(tag));
        }
        const qsizetype defsEnd = pos;
        const quint32 defsCrc = get32();
        // The definitions count only once their checksum fits. Up to and including the field check
        // below, a failure returns false and *tags stays as the caller passed it.
        if (!ok || crc32(data.left(defsEnd)) != defsCrc) return false;
        for (size_t i = 0; i < loaded.size(); ++i) {
            IndexTag& tag = loaded[i];
            tag.fieldPos = t.fieldPos(tag.fieldName);
            // An index may belong to another table or an earlier structure, so each tag's field
            // has to exist in this one.
            if (tag.name.isEmpty() || tag.fieldPos == 0) return false;
        }
        *tags = loaded;
        // Entries.
        const qsizetype bodyStart = pos;
        if (end - bodyStart < 4) return true;
        if (crc32(data.mid(bodyStart, end - bodyStart - 4)) != qFromLittleEndian<quint32>(data.constData() + end - 4))
            return true;
        // Moves the limit of the readers in front of the checksum, so its four bytes cannot be
        // read as part of an entry.
        end -= 4;
        const quint32 count = get32();
        const quint64 tableSize = get64();
        for (size_t i = 0; i < loaded.size() && ok; ++i) {
            IndexTag& tag = loaded[i];
            const quint32 width = widths[i];
            const quint32 entries = get32();
            // A changed field width makes the stored keys useless. The entry count is tested
            // against the bytes left before it is used to reserve memory.
            if (!ok || static_cast<int>(width) != d.fields[tag.fieldPos - 1].width ||
                static_cast<qint64>(entries) * (width + 4) > end - pos)
                return true;
            tag.entries.reserve(entries);
            for (quint32 e = 0; e < entries; ++e) {
                IndexEntry entry;
                entry.key = data.mid(pos, width);
                pos += width;
                entry.recno = get32();
                tag.entries.push_back(entry);
            }
        }
        // Bytes left over mean that the counts and the content do not agree.
        if (!ok || pos != end) return true;
        struct stat tableStat;
        struct stat indexStat;
        if (::fstat(d.fd, &tableStat) != 0 || ::stat(QFile::encodeName(indexPath).constData(), &indexStat) != 0) return true;
        bool entriesSane = true;
        for (const IndexTag& tag : loaded) {
            // Each tag must hold as many entries as the table had records, with numbers in range
            // and in strictly rising order. The binary searches would miss entries in an unsorted
            // tag, and navigation would ask for records that do not exist.
            if (tag.entries.size() != count) entriesSane = false;
            for (size_t i = 0; entriesSane && i < tag.entries.size(); ++i) {
                if (tag.entries[i].recno < 1 || tag.entries[i].recno > count) entriesSane = false;
                if (i > 0 && !entryLess(tag.entries[i - 1], tag.entries[i])) entriesSane = false;
            }
        }
        // A table changed after its index was written may have other keys even at the same size,
        // as when a field is overwritten in place. The times are compared down to nanoseconds, and
        // equal times pass.
        const bool older = indexStat.st_mtim.tv_sec < tableStat.st_mtim.tv_sec ||
                           (indexStat.st_mtim.tv_sec == tableStat.st_mtim.tv_sec &&
                            indexStat.st_mtim.tv_nsec < tableStat.st_mtim.tv_nsec);
        if (entriesSane && count == d.count && tableSize == static_cast<quint64>(tableStat.st_size) && !older) {
            *tags = std::move(loaded);
            *current = true;
        }
        return true;
    }
    static bool writeIndexFile(DbfTable& t) {
        auto& d = *t.d;
        // Without a path, or on a table opened for reading, the entries live in memory only. The
        // mark is cleared so that later calls do not try again.
        if (d.indexPath.isEmpty() || d.readOnly) {
            d.indexDirty = false;
            return true;
        }
        // An index lost to a crash is rebuilt from the table: its folder need not be synced.
        const WriteResult written = writeFileAtomically(d.indexPath, serializeIndex(t), FolderSync::Skip);
        if (!written.ok()) {
            t.setStatus(DbfError::BadIndex, QStringLiteral("İndeks hatası"),
                        QStringLiteral("%1: %2").arg(QFileInfo(d.indexPath).fileName(), written.errorText));
            return false;
        }
        d.indexDirty = false;
        return true;
    }
    // Writes just the first 8 bytes of the header, which hold the version byte, the date and the
    // count; the rest does not change while the table is open. It does not flush: commit() does
    // that.
    static bool writeHeaderCount(DbfTable& t) {
        auto& d = *t.d;
        char* h = d.header.data();
        putDate(h);
        qToLittleEndian<quint32>(d.count, h + 4);
        if (!writeAll(d.fd, h, 8, 0)) {
            ioError(t, errno);
            return false;
        }
        return true;
    }
};

// ---------------------------------------------------------------------------------------------------
// Navigation

bool DbfTable::goTop() {
    if (!DbfTableAccess::requireOpen(*this)) return false;
    clearStatus();
    DbfTableAccess::refreshCount(*this);
    d->atBof = false;
    if (d->activeTag >= 0) {
        const IndexTag& tag = d->tags[static_cast<size_t>(d->activeTag)];
        for (size_t i = 0; i < tag.entries.size(); ++i)
            if (DbfTableAccess::entryVisible(*this, tag, i)) {
                bool ok = DbfTableAccess::loadRecord(*this, tag.entries[i].recno);
                // An entry whose number is beyond the record count loads as end of file; the
                // position then looks like that of an empty table.
                if (d->atEof) d->atBof = true;
                return ok;
            }
    } else {
        for (quint32 n = 1; n <= d->count; ++n)
            if (DbfTableAccess::visible(*this, n)) return DbfTableAccess::loadRecord(*this, n);
    }
    DbfTableAccess::loadRecord(*this, 0);
    d->atBof = true;
    return true;
}

bool DbfTable::goBottom() {
    if (!DbfTableAccess::requireOpen(*this)) return false;
    clearStatus();
    DbfTableAccess::refreshCount(*this);
    d->atBof = false;
    if (d->activeTag >= 0) {
        const IndexTag& tag = d->tags[static_cast<size_t>(d->activeTag)];
        // The test comes before the decrement takes effect in the body, so the unsigned counter
        // visits size - 1 down to 0 and stops without wrapping around.
        for (size_t i = tag.entries.size(); i-- > 0;)
            if (DbfTableAccess::entryVisible(*this, tag, i)) return DbfTableAccess::loadRecord(*this, tag.entries[i].recno);
    } else {
        for (quint32 n = d->count; n >= 1; --n)
            if (DbfTableAccess::visible(*this, n)) return DbfTableAccess::loadRecord(*this, n);
    }
    DbfTableAccess::loadRecord(*this, 0);
    d->atBof = true;
    return true;
}

// Goes straight to a record number: neither the active order nor the deleted setting is consulted,
// so a hidden deleted record can be reached this way. A number outside the table moves to end of
// file, sets an error and returns false.
bool DbfTable::goTo(int recordNumber) {
    if (!DbfTableAccess::requireOpen(*this)) return false;
    clearStatus();
    DbfTableAccess::refreshCount(*this);
    d->atBof = false;
    if (recordNumber < 1 || static_cast<quint32>(recordNumber) > d->count) {
        DbfTableAccess::loadRecord(*this, 0);
        setStatus(DbfError::BadRecord, QStringLiteral("Kayıt hatası"),
                  QStringLiteral("%1: %2 numaralı kayıt yok").arg(alias()).arg(recordNumber));
        return false;
    }
    return DbfTableAccess::loadRecord(*this, static_cast<quint32>(recordNumber));
}

// Moves by visible records, so hidden ones do not use up the count. With records 1 to 5, number 3
// hidden and the position on 2, skip(2) passes 3, counts 4 and lands on 5, while skip(3) ends at
// end of file.
bool DbfTable::skip(int count) {
    if (!DbfTableAccess::requireOpen(*this)) return false;
    clearStatus();
    DbfTableAccess::refreshCount(*this);
    d->atBof = false;
    // Skipping by 0 loads the current record again, which without an image brings in changes that
    // others have written to it.
    if (count == 0) return DbfTableAccess::loadRecord(*this, d->atEof ? 0 : d->recno);
    const int step = count > 0 ? 1 : -1;
    int remaining = count > 0 ? count : -count;
    if (d->activeTag >= 0) {
        const IndexTag& tag = d->tags[static_cast<size_t>(d->activeTag)];
        // End of file counts as the place after the last entry, so skip(-1) from there reaches the
        // last visible record. A record without an entry in the tag is treated the same way.
        long pos = d->atEof ? static_cast<long>(tag.entries.size()) : DbfTableAccess::positionInOrder(*this, tag);
        if (pos < 0) pos = static_cast<long>(tag.entries.size());
        long lastVisible = -1;
        while (remaining > 0) {
            pos += step;
            if (pos < 0 || pos >= static_cast<long>(tag.entries.size())) break;
            if (DbfTableAccess::entryVisible(*this, tag, static_cast<size_t>(pos))) {
                lastVisible = pos;
                --remaining;
            }
        }
        if (remaining == 0) return DbfTableAccess::loadRecord(*this, tag.entries[static_cast<size_t>(pos)].recno);
        if (step > 0) return DbfTableAccess::loadRecord(*this, 0);
        // Before the first record: stay on the first one with BOF set.
        bool ok = lastVisible >= 0 ? DbfTableAccess::loadRecord(*this, tag.entries[static_cast<size_t>(lastVisible)].recno)
                                   : goTop();
        d->atBof = true;
        return ok;
    }
    // The same walk over record numbers instead of entries. A signed 64-bit counter lets it step
    // to 0 or to count + 1 without wrapping.
    qint64 n = d->atEof ? static_cast<qint64>(d->count) + 1 : d->recno;
    qint64 lastVisible = -1;
    while (remaining > 0) {
        n += step;
        if (n < 1 || n > static_cast<qint64>(d->count)) break;
        if (DbfTableAccess::visible(*this, static_cast<quint32>(n))) {
            lastVisible = n;
            --remaining;
        }
    }
    if (remaining == 0) return DbfTableAccess::loadRecord(*this, static_cast<quint32>(n));
    if (step > 0) return DbfTableAccess::loadRecord(*this, 0);
    bool ok = lastVisible >= 0 ? DbfTableAccess::loadRecord(*this, static_cast<quint32>(lastVisible)) : goTop();
    d->atBof = true;
    return ok;
}

bool DbfTable::eof() const { return d->fd < 0 || d->atEof; }
bool DbfTable::bof() const { return d->fd < 0 || d->atBof; }
// At end of file this is one more than the number of records, as in loadRecord(), and 0 when no
// table is open.
int DbfTable::recNo() const { return d->fd < 0 ? 0 : static_cast<int>(d->recno); }

int DbfTable::recCount() const {
    // A question about the count can change state: on a shared table it takes over appended
    // records and rebuilds the tags, hence the cast.
    DbfTableAccess::refreshCount(const_cast<DbfTable&>(*this));
    return static_cast<int>(d->count);
}

// Reads the whole file into memory and serves records from there until a write or releaseImage().
// From then on this open no longer sees what others change in the file. On false the former image,
// if any, stays in use.
bool DbfTable::holdImage() {
    if (!DbfTableAccess::requireOpen(*this)) return false;
    struct stat st;
    if (::fstat(d->fd, &st) != 0 || st.st_size < d->headerLength) return false;
    QByteArray bytes = readImage(d->fd, st.st_size);
    if (bytes.isEmpty()) return false;
    // The record count as the image has it (another open may have appended since this one opened).
    const quint32 count = qFromLittleEndian<quint32>(bytes.constData() + 4);
    // A count that does not fit the bytes read is refused, so that each record up to the count
    // lies inside the image.
    if (static_cast<qint64>(d->headerLength) + static_cast<qint64>(count) * d->recordLength > bytes.size()) return false;
    if (count != d->count) {
        d->count = count;
        if (!d->tags.empty()) DbfTableAccess::buildTags(*this);
    }
    d->image = std::move(bytes);
    d->imageModifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    // The current record as the image has it.
    if (!d->atEof) DbfTableAccess::loadRecord(*this, d->recno);
    return true;
}

void DbfTable::releaseImage() {
    if (d->recordInImage) {
        // The record may point into the image, so its bytes are copied out before the image is
        // dropped. The copy uses the thread's kept buffer, which is free again once this record is
        // replaced.
        QByteArray& own = recordBuffer(d->record.size());
        std::memcpy(own.data(), d->record.constData(), static_cast<size_t>(d->record.size()));
        d->record = own;
        d->recordInImage = false;
    }
    d->image = QByteArray();
    d->imageModifiedNs = 0;
}

bool DbfTable::holdsImage() const { return !d->image.isEmpty(); }
const QByteArray& DbfTable::image() const { return d->image; }
qint64 DbfTable::imageModifiedNs() const { return d->imageModifiedNs; }

// Changes only what later navigation stops on. The current record stays, even if it is deleted and
// would now be hidden.
void DbfTable::setDeletedVisible(bool visible) { d->deletedVisible = visible; }
bool DbfTable::deletedVisible() const { return d->deletedVisible; }

// ---------------------------------------------------------------------------------------------------
// Field values

QByteArray DbfTable::rawGet(int pos) const {
    if (d->fd < 0 || pos < 1 || pos > d->fields.size()) return {};
    return d->record.mid(d->offsets[pos - 1], d->fields[pos - 1].width);
}

// Gives the field's bytes without a copy. The view is good only until the current record changes,
// is written to or the table is closed. At end of file it shows the blanks of the empty record.
QByteArrayView DbfTable::rawView(int pos) const {
    const Impl& t = *d;  // read only: the lists are not asked to detach
    if (t.fd < 0 || pos < 1 || pos > t.fields.size()) return {};
    const qsizetype offset = t.offsets[pos - 1];
    // The record is empty when the first load after opening failed, so the offset is checked
    // against its real size and not only against the field list.
    if (offset < 0 || offset >= t.record.size()) return QByteArrayView(t.record.constData(), 0);
    return QByteArrayView(t.record.constData() + offset, std::min<qsizetype>(t.fields[pos - 1].width, t.record.size() - offset));
}

QString DbfTable::textGet(int pos) const {
    // Decoded straight from the record's bytes (the same bytes rawGet copies out).
    if (d->fd < 0 || pos < 1 || pos > d->fields.size()) return {};
    const QByteArrayView bytes = rawView(pos);
    return Cp1254::decode(bytes.data(), bytes.size());
}

QVariant DbfTable::fieldGet(int pos) {
    if (d->fd < 0 || pos < 1 || pos > d->fields.size()) return {};
    return decodeValue(d->fields[pos - 1], rawView(pos));
}

// The one way a field reaches the file: fieldPut() ends here too. The bytes are cut or filled with
// blanks to the field's width, written at once, and then taken over into the record and the tags.
bool DbfTable::rawPut(int pos, const QByteArray& bytes) {
    if (!DbfTableAccess::requireWritable(*this)) return false;
    releaseImage();
    if (pos < 1 || pos > d->fields.size()) {
        setStatus(DbfError::BadField, QStringLiteral("Alan hatası"), QStringLiteral("%1: %2. alan yok").arg(alias()).arg(pos));
        return false;
    }
    if (d->atEof) {
        setStatus(DbfError::BadRecord, QStringLiteral("Kayıt hatası"), QStringLiteral("%1: dosya sonunda kayıt yok").arg(alias()));
        return false;
    }
    const DbfField& f = d->fields[pos - 1];
    QByteArray value = bytes.left(f.width);
    if (value.size() < f.width) value.append(QByteArray(f.width - value.size(), ' '));
    const int offset = d->offsets[pos - 1];
    const QByteArray old = d->record.mid(offset, f.width);
    // Equal bytes cause no write, so the table is not marked as changed and the index file stays
    // current.
    if (old == value) {
        clearStatus();
        return true;
    }
    // Only the bytes of this field are written, not the whole record, so what another open has
    // written to other fields of the same record is not overwritten with older bytes.
    if (!writeAll(d->fd, value.constData(), static_cast<size_t>(value.size()), d->recordOffset(d->recno) + offset)) {
        DbfTableAccess::ioError(*this, errno);
        return false;
    }
    d->record.replace(offset, f.width, value);
    d->modified = true;
    // Only tags on this field change. The old key is needed to find the entry, which is why it was
    // taken before the write. A changed key moves the record within the active order, so a
    // following skip() goes on from its new place.
    for (IndexTag& tag : d->tags)
        if (tag.fieldPos == pos) {
            DbfTableAccess::removeEntry(tag, old, d->recno);
            DbfTableAccess::insertEntry(tag, value, d->recno);
            d->indexDirty = true;
        }
    clearStatus();
    return true;
}

bool DbfTable::fieldPut(int pos, const QVariant& value) {
    if (!DbfTableAccess::requireWritable(*this)) return false;
    if (pos < 1 || pos > d->fields.size()) {
        setStatus(DbfError::BadField, QStringLiteral("Alan hatası"), QStringLiteral("%1: %2. alan yok").arg(alias()).arg(pos));
        return false;
    }
    QByteArray bytes;
    QString error;
    // A value that does not suit the type ends here with an error text, before anything is
    // written.
    if (!encodeValue(d->fields[pos - 1], value, &bytes, &error)) {
        setStatus(DbfError::BadField, QStringLiteral("Alan hatası"), alias() + QStringLiteral(": ") + error);
        return false;
    }
    return rawPut(pos, bytes);
}

// ---------------------------------------------------------------------------------------------------
// Append, delete, lock

bool DbfTable::lockFile() {
    if (!DbfTableAccess::requireWritable(*this)) return false;
    if (d->appendLockHeld) return true;
    if (!setAppendLock(d->fd, true)) {
        setStatus(DbfError::Locked, QStringLiteral("Kilit"),
                  QStringLiteral("%1 başka bir kullanıcı tarafından kilitlendi").arg(alias()));
        return false;
    }
    d->appendLockHeld = true;
    clearStatus();
    return true;
}

void DbfTable::unlockFile() {
    if (d->fd >= 0 && d->appendLockHeld) setAppendLock(d->fd, false);
    d->appendLockHeld = false;
}

namespace {
// Appends whole records (deletion marks included) at the end of the table: records and end-of-file byte
// first, the header's record count after them, so that a failure leaves the header describing only
// records that are complete on disk.
bool appendRecords(DbfTable::Impl& d, const QByteArray& records, quint32 n, int* error) {
    QByteArray data = records;
    data.append(kEndOfFile);
    // The place of the record after the last is also where the end-of-file byte stands, so that
    // byte is overwritten and written again behind the new records. With a header of 97, records
    // of 21 and a count of 10, writing starts at 307.
    const off_t end = d.recordOffset(d.count + 1);
    if (!writeAll(d.fd, data.constData(), static_cast<size_t>(data.size()), end)) {
        *error = errno;
        // Best effort: drop the partial record and put the end-of-file byte back.
        if (::ftruncate(d.fd, end) == 0) writeAll(d.fd, &kEndOfFile, 1, end);
        return false;
    }
    char* h = d.header.data();
    putDate(h);
    qToLittleEndian<quint32>(d.count + n, h + 4);
    if (!writeAll(d.fd, h, 8, 0)) {
        *error = errno;
        // The count in the header kept in memory goes back to the old one, so that a later write
        // of the header does not claim the new records. Their bytes lie beyond the count and the
        // next append writes over them.
        qToLittleEndian<quint32>(d.count, h + 4);
        return false;
    }
    // The count in memory rises last, after both writes succeeded, so a failure leaves the table
    // object as it was.
    d.count += n;
    d.modified = true;
    return true;
}
}  // namespace

bool DbfTable::appendBlank() {
    if (!DbfTableAccess::requireWritable(*this)) return false;
    releaseImage();
    // An exclusive open needs no lock, and one taken by lockFile() is used as it stands and not
    // released here.
    const bool takeLock = d->shared && !d->appendLockHeld;
    if (takeLock && !setAppendLock(d->fd, true)) {
        setStatus(DbfError::Locked, QStringLiteral("Kilit"),
                  QStringLiteral("%1 başka bir kullanıcı tarafından kilitli, kayıt eklenemedi").arg(alias()));
        return false;
    }
    // The count is read again under the lock. An open that appended since the last look has moved
    // the end of the table, and an old count would place this record on top of its records.
    DbfTableAccess::refreshCount(*this);
    const QByteArray blank = d->blankRecord();
    int error = 0;
    const bool ok = appendRecords(*d, blank, 1, &error);
    // The lock is released before the error is reported. The error number was kept in a variable
    // because this call may change errno.
    if (takeLock) setAppendLock(d->fd, false);
    if (!ok) {
        DbfTableAccess::ioError(*this, error);
        return false;
    }
    for (IndexTag& tag : d->tags) {
        // The new record's key is the field's width in blanks, and its number is the raised count.
        DbfTableAccess::insertEntry(tag, DbfTableAccess::keyOf(tag, *d, blank), d->count);
        d->indexDirty = true;
    }
    d->record = blank;
    d->recno = d->count;
    d->atEof = false;
    d->atBof = false;
    clearStatus();
    return true;
}

bool DbfTable::deleteRecord() { return DbfTableAccess::writeDeletionMark(*this, '*'); }

bool DbfTable::recall() { return DbfTableAccess::writeDeletionMark(*this, ' '); }

bool DbfTable::deleted() const { return d->fd >= 0 && !d->atEof && !d->record.isEmpty() && d->record.at(0) == '*'; }

// ---------------------------------------------------------------------------------------------------
// Pack, zap

namespace {
// Writes the table anew with the records not marked as deleted, or with none, and goes on with the
// new file in the open table. The records and the new content are both held in memory. Until the
// rename the old file stays in use, so a failure changes nothing in it.
bool rebuildFile(DbfTable& t, DbfTable::Impl& d, bool keepRecords, QString* error) {
    t.releaseImage();
    // The old header is taken over whole, so bytes this engine does not interpret are kept; only
    // the date and the count are set anew.
    QByteArray content = d.header;
    quint32 kept = 0;
    if (keepRecords) {
        QByteArray all(static_cast<qsizetype>(d.count) * d.recordLength, '\0');
        if (d.count > 0 && !readAll(d.fd, all.data(), static_cast<size_t>(all.size()), d.recordOffset(1))) {
            *error = QStringLiteral("%1: %2").arg(t.alias(), systemErrorText(errno));
            return false;
        }
        content.reserve(content.size() + all.size() + 1);
        for (quint32 i = 0; i < d.count; ++i) {
            const char* rec = all.constData() + static_cast<qsizetype>(i) * d.recordLength;
            // Kept records move up, so record numbers change: with 2 of 1 to 4 deleted, the former
            // 3 and 4 become 2 and 3. Whoever calls this has to renew the tags.
            if (rec[0] == '*') continue;
            content.append(rec, d.recordLength);
            ++kept;
        }
    }
    content.append(kEndOfFile);
    putDate(content.data());
    qToLittleEndian<quint32>(kept, content.data() + 4);
    struct stat st;
    mode_t mode = newFileMode();
    if (::fstat(d.fd, &st) == 0) mode = st.st_mode & 07777;
    const int fd = replaceFile(d.path, content, mode, error, d.made);
    if (fd < 0) return false;
    const bool hadAppendLock = d.appendLockHeld;
    ::close(d.fd);
    // replaceFile() returns a descriptor open for reading and writing and already locked
    // exclusively, so it takes the place of the old one without a gap.
    d.fd = fd;
    // The append lock belonged to the description of the old file and ended with it, so it is
    // taken again on the new one.
    if (hadAppendLock) setAppendLock(d.fd, true);
    d.header = content.left(d.headerLength);
    d.count = kept;
    d.modified = false;
    return true;
}
}  // namespace

// The pointer is only borrowed: packing and zapping hand it to replaceFile(), which writes the new
// file's identity through it. The object must therefore outlive its use here. Closing an open
// table forgets it.
void DbfTable::knowAsMade(OwnFile* made) { d->made = made; }

bool DbfTable::pack() {
    if (!DbfTableAccess::requireWritable(*this)) return false;
    // A shared table is refused because the rename gives the name to a new file: other opens would
    // go on reading and writing the old one.
    if (d->shared) {
        setStatus(DbfError::NotExclusive, QStringLiteral("Paylaşımlı tablo"),
                  QStringLiteral("%1 özel olarak açılmadı, sıkıştırılamaz").arg(alias()));
        return false;
    }
    QString error;
    if (!rebuildFile(*this, *d, true, &error)) {
        setStatus(DbfError::Io, QStringLiteral("Dosya hatası"), error);
        return false;
    }
    // Record numbers have changed, so the entries are built from the new file before the index is
    // written and before goTop() may follow them.
    if (!d->tags.empty()) DbfTableAccess::buildTags(*this);
    if (!d->tags.empty()) DbfTableAccess::writeIndexFile(*this);
    goTop();
    clearStatus();
    return true;
}

bool DbfTable::zap() {
    if (!DbfTableAccess::requireWritable(*this)) return false;
    if (d->shared) {
        setStatus(DbfError::NotExclusive, QStringLiteral("Paylaşımlı tablo"),
                  QStringLiteral("%1 özel olarak açılmadı, boşaltılamaz").arg(alias()));
        return false;
    }
    QString error;
    if (!rebuildFile(*this, *d, false, &error)) {
        setStatus(DbfError::Io, QStringLiteral("Dosya hatası"), error);
        return false;
    }
    // With no records left there is nothing to read: the entries are emptied and the definitions
    // of the tags stay for records to come.
    for (IndexTag& tag : d->tags) tag.entries.clear();
    if (!d->tags.empty()) {
        d->indexDirty = true;
        DbfTableAccess::writeIndexFile(*this);
    }
    goTop();
    clearStatus();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Append from another table

bool DbfTable::appendFrom(DbfTable& source) {
    if (!DbfTableAccess::requireWritable(*this)) return false;
    releaseImage();
    source.releaseImage();
    if (!source.isOpen()) {
        setStatus(DbfError::NotOpen, QStringLiteral("Tablo kapalı"), QStringLiteral("Kaynak tablo açık değil"));
        return false;
    }
    DbfTableAccess::refreshCount(source);
    const Impl& s = *source.d;
    // Target field -> source field.
    QList<int> map;
    // One position in the source per target field; 0 marks a field the source lacks, which stays
    // blank in the new records.
    for (const DbfField& f : d->fields) map.append(source.fieldPos(f.name));
    QByteArray records;
    quint32 n = 0;
    QByteArray rec(s.recordLength, '\0');
    for (quint32 r = 1; r <= s.count; ++r) {
        if (!readAll(s.fd, rec.data(), static_cast<size_t>(s.recordLength), s.recordOffset(r))) {
            DbfTableAccess::ioError(*this, errno);
            return false;
        }
        // Deleted records are taken only if the source shows them, and they keep their mark here.
        if (rec.at(0) == '*' && !s.deletedVisible) continue;
        QByteArray out = d->blankRecord();
        out[0] = rec.at(0) == '*' ? '*' : ' ';
        for (int i = 0; i < d->fields.size(); ++i) {
            const int sp = map[i];
            if (sp == 0) continue;
            const DbfField& tf = d->fields[i];
            const DbfField& sf = s.fields[sp - 1];
            const QByteArray bytes = rec.mid(s.offsets[sp - 1], sf.width);
            QByteArray value;
            // With the same type, width and decimals the bytes are copied as they are, so even a
            // value that could not be parsed arrives unchanged.
            if (tf.type == sf.type && tf.width == sf.width && tf.decimals == sf.decimals) {
                value = bytes;
            } else if (tf.type == 'C' && sf.type == 'C') {
                value = bytes.left(tf.width);
                value.append(QByteArray(tf.width - value.size(), ' '));
            } else if (bytes.trimmed().isEmpty()) {
                value = QByteArray(tf.width, ' ');
            } else {
                QString ignored;
                const QVariant v = sf.type == 'C' ? QVariant(Cp1254::decode(bytes).trimmed()) : decodeValue(sf, bytes);
                // A value that does not convert, such as the text "abc" for a number, becomes a
                // blank field and does not stop the transfer.
                if (!encodeValue(tf, v, &value, &ignored)) value = QByteArray(tf.width, ' ');
            }
            out.replace(d->offsets[i], tf.width, value);
        }
        records.append(out);
        ++n;
    }
    if (n == 0) {
        clearStatus();
        return true;
    }
    // The lock is taken only now, after the conversion, so others are kept from appending just for
    // the time of the write.
    const bool takeLock = d->shared && !d->appendLockHeld;
    if (takeLock && !setAppendLock(d->fd, true)) {
        setStatus(DbfError::Locked, QStringLiteral("Kilit"),
                  QStringLiteral("%1 başka bir kullanıcı tarafından kilitli, kayıt eklenemedi").arg(alias()));
        return false;
    }
    DbfTableAccess::refreshCount(*this);
    // Worked out after the count was refreshed and before appendRecords() raises it: with 10
    // records present and 3 to add, the new numbers are 11 to 13.
    const quint32 first = d->count + 1;
    int error = 0;
    const bool ok = appendRecords(*d, records, n, &error);
    if (takeLock) setAppendLock(d->fd, false);
    if (!ok) {
        DbfTableAccess::ioError(*this, error);
        return false;
    }
    for (IndexTag& tag : d->tags) {
        // Entries are added at the end and sorted once per tag, which for many records is cheaper
        // than finding a place for each.
        for (quint32 i = 0; i < n; ++i)
            tag.entries.push_back({records.mid(static_cast<qsizetype>(i) * d->recordLength + d->offsets[tag.fieldPos - 1],
                                               d->fields[tag.fieldPos - 1].width),
                                   first + i});
        std::sort(tag.entries.begin(), tag.entries.end(), entryLess);
        d->indexDirty = true;
    }
    // Leaves the position on the last record added. With nothing to add, the method returned
    // earlier and the position did not move.
    DbfTableAccess::loadRecord(*this, d->count);
    clearStatus();
    return true;
}

// The source is opened shared and read-only, so it may be in use by other shared opens. It is a
// new object with the default setting, so its deleted records are taken too. If it cannot be
// opened, its error becomes this table's status.
bool DbfTable::appendFrom(const QString& sourcePath) {
    DbfTable source;
    if (!source.open(sourcePath, DbfShare::Shared, DbfAccess::ReadOnly)) {
        status_ = source.status();
        return false;
    }
    return appendFrom(source);
}

// ---------------------------------------------------------------------------------------------------
// Commit

bool DbfTable::commit() {
    if (!DbfTableAccess::requireOpen(*this)) return false;
    // Nothing can have been changed here, so this counts as success and not as an error.
    if (d->readOnly) {
        clearStatus();
        return true;
    }
    if (d->modified) {
        if (d->shared) {
            // Another open may have appended meanwhile: keep the larger count on disk.
            char buf[4];
            if (readAll(d->fd, buf, 4, 4)) d->count = std::max(d->count, qFromLittleEndian<quint32>(buf));
        }
        if (!DbfTableAccess::writeHeaderCount(*this)) return false;
        if (::fdatasync(d->fd) != 0) {
            DbfTableAccess::ioError(*this, errno);
            return false;
        }
        d->modified = false;
    }
    if (d->indexDirty && !DbfTableAccess::writeIndexFile(*this)) return false;
    clearStatus();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Indexes

bool DbfTable::createIndex(const QString& indexPath, const QString& tagName, const QString& fieldName, bool unique) {
    if (!DbfTableAccess::requireOpen(*this)) return false;
    const int pos = fieldPos(fieldName);
    if (pos == 0 || tagName.trimmed().isEmpty()) {
        setStatus(DbfError::BadField, QStringLiteral("İndeks hatası"),
                  QStringLiteral("%1: %2 alanı yok").arg(alias(), fieldName));
        return false;
    }
    if (d->readOnly) {
        // Called only for the status it sets; the table is known to be read-only here.
        DbfTableAccess::requireWritable(*this);
        return false;
    }
    if (indexPath != d->indexPath) {
        std::vector<IndexTag> tags;
        bool current = false;
        // Tags already in the file are loaded first, so that adding one keeps the others. A file
        // that is absent or unusable starts an empty list.
        if (!DbfTableAccess::loadIndexFile(*this, indexPath, &tags, &current)) tags.clear();
        d->tags = std::move(tags);
        d->indexPath = indexPath;
        if (!current && !DbfTableAccess::buildTags(*this)) return false;
    }
    IndexTag tag;
    tag.name = tagName.trimmed();
    // The name is taken as the table spells it, not as the caller wrote it.
    tag.fieldName = d->fields[pos - 1].name;
    tag.unique = unique;
    if (!DbfTableAccess::buildTag(*this, tag)) return false;
    int index = -1;
    for (size_t i = 0; i < d->tags.size(); ++i)
        if (namesEqual(d->tags[i].name, tag.name)) index = static_cast<int>(i);
    if (index < 0) {
        d->tags.push_back(std::move(tag));
        index = static_cast<int>(d->tags.size()) - 1;
    } else {
        d->tags[static_cast<size_t>(index)] = std::move(tag);
    }
    d->activeTag = index;
    d->indexDirty = true;
    // Table changes go out before the index, so that the index file is not older than the table it
    // describes.
    if (d->modified && !commit()) return false;
    if (!DbfTableAccess::writeIndexFile(*this)) return false;
    goTop();
    clearStatus();
    return true;
}

// Opens an existing index file in place of the current one and makes its first tag the active
// order. If the file is unusable, the tags open so far and their order stay.
bool DbfTable::setIndex(const QString& indexPath) {
    if (!DbfTableAccess::requireOpen(*this)) return false;
    std::vector<IndexTag> tags;
    bool current = false;
    if (!DbfTableAccess::loadIndexFile(*this, indexPath, &tags, &current) || tags.empty()) {
        setStatus(DbfError::BadIndex, QStringLiteral("İndeks hatası"),
                  QStringLiteral("%1 geçerli bir indeks dosyası değil").arg(QFileInfo(indexPath).fileName()));
        return false;
    }
    d->tags = std::move(tags);
    d->indexPath = indexPath;
    d->activeTag = 0;
    d->indexDirty = false;
    // Good definitions with outdated entries are no error: the entries are built from the table.
    // On a read-only table they stay in memory and the file is left as it is.
    if (!current) {
        if (!DbfTableAccess::buildTags(*this)) return false;
        if (!d->readOnly && !DbfTableAccess::writeIndexFile(*this)) return false;
    }
    goTop();
    clearStatus();
    return true;
}

bool DbfTable::reindex() {
    if (!DbfTableAccess::requireOpen(*this)) return false;
    if (d->tags.empty()) {
        setStatus(DbfError::BadIndex, QStringLiteral("İndeks hatası"), QStringLiteral("%1: açık indeks yok").arg(alias()));
        return false;
    }
    if (!DbfTableAccess::buildTags(*this)) return false;
    if (!DbfTableAccess::writeIndexFile(*this)) return false;
    goTop();
    clearStatus();
    return true;
}

// Chooses the order for later navigation, an empty name meaning record order. The current record
// stays where it is, and an unknown name leaves the former order active.
bool DbfTable::setOrder(const QString& tagName) {
    if (!DbfTableAccess::requireOpen(*this)) return false;
    if (tagName.trimmed().isEmpty()) {
        d->activeTag = -1;
        clearStatus();
        return true;
    }
    for (size_t i = 0; i < d->tags.size(); ++i)
        if (namesEqual(d->tags[i].name, tagName.trimmed())) {
            d->activeTag = static_cast<int>(i);
            clearStatus();
            return true;
        }
    setStatus(DbfError::BadIndex, QStringLiteral("İndeks hatası"), QStringLiteral("%1: %2 sırası yok").arg(alias(), tagName));
    return false;
}

QString DbfTable::order() const { return d->activeTag >= 0 ? d->tags[static_cast<size_t>(d->activeTag)].name : QString(); }

QVariant DbfTable::orderKeyVal() {
    if (!isOpen() || d->activeTag < 0 || eof()) return {};
    const int pos = fieldPos(d->tags[static_cast<size_t>(d->activeTag)].fieldName);
    if (pos == 0) return {};
    return field(pos).type == 'C' ? QVariant(textGet(pos)) : fieldGet(pos);
}

// Looks a key up in the active order and moves to its first visible record. A miss moves to end of
// file and returns false with a clear status; only a closed table, a missing order or a failed
// read sets an error.
bool DbfTable::seek(const QVariant& key, bool prefix) {
    d->lastFound = false;
    if (!DbfTableAccess::requireOpen(*this)) return false;
    if (d->activeTag < 0) {
        setStatus(DbfError::BadIndex, QStringLiteral("İndeks hatası"), QStringLiteral("%1: etkin indeks sırası yok").arg(alias()));
        return false;
    }
    DbfTableAccess::refreshCount(*this);
    const IndexTag& tag = d->tags[static_cast<size_t>(d->activeTag)];
    const DbfField& f = d->fields[tag.fieldPos - 1];
    QByteArray wanted;
    // A prefix is compared with the stored bytes as typed. In a number field these include any
    // leading blanks, so the text has to contain them to match.
    if (prefix && (f.type == 'C' || key.typeId() == QMetaType::QString)) {
        wanted = Cp1254::encode(key.toString()).left(f.width);
    } else {
        QString error;
        // An exact key is brought to the stored form: "AB" for a field of width 5 becomes "AB" and
        // three blanks. A key that cannot be stored in this type cannot be in the table either, so
        // it counts as not found.
        if (!encodeValue(f, key, &wanted, &error)) {
            DbfTableAccess::loadRecord(*this, 0);
            clearStatus();
            return false;
        }
    }
    // Record numbers start at 1, so a probe with number 0 sorts before all entries with the same
    // key and the search begins at the first of them.
    const IndexEntry probe{wanted, 0};
    auto it = std::lower_bound(tag.entries.begin(), tag.entries.end(), probe, entryLess);
    for (; it != tag.entries.end(); ++it) {
        const bool match = prefix ? it->key.startsWith(wanted) : it->key == wanted;
        // The entries are sorted, so matches lie together and the first mismatch ends the search.
        // Hidden matches are passed over: with a key on records 4 and 8 and 4 hidden, the result
        // is 8.
        if (!match) break;
        if (DbfTableAccess::entryVisible(*this, tag, static_cast<size_t>(it - tag.entries.begin()))) {
            d->lastFound = DbfTableAccess::loadRecord(*this, it->recno);
            d->atBof = false;
            clearStatus();
            return d->lastFound;
        }
    }
    DbfTableAccess::loadRecord(*this, 0);
    d->atBof = false;
    clearStatus();
    return false;
}

// The outcome of the last seek(); moving to another record does not reset it.
bool DbfTable::found() const { return d->lastFound; }

}  // namespace platform
