/*
 * Tells UTF-8 from Windows-1251 by the byte order mark, then the absence of high bytes, then
 * validity, which one function checks to the end of the text and the other for a single sequence.
 */
#include "text/encoding_detect.h"

#include "text/utf8.h"

namespace kelo {

ListEncoding detectListEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        return ListEncoding::Utf8;
    }
    const std::size_t firstHigh = firstNonAscii(bytes);
    if (firstHigh == bytes.size()) {
        return ListEncoding::Windows1251;
    }
    // What precedes firstHigh is ASCII and valid already.
    return isValidUtf8(bytes.substr(firstHigh)) ? ListEncoding::Utf8 : ListEncoding::Windows1251;
}

std::optional<ListEncoding> encodingAtFirstSight(std::string_view bytes, std::size_t firstHigh) {
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        return ListEncoding::Utf8;
    }
    if (firstHigh == bytes.size()) {
        return ListEncoding::Windows1251;
    }
    if (decodeUtf8Char(bytes.data() + firstHigh, bytes.data() + bytes.size()).length == 0) {
        return ListEncoding::Windows1251;
    }
    return std::nullopt;
}

} // namespace kelo
