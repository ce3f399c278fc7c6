#include "graph_blocks.hpp"

#include <algorithm>

#include "shapes.hpp"
#include "street_geometry.hpp"
#include "street_plan.hpp"

namespace velmora::paint {

namespace {

// Each junction's neighbours in counter-clockwise order on the ground.
std::vector<std::vector<int>> ArmsInOrder(const std::vector<Junction>& junctions) {
    std::vector<std::vector<int>> arms(junctions.size());
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        const QPointF at = GroundPointOf(junctions[j]);
        for (int n : junctions[j].next) {
            if (n != -1) {
                arms[j].push_back(n);
            }
        }
        std::sort(arms[j].begin(), arms[j].end(), [&](int a, int b) {
            return AngleOf(GroundPointOf(junctions[a]) - at) <
                   AngleOf(GroundPointOf(junctions[b]) - at);
        });
    }
    return arms;
}

} // namespace

std::vector<GraphBlock> FindBlocks(const std::vector<Junction>& junctions) {
    const std::vector<std::vector<int>> arms = ArmsInOrder(junctions);
    // A half-edge is an arm of a junction: junction j leaving along arms[j][k].
    std::vector<std::size_t> first(junctions.size() + 1, 0);
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        first[j + 1] = first[j] + arms[j].size();
    }
    std::vector<bool> walked(first.back(), false);
    std::vector<GraphBlock> blocks;
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        for (std::size_t k = 0; k < arms[j].size(); ++k) {
            if (walked[first[j] + k]) {
                continue;
            }
            QPolygonF outline;
            int from = static_cast<int>(j);
            std::size_t arm = k;
            while (!walked[first[from] + arm]) {
                walked[first[from] + arm] = true;
                outline << GroundPointOf(junctions[from]);
                const int to = arms[from][arm];
                // Arriving at `to`, the face stays on the left by leaving
                // along the arm next clockwise from the one back to `from`.
                const std::vector<int>& out = arms[to];
                const std::size_t back =
                    static_cast<std::size_t>(std::find(out.begin(), out.end(), from) - out.begin());
                arm = (back + out.size() - 1) % out.size();
                from = to;
            }
            const double area = SignedArea(outline);
            if (area > 0) {
                blocks.push_back({outline, area});
            }
        }
    }
    return blocks;
}

} // namespace velmora::paint
