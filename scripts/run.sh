#!/usr/bin/env bash
# Sets up, builds and starts the game in its window. Extra arguments go to the game
# (murkhold --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default >/dev/null
# Only the game: the tests are built by scripts/test.sh.
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" --target murkhold
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the game window cannot open." >&2
  echo "  Headless, the game runs scripts instead:" >&2
  echo "    build/default/murkhold --headless --script tests/scenarios/flow_screenshots.mks --data-dir /tmp/murkhold-run" >&2
  echo "  (see docs/scripting.md; screenshot lines write PNGs), and build/default/murkhold-balance" >&2
  echo "  prints the balance report." >&2
  exit 1
fi
exec build/default/murkhold "$@"
