#pragma once

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmora::paint {

// Boxes sorted into square cells, to find the few that lie near a point or an
// area among many. Only cells that hold something take memory, so boxes
// scattered over a vast plane cost no more than boxes close together.
class CBoxGrid {
  public:
    CBoxGrid(const std::vector<QRectF>& boxes, double cell);

    // Calls `visit(i)` for every box i sharing a cell with `area`; a box that
    // spans several of those cells is visited once for each.
    template <typename Visit> void VisitNear(const QRectF& area, Visit&& visit) const {
        const CellRange range = RangeOf(area);
        for (int64_t cx = range.x0; cx <= range.x1; ++cx) {
            for (int64_t cy = range.y0; cy <= range.y1; ++cy) {
                const uint64_t key = Key(cx, cy);
                auto it = std::lower_bound(m_items.begin(), m_items.end(),
                                           std::pair<uint64_t, int>(key, INT32_MIN));
                for (; it != m_items.end() && it->first == key; ++it) {
                    visit(it->second);
                }
            }
        }
    }

  private:
    struct CellRange {
        int64_t x0, y0, x1, y1;
    };
    CellRange RangeOf(const QRectF& area) const;
    static uint64_t Key(int64_t cx, int64_t cy);

    double m_cell;
    std::vector<std::pair<uint64_t, int>> m_items; // (cell, box), sorted
};

} // namespace velmora::paint
