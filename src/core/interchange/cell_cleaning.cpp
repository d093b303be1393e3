/*
 * Turns the raw text of an imported cell into one tidy line of UTF-8, and resolves Anki cloze
 * deletions to their answers. cleanCell runs the steps in a fixed order: sound references go
 * first, then for HTML the tags and after them the entities, and last the lines are joined and bad
 * bytes repaired. removeTags leaves a '\n' for each line-breaking tag and relies on joinLines to
 * turn it into the joiner. resolveClozes is a separate pass that keeps its open deletions on a
 * stack. No function keeps state between calls.
 */
#include "interchange/cell_cleaning.h"

#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kelo {
namespace {

constexpr char kLineBreak = '\n';
constexpr std::string_view kSoundReference = "[sound:";
constexpr std::string_view kBreakJoiner = "; ";
// Longer references are no entities: "&" and what follows stay as text.
constexpr std::size_t kLongestEntity = 10;

// The entities that vocabulary from Anki and the web brings, beyond the few that XML itself has.
constexpr std::array<std::pair<std::string_view, char32_t>, 102> kEntities = {{
    {"amp", U'&'},      {"lt", U'<'},      {"gt", U'>'},       {"quot", U'"'},    {"apos", U'\''},
    {"nbsp", U' '},     {"shy", 0xAD},     {"laquo", 0xAB},    {"raquo", 0xBB},   {"lsaquo", 0x2039},
    {"rsaquo", 0x203A}, {"ldquo", 0x201C}, {"rdquo", 0x201D},  {"bdquo", 0x201E}, {"lsquo", 0x2018},
    {"rsquo", 0x2019},  {"sbquo", 0x201A}, {"ndash", 0x2013},  {"mdash", 0x2014}, {"hellip", 0x2026},
    {"middot", 0xB7},   {"bull", 0x2022},  {"copy", 0xA9},     {"reg", 0xAE},     {"trade", 0x2122},
    {"deg", 0xB0},      {"plusmn", 0xB1},  {"times", 0xD7},    {"divide", 0xF7},  {"euro", 0x20AC},
    {"pound", 0xA3},    {"cent", 0xA2},    {"yen", 0xA5},      {"sect", 0xA7},    {"para", 0xB6},
    {"frac12", 0xBD},   {"frac14", 0xBC},  {"frac34", 0xBE},   {"iexcl", 0xA1},   {"iquest", 0xBF},
    {"ensp", 0x2002},   {"emsp", 0x2003},  {"thinsp", 0x2009}, {"zwj", 0x200D},   {"zwnj", 0x200C},
    {"larr", 0x2190},   {"rarr", 0x2192},  {"uarr", 0x2191},   {"darr", 0x2193},  {"harr", 0x2194},
    {"Agrave", 0xC0},   {"Aacute", 0xC1},  {"Acirc", 0xC2},    {"Atilde", 0xC3},  {"Auml", 0xC4},
    {"Aring", 0xC5},    {"AElig", 0xC6},   {"Ccedil", 0xC7},   {"Egrave", 0xC8},  {"Eacute", 0xC9},
    {"Ecirc", 0xCA},    {"Euml", 0xCB},    {"Igrave", 0xCC},   {"Iacute", 0xCD},  {"Icirc", 0xCE},
    {"Iuml", 0xCF},     {"Ntilde", 0xD1},  {"Ograve", 0xD2},   {"Oacute", 0xD3},  {"Ocirc", 0xD4},
    {"Otilde", 0xD5},   {"Ouml", 0xD6},    {"Oslash", 0xD8},   {"Ugrave", 0xD9},  {"Uacute", 0xDA},
    {"Ucirc", 0xDB},    {"Uuml", 0xDC},    {"Yacute", 0xDD},   {"szlig", 0xDF},   {"agrave", 0xE0},
    {"aacute", 0xE1},   {"acirc", 0xE2},   {"atilde", 0xE3},   {"auml", 0xE4},    {"aring", 0xE5},
    {"aelig", 0xE6},    {"ccedil", 0xE7},  {"egrave", 0xE8},   {"eacute", 0xE9},  {"ecirc", 0xEA},
    {"euml", 0xEB},     {"igrave", 0xEC},  {"iacute", 0xED},   {"icirc", 0xEE},   {"iuml", 0xEF},
    {"ntilde", 0xF1},   {"ograve", 0xF2},  {"oacute", 0xF3},   {"ocirc", 0xF4},   {"otilde", 0xF5},
    {"ouml", 0xF6},     {"oslash", 0xF8},
}};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The prefix must already be lower case, since only the characters of the text are lowered before
// they are compared.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                      [](char a, char b) { return a == lowerAscii(b); });
}

