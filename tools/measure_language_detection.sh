#!/usr/bin/env bash
# Builds tools/language_detection_measure.cpp into a temporary folder and runs it over KDE's vocabulary
# files (Debian's kdeedu-kvtml-data), printing how often CLD2 and libexttextcat name a column's declared
# language. Needs libcld2-dev, libexttextcat-dev and libpugixml-dev.
#   tools/measure_language_detection.sh [--details] [FOLDER]
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
details=()
if [[ "${1-}" == "--details" ]]; then
  details=(--details)
  shift
fi
folder="${1:-/usr/share/apps/kvtml}"
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -o "$build/language_detection_measure" \
  "$tools/language_detection_measure.cpp" -lcld2 -lexttextcat-2.0 -lpugixml
"$build/language_detection_measure" "${details[@]}" "$folder"
