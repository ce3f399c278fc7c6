#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Velmora need
# (with --screenshots, also what scripts/screenshots.sh needs).
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev libgl-dev
    libx11-dev
    libgtest-dev libbenchmark-dev
    nlohmann-json3-dev
    libosmium2-dev libprotozero-dev libbz2-dev zlib1g-dev libexpat1-dev
    clang libclang-rt-14-dev
    ffmpeg
    desktop-file-utils appstream shared-mime-info file dpkg-dev lintian help2man man-db
    python3-dev pybind11-dev python3-pybind11 python3-numpy
    python3-distributed python3-pytest python3-matplotlib
)
# scripts/screenshots.sh also drives the window on a virtual screen.
if [ "${1:-}" = --screenshots ]; then
    packages+=(xvfb xauth imagemagick xdotool)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
