#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace kelo {

// The bytes are UTF-8 that may be parsed as they stand.
struct XmlBytesAsTheyStand {};

// The document's text, turned into UTF-8.
struct XmlConvertedText {
    std::string utf8;
};

// An encoding that an XML document declares and that is not read, lower case. A document that declares
// UTF-16 without the byte order mark has bytes that fit no UTF-16 reading.
struct XmlEncodingRefused {
    std::string name;
    bool utf16WithoutByteOrderMark = false;
};

using XmlText = std::variant<XmlBytesAsTheyStand, XmlConvertedText, XmlEncodingRefused>;

// How an XML document's bytes become UTF-8. A UTF-16 byte order mark decides first. Valid UTF-8 is read as
// the encoding it declares (UTF-8, ASCII or none as it stands; Latin-1 and Windows-1251 are converted).
// Bytes that are no valid UTF-8 are mislabelled, whatever they declare (one of KDE's own files holds
// Latin-1): runs of high bytes are Cyrillic in Windows-1251, lone ones accented Latin-1 letters.
XmlText xmlTextOf(std::string_view bytes);

} // namespace kelo
