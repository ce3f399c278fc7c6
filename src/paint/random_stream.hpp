#pragma once

#include <cstdint>

namespace velmora::paint {

// A small seeded generator (SplitMix64) with its own arithmetic for ranges,
// so that a seed gives the same pictures with every compiler and library.
class CRandomStream {
  public:
    explicit CRandomStream(uint64_t seed) : m_state(seed) {}

    uint64_t Next();
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [low, high).
    double Range(double low, double high);
    // Uniform in 0 .. count - 1; count must be positive.
    int Below(int count);
    bool Chance(double probability);
    // An independent stream for one part of the picture, so that adding
    // detail to one part leaves the others as they were.
    CRandomStream Fork(uint64_t salt);

  private:
    uint64_t m_state;
};

} // namespace velmora::paint
