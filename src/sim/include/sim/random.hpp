#pragma once

#include <cstdint>

namespace velmora {

// The classic linear congruential generator with results in 0..32767. Each
// world owns one, so the turn choices of a world never depend on another.
class CRandom {
  public:
    static constexpr int kMax = 32767;

    // The whole state is one number: seeding with a saved State() continues
    // the sequence where it was saved.
    void Seed(uint32_t seed) { m_state = seed; }
    uint32_t State() const { return m_state; }
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

  private:
    uint32_t m_state = 1;
};

} // namespace velmora
