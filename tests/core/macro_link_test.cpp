// The macro-nutrient link: linked cells scaled by new / old, rounded to 4 decimals and right-aligned in
// 11 characters, with an empty cell scaled as 0 (problem matrix) or kept (reference matrix), and a plan
// that writes nothing when one value does not fit.
#include <gtest/gtest.h>

#include <limits>

#include "core/problem/macro_link.h"

namespace {
namespace macro_link_test {

using macrolink::EmptyCell;
using macrolink::LinkedCell;

namespace {

// Pads on the left to 11 characters but never cuts, so an expected text wider than the cell keeps
// its full length.
QString cell(const char* text) { return QString::fromUtf8(text).rightJustified(11); }

}  // namespace

TEST(HelpersMacroLink, EachLinkedCellFollowsTheMacro) {
    const struct {
        const char* name;
        const char* linked;
        double oldMacro, newMacro;
        const char* asZero;  // empty cells scaled as 0; nullptr: does not fit
        const char* kept;    // empty cells kept; "": not written
    } cases[] = {
        {"new over old", "4", 20, 25, "5.0000", "5.0000"},
        {"blanks around the number", "   0.5000", 10, 12, "0.6000", "0.6000"},
        {"empty cell", "", 20, 25, "0.0000", ""},
        {"blank cell", "           ", 20, 25, "0.0000", ""},
        {"cell of 0", "0.0000", 20, 25, "0.0000", "0.0000"},
        {"negative old macro", "1", -4, 2, "-0.5000", "-0.5000"},
        {"old macro 0 gives 0", "4", 0, 25, "0.0000", "0.0000"},
        {"halves away from zero", "0.0001", 2, 1, "0.0001", "0.0001"},
        {"negative halves too", "-0.0001", 2, 1, "-0.0001", "-0.0001"},
        {"tiny negative is plain 0", "-0.00004", 1, 1, "0.0000", "0.0000"},
        {"widest that fits", "999999.9999", 1, 1, "999999.9999", "999999.9999"},
        {"rounds past the width", "999999.99996", 1, 1, nullptr, nullptr},
        {"sign past the width", "-100000", 1, 1, nullptr, nullptr},
        {"scaled past the width", "500", 0.001, 10000, nullptr, nullptr},
        {"infinite", "1", std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const EmptyCell empty : {EmptyCell::ScaledAsZero, EmptyCell::Kept}) {
            const char* expected = empty == EmptyCell::ScaledAsZero ? c.asZero : c.kept;
            // The text goes in as the table has it, not padded to the cell width, so the reading
            // of the number must not depend on the blanks around it.
            const macrolink::ScaledCells scaled =
                macrolink::scaleLinkedCells({{7, QString::fromUtf8(c.linked)}}, c.oldMacro, c.newMacro, empty);
            // The null test has to come first, since the next branch reads the first character of
            // the text.
            if (!expected) {
                EXPECT_FALSE(scaled.fits());
                EXPECT_EQ(scaled.tooWide, 0);
                EXPECT_TRUE(scaled.cells.isEmpty());
            } else if (!*expected) {
                // An empty result is no failure here: fits() tells "nothing to write" from "one
                // value was too wide".
                EXPECT_TRUE(scaled.fits());
                EXPECT_TRUE(scaled.cells.isEmpty()) << "an empty cell is not written";
            } else {
                EXPECT_TRUE(scaled.fits());
                // The parentheses keep the commas inside the braces from splitting the macro's
                // arguments.
                EXPECT_EQ(scaled.cells, (QList<LinkedCell>{{7, cell(expected)}}));
            }
        }
    }
}

TEST(HelpersMacroLink, CellsKeepTheirKeysAndOrderAndOneTooWideWritesNothing) {
    // The keys are deliberately unsorted, so a result ordered by key would fail. The negative cell
    // gives -8 * 25 / 20 = -10.0000.
    const QList<LinkedCell> linked = {{5, cell("4.0000")}, {2, ""}, {9, cell("0.0000")}, {3, cell("-8")}};
    EXPECT_EQ(macrolink::scaleLinkedCells(linked, 20, 25, EmptyCell::ScaledAsZero).cells,
              (QList<LinkedCell>{{5, cell("5.0000")}, {2, cell("0.0000")}, {9, cell("0.0000")}, {3, cell("-10.0000")}}));
    // Key 2 drops out because its cell is empty; key 9 holds a written zero and stays.
    EXPECT_EQ(macrolink::scaleLinkedCells(linked, 20, 25, EmptyCell::Kept).cells,
              (QList<LinkedCell>{{5, cell("5.0000")}, {9, cell("0.0000")}, {3, cell("-10.0000")}}));

    // 900000 * 10 is 9000000.0000, 12 characters. The cells around it fit, yet none of them may be
    // returned.
    const QList<LinkedCell> oneTooWide = {{1, cell("1")}, {2, ""}, {3, cell("900000")}, {4, cell("1")}};
    for (const EmptyCell empty : {EmptyCell::ScaledAsZero, EmptyCell::Kept}) {
        const macrolink::ScaledCells scaled = macrolink::scaleLinkedCells(oneTooWide, 1, 10, empty);
        // With Kept, counting only the cells to be written would give 1, as the empty cell before
        // it is skipped.
        EXPECT_EQ(scaled.tooWide, 2) << "the position in the list given, whatever is left out";
        EXPECT_TRUE(scaled.cells.isEmpty());
    }
    EXPECT_TRUE(macrolink::scaleLinkedCells({}, 20, 25, EmptyCell::Kept).cells.isEmpty());
}

}  // namespace macro_link_test
}  // namespace
