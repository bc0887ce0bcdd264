#!/usr/bin/env bash
# Installs, with apt, only the Debian 12 packages this project needs that are not yet present.
# Safe to run again and again: when everything is there it does nothing and needs no network.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  clang libclang-rt-14-dev llvm-14
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcsv-dev libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  fonts-liberation2 fonts-dejavu-core fonts-noto-color-emoji
  xvfb xauth xdotool x11-utils x11-xserver-utils openbox
  dbus-bin dbus-daemon at-spi2-core python3-pyatspi
  librsvg2-bin desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another apt run (an unattended upgrade) may hold the lock for a while; wait for it.
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 update -qq
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
