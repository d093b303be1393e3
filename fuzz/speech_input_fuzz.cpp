// Feeds arbitrary bytes to what speech reads from outside: the synthesizer's WAV and its voice listing, and
// a list's languages line.
#include "format/language_tag.h"
#include "format/languages_line.h"
#include "speech/voices.h"
#include "speech/wave_sound.h"

#include "fuzz_support.h"

#include <string_view>

namespace {

using kelo::fuzz::require;

// A tag is either refused or written as one that reads back as itself.
void requireTidy(const std::optional<std::string>& tag) {
    if (tag) {
        require(kelo::normalizedLanguageTag(*tag) == tag);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The samples are whole frames within the bytes.
    if (const std::optional<kelo::WaveSound> sound = kelo::readWaveSound(bytes)) {
        require(sound->channels == 1 || sound->channels == 2);
        require(sound->sampleRate > 0);
        require(sound->samples.data() >= bytes.data() &&
                sound->samples.data() + sound->samples.size() <= bytes.data() + bytes.size());
        require(sound->samples.size() % (2 * static_cast<std::size_t>(sound->channels)) == 0);
    }

    // Every voice read speaks its own language first, and a voice found for a tag is one of them.
    const std::vector<kelo::Voice> voices = kelo::parseEspeakVoices(bytes);
    for (const kelo::Voice& voice : voices) {
        require(!voice.languages.empty());
        for (const kelo::VoiceLanguage& language : voice.languages) {
            requireTidy(language.tag);
        }
        if (const std::optional<std::string> found = kelo::voiceFor(voice.languages.front().tag, voices)) {
            require(!found->empty());
        }
    }

    // Whatever the line, each named column's tag is tidy, and the line written back reads the same.
    const kelo::DirectiveLanguages named = kelo::parseLanguagesDirective(bytes);
    for (const std::optional<kelo::NamedLanguage>& column : {named.phrase, named.translation}) {
        if (column) {
            requireTidy(column->tag);
        }
    }
    const auto tagOf = [](const std::optional<kelo::NamedLanguage>& column) {
        return column ? column->tag : std::nullopt;
    };
    if (const std::optional<std::string> line =
            kelo::languagesDirective(tagOf(named.phrase), tagOf(named.translation))) {
        const kelo::DirectiveLanguages again = kelo::parseLanguagesDirective(*line);
        require(tagOf(again.phrase) == tagOf(named.phrase) &&
                tagOf(again.translation) == tagOf(named.translation));
    }
    return 0;
}
