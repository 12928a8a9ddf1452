#!/usr/bin/env bash
# Builds the program and starts it with the demo exercise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/bin/quibolet ]; then
  echo "The program window is not built yet: the build stops here."
  exit 0
fi
exec build/bin/quibolet "$@"
