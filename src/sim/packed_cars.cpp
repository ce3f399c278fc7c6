/*
 * Stores a fleet column by column, one column per car field, and rebuilds the cars from it. A
 * column keeps its smallest value as a base, and each car's distance from that base in as few
 * whole bytes as the column's range needs. The constructor and Unpack both walk kFields, so column
 * f belongs to field f; the event logs are kept apart in one byte stream.
 */
#include "sim/packed_cars.hpp"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

// The fields of a car that a state keeps, read and written as int32_t. A field
// that joins the car joins here; the size below tells when one has.
static_assert(sizeof(CCar) == 168, "a car's fields changed: see kFields");
struct Field {
    int32_t (*get)(const CCar&);
    void (*set)(CCar&, int32_t);
};

template <auto Member> constexpr Field IntField() {
    return {[](const CCar& car) { return static_cast<int32_t>(car.*Member); },
            [](CCar& car, int32_t value) { car.*Member = static_cast<int32_t>(value); }};
}

constexpr std::array kFields = {
    IntField<&CCar::m_state>(),
    IntField<&CCar::m_model>(),
    IntField<&CCar::m_dx>(),
    IntField<&CCar::m_from>(),
    IntField<&CCar::m_to>(),
    IntField<&CCar::m_distance>(),
    IntField<&CCar::m_heldHeading>(),
    IntField<&CCar::m_heldJunction>(),
    IntField<&CCar::m_turn>(),
    IntField<&CCar::m_turnSteps>(),
    Field{[](const CCar& car) { return static_cast<int32_t>(car.m_lampOn); },
          [](CCar& car, int32_t value) { car.m_lampOn = value != 0; }},
    IntField<&CCar::m_drawX>(),
    IntField<&CCar::m_drawY>(),
    IntField<&CCar::m_edge>(),
};

// The bytes that hold every value from 0 to `span`.
int WidthOf(uint64_t span) {
    // A span of 0 takes no bytes, 255 takes one and 256 takes two.
    int width = 0;
    while (span != 0) {
        ++width;
        span >>= 8;
    }
    return width;
}

} // namespace

CPackedCars::Column CPackedCars::Pack(std::span<const CCar> cars, int32_t (*value)(const CCar&)) {
    Column column;
    if (cars.empty()) {
        return column;
    }
    // Wider than the values themselves, since the distance between two int32_t can overflow an
    // int32_t.
    int64_t low = value(cars.front());
    int64_t high = low;
    for (const CCar& car : cars) {
        low = std::min<int64_t>(low, value(car));
        high = std::max<int64_t>(high, value(car));
    }
    column.base = low;
    // When all cars share a value the width is 0: no bytes are stored, and ValueAt gives back the
    // base alone.
    column.width = WidthOf(static_cast<uint64_t>(high - low));
    column.bytes.resize(cars.size() * static_cast<std::size_t>(column.width));
    uint8_t* out = column.bytes.data();
    for (const CCar& car : cars) {
        auto offset = static_cast<uint64_t>(value(car) - low);
        // The lowest byte goes first: an offset of 300 in two bytes is 44, 1, which ValueAt reads
        // from the back as 1 * 256 + 44.
        for (int b = 0; b < column.width; ++b, offset >>= 8) {
            *out++ = static_cast<uint8_t>(offset);
        }
    }
    return column;
}

int32_t CPackedCars::ValueAt(const Column& column, std::size_t i) {
    const uint8_t* in = column.bytes.data() + i * static_cast<std::size_t>(column.width);
    uint64_t offset = 0;
    for (int b = column.width - 1; b >= 0; --b) {
        offset = offset << 8 | in[b];
    }
    return static_cast<int32_t>(column.base + static_cast<int64_t>(offset));
}

CPackedCars::CPackedCars(std::span<const CCar> cars) : m_count(cars.size()) {
    m_columns.reserve(kFields.size());
    for (const Field& field : kFields) {
        m_columns.push_back(Pack(cars, field.get));
    }
    // The logs lie end to end with no index beside them, in the order of the cars.
    for (const CCar& car : cars) {
        car.m_log.Pack(m_logs);
    }
    m_logs.shrink_to_fit();
}

std::vector<CCar> CPackedCars::Unpack() const {
    std::vector<CCar> cars(m_count);
    for (std::size_t f = 0; f < kFields.size(); ++f) {
        for (std::size_t i = 0; i < m_count; ++i) {
            kFields[f].set(cars[i], ValueAt(m_columns[f], i));
        }
    }
    std::span<const uint8_t> logs = m_logs;
    for (CCar& car : cars) {
        // The returned byte count is where the next car's log starts, so the cars must be visited
        // in the order they were packed in.
        logs = logs.subspan(car.m_log.Unpack(logs));
    }
    return cars;
}

std::size_t CPackedCars::Bytes() const {
    std::size_t bytes = m_columns.capacity() * sizeof(Column) + m_logs.capacity();
    for (const Column& column : m_columns) {
        bytes += column.bytes.capacity();
    }
    return bytes;
}

} // namespace velmora
