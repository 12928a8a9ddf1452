#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test, and Ruffle (the Flash player that runs
# in a web view) into .deps/ruffle, where the build takes it from. Idempotent and quiet.
set -euo pipefail
cd "$(dirname "$0")/.."
# openbox: a small window manager, for the tests of which window is seen on top under one.
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-multimedia-dev qt6-serialport-dev libqt6opengl6-dev qt6-qpa-plugins libxcb1-dev
  libopencv-dev libsdl2-dev libsndfile1-dev libfluidsynth-dev timgm6mb-soundfont libwmf-dev libexpat1-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  pulseaudio pulseaudio-utils espeak-ng sox libsox-fmt-all ffmpeg xvfb xauth xdotool openbox imagemagick xdg-utils fonts-liberation
)
# Slide shows (LibreOffice Impress) and Flash films (Qt WebEngine, and Node's npm for Ruffle): large, so without
# the packages they only recommend.
PACKAGES_SENSE_RECOMANATS=(libreoffice-impress qt6-webengine-dev)
# Debian's Node and npm, unless a Node with its own npm is there already (Debian's npm cannot sit beside it).
command -v npm >/dev/null || PACKAGES_SENSE_RECOMANATS+=(nodejs npm)
RUFFLE_VERSIO=0.6.0

falten() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
missing=($(falten "${PACKAGES[@]}"))
missing_nr=($(falten "${PACKAGES_SENSE_RECOMANATS[@]}"))
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_nr[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
  [ ${#missing_nr[@]} -eq 0 ] || $SUDO apt-get install -y -qq --no-install-recommends "${missing_nr[@]}" >/dev/null
fi

# Ruffle, pinned; the program reads it from its own folder and fetches nothing.
RUFFLE=.deps/ruffle
if ! grep -Eqs "\"version\": ?\"$RUFFLE_VERSIO\"" "$RUFFLE/node_modules/@ruffle-rs/ruffle/package.json"; then
  mkdir -p "$RUFFLE"
  npm install --prefix "$RUFFLE" --no-save --no-audit --no-fund --loglevel=error "@ruffle-rs/ruffle@$RUFFLE_VERSIO" >/dev/null
fi
