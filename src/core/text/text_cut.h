#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

namespace kelo {

// At most `most` UTF-16 units of a UTF-8 text, cut between characters as a reader sees them: never inside
// a UTF-8 sequence, a surrogate pair or a letter with its combining marks. Only the head of the text is
// converted, so a text of any size costs the same.
struct CutText {
    QString text;
    bool cut = false;
};
CutText cutText(std::string_view utf8, std::size_t most);

} // namespace kelo
