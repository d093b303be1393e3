/*
 * Scans, validates, repairs and counts UTF-8 with the standard library alone. decodeUtf8Char
 * judges the sequences: on a length of 0 isValidUtf8 gives up, while repairedUtf8 and codePoints
 * put in U+FFFD and go on one byte later. firstNonAscii and isValidUtf8 test whole words for high
 * bits before they look at single bytes.
 */
#include "text/utf8.h"

#include <cstdint>
#include <cstring>

namespace kelo {
std::size_t firstNonAscii(std::string_view bytes) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t i = 0;
    // Four words a step: a long ASCII text costs a third of an instruction a byte.
    for (; i + 32 <= bytes.size(); i += 32) {
        std::uint64_t words[4];
        std::memcpy(words, bytes.data() + i, sizeof words);
        if (((words[0] | words[1] | words[2] | words[3]) & kHighBits) != 0) {
            // `i` stays at the start of the block, and the finer loops narrow it down: with the
            // first high byte at 45, this loop leaves 32, the next one 40, and the last walks to
            // 45.
            break;
        }
    }
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        if ((word & kHighBits) != 0) {
            break;
        }
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) {
        ++i;
    }
    return i;
}

// One loop for the whole text: mixed scripts have ASCII runs of a few bytes, so a separate skip over them
// would cost a call for every letter of another script. Two-byte letters (Cyrillic, Greek, Hebrew, Arabic,
// accented Latin) are checked inline.
bool isValidUtf8(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        if (end - at >= 8) {
            std::uint64_t word = 0;
            // memcpy allows a read from any address, aligned or not.
            std::memcpy(&word, at, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                at += 8;
                continue;
            }
        }
        const auto lead = static_cast<unsigned char>(*at);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // Leads C0 and C1 could only start overlong forms; they fall through to decodeUtf8Char,
        // which rejects them.
        if (lead >= 0xC2 && lead < 0xE0 && end - at >= 2 &&
            (static_cast<unsigned char>(at[1]) & 0xC0) == 0x80) {
            at += 2;
            continue;
        }
        const std::size_t length = decodeUtf8Char(at, end).length;
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // For example U+1F600 becomes F0 9F 98 80.
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string repairedUtf8(std::string_view bytes) {
    std::string out;
    // Only a first guess: each replaced byte grows to three.
    out.reserve(bytes.size());
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        const std::size_t length = decodeUtf8Char(at, end).length;
        // Every bad byte is replaced on its own, so a sequence cut short after E2 82 gives two
        // U+FFFD.
        if (length == 0) {
            appendUtf8(out, kReplacementChar);
            ++at;
        } else {
            out.append(at, length);
            at += length;
        }
    }
    return out;
}

std::u32string codePoints(std::string_view utf8) {
    std::u32string codes;
    codes.reserve(utf8.size());
    const char* at = utf8.data();
    const char* const end = at + utf8.size();
    while (at < end) {
        const DecodedChar read = decodeUtf8Char(at, end);
        codes += read.length == 0 ? kReplacementChar : read.code;
        at += read.length == 0 ? 1 : read.length;
    }
    return codes;
}

std::size_t codePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) {
        // Counts the bytes that are not continuation bytes, one for each character: "Ёж" is D0 81
        // D0 B6 and gives 2.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

} // namespace kelo
