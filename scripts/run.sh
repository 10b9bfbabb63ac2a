#!/usr/bin/env bash
# The main command: installs what is missing, builds the host program and runs it.
# Extra arguments go to the program; without any it plays level 1 of the sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orbvolley
if [ $# -eq 0 ]; then
  set -- --frames 300
fi
exec build/release/host/orbvolley "$@"
