/*
 * Edits numbers and dates one key at a time. Two free functions, NUMDISPATCH and DATEDISPATCH,
 * take the shown text, the selection and a key, and return the new text and caret without touching
 * a widget. ODI_SLE turns key presses, pastes, cuts and its context menu into such keys, and
 * applyKey runs the engine for the field's type and puts the result back. Number positions exist
 * in two counts, with and without the grouping commas, and the caret is carried across a
 * regrouping in the count without them.
 */
#include "controls/stepping_sle.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "controls/typed_key.h"
#include "platform/locale_text.h"

namespace {

// Serves both as the empty date and as a map of the positions: a blank marks a place for a digit,
// anything else a separator.
const QString kDatePicture = QStringLiteral("  .  .    ");

int commasIn(const QString& text, int count) {
    return int(text.left(qMax(0, count)).count(QLatin1Char(',')));
}

int rawPosition(const QString& shown, int position) { return position - commasIn(shown, position); }

// The commas are counted up to one character past the reference, since a typed character may have
// pushed the text right. For "12,345", position 5 and reference 5 give 6, the end of the text.
int shownPosition(const QString& shown, int position, int reference) {
    return position + commasIn(shown, reference + 1);
}

// Expects eight characters, blanks included: "15032024" becomes "15.03.2024".
QString withDateSeparators(const QString& digits) {
    return digits.left(2) + QLatin1Char('.') + digits.mid(2, 2) + QLatin1Char('.') + digits.mid(4);
}

}  // namespace

QDate DATE_ADDMONTH(const QDate& date, int months) { return date.isValid() ? date.addMonths(months) : QDate(); }

QString steppingDateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : kDatePicture;
}

