#!/usr/bin/env bash
# The main command: installs what is missing, builds the host program and runs it.
# Extra arguments go to the program (see `orbvolley --help`); without any it plays level 1 of the
# sample data with the built-in player.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orbvolley
if [ $# -eq 0 ]; then
  set -- play --level 1
fi
exec build/release/host/orbvolley "$@"
