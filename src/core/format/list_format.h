#pragma once

#include <cstddef>
#include <string_view>

namespace kelo {

// A line whose first character is this is a comment line.
inline constexpr char kCommentMark = ';';
// Ends a word list file: it and everything after it are ignored.
inline constexpr char kEndOfFileMark = 26;
inline constexpr char kColumnSeparator = '\t';

// A comment line that begins with these words names the list's languages, phrase column first:
// `;languages: de ru`. It stays a comment, so every reader of lists keeps working.
inline constexpr std::string_view kLanguagesDirective = ";languages:";

// Whether a comment line is a languages line; its words are compared without regard to case.
inline bool isLanguagesDirective(std::string_view commentLine) {
    if (commentLine.size() < kLanguagesDirective.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kLanguagesDirective.size(); ++i) {
        const char c = commentLine[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kLanguagesDirective[i]) {
            return false;
        }
    }
    return true;
}

} // namespace kelo
