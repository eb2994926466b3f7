/*
 * Fills a check list from the records of the reference matrix that belong to the group chosen in a
 * combo box, and passes the chosen record numbers to the addition object. The base form builds the
 * controls; the derived constructor connects them and calls POSTINIT, which opens the tables,
 * fills the combo box and has FILLGYEMMAD build the first list. Each group choice replaces the
 * rows and the grid's server, so marks last only as long as that server. Typed keys pass through
 * the event filter, which shares LSEARCHCHANGED with SEARCH to tell a new search text from one
 * already found.
 */
#include "editing/add_feedstuff_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "controls/icon_push_button.h"
#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "core/text/turkish_text.h"
#include "editing/check_list.h"
#include "platform/cp1254_codec.h"
#include "platform/dialog_units.h"
#include "platform/field_typing.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"

namespace {

const QString kChck = QStringLiteral("CHCK");
const QString kKodu = QStringLiteral("KODU");
const QString kFeedstuffNameField = QStringLiteral("YMNAME");
const QString kPrice = QStringLiteral("YMFIAT");
// The reference code of a row as a whole number; KODU shows it in 3 characters only.
const QString kFeedstuffCodeField = QStringLiteral("KODNO");
// The problem has a feedstuff of the row's name already.
const QString kHeld = QStringLiteral("HELD");

// The rows carry values without names, so this order must match the order in which FILLGYEMMAD
// appends them. The widths also size the grid columns and limit the length of the search text.
QList<platform::FieldSpec> feedstuffListFields() {
    return {{kChck, QLatin1Char('L'), 1, 0},
            {kKodu, QLatin1Char('C'), 3, 0},
            {kFeedstuffNameField, QLatin1Char('C'), 25, 0},
            {kPrice, QLatin1Char('C'), 11, 0},
            {kFeedstuffCodeField, QLatin1Char('N'), 10, 0},
            {kHeld, QLatin1Char('L'), 1, 0}};
}

// Cuts white space at the end only, so leading blanks still count in the order and in the search.
// A text of blanks alone becomes empty.
QString trimmedRight(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) --n;
    return text.left(n);
}

// The system's warning sound of a search that finds nothing.
void warningTone() { platform::MessageService::current().tone(800, 1); }

}  // namespace

// ---- form -----------------------------------------------------------------------------------------

const QString _DTWSENSITIVESEARCH::CAPTION = QStringLiteral("Yem Maddesi Ekle");
const QString _DTWSENSITIVESEARCH::HELPTEXT = QStringLiteral("Tek tıklama ile seçim, harf+buton/enter tuşu ile arama");

_DTWSENSITIVESEARCH::_DTWSENSITIVESEARCH(QWidget* owner, const QString& question, const QString& markField,
                                         const QString& valueField)
    : CheckListAddDialog(owner, question, markField, valueField) {
    setObjectName(QStringLiteral("_DTWSENSITIVESEARCH"));
    setWindowTitle(CAPTION);
    setWindowIcon(HAVUCH().icon());
    setModal(true);
    const platform::DialogUnits du;

    groups_ = new QComboBox(this);
    groups_->setObjectName(QStringLiteral("CBGROUPS"));
    groups_->setToolTip(QStringLiteral("Yem maddesi grubu seçimi"));
    groups_->setGeometry(du.rect(4, 3, 96, 12));

    browser_ = new SSEARCH_BBROWSER(this, this);
    list_ = browser_;
    browser_->setObjectName(QStringLiteral("BROWSER"));
    browser_->setGeometry(du.rect(4, 18, 200, 185));

    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(QStringLiteral("SEARCHFIELD"));
    searchField_->setToolTip(QStringLiteral("Arama harfi girişi"));
    searchField_->setGeometry(du.rect(108, 3, 80, 11));

    search_ = new QPushButton(this);
    search_->setObjectName(QStringLiteral("SEARCH"));
    search_->setToolTip(QStringLiteral("Ara"));
    search_->setIcon(RSEARCH().icon());
    search_->setGeometry(du.rect(208, 3, 24, 19));

    buildButtons(du.rect(208, 80, 56, 14), du.rect(208, 98, 56, 14), du.rect(208, 116, 56, 15), QStringLiteral("Ekle"),
                 du.rect(208, 135, 56, 15));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // this one by itself; Enter in the search field is handled by the event filter.
    search_->setAutoDefault(false);

    buildHelpLine(HELPTEXT, du.rect(4, 206, 200, 19));
    help_->setWordWrap(true);
    help_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));

    setFixedSize(du.size(269, 230));
}

