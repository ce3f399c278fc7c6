#pragma once

#include "geometry.hpp"
#include "import/import_result.hpp"
#include "osm_reader.hpp"

namespace velmora::osm {

// From longitude and latitude to metres around a centre (an equirectangular
// projection, true to a few parts in a thousand across a city), and from
// metres to the map: turned by 45 degrees so that north runs up and to the
// right on the screen and east down and to the right, which makes a street's
// compass direction its heading in the simulation. The four heading sectors
// are then the 90-degree sectors around north, east, south and west, and the
// screen's axes are the compass diagonals.
class Projection {
  public:
    Projection(double centreLon, double centreLat, double pixelsPerMetre);

    Vec2 Metres(LonLat at) const;
    // Map pixels before the map's margin is added: the centre is at (0, 0).
    MapPoint Pixels(Vec2 metres) const;
    double PixelsPerMetre() const { return m_scale; }

  private:
    double m_centreLon;
    double m_centreLat;
    double m_metresPerLon; // per 1e-7 degree
    double m_metresPerLat;
    double m_scale;
};

// The centre of the box, or without one of the extent of the streets read.
Projection ProjectionFor(const OsmData& data, const ImportOptions& options);

} // namespace velmora::osm
