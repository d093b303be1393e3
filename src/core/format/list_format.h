#pragma once

#include <string_view>

namespace kelo {

// A line whose first character is this is a comment line.
inline constexpr char kCommentMark = ';';
// Ends a word list file: it and everything after it are ignored.
inline constexpr char kEndOfFileMark = 26;
inline constexpr char kColumnSeparator = '\t';

} // namespace kelo