// ---- behaviour ------------------------------------------------------------------------------------

const QString DATADLGSENSITIVESEARCH::NOGROUPITEM = QStringLiteral(" < Bir YM grubu seçiniz > ");
const QString DATADLGSENSITIVESEARCH::ALLITEM = QStringLiteral("HEPSİ");
const QString DATADLGSENSITIVESEARCH::QUESTIONTEXT =
    QStringLiteral("Seçilen yem maddeleri var!\r\n\r\nAktif matrise eklenecek mi?");

DATADLGSENSITIVESEARCH::DATADLGSENSITIVESEARCH(ProblemModel& problem, QWidget* owner)
    : DATADLGSENSITIVESEARCH(problem, owner, QUESTIONTEXT) {}

// The class declares reader_ before addition_, so it is constructed by the time addition_ receives
// it; swapping the two members would hand over an object that does not exist yet. The mark and
// value fields go to the base class by name and must therefore be fields of feedstuffListFields().
DATADLGSENSITIVESEARCH::DATADLGSENSITIVESEARCH(ProblemModel& problem, QWidget* owner, const QString& question)
    : _DTWSENSITIVESEARCH(owner, question, kChck, kFeedstuffCodeField), addition_(problem, reader_, this) {
    connect(search_, &QPushButton::clicked, this, [this] { SEARCH(); });
    browser_->setCellEditHandler([this](platform::GridCellEdit& e) { return CELLEDIT(e); });
    browser_->setEditChangeHandler([this](platform::GridEditChange& c) { EDITCHANGE(c); });
    POSTINIT();
}

// The grid and the search controls are child widgets, which Qt deletes in the QWidget destructor,
// after reader_ and addition_ are gone. A late event such as a loss of focus would then meet a
// half destroyed dialog. Qt ignores the removal of a filter that was not installed, as happens
// when POSTINIT returned early.
DATADLGSENSITIVESEARCH::~DATADLGSENSITIVESEARCH() {
    // The events of the list and the search controls no longer come here.
    browser_->removeEventFilter(this);
    searchField_->removeEventFilter(this);
    search_->removeEventFilter(this);
}

// The steps depend on each other: tables, then groups, then the first list, then the event
// filters. A failed opening leaves NRESULT at 0, the combo box empty and the grid without a server
// from here; ready_ is set only after the last step.
void DATADLGSENSITIVESEARCH::POSTINIT() {
    NRESULT = 0;
    if (!openReferenceTables()) return;  // the opener has told the user
    addition_.GETBMKOD();

    QStringList groups;
    // Groups stand in the order in which the records first name them. The comparison is exact and
    // the text is kept untrimmed, because FILLGYEMMAD compares the item's text with the same field
    // again.
    for (int recNo : reader_.matrixRecords()) {
        const QString group = reader_.matrixText(recNo, QStringLiteral("GRUBU"));
        if (!group.trimmed().isEmpty() && !groups.contains(group)) groups.append(group);
    }
    // FILLGYEMMAD goes by the item's index: 0 lists nothing, 1 lists every group, 2 and above list
    // one group. The two fixed items must therefore stay first and in this order.
    groups_->addItem(NOGROUPITEM);
    groups_->addItem(ALLITEM);
    groups_->addItems(groups);
    groups_->setCurrentIndex(0);
    // Every item stands whole in the box (it grows to the right, into the room before the search field).
    platform::widenToText(groups_);

    SEARCHCLOSE();
    // Item 0 is current, so this first call gives the grid an empty server, which is enough for
    // USE to make the columns.
    FILLGYEMMAD();
    // A group chosen rebuilds the list once the combo box has finished its own handling.
    connect(groups_, &QComboBox::activated, this,
            [this] { QMetaObject::invokeMethod(this, [this] { FILLGYEMMAD(); }, Qt::QueuedConnection); });
    browser_->installEventFilter(this);
    searchField_->installEventFilter(this);
    search_->installEventFilter(this);
    ready_ = true;
}

