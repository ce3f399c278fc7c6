#include "snapshot_parse.hpp"

#include <set>

#include "load/road_graph_check.hpp"
#include "sim/directions.hpp"

namespace velmora {

namespace {

using nlohmann::json;

constexpr int kLastState = CarState::Count - 1;
constexpr int kLastHeading = 3;
constexpr int kLastPhase = 3;
// Cars of the program's one model, driving at most this many pixels a step,
// never more than a long edge away from the junction they left: bounds that
// keep every sum the car logic forms far inside 32 bits.
constexpr int kMaxSpeed = 100;
constexpr int kMaxDistance = 4 * kCoordinateLimit;
constexpr int kMaxTurnSteps = 1000;
// Far more cars than memory holds, and few enough to count in an int.
constexpr std::size_t kMaxCars = std::size_t{1} << 30;

Junction ReadJunction(const json& item, const std::string& where, const CSnapshotFields& fields) {
    if (!item.is_object()) {
        fields.Refuse(where, "expected an object");
    }
    Junction junction;
    junction.x = fields.Field(item, where, "x", kInt32Min, kInt32Max);
    junction.y = fields.Field(item, where, "y", kInt32Min, kInt32Max);
    junction.next = fields.Four(item, where, "next", kInt32Min, kInt32Max);
    junction.phase = fields.Field(item, where, "phase", kDarkPhase, kLastPhase);
    junction.leftCount = fields.Four(item, where, "left", 0, kInt32Max);
    junction.rightCount = fields.Four(item, where, "right", 0, kInt32Max);
    junction.straightCount = fields.Four(item, where, "straight", 0, kInt32Max);
    return junction;
}

void ReadLog(CCar& car, const json& item, const std::string& where, const CSnapshotFields& fields) {
    const json& log = fields.Object(item, where, "log");
    const std::string path = CSnapshotFields::Path(where, "log");
    const int newest = fields.Field(log, path, "newest", 0, CEventLog::kLines - 1);
    const std::string linesPath = CSnapshotFields::Path(path, "lines");
    const json& lines =
        fields.Array(fields.Member(log, path, "lines"), linesPath, CEventLog::kLines);
    std::vector<std::string> codes;
    codes.reserve(CEventLog::kLines);
    for (std::size_t slot = 0; slot < lines.size(); ++slot) {
        const std::string at = CSnapshotFields::Index(linesPath, slot);
        if (!lines[slot].is_string()) {
            fields.Refuse(at, "expected a text, found " + lines[slot].dump());
        }
        codes.push_back(lines[slot].get<std::string>());
        if (!CEventLog::IsLineCode(codes.back())) {
            fields.Refuse(at, lines[slot].dump() + " is not a log line");
        }
    }
    car.m_log.Restore(codes, newest);
}

// The junction numbers are checked against the world once it is loaded.
CCar ReadCar(const json& item, const std::string& where, const CSnapshotFields& fields) {
    if (!item.is_object()) {
        fields.Refuse(where, "expected an object");
    }
    CCar car;
    car.m_state = fields.Field(item, where, "state", 0, kLastState);
    car.m_model = fields.Field(item, where, "model", 0, 0);
    car.m_dx = fields.Field(item, where, "dx", 0, kMaxSpeed);
    car.m_from = fields.Field(item, where, "from", kInt32Min, kInt32Max);
    car.m_to = fields.Field(item, where, "to", kInt32Min, kInt32Max);
    car.m_distance = fields.Field(item, where, "distance", -kMaxDistance, kMaxDistance);
    car.m_heldHeading = fields.Field(item, where, "heldHeading", -1, kLastHeading);
    car.m_heldJunction = fields.Field(item, where, "heldJunction", kInt32Min, kInt32Max);
    car.m_turn = fields.Field(item, where, "turn", -1, 2);
    car.m_turnSteps = fields.Field(item, where, "turnSteps", 0, kMaxTurnSteps);
    car.m_lampOn = fields.Boolean(item, where, "lampOn");
    car.m_drawX = fields.Field(item, where, "drawX", kInt32Min, kInt32Max);
    car.m_drawY = fields.Field(item, where, "drawY", kInt32Min, kInt32Max);
    ReadLog(car, item, where, fields);
    return car;
}

// Follows the parser through the text: where it stands (for the names of
// faults), the keys each open object has named so far, and which entries
// belong to the root's two lists, which it takes over as records.
class CSnapshotParser {
  public:
    CSnapshotParser(const CSnapshotFields& fields, SnapshotContent& content)
        : m_fields(fields), m_content(content) {}

