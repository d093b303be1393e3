/*
 * Finds the first byte of a text that isWordByte rejects, giving its offset or npos when every
 * byte passes, as with empty text. The messages are converted to Windows-1251 once, on first call,
 * and returned by reference thereafter.
 */
#include "lesson/word_chars.h"

#include "support/text_1251.h"

#include <algorithm>

namespace kelo {

std::size_t firstNonWordChar(std::string_view text) {
    const auto found = std::find_if_not(text.begin(), text.end(), isWordByte);
    return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

const std::string& emptyWordMessage() {
    static const std::string text = utf8To1251("Слово не может быть пустым");
    return text;
}

const std::string& badCharMessage() {
    static const std::string text = utf8To1251("Недопустимый символ");
    return text;
}

const std::string& missingTranslationMessage() {
    static const std::string text = utf8To1251("Должен быть написан перевод слова");
    return text;
}

} // namespace kelo
