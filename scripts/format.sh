#!/usr/bin/env bash
# Formats the given files, or every tracked and new C++ source.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  clang-format -i "$@"
else
  { git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc'; git ls-files --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc'; } \
    | sort -u | xargs -r -P "$(nproc)" -n 50 clang-format -i
fi
