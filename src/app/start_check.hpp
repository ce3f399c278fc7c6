#pragma once

#include "app/start_options.hpp"

namespace velmora {

// `velmora --check`, for scripts and tests: starts the window program on the
// simulation the command line names, on the offscreen platform, so that no
// display is needed and nothing waits for a person. Prints the simulation's
// world folder, step, junctions and cars on standard output and returns 0;
// when it cannot start, the reason is on standard error and it returns 1.
// `argc` and `argv` are main()'s, for QApplication.
int RunStartCheck(const StartOptions& options, int& argc, char* argv[]);

} // namespace velmora
