/*
 * Finds the letters in a set of texts that an English or Russian keyboard lacks and returns them
 * by frequency. Both public functions fill a table of counts through countLetters and let
 * mostFrequent rank it; extraLetters also picks the columns by mode and stops at a byte limit,
 * which extraLettersOf does not have.
 */
#include "speech/extra_letters.h"

#include "lesson/word_list.h"
#include "text/utf8.h"

#include <QChar>

#include <algorithm>
#include <unordered_map>

namespace kelo {
namespace {

using LetterCounts = std::unordered_map<char32_t, std::size_t>;

void countLetters(std::string_view utf8, LetterCounts& counts) {
    const char* at = utf8.data();
    const char* end = at + utf8.size();
    while (at < end) {
        const DecodedChar decoded = decodeUtf8Char(at, end);
        // At least one byte is passed even if the decoder reports a length of 0, or the loop would
        // not end.
        at += std::max<std::size_t>(decoded.length, 1);
        if (decoded.code < 0x80 || !QChar::isLetter(decoded.code)) {
            continue;
        }
        // Folding case first puts `Ä` and `ä` under one count.
        const char32_t small = QChar::toLower(decoded.code);
        if (!isKeyboardLetter(small)) {
            ++counts[small];
        }
    }
}

std::vector<char32_t> mostFrequent(const LetterCounts& counts, std::size_t most) {
    std::vector<std::pair<char32_t, std::size_t>> letters(counts.begin(), counts.end());
    // unordered_map has no fixed order; settling ties by code makes the result repeatable.
    std::sort(letters.begin(), letters.end(), [](const auto& left, const auto& right) {
        return left.second != right.second ? left.second > right.second : left.first < right.first;
    });
    std::vector<char32_t> chosen;
    for (std::size_t i = 0; i < letters.size() && i < most; ++i) {
        chosen.push_back(letters[i].first);
    }
    return chosen;
}

} // namespace

bool isKeyboardLetter(char32_t code) {
    // U+0410 to U+044F is А to я; Ё (U+0401) and ё (U+0451) lie outside that run.
    return code < 0x80 || (code >= 0x0410 && code <= 0x044F) || code == 0x0401 || code == 0x0451;
}

std::vector<char32_t> extraLetters(const WordList& list, DirectionMode mode, std::size_t most) {
    // Dictation counts the phrases alone, as TranslationToPhrase does.
    const bool phrases = mode != DirectionMode::PhraseToTranslation;
    const bool translations = mode == DirectionMode::PhraseToTranslation || mode == DirectionMode::BothWays;
    LetterCounts counts;
    std::size_t read = 0;
    // The letters a list wants show in its first megabyte; counting a list as long as its file would hold
    // up the opening of a huge one.
    const auto count = [&counts, &read](std::string_view text) {
        // `read` never exceeds the limit, so the subtraction cannot wrap; a text reaching past it
        // is cut to the bytes left.
        const std::string_view counted = text.substr(0, kLettersCountedBytes - read);
        countLetters(counted, counts);
        read += counted.size();
    };
    for (std::int32_t i = list.count() - 1; i >= 0 && read < kLettersCountedBytes; --i) {
        const WordEntry& entry = list.entry(i);
        if (phrases) {
            count(entry.phrase());
        }
        if (translations && read < kLettersCountedBytes) {
            count(entry.translation());
        }
    }
    return mostFrequent(counts, most);
}

std::vector<char32_t> extraLettersOf(const std::vector<std::string_view>& texts, std::size_t most) {
    LetterCounts counts;
    for (const std::string_view text : texts) {
        countLetters(text, counts);
    }
    return mostFrequent(counts, most);
}

} // namespace kelo
