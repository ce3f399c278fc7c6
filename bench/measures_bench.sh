#!/usr/bin/env bash
# The runner's steps/s with its summary alone and with --measures on top, on
# the bundled city and on a graph-only 10x10 grid: medians of RUNS runs.
#
#   bench/measures_bench.sh [BUILD] [RUNS]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
runs="${2:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tools/worldgen/velmora-worldgen" --columns 10 --rows 10 --graph-only \
    --out "$work/grid" >/dev/null

# The median steps/s of `runs` runs of the runner with the arguments given.
median() {
    for _ in $(seq "$runs"); do
        "$build/src/cli/velmora-cli" "$@" --stats-json - 2>/dev/null |
            python3 -c 'import json, sys; print(json.load(sys.stdin)["timing"]["steps_per_second"])'
    done | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

printf '%-28s %14s %14s %7s\n' city steps/s with-measures ratio
while read -r name folder spawn steps; do
    plain="$(median --dir "$folder" --spawn "$spawn" --steps "$steps")"
    measured="$(median --dir "$folder" --spawn "$spawn" --steps "$steps" --measures)"
    printf '%-28s %14.0f %14.0f %7.3f\n' "$name" "$plain" "$measured" \
        "$(python3 -c "print($measured / $plain)")"
done <<LIST
bundled,200-cars $build/world 200 200000
grid-10x10,1000-cars $work/grid 1000 20000
LIST
