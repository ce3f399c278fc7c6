#pragma once

#include <string>
#include <vector>

#include "edit/edit_command.hpp"
#include "edit/road_edit.hpp"

namespace velmora::edit {

// Builds an edit's steps on a working copy of the graph, checking each road
// it makes against the graph's rules. The first refusal stops it: every
// later call does nothing and the refusal is kept.
class CPlanner {
  public:
    explicit CPlanner(const std::vector<Junction>& junctions);

    const std::vector<Junction>& Graph() const { return m_graph; }
    bool Refused() const { return !m_refusal.empty(); }
    const std::string& Refusal() const { return m_refusal; }
    void Refuse(std::string why);
    // The junction as a sentence names it: "junction 4", or a new one by place.
    std::string Name(int junction) const;
    bool Exists(int junction);

    // A new junction at `at`, numbered after the others; -1 when refused.
    int Insert(MapPoint at);
    void Erase(int junction);
    void Move(int junction, MapPoint to);
    void Link(int a, int b);
    void Unlink(int a, int b);

    EditPlan Finish(std::string description);

  private:
    void Add(const EditStep& step);
    EditStep RoadStep(EditStep::Kind kind, int a, int b) const;
    bool CheckPlace(MapPoint at, int except);
    bool CheckRoad(int a, int b);

    std::vector<Junction> m_graph;
    int m_original;
    std::vector<EditStep> m_steps;
    std::string m_refusal;
};

} // namespace velmora::edit
