#!/usr/bin/env bash
# Sets up, builds and starts the game server on this machine with its embedded database
# (SQLite in ~/.local/share/murkhold-server), listening on 127.0.0.1:8470. Extra arguments go
# to the server (murkhold-server --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" --target murkhold-server
exec build/default/murkhold-server "$@"
