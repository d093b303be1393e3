/*
 * Finds the sample bytes of a RIFF WAVE file held in memory without copying them. readWaveSound
 * walks the chunks after the header, takes channels and rate from the format chunk, steps over
 * chunks it does not use and returns at the data chunk. The result is a view, so the caller's
 * bytes must outlive it.
 */
#include "speech/wave_sound.h"

#include <cstring>

namespace kelo {
namespace {

constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kFormatBytes = 16;
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::int32_t kHighestSampleRate = 384000;

// Built byte by byte, so neither the machine's byte order nor alignment matters. The caller must
// make sure that four bytes are there.
std::uint32_t little32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

std::uint16_t little16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

} // namespace

std::optional<WaveSound> readWaveSound(std::string_view bytes) {
    if (bytes.size() < kRiffHeaderBytes || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    WaveSound sound;
    bool formatSeen = false;
    std::size_t at = kRiffHeaderBytes;
    // `at` never passes the end here, so the unsigned subtraction cannot wrap; the check at the
    // loop's end keeps it so.
    while (bytes.size() - at >= kChunkHeaderBytes) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = little32(bytes, at + 4);
        at += kChunkHeaderBytes;
        const std::size_t left = bytes.size() - at;
        if (id == "data") {
            // The frame size below comes from the channel count, which is 0 until a format chunk
            // is read and would make the remainder divide by zero.
            if (!formatSeen) {
                return std::nullopt;
            }
            const std::size_t length = size < left ? size : left;
            const std::size_t frame = static_cast<std::size_t>(sound.channels) * 2;
            // A partial frame at the end is dropped: 1001 bytes of stereo, at 4 bytes a frame,
            // give 1000.
            sound.samples = bytes.substr(at, length - length % frame);
            return sound;
        }
        // Only the data chunk may claim more than is there.
        if (size > left) {
            return std::nullopt;
        }
        if (id == "fmt ") {
            // The size is tested first, because the last field read ends at byte 16 of the chunk.
            if (size < kFormatBytes || little16(bytes, at) != kPcmFormat ||
                little16(bytes, at + 14) != kBitsPerSample) {
                return std::nullopt;
            }
            sound.channels = little16(bytes, at + 2);
            const std::uint32_t rate = little32(bytes, at + 4);
            if (sound.channels < 1 || sound.channels > 2 || rate == 0 || rate > kHighestSampleRate) {
                return std::nullopt;
            }
            sound.sampleRate = static_cast<std::int32_t>(rate);
            formatSeen = true;
        }
        // Chunks are padded to an even length.
        at += size + (size % 2);
        // An odd-sized last chunk without its padding byte ends up here.
        if (at > bytes.size()) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace kelo
