#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the ASan + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/lint.sh
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "all tests passed"
