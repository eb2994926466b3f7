/*
 * Implements a line edit that rewrites its text in a numeric picture at every key, or steps and
 * picks dates, depending on its field format. For numbers, keyPressEvent filters the keys and
 * numericKey passes text, selection and three mode flags to PROCESSNUM, then stores what comes
 * back; the flags carry meaning from one key to the next. Keys and pastes both reach their final
 * form through SETFIELD. Dates go through the platform's parser or the calendar dialog instead. An
 * optional button follows the field's position and visibility.
 */
#include "controls/right_sle.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

#include "controls/month_calendar.h"
#include "controls/typed_key.h"
#include "core/gui/menu_base.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "platform/locale_text.h"
#include "platform/standard_menu.h"

namespace {

const QChar kPoint = QLatin1Char('.');

const QString kMismatchText = QStringLiteral("Uyumsuz veri girişi...");

QString zeros(int count) { return QString(qMax(0, count), QLatin1Char('0')); }

QString leftTrimmed(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
    return text.mid(i);
}

}  // namespace

// Commas go out before the number is read, so "1,234.50" with sign -1 is formatted from -1234.50.
// A comma meant as a decimal point must be turned into "." by the caller first.
QString SETFIELD(const FIELDSPEC& format, const QString& text, int sign) {
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return format.Transform(FIELDSPEC::numberVal(plain) * sign);
}

