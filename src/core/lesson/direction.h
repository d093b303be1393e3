#pragma once

#include <cstdint>
#include <string_view>

namespace kelo {

// Which way one item is asked. The numbers are the review store's `direction` column.
enum class Direction : std::uint8_t {
    PhraseToTranslation = 0, // the phrase is shown, its translation is the answer
    TranslationToPhrase = 1, // the translation is shown, the phrase is the answer
    Dictation = 2,           // the phrase is heard, never shown, and is the answer
};

// Which ways a lesson asks its list's entries: each entry is one item, or two in BothWays.
enum class DirectionMode : std::uint8_t {
    PhraseToTranslation,
    TranslationToPhrase,
    BothWays,
    Dictation,
};

inline constexpr std::int32_t itemsPerEntry(DirectionMode mode) {
    return mode == DirectionMode::BothWays ? 2 : 1;
}

// What the list's progress record name gets after the file name in this mode, UTF-8; nothing for the
// phrase-to-translation lessons, which keep the bare name.
std::string_view recordNameSuffix(DirectionMode mode);

// The columns of one entry as one item asks them: the question shown and the column the answer must spell.
// Dictation asks as the reverse does, with the phrase heard instead of the translation shown.
struct ItemColumns {
    std::string_view question;
    std::string_view answer;
    std::string_view note1;
    std::string_view note2;
};

inline ItemColumns itemColumns(std::string_view phrase, std::string_view translation, std::string_view note1,
                               std::string_view note2, Direction direction) {
    if (direction != Direction::PhraseToTranslation) {
        return {translation, phrase, note1, note2};
    }
    return {phrase, translation, note1, note2};
}

} // namespace kelo
