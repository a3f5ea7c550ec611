#!/usr/bin/env bash
# Builds the two Debian packages from the default build: murkhold (the game and its tools) and
# murkhold-server (the server, its systemd unit and settings). Each part is installed into a
# staging folder, stripped, given its dependencies from its binaries (dpkg-shlibdeps), packed
# with dpkg-deb and checked with lintian.
#
#   scripts/package.sh [--build-dir DIR] [--out DIR] [--no-build]
#
# --no-build packs an existing build as it is (the package test does so). The packages land
# in build/packages unless --out says otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/default
out=$root/build/packages
do_build=1
while [[ $# -gt 0 ]]; do
  case $1 in
    --build-dir) build=$(realpath "$2"); shift 2 ;;
    --out) out=$2; shift 2 ;;
    --no-build) do_build=0; shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "package: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

if ((do_build)); then
  cd "$root"
  ./scripts/setup.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j "${MURKHOLD_JOBS:-$(nproc)}"
fi
[[ -f $build/CMakeCache.txt ]] || { echo "package: $build is not a build folder" >&2; exit 2; }
for tool in dpkg-deb dpkg-shlibdeps fakeroot lintian; do
  command -v "$tool" >/dev/null || {
    echo "package: $tool is missing (scripts/setup.sh installs it)" >&2
    exit 2
  }
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
release_date=$(sed -n 's/^set(MURKHOLD_RELEASE_DATE "\(.*\)")$/\1/p' "$root/packaging/CMakeLists.txt")
arch=$(dpkg --print-architecture)
maintainer="The Murkhold developers <maintainers@murkhold.example.org>"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/debian"
# dpkg-shlibdeps reads the source package's control file.
printf 'Source: murkhold\n\nPackage: murkhold\nArchitecture: any\n' >"$work/debian/control"

# make_package NAME COMPONENT SECTION SUMMARY DESCRIPTION-FILE
make_package() {
  local name=$1 component=$2 section=$3 summary=$4 description=$5
  local stage=$work/$name
  DESTDIR=$stage cmake --install "$build" --prefix /usr --component "$component" >/dev/null
  local binaries
  shopt -s nullglob
  binaries=("$stage"/usr/bin/* "$stage"/usr/games/*)
  shopt -u nullglob
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "${binaries[@]}"
  find "$stage/usr/share/man" -type f -exec gzip -9nf {} +
  local doc=$stage/usr/share/doc/$name
  mkdir -p "$doc"
  cp "$root/packaging/copyright" "$doc/copyright"
  {
    printf '%s (%s) unstable; urgency=medium\n\n  * Release %s.\n\n' "$name" "$version" "$version"
    printf ' -- %s  %s\n' "$maintainer" "$(date -R -u -d "$release_date 12:00")"
  } | gzip -9n >"$doc/changelog.gz"
  find "$stage" -type d -exec chmod 0755 {} +
  find "$stage" -type f -exec chmod 0644 {} +
  chmod 0755 "${binaries[@]}"

  mkdir -p "$stage/DEBIAN"
  local depends
  depends=$(cd "$work" && dpkg-shlibdeps -O -e"${binaries[@]}" 2>/dev/null |
            sed -n 's/^shlibs:Depends=//p')
  [[ -n $depends ]] || { echo "package: no dependencies found for $name" >&2; exit 1; }
  [[ -n ${EXTRA_DEPENDS:-} ]] && depends="$depends, $EXTRA_DEPENDS"
  {
    echo "Package: $name"
    echo "Version: $version"
    echo "Architecture: $arch"
    echo "Maintainer: $maintainer"
    echo "Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)"
    echo "Depends: $depends"
    echo "Section: $section"
    echo "Priority: optional"
    echo "Homepage: https://murkhold.example.org"
    echo "Description: $summary"
    sed 's/^$/./; s/^/ /' "$description"
  } >"$stage/DEBIAN/control"
  (cd "$stage" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' |
     LC_ALL=C sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
  if [[ -d $stage/etc ]]; then
    (cd "$stage" && find etc -type f -printf '/%p\n' | LC_ALL=C sort) >"$stage/DEBIAN/conffiles"
  fi
  for script in "$root/packaging/$name".{postinst,prerm,postrm}; do
    [[ -f $script ]] || continue
    install -m 0755 "$script" "$stage/DEBIAN/${script##*.}"
  done
  chmod 0644 "$stage"/DEBIAN/{control,md5sums} "$stage"/DEBIAN/conffiles 2>/dev/null || true
  local deb=$out/${name}_${version}_${arch}.deb
  fakeroot dpkg-deb -Zxz --build "$stage" "$deb" >/dev/null
  echo "package: $deb"
}

cat >"$work/game.txt" <<'TEXT'
Murkhold is a single-player 2D pixel-art role-playing game. You walk tile
maps with one of four characters while an encounter radar fills; when it is
full a monster of the zone attacks and an auto-battle runs. Victories pay
gold, experience and gear to equip, upgrade and awaken.

The package also holds murkhold-save (inspect, export and import saves),
murkhold-balance (the balance tables as CSV) and murkhold-art (the generated
sprites, icons and sound clips).
TEXT
cat >"$work/server.txt" <<'TEXT'
The game's own server: accounts, cloud saves, leaderboards, the postbox and
coupons, over HTTP(S), with its embedded SQLite database or PostgreSQL.

It runs as the systemd service murkhold-server (enable it with systemctl
enable --now murkhold-server), reads /etc/murkhold-server/murkhold-server.conf
and keeps its database in /var/lib/murkhold-server. Its admin commands work
on the same database.
TEXT

EXTRA_DEPENDS="fonts-nanum" make_package murkhold game games \
  "pixel-art role-playing game of tile maps and auto-battles" "$work/game.txt"
make_package murkhold-server server net \
  "game server for Murkhold: accounts, cloud saves, boards" "$work/server.txt"

debs=("$out"/murkhold_"${version}"_"$arch".deb "$out"/murkhold-server_"${version}"_"$arch".deb)
lintian --fail-on error,warning \
  "${debs[@]}"
echo "package: lintian found nothing to fix"