// Touches no widget: the caller passes the state in and keeps the returned flags for the next key.
// A selection is resolved first, then the text is split into integer and decimals, and the
// branches after that change these parts and let SETFIELD write the text again.
NumericEditResult PROCESSNUM(const NumericEditState& state, const NumericKey& key, const FIELDSPEC& format) {
    const int n = format.Decimals();
    const int width = format.Length();
    const QString original = state.text;
    int start = qBound(0, state.start, int(original.size()));
    int finish = qBound(0, state.finish, int(original.size()));
    if (finish < start) std::swap(start, finish);
    const bool typed = key.kind == NumericKey::Character;
    // A typed "," is the decimal point, as in every number text of the programs.
    const QChar k = key.character == QLatin1Char(',') ? kPoint : key.character;
    const bool removal = key.kind == NumericKey::Backspace || key.kind == NumericKey::Delete;
    const bool digit = typed && k.isDigit() && k.unicode() < 128;

    const int sep = int(original.indexOf(kPoint)) + 1;  // 1-based, 0 without a point
    // In "12.34" sep is 3: caret 2 stands before the point and counts as integer, caret 3 is the
    // first place in the decimals.
    int caret = start;
    // The caret stands in the decimals when the point is before it.
    bool inDecimals = n >= 1 && sep >= 1 && sep <= start;
    bool overwrite = state.overwrite;
    bool negative = state.negativePending;
    // With 0 decimals a typed "." ends the number: what follows is a fraction, cut like any fraction
    // digit beyond the decimals. Moving, removing and a new value end the cut.
    bool fractionCut = state.fractionCut && n == 0 && !key.isMove() && !removal && !overwrite;
    bool removed = false;
    QString text = original;

    NumericEditResult result;

    // 1. A selection: the whole text selected starts overwrite mode, part of it is removed.
    if (start != finish && !overwrite) {
        if (start == 0 && finish == original.size()) {
            overwrite = true;
        } else {
            text.remove(start, finish - start);
            caret = start;
        }
        // Tells the later steps that the key has already removed something, so Backspace does not
        // take a further character.
        removed = removal || typed;
    }
    // 2. Moving keys end overwrite mode and a selection; the caret goes before the point.
    if (key.isMove() && (overwrite || start != finish)) {
        // Undoes the removal made in step 1, as a moving key must not change the text. In "12.34"
        // the caret lands at 2.
        text = original;
        overwrite = false;
        start = caret = n >= 1 ? qMax(0, sep - 1) : finish;
        removed = false;
    }
    // 3. The integer part and the decimals.
    QString integer;
    QString decimals;
    if (n >= 1) {
        const qsizetype point = text.indexOf(kPoint);
        if (point < 0 || text.isEmpty()) {
            integer = QStringLiteral("0");
            decimals = QStringLiteral("0");
        } else {
            integer = text.left(point);
            decimals = text.mid(point + 1);
        }
    } else {
        integer = text;
    }
    int c = start - int(integer.size());  // the caret's place in the decimals: 1 right after the point
    auto joined = [&](const QString& whole) { return n >= 1 ? whole + kPoint + decimals.left(n) : whole; };

    if (overwrite && !key.isMove()) {
        // 4. Overwrite mode: the key replaces the whole value.
        bool changed = true;
        if (typed && k == kPoint) {
            if (inDecimals) {
                changed = false;
            } else {
                inDecimals = true;
                integer = QStringLiteral("0");
                decimals = zeros(n);
                ++caret;
                // No decimals: the value becomes 0 and the digits that follow are its fraction.
                if (n == 0) fractionCut = true;
            }
        } else if (typed && k == QLatin1Char('-')) {
            // The text becomes zero, so the sign is held back until the next digit goes in
            // together with it: "-" and then "5" gives -5.
            negative = true;
            integer = QStringLiteral("0");
            decimals = zeros(n);
        } else {
            // Any other key, Backspace and Delete included, leaves 0 as the value.
            integer = digit ? QString(k) : QStringLiteral("0");
            decimals = zeros(n);
        }
        if (changed) {
            text = SETFIELD(format, joined(integer));
            overwrite = false;
            const int newSep = int(text.indexOf(kPoint)) + 1;
            // Typing 7 over "12.34" from caret 0 gives 7.00 with the caret before the point, so
            // further digits extend the integer; after a typed "." it stands behind the point.
            caret = n == 0 ? int(text.size()) : (inDecimals ? newSep : newSep - 1);
        } else {
            text = original;
        }
    } else if (removal) {
        // 5. Backspace and Delete both remove the character before the caret.
        if (!removed) {
            if (inDecimals) {
                // The point itself stays. With two decimals, caret 5 in "12.34" gives c 3, then 2:
                // the 4 goes, a zero fills up and the value is 12.30.
                --c;
                if (c <= 1)
                    decimals.remove(qMax(c, 1) - 1, 1);
                else
                    decimals = decimals.left(c - 1) + decimals.mid(c) + zeros(n - 1);
                --caret;
            } else if (start >= 1 && start <= integer.size()) {
                // The caret is left where it is: in a picture padded on the left the remaining
                // digits move right by one, so the same position again stands behind a digit.
                integer.remove(start - 1, 1);
            }
        }
        // A selection removed by the key is formatted again like any other change.
        text = SETFIELD(format, removed ? text : joined(integer));
        // Once the value is zero the caret goes before the point, or to the end without decimals,
        // ready for a new number.
        if (FIELDSPEC::numberVal(text) == 0) caret = n >= 1 ? int(text.indexOf(kPoint)) : int(text.size());
    } else if (key.isMove()) {
        // The field's own caret handling follows.
    } else if (typed && k == QLatin1Char('-')) {
        if (!text.contains(QLatin1Char('-'))) text = SETFIELD(format, QStringLiteral("-") + joined(integer));
    } else if (typed && k == QLatin1Char('+')) {
        // The parts still carry the minus, so multiplying by -1 makes the value positive.
        if (text.contains(QLatin1Char('-'))) text = SETFIELD(format, joined(integer), -1);
    } else if (typed && k == kPoint) {
        // One step to the right, which crosses the point when the caret stood directly before it.
        if (!inDecimals && n >= 1) ++caret;
        if (n == 0) fractionCut = true;
    } else if (digit && fractionCut) {
        // A fraction digit of a field without decimals: cut.
    } else if (digit && inDecimals) {
        // Right after the point the digit pushes in: 5 into "12.34" makes 12.53, as joined cuts to
        // two decimals. Further on it overwrites and drops what follows: at caret 4 it makes
        // 12.35.
        decimals = c == 1 ? QString(k) + decimals : decimals.left(c - 1) + k;
        text = SETFIELD(format, (negative ? QStringLiteral("-") : QString()) + joined(integer));
        negative = false;
        if (!removed) ++caret;
    } else if (digit) {
        // Typed in the picture's left padding (or at the very start), the digit goes in before the
        // first digit of the number.
        int at = start;
        if (start == 0 || (start <= integer.size() && integer.at(start - 1) == QLatin1Char(' '))) {
            // Counts the leading blanks: in "   7" the digit 5 typed at caret 1 goes in at 3 and
            // makes 57.
            const qsizetype firstDigit = integer.size() - leftTrimmed(integer).size();
            at = firstDigit < integer.size() ? int(firstDigit) : qMax(0, int(integer.size()) - 1);
        }
        // The start position belongs to the original text, while integer may be the substituted
        // "0" and shorter.
        at = qMin(at, int(integer.size()));
        const QString tail = n >= 1 ? QString(kPoint) + decimals.left(n) : QString();
        // Blanks do not count against the width, a minus does. For width 6 and two decimals,
        // "12.34" has 5 characters and takes another digit; "123.45" has 6 and is refused.
        if (leftTrimmed(integer).size() + tail.size() < width) {
            integer.insert(at, k);
            // The text stays right-aligned: the caret stands after the new digit.
            const int after = int(integer.size()) - at - 1 + int(tail.size());
            text = SETFIELD(format, (negative ? QStringLiteral("-") : QString()) + (integer + tail).right(width));
            // Measured from the right end, which the new digit does not shift: with width 6, 5
            // typed at caret 3 in " 12.34" gives "125.34"; after is 3 and the caret becomes 6 - 3
            // = 3, behind the 5.
            caret = qMax(0, int(text.size()) - after);
        } else {
            result.beep = true;
            text = SETFIELD(format, (negative ? QStringLiteral("-") : QString()) + (integer + tail).right(width));
        }
        negative = false;
        result.modified = !result.beep;
    }

    result.text = text;
    result.caret = qBound(0, caret, int(text.size()));
    result.overwrite = overwrite;
    result.negativePending = negative;
    result.fractionCut = fractionCut;
    return result;
}

