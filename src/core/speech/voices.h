#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// A language a voice speaks, and how readily it is picked for it: the smaller, the sooner.
struct VoiceLanguage {
    std::string tag; // as normalizedLanguageTag writes it
    int priority = 0;
    friend bool operator==(const VoiceLanguage&, const VoiceLanguage&) = default;
};

// One voice of the synthesizer: the name it is asked for by (its own language), and every language it
// speaks, its own first.
struct Voice {
    std::string name;
    std::vector<VoiceLanguage> languages;
    friend bool operator==(const Voice&, const Voice&) = default;
};

// The voices `espeak-ng --voices` lists, in its order; lines it cannot read are left out.
std::vector<Voice> parseEspeakVoices(std::string_view listing);

// The voice for a language tag: one whose language equals the tag, else one whose language equals the
// tag's language without its region or script (`de-AT` → `de`); the most readily picked among them. Never
// another language's voice: nothing when none speaks it.
std::optional<std::string> voiceFor(std::string_view tag, const std::vector<Voice>& voices);

// The languages that have a voice, each once, as the voices name themselves, in the voices' order.
std::vector<std::string> voicedLanguages(const std::vector<Voice>& voices);

} // namespace kelo
