/*
 * Stops the program through std::abort, so no destructors run, when a check fails or a validated
 * world reports a fault.
 */
#include "check.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/world.hpp"

namespace velmora {

void CheckFailed(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: internal check failed: %s\n", file, line, what);
    std::abort();
}

void ValidateAfter([[maybe_unused]] const CWorld& world, [[maybe_unused]] const char* change) {
#ifdef VELMORA_VALIDATE
    if (const std::string fault = world.Validate(); !fault.empty()) {
        // File and line name this spot; `change` points to the caller.
        CheckFailed(__FILE__, __LINE__, (std::string(change) + ": " + fault).c_str());
    }
#endif
}

} // namespace velmora
