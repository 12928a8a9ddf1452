#!/usr/bin/env bash
# scripts/run.sh as a teacher uses it, with the installing, the build and the program stood in for: the first
# start writes the demo, a later start keeps the teacher's changes to it, and each start opens it.
set -u
ARREL=$(cd "$(dirname "$0")/../.." && pwd)
ARBRE=$(mktemp -d /tmp/quibolet-run-test-XXXXXX)
trap 'rm -rf "$ARBRE"' EXIT
fail=0
# The stand-in program needs no display: a platform named by hand lets run.sh go on without one.
export QT_QPA_PLATFORM=offscreen
mkdir -p "$ARBRE/scripts" "$ARBRE/build/bin" "$ARBRE/eines"
cp "$ARREL/scripts/run.sh" "$ARBRE/scripts/run.sh"
printf '#!/bin/sh\nexit 0\n' > "$ARBRE/scripts/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' > "$ARBRE/eines/cmake"
# The program: --demo writes a fresh demo; otherwise it notes what it was started on.
cat > "$ARBRE/build/bin/quibolet" <<'FI'
#!/bin/sh
if [ "$1" = --demo ]; then
  mkdir -p "$2" && echo "demo nova" > "$2/demo.qbl"
else
  echo "$*" >> "$(dirname "$0")/engegat"
fi
FI
chmod +x "$ARBRE/scripts/install-deps.sh" "$ARBRE/eines/cmake" "$ARBRE/build/bin/quibolet"

PATH="$ARBRE/eines:$PATH" "$ARBRE/scripts/run.sh" >/dev/null || { echo "FAIL: the first start failed"; fail=1; }
[ "$(cat "$ARBRE/build/demo/demo.qbl" 2>/dev/null)" = "demo nova" ] || { echo "FAIL: no demo was written"; fail=1; }
echo "canvis del mestre" > "$ARBRE/build/demo/demo.qbl"
PATH="$ARBRE/eines:$PATH" "$ARBRE/scripts/run.sh" >/dev/null || { echo "FAIL: the second start failed"; fail=1; }
if [ "$(cat "$ARBRE/build/demo/demo.qbl")" != "canvis del mestre" ]; then
  echo "FAIL: the second start overwrote the teacher's demo"
  fail=1
fi
if [ "$(grep -c "build/demo/demo.qbl" "$ARBRE/build/bin/engegat" 2>/dev/null)" != 2 ]; then
  echo "FAIL: the program was not started on the demo each time"
  fail=1
fi
[ $fail -eq 0 ] && echo "run.sh: ok"
exit $fail
