#pragma once
// An entry field that takes over the keyboard for numbers and dates.
//
// Number field ("N"): digits, one decimal point, a leading minus and a few command keys. The integer
// digits are grouped by "," in threes again after every key, integer digits and decimals beyond SETLEN
// are cut, and the caret keeps its place among the digits. "-" puts a leading minus, "+" takes it away,
// a blank empties the field; a typed "," is the decimal point when the field has decimals.
//
// Date field ("D"): a ten-character text in the form dd.mm.yyyy ("  .  .    " when empty), edited in
// overwrite mode with the caret jumping over the separators. "+"/"D" and "-"/"d" step a day, "M"/"m" a
// month, "Y"/"y" a year, "*" sets today and a blank the empty date. This field keeps its own "." form
// whatever the program's date format.
//
// Any other type is a plain entry field.
#include <QDate>
#include <QLineEdit>

// A date moved by whole months, the day clamped to the target month's last day (31 January + 1 is
// 28 or 29 February). A null date stays null.
QDate DATE_ADDMONTH(const QDate& date, int months);

// A key as the two key engines see it.
struct SteppingKey {
    enum Kind { Character, Backspace, Delete };
    Kind kind = Character;
    QChar character;

    static SteppingKey typed(QChar c) { return {Character, c}; }
};

struct SteppingEdit {
    QString text;
    int caret = 0;
};

// The number field's engine: one key on the text with the selection [start, finish).
SteppingEdit NUMDISPATCH(const QString& text, int start, int finish, const SteppingKey& key, int integerDigits,
                         int decimals);
// The date field's engine. Replacing the whole text leaves the caret at the end.
SteppingEdit DATEDISPATCH(const QString& text, int start, int finish, const SteppingKey& key);

// The date field's text of a date and back ("15.03.2024"; an invalid date is "  .  .    ").
QString steppingDateText(const QDate& date);
QDate steppingDate(const QString& text);

class ODI_SLE : public QLineEdit {
    Q_OBJECT
public:
    ODI_SLE(QWidget* owner, int id, const QPoint& origin, const QSize& size, const QString& type = QStringLiteral("N"));

    int controlId() const { return id_; }
    void SLE_TYPE(const QString& type);
    QString SLE_TYPE() const { return type_; }

    // Total length (default 10) and decimals (default 0): the integer digits are the total length, or
    // total length - decimals - 1 when there are decimals.
    bool SETLEN(int total = 10, int decimals = 0);
    int integerDigits() const { return integerDigits_; }
    int decimals() const { return decimals_; }
    // The number text without separators, kept after every key.
    bool SETBUFFER(const QString& text);
    QString rawText() const { return raw_; }
    // A caret position on the shown text to one on the text without separators (toRaw) and back.
    int SETPOS(int position, int reference, bool toRaw = false) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool engineType() const;
    void applyKey(const SteppingKey& key);
    void pasteThroughEngine();
    void cutThroughEngine();

    int id_ = 0;
    QString type_;
    int integerDigits_ = 0;
    int decimals_ = 0;
    int total_ = 0;
    QString raw_;
};
