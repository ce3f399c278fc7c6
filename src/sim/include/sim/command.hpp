#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

class CSimulation;
class CSpawner;
class CWorld;

// What a command may touch while the session applies it. Cars join and leave
// only through AddCar and RemoveCar here, so that the traffic monitor, the
// observers and the timeline's record of removals hear of every one.
class CCommandContext {
  public:
    CCommandContext(const CCommandContext&) = delete;
    CCommandContext& operator=(const CCommandContext&) = delete;

    // The world, for changes that add or remove no car (phases, lights, and
    // later the road graph; a kind that changes the graph rebuilds the fleet's
    // index with Reindex).
    CWorld& World();
    // The cars still to be spawned.
    CSpawner& Spawner();
    // Adds a car at `junction`; false when it has no road to start on.
    bool AddCar(int junction);
    // Removes car `car`, which must exist; the cars behind it move down one.
    void RemoveCar(int car);

  private:
    friend class CSimulation;
    explicit CCommandContext(CSimulation& simulation) : m_simulation(simulation) {}

    CSimulation& m_simulation;
    // The cars removed, by their numbers at the moment each left: the
    // timeline follows a car's number through them.
    std::vector<int> m_removed;
};

// A change to a simulation that is not a step: adding or removing a car,
// asking for cars to be spawned, setting a light. The session applies every
// such change through a command and, when it keeps a history, records it
// with the step it was given at, so that going back in time and forward
// again gives the same world. A command holds only plain values (never a
// pointer into the world), since it is applied again whenever the timeline
// replays its step. New kinds (road-graph edits, signal controllers) derive
// from this class; nothing in the session needs to know them.
class CSimulationCommand {
  public:
    virtual ~CSimulationCommand() = default;

    // Makes the change. Returns false, having changed nothing, when there is
    // nothing to change (a junction without roads, a car that does not exist,
    // a light already showing that phase); such a command is not recorded.
    // Applied again at the same step of the same world, it must make the
    // same change.
    virtual bool Apply(CCommandContext& context) const = 0;
    // What the command does, in a few words ("add a car at junction 4").
    virtual std::string Describe() const = 0;
    // The memory the command holds, counted against a history's budget.
    virtual std::size_t Bytes() const = 0;
};

} // namespace velmora
