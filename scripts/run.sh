#!/usr/bin/env bash
# The main command: installs what is missing, builds the host program and runs it.
# Extra arguments go to the program (see `orbvolley --help`); without any it runs 300 frames.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orbvolley
if [ $# -eq 0 ]; then
  set -- --frames 300
fi
exec build/release/host/orbvolley "$@"