// Where the text, from a "[sound:" reference on, goes on after it; its start when it is not closed.
std::string dropSoundReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The first byte not yet copied. Each round copies the stretch before a reference and jumps
    // behind its bracket, so "a[sound:x.mp3]b" gives "ab".
    std::size_t from = 0;
    for (std::size_t at = text.find(kSoundReference); at != std::string_view::npos;
         at = text.find(kSoundReference, from)) {
        const std::size_t close = text.find(']', at);
        // Without a closing bracket nothing more is cut: the last append keeps the rest, the open
        // reference included.
        if (close == std::string_view::npos) {
            break;
        }
        out.append(text.substr(from, at - from));
        from = close + 1;
    }
    out.append(text.substr(from));
    return out;
}

struct Tag {
    std::string name; // lower case, without the "/" of a closing tag
    // Counts both the opening "<" and the closing ">", so adding it to the tag's position lands on
    // the first byte after the tag.
    std::size_t length = 0;
};

// The tag at the start of `text` ("<" first), or nothing when the "<" opens no tag and is plain text.
// A ">" inside a quoted attribute value does not end the tag.
std::optional<Tag> readTag(std::string_view text) {
    std::size_t at = 1;
    if (at < text.size() && (text[at] == '/' || text[at] == '!' || text[at] == '?')) {
        ++at;
    }
    // A letter has to follow, so "a < b" and "<3" stay text, while "<!" and "<?" need none and a
    // doctype counts as a tag. The size is tested first, so text[1] exists when it is read.
    if (at >= text.size() || !(isAsciiLetter(text[at]) || text[1] == '!' || text[1] == '?')) {
        return std::nullopt;
    }
    Tag tag;
    while (at < text.size() && (isAsciiLetter(text[at]) || (text[at] >= '0' && text[at] <= '9'))) {
        tag.name += lowerAscii(text[at++]);
    }
    // The quote character that is open, or 0 outside a value. Only the same character closes it,
    // so the apostrophe in title="it's > that" changes nothing and the ">" there is skipped.
    char quote = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            tag.length = at + 1;
            return tag;
        }
    }
    // The text ended before the tag did. removeTags then keeps the "<" as text and goes on right
    // behind it, so an unfinished tag loses no words.
    return std::nullopt;
}

bool isBreakTag(std::string_view name) {
    static constexpr std::array<std::string_view, 14> kBreakTags = {
        "br", "div", "p", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "hr"};
    return std::find(kBreakTags.begin(), kBreakTags.end(), name) != kBreakTags.end();
}

// How far the text inside a <script> or <style> reaches, its closing tag included.
std::size_t rawTextLength(std::string_view text, std::string_view name) {
    const std::string closing = "</" + std::string(name);
    for (std::size_t at = text.find("</"); at != std::string_view::npos; at = text.find("</", at + 2)) {
        if (startsWithNoCase(text.substr(at), closing)) {
            const std::size_t end = text.find('>', at);
            // A closing tag without its ">" takes the rest of the text with it, as does a missing
            // closing tag below.
            return end == std::string_view::npos ? text.size() : end + 1;
        }
    }
    return text.size();
}

