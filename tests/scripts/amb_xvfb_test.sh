#!/usr/bin/env bash
# tests/support/amb_xvfb.sh ends its X server once its command ends, even when the server takes the SIGTERM just
# past its last look for one, before it sleeps: gdb holds the server there until the SIGTERM is pending. A server
# that slept on would wake only at its screen saver's timer, minutes later, and CTest would wait for it as long.
# Neither that server nor one ended by force (here its command kills it) leaves its socket behind. The wrapper's
# exit status is still its command's.
set -u
ARREL=$(cd "$(dirname "$0")/../.." && pwd)
DIR=$(mktemp -d /tmp/quibolet-amb-xvfb-XXXXXX)
trap 'rm -rf "$DIR"' EXIT
for eina in Xvfb gdb; do
  command -v "$eina" >/dev/null || { echo "FAIL: $eina is installed by scripts/install-deps.sh"; exit 1; }
done
# Seconds on an idle machine, stretched by the load per core (at most four times: well short of the ten minutes a
# server sleeps).
segons() { awk -v s="$1" -v n="$(nproc)" '{f = $1 / n; printf "%d", s * (f < 1 ? 1 : f > 4 ? 4 : f)}' /proc/loadavg; }

# Run by gdb while it holds the server: returns once a SIGTERM is pending for it.
cat >"$DIR/espera_term.sh" <<'EOF'
#!/usr/bin/env bash
touch "$2"
for _ in $(seq 1200); do
  for camp in SigPnd ShdPnd; do
    ((0x$(awk -v c="$camp:" '$1 == c { print $2 }' "/proc/$1/status") & 0x4000)) && exit 0
  done
  sleep 0.05
done
EOF
# Sourced by the wrapper's commands: the wrapper's server, and which file its socket is (another server that takes
# the display once it is gone makes a file of its own there).
cat >"$DIR/servidor.sh" <<'EOF'
xvfb=
for p in /proc/[0-9]*; do
  [ "$(cat "$p/comm" 2>/dev/null)" = Xvfb ] && [ "$(awk '/^PPid:/ { print $2 }' "$p/status" 2>/dev/null)" = "$PPID" ] &&
    xvfb=${p#/proc/}
done
[ -n "$xvfb" ] || exit 2
echo "$xvfb" >"$dir/xvfb"
echo "/tmp/.X11-unix/X${DISPLAY#:}" >"$dir/cami"
stat -c '%d:%i:%.9Z' "/tmp/.X11-unix/X${DISPLAY#:}" >"$dir/socol" || exit 4
EOF
# The wrapper's command: gdb holds the server at its next sleep and lets it go once the wrapper's SIGTERM is
# pending; the command ends once the server is held.
cat >"$DIR/ordre.sh" <<'EOF'
#!/usr/bin/env bash
dir=$1
. "$(dirname "$0")/servidor.sh"
gdb -p "$xvfb" -batch -nx -iex 'set debuginfod enabled off' -ex 'break epoll_wait' -ex continue -ex delete \
  -ex "shell $dir/espera_term.sh $xvfb $dir/aturat" -ex detach >"$dir/gdb.log" 2>&1 </dev/null &
for _ in $(seq 1200); do
  [ -e "$dir/aturat" ] && { date +%s.%N >"$dir/fi"; exit 7; }
  sleep 0.05
done
exit 3
EOF
# The other command: it kills the server, which has no time to remove its socket.
cat >"$DIR/mata.sh" <<'EOF'
#!/usr/bin/env bash
dir=$1
. "$(dirname "$0")/servidor.sh"
kill -KILL "$xvfb"
exit 5
EOF
chmod +x "$DIR/espera_term.sh" "$DIR/ordre.sh" "$DIR/mata.sh"
# True when the server's own socket is still there.
deixat() { [ "$(stat -c '%d:%i:%.9Z' "$(cat "$1/cami")" 2>/dev/null)" = "$(cat "$1/socol")" ]; }

limit=$(segons 60)
timeout --kill-after=5 "$limit" "$ARREL/tests/support/amb_xvfb.sh" "$DIR/ordre.sh" "$DIR" >"$DIR/sortida" 2>&1
r=$?
final=$(date +%s.%N)
fail=0
if ! grep -q '^Breakpoint 1,' "$DIR/gdb.log" 2>/dev/null || [ ! -e "$DIR/fi" ]; then
  echo "FAIL: gdb never held the server before it slept (exit $r):"
  cat "$DIR/gdb.log" "$DIR/sortida" 2>/dev/null
  exit 1
fi
if [ "$r" -eq 124 ] || [ "$r" -eq 137 ]; then
  echo "FAIL: the wrapper was still waiting for its server $limit s after it started: a SIGTERM taken just before" \
    "the server slept was lost"
  fail=1
elif [ "$r" -ne 7 ]; then
  echo "FAIL: the wrapper's exit status is $r, its command's was 7"
  cat "$DIR/sortida"
  fail=1
fi
xvfb=$(cat "$DIR/xvfb")
if [ $fail -eq 0 ]; then
  if kill -0 "$xvfb" 2>/dev/null; then
    echo "FAIL: the server $xvfb is still there after the wrapper ended"
    fail=1
  else
    echo "ok: the wrapper ended $(awk -v a="$(cat "$DIR/fi")" -v b="$final" 'BEGIN { printf "%.1f", b - a }') s" \
      "after its command"
  fi
  if deixat "$DIR"; then
    echo "FAIL: the server's socket $(cat "$DIR/cami") is left"
    fail=1
  fi
fi
# A server that a failed run left behind is not left running.
[ "$(cat "/proc/$xvfb/comm" 2>/dev/null)" = Xvfb ] && kill -KILL "$xvfb"

mkdir "$DIR/forca"
timeout --kill-after=5 "$limit" "$ARREL/tests/support/amb_xvfb.sh" "$DIR/mata.sh" "$DIR/forca" >"$DIR/forca/sortida" 2>&1
r=$?
if [ "$r" -ne 5 ]; then
  echo "FAIL: the wrapper's exit status is $r, its command's was 5 once it had killed the server:"
  cat "$DIR/forca/sortida"
  fail=1
elif deixat "$DIR/forca"; then
  echo "FAIL: the socket $(cat "$DIR/forca/cami") of a server ended by force is left"
  fail=1
else
  echo "ok: a server ended by force leaves no socket"
fi
exit $fail
