#!/usr/bin/env bash
# The public leaderboard page in headless Chromium: a server with a few players and scores,
# the page's DOM as the browser built it, and a screenshot that must not be blank.
#   page_test.sh PATH/TO/murkhold-server
set -euo pipefail
server_bin=$1

browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z "$browser" ]]; then
  echo "page test skipped: chromium is not installed (scripts/setup.sh installs it)"
  exit 77
fi

work=$(mktemp -d /tmp/mk-page-XXXXXX)
server_pid=
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$server_bin" --data-dir "$work/data" --port 0 >"$work/out" 2>"$work/log" &
server_pid=$!
for _ in $(seq 100); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.05; done
url=$(grep -o 'http://[0-9.:]*' "$work/out")
[[ -n "$url" ]] || { echo "the server did not start"; cat "$work/log"; exit 1; }

post() { curl -sf -H 'Content-Type: application/json' "$@"; }
token() { python3 -c 'import json,sys; print(json.load(sys.stdin)["token"])'; }
for name in Aldric Brienne Cyra; do
  t=$(post -d "{\"name\":\"$name\",\"password\":\"password-$name\"}" "$url/v1/accounts" | token)
  declare "token_$name=$t"
done
post -H "Authorization: Bearer $token_Aldric" -d '{"score":120}' "$url/v1/boards/board_combo/scores" >/dev/null
post -H "Authorization: Bearer $token_Brienne" -d '{"score":340}' "$url/v1/boards/board_combo/scores" >/dev/null
post -H "Authorization: Bearer $token_Cyra" -d '{"score":30500}' "$url/v1/boards/board_world_boss/scores" >/dev/null
# A name is checked when it registers, but the page escapes whatever it shows all the same.
post -d '{"name":"<b>x</b>","password":"password-x"}' "$url/v1/accounts" >/dev/null 2>&1 || true

flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile")
[[ $(id -u) -eq 0 ]] && flags+=(--no-sandbox)

timeout 60 "$browser" "${flags[@]}" --dump-dom "$url/leaderboard" >"$work/dom.html" 2>"$work/chromium.log" || {
  echo "chromium failed"; tail -20 "$work/chromium.log"; exit 1; }
timeout 60 "$browser" "${flags[@]}" --window-size=1280,900 --screenshot="$work/page.png" \
  "$url/leaderboard?board=board_combo" >/dev/null 2>>"$work/chromium.log" || {
  echo "chromium could not take the screenshot"; tail -20 "$work/chromium.log"; exit 1; }
[[ -n "${MURKHOLD_PAGE_SHOT:-}" ]] && cp "$work/page.png" "$MURKHOLD_PAGE_SHOT"

python3 - "$work/dom.html" "$work/page.png" <<'PY'
import re, struct, sys, zlib
dom = open(sys.argv[1], encoding="utf-8").read()
def need(cond, what):
    if not cond:
        print("page check failed:", what); sys.exit(1)
need("<title>Murkhold Leaderboards</title>" in dom, "the title")
combo = dom[dom.index('id="board_combo"'):]
combo = combo[:combo.index("</section>")]
need(combo.index("Brienne") < combo.index("Aldric"), "the best score first")
need(re.search(r'medal gold[^>]*>1<', combo), "a gold medal for rank 1")
need("340 combo" in combo and "120 combo" in combo, "the scores")
need("30,500 pts" in dom, "grouped digits on the world-boss board")
need("No scores yet." in dom, "an empty board says so")
need("<b>x</b>" not in dom, "no markup from names")
# The screenshot: a real PNG, 1280 wide, and not one flat colour.
png = open(sys.argv[2], "rb").read()
need(png[:8] == b"\x89PNG\r\n\x1a\n", "a PNG screenshot")
width, height = struct.unpack(">II", png[16:24])
need(width == 1280, "the screenshot's width")
chunks, at = b"", 8
while at < len(png):
    n, kind = struct.unpack(">I4s", png[at:at + 8])
    if kind == b"IDAT": chunks += png[at + 8:at + 8 + n]
    at += 12 + n
raw = zlib.decompress(chunks)
need(len(set(raw[i:i + 3] for i in range(1, min(len(raw), 400000), 997))) > 5, "a page that is not blank")
print("page test passed")
PY
