// The one-feedstuff form, driven by keys and mouse clicks: header fields, the nutrient grid with its
// cell edits and general equations, the animal-type filter and the roads out of the form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "feedstuff_form_driver.h"
#include "maintenance/feedstuff_form.h"
#include "maintenance_harness.h"
#include "platform/grid/grid_column.h"
#include "reference_fixture.h"
#include "tests/common/active_window.h"
#include "tests/common/combo_pick.h"
#include "tests/common/number_field_check.h"

namespace {
namespace feedstuff_form_test {

using maintenance::FeedstuffNutrientRow;
using maintenance::YM_YAZ_WIND;
using platform::ArrayServer;

namespace {

// Right-justifies to 11 characters, the width of the matrix's price and nutrient fields: "8.600"
// gets six leading spaces. A longer text is not cut, so the expected values must fit by
// themselves.
QString n11(const char* text) { return QString::fromLatin1(text).rightJustified(11); }

// Appends to the name field from its end (the dialog selects the field's text when it opens).
void appendToName(YM_YAZ_WIND* form, const QString& text) {
    // End drops the selection; without it the first typed character would replace the whole name.
    QTest::keyClick(form->YM_ADI(), Qt::Key_End);
    QTest::keyClicks(form->YM_ADI(), text);
}

// Each test gets its own reference tables and a four-record matrix and drives a real form on them.
// The form reads the matrix through a raw pointer and leaves its result in the shared hand-over,
// so the fixture controls the lifetime of the one and the state of the other.
class FeedstuffFormTest : public maintenancetest::ReferenceRootTest {
protected:
    void SetUp() override {
        maintenancetest::ReferenceRootTest::SetUp();
        // Nutrient definitions with a blank abbreviation (record 3) and one without a matrix column (XX).
        const QList<QStringList> nutrients = {
            {"Ağırlık", "AGIRLIK", "Kg/Kg", "4"}, {"Kuru Madde", "KM", "%", "2"},     {"Adsız", "", "%", "2"},
            {"Ham Protein", "HP", "%", "2"},      {"Lizin", "LIZIN", "%", "4"},       {"Metabolik Enerji", "MEK", "Kcal/Kg", "0"},
            {"Sodyum", "NA", "%", "3"},           {"Sütunsuz", "XX", "%", "2"},
        };
        // Animal type 1: AGIRLIK, KM, HP, LIZIN; type 2: KM, the nameless one, MEK, NA.
        const QList<QList<int>> flags = {{1}, {1, 2}, {2}, {1}, {1}, {2}, {2}, {}};
        // The two lists above run in parallel: entry i gives record i + 1 in both tables, with the
        // same code, name and abbreviation. A nutrient added to one list needs its entry in the
        // other, because flags[i] is read for each nutrient.
        reftables::TableRows definitionRows, applicabilityRows;
        for (int i = 0; i < nutrients.size(); ++i) {
            const QStringList& n = nutrients[i];
            definitionRows.append({i + 1, n[0], n[1], n[2], n[3].toInt()});
            QVariantList a{i + 1, n[0], n[1]};
            // One logical field per animal type, in type order: KM has {1, 2}, so its first two
            // flags are true and the others false.
            for (int type = 1; type <= reftables::kFlagFields; ++type) a.append(flags[i].contains(type));
            applicabilityRows.append(a);
        }
        QString error;
        ASSERT_TRUE(reftables::writeRowsOverTable(reftables::nutrientFields(15), definitionRows, table(reftables::kNutrients), &error))
            << error.toStdString();
        ASSERT_TRUE(reftables::writeRowsOverTable(reftables::applicabilityFields(15), applicabilityRows,
                                                  table(reftables::kApplicability), &error))
            << error.toStdString();

        // Numbers other than the code are kept as text, hence the padding by n11. There is no XX
        // column, which is what keeps the last definition out of the grid.
        QList<platform::FieldSpec> fields = {{"KOD", 'N', 3, 0},  {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0},
                                             {"STOKDA", 'L', 1, 0}, {"GRUBU", 'C', 11, 0}};
        for (const char* a : {"AGIRLIK", "KM", "HP", "LIZIN", "MEK", "NA"}) fields.append({a, 'C', 11, 0});
        // Record 1 is the feedstuff of nearly all the tests: its NA is empty, which gives the
        // cases without an old value. Record 2 has no values and no group. "Tahıl" occurs twice,
        // so the group box has a duplicate to drop.
        const QList<ArrayServer::Row> rows = {
            {1, "Arpa", n11("8.600"), true, "Tahıl", n11("1.0000"), n11("90.0000"), n11("10.0000"), n11("0.5000"),
             n11("3000.0000"), ""},
            {2, "Boş Yem", "", false, "", "", "", "", "", "", ""},
            {3, "Soya Küspesi", n11("21.000"), true, "Küspe", n11("1.0000"), n11("89.0000"), n11("44.0000"),
             n11("2.8000"), n11("2250.0000"), n11("0.0200")},
            {4, "Mısır", n11("9.500"), true, "Tahıl", n11("1.0000"), n11("88.0000"), n11("8.5000"), n11("0.2600"),
             n11("3350.0000"), n11("0.0200")},
        };
        matrix_ = std::make_unique<ArrayServer>(fields, rows);
        // The hand-over outlives any one form, so what an earlier test left would otherwise pass
        // for this form's result.
        maintenance::feedstuffHandOver() = {};
    }
    void TearDown() override {
        // The form goes first, while the matrix it points to and the reference root still exist;
        // the hand-over is cleared only after it.
        form_.reset();
        maintenance::feedstuffHandOver() = {};
        maintenancetest::ReferenceRootTest::TearDown();
    }

