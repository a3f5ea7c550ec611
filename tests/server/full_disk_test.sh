#!/usr/bin/env bash
# Health on a full disk: the SQLite server's folder on a small tmpfs of its own (a private
# mount namespace, so nothing outside sees it), filled up while the server runs. Health must
# say 503 while the disk is full and 200 again once there is room. Needs root for the mount;
# skipped (77) otherwise.
#   full_disk_test.sh SERVER_BIN
set -euo pipefail
bin=$1
if [[ $(id -u) -ne 0 ]] || ! unshare --mount true 2>/dev/null; then
  echo "full_disk_test: needs root and mount namespaces; skipped"
  exit 77
fi
exec unshare --mount --propagation private bash -s "$bin" <<'INNER'
set -euo pipefail
bin=$1
work=$(mktemp -d /tmp/mk-full-XXXXXX)
mount -t tmpfs -o size=4m tmpfs "$work"
out=$(mktemp /tmp/mk-full-out-XXXXXX)
cleanup() {
  [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  umount "$work" 2>/dev/null || true
  rmdir "$work" 2>/dev/null || true
  rm -f "$out"
}
trap cleanup EXIT
"$bin" --data-dir "$work/data" --port 0 >"$out" 2>/dev/null &
pid=$!
url=
for _ in $(seq 100); do
  url=$(grep -o 'http://[0-9.:]*' "$out" 2>/dev/null || true)
  [[ -n "$url" ]] && break
  sleep 0.1
done
[[ -n "$url" ]] || { echo "the server did not start"; exit 1; }
health() { curl -s -o /dev/null -w '%{http_code}' "$url/v1/health"; }
[[ $(health) == 200 ]] || { echo "not healthy at the start"; exit 1; }
dd if=/dev/zero of="$work/filler" bs=64k 2>/dev/null || true  # until the disk is full
got=$(health)
[[ $got == 503 ]] || { echo "health on a full disk: $got, not 503"; exit 1; }
rm -f "$work/filler"
got=$(health)
[[ $got == 200 ]] || { echo "health once there is room again: $got, not 200"; exit 1; }
echo "full_disk_test: 503 while full, 200 after"
INNER
