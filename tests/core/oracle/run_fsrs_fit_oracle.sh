#!/usr/bin/env bash
# Installs the pinned fsrs-rs binding into the build tree unless it is there already, then compares.
# run_fsrs_fit_oracle.sh FIT_TOOL PREFIX VERSION
set -euo pipefail
tool=$1
prefix=$2
version=$3
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "The fit oracle needs node 20 or later and npm on PATH; none is there (Debian 12 carries node 18)." >&2
  exit 1
fi
major=$(node -p 'process.versions.node.split(".")[0]')
if (( major < 20 )); then
  echo "The fit oracle needs node 20 or later; this node is $(node --version)." >&2
  exit 1
fi
package=@open-spaced-repetition/binding
installed=$(node -p "require('$prefix/node_modules/$package/package.json').version" 2>/dev/null || true)
if [[ "$installed" != "$version" ]]; then
  mkdir -p "$prefix"
  npm install --no-save --no-audit --no-fund --prefix "$prefix" "$package@$version"
fi
node "$here/fsrs_fit_oracle.mjs" "$tool" "$prefix"
