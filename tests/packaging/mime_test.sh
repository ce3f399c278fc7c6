#!/usr/bin/env bash
# Saved simulations are known to the desktop: the installed MIME package
# compiles into a MIME database without complaint, a snapshot that the runner
# saves matches its name pattern and its magic, and the desktop entry opens
# the type with a file argument. Skips (77) without update-mime-database.
# Usage: mime_test.sh BUILD_DIR BIN_CLI
set -euo pipefail
build="$1" cli="$2"
command -v update-mime-database >/dev/null || { echo "no update-mime-database: skipped"; exit 77; }
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
share="$stage/usr/share"
package="$(echo "$share"/mime/packages/*.xml)"
[ -f "$package" ] || { echo "FAIL: no MIME package installed"; exit 1; }

mkdir -p "$stage/db/mime/packages"
cp "$package" "$stage/db/mime/packages/"
complaints="$(XDG_DATA_HOME="$stage/db" update-mime-database "$stage/db/mime" 2>&1)"
[ -z "$complaints" ] || { echo "FAIL: update-mime-database: $complaints"; exit 1; }
type="$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$package")"
[ -f "$stage/db/mime/$type.xml" ] || { echo "FAIL: $type is not in the compiled database"; exit 1; }

"$cli" --dir "$build/world" --steps 3 --save-state "$stage/city.velmora"
/usr/bin/python3 - "$package" "$stage/city.velmora" <<'PYTHON'
"""The file matches the package's glob and one of its string magics."""
import fnmatch, os, sys
import xml.etree.ElementTree as ET

ns = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
kind = ET.parse(sys.argv[1]).getroot().find("m:mime-type", ns)
path = sys.argv[2]
globs = [g.get("pattern") for g in kind.findall("m:glob", ns)]
assert any(fnmatch.fnmatch(os.path.basename(path), g) for g in globs), globs
data = open(path, "rb").read()

def matches(match):
    value = match.get("value").encode()
    first, _, last = match.get("offset").partition(":")
    end = int(last or first) + len(value)
    return data.find(value, int(first), end) >= 0

rules = kind.findall("m:magic/m:match", ns)
assert rules and any(matches(m) for m in rules), data[:300]
PYTHON

desktop="$share/applications/org.velmora.Velmora.desktop"
grep -Eq "^MimeType=(.*;)?$type;" "$desktop" || { echo "FAIL: the desktop entry does not name $type"; exit 1; }
grep -Eq "^Exec=.* %[fFuU]" "$desktop" || { echo "FAIL: the desktop entry takes no file"; exit 1; }
echo "$type: known, matched and opened by the desktop entry"
