#!/usr/bin/env bash
# Starts the real executable under Xvfb on the roads that end by themselves.
set -uo pipefail
exe=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

failed=0
passed=0
expect() {
  local want=$1 name=$2
  shift 2
  timeout 60 xvfb-run -a "$exe" "$@" >/dev/null 2>&1
  local got=$?
  if [[ $got -eq $want ]]; then
    passed=$((passed + 1))
  else
    echo "smoke: $name: exit code $got, expected $want"
    failed=$((failed + 1))
  fi
}

expect 0 "list-builder road" tc
expect 1 "bad option number" -Ax
expect 1 "switch number in the next argument" -C 5

echo "smoke: $passed passed, $failed failed"
((failed == 0))
