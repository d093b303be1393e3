#!/usr/bin/env bash
# Installs the pinned ts-fsrs into the build tree unless it is there already, then compares.
# run_fsrs_oracle.sh REPLAY_TOOL PREFIX VERSION
set -euo pipefail
tool=$1
prefix=$2
version=$3
here=$(cd "$(dirname "$0")" && pwd)

installed=$(node -p "require('$prefix/node_modules/ts-fsrs/package.json').version" 2>/dev/null || true)
if [[ "$installed" != "$version" ]]; then
  mkdir -p "$prefix"
  npm install --no-save --no-audit --no-fund --prefix "$prefix" "ts-fsrs@$version"
fi
node "$here/fsrs_oracle.mjs" "$tool" "$prefix" "$prefix"
