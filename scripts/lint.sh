#!/usr/bin/env bash
# Style check: every C++ file of the tree must be as clang-format leaves it (.clang-format), and
# every JSON asset as scripts/json_format.py writes it. --fix formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run --Werror)
[[ "${1:-}" == "--fix" ]] && mode=(-i)
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc' 2>/dev/null ||
                     find src tests bench tools -name '*.cpp' -o -name '*.h')
if ! command -v clang-format >/dev/null; then
  echo "lint: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
clang-format "${mode[@]}" "${files[@]}"
echo "lint: ${#files[@]} files formatted as .clang-format says"
if [[ "${1:-}" == "--fix" ]]; then
  python3 scripts/json_format.py --fix
else
  python3 scripts/json_format.py
fi
echo "lint: layouts and texts in the house JSON form"
# Every C++ source is listed in a CMakeLists.txt of its folder or one above it; with the
# lists written by hand, a file left out would otherwise never be built or run.
unlisted=0
while IFS= read -r f; do
  dir=$(dirname "$f") rel=$(basename "$f") found=
  while [[ "$dir" != "." ]]; do
    if [[ -f "$dir/CMakeLists.txt" ]] && grep -qE "(^|[[:space:]/\"])${rel//./\\.}([[:space:])\"]|$)" "$dir/CMakeLists.txt"; then
      found=1
      break
    fi
    rel="$(basename "$dir")/$rel" dir=$(dirname "$dir")
  done
  if [[ -z "$found" ]]; then
    echo "lint: $f is in no CMakeLists.txt" >&2
    unlisted=1
  fi
done < <(git ls-files --cached --others --exclude-standard -- 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'tools/*.cpp')
[[ $unlisted -eq 0 ]]
echo "lint: every source is listed in a CMakeLists.txt"
