#pragma once

// Checks that stay in release builds. They guard the invariants whose breach
// would make the core read or write outside its arrays (a car sent off the
// road graph, a junction number out of range): stopping at once with the
// place named beats corrupting memory and going on.
#define VELMORA_CHECK(condition, what)                                                             \
    do {                                                                                           \
        if (!(condition)) [[unlikely]] {                                                           \
            ::velmora::CheckFailed(__FILE__, __LINE__, what);                                      \
        }                                                                                          \
    } while (false)

namespace velmora {

class CWorld;

// Reports the broken invariant on stderr and aborts.
[[noreturn]] void CheckFailed(const char* file, int line, const char* what);

// In validating builds every change to the world is followed by a check of
// the whole world, so that a fault stops the program where it happened;
// `change` names it. Other builds check nothing here.
void ValidateAfter(const CWorld& world, const char* change);

} // namespace velmora
