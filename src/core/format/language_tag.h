#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelo {

// A language tag as BCP 47 writes it: the language in small letters, a region in capitals, a script in
// title case (`de`, `en-GB`, `pt-BR`, `zh-Hant`). `_` reads as `-` and case is ignored; anything that is
// no well-formed tag gives nothing.
std::optional<std::string> normalizedLanguageTag(std::string_view text);

// The language subtag alone: `de-AT` → `de`.
std::string_view primaryLanguage(std::string_view tag);

} // namespace kelo
