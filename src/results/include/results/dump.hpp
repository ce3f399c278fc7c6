#pragma once

#include <cstdint>
#include <string>

namespace velmora {

class CWorld;

// Appends one JSON Lines record of the world as it stands after step `step`:
// {"step":S,"counter":C,"cars":[...],"junctions":[...]}, cars and junctions in
// index order, each value the member of the same name, ending in "\n". Each car
// ends with its "reason" and "blocker", as the core's explanation gives them.
void AppendDumpLine(std::string& out, const CWorld& world, int64_t step);

} // namespace velmora
