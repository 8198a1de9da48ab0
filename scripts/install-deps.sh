#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
# Works as root and as a user with sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev
  libwxgtk3.2-dev libcairo2-dev libx11-dev
  libasound2-dev libespeak-ng-dev espeak-ng
  xvfb xauth fonts-dejavu-core
  libxml2-utils geographiclib-tools proj-bin gpsbabel gpsd-clients
  libeccodes-tools libeccodes-data gdal-bin sox
  xdg-utils python3 python3-nmea2
  libsystemd-dev dbus-daemon
  tshark
  poppler-utils ghostscript groff-base
  libtcd-dev xtide-data tcd-utils python3-astral
  clang libclang-rt-14-dev
  libsecret-1-dev libsecret-tools gnome-keyring gpsd
  libgmime-3.0-dev mpack xclip
  libusb-1.0-0-dev
  openbox x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
# Non-interactive, through sudo too (it drops the environment): tshark's
# question about capturing as a normal user keeps its default (no).
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
