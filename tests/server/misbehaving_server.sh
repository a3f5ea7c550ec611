#!/usr/bin/env bash
# The signed-in game against servers that misbehave.
# 1. Every route answers one hostile shape (an array, a string, {"error":5}, wrong-typed fields,
#    a proxy's error object, an HTML page): the game visits the postbox, the rankings and the
#    coupon panel, starts again on the same folder, never aborts, says in its log that it plays
#    offline, and keeps the sign-in.
# 2. Through a proxy that drops the answer to the first receipt and to the first coupon: at the
#    next start both are asked for again and pay once; a start after that pays nothing more.
# 3. Through a proxy that holds the receipt's answer, the game is killed (-9) while it waits: the
#    next start pays the gift once.
#   misbehaving_server.sh PATH/TO/murkhold-server PATH/TO/murkhold PATH/TO/fake_server.py
set -euo pipefail
server_bin=$1
game_bin=$2
fake=$3
work=$(mktemp -d /tmp/mk-misbehaving-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export MURKHOLD_LANG=en SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# Starts a program that prints "listening on URL"; sets $url and remembers its pid.
start() {
  local out=$1
  shift
  "$@" >"$out" 2>>"$work/servers.log" &
  pids+=($!)
  for _ in $(seq 200); do grep -q listening "$out" 2>/dev/null && break; sleep 0.05; done
  url=$(grep -o 'http://[0-9.:]*' "$out")
}

# A kept sign-in for `url` in folder $1, as a start after a sign-in finds it.
keep_token() {
  mkdir -p "$1"
  python3 -c 'import json,sys; json.dump({"server": sys.argv[1], "name": sys.argv[2], "token": sys.argv[3]}, open(sys.argv[4], "w"))' \
    "$url" "$2" "$3" "$1/online_session.json"
  chmod 600 "$1/online_session.json"
}

play() {  # play SCRIPT FOLDER [ARGS...]: the game's log goes to FOLDER.log
  local script=$1 folder=$2
  shift 2
  timeout 60 "$game_bin" --headless --log --script "$script" --data-dir "$folder" "$@" \
    2>>"$folder.log"
}

cat >"$work/hostile.mks" <<'MKS'
wait 1
settle
tap "Sprite Postbox"
wait 1
settle
expect label "Label PostboxEmpty" "The server cannot be reached."
tap "Sprite Postbox Refresh"
settle
tap "Sprite Postbox Open"
settle
wait 2
tap "Sprite Rank"
wait 1
settle
tap "Sprite Rank Close"
wait 1
tap "Sprite Coupon"
wait 1
tap "Sprite Coupon Frame"
type WINTER2026
tap "Sprite CouponCode OK"
settle
wait 3
tap "Sprite Account"
frames 2
expect label "Label Account Status" "Signed in as Wanderer: the server cannot be reached, playing offline"
tap "Sprite Account Close"
MKS

token=$(printf 'a%.0s' $(seq 64))
shapes=(
  '200|[1,2,3]'
  '200|"just a string"'
  '200|{"error":5}'
  '200|{"text":5,"result":[],"rows":{"a":1},"name":7,"token":false,"revision":"3","written":"yes","error":[1]}'
  '200|{"rows":[5,{"rank":"1","nickname":3,"charIdx":null,"tier":[],"time":{}}],"result":null}'
  '502|{"error":{"code":502,"message":"Bad Gateway"}}'
  '500|{"error":5}'
  '503|<html><body>Service Unavailable</body></html>'
)
n=0
for shape in "${shapes[@]}"; do
  n=$((n + 1))
  start "$work/fake$n.out" python3 "$fake" hostile "${shape%%|*}" "${shape#*|}"
  folder="$work/hostile$n"
  keep_token "$folder" Wanderer "$token"
  for run in first again; do
    extra=()
    [[ $run == first ]] && extra=(--server "$url")
    if ! play "$work/hostile.mks" "$folder" "${extra[@]}"; then
      echo "the game failed against the shape $shape ($run start):"
      tail -20 "$folder.log"
      exit 1
    fi
  done
  grep -q "playing offline, the server misbehaves" "$folder.log" ||
    { echo "no log line says the game plays offline for $shape"; exit 1; }
  [[ -f "$folder/online_session.json" ]] || { echo "the sign-in was forgotten for $shape"; exit 1; }
done

# The real server, and an account for each of the next two parts.
start "$work/server.out" "$server_bin" --data-dir "$work/server" --port 0
server_url=$url
account() {
  curl -sf -X POST -H 'Content-Type: application/json' \
    -d "{\"name\":\"$1\",\"password\":\"a long password $1\"}" "$server_url/v1/accounts" |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["token"])'
}
admin() { "$server_bin" admin --data-dir "$work/server" "$@" >/dev/null; }
dropper_token=$(account Dropper)
keeper_token=$(account Keeper)
admin gift Dropper GOLD 500
admin gift Keeper GOLD 700
admin coupon-create AUTUMN2026 --items RBY:10

