#!/usr/bin/env bash
# Builds the project and runs the whole test suite: a normal build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
JOBS=$(nproc)
source scripts/sound-rig.sh
export QT_QPA_PLATFORM=offscreen

build() { # dir, extra cmake args
  cmake -S . -B "$1" -G Ninja "${@:2}" >/dev/null
  cmake --build "$1" -j "$JOBS"
}
status=0
build build
(cd build && ctest --output-on-failure -j "$JOBS") || status=1
if [ "${QUIBOLET_SKIP_SANITIZE:-0}" != 1 ]; then
  build build-asan -DQUIBOLET_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$JOBS") || status=1
fi
exit $status
