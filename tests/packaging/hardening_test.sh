#!/usr/bin/env bash
# Every installed program and library is built as Debian hardens its own:
# position independent, relocations read-only before start (RELRO and
# BIND_NOW), a stack protector; and every compile of the build had the
# checked buffer functions and format string errors.
# Usage: hardening_test.sh BUILD_DIR
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

checked=0
while IFS= read -r -d '' file; do
    head -c 4 "$file" | grep -q $'^\x7fELF' || continue
    name="${file#"$stage"/}"
    checked=$((checked + 1))
    grep -Eq "Type: +DYN" <<<"$(readelf -hW "$file")" || fail "$name: not position independent"
    grep -q "GNU_RELRO" <<<"$(readelf -lW "$file")" || fail "$name: no RELRO segment"
    grep -Eq "\((FLAGS|FLAGS_1)\).*\bNOW\b" <<<"$(readelf -dW "$file")" ||
        fail "$name: not bound now"
    grep -q "__stack_chk_fail" <<<"$(readelf --dyn-syms -W "$file")" ||
        fail "$name: no stack protector"
done < <(find "$stage/usr" -type f \( -path "*/bin/*" -o -name "*.so" \) -print0)
[ "$checked" -gt 0 ] || fail "no programs installed"

# Whether a program calls a checked function depends on its code, so the
# flags are checked where they are given: on every compile.
commands="$build/compile_commands.json"
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security; do
    missing="$(grep '"command"' "$commands" | grep -cv -- " $flag " || true)"
    [ "$missing" -eq 0 ] || fail "$missing compiles without $flag"
done

[ "$failures" -eq 0 ] && echo "$checked programs and libraries hardened"
exit $((failures > 0))
