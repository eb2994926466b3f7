#pragma once
// In-memory record server behind every data grid: a field list and rows of values with the record
// interface the windows were written against (record pointer, end and top flags, field get and put by
// name or position, append, delete, pack, skip, go to), an optional in-memory order and change
// notifications with the codes the grids and their owners react to.
//
// Rows are held by the server as deep copies: the rows handed in are copied, rows() answers a copy.
// Record numbers are physical row numbers counted from 1; the order (none, or a key function) decides
// the sequence in which skip, top and bottom walk the rows and in which a grid shows them. Rows marked
// deleted are hidden from that sequence until pack() removes them.
//
// Notifications (client->serverNotify):
//   -1  a field of the current record changed (description: the field's name)
//    2  the pointer is about to move (a client answering false refuses the move)
//    3  the pointer moved (skip, go to, refresh)
//    4  the pointer went to the bottom        5  the pointer went to the top or the order changed
//    6  a record was deleted                  7  a record was appended
//   10  the data changed as a whole (pack, order, bulk load, notifyReset)
//    0  the server was closed (close)
// suspendNotifications()/resumeNotifications() switch these off and on (counted). The structural hooks
// that keep item models in step (rows inserted, removed, reset) and the flush request that makes a grid
// hand over an open cell editor are always delivered, suspended or not.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace platform {

struct FieldSpec {
    QString name;
    QChar type = QLatin1Char('C');  // C character, N numeric, L logical, D date, M memo
    int width = 10;
    int decimals = 0;
};

// The blank value of a field type: "C" and "M" an empty text, "N" 0, "L" false, "D" the empty date;
// nothing (an invalid QVariant) for any other letter.
QVariant blankFieldValue(QChar type);

class ArrayServer;

class ArrayServerClient {
public:
    virtual ~ArrayServerClient() = default;
    // Change notification; for code 2 the answer decides whether the move may go ahead.
    virtual bool serverNotify(ArrayServer& server, int code, const QString& description) = 0;
    // A pending edit held by the client (an open cell editor) is to be written to the server now.
    virtual void serverFlush(ArrayServer&) {}
    // Visible positions (0-based) about to appear or disappear, and whole-set resets; always delivered.
    virtual void serverRowsAboutToBeInserted(ArrayServer&, int /*first*/, int /*last*/) {}
    virtual void serverRowsInserted(ArrayServer&) {}
    virtual void serverRowsAboutToBeRemoved(ArrayServer&, int /*first*/, int /*last*/) {}
    virtual void serverRowsRemoved(ArrayServer&) {}
    virtual void serverAboutToReset(ArrayServer&) {}
    virtual void serverReset(ArrayServer&) {}
    // The values of one record changed outside the current-record path (putValue); 1-based record number.
    virtual void serverRecordChanged(ArrayServer&, int /*recNo*/) {}
};

class ArrayServer {
public:
    using Row = QVariantList;
    using OrderKey = std::function<QVariant(const ArrayServer&, int recNo)>;
    using Predicate = std::function<bool(const ArrayServer&, int recNo)>;

    static constexpr int kDefaultMaxRecords = 65535;

    ArrayServer(QList<FieldSpec> fields, const QList<Row>& rows = {});
    ~ArrayServer();
    ArrayServer(const ArrayServer&) = delete;
    ArrayServer& operator=(const ArrayServer&) = delete;

    // Structure
    const QList<FieldSpec>& fields() const { return fields_; }
    int fieldCount() const { return int(fields_.size()); }
    int fieldPos(const QString& name) const;  // 1-based, 0 when unknown (exact, case-insensitive)
    QString fieldName(int pos) const;
    QVariant blankValue(int pos) const;       // "" / 0.0 / false / null date; invalid for pos 0

    // Rows
    QList<Row> rows() const;                  // deep copy in physical order, deleted rows included
    int recCount() const { return int(rows_.size()); }
    int lastRec() const { return recCount(); }
    int visibleCount() const { return int(view_.size()); }

