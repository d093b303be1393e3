#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace kelo {

// The characters a column of a UTF-8 word list may hold: every letter, combining mark and decimal digit,
// the ASCII characters a Windows-1251 list allows, and the typographic quotes, apostrophes and dashes that
// pasted text brings, with the no-break space counting as a space. Controls, TAB, unassigned, surrogate
// and private-use code points are never word characters.
bool isUnicodeWordChar(char32_t code);

// What a list reader needs to know of a code point beyond ASCII, looked up in a table made once from Qt's
// Unicode data.
struct CharTraits {
    bool word = false;
    // The character is a mark, a conjoining jamo or changes on its own under NFC: a text holding it may
    // not be in NFC. A text without such characters always is.
    bool mayDenormalize = false;
};
CharTraits charTraits(char32_t code);

// The same traits of the basic plane as bits of one byte a code point, for readers that look up every
// character of a file.
inline constexpr std::uint8_t kWordCharTrait = 1;
inline constexpr std::uint8_t kMayDenormalizeTrait = 2;
const std::uint8_t* basicPlaneTraits();

// The form an answer and a translation are compared in: Unicode's canonical caseless form (decomposed,
// case folded, composed again). Ё and ё fold together and stay apart from Е and е.
QString answerKey(const QString& text);
std::string answerKey(std::string_view utf8);

// Small letters by Unicode's rules, Greek final sigma included: a capital sigma that ends a word becomes ς.
std::string lowerCaseText(std::string_view utf8);

// NFC of a UTF-8 text; a text already in NFC comes back unchanged.
std::string normalizedUtf8(std::string_view utf8);

} // namespace kelo
