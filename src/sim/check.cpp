#include "check.hpp"

#include <cstdio>
#include <cstdlib>

namespace velmora {

void CheckFailed(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: internal check failed: %s\n", file, line, what);
    std::abort();
}

} // namespace velmora