    // Record pointer
    int recNo() const { return recNo_; }      // count + 1 at the end (1 for an empty server)
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool goTop();
    bool goBottom();
    bool goTo(int recNo);                     // any record, hidden or not; beyond the count -> end
    bool skip(int count = 1);                 // skip(0) flushes a pending edit and re-reads the record
    bool commit();                            // flushes a pending edit; records are written through
    bool close();                             // commit, then notification 0; rows and server stay usable
    bool rlock() { return true; }
    void unlock() {}

    // Fields of the current record; at the end fieldGet answers the blank value and fieldPut stores
    // nothing. fieldPut answers whether the value was stored (sends -1).
    QVariant fieldGet(int pos) const;
    QVariant fieldGet(const QString& name) const { return fieldGet(fieldPos(name)); }
    bool fieldPut(int pos, const QVariant& value);
    bool fieldPut(const QString& name, const QVariant& value) { return fieldPut(fieldPos(name), value); }

    // Direct access to any record (for grids and colour conditions); putValue sends no notification.
    QVariant value(int recNo, int pos) const;
    QVariant value(int recNo, const QString& name) const { return value(recNo, fieldPos(name)); }
    void putValue(int recNo, int pos, const QVariant& value);

    // Appends a blank record and makes it current. Fails (false, nothing changed) when a client refuses
    // the move or the server is full.
    bool append();
    void setMaxRecords(int maxRecords) { maxRecords_ = maxRecords; }
    int maxRecords() const { return maxRecords_; }
    // Marks the current record deleted (hidden from then on; the pointer stays); sends 6.
    bool deleteCurrent();
    bool deleted() const;                     // the current record's mark
    // Removes every record marked deleted, the current record goes on to the one that followed; sends 10.
    bool pack();
    // Replaces all rows (bulk load); goes to the top; sends 10.
    void setRows(const QList<Row>& rows);

    // Order
    void setOrder(OrderKey key);              // ascending by key (stable); goes to the top; sends 5
    void clearOrder();
    bool hasOrder() const { return bool(orderKey_); }
    int orderKeyNo() const { return orderKeyNoOf(recNo_); }   // visible position of the current record
    int orderKeyNoOf(int recNo) const;        // 1-based visible position, 0 when hidden or none
    int recNoAt(int position) const;          // record at a 1-based visible position, 0 when none

    // First visible record, in order, that meets the predicate; goes there (sends 3) and answers true,
    // or answers false and leaves the pointer.
    bool locate(const Predicate& predicate);

    // Stable identity of a record's row (survives pack and order changes); 0 for no record.
    quint64 rowId(int recNo) const;
    int recNoOfRowId(quint64 id) const;

    // Notifications
    void addClient(ArrayServerClient* client);
    void removeClient(ArrayServerClient* client);
    void suspendNotifications() { ++suspend_; }
    void resumeNotifications() { --suspend_; }
    bool notificationsSuspended() const { return suspend_ != 0; }
    // Sends a notification to the clients unless suspended; answers the clients' consent for code 2.
    bool notify(int code, const QString& description = {});
    void notifyReset() { notify(10); }

    // Values as stored: C/M texts are cut to the field width; N numbers; L logic; D dates.
    QVariant normalized(int pos, const QVariant& value) const;

private:
    void rebuildView();
    void setOrderIndices(const OrderKey& key);
    bool isHidden(int index) const { return deleted_[index]; }
    bool askMove();
    void flush();
    void sendResetStart();
    void sendResetEnd();
    int viewIndexOf(int index) const;
    void setEnd();
    void moveToFirstInView();

    QList<FieldSpec> fields_;
    std::vector<Row> rows_;
    std::vector<bool> deleted_;
    std::vector<quint64> ids_;
    std::vector<int> order_;  // physical indices of all rows in order
    std::vector<int> view_;   // physical indices of visible rows in order
    std::vector<int> orderPos_;  // position in order_ of each physical row
    std::vector<int> viewPos_;   // position in view_ of each physical row, -1 when hidden
    OrderKey orderKey_;
    int recNo_ = 1;
    bool eof_ = true;
    bool bof_ = true;
    int suspend_ = 0;
    int maxRecords_ = kDefaultMaxRecords;
    quint64 nextId_ = 1;
    QList<ArrayServerClient*> clients_;
    bool flushing_ = false;
};

}  // namespace platform
