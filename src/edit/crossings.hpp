#pragma once

#include <string>
#include <vector>

#include "edit/road_edit.hpp"

namespace velmora::edit {

// A place where a road being drawn meets the graph: a junction that lies on
// it, or a road it crosses (between `a` and `b`, at `at`).
struct Crossing {
    double along = 0; // 0 at the drawn road's start, 1 at its end
    int junction = -1;
    int a = -1;
    int b = -1;
    MapPoint at;
};

// Where the road from junction `from` to junction `to` meets the other roads
// and junctions of `junctions`, from its start on; roads and junctions at
// its ends are no crossings. A road it would run along gives `refusal`.
std::vector<Crossing> CrossingsOf(const std::vector<Junction>& junctions, int from, int to,
                                  std::string& refusal);

} // namespace velmora::edit
