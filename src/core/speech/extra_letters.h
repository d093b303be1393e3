#pragma once

#include "lesson/direction.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace kelo {

class WordList;

inline constexpr std::size_t kMostExtraLetters = 16;
// How much of the answers' text, from the list's start, is counted.
inline constexpr std::size_t kLettersCountedBytes = 1024 * 1024;

// The letters a Russian or English keyboard lacks that a list's answers use (ä ö ü ß, é ñ, ά, ł), in small
// letters, the most frequent first (ties in code order), at most `most`; none when the answers need none.
// The answers are the columns the lesson's mode asks for: both columns both ways; their first
// kLettersCountedBytes are counted.
std::vector<char32_t> extraLetters(const WordList& list, DirectionMode mode,
                                   std::size_t most = kMostExtraLetters);

// The same for a set of texts.
std::vector<char32_t> extraLettersOf(const std::vector<std::string_view>& texts,
                                     std::size_t most = kMostExtraLetters);

// Whether a letter is one the keyboards at hand already have: ASCII or Russian.
bool isKeyboardLetter(char32_t code);

} // namespace kelo