// ---- RIGHTSLE --------------------------------------------------------------------------------------

RIGHTSLE::RIGHTSLE(QWidget* owner, int id) : QLineEdit(owner), id_(id) {
    firstDayOfWeek_ = weekdayFromQt(QLocale::system().firstDayOfWeek());
}

RIGHTSLE::RIGHTSLE(QWidget* owner, int id, const QPoint& origin, const QSize& size) : RIGHTSLE(owner, id) {
    setGeometry(QRect(origin, size));
}

void RIGHTSLE::setFieldFormat(const FIELDSPEC& format) {
    // Stored first, because kind() reads it. The present text is not reformatted here.
    format_ = format;
    setAlignment(kind() == Kind::Numeric ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

RIGHTSLE::Kind RIGHTSLE::kind() const {
    if (format_.ValType() == QLatin1Char('N')) return Kind::Numeric;
    if (format_.ValType() == QLatin1Char('D')) return Kind::Date;
    return Kind::Plain;
}

QVariant RIGHTSLE::VALUE() const { return format_.Val(text()); }

void RIGHTSLE::VALUE(const QVariant& value) { setText(format_.Transform(value)); }

// Rounds to a whole number and fills up to the current text length, blanks included: "  12.34"
// becomes "0000012" and "  -7.00" becomes "-000007". A number longer than the text is not cut.
QString RIGHTSLE::ZEROPAD() const {
    const QVariant value = VALUE();
    const double number = value.typeId() == QMetaType::QString ? FIELDSPEC::numberVal(value.toString()) : value.toDouble();
    const qint64 whole = qRound64(number);
    const int width = int(text().size());
    const QString digits = QString::number(qAbs(whole));
    if (whole < 0) return QLatin1Char('-') + digits.rightJustified(qMax(0, width - 1), QLatin1Char('0'));
    return digits.rightJustified(width, QLatin1Char('0'));
}

void RIGHTSLE::ENABLE() {
    setReadOnly(false);
    setEnabled(true);
}

void RIGHTSLE::DISABLE() {
    setReadOnly(true);
    setEnabled(false);
}

// Does not look at read-only itself; dateCommand and the double-click check it before calling. The
// field takes the focus back whether or not a date was chosen.
void RIGHTSLE::SHOWCALENDAR() {
    if (kind() != Kind::Date) return;
    DLGPECALENDAR dialog(window(), this);
    dialog.SHOW();
    if (dialog.DSELECTED().isValid()) VALUE(dialog.DSELECTED());
    setFocus();
}

void RIGHTSLE::CALKEYDOWN(int days) {
    const QDate date = platform::parseDate(text());
    if (kind() == Kind::Date && date.isValid()) setText(platform::formatDate(date.addDays(days)));
}

bool RIGHTSLE::dateCommand(int id) {
    if (kind() != Kind::Date) return false;
    if (id == PEDATESLECONTEXTMENU::kToday) {
        VALUE(platform::Clock::current().now().date());
        return true;
    }
    if (id == PEDATESLECONTEXTMENU::kCalendar) {
        // A read-only field still answers true: the command was its own, only nothing happens.
        if (!isReadOnly()) SHOWCALENDAR();
        return true;
    }
    return false;
}

void RIGHTSLE::CONTEXTMENU(MENU* menu) {
    // Setting the same menu again must stop here, otherwise the delete below would destroy the
    // menu about to be used.
    if (contextMenu_ == menu) return;
    delete contextMenu_;
    contextMenu_ = menu;
    if (!menu) return;
    // The field owns the menu from here on; contextMenu_ is a plain pointer, so nobody else may
    // delete it.
    menu->setParent(this);
    connect(menu, &MENU::commandChosen, this, [this](int id) { dateCommand(id); });
}

void RIGHTSLE::INVALIDACTION() { ERRBEEP(); }

void RIGHTSLE::setButton(QWidget* button) {
    button_ = button;
    placeButton();
}

void RIGHTSLE::placeButton() {
    if (!button_) return;
    // Beside the field's right end with a gap of 2 pixels, level with its top, one pixel lower.
    const QRect g = geometry();
    // The geometry is in the parent's coordinates, so the button has to share the field's parent
    // to line up. A field at (100, 20) of size 80 x 24 puts it at (182, 20), 30 wide and 25 high.
    button_->setGeometry(g.x() + g.width() + 2, g.y(), 30, g.height() + 1);
}

void RIGHTSLE::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    placeButton();
}

void RIGHTSLE::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButton();
}

