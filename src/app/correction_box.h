#pragma once

#include "lesson/lesson_texts.h"

#include <QString>

#include <cstddef>

namespace kelo::app {

// The box after a wrong answer as the window shows it: rich text with the differing characters of the
// answer in colour and underlined, so that the mark does not rest on colour alone, and the same two
// lines as plain text for screen readers. Each line shows at most `mostCharacters` characters.
struct CorrectionBox {
    QString plainText;
    QString richText;
};

CorrectionBox correctionBox(const Correction& correction, std::size_t mostCharacters);

} // namespace kelo::app
