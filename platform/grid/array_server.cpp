/*
 * Keeps rows in physical order and describes their sequence with index tables, so ordering and
 * deleting move no row data. order_ lists every row, view_ only those not deleted, and orderPos_
 * and viewPos_ are their inverses; the four must change together. A move of the record pointer
 * asks the clients, flushes their pending edit, sets the pointer and flags, then notifies.
 * Whole-set changes flush first and put the reset hooks around the work, with the notification
 * last. Indices inside are 0-based, record numbers and positions outside 1-based.
 */
#include "platform/grid/array_server.h"

#include <algorithm>

namespace platform {

ArrayServer::ArrayServer(QList<FieldSpec> fields, const QList<Row>& rows) : fields_(std::move(fields)) {
    // The switches on the type compare capitals only, so "n" has to become "N" before any value is
    // normalized.
    for (FieldSpec& f : fields_) f.type = f.type.toUpper();
    for (const Row& r : rows) {
        // Each stored row gets exactly one value per field: missing ones are filled with blanks
        // and surplus ones dropped. Later access by position relies on this.
        Row row;
        row.reserve(fieldCount());
        for (int i = 0; i < fieldCount(); ++i)
            row.append(i < r.size() ? normalized(i + 1, r.at(i)) : blankValue(i + 1));
        rows_.push_back(row);
        deleted_.push_back(false);
        ids_.push_back(nextId_++);
    }
    order_.resize(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) order_[i] = int(i);
    rebuildView();
    moveToFirstInView();
}

ArrayServer::~ArrayServer() = default;

// After the view was rebuilt: on its first record, or at the end (both flags up) when it is empty.
void ArrayServer::moveToFirstInView() {
    if (view_.empty()) {
        setEnd();
        bof_ = true;
    } else {
        recNo_ = view_.front() + 1;
        eof_ = bof_ = false;
    }
}

int ArrayServer::fieldPos(const QString& name) const {
    const QString n = name.trimmed();
    for (int i = 0; i < fieldCount(); ++i)
        if (fields_.at(i).name.compare(n, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

QString ArrayServer::fieldName(int pos) const {
    return pos >= 1 && pos <= fieldCount() ? fields_.at(pos - 1).name : QString();
}

QVariant blankFieldValue(QChar type) {
    switch (type.unicode()) {
    case 'C':
    case 'M': return QString();
    case 'N': return 0.0;
    case 'L': return false;
    case 'D': return QDate();
    default: return {};
    }
}

QVariant ArrayServer::blankValue(int pos) const {
    if (pos < 1 || pos > fieldCount()) return {};
    const QVariant blank = blankFieldValue(fields_.at(pos - 1).type);
    // An unknown type letter is treated as text. An invalid result is thus left to mean that there
    // is no such field.
    return blank.isValid() ? blank : QVariant(QString());
}

// Converts a value to what the field's type stores. An invalid result means the value cannot be
// stored, and fieldPut and putValue then leave the old one.
QVariant ArrayServer::normalized(int pos, const QVariant& value) const {
    if (pos < 1 || pos > fieldCount()) return {};
    const FieldSpec& f = fields_.at(pos - 1);
    switch (f.type.unicode()) {
    case 'N': {
        if (!value.isValid() || value.isNull()) return 0.0;
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty()) return 0.0;
            bool ok = false;
            const double d = t.toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case 'L':
        // Among texts only these five spellings count as true; values of other types go through
        // toBool.
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            return t == QLatin1String("T") || t == QLatin1String("t") || t == QLatin1String("Y") ||
                   t == QLatin1String("y") || t == QLatin1String("true");
        }
        return value.toBool();
    case 'D':
        // Text must be like "20240131". Other text gives the null date, which is still a valid
        // QVariant and so is stored as an empty date.
        if (value.typeId() == QMetaType::QString) return QDate::fromString(value.toString().trimmed(), QStringLiteral("yyyyMMdd"));
        return value.toDate();
    case 'M': return value.toString();
    // Memo text keeps its whole length, while other text is cut: with width 3, "abcd" is stored as
    // "abc".
    default: return value.toString().left(f.width);
    }
}

QList<ArrayServer::Row> ArrayServer::rows() const {
    QList<Row> out;
    out.reserve(recCount());
    for (const Row& r : rows_) out.append(r);
    return out;
}

// Derives view_ and both inverse tables from order_ and deleted_. With order_ 2, 0, 1 and row 0
// deleted, view_ is 2, 1, orderPos_ is 1, 2, 0 and viewPos_ is -1, 1, 0. A deleted row keeps its
// place in order_, from which skip can still start.
void ArrayServer::rebuildView() {
    view_.clear();
    view_.reserve(order_.size());
    orderPos_.assign(rows_.size(), -1);
    viewPos_.assign(rows_.size(), -1);
    for (size_t p = 0; p < order_.size(); ++p) {
        const int i = order_[p];
        orderPos_[size_t(i)] = int(p);
        if (!isHidden(i)) {
            viewPos_[size_t(i)] = int(view_.size());
            view_.push_back(i);
        }
    }
}

int ArrayServer::viewIndexOf(int index) const {
    return index >= 0 && index < int(viewPos_.size()) ? viewPos_[size_t(index)] : -1;
}

void ArrayServer::setEnd() {
    recNo_ = recCount() + 1;
    eof_ = true;
}

bool ArrayServer::askMove() { return notify(2); }

void ArrayServer::flush() {
    // A client writing its edit may call back into a move or commit, which would flush again; the
    // flag ends that recursion.
    if (flushing_) return;
    flushing_ = true;
    const auto clients = clients_;
    for (ArrayServerClient* c : clients) c->serverFlush(*this);
    flushing_ = false;
}

bool ArrayServer::goTop() {
    if (rows_.empty()) return true;
    // A refused move also answers true, so callers that need to know must look at the pointer, as
    // locate does.
    if (!askMove()) return true;
    // Flushed before the pointer moves, because a client that writes with fieldPut stores into the
    // current record. Asking comes first, so a refused move leaves the pending edit alone.
    flush();
    bof_ = false;
    if (view_.empty()) {
        setEnd();
    } else {
        recNo_ = view_.front() + 1;
        eof_ = false;
    }
    notify(5);
    return true;
}

bool ArrayServer::goBottom() {
    if (rows_.empty()) return true;
    if (!askMove()) return true;
    flush();
    if (view_.empty()) {
        setEnd();
        bof_ = true;
    } else {
        recNo_ = view_.back() + 1;
        eof_ = bof_ = false;
    }
    notify(4);
    return true;
}

bool ArrayServer::goTo(int recNo) {
    if (rows_.empty()) return true;
    if (!askMove()) return true;
    flush();
    // goTo(0) lands on record 1 with the top flag up.
    if (recNo < 1) {
        recNo_ = 1;
        bof_ = true;
        eof_ = false;
    } else if (recNo > recCount()) {
        setEnd();
    } else {
        recNo_ = recNo;
        eof_ = bof_ = false;
    }
    notify(3);
    return true;
}

// Walks the full order and counts visible rows only, so a start on a deleted record works. Forward
// past the last row gives the end.
bool ArrayServer::skip(int count) {
    if (!rows_.empty() && !askMove()) {
        notify(3);
        return true;
    }
    flush();
    if (rows_.empty()) {
        notify(3);
        return true;
    }
    if (count == 0) {
        notify(3);
        return true;
    }
    // Position of the current record in the full order; the end is one past the last.
    int pos = int(order_.size());
    // From the end, skip(-1) therefore begins at the last row of the order.
    if (!eof_) pos = orderPos_[size_t(recNo_ - 1)];
    eof_ = bof_ = false;
    if (count > 0) {
        int p = pos;
        for (int steps = 0; steps < count;) {
            ++p;
            if (p >= int(order_.size())) break;
            if (!isHidden(order_[size_t(p)])) ++steps;
        }
        if (p >= int(order_.size())) setEnd();
        else recNo_ = order_[size_t(p)] + 1;
    } else {
        int p = pos;
        int last = -1;
        for (int steps = 0; steps < -count;) {
            --p;
            if (p < 0) break;
            if (!isHidden(order_[size_t(p)])) {
                ++steps;
                last = p;
            }
        }
        // Ran out of rows before the count was reached: the pointer stays on the furthest visible
        // record passed, with the top flag up. From record 3 of 3, skip(-5) passes 2 and 1 and
        // stays on 1.
        if (p < 0) {
            bof_ = true;
            if (last >= 0) recNo_ = order_[size_t(last)] + 1;
            else if (view_.empty()) {
                setEnd();
            } else if (pos < int(order_.size())) {
                recNo_ = order_[size_t(pos)] + 1;
            } else {
                setEnd();
            }
        } else {
            recNo_ = order_[size_t(p)] + 1;
        }
    }
    notify(3);
    return true;
}

bool ArrayServer::commit() {
    flush();
    return true;
}

bool ArrayServer::close() {
    commit();
    // Sent after the commit, so pending edits are stored before clients hear of the closing.
    notify(0);
    return true;
}

QVariant ArrayServer::fieldGet(int pos) const {
    if (pos < 1 || pos > fieldCount()) return {};
    // At the end there is no row behind the pointer; a blank of the field's type lets callers read
    // on without a check.
    if (eof_ || recNo_ < 1 || recNo_ > recCount()) return blankValue(pos);
    return rows_[size_t(recNo_ - 1)].at(pos - 1);
}

bool ArrayServer::fieldPut(int pos, const QVariant& value) {
    if (pos < 1 || pos > fieldCount() || eof_ || recNo_ < 1 || recNo_ > recCount()) return false;
    const QVariant v = normalized(pos, value);
    if (!v.isValid()) return false;
    rows_[size_t(recNo_ - 1)][pos - 1] = v;
    const auto clients = clients_;
    // This hook goes out even while notifications are suspended; the -1 below does not.
    for (ArrayServerClient* c : clients) c->serverRecordChanged(*this, recNo_);
    notify(-1, fieldName(pos));
    return true;
}

QVariant ArrayServer::value(int recNo, int pos) const {
    if (recNo < 1 || recNo > recCount() || pos < 1 || pos > fieldCount()) return {};
    return rows_[size_t(recNo - 1)].at(pos - 1);
}

void ArrayServer::putValue(int recNo, int pos, const QVariant& value) {
    if (recNo < 1 || recNo > recCount() || pos < 1 || pos > fieldCount()) return;
    const QVariant v = normalized(pos, value);
    if (!v.isValid()) return;
    rows_[size_t(recNo - 1)][pos - 1] = v;
    const auto clients = clients_;
    for (ArrayServerClient* c : clients) c->serverRecordChanged(*this, recNo);
}

bool ArrayServer::append() {
    if (!askMove()) return false;
    if (recCount() >= maxRecords_) return false;
    flush();
    Row row;
    for (int i = 1; i <= fieldCount(); ++i) row.append(blankValue(i));
    // The new record goes last in the view even when an order is set, since keys are computed only
    // in setOrder and setRows.
    const int at = int(view_.size());
    const auto clients = clients_;
    for (ArrayServerClient* c : clients) c->serverRowsAboutToBeInserted(*this, at, at);
    rows_.push_back(row);
    deleted_.push_back(false);
    ids_.push_back(nextId_++);
    order_.push_back(int(rows_.size()) - 1);
    // All four index tables are extended by hand, which matches what rebuildView would give for a
    // row at the end.
    orderPos_.push_back(int(order_.size()) - 1);
    view_.push_back(int(rows_.size()) - 1);
    viewPos_.push_back(int(view_.size()) - 1);
    recNo_ = recCount();
    eof_ = bof_ = false;
    for (ArrayServerClient* c : clients) c->serverRowsInserted(*this);
    notify(7);
    return true;
}

bool ArrayServer::deleteCurrent() {
    if (eof_ || recNo_ < 1 || recNo_ > recCount()) return false;
    const int index = recNo_ - 1;
    // A record already deleted has no visible position, so the row hooks are passed over;
    // notification 6 is still sent.
    if (!deleted_[size_t(index)]) {
        const int at = viewIndexOf(index);
        const auto clients = clients_;
        for (ArrayServerClient* c : clients) c->serverRowsAboutToBeRemoved(*this, at, at);
        deleted_[size_t(index)] = true;
        view_.erase(view_.begin() + at);
        viewPos_[size_t(index)] = -1;
        // Rows behind the gap move up by one: with view_ 0, 1, 2 and row 1 deleted, viewPos_ of
        // row 2 goes from 2 to 1.
        for (size_t k = size_t(at); k < view_.size(); ++k) viewPos_[size_t(view_[k])] = int(k);
        for (ArrayServerClient* c : clients) c->serverRowsRemoved(*this);
    }
    notify(6);
    return true;
}

bool ArrayServer::deleted() const {
    if (eof_ || recNo_ < 1 || recNo_ > recCount()) return false;
    return deleted_[size_t(recNo_ - 1)];
}

void ArrayServer::sendResetStart() {
    const auto clients = clients_;
    for (ArrayServerClient* c : clients) c->serverAboutToReset(*this);
}

void ArrayServer::sendResetEnd() {
    const auto clients = clients_;
    for (ArrayServerClient* c : clients) c->serverReset(*this);
}

bool ArrayServer::pack() {
    flush();
    sendResetStart();
    // Taken after the flush and before renumbering; -1 stands for the end, where the pointer then
    // stays.
    const int current = eof_ ? -1 : recNo_ - 1;
    std::vector<int> newIndex(rows_.size(), -1);
    std::vector<Row> rows;
    std::vector<bool> marks;
    std::vector<quint64> ids;
    int followingCurrent = -1;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (deleted_[i]) continue;
        newIndex[i] = int(rows.size());
        // The first surviving row at or after the current one, in physical order. With records 1
        // to 4, the pointer on 2 and 2 deleted, old record 3 becomes the new record 2 and is
        // current. If none survives behind it, the last record is taken.
        if (current >= 0 && followingCurrent < 0 && int(i) >= current) followingCurrent = int(rows.size());
        rows.push_back(std::move(rows_[i]));
        marks.push_back(false);
        ids.push_back(ids_[i]);
    }
    std::vector<int> order;
    // The order is renumbered, not sorted again: order_ 2, 0, 1 without row 0 becomes 1, 0.
    for (int i : order_)
        if (newIndex[size_t(i)] >= 0) order.push_back(newIndex[size_t(i)]);
    rows_ = std::move(rows);
    deleted_ = std::move(marks);
    ids_ = std::move(ids);
    order_ = std::move(order);
    rebuildView();
    if (rows_.empty()) {
        setEnd();
        bof_ = true;
    } else if (current < 0) {
        setEnd();
    } else {
        recNo_ = (followingCurrent >= 0 ? followingCurrent : recCount() - 1) + 1;
        eof_ = bof_ = false;
    }
    sendResetEnd();
    notify(10);
    return true;
}

void ArrayServer::setRows(const QList<Row>& rows) {
    flush();
    sendResetStart();
    rows_.clear();
    deleted_.clear();
    ids_.clear();
    for (const Row& r : rows) {
        Row row;
        for (int i = 0; i < fieldCount(); ++i) row.append(i < r.size() ? normalized(i + 1, r.at(i)) : blankValue(i + 1));
        rows_.push_back(row);
        deleted_.push_back(false);
        // Ids go on counting and are not used again, so an id from before the load finds no row.
        ids_.push_back(nextId_++);
    }
    order_.resize(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) order_[i] = int(i);
    if (orderKey_) setOrderIndices(orderKey_);
    rebuildView();
    moveToFirstInView();
    sendResetEnd();
    notify(10);
}

static bool variantLess(const QVariant& a, const QVariant& b) {
    // A pair that QVariant cannot order gives false both ways and so counts as a tie.
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

void ArrayServer::setOrderIndices(const OrderKey& key) {
    std::vector<QVariant> keys(rows_.size());
    // Each key is computed once per row beforehand, not at every comparison.
    for (size_t i = 0; i < rows_.size(); ++i) keys[i] = key(*this, int(i) + 1);
    std::stable_sort(order_.begin(), order_.end(),
                     [&](int a, int b) { return variantLess(keys[size_t(a)], keys[size_t(b)]); });
}

void ArrayServer::setOrder(OrderKey key) {
    flush();
    sendResetStart();
    orderKey_ = std::move(key);
    // Back to physical order first, so the stable sort leaves equal keys in record order and not
    // in that of the previous key. With an empty key this is already the result.
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = int(i);
    if (orderKey_) setOrderIndices(orderKey_);
    rebuildView();
    moveToFirstInView();
    sendResetEnd();
    notify(5);
}

void ArrayServer::clearOrder() { setOrder(nullptr); }

int ArrayServer::orderKeyNoOf(int recNo) const {
    if (recNo < 1 || recNo > recCount()) return 0;
    // A hidden row's -1 becomes 0, the answer for no position.
    return viewIndexOf(recNo - 1) + 1;
}

int ArrayServer::recNoAt(int position) const {
    if (position < 1 || position > visibleCount()) return 0;
    return view_[size_t(position - 1)] + 1;
}

bool ArrayServer::locate(const Predicate& predicate) {
    for (int i : view_) {
        if (predicate(*this, i + 1)) {
            goTo(i + 1);
            // goTo answers true even when a client refused, so the pointer itself is checked.
            return recNo_ == i + 1 && !eof_;
        }
    }
    return false;
}

quint64 ArrayServer::rowId(int recNo) const {
    return recNo >= 1 && recNo <= recCount() ? ids_[size_t(recNo - 1)] : 0;
}

int ArrayServer::recNoOfRowId(quint64 id) const {
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    // 0 can mean not found because ids start at 1. The search is linear in the number of rows.
    return it == ids_.end() ? 0 : int(it - ids_.begin()) + 1;
}

void ArrayServer::addClient(ArrayServerClient* client) {
    if (client && !clients_.contains(client)) clients_.append(client);
}

void ArrayServer::removeClient(ArrayServerClient* client) { clients_.removeAll(client); }

bool ArrayServer::notify(int code, const QString& description) {
    // While suspended nobody is asked, and moves count as agreed.
    if (suspend_ != 0) return true;
    bool consent = true;
    // A copy, so clients may add or remove clients during the round without disturbing the loop.
    const auto clients = clients_;
    for (ArrayServerClient* c : clients)
        if (!c->serverNotify(*this, code, description)) consent = false;
    return code == 2 ? consent : true;
}

}  // namespace platform
