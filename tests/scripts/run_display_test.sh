#!/usr/bin/env bash
# scripts/run.sh where the program could not show its windows: no display, or one that does not answer. It stops
# at once with a message that says what to do, having installed, built and started nothing; on the display the
# test runs on (tests/support/amb_xvfb.sh gives it one), and with a platform chosen by hand, it goes on. Each case
# runs twice: with the tools found on PATH (xdpyinfo, where it is installed, connects to the display) and with a
# PATH of only what the script needs (a fresh machine's), where the display's socket is looked for.
set -u
ARREL=$(cd "$(dirname "$0")/../.." && pwd)
ARBRE=$(mktemp -d /tmp/quibolet-run-display-XXXXXX)
trap 'rm -rf "$ARBRE"' EXIT
fail=0
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no display to run on (ctest runs this under tests/support/amb_xvfb.sh)"; exit 1; }
mkdir -p "$ARBRE/scripts" "$ARBRE/build/bin" "$ARBRE/eines" "$ARBRE/minim"
cp "$ARREL/scripts/run.sh" "$ARBRE/scripts/run.sh"
# The installing, the build and the program stood in for: each notes that it ran.
for eina in scripts/install-deps.sh eines/cmake build/bin/quibolet; do
  printf '#!/bin/sh\necho %s >> "%s/fet"\n' "$(basename "$eina")" "$ARBRE" > "$ARBRE/$eina"
  chmod +x "$ARBRE/$eina"
done
ln -s "$ARBRE/eines/cmake" "$ARBRE/minim/cmake"
for eina in bash dirname nproc timeout; do
  ln -s "$(command -v "$eina")" "$ARBRE/minim/$eina"
done
# A display number nobody serves.
morta=5000
while [ -e "/tmp/.X11-unix/X$morta" ] || [ -e "/tmp/.X$morta-lock" ]; do morta=$((morta + 1)); done

ran() { tr '\n' ' ' <"$ARBRE/fet" 2>/dev/null; }
for camins in "$ARBRE/eines:$PATH" "$ARBRE/minim"; do
  # display (- for none) | QT_QPA_PLATFORM (- for none) | goes on
  for cas in "-|-|no" ":$morta|-|no" ":$morta|xcb|no" "$DISPLAY|-|yes" "-|offscreen|yes"; do
    IFS='|' read -r pantalla plataforma segueix <<<"$cas"
    rm -f "$ARBRE/fet"
    entorn=(-u WAYLAND_DISPLAY -u DISPLAY -u QT_QPA_PLATFORM PATH="$camins")
    [ "$pantalla" = - ] || entorn+=(DISPLAY="$pantalla")
    [ "$plataforma" = - ] || entorn+=(QT_QPA_PLATFORM="$plataforma")
    on="display $pantalla, platform $plataforma, PATH ${camins%%:*}"
    env "${entorn[@]}" "$ARBRE/scripts/run.sh" >"$ARBRE/sortida" 2>"$ARBRE/errors"
    r=$?
    if [ "$segueix" = yes ]; then
      if [ $r -ne 0 ] || [ "$(sort -u "$ARBRE/fet" 2>/dev/null | tr '\n' ' ')" != "cmake install-deps.sh quibolet " ]; then
        echo "FAIL ($on): did not install, build and start (exit $r, ran: $(ran))"
        cat "$ARBRE/errors"
        fail=1
      fi
    else
      # The virtual display's command after the one that installs it: a fresh machine has no xvfb-run.
      if [ $r -eq 0 ] || [ -e "$ARBRE/fet" ] ||
        ! awk '/^ *scripts\/install-deps.sh$/ { d = 1 } /^ *xvfb-run -a scripts\/run.sh$/ { x = d } END { exit !x }' \
          "$ARBRE/errors"; then
        echo "FAIL ($on): exit $r, ran: $(ran), said:"
        cat "$ARBRE/errors"
        fail=1
      fi
    fi
  done
done
[ $fail -eq 0 ] && echo "run.sh without a display: ok"
exit $fail