// Builds the list anew for the current group item, with every mark off, so marks made under the
// former group are dropped. Records with a blank name are skipped in each case. With the groups A
// and B, item 3 is B, and only records whose GRUBU is exactly B stay.
void DATADLGSENSITIVESEARCH::FILLGYEMMAD() {
    const int item = groups_->currentIndex();
    const QString group = groups_->currentText();
    ALISTROWS.clear();
    if (item >= 1) {
        for (int recNo : reader_.matrixRecords()) {
            const QString name = reader_.matrixText(recNo, QStringLiteral("YM_ADI"));
            if (name.trimmed().isEmpty()) continue;
            if (item >= 2 && reader_.matrixText(recNo, QStringLiteral("GRUBU")) != group) continue;
            // The record number goes in twice, as text for display and as a number for the
            // addition. Record 7 gives "  7" and 7; record 1234 gives four characters, more than
            // KODU is wide, while KODNO still holds 1234.
            ALISTROWS.append({false, QString::number(recNo).rightJustified(3), name,
                              reader_.matrixText(recNo, QStringLiteral("FIATI")), recNo, addition_.holdsName(name)});
        }
    }
    auto server = std::make_unique<platform::ArrayServer>(feedstuffListFields(), ALISTROWS);
    // Name order: the Turkish capitals compared as code-page bytes (Ç Ğ Ö Ü İ Ş after Z).
    server->setOrder([](const platform::ArrayServer& s, int recNo) {
        // Reading the encoded bytes back as Latin-1 makes each byte the character of the same
        // number, so the key keeps the code-page values: Z is 0x5A and Ç is 0xC7. Comparing the
        // Unicode text directly would place Ğ, İ and Ş differently, as their code points lie above
        // 0xFF.
        return QVariant(QString::fromLatin1(platform::Cp1254::encode(TRUPPERQZ(trimmedRight(s.value(recNo, kFeedstuffNameField).toString())))));
    });
    // This follows setOrder, so that the top is the first name and not the first record. The next
    // line gives the server away, so nothing may use the local pointer after it.
    server->goTop();
    USE(std::move(server));
    // Columns count from 1: mark, code, name, price. Starting on the name means that Space typed
    // at once opens a search instead of setting a mark.
    browser_->setCurrentColumnNo(3);
    browser_->refresh();
    browser_->setFocus();
}

// Takes over the server and hands it to the grid. The columns and the grey colour condition are
// made with the first server only, since later ones have the same fields; without columnsMade_
// each group choice would add them again.
void DATADLGSENSITIVESEARCH::USE(std::unique_ptr<platform::ArrayServer> server) {
    browser_->use(std::move(server));
    if (columnsMade_) return;
    columnsMade_ = true;
    setCheckListColumns(*browser_,
                        {{kChck, QStringLiteral("Seç"), platform::GridAlign::Center, true},
                         {kKodu, QStringLiteral("Kod"), platform::GridAlign::Center},
                         {kFeedstuffNameField, QStringLiteral("Yem Maddesi Adı"), platform::GridAlign::Left},
                         {kPrice, QStringLiteral("Fiyatı"), platform::GridAlign::Right}},
                        feedstuffListFields(), true);
    // What the problem holds already is shown in grey.
    browser_->addRowColorCondition([](const platform::ArrayServer& s, int recNo) { return s.value(recNo, kHeld).toBool(); },
                                   HELDTEXTCOLOUR, QColor());
    // Of the four columns only the mark column was given the editable flag, so opening the grid
    // for editing does not open the names or prices.
    browser_->setGridEditable(true);
    browser_->setAutoEdit(false);
}

