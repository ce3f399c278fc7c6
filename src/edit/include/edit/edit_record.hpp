#pragma once

#include <memory>
#include <vector>

#include "edit/edit_command.hpp"
#include "sim/junction.hpp"

namespace velmora::edit {

// The edits that lead from the road graph a world was loaded with to the
// graph it has now, so that the world can be loaded again and edited the
// same way (Restart of an edited city). Undoing an edit, and the timeline
// going back past one, take it off: only roads and junctions (places and
// arms) count, not lights or cars.
class CEditRecord {
  public:
    // No edits yet on `loaded`, the graph as loaded.
    void Start(const std::vector<Junction>& loaded);
    // How many of the recorded edits, from the first, lead to `graph`: all
    // of them for the graph they leave, else the fewest; -1 when none do.
    int EditsLeadingTo(const std::vector<Junction>& graph) const;
    // `command` was made on a graph that the first `edits` recorded edits
    // lead to (EditsLeadingTo, asked before it was made); the later ones go.
    // With `edits` -1 (a graph that came from elsewhere) the record is lost:
    // no edits lead anywhere but to the graph as loaded.
    void Add(int edits, const CRoadEditCommand& command);
    // The graph as loaded.
    const std::vector<Junction>& Loaded() const { return m_start; }
    // One command that makes `graph` out of the graph as loaded, from the
    // recorded edits; null when `graph` is the graph as loaded, or the
    // edits do not lead to it.
    std::unique_ptr<CRoadEditCommand> Replay(const std::vector<Junction>& graph) const;

  private:
    int FewestLeadingTo(const std::vector<Junction>& graph) const;

    std::vector<Junction> m_start;
    std::vector<CRoadEditCommand> m_commands;
    // The graph that all the recorded edits lead to.
    std::vector<Junction> m_end;
};

} // namespace velmora::edit
