#include "format/language_tag.h"

#include <algorithm>
#include <cctype>

namespace kelo {
namespace {

bool allOf(std::string_view text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(),
                       [test](char c) { return test(static_cast<unsigned char>(c)); });
}

void toLower(std::string& text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
}

void toUpper(std::string& text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
}

// A subtag after the language: a script (four letters), a region (two letters or three digits), or a
// variant or extension (one to eight letters and digits).
std::optional<std::string> laterSubtag(std::string subtag) {
    if (subtag.empty() || subtag.size() > 8 || !allOf(subtag, std::isalnum)) {
        return std::nullopt;
    }
    toLower(subtag);
    if (subtag.size() == 4 && allOf(subtag, std::isalpha)) {
        subtag[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(subtag[0])));
    } else if (subtag.size() == 2 && allOf(subtag, std::isalpha)) {
        toUpper(subtag);
    }
    return subtag;
}

} // namespace

std::optional<std::string> normalizedLanguageTag(std::string_view text) {
    std::string tag;
    std::size_t start = 0;
    // After a singleton (`x-`, `u-`) come private or extension subtags, which keep small letters.
    bool extension = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '-' && text[i] != '_') {
            continue;
        }
        std::string subtag(text.substr(start, i - start));
        start = i + 1;
        if (tag.empty()) {
            // The language: two or three letters (ISO 639), or five to eight registered ones.
            if (subtag.size() < 2 || subtag.size() > 8 || subtag.size() == 4 ||
                !allOf(subtag, std::isalpha)) {
                return std::nullopt;
            }
            toLower(subtag);
            tag = subtag;
            continue;
        }
        if (extension) {
            if (subtag.empty() || subtag.size() > 8 || !allOf(subtag, std::isalnum)) {
                return std::nullopt;
            }
            toLower(subtag);
            tag += '-' + subtag;
            continue;
        }
        const std::optional<std::string> later = laterSubtag(std::move(subtag));
        if (!later) {
            return std::nullopt;
        }
        extension = later->size() == 1;
        tag += '-' + *later;
    }
    return tag;
}

std::string_view primaryLanguage(std::string_view tag) {
    return tag.substr(0, tag.find('-'));
}

} // namespace kelo
