#!/usr/bin/env bash
# Installs what is missing, builds Kelomira and starts it. Extra arguments go to the trainer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target kelomira
cmake --install build --prefix build/program >/dev/null

# The trainer reads its splash picture from the current folder and keeps progress beside itself.
cd build/program
exec ./kelomira "$@"
