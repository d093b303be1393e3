/*
 * Converts text between Windows-1251 bytes, UTF-8 and QString, and lowers its case. The
 * conversions rest on kHighHalf: decoding indexes it, the UTF-8 forms are built from it at compile
 * time, and encoding searches it for the code point. Writing UTF-8 goes in two passes, since
 * utf8SizeFrom1251 has to measure the room that putUtf8From1251 then fills. A character the code
 * page lacks ends as kUnmappableByte, or as a numeric reference in fromUnicodeKeepingEvery.
 */
#include "text/text_1251.h"

#include "text/utf8.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <array>
#include <cstdint>

namespace kelo {
namespace {

// Fills the slot of code 152. encodeIfHeld refuses it, so U+FFFD in a text counts as not held
// instead of matching that slot.
constexpr char16_t kUndefined = 0xFFFD;

// Unicode of the codes 128 to 255; code 152 is not assigned in the code page.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402,     0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC,     0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452,     0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    kUndefined, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0,     0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401,     0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0,     0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451,     0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410,     0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418,     0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420,     0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428,     0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430,     0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438,     0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440,     0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448,     0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// Capitals outside A-Z and А-Я, with their small letters.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kOtherCapitals = {{
    {0x80, 0x90},
    {0x81, 0x83},
    {0x8A, 0x9A},
    {0x8C, 0x9C},
    {0x8D, 0x9D},
    {0x8E, 0x9E},
    {0x8F, 0x9F},
    {0xA1, 0xA2},
    {0xA3, 0xBC},
    {0xA5, 0xB4},
    {0xA8, 0xB8},
    {0xAA, 0xBA},
    {0xAF, 0xBF},
    {0xB2, 0xB3},
    {0xBD, 0xBE},
}};

// The identity comes first, so that digits, signs and small letters map to themselves; the
// capitals then overwrite their own entries.
constexpr std::array<unsigned char, 256> makeLowerTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = static_cast<unsigned char>(c);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        table[c] = static_cast<unsigned char>(c + 32);
    }
    // The small letters lie 32 above the capitals here as in ASCII: 0xC0 (А) goes to 0xE0 (а), and
    // 0xDF (Я) to 0xFF (я).
    for (int c = 0xC0; c <= 0xDF; ++c) {
        table[c] = static_cast<unsigned char>(c + 32);
    }
    for (const auto& [capital, small] : kOtherCapitals) {
        table[capital] = small;
    }
    return table;
}

constexpr std::array<unsigned char, 256> kLower = makeLowerTable();

// The UTF-8 form of every code, made from kHighHalf, so that converting a text costs a lookup a byte.
struct Utf8Form {
    std::array<char, 3> bytes{};
    std::uint8_t length = 0;
};

constexpr std::array<Utf8Form, 256> makeUtf8Forms() {
    std::array<Utf8Form, 256> forms{};
    for (std::size_t c = 0; c < 256; ++c) {
        const char32_t code = c < 0x80 ? char32_t(c) : char32_t(kHighHalf[c - 0x80]);
        Utf8Form& form = forms[c];
        if (code < 0x80) {
            form.bytes[0] = static_cast<char>(code);
            form.length = 1;
        } else if (code < 0x800) {
            // For example А, byte 0xC0, is U+0410: its upper bits are 0x10 and give 0xD0, its low
            // six bits are 0x10 and give 0x90.
            form.bytes[0] = static_cast<char>(0xC0 | (code >> 6));
            form.bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
            form.length = 2;
        } else {
            // Three bytes are enough because a char16_t entry never reaches 0x10000. The euro
            // sign, byte 0x88, is U+20AC and becomes E2 82 AC.
            form.bytes[0] = static_cast<char>(0xE0 | (code >> 12));
            form.bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            form.bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
            form.length = 3;
        }
    }
    return forms;
}

constexpr std::array<Utf8Form, 256> kUtf8Forms = makeUtf8Forms();

std::optional<char> encodeIfHeld(char32_t code) {
    if (code < 0x80) {
        return static_cast<char>(code);
    }
    // А to я are one run in both tables; they are most of what is typed and read.
    if (code >= 0x0410 && code <= 0x044F) {
        return static_cast<char>(0xC0 + (code - 0x0410));
    }
    // A linear search is left for the other characters: № (U+2116) stands at index 57, so its byte
    // is 0x80 + 57 = 0xB9. A character that is not held costs all 128 comparisons.
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == code && code != kUndefined) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

char encodeChar(char32_t code) {
    return encodeIfHeld(code).value_or(kUnmappableByte);
}

