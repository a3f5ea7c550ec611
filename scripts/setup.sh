#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need. Safe to run again:
# packages that are already there are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev nettle-dev libdouble-conversion-dev libsqlite3-dev zlib1g-dev
  fonts-nanum
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  clang-16 libclang-rt-16-dev
  libcpp-httplib-dev libboost-dev libssl-dev libsodium-dev libpq-dev libcurl4-openssl-dev
  postgresql chromium openssl curl python3 wrk
  dpkg-dev fakeroot lintian desktop-file-utils appstream systemd help2man man-db file
  haproxy libcrack2-dev cracklib-runtime
  emscripten tcl python3-fonttools
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: every package is installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available:" >&2
  echo "  ${missing[*]}" >&2
  echo "setup: install them with your package manager, then run this again." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
