#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Velmora with warnings as errors and
# runs every test: the whole suite, the core and loader tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzzers for a
# bounded time each (VELMORA_FUZZ_SECONDS, 60 by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fuzz_seconds="${VELMORA_FUZZ_SECONDS:-60}"
"$root/scripts/install-deps.sh"

echo "== Build and test"
"$root/scripts/build.sh" -DVELMORA_WERROR=ON
QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

echo "== Core and loader tests under sanitizers"
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DVELMORA_WERROR=ON -DVELMORA_SANITIZE=ON \
    -DVELMORA_GUI=OFF -DVELMORA_BENCH=OFF
cmake --build "$root/build-sanitize" -j "$(nproc)"
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$(nproc)"

if [ -f "$root/fuzz/run.sh" ]; then
    echo "== Fuzzers, ${fuzz_seconds} s each"
    "$root/fuzz/run.sh" "$root/build-fuzz" "$fuzz_seconds"
fi
