#!/usr/bin/env bash
# Runs a Google Test binary whole as one CTest test: its exit status, but 77 (the test's SKIP_RETURN_CODE) when
# it passed with some of its tests skipped. CTest keeps one outcome for the binary: a failure stays a failure
# whatever else skipped, and a binary that did not run all its tests is not counted as passed; which tests
# skipped, and why, is in its output.
# Usage: binari_sencer.sh binary [arguments...]
set -uo pipefail
sortida=$(mktemp)
trap 'rm -f "$sortida"' EXIT
"$@" 2>&1 | tee "$sortida"
r=${PIPESTATUS[0]}
# Google Test's summary names the skipped ones after this line.
if [ "$r" -eq 0 ] && grep -Eq '^\[  SKIPPED \] [0-9]+ tests?, listed below:' "$sortida"; then
  echo "binari_sencer.sh: tests skipped, the binary did not run whole"
  exit 77
fi
exit "$r"
