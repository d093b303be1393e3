#!/usr/bin/env bash
# Installs what is missing, builds Kelomira and starts it. Extra arguments go to the trainer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_LAYOUT=portable
cmake --build build --target kelomira
cmake --install build --prefix build/program >/dev/null

# The portable folder: the splash picture, the sample lists and the progress file beside the trainer.
cd build/program
exec ./kelomira "$@"
