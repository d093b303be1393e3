#include "speech/cld2_identifier.h"

#include "format/language_tag.h"

#include <cstdio> // compact_lang_det.h uses FILE without including <cstdio>.
#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>

#include <array>
#include <string_view>
#include <utility>

namespace kelo::app {
namespace {

// CLD2 still writes a few languages with their withdrawn ISO 639 codes; speech voices use today's. Its
// "no" is Bokmål, since Nynorsk is a language of its own there ("nn").
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kCurrentCodes{{
    {"iw", "he"},
    {"jw", "jv"},
    {"no", "nb"},
}};

std::string_view currentCode(std::string_view code) {
    for (const auto& [withdrawn, current] : kCurrentCodes) {
        if (code == withdrawn) {
            return current;
        }
    }
    return code;
}

// Besides real languages CLD2 names scripts ("xx-Latn") and joke languages (Pig Latin, Klingon) with
// names that begin "X_"; neither can be spoken.
bool isSpokenLanguage(CLD2::Language language) {
    if (language == CLD2::UNKNOWN_LANGUAGE || language == CLD2::TG_UNKNOWN_LANGUAGE) {
        return false;
    }
    return !std::string_view(CLD2::LanguageName(language)).starts_with("X_");
}

} // namespace

std::optional<std::string> Cld2Identifier::reliableLanguage(std::string_view utf8Text) const {
    const CLD2::CLDHints noHints{nullptr, nullptr, CLD2::UNKNOWN_ENCODING, CLD2::UNKNOWN_LANGUAGE};
    std::array<CLD2::Language, 3> languages{};
    std::array<int, 3> percents{};
    std::array<double, 3> scores{};
    int textBytes = 0;
    int validPrefixBytes = 0;
    bool reliable = false;
    // The text comes from a user's file: the checking variant answers "unknown" to broken UTF-8 instead
    // of reading past it.
    const CLD2::Language language = CLD2::ExtDetectLanguageSummaryCheckUTF8(
        utf8Text.data(), static_cast<int>(utf8Text.size()), true, &noHints, 0, languages.data(),
        percents.data(), scores.data(), nullptr, &textBytes, &reliable, &validPrefixBytes);
    if (!reliable || !isSpokenLanguage(language)) {
        return std::nullopt;
    }
    return normalizedLanguageTag(currentCode(CLD2::LanguageCode(language)));
}

} // namespace kelo::app