// ---- search ---------------------------------------------------------------------------------------

void DATADLGSENSITIVESEARCH::SEARCHOPEN(int column) {
    // A newly opened field always counts as a changed text, so the next SEARCH really looks.
    LSEARCHCHANGED = true;
    const platform::ArrayServer* s = browser_->server();
    const platform::GridColumn* c = browser_->gridColumn(column);
    int width = 255;
    if (s && c) {
        // fieldPos counts from 1 and the field list from 0, hence the minus one. The name column
        // allows 25 characters and the mark column 1; without a server, a column or a matching
        // field, or with a field of type M, the limit stays 255.
        const int pos = s->fieldPos(c->name);
        if (pos > 0 && s->fields().at(pos - 1).type != QLatin1Char('M')) width = s->fields().at(pos - 1).width;
    }
    searchField_->setMaxLength(width);
    searchField_->clear();
    searchField_->show();
    search_->show();
    searchField_->setFocus();
}

void DATADLGSENSITIVESEARCH::SEARCHCLOSE() {
    searchField_->hide();
    search_->hide();
}

// Looks for the text only while LSEARCHCHANGED is set. After a hit the flag is cleared, so a
// second Enter on the same text keeps the row and does not go on to the next match. After a miss
// it stays set, and the same text is searched again.
void DATADLGSENSITIVESEARCH::SEARCH() {
    platform::ArrayServer* s = browser_->server();
    const platform::GridColumn* column = browser_->gridColumn(browser_->currentColumnNo());
    // Without a row or a current column nothing is searched, and that counts as a miss.
    bool found = s && s->visibleCount() > 0 && column && !LSEARCHCHANGED;
    if (LSEARCHCHANGED && s && s->visibleCount() > 0 && column) {
        const QString text = searchField_->text();
        if (column->name == kChck) {
            // The comparison is case-sensitive, so a small j asks for an unmarked row.
            const bool wanted = QStringLiteral("JYT").contains(text.trimmed());
            found = s->locate([&](const platform::ArrayServer& sv, int recNo) { return sv.value(recNo, kChck).toBool() == wanted; });
        } else {
            // Both sides go through the same conversion, so the case of the typed letters does not
            // matter. An empty text is a prefix of every name and finds the first row in list
            // order.
            const QString prefix = TRUPPERQZ(trimmedRight(text));
            found = s->locate([&](const platform::ArrayServer& sv, int recNo) {
                return TRUPPERQZ(trimmedRight(sv.value(recNo, kFeedstuffNameField).toString())).startsWith(prefix);
            });
        }
    }
    if (found) {
        LSEARCHCHANGED = false;
    } else {
        warningTone();
        LSEARCHCHANGED = true;
    }
    searchField_->setFocus();
}

// Moves the current row and holds it inside the list. With 5 rows and row 4 current, a move by 10
// runs past the end and lands on row 5, and a move by -10 lands on row 1. A position already past
// the end is first brought back to the last row, so that a move up counts from there.
void DATADLGSENSITIVESEARCH::moveList(int rows) {
    platform::ArrayServer* s = browser_->server();
    if (!s || s->visibleCount() == 0) return;
    if (s->eof()) s->goBottom();
    s->skip(rows);
    if (s->eof()) s->goBottom();
    if (s->bof()) s->goTop();
}

