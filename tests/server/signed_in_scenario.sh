#!/usr/bin/env bash
# The game signed in through the real server: a new player registers in the lobby's account
# panel, is not asked to restore a cloud copy a new account cannot have, and the server knows
# them; the next start resumes
# with the kept token, receives a gift sent with the admin command once, and redeems a coupon
# made with it once.
#   signed_in_scenario.sh PATH/TO/murkhold-server PATH/TO/murkhold
set -euo pipefail
server_bin=$1
game_bin=$2
work=$(mktemp -d /tmp/mk-scenario-XXXXXX)
server_pid=
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
"$server_bin" --data-dir "$work/server" --port 0 >"$work/out" 2>"$work/log" &
server_pid=$!
for _ in $(seq 100); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.05; done
url=$(grep -o 'http://[0-9.:]*' "$work/out")

cat >"$work/register.mks" <<'MKS'
wait 2
expect visible "Sprite Account" true
tap "Sprite Account"
tap "Sprite Account Name"
type Wanderer
tap "Sprite Account Password"
type hunter-password
tap "Sprite Account Register"
settle
expect record QmkCommon.CHAR_NAME Wanderer
expect visible "Panel Account" false
frames 2
expect visible "Panel Cloud" false
expect record Preferences.CloudRecoverState 1
MKS
cat >"$work/resume.mks" <<'MKS'
set record QmkCommon.GOLD 0
set record QmkCommon.GEMSTONE 0
wait 1
settle
tap "Sprite Account"
frames 2
expect label "Label Account Status" "Signed in as Wanderer"
tap "Sprite Account Close"
# The gift sent with the admin command, received once.
expect visible "Sprite Postbox NButton" true
tap "Sprite Postbox"
wait 1
expect label "uiGridPostbox/0/Label ItemAmount" "500"
tap "Sprite Postbox Open"
settle
expect record QmkCommon.GOLD 500
wait 1
# The coupon made with the admin command, typed twice: paid once.
tap "Sprite Coupon"
wait 1
tap "Sprite Coupon Frame"
type WINTER2026
tap "Sprite CouponCode OK"
settle
expect record QmkCommon.GEMSTONE 10
wait 3
tap "Sprite Coupon"
wait 1
tap "Sprite Coupon Frame"
type WINTER2026
tap "Sprite CouponCode OK"
settle
expect label "Label Toast" "You have already used this coupon."
expect record QmkCommon.GEMSTONE 10
# Into the town as the knight; pausing saves the records and sends them to the cloud.
set record QmPlayerPrefs.IS_TO_SHOW_PROLOGUE false
tap "Sprite Start"
tap "Sprite Knight"
tap "Sprite CharOK"
frames 5
expect scene "Scene Stage Town"
set record QmkSlot.LV 7
pause
settle
resume
# The back panel's cloud button: written through the server, then the panel closes and says so.
tap "Sprite Quit"
tap "Sprite CloudSave"
settle
frames 2
expect visible "Panel Back" false
expect label "lblToast" "Saved to the cloud."
MKS
export MURKHOLD_LANG=en SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
timeout 60 "$game_bin" --headless --script "$work/register.mks" --data-dir "$work/game" --server "$url"
[[ $(stat -c %a "$work/game/online_session.json") == 600 ]] || { echo "the token file is not owner-only"; exit 1; }
if grep -q hunter-password -r "$work/game"; then echo "the password was stored"; exit 1; fi
"$server_bin" admin --data-dir "$work/server" players | grep -q Wanderer
"$server_bin" admin --data-dir "$work/server" gift Wanderer GOLD 500 >/dev/null
"$server_bin" admin --data-dir "$work/server" coupon-create WINTER2026 --items RBY:10 >/dev/null
# The address is a setting: the next start needs no --server.
timeout 60 "$game_bin" --headless --script "$work/resume.mks" --data-dir "$work/game"
token=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["token"])' "$work/game/online_session.json")
files=$(curl -sf -H "Authorization: Bearer $token" "$url/v1/saves")
for f in QmkCommon QmkSlot2 QmLastSave; do
  grep -q "\"name\":\"$f\"" <<<"$files" || { echo "the cloud has no $f: $files"; exit 1; }
done
curl -sf -H "Authorization: Bearer $token" "$url/v1/saves/QmkSlot2" | grep -q '\\"LV\\":7' ||
  { echo "the knight's slot did not reach the cloud"; exit 1; }
echo "signed-in scenario passed"
