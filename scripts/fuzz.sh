#!/usr/bin/env bash
# Runs the fuzz targets longer than the test command does, to look for new faults:
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 300 seconds each, every target)
# Targets: answer decipher record layout map script. New inputs are kept in build/fuzz/fuzz/work/,
# crashes in build/fuzz/fuzz/work/<target>/crashes/ (run the target on one to replay it).
# MURKHOLD_CRASH_KILLS=N also runs the crash-consistency test of the records with N kills.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(answer decipher record layout map script)
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "fuzz: SECONDS must be a whole number, not $seconds" >&2
  exit 2
fi
command -v clang++-16 >/dev/null 2>&1 || { echo "fuzz: clang++-16 is missing (scripts/setup.sh)" >&2; exit 2; }
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
dir=build/fuzz/fuzz
status=0
for t in "${targets[@]}"; do
  [[ -x "$dir/fuzz_$t" ]] || { echo "fuzz: no target $t" >&2; exit 2; }
  work="$dir/work/$t"
  mkdir -p "$work/corpus" "$work/crashes"
  echo "== fuzz_$t for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 "$dir/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$work/crashes/" -print_final_stats=1 \
      "$work/corpus" "fuzz/corpus/$t"; then
    echo "fuzz: fuzz_$t found a fault; the input is in $work/crashes/" >&2
    status=1
  fi
done
if [[ -n "${MURKHOLD_CRASH_KILLS:-}" ]]; then
  echo "== crash consistency with $MURKHOLD_CRASH_KILLS kills"
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$jobs" --target records_tests
  build/default/tests/records/records_tests --gtest_filter='CrashConsistency.*' || status=1
fi
exit $status
