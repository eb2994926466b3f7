/*
 * Checks 1-based helper functions that search, measure, split and cut down arrays, mostly through
 * tables of input and expected result run in a loop. The same helpers are tried on variant lists
 * and on typed lists, since callers use both. A position of 0 or an empty result stands for
 * nothing found, and a deletion outside the range changes nothing. The last test runs the matrix
 * deletions on the shared problem model, which it resets before and after because that state
 * outlives a single test.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <ostream>

#include "core/problem/model_services.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/text/array_functions.h"

namespace {
namespace array_functions_test {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Converts the items from UTF-8, so the tables below can hold Turkish words as plain literals.
QStringList words(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items) out.append(u8(item));
    return out;
}

// A rows x cols matrix whose cells are (row * 10 + col), 1-based, as number texts.
QVariantList matrix(int rows, int cols) {
    QVariantList m;
    for (int r = 1; r <= rows; ++r) {
        QVariantList row;
        for (int c = 1; c <= cols; ++c) row.append(QString::number(r * 10 + c));
        // The row is wrapped in a QVariant because appending the bare list would add its cells one
        // by one and leave a flat list instead of a matrix.
        m.append(QVariant(row));
    }
    return m;
}

}  // namespace

TEST(HelpersArrays, MaxAndMinPositionsFirstWinsOnTies) {
    // `max` and `min` are 1-based positions, not values, and 0 means there is no element to point
    // at, as for an empty list or a plain number. On a tie the first one counts: in 3, 7, 7, 1 the
    // maximum is at 2. The row with 2.5 and 2 shows that reals are not cut to integers.
    const struct {
        const char* name;
        QVariant a;
        int max;
        int min;
    } cases[] = {
        {"ties at the top", QVariantList{3, 7, 7, 1}, 2, 4},
        {"ties at the bottom", QVariantList{3, 1, 1}, 1, 2},
        {"all equal", QVariantList{5, 5, 5}, 1, 1},
        {"empty", QVariantList{}, 0, 0},
        {"a number", QVariant(42), 0, 0},
        {"a text", QVariant(QStringLiteral("abc")), 0, 0},
        {"one element", QVariantList{9}, 1, 1},
        {"mixed int and real", QVariantList{1, 2.5, 2, -0.5}, 2, 4},
        {"negative reals", QVariantList{-1e-9, -3.0, 0.0, -3.0}, 3, 2},
        {"texts", QVariantList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AMAX(c.a), c.max);
        EXPECT_EQ(AMIN(c.a), c.min);
    }

    // Typed lists as the simplex uses them.
    const QList<double> reduced = {0.5, -2.0, 3.0, -2.0, 3.0};
    EXPECT_EQ(AMAX(reduced), 3);
    EXPECT_EQ(AMIN(reduced), 2);
    EXPECT_EQ(AMAX(QList<double>{}), 0);
    EXPECT_EQ(AMIN(std::vector<int>{4, 4, 2, 2}), 3);
}

TEST(HelpersArrays, DimensionsFollowTheFirstElements) {
    // One length is listed per level, going down through the first element. With three levels the
    // outer list has 2 elements, its first has 1, and that one holds 2, giving 2, 1, 2; the plain
    // 5 beside it plays no part. An empty list has no dimensions, but an empty first row adds a 0.
    const struct {
        const char* name;
        QVariant a;
        QList<int> dims;
    } cases[] = {
        {"matrix 4 x 6", QVariant(matrix(4, 6)), {4, 6}},
        {"flat", QVariantList{1, 2, 3}, {3}},
        {"empty", QVariantList{}, {}},
        {"number", QVariant(3.5), {}},
        {"text", QVariant(QStringLiteral("abc")), {}},
        {"empty first row", QVariantList{QVariantList{}, QVariantList{1}}, {2, 0}},
        {"three levels", QVariantList{QVariantList{QVariantList{1, 2}}, 5}, {2, 1, 2}},
        // Only the first element is followed: a later row does not count.
        {"first element plain", QVariantList{1, QVariantList{1, 2}}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ADIMENS(c.a), c.dims);
    }
    EXPECT_EQ(ADIMENS(matrix(2, 3)), (QList<int>{2, 3}));
}

TEST(HelpersArrays, KillCopiesWithoutOneElement) {
    const QVariantList original = {10, 20, 30};
    EXPECT_EQ(AKILL(original, 2), (QVariantList{10, 30}));
    EXPECT_EQ(AKILL(original, 1), (QVariantList{20, 30}));
    EXPECT_EQ(AKILL(original, 3), (QVariantList{10, 20}));
    // The argument itself is not changed, so a caller has to use the returned list.
    EXPECT_EQ(original, (QVariantList{10, 20, 30}));
    // Outside 1..length: an unchanged copy.
    EXPECT_EQ(AKILL(original, 0), original);
    EXPECT_EQ(AKILL(original, 4), original);
    EXPECT_EQ(AKILL(QVariantList{}, 1), QVariantList{});

    // Nested rows are copies: changing the result leaves the source alone.
    const QVariantList m = matrix(3, 2);
    QVariantList killed = AKILL(m, 1);
    ASSERT_EQ(killed.size(), 2);
    // toList() returns a copy, so the altered row must be stored back before the result really
    // differs from the source.
    QVariantList row = killed[0].toList();
    row[0] = QStringLiteral("x");
    killed[0] = row;
    EXPECT_EQ(m, matrix(3, 2));
    // After row 1 is gone, the first row of the result is the second row of the source, so this is
    // the cell that sharing would have overwritten.
    EXPECT_EQ(m[1].toList()[0], QVariant(QStringLiteral("21")));

    EXPECT_EQ(AKILL(QStringList{"a", "b"}, 2), QStringList{"a"});
}

TEST(HelpersArrays, SplitWordsIntoCaptionLines) {
    // Each piece gets items / n words in whole numbers, and the last one also takes the remainder:
    // 5 words in 2 pieces give 2 and 3. Pieces before the last keep a blank at the end, so that
    // joining them restores the text. An n below 2 or above the number of words gives an empty
    // list.
    const struct {
        const char* name;
        QStringList items;
        int n;
        QStringList pieces;
    } cases[] = {
        {"three words in two", words({"Soya", "fasulyesi", "küspesi"}), 2,
         words({"Soya ", "fasulyesi küspesi"})},
        {"even split", words({"Ham", "protein", "kuru", "madde"}), 2, words({"Ham protein ", "kuru madde"})},
        {"three lines", words({"a", "b", "c"}), 3, words({"a ", "b ", "c"})},
        {"remainder to the last", words({"a", "b", "c", "d", "e"}), 2, words({"a b ", "c d e"})},
        {"empty item in a full piece adds nothing", words({"a", "", "c", "d"}), 2, words({"a ", "c d"})},
        {"empty item in the remainder adds its blank", words({"a", "b", "c", "", "e"}), 3,
         words({"a ", "b ", "c  e"})},
        {"empty last item", words({"a", "b", ""}), 2, words({"a ", "b "})},
        {"one word", words({"Mısır"}), 2, {}},
        {"n = 1", words({"a", "b"}), 1, {}},
        {"n too large", words({"a", "b"}), 3, {}},
        {"no words", {}, 2, {}},
        {"n = 0", words({"a", "b"}), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SPLITARRAYASASTRING(c.items, c.n), c.pieces);
    }
}

TEST(HelpersArrays, SeparatorPositionsAndSplitting) {
    const QString seps = QStringLiteral(" .,;:");
    EXPECT_EQ(ASEPPOSINSTR(QStringLiteral("a b.c"), seps), (QList<int>{2, 4}));
    EXPECT_EQ(ASEPPOSINSTR(QStringLiteral("a,b,c d"), QStringLiteral(", ")), (QList<int>{2, 4, 6}));
    // A character listed twice among the separators has its position reported twice.
    EXPECT_EQ(ASEPPOSINSTR(QStringLiteral("a b"), QStringLiteral("  ")), (QList<int>{2, 2}));
    EXPECT_EQ(ASEPPOSINSTR(QStringLiteral("abc"), seps), QList<int>{});
    EXPECT_EQ(ASEPPOSINSTR(QString(), seps), QList<int>{});

    // A separator stays at the end of its piece. Outer blanks are dropped first, double blanks
    // shrink to one, and of a punctuation mark next to a blank only the mark is kept: "Ca, P"
    // becomes "Ca,P" and splits into "Ca," and "P". Text without a separator gives an empty list,
    // not the text itself.
    const struct {
        const char* text;
        QStringList pieces;
    } cases[] = {
        {"Soya küspesi", words({"Soya ", "küspesi"})},
        {"Mısır", {}},
        {"", {}},
        {"  Ca  P  ", words({"Ca ", "P"})},
        {"Ca, P", words({"Ca,", "P"})},         // ", " becomes ","
        {"Ca ,P", words({"Ca,", "P"})},         // " ," becomes ","
        {"Ham prot., kül", words({"Ham ", "prot.", "kül"})},  // ".," becomes "."
        {"a;;b", words({"a;", ";", "b"})},     // adjacent separators give a piece of just a separator
        {"a b:", words({"a ", "b:"})},         // nothing after the last separator
        {"a b a", words({"a ", "b ", "a"})},
        {"a. a.", words({"a.", " ", "a."})},
    };
    for (const auto& c : cases) EXPECT_EQ(STRING2ARRAYUSINGSEPS(u8(c.text), seps), c.pieces) << c.text;
}

TEST(HelpersArrays, SplitAtSeparatorText) {
    // Here the separator is removed from the pieces. Empty pieces at the start and in the middle
    // are kept, but one after a final separator is not: "||a||" gives an empty piece and "a".
    // Without a separator in the text, or with an empty one, the whole text is the single piece.
    const struct {
        const char* text;
        const char* sep;
        QStringList pieces;
    } cases[] = {
        {"a||b||c", "||", words({"a", "b", "c"})},
        {"||a||", "||", words({"", "a"})},
        {"a||||b", "||", words({"a", "", "b"})},
        {"abc", "||", words({"abc"})},
        {"", "||", {}},
        {"a;b;", ";", words({"a", "b"})},
        {"a;b", "", words({"a;b"})},
        {"İç;Dış", ";", words({"İç", "Dış"})},
    };
    for (const auto& c : cases) EXPECT_EQ(QZSTRING2ARRAY(u8(c.text), u8(c.sep)), c.pieces) << c.text;
}

TEST(HelpersArrays, DeletingMatrixRowsAndColumnsSetsTheChangeFlagOnlyWhenSomethingGoes) {
    {
        QVariantList m = matrix(2, 4);
        bool changed = false;
        // Column 3 goes from both rows, that is, the cells 13 and 23.
        EXPECT_TRUE(DELMATCOL(m, changed, 3));
        EXPECT_TRUE(changed);
        ASSERT_EQ(ADIMENS(m), (QList<int>{2, 3}));
        EXPECT_EQ(m[0].toList(), (QVariantList{"11", "12", "14"}));
        EXPECT_EQ(m[1].toList(), (QVariantList{"21", "22", "24"}));
    }
    {
        QVariantList m = matrix(4, 2);
        bool changed = false;
        EXPECT_TRUE(DELMATROW(m, changed, 2));
        EXPECT_TRUE(changed);
        ASSERT_EQ(m.size(), 3);
        EXPECT_EQ(m[1].toList(), (QVariantList{"31", "32"}));
    }
    // Nothing to delete: the matrix and the flag stay as they were.
    const struct {
        const char* name;
        QVariantList m;
        // Chooses the function for the case: true calls DELMATROW, false DELMATCOL.
        bool row;
        int n;
    } unchanged[] = {
        {"row beyond the last", matrix(4, 2), true, 5},
        {"row 0", matrix(4, 2), true, 0},
        {"column beyond the first row", matrix(2, 4), false, 5},
        {"column 0", matrix(2, 4), false, 0},
        {"empty matrix row", {}, true, 1},
        {"empty matrix column", {}, false, 1},
    };
    for (const auto& c : unchanged) {
        SCOPED_TRACE(c.name);
        // Both starting values are needed: a refused deletion must neither set the flag nor clear
        // one that an earlier change has set.
        for (const bool flagBefore : {false, true}) {
            QVariantList m = c.m;
            bool changed = flagBefore;
            EXPECT_FALSE(c.row ? DELMATROW(m, changed, c.n) : DELMATCOL(m, changed, c.n));
            EXPECT_EQ(changed, flagBefore);
            EXPECT_EQ(m, c.m);
        }
    }
    // Typed matrices work the same way.
    QList<QList<double>> typed = {{1, 2, 3}, {4, 5, 6}};
    bool changed = false;
    EXPECT_TRUE(DELMATCOL(typed, changed, 1));
    EXPECT_EQ(typed, (QList<QList<double>>{{2, 3}, {5, 6}}));
    EXPECT_TRUE(changed);
    // Reset by hand, because the refused deletion that follows would leave an earlier true in
    // place.
    changed = false;
    EXPECT_FALSE(DELMATROW(typed, changed, 3));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(DELMATROW(typed, changed, 2));
    EXPECT_EQ(typed, (QList<QList<double>>{{2, 3}}));
}

TEST(HelpersArrays, DeletingActsOnTheOpenProblemsMatrix) {
    resetProblemModel();
    ProblemModel& model = problemModel();
    // These overloads take the matrix and the change flag from the model, so the caller passes
    // only the 1-based number.
    model.AMATRIS = {{"1", "2", "3", "4"}, {"5", "6", "7", "8"}};
    EXPECT_FALSE(DELMATCOL(model, 5));
    EXPECT_FALSE(DELMATROW(model, 3));
    EXPECT_FALSE(model.LMATDEG);

    EXPECT_TRUE(DELMATCOL(model, 3));
    EXPECT_EQ(model.AMATRIS, (QList<QStringList>{{"1", "2", "4"}, {"5", "6", "8"}}));
    EXPECT_TRUE(model.LMATDEG);

    // Cleared so that the row deletion has to set the flag by itself.
    model.LMATDEG = false;
    EXPECT_TRUE(DELMATROW(model, 1));
    EXPECT_EQ(model.AMATRIS, (QList<QStringList>{{"5", "6", "8"}}));
    EXPECT_TRUE(model.LMATDEG);

    // With no rows left, even number 1 is out of range for both rows and columns.
    model.AMATRIS.clear();
    model.LMATDEG = false;
    EXPECT_FALSE(DELMATROW(model, 1));
    EXPECT_FALSE(DELMATCOL(model, 1));
    EXPECT_FALSE(model.LMATDEG);
    resetProblemModel();
}

}  // namespace array_functions_test
}  // namespace
