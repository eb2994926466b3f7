#pragma once
// The self-formatting entry field. Bound to a numeric field format it keeps its text in the
// picture's form at every key: integer digits push in at the caret while the text stays right-aligned,
// "." jumps to the decimals where digits overwrite (in a field without decimals it ends the number: the
// digits after it are cut, as the fraction of a typed number is cut at the field's decimals), "-" and
// "+" set and clear the sign, Backspace and Delete remove the character before the caret, and after a
// double-click (or with the whole text selected) the next key replaces the whole value. A paste (keys
// or context menu) puts in the clipboard's number as typing would; a clipboard without a number
// keeps the value and gives the error box "Uyumsuz veri girişi...". Bound to the date format it steps the date
// with the keypad's + and -, opens the calendar dialog on a double-click and answers the date context
// menu's "&Today" and "&Calendar...". Anything else is a plain entry field.
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

#include "controls/calendar_dialog.h"
#include "controls/field_format.h"

class MENU;

// ---- the numeric key engine ------------------------------------------------------------------------

// A key as the numeric field sees it: a typed character or one of the editing and moving keys.
struct NumericKey {
    enum Kind { Character, Backspace, Delete, End, Home, Left, Right };
    Kind kind = Character;
    QChar character;

    static NumericKey typed(QChar c) { return {Character, c}; }
    bool isMove() const { return kind == End || kind == Home || kind == Left || kind == Right; }
};

struct NumericEditState {
    QString text;
    int start = 0;   // selection start (0-based caret position)
    int finish = 0;  // selection end; equal to start without a selection
    bool overwrite = true;         // the next key replaces the whole value
    bool negativePending = false;  // a "-" typed in overwrite mode: the next digit makes the value negative
    bool fractionCut = false;      // a "." typed into a field without decimals: the digits that follow are cut
};

struct NumericEditResult {
    QString text;
    int caret = 0;
    bool overwrite = false;
    bool negativePending = false;
    bool fractionCut = false;
    bool beep = false;      // the key was refused
    bool modified = false;  // an integer digit went in
};

// One key on a numeric field of the given format.
NumericEditResult PROCESSNUM(const NumericEditState& state, const NumericKey& key, const FIELDSPEC& format);
// The format's text of (the value of the text x sign); thousands separators (",") are dropped.
QString SETFIELD(const FIELDSPEC& format, const QString& text, int sign = 1);

// ---- the field -------------------------------------------------------------------------------------

class RIGHTSLE : public QLineEdit, public CalendarField {
    Q_OBJECT
public:
    enum class Kind { Plain, Numeric, Date };

    // A field of the owner window; `id` is the control's number. Without a geometry the owner's layout
    // places it.
    explicit RIGHTSLE(QWidget* owner = nullptr, int id = 0);
    RIGHTSLE(QWidget* owner, int id, const QPoint& origin, const QSize& size);

    int controlId() const { return id_; }

    void setFieldFormat(const FIELDSPEC& format);
    const FIELDSPEC& fieldFormat() const { return format_; }
    Kind kind() const;

    // The value: a number, a date (null when the text is none) or the text.
    QVariant VALUE() const;
    void VALUE(const QVariant& value);
    QString TEXTVALUE() const { return text(); }
    void TEXTVALUE(const QString& text) { setText(text); }

    QString SETFIELD(const QString& text, int sign = 1) const { return ::SETFIELD(format_, text, sign); }
    // The value with leading zeros to the width of the field's text.
    QString ZEROPAD() const;

    // Enabling also makes the field writable, disabling read-only.
    void ENABLE();
    void DISABLE();

    bool LALIGNCALENDARLEFT() const override { return alignCalendarLeft_; }
    void LALIGNCALENDARLEFT(bool left) { alignCalendarLeft_ = left; }
    int FIRSTDAYOFTHEWEEK() const override { return firstDayOfWeek_; }
    void FIRSTDAYOFTHEWEEK(int day) { firstDayOfWeek_ = day; }
    QLineEdit* calendarFieldWidget() override { return this; }

    bool overwriteMode() const { return overwrite_; }
    // The clipboard's text into a numeric field: its number cut to the field's decimals and written in
    // the picture's form, replacing the value; text without a number (or one too wide for the picture)
    // keeps the value and shows the error box "Uyumsuz veri girişi...". False when nothing went in.
    bool pasteNumber();
    bool negativePending() const { return negativePending_; }

    // The date field's calendar: the dialog below the field; a confirmed date becomes the value.
    void SHOWCALENDAR();
    // The keypad's + (1) and - (-1) on a date field: the next or previous day of a valid date.
    void CALKEYDOWN(int days);
    // The date context menu's commands: "&Today" (7754, also when read-only) and "&Calendar..." (7755,
    // not when read-only). True when the command was the field's.
    bool dateCommand(int id);

    // The context menu (owned by the field); its commands go to dateCommand.
    void CONTEXTMENU(MENU* menu);
    MENU* contextMenuObject() const { return contextMenu_; }

    // The embedded button of the fields that have one.
    QWidget* button() const { return button_; }

    // What a double-click with the left button does; false when the field has nothing of its own to do.
    virtual bool MOUSEBUTTONDOUBLECLICK();

protected:
    // A refused key: the error beep.
    virtual void INVALIDACTION();
    void setButton(QWidget* button);

    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The standard menu of a numeric field: paste goes through pasteNumber, cut and undo are off.
    void numericContextMenu(QContextMenuEvent* event);
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void numericKey(const NumericKey& key);
    void placeButton();

    int id_ = 0;
    FIELDSPEC format_;
    bool overwrite_ = true;
    bool negativePending_ = false;
    bool fractionCut_ = false;
    bool alignCalendarLeft_ = true;
    int firstDayOfWeek_ = 1;
    MENU* contextMenu_ = nullptr;
    QPointer<QWidget> button_;
};
