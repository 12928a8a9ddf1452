#!/usr/bin/env bash
# Builds the project and runs the whole test suite: a normal build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step says how long it took, so that a slow run shows where its time went.
step() { # what, command...
  local t0=$SECONDS r=0
  "${@:2}" || r=$?
  echo "== $1: $((SECONDS - t0)) s (exit $r)"
  return $r
}
step "packages" scripts/install-deps.sh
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
# the child, not in the test's process.
whole() { # build dir
  local t dir i
  local -a pids=() binaris=() amb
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
    if ! wait "${pids[$i]}"; then
      t=${binaris[$i]}
      echo "FAILED as a whole: $t (log: $dir/Testing/whole-$(basename "$t").log)"
      tail -n 30 "$dir/Testing/whole-$(basename "$t").log" || true
      status=1
    fi
  done
}
# Every test of a build fails on its first failure, but for the real-sound tests (label so_real): they time what
# the one loudspeaker of a PulseAudio rig shared by the whole machine hears, and a machine busy with other sound
# can starve one of them, so one that fails is run once more before it counts as failed. A fault that repeats
# still fails the run.
tests() { # build dir
  local fet=0
  (cd "$1" && ctest --output-on-failure -LE so_real -j "$JOBS") || fet=1
  (cd "$1" && ctest --output-on-failure -L so_real --repeat until-pass:2 -j "$JOBS") || fet=1
  return $fet
}
status=0
# The build folder scripts/run.sh builds the program in, with the same flags (the build's own defaults): what it
# built is not built again. Line tables only (-g1) in the sanitizer build too.
step "build" build build
step "tests" tests build || status=1
step "whole binaries" whole build
if [ "${QUIBOLET_SKIP_SANITIZE:-0}" != 1 ]; then
  step "sanitizer build" build build-asan -DQUIBOLET_SANITIZE=ON -DQUIBOLET_TOOLS=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
  (export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1; step "sanitizer tests" tests build-asan) || status=1
fi
exit $status
