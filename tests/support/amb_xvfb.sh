#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, 1024 x 768): the server picks a free display itself (-displayfd),
# so that any number of these start at once, as CTest starts them, without two taking one display.
# Usage: amb_xvfb.sh command [arguments...]; its exit status is the command's.
set -uo pipefail
fitxer=$(mktemp)
# -noreset: the server would reset when its last client leaves, dropping one still connecting.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fitxer" 2>/dev/null &
servidor=$!
trap 'kill "$servidor" 2>/dev/null; wait "$servidor" 2>/dev/null; rm -f "$fitxer"' EXIT
# The display number comes once the server takes connections (slow on a busy machine); nothing, if it ended.
# A minute on an idle machine, stretched by the load per core as the tests' own waits are.
voltes=$(awk -v n="$(nproc)" '{f = $1 / n; printf "%d", 600 * (f < 1 ? 1 : f > 10 ? 10 : f)}' /proc/loadavg 2>/dev/null)
for _ in $(seq "${voltes:-600}"); do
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
