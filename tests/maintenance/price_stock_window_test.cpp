// The prices-and-stock window on its own, driven by key and mouse events: typing and normalising a
// price, toggling the stock flag, the all/none buttons and the three closing roads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "controls/icon_push_button.h"
#include "maintenance/price_stock_window.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/test_support.h"

namespace {
namespace price_stock_window_test {

namespace {

// Pads on the left to 11, the width of FIATI: "9.5000" becomes five spaces and six characters.
// Stored prices are compared with this padding, while the editor shows them without it.
QString cell(const QString& text) { return text.rightJustified(11); }

// Each test gets a fresh matrix of three rows and a window opened on record 1. The matrix is
// declared before the window, so the window, which was given a raw pointer to it, is destroyed
// first.
class PriceStockWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const QList<platform::FieldSpec> fields = {{"KOD", QLatin1Char('N'), 3, 0},      {"YM_ADI", QLatin1Char('C'), 30, 0},
                                                   {"FIATI", QLatin1Char('C'), 11, 0},   {"STOKDA", QLatin1Char('L'), 1, 0},
                                                   {"GRUBU", QLatin1Char('C'), 11, 0},   {"KM", QLatin1Char('C'), 11, 0}};
        // The rows differ on purpose: row 2 is the one out of stock and has a name of the full 30
        // characters, and row 3 has no price. Several tests below count on these values.
        matrix = std::make_unique<platform::ArrayServer>(
            fields, QList<QVariantList>{{1, "Mısır", cell("9.5000"), true, "Tahıl", cell("88.0000")},
                                        {2, "Soya Küspesi (Kabuklu, %44 HP)", cell("21.0000"), false, "", cell("89.0000")},
                                        {3, "Arpa", "", true, "Tahıl", cell("89.0000")}});
        window = std::make_unique<FIAT_STOK_YAZ_WIN>(nullptr, nullptr, matrix.get(), 1);
        window->resize(window->size());
        ASSERT_TRUE(testsupport::showAsActiveWindow(window.get()));
    }

    platform::DataGrid* grid() const { return window->BROWSER(); }
    // The window's own rows, not the matrix. value() reads from here too, so a check that the
    // source is untouched must ask matrix itself.
    platform::ArrayServer* copy() const { return window->server(); }
    QVariant value(int recNo, const char* field) const { return copy()->value(recNo, field); }

    // Columns and rows count from 1. The event goes to the child widget lying under the cell's
    // centre, with the point mapped to its coordinates, because QTest delivers to exactly the
    // widget it is given and does no hit testing.
    void click(int column, int row) {
        const QPoint at = grid()->cellRect(column, row).center();
        QWidget* target = grid()->childAt(at);
        if (!target) target = grid();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid(), at));
        QApplication::processEvents();
    }
    void clickButton(const char* name) {
        QTest::mouseClick(window->button(QString::fromLatin1(name)), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Types into the price cell of the row; the first key opens the editor. Answers the editor.
    QLineEdit* typePrice(int row, const QString& text) {
        // Column 3 is the price. The first character goes to the grid, which opens the editor with
        // it, and the rest to the editor; if no editor opens, the rest is dropped and null is
        // returned.
        click(3, row);
        QTest::keyClicks(grid(), text.left(1));
        QLineEdit* editor = grid()->cellEditor();
        if (editor) QTest::keyClicks(editor, text.mid(1));
        return editor;
    }

    testsupport::RecordedMessages messages;
    std::unique_ptr<platform::ArrayServer> matrix;
    std::unique_ptr<FIAT_STOK_YAZ_WIN> window;
};

TEST_F(PriceStockWindow, OpensOnACopyWithItsColumnsAndButtons) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Referans Matris Fiyat-Stok Durumu Yazımı"));
    ASSERT_EQ(grid()->columnCountGrid(), 4);
    const QStringList captions = {"\r\nKod", "\r\nYem Maddesi Adı", "\r\nFiyatı", "Stok\r\nDurumu"};
    // Grid columns count from 1 and the list from 0, hence c - 1.
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(grid()->gridColumn(c)->caption, captions[c - 1]);
    EXPECT_EQ(grid()->frozenColumns(), 2);
    // The two columns before it are frozen and not editable, so the window opens on the price.
    EXPECT_EQ(grid()->currentColumnNo(), 3);
    EXPECT_FALSE(grid()->gridColumn(1)->editable);
    EXPECT_FALSE(grid()->gridColumn(2)->editable);
    EXPECT_EQ(copy()->recCount(), 3);
    // The copy's name column is narrower than the matrix's 30 characters: the first 25 stay and "4
    // HP)" is cut off.
    EXPECT_EQ(value(2, "YM_ADI").toString(), QStringLiteral("Soya Küspesi (Kabuklu, %4"));  // 25 wide
    EXPECT_EQ(value(2, "FIATI").toString(), cell("21.0000"));
    EXPECT_FALSE(value(2, "STOKDA").toBool());
    const QStringList tips = {"Hepsi hepsi stokda var", "Hiçbirisi stokda yok", "Kaydet", "İptal"};
    const char* names[] = {"PBHSEC", "PBHKALDIR", "PBKAYDET", "PBIPTAL"};
    const char* images[] = {"HepSec", "HepKal", "PVNOK2", "PvnIptal2"};
    for (int i = 0; i < 4; ++i) {
        ICONPUSHBUTTON* b = window->button(QString::fromLatin1(names[i]));
        ASSERT_NE(b, nullptr) << names[i];
        EXPECT_EQ(b->toolTip(), tips[i]);
        // The buttons carry an icon and no text, which leaves the tooltip as their wording.
        EXPECT_TRUE(b->text().isEmpty());
        ASSERT_TRUE(b->iconUp().has_value());
        EXPECT_EQ(b->iconUp()->resourceName(), QString::fromLatin1(images[i]));
    }
    // Filling the copy and showing the window must not count as a change, or closing at once would
    // raise the question.
    EXPECT_FALSE(window->changed());
}

