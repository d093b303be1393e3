#pragma once

#include "lesson/answer_check.h"
#include "lesson/word_list.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelo {

// How a text in the phrase column's language sounds, as a phoneme string; nothing when it cannot be told
// (no synthesizer, no voice, a synthesizer that failed).
class Pronouncer {
public:
    virtual ~Pronouncer() = default;
    virtual std::optional<std::string> phonemes(std::string_view text) = 0;
};

// Two words can sound alike: an answer (its key under `rules`) that spells the phrase of another entry
// of the list, where that phrase sounds exactly as the asked entry's (the same phoneme string), is as good
// as the asked phrase in a dictation.
bool spellsHomophone(std::string_view answerKey, const WordEntry& asked, const WordList& list,
                     const AnswerRules& rules, Pronouncer& pronouncer);

} // namespace kelo
