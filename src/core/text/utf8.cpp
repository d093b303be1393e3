#include "text/utf8.h"

#include <cstdint>
#include <cstring>

namespace kelo {
namespace {

// Eight bytes at once: ASCII runs are most of nearly every list.
std::size_t asciiPrefix(const char* at, std::size_t size) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at + i, 8);
        if ((word & 0x8080808080808080ULL) != 0) {
            break;
        }
    }
    while (i < size && static_cast<unsigned char>(at[i]) < 0x80) {
        ++i;
    }
    return i;
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        at += asciiPrefix(at, static_cast<std::size_t>(end - at));
        if (at == end) {
            return true;
        }
        char32_t code = 0;
        const std::size_t length = decodeUtf8Char(at, end, code);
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
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string repairedUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        char32_t code = 0;
        const std::size_t length = decodeUtf8Char(at, end, code);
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

std::size_t codePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

} // namespace kelo
