#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)"
if [[ -x build/default/murkhold ]]; then
  exec build/default/murkhold "$@"
fi
# Until the window exists the playable part is the balance: print the designers' report.
exec build/default/murkhold-balance "$@"
