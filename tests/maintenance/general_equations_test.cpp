// The general equations of the one-feedstuff form: rescaling on a change of dry matter or crude protein.
#include <gtest/gtest.h>

#include "maintenance/general_equations.h"

namespace {
namespace general_equations_test {

namespace eq = maintenance::equations;

namespace {

// A feedstuff's nutrient rows: abbreviation, value, decimals.
QList<eq::EquationRow> feedstuff() {
    return {
        {"AGIRLIK", "     1.0000", 4}, {"KM", "    90.0000", 2},   {"HP", "    10.0000", 2},
        {"LIZIN", "     0.5000", 4},   {"RFLAVIN", "     2.0000", 4}, {"THIAMIN", "     3.0000", 4},
        {"MEK", "  3000.0000", 0},     {"CA", "     1.2345", 2},    {"NA", "", 3},
        {"", "     7.0000", 2},
    };
}

QStringList valuesOf(const QList<eq::EquationRow>& rows) {
    QStringList out;
    for (const eq::EquationRow& r : rows) out << r.value;
    return out;
}

int rowOf(const QList<eq::EquationRow>& rows, const QString& abbreviation) {
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].abbreviation == abbreviation) return i;
    return -1;
}

}  // namespace

TEST(GeneralEquations, RescaleTable) {
    struct Case {
        const char* what;
        const char* edited;
        const char* oldText;
        const char* newText;  // the edited cell as typed
        eq::Equation equation;
        QStringList expected;  // every value after the equation, in row order
    } cases[] = {
        {"dry matter halves everything but KM and AGIRLIK; HP follows without a question of its own",
         "KM", "    90.0000", "    45", eq::Equation::DryMatter,
         {"     1.0000", "    45.0000", "     5.0000", "     0.2500", "     1.0000", "     1.5000", "  1500.0000",
          "     0.6200", "", "     3.5000"}},
        {"crude protein rescales the listed amino acids and vitamins only", "HP", "    10.0000", "    12.0000",
         eq::Equation::CrudeProtein,
         {"     1.0000", "    90.0000", "    12.0000", "     0.6000", "     2.4000", "     3.6000", "  3000.0000",
          "     1.2345", "", "     7.0000"}},
        {"a 2-decimal value doubled is rounded to 2 decimals, the new KM to its own 2", "KM", "    90.0000",
         "   180.0049", eq::Equation::DryMatter,
         {"     1.0000", "   180.0000", "    20.0000", "     1.0000", "     4.0000", "     6.0000", "  6000.0000",
          "     2.4700", "", "    14.0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<eq::EquationRow> rows = feedstuff();
        const int edited = rowOf(rows, QString::fromLatin1(c.edited));
        rows[edited].value = QString::fromLatin1(c.newText);
        ASSERT_EQ(eq::equationFor(rows, edited, QString::fromLatin1(c.oldText)), c.equation);
        EXPECT_TRUE(eq::applyEquation(rows, edited, QString::fromLatin1(c.oldText)));
        EXPECT_EQ(valuesOf(rows), c.expected);
    }
}

TEST(GeneralEquations, NoEquationLeavesEveryValue) {
    struct Case {
        const char* what;
        QString abbreviation;
        const char* oldText;
    } cases[] = {
        {"old KM empty", "KM", "           "},
        {"old KM 0", "KM", "     0.0000"},
        {"old HP without a number", "HP", "abc"},
        {"another nutrient", "LIZIN", "     0.4000"},
        {"case counts", "km", "    90.0000"},
        {"the blank abbreviation", "", "     6.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<eq::EquationRow> rows = feedstuff();
        const int edited = c.abbreviation == "km" ? 1 : rowOf(rows, c.abbreviation);
        rows[edited].abbreviation = c.abbreviation;
        rows[edited].value = QStringLiteral("    45.0000");
        const QStringList before = valuesOf(rows);
        EXPECT_EQ(eq::equationFor(rows, edited, QString::fromLatin1(c.oldText)), eq::Equation::None);
        EXPECT_FALSE(eq::applyEquation(rows, edited, QString::fromLatin1(c.oldText)));
        EXPECT_EQ(valuesOf(rows), before);
    }
    // Abbreviations are compared trimmed.
    EXPECT_EQ(eq::equationOf(QStringLiteral(" KM   ")), eq::Equation::DryMatter);
    EXPECT_EQ(eq::equationOf(QStringLiteral("HP ")), eq::Equation::CrudeProtein);
}

TEST(GeneralEquations, QuestionsAndTheAminoAcidList) {
    EXPECT_EQ(eq::questionOf(eq::Equation::DryMatter),
              QStringLiteral("Kuru Madde değişti!\n\nİlgili genel formüller uygulansın mı?"));
    EXPECT_EQ(eq::questionOf(eq::Equation::CrudeProtein),
              QStringLiteral("Ham Protein değişti!\n\nİlgili genel formüller uygulansın mı?"));
    EXPECT_TRUE(eq::questionOf(eq::Equation::None).isEmpty());
    const QStringList list = eq::aminoAcidList();
    ASSERT_EQ(list.size(), 18);
    EXPECT_EQ(list.first(), QStringLiteral("ARGININ"));
    EXPECT_EQ(list.at(8), QStringLiteral("LIZIN"));
    EXPECT_EQ(list.last(), QStringLiteral("VALIN"));
    EXPECT_FALSE(list.contains(QStringLiteral("HP")));
}

}  // namespace general_equations_test
}  // namespace
