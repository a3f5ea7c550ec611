#!/usr/bin/env bash
# The game signed in through the real server: a new player registers in the lobby's account
# panel, answers the restore question, and the server knows them; the next start resumes
# with the kept token.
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
tap "Sprite CloudCancel"
tap "Sprite RecoveryConfirm"
frames 2
expect record Preferences.CloudRecoverState 1
MKS
cat >"$work/resume.mks" <<'MKS'
wait 1
settle
tap "Sprite Account"
frames 2
expect label "Label Account Status" "Signed in as Wanderer"
MKS
export MURKHOLD_LANG=en SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
timeout 60 "$game_bin" --headless --script "$work/register.mks" --data-dir "$work/game" --server "$url"
[[ $(stat -c %a "$work/game/online_session.json") == 600 ]] || { echo "the token file is not owner-only"; exit 1; }
if grep -q hunter-password -r "$work/game"; then echo "the password was stored"; exit 1; fi
"$server_bin" admin --data-dir "$work/server" players | grep -q Wanderer
# The address is a setting: the next start needs no --server.
timeout 60 "$game_bin" --headless --script "$work/resume.mks" --data-dir "$work/game"
echo "signed-in scenario passed"
