#!/usr/bin/env bash
# Builds the Debian package from the default tree: the same build, installed in the system layout (only
# the install rules change, nothing is compiled again). Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default -DKELO_LAYOUT=system >/dev/null
cmake --build --preset default --target kelomira kelomira_statistics kelomira_speech >/dev/null
(cd build && cpack -G DEB >&2)
# Back to the program-folder layout that scripts/run.sh and the default preset use.
cmake --preset default >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
echo "build/kelomira_${version}_amd64.deb"
