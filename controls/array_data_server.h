#pragma once
// ARRAYSERVER: a record server over the caller's own rows. A structure (one FieldSpec per field) and a
// list of rows (one value per field, in structure order) give the record interface of a table server:
// record pointer counted from 1 (count + 1 is the end), end and top flags, field get and put by position,
// name or symbol, append, deletion marks, skip, top, bottom and go to, a filter, a sort, a seek and the
// copies to and imports from DBF tables, fixed-width (SDF) and delimited text files. Every move and change
// is told to the attached clients.
//
// The rows are the caller's list itself (held by reference: it must outlive the server). APPEND, PACK and
// the imports grow and shrink that list, SORT rearranges it. Values are QVariants: "C" and "M" texts, "N"
// numbers, "D" QDates, "L" bools; an invalid QVariant is the empty value (NIL).
//
// The buffer. FIELDGET reads and FIELDPUT writes the buffer, which is
//   - a copy of the current row after the constructor, GOTOP, GOBOTTOM, GOTO, SKIP, the filter, the sort
//     and the seek: a change shows in DATA() only after the next move, COMMIT or CLOSE writes it back;
//   - the stored row itself after APPEND, REFRESH, PACK and the imports (and after a write back): a change
//     shows in DATA() at once.
//
// Hidden rows: a row is hidden while SETDELETED is on and its deletion mark is set, or while a filter is
// set and the filter does not accept it. TOP, BOTTOM and SKIP step over hidden rows; GOTO does not.
//
// Notification codes (ArrayServerObserver::serverNotify):
//   -1 FIELDPUT stored a value (description: the field's name symbol, upper-case)
//    0 CLOSE                          2 before a move; a client answering false refuses it
//    3 after SKIP, GOTO, REFRESH, SEEK   4 after GOBOTTOM   5 after GOTOP, SETFILTER, CLEARFILTER, SORT
//    6 after DELETE                   7 after APPEND
//   10 after PACK, SETDELETED and the copies and imports (their code 2 is sent but cannot refuse)
// SUSPENDNOTIFICATION/RESETNOTIFICATION count up and down without a floor at 0: notifications flow only
// while the count is exactly 0, and while suspended every move is allowed.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

#include "platform/grid/array_server.h"

namespace platform {
class DbfTable;
}

class ARRAYSERVER;

class ArrayServerObserver {
public:
    virtual ~ArrayServerObserver() = default;
    // For code 2 the answer is the client's consent; for the other codes it is not used.
    virtual bool serverNotify(ARRAYSERVER& server, int code, const QString& description) = 0;
};

// A field named by its position (from 1), by its name (exact text: same length, same case) or by its
// symbol (the name compared upper-case, as a symbol is).
class FieldRef {
public:
    FieldRef(int position) : position_(position) {}  // NOLINT(google-explicit-constructor)
    FieldRef(const QString& name) : name_(name) {}   // NOLINT(google-explicit-constructor)
    FieldRef(const char* name) : name_(QString::fromUtf8(name)) {}  // NOLINT(google-explicit-constructor)
    static FieldRef symbol(const QString& name);

    int position() const { return position_; }
    const QString& name() const { return name_; }
    bool isSymbol() const { return symbol_; }

private:
    FieldRef() = default;
    int position_ = -1;  // -1: named
    QString name_;
    bool symbol_ = false;
};

class ARRAYSERVER {
public:
    using Row = QVariantList;
    using Rows = QList<Row>;
    // The filter condition: called with the server (whose RECNO() names the candidate row while the
    // buffer still holds the previous one) and the whole row list; true accepts the row.
    using Filter = std::function<bool(const ARRAYSERVER&, const Rows&)>;
    // A seek condition over one row.
    using RowTest = std::function<bool(const Row&)>;

    static constexpr int kMaxAppendRows = 65535;

    // `setDeleted`: rows marked deleted start hidden.
    ARRAYSERVER(QList<platform::FieldSpec> structure, Rows& rows, bool setDeleted = false);
    ARRAYSERVER(const ARRAYSERVER&) = delete;
    ARRAYSERVER& operator=(const ARRAYSERVER&) = delete;

    void addClient(ArrayServerObserver* client);
    void removeClient(ArrayServerObserver* client);

    QString NAME() const { return QStringLiteral("ArrayServer"); }

    // Structure and rows
    const QList<platform::FieldSpec>& DBSTRUCT() const { return structure_; }
    Rows& DATA() { return *rows_; }
    const Rows& DATA() const { return *rows_; }
    int FIELDCOUNT() const { return int(structure_.size()); }
    int FIELDPOS(const FieldRef& field) const;
    QString FIELDNAME(const FieldRef& field) const;  // empty when there is no such field
    int FIELDLEN(const FieldRef& field) const;        // 0 when there is no such field
    QVariant DEFAULTVALUE(const FieldRef& field) const;  // blank value; NIL for no field
    Row EMPTYROW() const;                              // blanks, a "C" field full of blanks
    int RECCOUNT() const { return int(rows_->size()); }
    int LASTREC() const { return RECCOUNT(); }

