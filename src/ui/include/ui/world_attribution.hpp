#pragma once

#include <QString>

namespace velmora {

class CWorld;

// Whose data the world is made of, as the first line of ATTRIBUTION.txt in
// its folder says ("© OpenStreetMap contributors, ODbL" for an imported
// city); empty for a world without that file.
QString WorldAttribution(const CWorld& world);

} // namespace velmora
