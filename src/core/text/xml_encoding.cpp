/*
 * Sorts an XML document's raw bytes into bytes to parse as they stand, text converted to UTF-8, or
 * an encoding refused by name. xmlTextOf looks for a UTF-16 mark, then tests for valid UTF-8, and
 * only then lets declaredText read the declaration. The conversion helpers take bytes and return a
 * new UTF-8 string, so no state is shared between calls.
 */
#include "text/xml_encoding.h"

#include "text/text_1251.h"
#include "text/utf8.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>

namespace kelo {
namespace {

constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool startsWithUtf16Mark(std::string_view bytes) {
    return bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark);
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// The encoding that the XML declaration at the start names, lower case; empty when none is named.
std::string declaredEncoding(std::string_view text) {
    if (!text.starts_with("<?xml")) {
        return {};
    }
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos) {
        return {};
    }
    const std::size_t open = declaration.find_first_of("\"'", key);
    if (open == std::string_view::npos) {
        return {};
    }
    // The closing quote must be the same character as the opening one. Without it the length is 0,
    // and the empty name counts as UTF-8.
    const std::size_t close = declaration.find(declaration[open], open + 1);
    return lowerAscii(declaration.substr(open + 1, close == std::string_view::npos ? 0 : close - open - 1));
}

bool isUtf8Name(std::string_view encoding) {
    return encoding.empty() || encoding == "utf-8" || encoding == "utf8" || encoding == "us-ascii" ||
           encoding == "ascii";
}

std::string utf8FromUtf16(std::string_view bytes) {
    QStringDecoder decoder(bytes.starts_with(kUtf16LittleEndianMark) ? QStringConverter::Utf16LE
                                                                     : QStringConverter::Utf16BE);
    // Both marks are two bytes long, so one size strips either.
    const std::string_view text = bytes.substr(kUtf16LittleEndianMark.size());
    return QString(decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())))).toStdString();
}

std::string utf8FromLatin1(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        // Where char is signed, 0xE9 would be negative without the cast instead of code point 233.
        appendUtf8(text, static_cast<unsigned char>(c));
    }
    return text;
}

// Cyrillic in Windows-1251 comes in runs of high bytes, accented Latin-1 letters stand alone among ASCII.
std::string mislabelledText(std::string_view bytes) {
    std::size_t high = 0;
    std::size_t inRuns = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            ++high;
            inRuns += i > 0 && static_cast<unsigned char>(bytes[i - 1]) >= 0x80 ? 1 : 0;
        }
    }
    // A lone accented letter gives high 1, inRuns 0 and stays Latin-1; a six-letter Cyrillic word
    // gives 6 and 5, and 10 > 6 picks Windows-1251. A single pair gives 2 > 2, which is false, so
    // Latin-1.
    return inRuns * 2 > high ? utf8From1251(bytes) : utf8FromLatin1(bytes);
}

XmlText declaredText(std::string_view bytes) {
    const std::string_view text = withoutByteOrderMark(bytes);
    const std::string encoding = declaredEncoding(text);
    if (isUtf8Name(encoding)) {
        return XmlBytesAsTheyStand{};
    }
    if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "latin-1") {
        return XmlConvertedText{utf8FromLatin1(text)};
    }
    if (encoding == "windows-1251" || encoding == "cp1251") {
        return XmlConvertedText{utf8From1251(text)};
    }
    // The declaration was just read byte by byte as ASCII, so a UTF-16 name here cannot be true.
    return XmlEncodingRefused{encoding, encoding.starts_with("utf-16")};
}

} // namespace

XmlText xmlTextOf(std::string_view bytes) {
    // This must come before the UTF-8 test: 0xFF and 0xFE never occur in UTF-8, so marked text
    // would be taken for mislabelled.
    if (startsWithUtf16Mark(bytes)) {
        return XmlConvertedText{utf8FromUtf16(bytes)};
    }
    if (!isValidUtf8(bytes)) {
        return XmlConvertedText{mislabelledText(bytes)};
    }
    return declaredText(bytes);
}

} // namespace kelo
