#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Velmora and runs it on the bundled city.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build/world"
exec "$root/build/src/app/velmora" "$@"
