#pragma once

#include <string_view>

namespace kelo {

enum class ListEncoding { Windows1251, Utf8 };

// A text that starts with the UTF-8 byte order mark is UTF-8, and so is one that is valid UTF-8 with at
// least one multi-byte sequence; every other text is Windows-1251. ASCII alone reads the same either way.
// Cyrillic in Windows-1251 almost never forms valid UTF-8, so the rule needs no question to the user.
ListEncoding detectListEncoding(std::string_view bytes);

} // namespace kelo
