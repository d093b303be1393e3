#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelo {

// The text of a cell made fit for a list where that is safe, as UTF-8:
// - with `html`, tags are removed (the text of <script> and <style> too), and entities are decoded, with
//   &nbsp; as a plain space; <br>, and the start and end of a <div>, <p> or <li>, are line breaks;
// - Anki's media references ([sound:…]) are dropped, and with `html` so are images (an <img> is a tag);
// - every line break becomes «; », runs of spaces and TABs become one space, and spaces at the start and
//   end of the cell and around a break are cut; empty lines leave nothing behind;
// - a byte that starts no valid UTF-8 sequence becomes U+FFFD.
// What is still no word character stays, for the row's fault to name.
std::string cleanCell(std::string_view text, bool html);

// The character a named HTML entity (without & and ;) stands for, if it is one this reader knows.
std::optional<char32_t> htmlEntity(std::string_view name);

// An Anki cloze text with its deletions resolved to their answers: "{{c1::Paris::city}}" becomes "Paris".
// Nested deletions resolve from the inside out; an unclosed one stays as it is.
std::string resolveClozes(std::string_view text);

} // namespace kelo