QDate steppingDate(const QString& text) {
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

// Works in three steps: remove, apply the key, then rebuild the whole text from its digits. Typing
// 5 at the end of "1,234" gives "1,2345", which is rebuilt as "12,345"; the caret goes from 5
// shown to 4 raw, to 5 after the digit, and to 6 shown.
SteppingEdit NUMDISPATCH(const QString& text, int start, int finish, const SteppingKey& key, int integerDigits,
                         int decimals) {
    const QString original = text;
    int s = qBound(0, start, int(text.size()));
    int f = qBound(0, finish, int(text.size()));
    if (f < s) std::swap(s, f);
    QString t = original;
    const bool del = key.kind == SteppingKey::Delete;
    const bool back = key.kind == SteppingKey::Backspace;
    QChar k = key.character;

    // Removal: a selection, or the character before (Backspace) or after (Delete) the caret.
    if (s != f) {
        t.remove(s, f - s);
    } else if (del || back) {
        // Delete is handled as a Backspace from one place further right. At the end of the text
        // that place does not exist, so the step is taken back below and nothing is removed.
        if (del) ++s;
        if (s > 0 && s <= t.size()) {
            t.remove(s - 1, 1);
            --s;
        } else if (del) {
            --s;
        }
    }
    // Counting in the original text is right even after a removal, because the characters before s
    // are the same in both.
    int p = rawPosition(original, s);

    const bool typed = key.kind == SteppingKey::Character;
    if (typed && k == QLatin1Char('-') && !t.startsWith(QLatin1Char('-'))) {
        t.prepend(QLatin1Char('-'));
        ++p;
    } else if (typed && k == QLatin1Char('+') && t.startsWith(QLatin1Char('-'))) {
        t.remove(0, 1);
        if (p > 0) --p;
    } else if (typed && k == QLatin1Char(' ')) {
        t.clear();
        p = 0;
    } else if (typed && ((k.isDigit() && k.unicode() < 128) ||
                         (decimals != 0 && (k == QLatin1Char('.') || k == QLatin1Char(','))))) {
        if (k == QLatin1Char(',')) k = QLatin1Char('.');
        if (p == 0 && t == QLatin1String("-")) ++p;
        // A second point is not inserted, but the caret still moves behind the existing one: "."
        // typed at position 1 of "12.50" only puts the caret at 3.
        if (!(k == QLatin1Char('.') && t.contains(QLatin1Char('.')))) {
            t.insert(qMin(s, int(t.size())), k);
            ++p;
        }
        if (k == QLatin1Char('.')) {
            s = int(t.indexOf(QLatin1Char('.'))) + 1;
            p = rawPosition(original, s);
        }
    }

    // Rebuild: sign, integer digits grouped in threes, the point and the decimals.
    QString sign;
    // The sign is split off first so that it does not use up one of the integer digits.
    if (t.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        t.remove(0, 1);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString integer = point >= 0 ? t.left(point) : t;
    integer.remove(QLatin1Char(','));
    // The leading digits are kept, so with three allowed, 9 typed in front of "123" gives "912".
    integer = integer.left(qMax(0, integerDigits));
    const QString fraction = point >= 0 ? t.mid(point + 1).left(qMax(0, decimals)) : QString();
    QString groups;
    // Takes groups from the right: 1234567 leaves ",567", then ",234,567", and the remaining "1"
    // goes in front.
    while (integer.size() > 3) {
        groups.prepend(QLatin1Char(',') + integer.right(3));
        integer.chop(3);
    }
    QString rebuilt = sign + integer + groups;
    // The point stays even without decimals behind it; otherwise a point just typed would vanish
    // before its first decimal.
    if (point >= 0) rebuilt += QLatin1Char('.') + fraction;

    const int caret = shownPosition(rebuilt, p, s);
    // The clamp matters when a digit was cut off: 4 typed after a full "123" counts the caret to
    // 4, but the text ends at 3.
    return {rebuilt, qBound(0, caret, int(rebuilt.size()))};
}

SteppingEdit DATEDISPATCH(const QString& text, int start, int finish, const SteppingKey& key) {
    // Padded or cut to exactly ten characters, so that the fixed positions used below exist.
    QString t = text.leftJustified(10, QLatin1Char(' '), true);
    int s = qBound(0, start, 10);
    int f = qBound(0, finish, 10);
    if (f < s) std::swap(s, f);
    const QChar k = key.character;
    const bool typed = key.kind == SteppingKey::Character;
    const bool digit = typed && k.isDigit() && k.unicode() < 128;
    // The typed "." works as the Delete key.
    const bool del = key.kind == SteppingKey::Delete || (typed && k == QLatin1Char('.'));
    const bool back = key.kind == SteppingKey::Backspace;
    const bool command = typed && QStringLiteral("+-dDmMyY* ").contains(k);
    // A digit with the caret at the end has nothing to overwrite and is refused, like any unknown
    // key, with the caller's text and start unchanged.
    if (!(digit && s < 10) && !del && !back && !command) return {text, start};

    // A selection is blanked in the picture's form before a digit, Backspace or Delete.
    if (s != f && (digit || del || back)) t.replace(s, f - s, kDatePicture.mid(s, f - s));

    if (del || back) {
        if (s == f) {
            if (back) {
                // Steps over a separator to reach the digit before it: Backspace at 3 in
                // "15.03.2024" gives "1 .03.2024" with the caret at 1.
                if (s >= 1 && t.at(s - 1) == QLatin1Char('.')) --s;
                if (s > 0) {
                    t[s - 1] = QLatin1Char(' ');
                    --s;
                }
            } else if (s < 10) {
                // Later digits move up across the separators: Delete at 0 turns "15.03.2024" into
                // "50.32.024 ". On a separator the text comes out unchanged, as the points are put
                // in again.
                QString digits = t;
                digits.remove(s, 1);
                digits.append(QLatin1Char(' '));
                digits.remove(QLatin1Char('.'));
                t = withDateSeparators(digits.left(8));
            }
        }
        return {t, s};
    }
    const QDate date = steppingDate(t);
    if (k == QLatin1Char('+') || k == QLatin1Char('D')) {
        if (!date.isValid()) return {text, start};
        t = steppingDateText(date.addDays(1));
    } else if (k == QLatin1Char('-') || k == QLatin1Char('d')) {
        if (!date.isValid()) return {text, start};
        t = steppingDateText(date.addDays(-1));
    } else if (k == QLatin1Char('M') || k == QLatin1Char('m') || k == QLatin1Char('Y') || k == QLatin1Char('y')) {
        // Stepping forward and back need not return to the start: from 31.01.2024 "M" gives
        // 29.02.2024, and "m" then gives 29.01.2024.
        const int months = k == QLatin1Char('M') ? 1 : k == QLatin1Char('m') ? -1 : k == QLatin1Char('Y') ? 12 : -12;
        t = steppingDateText(DATE_ADDMONTH(date, months));
    } else if (k == QLatin1Char('*')) {
        t = steppingDateText(platform::Clock::current().now().date());
    } else if (k == QLatin1Char(' ')) {
        t = kDatePicture;
    } else {
        // A digit overwrites the character after the caret; the caret jumps over separators.
        t[s] = k;
        while (s + 1 < 10 && kDatePicture.at(s + 1) != QLatin1Char(' ')) ++s;
        return {t, s + 1};
    }
    return {t, int(t.size())};
}

// ---- ODI_SLE ---------------------------------------------------------------------------------------

ODI_SLE::ODI_SLE(QWidget* owner, int id, const QPoint& origin, const QSize& size, const QString& type)
    : QLineEdit(owner), id_(id) {
    setGeometry(QRect(origin, size));
    SLE_TYPE(type);
}

void ODI_SLE::SLE_TYPE(const QString& type) {
    type_ = type;
    // Dropped text would not go through the engine.
    setAcceptDrops(!engineType());
    // The picture has to be there before the first key, because DATEDISPATCH pads a short text
    // with blanks only and would leave out the separators.
    if (type_ == QLatin1String("D") && text().isEmpty()) setText(kDatePicture);
}

bool ODI_SLE::engineType() const { return type_ == QLatin1String("N") || type_ == QLatin1String("D"); }

bool ODI_SLE::SETLEN(int total, int decimals) {
    total_ = qMax(0, total);
    decimals_ = qMax(0, decimals);
    // The extra 1 is the place of the point: SETLEN(10, 2) allows 7 integer digits. Text already
    // shown is not cut until the next key.
    integerDigits_ = decimals_ == 0 ? total_ : qMax(0, total_ - decimals_ - 1);
    return true;
}

bool ODI_SLE::SETBUFFER(const QString& text) {
    raw_ = text;
    raw_.remove(QLatin1Char(','));
    return true;
}

int ODI_SLE::SETPOS(int position, int reference, bool toRaw) const {
    return toRaw ? rawPosition(text(), position) : shownPosition(text(), position, reference);
}

void ODI_SLE::applyKey(const SteppingKey& key) {
    int start = cursorPosition();
    int finish = start;
    if (hasSelectedText()) {
        start = selectionStart();
        finish = selectionEnd();
    }
    const SteppingEdit r = type_ == QLatin1String("N")
                               ? NUMDISPATCH(text(), start, finish, key, integerDigits_, decimals_)
                               : DATEDISPATCH(text(), start, finish, key);
    // Stored before setText, whose textChanged signal may lead a receiver to read rawText.
    if (type_ == QLatin1String("N")) SETBUFFER(r.text);
    if (r.text != text()) setText(r.text);
    // Has to follow setText, which moves the caret to the end.
    setCursorPosition(r.caret);
}

void ODI_SLE::pasteThroughEngine() {
    const QString pasted = QApplication::clipboard()->text();
    // Each character acts as if typed, commands included. "15.03.2024" pasted into an empty date
    // works because each "." acts as Delete on places still blank. Line breaks are not printable
    // and are skipped.
    for (const QChar c : pasted) {
        if (c.isPrint()) applyKey(SteppingKey::typed(c));
    }
}

void ODI_SLE::cutThroughEngine() {
    if (!hasSelectedText()) return;
    QApplication::clipboard()->setText(selectedText());
    applyKey({SteppingKey::Delete, {}});
}

void ODI_SLE::keyPressEvent(QKeyEvent* event) {
    if (!engineType()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly()) pasteThroughEngine();
        event->accept();
        return;
    }
    // Tested before the Delete key below, since Shift+Delete also means Cut on some platforms.
    if (event->matches(QKeySequence::Cut)) {
        if (!isReadOnly()) cutThroughEngine();
        event->accept();
        return;
    }
    // Swallowed, because the line edit's own history would bring back text without the engine and
    // leave raw_ behind.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        if (!isReadOnly()) applyKey({event->key() == Qt::Key_Backspace ? SteppingKey::Backspace : SteppingKey::Delete, {}});
        event->accept();
        return;
    }
    if (const std::optional<QChar> c = typedCharacter(*event)) {
        if (!isReadOnly()) applyKey(SteppingKey::typed(*c));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ODI_SLE::contextMenuEvent(QContextMenuEvent* event) {
    if (!engineType()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // The standard menu, with paste, cut and delete going through the engine and no undo.
    QMenu* menu = createStandardContextMenu();
    // The caller owns the standard menu, and popup returns while it is still open, so the menu has
    // to delete itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
            action->setEnabled(false);
        } else if (name == QLatin1String("edit-paste") || name == QLatin1String("edit-cut") ||
                   name == QLatin1String("edit-delete")) {
            // Cuts the action off from the line edit's own editing slot, which would otherwise
            // change the text as well.
            action->disconnect();
            // Read-only is checked when the action fires, as it may have changed since the menu
            // opened. Delete needs a selection here; without one the engine would remove the
            // character after the caret.
            connect(action, &QAction::triggered, this, [this, name] {
                if (isReadOnly()) return;
                if (name == QLatin1String("edit-paste"))
                    pasteThroughEngine();
                else if (name == QLatin1String("edit-cut"))
                    cutThroughEngine();
                else if (hasSelectedText())
                    applyKey({SteppingKey::Delete, {}});
            });
        }
    }
    menu->popup(event->globalPos());
    event->accept();
}
