#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/car.hpp"

namespace velmora {

// A fleet's cars kept small, for a history that holds whole states: every
// field of the cars as a column of the fewest bytes the span of its values
// needs (none when all cars agree), and each car's log ring compressed, since
// the automaton writes the same few lines step after step. Unpacking gives
// back the cars exactly as they were packed, byte for byte in every field
// but the fleet link, which the fleet that takes them sets.
class CPackedCars {
  public:
    CPackedCars() = default;
    explicit CPackedCars(std::span<const CCar> cars);

    std::size_t size() const { return m_count; }
    std::vector<CCar> Unpack() const;
    // The memory the packed cars hold beside the object itself.
    std::size_t Bytes() const;

  private:
    // One field, each car's value less the smallest, in `width` bytes.
    struct Column {
        int64_t base = 0;
        int width = 0;
        std::vector<uint8_t> bytes;
    };
    static Column Pack(std::span<const CCar> cars, int32_t (*value)(const CCar&));
    static int32_t ValueAt(const Column& column, std::size_t i);

    std::size_t m_count = 0;
    std::vector<Column> m_columns; // in the order of the car's fields
    std::vector<uint8_t> m_logs;   // the rings, one after another
};

} // namespace velmora
