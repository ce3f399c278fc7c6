#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/car.hpp"
#include "sim/fleet.hpp"
#include "sim/junction.hpp"
#include "sim/picture.hpp"
#include "sim/random.hpp"

// The simulated city: the map picture, the road graph, the cars and the
// pictures they are drawn with. Readers (the renderer, the window, the
// headless runner) use the members directly; the world is never copied.
class CWorld {
  public:
    static constexpr int kInitialFleet = 9;
    static constexpr int kLightInterval = 30;

    CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    // Advances the world by one time step: every car runs A0 once, in fleet
    // order, then the traffic lights are switched.
    void Step();
    // Nine cars on junctions 0..8; on a smaller graph one car on each
    // junction that has a neighbour.
    void CreateInitialFleet();
    // Appends a new car starting at junction i; a junction without any
    // neighbour gets none. Returns whether a car was added.
    bool AddCar(int junction);
    // Removes car k, letting go of the junction it holds.
    void RemoveCar(int car);
    // The light-switching counter: junction visits since it was last 30.
    int LightCounter() const { return m_lightCounter; }
    void SetLightCounter(int counter) { m_lightCounter = counter; }

    Picture m_background;
    std::vector<Junction> m_junctions;
    CFleet m_cars{m_junctions};
    std::array<Picture, 5> m_junctionSprites;
    std::array<Picture, 5> m_greenLightSprites;
    std::array<Picture, 5> m_redLightSprites;
    std::array<Picture, 5> m_yellowLightSprites;
    std::array<Picture, 36> m_carSprites;
    CRandom m_random;

  private:
    void RunCars();
    void SwitchLights();
    CCar MakeCar(int junction);

    int32_t m_lightCounter = 0;
};

// The number of junction visits per step: the smallest count at or above
// `junctions` that shares no factor with 30, so that every light cycles.
int LightVisitsPerStep(int junctions);
