#pragma once

#include "text/unicode_text.h"
#include "text/utf8.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelo {

namespace detail {

// One entry a code; codes below 32 are never word characters.
constexpr std::array<bool, 256> makeWordCharBytes() {
    std::array<bool, 256> bytes{};
    auto set = [&bytes](int from, int to) {
        for (int c = from; c <= to; ++c) {
            bytes[static_cast<std::size_t>(c)] = true;
        }
    };
    set(32, 34);
    set(39, 57);
    set(59, 59);
    set(61, 61);
    set(63, 63);
    set(65, 90);
    set(95, 95);
    set(97, 122);
    set(168, 168);
    set(184, 184);
    set(192, 255);
    return bytes;
}

// A byte a code, so that a scanner's inner loop costs one load a character.
inline constexpr std::array<bool, 256> kWordCharBytes = makeWordCharBytes();

} // namespace detail

// The characters a column of a Windows-1251 list may hold, by their code page bytes. The ASCII half is
// also what a UTF-8 list allows of ASCII (isUnicodeWordChar).
constexpr bool isWordChar(unsigned char c) {
    return detail::kWordCharBytes[c];
}

inline bool isWordByte(char c) {
    return detail::kWordCharBytes[static_cast<unsigned char>(c)];
}

// Index of the first byte that is no word character of a Windows-1251 list, or npos.
std::size_t firstNonWordChar(std::string_view text1251);

// The fast loops of a list reader over runs of word characters. A run that ends where a byte known to be
// no word character follows (`kTerminated`: a line end or a NUL) may be read one byte past its end, and
// that byte stops it: the inner loop then costs one lookup a byte.

// The end of the run of Windows-1251 word bytes from `p`.
template <bool kTerminated> std::size_t wordRunEnd1251(const char* text, std::size_t p, std::size_t length) {
    if constexpr (kTerminated) {
        while (isWordByte(text[p])) {
            ++p;
        }
    } else {
        while (p < length && isWordByte(text[p])) {
            ++p;
        }
    }
    return p;
}

// The end of the run of ASCII word characters of UTF-8 text from `at`.
template <bool kTerminated> const char* asciiWordRunEnd(const char* at, const char* end) {
    while ((kTerminated || at < end) && static_cast<signed char>(*at) >= 0 && isWordByte(*at)) {
        ++at;
    }
    return at;
}

// A run of word characters read from UTF-8 text: where it ends, and the traits of its characters
// (kWordCharTrait, kMayDenormalizeTrait) together.
struct WordRun {
    const char* end;
    std::uint8_t traits;
};

// The run of two-byte word characters from `at` (Cyrillic, Greek, Hebrew, Arabic, accented Latin): a
// word of such letters takes a loop of its own. `traits` is basicPlaneTraits().
inline WordRun twoByteWordRun(const char* at, const char* end, const std::uint8_t* traits) {
    std::uint8_t seen = 0;
    while (end - at >= 2) {
        const auto lead = static_cast<unsigned char>(at[0]);
        const auto next = static_cast<unsigned char>(at[1]);
        if (lead < 0xC2 || lead >= 0xE0 || (next & 0xC0) != 0x80) {
            break;
        }
        const std::uint8_t flags = traits[((lead & 0x1Fu) << 6) | (next & 0x3Fu)];
        if ((flags & kWordCharTrait) == 0) {
            break;
        }
        seen |= flags;
        at += 2;
    }
    return {at, seen};
}

// One character of UTF-8 text with its traits; a length of 0 for a byte that starts no UTF-8 sequence.
struct TraitedChar {
    std::size_t length;
    std::uint8_t traits;
};

// Reads the character at `at`. ASCII and the two- and three-byte letters of nearly every list are decoded
// inline and looked up in `traits` (basicPlaneTraits()); the rest goes the long way.
inline TraitedChar readTraitedChar(const char* at, const char* end, const std::uint8_t* traits) {
    const auto lead = static_cast<unsigned char>(*at);
    if (lead < 0x80) {
        return {1, static_cast<std::uint8_t>(isWordChar(lead) ? kWordCharTrait : 0)};
    }
    const std::ptrdiff_t left = end - at;
    if (lead >= 0xC2 && lead < 0xE0 && left >= 2) {
        const auto next = static_cast<unsigned char>(at[1]);
        if ((next & 0xC0) != 0x80) {
            return {0, 0};
        }
        return {2, traits[((lead & 0x1Fu) << 6) | (next & 0x3Fu)]};
    }
    if ((lead & 0xF0) == 0xE0 && left >= 3) {
        const auto second = static_cast<unsigned char>(at[1]);
        const auto third = static_cast<unsigned char>(at[2]);
        const char32_t code = ((lead & 0x0Fu) << 12) | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
        if ((second & 0xC0) != 0x80 || (third & 0xC0) != 0x80 || code < 0x800 ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return {0, 0};
        }
        return {3, traits[code]};
    }
    const DecodedChar read = decodeUtf8Char(at, end);
    const CharTraits slow = charTraits(read.code);
    return {read.length, static_cast<std::uint8_t>((slow.word ? kWordCharTrait : 0) |
                                                   (slow.mayDenormalize ? kMayDenormalizeTrait : 0))};
}

} // namespace kelo
