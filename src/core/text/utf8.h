#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelo {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr char32_t kReplacementChar = 0xFFFD;

// One character read from UTF-8: its code point and how many bytes it took; a length of 0 when the byte
// there starts no valid sequence.
struct DecodedChar {
    char32_t code = 0;
    std::size_t length = 0;
};

// Decodes one strict UTF-8 sequence (no overlong forms, no surrogates, nothing above U+10FFFF) at `at`.
inline DecodedChar decodeUtf8Char(const char* at, const char* end) {
    const auto lead = static_cast<unsigned char>(*at);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return {};
    }
    if (static_cast<std::size_t>(end - at) < length) {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(at[k]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {};
    }
    return {code, length};
}

// The text after its UTF-8 byte order mark, or all of it when it has none.
inline std::string_view withoutByteOrderMark(std::string_view bytes) {
    return bytes.starts_with(kUtf8ByteOrderMark) ? bytes.substr(kUtf8ByteOrderMark.size()) : bytes;
}

// The longest start of the text of at most `most` bytes that ends where a character starts; the whole text
// when it is no longer.
inline std::string_view utf8Head(std::string_view utf8, std::size_t most) {
    if (most >= utf8.size()) {
        return utf8;
    }
    while (most > 0 && (static_cast<unsigned char>(utf8[most]) & 0xC0) == 0x80) {
        --most;
    }
    return utf8.substr(0, most);
}

// Index of the first byte beyond ASCII, or the text's size when there is none; eight bytes at a time.
std::size_t firstNonAscii(std::string_view bytes);

// Whether every byte sequence of the text is strict UTF-8.
bool isValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t code);

// The text with every byte that starts no valid sequence replaced by U+FFFD.
std::string repairedUtf8(std::string_view bytes);

// The code points of a text; a byte that starts no valid sequence reads as U+FFFD.
std::u32string codePoints(std::string_view utf8);

// The number of code points in valid UTF-8 text.
std::size_t codePointCount(std::string_view utf8);

} // namespace kelo
