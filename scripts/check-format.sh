#!/usr/bin/env bash
# Fails when a tracked C++ source is not formatted by .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc' 2>/dev/null || true)
[ -z "$files" ] && exit 0
echo "$files" | xargs -P "$(nproc)" -n 50 clang-format --dry-run --Werror
