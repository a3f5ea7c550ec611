#!/usr/bin/env bash
# The two Debian packages as a user gets them: built from this build (lintian included),
# unpacked into a temporary folder, checked by the desktop, AppStream and systemd validators,
# then run from there with the source checkout and the build folder hidden: the game headless
# through its desktop entry's Exec line with a scenario and a screenshot, each tool's
# --version, and the server on a loopback port with the packaged settings, asked its health.
#   package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d /tmp/mk-package-XXXXXX)
server_pid=
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [[ -n ${MURKHOLD_KEEP_WORK:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
"$src/scripts/package.sh" --no-build --build-dir "$build" --out "$work/debs"
game_deb=$(ls "$work"/debs/murkhold_"$version"_*.deb)
server_deb=$(ls "$work"/debs/murkhold-server_"$version"_*.deb)

# The packages carry the version and dependencies found in the binaries.
for deb in "$game_deb" "$server_deb"; do
  [[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "$deb: wrong version"
  dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || fail "$deb: no computed dependencies"
done
dpkg-deb -f "$game_deb" Depends | grep -q libsdl2-2.0-0 || fail "the game does not depend on SDL2"
dpkg-deb -f "$server_deb" Depends | grep -q libsodium || fail "the server does not depend on libsodium"

root=$work/root
mkdir -p "$root"
dpkg-deb -x "$game_deb" "$root"
dpkg-deb -x "$server_deb" "$root"
app=org.murkhold.murkhold
for f in usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
         usr/share/man/man6/murkhold.6.gz usr/share/man/man1/murkhold-server.1.gz \
         usr/share/murkhold/assets/text/en.json etc/murkhold-server/murkhold-server.conf \
         lib/systemd/system/murkhold-server.service; do
  [[ -f $root/$f ]] || fail "$f is not in the packages"
done
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$app.png
  [[ $(file -b "$icon") == "PNG image data, $size x $size,"* ]] || fail "no $size px icon"
done
for prog in murkhold murkhold-save murkhold-balance murkhold-art murkhold-server; do
  compgen -G "$root/usr/share/man/man[16]/$prog.[16].gz" >/dev/null || fail "no man page for $prog"
done
[[ $(dpkg-deb -I "$server_deb" conffiles) == /etc/murkhold-server/murkhold-server.conf ]] ||
  fail "the server's settings are not a conffile"

# The validators.
desktop-file-validate "$root/usr/share/applications/$app.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app.metainfo.xml" >"$work/as.txt" ||
  { cat "$work/as.txt"; fail "appstreamcli validate"; }
unit=$root/lib/systemd/system/murkhold-server.service
grep -q '^ExecStart=/usr/bin/murkhold-server ' "$unit" || fail "the unit does not start /usr/bin/murkhold-server"
# Verified where it stands in the unpacked tree: the only difference is the program's path.
sed "s#^ExecStart=/usr/bin/#ExecStart=$root/usr/bin/#" "$unit" >"$work/murkhold-server.service"
verify=$(systemd-analyze verify --man=no "$work/murkhold-server.service" 2>&1) ||
  fail "systemd-analyze verify: $verify"
[[ -z $verify ]] || fail "systemd-analyze verify: $verify"

# What runs next must not read the source checkout or the build: both are hidden behind empty
# folders in a mount namespace of its own.
cat >"$work/installed.mks" <<MKS
expect scene "Scene Lobby"
wait 2
expect label "Label Version" "v$version"
screenshot lobby.png
tap "Sprite Start"
tap "Sprite Next"
tap "Sprite Start"
tap "Sprite Knight"
tap "Sprite CharOK"
frames 5
expect scene "Scene Stage Town"
expect label "lblStageName" "Lanternford"
screenshot town.png
MKS
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$app.desktop")
cat >"$work/installed.sh" <<SH
set -euo pipefail
for hide in "$build" "$src"; do mount -t tmpfs -o ro,size=4k none "\$hide"; done
[[ -z \$(ls -A "$src") ]] || { echo "the source folder is still visible" >&2; exit 1; }
unset MURKHOLD_ASSETS
export HOME=$work/home XDG_DATA_HOME=$work/home/data PATH=$root/usr/games:$root/usr/bin:\$PATH
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$work/shots" "\$HOME"
cd "$work/shots"
$exec_line --headless --script "$work/installed.mks" --data-dir "$work/game"
for prog in murkhold murkhold-save murkhold-balance murkhold-art murkhold-server; do
  [[ \$(\$prog --version) == "\$prog $version" ]] || { echo "\$prog --version is wrong" >&2; exit 1; }
done
dump=\$(murkhold-save --data-dir "$work/game" dump)
[[ \$dump == *'"QmkCommon"'* ]] || { echo "murkhold-save found no records" >&2; exit 1; }
[[ \$(murkhold-balance --table monster --monster-max-level 3) == *,* ]]
SH
unshare=(unshare --mount --propagation private)
[[ $(id -u) -eq 0 ]] || unshare+=(--map-root-user)
"${unshare[@]}" true 2>/dev/null || fail "cannot make a mount namespace to hide the source folder"
"${unshare[@]}" bash "$work/installed.sh" || fail "the installed game or tools failed"
for shot in lobby town; do
  [[ $(file -b "$work/shots/$shot.png") == "PNG image data, 1920 x 1080,"* ]] || fail "no $shot.png"
done

# The server with the packaged settings (loopback), on a port picked now, source hidden.
mkdir -p "$work/state"
"${unshare[@]}" bash -c "mount -t tmpfs -o ro,size=4k none '$build'; mount -t tmpfs -o ro,size=4k none '$src'
  exec timeout 60 '$root/usr/bin/murkhold-server' --config '$root/etc/murkhold-server/murkhold-server.conf' \
    --data-dir '$work/state' --port 0" >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 200); do grep -q listening "$work/server.out" 2>/dev/null && break; sleep 0.05; done
url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/server.out") || { cat "$work/server.log"; fail "the server did not start"; }
health=$(curl -sS --max-time 10 "$url/v1/health") || fail "no answer from $url/v1/health"
grep -q '"ok"' <<<"$health" || fail "health: $health"
[[ -f $work/state/murkhold-server.db ]] || fail "the server kept no database in its state folder"
echo "package test: both packages install, validate and run"
