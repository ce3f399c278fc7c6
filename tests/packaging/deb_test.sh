#!/usr/bin/env bash
# Builds the Debian package into OUT_DIR as `cpack -G DEB` does, checks the
# relations it declares and runs lintian on it, which must find no errors
# (its warnings are printed).
# Usage: deb_test.sh BUILD_DIR OUT_DIR PYTHON_VERSION (e.g. 3.11, or "" without the module)
set -euo pipefail
build="$1" out="$2" python="$3"
rm -rf "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 || {
    cat "$out.log"
    exit 1
}
deb="$(echo "$out"/velmora_*.deb)"
[ -f "$deb" ] || { echo "FAIL: no package in $out"; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
failures=0
expect_field() {
    grep -Eq -- "$2" <<<"$(field "$1")" || {
        echo "FAIL: $1: $(field "$1") (want $2)"
        failures=$((failures + 1))
    }
}
expect_field Suggests '(^|, )ffmpeg($|,)'
expect_field Depends '(^|, )qt6-qpa-plugins($|,)'
expect_field Depends '(^|, )python3 \(>= 3\.1[1-9]~\)'
if [ -n "$python" ]; then
    next="${python%.*}.$((${python#*.} + 1))"
    expect_field Depends "(^|, )python3 \(>= ${python//./\\.}~\), python3 \(<< ${next//./\\.}\)"
fi
grep -q '\.pyc$' <<<"$(dpkg-deb --contents "$deb")" && {
    echo "FAIL: the package ships byte code"
    failures=$((failures + 1))
}
for script in postinst prerm; do
    grep -q "py3c" <<<"$(dpkg-deb --info "$deb" "$script")" || {
        echo "FAIL: $script does not handle the byte code"
        failures=$((failures + 1))
    }
done

if command -v lintian >/dev/null; then
    # Only the findings count: run as root, lintian also warns about that.
    findings="$(lintian --fail-on none "$deb" 2>&1 | grep -E '^[EWIPXO]: ' || true)"
    if [ -n "$findings" ]; then
        echo "lintian:"
        sed 's/^/    /' <<<"$findings"
    fi
    if grep -q '^E: ' <<<"$findings"; then
        echo "FAIL: lintian finds errors"
        failures=$((failures + 1))
    fi
else
    echo "no lintian: not run"
fi
[ "$failures" -eq 0 ] && echo "$(basename "$deb") built"
exit $((failures > 0))
