#!/usr/bin/env bash
# Installs what is missing, builds Kelomira and runs every test: the core and window tests with a smoke
# run of the real executable under Xvfb and the desktop entry and AppStream metadata through their
# validators, the core and window tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a
# short run of the fuzzers over the file readers. Each tree is a preset. Then the Debian package is built,
# unpacked and started as a menu would start it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

for preset in default sanitize fuzz; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

deb=$(scripts/package.sh)
tests/smoke/run_package_smoke.sh "$deb"
