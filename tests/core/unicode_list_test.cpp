/*
 * Checks how the bytes of a word list become entries or a fault, together with the text rules this
 * rests on: encoding detection, word characters, answer comparison and cutting. In-memory lists
 * pass through readBytes to readWordList, while the fixture files go through loadWordList. Either
 * way the LoadedList holds a WordList or a ListFault, so the tests settle which one it is before
 * they touch value() or fault(). Tables of named cases drive the parameterised tests, and a
 * randomised test compares the reader with expectedFault, a plain restatement of the line rules.
 */
#include "format/list_format.h"
#include "format/list_reader.h"
#include "lesson/word_list.h"
#include "text/word_chars.h"
#include "text/encoding_detect.h"
#include "text/text_cut.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kelo {
namespace {

// Hands the reader an owned copy, since ListBytes takes over the buffer. make_unique zeroes the
// array, so the one extra byte is a NUL that follows the text and is not counted in the size
// passed on.
LoadedList readBytes(std::string_view bytes) {
    auto copy = std::make_unique<char[]>(bytes.size() + 1);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return readWordList(ListBytes{std::move(copy), bytes.size()});
}

struct DetectCase {
    const char* name;
    std::string bytes;
    ListEncoding encoding;
};

class EncodingDetection : public testing::TestWithParam<DetectCase> {};

TEST_P(EncodingDetection, DecidesByContent) {
    EXPECT_EQ(detectListEncoding(GetParam().bytes), GetParam().encoding);
}

// A byte order mark settles UTF-8 even when code page bytes follow it. Without one, a text needs
// at least one multi-byte character and no malformed sequence: pure ASCII, an overlong form (C0
// AF), an encoded surrogate (ED A0 80) or a sequence broken off at the end all give the code page.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodingDetection,
    testing::Values(DetectCase{"Empty", "", ListEncoding::Windows1251},
                    DetectCase{"AsciiOnly", "cat\tdog\r\n", ListEncoding::Windows1251},
                    DetectCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", ListEncoding::Utf8},
                    DetectCase{"ByteOrderMarkBeforeCodePageBytes", "\xEF\xBB\xBF\xea\xee\xf2",
                               ListEncoding::Utf8},
                    DetectCase{"ValidMultiByte", "кот\tcat", ListEncoding::Utf8},
                    DetectCase{"CodePageCyrillic", "\xea\xee\xf2\tcat", ListEncoding::Windows1251},
                    DetectCase{"ValidThenInvalid", "кот\tcat\n\xff", ListEncoding::Windows1251},
                    DetectCase{"OverlongSlash", "\xC0\xAF\tx", ListEncoding::Windows1251},
                    DetectCase{"EncodedSurrogate", "\xED\xA0\x80\tx", ListEncoding::Windows1251},
                    DetectCase{"TruncatedAtTheEnd", "x\t\xD0", ListEncoding::Windows1251},
                    DetectCase{"FourByteLetter", "\xF0\x90\x90\x80\tx", ListEncoding::Utf8}),
    [](const auto& info) { return std::string(info.param.name); });

struct CharCase {
    const char* name;
    char32_t code;
    bool word;
};

class UnicodeWordChars : public testing::TestWithParam<CharCase> {};

