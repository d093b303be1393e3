#pragma once

#include "text/unicode_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelo {

namespace detail {

// One entry a code; codes below 32 are never word characters.
constexpr std::array<bool, 256> makeWordCharBytes() {
    std::array<bool, 256> bytes{};
    auto set = [&bytes](int from, int to) {
        for (int c = from; c <= to; ++c) {
            bytes[static_cast<std::size_t>(c)] = true;
        }
    };
    set(32, 34);
    set(39, 57);
    set(59, 59);
    set(61, 61);
    set(63, 63);
    set(65, 90);
    set(95, 95);
    set(97, 122);
    set(168, 168);
    set(184, 184);
    set(192, 255);
    return bytes;
}

// A byte a code, so that a scanner's inner loop costs one load a character.
inline constexpr std::array<bool, 256> kWordCharBytes = makeWordCharBytes();

} // namespace detail

// The characters a column of a Windows-1251 list may hold, by their code page bytes. The ASCII half is
// also what a UTF-8 list allows of ASCII (isUnicodeWordChar).
constexpr bool isWordChar(unsigned char c) {
    return detail::kWordCharBytes[c];
}

inline bool isWordByte(char c) {
    return detail::kWordCharBytes[static_cast<unsigned char>(c)];
}

// Index of the first byte that is no word character of a Windows-1251 list, or npos.
std::size_t firstNonWordChar(std::string_view text1251);

// A line whose first character is this is a comment line.
inline constexpr char kCommentMark = ';';
// Ends a word list file: it and everything after it are ignored.
inline constexpr char kEndOfFileMark = 26;
inline constexpr char kColumnSeparator = '\t';
// Columns past these are checked and dropped.
inline constexpr int kColumnsKept = 4;

// The reader's fault messages.
inline constexpr std::string_view kEmptyWordMessage = "Слово не может быть пустым";
inline constexpr std::string_view kBadCharMessage = "Недопустимый символ";
inline constexpr std::string_view kMissingTranslationMessage = "Должен быть написан перевод слова";

} // namespace kelo