// Each refused key sounds the error tone; the digits and separators stay without a sound.
TEST_F(PriceStockWindow, RefusedKeysSoundTheErrorTone) {
    const struct {
        int row;
        const char* typed;
        const char* kept;
        int tones;
    } cases[] = {{1, "12,5", "12,5", 0}, {2, "a", "21.0000", 1}, {3, "-7x.5", "7.5", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Tones add up over the rounds, so they are cleared to count those of one case.
        messages.clear();
        QLineEdit* editor = typePrice(c.row, QString::fromLatin1(c.typed));
        if (!editor) editor = grid()->cellEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.kept));
        ASSERT_EQ(messages.tones.size(), c.tones);
        for (const auto& tone : messages.tones) {
            EXPECT_EQ(tone.frequencyHz, 100);
            EXPECT_EQ(tone.duration, 3);
        }
        // Leaves the editor by Escape, so the next case starts with a click on a grid that is not
        // being edited.
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// A letter as the first key of a price: the tone, the editor keeps the price, and Enter, Tab or a click
// on another row stores nothing; the window is not marked changed.
TEST_F(PriceStockWindow, ARefusedFirstKeyKeepsThePrice) {
    enum class End { Enter, Tab, Click };
    // All three rounds use row 2 of the same window. That works because none of them may store
    // anything, so each finds 21.0000 again.
    for (const End end : {End::Enter, End::Tab, End::Click}) {
        SCOPED_TRACE(end == End::Enter ? "Enter" : end == End::Tab ? "Tab" : "click");
        messages.clear();
        QLineEdit* editor = typePrice(2, QStringLiteral("w"));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("21.0000"));
        EXPECT_EQ(messages.tones.size(), 1);
        switch (end) {
        case End::Enter: QTest::keyClick(editor, Qt::Key_Return); break;
        case End::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
        case End::Click: click(3, 1); break;
        }
        QApplication::processEvents();
        if (end != End::Tab) { EXPECT_EQ(grid()->cellEditor(), nullptr); }  // Tab edits the next cell
        // Compared with its padding: the editor held "21.0000" without the spaces, so writing that
        // text back would show here even though the number is the same.
        EXPECT_EQ(value(2, "FIATI").toString(), cell("21.0000"));
        EXPECT_FALSE(window->changed()) << "a refused key is no change";
    }
}

// The copy opens on the row of the record the matrix window was on.
TEST_F(PriceStockWindow, OpensOnTheRowOfTheGivenRecord) {
    // Record 9 does not exist among the three rows, and the window then falls back to row 1.
    for (int recNo : {3, 2, 1, 9}) {
        FIAT_STOK_YAZ_WIN other(nullptr, nullptr, matrix.get(), recNo);
        EXPECT_EQ(other.BROWSER()->rowNo(), recNo <= 3 ? recNo : 1) << recNo;
        EXPECT_EQ(other.BROWSER()->currentColumnNo(), 3) << recNo;
    }
}

