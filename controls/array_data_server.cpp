/*
 * Presents a row list owned by the caller as a table with a record pointer, end and top flags, a
 * one-row buffer and deletion marks. A move asks the clients, writes the buffer back to the row it
 * came from, changes the pointer, loads the new row and then notifies; that order keeps edits in
 * their own row. Hiding is decided in one place from the marks and the filter, and the stepping
 * code builds on it. The helpers at the start compare values and split or quote text lines, and a
 * scope object brackets the copies and imports.
 */
#include "controls/array_data_server.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "controls/field_format.h"
#include "platform/atomic_write.h"
#include "platform/cp1254_codec.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"

using platform::FieldSpec;

// The name is kept as given and the position stays -1, which sends FIELDPOS to its search by name;
// the upper-casing happens there, at the comparison.
FieldRef FieldRef::symbol(const QString& name) {
    FieldRef ref;
    ref.name_ = name;
    ref.symbol_ = true;
    return ref;
}

namespace {

// Bool is not in the list, so a logic value is no number: fieldAccepts refuses true for an "N"
// field.
bool holdsNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool holdsText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

// Cuts blanks only; a trailing tab stays.
QString trimRight(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' ')) --n;
    return text.left(n);
}

// The result has exactly the given width, so a longer text is cut: "abc" at width 2 gives "ab",
// "ab" at width 4 gives "ab" and two blanks.
QString padRight(const QString& text, int width) {
    return text.size() >= width ? text.left(width) : text + QString(width - text.size(), QLatin1Char(' '));
}

// Rank of a value's type in the sort, so that a column of mixed types still has one order:
// empty values first, then logic, numbers, dates, texts.
int typeRank(const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        // A null value that still carries the type text or date ranks with its own kind, at 4 or
        // 3; other null values join the empty ones at 0.
        if (v.typeId() == QMetaType::QDate || holdsText(v)) return holdsText(v) ? 4 : 3;
        return 0;
    }
    if (v.typeId() == QMetaType::Bool) return 1;
    if (holdsNumber(v)) return 2;
    if (v.typeId() == QMetaType::QDate) return 3;
    return 4;
}

// The ordinary ascending order of two field values. Texts compare as their code-page bytes, like the
// tables' keys; an empty date sorts before every date.
bool usualLess(const QVariant& a, const QVariant& b) {
    const int ra = typeRank(a), rb = typeRank(b);
    if (ra != rb) return ra < rb;
    switch (ra) {
    case 1: return !a.toBool() && b.toBool();
    case 2: return a.toDouble() < b.toDouble();
    case 3: {
        const QDate da = a.toDate(), db = b.toDate();
        // Two empty dates are equal, neither being less; the sort needs this to keep a consistent
        // order.
        if (!da.isValid() || !db.isValid()) return !da.isValid() && db.isValid();
        return da < db;
    }
    case 4: return platform::Cp1254::encode(a.toString()) < platform::Cp1254::encode(b.toString());
    // Empty values are equal among themselves, so the stable sort leaves them in their old order.
    default: return false;
    }
}

// Not symmetric: the field comes first and the key second, because the inexact text test asks
// whether the field begins with the key. Values of different kinds do not match, so the number 1
// does not find the text "1".
bool usualEquals(const QVariant& field, const QVariant& key, bool exact) {
    if (holdsText(field) && holdsText(key)) {
        const QString f = field.toString(), k = key.toString();
        if (exact) return trimRight(f) == trimRight(k);
        // Blanks in the key count here: "AB" matches "ABC", but "AB " does not.
        return f.startsWith(k);
    }
    if (holdsNumber(field) && holdsNumber(key)) return field.toDouble() == key.toDouble();
    if (field.typeId() == QMetaType::QDate && key.typeId() == QMetaType::QDate) return field.toDate() == key.toDate();
    if (field.typeId() == QMetaType::Bool && key.typeId() == QMetaType::Bool) return field.toBool() == key.toBool();
    if (!field.isValid() && !key.isValid()) return true;
    return false;
}

// A date text of a text file: eight digits yyyymmdd first, then the program's date text; blank: empty date.
QDate readDateText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QDate();
    if (t.size() == 8) {
        bool digits = true;
        for (QChar c : t) digits = digits && c.isDigit();
        if (digits) {
            const QDate d(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
            // Eight digits that form no calendar day, such as 20230229, are not rejected here but
            // go on to parseDate.
            if (d.isValid()) return d;
        }
    }
    return platform::parseDate(t);
}

