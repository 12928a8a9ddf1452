#!/usr/bin/env bash
# Builds the program and starts it on the demo exercise, which the program writes itself (pictures drawn by
# code, a sound made with sox or espeak-ng) the first time only: a teacher's changes to build/demo/demo.qbl
# stay. With arguments, starts it on those instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
# Only the program and the libraries it loads from its folder: the tests and benchmarks are the test command's.
cmake --build build -j "$(nproc)" --target quibolet SorvinSpeechRecognitionEngine ZEB
if [ "$#" -gt 0 ]; then
  exec build/bin/quibolet "$@"
fi
if [ ! -e build/demo/demo.qbl ]; then
  build/bin/quibolet --demo build/demo
fi
exec build/bin/quibolet "$PWD/build/demo/demo.qbl"
