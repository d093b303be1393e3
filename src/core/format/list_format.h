#pragma once

#include <string_view>

namespace kelo {

// A line whose first character is this is a comment line.
inline constexpr char kCommentMark = ';';
// Ends a word list file: it and everything after it are ignored.
inline constexpr char kEndOfFileMark = 26;
inline constexpr char kColumnSeparator = '\t';

// The reader's fault messages, UTF-8.
inline constexpr std::string_view kEmptyWordMessage = "Слово не может быть пустым";
inline constexpr std::string_view kBadCharMessage = "Недопустимый символ";
inline constexpr std::string_view kMissingTranslationMessage = "Должен быть написан перевод слова";

} // namespace kelo