// Splits one delimited line: fields may be enclosed in double quotes, a doubled quote inside stands for
// one. Blanks outside the quotes belong to the field text.
QStringList splitDelimited(const QString& line, const QString& delimiter) {
    QStringList fields;
    QString current;
    bool quoted = false;
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Looks one character ahead to tell a doubled quote, which is text, from the quote
                // that closes the field.
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    current += c;
                    i += 2;
                    continue;
                }
                quoted = false;
            } else {
                current += c;
            }
            ++i;
            continue;
        }
        // A quote opens a quoted part only when nothing but blanks came before it in the field,
        // and those blanks are dropped; in ab"c the quote is ordinary text.
        if (c == QLatin1Char('"') && current.trimmed().isEmpty()) {
            current.clear();
            quoted = true;
            ++i;
            continue;
        }
        // The delimiter may be longer than one character. An empty one never matches, which leaves
        // the whole line as a single field.
        if (!delimiter.isEmpty() && line.mid(i, delimiter.size()) == delimiter) {
            fields.append(current);
            current.clear();
            i += delimiter.size();
            continue;
        }
        current += c;
        ++i;
    }
    // The last field has no delimiter after it, so it is added here. The result therefore has at
    // least one field, and "a," gives "a" and an empty text.
    fields.append(current);
    return fields;
}

// Counterpart of splitDelimited: a text is enclosed only when it holds the delimiter, a quote or a
// line break. The text a"b becomes "a""b".
QString quoteDelimited(const QString& text, const QString& delimiter) {
    const bool needsQuotes = (!delimiter.isEmpty() && text.contains(delimiter)) || text.contains(QLatin1Char('"')) ||
                             text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!needsQuotes) return text;
    QString inner = text;
    inner.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Lines of a text file as the imports read them: split at LF, a CR before it dropped.
QStringList textLines(const QByteArray& bytes) {
    QStringList lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        lines.append(platform::Cp1254::decode(line));
    }
    return lines;
}

}  // namespace

// One copy or import: sends code 2 (its answer cannot refuse), suspends notifications and, on every way
// out, brings the server into a consistent state, resumes notifications and sends code 10.
class ArrayTransferRun {
public:
    ArrayTransferRun(ARRAYSERVER& server, bool import) : server_(server), import_(import) {
        // Must come before the suspension, otherwise the clients would not hear code 2.
        server_.NOTIFY(2);
        server_.SUSPENDNOTIFICATION();
        // An import ends with the pointer on another row, so a pending edit has to reach its own
        // row first. A copy does not write back and therefore sees the rows as stored, without an
        // edit still held in the buffer.
        if (import_) server_.writeBack();
    }
    // The order matters: pointer and marks are settled before code 10 goes out, so a client that
    // reads the server in its handler finds the final state. If the caller had already suspended
    // notifications, the count does not return to 0 and code 10 is not delivered.
    ~ArrayTransferRun() {
        if (import_) server_.settleAfterImport();
        server_.RESETNOTIFICATION();
        server_.NOTIFY(10);
    }
    ArrayTransferRun(const ArrayTransferRun&) = delete;
    ArrayTransferRun& operator=(const ArrayTransferRun&) = delete;

private:
    ARRAYSERVER& server_;
    bool import_;
};

ARRAYSERVER::ARRAYSERVER(QList<FieldSpec> structure, Rows& rows, bool setDeleted)
    : structure_(std::move(structure)), rows_(&rows), setDeleted_(setDeleted) {
    // APPEND adds copies of this row. DEFAULTVALUE reads the structure, which is already
    // initialised at this point.
    for (int i = 1; i <= FIELDCOUNT(); ++i) blankRow_.append(DEFAULTVALUE(i));
    marks_ = QList<bool>(rows_->size(), false);
    recNo_ = 1;
    if (rows_->isEmpty()) {
        eof_ = bof_ = true;
    } else {
        eof_ = bof_ = false;
        load();
    }
}

// Null and repeated clients are ignored, so a client hears each notification once. The list holds
// plain pointers and deletes nothing: a client must be removed before it is destroyed.
void ARRAYSERVER::addClient(ArrayServerObserver* client) {
    if (client && !clients_.contains(client)) clients_.append(client);
}

void ARRAYSERVER::removeClient(ArrayServerObserver* client) { clients_.removeAll(client); }

// ---- structure ----

int ARRAYSERVER::FIELDPOS(const FieldRef& field) const {
    if (field.position() >= 0) return field.position() >= 1 && field.position() <= FIELDCOUNT() ? field.position() : 0;
    for (int i = 0; i < FIELDCOUNT(); ++i) {
        const QString& name = structure_.at(i).name;
        if (field.isSymbol() ? name.toUpper() == field.name().toUpper() : name == field.name()) return i + 1;
    }
    return 0;
}

