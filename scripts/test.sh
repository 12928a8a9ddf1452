#!/usr/bin/env bash
# Builds the project and runs the whole test suite: a normal build, then the sanitizer build. Ends with its
# verdict: a line of counts ("PASSED: N passed, 0 failed, N skipped", or "FAILED: ..."), and after a failure a
# last line naming the failed steps and their failing tests. The exit status says the same.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the run found, for the verdict: counts over every CTest run and every whole binary, and each failed step
# with the names of what failed in it. A step that fails with nothing named counts as one failure itself.
passats=0 fallits=0 omesos=0
fallades=()
fallada() { # step, names...
  if [ $# -gt 1 ]; then
    local noms
    noms=$(printf '%s, ' "${@:2:10}")
    noms=${noms%, }
    [ $# -le 11 ] || noms+=" and $(($# - 11)) more"
    fallades+=("$1 ($noms)")
  else
    fallades+=("$1")
    fallits=$((fallits + 1))
  fi
}
veredicte() {
  if [ ${#fallades[@]} -eq 0 ]; then
    echo "PASSED: $passats passed, $fallits failed, $omesos skipped"
    exit 0
  fi
  # At least one failure, whatever failed.
  echo "FAILED: $passats passed, $((fallits > 0 ? fallits : 1)) failed, $omesos skipped"
  local tot
  tot=$(printf '%s; ' "${fallades[@]}")
  echo "failed: ${tot%; }"
  exit 1
}

# Each step says how long it took, so that a slow run shows where its time went; a step that fails is noted
# for the verdict under its name, with the names of its failing tests where it ran tests.
step() { # what, command...
  local t0=$SECONDS r=0 abans=${#fallades[@]}
  "${@:2}" || r=$?
  echo "== $1: $((SECONDS - t0)) s (exit $r)"
  if [ $r -ne 0 ] && [ ${#fallades[@]} -eq "$abans" ]; then
    fallada "$1"
  fi
  return $r
}
step "packages" scripts/install-deps.sh || veredicte
JOBS=$(nproc)
source scripts/sound-rig.sh
# The sound server started here ends with this script, however it ends.
sound_rig_end_on_exit
export QT_QPA_PLATFORM=offscreen

build() { # dir, extra cmake args
  cmake -S . -B "$1" -G Ninja "${@:2}" >/dev/null
  cmake --build "$1" -j "$JOBS"
}
# Each test binary once more as a whole, in one process: a test that depends on what an earlier one left
# behind fails here, where CTest's one-test-per-process runs hide it. The binaries run side by side, as CTest
# runs the tests; those that need an X display (tests/amb_x.txt) on an X server of their own. Left out: the tests
# of the program as a process of its own (suites named *Proces, and ProcesEntorn), whose code under test runs in
# the child, not in the test's process. Each binary counts as one test in the verdict.
whole() { # build dir
  local t dir i
  local -a pids=() binaris=() amb fets=()
  dir=$(cd "$1" && pwd)
  mkdir -p "$dir/Testing"
  for t in "$dir"/tests/*_tests; do
    [ -x "$t" ] || continue
    amb=()
    if grep -qx "$(basename "$t")" "$dir/tests/amb_x.txt" 2>/dev/null; then
      amb=(env QT_QPA_PLATFORM=xcb "$PWD/tests/support/amb_xvfb.sh")
    fi
    (cd "$dir/tests" && "${amb[@]}" "$t" --gtest_brief=1 --gtest_filter='-*Proces.*:ProcesEntorn.*' \
      >"$dir/Testing/whole-$(basename "$t").log" 2>&1) &
    pids+=("$!")
    binaris+=("$t")
  done
  for i in "${!pids[@]}"; do
    t=${binaris[$i]}
    if wait "${pids[$i]}"; then
      passats=$((passats + 1))
    else
      echo "FAILED as a whole: $t (log: $dir/Testing/whole-$(basename "$t").log)"
      tail -n 30 "$dir/Testing/whole-$(basename "$t").log" || true
      fallits=$((fallits + 1))
      fets+=("$(basename "$t")")
    fi
  done
  [ ${#fets[@]} -eq 0 ] || { fallada "$2" "${fets[@]}"; return 1; }
}
# One CTest run in a build dir, its output shown and kept: its closing lines give the verdict its counts
# (CTest counts a skipped test as passed) and the names of the tests that failed.
ctest_comptat() { # build dir, log, ctest args...
  local r=0
  (cd "$1" && ctest "${@:3}") | tee "$2" || r=$?
  local -a n
  read -r -a n < <(awk '
    /^[0-9]+% tests? passed, [0-9]+ tests? failed out of [0-9]+$/ { f = $4; t = $NF; s = 0; d = 0; dins = 0; next }
    /^The following tests did not run:$/ { dins = 1; next }
    /^The following tests FAILED:$/ { dins = 2; next }
    /^\t/ && dins == 1 { if ($0 ~ /\(Skipped\)$/) s++; d++; next }
    { dins = 0 }
    END { print t + 0, f + 0, s + 0, d + 0 }' "$2")
  passats=$((passats + n[0] - n[1] - n[2]))
  fallits=$((fallits + n[1]))
  omesos=$((omesos + n[3]))
  return $r
}
# The names the last closing lines of a CTest log list as failed.
fallats_ctest() { # log
  awk '
    /^[0-9]+% tests? passed, / { delete noms; k = 0; next }
    /^The following tests FAILED:$/ { dins = 1; next }
    /^\t/ && dins { sub(/^\t *[0-9]+ - /, ""); sub(/ \([^()]*\)$/, ""); noms[++k] = $0; next }
    { dins = 0 }
    END { for (i = 1; i <= k; i++) print noms[i] }' "$1"
}
# Every test of a build fails on its first failure, but for the real-sound tests (label so_real): they time what
# the one loudspeaker of a PulseAudio rig shared by the whole machine hears, and a machine busy with other sound
# can starve one of them, so one that fails is run once more before it counts as failed. A fault that repeats
# still fails the run.
tests() { # build dir, step
  local fet=0 log
  local -a noms=()
  mkdir -p "$1/Testing"
  log=$(cd "$1/Testing" && pwd)/ctest
  ctest_comptat "$1" "$log-altres.log" --output-on-failure -LE so_real -j "$JOBS" || fet=1
  ctest_comptat "$1" "$log-so_real.log" --output-on-failure -L so_real --repeat until-pass:2 -j "$JOBS" || fet=1
  mapfile -t noms < <(fallats_ctest "$log-altres.log"; fallats_ctest "$log-so_real.log")
  [ ${#noms[@]} -eq 0 ] || fallada "$2" "${noms[@]}"
  return $fet
}
# The build folder scripts/run.sh builds the program in, with the same flags (the build's own defaults): what it
# built is not built again. Line tables only (-g1) in the sanitizer build too. A build that fails ends the run:
# its tests cannot run.
step "build" build build || veredicte
step "tests" tests build "tests" || true
step "whole binaries" whole build "whole binaries" || true
if [ "${QUIBOLET_SKIP_SANITIZE:-0}" != 1 ]; then
  step "sanitizer build" build build-asan -DQUIBOLET_SANITIZE=ON -DQUIBOLET_TOOLS=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 || veredicte
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  step "sanitizer tests" tests build-asan "sanitizer tests" || true
fi
veredicte
