#!/usr/bin/env bash
# scripts/install-deps.sh with the package tools stood in for: with everything installed it asks them nothing
# (no lock, no network); with a package missing while another install holds the package lists, it says it waits,
# and calls apt only once the other install has let go, asking apt to wait for the package database too.
set -u
ARREL=$(cd "$(dirname "$0")/../.." && pwd)
ARBRE=$(mktemp -d /tmp/quibolet-deps-test-XXXXXX)
script_pid=""
trap '[ -z "$script_pid" ] || kill "$script_pid" 2>/dev/null; rm -rf "$ARBRE"' EXIT
fail=0
EINES=$ARBRE/eines
mkdir -p "$ARBRE/scripts" "$EINES"
cp "$ARREL/scripts/install-deps.sh" "$ARBRE/scripts/install-deps.sh"
versio=$(sed -n 's/^RUFFLE_VERSIO=//p' "$ARREL/scripts/install-deps.sh")
mkdir -p "$ARBRE/.deps/ruffle/node_modules/@ruffle-rs/ruffle"
echo "{\"version\": \"$versio\"}" > "$ARBRE/.deps/ruffle/node_modules/@ruffle-rs/ruffle/package.json"
# Every tool notes its call, and whether the other install had let go by then (the file "alliberat").
nota='echo "$(basename "$0") $* $([ -e "'$ARBRE'/alliberat" ] && echo lliure || echo ocupat)" >> "'$ARBRE'/crides"'
# Installed: every package but those listed in the file "falten".
printf '#!/bin/sh\n%s\ngrep -qx "$3" "%s/falten" 2>/dev/null || printf "install ok installed"\n' "$nota" "$ARBRE" \
  > "$EINES/dpkg-query"
# The other install holds the package lists until the test lets it go.
printf '#!/bin/sh\n%s\n[ -e "%s/alliberat" ] || echo /var/lib/apt/lists/lock\n' "$nota" "$ARBRE" > "$EINES/lslocks"
for eina in apt-get npm; do printf '#!/bin/sh\n%s\n' "$nota" > "$EINES/$eina"; done
printf '#!/bin/sh\nexec "$@"\n' > "$EINES/sudo"
chmod +x "$EINES"/*
crides() { grep -v '^dpkg-query ' "$ARBRE/crides" 2>/dev/null; }

# Everything installed: nothing but the installed packages' list is asked.
PATH="$EINES:$PATH" "$ARBRE/scripts/install-deps.sh" > "$ARBRE/sortida" 2>&1 || { echo "FAIL: the script failed"; fail=1; }
if [ -n "$(crides)" ] || [ -s "$ARBRE/sortida" ]; then
  echo "FAIL: with everything installed the script asked: $(crides) $(cat "$ARBRE/sortida")"
  fail=1
fi

# A package missing while another install holds the package lists.
rm -f "$ARBRE/crides"
echo sox > "$ARBRE/falten"
PATH="$EINES:$PATH" "$ARBRE/scripts/install-deps.sh" > "$ARBRE/sortida" 2>&1 &
script_pid=$!
# Three minutes on an idle machine, stretched by the load per core as the tests' own waits are.
voltes=$(awk -v n="$(nproc)" '{f = $1 / n; printf "%d", 1800 * (f < 1 ? 1 : f > 10 ? 10 : f)}' /proc/loadavg 2>/dev/null)
for _ in $(seq 1 "${voltes:-1800}"); do
  grep -q "waiting for the package database" "$ARBRE/sortida" && break
  kill -0 "$script_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "waiting for the package database" "$ARBRE/sortida" || { echo "FAIL: the script did not say it waits"; fail=1; }
touch "$ARBRE/alliberat"
wait "$script_pid" || { echo "FAIL: the script failed: $(cat "$ARBRE/sortida")"; fail=1; }
script_pid=""
if crides | grep '^apt-get' | grep -q ' ocupat$'; then
  echo "FAIL: apt was called while another install held the package lists: $(crides | grep '^apt-get')"
  fail=1
fi
crides | grep -q '^apt-get .* update .*lliure$' || { echo "FAIL: no package lists were fetched: $(crides)"; fail=1; }
if ! crides | grep -Eq '^apt-get -o DPkg::Lock::Timeout=[1-9][0-9]* install .* sox lliure$'; then
  echo "FAIL: sox was not installed, or apt was not told to wait for the package database: $(crides)"
  fail=1
fi
[ $fail -eq 0 ] && echo "install-deps.sh: ok"
exit $fail
