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