    // Record pointer
    int RECNO() const { return recNo_; }
    int RECNO(int recNo);  // GOTO; answers the new record number
    bool eof() const { return eof_; }  // EOF
    bool bof() const { return bof_; }  // BOF
    bool GOTOP();
    bool GOBOTTOM();
    bool GOTO(int recNo);   // any row, hidden or not; 0: row 1 loaded with BOF (EOF kept); beyond: end
    bool SKIP(int count = 1);
    bool REFRESH();
    bool COMMIT();
    bool CLOSE();           // COMMIT, then notification 0; rows and server stay usable

    // Fields of the buffer
    QVariant FIELDGET(const FieldRef& field) const;
    QVariant FIELDGETFORMATTED(const FieldRef& field) const;  // number and date text; blank value at the end
    // Stores a value of the field's type that fits it (a text no longer than the field, a number whose text
    // fits its width and decimals, a date, a logic) and answers it; else stores nothing, sends nothing
    // and answers the field's blank value.
    QVariant FIELDPUT(const FieldRef& field, const QVariant& value);
    bool fieldAccepts(int pos, const QVariant& value) const;

    // Rows
    bool APPEND();          // false when refused or at 65535 rows
    bool DELETE();
    bool DELETED() const;
    bool RECALL();
    bool RECALLALL();
    bool PACK();            // removes the rows marked deleted; the pointer goes to the row that followed
    bool SETDELETED() const { return setDeleted_; }
    bool SETDELETED(bool on);

    // Notifications
    ARRAYSERVER& SUSPENDNOTIFICATION();
    ARRAYSERVER& RESETNOTIFICATION();
    bool notificationsSuspended() const { return suspend_ != 0; }
    QVariant NOTIFY(int code, const QString& description = QString());

    // Filter: rows the condition does not accept are hidden. `description` is what FILTER() reads back.
    QString FILTER() const { return filterText_; }
    bool FILTER(Filter condition, const QString& description = QString()) {
        return SETFILTER(std::move(condition), description);
    }
    bool SETFILTER(Filter condition, const QString& description = QString());
    bool CLEARFILTER();
    bool filtered() const { return filtered_; }

    // Sorts the rows ascending by one field (stable; marks move with their rows), then goes to the top.
    bool SORT(const FieldRef& field);
    // Goes to the first row, in row order, that the key accepts and that is visible. A value is compared
    // with the first field: with exact comparison off (the default) a text field that begins with the key
    // text matches; with it on, the texts must be equal but for trailing blanks.
    bool SEEK(const QVariant& key);
    bool SEEK(const RowTest& test);
    bool exactComparison() const { return exact_; }
    void setExactComparison(bool exact) { exact_ = exact; }

    // Transfers. The copies write every row (marked and hidden ones too) and leave pointer and buffer as
    // they are; the imports append rows and leave the pointer on the last row. Each answers false when the
    // file or table cannot be opened or fails on the way (rows imported before a failure stay).
    bool COPYDB(platform::DbfTable& table);
    bool COPYDB(const QString& path);  // a missing table is created from the structure
    bool APPENDDB(platform::DbfTable& table);
    bool APPENDDB(const QString& path);
    bool COPYSDF(const QString& path);
    bool APPENDSDF(const QString& path);
    bool COPYDELIMITED(const QString& path, const QString& delimiter = QStringLiteral(","));
    bool APPENDDELIMITED(const QString& path, const QString& delimiter = QStringLiteral(","));

    // Field text of a value and value of a field text, by field i's type, length and decimals.
    QString USUAL2STRING(const QVariant& value, int field) const;
    QVariant STRING2USUAL(const QString& text, int field) const;

protected:
    void GOFORWARD(int count);
    void GOBACKWARD(int count);

private:
    friend class ArrayTransferRun;

    bool ask();
    void writeBack();
    void load();
    Row& buffer();
    const Row* bufferRow() const;
    bool hiddenHere() const;
    bool canHide() const { return setDeleted_ || filtered_; }
    void stepOverHiddenAtTop();
    void settleAfterImport();
    bool appendTextRows(const QString& path, const std::function<bool(const QString& line, Row* row)>& parse);
    QString symbolName(int pos) const;

    QList<platform::FieldSpec> structure_;
    Rows* rows_;
    QList<bool> marks_;
    Row buffer_;
    int aliasIndex_ = -1;  // the buffer is the stored row at this index; -1: buffer_ is a copy
    Row blankRow_;
    int recNo_ = 1;
    bool eof_ = true;
    bool bof_ = true;
    bool setDeleted_ = false;
    int suspend_ = 0;
    Filter filter_;
    QString filterText_;
    bool filtered_ = false;
    bool exact_ = false;
    QList<ArrayServerObserver*> clients_;
};
