// Writes a synthetic OpenStreetMap file of a whole city's street grid for the
// importer's benchmark: square blocks of 100 m, a node at every crossing and
// one halfway along each block of the east-west streets, streets mapped in
// ways of ten blocks, every fifth street secondary and every tenth primary
// with traffic signals where two primaries cross. XML or PBF by the name.
//
// Usage: osm_city OUT.osm.pbf [NODES]   (default 1,000,000 nodes)
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <numbers>
#include <string>
#include <vector>

#include <osmium/builder/attr.hpp>
#include <osmium/io/any_output.hpp>

namespace {

// Builds the whole map from row and column arithmetic, keeping no list of nodes. main turns the
// requested node count into a grid side, and CityWriter then writes all nodes before the ways that
// refer to them. Both passes compute ids through the same Grid, which is what makes the way
// references match the nodes. Finished objects gather in one shared buffer that goes to the osmium
// writer whenever it grows large, so memory does not grow with the city.
constexpr double kBlockMetres = 100;
constexpr double kMetresPerDegree = 6371008.8 * std::numbers::pi / 180;
constexpr int kBlocksPerWay = 10;
constexpr std::size_t kFlushBytes = 16 * 1024 * 1024;

struct Grid {
    int side = 0; // crossings along each side
    // Ids run west to east along a row, crossings and midpoints alternating, and each row takes 2
    // * side - 1 of them. With side 3, row 0 has ids 1 to 5 and row 1 starts at 6, so ids are
    // gapless from 1 to Nodes().
    int64_t CrossingId(int row, int column) const {
        return 1 + int64_t{row} * (2 * side - 1) + 2 * column;
    }
    // Valid only for a column with a neighbour to its east; for the last column the result would
    // be the next row's first crossing.
    int64_t MiddleId(int row, int column) const { return CrossingId(row, column) + 1; }
    int64_t Nodes() const { return int64_t{side} * side + int64_t{side} * (side - 1); }
};

const char* ClassOf(int street) {
    // Multiples of ten are also multiples of five, so ten must be tested first.
    return street % 10 == 0 ? "primary" : street % 5 == 0 ? "secondary" : "residential";
}

class CityWriter {
  public:
    CityWriter(const char* file, const Grid& grid) : m_writer(file), m_grid(grid) {}

    void Write() {
        // A degree of longitude shrinks with the cosine of latitude. One value serves all rows, so
        // a column keeps the same longitude throughout.
        const double metresPerLon = kMetresPerDegree * std::cos(52.0 * std::numbers::pi / 180);
        for (int row = 0; row < m_grid.side; ++row) {
            const double lat = 52.0 + row * kBlockMetres / kMetresPerDegree;
            for (int column = 0; column < m_grid.side; ++column) {
                const double lon = 13.0 + column * kBlockMetres / metresPerLon;
                Node(m_grid.CrossingId(row, column), lon, lat, row % 10 == 0 && column % 10 == 0);
                if (column + 1 < m_grid.side) {
                    Node(m_grid.MiddleId(row, column), lon + kBlockMetres / 2 / metresPerLon, lat,
                         false);
                }
            }
        }
        int64_t way = 1;
        for (int row = 0; row < m_grid.side; ++row) {
            // Consecutive ways share their end crossing, which keeps the street connected. The
            // condition stops at a lone last crossing: with side 11 only the way over columns 0 to
            // 10 is written, with side 12 a second one covers 10 to 11.
            for (int first = 0; first + 1 < m_grid.side; first += kBlocksPerWay) {
                std::vector<osmium::object_id_type> refs;
                for (int c = first; c <= first + kBlocksPerWay && c < m_grid.side; ++c) {
                    // The midpoint before the first crossing belongs to the previous way.
                    if (c > first) {
                        refs.push_back(m_grid.MiddleId(row, c - 1));
                    }
                    refs.push_back(m_grid.CrossingId(row, c));
                }
                Way(way++, refs, ClassOf(row));
            }
        }
        for (int column = 0; column < m_grid.side; ++column) {
            for (int first = 0; first + 1 < m_grid.side; first += kBlocksPerWay) {
                std::vector<osmium::object_id_type> refs;
                for (int r = first; r <= first + kBlocksPerWay && r < m_grid.side; ++r) {
                    refs.push_back(m_grid.CrossingId(r, column));
                }
                Way(way++, refs, ClassOf(column));
            }
        }
        Flush(true);
        // Closing explicitly lets a write error reach main as an exception; the writer's
        // destructor would swallow it.
        m_writer.close();
    }

  private:
    void Node(int64_t id, double lon, double lat, bool signals) {
        using namespace osmium::builder::attr;
        if (signals) {
            osmium::builder::add_node(m_buffer, _id(id), _version(1), _location(lon, lat),
                                      _tag("highway", "traffic_signals"));
        } else {
            osmium::builder::add_node(m_buffer, _id(id), _version(1), _location(lon, lat));
        }
        Flush(false);
    }

    void Way(int64_t id, const std::vector<osmium::object_id_type>& refs, const char* highway) {
        using namespace osmium::builder::attr;
        osmium::builder::add_way(m_buffer, _id(id), _version(1), _nodes(refs),
                                 _tag("highway", highway));
        Flush(false);
    }

    void Flush(bool always) {
        if (always || m_buffer.committed() > kFlushBytes) {
            // The move gives the buffer away, so a fresh one must replace it before the next
            // object is added.
            m_writer(std::move(m_buffer));
            m_buffer =
                osmium::memory::Buffer{kFlushBytes * 2, osmium::memory::Buffer::auto_grow::yes};
        }
    }

    osmium::io::Writer m_writer;
    Grid m_grid;
    osmium::memory::Buffer m_buffer{kFlushBytes * 2, osmium::memory::Buffer::auto_grow::yes};
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: osm_city OUT.osm.pbf [NODES]\n");
        return 2;
    }
    int64_t nodes = 1000000;
    if (argc == 3) {
        const auto [stop, error] = std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), nodes);
        if (error != std::errc() || *stop != '\0' || nodes < 8 || nodes > 100000000) {
            std::fprintf(stderr, "osm_city: NODES must be a number from 8 to 100000000\n");
            return 2;
        }
    }
    Grid grid;
    // A side of s gives s * (2s - 1) nodes, so this root starts just short and the loop finds the
    // smallest sufficient side. For 1,000,000 it starts at 707 (998,991 nodes) and ends at 708
    // (1,001,820).
    grid.side = static_cast<int>(std::sqrt(static_cast<double>(nodes) / 2));
    while (grid.Nodes() < nodes) {
        ++grid.side;
    }
    try {
        CityWriter(argv[1], grid).Write();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "osm_city: %s\n", error.what());
        return 1;
    }
    std::printf("%s: %lld nodes, a grid of %d x %d crossings\n", argv[1],
                static_cast<long long>(grid.Nodes()), grid.side, grid.side);
    return 0;
}