QString ARRAYSERVER::FIELDNAME(const FieldRef& field) const {
    const int p = FIELDPOS(field);
    return p ? structure_.at(p - 1).name : QString();
}

int ARRAYSERVER::FIELDLEN(const FieldRef& field) const {
    const int p = FIELDPOS(field);
    return p ? structure_.at(p - 1).width : 0;
}

// Does not check the position; the caller passes one that FIELDPOS has found.
QString ARRAYSERVER::symbolName(int pos) const { return structure_.at(pos - 1).name.toUpper(); }

QVariant ARRAYSERVER::DEFAULTVALUE(const FieldRef& field) const {
    const int p = FIELDPOS(field);
    return p ? platform::blankFieldValue(structure_.at(p - 1).type) : QVariant();
}

// Start row for the text imports. Unlike the blank row of APPEND, a "C" field of width 3 begins as
// three blanks, so a field that the line does not reach still has its full width.
ARRAYSERVER::Row ARRAYSERVER::EMPTYROW() const {
    Row row;
    for (int i = 1; i <= FIELDCOUNT(); ++i) {
        const FieldSpec& f = structure_.at(i - 1);
        row.append(f.type == QLatin1Char('C') ? QVariant(QString(f.width, QLatin1Char(' '))) : DEFAULTVALUE(i));
    }
    return row;
}

// ---- buffer ----

ARRAYSERVER::Row& ARRAYSERVER::buffer() {
    if (aliasIndex_ >= 0 && aliasIndex_ < rows_->size()) return (*rows_)[aliasIndex_];
    // The caller can shrink the list through DATA(). An index that no longer names a row is given
    // up, and the server's own copy serves again.
    aliasIndex_ = -1;
    return buffer_;
}

const ARRAYSERVER::Row* ARRAYSERVER::bufferRow() const {
    if (aliasIndex_ >= 0 && aliasIndex_ < rows_->size()) return &rows_->at(aliasIndex_);
    return &buffer_;
}

// Stores the buffer in the row under the pointer, so it has to run before the pointer changes:
// with the pointer at 3 it writes index 2. At the end there is no row and nothing happens.
void ARRAYSERVER::writeBack() {
    if (eof_ || recNo_ < 1 || recNo_ > RECCOUNT()) return;
    const int index = recNo_ - 1;
    if (aliasIndex_ >= 0 && aliasIndex_ < rows_->size()) {
        // When the buffer already is the row under the pointer, the edits are in place and there
        // is nothing to copy.
        if (aliasIndex_ != index) (*rows_)[index] = rows_->at(aliasIndex_);
    } else {
        (*rows_)[index] = buffer_;
    }
    aliasIndex_ = index;
}

// Afterwards the buffer is a copy, so edits stay out of the list until writeBack. At the end it
// does nothing; the old buffer remains, but FIELDGET answers blanks there because it tests the end
// flag first.
void ARRAYSERVER::load() {
    if (eof_ || recNo_ < 1 || recNo_ > RECCOUNT()) return;
    buffer_ = rows_->at(recNo_ - 1);
    aliasIndex_ = -1;
}

// Judges the row under the pointer, not the buffer, so callers first set the pointer to the
// candidate row.
bool ARRAYSERVER::hiddenHere() const {
    if (recNo_ < 1 || recNo_ > RECCOUNT()) return false;
    // A row beyond the mark list, for instance one the caller added through DATA(), counts as not
    // marked.
    if (setDeleted_ && marks_.value(recNo_ - 1)) return true;
    // An empty condition hides nothing, even while the filter counts as set.
    if (filtered_ && filter_) return !filter_(*this, *rows_);
    return false;
}

// ---- notifications ----

QVariant ARRAYSERVER::NOTIFY(int code, const QString& description) {
    QVariant answer;
    if (suspend_ == 0) {
        bool consent = true;
        // The loop runs over a copy, so a client may attach or detach clients while it is being
        // notified.
        const auto clients = clients_;
        // The call stands left of the && so that every client in the list is asked, even after one
        // has refused.
        for (ArrayServerObserver* c : clients) consent = c->serverNotify(*this, code, description) && consent;
        if (code == 2) answer = consent;
    }
    // While notifications are suspended no client was asked, and the move counts as allowed.
    if (code == 2 && answer.typeId() != QMetaType::Bool) answer = true;
    return answer;
}

ARRAYSERVER& ARRAYSERVER::SUSPENDNOTIFICATION() {
    ++suspend_;
    return *this;
}

ARRAYSERVER& ARRAYSERVER::RESETNOTIFICATION() {
    --suspend_;
    return *this;
}

bool ARRAYSERVER::ask() { return NOTIFY(2).toBool(); }

