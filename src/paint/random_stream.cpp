/*
 * Each draw steps the 64-bit state once and scrambles it, so the order of calls decides every
 * later number.
 */
#include "random_stream.hpp"

namespace velmora::paint {

uint64_t CRandomStream::Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double CRandomStream::Unit() {
    // Dropping 11 bits leaves 53, as many as a double holds exactly, so even the largest draw
    // stays below 1.
    return double(Next() >> 11) * 0x1.0p-53;
}

double CRandomStream::Range(double low, double high) {
    return low + (high - low) * Unit();
}

int CRandomStream::Below(int count) {
    return static_cast<int>(Next() % static_cast<uint64_t>(count));
}

bool CRandomStream::Chance(double probability) {
    return Unit() < probability;
}

CRandomStream CRandomStream::Fork(uint64_t salt) {
    return CRandomStream(Next() ^ (salt * 0xD1B54A32D192ED03ULL));
}

} // namespace velmora::paint
