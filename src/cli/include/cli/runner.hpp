#pragma once

#include <ostream>

#include "cli/options.hpp"

namespace velmora::cli {

// Loads the world of `options`, runs it and writes what the options ask for:
// logs and a dump to "-" on `out`, the summary and the progress bar on `err`
// (the bar only if `showProgress`). Errors in the world, the script or an
// output file are raised as exceptions whose text names the file.
void RunCli(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress);

} // namespace velmora::cli
