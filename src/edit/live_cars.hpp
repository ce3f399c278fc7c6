#pragma once

#include <vector>

#include "sim/command.hpp"
#include "sim/world.hpp"

namespace velmora::edit {

// How the roads of the graph before an edit go on in the graph after it:
// a road stays (its ends renumbered, perhaps moved), is cut into pieces by
// new junctions put on it, or goes. `before` and `after` must outlive it;
// `number` is the number each junction of `before` has in `after`, -1 for
// one that leaves.
class CRoadFate {
  public:
    CRoadFate(const std::vector<Junction>& before, const std::vector<Junction>& after,
              std::vector<int> number);

    int Number(int junction) const { return m_number[junction]; }
    // The junctions of `after` that the road from `from` to `to` of `before`
    // runs through now, from its start to its end: two for a road that
    // stays, more for one that new junctions split; empty for one that went.
    std::vector<int> Path(int from, int to) const;
    // Whether junction `j` of `before` keeps its place and its arms: each
    // slot leads on along the same road, or stays empty.
    bool Unchanged(int j) const;

    const std::vector<Junction>& Before() const { return m_before; }
    const std::vector<Junction>& After() const { return m_after; }

  private:
    // Whether junction `c` of `after` is new and lies on the road from `u`
    // to `v` (of `after`), strictly between its ends.
    bool SplitsRoad(int c, int u, int v) const;

    const std::vector<Junction>& m_before;
    const std::vector<Junction>& m_after;
    std::vector<int> m_number;
    std::vector<bool> m_new; // by junction of `after`
};

// Removes, last first, every car whose road is gone.
void RemoveCarsOffGraph(CCommandContext& context, const CRoadFate& fate);

// Every car holding a junction that moves, leaves or changes its arms lets go
// of it and drives on: it takes hold again, of the graph as it now is, when
// it next comes near a junction.
void ReleaseChangedJunctions(CWorld& world, const CRoadFate& fate);

// Puts (a copy of) the fate's `after`, which must have the world's counters,
// in the place of the world's junction table, and the cars on it: junctions
// renumbered; on a road whose length changed, a car keeps its distance to
// the junction ahead (one crossing, from the junction behind); on a road cut
// into pieces, it goes onto the piece where it stands (a car holding the
// junction ahead onto the last, one crossing the junction behind onto the
// first); always within its road and before its stop line.
void FollowGraph(CWorld& world, const CRoadFate& fate);

} // namespace velmora::edit