// Each code is asked twice, once of the rule and once of the table behind charTraits, so a change
// to one without the other fails here.
TEST_P(UnicodeWordChars, FollowTheCategoriesAndTheChosenPunctuation) {
    EXPECT_EQ(isUnicodeWordChar(GetParam().code), GetParam().word);
    EXPECT_EQ(charTraits(GetParam().code).word, GetParam().word) << "the table agrees with the rule";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnicodeWordChars,
    testing::Values(
        CharCase{"LatinLetter", U'q', true}, CharCase{"AsciiDigit", U'7', true},
        CharCase{"AsciiSpace", U' ', true}, CharCase{"AsciiApostrophe", U'\'', true},
        CharCase{"AsciiHash", U'#', false}, CharCase{"AsciiColon", U':', false},
        CharCase{"Tab", U'\t', false}, CharCase{"Control", U'\x7F', false},
        CharCase{"C1Control", U'\u0085', false}, CharCase{"UkrainianYi", U'\u0457', true},
        CharCase{"GreekFinalSigma", U'\u03C2', true}, CharCase{"ArabicLetter", U'\u0643', true},
        CharCase{"HebrewLetter", U'\u05D0', true}, CharCase{"CjkIdeograph", U'\u4E2D', true},
        CharCase{"CombiningAcute", U'\u0301', true}, CharCase{"DevanagariVowelSign", U'\u093F', true},
        CharCase{"ModifierLetter", U'\u02BC', true}, CharCase{"ArabicIndicDigit", U'\u0663', true},
        CharCase{"VulgarFractionIsNoDigit", U'\u00BD', false}, CharCase{"RightSingleQuote", U'\u2019', true},
        CharCase{"LeftDoubleQuote", U'\u201C', true}, CharCase{"Guillemet", U'\u00AB', true},
        CharCase{"LowDoubleQuote", U'\u201E', true}, CharCase{"Hyphen", U'\u2010', true},
        CharCase{"EmDash", U'\u2014', true}, CharCase{"NoBreakSpace", U'\u00A0', true},
        CharCase{"Euro", U'\u20AC', false}, CharCase{"Ellipsis", U'\u2026', false},
        CharCase{"Emoji", U'\U0001F600', false}, CharCase{"PrivateUse", U'\uE000', false},
        CharCase{"Unassigned", U'\u0378', false}, CharCase{"Surrogate", U'\xD800', false},
        CharCase{"ZeroWidthJoiner", U'\u200D', false}, CharCase{"SupplementaryLetter", U'\U00010400', true}),
    [](const auto& info) { return std::string(info.param.name); });

// The line rules spelled out on whole characters, for lists drawn at random from characters of every
// length and kind: the reader's fast paths for ASCII and two-byte runs, and the end of a line with or
// without its line end, must give the same fault line, position and message, or the same entry count.
struct DrawnChar {
    // One whole character, or one stray byte for Invalid, so that each array element counts as one
    // position.
    const char* bytes;
    enum Kind { Word, NoWord, Invalid, Tab } kind;
};

// The order matters to the random test: it draws word characters by the indexes 0 to 8, which are
// the nine Word items at the front, and takes the TAB as the last element. A new Word item must go
// into the front group with that range widened, and nothing may follow the TAB.
constexpr DrawnChar kDrawnChars[] = {
    {"a", DrawnChar::Word},
    {"7", DrawnChar::Word},
    {" ", DrawnChar::Word},
    {"!", DrawnChar::Word},
    {"\xD0\xB1", DrawnChar::Word},
    {"\xC3\xA9", DrawnChar::Word},
    {"\xCC\x81", DrawnChar::Word},
    {"\xE4\xB8\xAD", DrawnChar::Word},
    {"\xC2\xA0", DrawnChar::Word},
    {"#", DrawnChar::NoWord},
    {"\xE2\x82\xAC", DrawnChar::NoWord},
    {"\xF0\x9F\x98\x80", DrawnChar::NoWord},
    {"\xFF", DrawnChar::Invalid},
    {"\x80", DrawnChar::Invalid},
    {"\t", DrawnChar::Tab},
};

// What the rules say of one line: nothing when it is an entry, else its fault (position, message).
std::optional<LineFault> expectedFault(const std::vector<DrawnChar>& line) {
    // Characters passed so far, TABs included; a fault is reported at chars + 1, which makes
    // positions start at 1.
    std::int64_t chars = 0;
    std::size_t at = 0;
    int columns = 0;
    while (at < line.size()) {
        // A column has to start with a word character. For "a", TAB, "#" two characters have been
        // passed, so the fault is EmptyWord at position 3; a second TAB in place of the "#" gives
        // the same, and only an invalid byte is called BadCharacter here.
        if (line[at].kind != DrawnChar::Word) {
            return LineFault{chars + 1, line[at].kind == DrawnChar::Invalid ? LineFaultKind::BadCharacter
                                                                            : LineFaultKind::EmptyWord};
        }
        for (; at < line.size() && line[at].kind == DrawnChar::Word; ++at) {
            ++chars;
        }
        ++columns;
        if (at < line.size()) {
            // After at least one word character, a symbol and an invalid byte are the same fault:
            // "a#" gives BadCharacter at position 2.
            if (line[at].kind != DrawnChar::Tab) {
                return LineFault{chars + 1, LineFaultKind::BadCharacter};
            }
            ++at;
            ++chars;
        }
    }
    // The position is one past the end of the line: a lone "a" gives 2, "a" and a TAB give 3
    // because the TAB opens no column by itself, and an empty line gives 1. A TAB after the second
    // column is therefore no fault.
    if (columns < 2) {
        return LineFault{chars + 1, LineFaultKind::MissingTranslation};
    }
    return std::nullopt;
}

