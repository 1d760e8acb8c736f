#include "CellRoom.h"

#include <algorithm>
#include <numeric>

void makeRoomForNumbers(std::vector<CellSpan>& cells)
{
    std::vector<size_t> order(cells.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cells[a].right > cells[b].right; });
    // From the right: `shift` is how far the cells met so far have pushed their left
    // neighbours; a text cell takes it up out of its own width as far as that goes.
    double shift = 0;
    double leftOfLast = 0;  // the left edge, as it was, of the cell met before
    bool first = true;
    for (const size_t i : order) {
        CellSpan& cell = cells[i];
        const double width = cell.right - cell.left;
        // Blank between two cells is taken first.
        if (!first)
            shift = std::max(0.0, shift - std::max(0.0, leftOfLast - cell.right));
        first = false;
        leftOfLast = cell.left;
        cell.right -= shift;
        if (cell.number) {
            shift += std::max(0.0, cell.needed - width);
            cell.left -= shift;
        } else {
            const double given = std::min(shift, width);
            shift -= given;
            cell.left -= shift;
        }
    }
}
