#!/usr/bin/env bash
# Installs the package that packaging.deb built into a scratch copy of this
# machine (an overlay over / in a private mount namespace, so the machine
# itself is not changed), uses it, and purges it again: installed, its Python
# modules are compiled, the MIME and desktop databases know saved simulations
# and the runner runs the installed city; purged, nothing of it is left in
# /usr or /etc, byte code included. Skips (77) without root or mount
# namespaces.
# Usage: deb_install_test.sh DEB_DIR
set -euo pipefail
if [ "${1:-}" != --inside ]; then
    deb="$(echo "$1"/velmora_*.deb)"
    [ -f "$deb" ] || { echo "FAIL: no package in $1 (packaging.deb makes it)"; exit 1; }
    if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
        echo "needs root and mount namespaces: skipped"
        exit 77
    fi
    exec unshare --mount --propagation private "$0" --inside "$deb"
fi
deb="$2"

# The scratch root: this machine's root file system below, a tmpfs above.
scratch="$(mktemp -d)"
mount -t tmpfs tmpfs "$scratch"
mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
root="$scratch/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$root" ||
    { echo "no overlay file system: skipped"; exit 77; }
mount --rbind /dev "$root/dev"
mount -t proc proc "$root/proc"
mount -t tmpfs tmpfs "$root/tmp"
cp "$deb" "$root/tmp/velmora.deb"
in_root() { chroot "$root" env LC_ALL=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
installed() { in_root dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
files() { (cd "$root" && find usr etc -xdev | sort); }

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

before="$(files)"
in_root dpkg -i /tmp/velmora.deb >"$scratch/install.log" 2>&1 || {
    cat "$scratch/install.log"
    fail "dpkg -i"
    exit 1
}
site="$root/usr/lib/python3/dist-packages"
compiled="$(find "$site" -path "*velmora*" -name "*.pyc" -printf '%P\n' | sort)"
for module in __pycache__/velmora_sweep velmora/__pycache__/__init__ velmora/__pycache__/env; do
    grep -q "^$module\.cpython-.*\.pyc$" <<<"$compiled" || fail "$module is not compiled: [$compiled]"
done
type=application/x-velmora-simulation
if installed shared-mime-info; then
    [ -f "$root/usr/share/mime/$type.xml" ] || fail "the MIME database does not know $type"
fi
if installed desktop-file-utils; then
    grep -q "^$type=.*org.velmora.Velmora.desktop" "$root/usr/share/applications/mimeinfo.cache" ||
        fail "the desktop database does not open $type with Velmora"
fi
in_root velmora-cli --dir /usr/share/velmora/world --steps 20 --save-state /tmp/run.velmora ||
    fail "the installed runner does not run the installed city"
in_root python3 -c "import velmora, velmora_sweep" || fail "the installed modules do not import"

in_root dpkg --purge velmora >"$scratch/purge.log" 2>&1 || {
    cat "$scratch/purge.log"
    fail "dpkg --purge"
}
left="$(comm -13 <(echo "$before") <(files))"
[ -z "$left" ] || fail "left behind after purging: $left"
if installed shared-mime-info && [ -e "$root/usr/share/mime/$type.xml" ]; then
    fail "the MIME database still knows $type"
fi
[ "$failures" -eq 0 ] && echo "installed, used and purged without a trace"
exit $((failures > 0))