// ---- stepping ----

void ARRAYSERVER::GOFORWARD(int count) {
    const int n = RECCOUNT();
    if (canHide()) {
        for (int i = 0; i < count; ++i) {
            // Hidden rows do not use up the count: with row 3 of 5 hidden, two steps from row 2
            // end on row 5.
            ++recNo_;
            while (recNo_ <= n && hiddenHere()) ++recNo_;
            if (recNo_ > n) {
                recNo_ = n + 1;
                eof_ = true;
                break;
            }
        }
        return;
    }
    recNo_ += count;
    if (recNo_ > n) {
        // The end is always one past the last row, however far the count reached: 3 steps from row
        // 4 of 5 give 6.
        recNo_ = n + 1;
        eof_ = true;
    }
}

void ARRAYSERVER::GOBACKWARD(int count) {
    const int n = RECCOUNT();
    if (canHide()) {
        const int start = recNo_;
        // The count is negative here, hence the sign change.
        for (int i = 0; i < -count; ++i) {
            --recNo_;
            while (recNo_ > 0 && hiddenHere()) --recNo_;
            if (recNo_ <= 0) {
                // No visible row is left in this direction, so the pointer returns to where the
                // call began, with the top flag set below.
                recNo_ = start;
                if (start > n) {
                    eof_ = true;
                } else if (hiddenHere()) {
                    if (start < n) {
                        SUSPENDNOTIFICATION();
                        GOFORWARD(1);
                        RESETNOTIFICATION();
                    } else {
                        // No row follows the last one. GOBOTTOM arrives here when every row is
                        // hidden, and both flags are then set.
                        recNo_ = n + 1;
                        eof_ = true;
                    }
                }
                bof_ = true;
                break;
            }
        }
        return;
    }
    // Adding the negative count is enough when nothing can be hidden: -5 from row 2 gives -3,
    // which becomes row 1 with the top flag, and -1 from the end gives the last row.
    recNo_ += count;
    if (recNo_ <= 0) {
        recNo_ = 1;
        bof_ = true;
    }
}

// Pointer on row 1: when that row is hidden, one inner step forward (notifications suspended, nothing
// written back).
void ARRAYSERVER::stepOverHiddenAtTop() {
    recNo_ = 1;
    eof_ = bof_ = false;
    // If every row is hidden, this step runs to the end and sets the end flag.
    if (hiddenHere()) {
        SUSPENDNOTIFICATION();
        GOFORWARD(1);
        RESETNOTIFICATION();
    }
}

// ---- navigation ----

bool ARRAYSERVER::GOTOP() {
    if (RECCOUNT() == 0) return true;
    // A refusal also answers true; only the unchanged pointer shows that no move took place.
    if (!ask()) return true;
    // Has to precede the pointer change: writeBack aims at the current record number, so a later
    // call would put the edits into the new row.
    writeBack();
    stepOverHiddenAtTop();
    load();
    NOTIFY(5);
    return true;
}

bool ARRAYSERVER::GOBOTTOM() {
    if (RECCOUNT() == 0) return true;
    if (!ask()) return true;
    writeBack();
    recNo_ = RECCOUNT();
    eof_ = bof_ = false;
    if (hiddenHere()) {
        SUSPENDNOTIFICATION();
        GOBACKWARD(-1);
        RESETNOTIFICATION();
    }
    load();
    NOTIFY(4);
    return true;
}

bool ARRAYSERVER::GOTO(int recNo) {
    if (RECCOUNT() == 0) return true;
    if (!ask()) return true;
    writeBack();
    if (recNo == 0) {
        recNo_ = 1;
        bof_ = true;
        // Copied directly instead of through load(), which does nothing while the end flag is set,
        // and this branch leaves that flag as it was.
        buffer_ = rows_->at(0);
        aliasIndex_ = -1;
    } else if (recNo < 0 || recNo > RECCOUNT()) {
        recNo_ = RECCOUNT() + 1;
        eof_ = true;
    } else {
        recNo_ = recNo;
        eof_ = bof_ = false;
        load();
    }
    NOTIFY(3);
    return true;
}

// Answers where the pointer really is: the old number after a refusal, the count plus 1 after a
// number out of range.
int ARRAYSERVER::RECNO(int recNo) {
    GOTO(recNo);
    return recNo_;
}

bool ARRAYSERVER::SKIP(int count) {
    if (RECCOUNT() > 0 && ask()) {
        writeBack();
        // SKIP(0) at the end changes nothing; clearing the flags would lose the end state.
        if (!(count == 0 && eof_)) {
            eof_ = bof_ = false;
            // REFRESH sends its own code 3, so clients get it twice for SKIP(0). The load() below
            // then turns the buffer into a copy again.
            if (count == 0) REFRESH();
            else if (count > 0) GOFORWARD(count);
            else GOBACKWARD(count);
            load();
        }
    }
    // Sent even when the list is empty or the move was refused.
    NOTIFY(3);
    return true;
}

