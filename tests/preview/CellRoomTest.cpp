// Room for a number that does not fit: from the blank and the text cells on its left.

#include "CellRoom.h"

#include <gtest/gtest.h>

namespace {

// Reduces each cell to its left and right edge so that a whole row can be compared with the
// expected row in one EXPECT_EQ; the other two values of each cell are not compared.
std::vector<std::pair<double, double>> edges(const std::vector<CellSpan>& cells)
{
    std::vector<std::pair<double, double>> out;
    for (const CellSpan& cell : cells)
        out.emplace_back(cell.left, cell.right);
    return out;
}

}

TEST(CellRoom, NumbersTakeBlankThenTextNeverAnotherNumbersWidth)
{
    using Edges = std::vector<std::pair<double, double>>;
    struct Case {
        const char* what;
        std::vector<CellSpan> cells;
        Edges expected;
    };
    // Traced cases: in "the text on the left gives", the number needs 28 but its cell is 20 wide,
    // so the text cell's right edge moves from 30 to 22. In "more than the blank", 36 is needed in
    // 26, so the blank 30..34 is used up first and the text gives the other 6, ending at 24. In
    // "blank between cells goes first", 5 of the 10 blank units suffice and the text keeps 0..30.
    const Case cases[] = {
        {"everything fits", {{0, 30, false, 0}, {30, 50, true, 15}}, Edges{{0, 30}, {30, 50}}},
        {"the text on the left gives", {{0, 30, false, 0}, {30, 50, true, 28}}, Edges{{0, 22}, {22, 50}}},
        {"a number in between moves along",
         {{0, 40, false, 0}, {40, 60, true, 10}, {60, 80, true, 30}},
         Edges{{0, 30}, {30, 50}, {50, 80}}},
        {"blank between cells goes first",
         {{0, 30, false, 0}, {40, 60, true, 25}},
         Edges{{0, 30}, {35, 60}}},
        {"more than the blank", {{0, 30, false, 0}, {34, 60, true, 36}}, Edges{{0, 24}, {24, 60}}},
        {"two numbers both wider", {{0, 50, false, 0}, {50, 60, true, 14}, {60, 70, true, 12}},
         Edges{{0, 44}, {44, 58}, {58, 70}}},
        {"order of the cells does not matter", {{30, 50, true, 28}, {0, 30, false, 0}}, Edges{{22, 50}, {0, 22}}},
    };
    // Each Case is taken by value because makeRoomForNumbers changes the cells in place, and cases
    // is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        makeRoomForNumbers(c.cells);
        EXPECT_EQ(edges(c.cells), c.expected);
    }
}
