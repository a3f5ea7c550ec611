#!/usr/bin/env bash
# Runs a command with a PostgreSQL server of its own: a fresh cluster in a temporary folder,
# listening on loopback only, run by an unprivileged user (PostgreSQL refuses root), stopped
# and removed afterwards. The command finds it in MURKHOLD_TEST_PG.
#   with_postgres.sh COMMAND [ARGS...]
set -euo pipefail

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
if [[ -z "$bindir" || ! -x "$bindir/initdb" ]]; then
  echo "with_postgres: PostgreSQL is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

work=$(mktemp -d /tmp/mk-pg-XXXXXX)
chmod 755 "$work"
run_as=()
if [[ $(id -u) -eq 0 ]]; then
  # The server will not run as root: hand the folder to nobody and run it as nobody.
  chown nobody: "$work"
  run_as=(runuser -u nobody --)
fi

pick_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
port=$(pick_port)

cleanup() {
  "${run_as[@]}" "$bindir/pg_ctl" -D "$work/data" -m immediate -w -t 20 stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

"${run_as[@]}" "$bindir/initdb" -D "$work/data" -U murkhold --auth=trust -E UTF8 --no-locale \
  >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log" >&2; exit 1; }
# Loopback only, its socket in the work folder; fsync stays on (the crash test relies on it).
"${run_as[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 30 \
  -o "-c listen_addresses=127.0.0.1 -p $port -k $work -c max_connections=200 -c shared_buffers=64MB" \
  start >/dev/null || { cat "$work/server.log" >&2; exit 1; }

export MURKHOLD_TEST_PG="postgresql://murkhold@127.0.0.1:$port/postgres"
restart="$work/restart.sh"
printf '#!/bin/sh\nexec %s %q -D %q -l %q -m fast -w -t 30 restart >/dev/null\n' \
  "${run_as[*]}" "$bindir/pg_ctl" "$work/data" "$work/server.log" >"$restart"
chmod 755 "$restart"
export MURKHOLD_TEST_PG_RESTART="$restart"
set +e
timeout 600 "$@"
status=$?
set -e
exit $status