bool ARRAYSERVER::REFRESH() {
    if (eof_ || recNo_ < 1 || recNo_ > RECCOUNT()) return true;
    // Switches the buffer to the stored row without writing back, so an edit held only in the copy
    // is dropped. Callers that want to keep it run writeBack first, as SKIP does.
    aliasIndex_ = recNo_ - 1;
    NOTIFY(3);
    return true;
}

bool ARRAYSERVER::COMMIT() {
    writeBack();
    return true;
}

bool ARRAYSERVER::CLOSE() {
    COMMIT();
    NOTIFY(0);
    return true;
}

// ---- fields ----

QVariant ARRAYSERVER::FIELDGET(const FieldRef& field) const {
    const int p = FIELDPOS(field);
    if (p == 0) return {};
    if (eof_) return DEFAULTVALUE(p);
    const Row* row = bufferRow();
    // A row may hold fewer values than there are fields; the missing ones read as blank.
    return p <= row->size() ? row->at(p - 1) : DEFAULTVALUE(p);
}

QVariant ARRAYSERVER::FIELDGETFORMATTED(const FieldRef& field) const {
    const int p = FIELDPOS(field);
    if (p == 0) return {};
    if (eof_) return DEFAULTVALUE(p);
    const QVariant value = FIELDGET(p);
    const FieldSpec& f = structure_.at(p - 1);
    if (f.type == QLatin1Char('L')) return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    if (f.type == QLatin1Char('N') || f.type == QLatin1Char('D'))
        return FIELDSPEC(f.type, f.width, f.decimals).Transform(value);
    return value.toString();
}

// An invalid QVariant fails for every type, so FIELDPUT cannot store the empty value.
bool ARRAYSERVER::fieldAccepts(int pos, const QVariant& value) const {
    if (pos < 1 || pos > FIELDCOUNT()) return false;
    const FieldSpec& f = structure_.at(pos - 1);
    switch (f.type.unicode()) {
    case 'C': return holdsText(value) && value.toString().size() <= f.width;
    case 'M': return holdsText(value);
    case 'L': return value.typeId() == QMetaType::Bool;
    case 'D': return value.typeId() == QMetaType::QDate;
    case 'N': {
        if (!holdsNumber(value)) return false;
        const double d = value.toDouble();
        // Infinity and NaN are refused before they are formatted.
        if (!std::isfinite(d)) return false;
        return platform::formatFixed(d, f.width, f.decimals).size() <= f.width;
    }
    default: return false;
    }
}

QVariant ARRAYSERVER::FIELDPUT(const FieldRef& field, const QVariant& value) {
    const int p = FIELDPOS(field);
    if (p == 0 || eof_ || !fieldAccepts(p, value)) return DEFAULTVALUE(p);
    // The reference may point into the caller's list, so an edit can change it at once. A short
    // row is first filled with empty values up to the field count, so that the index below exists.
    Row& row = buffer();
    while (row.size() < FIELDCOUNT()) row.append(QVariant());
    row[p - 1] = value;
    // Sent after the value is stored, so a client that reads the field gets the new one.
    NOTIFY(-1, symbolName(p));
    return value;
}

// ---- rows ----

bool ARRAYSERVER::APPEND() {
    if (!ask()) return false;
    if (RECCOUNT() >= kMaxAppendRows) return false;
    writeBack();
    rows_->append(blankRow_);
    // Also brings the marks back in step when the caller has changed the list through DATA().
    marks_.resize(rows_->size(), false);
    // If the mark list was longer than the rows, the last place can still carry an old mark, and
    // the new row would start as deleted.
    marks_.last() = false;
    recNo_ = RECCOUNT();
    aliasIndex_ = recNo_ - 1;
    eof_ = bof_ = false;
    NOTIFY(7);
    return true;
}

// Only sets the mark: the row stays in the list until PACK, and the pointer does not move even if
// the row is now hidden.
bool ARRAYSERVER::DELETE() {
    if (eof_ || recNo_ < 1 || recNo_ > RECCOUNT()) return true;
    marks_.resize(rows_->size(), false);
    marks_[recNo_ - 1] = true;
    NOTIFY(6);
    return true;
}

bool ARRAYSERVER::DELETED() const {
    if (eof_ || recNo_ < 1 || recNo_ > RECCOUNT()) return false;
    return marks_.value(recNo_ - 1);
}

