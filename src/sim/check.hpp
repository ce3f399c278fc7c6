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

// Reports the broken invariant on stderr and aborts.
[[noreturn]] void CheckFailed(const char* file, int line, const char* what);

} // namespace velmora
