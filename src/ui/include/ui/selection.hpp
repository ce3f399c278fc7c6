#pragma once

#include <QObject>
#include <cstdint>
#include <vector>

namespace velmora {

class CSimulationController;

// What the user has picked on the map: a car, a junction or nothing, and
// whether the view keeps it in the middle as it moves. One object, shared by
// the inspector, the watches and the map's marks, so they always agree. A
// selected car stays selected as the same car when the cars before it leave
// (its number drops) and when the world goes back or forward in time while
// the car is on the road; the selection goes when its car leaves or another
// world is shown. A selected junction follows its junction through the road
// editor's renumbering, and goes when its junction does; going back or
// forward in time past an edit, it keeps to the junction at its place.
class CSelection : public QObject {
    Q_OBJECT

  public:
    enum class Kind { None, Car, Junction };

    explicit CSelection(CSimulationController& controller, QObject* parent = nullptr);

    Kind What() const { return m_kind; }
    // The selected car's number, or -1 when no car is selected.
    int Car() const { return m_kind == Kind::Car ? m_index : -1; }
    // The selected junction's number, or -1 when no junction is selected.
    int Junction() const { return m_kind == Kind::Junction ? m_index : -1; }
    bool IsFollowed() const { return m_followed; }

    // Selects car `car`; a number that names no car clears the selection.
    void SelectCar(int car);
    void SelectJunction(int junction);
    void Clear();
    void SetFollowed(bool followed);

  signals:
    // Something else is selected now, or nothing.
    void Changed();
    // The selected car or junction is the same under a new number: a car
    // before it left the fleet, or the world went to a step before such a
    // change; a road edit renumbered the junctions.
    void Renumbered();
    void FollowedChanged(bool followed);

  private:
    void Set(Kind kind, int index);
    void OnCarRemoved(int car);
    void OnJunctionsRenumbered(const std::vector<int>& numbers);
    void OnTimeMoved(int64_t from);
    void FollowCar(int64_t from);
    void FollowJunction();

    const CSimulationController& m_controller;
    Kind m_kind = Kind::None;
    int m_index = -1;
    // Where the selected junction stands, to find it in the graph of
    // another step.
    int32_t m_junctionX = 0;
    int32_t m_junctionY = 0;
    bool m_followed = false;
};

} // namespace velmora