// Unlike DELETE, sends no notification; RECALLALL sends none either.
bool ARRAYSERVER::RECALL() {
    if (eof_ || recNo_ < 1 || recNo_ > RECCOUNT()) return true;
    marks_.resize(rows_->size(), false);
    marks_[recNo_ - 1] = false;
    return true;
}

bool ARRAYSERVER::RECALLALL() {
    marks_ = QList<bool>(rows_->size(), false);
    return true;
}

bool ARRAYSERVER::PACK() {
    writeBack();
    marks_.resize(rows_->size(), false);
    const bool atEnd = eof_;
    const int current = recNo_ - 1;
    Rows kept;
    // Counts the surviving rows before the current one, which gives its new place. With rows A B C
    // D, the pointer on B and B marked, only A counts, so the pointer becomes 2, which is now C.
    int keptBefore = 0;
    for (int i = 0; i < rows_->size(); ++i) {
        if (marks_.at(i)) continue;
        if (i < current) ++keptBefore;
        kept.append(rows_->at(i));
    }
    *rows_ = kept;
    marks_ = QList<bool>(rows_->size(), false);
    // Indexes have shifted, so the old one could name a different row; REFRESH below sets the new
    // one.
    aliasIndex_ = -1;
    buffer_.clear();
    const int n = RECCOUNT();
    if (n == 0) {
        recNo_ = 0;
        eof_ = bof_ = true;
    } else if (atEnd) {
        recNo_ = n + 1;
        eof_ = true;
    } else {
        // The current row, or the row that followed it when it was removed; the last row when none did.
        recNo_ = std::min(keptBefore + 1, n);
        eof_ = bof_ = false;
    }
    // Makes the buffer the stored row and sends code 3 ahead of code 10; at the end it does
    // neither.
    REFRESH();
    NOTIFY(10);
    return true;
}

// The setting changes even if a client refuses the move to the top; in that case the pointer stays
// where it was.
bool ARRAYSERVER::SETDELETED(bool on) {
    setDeleted_ = on;
    GOTOP();
    NOTIFY(10);
    return setDeleted_;
}

// ---- filter, sort, seek ----

bool ARRAYSERVER::SETFILTER(Filter condition, const QString& description) {
    // An empty list or a refusal leaves the earlier filter in force, and the answer tells whether
    // one is set.
    if (RECCOUNT() == 0 || !ask()) return filtered_;
    SUSPENDNOTIFICATION();
    writeBack();
    filter_ = nullptr;
    filterText_.clear();
    filtered_ = false;
    filter_ = std::move(condition);
    filterText_ = description;
    filtered_ = true;
    stepOverHiddenAtTop();
    load();
    RESETNOTIFICATION();
    NOTIFY(5);
    return filtered_;
}

// True means that no filter is set afterwards, so a refusal answers false while one is still
// active.
bool ARRAYSERVER::CLEARFILTER() {
    if (RECCOUNT() == 0 || !ask()) return !filtered_;
    SUSPENDNOTIFICATION();
    writeBack();
    filter_ = nullptr;
    filterText_.clear();
    filtered_ = false;
    stepOverHiddenAtTop();
    load();
    RESETNOTIFICATION();
    NOTIFY(5);
    return !filtered_;
}

bool ARRAYSERVER::SORT(const FieldRef& field) {
    if (RECCOUNT() == 0 || !ask()) return true;
    const int p = FIELDPOS(field);
    if (p == 0) return true;
    SUSPENDNOTIFICATION();
    // An edit still in the buffer must be in its row before the comparison reads the rows.
    writeBack();
    marks_.resize(rows_->size(), false);
    // Sorts row indexes instead of the rows, so that the marks can follow by the same order: 2, 0,
    // 1 makes the old third row the first and takes its mark along.
    QList<int> order(rows_->size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // A row too short for this field yields an empty value here and sorts to the front.
        return usualLess(rows_->at(a).value(p - 1), rows_->at(b).value(p - 1));
    });
    Rows sorted;
    QList<bool> marks;
    sorted.reserve(order.size());
    for (int i : order) {
        sorted.append(rows_->at(i));
        marks.append(marks_.at(i));
    }
    *rows_ = sorted;
    marks_ = marks;
    // Needed because load() below does nothing when every row is hidden; an old index would then
    // point to a different row.
    aliasIndex_ = -1;
    buffer_.clear();
    stepOverHiddenAtTop();
    load();
    RESETNOTIFICATION();
    NOTIFY(5);
    return true;
}

bool ARRAYSERVER::SEEK(const QVariant& key) {
    const bool exact = exact_;
    return SEEK(RowTest([key, exact](const Row& row) { return usualEquals(row.value(0), key, exact); }));
}

