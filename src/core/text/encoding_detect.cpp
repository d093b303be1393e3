#include "text/encoding_detect.h"

#include "text/utf8.h"

#include <algorithm>

namespace kelo {

ListEncoding detectListEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        return ListEncoding::Utf8;
    }
    const auto firstHigh = std::find_if(bytes.begin(), bytes.end(),
                                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (firstHigh == bytes.end()) {
        return ListEncoding::Windows1251;
    }
    const auto rest = bytes.substr(static_cast<std::size_t>(firstHigh - bytes.begin()));
    return isValidUtf8(rest) ? ListEncoding::Utf8 : ListEncoding::Windows1251;
}

std::optional<ListEncoding> encodingAtFirstSight(std::string_view bytes, std::size_t firstHigh) {
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        return ListEncoding::Utf8;
    }
    if (firstHigh == bytes.size()) {
        return ListEncoding::Windows1251;
    }
    char32_t code = 0;
    if (decodeUtf8Char(bytes.data() + firstHigh, bytes.data() + bytes.size(), code) == 0) {
        return ListEncoding::Windows1251;
    }
    return std::nullopt;
}

} // namespace kelo
