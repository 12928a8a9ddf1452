#!/usr/bin/env bash
# Builds the project and runs the whole test suite: a normal build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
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
# runs the tests.
whole() { # build dir
  local t dir i
  local -a pids=() binaris=()
  dir=$(cd "$1" && pwd)
  mkdir -p "$dir/Testing"
  for t in "$dir"/tests/*_tests; do
    [ -x "$t" ] || continue
    (cd "$dir/tests" && "$t" --gtest_brief=1 >"$dir/Testing/whole-$(basename "$t").log" 2>&1) &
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
status=0
# Line tables only (-g1): backtraces keep their files and lines, and the two builds take far less time than with
# full debug information.
build build -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
# A test that fails is run once more before it counts as failed: the real-sound tests time what a shared
# PulseAudio rig hears, and a loaded machine can starve one of them. A fault that repeats still fails the run.
(cd build && ctest --output-on-failure --repeat until-pass:2 -j "$JOBS") || status=1
whole build
if [ "${QUIBOLET_SKIP_SANITIZE:-0}" != 1 ]; then
  build build-asan -DQUIBOLET_SANITIZE=ON -DQUIBOLET_TOOLS=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --repeat until-pass:2 -j "$JOBS") || status=1
fi
exit $status