bool ARRAYSERVER::SEEK(const RowTest& test) {
    // Answers from the end flag, so without a search it tells whether the pointer is on a row, not
    // whether the key exists.
    if (RECCOUNT() == 0 || !ask()) return !eof_;
    writeBack();
    int found = 0;
    for (int r = 1; r <= RECCOUNT(); ++r) {
        if (!test(rows_->at(r - 1))) continue;
        // The pointer is moved to the candidate because hiddenHere judges the row under it; a
        // match that is hidden does not end the search.
        recNo_ = r;
        if (hiddenHere()) continue;
        found = r;
        break;
    }
    if (found == 0) {
        recNo_ = RECCOUNT() + 1;
        eof_ = true;
    } else {
        recNo_ = found;
        eof_ = bof_ = false;
        load();
    }
    NOTIFY(3);
    return !eof_;
}

// ---- conversions ----

QString ARRAYSERVER::USUAL2STRING(const QVariant& value, int field) const {
    if (field < 1 || field > FIELDCOUNT()) return QString();
    const FieldSpec& f = structure_.at(field - 1);
    switch (f.type.unicode()) {
    case 'C': return padRight(value.toString(), f.width);
    case 'N': return platform::formatFixed(value.toDouble(), f.width, f.decimals, platform::FixedOverflow::Stars);
    case 'D': {
        const QDate d = value.toDate();
        // An empty date still fills its eight characters, and readDateText turns these blanks back
        // into an empty date.
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
    }
    case 'L': return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case 'M': return value.toString();
    default: return QString();
    }
}

QVariant ARRAYSERVER::STRING2USUAL(const QString& text, int field) const {
    if (field < 1 || field > FIELDCOUNT()) return {};
    const FieldSpec& f = structure_.at(field - 1);
    switch (f.type.unicode()) {
    case 'C': return padRight(text, f.width);
    case 'N': return FIELDSPEC::numberVal(text);
    case 'D': return readDateText(text);
    case 'L': {
        const QString t = text.trimmed();
        // Only these single letters mean true; a blank text, and also "true", gives false.
        return t == QLatin1String("Y") || t == QLatin1String("y") || t == QLatin1String("T") || t == QLatin1String("t");
    }
    case 'M': return text;
    default: return {};
    }
}

// ---- transfers ----

void ARRAYSERVER::settleAfterImport() {
    // The pointer goes to the last row even when the import added nothing.
    marks_.resize(rows_->size(), false);
    const int n = RECCOUNT();
    if (n > 0) {
        recNo_ = n;
        eof_ = bof_ = false;
        aliasIndex_ = n - 1;
    } else {
        recNo_ = 1;
        eof_ = bof_ = true;
        aliasIndex_ = -1;
    }
}

bool ARRAYSERVER::COPYDB(platform::DbfTable& table) {
    // Checked before the run starts, so a closed table causes no notifications.
    if (!table.isOpen()) return false;
    ArrayTransferRun run(*this, false);
    for (const Row& row : std::as_const(*rows_)) {
        // Each row is added, filled by field name and committed before the next, so the rows
        // already written stay when a later one fails.
        if (!table.appendBlank()) return false;
        for (int i = 0; i < FIELDCOUNT(); ++i) {
            const int pos = table.fieldPos(structure_.at(i).name);
            const QVariant value = row.value(i);
            // Fields that the table lacks and empty values are skipped and keep what appendBlank
            // gave them.
            if (pos == 0 || !value.isValid()) continue;
            if (!table.fieldPut(pos, value)) return false;
        }
        if (!table.commit()) return false;
    }
    return true;
}

bool ARRAYSERVER::COPYDB(const QString& path) {
    // An existing table keeps its structure and its records; the rows are added to it.
    if (!QFile::exists(path)) {
        QList<platform::DbfField> fields;
        for (const FieldSpec& f : std::as_const(structure_)) {
            platform::DbfField d;
            d.name = f.name;
            // The engine knows no memo fields: a memo becomes a character field of its length.
            d.type = f.type == QLatin1Char('M') ? 'C' : char(f.type.toLatin1());
            d.width = d.type == 'D' ? 8 : d.type == 'L' ? 1 : f.width;
            d.decimals = d.type == 'N' ? f.decimals : 0;
            fields.append(d);
        }
        if (!platform::DbfTable::create(path, fields)) return false;
    }
    platform::DbfTable table;
    if (!table.open(path, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite)) return false;
    const bool ok = COPYDB(table);
    table.close();
    return ok;
}

