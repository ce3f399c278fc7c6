#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in BUILD_DIR and runs each for SECONDS, starting
# from the seed inputs in fuzz/corpus. New inputs go to a scratch copy of the
# corpus, so the seeds stay as they are; an input that fails is kept in
# BUILD_DIR/fuzz. Fails on the first crash or finding.
# Usage: fuzz/run.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
seconds="${2:-60}"

CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DVELMORA_FUZZ=ON -DVELMORA_VALIDATE=ON -DVELMORA_GUI=OFF \
    -DVELMORA_BENCH=OFF -DVELMORA_WERROR=ON
cmake --build "$build" --target road_graph_fuzz bmp_reader_fuzz snapshot_fuzz signals_fuzz script_fuzz edit_fuzz

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# A snapshot holds a hundred log lines per car, so its inputs are longer.
for entry in road_graph:4096 bmp_reader:4096 snapshot:16384 signals:4096 script:4096 edit:4096; do
    target="${entry%%:*}"
    echo "== ${target}_fuzz, ${seconds} s"
    mkdir -p "$scratch/$target"
    cp "$root/fuzz/corpus/$target/"* "$scratch/$target/"
    "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len="${entry#*:}" \
        -artifact_prefix="$build/fuzz/${target}-" "$scratch/$target"
done
