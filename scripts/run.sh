#!/usr/bin/env bash
# Builds the program and starts it on the demo exercise, which the program writes itself (pictures drawn by
# code, a sound made with sox or espeak-ng) the first time only: a teacher's changes to build/demo/demo.qbl
# stay. With arguments, starts it on those instead.
set -euo pipefail
cd "$(dirname "$0")/.."
# The program's windows need an X display (a desktop's own, or XWayland's under Wayland). Without one it would
# stop at its start, after the whole build: the display is looked for first. A platform chosen by hand
# (QT_QPA_PLATFORM=vnc, offscreen, ...) needs none.
pantalla() {
  [ -n "${DISPLAY:-}" ] || return 1
  # xdpyinfo (x11-utils) connects as the program will; without it, the server's socket is looked for.
  if command -v xdpyinfo >/dev/null; then
    timeout 10 xdpyinfo >/dev/null 2>&1
    return
  fi
  local numero=${DISPLAY#*:}
  numero=${numero%%.*}
  case $DISPLAY in
    :* | unix:*) [ -S "/tmp/.X11-unix/X$numero" ] ;;
    *) timeout 10 bash -c "exec 3<>/dev/tcp/${DISPLAY%%:*}/$((6000 + numero))" 2>/dev/null ;;
  esac
}
if [[ "${QT_QPA_PLATFORM:-xcb}" == xcb* ]] && ! pantalla; then
  {
    if [ -n "${DISPLAY:-}" ]; then
      echo "run.sh: the display $DISPLAY does not answer, and the program shows its windows on one."
    elif [ -n "${WAYLAND_DISPLAY:-}" ]; then
      echo "run.sh: no X display (DISPLAY is not set): the program shows its windows on X11, under Wayland on XWayland."
    else
      echo "run.sh: no display (DISPLAY is not set), and the program shows its windows on one."
    fi
    echo "Start it from a terminal of a desktop session, or try it on a virtual display: xvfb-run comes with the"
    echo "packages scripts/install-deps.sh installs, so that one first:"
    echo "    scripts/install-deps.sh"
    echo "    xvfb-run -a scripts/run.sh"
    echo "Nothing was built."
  } >&2
  exit 1
fi
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
# Only the program and the libraries it loads from its folder: the tests and benchmarks are the test command's.
cmake --build build -j "$(nproc)" --target quibolet SorvinSpeechRecognitionEngine ZEB
if [ "$#" -gt 0 ]; then
  exec build/bin/quibolet "$@"
fi
if [ ! -e build/demo/demo.qbl ]; then
  build/bin/quibolet --demo build/demo
fi
exec build/bin/quibolet "$PWD/build/demo/demo.qbl"