TEST_F(PriceStockWindow, TypedPriceIsFilteredAndNormalised) {
    QLineEdit* editor = typePrice(1, "12,5a");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("12,5"));
    // The refused "a" leaves the cursor at the end, behind the four characters kept.
    EXPECT_EQ(editor->cursorPosition(), 4);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // The comma becomes a point, the number gets three decimals, and five spaces fill it up to 11
    // characters.
    EXPECT_EQ(value(1, "FIATI").toString(), QStringLiteral("     12.500"));
    EXPECT_TRUE(window->changed()) << "the stored price marks the window";
    // The new price stands in the copy alone; a caller gets the edited rows from AYMYAZBM after
    // closing.
    EXPECT_EQ(matrix->value(1, "FIATI").toString(), cell("9.5000")) << "the matrix rows are not touched";
}

// A price typed back, written otherwise ("9,5" for "9.5000"), keeps the cell's text and is no change.
TEST_F(PriceStockWindow, APriceTypedBackIsNoChange) {
    QLineEdit* editor = typePrice(1, "9,5");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // "9,5" and "9.5000" are the same number, so the cell is not rewritten in the normalised form.
    // A comparison of the texts would have taken this for a change.
    EXPECT_EQ(value(1, "FIATI").toString(), cell("9.5000"));
    EXPECT_FALSE(window->changed());
}

// Pastes into the price cell's editor by keys and by its context menu: no number keeps the price with
// the error box; a number goes in as typed and is normalised as typed.
TEST_F(PriceStockWindow, PasteWithoutANumberKeepsThePrice) {
    for (const bool byMenu : {false, true}) {
        for (const char* clip : {"abc", "", "12,5"}) {
            SCOPED_TRACE(std::string("\"") + clip + "\"" + (byMenu ? " (menu)" : " (keys)"));
            messages.clear();
            // The last clip of the round by keys stores 12.500, so the price is put back before
            // each paste; otherwise the round by menu would start from another value.
            copy()->putValue(1, copy()->fieldPos("FIATI"), cell("9.5000"));
            grid()->refresh();
            click(3, 1);
            // F2 opens the editor without typing a character, so the old price is still in it.
            QTest::keyClick(grid(), Qt::Key_F2);
            QLineEdit* editor = grid()->cellEditor();
            ASSERT_NE(editor, nullptr);
            // Selects the whole price so that the paste replaces it and is not inserted into the
            // old digits.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QApplication::clipboard()->setText(QString::fromLatin1(clip));
            ASSERT_TRUE(testsupport::pasteIntoField(editor, byMenu));
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
            // QByteArray compares the characters; two plain char pointers would be compared as
            // addresses.
            if (QByteArray(clip) == "12,5") {
                EXPECT_EQ(value(1, "FIATI").toString(), QStringLiteral("     12.500"));
                EXPECT_TRUE(messages.shown.isEmpty());
            } else {
                EXPECT_EQ(value(1, "FIATI").toString(), cell("9.5000"));
                // A refused key sounds a tone, but a paste without a number is reported by one
                // message box, for the empty clipboard as well as for "abc".
                ASSERT_EQ(messages.shown.size(), 1);
                EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
                EXPECT_EQ(messages.shown[0].text, QStringLiteral("Uyumsuz veri girişi..."));
            }
        }
    }
}

TEST_F(PriceStockWindow, ClearedPriceStaysEmptyAndIsHandedBackEmpty) {
    // The 1 replaces 21.0000 and Backspace then removes it, which leaves an empty editor. A
    // deliberately emptied price is stored as empty, unlike the refused key, which keeps the old
    // one.
    QLineEdit* editor = typePrice(2, "1");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), QString());
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(value(2, "FIATI").toString().trimmed().isEmpty());
    clickButton("PBKAYDET");
    EXPECT_TRUE(window->RESULT());
    ASSERT_TRUE(window->AYMYAZBM().has_value());
    ASSERT_EQ(window->AYMYAZBM()->size(), 3);
    // The handed-back rows and their columns count from 0: at(1) is row 2 and value(2) is FIATI.
    EXPECT_TRUE(window->AYMYAZBM()->at(1).value(2).toString().trimmed().isEmpty());
}

