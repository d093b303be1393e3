#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

namespace kelo {

inline constexpr char16_t kEllipsis = u'\u2026';

// At most `most` UTF-16 units of a UTF-8 text, cut between characters as a reader sees them: never inside
// a UTF-8 sequence, a surrogate pair or a letter with its combining marks. Only the head of the text is
// converted, so a text of any size costs the same.
struct CutText {
    QString text;
    bool cut = false;

    // The text as a line shows it: an ellipsis where it was cut.
    QString line() const { return cut ? text + QChar(kEllipsis) : text; }
};
CutText cutText(std::string_view utf8, std::size_t most);

} // namespace kelo
