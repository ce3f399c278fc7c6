#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/command.hpp"
#include "sim/junction.hpp"
#include "sim/signals.hpp"

namespace velmora {
class CSimulation;
}

namespace velmora::edit {

// One elementary change of the road graph, with what its inverse needs.
// Junction numbers are those of the graph as it stands when the step runs.
struct EditStep {
    enum class Kind : int32_t {
        // A junction at (x, y) with light phase `phase` takes number
        // `junction`; those from there on move up one.
        InsertJunction,
        // Junction `junction`, which has no road, leaves; those after it move
        // down one. (x, y) and `phase` are what it had, for the inverse.
        EraseJunction,
        // A two-way road between `junction` at (x, y) and `other` at
        // (fromX, fromY).
        Link,
        Unlink,
        // Junction `junction`, which has no road, goes from (fromX, fromY)
        // to (x, y).
        Move,
    };
    Kind kind = Kind::Link;
    int32_t junction = 0;
    int32_t other = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t fromX = 0;
    int32_t fromY = 0;
    int32_t phase = 0;

    EditStep Inverse() const;
    friend bool operator==(const EditStep&, const EditStep&) = default;
};

// A road-graph edit as a simulation command, so that the timeline records it
// and replays it, and going back past it shows the city as it was. It holds
// its steps (plain values) and a description. Applied, it changes the graph
// and keeps every car on a road that exists: cars on a road that goes are
// removed through the context (so observers and the timeline hear of each);
// a car holding a junction whose arms or place change lets go of it and
// drives on; the junctions' kinds (and so their lights) are derived from
// their arms as the loader derives them. Apply changes nothing and returns
// false when the steps do not fit the graph (a command planned against
// another graph). A command that undoes another also gives back the lights
// that one took away or changed (`lights`, numbered as in the graph this
// command leaves), so that the controllers come back with the roads.
class CRoadEditCommand final : public CSimulationCommand {
  public:
    CRoadEditCommand(std::vector<EditStep> steps, std::string description,
                     std::vector<KeptLight> lights = {});

    bool Apply(CCommandContext& context) const override;
    std::string Describe() const override { return m_description; }
    std::size_t Bytes() const override;

    // The command that undoes this one, applied to the graph this one leaves:
    // the graph comes back byte for byte (positions, roads, numbering), and
    // with it `lights`, the lights this one took away (EditOutcome::lost).
    std::unique_ptr<CRoadEditCommand> Inverse(std::vector<KeptLight> lights = {}) const;
    // This command giving back `lights` instead of the ones it holds: a redo
    // gives back what the undo before it took away.
    CRoadEditCommand GivingBack(std::vector<KeptLight> lights) const;

    const std::vector<EditStep>& Steps() const { return m_steps; }
    const std::vector<KeptLight>& Lights() const { return m_lights; }

    // The map pixels whose junctions and roads the edit changes: the box
    // around every junction it adds, moves, removes or links, before and
    // after (a repaint widens it by the road's width).
    struct Box {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    Box Bounds() const;

  private:
    std::vector<EditStep> m_steps;
    std::string m_description;
    std::vector<KeptLight> m_lights;
};

// What applying an edit to a running simulation did.
struct EditOutcome {
    bool applied = false;
    int carsRemoved = 0; // cars that stood on roads the edit took away
    // The lights whose controller the edit took away or changed (a junction
    // that left, or that lost its light), as they were, numbered as before
    // the edit; the command that undoes it gives them back (Inverse).
    std::vector<KeptLight> lost;
    // Each junction's number after the edit, by its number before; -1 for
    // one that left.
    std::vector<int> numbers;
    // For the status bar: "3 cars removed with the road", empty for none.
    std::string StatusText() const;
};

// Applies `command` through CSimulation::Do (so the timeline records it),
// counts the cars it removed and keeps the lights it took away.
EditOutcome ApplyEdit(CSimulation& simulation, std::unique_ptr<const CRoadEditCommand> command);

// Applies `steps` to a junction table alone (no cars): what Apply does to the
// graph. False, leaving `junctions` as it was, when a step does not fit.
bool ApplySteps(std::vector<Junction>& junctions, const std::vector<EditStep>& steps);

} // namespace velmora::edit
