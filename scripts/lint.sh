#!/usr/bin/env bash
# Style check: every C++ file of the tree must be as clang-format leaves it (.clang-format).
# --fix formats them in place instead.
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
