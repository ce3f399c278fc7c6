#!/usr/bin/env bash
# Takes the screenshots that the AppStream metainfo shows, of the window
# program of a build on a 1280x800 virtual screen, with settings of its own:
# packaging/screenshots/city.png, the bundled city with its traffic running,
# and inspector.png, the window stopped at a step with the inspector on a car
# that waits at a red light (the runner finds one), its log in English.
# Usage: scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
spawn=40 step=400

if [ -z "${VELMORA_SCREENSHOT_SCREEN:-}" ]; then
    "$root/scripts/install-deps.sh" --screenshots
    VELMORA_SCREENSHOT_SCREEN=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build"
fi

car="$("$build/src/cli/velmora-cli" --dir "$build/world" --spawn "$spawn" --steps "$step" \
    --dump - --dump-every "$step" 2>/dev/null | tail -n 1 | /usr/bin/python3 -c '
import json, sys
cars = json.load(sys.stdin)["cars"]
print(next(k for k, car in enumerate(cars) if car["reason"] == "red-light"))')"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
shots="$root/packaging/screenshots"
mkdir -p "$shots"

# start_window: a fresh window on the bundled city with its first settings,
# filling the screen and taking the keys.
start_window() {
    rm -rf "$home/.config"
    (cd "$build/world" && HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        exec "$build/src/app/velmora" --spawn "$spawn") &
    window_pid=$!
    window="$(xdotool search --sync --onlyvisible --class velmora | head -n 1)"
    xdotool windowmove "$window" 0 0 windowsize "$window" 1280 800
    xdotool windowfocus --sync "$window"
    sleep 2
}
# answer TEXT: types TEXT into the open dialog and closes it; without a window
# manager the keys then go nowhere until the window takes them back.
answer() {
    xdotool type "$1"
    keys Return
    xdotool windowfocus --sync "$window"
}
# keys KEY...: each key after the one before has taken effect.
keys() {
    for key in "$@"; do
        xdotool key "$key"
        sleep 1
    done
}
# shot NAME: the screen as packaging/screenshots/NAME.png; then the window ends.
shot() {
    import -window root -define png:exclude-chunks=date,time "$shots/$1.png"
    kill "$window_pid"
    wait "$window_pid" || true
}

start_window
keys alt+c p
sleep 8
shot city

start_window
keys ctrl+j
answer "$step"
sleep 5
keys ctrl+g
answer "$car"
keys ctrl+alt+e
shot inspector
echo "car $car at step $step: $shots/city.png, $shots/inspector.png"
