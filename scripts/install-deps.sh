#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Kelomira need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-qpa-plugins libgl-dev
  # The statistics window's charts; Debian's Qt Charts CMake files need the OpenGL module's, which its
  # package does not bring.
  qt6-charts-dev libqt6opengl6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev tzdata
  faketime sqlite3
  libzip-dev libzstd-dev pkgconf libpugixml-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  kdeedu-kvtml-data
  clang
  xvfb xauth xdotool x11-xkb-utils
  desktop-file-utils appstream dpkg-dev
  fonts-dejavu-core fonts-liberation
  # Speech: espeak-ng runs as a process of its own; Qt Multimedia plays what it makes; CLD2 tells a
  # column's language. The sound smoke run hears the program through a PulseAudio null sink of its own.
  espeak-ng qt6-multimedia-dev libcld2-dev
  pulseaudio pulseaudio-utils
)
# The FSRS oracle tests run ts-fsrs and fsrs-rs's binding under Node; a node already on PATH (with its own
# npm) is kept. The binding needs Node 20 or later, newer than Debian 12's: under Debian's Node 18 the fit
# oracle fails and says so.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
  fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
