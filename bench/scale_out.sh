#!/usr/bin/env bash
# Three servers behind HAProxy on one PostgreSQL, all on loopback and run as an unprivileged
# user: a load of saves and scores through the balancer, one server killed with SIGKILL
# halfway. Prints throughput, p50/p99, the requests that failed during the fail-over and the
# acknowledged saves lost (must be 0, or the script fails).
#   bench/scale_out.sh [BUILD_DIR] [SECONDS] [CLIENTS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/default}")
seconds=${2:-10}
clients=${3:-32}

haproxy=$(command -v haproxy || ls /usr/sbin/haproxy 2>/dev/null || true)
if [[ -z "$haproxy" ]]; then
  echo "scale_out: HAProxy is not installed (scripts/setup.sh installs it)" >&2
  exit 77
fi

if [[ -z "${MURKHOLD_TEST_PG:-}" ]]; then
  exec tests/server/with_postgres.sh "$0" "$build" "$seconds" "$clients"
fi

work=$(mktemp -d /tmp/mk-scale-XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# setpriv runs the program itself (no parent left in between), so that its pid is the one
# SIGKILL must reach.
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  chown nobody: "$work"
fi
cp "$build/murkhold-server" "$work/murkhold-server"
chmod 755 "$work/murkhold-server"

pick_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The schema once, before three processes race to it (they would wait on its lock anyway).
"$work/murkhold-server" admin --db "$MURKHOLD_TEST_PG" migrate >/dev/null

ports=()
for k in 1 2 3; do
  port=$(pick_port)
  ports+=("$port")
  # 16 database connections each: 48 of the cluster's max_connections (200 here).
  "${as_user[@]}" "$work/murkhold-server" --db "$MURKHOLD_TEST_PG" --port "$port" \
    --trust-proxy --db-connections 16 --threads 96 \
    --rate-ip 0 --rate-account 0 --rate-auth 0 >"$work/server$k.out" 2>"$work/server$k.log" &
  pids+=($!)
done
for k in 0 1 2; do
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:${ports[$k]}/v1/health" >/dev/null && break
    sleep 0.1
  done
done

front=$(pick_port)
cat >"$work/haproxy.cfg" <<EOF
global
  maxconn 4096
defaults
  mode http
  timeout connect 1s
  timeout client 15s
  timeout server 15s
  # A request that found a server gone is tried once more on another.
  retries 2
  option redispatch
  retry-on conn-failure empty-response
  option forwardfor
  option http-keep-alive
frontend game
  bind 127.0.0.1:$front
  default_backend servers
backend servers
  balance roundrobin
  option httpchk GET /v1/health
  http-check expect status 200
  default-server check inter 500ms fall 2 rise 2
  server s1 127.0.0.1:${ports[0]}
  server s2 127.0.0.1:${ports[1]}
  server s3 127.0.0.1:${ports[2]}
EOF
"${as_user[@]}" "$haproxy" -f "$work/haproxy.cfg" -db >"$work/haproxy.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  curl -sf "http://127.0.0.1:$front/v1/health" >/dev/null && break
  sleep 0.1
done

set +e
"$build/bench/server_load" --port "$front" --clients "$clients" --seconds "$seconds" \
  --kill-pid "${pids[1]}" --kill-after "$(python3 -c "print($seconds / 2)")"
status=$?
set -e
if [[ $status -ne 0 ]]; then
  echo "scale_out: the load failed ($status); the logs of the servers and the balancer:" >&2
  tail -n 20 "$work"/server*.log "$work/haproxy.log" >&2 || true
fi
exit $status
