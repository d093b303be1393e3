/*
 * Looks up each byte with isWordByte until one fails; an empty text has none and gives npos.
 */
#include "text/word_chars.h"

#include <algorithm>

namespace kelo {

std::size_t firstNonWordChar(std::string_view text1251) {
    const auto found = std::find_if_not(text1251.begin(), text1251.end(), isWordByte);
    return found == text1251.end() ? std::string_view::npos
                                   : static_cast<std::size_t>(found - text1251.begin());
}

} // namespace kelo
