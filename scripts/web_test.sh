#!/usr/bin/env bash
# The browser build's tests: builds the site (scripts/web.sh), then plays it in headless Chromium
# on a phone-sized touch screen, from a local static server and compared with the desktop's town,
# signed in to murkhold-server (serving the site, and from another origin through CORS), and moves
# a save between the browser and the desktop tools both ways.
# Needs the desktop build (build/default): the town's picture, murkhold-save and murkhold-server.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
started=$SECONDS
./scripts/web.sh
site=$repo/build/web/site
out=$repo/build/web/test
rm -rf "$out" && mkdir -p "$out"

# Node.js and npm drive the browser; a machine without them gets Debian's.
if ! command -v npm >/dev/null 2>&1; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends nodejs npm
fi
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

# The desktop's town at the phone's size.
sed "s|SHOT|$out/desktop/town.png|" tests/web/town.mks >"$out/town.mks"
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy build/default/murkhold --headless \
  --script "$out/town.mks" --data-dir "$out/desktop-data" >/dev/null

echo "web: playing the site from a static server"
(cd tests/web && timeout 600 node play.mjs "$site" "$out/static" --desktop-town "$out/desktop/town.png")
echo "web: the play-through signed in to murkhold-server, serving the site and across origins"
for mode in same cross; do
  (cd tests/web && timeout 600 node play.mjs "$site" "$out/server-$mode" \
    --server-bin "$repo/build/default/murkhold-server" "$mode")
done

# The browser's save opens in the desktop tool, and the desktop's in the browser.
echo "web: a save from the browser to the desktop and back"
save=(build/default/murkhold-save --data-dir "$out/desktop-save" --device-id web-test)
"${save[@]}" import "$out/static/export.json" >/dev/null
"${save[@]}" export "$out/desktop-export.json"
(cd tests/web && timeout 300 node play.mjs "$site" "$out/import" --import "$out/desktop-export.json")
echo "web: tests passed in $((SECONDS - started)) s"
