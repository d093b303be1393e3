#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelo {

// The samples of a WAV file as the synthesizer writes it: 16-bit PCM, one or two channels.
struct WaveSound {
    std::int32_t sampleRate = 0;
    std::int32_t channels = 0;
    // The sample bytes, a view into the file's bytes: whole samples only.
    std::string_view samples;
};

// Reads a RIFF WAVE file of 16-bit PCM. A streamed file's sizes may claim more than is there (the writer
// could not seek back to set them), so the data runs to the end of what was written. Anything else, or a
// file cut short before its data, gives nothing.
std::optional<WaveSound> readWaveSound(std::string_view bytes);

} // namespace kelo
