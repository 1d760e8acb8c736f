#pragma once
// Room for whole numbers on one line of a band: a number cell whose text does not fit even at
// its smallest font size widens to the left, and the text cells on its left give up the room
// (their text is then cut with an ellipsis): blank between cells first, then the nearest text
// cell; number cells in between move along. Text is never
// widened and a number is never cut. Pure geometry, in any unit.

#include <vector>

struct CellSpan {
    double left = 0;
    double right = 0;
    bool number = false;
    // The width the cell's text needs (numbers only; 0 for text cells).
    double needed = 0;
};

// `cells` are the cells of one line, in any order; their edges are moved in place.
void makeRoomForNumbers(std::vector<CellSpan>& cells);
