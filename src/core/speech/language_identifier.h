#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelo {

// Tells the language of a text. A real identifier lives outside the core (it is loaded with the speech
// module on first need); tests pass a table.
class LanguageIdentifier {
public:
    virtual ~LanguageIdentifier() = default;
    // The language of `utf8Text` as a BCP 47 tag (`de`, `pt-BR`, `zh-Hant`), only where the identifier
    // says its result is reliable; nothing otherwise.
    virtual std::optional<std::string> reliableLanguage(std::string_view utf8Text) const = 0;
};

} // namespace kelo
