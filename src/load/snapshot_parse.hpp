#pragma once

#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "load/file_error.hpp"
#include "sim/car.hpp"
#include "sim/junction.hpp"
#include "snapshot_fields.hpp"

namespace velmora {

// A snapshot file as it stands, read in one pass: the root object without its
// two lists, and every junction and car of them, each checked on its own as it
// is read and then dropped from the parsed text, so that memory holds the
// records, never the whole text. What depends on the world (junction numbers,
// neighbours) is checked once the world is loaded.
struct SnapshotContent {
    nlohmann::json root;
    std::vector<Junction> junctions;
    std::vector<CCar> cars;
    // Per car its "id", or -1 for a car without one.
    std::vector<int64_t> carIds;
    // The first junction or car refused, raised only once the file is known
    // to be a snapshot: another JSON file is named for what it is, not for its
    // first odd entry.
    std::optional<FileError> firstFault;
};

// The largest car id a snapshot may hold: far more cars than a run adds.
inline constexpr int64_t kMaxCarId = int64_t{1} << 62;

// Parses `in`. Text that is no JSON, or an object that names a key twice (a
// reader would have to guess which one counts), raises a FileError at once.
SnapshotContent ParseSnapshot(std::istream& in, const CSnapshotFields& fields);

} // namespace velmora
