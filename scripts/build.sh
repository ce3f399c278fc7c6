#!/usr/bin/env bash
# Configures and builds Velmora into build/ (extra arguments go to CMake).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja "$@"
cmake --build "$root/build" -j "$(nproc)"
