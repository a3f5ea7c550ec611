#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the ASan + UBSan build, the fuzz targets
# for a short while, then the browser build played in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/lint.sh
# The maps are drawn by their generator; a map edited by hand or a generator changed alone fails.
python3 tools/maps/generate_maps.py --check
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}  # JOBS=6 on a shared machine
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
# The fuzz targets, a few seconds each (scripts/fuzz.sh runs them longer).
if command -v clang++-16 >/dev/null 2>&1; then
  echo "== fuzz build"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  echo "== fuzz tests"
  ctest --preset fuzz -j "$jobs"
else
  echo "== fuzz: clang++-16 is not installed (scripts/setup.sh installs it); skipped"
fi
# The browser build and its play-through in headless Chromium.
echo "== web build and tests"
./scripts/web_test.sh
echo "all tests passed"