    // The parser's callback: false drops what was just parsed.
    bool operator()(json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            m_frames.push_back({event == json::parse_event_t::object_start, {}, 0, {}});
            return true;
        case json::parse_event_t::key:
            TakeKey(parsed.get<std::string>());
            return true;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            m_frames.pop_back();
            return m_frames.empty() || Completed(parsed);
        case json::parse_event_t::value:
            return m_frames.empty() || Completed(parsed);
        }
        return true;
    }

  private:
    // An open object (its keys so far, the latest in `key`) or list (the
    // index of its entry being read).
    struct Frame {
        bool object;
        std::string key;
        std::size_t index;
        std::set<std::string> keys;
    };

    void TakeKey(std::string key) {
        Frame& frame = m_frames.back();
        if (!frame.keys.insert(key).second) {
            m_fields.Refuse(PathTo(m_frames.size() - 1),
                            "\"" + key + "\" is given twice; a snapshot names each field once");
        }
        frame.key = std::move(key);
    }

    // The path of the value open in frame `level`: "cars[3].log".
    std::string PathTo(std::size_t level) const {
        std::string path;
        for (std::size_t j = 0; j < level; ++j) {
            const Frame& frame = m_frames[j];
            path = frame.object ? CSnapshotFields::Path(path, frame.key.c_str())
                                : CSnapshotFields::Index(path, frame.index);
        }
        return path;
    }

    // A value was read into the innermost open object or list; an entry of
    // the root's "junctions" or "cars" becomes a record and leaves the text.
    bool Completed(const json& value) {
        Frame& frame = m_frames.back();
        if (frame.object) {
            return true;
        }
        const std::size_t index = frame.index++;
        const bool rootList = m_frames.size() == 2 && m_frames[0].object;
        const std::string& list = m_frames[0].key;
        if (!rootList || (list != "junctions" && list != "cars")) {
            return true;
        }
        if (!m_content.firstFault) {
            try {
                TakeEntry(list, index, value);
            } catch (const FileError& fault) {
                m_content.firstFault = fault;
            }
        }
        return false;
    }

    void TakeEntry(const std::string& list, std::size_t index, const json& value) {
        const std::string where = CSnapshotFields::Index(list, index);
        if (list == "junctions") {
            m_content.junctions.push_back(ReadJunction(value, where, m_fields));
            return;
        }
        if (index >= kMaxCars) {
            m_fields.Refuse("cars", "more than " + std::to_string(kMaxCars) + " cars");
        }
        m_content.cars.push_back(ReadCar(value, where, m_fields));
        m_content.carIds.push_back(
            value.contains("id")
                ? m_fields.Integer(value["id"], CSnapshotFields::Path(where, "id"), 0, kMaxCarId)
                : -1);
    }

    const CSnapshotFields& m_fields;
    SnapshotContent& m_content;
    std::vector<Frame> m_frames;
};

} // namespace

SnapshotContent ParseSnapshot(std::istream& in, const CSnapshotFields& fields) {
    SnapshotContent content;
    CSnapshotParser parser(fields, content);
    try {
        content.root = json::parse(in, [&parser](int /*depth*/, json::parse_event_t event,
                                                 json& parsed) { return parser(event, parsed); });
    } catch (const json::exception& error) {
        // The library's text says where ("at line 3, column 5") and what.
        std::string reason = error.what();
        if (const std::size_t end = reason.find("] "); end != std::string::npos) {
            reason.erase(0, end + 2);
        }
        fields.Refuse("", reason);
    }
    return content;
}

} // namespace velmora