TEST(Utf8ListFaults, RandomListsFollowTheLineRules) {
    // The fixed seed makes a failing round come back on the next run. The distributions may draw
    // differently in another standard library, so the lists are repeatable only with the same one.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> anyChar(0, std::size(kDrawnChars) - 1);
    std::uniform_int_distribution<std::size_t> wordChar(0, 8);
    for (int round = 0; round < 4000; ++round) {
        // The mark keeps the text UTF-8 whatever is drawn. Without it, a single invalid byte would
        // turn the whole list into a code page one, and the expected positions would no longer
        // apply.
        std::string text(kUtf8ByteOrderMark);
        std::optional<ListFault> expected;
        std::int32_t entries = 0;
        const int lines = 1 + static_cast<int>(random() % 3);
        for (int number = 1; number <= lines; ++number) {
            std::vector<DrawnChar> line;
            // Half the lines are entries of word characters around a TAB, so that faults come late too.
            const bool entryShaped = random() % 2 == 0;
            const std::size_t length = random() % 10;
            for (std::size_t i = 0; i < length; ++i) {
                line.push_back(kDrawnChars[entryShaped ? wordChar(random) : anyChar(random)]);
            }
            if (entryShaped) {
                // The TAB may land anywhere from before the first character to after the last, so
                // such a line can still be faulty. With three word characters, a TAB in front
                // gives EmptyWord at position 1, and one at the end gives MissingTranslation at
                // position 5.
                line.insert(line.begin() + static_cast<std::ptrdiff_t>(random() % (length + 1)),
                            kDrawnChars[std::size(kDrawnChars) - 1]);
            }
            for (const DrawnChar& c : line) {
                text += c.bytes;
            }
            const bool lineEnd = number < lines || random() % 2 == 0;
            if (lineEnd) {
                text += random() % 4 == 0 ? "\r\n" : "\n";
            }
            // An empty last line without a line end is no line at all.
            if (!expected && (lineEnd || !line.empty())) {
                if (const std::optional<LineFault> fault = expectedFault(line)) {
                    // From here on the condition above skips the remaining lines, because the
                    // reader is expected to report the first fault in the file and nothing after
                    // it.
                    expected = ListFault{number, *fault};
                } else {
                    ++entries;
                }
            }
        }
        SCOPED_TRACE(testing::PrintToString(text));
        const LoadedList loaded = readBytes(text);
        if (expected) {
            // An ASSERT rather than an EXPECT, so that the test ends before it asks a loaded list
            // for its fault.
            ASSERT_TRUE(!loaded.hasValue());
            const ListFault& fault = loaded.fault();
            EXPECT_EQ(fault.line, expected->line);
            EXPECT_EQ(fault.fault, expected->fault);
        } else {
            ASSERT_TRUE(loaded.hasValue());
            EXPECT_EQ(loaded.value().count(), entries);
        }
    }
}

struct Utf8FaultCase {
    const char* name;
    std::string bytes;
    // Line and position both start at 1.
    std::int64_t line;
    std::int64_t position;
    const char* message;
};

class Utf8ListFaults : public testing::TestWithParam<Utf8FaultCase> {};

// Positions count characters, as an editor's column shows them.
TEST_P(Utf8ListFaults, ReportCharacterPositions) {
    const Utf8FaultCase& c = GetParam();
    const LoadedList loaded = readBytes(c.bytes);
    ASSERT_TRUE(!loaded.hasValue());
    const ListFault& fault = loaded.fault();
    EXPECT_EQ(fault.line, c.line);
    EXPECT_EQ(fault.fault.position, c.position);
    EXPECT_EQ(fault.fault.reason(), QString::fromUtf8(c.message));
}

