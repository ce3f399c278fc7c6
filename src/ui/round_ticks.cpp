/*
 * Rounds a value up to 1, 2 or 5 times a power of ten, at least 1.
 */
#include "ui/round_ticks.hpp"

#include <initializer_list>

namespace velmora {

double RoundTop(double value) {
    double top = 1;
    while (top < value) {
        // For 30, top runs 2, 5, 10, 20, 50.
        for (const double factor : {2.0, 2.5, 2.0}) {
            top *= factor;
            if (top >= value) {
                break;
            }
        }
    }
    return top;
}

} // namespace velmora