    // The assignment builds the new form before it destroys the old one. A test that opens a
    // second form therefore calls form_.reset() first, so that two forms never exist at once. The
    // returned pointer is borrowed and ends with the next reset.
    YM_YAZ_WIND* open(int recNo) {
        form_ = std::make_unique<YM_YAZ_WIND>(nullptr, matrix_.get(), recNo);
        EXPECT_TRUE(testsupport::openAsActiveDialog(form_.get()));
        return form_.get();
    }

    // A failed assertion in the driver ends only the driver's function; the test goes on with the
    // grid still hidden.
    void enterToGrid(YM_YAZ_WIND* form) { maintenancetest::enterToFormGrid(form); }
    int rowOf(YM_YAZ_WIND* form, const QString& abbreviation) { return maintenancetest::formRowOf(form, abbreviation); }
    // Reads the stored text from column 6, padding included, so expected values go through n11.
    // Column 5 holds the original value. Ask only for a nutrient the grid shows, since rowOf gives
    // 0 for the others.
    QString actual(YM_YAZ_WIND* form, const QString& abbreviation) {
        return form->BROWSER()->server()->value(rowOf(form, abbreviation), 6).toString();
    }
    // In grid order, so a comparison checks both which nutrients are shown and their sequence.
    // Without a server the list is empty.
    QStringList abbreviations(YM_YAZ_WIND* form) {
        QStringList out;
        const ArrayServer* s = form->BROWSER()->server();
        for (int rec = 1; s && rec <= s->recCount(); ++rec) out << s->value(rec, 3).toString().trimmed();
        return out;
    }

