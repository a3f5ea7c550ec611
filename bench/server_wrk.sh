#!/usr/bin/env bash
# Requests a second and latency of one server process under wrk on loopback: the top-50 board
# read, score posts and cloud saves, each by many signed-in players at once.
#   bench/server_wrk.sh [SERVER_BIN] [SECONDS] [CONNECTIONS] [CPUS]
# MURKHOLD_SERVER_ARGS adds options to the server's. CPUS pins the server (taskset list, "0-3"); wrk runs on the others. On PostgreSQL:
#   tests/server/with_postgres.sh bench/server_wrk.sh ...   (it sets MURKHOLD_TEST_PG)
# One line per load: requests/s, median and 99th-percentile latency, answers that were not 2xx,
# and socket errors (a timeout there is a client the server left waiting over 2 s).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/default/murkhold-server}
seconds=${2:-10}
connections=${3:-256}
cpus=${4:-}
players=200
work=$(mktemp -d /tmp/mk-wrk-XXXXXX)
pid=
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

storage=(--data-dir "$work/data")
[[ -n "${MURKHOLD_TEST_PG:-}" ]] && storage=(--db "$MURKHOLD_TEST_PG")
server_pin=()
wrk_pin=()
if [[ -n "$cpus" ]]; then
  server_pin=(taskset -c "$cpus")
  last=$(( $(nproc) - 1 ))
  wrk_pin=(taskset -c "$(( ${cpus##*-} + 1 ))-$last")
fi
# The build before this front had neither option; the limits are off for a load from one address.
extra=()
"$bin" --help | grep -q -- --max-connections-per-ip && extra=(--max-connections-per-ip 0)

"${server_pin[@]}" "$bin" "${storage[@]}" --port 0 --rate-ip 0 --rate-account 0 \
  --rate-auth 0 "${extra[@]}" ${MURKHOLD_SERVER_ARGS:-} >"$work/out" 2>"$work/log" &
pid=$!
for _ in $(seq 100); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.1; done
port=$(grep -o '[0-9]*$' "$work/out")
url=http://127.0.0.1:$port

prefix=b$RANDOM
seq "$players" | xargs -P 8 -I{} curl -sf -X POST "$url/v1/accounts" \
  -d "{\"name\":\"${prefix}x{}\",\"password\":\"bench password {}\"}" |
  grep -o '"token":"[0-9a-f]*"' | cut -d'"' -f4 >"$work/tokens"
while read -r token; do
  curl -sf -o /dev/null -X POST "$url/v1/boards/board_combo/scores" \
    -H "Authorization: Bearer $token" -d "{\"score\":$RANDOM}"
done <"$work/tokens"

cat >"$work/signed_in.lua" <<LUA
local tokens = {}
for line in io.lines("$work/tokens") do tokens[#tokens + 1] = line end
local n, played = 0, 0
-- The game sends the time of day of its save: every value stays within a day.
function setup(thread) thread:set("id", math.random(1, 80000)) end
function request()
  n = n % #tokens + 1
  played = played + 1
  local auth = { ["Authorization"] = "Bearer " .. tokens[n], ["Content-Type"] = "application/json" }
  if os.getenv("LOAD") == "score" then
    return wrk.format("POST", "/v1/boards/board_combo/scores", auth,
                      '{"score":' .. math.random(1, 2000000000) .. '}')
  end
  return wrk.format("PUT", "/v1/saves/QmkSlot1", auth,
                    '{"data":"{\\\\"LV\\\\":7}","playedTimeMs":' .. ((id * 1000 + played) % 86400000) ..
                    ',"description":"bench"}')
end
LUA

run() {
  local name=$1
  shift
  "${wrk_pin[@]}" wrk -t 8 -c "$connections" -d "${seconds}s" --timeout 2s --latency "$@" \
    >"$work/wrk.txt" 2>&1 || true
  awk -v name="$name" '
    /Requests\/sec/ { rps = $2 }
    /^ +50%/ { p50 = $2 } /^ +99%/ { p99 = $2 }
    /Non-2xx/ { bad = $NF }
    /Socket errors/ { errors = $0; sub(/.*Socket errors: /, "", errors) }
    END { printf "%-12s %10s req/s  p50 %-8s p99 %-8s non-2xx %s  errors %s\n",
                 name, rps, p50, p99, bad + 0, errors == "" ? "none" : errors }' "$work/wrk.txt"
}

run top50 "$url/v1/boards/board_combo?limit=50"
LOAD=score run score -s "$work/signed_in.lua" "$url"
LOAD=save run cloud-save -s "$work/signed_in.lua" "$url"