cat >"$work/lose.mks" <<'MKS'
set record QmkCommon.GOLD 0
set record QmkCommon.GEMSTONE 0
pause
resume
wait 1
settle
tap "Sprite Postbox"
wait 1
expect label "uiGridPostbox/0/Label ItemAmount" "500"
tap "Sprite Postbox Open"
settle
expect record QmkCommon.GOLD 0
wait 3
tap "Sprite Coupon"
wait 1
tap "Sprite Coupon Frame"
type AUTUMN2026
tap "Sprite CouponCode OK"
settle
expect record QmkCommon.GEMSTONE 0
MKS
cat >"$work/paid.mks" <<'MKS'
wait 1
settle
expect record QmkCommon.GOLD 500
expect record QmkCommon.GEMSTONE 10
tap "Sprite Postbox"
wait 1
tap "Sprite Postbox Open"
settle
wait 3
tap "Sprite Coupon"
wait 1
tap "Sprite Coupon Frame"
type AUTUMN2026
tap "Sprite CouponCode OK"
settle
expect record QmkCommon.GOLD 500
expect record QmkCommon.GEMSTONE 10
MKS
start "$work/dropper.out" python3 "$fake" proxy "$server_url" --drop /v1/gifts/receive \
  --drop /v1/coupons/redeem
folder="$work/dropper"
keep_token "$folder" Dropper "$dropper_token"
play "$work/lose.mks" "$folder" --server "$url" || { tail -20 "$folder.log"; exit 1; }
for run in retry again; do
  play "$work/paid.mks" "$folder" || { echo "($run start)"; tail -20 "$folder.log"; exit 1; }
done

cat >"$work/killed.mks" <<'MKS'
set record QmkCommon.GOLD 0
pause
resume
wait 1
settle
tap "Sprite Postbox"
wait 1
expect label "uiGridPostbox/0/Label ItemAmount" "700"
tap "Sprite Postbox Open"
settle
MKS
cat >"$work/after_kill.mks" <<'MKS'
wait 1
settle
expect record QmkCommon.GOLD 700
tap "Sprite Postbox"
wait 1
tap "Sprite Postbox Open"
settle
expect record QmkCommon.GOLD 700
MKS
marker="$work/held"
start "$work/holder.out" python3 "$fake" proxy "$server_url" --hold /v1/gifts/receive "$marker"
folder="$work/keeper"
keep_token "$folder" Keeper "$keeper_token"
# The kill must reach the game itself, not the time limit round it: its hold on the data folder
# goes with it.
timeout -s KILL 60 "$game_bin" --headless --log --script "$work/killed.mks" --data-dir "$folder" \
  --server "$url" 2>>"$folder.log" &
limit=$!
for _ in $(seq 300); do [[ -f "$marker" ]] && break; sleep 0.05; done
[[ -f "$marker" ]] || { echo "the receipt never reached the server"; exit 1; }
game=$(cat "/proc/$limit/task/$limit/children" 2>/dev/null || true)
[[ -n "$game" ]] || { echo "the game under its time limit was not found"; exit 1; }
kill -9 $game
wait "$limit" 2>/dev/null || true
for run in retry again; do
  play "$work/after_kill.mks" "$folder" || { echo "($run start)"; tail -20 "$folder.log"; exit 1; }
done
echo "misbehaving-server scenario passed"