TEST_F(PriceStockWindow, StockTogglesOncePerClickSpaceAndEnterAndDeleteDoesNothing) {
    // Row 2 starts out of stock, so the flag goes to true by the click, false by Space and true
    // again by Enter. A step that toggled twice would leave the value as it was and fail its
    // check.
    click(4, 2);
    EXPECT_TRUE(value(2, "STOKDA").toBool()) << "one click toggles once";
    EXPECT_TRUE(window->changed());
    // The click also moves the current column to the stock flag, where the following keys then
    // act.
    EXPECT_EQ(grid()->currentColumnNo(), 4);
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_FALSE(value(2, "STOKDA").toBool()) << "Space toggles once";
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_TRUE(value(2, "STOKDA").toBool()) << "Enter toggles once";
    // Enter on a stock cell toggles it in place and opens no editor.
    EXPECT_EQ(grid()->cellEditor(), nullptr);
    QTest::keyClick(grid(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(copy()->recCount(), 3);
    EXPECT_TRUE(value(2, "STOKDA").toBool());
    // Neither Enter nor Delete may reach a road that closes the window or asks a question.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(PriceStockWindow, AllAndNoneMarkTheWindowChangedEvenWithoutADifference) {
    click(4, 2);  // every row in stock now
    // The click has already marked the window. The mark is cleared so that the check after PBHSEC
    // proves the button sets it itself, although no flag differs any more.
    window->FSCHANGE(false);
    // A row other than the first, so that a button which walks over the rows and does not come
    // back would be noticed.
    copy()->goTo(3);
    clickButton("PBHSEC");
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(value(r, "STOKDA").toBool()) << r;
    EXPECT_TRUE(window->changed());
    EXPECT_EQ(copy()->recNo(), 3) << "the current row is kept";
    clickButton("PBHKALDIR");
    for (int r = 1; r <= 3; ++r) EXPECT_FALSE(value(r, "STOKDA").toBool()) << r;
}

// The closing roads: what was asked and what is handed over.
TEST(PriceStockWindowClosing, Roads) {
    // The cases named after the close box are driven by the Escape key.
    enum Road { Save, Cancel, Escape };
    // An answer of 0 means none is queued, as no question is expected. The result column stands
    // for two things at once: RESULT() and whether AYMYAZBM holds rows.
    struct Case {
        const char* name;
        Road road;
        bool change;
        int answer;  // to the question, when asked
        bool asked;
        bool result;
    } cases[] = {
        {"save after a change", Save, true, 0, false, true},
        {"save without a change", Save, false, 0, false, false},
        {"cancel after a change, Yes", Cancel, true, platform::mb::IdYes, true, true},
        {"cancel after a change, No", Cancel, true, platform::mb::IdNo, true, false},
        {"cancel without a change", Cancel, false, 0, false, false},
        {"close box after a change, Yes", Escape, true, platform::mb::IdYes, true, true},
        {"close box after a change, No", Escape, true, platform::mb::IdNo, true, false},
        {"close box without a change", Escape, false, 0, false, false},
    };
    // Messages, matrix and window are new for each case, so no mark or queued answer carries over.
    // The matrix is declared before the window and so outlives it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordedMessages messages;
        if (c.answer) messages.answer(c.answer);
        // Without the GRUBU and KM columns of the fixture above: these four are enough for the
        // window to open and hand back its rows.
        platform::ArrayServer matrix({{"KOD", QLatin1Char('N'), 3, 0},
                                      {"YM_ADI", QLatin1Char('C'), 30, 0},
                                      {"FIATI", QLatin1Char('C'), 11, 0},
                                      {"STOKDA", QLatin1Char('L'), 1, 0}},
                                     {{1, "Mısır", cell("9.5000"), false}});
        FIAT_STOK_YAZ_WIN window(nullptr, nullptr, &matrix, 1);
        ASSERT_TRUE(testsupport::showAsActiveWindow(&window));
        if (c.change) {
            // A click on the stock cell of the only row.
            testsupport::clickGridCell(window.BROWSER(), 4, 1);
        }
        switch (c.road) {
        case Save: QTest::mouseClick(window.button("PBKAYDET"), Qt::LeftButton); break;
        case Cancel: QTest::mouseClick(window.button("PBIPTAL"), Qt::LeftButton); break;
        case Escape: QTest::keyClick(&window, Qt::Key_Escape); break;
        }
        QApplication::processEvents();
        EXPECT_FALSE(window.isVisible());
        // Saving asks nothing even after a change; the question belongs to Cancel and Escape, and
        // there only when something changed.
        ASSERT_EQ(messages.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
            EXPECT_EQ(messages.shown[0].text,
                      QStringLiteral("Yem maddesi fiyat-stok bilgileri değişti.\n\nKaydetmek istiyor musunuz?"));
        }
        EXPECT_EQ(window.RESULT(), c.result);
        // Rows are handed over exactly when the result is true. Saving without a change therefore
        // counts as no result and gives none.
        EXPECT_EQ(window.AYMYAZBM().has_value(), c.result);
        // The single row began out of stock and was clicked once, so true at index 3, STOKDA,
        // shows that the edited rows are handed over and not the original ones.
        if (c.result) { EXPECT_TRUE(window.AYMYAZBM()->at(0).value(3).toBool()); }
        // The mark is cleared on each road, also after No, where the change is dropped.
        EXPECT_FALSE(window.changed());
    }
}

}  // namespace

}  // namespace price_stock_window_test
}  // namespace
