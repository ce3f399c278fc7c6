#!/usr/bin/env bash
# Every manual page that the build makes has the sections a reader looks for,
# its options under OPTIONS, a COPYRIGHT whose lines do not run together, and
# no roff that man warns about.
# Usage: manual_pages_test.sh DIR (the folder that holds the *.1.gz pages)
set -uo pipefail
export LC_ALL=C.UTF-8
dir="$1"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# section PAGE NAME: the page's section NAME as man shows it, without the
# heading, with the spaces that justify its lines squeezed.
section() {
    MANWIDTH=80 man --warnings -l "$1" 2>/dev/null | awk -v want="$2" '
        /^[A-Z][A-Z ]*$/ { inside = ($0 == want); next }
        inside { gsub(/  +/, " "); print }'
}

pages=("$dir"/*.1.gz)
[ -e "${pages[0]}" ] || { echo "FAIL: no manual pages in $dir"; exit 1; }
for page in "${pages[@]}"; do
    name="$(basename "$page" .1.gz)"
    headings="$(zcat "$page" | sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p')"
    for want in NAME SYNOPSIS DESCRIPTION OPTIONS EXAMPLES FILES COPYRIGHT; do
        grep -qx "$want" <<<"$headings" || fail "$name: no $want section"
    done
    warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$name: man warns: $warnings"
    grep -Eq "^ +$name - [a-z]" <<<"$(section "$page" NAME)" ||
        fail "$name: NAME is not \"$name - summary\""
    grep -q -- "--help" <<<"$(section "$page" OPTIONS)" || fail "$name: --help is not under OPTIONS"
    copyright="$(section "$page" COPYRIGHT)"
    grep -Eq "^ +Copyright (©|\(C\)) [0-9]{4}.*\.$" <<<"$copyright" ||
        fail "$name: the copyright line runs on: $copyright"
    grep -q "GNU General Public License" <<<"$copyright" || fail "$name: COPYRIGHT names no licence"
done
[ "$failures" -eq 0 ] && echo "${#pages[@]} manual pages complete"
exit $((failures > 0))
