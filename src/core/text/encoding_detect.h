#pragma once

#include <optional>
#include <string_view>

namespace kelo {

enum class ListEncoding { Windows1251, Utf8 };

// A text that starts with the UTF-8 byte order mark is UTF-8, and so is one that is valid UTF-8 with at
// least one multi-byte sequence; every other text is Windows-1251. ASCII alone reads the same either way.
// Cyrillic in Windows-1251 almost never forms valid UTF-8, so the rule needs no question to the user.
ListEncoding detectListEncoding(std::string_view bytes);

// The encoding when the text shows it at once: a byte order mark, no byte beyond ASCII, or a first
// sequence beyond ASCII that is no UTF-8. Nothing when that first sequence is UTF-8: then only the whole
// text can tell, and a reader that checks every byte anyway decides as it reads.
// `firstHigh` is where the first byte beyond ASCII is (firstNonAscii), which the caller has found already.
std::optional<ListEncoding> encodingAtFirstSight(std::string_view bytes, std::size_t firstHigh);

} // namespace kelo