    // Declared before form_, so that it is destroyed after it: members go in reverse order, and
    // the form holds a pointer to this matrix.
    std::unique_ptr<ArrayServer> matrix_;
    std::unique_ptr<YM_YAZ_WIND> form_;
};

}  // namespace

TEST_F(FeedstuffFormTest, OpensWithTheFeedstuffAndAHiddenGrid) {
    YM_YAZ_WIND* form = open(1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Seçili Yem Maddesini Formda Yaz"));
    // The code comes padded to the three characters of the KOD field.
    EXPECT_EQ(form->KOD()->text(), QStringLiteral("  1"));
    EXPECT_EQ(form->YM_ADI()->text(), QStringLiteral("Arpa"));
    EXPECT_EQ(form->FIATI()->text(), n11("8.600"));
    EXPECT_EQ(form->CB_GRUB()->currentText(), QStringLiteral("Tahıl"));
    QStringList groups, types;
    for (int i = 0; i < form->CB_GRUB()->count(); ++i) groups << form->CB_GRUB()->itemText(i);
    for (int i = 0; i < form->CB_HAYTUR()->count(); ++i) types << form->CB_HAYTUR()->itemText(i);
    // Each group once, without the blank one of record 2, and not in record order, which would put
    // "Tahıl" first.
    EXPECT_EQ(groups, (QStringList{"Küspe", "Tahıl"}));
    ASSERT_EQ(types.size(), 6);
    EXPECT_EQ(types.first(), QStringLiteral("Tüm Besin Maddeleri"));
    EXPECT_EQ(types.at(1), QStringLiteral("Etlik Piliç"));
    EXPECT_EQ(form->CB_HAYTUR()->currentIndex(), 0);
    EXPECT_FALSE(form->BROWSER()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->YM_ADI());
    // Every nutrient with a matrix column: the blank abbreviation and XX are not rows.
    EXPECT_EQ(abbreviations(form), (QStringList{"AGIRLIK", "KM", "HP", "LIZIN", "MEK", "NA"}));
    // One entry per grid row, taken from the definitions: AGIRLIK 4, KM 2, HP 2, LIZIN 4, MEK 0,
    // NA 3. The definitions without a row leave no gap in the list.
    EXPECT_EQ(form->ABMDECIM(), (QList<int>{4, 2, 2, 4, 0, 3}));
    platform::DataGrid* grid = form->BROWSER();
    ASSERT_EQ(grid->columnCountGrid(), 6);
    EXPECT_EQ(grid->gridColumn(5)->caption, QStringLiteral("Orjinal  \r\nDeğer  "));
    EXPECT_EQ(grid->gridColumn(6)->caption, QStringLiteral("Aktüel  \r\nDeğer  "));
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(grid->gridColumn(c)->editable, c == 6) << c;
    ASSERT_NE(form->FORMUL_ON(), nullptr);
    EXPECT_EQ(form->FORMUL_ON()->text(), QStringLiteral("Genel fromüller devrede"));
    EXPECT_FALSE(form->FORMUL_ON()->isChecked());
    EXPECT_NE(form->PBFKAYDETButton(), nullptr);
    EXPECT_FALSE(form->changed());
    // Unset means that no animal type has been picked; a filter stores a list of codes here.
    EXPECT_FALSE(maintenance::feedstuffHandOver().AYMYAZKOD.has_value());

    // A feedstuff without any value has neither the general equations nor the save as new.
    form_.reset();
    YM_YAZ_WIND* empty = open(2);
    EXPECT_EQ(empty->FORMUL_ON(), nullptr);
    EXPECT_EQ(empty->PBFKAYDETButton(), nullptr);
    // The rows come from the definitions and the matrix columns, not from the values, so an empty
    // feedstuff still shows all six.
    EXPECT_EQ(abbreviations(empty).size(), 6);
}

TEST_F(FeedstuffFormTest, PriceKeepsNumberCharactersAndIsWrittenWithThreeDecimals) {
    // The text is checked twice because the field works in two steps. While typing it only drops
    // characters: "1a2b,5" shows "12,5", the comma kept. Leaving the field turns that into
    // "12.500", padded to 11. With "abc" nothing remains, and the price stays empty instead of
    // becoming zero.
    struct Case {
        const char* typed;
        const char* whileTyping;
        QString afterLeaving;
    } cases[] = {
        {"12,5", "12,5", n11("12.500")},
        {"1a2b,5", "12,5", n11("12.500")},
        {"-4.25", "-4.25", n11("-4.250")},
        {"abc", "", QString()},
    };
    YM_YAZ_WIND* form = open(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::mouseClick(form->FIATI(), Qt::LeftButton);
        form->FIATI()->selectAll();
        // Empties the field before typing, since one form serves all the cases. It also keeps them
        // apart from the last part of the test, where the letter meets a selected price.
        QTest::keyClick(form->FIATI(), Qt::Key_Delete);
        QTest::keyClicks(form->FIATI(), QString::fromLatin1(c.typed));
        EXPECT_EQ(form->FIATI()->text(), QString::fromLatin1(c.whileTyping));
        QTest::keyClick(form->FIATI(), Qt::Key_Tab);
        EXPECT_EQ(form->FIATI()->text(), c.afterLeaving);
        EXPECT_TRUE(form->changed());
    }
    // A letter on the selected price: the tone, the price stays.
    QTest::mouseClick(form->FIATI(), Qt::LeftButton);
    // Set from code because the last case left the field empty, and the refused letter needs a
    // price to keep.
    form->FIATI()->setText(n11("9.500"));
    form->FIATI()->selectAll();
    // Letters in the cases above may have sounded too; only the tone of the next key is to be
    // counted.
    messages_.clear();
    QTest::keyClicks(form->FIATI(), QStringLiteral("w"));
    EXPECT_EQ(form->FIATI()->text(), n11("9.500"));
    EXPECT_EQ(messages_.tones.size(), 1);
}

// A price that is no number is left as typed when the field is left and refused by "Kaydet" with the
// error box, the form staying open on it; the cancel question's "Evet" refuses it the same way.
TEST_F(FeedstuffFormTest, SavingRefusesAPriceThatIsNoNumber) {
    YM_YAZ_WIND* form = open(1);
    // The reader gives an empty string while no price has been handed over, so a refused save can
    // be told from one that stored "12,5" as "12.500".
    testsupport::checkNumberField(*form,
                                  {form->FIATI(), form->PBKAYDETButton(),
                                   [] { return maintenance::feedstuffHandOver().CYMYAZFIAT.value_or(QString()); },
                                   QStringLiteral("12,5"), n11("12.500")},
                                  messages_);
    // A fresh form and an empty hand-over, so that the last expectation of the test speaks of the
    // cancel road alone.
    form_.reset();
    maintenance::feedstuffHandOver() = {};
    form = open(1);
    testsupport::retypeField(form->FIATI(), QStringLiteral("1.2.3"));
    messages_.clear();
    // Queued before the click, because the question is asked and answered inside it.
    messages_.answer(platform::mb::IdYes);
    QTest::mouseClick(form->PBIPTALButton(), Qt::LeftButton);
    // The cancel question comes first and the refusal second; "Evet" goes through the same price
    // check as "Kaydet". The assertion also guards the index below.
    ASSERT_EQ(messages_.shown.size(), 2);
    EXPECT_EQ(messages_.shown[1].text, QStringLiteral("Uyumsuz veri girişi..."));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->FIATI()->text(), QStringLiteral("1.2.3"));
    EXPECT_FALSE(maintenance::feedstuffHandOver().CYMYAZFIAT.has_value());
}

TEST_F(FeedstuffFormTest, GridOpensOnLeavingTheAnimalTypeBoxAndRoundsTypedValues) {
    YM_YAZ_WIND* form = open(1);
    enterToGrid(form);
    platform::DataGrid* grid = form->BROWSER();
    EXPECT_EQ(grid->currentColumnNo(), 6);
    EXPECT_TRUE(grid->isActive());
    EXPECT_FALSE(form->keyNavigation()) << "Enter no longer moves between fields";
    // The stored text has four decimals whatever the nutrient's own number is; that number only
    // decides how much of the typed value survives. KM has 2, so 3,14159 becomes 3.14 and is
    // stored as "3.1400". MEK has 0 and is cut towards zero: -12.5 gives -12. The mark compares
    // with the original value, not with the previous edit, so all three MEK cases are marked
    // against 3000.
    struct Case {
        const char* abbreviation;
        const char* typed;
        QString stored;
        bool highlighted;
    } cases[] = {
        {"KM", "3,14159", n11("3.1400"), true},      // 2 decimals
        {"LIZIN", "0,12345", n11("0.1234"), true},  // 4 decimals, cut before rounding
        {"MEK", "3100", n11("3100.0000"), true},    // no decimals
        {"MEK", "2999,7", n11("2999.0000"), true},  // no decimals: the fraction is cut, the size kept
        {"MEK", "-12.5", n11("-12.0000"), true},
        {"NA", "0.0x5", n11("0.0500"), false},      // letters vanish; an empty original is never marked
        {"HP", "10", n11("10.0000"), false},         // the same value as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abbreviation);
        const int row = rowOf(form, QString::fromLatin1(c.abbreviation));
        maintenancetest::typeIntoFormCell(form, row, QString::fromLatin1(c.typed));
        EXPECT_EQ(actual(form, QString::fromLatin1(c.abbreviation)), c.stored);
        // The model counts from 0 and the grid from 1: row - 1 is the same row, and 5 is the
        // actual value's column 6.
        const QColor text = grid->model()->index(row - 1, 5).data(Qt::ForegroundRole).value<QColor>();
        EXPECT_EQ(text == platform::gridStandardColor(4), c.highlighted);
    }
    EXPECT_TRUE(form->changed());
    EXPECT_TRUE(messages_.shown.isEmpty()) << "the general equations are off";
    // Focusing a header field again moves the grid to its first row.
    QTest::mouseClick(form->YM_ADI(), Qt::LeftButton);
    // The last cell typed into was on the third row, so record 1 shows that the focus change moved
    // the grid.
    EXPECT_EQ(grid->server()->recNo(), 1);
    EXPECT_TRUE(form->keyNavigation());
}

// A letter as the first key of an actual value: the tone, the editor keeps the value, and Enter, Tab or
// a click on another row stores nothing.
TEST_F(FeedstuffFormTest, ARefusedFirstKeyKeepsTheValue) {
    YM_YAZ_WIND* form = open(1);
    enterToGrid(form);
    QZY_BBROWSER* grid = form->BROWSER();
    const int row = rowOf(form, QStringLiteral("HP"));
    const int other = rowOf(form, QStringLiteral("KM"));
    enum class End { Enter, Tab, Click };
    // One form serves all three endings; as none of them may store anything, each starts from the
    // same 10.0000.
    for (const End end : {End::Enter, End::Tab, End::Click}) {
        SCOPED_TRACE(end == End::Enter ? "Enter" : end == End::Tab ? "Tab" : "click");
        const auto clickCell = [grid](int r) {
            const QPoint at = grid->cellRect(6, r).center();
            // cellRect answers in the grid's coordinates and the click needs the viewport's;
            // unmapped, it could land on another cell.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, at));
        };
        clickCell(row);
        messages_.clear();
        // Sent to the grid, because no editor exists until this key opens one. The letter is
        // refused, but the editor opens all the same, with the value shown without its padding.
        QTest::keyClicks(grid, QStringLiteral("w"));
        QLineEdit* editor = grid->cellEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("10.0000"));
        EXPECT_EQ(messages_.tones.size(), 1);
        switch (end) {
        case End::Enter: QTest::keyClick(editor, Qt::Key_Return); break;
        case End::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
        case End::Click: clickCell(other); break;
        }
        // A value would be committed from the event queue. Without these rounds the check below
        // would read the old value even if the letter had been stored.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (end != End::Tab) { EXPECT_EQ(grid->cellEditor(), nullptr); }  // Tab edits the next cell
        EXPECT_EQ(actual(form, QStringLiteral("HP")), n11("10.0000"));
    }
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST_F(FeedstuffFormTest, GeneralEquationsThroughTheGrid) {
    // A change scales the dependent values by new / old. KM 90 to 45 halves HP, LIZIN and MEK: 10
    // to 5, 0.5 to 0.25, 3000 to 1500. HP 10 to 12 is a factor of 1.2 and reaches only LIZIN, 0.5
    // to 0.6. An empty old value gives no ratio, so nothing is asked. "No" keeps the typed value
    // and leaves the others alone.
    struct Case {
        const char* what;
        bool ticked;
        const char* edited;
        const char* typed;
        int answer;
        QStringList questions;
        QStringList expected;  // AGIRLIK KM HP LIZIN MEK NA after the edit
    } cases[] = {
        {"KM 90 -> 45, Yes", true, "KM", "45", platform::mb::IdYes, {"Kuru Madde değişti!\n\nİlgili genel formüller uygulansın mı?"},
         {n11("1.0000"), n11("45.0000"), n11("5.0000"), n11("0.2500"), n11("1500.0000"), ""}},
        {"HP 10 -> 12, Yes", true, "HP", "12", platform::mb::IdYes, {"Ham Protein değişti!\n\nİlgili genel formüller uygulansın mı?"},
         {n11("1.0000"), n11("90.0000"), n11("12.0000"), n11("0.6000"), n11("3000.0000"), ""}},
        {"KM answered No", true, "KM", "45", platform::mb::IdNo, {"Kuru Madde değişti!\n\nİlgili genel formüller uygulansın mı?"},
         {n11("1.0000"), n11("45.0000"), n11("10.0000"), n11("0.5000"), n11("3000.0000"), ""}},
        {"box not ticked", false, "KM", "45", platform::mb::IdYes, {},
         {n11("1.0000"), n11("45.0000"), n11("10.0000"), n11("0.5000"), n11("3000.0000"), ""}},
        {"another nutrient", true, "LIZIN", "1", platform::mb::IdYes, {},
         {n11("1.0000"), n11("90.0000"), n11("10.0000"), n11("1.0000"), n11("3000.0000"), ""}},
        {"an empty old value", true, "NA", "1", platform::mb::IdYes, {},
         {n11("1.0000"), n11("90.0000"), n11("10.0000"), n11("0.5000"), n11("3000.0000"), n11("1.0000")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form_.reset();
        messages_.clear();
        YM_YAZ_WIND* form = open(1);
        if (c.ticked) maintenancetest::clickCheckBox(form->FORMUL_ON());
        enterToGrid(form);
        // Queued in the cases that expect no question too: a question that came anyway would be
        // recorded and fail the comparison of the lists.
        messages_.answer(c.answer);
        maintenancetest::typeIntoFormCell(form, rowOf(form, QString::fromLatin1(c.edited)), QString::fromLatin1(c.typed));
        QStringList questions;
        for (const auto& m : messages_.shown) questions << m.text;
        EXPECT_EQ(questions, c.questions);
        QStringList values;
        for (const char* a : {"AGIRLIK", "KM", "HP", "LIZIN", "MEK", "NA"}) values << actual(form, QString::fromLatin1(a));
        EXPECT_EQ(values, c.expected);
        if (c.answer == platform::mb::IdYes && !c.questions.isEmpty()) {
            EXPECT_EQ(form->BROWSER()->server()->recNo(), 6) << "the last row is current";
        }
        // Holds for "No" and for the unticked box as well, since the typed value itself stays in
        // the grid.
        EXPECT_TRUE(form->changed());
        // The original values stay as they came.
        EXPECT_EQ(form->BROWSER()->server()->value(rowOf(form, "HP"), 5).toString(), n11("10.0000"));
    }
}

TEST_F(FeedstuffFormTest, AnimalTypeFilterAndReload) {
    YM_YAZ_WIND* form = open(1);
    appendToName(form, QStringLiteral(" Yeni"));
    enterToGrid(form);
    maintenancetest::typeIntoFormCell(form, rowOf(form, "HP"), QStringLiteral("11"));
    // Makes sure the edit really arrived; otherwise the 10.0000 expected after the filter would
    // prove nothing.
    ASSERT_EQ(actual(form, "HP"), n11("11.0000"));

    // Type 1: the rows flagged for it, read anew from the matrix row (the grid edit is dropped).
    testsupport::pickByClick(form->CB_HAYTUR(), 1);
    EXPECT_EQ(abbreviations(form), (QStringList{"AGIRLIK", "KM", "HP", "LIZIN"}));
    EXPECT_EQ(actual(form, "HP"), n11("10.0000"));
    EXPECT_EQ(form->ABMDECIM(), (QList<int>{4, 2, 2, 4}));
    // These are the codes of the definitions, not grid rows: HP is the third row but has code 4,
    // because the nameless definition keeps code 3.
    EXPECT_EQ(maintenance::feedstuffHandOver().AYMYAZKOD, std::optional<QList<int>>(QList<int>{1, 2, 4, 5}));
    EXPECT_EQ(form->YM_ADI()->text(), QStringLiteral("Arpa Yeni")) << "the header keeps what was typed";
    // Type 2: the flag field named by the code; the nameless definition gives no row.
    testsupport::pickByClick(form->CB_HAYTUR(), 2);
    // The definition with code 3 is flagged for this type as well, yet it appears neither as a row
    // nor among the codes.
    EXPECT_EQ(abbreviations(form), (QStringList{"KM", "MEK", "NA"}));
    EXPECT_EQ(maintenance::feedstuffHandOver().AYMYAZKOD, std::optional<QList<int>>(QList<int>{2, 6, 7}));

    // The definitions cannot be read: rows, decimals and codes stay together as they were.
    ASSERT_TRUE(QFile::remove(table(reftables::kNutrients)));
    messages_.clear();
    testsupport::pickByClick(form->CB_HAYTUR(), 1);
    EXPECT_FALSE(messages_.shown.isEmpty()) << "the opener tells why";
    // Rows, decimals and codes match by position, so a half-done reload would mix nutrients: the
    // first row would still be KM, with 2 decimals, while type 1 starts with AGIRLIK and 4. All
    // three must stay those of type 2.
    EXPECT_EQ(abbreviations(form), (QStringList{"KM", "MEK", "NA"}));
    EXPECT_EQ(form->ABMDECIM(), (QList<int>{2, 0, 3}));
    EXPECT_EQ(maintenance::feedstuffHandOver().AYMYAZKOD, std::optional<QList<int>>(QList<int>{2, 6, 7}));
}

TEST_F(FeedstuffFormTest, AllNutrientsReloadsTheFeedstuff) {
    YM_YAZ_WIND* form = open(1);
    appendToName(form, QStringLiteral(" Yeni"));
    enterToGrid(form);
    testsupport::pickByClick(form->CB_HAYTUR(), 1);
    // The filter must have taken effect first, or the six rows below could be those of the
    // opening.
    ASSERT_EQ(abbreviations(form).size(), 4);
    testsupport::pickByClick(form->CB_HAYTUR(), 0);
    // Unlike a pick of a single type, which keeps the typed header, this entry loads the whole
    // record again and hides the grid, as at the opening.
    EXPECT_EQ(form->YM_ADI()->text(), QStringLiteral("Arpa"));
    EXPECT_EQ(abbreviations(form).size(), 6);
    EXPECT_FALSE(form->BROWSER()->isVisible());
    EXPECT_FALSE(maintenance::feedstuffHandOver().AYMYAZKOD.has_value());
    EXPECT_FALSE(form->changed()) << "the form holds the matrix row again";
}

TEST_F(FeedstuffFormTest, RoadsOutOfTheForm) {
    enum class Act { Nothing, Name, Group, Cell };
    enum class Road { Save, SaveAsNew, Cancel, Frame };
    // Each case makes one change, or none, and leaves by one road. The form asks only when a
    // change would be lost or a new record made; "Kaydet" with a change saves without a question,
    // and without a change every road tried ends as a cancel.
    struct Case {
        const char* what;
        Act act;
        Road road;
        QList<int> answers;
        bool result, asNew;
        int questions;
    } cases[] = {
        {"Kaydet without a change is a cancel", Act::Nothing, Road::Save, {}, false, false, 0},
        {"Kaydet after a name change", Act::Name, Road::Save, {}, true, false, 0},
        {"Kaydet after typing a group only", Act::Group, Road::Save, {}, true, false, 0},
        {"frame close, Yes saves", Act::Cell, Road::Frame, {platform::mb::IdYes}, true, false, 1},
        {"frame close, No cancels", Act::Cell, Road::Frame, {platform::mb::IdNo}, false, false, 1},
        {"frame close without a change asks nothing", Act::Nothing, Road::Frame, {}, false, false, 0},
        {"İptal with a change, Yes saves", Act::Name, Road::Cancel, {platform::mb::IdYes}, true, false, 1},
        {"İptal with a change, No", Act::Name, Road::Cancel, {platform::mb::IdNo}, false, false, 1},
        {"Farklı kaydet, Yes", Act::Cell, Road::SaveAsNew, {platform::mb::IdYes}, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form_.reset();
        messages_.clear();
        maintenance::feedstuffHandOver() = {};
        YM_YAZ_WIND* form = open(1);
        switch (c.act) {
        case Act::Nothing: break;
        case Act::Name: appendToName(form, QStringLiteral(" Yeni")); break;
        case Act::Group:
            QTest::mouseClick(form->CB_GRUB()->lineEdit(), Qt::LeftButton);
            // Selected so that the typing replaces "Tahıl". "Yemlik" is not in the list, so the
            // case also shows that a new group is accepted as typed.
            form->CB_GRUB()->lineEdit()->selectAll();
            QTest::keyClicks(form->CB_GRUB()->lineEdit(), QStringLiteral("Yemlik"));
            break;
        case Act::Cell:
            enterToGrid(form);
            maintenancetest::typeIntoFormCell(form, rowOf(form, "MEK"), QStringLiteral("2800"));
            break;
        }
        // The boxes open inside the click or close() below, so their answers must be waiting by
        // then.
        for (int a : c.answers) messages_.answer(a);
        switch (c.road) {
        case Road::Save: QTest::mouseClick(form->PBKAYDETButton(), Qt::LeftButton); break;
        case Road::SaveAsNew: QTest::mouseClick(form->PBFKAYDETButton(), Qt::LeftButton); break;
        case Road::Cancel: QTest::mouseClick(form->PBIPTALButton(), Qt::LeftButton); break;
        case Road::Frame: form->close(); break;
        }
        EXPECT_FALSE(form->isVisible());
        // The closed form is still owned by the fixture, so its result can be read after it has
        // left the screen.
        EXPECT_EQ(form->RESULT, c.result);
        EXPECT_EQ(form->ISFKAYDET(), c.asNew);
        EXPECT_EQ(messages_.shown.size(), c.questions);
        const maintenance::FeedstuffHandOver& h = maintenance::feedstuffHandOver();
        // The hand-over is filled exactly when the form reports a save; after a cancel there is
        // nothing in it to read, and the loop goes on to the next case.
        EXPECT_EQ(h.CYMYAZADI.has_value(), c.result);
        EXPECT_EQ(h.AYMYAZBM.has_value(), c.result);
        if (!c.result) continue;
        EXPECT_EQ(*h.CYMYAZADI, c.act == Act::Name ? QStringLiteral("Arpa Yeni") : QStringLiteral("Arpa"));
        EXPECT_EQ(*h.CYMYAZGRUP, c.act == Act::Group ? QStringLiteral("Yemlik") : QStringLiteral("Tahıl"));
        EXPECT_EQ(*h.CYMYAZFIAT, QStringLiteral("      8.600"));
        // All six nutrients are handed over, not only the edited one, each with its original and
        // actual value. The size is asserted because MEK, the fifth row, is read by index 4.
        ASSERT_EQ(h.AYMYAZBM->size(), 6);
        const FeedstuffNutrientRow& mek = h.AYMYAZBM->at(4);
        EXPECT_EQ(mek.abbreviation, QStringLiteral("MEK"));
        EXPECT_EQ(mek.original, n11("3000.0000"));
        EXPECT_EQ(mek.actual, c.act == Act::Cell ? n11("2800.0000") : n11("3000.0000"));
        // No case picks an animal type, so no list of codes accompanies the rows.
        EXPECT_FALSE(h.AYMYAZKOD.has_value());
    }
}

TEST_F(FeedstuffFormTest, SaveAsNewAnsweredNoKeepsTheFormOpen) {
    YM_YAZ_WIND* form = open(1);
    appendToName(form, QStringLiteral(" Yeni"));
    messages_.answer(platform::mb::IdNo);
    QTest::mouseClick(form->PBFKAYDETButton(), Qt::LeftButton);
    // Asserted, because the next line reads the first box.
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, QStringLiteral("Yem maddesi içeriği farklı kaydedilecek...\n\nOnaylıyor musunuz..."));
    EXPECT_TRUE(form->isVisible());
    // "No" leaves everything as before the click: no result is set, and the typed name is still
    // there and still counts as a change.
    EXPECT_FALSE(form->RESULT);
    EXPECT_EQ(form->YM_ADI()->text(), QStringLiteral("Arpa Yeni"));
    EXPECT_TRUE(form->changed());
}

}  // namespace feedstuff_form_test
}  // namespace
