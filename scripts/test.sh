#!/usr/bin/env bash
# Installs what is missing, builds Kelomira and runs every test: the core and window tests, the core
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a smoke test of the real
# executable under Xvfb, and a short run of the fuzzers over the file readers.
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

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELO_WERROR=ON -DKELO_SANITIZE=ON -DKELO_CORE_ONLY=ON -DKELO_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz -j "$jobs"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir "$corpus/lists" "$corpus/progress"
cp tests/data/wordlists/* "$corpus/lists/"
cp tests/data/progress/* "$corpus/progress/"
build-fuzz/fuzz/word_list_fuzz -max_total_time=15 -max_len=4096 "$corpus/lists"
build-fuzz/fuzz/progress_fuzz -max_total_time=15 -max_len=1200 "$corpus/progress"
echo "fuzz: 2 passed, 0 failed"
