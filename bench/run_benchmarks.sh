#!/usr/bin/env bash
# Speed and memory of the headless runner on generated grid cities of 1,000,
# 10,000 and 100,000 cars, as medians of several runs. With --sumo it also
# runs SUMO on a comparable grid with 10,000 vehicles and prints both
# programs' vehicle updates per second side by side. With --python it also
# steps the 100,000-car city from Python and compares with the runner.
#
# Usage: bench/run_benchmarks.sh [--runs N] [--python] [--sumo] [--install-sumo]
#   --runs N        runs per measurement (default 5; SUMO runs 3 times)
#   --python        Python module against the runner, 100,000 cars
#   --sumo          compare with SUMO if it is installed
#   --install-sumo  install Debian's sumo and sumo-tools first (implies --sumo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=5
sumo=no
python=no
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --sumo) sumo=yes; shift ;;
    --python) python=yes; shift ;;
    --install-sumo)
        sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq sumo sumo-tools
        sumo=yes; shift ;;
    *) echo "usage: $0 [--runs N] [--python] [--sumo] [--install-sumo]" >&2; exit 2 ;;
    esac
done

cli="$root/build/src/cli/velmora-cli"
worldgen="$root/build/tools/worldgen/velmora-worldgen"
if [ ! -x "$cli" ] || [ ! -x "$worldgen" ]; then
    "$root/scripts/build.sh" >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# A square grid of about one junction per ten cars.
side_for() { awk -v cars="$1" 'BEGIN { s = int(sqrt(cars / 10)); if (s * s * 10 < cars) s++; print s }'; }

# velmora_run CARS STEPS: prints "car-steps-per-second bytes-per-car" of one run.
velmora_run() {
    local cars="$1" steps="$2" city="$work/city-$1"
    [ -d "$city" ] || "$worldgen" --graph-only --columns "$(side_for "$cars")" \
        --rows "$(side_for "$cars")" --out "$city" >/dev/null
    "$cli" --dir "$city" --spawn "$cars" --steps "$steps" --stats-json - |
        /usr/bin/python3 -c 'import json, sys; s = json.load(sys.stdin)
t = s["timing"]
print(t["car_steps_per_second"], t["bytes_per_car"])'
}

declare -A velmora_ups
printf '%-9s %-8s %-8s %-18s %-14s %s\n' cars grid steps car-steps/s steps/s bytes/car
for entry in 1000:5000 10000:1500 100000:400; do
    cars="${entry%%:*}"
    steps="${entry##*:}"
    : >"$work/speeds"
    for _ in $(seq "$runs"); do
        velmora_run "$cars" "$steps" >>"$work/speeds"
    done
    speed=$(cut -d' ' -f1 "$work/speeds" | median)
    memory=$(cut -d' ' -f2 "$work/speeds" | median)
    velmora_ups[$cars]="$speed"
    side=$(side_for "$cars")
    printf '%-9s %-8s %-8s %-18.0f %-14.1f %s\n' "$cars" "${side}x${side}" "$steps" "$speed" \
        "$(awk -v s="$speed" -v c="$cars" 'BEGIN { print s / c }')" "$memory"
done

if [ "$python" = yes ]; then
    echo
    echo "100,000 cars for 400 steps, median car-steps/s of $runs runs:"
    PYTHONPATH="$root/build/python" /usr/bin/python3 "$root/bench/python_speed.py" \
        "$work/city-100000" 100000 400 "$cli" "$runs" | sed 's/^/  /'
fi

[ "$sumo" = yes ] || exit 0
if ! command -v sumo >/dev/null || ! command -v netgenerate >/dev/null; then
    echo "SUMO is not installed; run with --install-sumo" >&2
    exit 1
fi
export SUMO_HOME="${SUMO_HOME:-/usr/share/sumo}"

# The comparable grid: as many junctions, all with traffic lights, one lane
# each way, roads as long as Velmora's (209 and 175 map pixels, taken as
# metres); 10,000 vehicles on random routes long enough to stay on the road,
# inserted at the start, routed beforehand so that routing is not timed.
cars=10000
side=$(side_for "$cars")
(
    cd "$work"
    netgenerate --grid --grid.x-number "$side" --grid.y-number "$side" --grid.x-length 209 \
        --grid.y-length 175 --default.lanenumber 1 --default-junction-type traffic_light \
        --no-turnarounds true -o grid.net.xml >/dev/null
    python3 "$SUMO_HOME/tools/randomTrips.py" -n grid.net.xml -o trips.xml -r routes.rou.xml \
        --begin 0 --end 1 --period "$(awk -v c="$cars" 'BEGIN { print 1 / c }')" \
        --min-distance 1500 --seed 42 >/dev/null 2>&1
)
: >"$work/sumo-ups"
for _ in 1 2 3; do
    sumo -n "$work/grid.net.xml" -r "$work/routes.rou.xml" --step-length 0.05 --begin 0 \
        --end 30 --no-step-log true --no-warnings true --duration-log.statistics true \
        >"$work/sumo.log" 2>&1
    sed -n 's/^ UPS: \(.*\)$/\1/p' "$work/sumo.log" >>"$work/sumo-ups"
done
running=$(sed -n 's/^ Running: \(.*\)$/\1/p' "$work/sumo.log")
sumo_ups=$(median <"$work/sumo-ups")
ours="${velmora_ups[$cars]}"
echo
printf 'Grid %sx%s, %s vehicles (SUMO: %s running at the end), median vehicle updates per second:\n' \
    "$side" "$side" "$cars" "$running"
printf '  Velmora  %15.0f\n  SUMO     %15.0f\n  ratio    %15.1f\n' "$ours" "$sumo_ups" \
    "$(awk -v a="$ours" -v b="$sumo_ups" 'BEGIN { print a / b }')"