// Writes the code point in capital hex digits without padding: U+4E2D becomes &#x4E2D; and "&"
// becomes &#x26;.
void appendReference(std::string& text, char32_t code) {
    text += "&#x";
    text += QByteArray::number(static_cast<uint>(code), 16).toUpper().toStdString();
    text += ';';
}

} // namespace

char32_t decodeChar1251(unsigned char byte) {
    return byte < 0x80 ? char32_t(byte) : char32_t(kHighHalf[byte - 0x80]);
}

// The unassigned code counts as three bytes, the length of U+FFFD. The lengths come from the same
// table that putUtf8From1251 writes from, so the two agree.
std::size_t utf8SizeFrom1251(std::string_view text1251) {
    std::size_t size = 0;
    for (char c : text1251) {
        size += kUtf8Forms[static_cast<unsigned char>(c)].length;
    }
    return size;
}

// The caller must have made room for utf8SizeFrom1251(text1251) bytes at `out`; no bound is
// checked here and no NUL is written.
char* putUtf8From1251(char* out, std::string_view text1251) {
    for (char c : text1251) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            *out++ = c;
            continue;
        }
        // Beyond ASCII every code takes two or three bytes.
        const Utf8Form& form = kUtf8Forms[byte];
        out[0] = form.bytes[0];
        out[1] = form.bytes[1];
        // The third byte is written only when the form has one: after a two-byte letter at the
        // very end, it would land beyond the measured room.
        if (form.length == 3) {
            out[2] = form.bytes[2];
        }
        out += form.length;
    }
    return out;
}

// `text1251` must not point into `out`, because the resize may move the buffer it would be
// viewing.
void appendUtf8From1251(std::string& out, std::string_view text1251) {
    const std::size_t start = out.size();
    out.resize(start + utf8SizeFrom1251(text1251));
    putUtf8From1251(out.data() + start, text1251);
}

std::string utf8From1251(std::string_view text1251) {
    std::string out;
    appendUtf8From1251(out, text1251);
    return out;
}

std::optional<char> encodeChar1251(char32_t code) {
    return encodeIfHeld(code);
}

void appendUtf8As1251(std::string& out, std::string_view utf8) {
    const char* at = utf8.data();
    const char* const end = at + utf8.size();
    while (at < end) {
        const DecodedChar read = decodeUtf8Char(at, end);
        out += read.length == 0 ? kUnmappableByte : encodeChar(read.code);
        // A failed decode moves on by one byte, so the loop always advances and picks up the next
        // good character: the bytes D0 41 give kUnmappableByte and then A.
        at += read.length == 0 ? 1 : read.length;
    }
}

std::string utf8To1251(std::string_view utf8) {
    std::string out;
    // Each output byte uses up at least one input byte, so this reservation is never outgrown.
    out.reserve(utf8.size());
    appendUtf8As1251(out, utf8);
    return out;
}

char lowerChar1251(char c) {
    return static_cast<char>(kLower[static_cast<unsigned char>(c)]);
}

// Lowering can be done in place because a small letter takes one byte, just as its capital does.
void lowerInPlace1251(char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = lowerChar1251(text[i]);
    }
}

std::string lowerCase1251(std::string_view text) {
    std::string lower(text);
    lowerInPlace1251(lower.data(), lower.size());
    return lower;
}

QString toUnicode(std::string_view text1251) {
    QString result;
    // Each byte becomes exactly one UTF-16 unit, since the table holds no code beyond the basic
    // plane.
    result.reserve(static_cast<qsizetype>(text1251.size()));
    for (char c : text1251) {
        const auto code = static_cast<unsigned char>(c);
        result.append(QChar(code < 0x80 ? char16_t(code) : kHighHalf[code - 0x80]));
    }
    return result;
}

std::string fromUnicode(const QString& text) {
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    // toUcs4 joins surrogate pairs, so a character beyond the basic plane gives one
    // kUnmappableByte and not two.
    for (char32_t code : text.toUcs4()) {
        result.push_back(encodeChar(code));
    }
    return result;
}

std::string fromUnicodeKeepingEvery(const QString& text) {
    const QList<uint> codes = text.toUcs4();
    const bool heldWhole =
        std::all_of(codes.begin(), codes.end(), [](char32_t code) { return encodeIfHeld(code).has_value(); });
    if (heldWhole) {
        return fromUnicode(text);
    }
    std::string result;
    for (char32_t code : codes) {
        const std::optional<char> held = encodeIfHeld(code);
        if (held && *held != '&') {
            result.push_back(*held);
        } else {
            appendReference(result, code);
        }
    }
    return result;
}

} // namespace kelo
