#pragma once

#include <optional>

namespace velmora {

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The keyboard's lock states, where the windowing system tells them (the X
// keyboard extension); nothing where it does not.
std::optional<LockKeys> QueryLockKeys();

} // namespace velmora
