#include "lesson/homophones.h"

namespace kelo {

bool spellsHomophone(std::string_view answerKey, const WordEntry& asked, const WordList& list,
                     const AnswerRules& rules, Pronouncer& pronouncer) {
    std::optional<std::string> askedSound;
    for (std::int32_t i = 0; i < list.count(); ++i) {
        const WordEntry& other = list.entry(i);
        if (&other == &asked || other.phrase() == asked.phrase() ||
            !AnswerKeys(other.phrase(), rules).matches(answerKey)) {
            continue;
        }
        // Only worked out once an entry is spelled, so a plain typo costs no synthesis.
        if (!askedSound) {
            askedSound = pronouncer.phonemes(asked.phrase());
            if (!askedSound || askedSound->empty()) {
                return false;
            }
        }
        if (pronouncer.phonemes(other.phrase()) == askedSound) {
            return true;
        }
    }
    return false;
}

} // namespace kelo
