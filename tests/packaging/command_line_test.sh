#!/usr/bin/env bash
# The programs' --help, --version and usage errors, with no display at all:
# the window program must answer them without connecting to one.
# Usage: command_line_test.sh BIN_VELMORA BIN_CLI BIN_WORLDGEN BIN_IMPORT VERSION
set -uo pipefail
velmora="$1" cli="$2" worldgen="$3" import="$4" version="$5"
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

failures=0
# expect STATUS PATTERN PROGRAM ARGS...: the program exits with STATUS and
# its standard output and error together match the extended regex PATTERN.
expect() {
    local status="$1" pattern="$2"
    shift 2
    local output actual
    output="$(cd "$scratch" && timeout 20 "$@" 2>&1)"
    actual=$?
    if [ "$actual" -ne "$status" ] || ! grep -Eq -- "$pattern" <<<"$output"; then
        echo "FAIL: $* -> status $actual (want $status), output:"
        sed 's/^/    /' <<<"$output"
        failures=$((failures + 1))
    fi
}

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

for program in "$velmora" "$cli" "$worldgen" "$import"; do
    name="$(basename "$program")"
    expect 0 "^$name $version\$" "$program" --version
    expect 0 "Copyright \(C\) [0-9]{4}" "$program" --version
    expect 0 "--help" "$program" --help
    expect 2 "$name: .*(unknown|Unknown) option.*bogus" "$program" --bogus
done
expect 0 "^Usage: velmora \[options\] \[FOLDER\|FILE\]" "$velmora" --help
expect 0 "--spawn <N>" "$velmora" -h
expect 0 "^velmora $version\$" "$velmora" -v
expect 2 "^velmora: --spawn expects a count from 0 to [0-9]+, not \"many\"" "$velmora" --spawn many
expect 2 "^velmora: --spawn expects a count" "$velmora" --spawn=-1
expect 2 "^velmora: Missing value after '--spawn'" "$velmora" --spawn
expect 2 "^velmora: unexpected argument \"b\"" "$velmora" a b
expect 2 "^Try \"velmora --help\"" "$velmora" --bogus
expect 0 "^Usage: velmora-worldgen \[options\]" "$worldgen" --help
expect 0 "^Usage: velmora-import \[options\] FILE" "$import" --help
expect 2 "^velmora-import: no FILE to import" "$import" --out world
expect 2 "^velmora-import: no --out DIR" "$import" city.osm
expect 2 "^velmora-import: --bbox expects four numbers W,S,E,N in degrees, not \"13,52\"" \
    "$import" city.osm --out world --bbox 13,52
expect 2 "^velmora-import: the box needs west < east" "$import" city.osm --out w --bbox 14,52,13,53
expect 2 "^velmora-import: the scale must be from 0.5 to 50" "$import" city.osm --out w --scale 0
expect 2 "^velmora-import: --scale and --merge expect a number, not \"far\"" \
    "$import" city.osm --out w --merge far
expect 1 "^velmora-import: city.osm: cannot open: No such file or directory" \
    "$import" city.osm --out world

if [ -n "$(ls -A "$scratch")" ]; then
    echo "FAIL: the programs left files behind: $(ls -A "$scratch")"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "all command lines answered as expected"
exit $((failures > 0))
