/*
 * Reads the synthesizer's voice table and picks a voice for a language tag. parseEspeakVoices
 * hands each line to voiceLine, which puts the voice's own language first and the bracketed others
 * after it. voiceFor then searches these entries, first for the whole tag and then for its primary
 * language. voicedLanguages reads only the first entry, so it needs voices with at least one
 * language, as voiceLine makes them.
 */
#include "speech/voices.h"

#include "format/language_tag.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace kelo {
namespace {

std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be a number: `5` passes, while `5x` and an empty word give nothing.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The other languages column: `(zh-cmn 5)(zh 5)`.
std::vector<VoiceLanguage> otherLanguages(std::string_view column) {
    std::vector<VoiceLanguage> languages;
    std::size_t open = column.find('(');
    while (open != std::string_view::npos) {
        const std::size_t close = column.find(')', open);
        // An unclosed bracket ends the reading; the pairs found before it are kept.
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view inside = column.substr(open + 1, close - open - 1);
        const std::size_t space = inside.find(' ');
        if (space != std::string_view::npos) {
            const std::optional<std::string> tag = normalizedLanguageTag(inside.substr(0, space));
            const std::optional<int> priority = number(inside.substr(space + 1));
            if (tag && priority) {
                languages.push_back({*tag, *priority});
            }
        }
        // The search goes on from the closing bracket even when the pair was unreadable, so one
        // bad pair does not cost the later ones.
        open = column.find('(', close);
    }
    return languages;
}

std::optional<Voice> voiceLine(const std::string& line) {
    std::istringstream words(line);
    std::string priorityWord;
    std::string language;
    std::string ageGender;
    std::string voiceName;
    std::string file;
    if (!(words >> priorityWord >> language >> ageGender >> voiceName >> file)) {
        return std::nullopt;
    }
    const std::optional<int> priority = number(priorityWord);
    const std::optional<std::string> tag = normalizedLanguageTag(language);
    // A heading line is dropped here, because its first word is not a number.
    if (!priority || !tag) {
        return std::nullopt;
    }
    std::string rest;
    std::getline(words, rest);
    // The name keeps the listing's own spelling, since the synthesizer is asked by it; only the
    // tag used for matching is normalized.
    Voice voice{language, {{*tag, *priority}}};
    for (VoiceLanguage& other : otherLanguages(rest)) {
        voice.languages.push_back(std::move(other));
    }
    return voice;
}

bool sameTag(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::optional<std::string> readiestVoice(std::string_view tag, const std::vector<Voice>& voices) {
    const Voice* best = nullptr;
    int bestPriority = 0;
    for (const Voice& voice : voices) {
        for (const VoiceLanguage& language : voice.languages) {
            // The strict comparison keeps the earlier voice on a tie: of priorities 5, 2 and 2 the
            // second voice wins.
            if (sameTag(language.tag, tag) && (best == nullptr || language.priority < bestPriority)) {
                best = &voice;
                bestPriority = language.priority;
            }
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return best->name;
}

} // namespace

std::vector<Voice> parseEspeakVoices(std::string_view listing) {
    std::vector<Voice> voices;
    std::istringstream lines{std::string(listing)};
    std::string line;
    while (std::getline(lines, line)) {
        if (std::optional<Voice> voice = voiceLine(line)) {
            voices.push_back(std::move(*voice));
        }
    }
    return voices;
}

std::optional<std::string> voiceFor(std::string_view tag, const std::vector<Voice>& voices) {
    // An exact match wins whatever its priority: for `de-AT`, a voice listing `de-AT` at 9 goes
    // before one listing `de` at 2.
    if (std::optional<std::string> voice = readiestVoice(tag, voices)) {
        return voice;
    }
    const std::string_view language = primaryLanguage(tag);
    // Equal lengths mean the tag is already a bare language, and a second search would only repeat
    // the first.
    if (language.size() == tag.size()) {
        return std::nullopt;
    }
    return readiestVoice(language, voices);
}

std::vector<std::string> voicedLanguages(const std::vector<Voice>& voices) {
    std::vector<std::string> languages;
    for (const Voice& voice : voices) {
        if (std::find(languages.begin(), languages.end(), voice.languages.front().tag) == languages.end()) {
            languages.push_back(voice.languages.front().tag);
        }
    }
    return languages;
}

} // namespace kelo
