#pragma once
// DBF table engine: dBASE III tables (header, field descriptors, records with a deletion mark, end-of-file
// byte) with field types C, N, L and D, character fields wider than 255 bytes kept in the Clipper way
// (high byte of the width in the decimals byte), text converted to and from code page 1254 at the table
// boundary, shared/exclusive opening with open-file-description locks, and compound index files with
// named tags (our own index format, read by nothing but this engine).
//
// Nothing here throws: every failing operation returns false (or an empty value) and leaves a status
// with a caption and a description in status(), until the next operation that succeeds clears it.
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace platform {

class OwnFile;

struct DbfField {
    QString name;     // up to 10 bytes in code page 1254
    char type = 'C';  // 'C' character, 'N' numeric, 'L' logical, 'D' date
    int width = 0;    // C: 1..65535, N: 1..20, L: 1, D: 8
    int decimals = 0; // N only; 0 for the others

    bool operator==(const DbfField&) const = default;
};

enum class DbfError {
    None = 0,
    NotOpen,        // operation on a closed table
    NotFound,       // file missing
    Io,             // the system refused a read, write, create or rename
    BadFormat,      // damaged or foreign file
    Locked,         // another open of the file stands in the way (exclusive/shared conflict, append lock)
    ReadOnly,       // write on a table opened read-only
    NotExclusive,   // pack/zap need an exclusive open
    BadField,       // unknown field, bad field list or a value that does not fit the field
    BadRecord,      // record number out of range / no current record
    BadIndex,       // unknown tag or index file that cannot be written
};

struct DbfStatus {
    DbfError code = DbfError::None;
    QString caption;      // short Turkish title of the failure ("Kilit", "Dosya hatası", ...)
    QString description;  // what happened, with the file name and the system's reason where there is one

    bool ok() const { return code == DbfError::None; }
    explicit operator bool() const { return !ok(); }  // true when there is a status (a failure)
};

enum class DbfShare { Exclusive, Shared };
enum class DbfAccess { ReadWrite, ReadOnly };
// Whether an open also reads the whole file at once and holds its image (see holdImage()).
enum class DbfImage { None, Hold };

class DbfTable {
public:
    DbfTable();
    virtual ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // Creates (or replaces) a table with the given fields and no records. The file is built in a temporary
    // file beside the target and renamed over it. Fails (with *status filled when given) on a bad field
    // list or a file error; an existing file that is open elsewhere is not replaced. With `made`, the new
    // table as made here (platform/atomic_write.h), for its maker to remove again. A path whose name has a
    // work file's form (platform/work_file_names.h) is refused unless `made` is the file under it, made here.
    static bool create(const QString& path, const QList<DbfField>& fields, DbfStatus* status = nullptr,
                       OwnFile* made = nullptr);

    // Opens a table. Exclusive fails while any other open (this process or another) holds the file;
    // shared fails while someone holds it exclusively. The record pointer goes to the first record.
    // With DbfImage::Hold the open reads the file in one call, header and records together, and holds
    // that image as holdImage() does.
    bool open(const QString& path, DbfShare share = DbfShare::Exclusive, DbfAccess access = DbfAccess::ReadWrite,
              DbfImage image = DbfImage::None);
    // Writes pending header/index changes, releases the locks and closes the file. Safe to call twice.
    void close();
    bool isOpen() const;
    bool isShared() const;
    bool isReadOnly() const;
    QString path() const;
    // The file the table has open, as its descriptor shows it (after a pack or a zap, the file rebuilt): its device
    // and inode. False when none is open.
    bool openFile(quint64* device, quint64* inode) const;
    // The file name without folder, e.g. "PVNFEEDKOD.DBF"; the label shown in this table's messages.
    QString alias() const;

    const DbfStatus& status() const { return status_; }
    void clearStatus() { status_ = {}; }

    // Structure
    int fieldCount() const;
    QList<DbfField> fields() const;
    // 1-based position of a field by name (case-insensitive), 0 when the table has no such field.
    int fieldPos(const QString& name) const;
    QString fieldName(int pos) const;  // empty when out of range
    DbfField field(int pos) const;     // empty field when out of range

    // Navigation. With an active index order, top/bottom/skip follow the order; otherwise record numbers.
    // Deleted records are skipped when setDeletedVisible(false).
    bool goTop();
    bool goBottom();
    bool skip(int count = 1);
    bool goTo(int recordNumber);
    bool eof() const;
    bool bof() const;
    int recNo() const;     // current record; recCount() + 1 at end of file
    int recCount() const;  // records in the table, deleted ones included (shared: re-read from the header)
    void setDeletedVisible(bool visible);  // default: visible

    // Reads the whole file in one call and from then on serves the records (and the record count) from
    // that image instead of the file, until releaseImage(), close() or the first change made through
    // this object (a write, append, deletion, pack, zap or append from another table). For a reader that
    // walks the table several times: no read call per record, and every walk sees the same bytes.
    // False when the file cannot be read (the table then reads from the file as before).
    bool holdImage();
    void releaseImage();
    bool holdsImage() const;
    // The bytes of the image (empty without one) and the file's time of last modification when it was
    // read (nanoseconds since the epoch).
    const QByteArray& image() const;
    qint64 imageModifiedNs() const;
    bool deletedVisible() const;

    // Field values of the current record.
    // C -> QString of full width, N -> double (blank reads 0), L -> bool, D -> QDate (blank: invalid).
    // At end of file the values of a blank record; nothing (an invalid QVariant) for a field the table
    // does not have.
    virtual QVariant fieldGet(int pos);
    QVariant fieldGet(const QString& name) { return fieldGet(fieldPos(name)); }
    // C takes text (cut or blank-padded to the width), N takes a number or a number text (too wide: the
    // field is filled with '*'), L a bool, D a QDate. Returns false with a status on failure.
    virtual bool fieldPut(int pos, const QVariant& value);
    bool fieldPut(const QString& name, const QVariant& value) { return fieldPut(fieldPos(name), value); }
    // The stored bytes of a field, full width, without conversion; and their counterpart for writing
    // (cut or blank-padded to the width).
    QByteArray rawGet(int pos) const;
    // The same bytes without a copy: valid until the record pointer moves or the record changes.
    QByteArrayView rawView(int pos) const;
    bool rawPut(int pos, const QByteArray& bytes);
    // The stored bytes as text (code page 1254 decoded), full width, for any field type.
    QString textGet(int pos) const;

    // Appends a blank record and makes it current. In shared mode the append takes the table's append lock
    // without waiting and fails with DbfError::Locked while another open holds it (lockFile()).
    bool appendBlank();
    // Holds / releases the append lock of a shared table, keeping other opens from appending.
    bool lockFile();
    void unlockFile();

    bool deleteRecord();
    bool recall();
    bool deleted() const;

    // Removes deleted records / all records (exclusive opens only). The file is rebuilt beside the table
    // and renamed over it, so a failure leaves the table as it was. A table whose name has a work file's form
    // is rebuilt only where it is known as made here (knowAsMade).
    bool pack();
    bool zap();
    // The open table's file as made here (`made`, which the caller keeps while the table is open): the ground on
    // which a rebuild puts its new file under a name of a work file's form; `made` then knows that new file.
    void knowAsMade(OwnFile* made);

    // Appends every record of another table (as its deleted-visibility shows them), field by field by
    // name; deletion marks are carried over. Fields the source does not have stay blank.
    bool appendFrom(DbfTable& source);
    bool appendFrom(const QString& sourcePath);

    // Writes the header (record count, date of last update) and the index file, and flushes to disk.
    bool commit();

    // Indexes. An index file is a compound file of named tags, each on one field, optionally unique
    // (a unique tag keeps one record per key value: the first in record order; with deleted records
    // hidden, the first that is not deleted).
    // createIndex adds (or replaces) a tag in the index file, builds it from the table, writes the file and
    // makes the tag the active order.
    bool createIndex(const QString& indexPath, const QString& tagName, const QString& fieldName, bool unique);
    // Opens an index file for this table; a file that fails validation or is older than the table is
    // rebuilt from the table. The first tag becomes the active order.
    bool setIndex(const QString& indexPath);
    // Rebuilds every tag of the open index from the table and writes the file.
    bool reindex();
    // Activates a tag by name; an empty name returns to record-number order.
    bool setOrder(const QString& tagName);
    QString order() const;
    // The key of the current record in the active order: a character key as its stored text, trailing
    // blanks included; the value of any other key. Nothing without an active order or at end of file.
    QVariant orderKeyVal();
    // Seeks a key in the active order. Exact: the key, blank-padded to the field's width, equals the stored
    // value. Prefix: the stored value starts with the key's bytes. Found: the record becomes current;
    // not found: end of file.
    bool seek(const QVariant& key, bool prefix = false);
    bool found() const;

    // Engine internals (defined in dbf_table.cpp).
    struct Impl;

protected:
    void setStatus(DbfError code, const QString& caption, const QString& description);

private:
    std::unique_ptr<Impl> d;
    DbfStatus status_;
    friend struct DbfTableAccess;
};

// Reads the field list of a table file without opening it for use; false with *status on failure.
bool dbfReadStructure(const QString& path, QList<DbfField>* fields, DbfStatus* status = nullptr);

}  // namespace platform
