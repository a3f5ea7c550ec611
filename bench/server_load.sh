#!/usr/bin/env bash
# The server under load on SQLite and on PostgreSQL (a throwaway cluster on loopback), then the
# same with the server killed with SIGKILL halfway: no acknowledged save may be lost.
#   bench/server_load.sh [BUILD_DIR] [SECONDS] [CLIENTS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
seconds=${2:-10}
clients=${3:-16}
load=("$build/bench/server_load" --server-bin "$build/murkhold-server" --seconds "$seconds" --clients "$clients")
work=$(mktemp -d /tmp/mk-load-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
"${load[@]}" --data-dir "$work/a" || status=1
"${load[@]}" --data-dir "$work/b" --kill-after "$(( seconds / 2 ))" || status=1
tests/server/with_postgres.sh bash -c '"$@" --db "$MURKHOLD_TEST_PG" && "$@" --db "$MURKHOLD_TEST_PG" --kill-after '"$(( seconds / 2 ))" _ "${load[@]}" || status=1
exit $status
