#!/usr/bin/env bash
# Installs the build into a staging folder and checks what a desktop needs:
# the files in their conventional places, the desktop entry valid (the
# metainfo and the MIME package have tests of their own), and the installed
# window program, started from an empty folder, running on the installed city.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
prefix="$stage/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null

share="$prefix/share"
for file in bin/velmora bin/velmora-cli bin/velmora-worldgen bin/velmora-import bin/velmora-sweep \
    bin/velmora-compare lib/python3/dist-packages/velmora_sweep.py \
    lib/python3/dist-packages/velmora_compare.py \
    share/velmora/world/World.txt share/velmora/world/Map.bmp share/velmora/world/Roads.txt \
    "share/velmora/world/Car1 we l ll.bmp" \
    share/applications/org.velmora.Velmora.desktop \
    share/metainfo/org.velmora.Velmora.metainfo.xml share/mime/packages/org.velmora.Velmora.xml \
    share/doc/velmora/copyright share/doc/velmora/changelog.gz \
    share/man/man1/velmora.1.gz share/man/man1/velmora-cli.1.gz share/man/man1/velmora-worldgen.1.gz \
    share/man/man1/velmora-import.1.gz share/man/man1/velmora-sweep.1.gz \
    share/man/man1/velmora-compare.1.gz; do
    [ -f "$prefix/$file" ] || { echo "FAIL: not installed: $file"; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x${size}/apps/velmora.png"
    file "$icon" | grep -q "PNG image data, $size x $size" || {
        echo "FAIL: no ${size}x${size} icon: $(file "$icon")"
        exit 1
    }
done

desktop-file-validate "$share/applications/org.velmora.Velmora.desktop"

# The window program finds the city relative to itself, so the staged copy
# runs on the staged city.
empty="$stage/empty"
mkdir "$empty"
report="$(cd "$empty" &&
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$prefix/bin/velmora" --check)"
echo "$report"
grep -qx "world: $share/velmora/world" <<<"$report"
grep -qx "step: 0" <<<"$report"
grep -Eqx "junctions: [1-9][0-9]*" <<<"$report"
grep -qx "cars: 9" <<<"$report"
[ -z "$(ls -A "$empty")" ] || { echo "FAIL: files left in the working folder"; exit 1; }
# The sweep command finds its module and the installed runner beside it.
"$prefix/bin/velmora-sweep" --help | grep -q "^Usage: velmora-sweep" ||
    { echo "FAIL: velmora-sweep does not start"; exit 1; }
"$prefix/bin/velmora-sweep" --version | grep -q "^velmora-sweep [0-9]" ||
    { echo "FAIL: velmora-sweep has no --version"; exit 1; }
"$prefix/bin/velmora-compare" --help | grep -q "^Usage: velmora-compare" ||
    { echo "FAIL: velmora-compare does not start"; exit 1; }
"$prefix/bin/velmora-compare" --version | grep -q "^velmora-compare [0-9]" ||
    { echo "FAIL: velmora-compare has no --version"; exit 1; }
PYTHONPATH="$prefix/lib/python3/dist-packages" /usr/bin/python3 -c "
import sys, velmora_sweep
sys.argv[0] = '$prefix/bin/velmora-sweep'
runner = velmora_sweep.default_binary('velmora-cli', '../../src/cli/velmora-cli')
assert runner == '$prefix/bin/velmora-cli', runner
" || { echo "FAIL: velmora-sweep does not default to the installed runner"; exit 1; }

# The Python module, when the build has one, imports from where Debian's
# python3 looks under the prefix and runs the installed city.
if [ -d "$build/python/velmora" ]; then
    PYTHONPATH="$prefix/lib/python3/dist-packages" /usr/bin/python3 -c "
import sys, velmora
assert velmora.__file__.startswith('$prefix/'), velmora.__file__
world = velmora.World.load('$share/velmora/world')
world.step(10)
assert world.car_count == 9
" || { echo "FAIL: the installed Python module does not run"; exit 1; }
fi
echo "installed and started as expected"
