#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Velmora with warnings as errors (and
# the window program once more with Makefiles, in parallel) and runs every
# test: the core, loader and runner tests under AddressSanitizer and
# UndefinedBehaviorSanitizer with the world validated after every change, the
# fuzzers (validating too) for a bounded time each (VELMORA_FUZZ_SECONDS, 60 by
# default), and last the whole suite, the Python module's and the sweep's
# tests among it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fuzz_seconds="${VELMORA_FUZZ_SECONDS:-60}"
"$root/scripts/install-deps.sh"

echo "== Build"
"$root/scripts/build.sh" -DVELMORA_WERROR=ON

echo "== The window program with CMake's default generator, in parallel"
cmake -S "$root" -B "$root/build-make" -G "Unix Makefiles" -DVELMORA_BENCH=OFF
cmake --build "$root/build-make" -j 2 --target velmora

echo "== Core and loader tests under sanitizers, validating the world after every change"
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DVELMORA_WERROR=ON -DVELMORA_SANITIZE=ON \
    -DVELMORA_VALIDATE=ON -DVELMORA_GUI=OFF -DVELMORA_BENCH=OFF
cmake --build "$root/build-sanitize" -j "$(nproc)"
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$(nproc)"

if [ -f "$root/fuzz/run.sh" ]; then
    echo "== Fuzzers, ${fuzz_seconds} s each"
    "$root/fuzz/run.sh" "$root/build-fuzz" "$fuzz_seconds"
fi

echo "== The whole suite"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
