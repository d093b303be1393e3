#!/usr/bin/env bash
# Installs what is missing, builds Kelomira and runs every test: the core and window tests, the core
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a smoke test of the real
# executable under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELO_WERROR=ON -DKELO_SANITIZE=ON \
  -DKELO_CORE_ONLY=ON
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

tests/smoke/run_smoke.sh build/src/kelomira
