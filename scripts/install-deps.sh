#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test, and Ruffle (the Flash player that runs
# in a web view) into .deps/ruffle, where the build takes it from. Idempotent and quiet.
set -euo pipefail
cd "$(dirname "$0")/.."
# openbox: a small window manager, for the tests of which window is seen on top under one. gdb: the stacks of a
# test's child that overstays its wait.
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-multimedia-dev qt6-serialport-dev libqt6opengl6-dev qt6-qpa-plugins libxcb1-dev libxcb-damage0-dev
  libopencv-dev libsdl2-dev libsndfile1-dev libfluidsynth-dev libpulse-dev timgm6mb-soundfont libwmf-dev libgif-dev libexpat1-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  pulseaudio pulseaudio-utils espeak-ng sox libsox-fmt-all ffmpeg xvfb xauth xdotool openbox imagemagick xdg-utils fonts-liberation
  gdb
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
  # Another install (the desktop's automatic updates, often right after start-up) holds the package tools' locks
  # for minutes: wait for it, up to ESPERA seconds, rather than fail. apt waits for the package database itself
  # (DPkg::Lock::Timeout), but not for the package lists (apt-get update) nor the downloads: those are waited for
  # here, by who holds the locks (lslocks: util-linux, always there).
  ESPERA=600
  fi_espera=$((SECONDS + ESPERA))
  avisat=0
  bloquejat() {
    $SUDO lslocks --noheadings --output PATH 2>/dev/null |
      grep -Fxq -e /var/lib/dpkg/lock-frontend -e /var/lib/dpkg/lock -e /var/lib/apt/lists/lock \
        -e /var/cache/apt/archives/lock
  }
  esperar_paquets() {
    while bloquejat && [ $SECONDS -lt $fi_espera ]; do
      [ $avisat -eq 1 ] || echo "waiting for the package database (held by another install)..."
      avisat=1
      sleep 2
    done
  }
  apt_get() { # apt-get's arguments
    esperar_paquets
    $SUDO apt-get -o DPkg::Lock::Timeout=$((fi_espera > SECONDS ? fi_espera - SECONDS : 0)) "$@"
  }
  apt_get update -qq
  [ ${#missing[@]} -eq 0 ] || apt_get install -y -qq "${missing[@]}" >/dev/null
  [ ${#missing_nr[@]} -eq 0 ] || apt_get install -y -qq --no-install-recommends "${missing_nr[@]}" >/dev/null
fi

# Ruffle, pinned; the program reads it from its own folder and fetches nothing.
RUFFLE=.deps/ruffle
if ! grep -Eqs "\"version\": ?\"$RUFFLE_VERSIO\"" "$RUFFLE/node_modules/@ruffle-rs/ruffle/package.json"; then
  mkdir -p "$RUFFLE"
  npm install --prefix "$RUFFLE" --no-save --no-audit --no-fund --loglevel=error "@ruffle-rs/ruffle@$RUFFLE_VERSIO" >/dev/null
fi