void RIGHTSLE::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    if (button_) button_->show();
}

void RIGHTSLE::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    // A minimised window also sends hide events while isVisible() stays true; the button goes only
    // when the field itself is really hidden.
    if (button_ && !isVisible()) button_->hide();
}

bool RIGHTSLE::MOUSEBUTTONDOUBLECLICK() {
    switch (kind()) {
    case Kind::Date:
        if (!isReadOnly()) SHOWCALENDAR();
        return true;
    case Kind::Numeric:
        setFocus();
        selectAll();
        overwrite_ = true;
        return true;
    case Kind::Plain:
        break;
    }
    return false;
}

void RIGHTSLE::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && MOUSEBUTTONDOUBLECLICK()) {
        event->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void RIGHTSLE::contextMenuEvent(QContextMenuEvent* event) {
    if (contextMenu_) {
        contextMenu_->popupAt(event->globalPos());
        event->accept();
        return;
    }
    if (kind() == Kind::Numeric) {
        numericContextMenu(event);
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

void RIGHTSLE::numericContextMenu(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu is shown with popup(), which returns at once, so it has to delete itself after
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // These entries would change the text without passing PROCESSNUM. The menu may lack some of
    // them, hence the null check.
    for (QKeySequence::StandardKey key : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Delete})
        if (QAction* action = platform::standardMenuAction(menu, key)) action->setEnabled(false);
    if (QAction* paste = platform::standardMenuAction(menu, QKeySequence::Paste)) {
        // Also with an empty clipboard: the paste then says that nothing fits.
        paste->setEnabled(!isReadOnly());
        // Without this the standard paste would run too and insert the raw clipboard text.
        paste->disconnect();
        connect(paste, &QAction::triggered, this, [this] { pasteNumber(); });
    }
    menu->popup(event->globalPos());
    event->accept();
}

bool RIGHTSLE::pasteNumber() {
    if (kind() != Kind::Numeric || isReadOnly()) return false;
    // The clipboard's number as the field takes a typed one: "," read as ".", the fraction cut at the
    // field's decimals, then the picture's form.
    const QString number = SDAYA(QApplication::clipboard()->text(), format_.Decimals()).trimmed();
    bool hasDigit = false;
    for (const QChar c : number) hasDigit = hasDigit || (c.isDigit() && c.unicode() < 128);
    const QString formatted = hasDigit ? SETFIELD(number) : QString();
    // A star in the result or a text beyond the width counts as not fitting the picture. The check
    // comes before setText, so the old value survives.
    if (!hasDigit || formatted.contains(QLatin1Char('*')) || formatted.trimmed().size() > format_.Length()) {
        ERRMESS(window(), kMismatchText);
        return false;
    }
    setText(formatted);
    setCursorPosition(int(formatted.size()));
    // With the mode flags cleared the next key continues the pasted number instead of replacing
    // it.
    overwrite_ = false;
    negativePending_ = false;
    fractionCut_ = false;
    setModified(true);
    return true;
}

void RIGHTSLE::numericKey(const NumericKey& key) {
    NumericEditState state;
    state.text = text();
    if (hasSelectedText()) {
        state.start = selectionStart();
        state.finish = selectionEnd();
    } else {
        state.start = state.finish = cursorPosition();
    }
    state.overwrite = overwrite_;
    state.negativePending = negativePending_;
    state.fractionCut = fractionCut_;
    const NumericEditResult r = PROCESSNUM(state, key, format_);
    overwrite_ = r.overwrite;
    negativePending_ = r.negativePending;
    fractionCut_ = r.fractionCut;
    // Skipped for an unchanged text, since setText clears the undo history and the modified flag.
    if (r.text != text()) setText(r.text);
    setCursorPosition(r.caret);
    // Has to follow setText, which resets the flag to false.
    if (r.modified) setModified(true);
    if (r.beep) INVALIDACTION();
}

void RIGHTSLE::keyPressEvent(QKeyEvent* event) {
    const Kind k = kind();
    if (k == Kind::Date) {
        const bool keypad = event->modifiers() & Qt::KeypadModifier;
        if (keypad && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
            if (!isReadOnly()) CALKEYDOWN(event->key() == Qt::Key_Plus ? 1 : -1);
            event->accept();
            return;
        }
        // A plus or minus that is not from the keypad is swallowed, with a beep when the text is
        // no valid date.
        if (event->text() == QLatin1String("+") || event->text() == QLatin1String("-")) {
            if (!platform::parseDate(text()).isValid()) INVALIDACTION();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (k != Kind::Numeric) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // A read-only field keeps its text.
        if (!isReadOnly()) numericKey({event->key() == Qt::Key_Backspace ? NumericKey::Backspace : NumericKey::Delete, {}});
        event->accept();
        return;
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const NumericKey::Kind move = event->key() == Qt::Key_End    ? NumericKey::End
                                      : event->key() == Qt::Key_Home ? NumericKey::Home
                                      : event->key() == Qt::Key_Left ? NumericKey::Left
                                                                     : NumericKey::Right;
        // Ends overwrite mode and selection first; the standard handling then moves the caret from
        // the place set here. After a double-click on "12.34", Left goes to 2 and then on to 1.
        numericKey({move, {}});
        QLineEdit::keyPressEvent(event);
        return;
    }
    default:
        break;
    }
    // Copy and select-all keep their meaning; a paste goes through the number check; keys that would
    // put foreign text in (cut, undo) are refused.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteNumber();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    if (const std::optional<QChar> c = typedCharacter(*event)) {
        if (!isReadOnly()) numericKey(NumericKey::typed(*c));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
