/*
 * Files a box's index under the key of every cell it touches, then sorts the pairs so that
 * VisitNear can binary-search for a cell's run; filling and lookup must share RangeOf and Key to
 * agree.
 */
#include "box_grid.hpp"

namespace velmora::paint {

CBoxGrid::CBoxGrid(const std::vector<QRectF>& boxes, double cell) : m_cell(cell) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const CellRange range = RangeOf(boxes[i]);
        for (int64_t cx = range.x0; cx <= range.x1; ++cx) {
            for (int64_t cy = range.y0; cy <= range.y1; ++cy) {
                m_items.emplace_back(Key(cx, cy), static_cast<int>(i));
            }
        }
    }
    std::sort(m_items.begin(), m_items.end());
}

// A cell holds [k * cell, (k + 1) * cell); an area that ends on a cell's
// edge does not reach into it.
CBoxGrid::CellRange CBoxGrid::RangeOf(const QRectF& area) const {
    auto first = [&](double v) { return static_cast<int64_t>(std::floor(v / m_cell)); };
    auto last = [&](double from, double to) {
        // With cell 10, an area from 10 to 20 stays in cell 1, since ceil(2) - 1 = 1. A zero-width
        // area at 10 would give 0 here, so the max keeps it in cell 1.
        return std::max(first(from), static_cast<int64_t>(std::ceil(to / m_cell)) - 1);
    };
    return {first(area.left()), first(area.top()), last(area.left(), area.right()),
            last(area.top(), area.bottom())};
}

uint64_t CBoxGrid::Key(int64_t cx, int64_t cy) {
    // The 2^31 offset lifts negative cells to non-negative halves, so cell -1 becomes 0x7FFFFFFF.
    return (static_cast<uint64_t>(cx + (int64_t{1} << 31)) << 32) |
           static_cast<uint64_t>((cy + (int64_t{1} << 31)) & 0xFFFFFFFF);
}

} // namespace velmora::paint
