#!/usr/bin/env bash
# Fails, naming the files, when a C++ source or header differs from what .clang-format makes of it.
set -uo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed: run scripts/setup.sh" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp')
else
  mapfile -t files < <(find src tests bench -name '*.h' -o -name '*.cpp' | sort)
fi
report=$(printf '%s\0' "${files[@]}" | xargs -0 -r clang-format --dry-run --Werror 2>&1 >/dev/null)
if [ -n "$report" ]; then
  echo "not formatted as .clang-format asks (mend with: clang-format -i FILE):" >&2
  grep -o '^[^:]*:[0-9]*' <<<"$report" | sort -u -t: -k1,1 | sed 's/^/  /' >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format asks"