// The text without its tags; a line break for each tag that breaks a line. Entities are left alone.
std::string removeTags(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t open = html.find('<', at);
        out.append(html.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
        if (open == std::string_view::npos) {
            break;
        }
        const std::string_view rest = html.substr(open);
        // Comments are told apart before readTag is asked: it would accept "<!" as a tag and end
        // it at the first ">", even one inside the comment.
        std::optional<Tag> tag = rest.starts_with("<!--") ? std::nullopt : readTag(rest);
        if (rest.starts_with("<!--")) {
            const std::size_t end = rest.find("-->");
            // An unclosed comment drops everything to the end; otherwise the 3 skips the "-->"
            // itself.
            at = end == std::string_view::npos ? html.size() : open + end + 3;
        } else if (!tag) {
            out += '<';
            at = open + 1;
        } else {
            at = open + tag->length;
            const bool closing = rest[1] == '/';
            // Only an opening tag swallows what follows. A stray closing one is removed alone, or
            // the visible text behind it would be lost.
            if (!closing && (tag->name == "script" || tag->name == "style")) {
                at += rawTextLength(html.substr(at), tag->name);
            } else if (isBreakTag(tag->name)) {
                // Opening and closing tags both come here, so a div around a word leaves a break
                // on each side; joinLines merges neighbouring breaks and cuts those at the ends.
                out += kLineBreak;
            }
        }
    }
    return out;
}

std::optional<char32_t> numericEntity(std::string_view digits) {
    const bool hex = !digits.empty() && (digits.front() == 'x' || digits.front() == 'X');
    if (hex) {
        digits.remove_prefix(1);
    }
    // Seven digits are at most 0xFFFFFFF, so the sum below cannot overflow 32 bits. Anything
    // longer is no entity and stays as text.
    if (digits.empty() || digits.size() > 7) {
        return std::nullopt;
    }
    char32_t code = 0;
    for (char c : digits) {
        int value = -1;
        if (c >= '0' && c <= '9') {
            value = c - '0';
        } else if (hex && lowerAscii(c) >= 'a' && lowerAscii(c) <= 'f') {
            value = lowerAscii(c) - 'a' + 10;
        }
        if (value < 0) {
            return std::nullopt;
        }
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(value);
    }
    // Zero, surrogates and codes past the end of Unicode are no characters, yet the reference is
    // well formed, so it becomes the replacement character instead of staying as text: "&#0;"
    // does.
    const bool valid = code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? code : kReplacementChar;
}

// The entity at the start of `text` ("&" first) and its length, if it is one.
std::optional<std::pair<char32_t, std::size_t>> readEntity(std::string_view text) {
    // The window holds "&", ten characters and ";", which keeps the search short after a lone "&".
    // A semicolon at index 1 would leave the name empty, and name.front() below needs a character.
    const std::size_t semicolon = text.substr(0, kLongestEntity + 2).find(';');
    if (semicolon == std::string_view::npos || semicolon < 2) {
        return std::nullopt;
    }
    const std::string_view name = text.substr(1, semicolon - 1);
    const std::optional<char32_t> code =
        name.front() == '#' ? numericEntity(name.substr(1)) : htmlEntity(name);
    if (!code) {
        return std::nullopt;
    }
    return std::make_pair(*code, semicolon + 1);
}

// Decodes in a single pass and never looks again at what it wrote: "&amp;lt;" becomes "&lt;" and
// not "<".
std::string decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t amp = text.find('&', at);
        out.append(text.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
        if (amp == std::string_view::npos) {
            break;
        }
        const auto entity = readEntity(text.substr(amp));
        if (entity) {
            appendUtf8(out, entity->first);
            at = amp + entity->second;
        } else {
            out += '&';
            at = amp + 1;
        }
    }
    return out;
}

// The lines of the text joined by «; », each with its runs of spaces squeezed and its ends cut.
std::string joinLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Blanks and breaks are only remembered here and written when the next visible character
    // comes. That squeezes runs and drops whatever stands at the end of the text.
    bool space = false;
    bool lineBreak = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            lineBreak = true;
        } else if (c == ' ' || c == '\t') {
            space = true;
        } else {
            // A break outweighs the spaces around it, so "a \n\n b" becomes "a; b". While `out` is
            // empty nothing is written, which cuts the start of the cell.
            if (!out.empty() && lineBreak) {
                out += kBreakJoiner;
            } else if (!out.empty() && space) {
                out += ' ';
            }
            lineBreak = false;
            space = false;
            out += c;
        }
    }
    return out;
}