// In "кот", TAB, TAB, "cat" the word takes positions 1 to 3 and the first TAB 4, so the second TAB
// stands at 5, where a word should begin. A lone CR takes no position: in "ö", CR, "#" the symbol
// is at 2. The byte order mark is a literal of its own before "caf" because those letters are
// hexadecimal digits and would otherwise be read into the \xBF escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ListFaults,
    testing::Values(
        Utf8FaultCase{"BadCharAfterGreek", "σκύλος#\tdog", 1, 7, "Недопустимый символ"},
        Utf8FaultCase{"EmptyColumnAfterCyrillic", "кот\t\tcat", 1, 5, "Слово не может быть пустым"},
        Utf8FaultCase{"SymbolStartsAColumn", "кот\t€", 1, 5, "Слово не может быть пустым"},
        Utf8FaultCase{"MissingTranslation", "ñandú", 1, 6, "Должен быть написан перевод слова"},
        // Only a file with the byte order mark is UTF-8 while holding bytes that are no UTF-8.
        Utf8FaultCase{"InvalidByteMidWord",
                      "\xEF\xBB\xBF"
                      "caf\xC3\tx\nkot\tкот",
                      1, 4, "Недопустимый символ"},
        Utf8FaultCase{"InvalidByteStartsAColumn",
                      "\xEF\xBB\xBF"
                      "é\t\xFF",
                      1, 3, "Недопустимый символ"},
        Utf8FaultCase{"ByteOrderMarkIsNoPosition", "\xEF\xBB\xBFкот#\tcat", 1, 4, "Недопустимый символ"},
        Utf8FaultCase{"SupplementaryLetterIsOneCharacter", "\xF0\x90\x90\x80#\tx", 1, 2,
                      "Недопустимый символ"},
        Utf8FaultCase{"CombiningMarkCounts", "e\xCC\x81#\tx", 1, 3, "Недопустимый символ"},
        Utf8FaultCase{"LineNumbersCountComments", ";ä\nä\tb\nö", 3, 2, "Должен быть написан перевод слова"},
        Utf8FaultCase{"CrLfAndLoneCr", "ä\tb\r\nö\r#\tc", 2, 2, "Недопустимый символ"},
        Utf8FaultCase{"EmptyLine", "ä\tb\n\nö\tc", 2, 1, "Должен быть написан перевод слова"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Entry {
    std::string phrase, translation, note1, note2;
    bool operator==(const Entry&) const = default;
};

// The list keeps the file's last entry at index 0, so counting down from the end restores the
// order of the file. An empty list starts at -1 and gives no entries. The columns are copied into
// strings, so the result does not depend on the list.
std::vector<Entry> fileOrder(const WordList& list) {
    std::vector<Entry> entries;
    for (std::int32_t i = list.count() - 1; i >= 0; --i) {
        const WordEntry& e = list.entry(i);
        entries.push_back({std::string(e.phrase()), std::string(e.translation()), std::string(e.note1()),
                           std::string(e.note2())});
    }
    return entries;
}

struct Utf8LoadCase {
    const char* name;
    std::string bytes;
    std::vector<Entry> entries;
};

class Utf8ListLoads : public testing::TestWithParam<Utf8LoadCase> {};

TEST_P(Utf8ListLoads, EntriesAreUtf8InNfc) {
    const LoadedList loaded = readBytes(GetParam().bytes);
    // The report is built only when the assertion fails, so fault() is not called on a list that
    // has loaded.
    ASSERT_TRUE(loaded.hasValue()) << loaded.fault().report().toStdString();
    const WordList& list = loaded.value();
    EXPECT_EQ(list.encoding(), ListEncoding::Utf8);
    EXPECT_EQ(fileOrder(list), GetParam().entries);
}

// The expected texts are in composed form, so a column left as typed would fail: "e" with U+0301
// must come out as the single U+00E9, and the Angstrom sign U+212B as U+00C5. Byte 0x1A ends the
// list, so the FF bytes behind it are neither a fault nor a reason to choose the code page.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ListLoads,
    testing::Values(
        Utf8LoadCase{"ScriptsSideBySide",
                     "σκύλος\tсобака\tκ\nї\tyi\n",
                     {{"σκύλος", "собака", "κ", ""}, {"ї", "yi", "", ""}}},
        Utf8LoadCase{"ByteOrderMarkDropped",
                     "\xEF\xBB\xBF"
                     "ä\tb",
                     {{"ä", "b", "", ""}}},
        Utf8LoadCase{"DecomposedAccentComposed", "cafe\xCC\x81\tcoffee", {{"caf\xC3\xA9", "coffee", "", ""}}},
        Utf8LoadCase{
            "DecomposedInEveryColumn", "e\xCC\x81\to\xCC\x88\ta\xCC\x8A\tu\xCC\x83", {{"é", "ö", "å", "ũ"}}},
        Utf8LoadCase{"SingletonReplaced", "\xE2\x84\xAB\tangstrom", {{"Å", "angstrom", "", ""}}},
        Utf8LoadCase{"TypographicPunctuation",
                     "l’eau\t«вода» — рус.\xC2\xA0яз.",
                     {{"l’eau", "«вода» — рус.\xC2\xA0яз.", "", ""}}},
        Utf8LoadCase{"CommentsKeepAnything", ";☺ #:%\nä\tb", {{"ä", "b", "", ""}}},
        Utf8LoadCase{"Code26EndsTheFile", "ä\tb\n\x1a\xFF\xFF", {{"ä", "b", "", ""}}},
        Utf8LoadCase{"LoneCrDropped", "ä\r\tb\rc\r", {{"ä", "bc", "", ""}}},
        Utf8LoadCase{"HebrewAndArabic",
                     "שלום\tпривет\nسلام\tмир",
                     {{"שלום", "привет", "", ""}, {"سلام", "мир", "", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// encoding() still names the encoding of the source, although the stored columns are UTF-8: byte
// A8 is "Ё" in the code page and is compared here with its two-byte form.
TEST(Utf8ListLoads, CodePageListsBecomeUtf8) {
    const LoadedList loaded = readBytes("\xea\xee\xf2\tcat\tnote\n\xa8\xeb\xea\xe0\tfir");
    ASSERT_TRUE(loaded.hasValue());
    const WordList& list = loaded.value();
    EXPECT_EQ(list.encoding(), ListEncoding::Windows1251);
    EXPECT_EQ(fileOrder(list), (std::vector<Entry>{{"кот", "cat", "note", ""}, {"Ёлка", "fir", "", ""}}));
}

TEST(Utf8ListLoads, ManyConvertedEntriesOutliveTheReader) {
    std::string bytes;
    for (int i = 0; i < 100'000; ++i) {
        // The decomposed "é" forces a conversion in each line, so no phrase can simply point into
        // the bytes that were read. The converted texts must have storage that lives as long as
        // the list.
        bytes += "e\xCC\x81" + std::to_string(i) + "\tж" + std::to_string(i) + "\n";
    }
    const LoadedList loaded = readBytes(bytes);
    ASSERT_TRUE(loaded.hasValue());
    const WordList& list = loaded.value();
    ASSERT_EQ(list.count(), 100'000);
    EXPECT_EQ(list.entry(0).phrase(), "é99999");
    EXPECT_EQ(list.entry(99'999).phrase(), "é0");
    // Index and line number add up to 99,999, so entry 50,000 comes from the line written for i =
    // 49,999.
    EXPECT_EQ(list.entry(50'000).translation(), "ж49999");
}

struct DecidedCase {
    const char* name;
    std::string bytes;
    ListEncoding encoding;
    std::string firstPhraseOrReport; // the file's first entry's phrase, or the fault's report
};

class EncodingDecidedWhileReading : public testing::TestWithParam<DecidedCase> {};

// The loader reads a text that looks like UTF-8 as UTF-8 straight away: whatever it meets later, the
// outcome is that of reading in the encoding the whole text has.
TEST_P(EncodingDecidedWhileReading, AgreesWithTheWholeTextsEncoding) {
    const DecidedCase& c = GetParam();
    // Detection has to see the text that listText returns, not the raw bytes: with 0x1A followed
    // by EA, the EA behind the end of the list would wrongly decide for the code page.
    ASSERT_EQ(detectListEncoding(ListReader::listText(c.bytes)), c.encoding) << "the case itself";
    const LoadedList loaded = readBytes(c.bytes);
    // The pointer is null for a loaded list, so one condition both chooses the branch and keeps
    // fault() from being called without a fault.
    if (const ListFault* fault = loaded ? nullptr : &loaded.fault()) {
        // The position shows which encoding was really used. D1 B8 is one character in UTF-8 but
        // two in the code page, so a "#" after it stands at position 2 or 3; when later bytes rule
        // out UTF-8, the report must say 3 although the fault was met before them.
        EXPECT_EQ(fault->report().toStdString(), c.firstPhraseOrReport);
        return;
    }
    const WordList& list = loaded.value();
    EXPECT_EQ(list.encoding(), c.encoding);
    ASSERT_FALSE(list.empty());
    // The highest index is the first entry of the file.
    EXPECT_EQ(list.entry(list.count() - 1).phrase(), c.firstPhraseOrReport);
}

// "Сё" in the code page is D1 B8, which is also the UTF-8 of "Ѹ"; "кот" (EA EE F2) is no UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodingDecidedWhileReading,
    testing::Values(
        DecidedCase{"Utf8Throughout", "Сё\tx\nкот\ty", ListEncoding::Utf8, "Сё"},
        DecidedCase{"CodePageLooksLikeUtf8AtFirst", "\xD1\xB8\tx\n\xEA\xEE\xF2\ty", ListEncoding::Windows1251,
                    "Сё"},
        DecidedCase{"NonUtf8ByteInALaterComment", "\xD1\xB8\tx\n;\xEA\xEE\xF2\nb\ty",
                    ListEncoding::Windows1251, "Сё"},
        DecidedCase{"FaultThenNonUtf8Bytes", "\xD1\xB8#\tx\n\xEA\xEE\xF2\ty", ListEncoding::Windows1251,
                    "Ошибка в 1 строке 3 позиции: Недопустимый символ"},
        DecidedCase{"FaultInAUtf8Text", "Сё#\tx\nкот\ty", ListEncoding::Utf8,
                    "Ошибка в 1 строке 3 позиции: Недопустимый символ"},
        DecidedCase{"NonUtf8ByteAfterCode26DoesNotCount", "\xD1\xB8\tx\n\x1a\xEA", ListEncoding::Utf8, "Ѹ"}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    const char* typed;
    const char* translation;
    bool same;
};

class AnswerKeys : public testing::TestWithParam<KeyCase> {};

// Only the equality of two keys is checked, not their content, so the form of a key may change as
// long as the same pairs still match.
TEST_P(AnswerKeys, CompareAfterNfcAndCaseFolding) {
    EXPECT_EQ(answerKey(std::string_view(GetParam().typed)) ==
                  answerKey(std::string_view(GetParam().translation)),
              GetParam().same);
}

// Folding maps one character to one: capital sharp S becomes "ß", which stays different from "ss".
// The last case needs composition after folding as well: U+03F5 with U+0301 has no composed form,
// but folding turns U+03F5 into a plain epsilon, and that does compose with the accent.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerKeys,
    testing::Values(KeyCase{"GreekFinalSigma", "ΣΚΎΛΟΣ", "σκύλος", true},
                    KeyCase{"CapitalAcute", "É", "é", true},
                    KeyCase{"PrecomposedForDecomposed", "caf\u00e9", "cafe\u0301", true},
                    KeyCase{"YoStaysYo", "Ёлка", "ёлка", true}, KeyCase{"YoIsNoYe", "елка", "ёлка", false},
                    KeyCase{"AccentCounts", "cafe", "café", false},
                    KeyCase{"SharpSIsNoDoubleS", "strasse", "straße", false},
                    KeyCase{"CapitalSharpS", "STRAẞE", "straße", true},
                    KeyCase{"DottedCapitalIIsNotPlainI", "İstanbul", "istanbul", false},
                    KeyCase{"DotlessIIsNotPlainI", "ıstanbul", "istanbul", false},
                    KeyCase{"PlainCapitalIFoldsToI", "ISTANBUL", "istanbul", true},
                    KeyCase{"UkrainianCapitalYi", "Їжак", "їжак", true},
                    KeyCase{"SpacesCount", "ä ", "ä", false},
                    KeyCase{"FoldingThatUndoesAComposition", "καές", "κα\u03F5\u0301ς", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
    const char* name;
    const char* text;
    // A limit in UTF-16 units, not in bytes or visible characters: the six letters of "σκύλος" fit
    // into 6 though they take 12 bytes in UTF-8. "a" and a surrogate pair need 3, so a limit of 2
    // leaves only "a". A letter and its combining mark are kept or dropped together, which can
    // make the result shorter than the limit.
    std::size_t most;
    const char* shown;
    bool cut;
};

class TextCutting : public testing::TestWithParam<CutCase> {};

TEST_P(TextCutting, CutsBetweenCharactersOnly) {
    const CutText result = cutText(GetParam().text, GetParam().most);
    EXPECT_EQ(result.text, QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(result.cut, GetParam().cut);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextCutting,
                         testing::Values(CutCase{"Fits", "σκύλος", 6, "σκύλος", false},
                                         CutCase{"CutAfterLetters", "σκύλος", 3, "σκύ", true},
                                         CutCase{"MarkStaysWithItsLetter", "cafe\u0301s", 4, "caf", true},
                                         CutCase{"WholeClusterFits", "cafe\u0301s", 5, "cafe\u0301", true},
                                         CutCase{"SurrogatePairNotSplit", "a\U00010400b", 2, "a", true},
                                         CutCase{"Empty", "", 3, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cost shows only in how long the test runs; the assertions check the ten kept characters and
// the cut flag.
TEST(TextCutting, HugeTextCostsOnlyItsHead) {
    const std::string huge(50'000'000, 'x');
    const CutText result = cutText(huge, 10);
    EXPECT_EQ(result.text, QString(10, QLatin1Char('x')));
    EXPECT_TRUE(result.cut);
}

// The UTF-8 fixtures, read from their files as the trainer reads them: each is an entry count and its first
// entry's translation, or the fault that keeps it out.
struct FixtureCase {
    const char* file;
    // Zero marks a file that must be refused. Then only the fault is compared, and lastTranslation
    // is not read; for a file that loads, it is the fault that goes unread.
    std::int32_t entries;
    const char* lastTranslation; // entry 0, the file's last entry line
    ListFault fault;
};

class Utf8Fixtures : public testing::TestWithParam<FixtureCase> {};

TEST_P(Utf8Fixtures, LoadAsTheirNamesSay) {
    const FixtureCase& expected = GetParam();
    // KELO_TEST_DATA has to be a string literal, because it is joined with the folder name at
    // compile time.
    LoadedList loaded =
        loadWordList(QStringLiteral(KELO_TEST_DATA "/wordlists_utf8/") + QLatin1String(expected.file));
    if (const ListFault* fault = loaded ? nullptr : &loaded.fault()) {
        // Fails when a file that should load was refused, and prints the reason.
        EXPECT_EQ(expected.entries, 0) << fault->report().toStdString();
        EXPECT_EQ(fault->report(), expected.fault.report());
        return;
    }
    const WordList& list = loaded.value();
    EXPECT_EQ(list.encoding(), ListEncoding::Utf8);
    ASSERT_EQ(list.count(), expected.entries);
    EXPECT_EQ(list.entry(0).translation(), expected.lastTranslation);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Utf8Fixtures,
    testing::Values(FixtureCase{"bom_crlf.txt", 2, "домик", {}},
                    FixtureCase{"greek_capitals_decomposed.txt", 3, "καφές", {}},
                    FixtureCase{"mixed_scripts.txt", 8, "да\u00a0— сказал он", {}},
                    FixtureCase{"rtl_phrase.txt", 1, "на столе", {}},
                    FixtureCase{"stray_byte_after_bom.txt", 0, "", {2, {7, LineFaultKind::BadCharacter}}},
                    FixtureCase{"unassigned_char.txt", 0, "", {2, {7, LineFaultKind::BadCharacter}}}),
    [](const auto& info) {
        // Builds a test name from the file name, since GoogleTest does not accept the dot:
        // "bom_crlf.txt" becomes "BomCrlf". The loop ends only at a dot, so each file name in the
        // table must contain one.
        std::string name;
        bool capital = true;
        for (const char* c = info.param.file; *c != '.'; ++c) {
            if (*c != '_') {
                // The arithmetic holds for lower-case letters alone, so each part of a file name
                // has to begin with one: 'b' - 'a' + 'A' is 'B', while a digit would turn into
                // some other character.
                name += capital ? static_cast<char>(*c - 'a' + 'A') : *c;
            }
            capital = *c == '_';
        }
        return name;
    });

} // namespace
} // namespace kelo