bool ARRAYSERVER::APPENDDB(platform::DbfTable& table) {
    if (!table.isOpen()) return false;
    ArrayTransferRun run(*this, true);
    // A failed goTop at the end of the table means that there are no records, which is no error.
    if (!table.goTop() && !table.eof()) return false;
    while (!table.eof()) {
        // Starts with empty values, so a field that the table does not have stays NIL, whereas the
        // text imports start from blanks.
        Row row(FIELDCOUNT());
        for (int i = 0; i < FIELDCOUNT(); ++i) {
            const int pos = table.fieldPos(structure_.at(i).name);
            if (pos != 0) row[i] = table.fieldGet(pos);
        }
        rows_->append(row);
        marks_.append(false);
        if (!table.skip(1)) break;
    }
    // The loop also ends when skip fails; the table's status tells an error from the normal end.
    return table.status().ok();
}

bool ARRAYSERVER::APPENDDB(const QString& path) {
    platform::DbfTable table;
    if (!table.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return false;
    const bool ok = APPENDDB(table);
    table.close();
    return ok;
}

bool ARRAYSERVER::COPYSDF(const QString& path) {
    ArrayTransferRun run(*this, false);
    // The whole text is collected first and written in one call, so nothing reaches the file
    // before all rows are converted.
    QString text;
    for (const Row& row : std::as_const(*rows_)) {
        for (int i = 1; i <= FIELDCOUNT(); ++i) text += USUAL2STRING(row.value(i - 1), i);
        text += QLatin1String("\r\n");
    }
    return platform::writeFileAtomically(path, platform::Cp1254::encode(text)).ok();
}

bool ARRAYSERVER::COPYDELIMITED(const QString& path, const QString& delimiter) {
    ArrayTransferRun run(*this, false);
    QString text;
    for (const Row& row : std::as_const(*rows_)) {
        for (int i = 1; i <= FIELDCOUNT(); ++i) {
            if (i > 1) text += delimiter;
            text += quoteDelimited(USUAL2STRING(row.value(i - 1), i), delimiter);
        }
        text += QLatin1String("\r\n");
    }
    return platform::writeFileAtomically(path, platform::Cp1254::encode(text)).ok();
}

// Common part of both text imports: reads the file, and for each line lets the parser fill a blank
// row, which is then appended.
bool ARRAYSERVER::appendTextRows(const QString& path, const std::function<bool(const QString&, Row*)>& parse) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.size() == 0) return true;
    const QByteArray bytes = file.readAll();
    const bool readOk = file.error() == QFileDevice::NoError;
    file.close();
    // The file is read completely before the run starts, so a read error leaves pointer and rows
    // untouched and sends nothing.
    if (!readOk) return false;
    ArrayTransferRun run(*this, true);
    for (const QString& line : textLines(bytes)) {
        if (line.isEmpty()) continue;
        Row row = EMPTYROW();
        // Ends the import at the first line the parser refuses; the rows before it stay, and the
        // run's destructor puts the pointer on the last of them.
        if (!parse(line, &row)) return false;
        rows_->append(row);
        marks_.append(false);
    }
    return true;
}

bool ARRAYSERVER::APPENDSDF(const QString& path) {
    return appendTextRows(path, [this](const QString& line, Row* row) {
        QString rest = line;
        for (int i = 1; i <= FIELDCOUNT(); ++i) {
            const FieldSpec& f = structure_.at(i - 1);
            // The widths COPYSDF writes: a date eight characters, a logic one, a memo the rest of the line.
            const int width = f.type == QLatin1Char('D') ? 8 : f.type == QLatin1Char('L') ? 1
                              : f.type == QLatin1Char('M') ? int(rest.size()) : f.width;
            (*row)[i - 1] = STRING2USUAL(rest.left(width).trimmed(), i);
            // Each field takes its width from the front of the rest. With "C" of 5, "L" and "D",
            // the line "Ali  T20240131" gives "Ali" padded to 5 again, true and 31 January 2024.
            rest = rest.mid(width);
            // A short line is accepted: the fields it does not reach keep their blank values.
            if (rest.trimmed().isEmpty()) break;
        }
        return true;
    });
}

bool ARRAYSERVER::APPENDDELIMITED(const QString& path, const QString& delimiter) {
    return appendTextRows(path, [this, delimiter](const QString& line, Row* row) {
        const QStringList pieces = splitDelimited(line, delimiter);
        if (pieces.size() > FIELDCOUNT()) return false;  // more fields than the structure
        // Fewer pieces than fields are allowed and the remaining fields stay blank. Trimming also
        // removes blanks that stood inside quotes, but a "C" value is padded to its width again.
        for (int i = 0; i < pieces.size(); ++i) (*row)[i] = STRING2USUAL(pieces.at(i).trimmed(), i + 1);
        return true;
    });
}
