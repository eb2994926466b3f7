// The column tools of the matrix editor on in-memory rows: arithmetic, linking, DCAD and ED, and the
// hand-back of the prices-and-stock rows.
#include <gtest/gtest.h>

#include <limits>

#include "maintenance/matrix_tools.h"
#include "platform/grid/array_server.h"

namespace {
namespace matrix_tools_test {

namespace {

using maintenance::matrixtools::ToolPlan;
namespace mt = maintenance::matrixtools;

// A value as the matrix holds it: right-aligned in 11 characters ("" gives 11 blanks).
QString cell(const QString& text) { return text.rightJustified(11); }

// Matrix rows with the fixed fields and the given nutrient columns (all C 11); each row lists the
// nutrient texts in column order, KOD and name made up.
std::unique_ptr<platform::ArrayServer> matrix(const QStringList& nutrients, const QList<QStringList>& values) {
    // The five fixed fields come first and fields count from 1, so the first nutrient is field 6
    // and the second field 7. The tests below pass these numbers as plain literals, and one more
    // fixed field would shift them.
    QList<platform::FieldSpec> fields = {{"KOD", QLatin1Char('N'), 3, 0},
                                         {"YM_ADI", QLatin1Char('C'), 30, 0},
                                         {"FIATI", QLatin1Char('C'), 11, 0},
                                         {"STOKDA", QLatin1Char('L'), 1, 0},
                                         {"GRUBU", QLatin1Char('C'), 11, 0}};
    for (const QString& n : nutrients) fields.append({n, QLatin1Char('C'), 11, 0});
    QList<QVariantList> rows;
    // KOD starts out equal to the record number, which lets a test sort by KOD or address a row by
    // record and mean the same row.
    for (int i = 0; i < values.size(); ++i) {
        QVariantList row{i + 1, QStringLiteral("Yem %1").arg(i + 1), cell(QStringLiteral("9.5000")), true, QString()};
        // The nutrient texts go in as given, so a bare "" stays an empty string and differs from
        // cell(""), which is 11 blanks. Each inner list needs one text per nutrient column,
        // because values are matched to fields by position alone.
        for (const QString& v : values[i]) row.append(v);
        rows.append(row);
    }
    return std::make_unique<platform::ArrayServer>(fields, rows);
}

// Reads in record order whatever order the grid shows, and keeps the padding, so comparisons with
// these texts check the width as well as the number.
QStringList column(const platform::ArrayServer& rows, const QString& name) {
    QStringList texts;
    for (int r = 1; r <= rows.recCount(); ++r) texts.append(rows.value(r, name).toString());
    return texts;
}

// The limit is the 11-character column: 999999.9999 fills it exactly, while 1000000.0000 needs 12
// and gives no text at all rather than a cut one. Infinity has no text either.
TEST(MatrixTools, ComputedTextAndProduct) {
    struct Case {
        double value;
        std::optional<QString> text;
    } cases[] = {
        {12.34567, QStringLiteral("    12.3457")},
        {-12.34567, QStringLiteral("   -12.3457")},  // halves away from zero on both sides
        {0.00005, QStringLiteral("     0.0001")},
        {999999.99994, QStringLiteral("999999.9999")},
        {1000000.0, std::nullopt},   // 12 characters
        {-100000.0, std::nullopt},   // the sign makes it 12
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(mt::computedText(c.value), c.text) << c.value;

    EXPECT_EQ(mt::MPRODUCT("+", 2, 3), 5);
    EXPECT_EQ(mt::MPRODUCT("-", 2, 3), -1);
    EXPECT_EQ(mt::MPRODUCT("*", 2, 3), 6);
    EXPECT_EQ(mt::MPRODUCT("/", 3, 2), 1.5);
    // The bare product turns a division by zero into 0. The column tool does not store that 0: in
    // the cases of ColumnArithmetic a row with a zero divisor keeps its value.
    EXPECT_EQ(mt::MPRODUCT("/", 3, 0), 0);
}

TEST(MatrixTools, ArithmeticRunsOnPriceAndNutrientColumnsOnly) {
    auto rows = matrix({"AGIRLIK", "KM"}, {{cell("1.0000"), cell("88.0000")}});
    // Fields 1, 2, 4 and 5 are KOD, YM_ADI, STOKDA and GRUBU; 0 and 99 lie outside the seven
    // fields and must give false as well, so a caller may pass a column number it has not checked.
    for (int c : {1, 2, 4, 5, 0, 99}) EXPECT_FALSE(mt::arithmeticColumn(*rows, c)) << c;
    // Field 3 is the price and 6 is AGIRLIK: weight may be calculated with here, although linking
    // leaves it out.
    for (int c : {3, 6, 7}) EXPECT_TRUE(mt::arithmeticColumn(*rows, c)) << c;
    // Operator, kind and constant are valid here, so the target column, STOKDA, is the only ground
    // for the refusal.
    const ToolPlan plan = mt::planColumnArithmetic(*rows, 4, "+", "N", "5");
    EXPECT_EQ(plan.refusal, ToolPlan::Refusal::Warning);
    EXPECT_EQ(plan.message, QStringLiteral("Aritmetik için önce sayısal bir kolon seçiniz!"));
}

// Column X (field 6) := X op operand, Y (field 7) the operand column.
TEST(MatrixTools, ColumnArithmetic) {
    // An empty result is stored as 11 blanks, even where the cell held "" before. Cells that no
    // change touches keep their "", which is why both spellings appear in the cases.
    const QString blank = cell(QString());
    struct Case {
        const char* name;
        QList<QStringList> rows;  // {X, Y}
        QString op, kind, operand;
        ToolPlan::Refusal refusal;
        QStringList x;  // X afterwards (unchanged when refused)
    } cases[] = {
        {"constant plus", {{cell("10.0000"), ""}, {"", ""}, {cell("2.5000"), ""}}, "+", "N", "5.0000",
         ToolPlan::Refusal::None, {cell("15.0000"), cell("5.0000"), cell("7.5000")}},
        {"times leaves empty cells empty", {{"", ""}, {cell("3.0000"), ""}}, "*", "N", "2.0000",
         ToolPlan::Refusal::None, {blank, cell("6.0000")}},
        {"minus 0 on an empty cell", {{"", ""}}, "-", "N", "0.0000", ToolPlan::Refusal::None, {blank}},
        {"divided by constant 0 keeps the values", {{cell("4.0000"), ""}, {"", ""}}, "/", "N", "0.0000",
         ToolPlan::Refusal::None, {cell("4.0000"), blank}},
        {"negative rounds away from zero", {{cell("-12.34567"), ""}}, "+", "N", "0", ToolPlan::Refusal::None,
         {cell("-12.3457")}},
        {"too wide refuses all", {{cell("2.0000"), ""}, {cell("999999.0000"), ""}}, "*", "N", "10.0000",
         ToolPlan::Refusal::Warning, {cell("2.0000"), cell("999999.0000")}},
        {"column minus empty", {{cell("3.0000"), ""}}, "-", "A", "Y", ToolPlan::Refusal::None, {cell("3.0000")}},
        {"zero plus empty stays zero, empty plus empty stays blank",
         {{cell("0.0000"), ""}, {"", ""}, {"", cell("2.0000")}}, "+", "A", "Y", ToolPlan::Refusal::None,
         {cell("0.0000"), blank, cell("2.0000")}},
        {"empty times column stays blank", {{"", cell("2.0000")}, {cell("1.5000"), cell("2.0000")}}, "*", "A", "Y",
         ToolPlan::Refusal::None, {blank, cell("3.0000")}},
        {"value divided by empty becomes blank", {{cell("3.0000"), ""}}, "/", "A", "Y", ToolPlan::Refusal::None,
         {blank}},
        {"zero divisor in one row keeps that row", {{cell("6.0000"), cell("0.0000")}, {cell("6.0000"), cell("3.0000")}},
         "/", "A", "Y", ToolPlan::Refusal::None, {cell("6.0000"), cell("2.0000")}},
        {"column as its own operand", {{cell("6.0000"), ""}}, "+", "A", "X", ToolPlan::Refusal::Information,
         {cell("6.0000")}},
        {"stock flag as operand", {{cell("6.0000"), ""}}, "+", "A", "STOKDA", ToolPlan::Refusal::Warning,
         {cell("6.0000")}},
        {"unknown column name", {{cell("6.0000"), ""}}, "+", "A", "ZZ", ToolPlan::Refusal::Silent, {cell("6.0000")}},
        {"mixed operand", {{cell("6.0000"), ""}}, "+", "L", "5a", ToolPlan::Refusal::Silent, {cell("6.0000")}},
        {"not a number", {{cell("6.0000"), ""}}, "+", "N", "5a", ToolPlan::Refusal::Silent, {cell("6.0000")}},
    };
    // How an empty cell counts depends on the operator and the operand. With a constant, empty + 5
    // gives 5.0000 but empty * 2 stays blank. With a column, 0 + empty gives 0.0000, while empty +
    // empty stays blank, so a real zero and a missing value remain distinct.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = matrix({"X", "Y"}, c.rows);
        // Kind "N" takes the operand as a constant and "A" as a column name; "L" is refused
        // without a message box, as are a malformed constant and an unknown column. Planning only
        // returns the changes, and the rows are written by applyChanges.
        const ToolPlan plan = mt::planColumnArithmetic(*rows, 6, c.op, c.kind, c.operand);
        EXPECT_EQ(plan.refusal, c.refusal) << plan.message.toStdString();
        // A refused plan must carry no changes, not even for rows that would have worked. In "too
        // wide refuses all" the first row would give 20.0000, but 999999 * 10 is 9999990.0000 with
        // 12 characters, so both rows keep their old texts.
        if (!plan.refused()) mt::applyChanges(*rows, plan.changes);
        else EXPECT_TRUE(plan.changes.isEmpty());
        EXPECT_EQ(column(*rows, "X"), c.x);
        // The operand column is only read: its texts stay exactly as they were put in, with a bare
        // "" not even padded.
        for (int r = 1; r <= rows->recCount(); ++r) EXPECT_EQ(rows->value(r, "Y").toString(), c.rows[r - 1][1]);
    }
}

TEST(MatrixTools, ArithmeticMessagesAndQuestion) {
    auto rows = matrix({"X", "Y"}, {{cell("6.0000"), ""}});
    EXPECT_EQ(mt::planColumnArithmetic(*rows, 6, "+", "A", "X").message, QStringLiteral("Farklı bir besin maddesi seçilmedi..."));
    EXPECT_TRUE(mt::planColumnArithmetic(*rows, 6, "+", "A", "STOKDA").message.contains("STOKDA"));
    // 999999 * 10 is too wide for the column, and the message has to name the column in brackets
    // so that the user knows which one stopped the run.
    rows = matrix({"X"}, {{cell("999999.0000")}});
    EXPECT_TRUE(mt::planColumnArithmetic(*rows, 6, "*", "N", "10").message.contains("(X)"));
    // The operand appears in the question just as it was passed, and the kind picks the opening
    // words: "N" speaks of the selected column, "A" of the reference matrix.
    EXPECT_EQ(mt::arithmeticQuestion("HP", "+", "N", "5.0000"),
              QStringLiteral("Seçili kolona (HP=HP+5.0000) işlemi uygulanacak\n\nYaptığınız işlemden emin misiniz?"));
    EXPECT_EQ(mt::arithmeticQuestion("HP", "*", "A", "KM"),
              QStringLiteral("Seçili referans matrise (HP=HP*KM) işlemi uygulanacak\n\nYaptığınız işlemden emin misiniz?"));
}

TEST(MatrixTools, LinkCandidatesLeaveOutTheFixedFieldsAndWeight) {
    // No rows are needed, since the candidates come from the field list alone. They keep the
    // column order.
    auto rows = matrix({"AGIRLIK", "KM", "HP", "HYAG"}, {});
    EXPECT_EQ(mt::linkCandidates(*rows), (QStringList{"KM", "HP", "HYAG"}));
}

// Row 2 of KM, HP, HYAG, CA: the macro HP is given a new value, HYAG and CA are linked.
TEST(MatrixTools, Linking) {
    struct Case {
        const char* name;
        QString oldHp, newHp, hyag, ca;
        ToolPlan::Refusal refusal;
        QString hpAfter, hyagAfter, caAfter;
    } cases[] = {
        {"scaled by new over old", cell("20.0000"), cell("25.0000"), cell("4.0000"), "", ToolPlan::Refusal::None,
         cell("25.0000"), cell("5.0000"), ""},
        {"old value 0 is refused", cell("0.0000"), cell("25.0000"), cell("4.0000"), "", ToolPlan::Refusal::Warning,
         cell("0.0000"), cell("4.0000"), ""},
        {"empty macro is refused", "", cell("25.0000"), cell("4.0000"), "", ToolPlan::Refusal::Warning, "",
         cell("4.0000"), ""},
        {"empty new value changes nothing", cell("20.0000"), cell(""), cell("4.0000"), "", ToolPlan::Refusal::Silent,
         cell("20.0000"), cell("4.0000"), ""},
        {"unchanged value changes nothing", cell("20.0000"), cell("20.0000"), cell("4.0000"), "",
         ToolPlan::Refusal::Silent, cell("20.0000"), cell("4.0000"), ""},
        {"a text that is no number", cell("20.0000"), "2x5", cell("4.0000"), "", ToolPlan::Refusal::Warning,
         cell("20.0000"), cell("4.0000"), ""},
        {"too wide refuses all", cell("1.0000"), cell("10.0000"), cell("2.0000"), cell("900000.0000"),
         ToolPlan::Refusal::Warning, cell("1.0000"), cell("2.0000"), cell("900000.0000")},
    };
    // Linked cells are multiplied by new / old: HP going from 20 to 25 takes HYAG from 4 to 4 * 25
    // / 20 = 5. An old value of 0 or an empty one gives no ratio and is refused with a warning,
    // while an empty or unchanged new value ends silently.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows above and below hold 1.0000 in the linked columns, so a change that strayed
        // from record 2 would show up there.
        const QStringList other = {cell("88.0000"), cell("1.0000"), cell("1.0000"), cell("1.0000")};
        auto rows = matrix({"KM", "HP", "HYAG", "CA"}, {other, {cell("88.0000"), c.oldHp, c.hyag, c.ca}, other});
        // The plan covers the macro cell as well as the linked ones, so they change together or
        // not at all. In the last case HYAG would fit with 20.0000, but CA would become
        // 9000000.0000, 12 characters wide, and HP keeps its old value too.
        const ToolPlan plan = mt::planLinking(*rows, 2, "HP", c.newHp, {"HYAG", "CA"});
        EXPECT_EQ(plan.refusal, c.refusal) << plan.message.toStdString();
        if (!plan.refused()) mt::applyChanges(*rows, plan.changes);
        EXPECT_EQ(rows->value(2, "HP").toString(), c.hpAfter);
        EXPECT_EQ(rows->value(2, "HYAG").toString(), c.hyagAfter);
        // A linked cell that is empty has nothing to scale and keeps its "", without being padded
        // or set to zero.
        EXPECT_EQ(rows->value(2, "CA").toString(), c.caAfter);
        EXPECT_EQ(rows->value(2, "KM").toString(), cell("88.0000"));
        for (int r : {1, 3}) EXPECT_EQ(rows->value(r, "HYAG").toString(), cell("1.0000")) << "another row changed";
    }
    EXPECT_EQ(mt::macroRefusal(""), QStringLiteral("Seçilen makro besin maddesi boş!"));
}

// Rows: KM, POTASYUM, SODYUM, KLOR, SULFUR, DCAD, ED.
TEST(MatrixTools, AnionCationDifferenceAndElectrolyteBalance) {
    const QStringList columns = {"KM", "POTASYUM", "SODYUM", "KLOR", "SULFUR", "DCAD", "ED"};
    const QStringList example = {cell("88.0000"), cell("0.5000"), cell("0.2000"), cell("0.3000"), cell("0.2000"),
                                 cell("1.0000"), cell("2.0000")};
    QStringList noDryMatter = example, zeroDryMatter = example, onlyPotassium = example, negative = example;
    // Without dry matter, whether empty or 0, a row is skipped and keeps the result it had: 1.0000
    // in DCAD and 2.0000 in ED.
    noDryMatter[0] = "";
    zeroDryMatter[0] = cell("0.0000");
    // Empty minerals count as 0 and do not stop the row, which leaves 0.5 / 39 * 10000 = 128.2051
    // for both balances.
    onlyPotassium[2] = onlyPotassium[3] = onlyPotassium[4] = "";
    negative[1] = cell("-0.5000");  // a negative mineral counts nothing
    const QList<QStringList> rows = {example, noDryMatter, zeroDryMatter, onlyPotassium, negative};

    // Units are looked up by column name, so the same figures can be read as percent or as g/kg.
    QMap<QString, QString> percent, gramsPerKilo;
    for (const QString& c : columns) {
        percent.insert(c, "%");
        gramsPerKilo.insert(c, "g/kg");
    }
    struct Case {
        const char* name;
        mt::Balance kind;
        QMap<QString, QString> units;
        QStringList result;  // per row
    } cases[] = {
        // (0.5/39 + 0.2/23 - 0.3/35.5 - 0.2/16) / 0.88 * 10 * 1000 * 0.88 = 5.6546; K alone: 128.2051.
        {"DCAD in percent", mt::Balance::Dcad, percent,
         {cell("5.6546"), cell("1.0000"), cell("1.0000"), cell("128.2051"), cell("-122.5505")}},
        {"ED in percent", mt::Balance::Ed, percent,
         {cell("130.6546"), cell("2.0000"), cell("2.0000"), cell("128.2051"), cell("2.4495")}},
        // The same in g/kg: a tenth.
        {"DCAD in g/kg", mt::Balance::Dcad, gramsPerKilo,
         {cell("0.5655"), cell("1.0000"), cell("1.0000"), cell("12.8205"), cell("-12.2551")}},
        {"ED in g/kg", mt::Balance::Ed, gramsPerKilo,
         {cell("13.0655"), cell("2.0000"), cell("2.0000"), cell("12.8205"), cell("0.2449")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The matrix is built anew for each case because applyChanges overwrites the target
        // column, and the skipped rows are checked against its starting values.
        auto server = matrix(columns, rows);
        const ToolPlan plan = mt::planBalance(*server, c.kind, c.units);
        ASSERT_FALSE(plan.refused()) << plan.message.toStdString();
        mt::applyChanges(*server, plan.changes);
        const QString target = c.kind == mt::Balance::Dcad ? "DCAD" : "ED";
        // ED is the same sum without sulfur: (0.5/39 + 0.2/23 - 0.3/35.5) * 10000 = 130.6546.
        // Rounding comes after the unit factor: the last row is 2.44948 in percent, shown as
        // 2.4495, and 0.244948 in g/kg, shown as 0.2449.
        EXPECT_EQ(column(*server, target), c.result);
        // The two balances share their inputs but not their target: calculating one must leave the
        // other column at its starting value in every row.
        EXPECT_EQ(column(*server, c.kind == mt::Balance::Dcad ? "ED" : "DCAD"),
                  QStringList(rows.size(), cell(c.kind == mt::Balance::Dcad ? "2.0000" : "1.0000")));
    }
    EXPECT_EQ(mt::balanceQuestion(mt::Balance::Dcad), QStringLiteral("Anyon-Katyon Farkı (DCAD) verileri hesaplanacak!"));
    EXPECT_EQ(mt::balanceQuestion(mt::Balance::Ed), QStringLiteral("Elektrolit Dengesi (ED) verileri hesaplanacak!"));
}

// DCAD needs KM, the four minerals and its own column; ED does without SULFUR, which is why the
// third case runs. Several missing columns are listed in one message, so the user sees them
// together.
TEST(MatrixTools, BalanceNamesWhatIsMissingAndChangesNothing) {
    struct Case {
        QStringList columns;
        mt::Balance kind;
        bool withUnits;
        const char* missing;  // nullptr: runs
    } cases[] = {
        {{"KM", "POTASYUM", "SODYUM", "KLOR", "DCAD"}, mt::Balance::Dcad, true, "SULFUR"},
        {{"KM", "SODYUM", "ED"}, mt::Balance::Dcad, true, "POTASYUM, KLOR, SULFUR, DCAD kolonları"},
        {{"KM", "POTASYUM", "SODYUM", "KLOR", "ED"}, mt::Balance::Ed, true, nullptr},
        {{"POTASYUM", "SODYUM", "KLOR", "SULFUR", "DCAD"}, mt::Balance::Dcad, true, "KM"},
        {{"KM", "POTASYUM", "SODYUM", "KLOR", "SULFUR", "DCAD"}, mt::Balance::Ed, true, "ED"},
        {{"KM", "POTASYUM", "SODYUM", "KLOR", "ED"}, mt::Balance::Ed, false, "POTASYUM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns.join(',').toStdString());
        QStringList values;
        for (int i = 0; i < c.columns.size(); ++i) values.append(cell(i == 0 ? "88.0000" : "0.5000"));
        auto server = matrix(c.columns, {values});
        // An empty map stands for columns whose units are unknown. In the last case every column
        // ED needs is present, yet the plan is refused and names POTASYUM, because its amount
        // cannot be scaled without a unit.
        QMap<QString, QString> units;
        if (c.withUnits)
            for (const QString& name : c.columns) units.insert(name, "%");
        const ToolPlan plan = mt::planBalance(*server, c.kind, units);
        if (!c.missing) {
            EXPECT_FALSE(plan.refused()) << plan.message.toStdString();
            continue;
        }
        EXPECT_EQ(plan.refusal, ToolPlan::Refusal::Warning);
        EXPECT_TRUE(plan.message.contains(QString::fromUtf8(c.missing))) << plan.message.toStdString();
        EXPECT_TRUE(plan.changes.isEmpty());
    }
}

TEST(MatrixTools, PriceStockRowsGoBackInGridOrder) {
    auto rows = matrix({"KM"}, {{cell("1.0000")}, {cell("2.0000")}, {cell("3.0000")}});
    // The grid shows the rows in reverse.
    rows->setOrder([](const platform::ArrayServer& s, int recNo) { return -s.value(recNo, "KOD").toInt(); });
    // The order key is -KOD, so the grid runs 3, 2, 1 and the copy must start with record 3. Each
    // copied row holds KOD, name, price and stock flag, in that order.
    const QList<QVariantList> copy = mt::priceStockRows(*rows);
    ASSERT_EQ(copy.size(), 3);
    EXPECT_EQ(copy[0], (QVariantList{3, "Yem 3", cell("9.5000"), true}));

    // These rows are in grid order as well, so the first belongs to record 3. The prices come in
    // mixed forms: already padded, empty, and with a trailing blank.
    const QList<QVariantList> handed = {{3, "Yem 3", "     12.500", false}, {2, "Yem 2", "", true}, {1, "x", "7.25 ", true}};
    EXPECT_TRUE(mt::takePriceStockRows(*rows, handed));
    // column() reads by record, so the prices appear here in the reverse of the order they were
    // handed over. They are trimmed and right-aligned to 11 characters again, and the digits stay
    // as typed: 12.500 does not become 12.5000.
    EXPECT_EQ(column(*rows, "FIATI"), (QStringList{cell("7.25"), cell(""), cell("12.500")}));
    EXPECT_FALSE(rows->value(3, "STOKDA").toBool());
    EXPECT_TRUE(rows->value(2, "STOKDA").toBool());
    EXPECT_EQ(rows->value(1, "YM_ADI").toString(), QStringLiteral("Yem 1")) << "names are never written back";
    // An empty list reports no change, so the caller gets false just as it does for identical
    // rows.
    EXPECT_FALSE(mt::takePriceStockRows(*rows, {}));
    const QList<platform::ArrayServer::Row> taken = rows->rows();
    // Prices compare by value and not by text: 12.5 equals the stored 12.500, 7.250 equals 7.25,
    // and "" equals 11 blanks. A mere difference in spelling must neither report a change nor
    // rewrite the cell.
    const QList<QVariantList> typedBack = {{3, "Yem 3", "12.5", false}, {2, "Yem 2", "", true}, {1, "x", "7.250", true}};
    EXPECT_FALSE(mt::takePriceStockRows(*rows, typedBack)) << "the same prices and flags change nothing";
    EXPECT_EQ(rows->rows(), taken) << "and keep their texts";
}

}  // namespace

}  // namespace matrix_tools_test
}  // namespace
