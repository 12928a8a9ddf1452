#!/usr/bin/env bash
# A build of the program's target alone (scripts/run.sh builds only the program and what it loads) brings what
# the program plays films with into its folder: each file is in the graph of what ninja builds for the program.
# Arguments: ninja, the build folder, the files (absolute) that must come with the program.
set -u
NINJA=$1
BUILD=$2
shift 2
graf=$("$NINJA" -C "$BUILD" -t graph quibolet) || { echo "FAIL: ninja could not give the program's graph"; exit 1; }
fail=0
for f in "$@"; do
  if ! grep -Fq -e "[label=\"${f#"$BUILD"/}\"]" -e "[label=\"$f\"]" <<<"$graf"; then
    echo "FAIL: building the program leaves out $f"
    fail=1
  fi
done
[ $fail -eq 0 ] && echo "program folder: ok"
exit $fail
