#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelo {

// Stands in for a typed character that Windows-1251 cannot hold. It is an unassigned code and not a word
// character, so an answer containing it never equals a translation.
inline constexpr char kUnmappableByte = static_cast<char>(0x98);

// The code page's lower-case mapping: Latin A-Z, Cyrillic А-Я, Ё and the other capitals of the code page.
char lowerChar1251(char c);
std::string lowerCase1251(std::string_view text);
void lowerInPlace1251(char* text, std::size_t size);

// The code page's byte for a Unicode character; none when the code page cannot hold it.
std::optional<char> encodeChar1251(char32_t code);

// The Unicode of one code page byte; U+FFFD for the one unassigned code.
char32_t decodeChar1251(unsigned char byte);
// Code page bytes as UTF-8.
std::string utf8From1251(std::string_view text1251);
void appendUtf8From1251(std::string& out, std::string_view text1251);
// The size of that UTF-8, and writing it where room for it was made; returns the end of what was written.
std::size_t utf8SizeFrom1251(std::string_view text1251);
char* putUtf8From1251(char* out, std::string_view text1251);

// UTF-8 as code page bytes, kUnmappableByte for each character the code page lacks and for each byte
// that starts no UTF-8 sequence. Source literals are UTF-8; the system's own texts are turned into
// code-page bytes with this.
std::string utf8To1251(std::string_view utf8);
void appendUtf8As1251(std::string& out, std::string_view utf8);

QString toUnicode(std::string_view text1251);
std::string fromUnicode(const QString& text);
// Like fromUnicode where the code page holds every character. Otherwise each character it lacks is
// written as &#xHEX; (its code point), and so is every "&" of that text, so that the form reads back
// to the one text it came from: texts that differ stay different.
std::string fromUnicodeKeepingEvery(const QString& text);

} // namespace kelo
