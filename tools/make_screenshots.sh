#!/usr/bin/env bash
# Redraws the README's pictures of a lesson, docs/lesson_en.png and docs/lesson_ru.png: the main window
# in each language, drawn on Qt's offscreen platform from the build tree in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target lesson_screenshot
for language in en ru; do
  QT_QPA_PLATFORM=offscreen build/tests/app/lesson_screenshot "$language" examples/everyday_words.txt \
    "docs/lesson_$language.png"
done
