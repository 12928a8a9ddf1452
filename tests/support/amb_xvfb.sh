#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, 1024 x 768): the server picks a free display itself (-displayfd),
# so that any number of these start at once, as CTest starts them, without two taking one display.
# Usage: amb_xvfb.sh command [arguments...]; its exit status is the command's.
set -uo pipefail
fitxer=$(mktemp)
# -noreset: the server would reset when its last client leaves, dropping one still connecting.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fitxer" 2>/dev/null &
servidor=$!
# Tenths of a second to wait: `s` seconds on an idle machine, stretched by the load per core as the tests' own
# waits are.
voltes() {
  awk -v s="$1" -v n="$(nproc)" '{f = $1 / n; printf "%d", 10 * s * (f < 1 ? 1 : f > 10 ? 10 : f)}' /proc/loadavg \
    2>/dev/null || echo $((10 * $1))
}
# The server's end. It looks for a SIGTERM just before it sleeps: one that comes between the look and the sleep is
# seen only when something wakes it, its screen saver's timer minutes later, and whatever waits for this script
# (CTest) waits as long. So it is told again each second while it stays, and ended by force after a while.
# A server ended by a signal it cannot handle leaves its socket behind (with -displayfd it takes no lock file),
# which anything looking for a free display by the socket then skips for good: removed once the server is gone and
# nobody listens on it. A server that ended by itself removed its own, and the display may be another's already.
acabar() {
  local i n estat socol
  n=$(voltes 10)
  kill "$servidor" 2>/dev/null
  for ((i = 1; i <= n; i++)); do
    sleep 0.1
    kill -0 "$servidor" 2>/dev/null || break
    ((i % 10)) || kill "$servidor" 2>/dev/null
  done
  if kill -0 "$servidor" 2>/dev/null; then
    echo "amb_xvfb.sh: Xvfb did not end on SIGTERM, and was killed" >&2
    kill -KILL "$servidor" 2>/dev/null
  fi
  wait "$servidor" 2>/dev/null
  estat=$?
  n=$(tr -dc 0-9 <"$fitxer" 2>/dev/null)
  socol=/tmp/.X11-unix/X$n
  if ((estat > 128)) && [ -n "$n" ] && [ -S "$socol" ] && [ -r /proc/net/unix ] &&
    ! awk -v s="$socol" '$NF == s { trobat = 1 } END { exit !trobat }' /proc/net/unix; then
    rm -f "$socol"
  fi
  rm -f "$fitxer"
}
trap acabar EXIT
# The display number comes once the server takes connections (slow on a busy machine); nothing, if it ended.
for _ in $(seq "$(voltes 60)"); do
  [ -s "$fitxer" ] && break
  kill -0 "$servidor" 2>/dev/null || break
  sleep 0.1
done
display=$(tr -dc 0-9 <"$fitxer")
if [ -z "$display" ]; then
  echo "amb_xvfb.sh: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