bool DATADLGSENSITIVESEARCH::eventFilter(QObject* watched, QEvent* event) {
    if (EVENTHANDLER(watched, event)) return true;
    return _DTWSENSITIVESEARCH::eventFilter(watched, event);
}

// Returns true when the key is used up here and must not reach the watched control, and false to
// let it go on.
bool DATADLGSENSITIVESEARCH::EVENTHANDLER(QObject* watched, QEvent* event) {
    const platform::ArrayServer* s = browser_->server();
    const bool hasRows = s && s->visibleCount() > 0;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without text, such as the arrows, give 0, and so does a text of several characters.
        const int code = text.size() == 1 ? text.at(0).unicode() : 0;
        if (watched == browser_) {
            const int column = browser_->currentColumnNo();
            // Space on the mark column is the keyboard's way to mark; every other typed character searches
            // (a command key, Alt or Meta with a letter, opens no search: it would type nothing there).
            if (!hasRows || platform::keyTyping(*key) != platform::KeyTyping::Character || column == 0 ||
                (code == 32 && column == 1))
                return false;
            SEARCHOPEN(column);
            // SEARCHOPEN has just emptied the field, so the character that opened it is sent after
            // it and is not lost. Qt owns the posted event and delivers it from the event loop; it
            // then passes this filter again, this time for the search field.
            QCoreApplication::postEvent(searchField_,
                                        new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers(), text));
            return true;
        }
        if (watched == searchField_) {
            // Enter and Escape must end here, since a dialog would otherwise take them as its
            // default button and as closing.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                SEARCH();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                SEARCHCLOSE();
                browser_->setFocus();
                return true;
            }
            // The list moves while the focus stays in the search field, so typing can go on. With
            // an empty list these keys fall through to the field.
            if (hasRows) {
                const int page = browser_->pageRows();
                switch (key->key()) {
                case Qt::Key_Up: moveList(-1); return true;
                case Qt::Key_Down: moveList(1); return true;
                case Qt::Key_PageUp: moveList(-page); return true;
                case Qt::Key_PageDown: moveList(page); return true;
                default: break;
                }
            }
            // A printable character changes the text, so the next Enter has to search again; the
            // field itself still receives it.
            if (code >= 32) {
                LSEARCHCHANGED = true;
                return false;
            }
            return code != 0;  // other control characters are swallowed
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut && (watched == searchField_ || watched == search_)) {
        // Qt has already set the new focus widget when FocusOut arrives. The search controls stay
        // open while the focus moves between the two of them, goes to another window or leaves the
        // program; they close only when another control of this dialog gets it.
        QWidget* next = QApplication::focusWidget();
        if (next && next != searchField_ && next != search_ && isAncestorOf(next)) SEARCHCLOSE();
    }
    return false;
}

// Sets column and focus again after the base class has handled the showing, as the first setting
// in FILLGYEMMAD happened while the dialog was still being constructed.
void DATADLGSENSITIVESEARCH::showEvent(QShowEvent* event) {
    _DTWSENSITIVESEARCH::showEvent(event);
    browser_->setCurrentColumnNo(3);
    browser_->setFocus();
}

// ---- marks ----------------------------------------------------------------------------------------

bool DATADLGSENSITIVESEARCH::CELLEDIT(platform::GridCellEdit& edit) {
    // Acts only once the new value is stored, and only for column 1, the mark. Every other stage
    // and column is let through unchanged by the true below.
    if (edit.mode == platform::GridCellEdit::AfterStore && edit.column == 1) {
        CHKDEG(true);
        if (browser_->server()) browser_->server()->commit();
    }
    return true;
}

void DATADLGSENSITIVESEARCH::EDITCHANGE(platform::GridEditChange& change) {
    if (change.column() == 1) CHKDEG(true);
}

bool DATADLGSENSITIVESEARCH::AMAT_YMEKLE_KY() { return addition_.AMAT_YMEKLE_KY(ACHOSEN); }
