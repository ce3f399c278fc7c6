#!/usr/bin/env bash
# Runs the same runs with two builds and compares every output byte for byte:
# the bundled world's files, dumps, logs (Russian and English), series, the summary's results, a snapshot
# and its continuation, frames, a script's dump and output, and a larger
# graph-only city. Prints one line per output and exits 1 when any differs.
#
#   bench/compare_builds.sh OLD_BUILD NEW_BUILD [STEPS]
#
# The summary's timing and memory figures (steps/s, car-steps/s, bytes per
# car) measure the machine and the build, not the simulation, so they are left
# out of the comparison, and so is its version; so is the trailing "id" of a
# car in a dump when only one of the builds writes it.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OLD_BUILD NEW_BUILD [STEPS]" >&2; exit 2; }
old="$(cd "$1" && pwd)"
new="$(cd "$2" && pwd)"
steps="${3:-5000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

world="$old/world"
"$old/tools/worldgen/velmora-worldgen" --columns 10 --rows 10 --graph-only --out "$work/grid" >/dev/null

cat >"$work/script.txt" <<'EOF'
0 add 3
10 add 5
40 remove 2
60 log 1
120 add 7
200 remove 0
250 log 4
EOF

run_all() {
    local cli="$1/src/cli/velmora-cli" out="$work/$2"
    mkdir -p "$out/frames"
    exec 3>&2 2>"$out/stderr.txt"
    "$1/tools/worldgen/velmora-worldgen" --out "$out/bundled_world" >/dev/null
    "$cli" --dir "$world" --spawn 300 --steps "$steps" --dump "$out/dump.jsonl" --dump-every 25 \
        --log 3 --series "$out/series.csv" --stats-json "$out/stats.json" >"$out/log.txt"
    "$cli" --dir "$world" --spawn 300 --steps "$steps" --log 3 --log-language en >"$out/log_en.txt"
    "$cli" --dir "$world" --spawn 300 --steps 1000 --save-state "$out/half.velmora" >/dev/null
    "$cli" --load-state "$out/half.velmora" --steps 2000 --dump "$out/continued.jsonl" --dump-every 50 \
        --log 5 >"$out/continued_log.txt"
    "$cli" --dir "$world" --spawn 40 --steps 200 --frames "$out/frames" --frames-every 100 >/dev/null
    "$cli" --dir "$world" --steps 300 --script "$work/script.txt" --dump "$out/script.jsonl" \
        --dump-every 10 >"$out/script_out.txt"
    "$cli" --dir "$work/grid" --spawn 1000 --seed 9 --steps "$((steps * 4))" --dump "$out/grid.jsonl" \
        --dump-every 500 --log 17 --series "$out/grid_series.csv" --stats-json "$out/grid_stats.json" \
        >"$out/grid_log.txt"
    # Keep only what the simulation decides: the figures of speed and memory vary.
    for stats in "$out/stats.json" "$out/grid_stats.json"; do
        sed -E -e 's/"timing":\{[^}]*\}//' -e 's/"version":"[^"]*",//' \
            -e 's/"(steps_per_second|car_steps_per_second|bytes_per_car|seconds)":[^,}]*,?//g' \
            "$stats" >"$stats.results"
        rm "$stats"
    done
    for dump in "$out"/*.jsonl; do
        sed -E 's/,"id":[0-9]+\}/}/g' "$dump" >"$dump.cars" && mv "$dump.cars" "$dump"
    done
    exec 2>&3 3>&-
}

run_all "$old" old
run_all "$new" new

status=0
while IFS= read -r file; do
    if cmp -s "$work/old/$file" "$work/new/$file"; then
        echo "same      ${file#./}"
    else
        echo "DIFFERENT ${file#./}"
        status=1
    fi
done < <(cd "$work/old" && find . -type f | sort)
exit $status
