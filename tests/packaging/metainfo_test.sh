#!/usr/bin/env bash
# The installed AppStream metainfo passes appstreamcli's pedantic validation
# (with the desktop entry it launches), lists every installed program and the
# type of saved simulations, and points at screenshots that the source tree
# holds, at the size it states. Skips (77) without appstreamcli.
# Usage: metainfo_test.sh BUILD_DIR SCREENSHOT_DIR
set -euo pipefail
build="$1" screenshots="$2"
command -v appstreamcli >/dev/null || { echo "no appstreamcli: skipped"; exit 77; }
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
share="$stage/usr/share"
metainfo="$share/metainfo/org.velmora.Velmora.metainfo.xml"

# The one note left is the upper case in the id, which is also the desktop
# entry's name that menus and docks remember.
report="$(appstreamcli validate-tree --pedantic --no-net "$stage")" || {
    echo "FAIL: $report"
    exit 1
}
issues="$(grep -E '^ *[EWIP]: ' <<<"$report" | grep -v 'cid-contains-uppercase-letter' || true)"
[ -z "$issues" ] || { echo "FAIL: appstreamcli: $issues"; exit 1; }

listed="$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo" | sort)"
installed="$(ls "$stage/usr/bin" | sort)"
[ "$listed" = "$installed" ] || {
    echo "FAIL: the metainfo lists [$(echo $listed)], the package installs [$(echo $installed)]"
    exit 1
}
type="$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$share"/mime/packages/*.xml)"
grep -q "<mediatype>$type</mediatype>" "$metainfo" || { echo "FAIL: $type is not provided"; exit 1; }

shots=0
while read -r width height url; do
    shot="$screenshots/${url##*/}"
    file "$shot" | grep -q "PNG image data, $width x $height" || {
        echo "FAIL: $url: $(file "$shot") (want $width x $height)"
        exit 1
    }
    shots=$((shots + 1))
done < <(sed -n 's:.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(https\://[^<]*\)</image>.*:\1 \2 \3:p' "$metainfo")
[ "$shots" -gt 0 ] || { echo "FAIL: no screenshots"; exit 1; }
echo "metainfo valid, $(wc -w <<<"$listed") programs, $shots screenshots"
