#!/usr/bin/env bash
# The sound rig as the test command uses it: a script that sources it and asks for its end on exit leaves no
# server behind, and ends only the one it started: a server that was running before it stays.
set -u
ARREL=$(cd "$(dirname "$0")/../.." && pwd)
command -v pulseaudio >/dev/null || { echo "pulseaudio is installed by scripts/install-deps.sh"; exit 1; }
XDG=$(mktemp -d /tmp/quibolet-rig-test-XXXXXX)
fail=0
servidor() { cat "$XDG/pulse/pid" 2>/dev/null; }
viu() { [ -n "$1" ] && [ "$(cat "/proc/$1/comm" 2>/dev/null)" = pulseaudio ]; }

# A script that starts the server: once it has ended, the server has gone.
pid=$(QUIBOLET_XDG=$XDG bash -c "source '$ARREL/scripts/sound-rig.sh' >/dev/null; sound_rig_end_on_exit; cat \"\$XDG_RUNTIME_DIR/pulse/pid\"")
[ -n "$pid" ] || { echo "FAIL: no server was started"; fail=1; }
if viu "$pid"; then
  echo "FAIL: the server $pid outlived the script that started it"
  kill "$pid"
  fail=1
fi

# A server that was running before: the script uses it and leaves it running.
QUIBOLET_XDG=$XDG bash -c "source '$ARREL/scripts/sound-rig.sh' >/dev/null"
antic=$(servidor)
QUIBOLET_XDG=$XDG bash -c "source '$ARREL/scripts/sound-rig.sh' >/dev/null; sound_rig_end_on_exit"
if ! viu "$antic"; then
  echo "FAIL: a server the script did not start was ended"
  fail=1
fi
viu "$antic" && kill "$antic"
for _ in $(seq 1 50); do viu "$antic" || break; sleep 0.1; done
rm -rf "$XDG"
[ $fail -eq 0 ] && echo "sound rig: ok"
exit $fail
