#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

class CCar;
class CWorld;

// Why a car does what it does right now, read off its state and its
// surroundings. Explaining only reads the world: it draws no random number,
// writes no log line and changes no car.
enum class Reason : uint8_t {
    kDriving,
    kCarAhead,
    kApproaching,
    kDeadEnd,
    kRedLight,
    kYielding,
    kReady,
    kTurning,
    kUnknown,
};
inline constexpr int kReasonCount = 9;

struct Explanation {
    Reason reason = Reason::kUnknown;
    int32_t blocker = -1; // the car in the way, or -1
};

// The reason's short name as the runner's dump writes it ("car-ahead").
const char* ReasonName(Reason reason);

// The reason alone, without looking for the car in the way: cheap enough to
// count the reasons of every car after every step.
Reason ReasonOf(const CWorld& world, const CCar& car);

// Explains car `car` of the world as it stands after a step.
Explanation ExplainCar(const CWorld& world, int car);

// Explains every car at once, in car order; one pass over the fleet however
// many cars give way, so that colouring a large city stays cheap.
void ExplainAll(const CWorld& world, std::vector<Explanation>& out);

} // namespace velmora