// Plain text that every step would give back unchanged: no media reference, no line break or TAB, no run of
// spaces, none at either end; most cells of a vocabulary are such.
bool isCleanAlready(std::string_view text) {
    // Must stay in step with the steps of cleanCell: whatever one of them would change has to
    // return false here, or the shortcut lets it through.
    if (text.starts_with(' ') || text.ends_with(' ')) {
        return false;
    }
    char previous = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\n' || c == '\r' || c == '\t' || (c == ' ' && previous == ' ') ||
            (c == '[' && text.substr(at).starts_with(kSoundReference))) {
            return false;
        }
        previous = c;
    }
    return isValidUtf8(text);
}

} // namespace

// Names match with their case, as "Auml" and "auml" are different letters. For an unknown name
// readEntity reports no entity and the reference stays as written.
std::optional<char32_t> htmlEntity(std::string_view name) {
    const auto found = std::find_if(kEntities.begin(), kEntities.end(),
                                    [name](const auto& entity) { return entity.first == name; });
    if (found == kEntities.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string cleanCell(std::string_view text, bool html) {
    // The shortcut is for plain text only; it does not look for tags or entities.
    if (!html && isCleanAlready(text)) {
        return std::string(text);
    }
    std::string cleaned = dropSoundReferences(text);
    if (html) {
        // Tags go before entities are decoded. The other way round, "&lt;b&gt;" would turn into a
        // tag and vanish, though it was written to be read as text.
        cleaned = decodeEntities(removeTags(cleaned));
    }
    cleaned = joinLines(cleaned);
    return isValidUtf8(cleaned) ? cleaned : repairedUtf8(cleaned);
}

namespace {

// The "{{cN::" that starts a cloze deletion at the start of `text`, by its length; 0 for none.
std::size_t clozeOpeningLength(std::string_view text) {
    if (!text.starts_with("{{c") && !text.starts_with("{{C")) {
        return 0;
    }
    // Starts behind "{{c". At least one digit and then "::" must follow, so "{{c1::" gives 6 and
    // "{{c::" gives 0.
    std::size_t at = 3;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        ++at;
    }
    if (at == 3 || text.substr(at, 2) != "::") {
        return 0;
    }
    return at + 2;
}

// A deletion being read: its text as written, and its answer up to a hint's "::".
struct OpenCloze {
    std::string raw;
    std::string answer;
    bool inHint = false;
};

} // namespace

// Walks the text once with the innermost open deletion on top of the stack. For
// "{{c1::Paris::city}}" the opening is pushed, "Paris" goes to raw and answer, "::" starts the
// hint, "city" goes to raw only, and "}}" pops the entry and hands "Paris" on.
std::string resolveClozes(std::string_view text) {
    std::string out;
    std::vector<OpenCloze> open;
    // Writes to the output, or to the innermost open deletion when there is one. Text in a hint
    // reaches `raw` only, so it shows up again just when the deletion is never closed.
    auto append = [&](std::string_view piece) {
        if (open.empty()) {
            out.append(piece);
            return;
        }
        open.back().raw.append(piece);
        if (!open.back().inHint) {
            open.back().answer.append(piece);
        }
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        if (const std::size_t opening = clozeOpeningLength(rest); opening > 0) {
            open.push_back({std::string(rest.substr(0, opening)), {}, false});
            at += opening;
        } else if (!open.empty() && rest.starts_with("}}")) {
            // The answer is taken out before the pop, so that append reaches the enclosing
            // deletion. That one gets the resolved text in `raw` as well: "{{c1::a {{c2::b}}" ends
            // as "{{c1::a b".
            const std::string answer = std::move(open.back().answer);
            open.pop_back();
            append(answer);
            at += 2;
        } else if (!open.empty() && rest.starts_with("::") && !open.back().inHint) {
            open.back().raw += "::";
            open.back().inHint = true;
            at += 2;
        } else {
            append(rest.substr(0, 1));
            ++at;
        }
    }
    // Deletions never closed stay as they were written.
    std::string unclosed;
    // From the outermost inwards, which is the order of the text: once a deletion is open, what
    // follows goes to the top of the stack and `out` waits until the stack is empty.
    for (const OpenCloze& cloze : open) {
        unclosed += cloze.raw;
    }
    return out + unclosed;
}

} // namespace kelo
