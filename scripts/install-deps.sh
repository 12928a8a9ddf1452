#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Idempotent and quiet.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-multimedia-dev qt6-serialport-dev libqt6opengl6-dev qt6-qpa-plugins
  libopencv-dev libsdl2-dev libsndfile1-dev libfluidsynth-dev timgm6mb-soundfont libwmf-dev libexpat1-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  pulseaudio pulseaudio-utils espeak-ng sox libsox-fmt-all ffmpeg xvfb xauth xdotool imagemagick xdg-utils fonts-liberation
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
